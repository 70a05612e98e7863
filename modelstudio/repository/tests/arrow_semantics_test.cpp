// The arrow link and name scope semantics in force after the registration,
// fired by the class factory on update records of the script.
#include <gtest/gtest.h>

#include "modelstudio/repository/tests/semantics_fixture.h"

namespace xvtest {
namespace {

// Checks which update becomes the parent of which when semantics fire on diagrams, boxes, scopes
// and links. SetUp builds one diagram that the tests share as a starting point; each test then
// makes updates with Prop, Created or Deleted, hands one to Fire and compares Parents with the
// exact set expected. Which updates exist at the moment of Fire decides the outcome, so the order
// of making and firing is part of each case. Objects a test adds itself go through WrapAll before
// their updates fire.
class ArrowSemanticsTest : public SemanticsTest {
 protected:
  // A diagram with a box, an arrow's scope and a link from box to box.
  void SetUp() override {
    SemanticsTest::SetUp();
    arrow = Make(kArrow, model);
    d = MakeDiagram();
    source = Box(d.diagram, RECT{0, 0, 100, 50});
    sink = Box(d.diagram, RECT{300, 0, 400, 50});
    scope = Scope(d.diagram, arrow);
    // The link leaves the source at its right edge (x 100) and meets the sink at its left edge (x
    // 300), both at y 25, half the boxes' height of 50.
    link = Link(scope, source, sink, {100, 25, 300, 25, 0, 2});
    WrapAll({model, d.diagram, d.top, d.bottom, d.left, d.right, source, sink, scope, link});
  }
  GVObject* arrow = nullptr;
  ProcessTest::Diagram d{};
  MBBox* source = nullptr;
  MBBox* sink = nullptr;
  MBBaseObject* scope = nullptr;
  MBArrowLink* link = nullptr;
};

TEST_F(ArrowSemanticsTest, WithoutADiagramVersionUpdateNothingIsTied) {
  CQNUpdate* vertices = Prop(link, ZQProperty::kVertices);
  CQNUpdate* box = Prop(source, ZQProperty::kBoxCoordinates);
  Fire(link, vertices);
  EXPECT_TRUE(Parents(vertices).empty());
  EXPECT_TRUE(Parents(box).empty()) << "the connected box's update is not tied either";
  // Rules out the opposite direction as well: the link's vertices were not put under the box's
  // rectangle.
  EXPECT_EQ(box->GetChildCount(), 0);
}

TEST_F(ArrowSemanticsTest, UnderTheVersionUpdateGoTheLinkAndItsBoxesCreateOrRectangle) {
  CQNUpdate* version = Prop(d.diagram, ZQProperty::kVersion);
  CQNUpdate* vertices = Prop(link, ZQProperty::kVertices);
  // The source has both a create and a rectangle update, the sink only a rectangle, so one Fire
  // shows that the create update takes precedence.
  CQNUpdate* created = Created(source);
  CQNUpdate* sourceRect = Prop(source, ZQProperty::kBoxCoordinates);
  CQNUpdate* sinkRect = Prop(sink, ZQProperty::kBoxCoordinates);
  Fire(link, vertices);
  EXPECT_EQ(Parents(vertices), Ups{version});
  EXPECT_EQ(Parents(created), Ups{version}) << "a created box: its create update";
  EXPECT_TRUE(Parents(sourceRect).empty());
  EXPECT_EQ(Parents(sinkRect), Ups{version}) << "a box not created: its rectangle";
  // Again: nothing changes.
  Fire(link, vertices);
  // Three children: the link's vertices, the source's create update and the sink's rectangle. A
  // second Fire must not add any of them twice.
  EXPECT_EQ(version->GetChildCount(), 3);
  EXPECT_EQ(Parents(vertices), Ups{version});
  // A tie the other way round already there: the reverse is not added.
  MBArrowLink* second = Link(scope, nullptr, nullptr);
  WrapAll({second});
  CQNUpdate* reversed = Prop(second, ZQProperty::kVertices);
  // The version update is made a child of the link's vertices beforehand; tying the vertices under
  // the version as well would close a cycle.
  script->LinkParentChild(reversed, version);
  Fire(second, reversed);
  EXPECT_TRUE(Parents(reversed).empty());
  EXPECT_EQ(Parents(version), Ups{reversed});
}

TEST_F(ArrowSemanticsTest, ABorderEndAddsOnlyItsOwnCreateOrDeleteUpdate) {
  MBArrowLink* fromBorder = Link(scope, d.left, sink, {0, 25, 300, 25, 0, 2});
  WrapAll({fromBorder});
  CQNUpdate* version = Prop(d.diagram, ZQProperty::kVersion);
  CQNUpdate* style = Prop(fromBorder, ZQProperty::kSourceTunnelStyleFlag);
  Fire(fromBorder, style);
  EXPECT_EQ(Parents(style), Ups{version});
  // The one child is the style update itself; the sink has no update in this test either.
  EXPECT_EQ(version->GetChildCount(), 1) << "a border without an update of its own adds nothing";
  CQNUpdate* borderCreated = Created(d.left);
  Fire(fromBorder, style);
  EXPECT_EQ(Parents(borderCreated), Ups{version});
}

TEST_F(ArrowSemanticsTest, ACreatedBorderStubGoesUnderTheParentDiagramsVersion) {
  ProcessTest::Diagram parent = MakeDiagram();
  WrapAll({parent.diagram});
  // With this reference set and a version update on both diagrams, a tie to the wrong diagram
  // shows up as a wrong parent instead of a missing one.
  d.diagram->PostCreateSetRef(ZQProperty::kParentDiagramRef, parent.diagram);
  CQNUpdate* own = Prop(d.diagram, ZQProperty::kVersion);
  CQNUpdate* above = Prop(parent.diagram, ZQProperty::kVersion);
  struct Row {
    const char* name;
    GVObject* from;
    GVObject* to;
    CQNUpdate* expected;
  };
  // The parent diagram's version is expected only when exactly one end is set and that end is a
  // border. A border with a box at the other end, a lone box or no end at all stays with the
  // link's own diagram.
  const std::vector<Row> rows = {
      {"only end on a border", d.left, nullptr, above},
      {"only end on a border, sink side", nullptr, d.right, above},
      {"border and box", d.left, sink, own},
      {"no end", nullptr, nullptr, own},
      {"only end on a box", source, nullptr, own},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MBArrowLink* created = Link(scope, r.from, r.to);
    WrapAll({created});
    CQNUpdate* update = Created(created);
    Fire(created, update);
    EXPECT_EQ(Parents(update), Ups{r.expected});
  }
  // Deletion follows the same rule.
  MBArrowLink* stub = Link(scope, nullptr, d.right);
  WrapAll({stub});
  CQNUpdate* gone = Deleted(stub);
  Fire(stub, gone);
  EXPECT_EQ(Parents(gone), Ups{above});
}

TEST_F(ArrowSemanticsTest, TheEntriesInForceForLabeledSegmentDrawingStyleAndLabelPoint) {
  CQNUpdate* version = Prop(d.diagram, ZQProperty::kVersion);
  CQNUpdate* vertices = Prop(link, ZQProperty::kVertices);
  CQNUpdate* segment = Prop(link, ZQProperty::kLabeledSegment);
  Fire(link, segment);
  EXPECT_EQ(Parents(segment), Ups{vertices}) << "the link's own vertices, not the version";
  CQNUpdate* style = Prop(link, ZQProperty::kArrowDrawingStyleFlag);
  Fire(link, style);
  EXPECT_TRUE(Parents(style).empty()) << "box to box: no counterpart, no version tie";
  // Made before the Fire so that the text box is there to be chosen; the label point must still go
  // to the version.
  CQNUpdate* textBox = Prop(scope, ZQProperty::kTextBoundingBox);
  CQNUpdate* point = Prop(scope, ZQProperty::kLabelConnectPoint);
  Fire(scope, point);
  EXPECT_EQ(Parents(point), Ups{version}) << "the diagram's version, not the text box";
  (void)textBox;
}

TEST_F(ArrowSemanticsTest, AParentLinksDrawingStyleFollowsTheChildBorderStubs) {
  // The link at the decomposed box on the parent diagram and the stub at
  // the left border of the decomposition.
  ProcessTest::Diagram child = MakeDiagram(sink, d.diagram);
  // The stub runs from the border at x 0 to this box's left edge at x 40, at y 80, midway between
  // 60 and 100.
  MBBox* inner = Box(child.diagram, RECT{40, 60, 80, 100});
  MBBaseObject* childScope = Scope(child.diagram, arrow);
  MBArrowLink* stub = Link(childScope, child.left, inner, {0, 80, 40, 80, 0, 2});
  WrapAll({child.diagram, child.left, inner, childScope, stub});
  CQNUpdate* parentStyle = Prop(link, ZQProperty::kArrowDrawingStyleFlag);
  CQNUpdate* stubStyle = Prop(stub, ZQProperty::kArrowDrawingStyleFlag);
  Fire(stub, stubStyle);
  // The tie runs upwards between the diagrams: the parent link's style waits under the stub's,
  // though it was the stub that fired.
  EXPECT_EQ(Parents(parentStyle), Ups{stubStyle});
  // The parent link's creation ties the stub's sink tunnel style (the
  // parent's sink end is on the decomposed box).
  CQNUpdate* tunnel = Prop(stub, ZQProperty::kSourceTunnelStyleFlag);
  CQNUpdate* created = Created(link);
  Fire(link, created);
  EXPECT_EQ(Parents(tunnel), Ups{created});
}

TEST_F(ArrowSemanticsTest, TheConnectPointPrefersTheScopesTextBoxThenTheLabel) {
  CQNUpdate* vertices = Prop(link, ZQProperty::kVertices);
  // Marks the link as the one carrying the label, which the first case needs to find its vertices.
  link->PostCreateSetInteger(ZQProperty::kLabeledSegment, 1);
  CQNUpdate* first = Prop(scope, ZQProperty::kSegmentConnectPoint);
  Fire(scope, first);
  EXPECT_EQ(Parents(first), Ups{vertices}) << "no version: the labeled link's vertices";
  // The candidates are added one at a time, version and then text box, so each Fire shows the
  // newcomer chosen over those already there.
  CQNUpdate* version = Prop(d.diagram, ZQProperty::kVersion);
  CQNUpdate* second = Prop(scope, ZQProperty::kTextFontRef);
  Fire(scope, second);
  EXPECT_EQ(Parents(second), Ups{version});
  CQNUpdate* textBox = Prop(scope, ZQProperty::kTextBoundingBox);
  CQNUpdate* third = Prop(scope, ZQProperty::kSegmentConnectPoint);
  Fire(scope, third);
  EXPECT_EQ(Parents(third), Ups{textBox}) << "the scope's own text box first";
}

TEST_F(ArrowSemanticsTest, AStubScopeWithoutOrWithItsOwnParentReferenceGetsNoParent) {
  ProcessTest::Diagram other = MakeDiagram();
  MBBaseObject* stubScope = Scope(other.diagram, arrow);
  Link(stubScope, other.left, nullptr);
  WrapAll({other.diagram, stubScope});
  // The diagram has a version update to tie to, so the missing parent comes from the reference and
  // not from a lack of candidates.
  CQNUpdate* version = Prop(other.diagram, ZQProperty::kVersion);
  CQNUpdate* noReference = Created(stubScope);
  Fire(stubScope, noReference);
  EXPECT_TRUE(Parents(noReference).empty()) << "no parent diagram reference";
  // A self-reference leads back to the diagram whose version update exists, yet the stub's scope
  // must not be tied to it.
  other.diagram->PostCreateSetRef(ZQProperty::kParentDiagramRef, other.diagram);
  Fire(stubScope, noReference);
  EXPECT_TRUE(Parents(noReference).empty()) << "the diagram refers to itself";
  EXPECT_EQ(version->GetChildCount(), 0);
  // A scope that is no stub goes under its own diagram.
  CQNUpdate* plain = Created(scope);
  CQNUpdate* own = Prop(d.diagram, ZQProperty::kVersion);
  Fire(scope, plain);
  EXPECT_EQ(Parents(plain), Ups{own});
}

}  // namespace
}  // namespace xvtest
