/*
 * Picks one of a model's four keyword filters from the editor context, tests UDP definitions
 * against it and writes edited filters back. load_udp_filter fills the file-level state that
 * udf_passes_filter reads, so it has to run first and again when the context changes. The set is
 * borrowed from the model while the two flags are copies, so flags stored by StoreUdpFilter show
 * up here only after the next load.
 */
#include "modelstudio/dictionaries/core/udp_filter.h"

#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"

namespace {

// The loaded filter; the set is the model's own.
const RWBitVec* g_filterSet = nullptr;
bool g_every = false;
bool g_withoutKeywords = false;

bool AnyBit(const RWBitVec* bits) {
  for (std::size_t i = 0; bits && i < bits->length(); ++i)
    if (bits->testBit(i)) return true;
  return false;
}

}  // namespace

// The state is cleared before the early return, so a load without context leaves an empty filter
// with both flags off, which passes no definition.
void load_udp_filter() {
  g_every = false;
  g_withoutKeywords = false;
  const int filter = pm::dictionaries::CurrentUdpFilter();
  // Without a context the old reference may name a closed model's set.
  g_filterSet = nullptr;
  if (filter < 0 || !gp_cm) return;
  g_filterSet = gp_cm->catsets[filter];
  // Filter 2, for example, reads bits 4 and 5 of the flag byte.
  g_every = (gp_cm->magic >> (2 * filter)) & 1;
  g_withoutKeywords = (gp_cm->magic >> (2 * filter + 1)) & 1;
}

BOOL udf_passes_filter(sModel* model, int udf) {
  if (!model || !model->udfs || udf < 0 || udf >= model->udfslots) return FALSE;
  return pm::dictionaries::PassesUdpFilter(g_filterSet, g_every, g_withoutKeywords,
                                           model->udfs[udf].catbits)
             ? TRUE
             : FALSE;
}

namespace pm::dictionaries {

int CurrentUdpFilter() {
  // Report filters lie 2 above their display filters: activity 0 becomes 2, arrow 1 becomes 3. An
  // activity wins when both are current.
  const int report = g_disporrpt != 0 ? 2 : 0;
  if (g_activid >= 0) return kUdpFilterActivityDisplay + report;
  if (g_icomid >= 0) return kUdpFilterArrowDisplay + report;
  return -1;
}

pm::uiresources::StringId UdpFilterCaption(int filter) {
  switch (filter) {
    case kUdpFilterActivityReport:
      return pm::uiresources::kStrDiagramObjectReportUDP;
    case kUdpFilterArrowDisplay:
      return pm::uiresources::kStrArrowUDPFilter;
    case kUdpFilterArrowReport:
      return pm::uiresources::kStrArrowReportUDPFilter;
    default:
      return pm::uiresources::kStrDiagramObjectUDPFilter;
  }
}

bool LoadedEveryFlag() { return g_every; }
bool LoadedWithoutKeywordsFlag() { return g_withoutKeywords; }
const RWBitVec* LoadedUdpFilterSet() { return g_filterSet; }

bool PassesUdpFilter(const RWBitVec* filter, bool every, bool withoutKeywords,
                     const RWBitVec* keywords) {
  // This comes first because a definition without keywords would otherwise fail a non-empty
  // filter.
  if (withoutKeywords && !AnyBit(keywords)) return true;
  const std::size_t n = filter ? filter->length() : 0;
  bool common = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!filter->testBit(i)) continue;
    const bool carried = keywords && keywords->testBit(i);
    if (every && !carried) return false;
    if (carried) common = true;
  }
  // With filter keywords {1, 4}, a definition carrying only 1 passes unless `every` is set. An
  // empty filter passes everything with `every` and nothing by keyword without it.
  return every || common;
}

void StoreUdpFilter(sModel* model, int filter, const RWBitVec& edited, bool every,
                    bool withoutKeywords) {
  if (!model || filter < 0 || filter > 3) return;
  RWBitVec set = edited;
  for (int slot = 0; slot < model->udpcatslots; ++slot) {
    if (model->udpcat_names && model->udpcat_names[slot]) continue;
    if (model->udpcat_ids) {
      delete model->udpcat_ids[slot];
      model->udpcat_ids[slot] = nullptr;
    }
    set.clearBit(static_cast<std::size_t>(slot));
  }
  // Assigning in place keeps the set's address, so a loaded g_filterSet pointing at it stays
  // valid.
  if (model->catsets[filter])
    *model->catsets[filter] = set;
  else
    model->catsets[filter] = new RWBitVec(set);
  const int shift = 2 * filter;
  const int bits = (every ? 1 : 0) | (withoutKeywords ? 2 : 0);
  // For filter 3 the shift is 6: the mask clears bits 6 and 7 and leaves the other filters' bits
  // alone.
  model->magic = static_cast<BYTE>((model->magic & ~(3 << shift)) | (bits << shift));
  dirty_mod(model);
}

void ResetUdpFilter() {
  g_filterSet = nullptr;
  g_every = false;
  g_withoutKeywords = false;
}

}  // namespace pm::dictionaries
