/*
 * Runs a dictionary merge by placing its options where the engine reads them, in process globals
 * and in the target's flag word, and then calling the installed host. MergeOptionsOf and
 * StoreMergeOptions translate between that flag word and the options struct.
 * MergeModelDictionaries stores the options, settles the data usage value, calls the engine and
 * resets the globals. The state is process-wide, so two merges must not overlap.
 */
#include "modelstudio/shell/core/dictionary_merge.h"

#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {

NoDictionaryMerge g_none;
DictionaryMergeHost* g_calls = &g_none;

bool HoldsDataModelObjects(const sModel* m) { return m->nents > 0 || m->natts > 0; }

void SetBit(DWORD& word, DWORD bit, bool on) {
  if (on)
    word |= bit;
  else
    word &= ~bit;
}

}  // namespace

void SetDictionaryMergeHost(DictionaryMergeHost* host) {
  // Null selects the stub, so g_calls can be used without a null test.
  g_calls = host != nullptr ? host : &g_none;
}
DictionaryMergeHost& CurrentDictionaryMergeHost() { return *g_calls; }

DictionaryMergeOptions MergeOptionsOf(const sModel* target) {
  DictionaryMergeOptions o;
  o.overwrite = g_ovwflg != 0;
  if (target) {
    o.renameArrows = (target->mflags & kModelNoArrowMerge) != 0;
    o.renameDataStores = (target->mflags & kModelNoDataStoreMerge) != 0;
    o.renameExternals = (target->mflags & kModelNoExternalMerge) != 0;
  }
  return o;
}

void StoreMergeOptions(sModel* target, const DictionaryMergeOptions& options) {
  if (!target) return;
  SetBit(target->mflags, kModelNoArrowMerge, options.renameArrows);
  SetBit(target->mflags, kModelNoDataStoreMerge, options.renameDataStores);
  SetBit(target->mflags, kModelNoExternalMerge, options.renameExternals);
}

bool MergeModelDictionaries(sModel* target, sModel* source, const DictionaryMergeOptions& options) {
  if (!target || !source) return false;
  const int savedMrgdicts = g_mrgdicts;
  g_mrgdicts = 1;
  g_ovwflg = options.overwrite ? 1 : 0;
  StoreMergeOptions(target, options);
  // Copies the whole flag word, not one bit, so it has to follow StoreMergeOptions to carry the
  // new rename choices.
  g_nomrgarrs = static_cast<int>(target->mflags);
  bool merged = false;
  if (HoldsDataModelObjects(target)) {
    EntityMergeMaps maps;
    const int matched = g_calls->buildEntityMaps(target, source, &maps);
    bool go = true;
    // Asks only when all three values are 0; a single external link in either model skips the
    // question. Answering No leaves merged false, yet the stored options stay and the method tree
    // is still refreshed.
    if (!matched && target->nextrecs == 0 && source->nextrecs == 0)
      go = AfxMessageBox(LoadMsgStr(kStrImportedTevroDataTwo), MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (go) {
      g_calls->mergeModel(target, source, -1, matched, &maps);
      merged = true;
    }
  } else {
    const int dataUsage = HoldsDataModelObjects(source) ? 1 : 0;
    g_calls->mergeModel(target, source, -1, dataUsage, nullptr);
    merged = true;
  }
  // Cleared, not restored: MergeOptionsOf reports overwrite as false after a merge.
  g_ovwflg = 0;
  g_mrgdicts = savedMrgdicts;
  g_calls->refreshMethodTree();
  return merged;
}

}  // namespace pm::shell
