#include "modelstudio/drawing/drawing_window_install.h"

#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/shell/activity_explorer.h"

namespace pm::drawing {
namespace {

char* Idef3ActNo(sModel* model, int dgrid, int box) { return mk_idef3_actno(model, box, dgrid); }

}  // namespace

void InstallDrawing() {
  InstallDrawingHooks();
  pm::shell::ActivityExplorerCalls calls = pm::shell::CurrentActivityExplorerCalls();
  calls.idef3ActNo = Idef3ActNo;
  pm::shell::SetActivityExplorerCalls(calls);
  InstallPrintingWindow();
}

}  // namespace pm::drawing
