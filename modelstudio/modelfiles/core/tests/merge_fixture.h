#pragma once
// Pairs of small models for the merge's diagram copy and data-usage tests:
// pages, boxes, arrows, entities and associations made by the library's own
// functions, and a check that no repository id occurs twice.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "load_fixture.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "procdata/core/text_output.h"
#include "procdata/objectapi/zqid_hash_map.h"

namespace pm::test {

inline PtUCObjectId* NewId(DWORD n) {
  BYTE guid[16] = {};
  guid[0] = static_cast<BYTE>(n);
  guid[1] = static_cast<BYTE>(n >> 8);
  guid[15] = 0x5A;
  return new PtUCObjectId(guid, n);
}

class MergeFixture : public LoadTest {
 protected:
  MergeFixture() {
    pm::modelfiles::InstallModelMerge();
    pm::modelfiles::ResetAssocChangeReport();
    g_ovwflg = 0;
    g_mrgdicts = 0;
  }
  ~MergeFixture() override {
    pm::modelfiles::SetMergeStageHost(nullptr);
    pm::modelfiles::SetDataUsageReportHost(nullptr);
    pm::modelfiles::ResetAssocChangeReport();
    pm::shell::SetDictionaryMergeHost(nullptr);
    g_ovwflg = 0;
    g_mrgdicts = 0;
    g_activid = -1;
  }

  static int Act(sModel* m, const char* name) {
    const int a = new_activ(m);
    m->acts[a].name = pm::procdata::DupText(name);
    m->acts[a].orig = -1;
    m->acts[a].xref = -1;
    return a;
  }
  static int Arrow(sModel* m, const char* name) {
    const int i = new_icom(m);
    m->icoms[i].name = name ? pm::procdata::DupText(name) : nullptr;
    return i;
  }
  // A page of the methodology decomposing `act` under `parent`, of `type`.
  static int Page(sModel* m, BYTE meth, int act, int parent, int type) {
    g_parentid = act;
    g_parentdiagid = parent;
    const int d = new_base_diag(m, 1, 0, meth);
    EXPECT_GE(d, 0);
    m->dgrs[d].kind = type;
    m->dgrs[d].actid = act;
    m->dgrs[d].parent = parent;
    return d;
  }
  static int Box(sPage* p, int act, int number = 0, int bmp = -1) {
    const int n = p->dabslots;
    p->dabs = static_cast<sDab*>(
        farzrecalloc(p->dabs, static_cast<DWORD>(n), static_cast<DWORD>(n + 1), sizeof(sDab)));
    std::memset(static_cast<void*>(&p->dabs[n]), 0, sizeof(sDab));
    p->dabs[n].inuse = 1;
    p->dabs[n].actid = act;
    p->dabs[n].boxnum = number;
    p->dabs[n].bmp = bmp;
    p->dabslots = n + 1;
    p->ndabs = n + 1;
    return n;
  }
  static void ExpectUniqueIds(sModel* m) {
    ZQIDHashMap ids(m);
    EXPECT_EQ(ids.VerifyNoDup_qnids(), 0) << "an id occurs twice in the target";
  }
  // Merges the source's cut decomposition of `act` into the target.
  long MergeSubModel(sModel* t, sModel* s, int act) {
    const long result = pm::modelfiles::merge_model(t, s, act, 1, nullptr);
    ExpectUniqueIds(t);
    return result;
  }
  // Cut marks back to decompositions (the caller's part after a merge), so
  // the models free their drawings as decompositions.
  static void Restore(sModel* m) {
    for (int d = 0; m->dgrs && d < m->dgrslots; ++d)
      if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].kind < 0) m->dgrs[d].kind = kDiagDecomposition;
  }
  // An id the test keeps (for calls that copy the id they are given).
  const PtUCObjectId* Kept(DWORD n) {
    kept_.emplace_back(NewId(n));
    return kept_.back().get();
  }
  std::vector<std::unique_ptr<PtUCObjectId>> kept_;

  // A local entity (matched between models by its name).
  static int Entity(sModel* m, const char* name) {
    int existed = 0;
    const int e = new_ent(m, name, 0, &existed, 0, -1);
    if (e >= 0) m->ents[e].xvonly = 1;
    return e;
  }
};

}  // namespace pm::test
