#include "reports/reportnav/report/core/report_parts.h"

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::report {
namespace {

template <class F, class D>
void Default(F& f, D d) {
  if (!f) f = d;
}

ReportPartCalls WithDefaults(ReportPartCalls c) {
  Default(c.editOperation, [](CReport*, WORD, WORD) -> void* { return nullptr; });
  Default(c.editItem, [](void*, int, LONG) -> void* { return nullptr; });
  Default(c.setItemParameter, [](void*, WORD) {});
  Default(c.addItemOptions, [](void*, WORD) {});
  Default(c.setItemConstant, [](void*, const std::string&, int) {});
  Default(c.setItemQuery, [](void*, const std::string&) {});
  Default(c.setItemDefault, [](void*, const std::string&) {});
  Default(c.setProcedure, [](void*, const std::string&) {});
  Default(c.setTitle, [](void*, const std::string&) {});
  Default(c.checkEditOperation, [](void*) { return true; });
  Default(c.deleteEditOperation, [](void*) {});
  Default(c.editOperationKind, [](void*) -> WORD { return 0; });
  Default(c.hasPickListItem, [](void*, LONG) { return false; });
  Default(c.nodeReportDef, [](void*) -> CReportDef* { return nullptr; });
  Default(c.nodeIsView, [](void*) { return false; });
  Default(c.nodePath, [](void*) { return std::string(); });
  Default(c.nodeParent, [](void*) -> void* { return nullptr; });
  Default(c.makeViewNode,
          [](CReport*, CViewDef*, const std::string&, void*) -> void* { return nullptr; });
  Default(c.moveOutputNode, [](CReport*, void*) {});
  Default(c.removeOutputNode, [](CReport*) {});
  Default(c.forgetReport, [](CReport*) {});
  Default(c.refreshHistory, [] {});
  // The tests of the report's criteria, read through the criteria calls.
  Default(c.findTests, [](CReport* report, std::vector<FindTest>& tests) {
    if (report == nullptr || report->FindCriteria() == nullptr) return false;
    const ReportPartCalls& parts = ReportParts();
    const DWORD n = report->GetColumnCount();
    for (DWORD column = 0; column < n; ++column) {
      WORD flags = 0;
      std::string expression;
      if (parts.criteriaTest(report->FindCriteria(), static_cast<LONG>(column), flags, expression))
        tests.push_back(FindTest{static_cast<LONG>(column), flags});
    }
    return true;
  });
  Default(c.rerunFind, [](CReport* report) { report->FindFirst(); });
  Default(c.repaintLine, [](CReport*, QWORD) {});
  Default(c.columnFont, [](CReport* report, LONG column) -> HFONT {
    return report != nullptr ? report->GetColumnFont(column) : Graphics().normal;
  });
  Default(c.measureContext, [] { return pm::platform::gdi::CreateMeasuringDC(); });
  Default(c.releaseContext, [](HDC dc) { DeleteDC(dc); });
  Default(c.nodeName, [](void*) { return std::string(); });
  Default(c.nodeSortGroup, [](void*) { return 0; });
  Default(c.makeCriteria, [](CReport*, HRTM, WORD) -> void* { return nullptr; });
  Default(c.deleteCriteria, [](void*) {});
  Default(c.criteriaFlags, [](void*) -> WORD { return 0; });
  Default(c.setCriteriaFlags, [](void*, WORD) {});
  Default(c.criteriaTest, [](void*, LONG, WORD&, std::string&) { return false; });
  Default(c.resetCriteria, [](void*) {});
  Default(c.criteriaFindNext, [](void*, bool& wrapped) {
    wrapped = false;
    return false;
  });
  Default(c.criteriaFindPrevious, [](void*) { return false; });
  Default(c.criteriaPosition, [](void*) { return kNoLineId; });
  Default(c.setCriteriaPosition, [](void*, QWORD) {});
  Default(c.findDialog, [](CReport*, LONG, bool, HWND, void*& criteria) {
    criteria = nullptr;
    return 2;
  });
  Default(c.compileColumnTest, [](CReport*, LONG, const char*) { return false; });
  Default(c.isCurrentReport, [](const CReport*) { return false; });
  Default(c.outputList, []() -> frame::CQueryOutputList* { return nullptr; });
  Default(c.showRow, [](CReport*, QWORD) {});
  Default(c.columnResized, [](CReport*, DWORD, LONG, bool) {});
  Default(c.headingWidthNeeded, [](void*, DWORD) { return 0; });
  Default(c.scrollBarWidth, [] { return 16; });
  Default(c.headingDialog, [](CReport*, LONG, HWND, std::string&) { return false; });
  return c;
}

ReportPartCalls& Calls() {
  static auto* calls = new ReportPartCalls(WithDefaults({}));
  return *calls;
}

}  // namespace

ReportPartCalls SetReportPartCalls(const ReportPartCalls& calls) {
  ReportPartCalls previous = Calls();
  Calls() = WithDefaults(calls);
  return previous;
}

const ReportPartCalls& ReportParts() { return Calls(); }

}  // namespace pm::reportnav::report
