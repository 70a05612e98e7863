#include "reports/reportnav/report/core/report_parts.h"

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/host_slot.h"

namespace pm::reportnav::report {
namespace {

// Never destroyed: the library's unloading still deletes results.
template <typename Host, typename Default>
HostSlot<Host, Default>& Slot() {
  static auto* slot = new HostSlot<Host, Default>();
  return *slot;
}

}  // namespace

bool FindCriteriaHost::findTests(CReport* report, std::vector<FindTest>& tests) {
  if (report == nullptr || report->FindCriteria() == nullptr) return false;
  const DWORD n = report->GetColumnCount();
  for (DWORD column = 0; column < n; ++column) {
    WORD flags = 0;
    std::string expression;
    if (criteriaTest(report->FindCriteria(), static_cast<LONG>(column), flags, expression))
      tests.push_back(FindTest{static_cast<LONG>(column), flags});
  }
  return true;
}

void FindCriteriaHost::rerunFind(CReport* report) { report->FindFirst(); }

QWORD NoFindCriteria::criteriaPosition(void*) { return kNoLineId; }

HFONT ResultGridHost::columnFont(CReport* report, LONG column) {
  return report != nullptr ? report->GetColumnFont(column) : Graphics().normal;
}

HDC NoResultGrid::measureContext() { return pm::platform::gdi::CreateMeasuringDC(); }

void NoResultGrid::releaseContext(HDC dc) { DeleteDC(dc); }

EditOperationHost* SetEditOperationHost(EditOperationHost* host) {
  return Slot<EditOperationHost, NoEditOperations>().Set(host);
}
EditOperationHost& EditOperations() { return Slot<EditOperationHost, NoEditOperations>().Get(); }

ResultNodeHost* SetResultNodeHost(ResultNodeHost* host) {
  return Slot<ResultNodeHost, NoResultNodes>().Set(host);
}
ResultNodeHost& ResultNodes() { return Slot<ResultNodeHost, NoResultNodes>().Get(); }

ResultFrameHost* SetResultFrameHost(ResultFrameHost* host) {
  return Slot<ResultFrameHost, NoResultFrame>().Set(host);
}
ResultFrameHost& ResultFrame() { return Slot<ResultFrameHost, NoResultFrame>().Get(); }

FindCriteriaHost* SetFindCriteriaHost(FindCriteriaHost* host) {
  return Slot<FindCriteriaHost, NoFindCriteria>().Set(host);
}
FindCriteriaHost& Criteria() { return Slot<FindCriteriaHost, NoFindCriteria>().Get(); }

FindDialogHost* SetFindDialogHost(FindDialogHost* host) {
  return Slot<FindDialogHost, NoFindDialogs>().Set(host);
}
FindDialogHost& FindDialogs() { return Slot<FindDialogHost, NoFindDialogs>().Get(); }

HeadingDialogHost* SetHeadingDialogHost(HeadingDialogHost* host) {
  return Slot<HeadingDialogHost, NoHeadingDialog>().Set(host);
}
HeadingDialogHost& HeadingDialogs() { return Slot<HeadingDialogHost, NoHeadingDialog>().Get(); }

ResultGridHost* SetResultGridHost(ResultGridHost* host) {
  return Slot<ResultGridHost, NoResultGrid>().Set(host);
}
ResultGridHost& ResultGrid() { return Slot<ResultGridHost, NoResultGrid>().Get(); }

void ResetReportPartHosts() {
  SetEditOperationHost(nullptr);
  SetResultNodeHost(nullptr);
  SetResultFrameHost(nullptr);
  SetFindCriteriaHost(nullptr);
  SetFindDialogHost(nullptr);
  SetHeadingDialogHost(nullptr);
  SetResultGridHost(nullptr);
}

}  // namespace pm::reportnav::report
