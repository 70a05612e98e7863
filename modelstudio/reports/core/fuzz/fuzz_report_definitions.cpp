// A stored report definition (any text the settings may hold) split and
// applied to the controls of the diagram object report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/tests/scripted_controls.h"
#include "procdata/core/heap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    pm::procdata::InstallHeapHooks();
    return true;
  }();
  (void)ready;
  const std::string value(reinterpret_cast<const char*>(data), size);
  sRpts entry{};
  if (!rptdef_split(value, &entry)) return 0;
  pm::test::ScriptedControls controls;
  for (int u = 0; u < 6; ++u) controls.rows[pm::reports::kUdpList].push_back({"udp", u, false});
  using namespace pm::reports;
  rptdef_apply(controls, kUdpList, kActReportChoices, 22, kActReportOptionControls, kActReportSpans,
               &entry, 3, 8);
  farzfree(entry.seq);
  farzfree(entry.name);
  farzfree(entry.format);
  return 0;
}
