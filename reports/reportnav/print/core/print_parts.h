#pragma once
// The calls the print engine makes into parts of the browser built apart
// from it: the export targets and the browser frame's preview and help
// contexts. One settable call set;
// members left empty take the defaults noted on each.
#include <functional>
#include <string>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/help_ids.h"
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

// What the print engine asks of the export targets; the export part
// implements it and hands it over when its library loads.
class PrintTargetHost {
 public:
  virtual ~PrintTargetHost() = default;
  // The first registered target of the name.
  virtual CExportTarget* findExportTarget(const std::string& name) = 0;
  // A target's name.
  virtual std::string exportTargetName(CExportTarget* target) = 0;
  // The target's answer to an output event.
  virtual KWBRRC targetEvent(CExportTarget* target, int code, LONG_PTR a, LONG_PTR b,
                             LONG_PTR c) = 0;
  // One table row as its events; a target may take it in one call.
  virtual KWBRRC targetRow(CExportTarget* target, const ExportCell* cells, size_t count) = 0;
  // Whether the target's output depends on a cell's repeat flag (0x2), so
  // that the engine compares each cell with the one above.
  virtual bool targetMarksRepeats(CExportTarget* target) = 0;
};
// No targets: none is found, names are empty, every event fails (3), a row
// goes as its events (SendRowEvents over targetEvent), repeats are marked.
class NoPrintTargets : public PrintTargetHost {
 public:
  CExportTarget* findExportTarget(const std::string&) override { return nullptr; }
  std::string exportTargetName(CExportTarget*) override { return {}; }
  KWBRRC targetEvent(CExportTarget*, int, LONG_PTR, LONG_PTR, LONG_PTR) override { return 3; }
  KWBRRC targetRow(CExportTarget* target, const ExportCell* cells, size_t count) override;
  bool targetMarksRepeats(CExportTarget*) override { return true; }
};

// The browser frame's help-context stack while a print window shows; the
// frame implements it and hands it over when its library loads.
class PrintFrameHost {
 public:
  virtual ~PrintFrameHost() = default;
  virtual void pushHelpContext(HelpId context) = 0;
  virtual void popHelpContext() = 0;
};
// No frame: nothing happens.
class NoPrintFrame : public PrintFrameHost {
 public:
  void pushHelpContext(HelpId) override {}
  void popHelpContext() override {}
};

// The print windows: the frame's print preview, the progress dialog and
// the page set-up sheet; the print dialogs' part implements it and hands it
// over when its library loads.
class PrintWindowHost {
 public:
  virtual ~PrintWindowHost() = default;
  // Closes the frame's print preview when it is the active view.
  virtual void closePreview() = 0;
  // Shows the print preview of a prepared job; false when none is shown.
  virtual bool showPreview(CPrintJob* job) = 0;
  // Runs an interactive output inside the progress dialog, which the job
  // reports its pages and rows to.
  virtual void runWithProgress(CPrintJob* job, const std::function<void()>& run) = 0;
  // The page set-up sheet of a job: 1 OK, 2 Cancel, 3 Print, 4 Print Preview.
  virtual int pageSetup(CWnd* owner, CPrintJob* job) = 0;
};
// No windows: no preview, the run alone, the sheet cancelled (2, nothing
// changed).
class NoPrintWindows : public PrintWindowHost {
 public:
  void closePreview() override {}
  bool showPreview(CPrintJob*) override { return false; }
  void runWithProgress(CPrintJob*, const std::function<void()>& run) override { run(); }
  int pageSetup(CWnd*, CPrintJob*) override { return 2; }
};

// The hosts are not owned; null puts the No... host back. Each answers the
// host it replaces.
PrintTargetHost* SetPrintTargetHost(PrintTargetHost* host);
PrintTargetHost& PrintTargets();
PrintFrameHost* SetPrintFrameHost(PrintFrameHost* host);
PrintFrameHost& PrintFrame();
PrintWindowHost* SetPrintWindowHost(PrintWindowHost* host);
PrintWindowHost& PrintWindows();

}  // namespace pm::reportnav::print
