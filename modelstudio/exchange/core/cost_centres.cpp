/*
 * Manages the model's cost centre table and computes activity costs and durations from it. Cost
 * records in the activities refer to a centre by its table index, so deleting a centre or moving
 * it in the table also has to visit those records. The calc functions check the activity, then let
 * a Rollup walk down the decompositions, where a child's figures count times its frequency and an
 * activity that does not roll up gives its own. The two classes at the end pass their calls on to
 * these free functions.
 */
#include "modelstudio/exchange/core/cost_centres.h"

#include <memory>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "platform/core/services.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "uiresources/string_ids.h"

namespace pm::exchange {
namespace {

constexpr int kCcentGrowth = 10;

// Checks the table and the range, not whether the record is in use.
bool ValidActivity(const sModel* m, int a) { return m && m->acts && a >= 0 && a < m->actslots; }

// The figures of one activity: its cost for a cost centre (or all of them)
// and its duration.
struct Figures {
  double cost = 0;
  double duration = 0;
};

// A negative ccent sums the cost records, so costs of 10 and 5 give 15; otherwise the first record
// of that centre decides and the search stops. A missing cost array also resets the count to 0,
// which writes to the model during a mere calculation.
Figures OwnFigures(sModel* m, int activity, int ccent) {
  sActiv& a = m->acts[activity];
  Figures f;
  f.duration = a.aval0;
  if (!a.costs) {
    a.ncosts = 0;
    return f;
  }
  for (int i = 0; i < a.ncosts; ++i) {
    if (ccent < 0) {
      f.cost += a.costs[i].cost;
    } else if (a.costs[i].ccent == ccent) {
      f.cost = a.costs[i].cost;
      break;
    }
  }
  return f;
}

// The override bit makes an activity count with its own figures, except while g_inrptfn and
// g_leafflg are both non-zero: then it rolls up regardless.
bool RollsUp(const sActiv& a) {
  return (a.inuse & kActInuseOverrideCosts) == 0 || (g_inrptfn != 0 && g_leafflg != 0);
}

// One roll-up: the activities on the path from the top call down.
class Rollup {
 public:
  // An index passed in stays the caller's; one built here lives in own_ and goes with the Rollup.
  Rollup(sModel* model, CActidToDgridIdx* index) : m_(model), index_(index) {
    if (!index_) {
      own_ = std::make_unique<CActidToDgridIdx>(model);
      index_ = own_.get();
    }
  }

  // Works depth first. Children that cost 10 at frequency 2 and 5 at frequency 1 give 25. The
  // frequency of the activity asked for is left out here; calc_act_total_cost applies it at the
  // top.
  Figures Of(int activity, int ccent) {
    const sActiv& a = m_->acts[activity];
    // The test covers the current path, not all activities visited, so one that is shown in two
    // separate branches counts in both.
    if (!RollsUp(a) || OnPath(activity)) return OwnFigures(m_, activity, ccent);
    const int dgrid = index_->GetDgridFromActid(activity);
    if (dgrid < 0) return OwnFigures(m_, activity, ccent);
    Figures sum;
    bool contributed = false;
    path_.push_back(activity);
    const int boxes = pm::procdata::HierarchyBoxCount(m_, dgrid);
    for (int b = 0; b < boxes; ++b) {
      const int child = pm::procdata::HierarchyBoxActid(m_, dgrid, b);
      if (child == -1) continue;
      if (!ValidActivity(m_, child)) continue;
      const Figures c = Of(child, ccent);
      const double frequency = m_->acts[child].aval1;
      sum.cost += c.cost * frequency;
      sum.duration += c.duration * frequency;
      // Tells a decomposition without a valid box, which falls back on the activity's own figures,
      // from one whose children add up to 0, which stays 0.
      contributed = true;
    }
    // Has to come off before returning, or a sibling branch showing this activity would take it
    // for an ancestor.
    path_.pop_back();
    return contributed ? sum : OwnFigures(m_, activity, ccent);
  }

 private:
  bool OnPath(int activity) const {
    for (int a : path_)
      if (a == activity) return true;
    return false;
  }

  sModel* m_;
  CActidToDgridIdx* index_;
  std::unique_ptr<CActidToDgridIdx> own_;
  std::vector<int> path_;
};

bool OwnName(const sActiv& a) { return a.inuse != 0 && a.kind == 0; }

}  // namespace

int find_ccent(sModel* model, const char* name) {
  if (!model || !model->costctrs) return -1;
  for (int i = 0; i < model->costctrslots; ++i) {
    const sCcent& c = model->costctrs[i];
    if (c.inuse && bstrcmp(c.name, name) == 0) return i;
  }
  return -1;
}

int ccent_has_costs(sModel* model, int ccent) {
  if (!model || !model->acts) return 0;
  for (int i = 0; i < model->actslots; ++i) {
    const sActiv& a = model->acts[i];
    if (!OwnName(a) || !a.costs) continue;
    for (int c = 0; c < a.ncosts; ++c)
      if (a.costs[c].ccent == ccent && a.costs[c].cost != 0.0) return 1;
  }
  return 0;
}

int new_ccent(sModel* model, char* name, char* definition) {
  if (!model) return -1;
  dirty_mod(model);
  int slot = -1;
  // In a table without gaps the used count is also the first free slot: 3 in use out of 10 gives
  // slot 3. When a slot at or after the count is in use there is a gap before it, so the first
  // free slot is searched instead: with slots 0 and 2 in use the count 2 points at a used slot and
  // the search gives 1.
  if (model->ncostctrs < model->costctrslots) {
    bool restFree = true;
    for (int i = model->ncostctrs; i < model->costctrslots; ++i)
      if (model->costctrs[i].inuse) restFree = false;
    if (restFree) {
      slot = model->ncostctrs;
    } else {
      for (int i = 0; i < model->costctrslots && slot < 0; ++i)
        if (!model->costctrs[i].inuse) slot = i;
      // The count promised a free slot but there is none; it is set to the table size, and the
      // code below grows the table.
      if (slot < 0) {
        AfxMessageBox(LoadMsgStr(pm::uiresources::kStrCorrectingBadActivityCount),
                      MB_OK | MB_ICONEXCLAMATION);
        model->ncostctrs = model->costctrslots;
      }
    }
  }
  if (slot < 0) {
    if (model->ncostctrs > model->costctrslots) model->ncostctrs = model->costctrslots;
    if (!pm::procdata::GrowTable(model->costctrs, model->costctrslots,
                                 model->costctrslots + kCcentGrowth)) {
      // Both texts were handed over and no record holds them yet, so they are released here.
      farzfree(name);
      farzfree(definition);
      return -1;
    }
    model->costctrslots += kCcentGrowth;
    slot = model->ncostctrs;
  }
  // Taken after the growth, which may have moved the records.
  sCcent& c = model->costctrs[slot];
  c.name = name;
  c.defn = definition;
  c.inuse = 1;
  c.qnid = nullptr;
  ++model->ncostctrs;
  return slot;
}

// The slot is emptied but the others stay where they are, so the indexes of the remaining centres
// hold until pack_ccents runs.
int del_ccent(sModel* model, int ccent, int ask) {
  if (!model || !model->costctrs || ccent < 0 || ccent >= model->costctrslots) return 0;
  sCcent& c = model->costctrs[ccent];
  if (ask) {
    const char* centre = c.name ? c.name : "";
    const char* modelName = model->name ? model->name : "";
    if (AfxMessageBox(LoadMsgStr2(pm::uiresources::kStrYouSureYouWantDELETECost, centre, modelName),
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
      return 0;
  }
  c.name = static_cast<char*>(farzfree(c.name));
  c.defn = static_cast<char*>(farzfree(c.defn));
  release_qnid(&c.qnid);
  dirty_mod(model);
  // Deleting a slot that is already free must not lower the count.
  if (c.inuse && model->ncostctrs > 0) --model->ncostctrs;
  c.inuse = 0;
  // Every record in use: referents hold cost records too, and one left
  // behind would name whichever cost centre later takes the slot.
  for (int i = 0; model->acts && i < model->actslots; ++i) {
    sActiv& a = model->acts[i];
    if (!a.inuse || !a.costs) continue;
    for (int k = 0; k < a.ncosts; ++k) {
      if (a.costs[k].ccent != ccent) continue;
      release_qnid(&a.costs[k].qnid);
      // Closes the gap in order: records for centres 4, 7 and 9 become 4 and 9 when 7 goes. The
      // loop then ends, as it counts on one record per centre in an activity.
      for (int j = k + 1; j < a.ncosts; ++j) a.costs[j - 1] = a.costs[j];
      --a.ncosts;
      // An emptied array keeps its block instead of being resized to 0 bytes, and a failed shrink
      // keeps the larger block.
      if (a.ncosts > 0) {
        if (void* shrunk = fardrealloc(a.costs, static_cast<DWORD>(a.ncosts * sizeof(sAcost))))
          a.costs = static_cast<sAcost*>(shrunk);
      }
      break;
    }
  }
  return 1;
}

void pack_ccents(sModel* model) {
  if (!model || !model->costctrs) return;
  // Old index to new index. With slots 0, 2 and 5 in use, 2 maps to 1 and 5 to 2; the cost records
  // are renumbered from it once the moves are done.
  std::vector<int> map(static_cast<std::size_t>(model->costctrslots));
  bool moved = false;
  int next = 0;
  for (int i = 0; i < model->costctrslots; ++i) {
    map[static_cast<std::size_t>(i)] = i;
    if (!model->costctrs[i].inuse) continue;
    if (i != next) {
      model->costctrs[next] = model->costctrs[i];
      // The move copied the text pointers, so the old slot is cleared to leave them one owner.
      model->costctrs[i] = sCcent{};
      map[static_cast<std::size_t>(i)] = next;
      moved = true;
    }
    ++next;
  }
  if (!moved || !model->acts) return;
  // Every record in use, referents included (see del_ccent).
  for (int i = 0; i < model->actslots; ++i) {
    sActiv& a = model->acts[i];
    if (!a.inuse || !a.costs) continue;
    for (int k = 0; k < a.ncosts; ++k) {
      const int old = a.costs[k].ccent;
      // An index outside the table has no entry in the map and stays as it is.
      if (old >= 0 && old < model->costctrslots)
        a.costs[k].ccent = map[static_cast<std::size_t>(old)];
    }
  }
}

int find_or_add_ccent(sModel* model, const char* name) {
  const int found = find_ccent(model, name);
  if (found >= 0) return found;
  return new_ccent(model, pm::procdata::DupText(name), nullptr);
}

double calc_act_duration(sModel* model, int activity, CActidToDgridIdx* index) {
  if (!ValidActivity(model, activity)) return 0;
  Rollup rollup(model, index);
  return rollup.Of(activity, -1).duration;
}

double calc_act_cost(sModel* model, int activity, int ccent, double* duration,
                     CActidToDgridIdx* index) {
  if (!ValidActivity(model, activity)) return 0;
  Rollup rollup(model, index);
  const Figures f = rollup.Of(activity, ccent);
  if (duration) *duration = f.duration;
  return f.cost;
}

double calc_act_total_cost(sModel* model, int activity, int* override_flag,
                           CActidToDgridIdx* index) {
  if (!ValidActivity(model, activity)) return 0;
  const double cost = calc_act_cost(model, activity, -1, nullptr, index);
  // Reports the bit itself, even where RollsUp sets it aside. A rolled-up cost of 25 at frequency
  // 2 returns 50.
  if (override_flag)
    *override_flag = (model->acts[activity].inuse & kActInuseOverrideCosts) ? 1 : 0;
  return cost * model->acts[activity].aval1;
}

double CostRollUps::calcActCost(sModel* model, int activity, int ccent, double* duration,
                                CActidToDgridIdx* index) {
  return calc_act_cost(model, activity, ccent, duration, index);
}

double CostRollUps::calcActDuration(sModel* model, int activity, CActidToDgridIdx* index) {
  return calc_act_duration(model, activity, index);
}

// new_ccent takes over what it is given, so the caller's texts are copied first and remain the
// caller's.
int CostRollUps::newCcent(sModel* model, const char* name, const char* definition) {
  return new_ccent(model, pm::procdata::DupText(name), pm::procdata::DupText(definition));
}

int CostRollUps::ccentInUse(sModel* model, int ccent) { return ccent_has_costs(model, ccent); }

// Deletes without the question, as ask is 0.
void CostRollUps::delCcent(sModel* model, int ccent) { del_ccent(model, ccent, 0); }

double RolledUpBoxFigures::activityCost(sModel* model, int activity, int* override_flag,
                                        CActidToDgridIdx* index) {
  return calc_act_total_cost(model, activity, override_flag, index);
}
double RolledUpBoxFigures::activityDuration(sModel* model, int activity, CActidToDgridIdx* index) {
  return calc_act_duration(model, activity, index);
}

}  // namespace pm::exchange
