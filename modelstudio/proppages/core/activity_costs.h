#pragma once
// The activity cost editor without a window: the activity's duration,
// frequency and one cost per cost centre, the roll-up shown with them, the
// moves between cost cells and the saved copy that Cancel puts back; and
// the calls into the costing code of the exchange subsystem that compute
// rolled-up figures and edit the cost centre table.
#include <memory>
#include <string>
#include <vector>

#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

class CActidToDgridIdx;

namespace pm::proppages {

// The costing the editor and the cost centre wrapper ask of the exchange
// subsystem. The exchange installers hand its host over at start-up; until
// then LeafCosts answers.
class CostHost {
 public:
  virtual ~CostHost() = default;
  // calc_act_cost: the activity's cost for a cost centre, rolled up from its
  // decomposition unless it overrides it; also gives its duration.
  virtual double calcActCost(sModel* model, int activity, int ccent, double* duration,
                             CActidToDgridIdx* index) = 0;
  // calc_act_duration.
  virtual double calcActDuration(sModel* model, int activity, CActidToDgridIdx* index) = 0;
  // new_ccent (name, definition): the new cost centre's index.
  virtual int newCcent(sModel* model, const char* name, const char* definition) = 0;
  // ccent_has_costs: whether an activity has a non-zero cost for it.
  virtual int ccentInUse(sModel* model, int ccent) = 0;
  // del_ccent.
  virtual void delCcent(sModel* model, int ccent) = 0;
  // ccent_edit_dlg, the modal Cost Center Editor (440).
  virtual void ccentEditDialog(sModel* model, void* parent) = 0;
};

// What a leaf gives: its own cost record and its own duration; no cost
// centre is made (-1) or removed, every one counts as in use, and the editor
// is not run.
class LeafCosts : public CostHost {
 public:
  double calcActCost(sModel* model, int activity, int ccent, double* duration,
                     CActidToDgridIdx* index) override;
  double calcActDuration(sModel* model, int activity, CActidToDgridIdx* index) override;
  int newCcent(sModel*, const char*, const char*) override { return -1; }
  int ccentInUse(sModel*, int) override { return 1; }
  void delCcent(sModel*, int) override {}
  void ccentEditDialog(sModel*, void*) override {}
};

// The host is not owned; null puts LeafCosts back.
void SetCostHost(CostHost* host);
CostHost& CurrentCostHost();

double calc_act_cost(sModel* model, int activity, int ccent, double* duration,
                     CActidToDgridIdx* index);
double calc_act_duration(sModel* model, int activity, CActidToDgridIdx* index);
int new_ccent(sModel* model, const char* name, const char* definition);
int ccent_in_use(sModel* model, int ccent);
void del_ccent(sModel* model, int ccent);
void ccent_edit_dlg(sModel* model, void* parent);

// One row of the cost grid.
struct CostRow {
  int ccent = -1;
  std::string name;
  double cost = 0;
  std::string text;  // the cost with the report cost decimals
};

class ActivityCostState {
 public:
  ActivityCostState(sModel* model, int activity);
  ~ActivityCostState();
  ActivityCostState(const ActivityCostState&) = delete;
  ActivityCostState& operator=(const ActivityCostState&) = delete;

  void SetActivity(int activity) { m_activity = activity; }
  int Activity() const { return m_activity; }
  sModel* Model() const { return m_model; }

  // Saves the cost records, duration, frequency and override bit.
  void Load();
  // The present values become the saved ones.
  void Commit();
  // The saved values go back into the activity.
  void Restore();

  // Decomposition and override (from bit 0x40) as Initialise finds them.
  void Initialise();
  // Rebuilds rows and totals.
  void Refresh();

  bool NoDecomposition() const { return m_noDecomposition; }
  bool Override() const { return m_override; }
  // Radios: sets or clears bit 0x40 and refreshes.
  void SetOverride(bool on);
  // Costs and duration are editable without a decomposition or with override.
  bool Editable() const { return m_noDecomposition || m_override; }
  // 10009, 10010 or 10011.
  pm::uiresources::StringId NoteMessage() const;

  const std::vector<CostRow>& Rows() const { return m_rows; }
  double TotalCost() const { return m_totalCost; }
  double Duration() const { return m_duration; }
  double Frequency() const;

  std::string CostText(double value) const;
  std::string TotalText() const;
  std::string TotalTimesFrequencyText() const;
  std::string DurationText() const;
  std::string FrequencyText() const;
  std::string DurationTimesFrequencyText() const;

  // An edit's text taken on loss of focus (duration or frequency), judged
  // by the value rule of the property: a number the rule keeps is stored
  // rounded to the places the field shows (answer true when it differs
  // from the activity's); any other text changes nothing and `refusal`
  // gets the words of its refusal. `rewrite` is the value to show again
  // (the kept one after a refusal).
  bool TakeDuration(const std::string& text, std::string& rewrite, std::string* refusal = nullptr);
  bool TakeFrequency(const std::string& text, std::string& rewrite, std::string* refusal = nullptr);

  // A cost cell's edit committed on row: empty text gives 0, blanks keep
  // the old value; a number the cost rule keeps is stored rounded to the
  // places shown; any other text (no number, past the rule's range) keeps
  // the old cost and `refusal` gets the words of its refusal. Answers
  // whether the cost changed.
  bool CommitCost(int row, const std::string& text, std::string* refusal = nullptr);

  // The cost row's value before the edit.
  double CostBefore(int row) const;

  // The row a move from `row` in direction -1 or +1 reaches, wrapping.
  int MoveRow(int row, int direction) const;

 private:
  bool TakeValue(const std::string& text, long propertyId, double& field, BYTE decimals,
                 std::string& rewrite, std::string* refusal);

  sModel* m_model;
  int m_activity;
  std::vector<sAcost> m_savedCosts;
  bool m_hadCosts = false;
  double m_savedDuration = 0;
  double m_savedFrequency = 0;
  bool m_savedOverride = false;
  bool m_noDecomposition = true;
  bool m_override = false;
  double m_totalCost = 0;
  double m_duration = 0;
  std::vector<CostRow> m_rows;
  std::unique_ptr<CActidToDgridIdx> m_index;
};

}  // namespace pm::proppages
