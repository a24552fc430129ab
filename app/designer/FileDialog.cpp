/*
 * A file chooser built as a panel that covers the client area of a form. Execute sets it up and
 * returns at once; the chosen path arrives later through the callback, which Cancel drops
 * uncalled. Moves between folders go through Navigate, which changes the current folder only once
 * the new one could be opened and then has Refresh fill the list. Accept decides whether the typed
 * text opens a folder, is refused with a message or ends the dialog. The current folder, the
 * history and the filter text are the state these steps share.
 */
#include "FileDialog.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <sstream>

#include <zo/vcl/Forms.h>

namespace zo::designer {

namespace fs = std::filesystem;

namespace {

constexpr Integer Margin = 10, RowH = 24, Gap = 6, PlacesWidth = 170, ButtonW = 80;

std::string LowerCase(std::string AText) {
  // The cast matters because tolower is undefined for negative char values. Text is folded byte by
  // byte, not by whole multi-byte characters.
  for (char& c : AText) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return AText;
}

}  // namespace

// Creates the controls once, all owned by the panel, and wires them to the methods below. The
// panel starts hidden and has no form until Execute gives it one.
TFileDialog::TFileDialog(TComponent* AOwner) : TPanel(AOwner) {
  SetVisible(false);
  SetBevelOuter(bvNone);
  SetColor(clBtnFace);
  SetParentBackground(false);
  auto label = [this](const std::string& ACaption) {
    auto* l = new TLabel(this);
    l->SetParent(this);
    l->SetCaption(ACaption);
    return l;
  };
  auto button = [this](const std::string& ACaption, std::function<void()> AClick) {
    auto* b = new TButton(this);
    b->SetParent(this);
    b->SetCaption(ACaption);
    b->SetOnClick([AClick](TObject*) { AClick(); });
    return b;
  };
  FTitle = label("");
  FBackButton = button("< Back", [this] { Back(); });
  FUpButton = button("^ Up", [this] { Up(); });
  FPath = new TEdit(this);
  FPath->SetParent(this);
  FPath->OnAccept = [this](TObject*) { Accept(); };
  FPath->OnCancel = [this](TObject*) { Cancel(); };
  FPath->SetOnKeyDown([this](TObject*, std::uint16_t& AKey, TShiftState) {
    // Down moves from the path into the list, but not into an empty one.
    if (AKey == VK_DOWN && !FFiles->Entries().empty()) FFiles->SetFocus();
  });
  FPlacesLabel = label("Places");
  FPlaces = new TFileList(this);
  FPlaces->SetParent(this);
  FPlaces->OnOpen = [this](TFileList*, int AIndex) { Navigate(FPlaces->Entries()[static_cast<size_t>(AIndex)].Value); };
  FFiles = new TFileList(this);
  FFiles->SetParent(this);
  FFiles->OnSelect = [this](TFileList*, int AIndex) {
    const TListEntry& entry = FFiles->Entries()[static_cast<size_t>(AIndex)];
    // Selecting a folder leaves the typed name alone, so a name to save under survives browsing.
    if (!entry.Folder) FPath->SetText(entry.Caption);
  };
  FFiles->OnOpen = [this](TFileList*, int AIndex) {
    // The entry is copied because Navigate refills the list it comes from while its Value is still
    // in use.
    const TListEntry entry = FFiles->Entries()[static_cast<size_t>(AIndex)];
    if (entry.Folder) {
      Navigate(entry.Value);
      return;
    }
    FPath->SetText(entry.Caption);
    Accept();
  };
  FFiles->SetOnKeyDown([this](TObject*, std::uint16_t& AKey, TShiftState) {
    if (AKey == VK_BACK) Up();
  });
  FFilterLabel = label("Show files");
  FFilter = new TEdit(this);
  FFilter->SetParent(this);
  FFilter->OnChange = [this](TObject*) { Refresh(); };
  FFilter->OnAccept = [this](TObject*) { FFiles->SetFocus(); };
  FFilter->OnCancel = [this](TObject*) { Cancel(); };
  FProblemLabel = label("");
  FProblemLabel->Font().SetColor(0x0000B0);
  FOk = button("OK", [this] { Accept(); });
  FCancel = button("Cancel", [this] { Cancel(); });
  SetOnResize([this](TObject*) { Layout(); });
}

void TFileDialog::Layout() {
  const Integer w = Width(), h = Height();
  FTitle->SetBounds(Margin, Margin, w - 2 * Margin, RowH);
  Integer y = Margin + RowH + Gap;
  FBackButton->SetBounds(Margin, y, 64, RowH);
  FUpButton->SetBounds(Margin + 64 + Gap, y, 56, RowH);
  // 120 is the width of the two buttons, 64 and 56, and each is followed by a gap.
  const Integer pathLeft = Margin + 120 + 2 * Gap;
  FPath->SetBounds(pathLeft, y, std::max<Integer>(w - pathLeft - Margin, 40), RowH);
  y += RowH + Gap;
  const Integer bottom = h - Margin - RowH;           // the row of the filter and the buttons
  // Room is left below the list for the row of the problem text. With a height of 400, y is 70 and
  // bottom 366, which gives 266; a low form still gets two rows.
  const Integer listH = std::max<Integer>(bottom - Gap - RowH - y, RowH * 2);
  // The places give way on a narrow form: 450 wide leaves them 150, while from 510 on they have
  // their full 170.
  const Integer placesW = std::min<Integer>(PlacesWidth, w / 3);
  FPlacesLabel->SetBounds(Margin, y, placesW, RowH - 6);
  // The list starts 18 lower than the files to make room for its label and is 18 shorter, so both
  // end level.
  FPlaces->SetBounds(Margin, y + RowH - 6, placesW, listH - RowH + 6);
  FFiles->SetBounds(Margin + placesW + Gap, y, std::max<Integer>(w - 2 * Margin - placesW - Gap, 40), listH);
  FProblemLabel->SetBounds(Margin, y + listH + 2, w - 2 * Margin, RowH);
  FFilterLabel->SetBounds(Margin, bottom + 4, 76, RowH);
  FFilter->SetBounds(Margin + 76, bottom, std::max<Integer>(w - 2 * Margin - 76 - 2 * (ButtonW + Gap) - Gap, 60), RowH);
  FOk->SetBounds(w - Margin - 2 * ButtonW - Gap, bottom, ButtonW, RowH);
  FCancel->SetBounds(w - Margin - ButtonW, bottom, ButtonW, RowH);
}

void TFileDialog::Execute(TCustomForm* AForm, const std::string& ATitle, TMode AMode, const std::string& AInitial,
                          const std::string& AFilter, const std::vector<TListEntry>& APlaces,
                          std::function<void(const std::string&)> AChosen) {
  FMode = AMode;
  FChosen = std::move(AChosen);
  FHistory.clear();
  FTitleText = ATitle;
  FTitle->SetCaption(ATitle);
  FOk->SetCaption(AMode == TMode::Open ? "Open" : "Save");
  FFilter->SetText(AFilter);
  FPlaces->SetEntries(APlaces);
  if (Parent() != AForm) SetParent(AForm);
  // When the dialog is already open the focus may be on one of its own controls, so the first one
  // remembered is kept. A handle is stored, not a pointer, so Hide can look up whether the control
  // still exists.
  if (!IsOpen()) FPreviousFocus = AForm->ActiveControl() ? AForm->ActiveControl()->Handle() : 0;
  SetBounds(0, 0, AForm->ClientWidth(), AForm->ClientHeight());
  Layout();
  BringToFront();
  SetVisible(true);
  std::error_code error;
  // An empty start means the current folder. A file such as /home/a/b.txt is split below into the
  // folder /home/a and the name b.txt, and the file itself need not exist.
  const fs::path initial = fs::absolute(AInitial.empty() ? fs::path(".") : fs::path(AInitial), error).lexically_normal();
  const bool folder = fs::is_directory(initial, error);
  FFolder.clear();
  // When the folder cannot be opened, the current one stands in. Neither attempt is remembered, so
  // Back cannot lead out of the start folder.
  if (!Navigate(folder ? initial.string() : initial.parent_path().string(), false))
    Navigate(fs::current_path(error).string(), false);
  FPath->SetText(folder ? "" : initial.filename().string());
  const std::vector<TListEntry>& entries = FFiles->Entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].Folder && entries[i].Caption == FPath->Text()) FFiles->SetItemIndex(static_cast<int>(i));
  ShowProblem("");
  FPath->SetFocus();
}

void TFileDialog::Cancel() {
  // Without the callback the caller hears nothing of a cancelled dialog.
  FChosen = nullptr;
  Hide();
}

void TFileDialog::Hide() {
  if (!IsOpen()) return;
  SetVisible(false);
  TCustomForm* form = GetParentForm(this);
  // The control that had the focus may have been destroyed or disabled in the meantime; then the
  // focus is not handed back.
  TWinControl* previous = FPreviousFocus ? TWinControl::FindControl(FPreviousFocus) : nullptr;
  if (form && previous && previous->CanFocus()) form->SetActiveControl(previous);
}

// True means the key was used up. A closed dialog lets every key through, and the arrows count
// only with Alt, so they still work alone in the edits and lists.
bool TFileDialog::ShortCut(std::uint16_t AKey, TShiftState AShift) {
  if (!IsOpen()) return false;
  if (AKey == VK_ESCAPE) {
    Cancel();
    return true;
  }
  if (AShift.Contains(ssAlt) && AKey == VK_LEFT) {
    Back();
    return true;
  }
  if (AShift.Contains(ssAlt) && AKey == VK_UP) {
    Up();
    return true;
  }
  return false;
}

bool TFileDialog::Matches(const std::string& AName) const {
  std::istringstream patterns(FFilter->Text());
  bool any = false;
  for (std::string p; patterns >> p;) {
    // Semicolons and commas separate patterns as spaces do, so "*.cpp;*.h" gives two. A text of
    // separators alone gives none and counts as no filter.
    for (char& c : p)
      if (c == ';' || c == ',') c = ' ';
    std::istringstream parts(p);
    for (std::string part; parts >> part;) {
      any = true;
      // Both sides are lowered, so "*.CPP" also finds a.cpp; one matching pattern is enough.
      if (::fnmatch(LowerCase(part).c_str(), LowerCase(AName).c_str(), 0) == 0) return true;
    }
  }
  return !any;  // no pattern shows every file
}

bool TFileDialog::Navigate(const std::string& AFolder, bool ARemember) {
  std::error_code error;
  const fs::path folder = fs::absolute(AFolder, error).lexically_normal();
  // Opening the folder comes first: on failure the current folder, its list and the history all
  // stay as they were.
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) {
    ShowProblem("Cannot open the folder '" + folder.string() + "': " + error.message() + ".");
    return false;
  }
  if (ARemember && !FFolder.empty() && FFolder != folder.string()) FHistory.push_back(FFolder);
  FFolder = folder.string();
  // With a trailing slash, parent_path would return the same folder and Up would need two steps.
  // The root keeps its slash.
  if (FFolder.size() > 1 && FFolder.back() == '/') FFolder.pop_back();
  // The old message goes before Refresh, which may set one of its own about the number of entries.
  ShowProblem("");
  Refresh();
  return true;
}

void TFileDialog::Refresh() {
  // The filter can change before any folder has been opened.
  if (FFolder.empty()) return;
  std::vector<TListEntry> folders, files;
  std::error_code error;
  std::size_t seen = 0;
  // Hidden and filtered entries count towards the limit too, since it bounds the reading. An error
  // while stepping on ends the loop, and what was read so far is shown.
  for (fs::directory_iterator it(FFolder, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end && seen < MaxEntries; it.increment(error), ++seen) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A separate error code keeps one unreadable entry from ending the loop; such an entry is
    // treated as a file.
    std::error_code kind;
    // Folders skip the filter, or a pattern like *.txt would leave no way to browse.
    if (it->is_directory(kind)) folders.push_back({name + "/", it->path().string(), true});
    else if (Matches(name)) files.push_back({name, it->path().string(), false});
  }
  auto byName = [](const TListEntry& a, const TListEntry& b) { return LowerCase(a.Caption) < LowerCase(b.Caption); };
  // Sorting follows the limit, so a cut list holds the entries read first, not the first by name.
  // Folders and files are sorted apart to keep the folders on top.
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  folders.insert(folders.end(), files.begin(), files.end());
  FFiles->SetEntries(std::move(folders));
  FTitle->SetCaption(FTitleText + "   in  " + FFolder);
  if (seen >= MaxEntries) ShowProblem("The folder holds more than " + std::to_string(MaxEntries) + " entries: the first are shown.");
}

void TFileDialog::Back() {
  if (FHistory.empty()) return;
  // The copy is needed because pop_back destroys the string. Going back is not remembered, or two
  // folders would alternate for ever.
  const std::string folder = FHistory.back();
  FHistory.pop_back();
  Navigate(folder, false);
}

void TFileDialog::Up() {
  const fs::path parent = fs::path(FFolder).parent_path();
  // The root is its own parent, which ends the climb.
  if (!parent.empty() && parent.string() != FFolder) Navigate(parent.string());
}

void TFileDialog::Accept() {
  const std::string text = FPath->Text();
  if (text.empty()) {
    ShowProblem("Type a file name, or choose a file in the list.");
    return;
  }
  std::error_code error;
  // A relative text counts from the folder shown: ../b.txt in /home/a becomes /home/b.txt.
  fs::path path = fs::path(text).is_absolute() ? fs::path(text) : fs::path(FFolder) / text;
  path = path.lexically_normal();
  // A folder is opened in either mode and never chosen. The text is cleared only if that worked,
  // so a failed entry can be corrected.
  if (fs::is_directory(path, error)) {
    if (Navigate(path.string())) FPath->SetText("");
    return;
  }
  if (FMode == TMode::Open && !fs::exists(path, error)) {
    ShowProblem("There is no file '" + path.filename().string() + "' in '" + path.parent_path().string() + "'.");
    return;
  }
  // Saving needs only the folder to exist; a file of that name is accepted as it is, without a
  // question.
  if (FMode == TMode::Save && !fs::is_directory(path.parent_path(), error)) {
    ShowProblem("There is no folder '" + path.parent_path().string() + "' to save into.");
    return;
  }
  // The callback is taken out and the dialog hidden before the call, so the callback may run
  // Execute again without replacing the function it is running in.
  const std::function<void(const std::string&)> chosen = std::move(FChosen);
  Hide();
  if (chosen) chosen(path.string());
}

// An empty text clears the message.
void TFileDialog::ShowProblem(const std::string& AText) {
  FProblem = AText;
  FProblemLabel->SetCaption(AText);
}

}  // namespace zo::designer
