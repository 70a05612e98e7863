#pragma once
// The rules behind the browser's editing windows, apart from the windows:
// the query editor's titles and local files, the choices of its "Query
// Save" dialog, the display options sheet's working copy of a result's
// settings, the save-view name check and the icons dialog's drops with
// their restore on Cancel.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::frame {

using report::CReport;

// Asks a question with the string number, kind, button style and the text
// of its "%s"; answers 1 for OK or Yes, 2 Cancel, 3 No.
using AskCall = std::function<WORD(UINT id, int kind, int style, const std::string& argument)>;

// ---- Query editor ----------------------------------------------------------

// The text without its leading control characters (below a space).
std::string SkipLeadingControls(const std::string& text);
// The title of an ad hoc query: the text itself up to 50 characters, else
// its head cut at the last blank or punctuation at 38..47 (47 without one)
// and "..."; control characters become spaces.
std::string QueryTitleFromText(const std::string& sql);
// The title of a query from a local file: the name after the last path
// separator, the whole path when there is none or it is the first character.
std::string QueryTitleFromPath(const std::string& path);
// Reads a local ".sql" file whole; false (and `text` unchanged) when it
// cannot be opened or is empty.
bool ReadQueryFile(const std::string& path, std::string& text);
// Writes the SQL text (no terminator) through a temporary file that is
// synced and renamed over the old one; a failure leaves the old file whole.
bool SaveQueryFile(const std::string& path, const std::string& sql);

// ---- "Query Save" dialog ---------------------------------------------------

struct QuerySaveEntry {
  std::string name;
  bool system = false;  // a system query of the repository
};

struct QuerySaveInput {
  std::vector<std::string> folders;  // the folder combo's items
  int previousFolder = -1;           // the saved node's folder, -1 for none
  std::string folderText;
  std::vector<QuerySaveEntry> queries;  // the query combo's items
  std::string queryText;
  bool queryTyped = false;  // typed since the last selection
  int selectedQuery = -1;
  int savedQuery = -1;  // the saved node's own query, -1 for a new one
};

struct QuerySaveChoice {
  int folder = -1;  // the found folder, -1: create `folderText`
  bool folderChanged = false;
  int query = -1;  // the found query, -1: a new definition
};

// Finds folder and query and asks 6126, 6127 and 6128;
// false when the dialog stays open.
bool DecideQuerySave(const QuerySaveInput& in, const AskCall& ask, QuerySaveChoice& out);

// ---- Display options sheet -------------------------------------------------

inline constexpr UINT kOptionVisible = 2299;
inline constexpr UINT kOptionPopup = 6091;
inline constexpr UINT kOptionBold = 2300;
inline constexpr UINT kOptionGrayed = 2301;

struct CColumnSettings {
  std::string m_title;
  std::string m_heading;
  bool m_headingChanged = false;
  bool m_visible = false;
  bool m_popup = false;
  bool m_bold = false;
  bool m_grayed = false;
};

// Result codes of the sheet.
inline constexpr int kSheetCancelled = 2;
inline constexpr int kSheetRepaint = 3;
inline constexpr int kSheetRelayout = 4;

// The sheet's copy of a result's settings; written into the report only
// by Apply (OK).
class CDisplayOptionsEdit {
 public:
  explicit CDisplayOptionsEdit(CReport* report);

  CReport* Report() const { return report_; }
  DWORD ColumnCount() const { return static_cast<DWORD>(settings_.size()); }
  LONG ColumnAt(DWORD position) const { return static_cast<LONG>(columnAtPosition_[position]); }
  const CColumnSettings& Settings(LONG column) const { return settings_[column]; }
  const std::vector<DWORD>& PositionOfColumn() const { return positionOfColumn_; }

  // Column page. The check of the column at the position under the option:
  // 0 unchecked, 1 checked, 2 the third state.
  int CheckState(UINT option, DWORD position) const;
  void SetCheck(UINT option, DWORD position, bool on);
  // Swaps the column at the position with its neighbour; false at an end.
  bool MoveUp(DWORD position);
  bool MoveDown(DWORD position);
  // A new raw heading from the heading dialog: the title and the hidden code.
  void SetHeading(DWORD position, const std::string& heading);

  // Sort page: items are column + 1, negative for descending.
  const std::vector<LONG>& SortItems() const { return sort_; }
  void LoadSortFromReport();
  void InsertSortColumn(LONG column, LONG priority);
  // Removes the column's item; the index to select, -1 for none.
  int RemoveSortColumn(LONG column);
  LONG FindSortColumn(LONG column) const;
  bool MoveSortItem(int index, int by);  // swaps with index + by
  void SetSortDirection(int index, bool descending);
  void CheckSortColumn(LONG column, bool on);
  bool SortChanged() const { return sortChanged_; }

  // Writes the settings into the report.
  void ApplySettings();
  // OK: applies, re-sorts when the sort changed and answers the result code.
  int Finish();

 private:
  CReport* report_;
  std::vector<CColumnSettings> settings_;
  std::vector<DWORD> columnAtPosition_;
  std::vector<DWORD> positionOfColumn_;
  std::vector<LONG> sort_;
  bool sortLoaded_ = false;
  bool sortChanged_ = false;
  bool repaint_ = false;
  bool relayout_ = false;
};

// The heading dialog's OK: the raw heading from the prefix and edit text;
// false when codes are shown and they do not parse.
bool HeadingFromEdit(CReport* report, LONG column, const std::string& prefix,
                     const std::string& edit, bool showCodes, std::string& heading);

// ---- Save-view dialog ------------------------------------------------------

enum class SaveViewTarget { kSame, kReplace, kNew };

// Which view a typed name saves to: the result's own view (kSame), another
// view of the report (kReplace with its index in `names`, sorted as the
// combo), or a new one. Names compare without regard to case.
SaveViewTarget FindSaveViewTarget(bool isView, const std::string& ownTitle,
                                  const std::vector<std::string>& names, const std::string& typed,
                                  int& index);
// The notice after a view of a new query was saved: the query is not kept
// between sessions, so neither is its view ("View '%s' is kept only ...").
inline constexpr UINT kStrViewNotKept = 6464;
// Whether a view saved on the base report can be found again when the
// browser next opens: not on a new query that was never saved.
bool ViewOutlivesSession(const CReportDef* base);

// The questions before replacing a view (2203, then 6101 when it has
// results); false when one was cancelled.
bool ConfirmViewReplace(const std::string& comboText, bool hasResults, const AskCall& ask);

// ---- Icons dialog ----------------------------------------------------------

// A drag of an icon starts once the pointer moved more than 5 pixels
// (horizontal plus vertical distance).
bool IconDragStarts(int dx, int dy);

// The drops of one icons dialog and what the touched columns had before.
class CIconEdits {
 public:
  // Measures the column's width (pixels) for the report.
  using MeasureCall = std::function<LONG(CReport* report, LONG column)>;
  CIconEdits(CReport* report, MeasureCall measure);
  ~CIconEdits();
  CIconEdits(const CIconEdits&) = delete;
  CIconEdits& operator=(const CIconEdits&) = delete;

  // Gives the cell at the line id the icon; false without a row or for a
  // null cell. `widthChanged` tells whether the column's width changed.
  bool Drop(QWORD lineId, LONG column, LONG icon, int style, bool* widthChanged = nullptr);
  bool Touched() const { return !touched_.empty(); }
  // OK: drops the remembered maps and writes the icon settings into the view.
  void Commit();
  // Cancel: the touched columns get their maps, styles and widths back; the
  // callback hears of every width that changed.
  void Restore(const std::function<void(LONG column, LONG width)>& widthChanged);

 private:
  CReport* report_;
  MeasureCall measure_;
  std::map<LONG, DWORD> touched_;
  std::map<LONG, HRTM> saved_;
};

// A copy of an icon value map (null for none).
HRTM CopyIconValueMap(HRTM map);

}  // namespace pm::reportnav::frame
