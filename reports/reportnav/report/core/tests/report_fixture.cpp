/*
 * Gives each results test its own clean process state and builds the tables and reports it works
 * on. SetUp resets the result-table store, message ring and browser state and then installs Record
 * and UserName, so messages land in a static list and the user is fixed. TearDown deletes the
 * reports and resets the same state again.
 */
#include "reports/reportnav/report/core/tests/report_fixture.h"

#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"

namespace report_test {
namespace {

void Record(const char* text) { ReportTest::Messages().emplace_back(text != nullptr ? text : ""); }
std::string UserName(LONG_PTR) { return "ann"; }

}  // namespace

std::vector<std::string>& ReportTest::Messages() {
  static std::vector<std::string> messages;
  return messages;
}

void ReportTest::SetUp() {
  pm::resulttable::ResetForTests();
  pm::reportnav::CMessage::ResetRingForTests();
  pm::reportnav::ResetBrowserStateForTests();
  // Set after the reset above, which would otherwise undo the flags and the message hook.
  pm::reportnav::Browser().flags = KWBR_UNATTENDED | KWBR_READ_ONLY_RESULTS;
  pm::reportnav::Browser().messageProc = &Record;
  pm::reportnav::FlatRepositoryCalls calls;
  calls.sessionUserName = &UserName;
  pm::reportnav::SetFlatRepositoryCalls(calls);
  ResetReportPartHosts();
  Messages().clear();
}

void ReportTest::TearDown() {
  // The reports go first, while the tables behind their row sets still exist; the store is reset
  // last.
  for (CReport* report : reports_) delete report;
  reports_.clear();
  ResetReportPartHosts();
  pm::reportnav::SetFlatRepositoryCalls({});
  pm::reportnav::CMessage::ResetRingForTests();
  pm::reportnav::ResetBrowserStateForTests();
  pm::resulttable::ResetForTests();
}

HRTM ReportTest::MakeTable(const char* name,
                           const std::vector<std::pair<int, const char*>>& columns) {
  const HRTM table = rtm_create(name, 16, static_cast<int>(columns.size()));
  for (const auto& [type, col] : columns) {
    const int index = rtm_col_add(table, type, col);
    rtm_col_init_null(table, index);
  }
  return table;
}

HRTMROW ReportTest::AddTextRow(HRTM table, const std::vector<const char*>& cells) {
  const HRTMROW row = rtm_row_add(table);
  for (size_t c = 0; c < cells.size(); ++c) {
    // A null pointer makes a null cell, whereas "" makes an empty text. The two differ when
    // sorted.
    if (cells[c] == nullptr) {
      rtm_set_null(table, row, static_cast<int>(c));
    } else {
      rtm_row_set(table, row, static_cast<int>(c), RtmValue::Text(cells[c]));
    }
  }
  return row;
}

CReport* ReportTest::MakeReport(HRTM table) {
  auto* report = new CReport(nullptr, new CReportRowSet(table));
  // Open for the code under test, and in reports_ so that TearDown deletes it; a test must not
  // delete it itself.
  OpenReports().push_back(report);
  reports_.push_back(report);
  return report;
}

}  // namespace report_test
