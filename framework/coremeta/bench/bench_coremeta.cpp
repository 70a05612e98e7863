// Object trees built, edited through accessors and removed as one
// persistence unit; identifier look-ups in large id spaces; depth-first
// walks of wide and of deep trees. The cost per
// object should stay flat as the tree grows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "framework/coremeta/coremeta_reset.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/coremeta/zenthra.h"

namespace {

constexpr std::int16_t kUnit = 1101, kItem = 1102, kInteger = 87;

class BenchLevel {
 protected:
  static void Register(std::int16_t type, GVFactoryContext* c) {
    GVObjectSemReg::Register(type, c, nullptr, KWTTrue);
    GVObject::RegisterNotificationObject(type, c, KWTTrue);
    GVPropertySemanticRegistry::Register(type, c, 0, nullptr, KWTTrue, KWTFalse);
  }
};

class UnitObject : public GVObject, BenchLevel {
 public:
  UnitObject(std::int16_t t, GVFactorySignature& s, GVFactoryContext* c) : GVObject(t, s, c) {
    Register(kUnit, c);
  }
  UnitObject(GVObject* owner, GVFactoryContext* c) : GVObject(kUnit, owner, c) {
    Register(kUnit, c);
  }
  KWTBoolean IsPersistenceUnit() const override { return KWTTrue; }

 protected:
  ~UnitObject() override = default;
};

class ItemObject : public GVObject, BenchLevel {
 public:
  ItemObject(std::int16_t t, GVFactorySignature& s, GVFactoryContext* c) : GVObject(t, s, c) {
    Register(kItem, c);
  }
  ItemObject(GVObject* owner, GVFactoryContext* c) : GVObject(kItem, owner, c) {
    Register(kItem, c);
  }

 protected:
  ~ItemObject() override = default;
};

void Setup() {
  pm::coremeta::ResetForTests();
  GVFactoryRegistry::RegisterAbstractObject(1, "Object", 0);
  new GVObjectFactoryT<UnitObject, GVObject>(kUnit, "Unit", 1, 0, 1, 0, KWTTrue, KWTFalse);
  new GVObjectFactoryT<ItemObject, GVObject>(kItem, "Item", 1, 0, 1, 0, KWTTrue, KWTFalse);
  new GVPropertyFactoryT<GVSPropertyT<long>>(132, "Id", KWTFalse, KWTFalse, 1);
  new GVPropertyFactoryT<GVSPropertyT<long>>(kInteger, "Integer", KWTTrue, KWTFalse, 1);
}

GVObject* Create(std::int16_t type, GVObject* owner) {
  return static_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr));
}

// A root, owners of 100 objects each; every object gets one property.
void BM_TreeCreateEditExpunge(benchmark::State& state) {
  Setup();
  const long count = state.range(0);
  for (auto _ : state) {
    GVObject* root = Create(kUnit, nullptr);
    for (long o = 0; o < count / 100; ++o) {
      GVObject* owner = Create(kItem, root);
      for (int i = 0; i < 100; ++i) {
        GVObject* item = Create(kItem, owner);
        GVSPropertyAccessorT<long> value(i);
        item->SetProperty(kInteger, value, 2);
      }
    }
    root->Expunge(KWTTrue);
  }
  state.SetItemsProcessed(state.iterations() * count);
  pm::coremeta::ResetForTests();
}
BENCHMARK(BM_TreeCreateEditExpunge)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// A unit of n objects in owners of 100, each with a number, a name, a list
// of numbers and a reference to another object of the unit, removed whole
// (the drop of a repository unit's image at each save): the removal alone
// is timed. Beside it the floor: the same number of heap blocks of the same
// sizes (items, property slots, subscription records, list nodes) freed in
// a bare loop, made the same way before each run.
constexpr std::int16_t kName = 147, kString = 91, kNumbers = 88, kReference = 89;
constexpr std::size_t kListNode = 24;  // a list node: two links and a value

void RegisterUnitValues() {
  new GVPropertyFactoryT<GVSPropertyT<KWTString>>(kString, "String", KWTTrue, KWTFalse, 1);
  GVFactoryRegistry::RegisterAliasProperty(kName, "Name", kString, KWTTrue, KWTFalse, KWTFalse,
                                           KWTFalse);
  new GVPropertyFactoryT<GVVPropertyT<long>>(kNumbers, "Numbers", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVSRef>(kReference, "Reference", KWTFalse, KWTFalse, 1);
}

// A root of the type with count objects of the item type below it, in
// owners (of the item type too) of 100 each; the objects in creation order.
std::vector<GVObject*> MakeTree(std::int16_t rootType, std::int16_t itemType, long count,
                                GVObject*& root) {
  root = Create(rootType, nullptr);
  std::vector<GVObject*> objects;
  objects.reserve(static_cast<std::size_t>(count));
  GVObject* owner = root;
  for (long i = 0; i < count; ++i) {
    if (i % 100 == 0) owner = Create(itemType, root);
    objects.push_back(Create(itemType, owner));
  }
  return objects;
}

GVObject* MakeUnit(long count) {
  GVObject* unit = nullptr;
  const std::vector<GVObject*> objects = MakeTree(kUnit, kItem, count, unit);
  for (long i = 0; i < count; ++i) {
    GVObject* item = objects[static_cast<std::size_t>(i)];
    GVSPropertyAccessorT<long> number(i);
    item->SetProperty(kInteger, number, 2);
    GVSPropertyAccessorT<KWTString> name(KWTString("an activity of the model, named"));
    item->SetProperty(kName, name, 2);
    KWTSList<long> numbers;
    for (long n = 0; n < 4; ++n) numbers.append(i + n);
    GVVPropertyAccessorT<long> list(numbers);
    item->SetProperty(kNumbers, list, 2);
    GVSRefAccessor ref(objects[static_cast<std::size_t>((i * 7919 + 1) % count)]);
    item->SetProperty(kReference, ref, 2);
  }
  return unit;
}

// The sizes of the heap blocks the unit's tree holds, object by object.
void BlockSizes(GVObject* object, std::vector<std::size_t>& sizes) {
  sizes.push_back(GVFactoryRegistry::GetItemSize(object->GetType()));
  const unsigned objectSize = GVFactoryRegistry::GetItemSize(object->GetType());
  auto* start = reinterpret_cast<const char*>(object);
  for (const auto* segment = object->GetPropertySet().GetFirstSegment(); segment != nullptr;
       segment = segment->next)
    sizes.push_back(sizeof(*segment));
  for (GVProperty* property : object->GetPropertySet().GetProperties()) {
    auto* at = reinterpret_cast<const char*>(property);
    if (at < start || at >= start + objectSize)
      sizes.push_back(GVFactoryRegistry::GetItemSize(property->GetType()));
    if (auto* list = dynamic_cast<GVVPropertyT<long>*>(property))
      for (long n = 0; n < list->GetCount(); ++n) sizes.push_back(kListNode);
  }
  for (std::size_t r = 0; r < object->GetSubscriberList().entries(); ++r) {
    // A record lives in its list node: two links and the record.
    sizes.push_back(2 * sizeof(void*) + sizeof(GVSubscriberReference));
  }
  for (GVObject* ownee : object->GetOwnees().items()) {
    sizes.push_back(kListNode);
    BlockSizes(ownee, sizes);
  }
}

void BM_UnitDrop(benchmark::State& state) {
  Setup();
  RegisterUnitValues();
  for (auto _ : state) {
    state.PauseTiming();
    GVObject* unit = MakeUnit(state.range(0));
    state.ResumeTiming();
    unit->Expunge(KWTTrue);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  pm::coremeta::ResetForTests();
}

void BM_UnitDropFloor(benchmark::State& state) {
  Setup();
  RegisterUnitValues();
  std::vector<std::size_t> sizes;
  GVObject* unit = MakeUnit(state.range(0));
  BlockSizes(unit, sizes);
  unit->Expunge(KWTTrue);
  std::vector<void*> blocks(sizes.size());
  for (auto _ : state) {
    state.PauseTiming();
    for (std::size_t i = 0; i < sizes.size(); ++i) blocks[i] = ::operator new(sizes[i]);
    state.ResumeTiming();
    for (void* block : blocks) ::operator delete(block);
  }
  state.counters["blocks"] = static_cast<double>(sizes.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
  pm::coremeta::ResetForTests();
}
BENCHMARK(BM_UnitDrop)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnitDropFloor)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_ResolveId(benchmark::State& state) {
  const long count = state.range(0);
  GVIdSpace space(0);
  for (long id = 1; id <= count; ++id)
    space.RegisterPointer(id, reinterpret_cast<GVObject*>(static_cast<std::uintptr_t>(id) * 64));
  for (auto _ : state) {
    std::uintptr_t sum = 0;
    for (long i = 0; i < 100000; ++i)
      sum += reinterpret_cast<std::uintptr_t>(space.ResolveId((i * 7919) % count + 1));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ResolveId)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 100,000 objects below a root: all owned by the root (range 1 = 0), or in
// ten chains 10,000 deep (range 1 = 1). The walk keeps its depth on the heap.
void BM_DepthFirstWalk(benchmark::State& state) {
  Setup();
  const long count = state.range(0);
  const bool deep = state.range(1) != 0;
  GVObject* root = Create(kItem, nullptr);
  std::vector<GVObject*> made;
  made.reserve(static_cast<std::size_t>(count));
  const long chains = deep ? 10 : count;
  for (long c = 0; c < chains; ++c) {
    GVObject* owner = root;
    for (long i = 0; i < count / chains; ++i) {
      owner = Create(kItem, owner);
      made.push_back(owner);
    }
  }
  for (auto _ : state) {
    GVDepthFirstWalker walker(root, nullptr);
    long n = 0;
    while (walker.Traverse() == KWTTrue) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * (count + 1));
  // Chains leaves first, so that no removal recurses down a chain.
  if (deep)
    for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->Expunge(KWTTrue);
  root->Expunge(KWTTrue);
  pm::coremeta::ResetForTests();
}
BENCHMARK(BM_DepthFirstWalk)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

// A reference list of n targets saved, restored, resolved against the
// stream's id space and walked, sorted by id (range 1 = 1) or in list
// order (range 1 = 0): each step linear, the sort n log n.
void BM_ReferenceListRoundTrip(benchmark::State& state) {
  Setup();
  new GVPropertyFactoryT<GVVRef>(90, "ReferenceList", KWTFalse, KWTFalse, 1);
  const long count = state.range(0);
  GVObject* root = Create(kUnit, nullptr);
  std::vector<GVObject*> targets;
  KWTSList<GVObject*> list;
  for (long i = 0; i < count; ++i) {
    targets.push_back(Create(kItem, root));
    list.append(targets.back());
  }
  GVObject* owner = Create(kItem, root);
  GVObject* copy = Create(kItem, root);
  GVVRefRawAccessor set(&list);
  owner->SetProperty(90, set, 2);
  struct ById : KWTSorter<GVObject*> {
    void Sort(GVObject** items, long n) override {
      std::sort(items, items + n, [](GVObject* a, GVObject* b) { return a->GetId() > b->GetId(); });
    }
  } byId;
  for (auto _ : state) {
    std::stringstream memory;
    GVStream stream(memory, KWTStream::binary);
    const_cast<GVProperty*>(owner->FindProperty(90, KWTTrue))->SaveTo(stream);
    stream.flush();
    for (GVObject* t : targets) stream.GetIdSpace().RegisterPointer(t->GetId(), t);
    auto* restored =
        static_cast<GVVRef*>(GVFactoryRegistry::CreateItem(90, copy, nullptr, nullptr));
    restored->RestoreFrom(stream);
    restored->ResolveIds(stream.GetIdSpace(), *copy, KWTFalse, nullptr);
    GVVRefIter walk(copy, 90, nullptr, state.range(1) != 0 ? &byId : nullptr, KWTFalse);
    long n = 0;
    while (++walk == KWTTrue) n += walk.GetValue() != nullptr ? 1 : 0;
    benchmark::DoNotOptimize(n);
    GVSRefAccessor nuller;
    copy->NullProperty(restored, &nuller);
  }
  state.SetItemsProcessed(state.iterations() * count);
  root->Expunge(KWTTrue);
  pm::coremeta::ResetForTests();
}
BENCHMARK(BM_ReferenceListRoundTrip)
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

// A tree of n generic objects in owners of 100, each referring to another
// object of the tree, cloned whole: fresh objects, copied values and every
// reference led to its target's clone through the translation id space.
// The cost per object should stay flat as the tree grows.
void BM_CloneTree(benchmark::State& state) {
  pm::coremeta::ResetForTests();
  Zenthra::Initialize();
  constexpr std::int16_t kGeneric = 2, kParent = 152;
  const long count = state.range(0);
  GVObject* root = nullptr;
  const std::vector<GVObject*> objects = MakeTree(kGeneric, kGeneric, count, root);
  for (long i = 0; i < count; ++i) {
    GVSRefAccessor ref(objects[static_cast<std::size_t>((i * 7919 + 1) % count)]);
    objects[static_cast<std::size_t>(i)]->SetProperty(kParent, ref, 2);
  }
  for (auto _ : state) {
    GVObject* copy = root->CloneTree(nullptr);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    copy->Expunge(KWTTrue);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  root->Expunge(KWTTrue);
  pm::coremeta::ResetForTests();
}
#ifdef NDEBUG
BENCHMARK(BM_CloneTree)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_CloneTree)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
