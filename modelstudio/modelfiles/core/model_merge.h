#pragma once
// The merge engine that copies one open model (the source) into another
// (the target) for the paste of cut activities, Merge Model Dictionaries
// and the split and merge commands, and its helpers: the entity merge
// maps built by its callers, the repository-id copy and the IDEF3 box
// number check.
//
// Index maps hold one target index per source slot, -1 where the slot was
// not merged. The engine keeps its maps in MergeMaps; the caller's three
// entity maps (EntityMergeMaps) are taken over by merge_model, which
// leaves the caller's vectors empty.
#include <vector>

#include "modelstudio/shell/core/dictionary_merge.h"
#include "procdata/core/diagram.h"
#include "procdata/objectapi/zqid_hash_map.h"

namespace pm::modelfiles {

using IndexMap = std::vector<long>;

struct MergeMaps {
  IndexMap activities, arrows, fonts, ccents, udps, udpCategories;
  IndexMap bitmaps, roleGroups, roles, resources, associations, diagrams;
  IndexMap entities, attributes, dataModels;  // the caller's, taken over
  std::vector<BYTE> udpUsed;                  // one byte per source UDP slot
};

// The stages that other parts of the merge provide: the diagram copy and
// the data-usage merge (MergedDiagramsAndUsage, handed over by
// InstallModelMerge). Until then NoMergeStages answers.
class MergeStageHost {
 public:
  virtual ~MergeStageHost() = default;
  // The copy of the marked diagrams into the target (sub-model merge):
  // fills maps.diagrams and answers the target index of the copied cut top
  // diagram, -1 for none.
  virtual long copyDiagrams(sModel* target, sModel* source, long activity, MergeMaps& maps,
                            ZQIDHashMap& ids) = 0;
  // The merge of arrow data associations, CRUD and IRUN rows.
  virtual void mergeDataUsage(sModel* target, sModel* source, MergeMaps& maps,
                              ZQIDHashMap& ids) = 0;
};

// No diagram is copied (-1) and no data usage merged.
class NoMergeStages : public MergeStageHost {
 public:
  long copyDiagrams(sModel*, sModel*, long, MergeMaps&, ZQIDHashMap&) override { return -1; }
  void mergeDataUsage(sModel*, sModel*, MergeMaps&, ZQIDHashMap&) override {}
};

// The host is not owned; null puts NoMergeStages back.
void SetMergeStageHost(MergeStageHost* host);
MergeStageHost& CurrentMergeStageHost();

// The source's entity, attribute and data-model slots matched with the
// target's; a map not built is left empty. 0 when a regular entity or
// attribute found no counterpart.
int build_entity_merge_maps(sModel* target, sModel* source, pm::shell::EntityMergeMaps* maps);

// Gives *target the source id unless the source id is null, the target has
// one and overwrite is off, or the id is already in the target's map.
void copy_repository_id(const ZQIDHashMap& targetIds, const PtUCObjectId* source,
                        PtUCObjectId** target, int overwrite);
// The id a new copy of a source object gets: a copy of the source id when
// the target does not carry it, else none.
PtUCObjectId* new_repository_id(const ZQIDHashMap& targetIds, const PtUCObjectId* source);

// 1 when a box in use on an IDEF3 or swim-lane page in use carries the box
// number and shows another activity.
int i3_boxnum_in_use(sModel* model, int number, int activity);

// The target text, or (source non-null, and no target text or overwrite)
// the target text freed and a copy of the source's.
char* merge_text(char* target, const char* source, int overwrite);

// activity: the source activity whose cut decomposition is transferred, -1
// for a dictionary merge. Answers the copied cut top diagram, -1 for none.
long merge_model(sModel* target, sModel* source, long activity, int dataUsage,
                 pm::shell::EntityMergeMaps* maps);

// Stages, called by merge_model in its order.
void merge_palette(sModel* source, sModel* target, int overwrite);
IndexMap merge_bitmaps(sModel* source, sModel* target, int overwrite, const ZQIDHashMap& ids);
IndexMap merge_role_types(sModel* source, sModel* target, int overwrite, const IndexMap& bitmaps,
                          const ZQIDHashMap& ids);
IndexMap merge_roles(sModel* source, sModel* target, int overwrite, const IndexMap& bitmaps,
                     const ZQIDHashMap& ids);
IndexMap merge_resources(sModel* source, sModel* target, int overwrite, const ZQIDHashMap& ids);
IndexMap merge_role_associations(sModel* source, sModel* target, int overwrite,
                                 const IndexMap& roleGroups, const IndexMap& roles,
                                 const IndexMap& resources, const ZQIDHashMap& ids);
void merge_data_models(const ZQIDHashMap& ids, sModel* source, sModel* target, int overwrite,
                       IndexMap* dataModels);

// A source list value's index in the target list (-1 and "UDP Merge Error"
// when there is none).
short map_udp_list_value(const sUdfList* target, const sUdfList* source, int value, int type);
void map_udp_selection(const sUdfList* target, const sUdfList* source, sIudf* out, const sIudf* in,
                       int type);

// The merge engine behind Merge Model Dictionaries and the paste of another
// model's activity: build_entity_merge_maps and merge_model (the method
// tree's refresh is the explorer's).
class EngineDictionaryMerge : public pm::shell::NoDictionaryMerge {
 public:
  int buildEntityMaps(sModel* target, sModel* source, pm::shell::EntityMergeMaps* maps) override;
  int mergeModel(sModel* target, sModel* source, int activity, int dataUsage,
                 pm::shell::EntityMergeMaps* maps) override;
};

// Hands EngineDictionaryMerge to the shell and fills the IDEF3 box number
// call tables of the diagram window and the property wrappers.
void InstallModelMerge();

}  // namespace pm::modelfiles
