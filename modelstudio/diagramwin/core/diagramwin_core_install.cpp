// The editor core's installer: what its deletion hands to the activity move
// of the shell.
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/shell/core/activity_move.h"
#include "procdata/core/globals.h"

namespace pm::diagramwin {
namespace {

// The activity move cuts the source box silently and marks the pages below
// a moved decomposition; a failed paste is taken back by the move itself.
class EditorMoveCut final : public pm::shell::MoveCutHost {
 public:
  void cutBox(sModel* model, int dgrid, int box) override { cut_box_silently(model, dgrid, box); }
  void markSubtreePages(sModel* model, int dgrid) override {
    if (model) mark_subtree_pages(model->dgrs, dgrid, model->dgrslots);
  }
};

}  // namespace

void InstallDeletion() {
  static EditorMoveCut cut;
  pm::shell::SetMoveCutHost(&cut);
}

}  // namespace pm::diagramwin
