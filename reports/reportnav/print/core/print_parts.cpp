#include "reports/reportnav/print/core/print_parts.h"

namespace pm::reportnav::print {
namespace {

template <class F, class D>
void Default(F& f, D d) {
  if (!f) f = d;
}

PrintPartCalls WithDefaults(PrintPartCalls c) {
  Default(c.findExportTarget, [](const std::string&) -> CExportTarget* { return nullptr; });
  Default(c.exportTargetName, [](CExportTarget*) { return std::string(); });
  Default(c.targetEvent,
          [](CExportTarget*, int, LONG_PTR, LONG_PTR, LONG_PTR) -> KWBRRC { return 3; });
  Default(c.pushHelpContext, [](UINT) {});
  Default(c.popHelpContext, [] {});
  Default(c.closePreview, [] {});
  Default(c.showPreview, [](CPrintJob*) { return false; });
  Default(c.runWithProgress, [](CPrintJob*, const std::function<void()>& run) { run(); });
  Default(c.pageSetup, [](CWnd*, CPrintJob*) { return 2; });
  return c;
}

PrintPartCalls& Current() {
  static auto* calls = new PrintPartCalls(WithDefaults({}));  // used until the process ends
  return *calls;
}

}  // namespace

PrintPartCalls SetPrintPartCalls(const PrintPartCalls& calls) {
  PrintPartCalls previous = Current();
  Current() = WithDefaults(calls);
  return previous;
}

const PrintPartCalls& PrintParts() { return Current(); }

}  // namespace pm::reportnav::print
