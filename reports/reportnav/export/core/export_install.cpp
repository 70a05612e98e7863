// The export targets take their places in the print engine and the
// browser's start and reset when the library loads.
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace pm::reportnav {

namespace {
std::function<void(DWORD)>& AfterHtml() {
  static std::function<void(DWORD)> make;
  return make;
}
}  // namespace

void SetTargetAfterHtml(std::function<void(DWORD flags)> make) { AfterHtml() = std::move(make); }

void CreateExportTargets(DWORD flags) {
  if (!ExportTargets().empty()) return;
  // The list owns each target from its construction.
  new CHtmlTarget();
  if (AfterHtml()) AfterHtml()(flags);
  new CDdeTarget();
  new CCsvTarget();
  new CFextelTarget();
  new CBrsFileTarget();
}

void InstallExportTargets() {
  print::PrintPartCalls print = print::PrintParts();
  print.findExportTarget = [](const std::string& name) { return FindExportTarget(name); };
  print.exportTargetName = [](CExportTarget* target) {
    return target != nullptr ? target->Name() : std::string();
  };
  print.targetEvent = [](CExportTarget* target, int code, LONG_PTR a, LONG_PTR b,
                         LONG_PTR c) -> KWBRRC {
    return target != nullptr ? target->SendEvent(code, a, b, c) : KWBR_FAILED;
  };
  print.targetRow = [](CExportTarget* target, const print::ExportCell* cells,
                       size_t count) -> KWBRRC {
    return target != nullptr ? target->SendRow(cells, count) : KWBR_FAILED;
  };
  print.targetMarksRepeats = [](CExportTarget* target) {
    return target == nullptr || target->MarksRepeats();
  };
  print::SetPrintPartCalls(print);
  BrowserPartCalls parts = Parts();
  parts.createExportTargets = &CreateExportTargets;
  parts.deleteExportTargets = &DeleteExportTargets;
  SetBrowserPartCalls(parts);
}

namespace {
struct ExportPart {
  ExportPart() { InstallExportTargets(); }
};
[[maybe_unused]] const ExportPart g_exportPart;
}  // namespace

}  // namespace pm::reportnav
