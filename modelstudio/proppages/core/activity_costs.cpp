/*
 * Calculates an activity's cost per cost centre with its duration and frequency, and writes typed
 * changes straight into the model. All calculations go through a replaceable global host; the
 * built-in one reads only the activity's own values. Because edits take effect at once, Load has
 * to take a snapshot before editing starts, Restore puts it back and Commit replaces it.
 * Initialise and SetOverride settle where the figures come from, and Refresh then rebuilds the
 * rows, total and duration that the text methods format.
 */
#include "modelstudio/proppages/core/activity_costs.h"

#include <algorithm>
#include <cstring>

#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_value_rules.h"

namespace pm::proppages {
namespace {

LeafCosts g_leafCosts;
// Never null: SetCostHost puts the built-in host back when given null, so the forwarding functions
// below call it without a test.
CostHost* g_costHost = &g_leafCosts;

sActiv* ActivityOf(sModel* m, int a) {
  // Null for a missing model or an id outside the slots. The result points into the model's own
  // array, so each method looks it up again instead of keeping it. The slot's in-use state is not
  // checked.
  return m && a >= 0 && a < m->actslots && m->acts ? &m->acts[a] : nullptr;
}

std::string Formatted(BYTE decimals, double value) {
  // The returned text is heap memory that has to be freed here, after it has been copied. A null
  // text becomes an empty string.
  char* text = double_to_str(decimals, 0, value);
  std::string out = text ? text : "";
  farzfree(text);
  return out;
}

// Only the low four bits are the number of decimals: 0x32 gives 2. The same 2 applies without a
// model.
BYTE ReportCostDecimals(const sModel* m) { return m ? static_cast<BYTE>(m->costdps & 0x0F) : 2; }

}  // namespace

// The host is not owned, so it must stay alive until another one is set.
void SetCostHost(CostHost* host) { g_costHost = host ? host : &g_leafCosts; }
CostHost& CurrentCostHost() { return *g_costHost; }

double LeafCosts::calcActCost(sModel* model, int activity, int ccent, double* duration,
                              CActidToDgridIdx*) {
  const sActiv* a = ActivityOf(model, activity);
  if (!a) return 0;
  // The duration is handed out before the search, so the caller gets it even when the activity has
  // no cost for this centre. For an unknown activity it is left untouched.
  if (duration) *duration = a->aval0;
  for (int i = 0; a->costs && i < a->ncosts; ++i) {
    if (a->costs[i].ccent == ccent) return a->costs[i].cost;
  }
  return 0;
}

double LeafCosts::calcActDuration(sModel* model, int activity, CActidToDgridIdx*) {
  const sActiv* a = ActivityOf(model, activity);
  return a ? a->aval0 : 0;
}

double calc_act_cost(sModel* model, int activity, int ccent, double* duration,
                     CActidToDgridIdx* index) {
  return g_costHost->calcActCost(model, activity, ccent, duration, index);
}

double calc_act_duration(sModel* model, int activity, CActidToDgridIdx* index) {
  return g_costHost->calcActDuration(model, activity, index);
}

int new_ccent(sModel* model, const char* name, const char* definition) {
  return g_costHost->newCcent(model, name, definition);
}

int ccent_in_use(sModel* model, int ccent) { return g_costHost->ccentInUse(model, ccent); }

void del_ccent(sModel* model, int ccent) { g_costHost->delCcent(model, ccent); }

void ccent_edit_dlg(sModel* model, void* parent) { g_costHost->ccentEditDialog(model, parent); }

ActivityCostState::ActivityCostState(sModel* model, int activity)
    : m_model(model), m_activity(activity) {
  // Built once and passed to every calculation of this state. It stays null without a model.
  if (model) m_index = std::make_unique<CActidToDgridIdx>(model);
}

ActivityCostState::~ActivityCostState() = default;

void ActivityCostState::Load() {
  const sActiv* a = ActivityOf(m_model, m_activity);
  m_savedCosts.clear();
  if (!a) return;
  // Remembers whether there was a list at all, since a null list and an empty one both leave
  // m_savedCosts empty.
  m_hadCosts = a->costs != nullptr;
  if (a->costs) m_savedCosts.assign(a->costs, a->costs + a->ncosts);
  m_savedDuration = a->aval0;
  m_savedFrequency = a->aval1;
  m_savedOverride = (a->inuse & kActInuseOverrideCosts) != 0;
}

// The present values become the ones a later Restore goes back to.
void ActivityCostState::Commit() { Load(); }

void ActivityCostState::Restore() {
  sActiv* a = ActivityOf(m_model, m_activity);
  if (!a) return;
  // The present list is freed and rebuilt from the snapshot, so a Load must have come before.
  farzfree(a->costs);
  a->costs = nullptr;
  a->ncosts = 0;
  if (m_hadCosts) {
    // Costs of a cost centre deleted since (its editor deletes at once)
    // are gone for good: one brought back would name a free slot.
    std::erase_if(m_savedCosts, [this](const sAcost& cost) {
      return cost.ccent < 0 || cost.ccent >= m_model->costctrslots || !m_model->costctrs ||
             !m_model->costctrs[cost.ccent].inuse;
    });
    const std::size_t n = m_savedCosts.size();
    // Asking for at least one element gives an empty list a real allocation again instead of null.
    // If the allocation fails, the list stays null with a count of 0, so the two still agree.
    a->costs = static_cast<sAcost*>(
        farzcalloc(static_cast<DWORD>(std::max<std::size_t>(n, 1)), sizeof(sAcost)));
    if (a->costs) {
      if (n) std::memcpy(a->costs, m_savedCosts.data(), n * sizeof(sAcost));
      a->ncosts = static_cast<int>(n);
    }
  }
  a->aval0 = m_savedDuration;
  a->aval1 = m_savedFrequency;
  // The radios wrote the override bit at once; Cancel takes it back too.
  if (m_savedOverride) {
    a->inuse |= kActInuseOverrideCosts;
  } else {
    a->inuse &= static_cast<BYTE>(~kActInuseOverrideCosts);
  }
}

void ActivityCostState::Initialise() {
  const sActiv* a = ActivityOf(m_model, m_activity);
  // The override bit only matters when the activity has a child diagram. Without one m_override is
  // off, whatever the bit in the model says, and that bit is not changed.
  if (a && pm::procdata::DgrOfActid(m_model, m_activity) >= 0) {
    m_noDecomposition = false;
    m_override = (a->inuse & kActInuseOverrideCosts) != 0;
  } else {
    m_noDecomposition = true;
    m_override = false;
  }
  Refresh();
}

void ActivityCostState::SetOverride(bool on) {
  sActiv* a = ActivityOf(m_model, m_activity);
  if (!a) return;
  if (on) {
    // The bit goes into the model before Refresh, so the host's calculation sees the new setting.
    a->inuse |= kActInuseOverrideCosts;
  } else {
    a->inuse &= static_cast<BYTE>(~kActInuseOverrideCosts);
  }
  m_override = on;
  Refresh();
}

pm::uiresources::StringId ActivityCostState::NoteMessage() const {
  if (m_noDecomposition) return pm::uiresources::kStrActivityNODecomposition;
  return m_override ? pm::uiresources::kStrDataFromLevel
                    : pm::uiresources::kStrDataFromDecompositions;
}

void ActivityCostState::Refresh() {
  // Keeps the two flags consistent: an activity without a decomposition has nothing to override,
  // even right after SetOverride(true).
  if (m_noDecomposition) m_override = false;
  m_totalCost = 0;
  m_rows.clear();
  if (!m_model || !ActivityOf(m_model, m_activity)) return;
  // The duration normally comes along with each cost calculation. With no cost centres there is
  // none, so it is calculated on its own and the rows stay empty.
  if (m_model->ncostctrs <= 0) {
    m_duration = calc_act_duration(m_model, m_activity, m_index.get());
    return;
  }
  CsCcentIndex order(m_model);
  for (LONG id = order.GetFirstId(); id >= 0; id = order.GetNextId()) {
    // The index may name a slot that is out of range or no longer in use; such a centre gets no
    // row and adds nothing to the total.
    if (id >= m_model->costctrslots || !m_model->costctrs[id].inuse) continue;
    // Every centre's calculation reports the duration of the same activity, so it is reset each
    // time and not added up; the last one stays.
    m_duration = 0;
    CostRow row;
    row.ccent = static_cast<int>(id);
    row.name = m_model->costctrs[id].name ? m_model->costctrs[id].name : "";
    row.cost = calc_act_cost(m_model, m_activity, row.ccent, &m_duration, m_index.get());
    row.text = CostText(row.cost);
    m_totalCost += row.cost;
    m_rows.push_back(std::move(row));
  }
}

double ActivityCostState::Frequency() const {
  const sActiv* a = ActivityOf(m_model, m_activity);
  return a ? a->aval1 : 0;
}

std::string ActivityCostState::CostText(double value) const {
  return Formatted(ReportCostDecimals(m_model), value);
}
std::string ActivityCostState::TotalText() const { return CostText(m_totalCost); }
std::string ActivityCostState::TotalTimesFrequencyText() const {
  // The unrounded total is multiplied and only the product is formatted, so the result can differ
  // from multiplying the displayed figures.
  return CostText(m_totalCost * Frequency());
}
std::string ActivityCostState::DurationText() const {
  return Formatted(m_model ? m_model->durdps : 2, m_duration);
}
std::string ActivityCostState::FrequencyText() const {
  return Formatted(m_model ? m_model->freqdps : 2, Frequency());
}
std::string ActivityCostState::DurationTimesFrequencyText() const {
  // The product is shown with the finer of the two precisions: 1 decimal for frequency and 3 for
  // duration give 3.
  const BYTE decimals = m_model ? std::max(m_model->freqdps, m_model->durdps) : 2;
  return Formatted(decimals, m_duration * Frequency());
}

// Returns true only if the field took a new value. `rewrite` receives the text to show in either
// case: the old value after a refusal, otherwise the accepted one in standard form, so that the
// edit matches the model.
bool ActivityCostState::TakeValue(const std::string& text, long propertyId, double& field,
                                  BYTE decimals, std::string& rewrite, std::string* refusal) {
  rewrite.clear();
  double value = 0;
  if (!pm::procdata::JudgeTypedNumber(text, ZQActivity::kClassId, propertyId, decimals, &value,
                                      refusal)) {
    rewrite = Formatted(decimals, field);
    return false;
  }
  const bool changed = value != field;
  if (changed) field = value;
  rewrite = Formatted(decimals, value);
  return changed;
}

bool ActivityCostState::TakeDuration(const std::string& text, std::string& rewrite,
                                     std::string* refusal) {
  sActiv* a = ActivityOf(m_model, m_activity);
  if (!a) return false;
  const bool changed =
      TakeValue(text, ZQProperty::kDuration, a->aval0, m_model->durdps, rewrite, refusal);
  // m_duration is a copy made by Refresh, so it has to follow the activity's value. The frequency
  // needs no such step, because Frequency() reads the activity directly.
  if (changed) m_duration = a->aval0;
  return changed;
}

bool ActivityCostState::TakeFrequency(const std::string& text, std::string& rewrite,
                                      std::string* refusal) {
  sActiv* a = ActivityOf(m_model, m_activity);
  return a ? TakeValue(text, ZQProperty::kFrequency, a->aval1, m_model->freqdps, rewrite, refusal)
           : false;
}

// Asks the host for the cost again instead of using the one kept in the row. The duration is not
// wanted here, hence the null.
double ActivityCostState::CostBefore(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return 0;
  return calc_act_cost(m_model, m_activity, m_rows[row].ccent, nullptr, m_index.get());
}

bool ActivityCostState::CommitCost(int row, const std::string& text, std::string* refusal) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  const double old = CostBefore(row);
  double value = old;
  // An emptied cell is no cost and blanks keep the cost; any other text is
  // judged by the cost rule a script's put, the XML import and the IDL
  // text judge a cost by, and a refused one keeps the old cost.
  if (text.empty()) {
    value = 0;
  } else if (text.find_first_not_of(' ') != std::string::npos &&
             !pm::procdata::JudgeTypedNumber(text, ZQActivityCost::kClassId, ZQProperty::kCost,
                                             ReportCostDecimals(m_model), &value, refusal))
    value = old;
  // Blank, refused and unchanged input all end here, before the row, the total or the model is
  // touched.
  if (value == old) return false;
  // The total moves by the difference, without a new calculation: a total of 30 with a row going
  // from 10 to 14 becomes 34.
  m_totalCost += value - old;
  CostRow& r = m_rows[row];
  r.cost = value;
  r.text = CostText(value);
  // Uses the row's cost centre id, not the row number: rows follow the index order and skip unused
  // slots, so the two can differ.
  set_actcost(m_model, m_activity, r.ccent, value);
  return true;
}

// Moving past either end wraps round: with 4 rows, 1 step down from row 3 gives 0 and 1 step up
// from row 0 gives 3. An empty list gives -1.
int ActivityCostState::MoveRow(int row, int direction) const {
  const int count = static_cast<int>(m_rows.size());
  if (count == 0) return -1;
  int next = row + direction;
  if (next >= count) next = 0;
  if (next < 0) next = count - 1;
  return next;
}

}  // namespace pm::proppages
