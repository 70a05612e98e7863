/*
 * Builds the tree of diagrams under each open model and keeps it in step as diagrams are added,
 * removed and renamed. FillModel writes a whole model: its model item, the hierarchy by recursion
 * through InsertChildDiagrams, then the group headers with their members. InsertDiagramItem and
 * RemoveDiagramItem change single items afterwards. Items are looked up again by model and key,
 * because an insertion or deletion shifts the positions behind it. Edits, tips and go-to commands
 * are passed to the host in g_interaction, which also sees tree events before the default
 * handling. Opening an unopened diagram makes its model the current one, gp_cm.
 */
#include "modelstudio/shell/dgr_explorer.h"

#include "modelstudio/shell/dgr_explorer_interaction.h"

#include <algorithm>
#include <string>
#include <vector>

#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/dgr_explorer_rules.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/text_output.h"

using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;
using namespace pm::shell;

namespace pm::shell {
namespace {
NoDgrExplorerInteraction g_noInteraction;
// Never null: the setter turns null into the do-nothing host, so the callers below use it
// unchecked.
DgrExplorerInteractionHost* g_interaction = &g_noInteraction;

// Sets gp_cm for a scope and puts the old one back.
class CurrentModelScope {
 public:
  // Null is not filtered out here: it would make gp_cm null for the scope.
  explicit CurrentModelScope(sModel* model) : saved_(gp_cm) { gp_cm = model; }
  ~CurrentModelScope() { gp_cm = saved_; }
  CurrentModelScope(const CurrentModelScope&) = delete;
  CurrentModelScope& operator=(const CurrentModelScope&) = delete;

 private:
  sModel* saved_;
};

// An empty message text counts as missing too, so the fallback covers both cases.
std::string Message(pm::uiresources::StringId id, const char* fallback) {
  const char* text = LoadMsgStr(id);
  return text != nullptr && *text != '\0' ? std::string(text) : std::string(fallback);
}

}  // namespace

void SetDgrExplorerInteractionHost(DgrExplorerInteractionHost* host) {
  g_interaction = host ? host : &g_noInteraction;
}
DgrExplorerInteractionHost& CurrentDgrExplorerInteractionHost() { return *g_interaction; }
void ResetDgrExplorerCalls() { g_interaction = &g_noInteraction; }

}  // namespace pm::shell

CDgrExplorer::CDgrExplorer() = default;
CDgrExplorer::~CDgrExplorer() = default;

int CDgrExplorer::OnCreate() {
  if (CExplorerTree::OnCreate() == -1) return -1;
  Model().SetColumns(1);
  SetDefaultPictures(DefaultPicture(0), DefaultPicture(1), DefaultPicture(2));
  DeleteAllItems();
  return 0;
}

// Looks the number up in the base's picture table and returns the picture kept at the same index;
// 0 and a number outside the table give null.
HBITMAP CDgrExplorer::PictureOf(UINT bitmap) const {
  if (bitmap == 0) return nullptr;
  for (int i = 0; i < kExplorerPictureCount; ++i) {
    if (ExplorerPictureBitmap(i) == bitmap) return ItemPicture(i);
  }
  return nullptr;
}

// --- The base's operations ---

void CDgrExplorer::AddModel(sModel* model, BOOL append) {
  if (model == nullptr) return;
  // Has to come first: the clearing and filling below can delete or shift the item being edited.
  CancelEditForRefill();
  // The only open model: whatever the tree still shows is stale.
  if (model == gp_modelhead && model->next == nullptr) DeleteAllItems();
  // The count is read after the possible clearing above, so appending to a tree just emptied
  // starts at 0.
  FillModel(model, append ? GetCount() : 0);
}

int CDgrExplorer::SelectDiagram(sModel* model, int diagram) {
  const int item = FindDiagramItem(model, diagram);
  if (item >= 0 && GetSelection() != item) {
    SetSelection(item);
    ScrollIntoView(item);
  }
  return item;
}

// Reduces the item to a diagram index, then opens a window for that diagram or activates the one
// it has. The current item changes only when a diagram was found; the early returns keep the
// former one.
void CDgrExplorer::OpenItem(int item) {
  if (!Model().Valid(item)) return;
  LONG key = kNoDiagramKey;
  sModel* model = GetItemModel(item, &key);  // a model item: its first child's key
  if (model == nullptr) return;
  int diagram = -1;
  // Keys below -8 carry an encoded diagram index. The group codes, -2 to -6, lie above that limit
  // and cannot be mistaken for one.
  if (key < -8) {
    diagram = DiagramIndexOfKey(key);
  } else if (IsGroupHeaderData(key)) {
    // A header names no diagram itself, so another stands in: the context diagram of a model that
    // is not current, or the diagram of the current window.
    if (model != gp_cm) {
      diagram = get_context_dgrid(model);
    } else {
      diagram = g_cww != nullptr ? g_cww->dgrid : -1;
    }
  } else {
    diagram = static_cast<int>(key);
  }
  const sDiagr* d = ExplorerDiagram(model, diagram);
  if (d == nullptr) return;
  ActivityExplorerHost& windows = CurrentActivityExplorerHost();
  if (d->hwnd == nullptr) {
    // Set before the window is opened and not put back, so the opened diagram's model stays
    // current after this call.
    gp_cm = model;
    windows.openDiagramWindow(model, diagram);
  } else if (_hWndMDIClient != nullptr) {
    ::SendMessage(_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(d->hwnd), 0);
  }
  // Done after the window call, so that the highlight ends on the model item even if opening or
  // activating the window selected something else.
  if (GetItemLevel(item) == 0) {
    windows.unhiliteSelection();
    g_seltyp = -1;
    SetSelection(item);
    ScrollIntoView(item);
  }
  if (m_hWnd != nullptr && ::GetFocus() != m_hWnd) SetFocus();
  // A bare position: later insertions and deletions in this class do not adjust it.
  m_nCurItem = item;
}

void CDgrExplorer::ShowItemTip() { g_interaction->showItemTip(*this); }

BOOL CDgrExplorer::EndLabelEdit() { return g_interaction->endLabelEdit(*this); }

void CDgrExplorer::ResetState() {
  EnableTips(TRUE);
  m_nCurItem = -1;
  m_nRightItem = -1;
}

char* CDgrExplorer::GetEditText(BOOL* supplied) {
  return g_interaction->getEditText(*this, supplied);
}

void CDgrExplorer::CommitLabelEdit() { g_interaction->commitLabelEdit(*this); }

BOOL CDgrExplorer::OnTreeEvent(const TreeEvent& event) {
  // The host has the first say; only an event it declines reaches the rules below and finally the
  // base.
  if (g_interaction->treeEvent(*this, event)) return TRUE;
  if (event.code == TreeNotify::kPictureClick) {
    OnPictureClick(event.item);
    return TRUE;
  }
  // Diagrams are not dragged out of this tree.
  if (event.code == TreeNotify::kBeginDrag || event.code == TreeNotify::kBeginRightDrag) {
    CancelMouseMode();
    return TRUE;
  }
  return HandleBaseEvent(event);
}

// The go-to commands and F2 end here with 0, whether or not anything came of them; other messages
// and commands go on to the base.
LRESULT CDgrExplorer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const pm::uiresources::CommandId id = pm::uiresources::CommandIdOfNumber(LOWORD(wParam));
    if (id >= kGoToFirstCommand && id <= kGoToLastCommand) {
      g_interaction->goToCommand(*this, id);
      return 0;
    }
    // F2 renames the highlighted item as a click on it does.
    if (id == kF2Command) {
      if (Model().Valid(GetSelection())) pm::shell::DgrClickSelected(*this, GetSelection());
      return 0;
    }
  }
  return CExplorerTree::WindowProc(message, wParam, lParam);
}

// --- Filling ---

int CDgrExplorer::SetDiagramItem(sModel* model, int position, int level, int diagram) {
  // FindDiagramItem later compares this stored key, so both sides have to take it from
  // DiagramItemKey.
  return InsertItem(position, level, DiagramLabel(model, diagram, false),
                    DiagramItemKey(model, diagram));
}

// Writes from top to bottom, with `next` as the position behind the last item written. For
// example, at position 0 with three diagrams in the hierarchy, the model item is 0, the diagrams
// are 1 to 3, and the first group header goes to 4.
void CDgrExplorer::FillModel(sModel* model, int position) {
  if (model == nullptr) return;
  // Each way out from here has to turn redrawing on again, or the tree would stop painting.
  SetRedraw(false);
  const int modelItem = InsertModelItem(position, model, ModelItemText(model));
  if (modelItem < 0) {
    SetRedraw(true);
    return;
  }
  CActidToDgridIdx map(model);
  int next = modelItem + 1;
  // Without a context diagram the hierarchy is left out, but the groups are still written.
  if (map.GetCid() >= 0) {
    // Lends the map to the recursion, so that it is built once per fill. The map is a local
    // variable, so the pointer must be cleared before this method returns.
    m_pFillMap = &map;
    next = InsertChildDiagrams(model, next, 1, static_cast<int>(map.GetCid()), TRUE);
    m_pFillMap = nullptr;
  }
  for (const DiagramGroup& group : kDiagramGroups) {
    const int header = InsertItem(next, 1, Message(group.caption, ""), group.code);
    if (header < 0) break;
    SetItemPicture(header, PictureOf(group.bitmap));
    SetItemBold(header);
    next = header + 1;
    int members = 0;
    // The table is tested inside the loop condition, so a model without diagrams still gets its
    // group headers.
    for (int d = 0; model->dgrs != nullptr && d < model->dgrslots; ++d) {
      if (!IsGroupMember(model, d, group.code, map)) continue;
      const int item = SetDiagramItem(model, next, 2, d);
      // `next` stays as it is after a failed insertion, so the following member takes that
      // position.
      if (item < 0) continue;
      SetItemPicture(item, PictureOf(GroupMemberBitmap(group.code, model->dgrs[d])));
      next = item + 1;
      ++members;
    }
    // Members arrive in slot order. Sorting moves them only within their own range, so `next`
    // still points behind the last one.
    if (members > 0) SortChildren(header);
  }
  RecalcLayout();
  SetRedraw(true);
  Invalidate();
}

// Inserts the diagram, then calls itself for each box whose activity is decomposed, handing the
// next free position down and back. A diagram that is missing or cannot be inserted returns
// `position` unchanged, so no gap arises.
int CDgrExplorer::InsertChildDiagrams(sModel* model, int position, int level, int diagram,
                                      BOOL useMap) {
  const sDiagr* d = ExplorerDiagram(model, diagram);
  if (d == nullptr) return position;
  const int item = SetDiagramItem(model, position, level, diagram);
  if (item < 0) return position;
  SetItemPicture(item, PictureOf(MethodologyDiagramBitmap(d->meth)));
  int next = item + 1;

  CurrentModelScope scope(model);
  std::unique_ptr<CActidToDgridIdx> ownMap;
  const CActidToDgridIdx* map = m_pFillMap;
  // m_pFillMap is set only during FillModel; a call from elsewhere builds a map of its own, which
  // ownMap frees on return.
  if (useMap && map == nullptr) {
    ownMap = std::make_unique<CActidToDgridIdx>(model);
    map = ownMap.get();
  }
  // The diagrams on the way down to this one: a model whose hierarchy
  // loops back lists each diagram once on a path.
  m_path.push_back(diagram);
  bool bold = false;
  const int boxes = pm::procdata::HierarchyBoxCount(model, diagram);
  for (int b = 0; b < boxes; ++b) {
    const int actid = pm::procdata::HierarchyBoxActid(model, diagram, b);
    if (actid < 0) continue;
    const int child = useMap ? static_cast<int>(map->GetDgridFromActid(actid))
                             : tc_get_dgr_of_actid(model, actid);
    // With 0 and 4 on the path, a box of diagram 4 that leads back to 0 is skipped. A diagram
    // reached through two separate branches is still listed in both.
    if (child < 0 || std::find(m_path.begin(), m_path.end(), child) != m_path.end()) continue;
    // The first child that passes the tests makes the item bold, so bold marks a diagram with
    // decompositions.
    if (!bold) {
      SetItemBold(item);
      bold = true;
    }
    next = InsertChildDiagrams(model, next, level + 1, child, useMap);
  }
  // Balances the push above; the early returns all lie before that push.
  m_path.pop_back();
  return next;
}

// Finds the parent by key, refuses a duplicate among its direct children, then chooses the place:
// by diagram number under a diagram, by sorting under a group header. The search goes through
// SelectDiagram, so the parent becomes the selection.
int CDgrExplorer::InsertDiagramItem(sModel* model, int diagram) {
  const sDiagr* d = ExplorerDiagram(model, diagram);
  if (d == nullptr) return -1;
  const LONG parentKey = NewDiagramParentKey(model, diagram);
  const int parent = parentKey != kNoDiagramKey ? SelectDiagram(model, parentKey) : -1;
  if (parent < 0) {
    // The first diagram of an empty tree: at position 0, where the tree
    // takes only level 0 (the model's own fill replaces it).
    if (GetCount() == 0 && d->kind == kDiagContext && d->sub == 0) {
      const int item = SetDiagramItem(model, 0, 0, diagram);
      if (item >= 0) SetItemPicture(item, PictureOf(NewDiagramItemBitmap(*d)));
      return item;
    }
    return -1;
  }
  const bool underGroup = IsGroupHeaderData(static_cast<LONG>(parentKey));
  const int parentLevel = GetItemLevel(parent);
  const int level = parentLevel + 1;
  const int count = GetCount();
  // Becomes the first position behind the parent's subtree: with the parent at 3 on level 1 and
  // deeper items at 4 to 6, it ends at 7.
  int end = parent + 1;
  while (end < count && GetItemLevel(end) > parentLevel) ++end;
  for (int i = parent + 1; i < end; ++i) {
    if (GetItemLevel(i) == level && DiagramIndexOfKey(GetItemData(i)) == diagram) return -1;
  }
  int at = end;
  if (!underGroup) {
    for (int i = parent + 1; i < end; ++i) {
      if (GetItemLevel(i) != level) continue;
      const int sibling = DiagramIndexOfKey(GetItemData(i));
      // Only a strictly higher number stops the search, so an equal one stays in front. With
      // siblings at 4 and 6, and 5 below 4, a diagram numbered between them goes to 6, behind the
      // whole subtree of 4.
      if (sibling >= 0 && CompareDiagramNumbers(model, sibling, diagram) > 0) {
        at = i;
        break;
      }
    }
  }
  int item = SetDiagramItem(model, at, level, diagram);
  if (item < 0) return -1;
  SetItemPicture(item, PictureOf(NewDiagramItemBitmap(*d)));
  if (underGroup) {
    // Sorting may move the new item, so it is found again by its key for the result.
    const LONG key = GetItemData(item);
    SortChildren(parent);
    for (int i = parent + 1; i < GetCount() && GetItemLevel(i) > parentLevel; ++i) {
      if (GetItemLevel(i) == level && GetItemData(i) == key) {
        item = i;
        break;
      }
    }
  }
  RecalcLayout();
  return item;
}

// A value of 0 or more is an index and is converted; a negative one is taken as a key or group
// code already. The scan stops at the next level 0 item, since the same index can occur under
// another model.
int CDgrExplorer::FindDiagramItem(sModel* model, int diagram) {
  const LONG key = diagram >= 0 ? DiagramItemKey(model, diagram) : diagram;
  if (key == kNoDiagramKey) return -1;
  const int m = FindModelItem(model);
  if (m < 0) return -1;
  const int count = GetCount();
  for (int i = m + 1; i < count && GetItemLevel(i) != 0; ++i) {
    if (GetItemData(i) == key) return i;
  }
  return -1;
}

int CDgrExplorer::RemoveDiagramItem(sModel* model, int diagram) {
  const LONG key = RemovalItemKey(model, diagram);
  if (key == kNoDiagramKey) return -1;
  // The item is found by selecting it, so it is the selection at the moment it is deleted.
  int item = SelectDiagram(model, static_cast<int>(key));
  // The removal key follows the model's base methodology, the item's key
  // the diagram's own: an ordinary diagram of a swim lane model carries its
  // index, and its item must not outlive the diagram.
  if (const LONG own = DiagramItemKey(model, diagram); item < 0 && own != key) {
    item = SelectDiagram(model, static_cast<int>(own));
  }
  if (item < 0) return -1;
  DeleteItem(item);
  if (item > 0) SetSelection(item - 1);
  PruneNodeTrees(model);
  RecalcLayout();
  // This is where the item used to be; after the deletion another item may stand there.
  return item;
}

// Looks for the node tree header among the level 1 items, then tests its members against a map
// built anew from the model.
void CDgrExplorer::PruneNodeTrees(sModel* model) {
  const int m = FindModelItem(model);
  if (m < 0) return;
  int header = -1;
  for (int i = m + 1; i < GetCount() && GetItemLevel(i) != 0; ++i) {
    if (GetItemLevel(i) == 1 && GetItemData(i) == kNodeTreeGroup) {
      header = i;
      break;
    }
  }
  if (header < 0) return;
  CActidToDgridIdx map(model);
  int i = header + 1;
  while (i < GetCount() && GetItemLevel(i) >= 2) {
    const LONG key = GetItemData(i);
    if (key > -10) break;
    if (!NodeTreeHasRoot(model, DiagramIndexOfKey(key), map)) {
      // The following item moves up to `i`, so `i` advances only when an item is kept.
      DeleteItem(i);
    } else {
      ++i;
    }
  }
}

void CDgrExplorer::UpdateActivityText(int diagram, int actid) {
  if (diagram == -1 || gp_cm == nullptr) return;
  sModel* model = gp_cm;
  if (model->acts == nullptr || actid < 0 || actid >= model->actslots) return;
  int item = FindDiagramItem(model, diagram);
  if (item < 0) item = FindDiagramItem(model, get_context_dgrid(model));
  if (item < 0) return;
  // The stripped copy belongs to this method; its text is moved into a string before it is freed.
  char* stripped = CopyStringStripCRs(model->acts[actid].name);
  const std::string text = stripped != nullptr ? stripped : "";
  if (stripped != nullptr) farzfree(stripped);
  SetItemText(item, text);
  // The context diagram and the top decomposition both show the top activity.
  if (GetItemLevel(item) == 2 && item > 0) {
    const sDiagr* d = ExplorerDiagram(model, diagram);
    const sDiagr* parent = d != nullptr ? ExplorerDiagram(model, d->parent) : nullptr;
    if (parent != nullptr && parent->actid == actid) SetItemText(item - 1, text);
  }
}

void CDgrExplorer::ScrollIntoView(int item) {
  ExplorerHost& host = CurrentExplorerHost();
  if (host.explorerExists() && host.diagramTabActive()) EnsureVisible(item);
}
