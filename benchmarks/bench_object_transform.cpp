// Comparing and transforming two images: every object of a new image paired
// with its stored counterpart, compared with its contents and, when it
// differs, turned into update records of a script. 10,000 objects of 10
// physical properties (1 % changed) should cost at most 12 times the same
// over 1,000 objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

class Catalogue : public CQNRepository {
 public:
  Catalogue() : CQNRepository("bench", nullptr) {
    // Stands in for a stored property catalogue: ten rows with the ids 100 to 109, matching the
    // properties Image sets on its objects.
    m_hProperties = rtm_create("Properties", 0, 8);
    const char* const columns[] = {"PropertyId", "ClientId", "PropertyName", "IsString",
                                   "IsNumber",   "IsObject", "IsList",       "ValueObjectClassId"};
    for (int c = 0; c < 8; ++c)
      rtm_col_add(m_hProperties, c == 2 ? RTM_COL_STRING : RTM_COL_LONG, columns[c]);
    for (int p = 0; p < 10; ++p) {
      const HRTMROW row = rtm_row_add(m_hProperties);
      const std::string name = "Property " + std::to_string(p);
      rtm_row_set(m_hProperties, row, 0, RtmValue::Number(100 + p));
      rtm_row_set(m_hProperties, row, 1, RtmValue::Number(0));
      rtm_row_set(m_hProperties, row, 2, RtmValue::Text(name.c_str()));
      // The comparison yields 1 only for column 4, IsNumber; the other flags and the value class
      // are 0, so all ten properties are plain numbers.
      for (int c = 3; c < 8; ++c) rtm_row_set(m_hProperties, row, c, RtmValue::Number(c == 4));
    }
    BuildLookups();
  }
};

class Factory : public CQNClassFactory {
 public:
  // A context of any other type gets null instead of a property.
  CQNPhysicalProperty* CreateProperty(CQNPropFactoryContext* context) override {
    auto* c = dynamic_cast<CQNPhysPropFactCtx*>(context);
    return c != nullptr ? new CQNPhysicalProperty(c->m_pHandler, c->m_nValue) : nullptr;
  }
};

// One version of the n objects. It holds them from construction and drops each one in its
// destructor.
struct Image {
  Image(int n, bool changed) {
    objects.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      auto* o = new CQNBaseObject(10, ("object " + std::to_string(i)).c_str(), nullptr,
                                  static_cast<DWORD>(i + 1));
      for (unsigned p = 0; p < 10; ++p) {
        // Every hundredth object differs in one property: for i = 200, property 103 is 2003 in the
        // stored image and 2004 in the edited one. That is 10 changed objects of 1,000 and 100 of
        // 10,000.
        const bool differs = changed && i % 100 == 0 && p == 3;
        o->SetPhysicalProp(100 + p, static_cast<DWORD>(i * 10 + p + (differs ? 1 : 0)), 0, 1);
      }
      objects.push_back(o);
    }
  }
  ~Image() {
    for (CQNObject* o : objects) o->Drop();
  }
  std::vector<CQNObject*> objects;
};

void BM_CompareAndTransform(benchmark::State& state) {
  Factory factory;
  CQNObject::SetCurrentClassFactory(&factory);
  auto* repository = new Catalogue();
  CQNObject::SetCurrentRepository(repository);
  CQNRepository::m_nDoSetPhysicalProp = 6;
  const int n = static_cast<int>(state.range(0));
  // Both images are built outside the timed loop with the same ids in the same order, so equal
  // indexes are counterparts and no search is timed.
  Image stored(n, false);
  Image edited(n, true);
  long records = 0;
  for (auto _ : state) {
    // A new script for each pass keeps the records from adding up; the counter reports the last
    // pass alone.
    CQNUpdateScript script(nullptr);
    for (int i = 0; i < n; ++i) {
      CQNObject* mine = stored.objects[static_cast<std::size_t>(i)];
      CQNObject* theirs = edited.objects[static_cast<std::size_t>(i)];
      // Unchanged pairs cost only the comparison. TransformTo runs for the changed one in a
      // hundred.
      if (mine->Compare(theirs, 1) == kTvrCompChanged) mine->TransformTo(theirs, nullptr, &script);
    }
    records = script.GetCount();
  }
  state.counters["records"] = static_cast<double>(records);
  CQNObject::SetCurrentRepository(nullptr);
  repository->Drop();
  CQNObject::SetCurrentClassFactory(nullptr);
}
BENCHMARK(BM_CompareAndTransform)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
