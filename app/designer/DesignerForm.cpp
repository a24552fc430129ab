/*
 * Runs the designer's main window: it turns key presses and commands into undoable steps, asks its
 * questions in a prompt bar, and keeps the drawing, its file and its autosave copy in step.
 * Changes on the surface raise a flag; the idle step or a command then calls Checkpoint, which
 * reads them through the view and commits them to the history. Whether there is unsaved work
 * follows from comparing the history's revision with the one last saved. Actions that would drop a
 * drawing go through AskBeforeDropping, which stores the rest of the action as a continuation
 * until the prompt is answered.
 */
#include "DesignerForm.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "DocumentFile.h"
#include "SafeFile.h"
#include "SurfaceState.h"

namespace zo::designer {

namespace {

// What a field does itself while it has the keyboard: typing, moving and selecting, and its
// clipboard and undo.
bool IsFieldKey(std::uint16_t AKey, TShiftState AShift) {
  if (AShift.Contains(ssAlt)) return false;
  // Without Ctrl or Alt every key counts as the field's, so a command on a bare key such as Del
  // does not run while a field has the keyboard. Ctrl+S is not in the list below and stays free
  // for commands.
  if (!AShift.Contains(ssCtrl)) return true;
  switch (AKey) {
    case 'A': case 'C': case 'X': case 'V': case 'Z':
    case VK_LEFT: case VK_RIGHT: case VK_HOME: case VK_END: return true;
    default: return false;
  }
}

std::string KeyName(std::uint16_t AKey) {
  switch (AKey) {
    case VK_DELETE: return "Del";
    case VK_F1: return "F1";
    case VK_ESCAPE: return "Esc";
    case VK_OEM_PLUS: return "+";
    case VK_OEM_MINUS: return "-";
    case VK_ADD: return "Num+";
    case VK_SUBTRACT: return "Num-";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_LEFT: return "Left";
    case VK_RIGHT: return "Right";
    case VK_UP: return "Up";
    case VK_DOWN: return "Down";
    // The codes of letters and digits equal their ASCII characters, so 'S' gives "S". A key
    // outside those ranges needs a case of its own above.
    default: return std::string(1, static_cast<char>(AKey));
  }
}

}  // namespace

// Modifiers must match both ways: Ctrl+Shift+Z does not trigger a shortcut defined as Ctrl+Z.
bool TShortCut::Matches(std::uint16_t AKey, TShiftState AShift) const {
  return AKey == Key && AShift.Contains(ssCtrl) == Ctrl && AShift.Contains(ssShift) == Shift &&
         AShift.Contains(ssAlt) == Alt;
}

// The modifiers come in a fixed order, as in "Ctrl+Shift+PgUp".
std::string TShortCut::Text() const {
  return std::string(Ctrl ? "Ctrl+" : "") + (Shift ? "Shift+" : "") + (Alt ? "Alt+" : "") + KeyName(Key);
}

TDesignerForm::TDesignerForm(TComponent* AOwner) : TForm(AOwner) {
  SetBounds(0, 0, 1120, 720);
  SetCaption("Untitled - zo-designer");
  Application->SetTitle("zo-designer");  // the title of the message boxes
  SetColor(clBtnFace);
  SetPosition(poScreenCenter);
  SetMinClientSize(MinClientWidth, MinClientHeight);
  Font().SetHeight(-12);
  BuildCommands();
  // Alignment is held back while the bars are built and is let go by the matching EnableAlign
  // below.
  DisableAlign();
  BuildMenuBar();
  BuildToolBar();
  BuildPropertyBar();
  BuildPromptBar();
  BuildViewport();
  BuildContextMenu();
  FFileDialog = new TFileDialog(this);
  BuildGeometryFields();
  EnableAlign();
  // An open file dialog is cancelled first; the dropped file then passes the same question about
  // unsaved changes as any other opening.
  OnDropFile = [this](TObject*, const std::string& APath) {
    FFileDialog->Cancel();
    OpenAsking(APath);
  };
  OnShortCut = [this](std::uint16_t Key, TShiftState Shift) { return ShortCut(Key, Shift); };
  OnMouseWheel = [this](TObject*, TShiftState Shift, Integer Delta, TPoint P) { MouseWheel(Shift, Delta, P); };
  OnMousePreview = [this](backend::EventKind Kind, TMouseButton Button, TShiftState Shift, TPoint P) {
    return MousePreview(Kind, Button, Shift, P);
  };
  FSurface->SetSelectMode(true);  // a plain drag on empty space draws the band
  OnCloseQuery = [this](TObject*, bool& CanClose) {
    Checkpoint();  // an edit the idle step has not taken in yet counts too
    if (FClosing || !Modified()) {
      FAutosave.Discard();
      return;
    }
    // The close is refused for now and repeated by the continuation. Discarding the changes leaves
    // Modified true, so FClosing is what lets the second Close through without asking again.
    CanClose = false;
    AskBeforeDropping([this] {
      FClosing = true;
      Close();
    });
  };
  OnShow = [this](TObject*) {
    // UpdateTitle skips a title it has already shown; forgetting it makes the window receive its
    // title each time it is shown.
    FShownTitle.clear();
    UpdateTitle();
  };
  LayoutViewport();
  // The handler just raises a flag. Reading the surface back is left to Idle, so many reports in a
  // row cost one reading.
  FSurface->SetOnChange([this](TObject*, const TzoSurfaceChange&) { FSurfaceChanged = true; });
  FView = std::make_unique<TDrawingView>(*FSurface, nullptr, FModel);
  // Model, history and saved revision start from the same state of the surface, so a new form
  // counts as unmodified.
  FModel.Reset(CaptureDrawing(*FSurface));
  FHistory.Reset();
  FSavedRevision = FHistory.Revision();
  SetActiveControl(FSurface);
  UpdateStatus();
  UpdateTitle();
}

// The lines go first, in time linear in their number; the controls' own teardown takes them
// from the bottom of the stack up.
TDesignerForm::~TDesignerForm() { DeleteAllElements(*FSurface); }

// Zoom values in percent, in ascending order.
const std::vector<Integer>& TDesignerForm::ZoomSteps() {
  static const std::vector<Integer> steps = {20, 25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400, 500, 750, 1000, 1500};
  return steps;
}

// Gives null for an unknown id. The pointer leads into FCommands and holds as long as that list is
// not changed.
const TCommand* TDesignerForm::FindCommand(const std::string& AId) const {
  for (const TCommand& command : FCommands)
    if (command.Id == AId) return &command;
  return nullptr;
}

bool TDesignerForm::Execute(const std::string& AId) {
  const TCommand* command = FindCommand(AId);
  if (!command) return false;
  RunCommand(*command);
  return true;
}

// The first Checkpoint takes in edits still pending, so they do not blend into the command's own
// step, which the second one commits. BreakMerge between them ends a run of nudges.
void TDesignerForm::RunCommand(const TCommand& ACommand) {
  // Closing the prompt also drops its stored continuation; undo alone leaves the prompt open.
  if (PromptOpen() && ACommand.Id != "undo") ClosePrompt();
  Checkpoint();
  FHistory.BreakMerge();
  const std::function<void()> run = ACommand.Run;  // a copy: the command may rebuild things
  run();
  Checkpoint();
  LayoutViewport();
  UpdateStatus();
  UpdateTitle();
}

// Returns true when the key is used up here and false to let it go on to the focused control. The
// tests run by priority: file dialog, menu bar, open prompt, open menu, drag under way, then the
// commands.
bool TDesignerForm::ShortCut(std::uint16_t AKey, TShiftState AShift) {
  if (FFileDialog->IsOpen()) return FFileDialog->ShortCut(AKey, AShift);
  if (FMenuBar->IsShortCut(AKey, AShift)) return true;
  // A question keeps all keys but Escape for its own field and buttons, so no command runs behind
  // it. A plain message does not hold the keys back.
  if (PromptOpen() && FPrompt != TPromptKind::Message) {
    if (AKey != VK_ESCAPE) return false;
    CancelPrompt();
    return true;
  }
  if (PromptOpen() && AKey == VK_ESCAPE) {
    CancelPrompt();
    return true;
  }
  if (FMenu->IsOpen() || FMenuBar->OpenIndex() >= 0) return false;  // the menu's own keys
  // The codes of Left, Up, Right and Down follow one another, so the range covers exactly these
  // four.
  const bool arrow = AKey >= VK_LEFT && AKey <= VK_DOWN;
  const bool modifier = AKey == VK_SHIFT || AKey == VK_CONTROL || AKey == VK_MENU;
  if (FGesture != TGesture::None && !modifier) {
    // Escape takes the drag back; any other key ends it where it is first.
    EndGesture(AKey == VK_ESCAPE);
    if (AKey == VK_ESCAPE) return true;
  }
  // Escape also ends what the surface or a line has under way, before it clears anything.
  if (AKey == VK_ESCAPE && GetCaptureControl()) return false;
  // Idle reads this flag to decide whether the coming change may join the previous nudge.
  FNudgeKey = arrow && ActiveControl() == FSurface && !AShift.Contains(ssCtrl) && !AShift.Contains(ssAlt);
  // Moving and resizing by keys are runs of their own.
  if (FNudgeKey && AShift.Contains(ssShift) != FNudgeResize) FHistory.BreakMerge();
  if (FNudgeKey) FNudgeResize = AShift.Contains(ssShift);
  // Pressing Shift or Ctrl alone does not end a run of nudges; any other key that is not a nudge
  // does.
  if (!FNudgeKey && !modifier) FHistory.BreakMerge();
  const bool inEdit = dynamic_cast<TEdit*>(ActiveControl()) != nullptr;
  // The first command with a matching shortcut wins, so the order of FCommands decides between
  // duplicates.
  for (const TCommand& command : FCommands)
    for (const TShortCut& key : command.Keys) {
      if (!key.Matches(AKey, AShift)) continue;
      if (inEdit && IsFieldKey(AKey, AShift)) return false;  // the field's own key
      RunCommand(command);
      return true;
    }
  return false;
}

// Corrects the surface first, then takes in its changes, then autosaves, and refreshes the view
// last, so that the autosave and the display both work from the drawing just read.
void TDesignerForm::Idle() {
  // What the idle step itself changes on the surface is taken in now, not at the next report.
  if (RestoreBandSelection()) FSurfaceChanged = true;
  if (SnapResized()) FSurfaceChanged = true;
  // Only what the surface reported is read back; a drag is taken in once it has ended.
  const bool takeIn = FSurfaceChanged && !GetCaptureControl() && FGesture == TGesture::None;
  if (takeIn) {
    // Lowered before the reading, so a report raised during it is kept for the next idle step.
    FSurfaceChanged = false;
    Checkpoint(FNudgeKey);
  }
  // The mark holds for one idle step; a later change that no arrow key caused must not be merged.
  FNudgeKey = false;
  AutosaveIdle();
  // The extents the view and the status bar show render every line they cover: only a changed
  // drawing or selection is worth that.
  if (takeIn && FModel.Drawing() != FShownDrawing) RefreshView();
  // The loop waits after this: what the idle step changed is shown now, not at the next event.
  if (HasDirty() || HasPending()) PaintDirty();
}

void TDesignerForm::RefreshView() {
  // Idle compares the model with this to skip the refresh when nothing differs.
  FShownDrawing = FModel.Drawing();
  LayoutViewport();
  ShowSelectionProperties();
  ShowGeometry();
  UpdateStatus();
  UpdateTitle();
}

// Reads what changed on the surface and commits it to the history; AMerge asks for it to join the
// step before. It may be called at any time, since it does nothing during a drag.
void TDesignerForm::Checkpoint(bool AMerge) {
  // A drag is under way: it becomes one step when it ends.
  if (GetCaptureControl() || FGesture != TGesture::None) return;
  const TDrawingChange change = FView->Read();
  if (AMerge) {
    // With two lines, nudging the first gives the flags {true, false} each time and the run goes
    // on; selecting the second gives {false, true} and starts a new run.
    std::vector<bool> selection;
    for (const TLineState& s : FModel.Drawing().Lines) selection.push_back(s.Selected);
    // A run of nudges moves one selection; another selection starts a new run.
    if (selection != FNudgeSelection) FHistory.BreakMerge();
    FNudgeSelection = selection;
  }
  FHistory.Commit(change, AMerge);
}

// A new selection shows the look of its first line in the property fields.
void TDesignerForm::ShowSelectionProperties() {
  std::vector<bool> selection;
  const TLineState* first = nullptr;
  for (const TLineState& s : FModel.Drawing().Lines) {
    selection.push_back(s.Selected);
    if (s.Selected && !first) first = &s;
  }
  // With the selection unchanged the fields are left alone, so values the user has set there are
  // not overwritten.
  if (selection == FShownSelection) return;
  FShownSelection = selection;
  if (!first || dynamic_cast<TEdit*>(ActiveControl())) return;
  char text[32];
  // %g leaves out trailing zeros, so a width of 1.50 shows as "1.5". The colour below has eight
  // hexadecimal digits: 0xFF112233 shows as "#FF112233".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(first->PenWidth));
  FPenWidthEdit->SetText(text);
  std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(first->PenColor));
  FColorEdit->SetText(text);
  FStartArrowBox->SetChecked(first->StartArrow);
  FEndArrowBox->SetChecked(first->EndArrow);
}

bool TDesignerForm::Modified() const { return FHistory.Revision() != FSavedRevision; }

std::string TDesignerForm::Title() const {
  const std::string name = FFileName.empty() ? "Untitled" : std::filesystem::path(FFileName).filename().string();
  // A changed plan.json reads "plan.json * - zo-designer".
  return name + (Modified() ? " *" : "") + " - zo-designer";
}

void TDesignerForm::UpdateTitle() {
  const std::string title = Title();
  SetCaption(title);
  // The caption is set in any case, but the window system is called just for a new title on a
  // window already shown.
  if (title == FShownTitle || !WindowShown()) return;
  FShownTitle = title;
  Application->WindowSystem().SetTitle(title);
}

void TDesignerForm::UpdateStatus() {
  FStatus->SetPanelText(0, "Zoom " + std::to_string(FSurface->ZoomCurrensValue()) + " %");
  const int selected = FSurface->CtrlList()->SelCount();
  FStatus->SetPanelText(1, std::to_string(selected) + " selected");
  // The extent is asked for when something is selected, as working it out renders the lines.
  if (selected > 0) {
    const TRect r = FSurface->SelectedCtrlsRect();
    FStatus->SetPanelText(2, "Selection " + std::to_string(r.Left) + ", " + std::to_string(r.Top) + "  " +
                                 std::to_string(r.Width()) + " x " + std::to_string(r.Height()));
  } else {
    FStatus->SetPanelText(2, "Nothing selected");
  }
  // Indexed by the numeric value of FTool, so the names must keep the order of that enumeration,
  // and a new tool needs its name here.
  static const char* const tools[] = {"Select", "Line", "Horizontal", "Vertical"};
  FStatus->SetPanelText(3, std::string(tools[static_cast<int>(FTool)]) + (FToolKept ? " tool (kept)   " : " tool   ") +
                               std::to_string(FSurface->CtrlList()->Count()) + " lines   " +
                               (FFileName.empty() ? std::string("not saved yet") : FFileName));
  // The zoom field is not rewritten while the user is typing in it.
  if (ActiveControl() != FZoomEdit) FZoomEdit->SetText(std::to_string(FSurface->ZoomCurrensValue()));
  UpdateToolButtons();
}

// ---- prompts ----------------------------------------------------------------------------------

namespace {

// What each question shows besides its text and OK.
struct TPromptLook {
  bool Edit, Discard, Cancel;
};

}  // namespace

// Takes over the prompt bar, replacing whatever it showed. FPromptThen and FPromptPath are not
// touched here: a caller whose question needs them sets them itself.
void TDesignerForm::Ask(TPromptKind AKind, const std::string& AQuestion, const std::string& ADefault) {
  const bool named = AKind == TPromptKind::Unsaved;
  const TPromptLook look{named, AKind == TPromptKind::Unsaved || AKind == TPromptKind::Recover,
                         AKind != TPromptKind::Message};
  FPrompt = AKind;
  FMessage = AQuestion;
  FPromptLabel->SetCaption(AQuestion);
  FPromptEdit->SetVisible(look.Edit);
  FPromptEdit->SetText(ADefault);
  FPromptDiscard->SetVisible(look.Discard);
  FPromptCancel->SetVisible(look.Cancel);
  FPromptBar->SetVisible(true);
  LayoutPromptBar();
  if (look.Edit) FPromptEdit->SetFocus();
  else FPromptOk->SetFocus();
}

void TDesignerForm::ShowMessage(const std::string& AText) { Ask(TPromptKind::Message, AText, ""); }

void TDesignerForm::ShowInfo(const std::string& AText) {
  TWinControl* focus = ActiveControl();
  ShowMessage(AText);
  SetActiveControl(focus);  // news, not a question: the keys go where they went
}

// Forgets the continuation without running it, but keeps FMessage; CancelPrompt clears that as
// well.
void TDesignerForm::ClosePrompt() {
  FPrompt = TPromptKind::None;
  FPromptThen = nullptr;
  FPromptBar->SetVisible(false);
  SetActiveControl(FSurface);
}

void TDesignerForm::CancelPrompt() {
  ClosePrompt();
  FMessage.clear();
}

void TDesignerForm::AnswerPrompt(const std::string& AAnswer) {
  const std::string answer = AAnswer;  // a copy: the answer may be the field's own text, which a next question clears
  const TPromptKind kind = FPrompt;
  // Kind, continuation and path are taken out before ClosePrompt resets the prompt, because the
  // answer may open a next question that stores its own.
  const std::function<void()> then = std::move(FPromptThen);
  const std::string path = FPromptPath;
  // The leading control character keeps the Discard answer apart from a file name typed into the
  // field.
  const bool discard = answer == "\x01discard";
  const bool named = FPromptEdit->Visible();
  ClosePrompt();
  FMessage.clear();
  if (named && !discard && answer.empty()) {
    ShowMessage("No file name given: nothing was done.");
    return;
  }
  switch (kind) {
    case TPromptKind::Unsaved:
      if (!discard) {
        // Saving may lead to the Replace question, so the continuation is handed on and runs once
        // the file is written.
        SaveAsAsking(answer, then);
        break;
      }
      FAutosave.Discard();
      if (then) then();
      break;
    case TPromptKind::Replace:
      // A failed save must not run the continuation, which would drop the only up-to-date drawing.
      if (SaveFile(path) && then) then();
      break;
    case TPromptKind::Recover:
      if (discard) DiscardRecovery(path);
      else RestoreRecovery(path);
      break;
    case TPromptKind::Message:
    case TPromptKind::None: break;
  }
  UpdateTitle();
  UpdateStatus();
}

// Runs AThen at once when nothing is unsaved; otherwise it waits in FPromptThen for the answer,
// and cancelling the prompt discards it.
void TDesignerForm::AskBeforeDropping(std::function<void()> AThen) {
  Checkpoint();
  if (!Modified()) {
    if (AThen) AThen();
    return;
  }
  Ask(TPromptKind::Unsaved, "Save the changes first? File:", FFileName.empty() ? "drawing.zo.json" : FFileName);
  FPromptThen = std::move(AThen);
}

void TDesignerForm::OpenAsking(const std::string& APath) {
  AskBeforeDropping([this, APath] { OpenFile(APath); });
}

void TDesignerForm::SaveAsAsking(const std::string& APath, std::function<void()> AThen) {
  namespace fs = std::filesystem;
  std::error_code error;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing
  // and leads to the question.
  const bool exists = fs::exists(fs::symlink_status(APath, error));
  // Compares the files and not the spelling: with a.json open, "./a.json" is saved without asking.
  const bool itself = !FFileName.empty() && fs::equivalent(APath, FFileName, error);
  if (exists && !itself) {
    FPromptPath = APath;
    Ask(TPromptKind::Replace, "'" + FPromptPath + "' exists already. Replace it?", "");
    FPromptThen = std::move(AThen);
    return;
  }
  if (SaveFile(APath) && AThen) AThen();
}

void TDesignerForm::SaveCommand(bool AAs) {
  // A drawing without a name has nowhere to go, so a plain Save then asks for one too.
  if (AAs || FFileName.empty())
    ChooseFile(TFileDialog::TMode::Save, "Save the drawing as", FFileName.empty() ? "drawing.zo.json" : FFileName, "*.json",
               [this](const std::string& APath) { SaveAsAsking(APath); });
  else SaveFile(FFileName);
}

void TDesignerForm::NewCommand() {
  AskBeforeDropping([this] { NewDocument(); });
}

void TDesignerForm::OpenCommand() {
  // The file dialog opens after the unsaved changes are settled, so the chosen file can be loaded
  // without a further question.
  AskBeforeDropping([this] {
    ChooseFile(TFileDialog::TMode::Open, "Open a drawing", FFileName.empty() ? "drawing.zo.json" : FFileName, "*.json",
               [this](const std::string& APath) { OpenFile(APath); });
  });
}

// ---- autosave and recovery -------------------------------------------------------------------

void TDesignerForm::AutosaveIdle() {
  if (GetCaptureControl()) return;
  const std::string error = FAutosave.Idle(Modified(), FHistory.Revision(), FModel.Drawing(), FFileName);
  // An autosave error is not shown over an open prompt, since ShowMessage would replace the
  // question the user is answering.
  if (!error.empty() && !PromptOpen()) ShowMessage(error);
}

// Writes the copy without the conditions of the idle step. RestoreRecovery relies on the result
// before it deletes the older copy.
bool TDesignerForm::AutosaveNow() {
  Checkpoint();
  try {
    FAutosave.Write(FHistory.Revision(), FModel.Drawing(), FFileName);
  } catch (const EFileError& e) {
    ShowMessage("The autosave failed: " + std::string(e.what()));
    return false;
  }
  return true;
}

// Returns true whenever a copy was found, even one that cannot be read, since a prompt is then
// showing. The copy is loaded here just to name the drawing it belongs to.
bool TDesignerForm::OfferRecovery() {
  const std::string copy = FAutosave.FindLeftOver();
  if (copy.empty()) return false;
  std::string of;
  try {
    const TDocumentContent content = LoadDocument(copy);
    of = content.AutosaveOf.empty() ? "an untitled drawing" : "'" + content.AutosaveOf + "'";
  } catch (const EDocumentError& e) {
    ShowMessage("A recovery copy cannot be read and was left where it is: " + std::string(e.what()));
    return true;
  }
  Ask(TPromptKind::Recover, "zo-designer stopped with unsaved changes to " + of + ". OK restores them, Discard deletes them.", "");
  // AnswerPrompt passes this path on to RestoreRecovery or DiscardRecovery.
  FPromptPath = copy;
  return true;
}

void TDesignerForm::RestoreRecovery(const std::string& APath) {
  AskBeforeDropping([this, APath] {
    TDocumentContent content;
    try {
      // Loaded before anything is touched, so an unreadable copy leaves the current drawing in
      // place.
      content = LoadDocument(APath);
    } catch (const EDocumentError& e) {
      ShowMessage(std::string(e.what()) + ". Nothing was changed.");
      return;
    }
    FModel.Reset(content.Drawing);
    FView->ShowAll();
    FTextureBox->SetChecked(content.Drawing.BackImage);
    // The name is that of the document the copy was made from, so a plain Save goes back there; it
    // is empty for an untitled drawing, and Save then asks.
    FFileName = content.AutosaveOf;
    FScrollX = FScrollY = 0;
    LayoutViewport();
    // Unsaved again, as it was: the document on disk is still the old one.
    FHistory.Reset();
    FSavedRevision = 0;  // no revision is ever 0
    // Ours before theirs goes: there is always one whole copy.
    if (AutosaveNow()) DiscardRecovery(APath);
    SetActiveControl(FSurface);
  });
}

void TDesignerForm::DiscardRecovery(const std::string& APath) {
  std::error_code error;
  // The error is ignored, so a copy that is already gone raises nothing.
  std::filesystem::remove(APath, error);
}

// ---- documents --------------------------------------------------------------------------------

void TDesignerForm::NewDocument() {
  // Nothing is asked here: callers settle unsaved changes first, as NewCommand does.
  FModel.Reset(TDrawing{});
  FView->ShowAll();
  FTextureBox->SetChecked(false);
  FFileName.clear();
  FScrollX = FScrollY = 0;
  FNewCount = 0;
  LayoutViewport();
  FHistory.Reset();
  // Read after the Reset, so that the emptied drawing counts as saved.
  FSavedRevision = FHistory.Revision();
  FAutosave.Discard();
}

// Replaces the current drawing without asking, so callers go through AskBeforeDropping. The file
// is read into a local drawing first, and a failure returns before the model, name or history
// change.
bool TDesignerForm::OpenFile(const std::string& APath) {
  TDrawing drawing;
  try {
    drawing = LoadDrawing(APath);
  } catch (const EDocumentError& e) {
    ShowMessage(std::string(e.what()) + ". Nothing was changed.");
    return false;
  } catch (const std::exception& e) {
    ShowMessage("cannot open '" + APath + "': " + e.what() + ". Nothing was changed.");
    return false;
  }
  FModel.Reset(drawing);
  FView->ShowAll();
  FTextureBox->SetChecked(drawing.BackImage);
  FFileName = APath;
  FScrollX = FScrollY = 0;
  LayoutViewport();
  FHistory.Reset();
  FSavedRevision = FHistory.Revision();
  FAutosave.Discard();
  RemoveStaleTemporaries(std::filesystem::path(APath).parent_path().string());
  FRecent.Add(APath);
  SetActiveControl(FSurface);
  UpdateTitle();
  UpdateStatus();
  return true;
}

bool TDesignerForm::SaveFile(const std::string& APath) {
  // Pending edits are taken in first, so the file holds them and the revision marked as saved
  // below is the one written.
  Checkpoint();
  try {
    SaveDrawing(APath, FModel.Drawing());
  } catch (const EDocumentError& e) {
    ShowMessage(e.what());
    return false;
  }
  // Name, saved revision and autosave copy change once the write has succeeded; after a failure
  // the drawing still counts as unsaved.
  FFileName = APath;
  FSavedRevision = FHistory.Revision();
  FAutosave.Discard();
  FRecent.Add(APath);
  UpdateTitle();
  UpdateStatus();
  return true;
}

}  // namespace zo::designer
