// An output node's printing, preview and print-job deletion go to the
// print engine.
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/print/core/node_printing.h"

namespace pm::reportnav::print {

namespace {
class PrintEngine final : public NodePrintHost {
 public:
  int print(CBrowseNode* node) override { return PrintNode(node); }
  int preview(CBrowseNode* node) override { return PreviewNode(node); }
  void deletePrintJob(void* job) override { DeleteNodePrintJob(job); }
};
}  // namespace

void InstallNodePrinting() {
  static PrintEngine engine;
  SetNodePrintHost(&engine);
}

}  // namespace pm::reportnav::print
