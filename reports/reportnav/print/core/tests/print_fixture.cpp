/*
 * Gives every print test a clean set of process-wide state and builds the small tables, reports,
 * definitions and nodes the tests work on. SetUp clears the stores and hosts, then installs a
 * virtual printer, a scripted message box and a node host that reads the test's own Node structs.
 * TearDown deletes the reports first, then clears the definitions, hosts and table store, and puts
 * the earlier printer back last.
 */
#include "reports/reportnav/print/core/tests/print_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/testing/test_env.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace print_test {

void PrintTest::SetUp() {
  setenv("LC_ALL", "en_US.UTF-8", 1);
  pm::resulttable::ResetForTests();
  pm::reportnav::CMessage::ResetRingForTests();
  pm::reportnav::DeleteAllReportDefs();
  pm::reportnav::ResetBrowserStateForTests();
  pm::reportnav::SetFlatRepositoryCalls({});
  pm::reportnav::ResetBrowserPartHosts();
  SetPrintTargetHost(nullptr);
  SetPrintFrameHost(nullptr);
  SetPrintWindowHost(nullptr);
  pm::platform::VirtualPrinterSetup setup;
  setup.metrics.charWidth = 10;
  printer_ = std::make_shared<pm::platform::VirtualPrinter>(setup);
  // InstallService hands back the printer that was active before; it is kept so that TearDown can
  // restore it.
  previousPrinter_ = pm::platform::InstallService(printer_);
  scopedBox_ = std::make_unique<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>>();
  // The first star unwraps the unique_ptr, the second the ScopedService. box_ owns nothing and is
  // valid only until TearDown resets scopedBox_.
  box_ = &**scopedBox_;
  // The results' nodes are the test's nodes.
  struct Nodes final : pm::reportnav::report::NoResultNodes {
    pm::reportnav::CReportDef* nodeReportDef(void* node) override {
      return static_cast<Node*>(node)->def;
    }
    void* nodeParent(void* node) override { return static_cast<Node*>(node)->parent; }
    std::string nodeName(void* node) override { return static_cast<Node*>(node)->name; }
  };
  // Static, because the host is registered by address and is used long after SetUp returns. It
  // holds no data: each call casts the node it is given, so a report's node must be a Node.
  static Nodes nodes;
  pm::reportnav::report::ResetReportPartHosts();
  pm::reportnav::report::SetResultNodeHost(&nodes);
  const auto folder = pm::test::TempDir() / "data";
  std::filesystem::create_directories(folder);
  pm::reportnav::BrowserApp().SetDataFolder(folder.string());
}

void PrintTest::TearDown() {
  // Runs while the definitions and the table store still exist, since a report is built over both.
  for (CReport* report : reports_) delete report;
  reports_.clear();
  pm::reportnav::DeleteAllReportDefs();
  pm::reportnav::report::ResetReportPartHosts();
  SetPrintTargetHost(nullptr);
  SetPrintFrameHost(nullptr);
  SetPrintWindowHost(nullptr);
  pm::reportnav::CMessage::ResetRingForTests();
  pm::reportnav::ResetBrowserStateForTests();
  pm::resulttable::ResetForTests();
  scopedBox_.reset();
  pm::platform::InstallService(previousPrinter_);
}

std::vector<std::string> PrintTest::Shown() const {
  std::vector<std::string> texts;
  for (const auto& call : box_->Calls()) texts.push_back(call.text);
  return texts;
}

std::string PrintTest::ProfilePath() {
  std::string path;
  pm::reportnav::BuildDataFilePath(pm::reportnav::kProfilesExtension, path);
  return path;
}

HRTM PrintTest::MakeTable(const std::vector<const char*>& columns,
                          const std::vector<std::vector<const char*>>& rows) {
  const HRTM table = rtm_create("Output", 16, static_cast<int>(columns.size()));
  for (const char* name : columns)
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_STRING, name));
  for (const auto& cells : rows) {
    const HRTMROW row = rtm_row_add(table);
    for (size_t c = 0; c < cells.size(); ++c) {
      if (cells[c] == nullptr) {
        // A null pointer gives a null cell, not an empty text: {"a", nullptr} makes one text cell
        // and one null cell.
        rtm_set_null(table, row, static_cast<int>(c));
      } else {
        rtm_row_set(table, row, static_cast<int>(c), RtmValue::Text(cells[c]));
      }
    }
  }
  return table;
}

CReport* PrintTest::MakeReport(HRTM table, Node* node) {
  auto* report = new CReport(node, new CReportRowSet(table));
  // The report joins the browser's open reports too, but reports_ is the list TearDown deletes
  // from.
  pm::reportnav::report::OpenReports().push_back(report);
  reports_.push_back(report);
  return report;
}

CReportDef* PrintTest::MakeDef(const char* path) {
  return new CReportDef(path, "Title", "select 1", "");
}

Node* PrintTest::MakeNode(const std::string& name, Node* parent, CReportDef* def) {
  // Each node has its own allocation, so pointers held by children and reports stay valid while
  // nodes_ grows.
  nodes_.push_back(std::make_unique<Node>(Node{name, parent, def}));
  return nodes_.back().get();
}

}  // namespace print_test
