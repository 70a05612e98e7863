/*
 * Keeps one slot for each of the three hosts the print engine calls: the export targets, the
 * browser frame and the print windows. A slot answers the host that was set, or its No... host
 * when there is none, so callers need no null check on what PrintTargets(), PrintFrame() or
 * PrintWindows() answer. SendRowEvents turns a row of cells into events, and NoPrintTargets uses
 * it to pass a row through targetEvent.
 */
#include "reports/reportnav/print/core/print_parts.h"

#include "platform/core/host_slot.h"

namespace pm::reportnav::print {
namespace {
// Made on first use: parts hand their hosts over while the libraries load.
pm::platform::HostSlot<PrintTargetHost, NoPrintTargets>& Targets() {
  static pm::platform::HostSlot<PrintTargetHost, NoPrintTargets> slot;
  return slot;
}
pm::platform::HostSlot<PrintFrameHost, NoPrintFrame>& Frame() {
  static pm::platform::HostSlot<PrintFrameHost, NoPrintFrame> slot;
  return slot;
}
pm::platform::HostSlot<PrintWindowHost, NoPrintWindows>& Windows() {
  static pm::platform::HostSlot<PrintWindowHost, NoPrintWindows> slot;
  return slot;
}
}  // namespace

KWBRRC NoPrintTargets::targetRow(CExportTarget* target, const ExportCell* cells, size_t count) {
  const auto send = [this, target](int code, LONG_PTR a, LONG_PTR b, LONG_PTR c) {
    // The default targetEvent answers 3, so the row ends at event 14; a derived class that
    // overrides targetEvent alone gets the whole sequence.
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
    // The answers to 22, 23, 21 and 25 are dropped. The pointers lead into the caller's cells,
    // which must stay alive during the call.
    send(22, reinterpret_cast<LONG_PTR>(&cell.value), 0, 0);
    if (cell.text != nullptr && *cell.text != '\0')
      send(23, reinterpret_cast<LONG_PTR>(cell.text), 0, 0);
    send(21, 0, 0, 0);
    if (cell.linked) send(25, cell.linkObject, cell.linkNumber, 0);
  }
  return send(15, 0, 0, 0);
}

PrintTargetHost* SetPrintTargetHost(PrintTargetHost* host) { return Targets().Set(host); }
PrintTargetHost& PrintTargets() { return Targets().Get(); }
PrintFrameHost* SetPrintFrameHost(PrintFrameHost* host) { return Frame().Set(host); }
PrintFrameHost& PrintFrame() { return Frame().Get(); }
PrintWindowHost* SetPrintWindowHost(PrintWindowHost* host) { return Windows().Set(host); }
PrintWindowHost& PrintWindows() { return Windows().Get(); }

}  // namespace pm::reportnav::print
