// The export targets take their places in the print engine and the
// browser's start and reset when the library loads.
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace pm::reportnav {

void CreateExportTargets(DWORD flags) {
  if (!ExportTargets().empty()) return;
  // The list owns each target from its construction.
  new CHtmlTarget();
  TargetAfterHtml().makeTargetAfterHtml(flags);
  new CDdeTarget();
  new CCsvTarget();
  new CFextelTarget();
  new CBrsFileTarget();
}

namespace {
// The print engine's output goes to the registered targets.
class RegisteredTargets final : public print::PrintTargetHost {
 public:
  CExportTarget* findExportTarget(const std::string& name) override {
    return FindExportTarget(name);
  }
  std::string exportTargetName(CExportTarget* target) override {
    return target != nullptr ? target->Name() : std::string();
  }
  KWBRRC targetEvent(CExportTarget* target, int code, LONG_PTR a, LONG_PTR b, LONG_PTR c) override {
    return target != nullptr ? target->SendEvent(code, a, b, c) : KWBR_FAILED;
  }
  KWBRRC targetRow(CExportTarget* target, const print::ExportCell* cells, size_t count) override {
    return target != nullptr ? target->SendRow(cells, count) : KWBR_FAILED;
  }
  bool targetMarksRepeats(CExportTarget* target) override {
    return target == nullptr || target->MarksRepeats();
  }
};

// The browser makes the built-in targets as it opens and deletes them at reset.
class BuiltInTargets final : public ExportTargetsHost {
 public:
  void createExportTargets(DWORD flags) override { CreateExportTargets(flags); }
  void deleteExportTargets() override { DeleteExportTargets(); }
};
}  // namespace

void InstallExportTargets() {
  static RegisteredTargets targets;
  print::SetPrintTargetHost(&targets);
  static BuiltInTargets builtIn;
  SetExportTargetsHost(&builtIn);
}

}  // namespace pm::reportnav
