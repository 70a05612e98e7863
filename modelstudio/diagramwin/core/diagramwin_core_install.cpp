// The editor core's installer: what its deletion hands to the activity move
// of the shell.
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/shell/core/activity_move.h"
#include "procdata/core/globals.h"

namespace pm::diagramwin {

void InstallDeletion() {
  pm::shell::ActivityMoveCalls calls = pm::shell::CurrentActivityMoveCalls();
  if (!calls.cutBox)
    calls.cutBox = &cut_box_silently;
  if (!calls.markSubtreePages)
    calls.markSubtreePages = [](sModel* m, int dgrid) {
      if (m) mark_subtree_pages(m->dgrs, dgrid, m->dgrslots);
    };
  pm::shell::SetActivityMoveCalls(calls);
}

}  // namespace pm::diagramwin
