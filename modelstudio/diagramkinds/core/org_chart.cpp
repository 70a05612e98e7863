/*
 * Edits an organization chart held as a flat box array cut into rows, and supplies the texts,
 * sizes and colours for its layout. Rows follow one another in the array, siblings stand together
 * in the order of their parents, and a box names its parent by index. An insertion or removal
 * therefore shifts boxes, corrects parent indexes and needs RecomputeRowStarts before a row is
 * looked up again. Larger edits are built from these steps and from copies of the boxes. A box
 * owns the object behind its qnid, so no two boxes may share one.
 */
#include "modelstudio/diagramkinds/core/org_chart.h"

#include <algorithm>
#include <cstring>

#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/ucid.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/string_ids.h"

namespace {

// The block comes from the farz heap, so its receiver must release it with farzfree; the answer is
// null when the allocation fails.
char* HeapText(const std::string& s) {
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (t) std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

std::string WithoutReturns(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

sNbox EmptyBox(int parent) {
  sNbox b{};
  b.rrgref = -1;
  b.parent = parent;
  b.clr[0] = b.clr[1] = b.clr[2] = 255;
  return b;
}

}  // namespace

COrgChart::COrgChart(_sCww* workspace) : CBaseNodeTree(workspace) {
  if (!m_pNtree) return;
  // These settings are written whenever a chart object is made. With bulletlast 0 the layout never
  // stacks the last row, and with orthogonal 1 it skips the extra row distance for diagonal lines.
  m_pNtree->numlevels = 99;
  m_pNtree->orthogonal = 1;
  m_pNtree->bulletlast = 0;
}

COrgChart::~COrgChart() = default;

void COrgChart::MarkChanged() {
  if (m_pCww && m_pCww->model) dirty_dgr_graphic(m_pCww->model, m_pCww->dgrid);
}

// --- Hooks ---

BOOL COrgChart::IsValidNode(long id) {
  const sModel* m = Model();
  return m && m->role_dict && m->role_dict->GetAssociationList()->IsValidIndex(id);
}

// Joins group, role and resource in that order, as bits 8, 2 and 4 select them: with all three and
// / as delimiter, group/role/resource. False means no usable association, unlike true with an
// empty text.
bool COrgChart::BoxText(long box, std::string& out) const {
  out.clear();
  const sModel* m = Model();
  if (!m || !m->role_dict || !ValidBox(box)) return false;
  CRDRoleDictionary* dict = m->role_dict;
  CRDAssociationList* list = dict->GetAssociationList();
  const long id = m_pBoxes[box].rrgref;
  if (!list->IsValidIndex(id)) return false;
  const CRDAssociation* a = list->GetItemAt(id);
  const BYTE flags = m_pNtree->dispflags;
  const std::string delimiter = gs_OrgBoxDelimiter ? gs_OrgBoxDelimiter : "";
  std::string part;
  if (flags & 8) {
    dict->GetRoleTypeList()->GetNameFromId(a->GetRoleGroupID(), part);
    out += part + delimiter;
  }
  if (flags & 2) {
    part.clear();
    dict->GetRoleList()->GetNameFromId(a->GetRoleID(), part);
    out += part;
  }
  if ((flags & 2) && (flags & 4)) out += delimiter;
  if (flags & 4) {
    dict->GetResourceNameFromAssociationID(id, part);
    out += part;
  }
  out = WithoutReturns(out);
  return true;
}

void COrgChart::GetNodeTexts(long box, char** primary, char** secondary) {
  *secondary = nullptr;
  std::string text;
  *primary = BoxText(box, text) ? HeapText(text) : nullptr;
}

char* COrgChart::GetStackedText(long box) {
  char* primary = nullptr;
  char* secondary = nullptr;
  GetNodeTexts(box, &primary, &secondary);
  return primary;
}

char* COrgChart::ReleasePrimaryText(char* primary) {
  farzfree(primary);
  return nullptr;
}

void COrgChart::MeasureNode(char* primary, char*, long box, BOOL) {
  if (!ValidBox(box)) return;
  const sModel* m = Model();
  const sPage* pg = Page();
  BYTE style = m ? m->pgflags4 : 0;
  // When the low three bits of the model's flags are 4, the page's flags decide instead. A nonzero
  // result makes the box taller by half its width.
  if ((style & 7) == 4) style = pg ? pg->pgflags : 0;
  // A chart that never had a default box width (an old file's, one made
  // outside the chart wizard) measures its boxes as a new chart does: an
  // empty box would otherwise have no width at all.
  const int width = m_pNtree->defboxwdt > 0 ? m_pNtree->defboxwdt : kNewChartBoxWidth;
  const int extra = style != 0 ? width / 2 : 0;
  // The text gets the box width less 10, and the 10 comes back below as margin. A width of 120
  // with a nonzero style and text 40 high gives a height of 40 + 10 + 60 = 110. With a null text
  // the starting height of 20 counts.
  RECT rc{0, 0, width - 10, 20};
  HDC dc = pm::procdata::GetFrameDC();
  if (primary) drawtxt(dc, NodeTextFont(), primary, -1, &rc, 1, 1, nullptr);
  pm::procdata::ReleaseFrameDC(dc);
  sNbox& b = m_pBoxes[box];
  b.rect[0] = b.rect[1] = 0;
  b.rect[2] = rc.right + 10;
  b.rect[3] = (rc.bottom - rc.top) + 10 + extra;
}

void COrgChart::GetNodeColors(long box, BYTE* fill, BYTE* line, BYTE* shape) {
  // The colour slots run fill, shape, line, while the parameters run fill, line, shape.
  const bool ok = ValidBox(box);
  *fill = ok ? m_pBoxes[box].clr[0] : 255;
  *shape = ok ? m_pBoxes[box].clr[1] : 255;
  *line = ok ? m_pBoxes[box].clr[2] : 255;
}

// --- Queries ---

int COrgChart::RowOf(long box) const {
  // The last row starting at or before the box wins: with starts 0, 1 and 4, box 3 is in row 1. A
  // box of -1 gives row -1, which lets AddChildBox fill row 0.
  int row = -1;
  for (int r = 0; r < Rows(); ++r)
    if (m_pRows[r].firstbox <= box) row = r;
  return row;
}

long COrgChart::GetParent(long box) const { return ValidBox(box) ? m_pBoxes[box].parent : -1; }

bool COrgChart::ChildRun(long box, int* first, int* last) const {
  const int r = RowOf(box);
  if (!ValidBox(box) || r < 0 || r + 1 >= Rows()) return false;
  const int begin = m_pRows[r + 1].firstbox;
  const int end = std::min(begin + m_pRows[r + 1].nrowboxes, Boxes());
  int f = -1, l = -1;
  // Siblings stand together, so first and last enclose the whole group. The outputs are not
  // touched when there are no children.
  for (int b = begin; b < end; ++b) {
    if (m_pBoxes[b].parent != box) continue;
    if (f < 0) f = b;
    l = b;
  }
  if (f < 0) return false;
  *first = f;
  *last = l;
  return true;
}

bool COrgChart::HasChildren(long box) const {
  int f = 0, l = 0;
  return ChildRun(box, &f, &l);
}

void COrgChart::GetChildAssociations(long box, std::vector<long>& out) const {
  if (!m_pRows) return;
  out.clear();
  int f = 0, l = -1;
  if (!ChildRun(box, &f, &l)) return;
  for (int b = f; b <= l; ++b)
    if (m_pBoxes[b].parent == box) out.push_back(m_pBoxes[b].rrgref);
}

long COrgChart::GetBoxAssociation(long box) const {
  return ValidBox(box) ? m_pBoxes[box].rrgref : -1;
}

void COrgChart::SetBoxAssociation(long box, long id) {
  if (!ValidBox(box)) return;
  m_pBoxes[box].rrgref = static_cast<int>(id);
  MarkChanged();
}

long COrgChart::GetDefaultBoxWidth() const { return m_pNtree ? m_pNtree->defboxwdt : 0; }

void COrgChart::SetDefaultBoxWidth(long width) {
  if (!m_pNtree) return;
  m_pNtree->defboxwdt = static_cast<int>(width);
  MarkChanged();
}

char* COrgChart::GetBoxRoleName(long box) const {
  const sModel* m = Model();
  if (!m || !m->role_dict || !ValidBox(box)) return nullptr;
  const long role = m->role_dict->GetRoleIdFromAssociationID(m_pBoxes[box].rrgref);
  std::string name;
  if (!m->role_dict->GetRoleList()->GetNameFromId(role, name)) return nullptr;
  return HeapText(WithoutReturns(name));
}

// --- Colours ---

namespace {
// The colour is always written, and FALSE tells that it is the default 255.
BOOL GetColor(const sNbox* boxes, bool valid, long box, int slot, DWORD* out) {
  *out = boxes && valid ? boxes[box].clr[slot] : 255;
  return *out != 255;
}
}  // namespace

BOOL COrgChart::GetFillColor(long box, DWORD* out) const {
  return GetColor(m_pBoxes, ValidBox(box), box, 0, out);
}
BOOL COrgChart::GetShapeColor(long box, DWORD* out) const {
  return GetColor(m_pBoxes, ValidBox(box), box, 1, out);
}
BOOL COrgChart::GetLineColor(long box, DWORD* out) const {
  return GetColor(m_pBoxes, ValidBox(box), box, 2, out);
}

// FALSE means that there is no box array; an index out of range changes nothing and still answers
// TRUE.
BOOL COrgChart::SetFillColor(long box, BYTE index) {
  if (!m_pBoxes) return FALSE;
  if (ValidBox(box)) m_pBoxes[box].clr[0] = index;
  return TRUE;
}
BOOL COrgChart::SetShapeColor(long box, BYTE index) {
  if (!m_pBoxes) return FALSE;
  if (ValidBox(box)) m_pBoxes[box].clr[1] = index;
  return TRUE;
}
BOOL COrgChart::SetLineColor(long box, BYTE index) {
  if (!m_pBoxes) return FALSE;
  if (ValidBox(box)) m_pBoxes[box].clr[2] = index;
  return TRUE;
}

void COrgChart::SetBoxColors(long box, BYTE fill, BYTE line, BYTE shape) {
  SetFillColor(box, fill);
  SetLineColor(box, line);
  SetShapeColor(box, shape);
}

void COrgChart::SetAllBoxColors(BYTE fill, BYTE line, BYTE shape) {
  for (int b = 0; b < Boxes(); ++b) SetBoxColors(b, fill, line, shape);
}

void COrgChart::SetSiblingColors(long box, BYTE fill, BYTE line, BYTE shape) {
  const long parent = GetParent(box);
  if (parent < 0) return;
  for (int b = 0; b < Boxes(); ++b)
    if (m_pBoxes[b].parent == parent) SetBoxColors(b, fill, line, shape);
}

// --- Structure ---

void COrgChart::GrowBoxes(int count) {
  if (!m_pNtree || (m_pNtree->boxes && m_pNtree->boxslots >= count)) return;
  const int old = m_pNtree->boxes ? m_pNtree->boxslots : 0;
  auto* grown = static_cast<sNbox*>(farzrecalloc(m_pNtree->boxes, old, count, sizeof(sNbox)));
  // A failed allocation keeps the old array and slot count, so callers check boxslots before they
  // write.
  if (grown) {
    m_pNtree->boxes = grown;
    m_pNtree->boxslots = count;
  }
  RefreshArrays();
}

void COrgChart::GrowRows(int count) {
  if (!m_pNtree || (m_pNtree->rows && m_pNtree->rowslots >= count)) return;
  const int old = m_pNtree->rows ? m_pNtree->rowslots : 0;
  auto* grown = static_cast<sNrow*>(farzrecalloc(m_pNtree->rows, old, count, sizeof(sNrow)));
  if (grown) {
    m_pNtree->rows = grown;
    m_pNtree->rowslots = count;
  }
  RefreshArrays();
}

// The counts are the source and the starts follow: counts 1, 3 and 2 give starts 0, 1 and 4. A
// changed count needs this call before RowOf or ChildRun is used on the rows below.
void COrgChart::RecomputeRowStarts() {
  int first = 0;
  for (int r = 0; r < Rows(); ++r) {
    m_pRows[r].firstbox = first;
    first += m_pRows[r].nrowboxes;
  }
}

// The tree ends at its first empty row, since boxes further down could have no parent there.
void COrgChart::TrimRows() {
  for (int r = 0; r < Rows(); ++r)
    if (m_pRows[r].nrowboxes <= 0) {
      m_pNtree->nrows = r;
      break;
    }
}

// Opens n slots in a row and corrects parent indexes, but leaves filling the slots and renewing
// the row starts to the caller.
void COrgChart::InsertBoxes(int row, int at, int n) {
  if (!m_pNtree || n <= 0 || row < 0 || at < 0 || at > Boxes()) return;
  GrowBoxes(Boxes() + n);
  GrowRows(row + 1);
  sNtree& t = *m_pNtree;
  if (!t.boxes || !t.rows || t.boxslots < t.nboxes + n || t.rowslots < row + 1) return;
  std::memmove(&t.boxes[at + n], &t.boxes[at], sizeof(sNbox) * (t.nboxes - at));
  // Only boxes from at onwards can have a parent there, because a parent comes before its
  // children. With at = 3 and n = 2, parent 4 becomes 6 and parent 2 stays.
  for (int b = at + n; b < t.nboxes + n; ++b)
    if (t.boxes[b].parent >= at) t.boxes[b].parent += n;
  // The opened slots still show the boxes that moved out; they own nothing.
  for (int b = at; b < at + n; ++b) t.boxes[b].qnid = nullptr;
  for (int r = t.nrows; r <= row; ++r) {
    t.rows[r].firstbox = t.nboxes;
    t.rows[r].nrowboxes = 0;
  }
  t.nrows = std::max(t.nrows, row + 1);
  t.rows[row].nrowboxes += n;
  t.nboxes += n;
}

long COrgChart::AddChildBox(long parent, long id, int position) {
  if (!m_pNtree || (parent >= 0 && !ValidBox(parent))) return -1;
  const int p = RowOf(parent);
  GrowBoxes(Boxes() + 1);
  GrowRows(Rows() + p + 2);
  if (!m_pBoxes || !m_pRows || m_pNtree->boxslots <= Boxes()) return -1;
  int at;
  if (p + 1 < Rows()) {
    const int begin = m_pRows[p + 1].firstbox;
    const int end = begin + m_pRows[p + 1].nrowboxes;
    at = end;
    int k = 0;
    for (int b = begin; b < end; ++b) {
      // The box goes before the child at the given position, or after the last child if there are
      // fewer, and so ahead of the next parent's group. Among three children, position 1 makes it
      // the second.
      if (m_pBoxes[b].parent > parent || (m_pBoxes[b].parent == parent && k++ == position)) {
        at = b;
        break;
      }
    }
  } else {
    at = Boxes();
  }
  InsertBoxes(p + 1, at, 1);
  if (Boxes() <= at) return -1;
  m_pBoxes[at] = EmptyBox(static_cast<int>(parent));
  m_pBoxes[at].rrgref = static_cast<int>(id);
  RecomputeRowStarts();
  MarkChanged();
  return at;
}

void COrgChart::DeleteChildren(long box, int& tracked) {
  int first = 0, last = 0;
  if (!ChildRun(box, &first, &last)) return;
  const int r = RowOf(box);
  // Each child's subtree goes first. Those boxes lie behind last in the array, so first and last
  // stay right throughout the loop.
  for (int c = first; c <= last; ++c) {
    if (HasChildren(c)) DeleteChildren(c, tracked);
    m_pBoxes[c].hasparent = 0;
  }
  sNtree& t = *m_pNtree;
  const int len = last - first + 1;
  for (int b = first; b <= last; ++b) delete t.boxes[b].qnid;
  for (int b = last + 1; b < t.nboxes; ++b)
    if (t.boxes[b].parent > last) t.boxes[b].parent -= len;
  std::memmove(&t.boxes[first], &t.boxes[last + 1], sizeof(sNbox) * (t.nboxes - last - 1));
  // The vacated tail still holds the old contents, qnid pointers included, and those may now
  // belong to boxes that moved down, so it is zeroed.
  std::memset(static_cast<void*>(&t.boxes[t.nboxes - len]), 0, sizeof(sNbox) * len);
  // tracked follows its box to the new index. It must not name a box that is being deleted.
  if (tracked > last) tracked -= len;
  t.nboxes -= len;
  t.rows[r + 1].nrowboxes -= len;
  TrimRows();
  RecomputeRowStarts();
  MarkChanged();
}

void COrgChart::DeleteBox(long box, int& tracked) {
  if (!ValidBox(box)) return;
  // With the children gone, no box names this one as its parent, and a single slot is left to
  // close.
  DeleteChildren(box, tracked);
  const int r = RowOf(box);
  sNtree& t = *m_pNtree;
  delete t.boxes[box].qnid;
  for (int b = box + 1; b < t.nboxes; ++b)
    if (t.boxes[b].parent > box) --t.boxes[b].parent;
  std::memmove(&t.boxes[box], &t.boxes[box + 1], sizeof(sNbox) * (t.nboxes - box - 1));
  std::memset(static_cast<void*>(&t.boxes[t.nboxes - 1]), 0, sizeof(sNbox));
  if (tracked > box) --tracked;
  --t.nboxes;
  if (r >= 0) --t.rows[r].nrowboxes;
  TrimRows();
  RecomputeRowStarts();
  MarkChanged();
}

bool COrgChart::AskDeleteBox(long box) {
  char* text = GetStackedText(box);
  const bool named = text && *text;
  const bool children = HasChildren(box);
  using namespace pm::uiresources;
  const StringId id =
      children ? (named ? kStrDoYouWantDeleteBoxEntire : kStrDoYouWantDeleteEmptyBoxEntire)
               : (named ? kStrDoYouWantDeleteBox : kStrDoYouWantDeleteEmptyBox);
  const std::string question = named ? LoadMsgStr1(id, text) : LoadMsgStr(id);
  farzfree(text);
  return AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDNO;
}

BOOL COrgChart::DeleteBoxConfirmed(long box) {
  if (!ValidBox(box)) return FALSE;
  if (!AskDeleteBox(box)) return FALSE;
  int tracked = -1;
  DeleteBox(box, tracked);
  return TRUE;
}

std::vector<int> COrgChart::UnpairedChildren(long parent, const std::vector<long>& entries) const {
  // Each current child pairs with the first unpaired entry of its value;
  // the ordinal positions of the children left without one.
  std::vector<long> current;
  GetChildAssociations(parent, current);
  std::vector<bool> paired(entries.size(), false);
  std::vector<int> unmatched;
  // Equal values are counted: children 5, 7, 5 against entries 5, 9 leave positions 1 and 2.
  // Positions count from the first child, so callers add its box index.
  for (std::size_t i = 0; i < current.size(); ++i) {
    bool found = false;
    for (std::size_t j = 0; j < entries.size() && !found; ++j)
      if (!paired[j] && entries[j] == current[i]) paired[j] = found = true;
    if (!found) unmatched.push_back(static_cast<int>(i));
  }
  return unmatched;
}

// Asks without changing anything. It uses the same pairing as SetChildBoxes, so the questions
// concern boxes which that call would remove.
BOOL COrgChart::ConfirmChildBoxes(long parent, const std::vector<long>& entries) {
  if (!ValidBox(parent)) return TRUE;
  int first = 0, last = 0;
  if (!ChildRun(parent, &first, &last)) return TRUE;
  // Only a child that takes boxes of its own with it is asked about, as the
  // box menu's delete asks before a subtree goes.
  for (const int k : UnpairedChildren(parent, entries))
    if (HasChildren(first + k) && !AskDeleteBox(first + k)) return FALSE;
  return TRUE;
}

// Makes the children match the entries in value and order, keeping boxes and subtrees that still
// have an entry. It answers the index of the last added box, the start of the children's row if
// none was added, or -1 when there is nothing to arrange.
long COrgChart::SetChildBoxes(long parent, const std::vector<long>& entries) {
  if (!ValidBox(parent)) return -1;
  int ignored = -1;
  if (entries.empty()) {
    DeleteChildren(parent, ignored);
    return -1;
  }
  // Removing: children left without an entry go, with their subtrees.
  const std::vector<int> unmatched = UnpairedChildren(parent, entries);
  int first = 0, last = 0;
  // Deleting from the last to the first keeps the remaining positions right: with 1 and 2
  // unpaired, 2 goes first.
  for (auto k = unmatched.rbegin(); k != unmatched.rend(); ++k) {
    if (!ChildRun(parent, &first, &last)) break;
    DeleteBox(first + *k, ignored);
  }
  // Adding: entries without a remaining child of their value.
  std::vector<long> current;
  GetChildAssociations(parent, current);
  std::vector<bool> taken(current.size(), false);
  std::vector<bool> added(entries.size(), false);
  for (std::size_t j = 0; j < entries.size(); ++j) {
    bool found = false;
    for (std::size_t i = 0; i < current.size() && !found; ++i)
      if (!taken[i] && current[i] == entries[j]) taken[i] = found = true;
    if (!found) {
      AddChildBox(parent, entries[j], static_cast<int>(j));
      added[j] = true;
    }
  }

  // Ordering: the rows from the children's row down are written again from
  // a snapshot, every box exactly once, followed by its subtree.
  const int p = RowOf(parent);
  if (p < 0 || p + 1 >= Rows()) return -1;
  sNtree& t = *m_pNtree;
  // The snapshot copies qnid pointers without taking them over; since each box is written back
  // once, each object still has one owner.
  const std::vector<sNbox> snap(t.boxes, t.boxes + t.nboxes);
  std::vector<std::vector<int>> kids(snap.size());
  // Requiring a parent below its child's index keeps the recursion below from running in a circle.
  for (int b = 0; b < t.nboxes; ++b)
    if (snap[b].parent >= 0 && snap[b].parent < b) kids[snap[b].parent].push_back(b);
  // cursor holds the next free slot of each row. Say A with two children and B with one start at
  // 1, and their children at 3. Reordered, B goes to 1 and its child to 3, then A to 2 and its
  // children to 4 and 5, so the lower row follows the new parent order.
  std::vector<int> cursor(Rows());
  for (int r = 0; r < Rows(); ++r) cursor[r] = t.rows[r].firstbox;
  const auto copy_subtree = [&](auto&& self, int from, int to, int row) -> void {
    if (row + 1 >= Rows()) return;
    for (int c : kids[from]) {
      const int at = cursor[row + 1]++;
      t.boxes[at] = snap[c];
      t.boxes[at].parent = to;
      self(self, c, at, row + 1);
    }
  };
  const auto write = [&](int from, int parentIndex) {
    const int at = cursor[p + 1]++;
    t.boxes[at] = snap[from];
    t.boxes[at].parent = parentIndex;
    copy_subtree(copy_subtree, from, at, p + 1);
    return at;
  };
  // The children in the order of the entries; any child not named (none
  // when the steps above paired everything) keeps its place at the end.
  const std::vector<int>& children = kids[parent];
  std::vector<bool> used(children.size(), false);
  std::vector<int> order;
  std::vector<int> entryOf;
  for (std::size_t j = 0; j < entries.size(); ++j)
    for (std::size_t k = 0; k < children.size(); ++k)
      if (!used[k] && snap[children[k]].rrgref == entries[j]) {
        used[k] = true;
        order.push_back(children[k]);
        entryOf.push_back(static_cast<int>(j));
        break;
      }
  for (std::size_t k = 0; k < children.size(); ++k)
    if (!used[k]) {
      pm::diagramkinds::InternalCheckFailed("organization chart child left unpaired");
      order.push_back(children[k]);
      entryOf.push_back(-1);
    }
  const int rowBegin = t.rows[p + 1].firstbox;
  const int rowEnd = rowBegin + t.rows[p + 1].nrowboxes;
  long answer = -1;
  bool done = false;
  // The old row sets the order of the groups. Boxes of other parents are written in their turn; at
  // this parent's first child its whole group follows in the new order, and its other children are
  // passed over.
  for (int b = rowBegin; b < rowEnd; ++b) {
    if (snap[b].parent != parent) {
      write(b, snap[b].parent);
      continue;
    }
    if (done) continue;
    done = true;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const int at = write(order[k], static_cast<int>(parent));
      if (entryOf[k] >= 0 && added[entryOf[k]]) answer = at;
    }
  }
  if (answer < 0) answer = rowBegin;
  RecomputeRowStarts();
  MarkChanged();
  return answer;
}

long COrgChart::SetChildBoxCount(long box, int count) {
  MarkChanged();
  // Each entry is -1, so only boxes without an association are kept: for children 4 and -1 and a
  // count of 2, the 4 goes and an empty box is added. A count of zero or less removes all
  // children.
  return SetChildBoxes(box, std::vector<long>(std::max(count, 0), -1));
}

long COrgChart::InsertBox(long box, BOOL before, BOOL asChild) {
  if (!ValidBox(box)) return -1;
  const int r = RowOf(box);
  int row = r, at = 0;
  sNbox copy{};
  if (!asChild) {
    at = before ? static_cast<int>(box) : static_cast<int>(box) + 1;
    // The neighbour is copied before InsertBoxes, which may move the array. The copy gives the new
    // box the same parent and colours.
    copy = m_pBoxes[box];
  } else {
    int first = 0, last = 0;
    // A box without children gets its first child in the row below.
    if (!ChildRun(box, &first, &last)) return AddChildBox(box, -1, 0);
    row = r + 1;
    at = before ? first : last + 1;
    copy = m_pBoxes[before ? first : last];
  }
  InsertBoxes(row, at, 1);
  if (Boxes() <= at) return -1;
  copy.rrgref = -1;
  // The object stays with the neighbour; a shared pointer would be deleted twice.
  copy.qnid = nullptr;
  m_pBoxes[at] = copy;
  RecomputeRowStarts();
  MarkChanged();
  return at;
}

// Gathers the subtree into temp, removes the source unless copying, then puts the levels back one
// row at a time at the target.
BOOL COrgChart::MoveSubtree(long source, long target, BYTE placement, BOOL copy) {
  if (!ValidBox(source) || !ValidBox(target) || (!copy && source == target)) return FALSE;
  // The subtree, level by level, in temporary arrays.
  const int rs = RowOf(source);
  std::vector<sNbox> temp;
  std::vector<int> origin;      // the index each temporary box came from
  std::vector<int> levelStart;  // first temporary position of each level
  temp.push_back(m_pBoxes[source]);
  origin.push_back(static_cast<int>(source));
  levelStart.push_back(0);
  temp[0].parent = -1;
  temp[0].hasparent = 0;
  for (int row = rs + 1; row < Rows(); ++row) {
    const int prevBegin = levelStart.back();
    const int prevEnd = static_cast<int>(temp.size());
    // A level of the subtree is an unbroken range of the array, so its children are the boxes with
    // a parent from lo to hi.
    const int lo = origin[prevBegin], hi = origin[prevEnd - 1];
    const int begin = m_pRows[row].firstbox, end = begin + m_pRows[row].nrowboxes;
    const int start = static_cast<int>(temp.size());
    for (int b = begin; b < end; ++b) {
      const int par = m_pBoxes[b].parent;
      if (par < lo || par > hi) continue;
      sNbox c = m_pBoxes[b];
      // The parent becomes a position in temp. For source 2 with children 5 and 6, and 9 under 6,
      // temp holds 2, 5, 6, 9 with parents -1, 0, 0, 2.
      c.parent = prevBegin + static_cast<int>(std::find(origin.begin() + prevBegin,
                                                        origin.begin() + prevEnd, par) -
                                              (origin.begin() + prevBegin));
      temp.push_back(c);
      origin.push_back(b);
    }
    if (static_cast<int>(temp.size()) == start) break;
    levelStart.push_back(start);
  }
  // A target inside the moved subtree would be deleted with it.
  if (!copy && std::find(origin.begin(), origin.end(), target) != origin.end()) return FALSE;
  const int size = static_cast<int>(temp.size());
  const int levels = static_cast<int>(levelStart.size());

  if (copy) {
    // A copy is a new box: it takes no identity of the source.
    for (sNbox& b : temp) b.qnid = nullptr;
    GrowBoxes(Boxes() + size);
  } else {
    // The moved boxes take their identities along.
    for (int k = 0; k < size; ++k) m_pBoxes[origin[k]].qnid = nullptr;
    int tracked = static_cast<int>(target);
    DeleteBox(source, tracked);
    target = tracked;
    RecomputeRowStarts();
  }
  if (!ValidBox(target) || m_pNtree->boxslots < Boxes() + size) return FALSE;

  const int t = RowOf(target);
  const bool sibling = placement == kOrgPlaceBefore || placement == kOrgPlaceAfter;
  // As a sibling the subtree starts in the target's row, as a child one row lower: for t = 1 and
  // three levels that takes 4 or 5 rows.
  GrowRows(t + levels + (sibling ? 0 : 1));
  int row0, at, parent;
  if (sibling) {
    row0 = t;
    at = placement == kOrgPlaceBefore ? static_cast<int>(target) : static_cast<int>(target) + 1;
    parent = m_pBoxes[target].parent;
  } else {
    row0 = t + 1;
    parent = static_cast<int>(target);
    int first = 0, last = 0;
    const bool children = ChildRun(target, &first, &last);
    if (children && placement == (kOrgPlaceChild | kOrgPlaceBefore)) {
      at = first;
    } else if (children && placement == (kOrgPlaceChild | kOrgPlaceAfter)) {
      at = last + 1;
    } else if (t + 1 < Rows()) {
      at = m_pRows[t + 1].firstbox;
      const int end = at + m_pRows[t + 1].nrowboxes;
      // The box goes behind the last one whose parent is not after the target, which keeps the row
      // in parent order.
      for (int b = at; b < end; ++b)
        if (m_pBoxes[b].parent <= target) at = b + 1;
    } else {
      at = Boxes();
    }
  }
  InsertBoxes(row0, at, 1);
  m_pBoxes[at] = temp[0];
  m_pBoxes[at].parent = parent;
  RecomputeRowStarts();
  int prevFirst = at;
  for (int k = 1; k < levels; ++k) {
    const int row = row0 + k;
    const int begin = levelStart[k];
    const int end = k + 1 < levels ? levelStart[k + 1] : size;
    // The level goes before the first box whose parent is at or behind the boxes just inserted.
    // InsertBoxes has already shifted those parent indexes, so they compare with prevFirst
    // directly.
    int ins = row < Rows() ? m_pRows[row].firstbox : Boxes();
    if (row < Rows()) {
      const int rowEnd = ins + m_pRows[row].nrowboxes;
      while (ins < rowEnd && m_pBoxes[ins].parent < prevFirst) ++ins;
    }
    InsertBoxes(row, ins, end - begin);
    for (int i = begin; i < end; ++i) {
      m_pBoxes[ins + i - begin] = temp[i];
      // The position within the level above is added to that level's new start: a parent at temp
      // 2, with its level starting at 1 and prevFirst 8, becomes 9.
      m_pBoxes[ins + i - begin].parent = prevFirst + (temp[i].parent - levelStart[k - 1]);
    }
    RecomputeRowStarts();
    prevFirst = ins;
  }
  MarkChanged();
  return TRUE;
}
