#pragma once
// The calls the print engine makes into parts of the browser built apart
// from it: the export targets and the browser frame's preview and help
// contexts. One settable call set;
// members left empty take the defaults noted on each.
#include <functional>
#include <string>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/shell/core/browser_types.h"

class CWnd;

namespace pm::reportnav {
class CExportTarget;
}

namespace pm::reportnav::print {

class CPrintJob;

// One cell of an exported row: what events 24 (when linked), 20, 22, 23
// (when the text is not empty), 21 and 25 carry.
struct ExportCell {
  LONG flags = 0;
  LONG row = 0;
  LONG column = 0;
  RtmValue value;
  const char* text = nullptr;
  size_t length = 0;  // of text, when there is one
  bool linked = false;
  LONG linkObject = 0, linkNumber = 0;
};

// The events of a table row, one after the other through a target's event
// call: 14, the cells' events, 15. A failing answer to 14, or to a cell's
// 24 or 20, ends the row with that answer; else the answer to 15.
KWBRRC SendRowEvents(
    const std::function<KWBRRC(int code, LONG_PTR a, LONG_PTR b, LONG_PTR c)>& send,
    const ExportCell* cells, size_t count);

struct PrintPartCalls {
  // --- export targets ---------------------------------------------------------
  // The first registered target of the name (default none).
  std::function<CExportTarget*(const std::string& name)> findExportTarget;
  // A target's name (default empty).
  std::function<std::string(CExportTarget* target)> exportTargetName;
  // The target's answer to an output event (default 3, failure).
  std::function<KWBRRC(CExportTarget* target, int code, LONG_PTR a, LONG_PTR b, LONG_PTR c)>
      targetEvent;
  // One table row as its events (default: SendRowEvents over targetEvent);
  // a target may take it in one call.
  std::function<KWBRRC(CExportTarget* target, const ExportCell* cells, size_t count)> targetRow;
  // Whether the target's output depends on a cell's repeat flag (0x2), so
  // that the engine compares each cell with the one above (default true).
  std::function<bool(CExportTarget* target)> targetMarksRepeats;

  // --- browser frame ------------------------------------------------------------
  std::function<void(UINT context)> pushHelpContext;  // default nothing
  std::function<void()> popHelpContext;               // default nothing
  // Closes the frame's print preview when it is the active view (default nothing).
  std::function<void()> closePreview;
  // Shows the print preview of a prepared job; false when none is shown
  // (default false).
  std::function<bool(CPrintJob* job)> showPreview;

  // --- print dialogs --------------------------------------------------------------
  // Runs an interactive output inside the progress dialog, which the job
  // reports its pages and rows to (default: the run alone).
  std::function<void(CPrintJob* job, const std::function<void()>& run)> runWithProgress;
  // The page set-up sheet of a job: 1 OK, 2 Cancel, 3 Print, 4 Print
  // Preview (default 2, nothing changed).
  std::function<int(CWnd* owner, CPrintJob* job)> pageSetup;
};

// Installs the calls and answers the set they replace.
PrintPartCalls SetPrintPartCalls(const PrintPartCalls& calls);
const PrintPartCalls& PrintParts();

}  // namespace pm::reportnav::print
