#pragma once
// Choosing a file inside the designer's window: the folders and files of a folder (files through
// a filter), a path field, back and up, and a list of places. Everything works from the keyboard:
// the path field takes a name or a path, Down goes to the files, Enter opens a folder or chooses
// a file, Backspace in the files goes up, Alt+Left goes back, Escape cancels.
#include <functional>
#include <string>
#include <vector>

#include <zo/vcl/ExtCtrls.h>
#include <zo/vcl/Edits.h>
#include <zo/vcl/Labels.h>
#include <zo/vcl/StdCtrls.h>

#include "FileList.h"

namespace zo::designer {

class TFileDialog : public TPanel {
 public:
  enum class TMode { Open, Save };
  explicit TFileDialog(TComponent* AOwner);

  // Covers AForm and asks for a file. AInitial is a file or a folder (relative ones are taken
  // from the working folder); AFilter lists patterns such as "*.json". AChosen runs with the
  // absolute path once the dialog has closed.
  void Execute(TCustomForm* AForm, const std::string& ATitle, TMode AMode, const std::string& AInitial,
               const std::string& AFilter, const std::vector<TListEntry>& APlaces,
               std::function<void(const std::string&)> AChosen);
  void Cancel();
  bool IsOpen() const { return Visible(); }
  // Keys the form saw first: Escape, Alt+Left (back) and Alt+Up (up). True when used.
  bool ShortCut(std::uint16_t AKey, TShiftState AShift);

  // Shows AFolder's entries; false, with the reason shown, when it cannot be read.
  bool Navigate(const std::string& AFolder, bool ARemember = true);
  void Back();
  void Up();
  // Takes what the path field says: a folder opens, a file is chosen.
  void Accept();

  const std::string& Folder() const { return FFolder; }
  TEdit* PathEdit() const { return FPath; }
  TEdit* FilterEdit() const { return FFilter; }
  TFileList* Files() const { return FFiles; }
  TFileList* Places() const { return FPlaces; }
  TButton* OkButton() const { return FOk; }
  // The reason the last step failed, or empty.
  const std::string& Problem() const { return FProblem; }

  static constexpr std::size_t MaxEntries = 5000;

 private:
  void Layout();
  // Hides the dialog and gives the focus back to the control that had it.
  void Hide();
  void Refresh();
  void ShowProblem(const std::string& AText);
  bool Matches(const std::string& AName) const;

  TLabel* FTitle = nullptr;
  TButton* FBackButton = nullptr;
  TButton* FUpButton = nullptr;
  TEdit* FPath = nullptr;
  TLabel* FPlacesLabel = nullptr;
  TFileList* FPlaces = nullptr;
  TFileList* FFiles = nullptr;
  TLabel* FFilterLabel = nullptr;
  TEdit* FFilter = nullptr;
  TLabel* FProblemLabel = nullptr;
  TButton* FOk = nullptr;
  TButton* FCancel = nullptr;
  TMode FMode = TMode::Open;
  std::string FTitleText;
  std::string FFolder;
  std::vector<std::string> FHistory;  // the folders Back returns to
  std::string FProblem;
  std::function<void(const std::string&)> FChosen;
  HWND FPreviousFocus = 0;  // a handle, so a control destroyed meanwhile is not reached
};

}  // namespace zo::designer
