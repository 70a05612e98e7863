#pragma once
// Edit tests: reports over an orders table whose headings declare edit
// operations, a definition that records its stored-procedure calls, and
// editors whose texts the test sets.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/resultedit/core/edit_operation.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav::resultedit {

class EditTest : public report_test::ReportTest {
 public:
  struct Row {
    LONG number = 0;
    std::string text;
    LONG changed = 0;
  };
  struct Call {
    std::string procedure;
    std::vector<Row> rows;
  };

 protected:
  void SetUp() override;
  void TearDown() override;

  // Columns 0 and 1 are numbers, the others texts; cells as texts.
  CReport* Orders(const std::vector<const char*>& headings,
                  const std::vector<std::vector<const char*>>& rows);
  void StartOnRow(CEditOperation* op, CReport* report, LONG position, LONG column);

  std::unique_ptr<CReportDef> def_;
  // Every node is a node of the test's editable definition.
  struct DefinitionNodes final : report::NoResultNodes {
    CReportDef* def = nullptr;
    CReportDef* nodeReportDef(void*) override { return def; }
  } nodes_;
  std::map<const CEditItem*, std::string> edited_;
  // Editors whose texts are the test's edited ones (no windows otherwise).
  struct EditedTexts : NoEditorWindows {
    explicit EditedTexts(const std::map<const CEditItem*, std::string>& texts) : edited(texts) {}
    bool text(CEditItem* item, std::string& text) override;
    const std::map<const CEditItem*, std::string>& edited;
  };
  EditedTexts editors_{edited_};
  std::vector<Call> calls_;
  int node_ = 0;
  static EditTest* current_;

 public:
  // A recorded call: 1 (success).
  static int Record(const Call& call) {
    if (current_ != nullptr) current_->calls_.push_back(call);
    return 1;
  }
};

}  // namespace pm::reportnav::resultedit
