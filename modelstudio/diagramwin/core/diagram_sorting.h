#pragma once
// Diagram lists sorted with the multi-key sort: the key orders of the
// diagram list iterator (by number, or by displayed name) and of the
// dictionary editors' lists, over the diagram table of one model.
#include <vector>

#include "modelstudio/arrows/core/sort_keys.h"

struct sModel;

namespace pm::diagramwin {

// Sorts the diagram indexes of the model by the keys in order.
void SortDiagramIndexes(sModel* model, int* indexes, int count,
                        const std::vector<SortKeyCompare>& keys);
// Mode 0: FEO flag, kind, class, number, name; mode 1: displayed name,
// kind, FEO flag, class, number.
void SortDiagramList(sModel* model, int* indexes, int count, int mode);
// FEO flag, kind, class, number, name (the dictionary editors' lists).
void SortDictionaryDiagrams(sModel* model, std::vector<int>* indexes);

}  // namespace pm::diagramwin
