// Objects of the model, diagram and model-component levels take their index
// from the nearest owner that keeps an index, counted per type.
#include <gtest/gtest.h>

#include <string>

#include "framework/procmeta/mb_abstract_classes.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/tests/procmeta_fixture.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

// Checks how an object gets its index: SetIndexInSelf asks the nearest owner that keeps counts,
// and that owner hands out the next number for the object's type. The first test builds a model
// with diagrams, an activity, a name scope and a palette, then assigns indexes in a fixed order
// and compares the keepers' counts. The second test covers objects with no suitable keeper above
// them, whose index must stay as it was. Both tests hand their root objects to guards, which
// expunge them before the fixture resets the meta-model.
TEST_F(ProcmetaTest, LevelsTakeTheirIndexFromTheNearestIndexKeeper) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* diagram = Create<MBAbstractDiagram>(1000, model);
  auto* second = Create<MBAbstractDiagram>(1000, model);
  auto* tree = Create<MBAbstractDiagram>(1009, model);
  auto* activity = Create<MBAbstractModelComponent>(1005, model);
  auto* scope = Create<MBBaseObject>(992, diagram);
  auto* palette = Create<MBBaseObject>(1062, model);
  ASSERT_NE(diagram, nullptr);
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(activity, nullptr);

  struct Case {
    std::string name;
    MBBaseObject* object;
    long index;
  };
  // Row order matters, because the numbers are handed out in the loop below, row by row. The third
  // box comes after the page ruler and still gets 2, since types 995 and 1213 are counted apart.
  const Case cases[] = {
      {"first box", Create<MBBaseObject>(995, diagram), 0},
      {"second box", Create<MBBaseObject>(995, diagram), 1},
      {"page ruler", Create<MBBaseObject>(1213, diagram), 0},
      {"third box", Create<MBBaseObject>(995, diagram), 2},
      {"link below a name scope", Create<MBBaseObject>(991, scope), 0},
      {"name scope", scope, 0},
      {"text block of a node tree", Create<MBBaseObject>(1011, tree), 0},
      {"diagram, from the model", diagram, 0},
      {"second diagram", second, 1},
      {"node tree, its own type", tree, 0},
      {"colour below the palette", Create<MBBaseObject>(996, palette), 0},
      {"cost of the activity", Create<MBBaseObject>(989, activity), 0},
      {"second cost", Create<MBBaseObject>(989, activity), 1},
      {"activity, from the model", activity, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.object, nullptr);
    // The value -5 is not an expected index, so a match below proves that SetIndexInSelf wrote
    // one.
    c.object->SetIndex(-5);
    EXPECT_EQ(c.object->SetIndexInSelf(), KWTTrue);
    EXPECT_EQ(c.object->GetIndex(), c.index);
  }
  EXPECT_EQ(diagram->GetCount(995), 3);
  EXPECT_EQ(diagram->GetCount(1213), 1);
  EXPECT_EQ(diagram->GetCount(1011), 0);  // the node tree's text block counted there
  EXPECT_EQ(tree->GetCount(1011), 1);
  EXPECT_EQ(model->GetCount(996), 1);
  EXPECT_EQ(model->GetCount(989), 0);
  EXPECT_EQ(activity->GetCount(989), 2);
  EXPECT_EQ(model->GetCount(1000), 2);

  // Clearing the diagram's counts makes the third box, which held 2, start again at 0.
  diagram->ResetIndex();
  EXPECT_EQ(cases[3].object->SetIndexInSelf(), KWTTrue);
  EXPECT_EQ(cases[3].object->GetIndex(), 0);
}

TEST_F(ProcmetaTest, WithoutAnIndexKeeperTheIndexStays) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* loneBox = Create<MBBaseObject>(995, nullptr);
  // This box has no owner, so the model's guard would not reach it and it needs its own.
  RootGuard boxGuard(loneBox);
  auto* loneCost = Create<MBBaseObject>(989, model);  // a model does not count as a model component
  auto* value = Create<MBBaseObject>(1018, model);    // the base level takes none
  auto* loneColour = Create<MBBaseObject>(996, nullptr);
  RootGuard colourGuard(loneColour);
  struct Case {
    std::string name;
    MBBaseObject* object;
    KWTBoolean answer;
  };
  const Case cases[] = {
      {"box without a diagram", loneBox, KWTFalse},
      {"cost without an activity", loneCost, KWTFalse},
      {"colour without a model", loneColour, KWTFalse},
      {"UDP value", value, KWTTrue},
  };
  // The UDP value answers KWTTrue and yet keeps 7, so a true answer does not prove that an index
  // was assigned.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.object, nullptr);
    c.object->SetIndex(7);
    EXPECT_EQ(c.object->SetIndexInSelf(), c.answer);
    EXPECT_EQ(c.object->GetIndex(), 7);
  }
  EXPECT_EQ(model->GetCount(989), 0);
  EXPECT_EQ(model->GetCount(1018), 0);
}

}  // namespace
