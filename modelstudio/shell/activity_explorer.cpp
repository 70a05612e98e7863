/*
 * Shows models and their activities as a tree and keeps it in step with the diagram windows. Level
 * 0 items stand for models; deeper items carry an activity id and are filled box by box, with the
 * boxes of a decomposition one level below their activity. Clicks arrive in OnTreeEvent and mostly
 * lead to OpenItem, which shows the diagram, selects the box and remembers the item as current. A
 * rename runs from OnSelectedItemClick through EndLabelEdit, which checks the text, to
 * CommitLabelEdit, which stores an activity's name. Work on windows and boxes goes through g_host,
 * while gp_cm and g_cww are shared globals that some methods swap and must put back.
 */
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/shell/core/model_utils.h"

#include <algorithm>
#include <vector>

#include "modelstudio/shell/ardel2app.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/virtual_keys.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/text_output.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::platform::ui::TreeArea;
using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;

namespace pm::shell {
namespace {
// The fallback host keeps g_host from being null, so calls through it need no check.
// SetActivityExplorerHost(nullptr) returns to it.
NoActivityExplorerWindows g_noWindows;
ActivityExplorerHost* g_host = &g_noWindows;

// A heap text taken over into a string (null: empty).
std::string Take(char* text) {
  // The copy is made before the block is freed; the caller must not use or free the passed pointer
  // afterwards.
  std::string s = text ? text : "";
  if (text) farzfree(text);
  return s;
}

// An id of -1, as the lookups give for "none", yields null here, so their results can be passed in
// unchecked. Only the range is tested: a slot not in use still gives a pointer.
sDiagr* Diagram(sModel* m, int dgrid) {
  if (m == nullptr || m->dgrs == nullptr || dgrid < 0 || dgrid >= m->dgrslots) return nullptr;
  return &m->dgrs[dgrid];
}

sActiv* Activity(sModel* m, int actid) {
  if (m == nullptr || m->acts == nullptr || actid < 0 || actid >= m->actslots) return nullptr;
  return &m->acts[actid];
}

// The activity's name as an item shows it: carriage returns removed.
std::string ItemName(sModel* m, int actid) {
  const sActiv* a = Activity(m, actid);
  if (a == nullptr || a->name == nullptr) return {};
  return Take(CopyStringStripCRs(a->name));
}

// Keeps the current model for the time of a call.
class CurrentModelScope {
 public:
  // The destructor restores the model on every way out, early returns included. Scopes nest, as in
  // the recursion of InsertChildren, and unwind in reverse order.
  explicit CurrentModelScope(sModel* m) : saved_(gp_cm) { gp_cm = m; }
  ~CurrentModelScope() { gp_cm = saved_; }
  CurrentModelScope(const CurrentModelScope&) = delete;
  CurrentModelScope& operator=(const CurrentModelScope&) = delete;

 private:
  sModel* saved_;
};

int DefaultFindActidByName(sModel* m, const char* name, int) {
  if (m == nullptr || name == nullptr) return -1;
  // The index is built anew for each call, so it reflects the model's names at that moment.
  CsActivIndex index(m);
  LONG position = 0;
  return index.FindID(name, 0, position);
}

// The activity boxes of a diagram's page: its first ndabs boxes.
int BoxCount(const sModel* m, int dgrid) {
  if (m == nullptr || m->dgrs == nullptr || dgrid < 0 || dgrid >= m->dgrslots) return 0;
  const sPage* page = m->dgrs[dgrid].page;
  if (page == nullptr || page->dabs == nullptr) return 0;
  // The count is limited to the slots that exist, so a page with ndabs 9 and dabslots 6 is read as
  // six boxes and no loop runs past the array.
  return std::clamp(page->ndabs, 0, page->dabslots);
}
// The activity of box b, -1 for a slot not in use.
int BoxActid(const sModel* m, int dgrid, int b) {
  // Nothing is checked here: b must be below BoxCount for the same diagram, which also proves that
  // the page and its box array exist.
  const sDab& box = m->dgrs[dgrid].page->dabs[b];
  return box.inuse ? box.actid : -1;
}

constexpr UINT kTreeMenu = 25123;
constexpr CommandId kUdpCommand = kCmdTreeControlUDP, kUowCommand = kCmdTreeControlUOW,
                    kDecomposeCommand = kCmdTreeControlDecompose,
                    kInsertBefore = kCmdTreeControlInsertBefore,
                    kInsertAfter = kCmdTreeControlInsertAfter;
}  // namespace

int NoActivityExplorerWindows::findActidByName(sModel* model, const char* name, int kind) {
  return DefaultFindActidByName(model, name, kind);
}

void SetActivityExplorerHost(ActivityExplorerHost* host) { g_host = host ? host : &g_noWindows; }
ActivityExplorerHost& CurrentActivityExplorerHost() { return *g_host; }

// The result lies in 0 to 5: the first three positions are for plain activities, the next three
// for decomposed ones. Methodology 1 gives 1 when plain and 4 when decomposed. Swim lanes share
// the IDEF3 picture, and other values outside 0 to 2 are clamped to the nearest end.
int ActivityPicturePosition(int methodology, bool decomposed) {
  int meth = methodology == kMethSwimLane ? kMethIdef3 : methodology;
  meth = std::clamp(meth, 0, 2);
  return (decomposed ? 3 : 0) + meth;
}

// Two of the tests are ranges, so they depend on the numeric order of the command ids. An id added
// between the ends of a range is forwarded to the frame by OnCommand as well.
bool IsActivityMenuCommand(CommandId id) {
  return id == kCmdActivityDataUsage ||
         (id >= kCmdTreeControlInsertBefore && id <= kCmdTreeControlDefinitionNote) ||
         (id >= kCmdTreeControlUDP && id <= kCmdTreeControlColor);
}

}  // namespace pm::shell

using namespace pm::shell;

CActivityExplorer::CActivityExplorer() {
  SetDefaultPictures(DefaultPicture(0), DefaultPicture(1), DefaultPicture(2));
}

CActivityExplorer::~CActivityExplorer() = default;

int CActivityExplorer::OnCreate() {
  // A window procedure reports failure of creation with -1, so the columns and pictures are not
  // set up on a tree that the base could not create.
  if (CExplorerTree::OnCreate() != 0) return -1;
  Model().SetColumns(1);
  SetDefaultPictures(DefaultPicture(0), DefaultPicture(1), DefaultPicture(2));
  return 0;
}

// --- Filling ---

std::string pm::shell::ActivityModelText(const sModel* model) {
  if (model == nullptr) return {};
  // A null name shows the text for unnamed models, while an empty name stays empty.
  return model->name ? Take(CopyStringStripCRs(model->name)) : std::string(LoadMsgStr(kStrUnnamed));
}

void CActivityExplorer::AddModel(sModel* model, BOOL append) {
  CancelEditForRefill();
  // Without append the model goes in front of the items already there, which are not removed.
  FillModel(model, append ? GetCount() : 0);
}

void CActivityExplorer::FillModel(sModel* model, int position) {
  if (model == nullptr) return;
  SetRedraw(false);
  const int item = InsertModelItem(position, model, pm::shell::ActivityModelText(model));
  if (item >= 0) {
    // One map serves the whole fill, so the decomposition of each activity is not searched for
    // separately. A model without a context diagram (cid below 0) gets its model item alone.
    CActidToDgridIdx map(model);
    const int cid = map.GetCid();
    if (cid >= 0) InsertChildActivities(model, item + 1, 1, cid, &map);
  }
  RecalcLayout();
  SetRedraw(true);
  Invalidate();
}

// Returns the position after the last inserted item. A null map is accepted; each decomposition is
// then looked up directly in the model.
int CActivityExplorer::InsertChildActivities(sModel* model, int position, int level, int dgrid,
                                             const CActidToDgridIdx* map) {
  std::vector<int> path;
  return InsertChildren(model, position, level, dgrid, map, path);
}

// Lists the boxes depth first and hands the running position through the recursion. Starting at 1
// with box A, decomposed into two leaves, and a leaf B, it puts A at 1, the leaves at 2 and 3, B
// at 4, and returns 5.
int CActivityExplorer::InsertChildren(sModel* model, int position, int level, int dgrid,
                                      const CActidToDgridIdx* map, std::vector<int>& path) {
  // A damaged model can name a diagram among its own ancestors: that
  // decomposition is listed once, never in a loop.
  if (std::find(path.begin(), path.end(), dgrid) != path.end()) return position;
  path.push_back(dgrid);
  CurrentModelScope scope(model);
  const int boxes = BoxCount(model, dgrid);
  for (int b = 0; b < boxes; ++b) {
    const int actid = BoxActid(model, dgrid, b);
    if (actid < 0) continue;
    const int decomposition =
        map ? map->GetDgridFromActid(actid) : tc_get_dgr_of_actid(model, actid);
    SetActivityItem(model, position, level, dgrid, actid, decomposition);
    ++position;
    if (decomposition >= 0) {
      position = InsertChildren(model, position, level + 1, decomposition, map, path);
    }
  }
  // The path holds just the ancestors of the diagram being listed, so a diagram met again in a
  // different branch is still listed there.
  path.pop_back();
  return position;
}

// The decomposition is used for the picture alone; its activities are inserted by the caller. The
// methodology is that of the diagram the box stands on, with IDEF0 taken when there is no such
// diagram.
void CActivityExplorer::SetActivityItem(sModel* model, int position, int level, int dgrid,
                                        int actid, int decomposition) {
  const int item = InsertItem(position, level, ItemName(model, actid), actid);
  if (item < 0) return;
  const sDiagr* d = Diagram(model, dgrid);
  const int meth = d ? d->meth : kMethIdef0;
  SetItemPicture(item, ItemPicture(ActivityPicturePosition(meth, decomposition >= 0)));
}

// Adds the one box that the diagram has more than the tree shows, without filling the rest again.
// The tree is not touched until all checks have passed, so -1 from them means that nothing was
// changed.
int CActivityExplorer::InsertAddedChildActivity(sModel* model, int item, int dgrid) {
  const pm::platform::ui::TreeModel& tree = Model();
  if (!tree.Valid(item) || Diagram(model, dgrid) == nullptr) return -1;
  std::vector<int> shown;
  for (int c = tree.FirstChild(item); c >= 0; c = tree.NextSibling(c)) shown.push_back(c);
  std::vector<int> boxes;
  for (int b = 0, n = BoxCount(model, dgrid); b < n; ++b) {
    const int actid = BoxActid(model, dgrid, b);
    if (actid >= 0) boxes.push_back(actid);
  }
  if (boxes.size() != shown.size() + 1) return -1;
  // Finds the first place where tree and page differ. With items 10, 11 and boxes 10, 12, 11 it
  // stops at 1, so activity 12 is the new one.
  std::size_t added = 0;
  while (added < shown.size() && GetItemData(shown[added]) == boxes[added]) ++added;
  CurrentModelScope scope(model);
  CActidToDgridIdx map(model);
  const int meth = Diagram(model, dgrid)->meth;
  // Every other item must be what a fresh fill gives for its box.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // Items behind the gap are compared with the box one further on: in the case of 10, 12, 11,
    // item 1 is held against box 2, which is 11.
    const int actid = boxes[i < added ? i : i + 1];
    const int c = shown[i];
    const bool decomposed = map.GetDgridFromActid(actid) >= 0;
    if (GetItemData(c) != actid || GetItemText(c) != ItemName(model, actid) ||
        GetItemPicture(c) != ItemPicture(ActivityPicturePosition(meth, decomposed))) {
      return -1;
    }
  }
  // The new item takes the place of the sibling it precedes. As the last box it goes behind the
  // parent's whole subtree, not just behind the last sibling, which may have items of its own.
  const int position = added < shown.size() ? shown[added] : tree.SubtreeEnd(item);
  // As a fill of the diagram's boxes: a decomposition that shows the
  // diagram again is not listed.
  std::vector<int> path{dgrid};
  const int actid = boxes[added];
  const int decomposition = map.GetDgridFromActid(actid);
  SetActivityItem(model, position, GetItemLevel(item) + 1, dgrid, actid, decomposition);
  if (decomposition >= 0) {
    InsertChildren(model, position + 1, GetItemLevel(item) + 2, decomposition, &map, path);
  }
  return position;
}

// Lists the boxes of a new decomposition under its activity. Items already listed below the parent
// are not looked at, so they would appear twice if the caller had not removed them.
int CActivityExplorer::InsertDiagramActivities(sModel* model, int dgrid) {
  const sDiagr* d = Diagram(model, dgrid);
  if (d == nullptr) return -1;
  const int parent = FindChildItem(model, d->actid);
  if (parent < 0) return -1;
  // The parent activity now has a decomposition, so its picture changes; the methodology for it
  // comes from the diagram above, where its box stands.
  if (const sDiagr* pd = Diagram(model, d->parent)) {
    SetItemPicture(parent, ItemPicture(ActivityPicturePosition(pd->meth, true)));
  }
  const int level = GetItemLevel(parent) + 1;
  int last = parent;
  const int boxes = BoxCount(model, dgrid);
  for (int b = 0; b < boxes; ++b) {
    const int actid = BoxActid(model, dgrid, b);
    if (actid < 0) continue;
    // The -1 gives each box the plain picture, and no deeper levels are filled. Under a parent at
    // 4, three boxes land at 5, 6 and 7 and the result is 7; without boxes the result is the
    // parent itself.
    SetActivityItem(model, last + 1, level, dgrid, actid, -1);
    ++last;
  }
  RecalcLayout();
  return last;
}

// --- Lookups ---

int CActivityExplorer::FindChildItem(sModel* model, int actid) const {
  const int m = FindModelItem(model);
  if (m < 0) return -1;
  const int n = GetCount();
  // The walk stops at the next level 0 item, where another model starts, because activity ids are
  // meaningful only within their own model. If an activity is listed more than once, the first
  // item wins.
  for (int i = m + 1; i < n && GetItemLevel(i) != 0; ++i) {
    if (GetItemData(i) == actid) return i;
  }
  return -1;
}

int CActivityExplorer::SelectActivity(sModel* model, int actid) {
  const int m = FindModelItem(model);
  if (m < 0) return -1;
  const int n = GetCount();
  int i = m + 1;
  for (; i < n && GetItemLevel(i) != 0; ++i) {
    if (GetItemData(i) == actid) {
      // An item that is already highlighted is left alone, so the view does not scroll under the
      // user.
      if (GetSelection() != i) {
        SetSelection(i);
        ScrollIntoView(i);
      }
      return i;
    }
  }
  if (i >= n) SetSelection(-1);
  return -1;
}

int CActivityExplorer::SelectDiagram(sModel* model, int diagram) {
  const int m = FindModelItem(model);
  if (m < 0) return -1;
  const sDiagr* d = Diagram(model, diagram);
  // Diagrams of these two methodologies get no item highlighted, and an earlier highlight is
  // removed.
  if (d != nullptr && (d->meth == kMethSwimLane || d->meth == kMethOrgChart)) {
    SetSelection(-1);
    return -1;
  }
  if (BoxCount(model, diagram) <= 0) return -1;
  // A diagram has no item of its own, so the item of its first box stands for it.
  const int actid = BoxActid(model, diagram, 0);
  const int n = GetCount();
  int i = m + 1;
  for (; i < n && GetItemLevel(i) != 0; ++i) {
    if (GetItemData(i) != actid) continue;
    // The position is returned even when the highlight is not moved for lack of an explorer.
    if (CurrentExplorerHost().explorerExists() && GetSelection() != i) {
      SetSelection(i);
      ScrollIntoView(i);
    }
    return i;
  }
  if (i >= n) SetSelection(-1);
  return -1;
}

// --- Removing ---

void CActivityExplorer::RemoveActivityItem(sModel* model, int actid) {
  const int item = FindChildItem(model, actid);
  if (item < 0) return;
  // The highlight stays on the page: the next activity of the same parent,
  // else the previous one, else the parent itself.
  const int parent = Model().Parent(item);
  const int level = GetItemLevel(item);
  // Parent and level were read before this call because the position belongs to a different item,
  // or to none, afterwards.
  DeleteItem(item);
  int next = -1;
  // The following sibling has moved up into the freed position: of leaves 5 and 6, deleting 5
  // makes the old 6 the new 5. The level and parent tests rule out an item that belongs to a
  // higher branch.
  if (Model().Valid(item) && GetItemLevel(item) == level && Model().Parent(item) == parent) {
    next = item;
  } else {
    // Walking back passes over the descendants of the previous sibling, since their parent
    // differs, and ends on the sibling itself.
    for (int i = item - 1; i > parent && i >= 0 && next < 0; --i) {
      if (Model().Parent(i) == parent) next = i;
    }
  }
  if (next < 0) next = parent >= 0 ? parent : item - 1;
  SetSelection(next);
  RecalcLayout();
}

int CActivityExplorer::RemoveChildItems(sModel* model, int dgrid) {
  const sDiagr* d = Diagram(model, dgrid);
  // Diagrams of these kinds, and those with sub set, leave the tree as it is.
  if (d == nullptr || d->kind >= kDiagNodeTree || d->sub != 0) return -1;
  const int item = FindChildItem(model, d->actid);
  if (item < 0) return -1;
  DeleteChildren(item);
  RecalcLayout();
  // The position is still right after the deletion, because descendants stand behind their parent.
  return item;
}

// The model is taken from gp_cm, not from an argument, so the caller must have made the right
// model current, as CommitLabelEdit does with a scope. The first argument is not used.
void CActivityExplorer::UpdateActivityText(int, int actid) {
  if (actid == -1) return;
  const int item = FindChildItem(gp_cm, actid);
  if (item < 0) return;
  SetItemText(item, ItemName(gp_cm, actid));
}

void CActivityExplorer::ScrollIntoView(int item) {
  ExplorerHost& host = CurrentExplorerHost();
  // Scrolling is left out while another tab is in front or no explorer exists; the highlight set
  // by the caller stays.
  if (host.explorerExists() && host.activityTabActive()) EnsureVisible(item);
}

void CActivityExplorer::ResetState() {
  EnableTips(TRUE);
  m_nCurrentItem = -1;
  m_nDragItem = -1;
  m_nDragParent = -1;
  m_nDragLast = -1;
  m_bDropped = FALSE;
  SetSecondClick(FALSE);
}

// --- Opening ---

void CActivityExplorer::ShowDiagram(sModel* model, int dgrid) {
  const sDiagr* d = Diagram(model, dgrid);
  if (d == nullptr) return;
  // A diagram with a window is brought to the front instead of being opened a second time.
  if (d->hwnd != nullptr) {
    if (_hWndMDIClient != nullptr) {
      ::SendMessage(_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d->hwnd), 0);
    }
  } else {
    // Set before the host is called and deliberately not restored: the opened diagram's model
    // stays the current one.
    gp_cm = model;
    g_host->openDiagramWindow(model, dgrid);
  }
}

// Opens what an item stands for: the context diagram for a model, or the diagram with the
// activity's box, which is then selected. Each early return leaves the highlight and the current
// item as they were.
void CActivityExplorer::OpenItem(int item) {
  LONG data = kNoObjectData;
  sModel* model = GetItemModel(item, &data);
  if (model == nullptr) return;
  if (data <= -2 && data >= -8) return;
  if (data == kNoObjectData) {
    const int cid = get_context_dgrid(model);
    if (cid < 0) return;
    ShowDiagram(model, cid);
    g_seltyp = -1;
  } else {
    const int dgrid = tc_get_actid_dgr(model, data, 0);
    if (dgrid < 0) return;
    ShowDiagram(model, dgrid);
    if (GetItemLevel(item) == 0) {
      g_host->unhiliteSelection();
      g_seltyp = -1;
    } else {
      g_host->selectActivityBox(model, data);
    }
  }
  // The highlight is set after the diagram is shown, since activating a window can move it.
  SetSelection(item);
  ScrollIntoView(item);
  if (m_hWnd != nullptr && ::GetFocus() != m_hWnd) SetFocus();
  // Recorded last, so the current item is one whose opening went through; OnItemTextClick compares
  // later clicks with it.
  m_nCurrentItem = item;
}

// --- Clicks ---

void CActivityExplorer::OnItemTextClick(int item) {
  // Clears the mark that CActivityDragExplorer::BeginDrag requires before it lets a drag start.
  SetSecondClick(FALSE);
  // The current item is a plain position, kept from the last OpenItem: a
  // window activated since (a split's source, a window clicked) moves the
  // highlight without it. Only a click on the item that is both current and
  // highlighted opens the highlighted one again; any other click opens the
  // item clicked.
  if (item == m_nCurrentItem && item == GetSelection()) {
    if (g_cww != nullptr) OpenItem(GetSelection());
  } else {
    OpenItem(item);
  }
}

BOOL CActivityExplorer::ShowsBoxItem(int item) const {
  if (item < 0 || !Model().Valid(item) || GetItemLevel(item) == 0) return FALSE;
  LONG data = kNoObjectData;
  sModel* model = GetItemModel(item, &data);
  // An activity whose box stands on no diagram gives FALSE, since there would be nothing to select
  // or delete.
  return model != nullptr && data >= 0 && tc_get_actid_dgr(model, data, 0) >= 0 ? TRUE : FALSE;
}

void CActivityExplorer::DeleteShownItem(int item, BOOL ctrl) {
  // Only an activity's item: its box is selected in its diagram first, so
  // that the diagram's delete takes the box the tree shows and no other.
  if (!ShowsBoxItem(item)) return;
  OpenItem(item);
  // Asked for after OpenItem, which may have changed the active window, so that the command
  // reaches the diagram just shown.
  const HWND window = CurrentActiveDiagramHost().activeDiagramWindow();
  if (window != nullptr)
    ::SendMessage(window, WM_COMMAND, NumberOf(ctrl ? kMoveRenameCommand : kCutDeleteCommand), 0);
}

void CActivityExplorer::OnSelectedItemClick(int item) {
  SetSecondClick(FALSE);
  // While a label is being edited, the click commits that edit and does not begin another.
  if (LabelEditActive()) {
    CommitLabelEdit();
    return;
  }
  if (g_cww == nullptr || !Model().Valid(item)) return;
  if (GetItemLevel(item) == 0) {
    BeginLabelEdit(item, 0);
    return;
  }
  sModel* model = GetModelOfItem(item);
  // The activity's diagram must be the current window's.
  if (model == nullptr || g_cww->model != model) return;
  // When the activity stands on a different diagram than the current window shows, the click does
  // nothing.
  if (tc_get_actid_dgr(model, GetItemData(item), 0) == g_cww->dgrid) BeginLabelEdit(item, 0);
}

void CActivityExplorer::OnItemDoubleClick(int item) {
  const HWND window = CurrentActiveDiagramHost().activeDiagramWindow();
  SetSecondClick(FALSE);
  EnableTips(FALSE);
  OpenItem(item);
  // Set for the time of the activation below and put back to 0 at the end, together with the edit
  // globals.
  g_fromrbut = 2;
  if (window != nullptr) {
    LONG data = kNoObjectData;
    GetItemModel(item, &data);
    if (GetItemLevel(item) == 0) {
      g_host->activateObject(window, 19, static_cast<int>(data));
    } else if (WorkspaceDiagram(g_cww) != nullptr &&
               get_dab_of_actid(WorkspaceDiagram(g_cww), data) >= 0) {
      g_host->activateObject(window, 1, static_cast<int>(data));
    }
  }
  EnableTips(TRUE);
  g_fromrbut = 0;
  g_editidx = -1;
  g_edittype = -1;
  if (m_hWnd != nullptr && ::GetFocus() != m_hWnd) SetFocus();
}

void CActivityExplorer::OnItemRightClick(int item, POINT pt) {
  // The menu is loaded anew for each click, so the items inserted, deleted or greyed below do not
  // carry over to the next one.
  CMenu menu;
  if (!menu.LoadMenu(kTreeMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  SetSecondClick(FALSE);
  CancelMouseMode();
  RECT client{};
  GetClientRect(&client);
  // A point right of the client area brings no menu; the focus goes back to the diagram window.
  if (pt.x > client.right) {
    const HWND window = CurrentActiveDiagramHost().activeDiagramWindow();
    if (window != nullptr) ::SetFocus(window);
    return;
  }
  OpenItem(item);
  // Created after OpenItem, so what it restores at the end is the model that the opening left
  // current.
  CurrentModelScope scope(GetModelOfItem(item));
  EnableTips(FALSE);
  LONG actid = kNoObjectData;
  sModel* model = GetItemModel(item, &actid);
  if (model == nullptr || actid < 0) return;
  OpenItem(item);
  m_nCurrentItem = item;
  const sDiagr* current = WorkspaceDiagram(g_cww);
  g_editidx = current != nullptr ? get_dab_of_actid(current, actid) : -1;
  g_edittype = 0;
  g_host->unhiliteDabs();
  // This value outlives the method when a command was chosen. Each return below without a command
  // must set it to 0, and so must any new one.
  g_fromrbut = 2;
  const int level = GetItemLevel(item);
  // Without a menu no command follows that would set it back.
  if (level == 0) {
    g_fromrbut = 0;
    return;
  }
  CArdel2App* app = ArdelApp();
  if (app != nullptr && app->GetDisplayUOWProp()) {
    if (popup->GetMenuState(NumberOf(kUowCommand), MF_BYCOMMAND) == kMenuItemMissing) {
      int udp = -1;
      // The position of the UDP command is needed to place the UOW command right behind it: with
      // UDP at 4, UOW goes in at 5.
      for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        if (CommandIdOfNumber(popup->GetMenuItemID(i)) == kUdpCommand) udp = i;
      }
      if (udp < 0) {
        g_fromrbut = 0;
        return;
      }
      popup->InsertMenu(static_cast<UINT>(udp + 1), MF_BYPOSITION | MF_STRING,
                        NumberOf(kUowCommand), LoadMsgStr(kStrUOW));
    }
  } else {
    popup->DeleteMenu(NumberOf(kUowCommand), MF_BYCOMMAND);
  }
  // An activity that already has a decomposition cannot be decomposed again, so the command is
  // greyed.
  popup->EnableMenuItem(NumberOf(kDecomposeCommand),
                        tc_get_dgr_of_actid(model, actid) < 0 ? MF_ENABLED : MF_GRAYED);
  const sDiagr* windowDiagram = WorkspaceDiagram(g_cww);
  // Activities from level 2 down accept neighbours; one at level 1 does so only while the current
  // window shows an IDEF3 diagram.
  const bool insertable =
      level >= 2 || (level == 1 && windowDiagram != nullptr && windowDiagram->meth == kMethIdef3);
  popup->EnableMenuItem(NumberOf(kInsertBefore), insertable ? MF_ENABLED : MF_GRAYED);
  popup->EnableMenuItem(NumberOf(kInsertAfter), insertable ? MF_ENABLED : MF_GRAYED);
  // The event gives client coordinates, while TrackPopupMenu takes screen coordinates.
  POINT screen = pt;
  ClientToScreen(&screen);
  if (!popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this)) {
    g_fromrbut = 0;  // the menu closed without a command
  }
}

// --- Hover label ---

std::string CActivityExplorer::ItemTipText(int item) {
  if (!Model().Valid(item)) return {};
  const std::string text = GetItemText(item);
  if (GetItemLevel(item) == 0) return text;
  sModel* model = GetModelOfItem(item);
  const int actid = GetItemData(item);
  const int dgrid = tc_get_actid_dgr(model, actid, 0);
  sDiagr* d = Diagram(model, dgrid);
  if (d == nullptr) return {};
  _sCww* saved = g_cww;
  // The numbering calls run with the diagram's own window as the current one. Both returns below
  // put the saved one back, and a further return would have to do the same.
  if (d->ww != nullptr) g_cww = d->ww;
  const int box = get_dab_of_actid(d, actid);
  std::string number;
  if (d->meth == kMethIdef3) {
    number = Take(g_host->idef3ActNo(model, dgrid, box));
  } else {
    int boxNo = box;
    const bool stored = d->meth == kMethDfd || g_host->persistentNumbers(model);
    // DFD diagrams and models with persistent numbers use the number kept in the box, others its
    // index. A box at index 2 with boxnum 5 passes 5 in the first case and 2 in the second.
    if (stored && box >= 0 && d->page != nullptr) boxNo = d->page->dabs[box].boxnum;
    // As the page draws it: the model's activity numbering convention (the
    // box number alone under "1, 2, 3, ....", none under "None"); an FEO page
    // of a context diagram with more than one box numbers its boxes as a
    // decomposition, without the diagram prefix.
    if (model->actnumconv == 2) {
      g_cww = saved;
      return text;
    }
    // Convention 1 defers to the diagram numbering, shifted by one: dianumconv 0 becomes 1. Other
    // values pass unchanged.
    const int convention = model->actnumconv == 1 ? model->dianumconv + 1 : model->actnumconv;
    const int kind = d->kind == kDiagContext && d->sub && d->page != nullptr && d->page->ndabs > 1
                         ? kDiagDecomposition
                         : d->kind;
    number = Take(mk_actno(boxNo, kind, d->sub ? 0 : model->diaprefixflg, convention, 0,
                           model->actprefix, d->dgrno));
  }
  g_cww = saved;
  return number + " " + text;
}

void CActivityExplorer::ShowItemTip() {
  // No label pops up while the user works in another window.
  if (m_hWnd == nullptr || ::GetFocus() != m_hWnd) return;
  const int item = HoveredItem();
  const std::string text = ItemTipText(item);
  if (text.empty()) return;
  ShowTipOver(item, text);
}

// --- Renaming ---

char* CActivityExplorer::GetEditText(BOOL* supplied) {
  const int item = EditedItem();
  if (supplied) *supplied = FALSE;
  if (!Model().Valid(item)) return nullptr;
  if (GetItemLevel(item) == 0) {
    sModel* model = GetModelOfItem(item);
    if (model == nullptr) return nullptr;
    if (supplied) *supplied = TRUE;
    return pm::procdata::DupText(model->name ? model->name : "");
  }
  const LONG actid = GetItemData(item);
  if (actid < 0) return nullptr;
  const sActiv* a = Activity(GetModelOfItem(item), actid);
  if (supplied) *supplied = TRUE;
  // Carriage returns become pipes for editing, and EndLabelEdit and CommitLabelEdit turn them
  // back. A model's name is passed as it is.
  return CopyStrCRtoPipe(a && a->name ? a->name : "");
}

// TRUE means the edit is closed and the item shows the new text. A model's name is then stored
// already, an activity's name not until CommitLabelEdit. On FALSE nothing was committed, and the
// edit is either cancelled or, after a name clash, still open.
BOOL CActivityExplorer::EndLabelEdit() {
  CTreeInPlaceEdit* edit = InPlaceEdit();
  if (edit == nullptr || edit->Tree() != this) return FALSE;
  // An edit whose object has no item any more commits to nothing.
  if (!EditedItemHolds()) {
    CancelLabelEdit();
    return FALSE;
  }
  const int item = EditedItem();
  const std::string text = edit->GetText();
  sModel* model = GetModelOfItem(item);
  if (model != nullptr && GetItemLevel(item) == 0) {
    farzfree(model->name);
    model->name = pm::procdata::DupText(text.c_str());
    SetItemText(item, text);
    for (int i = 0; model->dgrs && i < model->dgrslots; ++i) {
      const sDiagr& d = model->dgrs[i];
      // Only diagrams with an open window have a title and a drawn model name to refresh.
      if (!DiagSlotInUse(d) || d.hwnd == nullptr) continue;
      nonfeo_win_title(model, i);
      pm::drawing::invalid_modeldef(d.hwnd);
      ::InvalidateRect(d.hwnd, nullptr, TRUE);
      ::UpdateWindow(d.hwnd);
    }
    dirty_mod(model);
  } else if (model != nullptr) {
    const LONG actid = GetItemData(item);
    const std::string name = Take(CopyStrPipeToCR(text.c_str()));
    const int other = g_host->findActidByName(model, name.c_str(), 0);
    // Finding the activity itself means the name is unchanged, which is accepted. Another activity
    // that is in use blocks the name and keeps the edit open; one not in use is taken over by the
    // box.
    if (other >= 0 && other != actid) {
      if (actid_in_use(model, other, 0)) {
        AfxMessageBox(pm::uiresources::NumberOf(kStrActivityNameAlreadyUse),
                      MB_OK | MB_ICONEXCLAMATION);
        if (CTreeInPlaceEdit* still = InPlaceEdit()) still->SetFocus();
        return FALSE;
      }
      g_host->reassignBox(model, actid, other);
    }
    // Tested again because the host call above may have changed the tree.
    if (Model().Valid(item)) SetItemText(item, text);
  }
  FinishLabelEdit();
  return TRUE;
}

void CActivityExplorer::CommitLabelEdit() {
  if (!EndLabelEdit()) return;
  // Read after the edit has ended, so EditedItem must still name the item once FinishLabelEdit has
  // run.
  const int item = EditedItem();
  if (!Model().Valid(item) || GetItemLevel(item) < 1) return;
  sModel* model = GetModelOfItem(item);
  if (model == nullptr) return;
  const int actid = GetItemData(item);
  const std::string name = Take(CopyStrPipeToCR(GetItemText(item).c_str()));
  const int dgrid = tc_get_actid_dgr(model, actid, 0);

  std::string fitted = name;
  // The host may return the name wrapped to fit the box, as a heap text that is taken over here. A
  // null leaves the name as typed.
  if (char* f = g_host->renameBoxWrapped(model, dgrid, actid, name.c_str())) fitted = Take(f);
  sActiv* a = Activity(model, actid);
  // When the host does not store the name, it is stored here and the item's text is refreshed from
  // the model, so both show the fitted form.
  if (!g_host->setActivityName(model, dgrid, actid, fitted.c_str()) && a != nullptr) {
    farzfree(a->name);
    a->name = pm::procdata::DupText(fitted.c_str());
    CurrentModelScope scope(model);
    UpdateActivityText(dgrid, actid);
  }
  g_host->refitBoxAfterRename(model, dgrid, actid);

  if (sDiagr* d = Diagram(model, dgrid)) {
    dirty_dgr(model, dgrid);
    if (d->hwnd != nullptr) {
      ::InvalidateRect(d->hwnd, nullptr, TRUE);
      ::UpdateWindow(d->hwnd);
    }
  }
  const int decomposition = tc_get_dgr_of_actid(model, actid);
  // The decomposition shows its activity's name too, so it is marked changed and its title and
  // footer are renewed. For a leaf the lookup gives null and this part is skipped.
  if (sDiagr* dd = Diagram(model, decomposition)) {
    dirty_dgr(model, decomposition);
    if (dd->hwnd != nullptr) g_host->invalidFrameFooter(dd->hwnd);
    nonfeo_win_title(model, decomposition);
    const int level = GetItemLevel(item);
    if ((level == 1 || level == 2) && item + 1 < GetCount() && m_hWnd != nullptr &&
        ::GetFocus() != m_hWnd) {
      SetFocus();
    }
  }
}

// --- Notifications and commands ---

BOOL CActivityExplorer::OnTreeEvent(const TreeEvent& e) {
  switch (e.code) {
    case TreeNotify::kTextClick:
      // A click on the highlighted item leads towards renaming, a click elsewhere opens the item
      // clicked.
      if (e.item == GetSelection()) {
        OnSelectedItemClick(e.item);
      } else {
        OnItemTextClick(e.item);
      }
      return TRUE;
    case TreeNotify::kPictureClick:
      OnPictureClick(e.item);
      return TRUE;
    case TreeNotify::kTextDblClick:
      CancelMouseMode();
      OnItemDoubleClick(e.item);
      return TRUE;
    case TreeNotify::kPictureDblClick:
      OnItemDoubleClick(e.item);
      return TRUE;
    case TreeNotify::kRightClick:
      OnItemRightClick(e.item, e.pt);
      return TRUE;
    // CActivityDragExplorer handles both codes in its own override, so they reach this point only
    // in a tree without dragging.
    case TreeNotify::kBeginDrag:
    case TreeNotify::kBeginRightDrag:
      // Moving activities by dragging them is not part of this tree yet.
      CancelMouseMode();
      return TRUE;
    case TreeNotify::kKeyDown:
      if (e.key == VK_SPACE) {
        OnPictureClick(e.item);
        return TRUE;
      }
      return HandleBaseEvent(e);
    default:
      return HandleBaseEvent(e);
  }
}

BOOL CActivityExplorer::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word of wParam holds the command id; the high word can carry a notification code and
  // is masked off.
  const CommandId id = CommandIdOfNumber(static_cast<UINT>(wParam & 0xFFFF));
  // F2 renames the highlighted item as a click on it does.
  if (id == kF2Command) {
    if (Model().Valid(GetSelection())) OnSelectedItemClick(GetSelection());
    return TRUE;
  }
  if (IsActivityMenuCommand(id)) {
    // The frame carries out the menu's commands. SendMessage returns after it has done so, and the
    // command counts as handled even without a frame.
    if (_hWndFrame != nullptr) ::SendMessage(_hWndFrame, WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  return CExplorerTree::OnCommand(wParam, lParam);
}
