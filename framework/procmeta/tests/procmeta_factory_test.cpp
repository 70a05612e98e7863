// The process object factories, the rectangle property factory and the
// creation contexts that carry repository ids and process model records.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/coremeta/gv_origin_id.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_activity_cost.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;
using R = GVFactoryRegistry;

// Compares with a default-constructed id, which is how these tests recognise an id that was never
// given.
bool IsZero(const PtUCId& id) { return id == PtUCId(); }

// Builds an id, whereas the helper of the same name in the dictionary tests reads one from an
// object. Both are in unnamed namespaces, so they do not clash. IdOf(0x10, 42) has bytes 10 to 1F
// and number 42.
PtUCObjectId IdOf(const BYTE first, DWORD number) {
  BYTE bytes[16] = {};
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<BYTE>(first + i);
  return PtUCObjectId(PtUCId(bytes, number));
}

TEST_F(ProcmetaTest, ActivityCostIsMadeUnderAnyOwnerThroughItsOwnerTypes) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* activity = Create<MBIDEFActivity>(1005, model);
  ASSERT_NE(activity, nullptr);
  struct Case {
    const char* name;
    GVObject* owner;
  };
  const Case cases[] = {{"under the model (owner type 1)", model},
                        {"under an activity (the owner class)", activity},
                        {"without an owner", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* cost = Create<MBActivityCost>(989, c.owner);
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->GetOwner(), c.owner);
    if (c.owner != nullptr) {
      const auto& ownees = c.owner->GetOwnees();
      // A new ownee is appended, so the cost just made has to be the last in its owner's list.
      EXPECT_EQ(ownees.at(ownees.entries() - 1), cost);
    } else {
      // Without an owner the cost belongs to no tree that could take it along, so it is removed
      // here.
      cost->Expunge(KWTTrue);
    }
  }
  // The registered size shows which class stands behind a type number.
  EXPECT_EQ(R::GetItemSize(989), sizeof(MBActivityCost));
  EXPECT_EQ(R::GetItemSize(995), sizeof(MBBox));
}

TEST_F(ProcmetaTest, RectanglePropertyFactoryAnswersNulledPreFetchOrRefuses) {
  auto* box = Create<MBBox>(995, nullptr);
  RootGuard guard(box);
  auto* held = dynamic_cast<GVSPropertyT<RECT>*>(R::CreateItem(1102, box, nullptr, nullptr));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetType(), 1102);
  // As a restore leaves a pre-fetch property whose value was not read yet.
  GVSPropertyRawAccessorT<RECT> flags;
  // The two flags together mark a property that exists but still waits for its value. Only in that
  // state does the factory hand back the existing property.
  flags.SetFlags(GVProperty::kPreFetch | GVProperty::kNulled);
  ASSERT_EQ(flags.SetPropertyValue(held, box, GVPropertyAccessor::kOwnFlags), KWTTrue);
  ASSERT_EQ(held->GetFlag(GVProperty::kNulled), KWTTrue);
  // The same pointer is expected, so no second property has been made for this type.
  EXPECT_EQ(R::CreateItem(1102, box, nullptr, nullptr), held);

  RECT rect{};
  rect.right = 5;
  // This property already holds a real value, so asking the factory for it again must give null.
  box->PostCreateSetRect(953, rect);
  EXPECT_EQ(R::CreateItem(953, box, nullptr, nullptr), nullptr);
}

TEST_F(ProcmetaTest, BaseContextStartsZeroAndMakesFreshIds) {
  MBBaseFactoryContext context;
  ASSERT_NE(context.GetQuillonId(), nullptr);
  EXPECT_TRUE(IsZero(*context.GetQuillonId()));
  EXPECT_EQ(context.GetNextQNRevisionNo(), 0u);

  // A null pointer does not clear the id but makes a new one, and a second call makes a different
  // one.
  context.SetQuillonId(nullptr);
  const PtUCObjectId first = *context.GetQuillonId();
  EXPECT_FALSE(IsZero(first));
  EXPECT_EQ(first.GetNumber(), 0u);
  context.SetQuillonId(nullptr);
  EXPECT_NE(*context.GetQuillonId(), first);

  const PtUCObjectId given = IdOf(0x10, 42);
  context.SetQuillonId(&given);
  // The largest 32-bit value shows that the copy does not shorten or sign-extend the number.
  context.SetNextQNRevisionNo(0xFFFFFFFFul);
  context.SetAncestorType(GVFactoryContext::notification, 979);
  MBBaseFactoryContext copy(context);
  EXPECT_EQ(*copy.GetQuillonId(), given);
  EXPECT_EQ(copy.GetNextQNRevisionNo(), 0xFFFFFFFFul);
  EXPECT_EQ(copy.GetAncestorType(GVFactoryContext::notification), 979);
  MBBaseFactoryContext assigned;
  assigned = context;
  EXPECT_EQ(*assigned.GetQuillonId(), given);
}

// The flag is needed because a missing property and a stored zero id can give the same return
// value.
PtUCObjectId QuillonIdOf(GVObject* object, bool& present) {
  GVSPropertyRawAccessorT<PtUCObjectId> raw;
  present = object->GetProperty(1053, raw) == KWTTrue;
  return raw.GetValue();
}

TEST_F(ProcmetaTest, ObjectsMadeWithAProcessContextCarryItsId) {
  const PtUCObjectId given = IdOf(0xA0, 7);
  sActiv record{};
  MBFactoryContextT<sActiv> context(&record);
  context.SetQuillonId(&given);
  auto* model = Create<MBModel>(1007, nullptr, &context);
  RootGuard guard(model);
  bool present = false;
  EXPECT_EQ(QuillonIdOf(model, present), given);
  EXPECT_TRUE(present);

  // A zero id is still written to the object: the property is present and holds zero.
  MBBaseFactoryContext zero;
  GVObject* box = Create(995, model, &zero);
  EXPECT_TRUE(IsZero(QuillonIdOf(box, present)));
  EXPECT_TRUE(present);

  // A plain context carries no id, so the object gets no such property at all.
  GVFactoryContext plain;
  GVObject* font = Create(1004, model, &plain);
  QuillonIdOf(font, present);
  EXPECT_FALSE(present);
}

TEST_F(ProcmetaTest, RecordContextsShareTheirRecordsWhenCopied) {
  sAcost cost{};
  MBFactoryContextT<sAcost> context(&cost);
  MBFactoryContextT<sAcost> copy(context);
  EXPECT_EQ(copy.GetRecord(), &cost);
  sAcost other{};
  MBFactoryContextT<sAcost> assigned(&other);
  // Assignment replaces the pointer to the other record. The contexts share the record and do not
  // copy it.
  assigned = context;
  EXPECT_EQ(assigned.GetRecord(), &cost);

  sPage page{};
  sDiagr diagram{};
  MBTriplexFactoryCtxT<sPage, sDiagr, sNtree> triple(&page, &diagram, nullptr);
  MBTriplexFactoryCtxT<sPage, sDiagr, sNtree> tripleCopy(triple);
  EXPECT_EQ(tripleCopy.GetFirstRecord(), &page);
  EXPECT_EQ(tripleCopy.GetSecondRecord(), &diagram);
  EXPECT_EQ(tripleCopy.GetThirdRecord(), nullptr);
  // Goes down to the plain base and back, as code that is handed only the base pointer must do to
  // reach the id.
  EXPECT_NE(dynamic_cast<MBBaseFactoryContext*>(static_cast<GVFactoryContext*>(&triple)), nullptr);
}

}  // namespace
