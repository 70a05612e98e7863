// The nine sorted search indexes: building (n log n) and FindID (log n) on
// models of n objects of one kind (attributes: five per entity).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/diagramkinds/core/tests/chart_models.h"

namespace {

using pm::procdata::DupText;
using pm::test::ChartModel;

// Names in no order: a multiplicative walk over the numbers.
std::string NameOf(int i, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Object %07d", static_cast<int>((i * 7919LL) % n));
  return buffer;
}

template <typename T>
T* Table(int n) {
  return static_cast<T*>(farzcalloc(static_cast<DWORD>(n), sizeof(T)));
}

void Fill(ChartModel& cm, int kind, int n) {
  sModel* m = cm.m;
  switch (kind) {
    case 0:
      for (int i = 0; i < n; ++i) {
        const int arrow = new_icom(m);  // may move the table
        m->icoms[arrow].name = DupText(NameOf(i, n).c_str());
      }
      break;
    case 1:
      farzfree(m->costctrs);
      m->costctrs = Table<sCcent>(n);
      m->costctrslots = m->ncostctrs = n;
      for (int i = 0; i < n; ++i) {
        m->costctrs[i].name = DupText(NameOf(i, n).c_str());
        m->costctrs[i].inuse = 1;
      }
      break;
    case 2:
      m->extrecs = Table<sTVSource>(n);
      m->nextrecs = m->extrecs_on = n;
      for (int i = 0; i < n; ++i) {
        m->extrecs[i].name = DupText(NameOf(i, n).c_str());
        m->extrecs[i].qnid = std::make_unique<PtUCObjectId>().release();
      }
      break;
    case 3:
    case 4: {
      const int ents = kind == 3 ? n : n / 5;
      farzfree(m->ents);
      m->ents = Table<sEnt>(ents);
      m->entslots = m->nents = ents;
      for (int i = 0; i < ents; ++i) {
        m->ents[i].name = DupText(NameOf(i, ents).c_str());
        m->ents[i].eflags = kEntityInUse;
        m->ents[i].tvsrc = -1;
      }
      if (kind == 3) break;
      farzfree(m->atts);
      farzfree(m->att_ids);
      m->atts = Table<sEA>(n);
      m->att_ids = Table<PtUCObjectId*>(n);
      m->attslots = m->natts = n;
      for (int i = 0; i < n; ++i) {
        m->atts[i].name = DupText(NameOf(i / 5, ents).c_str());
        m->atts[i].ent = i % ents;
        m->atts[i].eflags = kEntityInUse;
      }
      break;
    }
    case 5:
      farzfree(m->udfs);
      m->udfs = Table<sUdf>(n);
      m->udfslots = m->nudfs = n;
      for (int i = 0; i < n; ++i) {
        m->udfs[i].name = DupText(NameOf(i, n).c_str());
        m->udfs[i].type = XVUdpDataType::kText;
      }
      break;
    default: {
      CRDRoleDictionary* d = cm.Dict();
      long id = -1;
      for (int i = 0; i < n; ++i) {
        const std::string name = NameOf(i, n);
        if (kind == 6 && d->GetRoleTypeList()->AddItem(CRDRoleTypeContext(), id))
          d->GetRoleTypeList()->GetItemAt(id)->SetName(name);
        if (kind == 7 && d->GetRoleList()->AddItem(CRDRoleContext(), id))
          d->GetRoleList()->GetItemAt(id)->SetName(name);
        if (kind == 8 && d->GetResourceList()->AddItem(CRDResourceContext(), id))
          d->GetResourceList()->GetItemAt(id)->SetName(name);
      }
    }
  }
}

std::unique_ptr<pm::diagramkinds::CsKeyedIndex> Make(int kind, sModel* m) {
  switch (kind) {
    case 0:
      return std::make_unique<CsIcomIndex>(m);
    case 1:
      return std::make_unique<CsCcentIndex>(m);
    case 2:
      return std::make_unique<CsERModelIndex>(m);
    case 3:
      return std::make_unique<CsEntityIndex>(m);
    case 4:
      return std::make_unique<CsEAIndex>(m);
    case 5:
      return std::make_unique<CsUdfIndex>(m);
    case 6:
      return std::make_unique<CsRoleGroupIndex>(m);
    case 7:
      return std::make_unique<CsRoleIndex>(m);
    default:
      return std::make_unique<CsResourceIndex>(m);
  }
}

const char* const kKinds[] = {"Icom", "Ccent",     "ERModel", "Entity",  "EA",
                              "Udf",  "RoleGroup", "Role",    "Resource"};

void BM_Build(benchmark::State& state, int kind) {
  pm::test::StartChartLibrary();
  {
    ChartModel cm;
    const int n = static_cast<int>(state.range(0));
    Fill(cm, kind, n);
    for (auto _ : state) benchmark::DoNotOptimize(Make(kind, cm.m));
    state.SetComplexityN(n);
  }
  pm::test::StopChartLibrary();
}

void BM_Find(benchmark::State& state, int kind) {
  pm::test::StartChartLibrary();
  {
    ChartModel cm;
    const int n = static_cast<int>(state.range(0));
    Fill(cm, kind, n);
    auto index = Make(kind, cm.m);
    std::vector<std::string> keys;
    std::string scratch;
    for (int loc = 0; loc < index->GetCount(); loc += std::max(1, n / 64))
      keys.emplace_back(index->KeyText(index->GetIdFromLoc(loc), scratch));
    std::size_t k = 0;
    LONG location = 0;
    for (auto _ : state) {
      benchmark::DoNotOptimize(index->FindID(keys[k].c_str(), location));
      k = (k + 1) % keys.size();
    }
    state.SetComplexityN(n);
  }
  pm::test::StopChartLibrary();
}

const int kRegistered = [] {
  for (int kind = 0; kind < 9; ++kind) {
    const int big = kind == 4 ? 50000 : 10000;
    for (auto [what, fn] : {std::pair{"Build", &BM_Build}, std::pair{"Find", &BM_Find}}) {
      const std::string name = std::string("BM_") + what + "/" + kKinds[kind];
      benchmark::RegisterBenchmark(name.c_str(), fn, kind)
          ->Arg(big / 10)
          ->Arg(big)
          ->Complexity(std::string(what) == "Build" ? benchmark::oNLogN : benchmark::oLogN)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return 0;
}();

}  // namespace
