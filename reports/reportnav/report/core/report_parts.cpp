#include "reports/reportnav/report/core/report_parts.h"

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"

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
  Default(c.findTests, [](CReport*, std::vector<FindTest>&) { return false; });
  Default(c.rerunFind, [](CReport*) {});
  Default(c.repaintLine, [](CReport*, QWORD) {});
  Default(c.columnFont, [](CReport*, LONG) -> HFONT { return nullptr; });
  Default(c.measureContext, [] { return pm::platform::gdi::CreateMeasuringDC(); });
  Default(c.releaseContext, [](HDC dc) { DeleteDC(dc); });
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
