#pragma once
// The model's four UDP keyword filters (activity display, arrow display,
// activity report, arrow report: keyword sets catsets[0..3] and two bits
// each of the flag byte `magic`, bit 0 "every keyword", bit 1 "also UDPs
// without keywords") and their evaluation for one definition.
#include "platform/core/rwadapters.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

// Loads the filter of the editor context (g_activid, g_icomid,
// g_disporrpt) into the module's state; with neither an activity nor an
// arrow current the loaded filter is empty.
void load_udp_filter();
// Whether the definition passes the loaded filter.
BOOL udf_passes_filter(sModel* model, int udf);

namespace pm::dictionaries {

inline constexpr int kUdpFilterActivityDisplay = 0;
inline constexpr int kUdpFilterArrowDisplay = 1;
inline constexpr int kUdpFilterActivityReport = 2;
inline constexpr int kUdpFilterArrowReport = 3;

// The filter of the editor context, -1 when neither an activity nor an
// arrow is current.
int CurrentUdpFilter();
// The caption's message of a filter (13017, 13019, 13016, 13018).
pm::uiresources::StringId UdpFilterCaption(int filter);
// The loaded filter's flags and set (null when none is loaded).
bool LoadedEveryFlag();
bool LoadedWithoutKeywordsFlag();
const RWBitVec* LoadedUdpFilterSet();

// Whether a definition carrying `keywords` (null: none) passes a filter.
bool PassesUdpFilter(const RWBitVec* filter, bool every, bool withoutKeywords,
                     const RWBitVec* keywords);

// What OK of the filter dialog writes: the edited keyword set, less the
// bits and identity objects of slots without a name (deleted keywords),
// becomes the model's set of the filter, and the filter's two flag bits
// are replaced. The model is marked changed.
void StoreUdpFilter(sModel* model, int filter, const RWBitVec& edited, bool every,
                    bool withoutKeywords);

// Drops the loaded filter (tests).
void ResetUdpFilter();

}  // namespace pm::dictionaries
