// Building update scripts from two images of n objects that differ in 100
// (50 renamed, 25 new, 25 removed): by origin id (10,000 and 100,000
// objects, which should stay within 12 times of each other) and by
// identity (10,000); and pairing the conflicts of two scripts of 2,000
// records each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "repository/repocore/qn_repository.h"
#include "repository/repocore/tests/record_kinds.h"
#include "repository/repomodels/tests/unit_client.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

using unit_client::ClientFactory;
using unit_client::ClientObject;
using unit_client::ClientUnit;
using unit_client::kItemClass;

// The two images share their classes and layout, so a unit that answers 1 here is what sets
// BM_BuildByOriginId apart: its objects carry the ids that Origin writes. BM_BuildByIdentity uses
// plain ClientObject trees instead.
class HashUnit : public ClientUnit {
 public:
  using ClientUnit::ClientUnit;
  int UsesHashRefs() override { return 1; }
};

// Call this before making any object or script. The factory is passed by address, so it must
// outlive them; each benchmark therefore declares it first.
void SetUp(ClientFactory& factory) {
  repocore_test::NumberRecordKinds();
  CQNObject::SetCurrentClassFactory(&factory);
}

void Origin(CQNObject* o, int n) {
  BYTE id[20] = {};
  // The number goes into the first four bytes, lowest byte first: 1025 gives 01 04 00 00. The last
  // byte is set to 1, so folder 0, whose number is 0, still has an id that is not all zeros.
  for (int b = 0; b < 4; ++b) id[b] = static_cast<BYTE>(n >> (8 * b));
  id[19] = 1;
  o->SetOriginId(id);
}

// A unit of n items in 100 folders; `post` renames 50, drops 25, adds 25.
HashUnit* MakeUnit(ClientObject* library, int n, bool post) {
  CQNFactoryContext made(unit_client::kUnitClass, "Model", 500);
  auto* unit = new HashUnit(&made, "Model", library, 500);
  for (int f = 0; f < 100; ++f)
    unit->model.push_back({unit_client::kFolderClass, "F" + std::to_string(f), -1, {}, {}, {}});
  // One number per row of unit->model, pushed in the same order as the rows, since the two are
  // matched by position further down.
  std::vector<int> origins;
  for (int f = 0; f < 100; ++f) origins.push_back(f);
  for (int i = 0; i < n; ++i) {
    if (post && i < 25) continue;
    std::string name = "I" + std::to_string(i);
    // Only the name changes. Item 25 is I25 before and I25x after, but has number 1025 in both
    // images, so it can be recognised as renamed rather than as one removal and one addition.
    if (post && i >= 25 && i < 75) name += "x";
    // The folders were pushed first, so i % 100 is the row of the item's folder: item 257 goes
    // into F57.
    unit->model.push_back({kItemClass, name, i % 100, {}, {}, {}});
    origins.push_back(1000 + i);
  }
  if (post)
    for (int i = 0; i < 25; ++i) {
      unit->model.push_back({kItemClass, "N" + std::to_string(i), 0, {}, {}, {}});
      // Far above the numbers of the existing items, which end at 100,999 for n = 100,000, so a
      // new item cannot share an id with an old one.
      origins.push_back(10000000 + i);
    }
  unit->RetrieveFromClient();
  std::size_t k = 0;
  // This relies on the resolver handing out objects in the order of the model rows. If another
  // order came back, or more objects than rows, ids would land on the wrong objects or k would run
  // past the end of origins.
  for (CQNObject* o = unit->GetResolver()->GetFirstObject(); o != nullptr;
       o = unit->GetResolver()->GetNextObject())
    Origin(o, origins[k++]);
  Origin(unit, 7);
  return unit;
}

void BM_BuildByOriginId(benchmark::State& state) {
  ClientFactory factory;
  SetUp(factory);
  auto* library = new ClientObject(unit_client::kLibraryClass, nullptr, "Lib", nullptr, 40);
  const int n = static_cast<int>(state.range(0));
  HashUnit* pre = MakeUnit(library, n, false);
  HashUnit* post = MakeUnit(library, n, true);
  int records = 0;
  for (auto _ : state) {
    // The script is local to the loop, so its destruction is timed together with Build.
    CQNUpdateScript script(nullptr);
    benchmark::DoNotOptimize(script.Build(pre, post));
    records = script.GetCount();
  }
  // Both sizes differ in the same 100 objects, so this figure helps to tell a change in what Build
  // finds from a change in its speed.
  state.counters["records"] = records;
  pre->DropContents(nullptr);
  post->DropContents(nullptr);
  library->DropContents(nullptr);
  library->Drop();
}
BENCHMARK(BM_BuildByOriginId)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BuildByIdentity(benchmark::State& state) {
  ClientFactory factory;
  SetUp(factory);
  const int n = static_cast<int>(state.range(0));
  // Builds one whole tree per call. Kept folders and items get the same ids in both trees (10 + f
  // and 1000 + i), renamed items included, while the 25 new ones get 0. Item pointers are not
  // kept: an item is tied to the tree only by the folder passed as its parent.
  auto image = [n](bool post) {
    auto* root = new ClientObject(unit_client::kFolderClass, nullptr, "root", nullptr, 1);
    std::vector<ClientObject*> folders;
    for (int f = 0; f < 100; ++f)
      folders.push_back(new ClientObject(unit_client::kFolderClass, nullptr,
                                         ("F" + std::to_string(f)).c_str(), root,
                                         static_cast<DWORD>(10 + f)));
    for (int i = 0; i < n; ++i) {
      if (post && i < 25) continue;
      std::string name = "I" + std::to_string(i);
      if (post && i >= 25 && i < 75) name += "x";
      new ClientObject(kItemClass, nullptr, name.c_str(), folders[i % 100],
                       static_cast<DWORD>(1000 + i));
    }
    if (post)
      for (int i = 0; i < 25; ++i)
        new ClientObject(kItemClass, nullptr, ("N" + std::to_string(i)).c_str(), folders[0], 0);
    return root;
  };
  ClientObject* pre = image(false);
  ClientObject* post = image(true);
  int records = 0;
  for (auto _ : state) {
    CQNUpdateScript script(nullptr);
    benchmark::DoNotOptimize(script.Build(pre, post));
    records = script.GetCount();
  }
  state.counters["records"] = records;
  for (ClientObject* root : {pre, post}) {
    root->DropContents(nullptr);
    root->Drop();
  }
}
BENCHMARK(BM_BuildByIdentity)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FindConflicts(benchmark::State& state) {
  ClientFactory factory;
  SetUp(factory);
  const int n = static_cast<int>(state.range(0));
  std::vector<ClientObject*> objects;
  auto mine = std::make_unique<CQNUpdateScript>(nullptr);
  auto theirs = std::make_unique<CQNUpdateScript>(nullptr);
  for (int i = 0; i < n; ++i) {
    auto* a = new ClientObject(kItemClass, nullptr, "a", nullptr, i + 1);
    auto* b = new ClientObject(kItemClass, nullptr, "b", nullptr, i + 1);
    objects.push_back(a);
    objects.push_back(b);
    a->Use();
    b->Use();
    // Makes b the counterpart of a; the two also share the id i + 1.
    a->SetImage(b);
    // Every tenth record conflicts with its partner's change.
    factory.CreateDoSetProperty(a, a, i % 10 == 0 ? "Name" : "Comment", mine.get());
    // Their side changes Name on every object, so only the records where mine changes Name too can
    // clash: for n = 2,000 that is i = 0, 10, ... 1990, or 200 pairs.
    factory.CreateDoSetProperty(b, b, "Name", theirs.get());
  }
  for (auto _ : state) mine->FindConflicts(theirs.get());
  // The order of the teardown matters: first the links between partners are cut, then the scripts
  // go with the records made for these objects, and only then are the objects dropped.
  for (ClientObject* o : objects) o->SetImage(nullptr);
  mine.reset();
  theirs.reset();
  // Once for the benchmark's Use, once for the object's own first use.
  for (ClientObject* o : objects) {
    o->Drop();
    o->Drop();
  }
}
BENCHMARK(BM_FindConflicts)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
