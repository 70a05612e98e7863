#include "reports/reportnav/print/core/print_parts.h"

namespace pm::reportnav::print {
namespace {
NoPrintTargets g_noTargets;
PrintTargetHost* g_targets = &g_noTargets;
NoPrintFrame g_noFrame;
PrintFrameHost* g_frame = &g_noFrame;
NoPrintWindows g_noWindows;
PrintWindowHost* g_windows = &g_noWindows;

template <typename Host, typename None>
Host* Replace(Host*& kept, Host* host, None& none) {
  Host* previous = kept;
  kept = host ? host : &none;
  return previous;
}
}  // namespace

KWBRRC NoPrintTargets::targetRow(CExportTarget* target, const ExportCell* cells, size_t count) {
  const auto send = [this, target](int code, LONG_PTR a, LONG_PTR b, LONG_PTR c) {
    return targetEvent(target, code, a, b, c);
  };
  return SendRowEvents(send, cells, count);
}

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

PrintTargetHost* SetPrintTargetHost(PrintTargetHost* host) {
  return Replace(g_targets, host, g_noTargets);
}
PrintTargetHost& PrintTargets() { return *g_targets; }
PrintFrameHost* SetPrintFrameHost(PrintFrameHost* host) { return Replace(g_frame, host, g_noFrame); }
PrintFrameHost& PrintFrame() { return *g_frame; }
PrintWindowHost* SetPrintWindowHost(PrintWindowHost* host) {
  return Replace(g_windows, host, g_noWindows);
}
PrintWindowHost& PrintWindows() { return *g_windows; }

}  // namespace pm::reportnav::print
