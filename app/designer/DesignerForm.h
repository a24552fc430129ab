#pragma once
// The designer's main window: tool bars with every command, the line properties, the design
// surface in a scrolling view, a prompt bar for file names and questions, and a status bar.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>
#include <zo/vcl/CheckBoxes.h>
#include <zo/vcl/ComCtrls.h>
#include <zo/vcl/Edits.h>
#include <zo/vcl/ExtCtrls.h>
#include <zo/vcl/Forms.h>
#include <zo/vcl/Labels.h>
#include <zo/vcl/HintWindow.h>
#include <zo/vcl/MenuBar.h>
#include <zo/vcl/Menus.h>
#include <zo/vcl/ScrollBars.h>
#include <zo/vcl/StdCtrls.h>

#include "Autosave.h"
#include "FileDialog.h"
#include "RecentFiles.h"
#include "Drawing.h"
#include "DrawingModel.h"
#include "DrawingTools.h"
#include "DrawingView.h"
#include "UndoHistory.h"

namespace zo::designer {

struct TShortCut {
  std::uint16_t Key = 0;
  bool Ctrl = false, Shift = false, Alt = false;
  bool Matches(std::uint16_t AKey, TShiftState AShift) const;
  // "Ctrl+Shift+PgUp"
  std::string Text() const;
};

struct TCommand {
  std::string Id;       // stable name, for --layout and tests
  std::string Caption;  // the button's text, without the shortcut
  std::vector<TShortCut> Keys;  // the first one is shown
  std::function<void()> Run;
  TControl* Button = nullptr;  // its tool button, if it has one
  std::string Menu;         // the menu bar's menu that lists it ("&Edit")
  bool GroupStart = false;  // a separator comes before it in its menu
};

class TDesignerForm : public TForm {
 public:
  explicit TDesignerForm(TComponent* AOwner);
  ~TDesignerForm() override;

  // Runs a command by its id as its button or shortcut would; false for an unknown id.
  bool Execute(const std::string& AId);
  const std::vector<TCommand>& Commands() const { return FCommands; }
  const TCommand* FindCommand(const std::string& AId) const;

  // Called when the message loop has nothing left to do: what the surface reported changed since
  // (a finished gesture, a nudge, a command) becomes an undo step, and the view, status bar and
  // title catch up.
  void Idle();
  // Brings the view, the status bar, the property fields and the title up to date with the
  // drawing, whether or not it changed since the last time.
  void RefreshView();

  // Documents. Errors show in the prompt bar and leave everything as it was.
  bool OpenFile(const std::string& APath);
  bool SaveFile(const std::string& APath);
  // Writes the selected lines, or every line, as .png, .bmp, .svg or .pdf, whole or not at all;
  // a message says what was written where.
  bool ExportSelection(const std::string& APath) { return ExportPicture(APath, false); }
  bool ExportDrawing(const std::string& APath) { return ExportPicture(APath, true); }
  bool ExportPicture(const std::string& APath, bool AWholeDrawing);
  void NewDocument();
  // Runs AThen at once when nothing is unsaved; else asks to save (Save, Discard, Cancel) and
  // runs it once the changes are saved or discarded. Whatever drops the drawing goes through here.
  void AskBeforeDropping(std::function<void()> AThen);
  // Opens a file the user named outside the Open prompt (a dropped file), asking first.
  void OpenAsking(const std::string& APath);
  // Saves to APath, asking first when that would replace another file; AThen runs once saved.
  void SaveAsAsking(const std::string& APath, std::function<void()> AThen = nullptr);
  // Autosave: the idle step writes the recovery copy; these are for the start and for tests.
  TAutosave& Autosave() { return FAutosave; }
  bool AutosaveNow();
  // Offers the recovery copy a designer that stopped left behind; false when there is none.
  bool OfferRecovery();
  bool Modified() const;
  const std::string& FileName() const { return FFileName; }
  std::string Title() const;
  // The last message the prompt bar showed (an error or a question), or empty.
  const std::string& Message() const { return FMessage; }
  // A question is open: in the prompt bar, or the file dialog asking for a file.
  bool PromptOpen() const { return FPromptBar->Visible() || FFileDialog->IsOpen(); }
  TFileDialog* FileDialog() const { return FFileDialog; }
  const TRecentFiles& RecentFiles() const { return FRecent; }
  void AnswerPrompt(const std::string& AText);
  void CancelPrompt();

  TzoContainerPanel* Surface() const { return FSurface; }
  TPanel* Viewport() const { return FViewport; }
  TScrollBar* HorzScroll() const { return FHScroll; }
  TScrollBar* VertScroll() const { return FVScroll; }
  TPanel* ScrollCorner() const { return FScrollCorner; }
  TStatusBar* StatusBar() const { return FStatus; }
  // The menu a right click in the view opens: the selection's commands, or on empty canvas
  // paste, select all and zoom.
  TPopupMenu* ContextMenu() const { return FMenu; }
  TMenuBar* MenuBar() const { return FMenuBar; }
  // The tool bar and the property bar; they wrap onto more rows in a narrow window.
  TPanel* ToolBar() const { return FBars.front(); }
  TPanel* PropertyBar() const { return FBars.back(); }
  THintWindow* Hint() const { return FHint; }
  static constexpr Integer MinClientWidth = 480, MinClientHeight = 360;
  // Whether the command does something now; the menus show the others disabled.
  bool Applies(const std::string& AId) const;
  TEdit* PenWidthEdit() const { return FPenWidthEdit; }
  TEdit* ColorEdit() const { return FColorEdit; }
  TEdit* ZoomEdit() const { return FZoomEdit; }
  // The field the open question takes its answer in: the file dialog's path while it asks.
  TEdit* PromptEdit() const { return FFileDialog->IsOpen() ? FFileDialog->PathEdit() : FPromptEdit; }
  TButton* PromptOkButton() const { return FPromptOk; }
  TPanel* PromptBar() const { return FPromptBar; }
  TLabel* PromptLabel() const { return FPromptLabel; }
  TButton* PromptDiscardButton() const { return FPromptDiscard; }
  TButton* PromptCancelButton() const { return FPromptCancel; }
  TCheckBox* StartArrowBox() const { return FStartArrowBox; }
  TCheckBox* EndArrowBox() const { return FEndArrowBox; }
  TCheckBox* TextureBox() const { return FTextureBox; }
  const std::vector<TPanel*>& Swatches() const { return FSwatches; }
  const TUndoHistory& History() const { return FHistory; }
  // The drawing as a document holds it, at 100 % whatever the zoom, as of the last idle step or command.
  const TDrawing& Document() const { return FModel.Drawing(); }
  // The part of the surface the view shows, in surface coordinates.
  TRect VisibleArea() const;

  // Drawing tools: a drawing tool draws one line with a drag, then Select is back unless the
  // tool is kept.
  TTool Tool() const { return FTool; }
  void SetTool(TTool ATool);
  bool ToolKept() const { return FToolKept; }
  // Moves and drawn lines snap to the background grid while it shows and this is on.
  bool SnapToGrid() const { return FSnap; }
  // The grid the background texture shows, in the view's pixels.
  static constexpr Integer GridSize = 8;
  // The fields for the selection's left, top, width and height, in drawing pixels.
  TEdit* GeometryEdit(int AIndex) const { return FGeometryEdits.at(static_cast<size_t>(AIndex)); }

  static constexpr Integer ZoomMin = 20, ZoomMax = 1500;
  static const std::vector<Integer>& ZoomSteps();

 private:
  // Layout.
  void BuildCommands();
  TPanel* NewBar();
  // Puts AControl at the end of bar ABar, after a group's gap when AGroupStart.
  void AddToBar(size_t ABar, TControl* AControl, bool AGroupStart = false);
  void FlowBar(size_t ABar);
  TButton* NewButton(TPanel* ABar, Integer& X, const std::string& ACaption);
  TLabel* NewLabel(size_t ABar, const std::string& ACaption);
  void BuildToolBar();
  void UpdateToolButtons();
  void BuildPropertyBar();
  void BuildViewport();
  void BuildPromptBar();
  void BuildContextMenu();
  void BuildMenuBar();
  void FillMenu(TPopupMenu& AMenu, const std::vector<const TCommand*>& ACommands);
  // Starts a menu of the menu bar, or a group within it, for the commands added next.
  void Menu(std::string AMenu);
  void Group();
  void LayoutViewport();
  void LayoutPromptBar();

  // Commands.
  void Add(std::string AId, std::string ACaption, std::vector<TShortCut> AKeys, std::function<void()> ARun);
  void RunCommand(const TCommand& ACommand);
  bool ShortCut(std::uint16_t AKey, TShiftState AShift);
  void NewLine(TzoLineType AType);
  void CopySelection();
  void PasteLines(const std::vector<TLineState>& ALines);
  void DeleteSelection();
  void Restack(bool AToFront, bool AOneStep);
  // Zooms keeping the drawing's point under AAnchor (form coordinates) in place; without one the
  // view's top left stays.
  void ZoomTo(Integer AZoom, std::optional<TPoint> AAnchor = std::nullopt);
  void ZoomToLines(bool ASelected);
  void ZoomStep(int ADirection, std::optional<TPoint> AAnchor = std::nullopt);
  void Undo(bool ARedo);
  enum class TProperty { PenWidth, Color, StartArrow, EndArrow };
  void ApplyProperty(TProperty AProperty);
  void ApplyZoomField();
  void MouseWheel(TShiftState AShift, Integer ADelta, TPoint AMousePos);
  void ScrollTo(Integer AX, Integer AY);

  // Prompts: a question with a text answer, or a message.
  enum class TPromptKind { None, Message, Unsaved, Replace, Recover };
  void Ask(TPromptKind AKind, const std::string& AQuestion, const std::string& ADefault);
  void ShowMessage(const std::string& AText);
  // A message that asks nothing (what an export wrote): it leaves the focus where it is.
  void ShowInfo(const std::string& AText);
  std::string EncodedPicture(const std::string& AExtension, const TRect& AExtent);
  void PasteFromClipboard();
  void ClosePrompt();
  void SaveCommand(bool AAs);
  void NewCommand();
  void ShowAbout();
  void ChooseFile(TFileDialog::TMode AMode, const std::string& ATitle, const std::string& AInitial,
                  const std::string& AFilter, std::function<void(const std::string&)> AChosen);
  void AddRecentItems(TPopupMenu& AFileMenu);
  void OpenCommand();
  void RestoreRecovery(const std::string& APath);
  void DiscardRecovery(const std::string& APath);
  void AutosaveIdle();

  // Pointer: tools, clicks on strokes, moves and snapping.
  enum class TGesture { None, Draw, Move, Swallow };
  bool MousePreview(backend::EventKind AKind, TMouseButton AButton, TShiftState AShift, TPoint AFormPos);
  bool PressOnSurface(TShiftState AShift, TPoint APoint);
  TzoGPResizeLine* LineAt(TPoint APoint);
  TzoGPResizeLine* OnGrabHandle(TPoint APoint) const;
  bool SnapResized();
  bool OverSurface(TPoint AFormPos) const;
  void SyncMousethrough();
  void MoveTo(TPoint APoint, TShiftState AShift);
  void DrawTo(TPoint APoint, TShiftState AShift);
  void EndGesture(bool ACancel);
  bool Snapping(TShiftState AShift) const;
  bool RestoreBandSelection();
  void ClearSelection();
  TLineState NewLineLook();
  // Geometry fields and arranging on the drawing itself.
  void BuildGeometryFields();
  void ShowGeometry();
  void ApplyGeometry(int AIndex);
  void EditLines(const std::vector<std::pair<size_t, TLineState>>& AEdits);
  void ArrangeSelected(const std::function<std::vector<TLineState>(std::vector<TLineState>)>& AArrange);
  void ShowExactZoom();

  void Checkpoint(bool AMerge = false);
  void UpdateStatus();
  void UpdateTitle();
  void ShowSelectionProperties();
  std::vector<TLineState> SelectedLines();

  std::vector<TCommand> FCommands;
  std::vector<TPanel*> FBars;
  struct TBarItem {
    TControl* Control;
    bool GroupStart;
  };
  std::vector<std::vector<TBarItem>> FBarItems;  // each bar's controls, in the order they flow
  THintWindow* FHint = nullptr;
  TPanel* FViewport = nullptr;
  TPanel* FClip = nullptr;  // the view's window onto the surface
  TzoContainerPanel* FSurface = nullptr;
  TScrollBar* FHScroll = nullptr;
  TScrollBar* FVScroll = nullptr;
  TPanel* FScrollCorner = nullptr;
  TStatusBar* FStatus = nullptr;
  TPopupMenu* FMenu = nullptr;
  TMenuBar* FMenuBar = nullptr;
  bool FCanvasMenu = false;  // the context menu opens on empty canvas
  std::string FMenuSection;
  bool FGroupPending = false;
  TEdit* FPenWidthEdit = nullptr;
  TEdit* FColorEdit = nullptr;
  TEdit* FZoomEdit = nullptr;
  TCheckBox* FStartArrowBox = nullptr;
  TCheckBox* FEndArrowBox = nullptr;
  TCheckBox* FTextureBox = nullptr;
  std::vector<TPanel*> FSwatches;
  TPanel* FPromptBar = nullptr;
  TLabel* FPromptLabel = nullptr;
  TEdit* FPromptEdit = nullptr;
  TButton* FPromptOk = nullptr;
  TButton* FPromptDiscard = nullptr;
  TButton* FPromptCancel = nullptr;
  TPromptKind FPrompt = TPromptKind::None;
  std::string FMessage;
  std::function<void()> FPromptThen;  // what the open question lets go on
  std::string FPromptPath;            // the file it is about
  TAutosave FAutosave;
  TFileDialog* FFileDialog = nullptr;
  TRecentFiles FRecent;

  TDrawingModel FModel;
  std::unique_ptr<TDrawingView> FView;
  TUndoHistory FHistory;
  std::uint64_t FSavedRevision = 0;
  std::string FFileName;
  std::string FClipboardText;  // what this designer last copied or pasted
  int FPasteCount = 0;
  int FNewCount = 0;
  bool FClosing = false;
  bool FSurfaceChanged = true;      // the surface reported a change the model has not taken in
  bool FNudgeKey = false;           // the last key was an arrow key for the surface
  bool FNudgeResize = false;        // ... with Shift: a run of resizes, not moves
  std::vector<bool> FNudgeSelection;  // the selection the current run of nudges moves
  Integer FScrollX = 0, FScrollY = 0;
  TPoint FZoomReach{0, 0};  // how far the surface reaches at least, so a zoom about the pointer can scroll there
  std::string FShownTitle;
  std::vector<bool> FShownSelection;  // the selection the property fields show
  TDrawing FShownDrawing;             // what the view, the status bar and the title show

  TTool FTool = TTool::Select;
  bool FToolKept = false;
  bool FSnap = true;
  TGesture FGesture = TGesture::None;
  TPoint FPressAt;                    // surface coordinates
  TzoGPResizeLine* FDrawn = nullptr;  // the line the drag of a drawing tool draws
  bool FCreating = false;             // taking in FDrawn, which runs the message loop
  bool FReleasedWhileCreating = false;
  struct TMoving {
    TzoGPResizeLine* Line;
    Integer Left, Top;
  };
  std::vector<TMoving> FMoving;                // the selection a move drags, where it started
  std::vector<TzoGPResizeLine*> FBandKeep;     // selected before a Shift band, added back after it
  struct TResized {
    TzoGPResizeLine* Line = nullptr;
    TRect Was;
  } FResized;  // a line resizing itself by a handle, to snap once it is done
  std::vector<TEdit*> FGeometryEdits;
};

}  // namespace zo::designer
