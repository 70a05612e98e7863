#pragma once
// Merging the activity and arrow dictionaries of one open model into
// another with the options of the merge dialog, without the dialog: the
// rename options in the target's flag word, "overwrite existing fields" in
// g_ovwflg, and the data usage decision around the entity maps. The merge
// engine and the model explorer are reached through the DictionaryMergeHost.
#include <vector>

#include "platform/core/wintypes.h"

struct sModel;

namespace pm::shell {

// The three maps from the source's data models, entities and attributes to
// the target's, as the merge engine builds and reads them.
struct EntityMergeMaps {
  std::vector<int> dataModels, entities, attributes;
};

class DictionaryMergeHost {
 public:
  virtual ~DictionaryMergeHost() = default;
  // build_entity_merge_maps: 0 when the data of the two cannot be matched.
  virtual int buildEntityMaps(sModel* target, sModel* source, EntityMergeMaps* maps) = 0;
  // merge_model (target, source, activity or -1 for the whole dictionaries,
  // data usage flag or match result, maps or null): the index in the target
  // of the pasted top diagram of the activity, negative for none.
  virtual int mergeModel(sModel* target, sModel* source, int activity, int dataUsage,
                         EntityMergeMaps* maps) = 0;
  // CDockExplorer::RefreshMethodTree after the merge.
  virtual void refreshMethodTree() = 0;
};

// No merge engine and no explorer: the data never match and nothing is
// merged or refreshed.
class NoDictionaryMerge : public DictionaryMergeHost {
 public:
  int buildEntityMaps(sModel*, sModel*, EntityMergeMaps*) override { return 0; }
  int mergeModel(sModel*, sModel*, int, int, EntityMergeMaps*) override { return -1; }
  void refreshMethodTree() override {}
};

// The caller keeps the host; null puts NoDictionaryMerge back.
void SetDictionaryMergeHost(DictionaryMergeHost* host);
DictionaryMergeHost& CurrentDictionaryMergeHost();

struct DictionaryMergeOptions {
  bool overwrite = false;
  bool renameArrows = false;
  bool renameDataStores = false;
  bool renameExternals = false;
};
// The options the dialog starts with: the target's flag word and g_ovwflg.
DictionaryMergeOptions MergeOptionsOf(const sModel* target);
// Writes the rename options into the target's flag word (kept even when
// the merge is then declined).
void StoreMergeOptions(sModel* target, const DictionaryMergeOptions& options);

// The merge of the dialog's OK: g_mrgdicts is 1 and g_nomrgarrs the
// target's flag word while it runs, g_ovwflg the overwrite option; both
// are put back afterwards and the explorer's method tree is made again.
// When the target holds entities or attributes, the entity maps decide the
// data usage; when they cannot be built and neither model links a data
// model, question 10325 may decline the merge. Answers whether it merged.
bool MergeModelDictionaries(sModel* target, sModel* source, const DictionaryMergeOptions& options);

}  // namespace pm::shell
