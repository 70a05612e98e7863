#include "modelstudio/repository/xv_merge_check.h"

#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/mb_model.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_free.h"
#include "repository/repobridge/bridge_unit.h"

namespace pm::repository {

std::string CheckMergedUnit(CQNPersistenceUnit* unit) {
  auto* bridge = dynamic_cast<CGVPersistenceUnit*>(unit);
  MBModel* core = bridge != nullptr ? dynamic_cast<MBModel*>(bridge->GetCoreObject()) : nullptr;
  if (core == nullptr) return "";
  // Reading the records makes the new model current for a while.
  sModel* const current = gp_cm;
  xvModelRestore restore(core);
  restore.SetDefaultCurrencyPlacement(1);
  restore.SetDefaultCurrencySymbol("$");
  restore.SetDefaultCurrencyName("US Dollar");
  const bool read = restore.RestoreFromCore() == KWTTrue;
  sModel* model = restore.AdoptModel();
  gp_cm = current;
  if (!read || model == nullptr) {
    if (model != nullptr) free_model(model);
    return "The merged model cannot be read back.";
  }
  // The segment tables in order, as a model's open leaves them.
  for (int i = 0; model->dgrs != nullptr && i < model->dgrslots; ++i)
    if (DiagSlotInUse(model->dgrs[i])) index_restored_segments(model->dgrs[i]);
  const std::string text = pm::procdata::DescribeModelFaults(pm::procdata::CheckModel(*model));
  free_model(model);
  gp_cm = current;
  return text;
}

}  // namespace pm::repository
