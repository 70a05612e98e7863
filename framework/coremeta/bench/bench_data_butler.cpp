// A macro that walks the targets of a list reference and writes a property
// of each, expanded by the framework's data butler. The time per target
// should stay flat as the list grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/coremeta/coremeta_reset.h"
#include "framework/coremeta/gv_converter.h"
#include "framework/coremeta/gv_data_butler.h"
#include "framework/coremeta/gv_object.h"
#include "framework/macrolang/kwmacro.h"

namespace {

constexpr std::int16_t kItem = 1102, kString = 91, kName = 147, kList = 90;

class ItemObject : public GVObject {
 public:
  ItemObject(std::int16_t t, GVFactorySignature& s, GVFactoryContext* c) : GVObject(t, s, c) {
    Register(c);
  }
  ItemObject(GVObject* owner, GVFactoryContext* c) : GVObject(kItem, owner, c) { Register(c); }

 protected:
  ~ItemObject() override = default;

 private:
  static void Register(GVFactoryContext* c) {
    GVObjectSemReg::Register(kItem, c, nullptr, KWTTrue);
    GVObject::RegisterNotificationObject(kItem, c, KWTTrue);
    GVPropertySemanticRegistry::Register(kItem, c, 0, nullptr, KWTTrue, KWTFalse);
  }
};

GVObject* Create(GVObject* owner) {
  return static_cast<GVObject*>(GVFactoryRegistry::CreateItem(kItem, owner, nullptr, nullptr));
}

void BM_ForEachProperty(benchmark::State& state) {
  pm::coremeta::ResetForTests();
  KWMacro::Initialize();
  GVFactoryRegistry::RegisterAbstractObject(1, "Object", 0);
  new GVObjectFactoryT<ItemObject, GVObject>(kItem, "Item", 1, 0, 1, 0, KWTTrue, KWTFalse);
  new GVPropertyFactoryT<GVSPropertyT<long>>(132, "Id", KWTFalse, KWTFalse, 1);
  new GVPropertyFactoryT<GVSPropertyT<KWTString>>(kString, "String", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVVRef>(kList, "Refs", KWTFalse, KWTFalse, 1);
  GVFactoryRegistry::RegisterAliasProperty(kName, "Name", kString, KWTTrue, KWTFalse, KWTFalse,
                                           KWTFalse);
  GVPropertyConverterRegistry::Register(new GVFromStringConverter);

  const long count = state.range(0);
  GVObject* root = Create(nullptr);
  KWTSList<GVObject*> targets;
  for (long i = 0; i < count; ++i) {
    GVObject* target = Create(root);
    GVSPropertyRawAccessorT<KWTString> name(KWTString(("n" + std::to_string(i)).c_str()));
    target->SetProperty(kName, name, 2);
    targets.append(target);
  }
  GVVRefRawAccessor list(&targets);
  root->SetProperty(kList, list, 2);

  KWMacroYacc parser;
  parser.Parse("{ForEach(\"Refs\") BEGIN}{IfFirstIter(\"\", \",\")}{Property(\"Name\")}{END}");
  std::unique_ptr<KWMParsedMacro> macro(parser.GetParsedMacro());
  GVDataButler butler(root);
  for (auto _ : state) {
    butler.Execute(*macro);
    benchmark::DoNotOptimize(butler.GetResult().length());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
  root->Expunge(KWTTrue);
  pm::coremeta::ResetForTests();
}

#ifdef NDEBUG
BENCHMARK(BM_ForEachProperty)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_ForEachProperty)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
