#pragma once
// Cost centres and the activity cost roll-up: find, add, delete and compact
// the model's cost centre table, the test whether a cost centre carries
// costs, and the duration and cost of an activity rolled up through its
// decompositions. The roll-ups take an activity-to-diagram index that the
// caller may share between calls (null: one is built for the call).
//
// A decomposition that shows its own activity or one of its ancestors
// (possible in loaded, imported or merged models) would recurse without
// end; an activity already on the roll-up path counts with its own values.
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "procdata/core/model.h"

class CActidToDgridIdx;

namespace pm::exchange {

// The first cost centre in use named exactly so (case-sensitive); -1 none.
int find_ccent(sModel* model, const char* name);
// 1 when an activity record in use with its own name has a non-zero cost
// for the cost centre; else 0.
int ccent_has_costs(sModel* model, int ccent);
// Adds a cost centre (name and definition taken over), marks the model
// changed and answers its index; -1 when the table could not grow.
int new_ccent(sModel* model, char* name, char* definition);
// Deletes the cost centre and the cost records that refer to it, asking
// 10007 first when `ask` is set. Answers 1 when deleted, 0 when declined.
int del_ccent(sModel* model, int ccent, int ask);
// Moves the cost centres in use to the front of the table and renumbers
// every cost record. The used count stays as it is.
void pack_ccents(sModel* model);
// The cost centre of that exact name, made without definition when new.
int find_or_add_ccent(sModel* model, const char* name);

double calc_act_duration(sModel* model, int activity, CActidToDgridIdx* index);
// ccent -1: all cost centres. `duration` (may be null) gets the rolled-up
// duration; untouched for a negative activity.
double calc_act_cost(sModel* model, int activity, int ccent, double* duration,
                     CActidToDgridIdx* index);
// calc_act_cost over all cost centres times the activity's frequency;
// `override_flag` (may be null) gets 1 when its override bit is set.
double calc_act_total_cost(sModel* model, int activity, int* override_flag,
                           CActidToDgridIdx* index);

// These roll-ups and cost centre operations for the cost pages; the Cost
// Center Editor is the window part's.
class CostRollUps : public pm::proppages::LeafCosts {
 public:
  double calcActCost(sModel* model, int activity, int ccent, double* duration,
                     CActidToDgridIdx* index) override;
  double calcActDuration(sModel* model, int activity, CActidToDgridIdx* index) override;
  int newCcent(sModel* model, const char* name, const char* definition) override;
  int ccentInUse(sModel* model, int ccent) override;
  void delCcent(sModel* model, int ccent) override;
};

// The roll-ups' cost and duration of an activity (calc_act_total_cost,
// calc_act_duration) for the figures box drawing shows.
class RolledUpBoxFigures final : public pm::drawing::DefaultBoxFigures {
 public:
  double activityCost(sModel* model, int activity, int* override_flag,
                      CActidToDgridIdx* index) override;
  double activityDuration(sModel* model, int activity, CActidToDgridIdx* index) override;
};

// Hands CostRollUps to the cost pages and RolledUpBoxFigures to box drawing.
void InstallCosting();

}  // namespace pm::exchange
