#pragma once
// Find in a result: per column a test compiled from the user's expression
// in the filter language (or a value-change test), evaluated row by row;
// matching cells are marked in the output table, and the search moves
// forward and backward between matching rows with one wrap-around.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/report/core/report.h"

struct KwFilter;

namespace pm::reportnav::resultedit {

using report::CReport;
using report::CReportRow;

// Report-wide find flags.
inline constexpr WORD FIND_FIRST_MODE = 0x0001;
inline constexpr WORD FIND_ALL_MODE = 0x0002;
inline constexpr WORD FIND_ALL_EVALUATED = 0x0004;
inline constexpr WORD FIND_NOT_FOUND = 0x0008;

// The source handed to the filter compiler for an expression on a column
// of the type code: a mode line, a line feed and the expression (a plain
// text search is wrapped as "%text%" in double quotes).
std::string BuildFindFilterText(int columnType, const std::string& expression);
// The same for a report column.
void BuildFindFilterText(const CReport* report, LONG column, const std::string& expression,
                         std::string& text);
// Whether a text expression goes to the compiler as typed (else it is plain words).
bool IsTextExpressionAsTyped(const std::string& expression);

class CFindCriteria;

class CColumnTest {
 public:
  CColumnTest() = default;
  virtual ~CColumnTest();
  CColumnTest(const CColumnTest&) = delete;
  CColumnTest& operator=(const CColumnTest&) = delete;

  // Stores the settings and compiles the expression; a compile error is
  // shown (kind 1, style 1) and fails.
  virtual BOOL Init(CReport* report, LONG column, const char* expression, DWORD flags);
  // Nonzero when the row's cell passes.
  virtual BOOL Test(const CReportRow& row) = 0;

  void SetOwner(CFindCriteria* owner) { owner_ = owner; }
  CFindCriteria* Owner() const { return owner_; }
  const std::string& Expression() const { return expression_; }
  bool HasExpression() const { return hasExpression_; }
  DWORD Flags() const { return flags_; }
  LONG Column() const { return column_; }

 protected:
  // Applies the compiled filter to a value (null: the null value).
  BOOL ApplyFilter(const RtmValue* value);
  // Whether the cells of this column differ from the previous row's.
  virtual BOOL ValueChanged(const CReportRow& row, const CReportRow& previous) = 0;
  // A value-change test's answer (1 or 0), or -1 for a filter test.
  int ValueChangeTest(const CReportRow& row);

  CFindCriteria* owner_ = nullptr;
  std::string expression_;
  bool hasExpression_ = false;
  KwFilter* filter_ = nullptr;
  DWORD flags_ = 0;
  LONG column_ = -1;
};

class CNumberColumnTest : public CColumnTest {
 public:
  BOOL Init(CReport* report, LONG column, const char* expression, DWORD flags) override;
  BOOL Test(const CReportRow& row) override;

 protected:
  BOOL ValueChanged(const CReportRow& row, const CReportRow& previous) override;

 private:
  int type_ = 0;
};

class CStringColumnTest : public CColumnTest {
 public:
  BOOL Test(const CReportRow& row) override;

 protected:
  BOOL ValueChanged(const CReportRow& row, const CReportRow& previous) override;
};

class CDateColumnTest : public CColumnTest {
 public:
  BOOL Test(const CReportRow& row) override;

 protected:
  BOOL ValueChanged(const CReportRow& row, const CReportRow& previous) override;
};

class CFindCriteria {
 public:
  CFindCriteria() = default;
  ~CFindCriteria();
  CFindCriteria(const CFindCriteria&) = delete;
  CFindCriteria& operator=(const CFindCriteria&) = delete;

  // From the settings saved in the report's view.
  BOOL LoadFromReport(CReport* report, LONG* failingColumn);
  // From a "Query Filter" table ("Find Flags", "Find Expression", one row
  // per column): 1 when at least one test was made.
  BOOL Load(CReport* report, WORD flags, HRTM findTable, LONG* failingColumn);
  void Clear();

  void ResetMarks();
  BOOL FindNext(CReportRow& row);
  BOOL FindPrevious(CReportRow& row);
  bool ShowsMatchMarks() const;
  void SetFindAll(bool on);

  BOOL IsHideUnmatchedColumn(LONG column) const;
  BOOL IsCollapseColumn(LONG column) const;
  DWORD GetColumnFindFlags(LONG column) const;
  const char* GetColumnExpression(LONG column) const;

  CColumnTest* GetTest(int index) const;
  LONG GetTestColumn(int index) const;
  int FindTest(LONG column) const;
  int TestCount() const { return static_cast<int>(tests_.size()); }

  static CColumnTest* CreateColumnTest(CReport* report, LONG column, const char* expression,
                                       DWORD flags);

  CReport* Report() const { return report_; }
  WORD Flags() const { return flags_; }
  void SetFlags(WORD flags) { flags_ = flags; }
  WORD HideCount() const { return hideCount_; }
  WORD CollapseCount() const { return collapseCount_; }
  const CReportRow& Position() const { return position_; }
  void SetPosition(const CReportRow& row) { position_ = row; }
  // Whether the last FindNext went past the last row to the first.
  bool LastSearchWrapped() const { return lastWrapped_; }

 private:
  CReport* report_ = nullptr;
  WORD flags_ = 0;
  WORD hideCount_ = 0;
  WORD collapseCount_ = 0;
  CReportRow position_;
  std::vector<CColumnTest*> tests_;
  bool lastWrapped_ = false;
};

// Compiles an expression for the column as a test would; the error text is
// shown (kind 1, style 1) unless it is empty. `error` receives it.
bool CompileColumnExpression(const CReport* report, LONG column, const std::string& expression,
                             std::string* error);

// Fills the results' criteria calls (all but the dialogs) with this find.
void InstallFindCriteria();

}  // namespace pm::reportnav::resultedit
