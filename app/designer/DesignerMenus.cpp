// The designer's menus: the menu bar and the context menu, both built from the command table.
#include <cctype>
#include <set>
#include <utility>

#include "DesignerForm.h"
#include "DesignerVersion.h"

namespace zo::designer {

namespace {

constexpr Integer MenuBarHeight = 22;
// The order of the menus on the bar. Each text is also compared with the Menu of a command, so the
// two must match exactly, "&" included.
const char* const MenuOrder[] = {"&File", "&Edit", "&View", "&Arrange", "&Help"};

// The caption with "&" before the first letter no other item of the menu uses yet.
std::string WithAccessKey(const std::string& ACaption, std::set<char>& AUsed) {
  // Letters are compared in upper case. After "Copy" has become "&Copy", "Cut" finds C taken and
  // becomes "C&ut".
  for (size_t i = 0; i < ACaption.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(ACaption[i])));
    if (!std::isalnum(static_cast<unsigned char>(c)) || AUsed.contains(c)) continue;
    AUsed.insert(c);
    return ACaption.substr(0, i) + "&" + ACaption.substr(i);
  }
  // Each letter and digit is taken, so the item goes without an access key.
  return ACaption;
}

// Relies on a deleted item removing itself from its parent, which is what brings the count down to
// 0.
void ClearMenu(TPopupMenu& AMenu) {
  TMenuItem& root = AMenu.Items();
  while (root.Count() > 0) delete root.Items(root.Count() - 1);
}

}  // namespace

// A group start still pending from the section before is dropped, since a new menu needs no
// separator at its top.
void TDesignerForm::Menu(std::string AMenu) {
  FMenuSection = std::move(AMenu);
  FGroupPending = false;
}

void TDesignerForm::Group() { FGroupPending = true; }

// Tells whether a command can do anything now; the tool buttons and the menus both ask here. An id
// not named below is always available, so a new command that needs a selection has to be added to
// the sets.
bool TDesignerForm::Applies(const std::string& AId) const {
  const int selected = FSurface->CtrlList()->SelCount();
  const int lines = FSurface->CtrlList()->Count();
  const Integer zoom = FSurface->ZoomCurrensValue();
  static const std::set<std::string> onSelection = {"delete", "duplicate", "copy", "export", "front", "back",
                                                    "forward", "backward", "cascade", "zoomselection"};
  static const std::set<std::string> onTwo = {"alignleft",   "alignright", "aligntop", "alignbottom",
                                              "aligncentre", "alignmiddle"};
  static const std::set<std::string> onThree = {"distributeh", "distributev"};
  if (onSelection.contains(AId)) return selected > 0;
  if (AId == "exportall") return lines > 0;
  if (onTwo.contains(AId)) return selected > 1;
  if (onThree.contains(AId)) return selected > 2;  // two lines have no gap between others to even out
  if (AId == "zoomfit") return lines > 0;
  if (AId == "paste") return Application->WindowSystem().HasClipboardText();
  if (AId == "undo") return FHistory.CanUndo();
  if (AId == "redo") return FHistory.CanRedo();
  if (AId == "selectall") return lines > 0;
  // The steps have to be in ascending order: the last one ends zooming in and the first one
  // zooming out.
  if (AId == "zoomin") return zoom < ZoomSteps().back();
  if (AId == "zoomout") return zoom > ZoomSteps().front();
  if (AId == "zoomreset") return zoom != 100;
  return true;
}

// Rebuilds the menu from the list, where a null entry stands for a separator. Access keys are
// given out in list order, so earlier items get the first choice of letters.
void TDesignerForm::FillMenu(TPopupMenu& AMenu, const std::vector<const TCommand*>& ACommands) {
  Checkpoint();  // undo and redo apply to the latest edit too
  ClearMenu(AMenu);
  std::set<char> used;
  for (const TCommand* command : ACommands) {
    if (!command) {
      auto* separator = new TMenuItem(nullptr);
      separator->SetCaption("-");
      AMenu.Items().Add(separator);
      continue;
    }
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(WithAccessKey(command->Caption, used));
    item->SetShortCutText(command->Keys.front().Text());
    item->SetEnabled(Applies(command->Id));
    // Copied for the handler, which runs after the list of commands is gone.
    const std::string id = command->Id;
    item->OnClick = [this, id](TObject*) { Execute(id); };
    AMenu.Items().Add(item);
  }
}

void TDesignerForm::BuildMenuBar() {
  FMenuBar = new TMenuBar(this);
  FMenuBar->SetParent(this);
  FMenuBar->SetBounds(0, 0, ClientWidth(), MenuBarHeight);
  FMenuBar->SetAlign(alTop);
  for (const char* name : MenuOrder) {
    TPopupMenu* menu = FMenuBar->AddMenu(name);
    const std::string section = name;
    // Filled each time it opens, so that the enabled items match the selection, the clipboard and
    // the history of that moment.
    menu->OnPopup = [this, menu, section](TObject*) {
      std::vector<const TCommand*> commands;
      for (const TCommand& command : FCommands) {
        if (command.Menu != section) continue;
        // No separator at the top, even if the menu's first command starts a group.
        if (command.GroupStart && !commands.empty()) commands.push_back(nullptr);
        commands.push_back(&command);
      }
      FillMenu(*menu, commands);
      // Has to follow FillMenu, which empties the menu first.
      if (section == "&File") AddRecentItems(*menu);
    };
  }
}

void TDesignerForm::BuildContextMenu() {
  FMenu = new TPopupMenu(this);
  FMenu->OnPopup = [this](TObject*) {
    // The exchange reads and clears the flag in one step, so a request for the canvas menu counts
    // for a single opening. It stands first so that the flag is cleared whether or not lines are
    // selected.
    const bool selection = !std::exchange(FCanvasMenu, false) && FSurface->CtrlList()->SelCount() > 0;
    const std::vector<const char*> ids =
        selection ? std::vector<const char*>{"duplicate", "copy", "paste", "delete", "", "front", "back", "forward",
                                             "backward", "", "alignleft", "alignright", "aligntop", "alignbottom",
                                             "aligncentre", "cascade", "", "export"}
                  : std::vector<const char*>{"paste", "selectall", "", "zoomin", "zoomout", "zoomreset"};
    std::vector<const TCommand*> commands;
    // An empty id becomes the null entry that FillMenu turns into a separator.
    for (const char* id : ids) commands.push_back(*id ? FindCommand(id) : nullptr);
    FillMenu(*FMenu, commands);
  };
  // A right click on empty canvas opens the canvas's commands; one on a selected line has opened
  // the selection's already.
  FSurface->SetPopupMenu(FMenu);
  FSurface->SetOnContextPopup([this](TObject*, TPoint AMousePos, bool& AHandled) {
    if (!FMenu->IsOpen()) {
      // Set before Popup, because the OnPopup handler reads it to choose the list.
      FCanvasMenu = true;
      const TPoint screen = FSurface->ClientToScreen(AMousePos);
      FMenu->Popup(screen.X, screen.Y);
    }
    // The surface has the same menu as its own popup menu; marking the click as handled keeps the
    // default handling from opening it again.
    AHandled = true;
  });
}

void TDesignerForm::ShowAbout() {
  ShowMessage(std::string("zo-designer ") + DesignerVersion +
              ": draw lines, arrange, align, zoom and export them. Every command is in the menus, with its key.");
}

}  // namespace zo::designer
