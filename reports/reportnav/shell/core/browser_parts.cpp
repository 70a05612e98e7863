#include "reports/reportnav/shell/core/browser_parts.h"

#include "platform/gdi/printing.h"

namespace pm::reportnav {
namespace {

int NoParameterValue(void*, const char*, void*, int) { return 0; }
int PassEveryLogEntry(void*, const char*, void*, int) { return 1; }

template <class F, class D>
void Default(F& f, D d) {
  if (!f) f = d;
}

BrowserPartCalls WithDefaults(BrowserPartCalls c) {
  Default(c.openFrame, [](HWND) { return false; });
  Default(c.focusFrame, [] {});
  Default(c.addHostReports, [](HRTM) {});
  Default(c.destroyFrame, [] {});
  Default(c.activateFrame, [] {});
  Default(c.clearResultCombo, [] {});
  Default(c.executeNode, [](void*) {});
  Default(c.preTranslate, [](void*) { return 0; });
  Default(c.idle, [](long) { return 0; });
  Default(c.setResultColumnWidth, [](int, int) { return 0; });
  Default(c.resultGridExtent, [] { return SIZE{0, 0}; });
  if (c.queryParameterCallback == nullptr) c.queryParameterCallback = &NoParameterValue;
  Default(c.initResources, [](HWND) {});
  Default(c.freeResources, [] {});
  Default(c.font, [](int) -> HFONT { return nullptr; });
  Default(c.listItemHeight, [] { return 0; });
  Default(c.deleteResults, [] {});
  Default(c.createReportNodes, [](CReportDef*) { return 1; });
  Default(c.createViewNodes, [](CViewDef*) { return 0; });
  Default(c.findReportNode, [](const CReportDef*) -> void* { return nullptr; });
  Default(c.saveArchive, [](const std::string&) {});
  Default(c.saveFolderScript, [](const std::string&) {});
  Default(c.deleteNodeTree, [] {});
  Default(c.runServedReport, [](CReportDef*) -> HRTM { return 0; });
  Default(c.updateServedReport, [](CReportDef*, const char*, HRTM*) { return KWBR_FAILED; });
  Default(c.closeServers, [] {});
  Default(c.destroyBroker, [] {});
  if (c.logFilterCallback == nullptr) c.logFilterCallback = &PassEveryLogEntry;
  Default(c.createExportTargets, [](DWORD) {});
  Default(c.deleteExportTargets, [] {});
  Default(c.hasDefaultPrinter, [] {
    platform::PrinterDefaults printer;
    return platform::CurrentPrintingService()->GetDefaults(printer);
  });
  return c;
}

BrowserPartCalls& Calls() {
  // Never destroyed: the library's unloading still calls the parts.
  static auto* calls = new BrowserPartCalls(WithDefaults({}));
  return *calls;
}

}  // namespace

BrowserPartCalls SetBrowserPartCalls(const BrowserPartCalls& calls) {
  BrowserPartCalls previous = Calls();
  Calls() = WithDefaults(calls);
  return previous;
}

const BrowserPartCalls& Parts() { return Calls(); }

}  // namespace pm::reportnav
