#pragma once
// Copies of diagrams: the merge's copy of a transferred diagram into the
// target model (every reference in the target's numbering), the copy of a
// page inside its own model (an FEO diagram or an IDEF3 scenario), and the
// merge marks a split leaves on a model.
#include <map>

#include "modelstudio/modelfiles/core/model_merge.h"
#include "procdata/core/diagram.h"

namespace pm::modelfiles {

// The box numbers on the IDEF3 and swim-lane pages of a model, kept while
// a merge copies pages into it: answers i3_boxnum_in_use and raises the
// next unit-of-work number without scanning every page for every box.
class BoxNumberIndex {
 public:
  explicit BoxNumberIndex(const sModel* model);
  // The boxes of a page that joined the model.
  void AddPage(const sDiagr& diagram);
  // i3_boxnum_in_use: a box shows another activity with the number.
  bool InUse(int number, int activity) const;
  // adjust_next_uow_number: the first number from the model's next one on
  // that no box of an IDEF3 page carries.
  void AdjustNext(sModel* model) const;

 private:
  std::map<int, std::map<int, int>> shown_;  // number -> activity -> boxes
  std::map<int, int> idef3_;                 // numbers on IDEF3 pages -> boxes
};

// The target's copy of source diagram `diagram` (entry, page, workspace),
// translated through the maps; the target diagram index, -1 when no slot
// could be taken. `numbers` may be null (a fresh index is built).
long merge_copy_diagram(sModel* target, sModel* source, int diagram, const MergeMaps& maps,
                        const ZQIDHashMap& ids, BoxNumberIndex* numbers = nullptr);

// The merge's diagram stage: every source diagram of type -5 or -6 copied
// in slot order (maps.diagrams), answering the copy of the non-FEO cut top
// diagram; without one g_activid is translated.
long copy_merged_diagrams(sModel* target, sModel* source, long activity, MergeMaps& maps,
                          ZQIDHashMap& ids);

// A copy of page `page` of the model as a new FEO diagram or IDEF3
// scenario named `name`; its index, -1 when it could not be added.
int copy_diagram_page(sModel* model, int page, const char* name);

// Clears the master-model bit and, unless the model is a sub model, the
// merge marks of every association, CRUD and IRUN row and arrow.
void clear_merge_marks(sModel* model);

// copy_merged_diagrams and merge_data_usage as the merge engine's stages.
class MergedDiagramsAndUsage final : public MergeStageHost {
 public:
  long copyDiagrams(sModel* target, sModel* source, long activity, MergeMaps& maps,
                    ZQIDHashMap& ids) override;
  void mergeDataUsage(sModel* target, sModel* source, MergeMaps& maps, ZQIDHashMap& ids) override;
};

// Hands MergedDiagramsAndUsage to the merge engine (InstallModelMerge runs
// it).
void InstallDiagramCopy();

}  // namespace pm::modelfiles
