// The diagram size, diagram creation, association and CRUD semantics in
// force after the registration, fired by the class factory on update
// records of the script.
#include <gtest/gtest.h>

#include "modelstudio/repository/tests/semantics_fixture.h"
#include "procdata/core/ucid.h"

namespace xvtest {
namespace {

// Builds small graphs of diagrams, boxes, arrows and associations, fires one update at a time on
// them and reads which updates it was linked to. Each test makes its objects first, wraps them
// next, and only then records updates with Prop, Created or Deleted; Fire comes after the updates
// it is meant to find. Comparing against Ups checks all parents of an update at once, so an
// unwanted extra parent fails a test just as a missing one does.
class DiagramSemanticsTest : public SemanticsTest {};

// Four updates qualify: the arc radius on the diagram itself, the free box's rectangle, the link's
// vertices and the scope's text box. Three others each miss one condition, so a rule that drops a
// condition shows up in its own expectation.
TEST_F(DiagramSemanticsTest, ADimensionUpdateCollectsTheParentlessGeometryOfItsDiagram) {
  GVObject* arrow = Make(kArrow, model);
  ProcessTest::Diagram d = MakeDiagram();
  MBBox* free = Box(d.diagram, RECT{0, 0, 10, 10});
  MBBox* held = Box(d.diagram, RECT{20, 0, 30, 10});
  MBBaseObject* scope = Scope(d.diagram, arrow);
  MBArrowLink* link = Link(scope, free, held);
  ProcessTest::Diagram other = MakeDiagram();
  // Has the same rectangle as `free`, so only the diagram it belongs to can keep its update out.
  MBBox* elsewhere = Box(other.diagram, RECT{0, 0, 10, 10});
  WrapAll({d.diagram, free, held, scope, link, other.diagram, elsewhere});
  CQNUpdate* dimension = Prop(d.diagram, ZQProperty::kDimension);
  CQNUpdate* arc = Prop(d.diagram, ZQProperty::kArcRadius);
  CQNUpdate* freeRect = Prop(free, ZQProperty::kBoxCoordinates);
  CQNUpdate* heldRect = Prop(held, ZQProperty::kBoxCoordinates);
  CQNUpdate* holder = Prop(d.diagram, ZQProperty::kVersion);
  // Has to happen before Fire: the parent given here is the only thing that sets heldRect apart
  // from freeRect.
  script->LinkParentChild(holder, heldRect);
  CQNUpdate* vertices = Prop(link, ZQProperty::kVertices);
  CQNUpdate* text = Prop(scope, ZQProperty::kTextBoundingBox);
  // Sits on the same link as the vertices, so the property alone decides that it is not collected.
  CQNUpdate* notGeometry = Prop(link, ZQProperty::kLineWidth);
  CQNUpdate* otherRect = Prop(elsewhere, ZQProperty::kBoxCoordinates);
  Fire(d.diagram, dimension);
  for (CQNUpdate* u : {arc, freeRect, vertices, text}) EXPECT_EQ(Parents(u), Ups{dimension});
  EXPECT_EQ(Parents(heldRect), Ups{holder}) << "one that has a parent is left alone";
  EXPECT_TRUE(Parents(notGeometry).empty());
  EXPECT_TRUE(Parents(otherRect).empty()) << "another diagram's";
  // The count also covers `holder`, a parentless version update on the same diagram that no other
  // line checks: if it were collected too, there would be five children.
  EXPECT_EQ(dimension->GetChildCount(), 4);
}

TEST_F(DiagramSemanticsTest, OriginOffsetAndActiveAreaPreferTheDimensionThenTheOffset) {
  struct Row {
    const char* name;
    // For the "area" rows these flags say which other updates exist beside the fired one. In the
    // "offset" rows the offset update is the fired one, so it is made even though the flag is
    // false.
    bool dimension, offset;
    const char* expected;  // "dimension", "offset" or "collects"
  };
  const std::vector<Row> rows = {
      {"offset with dimension", true, false, "dimension"},
      {"offset alone", false, false, "collects"},
      {"area with both", true, true, "dimension"},
      {"area with offset", false, true, "offset"},
      {"area alone", false, false, "collects"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.name);
    // Diagrams and node trees alike.
    const bool tree = i % 2 == 1;
    // Rows 0, 2 and 4 run on a diagram with a plain box, rows 1 and 3 on a node tree with an org
    // chart box.
    GVObject* diagram = Make(tree ? kNodeTree : kDiagram, model);
    MBBaseObject* box = Make(tree ? kOrgChartBox : kBox, diagram);
    ASSERT_NE(box, nullptr);
    WrapAll({diagram, box});
    CQNUpdate* dimension = r.dimension ? Prop(diagram, ZQProperty::kDimension) : nullptr;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: "area with offset" counts as area, "offset alone" does not.
    const bool area = std::string(r.name).rfind("area", 0) == 0;
    CQNUpdate* offset = r.offset || !area ? Prop(diagram, ZQProperty::kOriginOffset) : nullptr;
    CQNUpdate* fired = area ? Prop(diagram, ZQProperty::kActiveAreaDimension) : offset;
    CQNUpdate* rect = Prop(box, ZQProperty::kBoxCoordinates);
    Fire(diagram, fired);
    const std::string expected = r.expected;
    if (expected == "dimension") {
      // In the row "area with both" an offset update exists as well, and this still allows the
      // dimension as the only parent.
      EXPECT_EQ(Parents(fired), Ups{dimension});
    }
    if (expected == "offset") {
      EXPECT_EQ(Parents(fired), Ups{offset});
    }
    if (expected == "collects") {
      EXPECT_TRUE(Parents(fired).empty());
      // With neither a dimension nor an offset to go under, the fired update takes the dimension's
      // role and gathers the box's rectangle itself.
      EXPECT_EQ(Parents(rect), Ups{fired});
    } else {
      // An update that found a parent gathers nothing, so the rectangle stays parentless and is
      // left for the dimension or offset.
      EXPECT_TRUE(Parents(rect).empty());
    }
  }
}

// The chain is root with a box, then top, middle and lower, each naming the one before as its
// parent diagram. The same update position is fired three times while more of the surroundings
// gain updates, and the expected parent changes each time.
TEST_F(DiagramSemanticsTest, ACreatedDiagramGoesUnderItsTopmostCreatedAncestorOrItsBox) {
  ProcessTest::Diagram root = MakeDiagram();
  MBBox* box = Box(root.diagram, RECT{0, 0, 10, 10});
  ProcessTest::Diagram top = MakeDiagram(box, root.diagram);
  ProcessTest::Diagram middle = MakeDiagram(nullptr, top.diagram);
  ProcessTest::Diagram lower = MakeDiagram(nullptr, middle.diagram);
  CGVBaseObject* rootWrapper = Wrap(root.diagram);
  Wrap(box, rootWrapper);
  WrapAll({top.diagram, middle.diagram, lower.diagram});
  CQNUpdate* topCreated = Created(top.diagram);
  // Middle is created too, so stopping at the nearest created ancestor would give this update
  // instead of the one on top. Root has no create update, which is why the climb settles on top.
  Created(middle.diagram);
  CQNUpdate* lowerCreated = Created(lower.diagram);
  Fire(lower.diagram, lowerCreated);
  EXPECT_EQ(Parents(lowerCreated), Ups{topCreated}) << "the box is not created";

  // From here on the box has a create update, and it takes precedence over topCreated, which is
  // still in place.
  CQNUpdate* boxCreated = Created(box);
  // A delete update is fired here to show that it follows the same rule as a create update.
  CQNUpdate* again = Deleted(lower.diagram);
  Fire(lower.diagram, again);
  EXPECT_EQ(Parents(again), Ups{boxCreated}) << "the box's diagram has no version update";
  CQNUpdate* version = Prop(root.diagram, ZQProperty::kVersion);
  CQNUpdate* third = Created(lower.diagram);
  Fire(lower.diagram, third);
  // Under the page's revision, and under the box it comes and goes with.
  EXPECT_EQ(Parents(third), (Ups{version, boxCreated}));
  // Parent references in a circle end the climb.
  ProcessTest::Diagram a = MakeDiagram();
  ProcessTest::Diagram b = MakeDiagram(nullptr, a.diagram);
  // Closes the circle: b was made with a as its parent, and now a names b. A climb from b that did
  // not notice its starting point would go round forever.
  a.diagram->PostCreateSetRef(ZQProperty::kParentDiagramRef, b.diagram);
  WrapAll({a.diagram, b.diagram});
  CQNUpdate* aCreated = Created(a.diagram);
  CQNUpdate* bCreated = Created(b.diagram);
  Fire(b.diagram, bCreated);
  // The diagram where the climb began is not taken as its own topmost ancestor, so the result is
  // a's update and not bCreated itself.
  EXPECT_EQ(Parents(bCreated), Ups{aCreated});
}

TEST_F(DiagramSemanticsTest, ACreatedFeoDiagramGoesUnderTheBoxsOrdinaryDecomposition) {
  ProcessTest::Diagram root = MakeDiagram();
  MBBox* box = Box(root.diagram, RECT{0, 0, 10, 10});
  MBBox* lonely = Box(root.diagram, RECT{20, 0, 30, 10});
  // This box has two decompositions, told apart only by the flag: 0 here and 1 on the next
  // diagram.
  ProcessTest::Diagram ordinary = MakeDiagram(box);
  ordinary.diagram->PostCreateSetInteger(ZQProperty::kFEOFlag, 0);
  ProcessTest::Diagram feo = MakeDiagram(box);
  feo.diagram->PostCreateSetInteger(ZQProperty::kFEOFlag, 1);
  ProcessTest::Diagram lonelyFeo = MakeDiagram(lonely);
  lonelyFeo.diagram->PostCreateSetInteger(ZQProperty::kFEOFlag, 1);
  ProcessTest::Diagram plain = MakeDiagram();
  WrapAll(
      {root.diagram, box, lonely, ordinary.diagram, feo.diagram, lonelyFeo.diagram, plain.diagram});
  // The ordinary diagram has no create update yet, so its methodology update is the one that can
  // serve as parent.
  CQNUpdate* methodology = Prop(ordinary.diagram, ZQProperty::kMethodologyCode);
  CQNUpdate* first = Created(feo.diagram);
  Fire(feo.diagram, first);
  EXPECT_EQ(Parents(first), Ups{methodology});
  // The methodology update remains in place, so the next expectation shows which of the two is
  // preferred.
  CQNUpdate* ordinaryCreated = Created(ordinary.diagram);
  CQNUpdate* second = Deleted(feo.diagram);
  Fire(feo.diagram, second);
  EXPECT_EQ(Parents(second), Ups{ordinaryCreated}) << "the create update first";
  // The only decomposition of this box is the fired diagram itself, which must not be chosen as
  // its own parent.
  CQNUpdate* without = Created(lonelyFeo.diagram);
  Fire(lonelyFeo.diagram, without);
  EXPECT_TRUE(Parents(without).empty()) << "no ordinary decomposition";
  // No box and no flag: the diagram is neither an FEO diagram nor placed below anything, so no
  // parent is found.
  CQNUpdate* notFeo = Created(plain.diagram);
  Fire(plain.diagram, notFeo);
  EXPECT_TRUE(Parents(notFeo).empty());
}

TEST_F(DiagramSemanticsTest, ACreatedAssociationIsTheChildOfItsCreatedEntityAndAttribute) {
  GVObject* arrow = Make(kArrow, model);
  GVObject* entity = Make(kTevroEntity, model);
  GVObject* attribute = Make(kTevroAttribute, entity);
  GVObject* kept = Make(kTevroEntity, model);
  auto* toEntity = dynamic_cast<MBBaseObject*>(Make(kAssociation, arrow));
  toEntity->PostCreateSetRef(ZQProperty::kEntityRef, entity);
  auto* toBoth = dynamic_cast<MBBaseObject*>(Make(kAssociation, arrow));
  toBoth->PostCreateSetRef(ZQProperty::kEntityRef, entity);
  toBoth->PostCreateSetRef(ZQProperty::kAttributeRef, attribute);
  auto* toKept = dynamic_cast<MBBaseObject*>(Make(kAssociation, arrow));
  toKept->PostCreateSetRef(ZQProperty::kEntityRef, kept);
  WrapAll({arrow, entity, attribute, kept, toEntity, toBoth, toKept});
  CQNUpdate* entityCreated = Created(entity);
  CQNUpdate* attributeCreated = Created(attribute);
  CQNUpdate* one = Created(toEntity);
  CQNUpdate* both = Created(toBoth);
  // The entity `kept` has no update of its own, so this association has nothing to go under
  // although its reference is set.
  CQNUpdate* none = Deleted(toKept);
  // The lookup finds either kind of update, so one loop fires the two creates and the delete.
  for (GVObject* o : {static_cast<GVObject*>(toEntity), static_cast<GVObject*>(toBoth),
                      static_cast<GVObject*>(toKept)})
    Fire(o, W(o)->FindCreateDeleteUpdate(nullptr));
  EXPECT_EQ(Parents(one), Ups{entityCreated});
  EXPECT_EQ(Parents(both), (Ups{entityCreated, attributeCreated}));
  EXPECT_TRUE(Parents(none).empty()) << "the entity is not created";
}

// The link runs the other way from the association test: the fired update becomes the parent of
// the matching update in the other image, and gets no parent itself.
TEST_F(DiagramSemanticsTest, ANewCrudLinksTheObjectOfItsIdInTheOtherImage) {
  // This image: arrow > association > CRUD; the other image of the arrow
  // holds an object with the CRUD's repository id.
  GVObject* arrow = Make(kArrow, model);
  auto* association = dynamic_cast<MBBaseObject*>(Make(kAssociation, arrow));
  auto* crud = dynamic_cast<MBBaseObject*>(Make(kCrud, association));
  // Never given an id, unlike its sibling, to cover the case where there is nothing to match by.
  auto* bare = dynamic_cast<MBBaseObject*>(Make(kCrud, association));
  GVObject* otherModel = Make(kModel, nullptr);
  GVObject* otherArrow = Make(kArrow, otherModel);
  auto* otherAssociation = dynamic_cast<MBBaseObject*>(Make(kAssociation, otherArrow));
  auto* match = dynamic_cast<MBBaseObject*>(Make(kCrud, otherAssociation));
  auto* lookalike = dynamic_cast<MBBaseObject*>(Make(kCrud, otherAssociation));
  Identify(crud, 0x31);
  Identify(match, 0x31);
  // Same type and same association as `match`, so only the differing id, 0x32 against 0x31, can
  // rule it out.
  Identify(lookalike, 0x32);
  CGVBaseObject* arrowWrapper = Wrap(arrow);
  CGVBaseObject* associationWrapper = Wrap(association, arrowWrapper);
  Wrap(crud, associationWrapper);
  Wrap(bare, associationWrapper);
  CGVBaseObject* otherArrowWrapper = Wrap(otherArrow);
  WrapAll({otherAssociation, match, lookalike});
  // Only the arrow wrappers are joined, not the associations, so the other image has to be found
  // from the arrow above the CRUD.
  arrowWrapper->SetImage(otherArrowWrapper);
  CQNUpdate* matchCreated = Created(match);
  CQNUpdate* lookalikeCreated = Created(lookalike);
  CQNUpdate* crudCreated = Created(crud);
  Fire(crud, crudCreated);
  EXPECT_EQ(Parents(matchCreated), Ups{crudCreated});
  EXPECT_TRUE(Parents(lookalikeCreated).empty());
  EXPECT_TRUE(Parents(crudCreated).empty());
  CQNUpdate* bareCreated = Created(bare);
  Fire(bare, bareCreated);
  EXPECT_EQ(bareCreated->GetChildCount(), 0) << "no repository id: nothing linked";
  // Takes back the link between the two wrappers before the fixture is torn down.
  arrowWrapper->SetImage(nullptr);
}

}  // namespace
}  // namespace xvtest
