/*
 * Connects the report code with parts of the browser through replaceable hosts. Each Set function
 * and the accessor after it share one SharedHostSlot, so both must name the same host and default
 * types. An accessor reads the slot at the time of the call; a reference kept from it still names
 * the old host after a later Set. The slots own nothing, so a host must be taken out before it is
 * destroyed. The other bodies are host methods that work on a report, a font or a device context.
 */
#include "reports/reportnav/report/core/report_parts.h"

#include "platform/core/host_slot.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::report {

// Asks criteriaTest once per report column, so an implementation need not supply this list itself.
// True with an empty list means there is a find but no column has a test; false means no report or
// no find.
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

// Line id 0 would be read as display position 0, so having no position needs its own value.
QWORD NoFindCriteria::criteriaPosition(void*) { return kNoLineId; }

// Without a report the shared normal font answers.
HFONT ResultGridHost::columnFont(CReport* report, LONG column) {
  return report != nullptr ? report->GetColumnFont(column) : Graphics().normal;
}

HDC NoResultGrid::measureContext() { return pm::platform::gdi::CreateMeasuringDC(); }

// Pairs with measureContext above: a context must go back to the same host that made it.
void NoResultGrid::releaseContext(HDC dc) { DeleteDC(dc); }

EditOperationHost* SetEditOperationHost(EditOperationHost* host) {
  return pm::platform::SharedHostSlot<EditOperationHost, NoEditOperations>().Set(host);
}
EditOperationHost& EditOperations() {
  return pm::platform::SharedHostSlot<EditOperationHost, NoEditOperations>().Get();
}

ResultNodeHost* SetResultNodeHost(ResultNodeHost* host) {
  return pm::platform::SharedHostSlot<ResultNodeHost, NoResultNodes>().Set(host);
}
ResultNodeHost& ResultNodes() {
  return pm::platform::SharedHostSlot<ResultNodeHost, NoResultNodes>().Get();
}

ResultFrameHost* SetResultFrameHost(ResultFrameHost* host) {
  return pm::platform::SharedHostSlot<ResultFrameHost, NoResultFrame>().Set(host);
}
ResultFrameHost& ResultFrame() {
  return pm::platform::SharedHostSlot<ResultFrameHost, NoResultFrame>().Get();
}

FindCriteriaHost* SetFindCriteriaHost(FindCriteriaHost* host) {
  return pm::platform::SharedHostSlot<FindCriteriaHost, NoFindCriteria>().Set(host);
}
FindCriteriaHost& Criteria() {
  return pm::platform::SharedHostSlot<FindCriteriaHost, NoFindCriteria>().Get();
}

FindDialogHost* SetFindDialogHost(FindDialogHost* host) {
  return pm::platform::SharedHostSlot<FindDialogHost, NoFindDialogs>().Set(host);
}
FindDialogHost& FindDialogs() {
  return pm::platform::SharedHostSlot<FindDialogHost, NoFindDialogs>().Get();
}

HeadingDialogHost* SetHeadingDialogHost(HeadingDialogHost* host) {
  return pm::platform::SharedHostSlot<HeadingDialogHost, NoHeadingDialog>().Set(host);
}
HeadingDialogHost& HeadingDialogs() {
  return pm::platform::SharedHostSlot<HeadingDialogHost, NoHeadingDialog>().Get();
}

ResultGridHost* SetResultGridHost(ResultGridHost* host) {
  return pm::platform::SharedHostSlot<ResultGridHost, NoResultGrid>().Set(host);
}
ResultGridHost& ResultGrid() {
  return pm::platform::SharedHostSlot<ResultGridHost, NoResultGrid>().Get();
}

// The hosts that the setters answer are dropped here, not deleted; their owners still have to free
// them.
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
