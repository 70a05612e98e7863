#pragma once
// Tests of the print engine: a fresh result-table store, browser state,
// message ring and data folder per test, a virtual printer, a scripted
// message box, folder nodes of the test's own, and helpers that make
// reports over small output tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/gdi/printing.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace print_test {

using namespace pm::reportnav::print;
using pm::reportnav::CReportDef;
using pm::reportnav::report::CReport;
using pm::reportnav::report::CReportRowSet;

// A folder-tree node: its name, parent and the definition of a report node.
struct Node {
  std::string name;
  Node* parent = nullptr;
  CReportDef* def = nullptr;
};

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  pm::platform::VirtualPrinter& Printer() { return *printer_; }
  pm::platform::ScriptedMessageBox& Box() { return *box_; }
  // The texts of the boxes shown so far.
  std::vector<std::string> Shown() const;
  // The profile file's path in the test's data folder.
  static std::string ProfilePath();

  // A table of text columns (names with heading codes) and rows of texts
  // (null: a null cell).
  static HRTM MakeTable(const std::vector<const char*>& columns,
                        const std::vector<std::vector<const char*>>& rows);
  // A report over the table, made from the node (null: none); owned by the test.
  CReport* MakeReport(HRTM table, Node* node = nullptr);
  // A report definition with the path (its key text); owned by the browser list.
  static CReportDef* MakeDef(const char* path);
  // A report node under the parent with its definition.
  Node* MakeNode(const std::string& name, Node* parent, CReportDef* def = nullptr);

  std::shared_ptr<pm::platform::VirtualPrinter> printer_;
  std::shared_ptr<pm::platform::PrintingService> previousPrinter_;
  std::unique_ptr<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> scopedBox_;
  pm::platform::ScriptedMessageBox* box_ = nullptr;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<CReport*> reports_;
};

}  // namespace print_test
