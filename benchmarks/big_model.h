#pragma once
// A large IDEF0 model for the benchmarks: activity 0 on the context diagram
// and activity i decomposed into i * 6 + 1 .. i * 6 + 6 (a tree in heap
// order). The tables are filled directly, as a loaded model has them; the
// caller names the activities and gives their box types.
#include <functional>
#include <string>
#include <vector>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace pm::bench {

inline constexpr int kFanout = 6;

class BigModel {
 public:
  // name(i) is activity i's name, boxType(i) its box type.
  BigModel(int n, const std::function<std::string(int)>& name,
           const std::function<BYTE(int)>& boxType) {
    g_parentid = -1;
    g_parentdiagid = -1;
    new_base_model(1, kMethIdef0, 0);
    m_ = gp_cm;
    new_base_diag(m_, kDiagContext, 0, kMethIdef0);
    m_->acts = static_cast<sActiv*>(farzrecalloc(m_->acts, m_->actslots, n, sizeof(sActiv)));
    m_->act_ids =
        static_cast<PtUCObjectId**>(farzrecalloc(m_->act_ids, m_->actslots, n, sizeof(void*)));
    m_->actslots = m_->nacts = n;
    for (int i = 0; i < n; ++i) {
      sActiv& a = m_->acts[i];
      a.inuse = 1;
      a.orig = a.num = a.xref = -1;
      a.boxtype = boxType(i);
      a.name = pm::procdata::DupText(name(i).c_str());
    }
    const int parents = (n - 1 + kFanout - 1) / kFanout;
    const int first = m_->dgrslots;
    m_->dgrs =
        static_cast<sDiagr*>(farzrecalloc(m_->dgrs, m_->dgrslots, first + parents, sizeof(sDiagr)));
    m_->dgrslots = first + parents;
    m_->dgrs[0].actid = 0;
    SetBoxes(m_->dgrs[0].page, {0});
    for (int p = 0; p < parents; ++p) {
      sDiagr& d = m_->dgrs[first + p];
      d.kind = kDiagDecomposition;
      d.inuse = kDiagInUse;
      d.actid = p;
      d.parent = 0;
      d.model = m_;
      d.page = static_cast<sPage*>(farzmalloc(sizeof(sPage)));
      std::vector<int> kids;
      for (int c = p * kFanout + 1; c <= p * kFanout + kFanout && c < n; ++c) kids.push_back(c);
      SetBoxes(d.page, kids);
    }
    m_->ndgrs += parents;
  }
  ~BigModel() {
    gp_modelhead = free_model(m_);
    gp_cm = nullptr;
  }
  BigModel(const BigModel&) = delete;
  BigModel& operator=(const BigModel&) = delete;
  sModel* get() const { return m_; }

 private:
  static void SetBoxes(sPage* page, const std::vector<int>& acts) {
    farzfree(page->dabs);
    const int k = static_cast<int>(acts.size());
    page->dabs = static_cast<sDab*>(farzcalloc(k ? k : 1, sizeof(sDab)));
    page->dabslots = k ? k : 1;
    page->ndabs = k;
    for (int b = 0; b < k; ++b) {
      page->dabs[b].actid = acts[b];
      page->dabs[b].inuse = 1;
    }
  }
  sModel* m_;
};

}  // namespace pm::bench
