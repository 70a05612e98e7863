// Property values of wrapped framework objects both ways: saving 1,000 and
// 10,000 objects of ten properties each (numbers, texts, a float, a
// double, a point, a rectangle, a font, two lists and a reference) through
// property handles into a recording property-update writer, and restoring
// what was saved into fresh objects through the flag, number, string
// restore and reference setting visitors. The bound is 100 ms for 10,000
// objects each way; the complexity fit shows the growth in the number of
// values.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/proptypes/proptypes_app.h"
#include "repository/repobridge/bridge_property.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/gv_factory_context.h"
#include "repository/repobridge/tests/bridge_types.h"
#include "repository/repobridge/tests/recording_writer.h"
#include "repository/repobridge/tests/value_replay.h"

namespace {

using namespace bridge_test;  // NOLINT: the test meta-model's codes
constexpr std::int16_t kInteger = 87, kIntegerList = 88, kString = 91, kStringList = 92,
                       kFloat = 85, kDouble = 1036;
constexpr std::int16_t kTypes[] = {kCount,
                                   kLabel,
                                   kFloat,
                                   kDouble,
                                   ZQProperty::kGraphicPoint,
                                   ZQProperty::kRect,
                                   ZQProperty::kLogicalFont,
                                   kIntegerList,
                                   kStringList,
                                   kTarget};

class Handle : public CGVProperty {
 public:
  Handle(CGVBaseObject* owner, std::int16_t code, CGVClassFactory* factory)
      : CGVProperty(owner, code, factory) {}
};

struct DropWrapper {
  void operator()(CGVObject* w) const { w->Drop(); }
};

// A model of n objects, each wrapped and mapped, with its ten properties.
struct Model {
  explicit Model(int n) {
    pm::proptypes::ResetForTests();
    RegisterTestMetaModel();
    CGVClassFactory::Terminate();
    factory = CGVClassFactory::GetInstance();
    root = Make(kContainerType, nullptr);
    into = Make(kContainerType, nullptr);
    LOGFONT font{};
    font.lfHeight = -12;
    font.lfWeight = 400;
    std::strcpy(font.lfFaceName, "Arial");
    for (int i = 0; i < n; ++i) {
      GVObject* o = Make(kItemType, root);
      objects.push_back(o);
      CGVFactoryContext context;
      context.SetObject(o);
      wrappers.emplace_back(new CGVObject(kItemClass, nullptr, &context));
      factory->AddObjectToMap(wrappers.back().get());
      Set<long>(o, kCount, i);
      Set<KWTString>(o, kLabel, KWTString("object label"));
      Set<float>(o, kFloat, 0.1f * static_cast<float>(i));
      Set<double>(o, kDouble, 1.0 / (i + 1));
      Set<POINT>(o, ZQProperty::kGraphicPoint, POINT{i, -i});
      Set<RECT>(o, ZQProperty::kRect, RECT{0, 0, i, i});
      Set<LOGFONT>(o, ZQProperty::kLogicalFont, font);
      KWTSList<long> numbers;
      for (long v : {1L, 2L, 3L}) numbers.append(v);
      GVVPropertyRawAccessorT<long> list(numbers);
      o->SetProperty(kIntegerList, list, 2);
      KWTSList<KWTString> texts;
      texts.append(KWTString("first"));
      texts.append(KWTString("second"));
      GVVPropertyRawAccessorT<KWTString> textList(texts);
      o->SetProperty(kStringList, textList, 2);
      GVSRefRawAccessor ref(objects.front());
      o->SetProperty(kTarget, ref, 2);
    }
  }
  ~Model() {
    wrappers.clear();
    root->Expunge(KWTTrue);
    into->Expunge(KWTTrue);
    CGVClassFactory::Terminate();
  }
  static GVObject* Make(std::int16_t type, GVObject* owner) {
    return dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr));
  }
  template <class T>
  static void Set(GVObject* o, std::int16_t type, const T& value) {
    GVSPropertyRawAccessorT<T> a(value);
    o->SetProperty(type, a, 2);
  }

  CGVClassFactory* factory = nullptr;
  GVObject* root = nullptr;
  GVObject* into = nullptr;
  std::vector<GVObject*> objects;
  std::vector<std::unique_ptr<CGVObject, DropWrapper>> wrappers;
};

// Every property of every object saved; one writer per object.
std::vector<bridge_values_test::RecordingPropUpdate> SaveAll(Model& m) {
  std::vector<bridge_values_test::RecordingPropUpdate> saved(m.wrappers.size());
  for (std::size_t i = 0; i < m.wrappers.size(); ++i) {
    saved[i].saved.reserve(32);  // the writer's own growth is not what is measured
    for (std::int16_t type : kTypes) {
      Handle handle(m.wrappers[i].get(), type, m.factory);
      handle.Save(&saved[i]);
    }
  }
  return saved;
}

std::size_t ValueCount(const std::vector<bridge_values_test::RecordingPropUpdate>& saved) {
  std::size_t n = 0;
  for (const auto& s : saved) n += s.saved.size();
  return n;
}

void BM_SaveValues(benchmark::State& state) {
  Model m(static_cast<int>(state.range(0)));
  std::size_t values = 0;
  for (auto _ : state) {
    auto saved = SaveAll(m);
    values = ValueCount(saved);
    benchmark::DoNotOptimize(saved.data());
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(values));
  state.counters["values"] = static_cast<double>(values);
}
BENCHMARK(BM_SaveValues)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_RestoreValues(benchmark::State& state) {
  Model m(static_cast<int>(state.range(0)));
  const auto saved = SaveAll(m);
  const std::vector<std::int16_t> types(std::begin(kTypes), std::end(kTypes));
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<GVObject*> fresh;
    fresh.reserve(saved.size());
    for (std::size_t i = 0; i < saved.size(); ++i) fresh.push_back(Model::Make(kItemType, m.into));
    state.ResumeTiming();
    for (std::size_t i = 0; i < saved.size(); ++i)
      bridge_values_test::Replay(saved[i].saved, fresh[i], types);
    state.PauseTiming();
    for (GVObject* o : fresh) o->Expunge(KWTTrue);
    state.ResumeTiming();
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(ValueCount(saved)));
  state.counters["values"] = static_cast<double>(ValueCount(saved));
}
BENCHMARK(BM_RestoreValues)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
