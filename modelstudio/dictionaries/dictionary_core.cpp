/*
 * Runs an editable grid over the objects of one kind in a model, with a row for an object, a
 * column for a property or UDP, and an empty row at the end where a new object is typed.
 * LoadDictionary builds the columns and reads a first batch of rows with their first column; the
 * other cells are filled when a row is drawn. Edits and deletions first change the state of the
 * row's record, and Save then carries them into the model. The column strategies are told their
 * cell through m_nTargetRow and m_nTargetCol and read the object the shared wrapper stands on, so
 * both have to be set before a strategy is called.
 */
#include "modelstudio/dictionaries/dictionary_core.h"

#include <algorithm>

#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/dictionary_row_source.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "platform/core/services.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/udp.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_value_rules.h"

namespace pm::dictionaries {
// The destructor sets the arrow whatever cursor showed before, so with two of these nested the
// hourglass ends with the inner one.
WaitCursor::WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_WAIT)); }
WaitCursor::~WaitCursor() { SetCursor(LoadCursor(nullptr, IDC_ARROW)); }

namespace {

// Lifts the grid's read-only protection and its undo recording for a bulk
// loop, restoring both after it.
class BulkScope {
 public:
  // The old settings are read in the initialisers, before the body changes them. Scopes may nest:
  // an inner one finds FALSE and puts FALSE back, and the outer one then restores the real
  // settings.
  explicit BulkScope(CGXGridCore& grid)
      : grid_(grid), lock_(grid.IsLockReadOnly()), undo_(grid.IsUndoEnabled()) {
    grid_.SetLockReadOnly(FALSE);
    grid_.EnableUndo(FALSE);
  }
  ~BulkScope() {
    grid_.SetLockReadOnly(lock_);
    grid_.EnableUndo(undo_);
  }
  // A copy would restore the settings a second time, possibly after the grid had been given
  // others.
  BulkScope(const BulkScope&) = delete;
  BulkScope& operator=(const BulkScope&) = delete;

 private:
  CGXGridCore& grid_;
  BOOL lock_, undo_;
};

constexpr WORD kCtlHeader = GX_IDS_CTRL_HEADER;
}  // namespace

}  // namespace pm::dictionaries

using pm::dictionaries::BulkScope;
using pm::dictionaries::WaitCursor;

CDictionaryServices::~CDictionaryServices() = default;

// A null rows is allowed: the model is then null too, and the loading methods return without
// reading. The model pointer is taken once here, so GetModel does not depend on the iterator
// afterwards.
CDictionaryCore::CDictionaryCore(XVWrapperDictionaryIter* rows, int dictionaryKind, CWnd* view)
    : CXVBaseGridCore(view),
      m_pRows(rows),
      m_nKind(dictionaryKind),
      m_columns(dictionaryKind, rows ? rows->GetModel() : nullptr),
      m_pView(view),
      m_pModel(rows ? rows->GetModel() : nullptr) {
  m_records.reserve(5);
  m_deleted.reserve(5);
  // A column heading dragged onto another column moves the column (MoveCols
  // keeps the name column first).
  EnableDragMoveCols(TRUE);
  // Counts the open dictionaries in a program-wide counter; the destructor takes the count back
  // and keeps it from going below zero.
  ++g_inadialog;
}

CDictionaryCore::~CDictionaryCore() {
  // Has to run while the grid's styles and the column descriptions still exist, since the vectors
  // are found through them.
  FreeUdpSelections();
  if (--g_inadialog < 0) g_inadialog = 0;
}

XVBaseWrapper* CDictionaryCore::GetWrapper() const {
  return m_pRows ? m_pRows->GetWrapper() : nullptr;
}

sModel* CDictionaryCore::GetModel() const { return m_pModel; }

int CDictionaryCore::LineHeight() const { return GetDefaultRowHeight() - 2; }

// Deletes the bit vectors that hang on UDP cells as item data. A cell is looked at only if its
// column's UDP has a type from 8 to 13 and the 0x80 bit in fmt; the item data of other cells is
// not taken for a RWBitVec.
void CDictionaryCore::FreeUdpSelections() {
  const sModel* model = GetModel();
  if (!model || !model->udfs) return;
  const ROWCOL rows = GetRowCount();
  for (ROWCOL r = 1; r <= rows; ++r) {
    const CDictionaryRecord* record = GetRowRecord(r);
    // Rows whose cells were not loaded are passed over. The last row is examined whatever its flag
    // says, because PrepareRowCells runs the UDP display for it as well.
    if (!record || (r != rows && !record->GetCellsLoaded())) continue;
    for (ROWCOL c = 1; c <= GetColCount(); ++c) {
      const CXVColumnDescription* d = GetColumnDescription(c);
      if (!d || !d->IsUdpColumn() || d->GetKind() < 0 || d->GetKind() >= model->udfslots) continue;
      const sUdf& u = model->udfs[d->GetKind()];
      if (u.type < 8 || u.type > 13 || !(u.fmt & 0x80)) continue;
      const CGXStyle* style = GetStoredStyle(r, c);
      // The vectors the UDP display made are the display's own.
      if (style && style->GetIncludeItemDataPtr() && style->GetItemDataPtr() &&
          !IsAdoptedSelection(style->GetItemDataPtr())) {
        delete static_cast<RWBitVec*>(style->GetItemDataPtr());
        // The cell's pointer is cleared after the delete, so that a later pass or a repaint does
        // not meet a freed vector.
        CGXStyle cleared;
        cleared.SetItemDataPtr(nullptr);
        StoreStyleRowCol(r, c, cleared, gxOverride);
      }
    }
  }
}

// --- columns ---

void CDictionaryCore::LoadDictionary() {
  SetRowCount(1);
  SetColCount(1);
  HideCols(0, 0);
  // One current cell; the rows of read-only objects are protected.
  SetLockReadOnly(TRUE);
  m_dwGridFlags = 8;
  // Has to come before the loop below, which makes a grid column for each description, the
  // appended UDP ones included.
  AddUdpColumns();
  ROWCOL col = 1;
  for (int i = 0; i < m_columns.GetCount(); ++i, ++col) {
    CXVColumnDescription* d = m_columns.At(i);
    SetColCount(col);
    // The heading cell carries the pointer to its column description, and GetColumnDescription
    // reads it from there. A description is thus found by the heading and not by its place in
    // m_columns, which no longer matches once a column has been dragged.
    CGXStyle header = GetStoredStyle(0, col) ? *GetStoredStyle(0, col) : CGXStyle();
    header.SetControl(pm::dictionaries::kCtlHeader).SetValue(d->GetTitle()).SetItemDataPtr(d);
    StoreStyleRowCol(0, col, header, gxOverride);
    if (d->GetWidth() > 0) SetColWidth(col, col, d->GetWidth());
  }
  FitColumnWidths();
  // The strategies have to exist before LoadNextRows, which asks them for the first column's
  // cells.
  if (XVBaseWrapper* wrapper = GetWrapper()) m_strategies.Create(this, wrapper);
  LockUpdate(TRUE);
  LoadNextRows();
  // The last row is the empty one and stays out of the sort. With three objects the grid has four
  // rows and rows 1 to 3 are sorted; with two rows there is just one object and nothing to sort.
  if (GetRowCount() > 2) SortRows(1, GetRowCount() - 1, 1, TRUE, SortTypeOfFirstColumn());
  SetLastSortedCol(1);
  LockUpdate(FALSE);
  Redraw();
  // Filling the grid is not an action of the user, so undo starts empty.
  ResetUndo();
}

int CDictionaryCore::SortTypeOfFirstColumn() const {
  const CXVColumnDescription* d = GetColumnDescription(1);
  switch (d ? d->GetSortKind() : 0) {
    case 1:
      return 1;
    case 2:
      return 0;
    case 3:
      return 2;
    default:
      return 3;
  }
}

// Takes the list of UDPs from the first object the iterator gives. The kind of a UDP column is the
// UDP's index, which other methods use as an index into model->udfs, so it may equal the kind
// number of a property column; IsUdpColumn has to be asked before a kind is interpreted.
void CDictionaryCore::AddUdpColumns() {
  if (!m_pRows) return;
  m_pRows->Reset();
  m_pRows->Next();
  auto* id = dynamic_cast<XVBaseObjectIdProp*>(GetWrapper());
  auto* udpList = dynamic_cast<XVBaseUdpListProp*>(GetWrapper());
  if (!id || !udpList) return;
  XVBaseObjectUdpIter* udps = udpList->GetUdpIter();
  if (!udps) return;
  udps->ResetForObject(id->GetObjectId());
  while (udps->Next()) {
    std::string name;
    udps->GetName(name);
    m_columns.Append(
        std::make_unique<CXVColumnDescription>(name, udps->GetIndex(), -1, -1, 1, 1, 0, 1));
  }
}

// Shares the unused width of the view evenly among the columns. With a client width of 500 after
// the scroll bar, four columns and a width sum of 380, each gets (500 - 380) / 4 = 30 more.
// Without a window client stays 0 and the widths are left as they are.
void CDictionaryCore::FitColumnWidths() {
  int sum = 0;
  // The columns are not hidden yet: the hidden ones count too.
  for (ROWCOL c = 1; c <= GetColCount(); ++c) sum += GetColWidth(c);
  int client = 0;
  if (m_pView && m_pView->GetSafeHwnd()) {
    RECT r{};
    m_pView->GetClientRect(&r);
    client = static_cast<int>(r.right - r.left) - GetSystemMetrics(SM_CXVSCROLL);
  }
  int spare = 0;
  if (sum < client && GetColCount() > 0)
    spare = std::max(0, (client - sum) / static_cast<int>(GetColCount()));
  for (ROWCOL c = 1; c <= GetColCount(); ++c) {
    const CXVColumnDescription* d = GetColumnDescription(c);
    if (!d) continue;
    if (spare > 0) SetColWidth(c, c, GetColWidth(c) + spare);
    if (d->IsHidden()) HideCols(c, c);
  }
}

// Answers 0 when no property column has the kind; 0 is free for this because column 0 holds the
// row headings. UDP columns are passed over, as their kinds are numbers of another sort.
ROWCOL CDictionaryCore::FindColumnOfKind(int kind) const {
  for (ROWCOL c = 1; c <= GetColCount(); ++c) {
    const CXVColumnDescription* d = GetColumnDescription(c);
    if (d && d->GetKind() == kind && !d->IsUdpColumn()) return c;
  }
  return 0;
}

// The record hangs as a plain pointer on the row's heading cell, while m_records owns it. A record
// may therefore be erased from m_records only together with clearing that pointer.
CDictionaryRecord* CDictionaryCore::GetRowRecord(ROWCOL row) const {
  const CGXStyle* style = GetStoredStyle(row, 0);
  if (row == 0 || !style || !style->GetIncludeItemDataPtr()) return nullptr;
  return static_cast<CDictionaryRecord*>(style->GetItemDataPtr());
}

CXVColumnDescription* CDictionaryCore::GetColumnDescription(ROWCOL col) const {
  const CGXStyle* style = GetStoredStyle(0, col);
  if (col == 0 || !style || !style->GetIncludeItemDataPtr()) return nullptr;
  return static_cast<CXVColumnDescription*>(style->GetItemDataPtr());
}

XVUdpColumnCache* CDictionaryCore::GetColumnObject(ROWCOL col) { return GetColumnDescription(col); }

// --- rows ---

void CDictionaryCore::AppendRecord(std::unique_ptr<CDictionaryRecord> record, ROWCOL row) {
  CGXStyle header;
  header.SetItemDataPtr(record.get());
  StoreStyleRowCol(row, 0, header, gxOverride);
  m_records.push_back(std::move(record));
}

// An editable row has just its name cell coloured. A read-only one is greyed from the heading to
// the last column and disabled, which the grid's read-only lock then enforces.
void CDictionaryCore::ColourRow(ROWCOL row, bool editable) {
  if (editable) {
    CGXStyle name;
    name.SetInterior(g_drbkcolor);
    SetStyleRange(row, 1, row, 1, name, gxOverride, 0);
    return;
  }
  CGXStyle grey;
  grey.SetInterior(GXGetSysColor(GX_COLOR_3DFACE)).SetEnabled(FALSE).SetReadOnly(TRUE);
  SetStyleRange(row, 0, row, GetColCount(), grey, gxOverride, 0);
}

// Reads up to kRowBatch further objects, fills their first column and ends with a fresh empty row.
// Three objects in a new grid, with a batch limit above three, give SetRowCount(4), objects in
// rows 1 to 3 and the empty row at 4.
void CDictionaryCore::LoadNextRows() {
  if (!m_pRows) return;
  // The iterator starts from the front at each batch, because PrepareRowCells and other methods
  // reset it in between; the place is found again by m_nLastLoadedId.
  m_pRows->Reset();
  XVBaseWrapper* wrapper = GetWrapper();
  auto* id = dynamic_cast<XVBaseObjectIdProp*>(wrapper);
  auto* udpList = dynamic_cast<XVBaseUdpListProp*>(wrapper);
  auto* modify = dynamic_cast<XVBaseModifyObjectProp*>(wrapper);
  auto* readWrite = dynamic_cast<XVBaseReadWriteProp*>(wrapper);
  if (!id || !modify) return;
  WaitCursor wait;
  BulkScope bulk(*this);
  m_bLoadingComplete = 0;
  const int total = modify->GetObjectCount();
  ROWCOL row = GetRowCount();
  // The batch goes on after the last object read (not the object of the
  // last row, which a sort may have moved).
  if (m_nLastLoadedId >= 0) {
    bool found = false;
    while (m_pRows->Next())
      if (id->GetObjectId() == m_nLastLoadedId) {
        found = true;
        break;
      }
    // The object the last batch ended with is gone, so there is no place to continue from. Loading
    // is declared finished and the rows already there stay untouched.
    if (!found) {
      m_bAllRowsLoaded = 1;
      m_bLoadingComplete = 1;
      return;
    }
  }
  // The empty row at the end is reused; a row that holds a new object's
  // data is kept and the batch starts after it.
  if (row < 1) row = 1;
  if (CDictionaryRecord* last = GetRowRecord(row)) {
    if (last->GetState() == CDictionaryRecord::kEmpty) {
      // The old empty record is removed from its owner and its pointer is then cleared from the
      // heading, so that the row can take an object's record. Only the address of last is
      // compared, and last is not used after the erase.
      const auto it = std::find_if(m_records.begin(), m_records.end(),
                                   [last](const auto& r) { return r.get() == last; });
      if (it != m_records.end()) m_records.erase(it);
      CGXStyle clear;
      clear.SetItemDataPtr(nullptr);
      StoreStyleRowCol(row, 0, clear, gxOverride);
    } else {
      ++row;
    }
  }
  // The count of objects read runs over all batches: with 250 objects and 100 read, 150 remain,
  // and the batch limit caps how many rows are made for them.
  const int remaining = std::max(0, total - m_nObjectsRead);
  SetRowCount(row + static_cast<ROWCOL>(std::min(remaining, pm::dictionaries::kRowBatch)));
  XVBaseObjectUdpIter* udps = udpList ? udpList->GetUdpIter() : nullptr;
  CXVColumnDescription* first = GetColumnDescription(1);
  int read = 0;
  bool ended = false;
  for (;;) {
    if (read >= pm::dictionaries::kRowBatch) break;
    if (!m_pRows->Next()) {
      ended = true;
      break;
    }
    ++read;
    const long objectId = id->GetObjectId();
    if (udps) udps->ResetForObject(static_cast<int>(objectId));
    // The iterator may give more objects than GetObjectCount said. Rows are then added in small
    // steps, and those left over are removed after the loop.
    if (row > GetRowCount()) SetRowCount(row + 5);
    m_nTargetRow = row;
    m_nTargetCol = 1;
    if (first && first->IsUdpColumn()) {
      if (udps) {
        while (udps->Next() && udps->GetIndex() != first->GetKind()) {
        }
        // The search loop also ends when the UDPs run out, so the index is compared once more
        // before the value is shown.
        if (udps->GetIndex() == first->GetKind()) udps->DisplayValue(this, first, TRUE);
      }
    } else if (CXVBaseStrategy* s = first ? m_strategies.GetStrategy(first->GetKind()) : nullptr) {
      s->SetupCell();
      s->LoadCell();
    }
    const bool editable = !readWrite || !readWrite->IsReadOnly();
    ColourRow(row, editable);
    // The record is made with its cells not loaded: only column 1 is filled here, which is enough
    // for the sort by name, and LoadRowOnDemand does the rest.
    AppendRecord(
        std::make_unique<CDictionaryRecord>(CDictionaryRecord::kStored, objectId, editable ? 1 : 0),
        row);
    m_nLastLoadedId = objectId;
    ++row;
  }
  m_nObjectsRead += read;
  if (ended || m_nObjectsRead >= total) m_bAllRowsLoaded = 1;
  // At this point row is the first row after the last object, that is, the place of the empty row.
  // The two lines bring the grid to exactly that many rows, whether too many or too few were made.
  if (GetRowCount() > row) RemoveRows(row + 1, GetRowCount());
  if (GetRowCount() < row) SetRowCount(row);
  // The empty row starts from the object read last (an attribute's entity:
  // the last one loaded is the next new attribute's), though its row's
  // cells load only when it is shown.
  if (read > 0) {
    id->SetObjectId(static_cast<int>(m_nLastLoadedId));
    for (ROWCOL c = 1; c <= GetColCount(); ++c) {
      const CXVColumnDescription* d = GetColumnDescription(c);
      CXVBaseStrategy* s =
          d && !d->IsUdpColumn() ? m_strategies.GetStrategy(d->GetKind()) : nullptr;
      // Has to happen before PrepareRowCells below, which resets the iterator and so moves the
      // wrapper off the object read last.
      if (s) s->NoteLastRead();
    }
  }
  PrepareRowCells(row, TRUE);
  AppendEmptyRowRecord(row);
  m_bLoadingComplete = 1;
}

// Gives a row its controls for a new object. Strategies get SetupCell without LoadCell, so no
// property values are loaded from the first object, on which the wrapper is put here. Row 0 and
// rows past the end are refused with FALSE.
BOOL CDictionaryCore::PrepareRowCells(ROWCOL row, BOOL) {
  if (row == 0 || row > GetRowCount() || !m_pRows) return FALSE;
  auto* id = dynamic_cast<XVBaseObjectIdProp*>(GetWrapper());
  if (!id) return FALSE;
  m_pRows->Reset();
  m_pRows->Next();
  auto* udpList = dynamic_cast<XVBaseUdpListProp*>(GetWrapper());
  XVBaseObjectUdpIter* udps = udpList ? udpList->GetUdpIter() : nullptr;
  if (udps) udps->ResetForObject(id->GetObjectId());
  m_nTargetRow = row;
  for (ROWCOL c = 1; c <= GetColCount(); ++c) {
    m_nTargetCol = c;
    CXVColumnDescription* d = GetColumnDescription(c);
    if (!d) continue;
    if (!d->IsUdpColumn()) {
      if (CXVBaseStrategy* s = m_strategies.GetStrategy(d->GetKind())) s->SetupCell();
    } else if (udps) {
      udps->ResetForObject(id->GetObjectId());
      while (udps->Next() && udps->GetIndex() != d->GetKind()) {
      }
      if (udps->GetIndex() == d->GetKind()) {
        udps->DisplayValue(this, d, TRUE);
        udps->DisplayValue(this, d, FALSE);
      }
    }
  }
  CGXStyle name;
  name.SetInterior(g_drbkcolor);
  SetStyleRange(row, 1, row, 1, name, gxOverride, 0);
  return TRUE;
}

void CDictionaryCore::AppendEmptyRowRecord(ROWCOL row) {
  // The id -1 marks a record with no object in the model. The cells count as loaded, so
  // LoadRowOnDemand leaves the row alone and Save does not pass over it once it has become kNew.
  auto record = std::make_unique<CDictionaryRecord>(CDictionaryRecord::kEmpty, -1, 1);
  record->SetCellsLoaded(1);
  AppendRecord(std::move(record), row);
}

// Starts at column 2 because LoadNextRows has filled column 1. The caller must have set
// m_nTargetRow and put the wrapper on the object.
void CDictionaryCore::LoadRowCells(long objectId, XVBaseUdpListProp* udpList) {
  XVBaseObjectUdpIter* udps = udpList ? udpList->GetUdpIter() : nullptr;
  if (udps) udps->ResetForObject(static_cast<int>(objectId));
  for (ROWCOL c = 2; c <= GetColCount(); ++c) {
    m_nTargetCol = c;
    CXVColumnDescription* d = GetColumnDescription(c);
    if (!d) continue;
    if (!d->IsUdpColumn()) {
      if (CXVBaseStrategy* s = m_strategies.GetStrategy(d->GetKind())) {
        s->SetupCell();
        s->LoadCell();
      }
    } else if (udps) {
      udps->ResetForObject(static_cast<int>(objectId));
      while (udps->Next() && udps->GetIndex() != d->GetKind()) {
      }
      if (udps->GetIndex() == d->GetKind()) udps->DisplayValue(this, d, TRUE);
    }
  }
}

// Fills a row's remaining cells once; the loaded flag makes later calls return at once. It leaves
// m_nTargetRow on this row and the wrapper on its object, so callers in the middle of other work
// save the target row themselves.
void CDictionaryCore::LoadRowOnDemand(ROWCOL row, bool skipHidden) {
  CDictionaryRecord* record = GetRowRecord(row);
  if (!record || (skipHidden && IsRowHidden(row)) || record->GetCellsLoaded() ||
      record->GetId() < 0)
    return;
  auto* id = dynamic_cast<XVBaseObjectIdProp*>(GetWrapper());
  if (!id) return;
  m_nTargetRow = row;
  id->SetObjectId(static_cast<int>(record->GetId()));
  LoadRowCells(record->GetId(), dynamic_cast<XVBaseUdpListProp*>(GetWrapper()));
  record->SetCellsLoaded(1);
}

void CDictionaryCore::LoadAllRowCells() {
  WaitCursor wait;
  BulkScope bulk(*this);
  const ROWCOL previous = m_nTargetRow;
  for (ROWCOL r = 1; r <= GetRowCount(); ++r) LoadRowOnDemand(r, true);
  m_nTargetRow = previous;
}

void CDictionaryCore::OnDrawTopLeftBottomRight(ROWCOL top, ROWCOL, ROWCOL bottom, ROWCOL) {
  BulkScope bulk(*this);
  // Drawing can come while another row is the target, so that row is remembered and put back after
  // the loading.
  const ROWCOL previous = m_nTargetRow;
  for (ROWCOL r = std::max<ROWCOL>(top, 1); r <= bottom && r <= GetRowCount(); ++r)
    LoadRowOnDemand(r, true);
  m_nTargetRow = previous;
}

// Called when the grid wants a row beyond the last one, as in scrolling down: the next batch is
// read then, until m_bAllRowsLoaded is set.
void CDictionaryCore::OnTestGridDimension(ROWCOL lastRow, ROWCOL) {
  if (m_bAllRowsLoaded || lastRow <= GetRowCount()) return;
  LockUpdate(TRUE);
  LoadNextRows();
  LockUpdate(FALSE);
  Redraw();
}

void CDictionaryCore::ResetUndo() {
  EmptyUndoList();
  EmptyRedoList();
}

void CDictionaryCore::SetRowHeights(ROWCOL from, ROWCOL to, int height) {
  SetRowHeight(from, to, height);
}

// The caller's heights are ignored and the dictionary's own row height is used. LineHeight is the
// default height less 2, so the sum in brackets is the default height again: with a default of 20
// and a row height of 2 lines, each new row is 40 high.
BOOL CDictionaryCore::InsertRows(ROWCOL row, ROWCOL count, const int*) {
  const int height = m_columns.GetRowHeight() * (LineHeight() + 2);
  const std::vector<int> heights(count, height);
  return CGXGridCore::InsertRows(row, count, heights.data());
}

// --- grid operations ---

void CDictionaryCore::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) const {
  // The name column is set off from the others by a heavy rule.
  if (col == 1) style.SetBorders(1, CGXStyle::Pen{0, 2, RGB(0, 0, 0)});
  CXVBaseGridCore::GetStyleRowCol(row, col, style);
}

BOOL CDictionaryCore::OnTrackColWidth(ROWCOL col) {
  if (IsColHidden(col)) return FALSE;
  return CXVBaseGridCore::OnTrackColWidth(col);
}

BOOL CDictionaryCore::OnTrackColWidthEnd(ROWCOL col, int width) {
  const BOOL done = CXVBaseGridCore::OnTrackColWidthEnd(col, width);
  // A changed width alone makes the dictionary modified, since Save is what stores the widths with
  // the layout.
  m_bClean = 0;
  return done;
}

// Tab runs through a row and on to the next; Shift+Tab runs back. With four columns, Tab in cell
// (3,4) goes to (3,1) and then down to (4,1); if the first step is refused, the second is not
// tried. In the last cell of the last row it goes on to the empty row.
BOOL CDictionaryCore::ProcessKeys(CWnd* wnd, UINT message, WPARAM key, UINT repeat, UINT flags) {
  if (message != GX_WM_KEYDOWN || key != GX_VK_TAB)
    return CXVBaseGridCore::ProcessKeys(wnd, message, key, repeat, flags);
  ROWCOL r = 0, c = 0;
  if (!GetCurrentCell(&r, &c)) return FALSE;
  const ROWCOL lastRow = GetRowCount(), lastCol = GetColCount();
  if (!(flags & GX_KEY_SHIFT)) {
    if (c < lastCol && c == 1) {
      SetCurrentCell(r, 2, GX_SMART);
    } else if (c < lastCol) {
      MoveCurrentCell(GX_RIGHT, 1, TRUE);
    } else if (r < lastRow) {
      if (SetCurrentCell(r, 1, GX_SMART)) MoveCurrentCell(GX_DOWN, 1, TRUE);
    } else {
      GoToEmptyRow();
    }
  } else {
    if (c == 2) {
      SetCurrentCell(r, 1, GX_SMART);
    } else if (c > 2) {
      MoveCurrentCell(GX_LEFT, 1, TRUE);
    } else if (r > 1) {
      if (SetCurrentCell(r, lastCol, GX_SMART)) MoveCurrentCell(GX_UP, 1, TRUE);
    } else {
      SetCurrentCell(lastRow, lastCol, GX_SMART);
    }
  }
  return TRUE;
}

void CDictionaryCore::OnModifyCell(ROWCOL row, ROWCOL col) {
  m_bModified = 1;
  CXVBaseGridCore::OnModifyCell(row, col);
}

// Answers true for whatever it does not judge: a column without a valid UDP slot, a UDP that is
// not a number, an empty text or a cell not edited. False means that the user has already been
// told.
bool CDictionaryCore::JudgeTypedUdpNumber(const CXVColumnDescription* d, CGXControl* control,
                                          const std::string& typed) {
  const sModel* model = GetModel();
  if (!model || !model->udfs || d->GetKind() < 0 || d->GetKind() >= model->udfslots) return true;
  const sUdf& u = model->udfs[d->GetKind()];
  const bool real = u.type == XVUdpDataType::kReal;
  // Only a text typed now: a stored value shown again is as it was stored.
  if ((!real && u.type != XVUdpDataType::kInteger) || typed.empty() || !control ||
      !control->GetModify())
    return true;
  // A number UDP's text is judged by the value rule of its kind, as a
  // script's put and the XML import judge it: a refused one is named in a
  // box and its cell left for the correction, the stored value kept.
  const int places = real ? (u.fmt & 0x7F) : 0;
  double value = 0;
  std::string refusal;
  if (!pm::procdata::JudgeTypedNumber(typed, pm::procdata::kEveryClass,
                                      real ? ZQProperty::kFloatUDPValue : ZQProperty::kIntUDPValue,
                                      places, &value, &refusal)) {
    AfxMessageBox(refusal.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // A kept real is stored as typed; its places only say how it is shown
  // (once the edit ends, as the UDP page shows it).
  return true;
}

BOOL CDictionaryCore::OnEndEditing(ROWCOL row, ROWCOL col) {
  ShowTypedRealRounded(row, col);
  return CXVBaseGridCore::OnEndEditing(row, col);
}

// Judges a cell before it is left and moves its row's record on: kEmpty to kNew when a name is
// typed, kStored to kChanged on an edit. FALSE keeps the user in the cell.
BOOL CDictionaryCore::OnValidateCell(ROWCOL row, ROWCOL col) {
  if (m_bSkipValidation) return TRUE;
  ROWCOL curRow = 0, curCol = 0;
  const bool current = GetCurrentCell(&curRow, &curCol) && curRow == row && curCol == col;
  CGXControl* control = current ? GetCurrentCellControl() : nullptr;
  // Only a cell the user changed makes the dictionary (and its row)
  // changed: a cell merely left asks nothing at the close.
  const bool edited = m_bModified == 1 || (control && control->GetModify());
  if (edited) m_bClean = 0;
  m_bModified = 0;
  // Set while this method itself calls GoToEmptyRow, which validates the current cell again.
  // Without this way out the inner call would repeat the whole check for the same cell.
  if (m_bGuard) return CXVBaseGridCore::OnValidateCell(row, col);
  if (row == 0 || IsRowHidden(row)) return TRUE;
  if (!m_pRows) return FALSE;
  m_pRows->Reset();
  if (!GetWrapper()) return FALSE;
  m_nTargetRow = row;
  m_nTargetCol = col;
  CDictionaryRecord* record = GetRowRecord(row);
  // The text in the control may not have reached the grid yet, so it is preferred for the current
  // cell; other cells give their stored value.
  const std::string typed = control ? control->GetCurrentText() : GetValueRowCol(row, col);
  if (CXVColumnDescription* d = GetColumnDescription(col); d && !d->IsUdpColumn()) {
    CXVBaseStrategy* s = m_strategies.GetStrategy(d->GetKind());
    if (!s) return FALSE;
    if (!s->ValidateCell()) {
      // A blank name is accepted in the empty row, so that the user can leave it without creating
      // anything.
      if (col == 1 && record && record->GetState() == CDictionaryRecord::kEmpty && current &&
          typed.empty())
        return TRUE;
      // Put back after a refusal, so that the next attempt still counts as an edit.
      m_bModified = 1;
      return FALSE;
    }
  } else if (d && !JudgeTypedUdpNumber(d, control, typed)) {
    m_bModified = 1;
    return FALSE;
  }
  if (record) {
    // A name typed in the empty row makes it a new object's row, and another empty row has to
    // follow it. If row 4 was the empty one, it becomes kNew, GoToEmptyRow adds row 5 and moves
    // there, and the current cell is then brought back to (4,1).
    if (record->GetState() == CDictionaryRecord::kEmpty && col == 1 && !typed.empty()) {
      record->SetState(CDictionaryRecord::kNew);
      m_bGuard = 1;
      GoToEmptyRow();
      m_bGuard = 0;
      SetCurrentCell(row, 1, GX_SMART);
    }
    if (edited && record->GetState() == CDictionaryRecord::kStored)
      record->SetState(CDictionaryRecord::kChanged);
  }
  return CXVBaseGridCore::OnValidateCell(row, col);
}

void CDictionaryCore::GoToEmptyRow() {
  // The empty row belongs after the last object, so the remaining batches are read first. When the
  // last row is empty, a batch that reads nothing swaps its record for another and leaves the
  // count unchanged, which ends the loop.
  while (!m_bAllRowsLoaded) {
    const std::size_t before = m_records.size();
    LockUpdate(TRUE);
    LoadNextRows();
    LockUpdate(FALSE);
    Redraw();
    if (m_records.size() == before && !m_bAllRowsLoaded) break;  // the source gave nothing
  }
  const ROWCOL last = GetRowCount();
  const CDictionaryRecord* lastRecord = GetRowRecord(last);
  const bool emptyAtEnd = lastRecord && lastRecord->GetState() == CDictionaryRecord::kEmpty &&
                          GetValueRowCol(last, 1).empty();
  ROWCOL r = 0, c = 0;
  // The cell being left has to pass its check before the move; a refusal keeps the user there.
  if (!GetCurrentCell(&r, &c) || !OnValidateCell(r, c)) return;
  if (emptyAtEnd) {
    SetCurrentCell(last, 1, GX_SMART);
    PrepareRowCells(last, TRUE);
    return;
  }
  SetRowCount(last + 1);
  const ROWCOL row = last + 1;
  auto record = std::make_unique<CDictionaryRecord>(CDictionaryRecord::kEmpty, -1, 1);
  record->SetCellsLoaded(1);
  PrepareRowCells(row, TRUE);
  AppendRecord(std::move(record), row);
  SetCurrentCell(row, 1, GX_SMART);
  ResetUndo();
}

// Takes the current row out of the grid but not out of the model: the row is hidden and its record
// is queued in m_deleted, for Save to apply.
void CDictionaryCore::DeleteCurrentRow() {
  ROWCOL r = 0, c = 0;
  if (!GetCurrentCell(&r, &c) || r == 0) return;
  CDictionaryRecord* record = GetRowRecord(r);
  if (!record) return;
  const int state = record->GetState();
  if (state == CDictionaryRecord::kStored || state == CDictionaryRecord::kChanged) {
    auto* id = dynamic_cast<XVBaseObjectIdProp*>(GetWrapper());
    auto* modify = dynamic_cast<XVBaseModifyObjectProp*>(GetWrapper());
    if (!id || !modify) return;
    // The question is asked only when the wrapper can be put on the object.
    if (id->SetObjectId(static_cast<int>(record->GetId())) && !modify->ConfirmDelete(TRUE)) return;
  }
  // The columns look at the row's cells: a row not painted yet is loaded.
  LoadRowOnDemand(r, false);
  m_nTargetRow = r;
  std::vector<std::pair<ROWCOL, CXVBaseStrategy*>> asked;
  for (ROWCOL col = 1; col <= GetColCount(); ++col) {
    CXVColumnDescription* d = GetColumnDescription(col);
    if (!d || d->IsUdpColumn()) continue;
    m_nTargetCol = col;
    CXVBaseStrategy* s = m_strategies.GetStrategy(d->GetKind());
    if (!s) continue;
    if (!s->OnDeleteRow()) {
      // A later column refused: the earlier ones get back what they gave up
      // (the name its place in the name set).
      for (const auto& [askedCol, strategy] : asked) {
        m_nTargetCol = askedCol;
        strategy->OnRestoreRow();
      }
      return;
    }
    asked.emplace_back(col, s);
  }
  // A new row has no object in the model yet, so its record goes back to kEmpty and is not queued;
  // Save passes over the hidden row.
  if (state == CDictionaryRecord::kNew) {
    record->SetState(CDictionaryRecord::kEmpty);
  } else if (state == CDictionaryRecord::kStored || state == CDictionaryRecord::kChanged) {
    record->SetState(CDictionaryRecord::kDeleted);
    // m_deleted holds plain pointers, so the records have to stay in m_records until Save has gone
    // through them.
    m_deleted.push_back(record);
  }
  if (GetRowCount() > 0 && record->GetState() != CDictionaryRecord::kDeletionApplied) {
    HideRows(r, r);
    m_bClean = 0;
    ResetUndo();
  }
}

// --- services ---

BOOL CDictionaryCore::IsModified() {
  ROWCOL r = 0, c = 0;
  if (GetCurrentCell(&r, &c) && r > 0) {
    const CDictionaryRecord* record = GetRowRecord(r);
    CGXControl* control = GetCurrentCellControl();
    if (record && record->GetState() != CDictionaryRecord::kEmpty && control &&
        control->IsActive() && control->GetModify())
      m_bClean = 0;
  }
  return m_bClean == 0 || m_bModified == 1 ? TRUE : FALSE;
}

// Writes the dictionary into the model: the current cell first, then deletions, changed and new
// rows, and last the column layout. FALSE does not mean that nothing was written: rows that
// succeeded stay saved when another one fails.
BOOL CDictionaryCore::Save() {
  m_bSkipValidation = 0;
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->SetFocus();
  ROWCOL curRow = 0, curCol = 0;
  if (GetCurrentCell(&curRow, &curCol) && curRow > 0 && m_bModified &&
      !OnValidateCell(curRow, curCol))
    return FALSE;
  // The current cell has been checked just above, so the transfer into the grid must not start the
  // check again.
  m_bSkipValidation = 1;
  TransferCurrentCell(TRUE);
  m_bSkipValidation = 0;

  if (!m_pRows) return FALSE;
  m_pRows->Reset();
  XVBaseWrapper* wrapper = GetWrapper();
  if (!wrapper) return FALSE;
  m_bClean = 1;
  auto* id = dynamic_cast<XVBaseObjectIdProp*>(wrapper);
  auto* modify = dynamic_cast<XVBaseModifyObjectProp*>(wrapper);
  auto* udpList = dynamic_cast<XVBaseUdpListProp*>(wrapper);
  if (!id || !modify) return FALSE;
  XVBaseObjectUdpIter* udps = udpList ? udpList->GetUdpIter() : nullptr;
  BulkScope bulk(*this);
  // Whether anything was written into the model: a save that wrote is a
  // change of the model, which its own save and its close then keep.
  bool wrote = false;

  for (CDictionaryRecord* record : m_deleted) {
    if (record->GetState() != CDictionaryRecord::kDeleted) continue;
    // The list is not emptied after a save; this state is what keeps a second Save from deleting
    // the same object again.
    record->SetState(CDictionaryRecord::kDeletionApplied);
    if (record->GetId() < 0 || !id->SetObjectId(static_cast<int>(record->GetId()))) continue;
    wrote = true;
    if (udps) {
      // The values are removed while the object still exists, as the UDP iterator is set on its
      // id.
      udps->ResetForObject(static_cast<int>(record->GetId()));
      while (udps->Next()) udps->DeleteValueIfAny();
    }
    modify->DeleteObject();
  }

  std::vector<CXVMetaProperty> props;
  CXVMetaData::GetPropsForObject(static_cast<XVMetaTypes::MetaType>(m_nKind), props);
  std::vector<std::string> notSaved;
  for (ROWCOL row = 1; row <= GetRowCount(); ++row) {
    CDictionaryRecord* record = GetRowRecord(row);
    // Hidden rows are the deleted ones. A row with unloaded cells has little more than its name in
    // the grid, so storing it would write cells that were not read.
    if (IsRowHidden(row) || !record || !record->GetCellsLoaded()) continue;
    BOOL ok = FALSE;
    if (record->GetState() == CDictionaryRecord::kChanged && record->GetId() >= 0) {
      ok = id->SetObjectId(static_cast<int>(record->GetId()));
    } else if (record->GetState() == CDictionaryRecord::kNew) {
      ok = modify->CreateObject();
      // The record takes the new object's id, so that a later edit of this row changes that object
      // and does not create another.
      if (ok && id->GetObjectId() >= 0) record->SetId(id->GetObjectId());
    } else {
      continue;
    }
    if (!ok) {
      // The row keeps its edits and its state; Save says so.
      notSaved.push_back(GetValueRowCol(row, 1));
      continue;
    }
    // From here on the row is written again only after a further edit.
    record->SetState(CDictionaryRecord::kStored);
    wrote = true;
    m_nTargetRow = row;
    // The cells are stored in the order of the metadata's properties, not of the columns, so
    // dragging a column does not change the order of writing. A property without a column is
    // passed over.
    for (const CXVMetaProperty& p : props) {
      const ROWCOL col = FindColumnOfKind(p.GetMetaType());
      if (!col) continue;
      m_nTargetCol = col;
      if (CXVBaseStrategy* s = m_strategies.GetStrategy(p.GetMetaType())) s->StoreCell();
    }
    StoreUdpCells(udps);
  }

  for (ROWCOL col = 1; col <= GetColCount(); ++col) {
    CXVColumnDescription* d = GetColumnDescription(col);
    if (d && !d->IsHidden()) d->SetWidth(GetColWidth(col));
  }
  m_columns.SaveLayout();
  // With rows left unsaved the dictionary stays modified, so that a close still asks and the next
  // Save tries them again.
  m_bClean = notSaved.empty() ? 1 : 0;
  m_bModified = 0;
  if (!notSaved.empty()) {
    std::string names;
    for (const std::string& n : notSaved) names += (names.empty() ? "" : "\n") + n;
    AfxMessageBox(LoadMsgStr1(pm::dictionaries::kMsgRowsNotSaved, names.c_str()),
                  MB_OK | MB_ICONEXCLAMATION);
  }
  sModel* model = GetModel();
  // A save that changed only column widths does not mark the model as changed.
  if (wrote) dirty_mod(model);
  const int emptyLists = model ? chk_udfs_for_null_lists(model) : 0;
  // A nonzero answer from the UDP list check also makes the result FALSE, even when every row was
  // saved.
  return notSaved.empty() && !emptyLists ? TRUE : FALSE;
}
