#include "DesignerForm.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "DocumentFile.h"
#include "SurfaceState.h"

namespace zo::designer {

namespace {

std::string KeyName(std::uint16_t AKey) {
  switch (AKey) {
    case VK_DELETE: return "Del";
    case VK_OEM_PLUS: return "+";
    case VK_OEM_MINUS: return "-";
    case VK_ADD: return "Num+";
    case VK_SUBTRACT: return "Num-";
    case 33: return "PgUp";
    case 34: return "PgDn";
    case VK_LEFT: return "Left";
    case VK_RIGHT: return "Right";
    case VK_UP: return "Up";
    case VK_DOWN: return "Down";
    default: return std::string(1, static_cast<char>(AKey));
  }
}

}  // namespace

bool TShortCut::Matches(std::uint16_t AKey, TShiftState AShift) const {
  return AKey == Key && AShift.Contains(ssCtrl) == Ctrl && AShift.Contains(ssShift) == Shift &&
         AShift.Contains(ssAlt) == Alt;
}

std::string TShortCut::Text() const {
  return std::string(Ctrl ? "Ctrl+" : "") + (Shift ? "Shift+" : "") + (Alt ? "Alt+" : "") + KeyName(Key);
}

TDesignerForm::TDesignerForm(TComponent* AOwner) : TForm(AOwner) {
  SetBounds(0, 0, 1120, 720);
  SetCaption("Untitled - zo-designer");
  SetColor(clBtnFace);
  SetPosition(poScreenCenter);
  Font().SetHeight(-12);
  BuildCommands();
  DisableAlign();
  BuildToolBars();
  BuildPropertyBar();
  BuildPromptBar();
  BuildViewport();
  BuildContextMenu();
  EnableAlign();
  OnShortCut = [this](std::uint16_t Key, TShiftState Shift) { return ShortCut(Key, Shift); };
  OnMouseWheel = [this](TObject*, TShiftState Shift, Integer Delta, TPoint P) { MouseWheel(Shift, Delta, P); };
  OnCloseQuery = [this](TObject*, bool& CanClose) {
    if (FClosing || !Modified()) return;
    CanClose = false;
    Ask(TPromptKind::CloseUnsaved, "Save the changes before closing? File:",
        FFileName.empty() ? "drawing.json" : FFileName);
  };
  OnShow = [this](TObject*) {
    FShownTitle.clear();
    UpdateTitle();
  };
  LayoutViewport();
  FView = std::make_unique<TDrawingView>(*FSurface, nullptr, FModel);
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

const std::vector<Integer>& TDesignerForm::ZoomSteps() {
  static const std::vector<Integer> steps = {20, 25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400, 500, 750, 1000, 1500};
  return steps;
}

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

void TDesignerForm::RunCommand(const TCommand& ACommand) {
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

bool TDesignerForm::ShortCut(std::uint16_t AKey, TShiftState AShift) {
  if (PromptOpen()) {
    if (AKey != VK_ESCAPE) return false;
    CancelPrompt();
    return true;
  }
  const bool arrow = AKey >= VK_LEFT && AKey <= VK_DOWN;
  const bool modifier = AKey == VK_SHIFT || AKey == VK_CONTROL || AKey == VK_MENU;
  FNudgeKey = arrow && ActiveControl() == FSurface && !AShift.Contains(ssCtrl) && !AShift.Contains(ssAlt);
  if (!FNudgeKey && !modifier) FHistory.BreakMerge();
  const bool inEdit = dynamic_cast<TEdit*>(ActiveControl()) != nullptr;
  for (const TCommand& command : FCommands)
    for (const TShortCut& key : command.Keys) {
      if (!key.Matches(AKey, AShift)) continue;
      if (inEdit && !key.Ctrl && !key.Alt) return false;  // the field's own key
      RunCommand(command);
      return true;
    }
  return false;
}

void TDesignerForm::Idle() {
  Checkpoint(FNudgeKey);
  FNudgeKey = false;
  // The extents the view and the status bar show render every line they cover: only a changed
  // drawing or selection is worth that, never a mere pointer move.
  if (GetCaptureControl() || FModel.Drawing() == FShownDrawing) return;
  RefreshView();
}

void TDesignerForm::RefreshView() {
  FShownDrawing = FModel.Drawing();
  LayoutViewport();
  ShowSelectionProperties();
  UpdateStatus();
  UpdateTitle();
}

void TDesignerForm::Checkpoint(bool AMerge) {
  if (GetCaptureControl()) return;  // a drag is under way: it becomes one step when it ends
  const TDrawingChange change = FView->Read();
  if (AMerge) {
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
  if (selection == FShownSelection) return;
  FShownSelection = selection;
  if (!first || dynamic_cast<TEdit*>(ActiveControl())) return;
  char text[32];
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
  return name + (Modified() ? " *" : "") + " - zo-designer";
}

void TDesignerForm::UpdateTitle() {
  const std::string title = Title();
  SetCaption(title);
  if (title == FShownTitle || !WindowShown()) return;
  FShownTitle = title;
  Application->WindowSystem().SetTitle(title);
}

void TDesignerForm::UpdateStatus() {
  FStatus->SetPanelText(0, "Zoom " + std::to_string(FSurface->ZoomCurrensValue()) + " %");
  const int selected = FSurface->CtrlList()->SelCount();
  FStatus->SetPanelText(1, std::to_string(selected) + " selected");
  if (selected > 0) {
    const TRect r = FSurface->SelectedCtrlsRect();
    FStatus->SetPanelText(2, "Selection " + std::to_string(r.Left) + ", " + std::to_string(r.Top) + "  " +
                                 std::to_string(r.Width()) + " x " + std::to_string(r.Height()));
  } else {
    FStatus->SetPanelText(2, "Nothing selected");
  }
  FStatus->SetPanelText(3, std::to_string(FSurface->CtrlList()->Count()) + " lines   " +
                               (FFileName.empty() ? std::string("not saved yet") : FFileName));
  if (ActiveControl() != FZoomEdit) FZoomEdit->SetText(std::to_string(FSurface->ZoomCurrensValue()));
}

// ---- prompts ----------------------------------------------------------------------------------

void TDesignerForm::Ask(TPromptKind AKind, const std::string& AQuestion, const std::string& ADefault) {
  FPrompt = AKind;
  FMessage = AQuestion;
  FPromptLabel->SetCaption(AQuestion);
  const bool question = AKind != TPromptKind::Message;
  FPromptEdit->SetVisible(question);
  FPromptEdit->SetText(ADefault);
  FPromptDiscard->SetVisible(AKind == TPromptKind::CloseUnsaved || AKind == TPromptKind::NewUnsaved);
  FPromptCancel->SetVisible(question);
  FPromptBar->SetVisible(true);
  if (question) FPromptEdit->SetFocus();
  else FPromptOk->SetFocus();
}

void TDesignerForm::ShowMessage(const std::string& AText) { Ask(TPromptKind::Message, AText, ""); }

void TDesignerForm::ClosePrompt() {
  FPrompt = TPromptKind::None;
  FPromptBar->SetVisible(false);
  SetActiveControl(FSurface);
}

void TDesignerForm::CancelPrompt() {
  ClosePrompt();
  FMessage.clear();
}

void TDesignerForm::AnswerPrompt(const std::string& AText) {
  const TPromptKind kind = FPrompt;
  const bool discard = AText == "\x01discard";
  ClosePrompt();
  FMessage.clear();
  if (kind != TPromptKind::Message && !discard && AText.empty()) {
    ShowMessage("No file name given: nothing was done.");
    return;
  }
  switch (kind) {
    case TPromptKind::Open: OpenFile(AText); break;
    case TPromptKind::SaveAs: SaveFile(AText); break;
    case TPromptKind::Export: ExportSelection(AText); break;
    case TPromptKind::CloseUnsaved:
      if (discard || SaveFile(AText)) {
        FClosing = true;
        Close();
      }
      break;
    case TPromptKind::NewUnsaved:
      if (discard || SaveFile(AText)) NewDocument();
      break;
    case TPromptKind::Message:
    case TPromptKind::None: break;
  }
  UpdateTitle();
  UpdateStatus();
}

void TDesignerForm::SaveCommand(bool AAs) {
  if (AAs || FFileName.empty()) Ask(TPromptKind::SaveAs, "Save the drawing as (JSON):", FFileName.empty() ? "drawing.json" : FFileName);
  else SaveFile(FFileName);
}

// ---- documents --------------------------------------------------------------------------------

void TDesignerForm::NewDocument() {
  FModel.Reset(TDrawing{});
  FView->ShowAll();
  FTextureBox->SetChecked(false);
  FFileName.clear();
  FScrollX = FScrollY = 0;
  FNewCount = 0;
  LayoutViewport();
  FHistory.Reset();
  FSavedRevision = FHistory.Revision();
}

bool TDesignerForm::OpenFile(const std::string& APath) {
  TDrawing drawing;
  try {
    drawing = LoadDrawing(APath);
  } catch (const EDocumentError& e) {
    ShowMessage(std::string(e.what()) + ". Nothing was changed.");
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
  SetActiveControl(FSurface);
  UpdateTitle();
  UpdateStatus();
  return true;
}

bool TDesignerForm::SaveFile(const std::string& APath) {
  Checkpoint();
  try {
    SaveDrawing(APath, FModel.Drawing());
  } catch (const EDocumentError& e) {
    ShowMessage(e.what());
    return false;
  }
  FFileName = APath;
  FSavedRevision = FHistory.Revision();
  UpdateTitle();
  UpdateStatus();
  return true;
}

bool TDesignerForm::ExportSelection(const std::string& APath) {
  namespace fs = std::filesystem;
  std::string extension = fs::path(APath).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".png" && extension != ".bmp") {
    ShowMessage("Export to a file ending in .png or .bmp: '" + APath + "' is neither.");
    return false;
  }
  if (FSurface->CtrlList()->SelCount() == 0) {
    ShowMessage("Nothing is selected to export.");
    return false;
  }
  std::unique_ptr<TGPBitmap> image(FSurface->GPBitmapFromSelectedCtrls());
  CLSID encoder{};
  if (!image || image->GetLastStatus() != Ok || GetEncoderClsid(extension == ".bmp" ? "image/bmp" : "image/png", encoder) < 0) {
    ShowMessage("The selection gives no picture to export.");
    return false;
  }
  // Written beside the target and renamed over it, so a failure leaves no half-written file.
  const fs::path target(APath);
  std::string temp = TempPathBeside(APath);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    ShowMessage("Cannot export to '" + APath + "': the folder cannot be written to.");
    return false;
  }
  ::close(fd);
  std::error_code error;
  if (image->Save(temp, encoder) != Ok) {
    fs::remove(temp, error);
    ShowMessage("Cannot export to '" + APath + "': writing the picture failed.");
    return false;
  }
  fs::rename(temp, target, error);
  if (error) {
    fs::remove(temp, error);
    ShowMessage("Cannot export to '" + APath + "': " + error.message());
    return false;
  }
  return true;
}

}  // namespace zo::designer
