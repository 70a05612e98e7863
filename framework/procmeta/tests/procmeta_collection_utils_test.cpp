// Removing the targets of a reference list in one call, and switching a
// property's prefetch flag.
#include <gtest/gtest.h>

#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_collection_utils.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/tests/procmeta_fixture.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

constexpr std::int16_t kList = 835;  // a reference list (XVDecompositions)

// Appends the targets in the order given. A failed ASSERT leaves only this helper, so the calling
// test would still run on with a shorter list.
void Collect(GVObject* holder, const std::vector<GVObject*>& targets) {
  for (GVObject* target : targets) {
    GVObject* each = target;
    GVVRefRawAccessor reference(each);
    ASSERT_EQ(holder->SetProperty(kList, reference, 1), KWTTrue);
  }
}

// Works from the id and never touches the object, so it can be asked after a removal. Callers have
// to read the id while the object still exists.
bool Alive(long id) { return GVObject::ResolveId(id) != nullptr; }

std::vector<bool> AliveAll(const std::vector<long>& ids) {
  std::vector<bool> alive;
  for (long id : ids) alive.push_back(Alive(id));
  return alive;
}

TEST_F(ProcmetaTest, ExpungingCollectionMembersRemovesThemWithWhatTheyOwn) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* holder = Create(1005, model);
  GVObject* first = Create(1000, model);
  GVObject* second = Create(1000, model);
  GVObject* kept = Create(1000, model);
  GVObject* box = Create(995, first);
  // The box is not in the list; it is expected to go because the first target owns it. The kept
  // object shares the model but is not listed, so it must survive.
  const std::vector<long> ids = {first->GetId(), second->GetId(), box->GetId(), kept->GetId()};
  Collect(holder, {first, second});
  _ExpungeCollectionMembers(holder, kList, nullptr, nullptr);
  EXPECT_EQ(AliveAll(ids), (std::vector<bool>{false, false, false, true}));
}

TEST_F(ProcmetaTest, ExpungingCollectionMembersSkipsOnesAnEarlierRemovalDestroyed) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* holder = Create(1005, model);
  GVObject* diagram = Create(1000, model);
  GVObject* box = Create(995, diagram);
  GVObject* later = Create(1000, model);
  const std::vector<long> ids = {diagram->GetId(), box->GetId(), later->GetId()};
  // The box goes with its diagram, before its own turn comes.
  Collect(holder, {diagram, box, later});
  // The third target shows that the walk goes on past an entry that no longer exists.
  _ExpungeCollectionMembers(holder, kList, nullptr, nullptr);
  EXPECT_EQ(AliveAll(ids), (std::vector<bool>{false, false, false}));
}

TEST_F(ProcmetaTest, ExpungingCollectionMembersRemovesNothingForAnEmptyOrFilteredList) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* holder = Create(1005, model);
  _ExpungeCollectionMembers(holder, kList, nullptr, nullptr);  // no list at all
  GVObject* plain = Create(1000, model);
  GVObject* feo = Create(1000, model);
  pm::pmeta::WriteInteger(feo, 864, 1);
  Collect(holder, {plain});
  // Passes objects whose 864 flag is set. The plain object never had it written, so the first
  // filtered call finds nothing to remove.
  MBFilterOnIntegerFlagSet onlyFeo(864);
  _ExpungeCollectionMembers(holder, kList, &onlyFeo, nullptr);
  EXPECT_TRUE(Alive(plain->GetId()));
  Collect(holder, {feo});
  const long feoId = feo->GetId();
  _ExpungeCollectionMembers(holder, kList, &onlyFeo, nullptr);
  EXPECT_FALSE(Alive(feoId));
  EXPECT_TRUE(Alive(plain->GetId()));
}

TEST_F(ProcmetaTest, AVetoedCollectionMemberStaysAndTheOthersGo) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* holder = Create(1005, model);
  // Has no owner, so removing the model would not reach it; it therefore gets a guard of its own.
  GVObject* outside = Create(990, nullptr);  // an arrow outside a model vetoes
  RootGuard outsideGuard(outside);
  GVObject* diagram = Create(1000, model);
  const long diagramId = diagram->GetId();
  // The vetoing object comes first, so the diagram's removal proves that one refusal does not end
  // the loop.
  Collect(holder, {outside, diagram});
  _ExpungeCollectionMembers(holder, kList, nullptr, nullptr);
  EXPECT_TRUE(Alive(outside->GetId()));
  EXPECT_FALSE(Alive(diagramId));
}

TEST_F(ProcmetaTest, SetPrefetchSwitchesTheFlagAloneAndKeepsTheValue) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  // Writing a value makes the property exist, which FindProperty below depends on.
  pm::pmeta::WriteInteger(model, 885, 41);
  const GVProperty* property = model->FindProperty(885, KWTTrue);
  ASSERT_NE(property, nullptr);
  const std::uint16_t before = property->GetFlags();
  // The bit has to start clear, or switching it on later would prove nothing.
  ASSERT_EQ(before & GVProperty::kPreFetch, 0);
  _SetPrefetch(model, 885, KWTFalse);
  EXPECT_EQ(property->GetFlags(), before);
  _SetPrefetch(model, 885, KWTTrue);
  // The whole flag word is compared, so a change to another bit would fail here too.
  EXPECT_EQ(property->GetFlags(), before | GVProperty::kPreFetch);
  GVSPropertyRawAccessorT<long> read;
  ASSERT_EQ(model->GetProperty(885, read), KWTTrue);
  EXPECT_EQ(read.GetValue(), 41);
  _SetPrefetch(model, 885, KWTFalse);
  EXPECT_EQ(property->GetFlags(), before);
  // Nothing to do: no object, no property.
  _SetPrefetch(nullptr, 885, KWTTrue);
  // 886 was never written on this model, and asking for prefetch must not create it.
  _SetPrefetch(model, 886, KWTTrue);
  EXPECT_EQ(model->FindProperty(886, KWTTrue), nullptr);
}

}  // namespace
