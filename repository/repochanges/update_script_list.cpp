// The rows of a displayed update script.
#include "repository/repochanges/update_script_list.h"

#include "repository/repochanges/user_filters.h"

#include "repository/repochanges/change_filters.h"
#include "repository/repochanges/change_support.h"
#include "repository/repochanges/update_app.h"

using pm::repochanges::Layer;
using pm::repochanges::Record;
using namespace pm::repochanges;  // the kIds... names of the string table
namespace col = pm::repochanges;

namespace {
// Turns the display records of an update script into ordered, filtered and selectable rows, alone
// or lined up with a partner list. BuildOrder arranges and counts the records, then Rebuild gives
// rows to those that IsVisible lets through, so a new order shows only after Rebuild. m_rows,
// m_selected and m_rowMap describe the same rows and must change together; with a partner, both
// lists keep equally many rows. Toggling and searching leave marks in the records themselves, not
// in the rows. Cell reads those record properties and answers 0 for a null record.
DWORD Cell(Record r, int column) { return r != nullptr ? Layer().getProp(r, column) : 0; }
}  // namespace

void CUpdateScript::Attach(CPtrList* displays, CQNUpdateScript* script) {
  m_pDisplays = displays;
  m_pScript = script;
}

// The partner cell holds a handle, not a pointer, so it goes through the layer; handle 0 means the
// record is unpaired.
Record CUpdateScript::PartnerOf(Record r) const {
  const DWORD h = Cell(r, col::kPartner);
  return h != 0 ? Layer().recordOfHandle(h) : nullptr;
}

// m_nVisible is left alone here because it counts rows, which Rebuild and InsertRecord keep.
void CUpdateScript::ResetCounts() {
  m_nOperations = m_nCreates = m_nDeletes = m_nUpdates = m_nGraphical = m_nTopLevel = 0;
  m_nCancelled = m_nExecutable = m_nConflicts = 0;
}

// BuildOrder calls this once for each entry it puts in m_order, so the totals cover filtered-out
// records too.
void CUpdateScript::Count(Record r) {
  const DWORD op = Cell(r, col::kOperation);
  if (op != 0) ++m_nOperations;
  if (op == 1) ++m_nCreates;
  if (op == 2) ++m_nDeletes;
  if (op == 3) {
    ++m_nUpdates;
    const DWORD converse = Cell(r, col::kConverse);
    // The converse update, when there is one, decides whether the change is graphical. Such a
    // record counts in both m_nUpdates and m_nGraphical; RowText picks 'G' or 'U' by the same
    // test.
    if (Layer().isInternal(converse != 0 ? converse : Cell(r, col::kUpdate))) ++m_nGraphical;
  }
  if (Cell(r, col::kTopLevel) != 0) ++m_nTopLevel;
  if (Cell(r, col::kStatus) != 0)
    ++m_nCancelled;
  else
    ++m_nExecutable;
  if (Cell(r, col::kPartner) != 0) ++m_nConflicts;
}

// The display order is kept here rather than in the records' order cell:
// that cell is 32 bits wide and cannot hold a record's address.
std::vector<Record> CUpdateScript::TreeOrder(CPtrList* displays) {
  // Walks with an explicit stack instead of recursion, and fills m_depth on the way. BuildOrder
  // clears m_depth first, since entries are only added or overwritten here.
  std::vector<Record> order;
  std::unordered_set<Record> placed;
  std::vector<std::pair<Record, int>> stack;
  auto walk = [&](Record top) {
    stack.assign(1, {top, 0});
    while (!stack.empty()) {
      auto [r, depth] = stack.back();
      stack.pop_back();
      // A record under two parents can be on the stack twice before it is placed; the second copy
      // is dropped here, so it keeps the place and depth of the first visit.
      if (!placed.insert(r).second) continue;
      order.push_back(r);
      m_depth[r] = depth;
      std::vector<Record> children;
      for (int n = 0;; ++n) {
        Record c = Layer().childRecord(displays, r, n);
        if (c == nullptr) break;
        if (placed.count(c) == 0) children.push_back(c);
      }
      // Pushed last to first so that the first child is popped first. With A over B and C, and B
      // over D, the order is A, B, D, C with depths 0, 1, 2, 1.
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        stack.push_back({*it, depth + 1});
    }
  };
  pm::repochanges::ForEachRecord(displays, [&](Record r) {
    if (Cell(r, col::kParents) == 0) walk(r);
  });
  // Records whose parents have no line of their own, in list order.
  pm::repochanges::ForEachRecord(displays, [&](Record r) {
    // A record reached this way starts at depth 0 although its parent cell is not 0.
    if (placed.count(r) == 0) walk(r);
  });
  return order;
}

int CUpdateScript::Depth(Record record) const {
  auto it = m_depth.find(record);
  return it != m_depth.end() ? it->second : 0;
}

void CUpdateScript::BuildOrder() {
  m_order.clear();
  m_depth.clear();
  ResetCounts();
  if (m_pPartner == nullptr) {
    for (Record r : TreeOrder(m_pDisplays)) {
      m_order.push_back(r);
      Count(r);
    }
    return;
  }
  // The partner's order is rebuilt from here as well, so one call on the driving list serves both.
  CUpdateScript& other = *m_pPartner;
  other.m_order.clear();
  other.m_depth.clear();
  other.ResetCounts();
  const std::vector<Record> mine = TreeOrder(m_pDisplays);
  const std::vector<Record> theirs = other.TreeOrder(other.m_pDisplays);
  std::vector<char> conflicting;
  bool group = false;
  for (Record r : mine) {
    // Only a record without parents is asked about conflicts; the records after it take over its
    // answer, which keeps a whole tree in one group. This relies on TreeOrder putting children
    // right behind their parent.
    if (Cell(r, col::kParents) == 0) group = Layer().isInConflict(Cell(r, col::kUpdate));
    conflicting.push_back(group ? 1 : 0);
    if (!group) continue;
    m_order.push_back(r);
    Count(r);
    // The partner's record is added in the same step, so paired records come in the same sequence
    // in both orders.
    if (Record p = PartnerOf(r)) {
      other.m_order.push_back(p);
      other.Count(p);
    }
  }
  // Unpaired records of the partner follow its paired ones, and this list's groups without a
  // conflict come last in its own order.
  for (Record r : theirs) {
    if (Cell(r, col::kPartner) != 0) continue;
    other.m_order.push_back(r);
    other.Count(r);
  }
  for (size_t i = 0; i < mine.size(); ++i) {
    if (conflicting[i] == 0) {
      m_order.push_back(mine[i]);
      Count(mine[i]);
    }
  }
}

// An active search comes first: a match is shown even if the filters would hide it, and a record
// that does not match reaches the filters only when the search does not hide unmatched rows.
bool CUpdateScript::IsVisible(Record record) const {
  if (record == nullptr) return false;
  if (m_pSearch != nullptr && m_pSearch->m_bSearchActive) {
    if (m_pSearch->Matches(const_cast<CUpdateScript*>(this), record)) return true;
    if (m_pSearch->HidesUnmatched()) return false;
  }
  if (m_pFilters == nullptr) return true;
  QNOChangeRecordDisplayI* d = Layer().asDisplay(record);
  if (m_pFilters->Passes(d)) return true;
  // Under an opened row the details filter gives way.
  return OpenedUnder(record) && m_pFilters->PassesAllBut(d, pm::repochanges::kFilterDetails);
}

bool CUpdateScript::OpenedUnder(Record record) const {
  for (int n = 0;; ++n) {
    Record p = Layer().parentRecord(m_pDisplays, record, n);
    if (p == nullptr) return false;
    // Rebuild calls this while it is still filling m_rowMap, so a parent counts only if its row
    // was added earlier. The parent-first display order provides that.
    if (m_expanded.count(p) != 0 && RowOf(p) >= 0) return true;
  }
}

bool CUpdateScript::HasChildren(Record record) const {
  return record != nullptr && Layer().childRecord(m_pDisplays, record, 0) != nullptr;
}

// Only the set of opened records changes here; the rows follow at the next Rebuild.
bool CUpdateScript::SetExpanded(Record record, bool open) {
  if (record == nullptr || !HasChildren(record) || IsExpanded(record) == open) return false;
  if (open)
    m_expanded.insert(record);
  else
    m_expanded.erase(record);
  return true;
}

void CUpdateScript::Rebuild() {
  m_rows.clear();
  m_rowMap.clear();
  m_nVisible = 0;
  if (m_pPartner != nullptr) {
    m_pPartner->m_rows.clear();
    m_pPartner->m_rowMap.clear();
    m_pPartner->m_nVisible = 0;
  }
  // Empty rows are not entered in m_rowMap and not counted as visible, so RowOf never finds one
  // and m_nVisible can be less than RowCount.
  auto add = [](CUpdateScript& list, Record r) {
    if (r != nullptr) {
      list.m_rowMap[r] = static_cast<int>(list.m_rows.size());
      ++list.m_nVisible;
    }
    list.m_rows.push_back(r);
  };
  m_rows.reserve(m_order.size());
  for (Record r : m_order) {
    if (!IsVisible(r)) continue;
    add(*this, r);
    // The partner gets a row for each row here, empty when the record is unpaired, and its own
    // filters are not asked. If A pairs with P, B has no partner and Q stands only on the other
    // side, the rows become A, B, empty against P, empty, Q.
    if (m_pPartner != nullptr) add(*m_pPartner, PartnerOf(r));
  }
  if (m_pPartner != nullptr) {
    // The partner's records that no row of this list brought along, each
    // against an empty row here.
    for (Record r : m_pPartner->m_order) {
      if (m_pPartner->m_rowMap.count(r) != 0 || !m_pPartner->IsVisible(r)) continue;
      add(*m_pPartner, r);
      add(*this, nullptr);
    }
  }
  // Old row numbers mean nothing after a rebuild, so both selections are dropped. This happens
  // before Changed, whose callbacks may already read the selection.
  m_selected.assign(m_rows.size(), 0);
  if (m_pPartner != nullptr) m_pPartner->m_selected.assign(m_pPartner->m_rows.size(), 0);
  m_bSelectionToggleable = false;
  Changed();
  if (m_pPartner != nullptr) m_pPartner->Changed();
}

void CUpdateScript::Changed() {
  if (m_onRowsChanged) m_onRowsChanged();
}

Record CUpdateScript::RowRecord(int row) const {
  return row >= 0 && row < RowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
}

int CUpdateScript::RowOf(Record record) const {
  auto it = m_rowMap.find(record);
  return it != m_rowMap.end() ? it->second : -1;
}

bool CUpdateScript::HasHiddenChildren(Record record) const {
  if (record == nullptr) return false;
  for (int n = 0;; ++n) {
    Record child = Layer().childRecord(m_pDisplays, record, n);
    if (child == nullptr) return false;
    if (RowOf(child) < 0) return true;
  }
}

// The first test that applies decides the message, so the order matters: a referenced record below
// the top level reports the reference, not its level. Read-only comes before everything and gives
// no message.
int CUpdateScript::ToggleCheck(Record r) const {
  if (m_bReadOnly) return -1;
  if (Cell(r, col::kReferenced) != 0) return kIdsReferencedCreate;
  if (Layer().isBlockedBySecurity(Cell(r, col::kUpdate))) return kIdsCancelledForSecurity;
  if (Cell(r, col::kTopLevel) == 0) return kIdsToggleTopLevel;
  if (Cell(r, col::kOperation) == 2 && Cell(r, col::kParents) != 0) return kIdsCausedDelete;
  if (m_bPairMode && Cell(r, col::kPartner) == 0) return kIdsNotPaired;
  if (Cell(r, col::kOperation) == 0) return kIdsExplanationOnly;
  return 0;
}

bool CUpdateScript::MarkRow(int row) {
  Record r = RowRecord(row);
  if (r == nullptr) return false;
  const int check = ToggleCheck(r);
  if (check == 0) {
    // Sets a mark only; the record's status is not changed here.
    Layer().setProp(r, col::kToggleMark, 1);
    return true;
  }
  // In a selection of several rows, a row below the top level need not be refused: the nearest
  // top-level row above it is looked up. If that row is selected, this one succeeds without a mark
  // of its own; if there is none, this row is marked itself.
  if (SelectedRows().size() > 1 && Cell(r, col::kTopLevel) == 0) {
    int above = -1;
    for (int i = row - 1; i >= 0; --i) {
      Record a = RowRecord(i);
      if (a != nullptr && Cell(a, col::kTopLevel) != 0) {
        above = i;
        break;
      }
    }
    if (above >= 0 && IsSelected(above)) return true;  // its top-level row carries it
    if (above < 0) {
      Layer().setProp(r, col::kToggleMark, 1);
      return true;
    }
  }
  if (check > 0 && m_warn) m_warn(static_cast<unsigned>(check));
  return false;
}

// Stops at the first refused row, so at most one warning appears; marks already set on earlier
// rows stay.
bool CUpdateScript::ToggleSelection() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return false;
  for (int row : rows)
    if (!MarkRow(row)) return false;
  return true;
}

void CUpdateScript::MarkAll(MarkKind kind) {
  for (Record r : m_rows) {
    // Rows that cannot be toggled are passed over without a warning, unlike in MarkRow. Status 2
    // is reached by kToggleAll alone.
    if (r == nullptr || Cell(r, col::kTopLevel) == 0 || ToggleCheck(r) != 0) continue;
    const DWORD status = Cell(r, col::kStatus);
    if (kind == kToggleAll || (kind == kCancelAll && status == 0) ||
        (kind == kRetainAll && status == 1))
      Layer().setProp(r, col::kToggleMark, 1);
  }
}

void CUpdateScript::RecountStatus() {
  m_nCancelled = m_nExecutable = 0;
  // Goes over the whole display list rather than m_order, and touches just these two counts.
  pm::repochanges::ForEachRecord(m_pDisplays, [&](Record r) {
    if (Cell(r, col::kStatus) != 0)
      ++m_nCancelled;
    else
      ++m_nExecutable;
  });
}

bool CUpdateScript::IsSelected(int row) const {
  return row >= 0 && row < static_cast<int>(m_selected.size()) &&
         m_selected[static_cast<size_t>(row)] != 0;
}

// Changes the flag only. Callers finish with ApplySelectionRules, which updates the partner and
// the toggleable state and tells the listeners.
void CUpdateScript::Select(int row, bool on) {
  if (row < 0 || row >= static_cast<int>(m_selected.size())) return;
  m_selected[static_cast<size_t>(row)] = on ? 1 : 0;
}

void CUpdateScript::ClearSelection() { m_selected.assign(m_rows.size(), 0); }

void CUpdateScript::SelectAlone(int row) {
  ClearSelection();
  Select(row, true);
  ApplySelectionRules();
}

std::vector<int> CUpdateScript::SelectedRows() const {
  std::vector<int> rows;
  for (size_t i = 0; i < m_selected.size(); ++i)
    if (m_selected[i] != 0) rows.push_back(static_cast<int>(i));
  return rows;
}

void CUpdateScript::ApplySelectionRules() {
  const std::vector<int> rows = SelectedRows();
  // Only a single selected row is mirrored; with none or several the partner keeps its selection.
  // The partner's callback is called directly, since its own ApplySelectionRules could start
  // mirroring back.
  if (rows.size() == 1 && m_pPartner != nullptr) {
    m_pPartner->ClearSelection();
    if (m_pPartner->RowRecord(rows[0]) != nullptr) m_pPartner->Select(rows[0], true);
    m_pPartner->m_bSelectionToggleable = false;
    if (m_pPartner->m_onSelectionChanged) m_pPartner->m_onSelectionChanged();
  }
  // One empty or refused row makes the whole selection not toggleable, and so does an empty
  // selection.
  bool toggleable = !rows.empty();
  for (int row : rows) {
    Record r = RowRecord(row);
    if (r == nullptr || ToggleCheck(r) != 0) {
      toggleable = false;
      break;
    }
  }
  m_bSelectionToggleable = toggleable;
  if (m_onSelectionChanged) m_onSelectionChanged();
}

std::string CUpdateScript::RowText(int row) const {
  Record r = RowRecord(row);
  if (r == nullptr) return "\t";
  char letter = ' ';
  const DWORD status = Cell(r, col::kStatus);
  const DWORD op = Cell(r, col::kOperation);
  // Status goes before operation: a create with status 1 shows 'X', not 'C'.
  if (status == 1)
    letter = 'X';
  else if (status == 2)
    letter = '/';
  else if (op == 1)
    letter = 'C';
  else if (op == 2)
    letter = 'D';
  else if (op == 3) {
    const DWORD converse = Cell(r, col::kConverse);
    letter = Layer().isInternal(converse != 0 ? converse : Cell(r, col::kUpdate)) ? 'G' : 'U';
  }
  std::string text(1, letter);
  text += '\t';
  std::string description = Layer().description(r);
  // The limit applies before markup and line breaks are removed, so the resulting text can be
  // shorter than 512.
  if (description.size() > 512) description.resize(512);
  text += pm::repochanges::PlainText(pm::repochanges::StripLineBreaks(description));
  return text;
}

// --- search ----------------------------------------------------------------

bool CUpdateScript::IsFound(Record record) const {
  return record != nullptr && Cell(record, col::kFound) != 0;
}

Record CUpdateScript::FindNextMatch(bool* hidden) {
  if (hidden != nullptr) *hidden = false;
  const long count = static_cast<long>(m_order.size());
  for (long i = m_nSearchPos + 1; i < count; ++i) {
    Record r = m_order[static_cast<size_t>(i)];
    // With matches at positions 1 and 3, the calls answer 1, 3, null, and then 1, 3, null again
    // from the found marks without asking the search.
    const bool take = m_bWrapped ? IsFound(r) : m_pSearch != nullptr && m_pSearch->Matches(this, r);
    if (!take) continue;
    Layer().setProp(r, col::kFound, 1);
    m_nFoundRow = RowOf(r);
    if (hidden != nullptr) *hidden = m_nFoundRow < 0;
    m_nSearchPos = i;
    return r;
  }
  m_nSearchPos = -1;
  m_bWrapped = true;
  return nullptr;
}

// Starts after the last match taken, so the whole order is covered only when m_nSearchPos is -1,
// as after ClearFound. It ends with the wrapped flag set, so a following ShowNextMatch begins at
// the first marked record.
Record CUpdateScript::FindAllMatches(bool* anyHidden) {
  if (anyHidden != nullptr) *anyHidden = false;
  Record first = nullptr;
  // Each call moves on in the display order, so this ends after one pass.
  for (bool hidden = false; Record r = FindNextMatch(&hidden);) {
    if (first == nullptr) first = r;
    if (hidden && anyHidden != nullptr) *anyHidden = true;
  }
  return first;
}

void CUpdateScript::ClearFound() {
  // Clears marks through the display list, which also reaches records that are not in the display
  // order.
  pm::repochanges::ForEachRecord(m_pDisplays, [](Record r) {
    if (Layer().getProp(r, col::kFound) != 0) Layer().setProp(r, col::kFound, 0);
  });
  m_nSearchPos = -1;
  m_bWrapped = false;
  m_nFoundRow = -1;
  ClearSelection();
}

// Adds to the present selection; empty rows are never found and stay unselected.
void CUpdateScript::SelectFound() {
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (IsFound(m_rows[i])) m_selected[i] = 1;
  ApplySelectionRules();
}

int CUpdateScript::InsertRecord(Record record) {
  const int shown = RowOf(record);
  // A null record has no entry in m_rowMap, so -1 comes back for it.
  if (record == nullptr || shown >= 0) return shown;
  // Stays at the end when no later record of the order has a row. With order A, B, C, D and rows
  // A, D, inserting C gives row 1 and moves D to 2.
  size_t at = m_rows.size();
  bool seen = false;
  for (Record r : m_order) {
    if (r == record) {
      seen = true;
      continue;
    }
    if (seen && RowOf(r) >= 0) {
      at = static_cast<size_t>(RowOf(r));
      break;
    }
  }
  m_rows.insert(m_rows.begin() + static_cast<long>(at), record);
  m_selected.insert(m_selected.begin() + static_cast<long>(at), 0);
  ++m_nVisible;
  // Rows at or below the insertion point move down by one before the new record is entered, or its
  // own number would be shifted too.
  for (auto& [r, row] : m_rowMap)
    if (row >= static_cast<int>(at)) ++row;
  m_rowMap[record] = static_cast<int>(at);
  if (m_pPartner != nullptr) {
    // The partner keeps its rows aligned with an empty row.
    m_pPartner->m_rows.insert(m_pPartner->m_rows.begin() + static_cast<long>(at), nullptr);
    m_pPartner->m_selected.insert(m_pPartner->m_selected.begin() + static_cast<long>(at), 0);
    for (auto& [r, row] : m_pPartner->m_rowMap)
      if (row >= static_cast<int>(at)) ++row;
    m_pPartner->Changed();
  }
  Changed();
  return static_cast<int>(at);
}

bool CUpdateScript::ShowNextMatch() {
  if (m_pSearch == nullptr || !m_pSearch->m_bSearchActive) return false;
  ClearSelection();
  bool hidden = false;
  Record r = FindNextMatch(&hidden);
  if (r == nullptr) {
    // At the end the selection is already cleared, so the listeners still have to be told.
    ApplySelectionRules();
    return false;
  }
  // A hidden match needs its row before anything can scroll to it or select it; FindNextMatch left
  // m_nFoundRow at -1 in that case.
  int row = hidden ? InsertRecord(r) : RowOf(r);
  m_nFoundRow = row;
  if (m_onScrollTo) m_onScrollTo(row);
  Select(row, true);
  ApplySelectionRules();
  return true;
}
