/*
 * Holds the decisions behind the query editor, the save dialogs, the display options sheet and the
 * icons dialog, without any window code. Questions go out through an AskCall, and the answer 1
 * means go ahead. The two editing classes work in opposite ways. CDisplayOptionsEdit changes its
 * own copy of the column settings, and the report sees them only when Finish applies them.
 * CIconEdits changes the report at once and keeps what it needs to undo that until Commit or
 * Restore.
 */
#include "reports/reportnav/frame/core/edit_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/binio.h"
#include "platform/core/winpath.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav::frame {

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }

// Bytes from 0x80 up do not count, so a title cut at such a character does not end inside a
// multibyte one. The unsigned value is also what isspace and ispunct require.
bool IsCutChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80 && (std::isspace(u) || std::ispunct(u));
}

// Case-insensitive comparison of two names (byte-wise for non-ASCII bytes,
// so a multibyte character is never split).
int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// ---- Query editor ----------------------------------------------------------

std::string SkipLeadingControls(const std::string& text) {
  // A blank is 0x20 and ends the skipping, so only tabs, line breaks and other control characters
  // are dropped and indentation by blanks stays.
  size_t i = 0;
  while (i < text.size() && IsControl(text[i])) ++i;
  return text.substr(i);
}

std::string QueryTitleFromText(const std::string& sql) {
  // The length of "[sys] Repository Get Modified Dependency Relationships"
  // less 5: the longest title the results combo shows whole.
  constexpr size_t kLongest = 50;
  std::string title;
  if (sql.size() <= kLongest) {
    title = sql;
  } else {
    // Looks backwards from 47 to 38 for a blank or punctuation mark to cut at, else cuts at 47.
    // With the three dots the title has at most 50 characters; a blank at 42 gives 42 + 3 = 45.
    size_t cut = 47;
    for (size_t i = 47; i >= 38; --i) {
      if (IsCutChar(sql[i])) {
        cut = i;
        break;
      }
    }
    title = sql.substr(0, cut) + "...";
  }
  for (char& c : title)
    if (IsControl(c)) c = ' ';
  return title;
}

std::string QueryTitleFromPath(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  // Without a separator, or with the last one at the very start, the path itself is the title:
  // "C:\q\sales.sql" gives "sales.sql", while "\sales.sql" stays whole.
  if (slash == std::string::npos || slash == 0) return path;
  return path.substr(slash + 1);
}

bool ReadQueryFile(const std::string& path, std::string& text) {
  std::ifstream in(pm::platform::ResolvePath(path), std::ios::binary);
  if (!in) return false;
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty file counts as a failure. text is assigned only after this test, so the caller's text
  // survives a failed read.
  if (in.bad() || contents.empty()) return false;
  text = std::move(contents);
  return true;
}

bool SaveQueryFile(const std::string& path, const std::string& sql) {
  return pm::platform::AtomicWriteFile(path, sql.data(), sql.size());
}

// ---- "Query Save" dialog ---------------------------------------------------

bool DecideQuerySave(const QuerySaveInput& in, const AskCall& ask, QuerySaveChoice& out) {
  out = QuerySaveChoice{};
  for (size_t i = 0; i < in.folders.size(); ++i) {
    if (in.folders[i] == in.folderText) {
      out.folder = static_cast<int>(i);
      break;
    }
  }
  out.folderChanged = out.folder != in.previousFolder;
  // A typed name is looked up by exact match, including case; otherwise the list selection is used
  // if it is in range. If neither gives an index, the query is treated as new.
  if (in.queryTyped) {
    for (size_t i = 0; i < in.queries.size(); ++i) {
      if (in.queries[i].name == in.queryText) {
        out.query = static_cast<int>(i);
        break;
      }
    }
  } else if (in.selectedQuery >= 0 && in.selectedQuery < static_cast<int>(in.queries.size())) {
    out.query = in.selectedQuery;
  }
  if (out.query >= 0) {
    const QuerySaveEntry& found = in.queries[out.query];
    if (found.system) {
      ask(6126, kMessageNotice, kStyleOk, found.name);
      return false;
    }
    // Asked only when the text already belongs to a saved query and the target is a different one;
    // saving a query over itself raises no question.
    if (in.savedQuery >= 0 && out.query != in.savedQuery &&
        ask(6127, kMessageQuestion, kStyleYesNo, found.name) != 1)
      return false;
  }
  // Comes last, so nobody is asked about an unknown folder after the query itself was refused. out
  // is filled in even when the answer is false.
  if (out.folder < 0 && ask(6128, kMessageQuestion, kStyleYesNo, in.folderText) != 1) return false;
  return true;
}

// ---- Display options sheet -------------------------------------------------

CDisplayOptionsEdit::CDisplayOptionsEdit(CReport* report) : report_(report) {
  const DWORD n = report->GetColumnCount();
  // settings_ goes by column number. The two position arrays are inverses of each other, and the
  // moves below must keep them so.
  settings_.resize(n);
  columnAtPosition_.assign(n, 0);
  positionOfColumn_.assign(n, 0);
  for (DWORD c = 0; c < n; ++c) {
    const LONG column = static_cast<LONG>(c);
    const DWORD position = c < report->Positions().size() ? report->PositionOfColumn(column) : c;
    positionOfColumn_[c] = position;
    if (position < n) columnAtPosition_[position] = c;
    CColumnSettings& s = settings_[c];
    const char* heading = report->GetColumnHeading(column);
    const char* title = report->GetColumnTitle(column);
    s.m_heading = heading != nullptr ? heading : "";
    s.m_title = title != nullptr ? title : "";
    s.m_visible = report->IsColumnVisible(column) != FALSE;
    s.m_popup = report->IsColumnPopup(column) != FALSE;
    s.m_bold = report->IsColumnBold(column) != FALSE;
    s.m_grayed = report->IsColumnGrayed(column) != FALSE;
  }
}

// Visible and popup are alternatives, and 2 on one of them says that the other is set: a popup
// column answers 1 for popup and 2 for visible, a hidden one 0 for both. The position must be
// below ColumnCount().
int CDisplayOptionsEdit::CheckState(UINT option, DWORD position) const {
  const CColumnSettings& s = settings_[columnAtPosition_[position]];
  switch (option) {
    case kOptionVisible:
      return s.m_visible ? 1 : (s.m_popup ? 2 : 0);
    case kOptionPopup:
      return s.m_popup ? 1 : (s.m_visible ? 2 : 0);
    case kOptionBold:
      return s.m_bold ? 1 : 0;
    case kOptionGrayed:
      return s.m_grayed ? 1 : 0;
    default:
      return 0;
  }
}

// Setting or clearing either of visible and popup clears the other, so both are never on after
// this call. An unknown option returns before a relayout is requested.
void CDisplayOptionsEdit::SetCheck(UINT option, DWORD position, bool on) {
  CColumnSettings& s = settings_[columnAtPosition_[position]];
  switch (option) {
    case kOptionVisible:
      s.m_visible = on;
      s.m_popup = false;
      break;
    case kOptionPopup:
      s.m_popup = on;
      s.m_visible = false;
      break;
    case kOptionBold:
      s.m_bold = on;
      break;
    case kOptionGrayed:
      s.m_grayed = on;
      break;
    default:
      return;
  }
  relayout_ = true;
}

bool CDisplayOptionsEdit::MoveUp(DWORD position) {
  // Position 0 has to be refused first, because position - 1 would wrap round in an unsigned type.
  if (position == 0 || position >= ColumnCount()) return false;
  return MoveDown(position - 1);
}

bool CDisplayOptionsEdit::MoveDown(DWORD position) {
  if (position + 1 >= ColumnCount()) return false;
  const DWORD a = columnAtPosition_[position];
  const DWORD b = columnAtPosition_[position + 1];
  std::swap(columnAtPosition_[position], columnAtPosition_[position + 1]);
  // Both arrays change together. If position 1 holds column 4 and position 2 column 0, they end up
  // holding 0 and 4, with column 4 at position 2 and column 0 at position 1.
  std::swap(positionOfColumn_[a], positionOfColumn_[b]);
  relayout_ = true;
  return true;
}

void CDisplayOptionsEdit::SetHeading(DWORD position, const std::string& heading) {
  const LONG column = ColumnAt(position);
  CColumnSettings& s = settings_[column];
  WORD flags = 0;
  const char* title = report_->ParseColumnHeading(heading.c_str(), column, &flags, nullptr, nullptr,
                                                  FALSE, nullptr);
  s.m_title = title != nullptr ? title : heading;
  // Visibility follows the new text alone: a heading without the hidden code makes a hidden column
  // visible again.
  s.m_visible = (flags & report::kHeadHidden) == 0;
  s.m_heading = heading;
  s.m_headingChanged = true;
  relayout_ = true;
}

void CDisplayOptionsEdit::LoadSortFromReport() {
  // Sort edits already made in the sheet win over the report's state.
  if (sortChanged_) return;
  std::vector<std::pair<LONG, LONG>> keys;  // (|key|, signed item)
  for (DWORD c = 0; c < ColumnCount(); ++c) {
    const LONG key = report_->GetColumnSort(static_cast<LONG>(c));
    if (key == 0) continue;
    // The report's key is a 1-based priority, negative for descending, 0 for unsorted. The list
    // holds column + 1 with the same sign, since column 0 could not carry one. Keys -2 on column 0
    // and 1 on column 3 give the list 4, -1.
    const LONG item = static_cast<LONG>(c) + 1;
    keys.emplace_back(std::labs(key), key < 0 ? -item : item);
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  sort_.clear();
  for (const auto& k : keys) sort_.push_back(k.second);
  sortLoaded_ = true;
}

void CDisplayOptionsEdit::InsertSortColumn(LONG column, LONG priority) {
  // priority is 1-based and its sign gives the direction. Places past the end append, and so does
  // 0, which wraps to the largest size_t. Column 2 with priority -1 put into the list 4 gives -3,
  // 4.
  const size_t at = std::min<size_t>(sort_.size(), static_cast<size_t>(std::labs(priority)) - 1);
  sort_.insert(sort_.begin() + static_cast<std::ptrdiff_t>(at),
               priority < 0 ? -(column + 1) : column + 1);
}

// Answers the index of the item before the removed one, 0 if the first was removed, and -1 if the
// list is now empty or the column was not in it.
int CDisplayOptionsEdit::RemoveSortColumn(LONG column) {
  for (size_t i = 0; i < sort_.size(); ++i) {
    if (std::labs(sort_[i]) != column + 1) continue;
    sort_.erase(sort_.begin() + static_cast<std::ptrdiff_t>(i));
    if (sort_.empty()) return -1;
    return i == 0 ? 0 : static_cast<int>(i) - 1;
  }
  return -1;
}

// Answers the place in the same signed form as the report's sort key, so ApplySettings can pass it
// straight on. In the list 4, -1, column 0 gives -2, column 3 gives 1 and column 5 gives 0.
LONG CDisplayOptionsEdit::FindSortColumn(LONG column) const {
  for (size_t i = 0; i < sort_.size(); ++i) {
    if (std::labs(sort_[i]) == column + 1) {
      const LONG place = static_cast<LONG>(i) + 1;
      return sort_[i] < 0 ? -place : place;
    }
  }
  return 0;
}

bool CDisplayOptionsEdit::MoveSortItem(int index, int by) {
  const int other = index + by;
  if (index < 0 || other < 0 || index >= static_cast<int>(sort_.size()) ||
      other >= static_cast<int>(sort_.size()))
    return false;
  std::swap(sort_[index], sort_[other]);
  sortChanged_ = true;
  return true;
}

void CDisplayOptionsEdit::SetSortDirection(int index, bool descending) {
  if (index < 0 || index >= static_cast<int>(sort_.size())) return;
  // An unchanged direction leaves sortChanged_ alone, which spares Finish a needless sort.
  if ((sort_[index] < 0) == descending) return;
  sort_[index] = -sort_[index];
  sortChanged_ = true;
}

void CDisplayOptionsEdit::CheckSortColumn(LONG column, bool on) {
  if (on) {
    // A column already in the list keeps its place and direction; a new one goes last, ascending.
    if (FindSortColumn(column) == 0) InsertSortColumn(column, static_cast<LONG>(sort_.size()) + 1);
  } else {
    RemoveSortColumn(column);
  }
  sortChanged_ = true;
}

void CDisplayOptionsEdit::ApplySettings() {
  report_->SetColumnOrder(positionOfColumn_);
  for (DWORD c = 0; c < ColumnCount(); ++c) {
    const LONG column = static_cast<LONG>(c);
    const CColumnSettings& s = settings_[c];
    report_->SetColumnVisible(column, s.m_visible);
    report_->SetColumnPopup(column, s.m_popup);
    report_->SetColumnBold(column, s.m_bold);
    report_->SetColumnGrayed(column, s.m_grayed);
    // Only edited headings are written, because writing one also drops the column's kept width,
    // which was measured for the old text.
    if (s.m_headingChanged) {
      report_->SetColumnHeading(column, s.m_heading.c_str());
      if (report_->RowSet() != nullptr) report_->RowSet()->UpdateHeadingFlags();
      report_->SetColumnPixelWidth(column, 0);
    }
  }
  if (sortChanged_) {
    for (DWORD c = 0; c < ColumnCount(); ++c)
      report_->SetColumnSort(static_cast<LONG>(c), FindSortColumn(static_cast<LONG>(c)));
  }
}

// The settings must reach the report before ApplySort, which sorts by the keys stored there. A
// relayout outranks a repaint; a changed sort alone needs only the repaint, unless value-change
// marks or display lines are affected. With no change at all the answer is kSheetCancelled.
int CDisplayOptionsEdit::Finish() {
  ApplySettings();
  report_->FreePrintTree();
  if (sortChanged_) {
    report_->ApplySort();
    if (!relayout_) relayout_ = report_->UpdateValueChangeMarks() != FALSE;
    if (!relayout_) {
      if (report_->HasDisplayLines())
        relayout_ = true;
      else
        repaint_ = true;
    }
  }
  return relayout_ ? kSheetRelayout : (repaint_ ? kSheetRepaint : kSheetCancelled);
}

bool HeadingFromEdit(CReport* report, LONG column, const std::string& prefix,
                     const std::string& edit, bool showCodes, std::string& heading) {
  // Without codes the edit field holds only the rest of the heading, so the prefix is put back
  // unparsed. With codes it holds the whole heading, which must parse; on failure heading stays as
  // it was.
  if (!showCodes) {
    heading = prefix + edit;
    return true;
  }
  if (report->ParseColumnHeading(edit.c_str(), column, nullptr, nullptr, nullptr, FALSE, nullptr) ==
      nullptr)
    return false;
  heading = edit;
  return true;
}

// ---- Save-view dialog ------------------------------------------------------

SaveViewTarget FindSaveViewTarget(bool isView, const std::string& ownTitle,
                                  const std::vector<std::string>& names, const std::string& typed,
                                  int& index) {
  index = -1;
  if (isView && CompareNoCase(typed, ownTitle) == 0) return SaveViewTarget::kSame;
  for (size_t i = 0; i < names.size(); ++i) {
    const int order = CompareNoCase(names[i], typed);
    if (order == 0) {
      index = static_cast<int>(i);
      return SaveViewTarget::kReplace;
    }
    // Relies on names being in CompareNoCase order: for "b" among "a", "c", "d" the search ends at
    // "c". index stays -1 unless a name is replaced.
    if (order > 0) break;  // the combo is sorted
  }
  return SaveViewTarget::kNew;
}

bool ViewOutlivesSession(const CReportDef* base) {
  // A new query of the query editor has no named query's row, no report
  // server and no folder path: nothing it could be found again by.
  return base != nullptr &&
         (base->Row() != 0 || base->OwnerServer() != nullptr || !base->Path().empty());
}

bool ConfirmViewReplace(const std::string& comboText, bool hasResults, const AskCall& ask) {
  if (ask(2203, kMessageQuestion, kStyleOkCancel, comboText) != 1) return false;
  if (hasResults && ask(6101, kMessageQuestion, kStyleOkCancel, comboText) != 1) return false;
  return true;
}

// ---- Icons dialog ----------------------------------------------------------

bool IconDragStarts(int dx, int dy) { return std::abs(dx) + std::abs(dy) > 5; }

// The caller owns the copy and must free it with rtm_delete. Columns are added before rows so that
// each new row has its cells, and values are copied with their size so that their full length is
// kept.
HRTM CopyIconValueMap(HRTM map) {
  if (map == 0) return 0;
  const int columns = rtm_get_ncols(map);
  const HRTM copy = rtm_create(rtm_name(map), 5, columns);
  for (int c = 0; c < columns; ++c) rtm_col_add(copy, rtm_col_type(map, c), rtm_col_name(map, c));
  for (HRTMROW row = rtm_nth_row(map, 0); row != 0; row = rtm_row_next(map, row)) {
    const HRTMROW added = rtm_row_add(copy);
    for (int c = 0; c < columns; ++c) {
      if (rtm_is_null(c, row))
        rtm_set_null(copy, added, c);
      else
        rtm_row_set_size(copy, added, c, rtm_row_val(c, row), rtm_row_val_size(c, row));
    }
  }
  return copy;
}

CIconEdits::CIconEdits(CReport* report, MeasureCall measure)
    : report_(report), measure_(std::move(measure)) {}

// Frees the kept copies only. Undoing the icon changes in the report takes a call to Restore
// before this.
CIconEdits::~CIconEdits() {
  for (auto& [column, map] : saved_) rtm_delete(map);
}

bool CIconEdits::Drop(QWORD lineId, LONG column, LONG icon, int style, bool* widthChanged) {
  if (widthChanged != nullptr) *widthChanged = false;
  if (icon < 0 || report_ == nullptr || column < 0 ||
      static_cast<DWORD>(column) >= report_->GetColumnCount())
    return false;
  report::CReportRowCursor cursor(report_, lineId);
  if (!cursor.IsValid() || cursor.IsNull(column)) return false;
  RtmValue value;
  if (!cursor.GetValue(column, value)) return false;
  // Only the first drop on a column records its state, before anything changes, so Restore goes
  // back to the start and not to the previous drop. Icon info 0 means that there is no map to
  // keep.
  if (touched_.find(column) == touched_.end()) {
    const DWORD info = report_->GetColumnIconInfo(column);
    touched_[column] = info;
    if (info != 0) saved_[column] = CopyIconValueMap(report_->GetIconValueMap(column));
  }
  const LONG before = report_->GetColumnPixelWidth(column);
  report_->SetIconForValue(column, icon, value);
  report_->SetColumnIconStyle(column, style);
  const LONG after = measure_ ? measure_(report_, column) : before;
  if (after != before) {
    report_->SetColumnWidth(column, after);
    if (widthChanged != nullptr) *widthChanged = true;
  }
  return true;
}

// Makes the changes final: the undo copies go, and the settings are saved only if some column was
// touched. Clearing both maps lets a later Drop start a new undo state.
void CIconEdits::Commit() {
  for (auto& [column, map] : saved_) rtm_delete(map);
  saved_.clear();
  if (!touched_.empty()) report_->SaveIconSettings();
  touched_.clear();
}

void CIconEdits::Restore(const std::function<void(LONG column, LONG width)>& widthChanged) {
  for (const auto& [column, info] : touched_) {
    const LONG before = report_->GetColumnPixelWidth(column);
    if (info != 0) {
      const auto it = saved_.find(column);
      report_->SetIconValueMap(column, it != saved_.end() ? it->second : 0);
      // The copy now serves the report, so it leaves saved_ without rtm_delete; otherwise the
      // destructor would free a map still in use.
      if (it != saved_.end()) saved_.erase(it);
    }
    // The style is the high word of the recorded info: 0x00030010 gives 3. The width is measured
    // after this, because it depends on the restored icons.
    report_->SetColumnIconStyle(column, static_cast<int>(info >> 16));
    const LONG after = measure_ ? measure_(report_, column) : before;
    if (after != before) {
      report_->SetColumnPixelWidth(column, after);
      if (widthChanged) widthChanged(column, after);
    }
  }
  touched_.clear();
}

}  // namespace pm::reportnav::frame
