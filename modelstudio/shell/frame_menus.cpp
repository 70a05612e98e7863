/*
 * Shows the frame's object context menus, refills the add-in sub-menu, measures and paints the
 * arrow-type items, and runs the repository and diagram navigation commands. Small adapters put
 * platform menus behind ContextMenuEdit and AddInMenuTarget, so core functions choose the items
 * while the adapters make the menu calls. An adjusted context menu goes from GetContextMenu
 * through ShowAdjusted to Track, and LoadContextMenus has to run before that. Commands and updates
 * share globals: g_cww gives the current workspace and model, g_arrtyp the default arrow type, and
 * g_fromrbut the origin of a command, which must be read before it is cleared.
 */
#include "modelstudio/shell/frame_menus.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/default_fonts.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/process.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "uikits/uicontrols/kw_syscolors.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using namespace pm::shell;

namespace {

constexpr CommandId kPointerTool = kCmdPointerTool;
constexpr int kColorMenu = 4;
// The check-mark column of the owner-drawn arrow-type items.
constexpr int kCheckMarkSize = 13;

// A string that cannot be loaded becomes an empty one, so callers can measure, draw or append the
// result without a test.
std::string Text(pm::uiresources::StringId id) {
  return pm::platform::LoadResourceString(nullptr, pm::uiresources::NumberOf(id)).value_or("");
}

// The cast gives null when there is no main window or it is of another class, so callers test the
// result before use.
CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// The context menu edits on a menu of the platform.
class MenuEdit : public ContextMenuEdit {
 public:
  explicit MenuEdit(CMenu& menu) : menu_(menu) {}
  // Scans by position, because InsertAt takes a position. With items A, B, C, Find(B) returns 1,
  // and InsertAt(1, ...) then puts the new item in front of B. An absent id gives -1.
  int Find(CommandId id) const override {
    const int n = menu_.GetMenuItemCount();
    for (int i = 0; i < n; ++i) {
      if (menu_.GetMenuItemID(i) == NumberOf(id)) return i;
    }
    return -1;
  }
  // Deletes by id, not by position. Items behind the deleted one move up, so a position obtained
  // from Find earlier may no longer fit.
  void Delete(CommandId id) override { menu_.DeleteMenu(NumberOf(id), MF_BYCOMMAND); }
  void InsertAt(int position, CommandId id, const std::string& text) override {
    menu_.InsertMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, NumberOf(id),
                     text.c_str());
  }
  void Append(CommandId id, const std::string& text) override {
    menu_.AppendMenu(MF_STRING, NumberOf(id), text.c_str());
  }

 private:
  // Borrowed: the menu must outlive this object, which ShowAdjusted ensures by keeping the edit on
  // its stack.
  CMenu& menu_;
};

// The add-in records appended to a menu of the platform.
class MenuAddInTarget : public AddInMenuTarget {
 public:
  explicit MenuAddInTarget(CMenu* menu) : menu_(menu) {}
  void AppendSeparator() override { menu_->AppendMenu(MF_SEPARATOR); }
  void AppendItem(const std::string& text, CommandId id, bool enabled) override {
    menu_->AppendMenu(MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), NumberOf(id), text.c_str());
  }
  // Returns a target for the new sub-menu, or null when the menu cannot be created, appended or
  // looked up again. The target belongs to this object, so the caller must not delete it or use it
  // after this one is gone.
  AddInMenuTarget* AppendPopup(const std::string& text) override {
    CMenu popup;
    if (!popup.CreatePopupMenu()) return nullptr;
    const HMENU handle = popup.GetSafeHmenu();
    // The sub-menu goes with this menu once appended.
    if (!menu_->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(handle), text.c_str())) {
      return nullptr;
    }
    CMenu* sub = CMenu::FromHandle(handle);
    if (sub == nullptr) return nullptr;
    subs_.push_back(std::make_unique<MenuAddInTarget>(sub));
    return subs_.back().get();
  }

 private:
  CMenu* menu_;
  // Held through pointers so that targets already handed out keep their address when the vector
  // grows.
  std::vector<std::unique_ptr<MenuAddInTarget>> subs_;
};

// The result points into the model's own diagram array and is null when the workspace has no
// current diagram, so callers check it first.
sDiagr* CurrentDiagram() {
  const int index = CurrentDiagramIndex(g_cww);
  return index >= 0 ? &g_cww->model->dgrs[index] : nullptr;
}

// Activates the diagram's window, or opens one for it.
void ShowDiagram(sModel* model, int index) {
  // The index is used unchecked; callers pass it only after testing that the search result is not
  // negative.
  sDiagr& d = model->dgrs[index];
  if (d.hwnd != nullptr) {
    ::SendMessage(_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d.hwnd), 0);
  } else {
    CurrentDiagramOpenHost().openDiagramWindow(model, index);
  }
}

// After a command from the model explorer's context menu its tree keeps the focus.
void ExplorerFocusStep() {
  // Only the value 2 marks a command from the explorer. The flag is read here but not reset, so a
  // caller must run this step before it sets g_fromrbut to 0.
  if (g_fromrbut != 2) return;
  CurrentExplorerCommandHost().focusActiveTab();
}

// The tool change is posted, so it is handled after the running command has returned to the
// message loop, while the sub-state becomes idle at once.
void BackToPointer(CMainFrame* frame) {
  frame->PostMessage(WM_COMMAND, NumberOf(kPointerTool), 0);
  g_substate = pm::procdata::kSubIdle;
}

RepositoryFlags FlagsOf(const CMainFrame* frame) {
  RepositoryFlags f;
  f.available = frame->m_bRepositoryAvailable != FALSE;
  f.connected = frame->m_bConnected != FALSE;
  f.synchronizer = frame->m_bSynchronizerPresent != FALSE;
  return f;
}

// The buffer starts zeroed, so a failed call yields an empty path.
std::string ProgramPath() {
  char path[MAX_PATH] = {};
  GetModuleFileName(nullptr, path, MAX_PATH);
  return path;
}

}  // namespace

namespace pm::shell {

void RunRepositoryMenuCommand(pm::uiresources::CommandId id) {
  CMainFrame* frame = Frame();
  if (frame == nullptr) return;
  RepositoryUi ui;
  ui.frame = frame->m_hWnd;
  ui.programPath = ProgramPath();
  // These callbacks capture nothing and look the application up at each call, so they hold no
  // pointer that could go stale and do nothing when there is no application object.
  ui.showWait = [] {
    if (CArdel2App* app = ArdelApp()) ::SetCursor(app->m_hcurWait);
  };
  ui.restoreCursor = [] {
    if (CArdel2App* app = ArdelApp()) ::SetCursor(app->m_hcurCurrent);
  };
  ui.displayStatus = [](const std::string& text) {
    if (CArdel2App* app = ArdelApp()) app->DisplayStatus(text);
  };
  const bool connected = RunRepositoryCommand(id, FlagsOf(frame), ui);
  // Only the connection command may change the frame's connected flag; the result of the other
  // commands is dropped. FlagsOf reads this flag again for the next command or update.
  if (id == kCmdQuillonConnection) frame->m_bConnected = connected ? TRUE : FALSE;
  frame->UpdateWindow();
}

void UpdateRepositoryMenuCommand(CCmdUI* ui) {
  CMainFrame* frame = Frame();
  if (frame == nullptr) return;
  // The lock item takes both its check mark and its enabled state from the lock state. It returns
  // early so that the general rule below, which only enables or disables, does not override that.
  if (CommandIdOfNumber(ui->m_nID) == kCmdQuillonLockModel) {
    const LockCommandState state = RepositoryLockState();
    ui->SetCheck(state.checked ? 1 : 0);
    ui->Enable(state.enabled ? TRUE : FALSE);
    return;
  }
  ui->Enable(RepositoryCommandEnabled(CommandIdOfNumber(ui->m_nID), FlagsOf(frame)) ? TRUE : FALSE);
}

}  // namespace pm::shell

// --- Context menus ---

void CMainFrame::LoadContextMenus() {
  // AddInItems may have created the holder already, so its existence does not prove that the menus
  // are loaded; the separate flag does.
  if (!menus_) menus_ = std::make_unique<FrameMenus>();
  if (menus_->loaded) return;
  // Slot i holds resource i of the table. GetContextMenu relies on this pairing.
  for (std::size_t i = 0; i < kContextMenuResources.size(); ++i) {
    menus_->contextMenus[i].LoadMenu(kContextMenuResources[i]);
  }
  menus_->loaded = true;
}

CMenu* CMainFrame::GetContextMenu(UINT resourceId) const {
  if (!menus_) return nullptr;
  // The position in the table is also the slot of the menu: 25116 stands at index 4, so
  // contextMenus[4] is used. An id outside the table gives null, which the Show methods turn into
  // FALSE.
  const auto it = std::find(kContextMenuResources.begin(), kContextMenuResources.end(), resourceId);
  if (it == kContextMenuResources.end()) return nullptr;
  return menus_->contextMenus[static_cast<std::size_t>(it - kContextMenuResources.begin())]
      .GetSubMenu(0);
}

namespace {
BOOL Track(CMenu* menu, int x, int y, CWnd* owner) {
  if (menu == nullptr) return FALSE;
  return menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, owner);
}

// The menu is the stored one, not a copy, so items deleted or inserted here are still so at the
// next showing. The situation must therefore describe the present case completely each time, with
// the texts needed to put an item back.
BOOL ShowAdjusted(CMenu* menu, int kind, CommandId uowItem, CommandId anchor, bool mergeMenu,
                  BOOL merge, int x, int y, CWnd* owner) {
  if (menu == nullptr) return FALSE;
  ContextMenuSituation s;
  s.kind = kind;
  CArdel2App* app = ArdelApp();
  s.displayUow = app != nullptr && app->GetDisplayUOWProp() != FALSE;
  s.uowItem = uowItem;
  s.uowAnchor = anchor;
  s.hasMergeItem = mergeMenu;
  s.mergeFlag = merge != FALSE;
  s.uowText = Text(kStrUOW);
  s.mergeText = Text(kStrClearMergeOVerwrite);
  MenuEdit edit(*menu);
  // When the adjustment refuses the situation, no menu appears and the caller gets FALSE.
  if (!AdjustContextMenu(edit, s)) return FALSE;
  return Track(menu, x, y, owner);
}
}  // namespace

// This menu and the call arrow menu are the ones with a merge item, so they pass the caller's
// merge flag on; the other adjusted menus pass FALSE for both merge arguments.
BOOL CMainFrame::ShowActivityMenu(int kind, BOOL merge, int x, int y, CWnd* owner) {
  return ShowAdjusted(GetContextMenu(25116), kind, kUowActivityItem, kCmdActivityUDP, true, merge,
                      x, y, owner);
}
BOOL CMainFrame::ShowCallArrowMenu(int kind, BOOL merge, int x, int y, CWnd* owner) {
  return ShowAdjusted(GetContextMenu(25122), kind, kUowArrowItem, kCmdICOMUDP, true, merge, x, y,
                      owner);
}
BOOL CMainFrame::ShowExternalMenu(int kind, int x, int y, CWnd* owner) {
  return ShowAdjusted(GetContextMenu(25117), kind, kUowActivityItem, kCmdActivityUDP, false, FALSE,
                      x, y, owner);
}
BOOL CMainFrame::ShowDataStoreMenu(int kind, int x, int y, CWnd* owner) {
  return ShowAdjusted(GetContextMenu(25118), kind, kUowActivityItem, kCmdActivityUDP, false, FALSE,
                      x, y, owner);
}
BOOL CMainFrame::ShowJunctionMenu(int kind, int x, int y, CWnd* owner) {
  return ShowAdjusted(GetContextMenu(25119), kind, kUowActivityItem, kCmdActivityUDP, false, FALSE,
                      x, y, owner);
}
// Shares the UOW item with the call arrow menu but has a different anchor command.
BOOL CMainFrame::ShowArrowMenu(int kind, int x, int y, CWnd* owner) {
  return ShowAdjusted(GetContextMenu(25120), kind, kUowArrowItem, kCmdICOMArrowData, false, FALSE,
                      x, y, owner);
}
BOOL CMainFrame::ShowReducedActivityMenu(int x, int y, CWnd* owner) {
  // The kind of the diagram that holds the activity being edited.
  int kind = -1;
  // The caller gives no kind, so it is looked up from the activity in g_editidx. It stays -1
  // without a model or when the diagram index is outside the slots: with 10 slots, 0 to 9 are
  // accepted and 10 is not.
  if (g_cww != nullptr && g_cww->model != nullptr) {
    const int d = tc_get_actid_dgr(g_cww->model, g_editidx, 0);
    if (d >= 0 && d < g_cww->model->dgrslots) kind = g_cww->model->dgrs[d].meth;
  }
  return ShowAdjusted(GetContextMenu(25124), kind, kUowActivityItem, kCmdActivityUDP, false, FALSE,
                      x, y, owner);
}
BOOL CMainFrame::ShowOrgBoxMenu(int x, int y, CWnd* owner) {
  // Shown as loaded, without the UOW and merge adjustment.
  return Track(GetContextMenu(25130), x, y, owner);
}
BOOL CMainFrame::ShowPlainMenu(UINT resourceId, int x, int y, CWnd* owner) {
  return Track(GetContextMenu(resourceId), x, y, owner);
}

// --- Add-ins ---

std::vector<VCAddinItem>& CMainFrame::AddInItems() {
  // Creates the holder on demand but leaves its context menus unloaded, so the add-in list can be
  // used before LoadContextMenus has run.
  if (!menus_) menus_ = std::make_unique<FrameMenus>();
  return menus_->addins;
}

void CMainFrame::RunAddInManager(CommandId command) {
  // The customize command is passed as 0, any other command as its own number.
  RunAddInManagerCommand(command == kAddInCustomize ? 0 : static_cast<int>(NumberOf(command)),
                         AddInItems());
  UpdateWindow();
}

void CMainFrame::RebuildAddInMenu(CCmdUI* ui) {
  VCAddinItemArray& items = AddInItems();
  // Runs before the menu test, so the list is loaded even when the update comes without a menu.
  LoadAddInListOnce(items);
  // The update of the sub-menu's first item hands the sub-menu over.
  CMenu* menu = ui != nullptr ? ui->m_pMenu : nullptr;
  if (menu == nullptr || CommandIdOfNumber(menu->GetMenuItemID(0)) != kAddInCustomize) return;
  // Deletes from the end so that the remaining positions do not shift: with four items it removes
  // 3, 2 and 1. Item 0 stays, because its id is how the next update recognises this sub-menu.
  for (int i = menu->GetMenuItemCount() - 1; i >= 1; --i) {
    menu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
  }
  MenuAddInTarget target(menu);
  std::size_t index = 0;
  CommandId next = kAddInFirstItem;
  AppendAddInItems(target, items, index, next);
}

// --- Repository ---

int CMainFrame::OpenStoredModel(const std::string& library, const std::string& model) {
  // The qualification is needed: the member's own name hides the free function, and an unqualified
  // call would call this method again.
  return pm::shell::OpenStoredModel(library, model);
}

CModelDisplayer* CMainFrame::CreateModelDisplayer() {
  return CurrentRepositoryCommandHost().createModelDisplayer();
}

// --- Default arrow types ---

void CMainFrame::OnArrowType(CommandId id) {
  const int type = ArrowTypeOfCommand(id);
  if (type < 0) return;
  // The type sits in the upper four bits, with the lower four zero: type 3 is stored as 48, and
  // OnUpdateArrowType gets 3 back by shifting right by 4. Types up to 15 fit in the byte.
  g_arrtyp = static_cast<BYTE>(type * 16);
  ShowArrowTypeButton(g_arrtyp);
}

void CMainFrame::OnUpdateArrowType(CCmdUI* ui) {
  CMenu* menu = ui->m_pMenu;
  const sDiagr* d = CurrentDiagram();
  // An update that comes without a menu, or without a current diagram, counts as method -1.
  const int meth = d != nullptr && menu != nullptr ? d->meth : -1;
  const CommandId checked = CheckedArrowCommand(g_arrtyp >> 4, meth);
  if (menu != nullptr) {
    // An earlier opening for another diagram may have deleted either item from this lasting menu.
    // Each missing one is therefore appended first and then deleted again if the present method
    // does not show it. The text given there is not what appears, since OnDrawItem loads its own.
    for (const CommandId id : {kArrowBidirectional, kArrowReferent}) {
      if (menu->GetMenuState(NumberOf(id), MF_BYCOMMAND) == kMenuItemMissing) {
        // Put back owner-drawn; its check is set here, since the update of
        // this opening has passed it already.
        menu->AppendMenu(MF_OWNERDRAW | (id == checked ? MF_CHECKED : MF_UNCHECKED), NumberOf(id),
                         "Place Holder");
      }
      if (!ArrowItemShown(id, meth)) menu->DeleteMenu(NumberOf(id), MF_BYCOMMAND);
    }
  }
  ui->SetCheck(CommandIdOfNumber(ui->m_nID) == checked ? 1 : 0);
}

LRESULT CMainFrame::OnMeasureItem(WPARAM wParam, LPARAM lParam) {
  auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
  if (m == nullptr || m->CtlType != ODT_MENU ||
      ArrowTypeOfCommand(CommandIdOfNumber(m->itemID)) < 0) {
    return DefWindowProc(WM_MEASUREITEM, wParam, lParam);
  }
  // One arrow picture is loaded just for its width, which stands for the pictures of all the
  // items. If it cannot be loaded, the width counts as 0.
  int bitmapWidth = 0;
  if (HBITMAP bmp = LoadBitmap(_rcInst, MAKEINTRESOURCE(12997))) {
    BITMAP info{};
    if (GetObject(bmp, sizeof info, &info) != 0) bitmapWidth = info.bmWidth;
    DeleteObject(bmp);
  }
  // Every arrow-type text is measured, not just this item's, so all items report the same width.
  // With a picture of 16 and a widest text of 60, the width is 13 + 8 + 16 + 4 + 60 = 101.
  int widest = 0;
  if (HDC dc = GetDC()) {
    for (UINT i = 0; i <= OffsetIn(kArrowPrecedence, kArrowReferent); ++i) {
      const std::string text = Text(ArrowTypeString(CommandIdAt(kArrowPrecedence, i)));
      SIZE size{};
      if (GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size)) {
        widest = std::max(widest, static_cast<int>(size.cx));
      }
    }
    ReleaseDC(dc);
  }
  // As drawn: the check-mark column (its width and 8), the picture, 4 and
  // the text, so the widest text fits.
  m->itemWidth = static_cast<UINT>(kCheckMarkSize + 8 + bitmapWidth + 4 + widest);
  m->itemHeight = static_cast<UINT>(GetSystemMetrics(SM_CYMENU));
  return TRUE;
}

LRESULT CMainFrame::OnDrawItem(WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
  if (d == nullptr || d->CtlType != ODT_MENU ||
      ArrowTypeOfCommand(CommandIdOfNumber(d->itemID)) < 0 || d->hDC == nullptr) {
    return DefWindowProc(WM_DRAWITEM, wParam, lParam);
  }
  HDC dc = d->hDC;
  const RECT r = d->rcItem;
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  // A selected item is filled with the complement of the highlight colour because the inversion at
  // the end turns it back: 0x800000 is filled as 0x7FFFFF and inverts to 0x800000. The mask clears
  // the top byte, which the complement would otherwise set.
  const COLORREF back = selected ? (~pm::uicontrols::KWSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF)
                                 : pm::uicontrols::KWSysColor(kColorMenu);
  if (HBRUSH brush = CreateSolidBrush(back)) {
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  const int height = r.bottom - r.top;
  if (d->itemState & ODS_CHECKED) {
    // The check mark, 6 pixels from the left edge and centred vertically.
    const int x = r.left + 6, y = r.top + (height - kCheckMarkSize) / 2;
    const POINT tick[] = {{x + 2, y + 6}, {x + 5, y + 9}, {x + 11, y + 3}};
    Polyline(dc, tick, 3);
  }
  // The same 13 + 8 pixels as in OnMeasureItem; the two must change together, or the text may no
  // longer fit the measured width.
  const int column = r.left + kCheckMarkSize + 8;
  int textLeft = column;
  if (HBITMAP bmp =
          LoadBitmap(_rcInst, MAKEINTRESOURCE(ArrowTypeBitmap(CommandIdOfNumber(d->itemID))))) {
    BITMAP info{};
    if (GetObject(bmp, sizeof info, &info) != 0) {
      if (HDC mem = CreateCompatibleDC(dc)) {
        HGDIOBJ old = SelectObject(mem, bmp);
        // Combining with AND lets the fill colour show through white pixels of the picture, while
        // black ones stay black.
        BitBlt(dc, column, r.top + (height - info.bmHeight) / 2, info.bmWidth, info.bmHeight, mem,
               0, 0, SRCAND);
        // The bitmap has to leave the memory context before it is deleted below, since GDI does
        // not delete a bitmap that is still selected.
        SelectObject(mem, old);
        DeleteDC(mem);
      }
      textLeft = column + info.bmWidth + 4;
    }
    DeleteObject(bmp);
  }
  const std::string text = Text(ArrowTypeString(CommandIdOfNumber(d->itemID)));
  RECT textRect{textLeft, r.top, r.right, r.bottom};
  // Keeps the text from painting a background box of its own over the fill.
  SetBkMode(dc, TRANSPARENT);
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER);
  // Must come last, as it inverts fill, picture and text together. It starts right of the
  // check-mark column, which keeps its colours.
  if (selected) {
    RECT inverted{column, r.top, r.right, r.bottom};
    InvertRect(dc, &inverted);
  }
  return TRUE;
}

// --- Diagram navigation ---

void CMainFrame::OnSiblingDiagram() {
  if (g_cww != nullptr) {
    // Done before the search, so a pending edit is cancelled even when there turns out to be no
    // sibling.
    CancelPendingEdit();
    const int sibling = FindSiblingDiagram(g_cww->model, CurrentDiagramIndex(g_cww));
    if (sibling >= 0) ShowDiagram(g_cww->model, sibling);
  }
  BackToPointer(this);
  UpdateWindow();
}

void CMainFrame::OnParentDiagram() {
  if (g_cww != nullptr) {
    CancelPendingEdit();
    // Kept in a local because showing another diagram may change g_cww, and the explorer selection
    // afterwards still needs this model.
    sModel* model = g_cww->model;
    int activity = -1;
    const int target = ParentDiagramTarget(model, CurrentDiagramIndex(g_cww), &activity);
    if (target >= 0) {
      ShowDiagram(model, target);
      CurrentExplorerCommandHost().selectActivity(model, activity);
    }
  }
  BackToPointer(this);
  UpdateWindow();
}

BOOL CMainFrame::OnChildDiagram(UINT id) {
  const sDiagr* d = CurrentDiagram();
  if (g_cww == nullptr || d == nullptr ||
      (d->kind != kDiagContext && d->kind != kDiagDecomposition)) {
    BackToPointer(this);
    UpdateWindow();
    return TRUE;
  }
  int box = -1;
  // The selection has to be read before the lines below cancel the edit and reset g_seltyp.
  const int selected = SelectedBoxForChild(g_cww->page, &box);
  CancelPendingEdit();
  g_seltyp = -1;
  g_substate = pm::procdata::kSubIdle;
  // With exactly one selected box the command goes straight to its child diagram, and no tool
  // stays active.
  if (selected == 1) {
    CurrentChildDiagramHost().goToChildDiagram(g_cww, box);
    BackToPointer(this);
    ExplorerFocusStep();
    g_fromrbut = 0;
    UpdateWindow();
    return TRUE;
  }
  // No single box: the child tool waits for a click on one.
  SelectTool(CommandIdOfNumber(id));
  g_fromrbut = 0;
  UpdateWindow();
  return TRUE;
}

namespace {
// Type 0 adds a FEO diagram and type 1 a scenario; the type also picks the message shown when the
// model has no diagram to start from.
void AddDiagram(CMainFrame* frame, int type) {
  CMDIChildWnd* child = frame->MDIGetActive();
  sModel* model = g_cww != nullptr ? g_cww->model : nullptr;
  if (child == nullptr || model == nullptr || model->dgrs == nullptr) return;
  if (!HasNewDiagramSource(model, type)) {
    AfxMessageBox(LoadMsgStr(type == 0 ? kStrThereNoDiagramsModel : kStrThereNoProcessFlow),
                  MB_ICONINFORMATION);
    return;
  }
  // The help id applies while the dialog runs and is reset after it, so it must be set before the
  // call.
  g_helpid = kHelpAddFeoDiagram;
  CurrentNewDiagramDialogHost().runNewDiagramDialog(frame->m_hWnd, model,
                                                    CurrentDiagramIndex(g_cww), type);
  if (g_fromrbut == 2) {
    ExplorerFocusStep();
    g_fromrbut = 0;
  }
  g_helpid = kHelpNone;
  frame->UpdateWindow();
}
}  // namespace

void CMainFrame::OnAddFeoDiagram() { AddDiagram(this, 0); }
void CMainFrame::OnAddScenario() { AddDiagram(this, 1); }
