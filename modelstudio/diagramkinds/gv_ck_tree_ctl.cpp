/*
 * Shows which data an activity's arrows use as a tree with four levels: activities (0), arrows
 * (1), entities (2) and attributes (3), the last two with check cells in columns 1 to 4. Fill
 * lists the activities with placeholder children, and ExpandActivity and ExpandArrow replace a
 * placeholder with real rows when a row is first opened. A cell's state is held nowhere but in its
 * picture: bitmap handle to picture id to state, and an arrow's role is read back from its picture
 * in the same way. Clicks therefore just swap pictures, and the model's records change when
 * WriteBack walks the rows. WriteBack also drops the usage index, so Fill has to run again before
 * further rows can be filled.
 */
#include "modelstudio/diagramkinds/gv_ck_tree_ctl.h"

#include <algorithm>

#include "modelstudio/diagramkinds/core/ck_tree_states.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/data_usage_index.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;
namespace dk = pm::diagramkinds;

namespace {

constexpr int kActivityPicture = 23038;
constexpr int kEntityPicture = 23043;
constexpr int kAttributePicture = 23044;
constexpr int kColumns = 5;
// Column 0 is the tree itself and the other four are the check columns, together 22 + 19 + 19 + 28
// = 88 wide.
constexpr int kStandardWidths[kColumns] = {230, 22, 19, 19, 28};
constexpr pm::uiresources::StringId kHeaderIds[kColumns] = {kStrDataObjects, kStrCI, kStrR3, kStrU3,
                                                            kStrDN};
constexpr int kTreeMargin = 2;
constexpr BYTE kIcomUsageChanged = 0x20;
constexpr UINT kSpaceKey = 0x20;

// Message texts live in the library's rotating buffer: copied, never freed.
std::string Message(const char* text) { return text ? text : ""; }

// Takes ownership of a heap text: the copy has to be made before the free, and the caller must not
// use the pointer afterwards.
std::string TakeText(char* text) {
  std::string out = text ? text : "";
  farzfree(text);
  return out;
}

std::string WithoutCRs(const char* text) { return pm::proppages::WithoutCRs(text ? text : ""); }

// The page test lets Fill use dg.page without checking it again.
bool ListedDiagram(const sDiagr& d) {
  return DiagSlotInUse(d) && d.page && d.sub == 0 &&
         (d.kind == kDiagContext || d.kind == kDiagDecomposition);
}

// Segment ends that touch no activity can be passed in as they are: a negative or out-of-range
// number fails here before the slot is read.
bool ValidActivity(const sModel* m, int a) {
  return m && m->acts && a >= 0 && a < m->actslots && SlotInUse(m->acts[a]);
}

// The arrow of a segment: the key of its link's label.
int ArrowOfLink(const sPage* p, int link) {
  // Goes from link to net to arrow and gives -1 as soon as a table is absent or an index is out of
  // range.
  if (!p->links || link < 0 || link >= p->linkslots) return -1;
  const int net = p->links[link].net;
  if (!p->nets || net < 0 || net >= p->netslots) return -1;
  return p->nets[net].icom;
}

// Both change-tracking flags of the model: data usage changes are marked.
bool TracksChanges(const sModel* m) { return split_tracking(m); }

}  // namespace

CGVCkTreeCtl::CGVCkTreeCtl() {
  // The headers are copied into members before Initialise, which reads them from there.
  for (int c = 0; c < kColumns; ++c) m_headers[c] = Message(LoadMsgStr(kHeaderIds[c]));
  Initialise();
}

CGVCkTreeCtl::~CGVCkTreeCtl() {
  // The map owns the bitmaps; the cells merely show their handles, so no picture may be deleted
  // while the control is in use.
  for (auto& [id, bitmap] : m_pictures) {
    if (bitmap) DeleteObject(bitmap);
  }
}

void CGVCkTreeCtl::Initialise() {
  SetColumns(kColumns);
  for (int c = 0; c < kColumns; ++c) SetColumnHeader(c, m_headers[c], kStandardWidths[c]);
  SetDefaultPictures(Picture(kActivityPicture), Picture(kEntityPicture),
                     Picture(kAttributePicture));
  SetMultiSelect(true);
}

// Gives one handle per picture id, loaded on first use. Asking twice for the same id must return
// the same handle, because PictureIdOf turns the handle back into the id.
HBITMAP CGVCkTreeCtl::Picture(int id) {
  auto it = m_pictures.find(id);
  if (it != m_pictures.end()) return it->second;
  HBITMAP bitmap = LoadBitmap(_rcInst, MAKEINTRESOURCE(id));
  // Each picture needs a handle of its own: a cell's state is read back
  // from it.
  if (!bitmap) bitmap = CreateBitmap(1, 1, 1, 32, nullptr);
  // Both maps are filled together; a handle entered in the first alone would read back as id 0 and
  // the cell would lose its state.
  m_pictures[id] = bitmap;
  m_pictureIds[bitmap] = id;
  return bitmap;
}

// An empty cell (null handle) and a handle not made by Picture both give 0.
int CGVCkTreeCtl::PictureIdOf(HBITMAP bitmap) const {
  auto it = m_pictureIds.find(bitmap);
  return bitmap && it != m_pictureIds.end() ? it->second : 0;
}

// True for a row not filled yet: its sole child carries -1 instead of an index. A row that was
// filled and came out empty has no child, so it doesn't count as unfilled.
bool CGVCkTreeCtl::HasPlaceholder(int item) const {
  const int child = Model().FirstChild(item);
  return child >= 0 && GetItemData(child) == -1 && Model().NextSibling(child) < 0;
}

// Works in passes: mark the activities touched by an arrow with data usage, list the marked ones,
// then open the requested activity down to its attributes. An activity of -1 opens none.
void CGVCkTreeCtl::Fill(sModel* model, int activity, BYTE restricted) {
  m_pModel = model;
  m_nActivity = activity;
  m_bRestricted = restricted;
  // The remembered entries are row numbers, which mean nothing once the rows are deleted.
  m_remembered.clear();
  SetRedraw(false);
  DeleteAllItems();
  m_pIndex = model ? std::make_unique<CDataUsageIndex>(model, 1, 1, 1) : nullptr;
  if (!model || !model->dgrs) {
    SetRedraw(true);
    return;
  }
  // Marks left from elsewhere would list activities without data usage, since the marking below
  // skips what is already marked.
  for (int a = 0; model->acts && a < model->actslots; ++a) model->acts[a].inuse &= ~kActInuseMark;
  // Both ends of a segment are tried, so an arrow between two boxes marks its source and its sink
  // activity.
  auto mark = [&](const sPage* p, int link, int end) {
    if (!ValidActivity(model, end) || (model->acts[end].inuse & kActInuseMark)) return;
    const int arrow = ArrowOfLink(p, link);
    if (arrow >= 0 && m_pIndex->ck_assoc(arrow)) model->acts[end].inuse |= kActInuseMark;
  };
  for (int d = 0; d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!ListedDiagram(dg)) continue;
    const sPage* p = dg.page;
    for (int k = 0; p->hsegs && k < p->nhsegs; ++k) {
      mark(p, p->hsegs[k].lnk, p->hsegs[k].src_actid);
      mark(p, p->hsegs[k].lnk, p->hsegs[k].snk_actid);
    }
    for (int k = 0; p->vsegs && k < p->nvsegs; ++k) {
      mark(p, p->vsegs[k].lnk, p->vsegs[k].src_actid);
      mark(p, p->vsegs[k].lnk, p->vsegs[k].snk_actid);
    }
  }
  // Listing waits until the marking is complete, because a segment on a later diagram can mark an
  // activity whose box is on an earlier one.
  for (int d = 0; d < model->dgrslots; ++d) {
    const sDiagr& dg = model->dgrs[d];
    if (!ListedDiagram(dg)) continue;
    const sPage* p = dg.page;
    for (int b = 0; p->dabs && b < p->ndabs; ++b) {
      const int a = p->dabs[b].actid;
      if (!p->dabs[b].inuse || !ValidActivity(model, a) ||
          !(model->acts[a].inuse & kActInuseMark)) {
        continue;
      }
      const int item = InsertItem(GetCount(), 0, WithoutCRs(model->acts[a].name), a);
      SetItemPicture(item, Picture(kActivityPicture));
      // The placeholder gives the activity something to expand; its -1 is what HasPlaceholder
      // looks for.
      InsertItem(GetCount(), 1, "D", -1);
    }
  }
  int current = -1;
  if (activity != -1) {
    for (int i = 0; i < GetCount() && current < 0; ++i) {
      if (GetItemLevel(i) == 0 && GetItemData(i) == activity) current = i;
    }
    if (current >= 0) {
      ExpandActivity(current);
      // ExpandArrow changes rows below the arrow only, so the arrow's own number stays valid and
      // its next sibling is looked up after the insertions.
      for (int arrow = Model().FirstChild(current); arrow >= 0;
           arrow = Model().NextSibling(arrow)) {
        ExpandArrow(arrow);
        Expand(arrow, true);
      }
      Expand(current, true);
    }
  }
  // The mark is a scratch bit in the model's own activity records, so it is taken off again before
  // leaving.
  for (int a = 0; model->acts && a < model->actslots; ++a) model->acts[a].inuse &= ~kActInuseMark;
  LayoutColumns();
  if (current >= 0) SetSelection(current);
  SetRedraw(true);
  RecalcLayout();
}

// Replaces the children of an activity row with the arrows that meet its box. The old children go
// first, so an early return leaves the row empty and without a placeholder.
void CGVCkTreeCtl::ExpandActivity(int item) {
  sModel* m = m_pModel;
  const int act = GetItemData(item);
  DeleteChildren(item);
  if (!m || !m_pIndex || !ValidActivity(m, act)) return;
  const int d = tc_get_actid_dgr(m, act, 0);
  if (d < 0 || d >= m->dgrslots || !m->dgrs[d].page) return;
  const sDiagr& dg = m->dgrs[d];
  const sPage* p = dg.page;
  const int box = get_dab_of_actid(&dg, act);
  if (box < 0 || !p->dabs) return;
  const int* rect = p->dabs[box].rect;
  const bool dfd = dg.meth == kMethDfd;
  const bool restricted = m_bRestricted != 0;
  // Each arrow takes two rows, itself and its placeholder: under activity row 4 the first arrow is
  // row 5, its placeholder row 6 and the next arrow row 7.
  int after = item + 1;
  auto add = [&](int link, char role) {
    // Role 0 means that the segment gives no arrow row here.
    if (role == 0) return;
    const int arrow = ArrowOfLink(p, link);
    if (arrow < 0 || !m->icoms || arrow >= m->icomslots || !SlotInUse(m->icoms[arrow]) ||
        !m_pIndex->ck_assoc(arrow)) {
      return;
    }
    const char* name = m->icoms[arrow].name;
    const std::string text =
        name && *name ? WithoutCRs(name) : Message(LoadMsgStr1d(kStrUntitledArrow, arrow));
    const int added = InsertItem(after, 1, text, arrow);
    if (added < 0) return;
    // The picture is the only record of the role in the row; ExpandArrow and WriteBack decode it
    // to find the usage records.
    SetItemPicture(added, Picture(dk::ArrowRolePictureId(role)));
    InsertItem(added + 1, 2, "D", -1);
    after = added + 2;
  };
  for (int k = 0; p->hsegs && k < p->nhsegs; ++k) {
    const sHseg& s = p->hsegs[k];
    if (s.src_actid != act && s.snk_actid != act) continue;
    add(s.lnk, dk::HorizontalSegmentRole(dfd, s.src_actid == act, s.y, s.x2, rect, restricted));
  }
  for (int k = 0; p->vsegs && k < p->nvsegs; ++k) {
    const sVseg& s = p->vsegs[k];
    if (s.src_actid != act && s.snk_actid != act) continue;
    const bool starts = s.src_actid == act;
    // The call arrow test is made just for segments that start at this box; for those that end
    // here the flag stays false.
    const bool stub = starts && is_call_arrow(m, p, k) != 0;
    add(s.lnk, dk::VerticalSegmentRole(dfd, starts, s.x, s.y1, s.y2, rect, restricted, stub));
  }
}

// Replaces the children of an arrow row with its entities and their attributes. Activity and role
// come from the parent row and the arrow's picture, so both must be in place beforehand.
void CGVCkTreeCtl::ExpandArrow(int item) {
  sModel* m = m_pModel;
  const int arrow = GetItemData(item);
  const int parent = Model().Parent(item);
  DeleteChildren(item);
  if (!m || !m_pIndex || parent < 0) return;
  const int act = GetItemData(parent);
  const char role = dk::RoleOfArrowPicture(PictureIdOf(GetItemPicture(item)));
  const bool restricted = m_bRestricted != 0;
  int after = item + 1;
  // Turns the stored bits into one picture per check column. Columns that the role doesn't offer
  // get the not-available state, which GetCellState later reads back from the picture.
  auto setCells = [&](int row, int bits, bool entity) {
    for (int c = dk::kFirstCheckColumn; c <= dk::kLastCheckColumn; ++c) {
      const int state = dk::ColumnAvailable(role, c, restricted) ? dk::StateFromBits(bits, c)
                                                                 : dk::kCellNotAvailable;
      SetCellPicture(row, c, Picture(dk::CellPictureId(c, state, entity)));
    }
  };
  for (int ent = 0; m->ents && ent < m->entslots; ++ent) {
    // The -1 asks for the entity itself; the attribute loop below passes a real attribute index
    // instead.
    if (!SlotInUse(m->ents[ent]) || !m_pIndex->ck_assoc(arrow, ent, -1)) continue;
    const std::string name = TakeText(mk_FullEntityDisplayName(m, ent));
    const int row = InsertItem(after++, 2, "  " + name, ent);
    if (row < 0) return;
    SetItemPicture(row, Picture(kEntityPicture));
    setCells(row, m_pIndex->GetCRUD(act, arrow, role, ent), true);
    int last = -1;
    for (int att = 0; m->atts && att < m->attslots; ++att) {
      const sEA& a = m->atts[att];
      if (!SlotInUse(a) || a.ent != ent || !m_pIndex->ck_assoc(arrow, ent, att)) continue;
      std::string text = "  ";
      if (a.parentname && *a.parentname) text += std::string(a.parentname) + ".";
      text += a.name ? a.name : "";
      last = InsertItem(after++, 3, text, att);
      if (last < 0) return;
      SetItemPicture(last, Picture(kAttributePicture));
      setCells(last, m_pIndex->GetIRUN(act, arrow, role, att), false);
    }
    // Runs once the attributes are all in place, since the entity's state depends on their total.
    // One attribute is enough as argument: the update goes up to the parent and counts its
    // children.
    if (last >= 0) {
      for (int c = dk::kFirstCheckColumn; c <= dk::kLastCheckColumn; ++c) {
        UpdateEntityFromAttributes(last, c);
      }
    }
  }
}

void CGVCkTreeCtl::LayoutColumns() {
  for (int c = 1; c < kColumns; ++c) SetColumnWidth(c, kStandardWidths[c]);
  if (m_hWnd == nullptr) return;
  RECT client{};
  GetClientRect(&client);
  int others = 0;
  for (int c = 1; c < kColumns; ++c) others += kStandardWidths[c];
  // Room for a scroll bar is always kept. With a client width of 300 and a scroll bar of 17, the
  // tree column may take 300 - 88 - 2 - 17 = 193, so 230 shrinks to 193. The column is never
  // widened here, and negative room gives 0.
  const int room =
      (client.right - client.left) - others - kTreeMargin - GetSystemMetrics(SM_CXVSCROLL);
  SetColumnWidth(0, std::max(0, std::min(GetColumnWidth(0), room)));
  RecalcLayout();
}

int CGVCkTreeCtl::GetCellState(int item, int column) const {
  const int level = GetItemLevel(item);
  if (level != 2 && level != 3) return dk::kCellNotAvailable;
  return dk::StateOfPictureId(column, PictureIdOf(GetCellPicture(item, column)));
}

void CGVCkTreeCtl::SetCellState(int item, int column, int state) {
  const int level = GetItemLevel(item);
  if (level != 2 && level != 3) return;
  if (column < dk::kFirstCheckColumn || column > dk::kLastCheckColumn) return;
  // The old picture must be read before it is replaced: a cell that isn't available takes no state
  // and is blanked instead.
  if (GetCellState(item, column) == dk::kCellNotAvailable) {
    SetCellPicture(item, column, nullptr);
    return;
  }
  SetCellPicture(item, column, Picture(dk::CellPictureId(column, state, level == 2)));
  // States 0 and 1 of an attribute feed into its entity's cell, which is recounted at once.
  if (level == 3 && (state == 0 || state == 1)) UpdateEntityFromAttributes(item, column);
}

// Recounts the attributes of one entity in one column. Attributes in any state but 1 add to the
// total alone: with three attributes, two of them in state 1, set is 2 and total is 3.
void CGVCkTreeCtl::UpdateEntityFromAttributes(int attributeItem, int column) {
  const int entity = Model().Parent(attributeItem);
  if (entity < 0) return;
  const int current = GetCellState(entity, column);
  if (current == dk::kCellNotAvailable) return;
  int set = 0, total = 0;
  for (int a = Model().FirstChild(entity); a >= 0; a = Model().NextSibling(a)) {
    ++total;
    if (GetCellState(a, column) == 1) ++set;
  }
  const int next = dk::EntityStateAfterAttributes(column, current, set, total);
  SetCellPicture(entity, column, Picture(dk::CellPictureId(column, next, true)));
}

void CGVCkTreeCtl::ClickCell(int item, int column) {
  // Stored before the range check on purpose of later use: a click outside the check columns also
  // resets the column that the space key and OnSelectionChange go by.
  m_nLastColumn = column;
  if (item < 0 || column < dk::kFirstCheckColumn || column > dk::kLastCheckColumn) return;
  const int state = GetCellState(item, column);
  if (state < 0 || state > 5) return;
  const int level = GetItemLevel(item);
  if (level == 2) {
    const dk::EntityClick click = dk::ClickEntityCell(column, state);
    // A negative attributes value leaves the attributes as they are; otherwise that state is given
    // to each of them.
    if (click.attributes >= 0) {
      for (int a = Model().FirstChild(item); a >= 0; a = Model().NextSibling(a)) {
        SetCellState(a, column, click.attributes);
      }
    }
    // Has to come last, because each attribute set above may have recounted and repainted this
    // very cell.
    SetCellPicture(item, column, Picture(dk::CellPictureId(column, click.state, true)));
  } else if (level == 3) {
    // The new state comes from the clicked cell alone, so remembered rows with mixed states end up
    // alike instead of each being toggled.
    const int next = dk::ClickAttributeCell(state);
    const bool inSelection =
        std::find(m_remembered.begin(), m_remembered.end(), item) != m_remembered.end();
    if (inSelection) {
      for (int a : m_remembered) SetCellState(a, column, next);
    } else {
      SetCellState(item, column, next);
    }
  }
}

void CGVCkTreeCtl::ExpandButton(int item, bool ctrl) {
  const int level = GetItemLevel(item);
  // Filling rebuilds the children from the stored usage, which would discard checks not written
  // back yet; the placeholder test limits it to the first opening. With Ctrl, an activity's arrows
  // are filled in that same step.
  if ((level == 0 || level == 1) && !IsExpanded(item) && HasPlaceholder(item)) {
    if (level == 0) {
      ExpandActivity(item);
      if (ctrl) {
        for (int a = Model().FirstChild(item); a >= 0; a = Model().NextSibling(a)) ExpandArrow(a);
      }
    } else {
      ExpandArrow(item);
    }
  }
  Expand(item, !IsExpanded(item), ctrl);
  LayoutColumns();
}

void CGVCkTreeCtl::OnSelectionChange() {
  const int focus = GetSelection();
  if (GetItemLevel(focus) != 3) {
    ClearSelectedItems();
    m_remembered.clear();
    return;
  }
  // After a click in a check column the remembered attributes are selected again in place of the
  // new selection, so one click can set the whole group.
  if (m_nLastColumn >= dk::kFirstCheckColumn && m_nLastColumn <= dk::kLastCheckColumn) {
    ClearSelectedItems();
    for (int a : m_remembered) SelectItem(a, true);
    return;
  }
  // A group stays within one entity: selected rows that are not attributes of the focused row's
  // entity are dropped before the rest is remembered.
  const int entity = Model().Parent(focus);
  for (int s : GetSelectedItems()) {
    if (GetItemLevel(s) != 3 || Model().Parent(s) != entity) SelectItem(s, false);
  }
  m_remembered = GetSelectedItems();
}

BOOL CGVCkTreeCtl::OnTreeEvent(const TreeEvent& e) {
  switch (e.code) {
    case TreeNotify::kButtonClick:
    case TreeNotify::kButtonDblClick:
      ExpandButton(e.item, e.ctrl);
      return TRUE;
    case TreeNotify::kCellClick:
      ClickCell(e.item, e.column);
      return FALSE;
    case TreeNotify::kSelChange:
      OnSelectionChange();
      return FALSE;
    case TreeNotify::kKeyDown:
      if (e.key != kSpaceKey) return FALSE;
      // Space acts as a click on the focused row in the column last clicked; if that was no check
      // column, ClickCell changes nothing.
      ClickCell(GetSelection(), m_nLastColumn);
      return TRUE;
    default:
      return FALSE;
  }
}

int CGVCkTreeCtl::GetCRUDBits(int item) const {
  int states[4];
  for (int c = 1; c <= 4; ++c) states[c - 1] = GetCellState(item, c);
  return dk::CrudBitsOf(states);
}

int CGVCkTreeCtl::GetIRUNBits(int item) const {
  int states[4];
  for (int c = 1; c <= 4; ++c) states[c - 1] = GetCellState(item, c);
  return dk::IrunBitsOf(states);
}

// Walks the rows from top to bottom and relies on parents standing before their children: act,
// arrow, role and ent hold the values of the latest rows above. With store false the checks are
// discarded.
void CGVCkTreeCtl::WriteBack(BOOL store) {
  sModel* m = m_pModel;
  if (store && m && m_pIndex) {
    const bool tracking = TracksChanges(m);
    int act = -1, arrow = -1, ent = -1;
    char role = '?';
    // The arrow is flagged even when no association record was found.
    auto markChanged = [&](int assoc) {
      if (assoc >= 0 && m->assocs) m->assocs[assoc].aflags |= kAssocChanged;
      if (m->icoms && arrow >= 0 && arrow < m->icomslots)
        m->icoms[arrow].inuse |= kIcomUsageChanged;
    };
    for (int i = 0; i < GetCount(); ++i) {
      const int data = GetItemData(i);
      switch (GetItemLevel(i)) {
        case 0:
          act = data;
          break;
        case 1:
          // The placeholder of an unopened activity also passes here with -1, but has no rows
          // below it that could use the value.
          arrow = data;
          role = dk::RoleOfArrowPicture(PictureIdOf(GetItemPicture(i)));
          break;
        case 2: {
          if (data < 0) break;  // an arrow not opened yet
          ent = data;
          const int bits = GetCRUDBits(i);
          const int rec = m_pIndex->FindCRUD(act, arrow, role, ent);
          if (rec >= 0) {
            sCrud& r = m->cruds[rec];
            // The checks occupy the low four bits and the high four are kept: cflags 0x35 with
            // bits 3 differs and becomes 0x33.
            const bool differs = (r.cflags & 0x0F) != bits;
            if (!tracking || differs) r.cflags = static_cast<BYTE>((r.cflags & 0xF0) | bits);
            if (tracking && differs) {
              r.arrtype |= kCrudChanged;
              markChanged(m_pIndex->FindAssoc(arrow, ent, -1));
            }
          } else if (bits != 0) {
            add_crud(m, act, arrow, role, ent, bits, nullptr, tracking ? 1 : 0);
          }
          break;
        }
        case 3: {
          const int bits = GetIRUNBits(i);
          const int rec = m_pIndex->FindIRUN(act, arrow, role, data);
          if (rec >= 0) {
            sIrun& r = m->iruns[rec];
            const bool differs = (r.cflags & 0x0F) != bits;
            if (!tracking || differs) r.cflags = static_cast<BYTE>((r.cflags & 0xF0) | bits);
            if (tracking && differs) {
              r.arrtype |= kCrudChanged;
              // The association is looked up with the entity from the row above and this
              // attribute, unlike the entity case, which passes -1.
              markChanged(m_pIndex->FindAssoc(arrow, ent, data));
            }
          } else if (bits != 0) {
            add_irun(m, act, arrow, role, data, bits, nullptr, tracking ? 1 : 0);
          }
          break;
        }
        default:
          break;
      }
    }
  }
  m_pIndex.reset();
}
