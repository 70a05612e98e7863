/*
 * Shows a model's objects as trees and turns a drag from a tree into a box on the current diagram.
 * Fill appends headers and objects; the item data holds the group code, activity slot or
 * association id that later lookups and drops work with. OnTreeEvent remembers the dragged row,
 * asks DragCursorAt for the cursor while the mouse moves, and hands the drop to the virtual
 * DropAt. Window lookup, dialogs and box placement go through one replaceable MethodTreeHost, and
 * the base DropAt describes the box to place in g_atyp and g_activid. The organisation chart tree
 * has four levels and its own drag rules.
 */
#include "modelstudio/shell/method_trees.h"

#include <algorithm>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/diagram.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"
#include "uiresources/string_ids.h"

using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;

namespace pm::shell {
namespace {

NoMethodTreeWindows g_noEditor;
// Never null, so the calls through it need no check.
MethodTreeHost* g_host = &g_noEditor;

// Answers the entry of the diagram shown in the current window, or null when there is no window,
// model or table, or when the index is out of range or its slot is free. The pointer leads into
// the window's own table, so it should not be kept.
const sDiagr* CurrentDiagramEntry() {
  if (!g_cww || !g_cww->model || !g_cww->dgrs) return nullptr;
  const int i = g_cww->dgrid;
  if (i < 0 || i >= g_cww->model->dgrslots || !DiagSlotInUse(g_cww->dgrs[i])) return nullptr;
  return &g_cww->dgrs[i];
}

HWND DiagramWindow() { return g_host->currentDiagramWindow(); }

HWND WindowAt(POINT screen) { return g_host->windowAt(screen); }

// Whether the window under the point is the diagram window or inside it.
bool OverWindow(HWND under, HWND window) {
  if (!window) return false;
  for (HWND w = under; w; w = ::GetParent(w))
    if (w == window) return true;
  return false;
}

bool ToLogical(HWND window, POINT screen, POINT* logical) {
  return g_host->toLogical(window, screen, logical);
}

// The source is 200 for an activity that exists already and 250 for a new one; otherwise it is the
// record's kind, the group code or the junction code. A negative answer means that no box was
// placed.
int PlaceBoxAt(POINT p, int source) { return g_host->placeBoxAt(p, source); }

// The box kind of an activity on a diagram of the methodology, 0 none.
int ActivityBoxKind(BYTE meth) {
  // IDEF3 and swim lane diagrams share kind 3. Other methodologies give 0, which makes DropAt
  // refuse a new activity there.
  switch (meth) {
    case kMethIdef0:
      return 1;
    case kMethDfd:
      return 2;
    case kMethIdef3:
    case kMethSwimLane:
      return 3;
    default:
      return 0;
  }
}

bool IsJunctionKind(int k) { return k >= 7 && k <= 11; }

// After a placement: the cut-and-paste state, the lanes, the box, the mark
// and the window.
void AfterPlacement(HWND window, int box, bool cutState) {
  // The activity drops come here even when no box was placed (box -1); then only the box
  // invalidation is left out. Everything is invalidated before UpdateWindow, so that one repaint
  // shows it all, and the focus moves from the tree to the diagram.
  MethodTreeHost& h = *g_host;
  if (cutState && h.updateCutPasteState(gp_cm)) h.invalidateAllBoxes(window);
  h.refreshSwimlanePage();
  if (box >= 0) h.invalidateBox(window, box);
  dirty_cdgr();
  if (window) {
    ::UpdateWindow(window);
    ::SetFocus(window);
  }
}

// Every path of the base DropAt that sets these two ends here, so that no activity id or box type
// of one drop is left for the next.
void ResetEditorGlobals() {
  g_atyp = 0;
  g_activid = -1;
}

HCURSOR AppCursor(UINT id) { return ::LoadCursor(_rcInst, MAKEINTRESOURCE(id)); }

}  // namespace

HWND NoMethodTreeWindows::currentDiagramWindow() {
  const sDiagr* d = CurrentDiagramEntry();
  return d ? d->hwnd : nullptr;
}

HWND NoMethodTreeWindows::windowAt(POINT screen) { return ::WindowFromPoint(screen); }

// Refuses the choice, so a data store, external or referent header dropped with this host places
// nothing.
bool NoMethodTreeWindows::externalReferenceDialog(HWND) {
  g_atyp = 0;
  return false;
}

// Hits on anything other than an organisation or tree node count as a miss, so the answer is a
// chart box or -1.
int NoMethodTreeWindows::orgHitTest(POINT lp) {
  int kind = kHitNone;
  const int hit = get_hit(1, lp.x, lp.y, 1, 0, 0, 0, 0, 0, &kind, nullptr);
  return hit >= 0 && (kind == kHitOrgNode || kind == kHitTreeNode) ? hit : -1;
}

// The host is not owned: it must live until another one, or null for the default, is set.
void SetMethodTreeHost(MethodTreeHost* host) { g_host = host ? host : &g_noEditor; }
MethodTreeHost& CurrentMethodTreeHost() { return *g_host; }

// Kinds 1 and 3 share one tree class. An unknown kind gives null, which the caller has to check.
std::unique_ptr<CBaseDictionaryTree> MakeMethodTree(int kind) {
  switch (kind) {
    case 0:
      return std::make_unique<CIDEF0Tree>();
    case 1:
    case 3:
      return std::make_unique<CIDEF3Tree>();
    case 2:
      return std::make_unique<CDFDTree>();
    case 4:
      return std::make_unique<COrgChartTree>();
    default:
      return nullptr;
  }
}

}  // namespace pm::shell

// --- CBaseDictionaryTree ---

CBaseDictionaryTree::CBaseDictionaryTree() {
  static const UINT kDefaults[3] = {13030, 13031, 13032};
  for (int i = 0; i < 3; ++i) m_ahDefault[i] = LoadBitmap(_rcInst, MAKEINTRESOURCE(kDefaults[i]));
  // Box kinds count from 1 and the array from 0, so kind 15 sits in element 14.
  for (int k = 1; k <= 15; ++k)
    m_ahBoxKind[k - 1] = LoadBitmap(_rcInst, MAKEINTRESOURCE(pm::shell::BoxKindBitmap(k)));
  SetDefaultPictures(m_ahDefault[0], m_ahDefault[1], m_ahDefault[2]);
  LOGFONT lf{};
  str_to_logfont(g_treeboldfnt, &lf);
  // Without a stored font description the weight is set to 700, so that headers still stand out
  // from their objects.
  if (g_treeboldfnt == nullptr || *g_treeboldfnt == '\0') lf.lfWeight = 700;
  m_hBoldFont = CreateFontIndirect(&lf);
}

CBaseDictionaryTree::~CBaseDictionaryTree() {
  // The window shows the pictures and the font: it goes first.
  if (m_hWnd != nullptr) DestroyWindow();
  // The rows are given these same handles, so the bitmaps are freed once here and must not be
  // deleted when a row goes.
  for (HBITMAP& b : m_ahDefault)
    if (b) DeleteObject(b);
  for (HBITMAP& b : m_ahBoxKind)
    if (b) DeleteObject(b);
  if (m_hBoldFont) DeleteObject(m_hBoldFont);
}

// Kinds outside 1 to 15, such as 0 for an activity without a box type, give null;
// InsertObjectItemUnder then takes the header's picture.
HBITMAP CBaseDictionaryTree::BoxKindPicture(int boxKind) const {
  return boxKind >= 1 && boxKind <= 15 ? m_ahBoxKind[boxKind - 1] : nullptr;
}

// Turns a bitmap resource number into the handle loaded by the constructor. It loads nothing
// itself, so a number that the constructor did not load gives null.
HBITMAP CBaseDictionaryTree::PictureOf(UINT bitmap) const {
  for (int k = 1; k <= 15; ++k)
    if (pm::shell::BoxKindBitmap(k) == bitmap) return m_ahBoxKind[k - 1];
  for (int i = 0; i < 3; ++i)
    if (13030u + i == bitmap) return m_ahDefault[i];
  return nullptr;
}

// A negative diagram keeps the one shown before. The rows are deleted first because Fill only
// appends; without a current model Fill returns at once and the tree stays empty.
void CBaseDictionaryTree::Reload(int diagram) {
  if (diagram >= 0) m_nDiagram = diagram;
  DeleteAllItems();
  Fill();
}

// Only the organisation chart tree has roles to add, so the base does nothing.
void CBaseDictionaryTree::AddRoleAssociation(long, long, long, long) {}

void CBaseDictionaryTree::SetItemBold(int item) { SetItemFont(item, m_hBoldFont); }

// Walks back to the nearest level 0 row at or before pos. With headers in rows 0 and 4, pos 6
// gives 4 and pos 3 gives 0; a pos past the end starts at the last row, and a negative one gives
// -1.
int CBaseDictionaryTree::HeaderOf(int pos) const {
  for (int i = std::min(pos, GetCount() - 1); i >= 0; --i)
    if (GetItemLevel(i) == 0) return i;
  return -1;
}

void CBaseDictionaryTree::InsertObjectItem(int pos, const char* name, int id) {
  // The new row goes in at pos, so its header is looked for from the row before it.
  InsertObjectItemUnder(HeaderOf(pos - 1), pos, name, id);
}

void CBaseDictionaryTree::InsertObjectItemUnder(int header, int pos, const char* name, int id) {
  std::string text;
  // A carriage return is dropped and a line feed becomes a space, so "Order\r\nEntry" reads "Order
  // Entry" on one row. The text stops at 8191 characters.
  for (const char* p = name ? name : ""; *p && text.size() < 8191; ++p)
    if (*p == '\n')
      text.push_back(' ');
    else if (*p != '\r')
      text.push_back(*p);
  const int item = InsertItem(pos, 1, text, id);
  if (item < 0) return;
  // The box type comes from the model of the current window, not from gp_cm. An id outside its
  // activity slots counts as kind 0, which leads to the header's picture.
  const sModel* m = g_cww ? g_cww->model : nullptr;
  const int kind = m && m->acts && id >= 0 && id < m->actslots ? m->acts[id].boxtype : 0;
  HBITMAP picture = BoxKindPicture(kind);
  if (!picture && header >= 0) picture = GetItemPicture(header);
  SetItemPicture(item, picture);
}

void CBaseDictionaryTree::AppendObjectItem(const char* name, int id) {
  InsertObjectItem(GetCount(), name, id);
}

// The code is kept as the header's item data, by which AddObjectItem and RemoveObjectItem find the
// group again.
int CBaseDictionaryTree::AppendGroupHeader(pm::uiresources::StringId caption, int code,
                                           UINT bitmap) {
  const int item = InsertItem(GetCount(), 0, LoadMsgStr(caption), code);
  if (item < 0) return -1;
  SetItemPicture(item, PictureOf(bitmap));
  SetItemBold(item);
  return item;
}

void CBaseDictionaryTree::FillGroups(const std::vector<pm::shell::MethodGroup>& groups) {
  // Redrawing stays off until all groups are in and laid out, so the tree does not repaint for
  // each row.
  SetRedraw(false);
  for (const pm::shell::MethodGroup& g : groups) {
    // The header is known: a walk back to it for each item would make the
    // fill quadratic in the size of the group.
    const int header = AppendGroupHeader(g.caption, g.code, g.bitmap);
    for (const pm::shell::MethodObject& o : g.objects)
      InsertObjectItemUnder(header, GetCount(), o.name.c_str(), o.id);
    if (header >= 0) SortChildren(header);
  }
  RecalcLayout();
  SetRedraw(true);
  Invalidate();
}

// Replaces the row of an object already shown, or else inserts one under the group of its kind,
// and answers 1. It answers 0 when the tree has no such group.
int CBaseDictionaryTree::AddObjectItem(int boxKind, const char* name, int id) {
  const int code = pm::shell::MethodGroupOfBoxKind(boxKind);
  auto headerFits = [&](int header) {
    if (header < 0) return false;
    const LONG hc = GetItemData(header);
    // Box kind 0 names no particular group, so a row under any header with a code below 4 is
    // accepted as the object's.
    return boxKind == 0 ? hc < 4 : hc == code;
  };
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItemLevel(i) != 1 || GetItemData(i) != id || !headerFits(HeaderOf(i))) continue;
    // The header stands above row i, so its index still holds after the row is deleted and
    // inserted again.
    const int header = HeaderOf(i);
    DeleteItem(i);
    InsertObjectItem(i, name, id);
    SortChildren(header);
    return 1;
  }
  // The object is not shown yet. For a header in row 4 it goes in at row 5, and the sort then
  // moves it to its place.
  for (int h = 0; h < GetCount(); ++h) {
    if (GetItemLevel(h) != 0 || GetItemData(h) != code) continue;
    InsertObjectItem(h + 1, name, id);
    SortChildren(h);
    return 1;
  }
  return 0;
}

// The id alone does not decide: the row must also stand under the header of the kind's group. At
// most one row goes, and the loop ends there, before the shifted row numbers could matter.
int CBaseDictionaryTree::RemoveObjectItem(int boxKind, int id) {
  const int code = pm::shell::MethodGroupOfBoxKind(boxKind);
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItemLevel(i) != 1 || GetItemData(i) != id) continue;
    const int header = HeaderOf(i);
    if (header < 0 || GetItemData(header) != code) continue;
    DeleteItem(i);
    return 1;
  }
  return 0;
}

void CBaseDictionaryTree::SetDragCursor(UINT cursor) {
  HCURSOR h = pm::shell::AppCursor(cursor);
  if (Input()) Input()->Drag().cursor = h;
  // SetCursor with null would take the cursor off the screen, so one that fails to load leaves the
  // visible cursor alone.
  if (h) ::SetCursor(h);
}

// The whole diagram window accepts the drag here; DropAt makes the finer checks. COrgChartTree
// overrides this to judge the single box under the mouse.
UINT CBaseDictionaryTree::DragCursorAt(POINT screen) {
  return pm::shell::OverWindow(pm::shell::WindowAt(screen), pm::shell::DiagramWindow())
             ? pm::shell::kDropAllowedCursor
             : pm::shell::kDropRefusedCursor;
}

BOOL CBaseDictionaryTree::OnTreeEvent(const TreeEvent& e) {
  switch (e.code) {
    case TreeNotify::kButtonClick:
    case TreeNotify::kButtonDblClick:
      // A click without a valid row counts as handled but changes nothing.
      if (GetItemLevel(e.item) < 0) return TRUE;
      if (IsExpanded(e.item))
        Expand(e.item, false);
      else
        Expand(e.item, true, e.ctrl);
      return TRUE;
    case TreeNotify::kBeginDrag: {
      const int level = GetItemLevel(e.item);
      if (level == 0 || level == 1) {
        m_nDragItem = e.item;
      } else {
        m_nDragItem = -1;
        CancelMouseMode();
      }
      return TRUE;
    }
    case TreeNotify::kDragOver: {
      POINT pt = e.pt;
      // Tree events carry client coordinates, while windowAt and DropAt work with screen points.
      ClientToScreen(&pt);
      SetDragCursor(DragCursorAt(pt));
      return TRUE;
    }
    case TreeNotify::kDrop: {
      POINT pt = e.pt;
      ClientToScreen(&pt);
      // The row is copied and the drag state cleared before DropAt runs, since DropAt can open a
      // message box or dialog and can delete the row; events arriving meanwhile find no drag in
      // progress.
      const int item = m_nDragItem;
      m_nDragItem = -1;
      if (Input()) Input()->Drag() = {};
      if (item >= 0) DropAt(item, pt);
      return TRUE;
    }
    case TreeNotify::kDragCancel:
      m_nDragItem = -1;
      if (Input()) Input()->Drag() = {};
      return TRUE;
    default:
      return FALSE;
  }
}

void CBaseDictionaryTree::DropAt(int item, POINT screen) {
  using namespace pm::shell;
  sModel* m = gp_cm;
  const sDiagr* d = CurrentDiagramEntry();
  if (!m || !d || (d->kind != kDiagContext && d->kind != kDiagDecomposition)) return;
  const HWND window = DiagramWindow();
  if (!OverWindow(WindowAt(screen), window)) return;
  POINT lp{};
  if (!ToLogical(window, screen, &lp)) return;
  const int level = GetItemLevel(item);
  // For an object row this is the activity slot, for a header the group code.
  const LONG data = GetItemData(item);
  if (level == 1) {
    if (!m->acts || data < 0 || data >= m->actslots || !m->acts[data].inuse) return;
    const sActiv& rec = m->acts[data];
    int kind = rec.boxtype;
    // An activity that never had a box takes the activity kind of the diagram it lands on, for
    // example 2 on a data flow diagram.
    if (kind == 0) kind = ActivityBoxKind(d->meth);
    g_activid = data;
    g_atyp = static_cast<BYTE>(kind);
    // Outside IDEF3, a context diagram takes a single activity: when the page already has one
    // (ndabs 1), kinds up to 3 are refused with a message, while higher kinds go on.
    if (kind <= 3 && d->kind == kDiagContext && d->meth != kMethIdef3 && d->page &&
        d->page->ndabs > 0) {
      pm::platform::ScopedResourceHandle resources(_rcInst);
      AfxMessageBox(pm::uiresources::NumberOf(kSingleContextActivityMsg),
                    MB_OK | MB_ICONEXCLAMATION);
      ResetEditorGlobals();
      return;
    }
    const bool activity = kind <= 3;
    const int box = PlaceBoxAt(lp, activity ? 200 : rec.kind);
    // Activities and junctions stand on one box; data boxes may be shown again.
    if (box >= 0 && (activity || IsJunctionKind(kind))) DeleteItem(item);
    // The record is indexed again instead of read through rec, which would dangle if the placement
    // moved the table.
    AfterPlacement(window, box, m->acts[data].kind < 4);
    ResetEditorGlobals();
    return;
  }
  if (level != 0) return;
  switch (data) {
    case kGroupActivities: {
      const int kind = ActivityBoxKind(d->meth);
      if (kind == 0) return;
      CancelMouseMode();
      ::SetFocus(window);
      g_atyp = static_cast<BYTE>(kind);
      // An id of -1 asks for a new activity, unlike the object row above, which passes its slot.
      g_activid = -1;
      const int box = PlaceBoxAt(lp, 250);
      AfterPlacement(window, box, true);
      ResetEditorGlobals();
      return;
    }
    case kGroupDataStores:
    case kGroupExternals:
    case kGroupReferents: {
      // For these three groups the group code serves directly as the box type.
      g_atyp = static_cast<BYTE>(data);
      g_edittype = 0;
      g_editidx = -1;
      g_activid = -1;
      const bool chosen = g_host->externalReferenceDialog(window);
      g_edittype = -1;
      int box = -1;
      // The dialog hands its choice back in g_activid, set to -1 beforehand, so an accepted dialog
      // without a choice places nothing either.
      if (chosen && g_activid >= 0) box = PlaceBoxAt(lp, data);
      if (box >= 0) AfterPlacement(window, box, false);
      ResetEditorGlobals();
      return;
    }
    case kGroupJunctions: {
      int code = 0;
      // A cancelled dialog returns before the placement globals are touched, so nothing has to be
      // reset.
      if (!g_host->junctionTypeDialog(window, &code)) return;
      // The box type lies two above the dialog's code: code 5 gives 7, the first junction kind.
      g_atyp = static_cast<BYTE>(code + 2);
      g_activid = -1;  // a new junction
      const int box = PlaceBoxAt(lp, code);
      if (box >= 0) AfterPlacement(window, box, false);
      ResetEditorGlobals();
      return;
    }
    default:
      return;
  }
}

// --- The kinds ---

void CIDEF0Tree::Fill() {
  if (!gp_cm) return;
  FillGroups(pm::shell::IDEF0Groups(gp_cm, g_cww));
  // The fill starts with a header, so in a tree emptied by Reload the activity header is row 0.
  m_nActivityHeader = GetCount() > 0 ? 0 : -1;
}
int CIDEF0Tree::GetGroupBoxKind(int number) { return pm::shell::GroupBoxKind(0, number); }

void CIDEF3Tree::Fill() {
  if (!gp_cm) return;
  auto groups = pm::shell::IDEF3Groups(gp_cm, m_nDiagram);
  FillGroups(groups);
  // The header rows depend on the group sizes (three activities put the next header in row 4), so
  // they are searched for after the fill. A group that is absent keeps -1, and a code that is
  // neither activities nor junctions counts as referents.
  m_nActivityHeader = m_nJunctionHeader = m_nReferentHeader = -1;
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItemLevel(i) != 0) continue;
    const LONG code = GetItemData(i);
    (code == pm::shell::kGroupActivities  ? m_nActivityHeader
     : code == pm::shell::kGroupJunctions ? m_nJunctionHeader
                                          : m_nReferentHeader) = i;
  }
}
int CIDEF3Tree::GetGroupBoxKind(int number) { return pm::shell::GroupBoxKind(1, number); }

void CDFDTree::Fill() {
  if (!gp_cm) return;
  FillGroups(pm::shell::DFDGroups(gp_cm, m_nDiagram));
  // Found as in CIDEF3Tree::Fill; here a code that is neither activities nor data stores counts as
  // externals.
  m_nActivityHeader = m_nStoreHeader = m_nExternalHeader = -1;
  for (int i = 0; i < GetCount(); ++i) {
    if (GetItemLevel(i) != 0) continue;
    const LONG code = GetItemData(i);
    (code == pm::shell::kGroupActivities   ? m_nActivityHeader
     : code == pm::shell::kGroupDataStores ? m_nStoreHeader
                                           : m_nExternalHeader) = i;
  }
}
int CDFDTree::GetGroupBoxKind(int number) { return pm::shell::GroupBoxKind(2, number); }

// --- COrgChartTree ---

namespace {

constexpr UINT kOrgGroupBitmap = 23081;
constexpr UINT kOrgRoleBitmap = 23082;
constexpr UINT kOrgResourceBitmap = 23083;

bool IsOrgChart(const sDiagr* d) { return d && d->meth == kMethOrgChart; }

sNtree* CurrentChart() { return g_cww && g_cww->page ? g_cww->page->ntree : nullptr; }

int ChartHit(POINT lp) { return pm::shell::CurrentMethodTreeHost().orgHitTest(lp); }

// Box 0 is never counted as a child, nor is a box that names itself as parent. With parents 0, 0,
// 1 for boxes 0 to 2, boxes 0 and 1 have children and box 2 has none.
bool ChartBoxHasChildren(const sNtree* t, int box) {
  for (int i = 0; t && t->boxes && i < t->nboxes; ++i)
    if (i != box && i != 0 && t->boxes[i].parent == box) return true;
  return false;
}

// The layout is computed before the window is invalidated, so that the repaint shows the new
// positions.
void RelayoutChart(HWND window) {
  pm::shell::CurrentMethodTreeHost().layoutOrgChart();
  dirty_cdgr();
  if (window) {
    ::InvalidateRect(window, nullptr, TRUE);
    ::UpdateWindow(window);
  }
}

}  // namespace

// The rows of this tree stand for groups, roles and resources, which have no box kind.
int COrgChartTree::GetGroupBoxKind(int) { return -1; }

// Builds the caption row, then groups, roles and resources on levels 1 to 3. Groups carry their
// own id as item data, roles and resources the id of their association.
void COrgChartTree::Fill() {
  if (!gp_cm) return;
  SetRedraw(false);
  const int root = InsertItem(GetCount(), 0, LoadMsgStr(pm::uiresources::kStrRolesRoleGroup), -1);
  SetItemBold(root);
  for (const pm::shell::OrgGroup& g : pm::shell::OrgChartGroups(gp_cm)) {
    const int gi = InsertItem(GetCount(), 1, g.name, g.id);
    SetItemPicture(gi, PictureOf(kOrgGroupBitmap));
    SetItemBold(gi);
    for (const pm::shell::OrgRole& r : g.roles) {
      const int ri = InsertItem(GetCount(), 2, r.name, r.association);
      SetItemPicture(ri, PictureOf(kOrgRoleBitmap));
      SetItemBold(ri);
      for (const pm::shell::OrgResource& s : r.resources) {
        const int si = InsertItem(GetCount(), 3, s.name, s.association);
        SetItemPicture(si, PictureOf(kOrgResourceBitmap));
      }
      // Sorted from the inside out: the resources go first, while ri still names this role's row,
      // because sorting the roles under gi can move it.
      if (!r.resources.empty()) SortChildren(ri);
    }
    SortChildren(gi);
  }
  if (root >= 0) SortChildren(root);
  RecalcLayout();
  SetRedraw(true);
  Invalidate();
}

// Adds a role under its group when resource is negative, or else the resource under that role.
// Nothing happens when the group is not shown, or when a needed id is negative.
void COrgChartTree::AddRoleAssociation(long role, long group, long resource, long association) {
  sModel* m = gp_cm;
  CRDRoleDictionary* dict = m ? m->role_dict : nullptr;
  if (!dict || role < 0 || group < 0 || association < 0) return;
  int gi = -1;
  for (int i = 0; i < GetCount(); ++i)
    if (GetItemLevel(i) == 1 && GetItemData(i) == group) gi = i;
  if (gi < 0) return;
  const int end = Model().SubtreeEnd(gi);
  // Roles and resources both carry association ids, so one scan of the group's rows is enough to
  // keep an association from appearing twice.
  for (int i = gi + 1; i < end; ++i)
    if (GetItemData(i) == association) return;
  std::string name;
  if (resource < 0) {
    dict->GetRoleList()->GetNameFromId(role, name);
    const int ri = InsertItem(gi + 1, 2, name, association);
    SetItemPicture(ri, PictureOf(kOrgRoleBitmap));
    SetItemBold(ri);
    SortChildren(gi);
    return;
  }
  CRDAssociationList* list = dict->GetAssociationList();
  // The first pass places the resource if the role's row exists; otherwise it adds the role and
  // lets the second pass place the resource. For role 4 not yet in group 2 it records the pair (4,
  // 2, -1), inserts its row and finds it on the next pass. A second miss gives up.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const long membership = list->FindAssociation(role, group, -1);
    int ri = -1;
    for (int i = gi + 1; membership >= 0 && i < Model().SubtreeEnd(gi); ++i)
      if (GetItemLevel(i) == 2 && GetItemData(i) == membership) ri = i;
    if (ri >= 0) {
      dict->GetResourceList()->GetNameFromId(resource, name);
      const int si = InsertItem(ri + 1, 3, name, association);
      SetItemPicture(si, PictureOf(kOrgResourceBitmap));
      SortChildren(ri);
      return;
    }
    if (attempt > 0) return;
    // The role joins the group first, so that its resource has a place.
    if (membership < 0 && !list->AddAssociation(role, group, -1)) return;
    const long added = list->FindAssociation(role, group, -1);
    if (added < 0) return;
    dict->GetRoleList()->GetNameFromId(role, name);
    const int nr = InsertItem(gi + 1, 2, name, added);
    SetItemPicture(nr, PictureOf(kOrgRoleBitmap));
    SetItemBold(nr);
    SortChildren(gi);
  }
}

BOOL COrgChartTree::BeginDrag(int item) {
  const int level = GetItemLevel(item);
  // The caption in row 0 cannot be dragged; groups, roles and resources can.
  if (item < 1 || item >= GetCount() || level < 1) {
    m_nDragItem = -1;
    CancelMouseMode();
    return FALSE;
  }
  m_nDragItem = item;
  m_nDragLevel = level;
  m_nDragData = GetItemData(item);
  g_edittype = level;
  // Groups and roles are named by their row, resources by their association id: a role in row 5
  // gives 5, a resource with association 40 gives 40.
  g_editidx = level <= 2 ? item : level == 3 ? m_nDragData : -1;
  return TRUE;
}

void COrgChartTree::EndDrag() {
  if (Input()) Input()->Drag() = {};
  g_editidx = -1;
  g_edittype = -1;
}

UINT COrgChartTree::DragCursorAt(POINT screen) {
  using pm::shell::kDropRefusedCursor;
  if (!IsOrgChart(pm::shell::CurrentDiagramEntry())) return kDropRefusedCursor;
  const HWND window = pm::shell::DiagramWindow();
  if (!pm::shell::OverWindow(pm::shell::WindowAt(screen), window)) return kDropRefusedCursor;
  POINT lp{};
  // A point that cannot be converted counts as being over no box.
  const int box = pm::shell::ToLogical(window, screen, &lp) ? ChartHit(lp) : -1;
  if (box < 0) return pm::shell::kOrgNotOverBoxCursor;
  const sNtree* t = CurrentChart();
  // A group's roles would become the children of the box, so a group is only accepted by a box
  // that has none yet.
  if (m_nDragLevel == 1)
    return ChartBoxHasChildren(t, box) ? kDropRefusedCursor
                                       : static_cast<UINT>(pm::shell::OrgPlace::kOnlyChild);
  // The OrgPlace values double as cursor resource numbers, so changing one also changes the cursor
  // shown.
  return static_cast<UINT>(pm::shell::OrgPlacement(t, box, m_nDragData, lp));
}

void COrgChartTree::DropAt(int item, POINT screen) {
  using namespace pm::shell;
  const HWND window = DiagramWindow();
  // The row must be the one BeginDrag recorded, because the level and data used below belong to
  // that row.
  if (!gp_cm || !window || !IsOrgChart(CurrentDiagramEntry()) ||
      !OverWindow(WindowAt(screen), window) || item != m_nDragItem) {
    EndDrag();
    return;
  }
  POINT lp{};
  if (!ToLogical(window, screen, &lp)) return;
  const int box = ChartHit(lp);
  sNtree* t = CurrentChart();
  MethodTreeHost& h = CurrentMethodTreeHost();
  if (box < 0) {
    RelayoutChart(window);
  } else if (m_nDragLevel == 1) {
    std::vector<long> roles;
    const int end = Model().SubtreeEnd(item);
    // Only the role rows count: a group with a role, its resource and another role gives two
    // children. A group without roles changes nothing.
    for (int i = item + 1; i < end; ++i)
      if (GetItemLevel(i) == 2) roles.push_back(GetItemData(i));
    if (!ChartBoxHasChildren(t, box) && !roles.empty()) {
      h.setChildBoxes(box, roles);
      RelayoutChart(window);
    }
  } else {
    // Worked out by the same function as the drag cursor, so the box goes where the cursor
    // announced it.
    const OrgPlace place = OrgPlacement(t, box, m_nDragData, lp);
    bool changed = true;
    switch (place) {
      case OrgPlace::kSiblingBefore:
      case OrgPlace::kSiblingAfter:
        // The second argument chooses before or after (first or last among children), the third
        // whether the new box is a child of the hit box or its sibling.
        h.insertBox(box, place == OrgPlace::kSiblingBefore, false, m_nDragData);
        break;
      case OrgPlace::kFirstChild:
      case OrgPlace::kLastChild:
        h.insertBox(box, place == OrgPlace::kFirstChild, true, m_nDragData);
        break;
      case OrgPlace::kOnlyChild:
        h.setOnlyChild(box, m_nDragData);
        break;
      default:
        changed = false;
    }
    // A refused place neither lays the chart out again nor marks the diagram as changed.
    if (changed) RelayoutChart(window);
  }
  // Reached with or without a change, so a drop that the chart refuses also ends the edit state of
  // the drag.
  g_substate = pm::procdata::kSubIdle;
  h.setAppCursor();
  g_editidx = -1;
  g_edittype = -1;
}

BOOL COrgChartTree::OnTreeEvent(const TreeEvent& e) {
  switch (e.code) {
    case TreeNotify::kBeginDrag:
      BeginDrag(e.item);
      return TRUE;
    case TreeNotify::kDragOver: {
      POINT pt = e.pt;
      ClientToScreen(&pt);
      const UINT cursor = DragCursorAt(pt);
      pm::shell::CurrentMethodTreeHost().eraseHighlight(m_hWnd);
      SetDragCursor(cursor);
      return TRUE;
    }
    case TreeNotify::kDrop: {
      POINT pt = e.pt;
      ClientToScreen(&pt);
      if (Input()) Input()->Drag() = {};
      if (m_nDragItem >= 0) DropAt(m_nDragItem, pt);
      return TRUE;
    }
    case TreeNotify::kDragCancel:
      EndDrag();
      return TRUE;
    default:
      // Button clicks fall through to the base, so expanding and collapsing work as in the other
      // trees.
      return CBaseDictionaryTree::OnTreeEvent(e);
  }
}
