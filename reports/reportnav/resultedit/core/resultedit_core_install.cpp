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
  // The grid keeps the operation as an untyped pointer and hands it back to the methods below. It
  // has to be converted straight from CEditOperation*, because Of casts it back to exactly that
  // type.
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
    // Apply runs only after ValidateAll has passed. When validation fails the method returns
    // before SetApplied, so the operation keeps the applied state it had before this commit.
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
    // The dialog is opened by the item's control id, not by the column, so the item is looked up
    // first. A column without an item opens nothing.
    if (CEditItem* item = operation->FindItemByColumn(column))
      operation->EditInDialog(item->ControlId());
  }

 private:
  static CEditOperation* Of(void* op) { return static_cast<CEditOperation*>(op); }
};
}  // namespace

namespace {
// The headings' edit operations are the browser's CEditOperation.
class HeadingEditOperations final : public report::EditOperationHost {
 public:
  void* editOperation(CReport* report, WORD number, WORD kind) override {
    return CEditOperation::FindOrCreate(report, number, kind);
  }
  void* editItem(void* op, int sequence, LONG column) override {
    // The sequence is narrowed to a WORD, so it has to stay within 0 to 65535; 65537 would arrive
    // as 1.
    return Op(op)->AddItem(static_cast<WORD>(sequence), column);
  }
  void setItemParameter(void* item, WORD id) override { Item(item)->SetParameterId(id); }
  void addItemOptions(void* item, WORD bits) override { Item(item)->SetFlags(bits); }
  void setItemConstant(void* item, const std::string& text, int type) override {
    Item(item)->SetConstant(text, type);
  }
  void setItemQuery(void* item, const std::string& q) override { Item(item)->SetQuery(q); }
  void setItemDefault(void* item, const std::string& name) override {
    Item(item)->SetSourceName(name);
  }
  void setProcedure(void* op, const std::string& name) override { Op(op)->SetProcedure(name); }
  void setTitle(void* op, const std::string& t) override { Op(op)->SetTitle(t); }
  bool checkEditOperation(void* op) override { return Op(op)->Check(); }
  // The cast comes before the delete so that the destructor of CEditOperation runs; deleting
  // through void* is undefined. The caller must not use the pointer afterwards.
  void deleteEditOperation(void* op) override { delete Op(op); }
  WORD editOperationKind(void* op) override { return Op(op)->Kind(); }
  bool hasPickListItem(void* op, LONG column) override {
    return Op(op)->IsColumnChoiceList(column);
  }

 private:
  static CEditOperation* Op(void* op) { return static_cast<CEditOperation*>(op); }
  static CEditItem* Item(void* item) { return static_cast<CEditItem*>(item); }
};

// The active find's criteria are the browser's CFindCriteria.
class ColumnFindCriteria final : public report::FindCriteriaHost {
 public:
  // Returns null when Load makes no test, so a non-null result holds at least one. The caller owns
  // it and gives it back through deleteCriteria. The null passed as last argument means the
  // failing column is not reported here.
  void* makeCriteria(CReport* report, HRTM settings, WORD flags) override {
    auto* criteria = new CFindCriteria;
    if (!criteria->Load(report, flags, settings, nullptr)) {
      delete criteria;
      return nullptr;
    }
    return criteria;
  }
  void deleteCriteria(void* criteria) override { delete static_cast<CFindCriteria*>(criteria); }
  WORD criteriaFlags(void* criteria) override {
    return criteria != nullptr ? static_cast<CFindCriteria*>(criteria)->Flags() : WORD{0};
  }
  void setCriteriaFlags(void* criteria, WORD flags) override {
    if (criteria != nullptr) static_cast<CFindCriteria*>(criteria)->SetFlags(flags);
  }
  // FindTest turns the column into an index and GetTest turns that into the test. On false, flags
  // and expression are left as the caller set them. The test's DWORD flags are cut to their low 16
  // bits: 0x00010002 would come out as 0x0002.
  bool criteriaTest(void* criteria, LONG column, WORD& flags, std::string& expression) override {
    const auto* c = static_cast<const CFindCriteria*>(criteria);
    const CColumnTest* test = c != nullptr ? c->GetTest(c->FindTest(column)) : nullptr;
    if (test == nullptr) return false;
    flags = static_cast<WORD>(test->Flags());
    expression = test->Expression();
    return true;
  }
  void resetCriteria(void* criteria) override {
    if (criteria != nullptr) static_cast<CFindCriteria*>(criteria)->ResetMarks();
  }
  bool criteriaFindNext(void* criteria, bool& wrapped) override {
    auto* c = static_cast<CFindCriteria*>(criteria);
    CReportRow row;
    const bool found = c != nullptr && c->FindNext(row);
    // Read after FindNext, since it tells about the latest forward search. It is set whether or
    // not a row was found, and is false without criteria. The row itself is not handed out.
    wrapped = c != nullptr && c->LastSearchWrapped();
    return found;
  }
  bool criteriaFindPrevious(void* criteria) override {
    auto* c = static_cast<CFindCriteria*>(criteria);
    CReportRow row;
    return c != nullptr && c->FindPrevious(row);
  }
  QWORD criteriaPosition(void* criteria) override {
    const auto* c = static_cast<const CFindCriteria*>(criteria);
    // This value stays the answer when there are no criteria or their position is not a valid row.
    QWORD id = report::kNoLineId;
    if (c != nullptr && c->Position().IsValid()) c->Position().GetLineId(id);
    return id;
  }
  void setCriteriaPosition(void* criteria, QWORD lineId) override {
    auto* c = static_cast<CFindCriteria*>(criteria);
    if (c == nullptr || c->Report() == nullptr) return;
    // The cursor looks the line id up in the criteria's own report. If the line is not there, an
    // empty row replaces the position, so the earlier position is not kept.
    report::CReportRowCursor row(c->Report(), lineId);
    c->SetPosition(row.IsValid() ? CReportRow(c->Report(), row.Handle(), row.Position())
                                 : CReportRow());
  }
  bool compileColumnTest(CReport* report, LONG column, const char* expression) override {
    // A null expression is passed as empty text, because a std::string must not be built from a
    // null pointer. With a null error argument the compiler's text can be shown but is not
    // returned.
    return CompileColumnExpression(report, column, expression != nullptr ? expression : "",
                                   nullptr);
  }
};
}  // namespace

// The hosts are registered by address, so they are static and outlive this call. Calling again
// registers the same two objects, which lets a test fixture install them anew after clearing the
// grid's host.
void InstallEditOperations() {
  static HeadingEditOperations operations;
  report::SetEditOperationHost(&operations);
  static OperationEditing editing;
  frame::SetGridEditHost(&editing);
}

void InstallFindCriteria() {
  static ColumnFindCriteria criteria;
  report::SetFindCriteriaHost(&criteria);
}

}  // namespace pm::reportnav::resultedit
