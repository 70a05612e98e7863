#include "modelstudio/shell/core/model_utils.h"

#include "modelstudio/shell/core/autosave.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_open.h"

namespace pm::shell {
namespace {

ModelUtilCalls g_calls;

// Marks the page shown in the current window as the one being saved.
void MarkSavedPage(sModel* model) {
  for (int i = 0; i < model->ndgrs && model->dgrs; ++i) {
    sDiagr& d = model->dgrs[i];
    if (g_cww && d.ww == g_cww)
      d.inuse |= kDiagCurrent;
    else
      d.inuse &= static_cast<BYTE>(~kDiagCurrent);
  }
}

void UnmarkSavedPage(sModel* model) {
  for (int i = 0; i < model->ndgrs && model->dgrs; ++i)
    model->dgrs[i].inuse &= static_cast<BYTE>(~kDiagCurrent);
}

}  // namespace

void SetModelUtilCalls(const ModelUtilCalls& calls) { g_calls = calls; }
ModelUtilCalls CurrentModelUtilCalls() { return g_calls; }
void ResetModelUtils() { g_calls = {}; }

sModel* get_current_model() { return g_cww ? g_cww->model : nullptr; }

bool IsModelOpen(const sModel* model) {
  for (const sModel* m = gp_modelhead; m; m = m->next)
    if (m == model) return true;
  return false;
}

int save_model(sModel* model, int saveAs) {
  if (!model) return 0;
  MarkSavedPage(model);
  if (model->qnid && g_calls.repositoryModelName) {
    if (char* name = g_calls.repositoryModelName(model)) {
      farzfree(model->name);
      model->name = name;
    }
  }
  int saved = 0;
  if (saveAs || !model->filename || !model->filename[0]) {
    saved = g_calls.saveAsDialog ? g_calls.saveAsDialog(model) : 0;
  } else {
    // The writer replaces the model's file name, so it gets a copy.
    char* copy = pm::procdata::DupText(model->filename);
    saved = pm::procdata::SaveModelFile(model, copy, pm::procdata::kSaveOrdinary, 1);
    farzfree(copy);
  }
  if (!saved) {
    // Nothing reached the disk: the model stays bound to its repository.
    UnmarkSavedPage(model);
    return 0;
  }
  if (model->filename && model->filename[0] && g_calls.addRecentFile)
    g_calls.addRecentFile(model->filename);
  if (model->qnid && g_calls.detachFromRepository) g_calls.detachFromRepository(model);
  UnmarkSavedPage(model);
  RestartAutosaveTimer();
  return 1;
}

BOOL close_model_checked(sModel* model) {
  if (!model) return TRUE;
  if (!IsModelOpen(model)) return TRUE;
  const int answer = g_calls.closeInRepository ? g_calls.closeInRepository(model, 0, 0, 2) : 0;
  if (answer == 2) return FALSE;
  // Only a model that has left the open models is closed; a failed save
  // inside the close leaves it open and unsaved.
  return IsModelOpen(model) ? FALSE : TRUE;
}

}  // namespace pm::shell
