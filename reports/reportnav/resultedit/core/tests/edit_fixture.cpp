#include "reports/reportnav/resultedit/core/tests/edit_fixture.h"

#include <cstdlib>

#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"

namespace pm::reportnav::resultedit {

EditTest* EditTest::current_ = nullptr;

namespace {

// The server call is a plain function without access to the fixture, so it goes through the static
// Record. Null numbers and strings leave the defaults of Row, while "Changed" is read without a
// null check and has to be filled in every row.
int RecordCall(LONG_PTR, const char* name, HRTM arguments) {
  EditTest::Call call;
  call.procedure = name != nullptr ? name : "";
  const int strings = rtm_col_index(arguments, "Strings");
  const int numbers = rtm_col_index(arguments, "Numbers");
  const int changed = rtm_col_index(arguments, "Changed");
  for (HRTMROW row = rtm_nth_row(arguments, 0); row != 0; row = rtm_row_next(arguments, row)) {
    EditTest::Row r;
    if (!rtm_is_null(numbers, row)) r.number = rtm_row_val(numbers, row).AsLong();
    if (!rtm_is_null(strings, row)) r.text = rtm_row_val(strings, row).AsText();
    r.changed = rtm_row_val(changed, row).AsLong();
    call.rows.push_back(r);
  }
  return EditTest::Record(call);
}

}  // namespace

void EditTest::SetUp() {
  ReportTest::SetUp();
  current_ = this;
  Browser().flags = KWBR_UNATTENDED;
  InstallEditOperations();
  def_ = std::make_unique<CReportDef>(nullptr, "Orders", "select", "");
  def_->SetEditable(TRUE);
  nodes_.def = def_.get();
  report::SetResultNodeHost(&nodes_);
  FlatRepositoryCalls repo = Repository();
  repo.serverCall = &RecordCall;
  SetFlatRepositoryCalls(repo);
  SetEditorHost(&editors_);
}

// False means the item was not edited. An item edited to empty text still returns true, so the two
// cases stay distinct.
bool EditTest::EditedTexts::text(CEditItem* item, std::string& text) {
  auto it = edited.find(item);
  if (it == edited.end()) return false;
  text = it->second;
  return true;
}

void EditTest::TearDown() {
  // Reports go before the definition, which their node host refers to by plain pointer.
  for (CReport* report : reports_) delete report;
  reports_.clear();
  def_.reset();
  SetEditorHost(nullptr);
  frame::SetGridEditHost(nullptr);
  current_ = nullptr;
  ReportTest::TearDown();
}

CReport* EditTest::Orders(const std::vector<const char*>& headings,
                          const std::vector<std::vector<const char*>>& rows) {
  std::vector<std::pair<int, const char*>> columns;
  for (size_t c = 0; c < headings.size(); ++c)
    columns.emplace_back(c < 2 ? RTM_COL_LONG : RTM_COL_STRING, headings[c]);
  const HRTM table = MakeTable("orders", columns);
  for (const auto& cells : rows) {
    const HRTMROW row = rtm_row_add(table);
    for (size_t c = 0; c < cells.size(); ++c) {
      if (cells[c] == nullptr) continue;
      if (c < 2) {
        rtm_row_set(table, row, static_cast<int>(c), RtmValue::Number(std::atol(cells[c])));
      } else {
        rtm_row_set(table, row, static_cast<int>(c), RtmValue::Text(cells[c]));
      }
    }
  }
  auto* report = new CReport(&node_, new report::CReportRowSet(table));
  report::OpenReports().push_back(report);
  // TearDown deletes the report, so a test must not.
  reports_.push_back(report);
  return report;
}

// Turns the row's position, counted from 0, into the line id that StartEdit expects. A failed
// ASSERT leaves only this helper; the calling test runs on.
void EditTest::StartOnRow(CEditOperation* op, CReport* report, LONG position, LONG column) {
  report::CReportRow row;
  ASSERT_TRUE(report->RowSet()->GetRowAt(position, row));
  QWORD line = 0;
  row.GetLineId(line);
  ASSERT_TRUE(op->StartEdit(line, column));
}

}  // namespace pm::reportnav::resultedit
