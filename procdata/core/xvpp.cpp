#include "procdata/core/xvpp.h"

#include <string>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/load_repairs.h"
#include "procdata/core/model_open.h"

namespace pm::procdata {
namespace {

// Loaded by a program, the model becomes current at the head of the model
// list before the repairs run.
int LinkLoadedModel(sModel* model, short) {
  model->next = gp_modelhead;
  gp_modelhead = model;
  gp_cm = model;
  return 1;
}

}  // namespace
}  // namespace pm::procdata

using namespace pm::procdata;

int xvpp_read_model(const char* path) {
  const short previous_para = g_to_para_flg;
  _sCww* const previous_pww = gp_cww;
  _sCww* const previous_ww = g_cww;
  sModel* const previous_model = gp_cm;
  const int previous_loadflg = g_loadflg;
  if (!path) return 0;
  // open_model takes the quotes off in place.
  std::string name = path;
  LoadSteps steps;
  steps.old_revisions = false;
  steps.prepare = &LinkLoadedModel;
  steps.repairs = &LibraryLoadRepairs;
  sModel* model = LoadModelFile(name.data(), kOpenByProgram, steps);
  if (!model) {
    gp_cww = previous_pww;
    g_cww = previous_ww;
    gp_cm = previous_model;
    g_loadflg = previous_loadflg;
    g_to_para_flg = previous_para;
    return 0;
  }
  g_cww = nullptr;
  gp_cww = nullptr;
  g_loadflg = 0;
  return 1;
}

int xvpp_write_model(sModel* model, const char* path, int mode) {
  if (mode < kSaveOrdinary || mode > kSaveWithoutPacking) return 0;
  return SaveModelFile(model, path, mode, 1);
}
