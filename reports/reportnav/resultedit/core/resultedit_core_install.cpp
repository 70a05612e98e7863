// The edit operations and the find criteria answer the results' calls, and
// the grid edits a cell through the cell's edit operation.
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/resultedit/core/edit_operation.h"
#include "reports/reportnav/resultedit/core/find_criteria.h"

namespace pm::reportnav::resultedit {

namespace {
// The grid edits a cell through the cell's edit operation.
class OperationEditing final : public frame::GridEditHost {
 public:
  void* findOperation(CReport* report, QWORD lineId, LONG column) override {
    return CEditOperation::FindForCell(report, lineId, column);
  }
  bool begin(void* op, QWORD lineId, LONG column) override {
    return Of(op)->StartEdit(lineId, column) != 0;
  }
  void end(void* op) override { Of(op)->EndEdit(); }
  bool hasChanges(void* op) override { return Of(op)->CanApply(); }
  // The operation's items are checked first; the answer is also kept on
  // the operation.
  bool commit(void* op) override {
    CEditOperation* operation = Of(op);
    if (!operation->ValidateAll()) return false;
    const bool ok = operation->Apply() != 0;
    operation->SetApplied(ok);
    return ok;
  }
  std::vector<std::pair<LONG, std::string>> editedTexts(void* op) override {
    return Of(op)->EditedTexts();
  }
  void nextCell(void* op) override { Of(op)->NextField(); }
  void editDialog(void* op, LONG column) override {
    CEditOperation* operation = Of(op);
    if (CEditItem* item = operation->FindItemByColumn(column)) operation->EditInDialog(item->ControlId());
  }

 private:
  static CEditOperation* Of(void* op) { return static_cast<CEditOperation*>(op); }
};
}  // namespace

void InstallEditOperations() {
  report::ReportPartCalls calls = report::ReportParts();
  calls.editOperation = [](CReport* report, WORD number, WORD kind) -> void* {
    return CEditOperation::FindOrCreate(report, number, kind);
  };
  calls.editItem = [](void* op, int sequence, LONG column) -> void* {
    return static_cast<CEditOperation*>(op)->AddItem(static_cast<WORD>(sequence), column);
  };
  calls.setItemParameter = [](void* item, WORD id) { static_cast<CEditItem*>(item)->SetParameterId(id); };
  calls.addItemOptions = [](void* item, WORD bits) { static_cast<CEditItem*>(item)->SetFlags(bits); };
  calls.setItemConstant = [](void* item, const std::string& text, int type) {
    static_cast<CEditItem*>(item)->SetConstant(text, type);
  };
  calls.setItemQuery = [](void* item, const std::string& q) { static_cast<CEditItem*>(item)->SetQuery(q); };
  calls.setItemDefault = [](void* item, const std::string& name) {
    static_cast<CEditItem*>(item)->SetSourceName(name);
  };
  calls.setProcedure = [](void* op, const std::string& name) {
    static_cast<CEditOperation*>(op)->SetProcedure(name);
  };
  calls.setTitle = [](void* op, const std::string& t) { static_cast<CEditOperation*>(op)->SetTitle(t); };
  calls.checkEditOperation = [](void* op) { return static_cast<CEditOperation*>(op)->Check(); };
  calls.deleteEditOperation = [](void* op) { delete static_cast<CEditOperation*>(op); };
  calls.editOperationKind = [](void* op) { return static_cast<CEditOperation*>(op)->Kind(); };
  calls.hasPickListItem = [](void* op, LONG column) {
    return static_cast<CEditOperation*>(op)->IsColumnChoiceList(column);
  };
  report::SetReportPartCalls(calls);

  static OperationEditing editing;
  frame::SetGridEditHost(&editing);
}

void InstallFindCriteria() {
  report::ReportPartCalls calls = report::ReportParts();
  calls.makeCriteria = [](CReport* report, HRTM settings, WORD flags) -> void* {
    auto* criteria = new CFindCriteria;
    if (!criteria->Load(report, flags, settings, nullptr)) {
      delete criteria;
      return nullptr;
    }
    return criteria;
  };
  calls.deleteCriteria = [](void* criteria) { delete static_cast<CFindCriteria*>(criteria); };
  calls.criteriaFlags = [](void* criteria) {
    return criteria != nullptr ? static_cast<CFindCriteria*>(criteria)->Flags() : WORD{0};
  };
  calls.setCriteriaFlags = [](void* criteria, WORD flags) {
    if (criteria != nullptr) static_cast<CFindCriteria*>(criteria)->SetFlags(flags);
  };
  calls.criteriaTest = [](void* criteria, LONG column, WORD& flags, std::string& expression) {
    const auto* c = static_cast<const CFindCriteria*>(criteria);
    const CColumnTest* test = c != nullptr ? c->GetTest(c->FindTest(column)) : nullptr;
    if (test == nullptr) return false;
    flags = static_cast<WORD>(test->Flags());
    expression = test->Expression();
    return true;
  };
  calls.resetCriteria = [](void* criteria) {
    if (criteria != nullptr) static_cast<CFindCriteria*>(criteria)->ResetMarks();
  };
  calls.criteriaFindNext = [](void* criteria, bool& wrapped) {
    auto* c = static_cast<CFindCriteria*>(criteria);
    CReportRow row;
    const bool found = c != nullptr && c->FindNext(row);
    wrapped = c != nullptr && c->LastSearchWrapped();
    return found;
  };
  calls.criteriaFindPrevious = [](void* criteria) {
    auto* c = static_cast<CFindCriteria*>(criteria);
    CReportRow row;
    return c != nullptr && c->FindPrevious(row);
  };
  calls.criteriaPosition = [](void* criteria) -> QWORD {
    const auto* c = static_cast<const CFindCriteria*>(criteria);
    QWORD id = report::kNoLineId;
    if (c != nullptr && c->Position().IsValid()) c->Position().GetLineId(id);
    return id;
  };
  calls.setCriteriaPosition = [](void* criteria, QWORD lineId) {
    auto* c = static_cast<CFindCriteria*>(criteria);
    if (c == nullptr || c->Report() == nullptr) return;
    report::CReportRowCursor row(c->Report(), lineId);
    c->SetPosition(row.IsValid() ? CReportRow(c->Report(), row.Handle(), row.Position())
                                 : CReportRow());
  };
  calls.compileColumnTest = [](CReport* report, LONG column, const char* expression) {
    return CompileColumnExpression(report, column, expression != nullptr ? expression : "",
                                   nullptr);
  };
  report::SetReportPartCalls(calls);
}


}  // namespace pm::reportnav::resultedit
