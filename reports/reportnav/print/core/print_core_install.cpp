// An output node's printing, preview and print-job deletion go to the
// print engine.
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/print/core/node_printing.h"

namespace pm::reportnav::print {

void InstallNodePrinting() {
  FolderFrameCalls calls = FolderFrame();
  calls.print = &PrintNode;
  calls.preview = &PreviewNode;
  calls.deletePrintJob = &DeleteNodePrintJob;
  SetFolderFrameCalls(calls);
}

}  // namespace pm::reportnav::print
