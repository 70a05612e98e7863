#include "modelstudio/shell/core/file_commands.h"

#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/model_utils.h"
#include "platform/core/services.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_open.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {

// A model made at start-up and never touched: nothing to ask about at close.
bool IsUntouchedNewModel(const sModel* model) {
  if (model->mflags & kModelChanged) return false;
  if (model->ndgrs != 1 || !model->dgrs) return false;
  for (int i = 0; i < model->dgrslots; ++i) {
    const sDiagr& d = model->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    return d.kind == kDiagContext && (!d.page || (d.page->ndabs == 0 && d.page->nlinks == 0));
  }
  return false;
}

const char* Text(const char* s) { return s ? s : ""; }

}  // namespace

int OnFileSave() {
  sModel* model = get_current_model();
  return model ? save_model(model, 0) : 0;
}

int OnFileSaveAs() {
  sModel* model = get_current_model();
  return model ? save_model(model, 1) : 0;
}

void OnFileSaveAll() {
  for (sModel* model = gp_modelhead; model;) {
    sModel* next = model->next;
    if (g_closemodel && IsUntouchedNewModel(model)) {
      model = next;
      continue;
    }
    bool cancelled = false;
    if (model->filename && model->filename[0]) {
      const int answer =
          AfxMessageBox(LoadMsgStr2(kStrSaveModelFile, Text(model->name), model->filename),
                        MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDYES) {
        // The writer replaces the model's file name, so it gets a copy; it
        // reports its own failures and the loop goes on.
        char* copy = pm::procdata::DupText(model->filename);
        pm::procdata::SaveModelFile(model, copy, pm::procdata::kSaveOrdinary, 1);
        farzfree(copy);
      } else if (answer == IDCANCEL) {
        cancelled = true;
      }
    } else {
      ModelFileDialogHost& dialogs = CurrentModelFileDialogHost();
      for (;;) {
        const int answer = AfxMessageBox(LoadMsgStr1(kStrSaveModelNewFile, Text(model->name)),
                                         MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
        if (answer == IDCANCEL) cancelled = true;
        // Without a Save As dialog nothing can save it: asking again would
        // never end.
        if (answer != IDYES || !HasModelFileDialogs() || dialogs.saveAsDialog(model)) break;
      }
    }
    if (cancelled) {
      g_closemodel = 0;
      break;
    }
    model = next;
  }
  restart_autosave_timer();
}

}  // namespace pm::shell
