#include "modelstudio/repository/xv_merge_check.h"

#include <set>
#include <vector>

#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/mb_model.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_free.h"
#include "repository/repobridge/bridge_unit.h"

namespace pm::repository {

namespace {

std::string Key(const pm::procdata::ModelFault& f) { return f.object + "\n" + f.text; }

// The faults of the unit's model read back into records; *read false when
// the unit holds no model of the program's or it cannot be read.
std::vector<pm::procdata::ModelFault> FaultsOf(CQNPersistenceUnit* unit, bool* read) {
  *read = false;
  auto* bridge = dynamic_cast<CGVPersistenceUnit*>(unit);
  MBModel* core = bridge != nullptr ? dynamic_cast<MBModel*>(bridge->GetCoreObject()) : nullptr;
  if (core == nullptr) return {};
  // Reading the records makes the new model current for a while.
  sModel* const current = gp_cm;
  xvModelRestore restore(core);
  restore.SetDefaultCurrencyPlacement(1);
  restore.SetDefaultCurrencySymbol("$");
  restore.SetDefaultCurrencyName("US Dollar");
  const bool ok = restore.RestoreFromCore() == KWTTrue;
  sModel* model = restore.AdoptModel();
  gp_cm = current;
  if (!ok || model == nullptr) {
    if (model != nullptr) free_model(model);
    return {};
  }
  // The segment tables in order, as a model's open leaves them.
  for (int i = 0; model->dgrs != nullptr && i < model->dgrslots; ++i)
    if (DiagSlotInUse(model->dgrs[i])) index_restored_segments(model->dgrs[i]);
  std::vector<pm::procdata::ModelFault> faults = pm::procdata::CheckModel(*model);
  free_model(model);
  gp_cm = current;
  *read = true;
  return faults;
}

}  // namespace

std::string CheckMergedUnit(CQNPersistenceUnit* merged, CQNPersistenceUnit* current) {
  if (dynamic_cast<CGVPersistenceUnit*>(merged) == nullptr) return "";
  bool read = false;
  std::vector<pm::procdata::ModelFault> faults = FaultsOf(merged, &read);
  if (!read) return "The merged model cannot be read back.";
  if (faults.empty()) return "";
  std::set<std::string> held;
  bool currentRead = false;
  for (const pm::procdata::ModelFault& f : FaultsOf(current, &currentRead)) held.insert(Key(f));
  std::vector<pm::procdata::ModelFault> made;
  for (pm::procdata::ModelFault& f : faults)
    if (held.count(Key(f)) == 0) made.push_back(std::move(f));
  return pm::procdata::DescribeModelFaults(made);
}

}  // namespace pm::repository
