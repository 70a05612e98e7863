/*
 * Answers the user's actions on the diagram tree: clicks, double clicks, context menus, go-to
 * commands, hover labels and renames in place. The functions turn an item position into a model
 * and a key, and from these open a window, show a menu or store a name. For a rename,
 * DgrGetEditText supplies the starting text, DgrEndLabelEdit checks it and closes the edit, and
 * DgrCommitLabelEdit calls that and then carries the label into the title or activity. Work that
 * concerns the diagram windows goes through g_host. A right click leaves its item in the tree,
 * where the go-to command that follows picks it up.
 */
#include "modelstudio/shell/dgr_explorer_interaction.h"

#include <vector>

#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/dgr_explorer_rules.h"
#include "modelstudio/shell/core/dgr_goto.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;

namespace pm::shell {
namespace {

NoDgrInteractionWindows g_noWindows;
DgrInteractionHost* g_host = &g_noWindows;

constexpr int kFromExplorer = 2;

// Takes over the text: it is copied and freed, so the caller must not use the pointer again. Null
// gives an empty string.
std::string Take(char* text) {
  std::string s = text ? text : "";
  farzfree(text);
  return s;
}

// The current model for a scope, put back at its end.
class CurrentModelScope {
 public:
  explicit CurrentModelScope(sModel* m) : saved_(gp_cm) {
    // Null leaves the current model in place, so code in the scope does not lose it.
    if (m) gp_cm = m;
  }
  ~CurrentModelScope() { gp_cm = saved_; }
  CurrentModelScope(const CurrentModelScope&) = delete;
  CurrentModelScope& operator=(const CurrentModelScope&) = delete;

 private:
  sModel* saved_;
};

HWND ActiveDiagramWindow() { return CurrentActiveDiagramHost().activeDiagramWindow(); }

void FocusTree(CDgrExplorer& tree) {
  if (tree.m_hWnd != nullptr && ::GetFocus() != tree.m_hWnd) tree.SetFocus();
}

// The key of the item (a model item: its first child's); -1 for none.
LONG ItemKey(CDgrExplorer& tree, int item, sModel** model) {
  LONG key = kNoDiagramKey;
  *model = tree.GetItemModel(item, &key);
  // A key means nothing without its model, so the two are given up together.
  return *model ? key : kNoDiagramKey;
}

// The reference diagram of the go-to menu: the item's diagram (a model
// item: its context diagram); -1 for a group header or a group member.
int ReferenceDiagram(CDgrExplorer& tree, int item, sModel** model) {
  const LONG key = ItemKey(tree, item, model);
  return key >= 0 ? static_cast<int>(key) : -1;
}

// Makes the same choice as CDgrExplorer::OpenItem, open or activate, but leaves the tree's
// selection and current item alone. gp_cm is switched only when a window has to be opened.
void ActivateOrOpen(sModel* m, int dgrid) {
  const sDiagr* d = ExplorerDiagram(m, dgrid);
  if (!d) return;
  if (d->hwnd == nullptr) {
    gp_cm = m;
    CurrentActivityExplorerHost().openDiagramWindow(m, dgrid);
  } else if (_hWndMDIClient != nullptr) {
    ::SendMessage(_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d->hwnd), 0);
  }
}

// Whether the current window's diagram is this item's diagram.
bool IsCurrentWindowItem(CDgrExplorer& tree, int item) {
  if (!g_cww || !g_cww->model) return false;
  // A diagram without an item gives -1, so the caller has to pass a valid position for a match to
  // mean anything.
  return tree.FindDiagramItem(g_cww->model, g_cww->dgrid) == item;
}

// Directly under a group header.
bool IsGroupMemberItem(CDgrExplorer& tree, int item) {
  const int parent = tree.Model().Parent(item);
  return parent >= 0 && IsGroupHeaderData(tree.GetItemData(parent));
}

}  // namespace

// Accepts an index or an encoded key: 3 and -13 both mean diagram 3, and -10 means diagram 0.
// Values from -9 to -1 stay negative and are refused. The title is taken over in either case,
// stored or freed, and null leaves the diagram without a title.
void NoDgrInteractionWindows::setDiagramTitle(int pageId, char* title) {
  const int index = pageId <= -10 ? -10 - pageId : pageId;
  sModel* m = gp_cm;
  if (!m || !m->dgrs || index < 0 || index >= m->dgrslots) {
    farzfree(title);
    return;
  }
  farzfree(m->dgrs[index].title);
  m->dgrs[index].title = title;
}

// Takes over the name like setDiagramTitle: it replaces the old text, or is freed when the
// activity is out of range or of a kind that is not renamed.
void NoDgrInteractionWindows::setActivityName(int actid, char* name) {
  sModel* m = gp_cm;
  // Arrow and entity referents show their arrow's or entity's name.
  if (!m || !m->acts || actid < 0 || actid >= m->actslots || m->acts[actid].kind == 2 ||
      m->acts[actid].kind == 3) {
    farzfree(name);
    return;
  }
  farzfree(m->acts[actid].name);
  m->acts[actid].name = name;
}

void SetDgrInteractionHost(DgrInteractionHost* host) { g_host = host ? host : &g_noWindows; }
DgrInteractionHost& CurrentDgrInteractionHost() { return *g_host; }

void DgrClickItem(CDgrExplorer& tree, int item) {
  POINT pt{};
  if (!tree.GetMousePos(&pt)) return;  // the cursor left the client area
  tree.SetSecondClick(FALSE);
  if (!tree.Model().Valid(item)) return;
  if (IsGroupHeaderData(tree.GetItemData(item))) {
    // A header cannot become the current item, so the highlight goes back to the item opened last.
    tree.SetSelection(tree.GetCurrentItem());
    return;
  }
  // The current item is a plain position kept from the last OpenItem; an
  // item clicked while another is highlighted is opened even when a window
  // activated since left the current item on it.
  if (item != tree.GetCurrentItem() || item != tree.GetSelection()) tree.OpenItem(item);
}

// Serves a click on the highlighted item and F2. An edit in progress is committed; otherwise one
// begins, but only on a model item or on the diagram of the current window.
void DgrClickSelected(CDgrExplorer& tree, int item) {
  tree.SetSecondClick(FALSE);
  if (CExplorerTree::LabelEditActive()) {
    tree.CommitLabelEdit();
    return;
  }
  if (!g_cww || !g_cww->model || !tree.Model().Valid(item)) return;
  if (tree.GetItemLevel(item) == 0 || IsCurrentWindowItem(tree, item)) tree.BeginLabelEdit(item, 0);
}

// Opens the item first, then acts on what it is: a model or diagram item activates an object in
// the window, a group header sends the command that adds a diagram to the group.
void DgrDoubleClick(CDgrExplorer& tree, int item) {
  tree.EnableTips(FALSE);
  tree.OpenItem(item);
  g_fromrbut = kFromExplorer;
  // Fetched after OpenItem, which may have opened or activated a different window.
  const HWND window = ActiveDiagramWindow();
  sModel* m = nullptr;
  // The item's own data is needed next to the key, because for a model item the key is that of its
  // first child.
  const LONG data = tree.Model().Valid(item) ? tree.GetItemData(item) : kNoDiagramKey;
  const LONG key = ItemKey(tree, item, &m);
  if (tree.GetItemLevel(item) == 0) {
    if (window) g_host->activateObject(window, 19);
  } else if (IsGroupHeaderData(data)) {
    if (const DiagramGroup* g = FindDiagramGroup(data)) {
      // Swim lanes, organization charts and node trees are made by the
      // diagram window; FEO diagrams and scenarios by the main frame.
      const HWND target = data >= kNodeTreeGroup ? window : _hWndFrame;
      if (target) ::SendMessage(target, WM_COMMAND, NumberOf(g->command), 0);
    }
  } else if (m && window) {
    const sDiagr* d = ExplorerDiagram(m, DiagramIndexOfKey(key));
    // An organization chart can have the node tree kind as well, so its methodology has to be
    // ruled out.
    const bool nodeTree = d && d->kind == kDiagNodeTree && d->meth != kMethOrgChart;
    g_host->activateObject(window, nodeTree ? 18 : 0);
  }
  tree.EnableTips(TRUE);
  // SendMessage returns once the command has been handled, so the mark in g_fromrbut covers that
  // handling and can be cleared here.
  g_fromrbut = 0;
  FocusTree(tree);
}

// A group header gets a menu with its add command, a diagram of the hierarchy the go-to menu.
// Model items and group members get none, but they have been opened by then.
void DgrRightClick(CDgrExplorer& tree, int item, POINT pt) {
  tree.CancelMouseMode();
  tree.SetSecondClick(FALSE);
  RECT client{};
  tree.GetClientRect(&client);
  // A point to the right of the client area does not count as a click on an item; the focus goes
  // to the active diagram window instead.
  if (pt.x > client.right) {
    if (const HWND w = ActiveDiagramWindow()) ::SetFocus(w);
    return;
  }
  if (!tree.Model().Valid(item)) return;
  const LONG data = tree.GetItemData(item);
  if (IsGroupHeaderData(data))
    tree.SetSelection(tree.GetCurrentItem());
  else
    tree.OpenItem(item);
  sModel* m = nullptr;
  const LONG key = ItemKey(tree, item, &m);
  if (!m || key < -9) return;  // a diagram of a group shows no menu
  POINT screen = pt;
  tree.ClientToScreen(&screen);
  if (IsGroupHeaderData(data)) {
    const DiagramGroup* g = FindDiagramGroup(data);
    if (!g) return;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    menu.AppendMenu(MF_STRING, NumberOf(g->command), LoadMsgStr(g->addText));
    tree.EnableTips(FALSE);
    g_fromrbut = kFromExplorer;
    CWnd* frame = CWnd::FromHandle(_hWndFrame);
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, frame ? frame : &tree);
    tree.EnableTips(TRUE);
    return;
  }
  if (tree.GetItemLevel(item) == 0) {
    FocusTree(tree);
    return;  // a model item collects no entries
  }
  // The menu command carries nothing but its number, so DgrGoToCommand needs this item to build
  // the same list again.
  tree.SetRightClickedItem(item);
  std::vector<GoToEntry> entries;
  {
    CurrentModelScope scope(m);
    entries = GoToMenuEntries(m, static_cast<int>(key));
  }
  if (!entries.empty()) {
    CMenu menu;
    if (menu.CreatePopupMenu()) {
      // One picture per pass beside its entries (the menu keeps copies).
      HBITMAP pictures[3] = {};
      for (int p = 0; p < 3; ++p) pictures[p] = LoadBitmap(_rcInst, MAKEINTRESOURCE(13040 + p));
      // The offset of the last command is still a valid index: with commands 25620 to 25699 it is
      // 79, so at most 80 entries are shown and the rest are dropped.
      for (UINT i = 0; i < entries.size() && i <= OffsetIn(kGoToFirstCommand, kGoToLastCommand);
           ++i) {
        const UINT id = NumberOf(pm::uiresources::CommandIdAt(kGoToFirstCommand, i));
        menu.AppendMenu(MF_STRING, id, entries[i].text.c_str());
        // The pass serves as the index here, so it has to stay within 0 to 2. An entry whose
        // picture did not load appears without one.
        if (HBITMAP b = pictures[entries[i].pass]) menu.SetMenuItemBitmaps(id, MF_BYCOMMAND, b, b);
      }
      for (HBITMAP b : pictures)
        if (b) DeleteObject(b);
      tree.EnableTips(FALSE);
      menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, &tree);
    }
  }
  FocusTree(tree);
}

// Rebuilds the menu's entries from the right-clicked item and uses the command's offset as the
// index: 25622 opens entries[2]. This depends on GoToMenuEntries giving the same order as when the
// menu was shown.
void DgrGoToCommand(CDgrExplorer& tree, pm::uiresources::CommandId id) {
  tree.EnableTips(TRUE);
  tree.SetSecondClick(FALSE);
  if (id < kGoToFirstCommand || id > kGoToLastCommand) return;
  const int item = tree.GetRightClickedItem();
  if (!tree.Model().Valid(item)) return;
  sModel* m = nullptr;
  const int ref = ReferenceDiagram(tree, item, &m);
  if (!m || ref < 0) return;
  std::vector<GoToEntry> entries;
  {
    CurrentModelScope scope(m);
    entries = GoToMenuEntries(m, ref);
  }
  const size_t n = OffsetIn(kGoToFirstCommand, id);
  // The list may be shorter than the offset asks for; then nothing is opened.
  if (n < entries.size()) ActivateOrOpen(m, entries[n].diagram);
  FocusTree(tree);
}

// Returns an allocated copy that passes to the caller, with `supplied` TRUE. Null with FALSE means
// the item has no text to edit, as with a group header.
char* DgrGetEditText(CDgrExplorer& tree, BOOL* supplied) {
  if (supplied) *supplied = FALSE;
  const int item = tree.EditedItem();
  if (!tree.Model().Valid(item)) return nullptr;
  sModel* m = tree.GetModelOfItem(item);
  if (!m) return nullptr;
  const LONG data = tree.GetItemData(item);
  std::string text;
  if (tree.GetItemLevel(item) == 0) {
    text = m->name ? m->name : "";
  } else if (IsGroupHeaderData(data)) {
    return nullptr;
  } else if (data < -9) {
    if (!IsGroupMemberItem(tree, item)) return nullptr;
    const sDiagr* d = ExplorerDiagram(m, DiagramIndexOfKey(data));
    if (!d) return nullptr;
    // A group member offers its own title first and its activity's name second; with neither there
    // is nothing to edit.
    if (d->title && *d->title) {
      text = Take(CopyStringStripCRs(d->title));
    } else if (d->actid >= 0 && d->actid < m->actslots && m->acts[d->actid].name) {
      text = m->acts[d->actid].name;
    } else {
      return nullptr;
    }
  } else {
    text = DiagramLabel(m, static_cast<int>(data), true);
  }
  if (supplied) *supplied = TRUE;
  return pm::procdata::DupText(text.c_str());
}

// TRUE means the edit was closed. FALSE means that it belongs to another tree, that its item is
// gone, or that the name was refused; in the last case the edit stays open for another try.
BOOL DgrEndLabelEdit(CDgrExplorer& tree) {
  CTreeInPlaceEdit* edit = CExplorerTree::InPlaceEdit();
  if (!edit || edit->Tree() != &tree) return FALSE;
  // An edit whose object has no item any more commits to nothing.
  if (!tree.EditedItemHolds()) {
    tree.CancelLabelEdit();
    return FALSE;
  }
  // Position and text are copied now, because FinishLabelEdit ends the edit they come from.
  const int item = tree.EditedItem();
  const std::string text = edit->GetText();
  sModel* m = tree.GetModelOfItem(item);
  if (m && tree.GetItemLevel(item) == 0) {
    // Empty text keeps the old model name; the edit still closes below.
    if (!text.empty()) {
      farzfree(m->name);
      m->name = pm::procdata::DupText(text.c_str());
      tree.SetItemText(item, text);
      // Goes through the model's open diagram windows, setting each title anew and repainting at
      // once with the new name.
      for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
        const sDiagr& d = m->dgrs[i];
        if (!DiagSlotInUse(d) || d.hwnd == nullptr) continue;
        nonfeo_win_title(m, i);
        pm::drawing::invalid_modeldef(d.hwnd);
        ::UpdateWindow(d.hwnd);
      }
      dirty_mod(m);
    }
  } else if (m && tree.Model().Valid(item)) {
    const LONG key = tree.GetItemData(item);
    if (key < -9) {
      std::string title = Take(CopyStrPipeToCR(text.c_str()));
      CurrentModelScope scope(m);
      // An empty title is passed as null, which takes the diagram's own title away.
      g_host->setDiagramTitle(static_cast<int>(key),
                              title.empty() ? nullptr : pm::procdata::DupText(title.c_str()));
    } else if (const sDiagr* d = ExplorerDiagram(m, static_cast<int>(key))) {
      const int parent = d->actid;
      const std::string name = Take(CopyStrPipeToCR(text.c_str()));
      // Looks for an activity that already has the typed name. If it is in use, the rename is
      // refused; if it is unused, the parent activity's box is switched to it. Finding none, or
      // the parent activity itself, changes nothing here.
      const int other = FindRecordByName(m, name.c_str(), -1);
      if (other >= 0 && other != parent && parent >= 0) {
        if (actid_in_use(m, other, 0)) {
          pm::platform::ScopedResourceHandle resources(_rcInst);
          AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrActivityNameAlreadyUse),
                        MB_OK | MB_ICONEXCLAMATION);
          // The edit may have ended while the message box was up, so it is fetched again instead
          // of using `edit`.
          if (CTreeInPlaceEdit* still = CExplorerTree::InPlaceEdit()) still->SetFocus();
          return FALSE;
        }
        // The parent activity's box goes over to the unused activity.
        const int boxDiagram = tc_get_actid_dgr(m, parent, 0);
        if (sDiagr* bd = m->dgrs && boxDiagram >= 0 ? &m->dgrs[boxDiagram] : nullptr) {
          const int box = get_dab_of_actid(bd, parent);
          CurrentModelScope scope(m);
          ChangeBoxActivity(m, bd, parent, other, FALSE, box);
        }
      }
    }
    // Checked once more, because the calls above may have changed the tree's items.
    if (tree.Model().Valid(item)) tree.SetItemText(item, text);
  }
  tree.FinishLabelEdit();
  return TRUE;
}

// Closes the edit through DgrEndLabelEdit, then reads the item's new label and stores it: as the
// title if the diagram has one and shows it, otherwise as the name of its parent activity.
void DgrCommitLabelEdit(CDgrExplorer& tree) {
  if (!DgrEndLabelEdit(tree)) return;
  // Relies on the tree still knowing the edited item after the edit was finished. A model item
  // stops here, since its name is already stored.
  const int item = tree.EditedItem();
  if (!tree.Model().Valid(item) || tree.GetItemLevel(item) < 1) return;
  sModel* m = tree.GetModelOfItem(item);
  const LONG key = tree.GetItemData(item);
  if (!m || IsGroupHeaderData(key)) return;
  const int dgrid = DiagramIndexOfKey(key);
  sDiagr* d = m->dgrs && dgrid >= 0 && dgrid < m->dgrslots ? &m->dgrs[dgrid] : nullptr;
  if (!d || !DiagSlotInUse(*d)) return;
  const std::string text = Take(CopyStrPipeToCR(tree.GetItemText(item).c_str()));
  CurrentModelScope scope(m);
  if (d->title && *d->title && DiagramShowsOwnTitle(m, dgrid)) {
    g_host->setDiagramTitle(dgrid, pm::procdata::DupText(text.c_str()));
  } else if (d->actid >= 0) {
    const int actid = d->actid;
    // The diagram that holds the activity's box; a negative value means there is no such page to
    // mark as changed.
    const int page = tc_get_actid_dgr(m, actid, 0);
    // The order matters: the text is wrapped for the box, the result is stored as the activity's
    // name, and then the box is refitted. Each copy is handed on to the next call, so nothing is
    // freed here.
    char* fitted = g_host->renameBoxWrapped(page, actid, pm::procdata::DupText(text.c_str()));
    g_host->setActivityName(actid, fitted);
    g_host->refitBoxAfterRename(page, actid);
    if (page >= 0) dirty_dgr(m, page);
  } else {
    return;  // a diagram without parent activity keeps its label
  }
  dirty_dgr(m, dgrid);
  if (d->hwnd) g_host->invalidFrameFooter(d->hwnd);
  nonfeo_win_title(m, dgrid);
  FocusTree(tree);
}

// Puts the diagram number in front of the label only for keys of 0 or more, the diagrams of the
// hierarchy. Models, group headers and group members show the label alone.
std::string DgrItemTipText(CDgrExplorer& tree, int item) {
  if (!tree.Model().Valid(item)) return {};
  const std::string text = tree.GetItemText(item);
  const LONG key = tree.GetItemData(item);
  sModel* m = tree.GetModelOfItem(item);
  if (tree.GetItemLevel(item) == 0 || key < 0 || !m) return text;
  return Take(mk_dgr_no(m, static_cast<int>(key))) + " " + text;
}

void DgrShowItemTip(CDgrExplorer& tree) {
  // The label appears only while the tree has the focus.
  if (tree.m_hWnd == nullptr || ::GetFocus() != tree.m_hWnd) return;
  const int item = tree.HoveredItem();
  if (!tree.Model().Valid(item)) return;
  tree.ShowTipOver(item, DgrItemTipText(tree, item));
}

}  // namespace pm::shell
