/*
 * Sorts arrays of diagram indexes in place, with SortDiagramIndexes filling the shared sort-key
 * list and the other functions only choosing the key order. The sort is stable, so diagrams equal
 * on all keys keep their order.
 */
#include "modelstudio/diagramwin/core/diagram_sorting.h"

#include <algorithm>

#include "modelstudio/drawing/core/diagram_sort_keys.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"

namespace pm::diagramwin {

void SortDiagramIndexes(sModel* model, int* indexes, int count,
                        const std::vector<SortKeyCompare>& keys) {
  if (!model || !model->dgrs || !indexes || count < 2) return;
  // The comparison receives only two indexes, so the table they refer to is set in g_dgrs for the
  // sort and the previous one put back.
  sDiagr* saved = g_dgrs;
  g_dgrs = model->dgrs;
  reset_sort_keys();
  for (SortKeyCompare key : keys) push_sort_key(key);
  std::stable_sort(indexes, indexes + count,
                   [](const int& a, const int& b) { return cmp_sort_keys(&a, &b) < 0; });
  reset_sort_keys();
  g_dgrs = saved;
}

void SortDiagramList(sModel* model, int* indexes, int count, int mode) {
  if (mode == 1) {
    SortDiagramIndexes(
        model, indexes, count,
        {cmp_dgr_display_name, cmp_dgr_kind, cmp_dgr_feo_flag, cmp_dgr_class, cmp_dgr_number});
  } else {
    SortDiagramIndexes(
        model, indexes, count,
        {cmp_dgr_feo_flag, cmp_dgr_kind, cmp_dgr_class, cmp_dgr_number, cmp_dgr_name});
  }
}

void SortDictionaryDiagrams(sModel* model, std::vector<int>* indexes) {
  if (!indexes) return;
  SortDiagramList(model, indexes->data(), static_cast<int>(indexes->size()), 0);
}

}  // namespace pm::diagramwin
