/*
 * Holds the one pointer through which the core reaches its window part, with a shared
 * NoDesignerWindows standing in while none is installed.
 */
#include "reports/rptdesigner/core/designer_windows.h"

namespace pm::rptdesigner {

namespace {
DesignerWindowHost*& Installed() {
  static DesignerWindowHost* host = nullptr;
  return host;
}
// Never destroyed: the library's unloading may still end a run.
DesignerWindowHost& Default() {
  static auto* none = new NoDesignerWindows();
  return *none;
}
}  // namespace

DesignerWindowHost::~DesignerWindowHost() = default;

std::unique_ptr<CJXRRunProgressBase> NoDesignerWindows::makeRunProgress() {
  return std::make_unique<CJXRHeadlessProgress>();
}

std::unique_ptr<CJXRErrorsBase> NoDesignerWindows::makeRunErrors() {
  return std::make_unique<CJXRErrorList>();
}

DesignerWindowHost* SetDesignerWindowHost(DesignerWindowHost* host) {
  // Never null, so a caller can keep the answer and pass it back later to restore the former
  // state, even when that was the default host.
  DesignerWindowHost* previous = Installed() != nullptr ? Installed() : &Default();
  Installed() = host;
  return previous;
}

DesignerWindowHost& DesignerWindows() { return Installed() != nullptr ? *Installed() : Default(); }

}  // namespace pm::rptdesigner
