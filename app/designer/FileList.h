#pragma once
// A list of names, one a row, such as a folder's entries or a dialog's places. The arrow keys,
// Home, End and the page keys move the selection; Enter or a second press on a row opens it.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <zo/vcl/Controls.h>

namespace zo::designer {

struct TListEntry {
  std::string Caption;
  std::string Value;   // what it stands for: a path
  bool Folder = false;
};

class TFileList : public TCustomControl {
 public:
  explicit TFileList(TComponent* AOwner);

  void SetEntries(std::vector<TListEntry> AEntries);
  const std::vector<TListEntry>& Entries() const { return FEntries; }
  int ItemIndex() const { return FIndex; }
  void SetItemIndex(int AIndex);
  Integer RowHeight();
  // The row's rectangle in client coordinates; empty when scrolled out of view.
  TRect RowRect(int AIndex);

  std::function<void(TFileList* Sender, int AIndex)> OnSelect;
  std::function<void(TFileList* Sender, int AIndex)> OnOpen;

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;

 protected:
  void Paint() override;
  void WMGetDlgCode(TMessage& AMessage) override { AMessage.Result = DLGC_WANTARROWS; }
  void DoEnter() override;
  void DoExit() override;

 private:
  int VisibleRows();
  void Open(int AIndex);

  std::vector<TListEntry> FEntries;
  int FIndex = -1;
  int FTop = 0;  // the first row shown
  int FLastPressed = -1;
  std::chrono::steady_clock::time_point FLastPress;
};

}  // namespace zo::designer
