#include "reports/reportnav/print/core/print_parts.h"

namespace pm::reportnav::print {
namespace {

template <class F, class D>
void Default(F& f, D d) {
  if (!f) f = d;
}

PrintPartCalls& Current();

PrintPartCalls WithDefaults(PrintPartCalls c) {
  Default(c.findExportTarget, [](const std::string&) -> CExportTarget* { return nullptr; });
  Default(c.exportTargetName, [](CExportTarget*) { return std::string(); });
  Default(c.targetEvent,
          [](CExportTarget*, int, LONG_PTR, LONG_PTR, LONG_PTR) -> KWBRRC { return 3; });
  Default(c.targetRow, [](CExportTarget* target, const ExportCell* cells, size_t count) {
    const auto send = [target](int code, LONG_PTR a, LONG_PTR b, LONG_PTR c) {
      return Current().targetEvent(target, code, a, b, c);
    };
    return SendRowEvents(send, cells, count);
  });
  Default(c.targetMarksRepeats, [](CExportTarget*) { return true; });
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

KWBRRC SendRowEvents(const std::function<KWBRRC(int, LONG_PTR, LONG_PTR, LONG_PTR)>& send,
                     const ExportCell* cells, size_t count) {
  if (const KWBRRC r = send(14, 0, 0, 0); r != 0) return r;
  for (size_t i = 0; i < count; ++i) {
    const ExportCell& cell = cells[i];
    if (cell.linked) {
      if (const KWBRRC r = send(24, cell.linkObject, cell.linkNumber, 0); r != 0) return r;
    }
    if (const KWBRRC r = send(20, cell.flags, cell.row, cell.column); r != 0) return r;
    send(22, reinterpret_cast<LONG_PTR>(&cell.value), 0, 0);
    if (cell.text != nullptr && *cell.text != '\0')
      send(23, reinterpret_cast<LONG_PTR>(cell.text), 0, 0);
    send(21, 0, 0, 0);
    if (cell.linked) send(25, cell.linkObject, cell.linkNumber, 0);
  }
  return send(15, 0, 0, 0);
}

PrintPartCalls SetPrintPartCalls(const PrintPartCalls& calls) {
  PrintPartCalls previous = Current();
  Current() = WithDefaults(calls);
  return previous;
}

const PrintPartCalls& PrintParts() { return Current(); }

}  // namespace pm::reportnav::print
