#pragma once
// Drawing and the shell do not link each other: what each asks of the other
// is installed here, by the program that links both.
// - Drawing asks the tool cursor, the explorer's selection of a box's activity, the editing code's
//   arrow ends of a refitted box and joined links of a highlighted link, and
//   the report fields dialog of its print dialog.
// - The shell asks drawing's box repaint, refit and unselection, the Edit
//   updates' selection and paste state, and the diagram printer's half of
//   the default printers (the platform's default printer at start-up, its
//   orientation read and written with the settings).
#include <optional>

#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/shell/core/app_settings.h"

namespace pm::program {

// Drawing's feedback in the running program.
class DrawingFeedback final : public pm::drawing::FeedbackHost {
 public:
  // The application's current tool cursor; the arrow before there is one.
  HCURSOR toolCursor() override;
  void stretchBoxArrowEnds(HWND window) override;
  // The joined links take the highlight whatever the mode.
  void hiliteLinkBranches(HWND window, long link, int mode) override;
  void selectActivity(sModel* model, int actid) override;
};

// The diagram half of the default printers, over the half chained behind it
// (the report printer's).
class DiagramPrinterOrientations final : public pm::shell::ChainedPrinterOrientations {
 protected:
  void applyOwn(const pm::shell::PrinterOrientations& o) override;
  void currentOwn(pm::shell::PrinterOrientations& o) override;
};
// The default printers' query: the report half installed before, and the
// platform's default printer taken as the diagram printer.
pm::shell::PrinterOrientations QueryDefaultPrinters();
// The diagram half over what was installed before (a second install chains
// nothing twice).
void InstallDefaultDiagramPrinter();

// Every host above, and the shell's calls into drawing.
void InstallDrawingHosts();

}  // namespace pm::program
