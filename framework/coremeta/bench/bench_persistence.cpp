// Saving and restoring a persistence unit of many objects with five
// properties each, and copying and pasting many objects with twice as many
// references through the clipboard. The cost per object should stay flat
// as the tree grows (the paste's level sort adds a log factor).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/coremeta/coremeta_reset.h"
#include "framework/coremeta/gv_clip.h"
#include "framework/coremeta/gv_persistence.h"
#include "framework/coremeta/tests/gv_unit_types.h"

namespace {

using coremeta_test::kPartType;
using coremeta_test::kUnitType;
using coremeta_test::MakeObject;
using R = GVFactoryRegistry;

constexpr std::int16_t kAlong = 700, kCount = 701;
constexpr long kGroup = 500;

void Setup() {
  pm::coremeta::ResetForTests();
  coremeta_test::RegisterUnitTypes();
  R::RegisterAliasProperty(kAlong, "Along", 89, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
  R::RegisterAliasProperty(kCount, "Count", 87, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
  R::AddPropertyUsage(kPartType, kAlong, 1);
  R::AddPropertyUsage(kPartType, 90, 1);
}

// A unit, groups of kGroup parts under it; each part has an id, a Name, a
// count, a reference to the part before it and a list of one (five
// properties, two references).
std::vector<GVObject*> Build(GVObject* unit, long count) {
  std::vector<GVObject*> parts;
  GVObject* group = nullptr;
  for (long i = 0; i < count; ++i) {
    if (i % kGroup == 0) group = MakeObject(kPartType, unit);
    GVObject* part = MakeObject(kPartType, group);
    GVSPropertyAccessorT<KWTString> name{KWTString("part")};
    part->SetProperty(147, name, 2);
    GVSPropertyAccessorT<long> value(i);
    part->SetProperty(kCount, value, 2);
    GVObject* before = parts.empty() ? group : parts.back();
    GVSRefAccessor along(before);
    part->SetProperty(kAlong, along, 2);
    GVObject* other = parts.empty() ? group : parts[static_cast<std::size_t>(i) / 2];
    KWTSList<GVObject*> list;
    list.append(other);
    GVVRefAccessor refs(&list);
    part->SetProperty(90, refs, 2);
    parts.push_back(part);
  }
  return parts;
}

void BM_SaveRestoreUnit(benchmark::State& state) {
  Setup();
  const long count = state.range(0);
  GVObject* unit = MakeObject(kUnitType, nullptr);
  Build(unit, count);
  GVPersHeader header(1, 0, KWTString("Co"), KWTString("Pm"), KWTString("1"));
  for (auto _ : state) {
    std::stringstream bytes;
    {
      GVStream out(bytes, KWTStream::binary);
      GVPersController controller;
      controller.SaveTo(out, unit, header);
    }
    std::stringstream in(bytes.str());
    GVStream stream(in, KWTStream::binary);
    GVPersController controller;
    GVObject* root = nullptr;
    controller.RestoreFrom(stream, root, header);
    state.PauseTiming();
    if (root != nullptr) root->Expunge(KWTTrue);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  unit->Expunge(KWTTrue);
  pm::coremeta::ResetForTests();
}

void BM_CopyPaste(benchmark::State& state) {
  Setup();
  const long count = state.range(0);
  GVObject* source = MakeObject(kUnitType, nullptr);
  std::vector<GVObject*> parts = Build(source, count);
  KWTSList<GVObject*> given;
  for (GVObject* group : source->GetOwnees().items()) given.append(group);
  for (auto _ : state) {
    state.PauseTiming();
    GVObject* target = MakeObject(kUnitType, nullptr);
    KWTSList<GVObject*> targets;
    targets.append(target);
    state.ResumeTiming();
    GVClip::CopyTo(given, *source, targets, *target, nullptr, nullptr);
    state.PauseTiming();
    target->Expunge(KWTTrue);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  source->Expunge(KWTTrue);
  pm::coremeta::ResetForTests();
}

#ifdef NDEBUG
BENCHMARK(BM_SaveRestoreUnit)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPaste)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_SaveRestoreUnit)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPaste)->Arg(500)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
