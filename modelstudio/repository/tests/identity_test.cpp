// Identity comparisons of process objects in two images of a model.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/coremeta/gv_property.h"
#include "framework/proptypes/graphic_values.h"
#include "modelstudio/repository/tests/bridge_fixture.h"
#include "modelstudio/repository/xv_identity.h"

namespace xvtest {
namespace {

// Puts pairs of wrapped process objects to the identity singleton of their class and checks
// whether they count as one object seen in two images. CompareIdentity answers 1 for a match and 0
// otherwise. An image is a diagram with an origin id plus its wrapper, and that wrapper is handed
// on as the context when borders or name scopes inside the diagram are wrapped. Every test first
// shows a pair that matches, then changes a detail at a time to show what breaks the match.
class IdentityTest : public BridgeProcessTest {
 protected:
  // A diagram with an origin id and its wrapper.
  struct Image {
    Diagram d;
    CGVBaseObject* wrapper;
  };
  // Two calls with the same id build two separate diagrams that stand for one and the same, as
  // 0x10 does below; a different id stands for another diagram. The id is set before the diagram
  // is wrapped.
  Image MakeImage(unsigned char id, GVObject* decomposes = nullptr, GVObject* parent = nullptr) {
    Image i{MakeDiagram(decomposes, parent), nullptr};
    Identify(i.d.diagram, id);
    i.wrapper = Wrap(i.d.diagram);
    return i;
  }
  static void SetFont(GVObject* font, const char* face, long weight = 400) {
    LOGFONT f{};
    f.lfHeight = -12;
    f.lfWeight = weight;
    // The structure starts zeroed and at most size - 1 characters are copied, so the face name
    // stays terminated even when a long one is cut.
    std::strncpy(f.lfFaceName, face, sizeof(f.lfFaceName) - 1);
    GVSPropertyAccessorT<LOGFONT> a(f);
    ASSERT_EQ(font->SetProperty(ZQProperty::kLogfont, a, 1), KWTTrue);
  }
};

TEST_F(IdentityTest, BordersMatchOnlyByTheSameBorderProperty) {
  Image one = MakeImage(0x10);
  Image two = MakeImage(0x10);    // the same diagram in the other image
  Image other = MakeImage(0x20);  // another diagram
  const XVBorderIdent& ident = XVBorderIdent::Instance();
  CGVBaseObject* left1 = Wrap(one.d.left, one.wrapper);
  CGVBaseObject* left2 = Wrap(two.d.left, two.wrapper);
  CGVBaseObject* top2 = Wrap(two.d.top, two.wrapper);
  CGVBaseObject* leftOther = Wrap(other.d.left, other.wrapper);
  // The stray borders lie in diagrams with equal ids, so their contexts agree; they fail only
  // because no border property of the diagram refers to them.
  CGVBaseObject* stray1 = Wrap(Make(kBorder, one.d.diagram), one.wrapper);
  CGVBaseObject* stray2 = Wrap(Make(kBorder, two.d.diagram), two.wrapper);
  // This is the very border behind left2, wrapped without its diagram, so the missing context
  // alone makes the comparison fail.
  CGVBaseObject* noContext = Wrap(two.d.left);
  EXPECT_EQ(ident.CompareIdentity(left1, left2), 1);
  EXPECT_EQ(ident.CompareIdentity(left1, top2), 0);
  EXPECT_EQ(ident.CompareIdentity(left1, leftOther), 0) << "other context";
  EXPECT_EQ(ident.CompareIdentity(stray1, stray2), 0) << "no border property";
  EXPECT_EQ(ident.CompareIdentity(left1, noContext), 0);
  EXPECT_EQ(ident.CompareIdentity(left1, nullptr), 0);
}

TEST_F(IdentityTest, NonFeoDiagramsOfOneBoxMatch) {
  GVObject* parent = Make(kDiagram, model);
  MBBox* box = Box(parent, RECT{0, 0, 10, 10});
  MBBox* otherBox = Box(parent, RECT{20, 0, 30, 10});
  Wrap(box);
  Wrap(otherBox);
  // Each call makes a new diagram, so a match never comes from comparing an object with itself. A
  // null box or a negative flag leaves that property unset, which keeps "absent" apart from an
  // explicit 0.
  const auto diagram = [&](GVObject* decomposes, long feo) {
    MBBaseObject* d = Make(kDiagram, model);
    if (decomposes != nullptr) d->PostCreateSetRef(ZQProperty::kDecompositionOfRef, decomposes);
    if (feo >= 0) d->PostCreateSetInteger(ZQProperty::kFEOFlag, feo);
    return Wrap(d);
  };
  const XVDiagramIdent& ident = XVDiagramIdent::Instance();
  CGVBaseObject* a = diagram(box, 0);
  EXPECT_EQ(ident.CompareIdentity(a, diagram(box, 0)), 1);
  // Both diagrams decompose the same box and carry the same flag value, yet a flag of 1 rules the
  // pair out.
  EXPECT_EQ(ident.CompareIdentity(diagram(box, 1), diagram(box, 1)), 0) << "FEO diagrams";
  // An absent flag is not read as 0 here, unlike the arrow drawing style in the link finders.
  EXPECT_EQ(ident.CompareIdentity(a, diagram(box, -1)), 0) << "without the flag";
  EXPECT_EQ(ident.CompareIdentity(a, diagram(nullptr, 0)), 0) << "decomposes nothing";
  EXPECT_EQ(ident.CompareIdentity(a, diagram(otherBox, 0)), 0) << "another box";
}

TEST_F(IdentityTest, FontsMatchExactly) {
  const auto font = [&](const char* face, long weight) {
    MBBaseObject* f = Make(kFont, model);
    SetFont(f, face, weight);
    return Wrap(f);
  };
  const XVFontIdent& ident = XVFontIdent::Instance();
  CGVBaseObject* arial = font("Arial", 400);
  EXPECT_EQ(ident.CompareIdentity(arial, font("Arial", 400)), 1);
  EXPECT_EQ(ident.CompareIdentity(arial, font("arial", 400)), 0) << "case of the face name";
  // "Arial" is a prefix of "Arial Black", so this row fails if only the length of the shorter name
  // is compared.
  EXPECT_EQ(ident.CompareIdentity(arial, font("Arial Black", 400)), 0);
  EXPECT_EQ(ident.CompareIdentity(arial, font("Arial", 700)), 0);
  EXPECT_EQ(ident.CompareIdentity(arial, Wrap(Make(kFont, model))), 0) << "no font value";
}

TEST_F(IdentityTest, NameScopesMatchWhenTheirSingleLinksDo) {
  GVObject* arrow = Named(kArrow, model, "Order");
  Image one = MakeImage(0x10);
  Image two = MakeImage(0x10);
  // Builds a scope of the same arrow in the given image with one link per id. Links with equal ids
  // in the two images stand for the same link, so the ids alone decide which scopes should match.
  const auto scope = [&](Image& image, std::vector<unsigned char> linkIds) {
    MBBaseObject* s = Scope(image.d.diagram, arrow);
    for (unsigned char id : linkIds) {
      MBArrowLink* link = Link(s, nullptr, nullptr);
      Identify(link, id);
      Wrap(link);
    }
    return Wrap(s, image.wrapper);
  };
  const XVArrowNameScopeIdent& ident = XVArrowNameScopeIdent::Instance();
  CGVBaseObject* a = scope(one, {0x31});
  EXPECT_EQ(ident.CompareIdentity(a, scope(two, {0x31})), 1);
  EXPECT_EQ(ident.CompareIdentity(a, scope(two, {0x32})), 0) << "other link";
  // Both scopes hold the same two ids in the same order and still do not match: a scope is
  // recognised through its link only when it has exactly one.
  EXPECT_EQ(ident.CompareIdentity(scope(one, {0x33, 0x34}), scope(two, {0x33, 0x34})), 0)
      << "two links";
  EXPECT_EQ(ident.CompareIdentity(a, scope(two, {})), 0) << "no link";
}

TEST_F(IdentityTest, BorderStubsMatchByTheirParentLinks) {
  GVObject* arrow = Named(kArrow, model, "Order");
  Diagram parent = MakeDiagram();
  MBBox* box = Box(parent.diagram, RECT{100, 40, 200, 100});
  GVObject* parentScope = Scope(parent.diagram, arrow);
  // The walk reaches the later sibling first: the link at the top edge is
  // walked before the one at the left edge, which must still be preferred.
  MBArrowLink* intoLeft = Link(parentScope, nullptr, box, {0, 70, 100, 70, 0, 2});
  // Ends at (150, 40), on the box's top edge y = 40, while the other link ends at (100, 70), on
  // its left edge x = 100. The different ids below keep the two apart when stubs are compared
  // through them.
  MBArrowLink* intoTop = Link(parentScope, nullptr, box, {150, 0, 150, 40, 0, 1});
  Identify(intoLeft, 0x41);
  Identify(intoTop, 0x42);
  Wrap(intoLeft);
  Wrap(intoTop);
  // Every call makes a fresh decomposition of the same box with one stub at its left or top
  // border. A left stub leads to the parent link 0x41 and a top stub to 0x42, so two stubs match
  // when they lead to the same parent link.
  const auto stub = [&](bool fromTop) {
    Diagram child = MakeDiagram(box, parent.diagram);
    GVObject* scope = Scope(child.diagram, arrow);
    return Wrap(fromTop ? Link(scope, child.top, nullptr, {50, 0, 50, 30, 0, 1})
                        : Link(scope, child.left, nullptr, {0, 70, 50, 70, 0, 2}));
  };
  const XVArrowLinkIdent& ident = XVArrowLinkIdent::Instance();
  CGVBaseObject* left = stub(false);
  EXPECT_EQ(ident.CompareIdentity(left, stub(false)), 1);
  EXPECT_EQ(ident.CompareIdentity(left, stub(true)), 0) << "the parent links differ";
  EXPECT_EQ(ident.CompareIdentity(stub(true), stub(true)), 1);

  Diagram child = MakeDiagram(box, parent.diagram);
  GVObject* scope = Scope(child.diagram, arrow);
  MBBox* inner = Box(child.diagram, RECT{50, 50, 60, 60});
  CGVBaseObject* connected = Wrap(Link(scope, child.left, inner, {0, 55, 50, 55, 0, 2}));
  // Even a link compared with itself gives 0 here, because a link connected at both ends is no
  // stub and has no parent link to be matched by.
  EXPECT_EQ(ident.CompareIdentity(connected, connected), 0) << "both ends connected";
  // Has the same vertices as the connected link, starting at x = 0, but no references: the
  // connection makes an end a border end, not its position.
  CGVBaseObject* loose = Wrap(Link(scope, nullptr, nullptr, {0, 55, 50, 55, 0, 2}));
  EXPECT_EQ(ident.CompareIdentity(loose, loose), 0) << "no end on a border";
  EXPECT_EQ(ident.CompareIdentity(Wrap(box), Wrap(box)), 0) << "not links";
}

}  // namespace
}  // namespace xvtest
