// The graphic value types through the persistence controller: written,
// read and compared in a saved tree.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "framework/coremeta/coremeta_reset.h"
#include "framework/coremeta/gv_persistence.h"
#include "framework/coremeta/tests/gv_unit_types.h"
#include "framework/proptypes/graphic_values.h"
#include "framework/proptypes/proptypes_app.h"

namespace {

using R = GVFactoryRegistry;
using namespace pm::proptypes;

// Resets the registry before adding the unit test types, and resets it once more afterwards so
// that the four graphic types stay registered for later tests.
class GraphicPersistenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::proptypes::ResetForTests();
    coremeta_test::RegisterUnitTypes();
  }
  void TearDown() override { pm::proptypes::ResetForTests(); }
};

// Gives a part, owned by a unit, one property of each graphic type, saves the unit and compares
// the restored part's properties with the originals.
TEST_F(GraphicPersistenceTest, EveryGraphicValueReadsBackEqual) {
  GVObject* unit = coremeta_test::MakeObject(coremeta_test::kUnitType, nullptr);
  GVObject* part = coremeta_test::MakeObject(coremeta_test::kPartType, unit);
  ASSERT_NE(part, nullptr);
  auto* point = dynamic_cast<GVSPropertyT<POINT>*>(
      R::CreateItem(ZQProperty::kGraphicPoint, part, nullptr, nullptr));
  ASSERT_NE(point, nullptr);
  point->SetValue(POINT{-3, 4});
  auto* points = dynamic_cast<GVVPropertyT<POINT>*>(
      R::CreateItem(ZQProperty::kGraphicPointList, part, nullptr, nullptr));
  ASSERT_NE(points, nullptr);
  // Two different points, one with a negative coordinate, so a lost sign, a lost point or a
  // changed order would make the lists unequal.
  points->AddValue(POINT{1, 2});
  points->AddValue(POINT{-5, 6});
  auto* font = dynamic_cast<GVSPropertyT<LOGFONT>*>(
      R::CreateItem(ZQProperty::kLogicalFont, part, nullptr, nullptr));
  ASSERT_NE(font, nullptr);
  LOGFONT f{};
  f.lfHeight = -13;
  f.lfWeight = 700;
  f.lfCharSet = 238;
  std::snprintf(f.lfFaceName, sizeof f.lfFaceName, "%s", "Arial");
  font->SetValue(f);
  auto* rect =
      dynamic_cast<GVSPropertyT<RECT>*>(R::CreateItem(ZQProperty::kRect, part, nullptr, nullptr));
  ASSERT_NE(rect, nullptr);
  rect->SetValue(RECT{1, -2, 30000, -40000});

  std::stringstream bytes;
  GVPersHeader header(1, 0, KWTString("Co"), KWTString("Pm"), KWTString("1"));
  {
    // The inner scope ends the output stream before bytes is read back.
    GVStream out(bytes, KWTStream::binary);
    GVPersController controller;
    ASSERT_EQ(controller.SaveTo(out, unit, header), GVPersController::ok);
  }
  std::stringstream in(bytes.str());
  GVStream stream(in, KWTStream::binary);
  GVPersController controller;
  GVObject* root = nullptr;
  ASSERT_EQ(controller.RestoreFrom(stream, root, header), GVPersController::ok);
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->GetOwnees().entries(), 1u);
  // The unit owned only the part, so the single ownee of the restored root is the part's copy.
  GVObject* copy = root->GetOwnees().at(0);
  for (std::int16_t type : {ZQProperty::kGraphicPoint, ZQProperty::kGraphicPointList,
                            ZQProperty::kLogicalFont, ZQProperty::kRect}) {
    SCOPED_TRACE(type);
    // Looked up by type code on both sides, so the order in which properties were restored does
    // not matter.
    const GVProperty* theirs = copy->FindProperty(type, KWTFalse);
    ASSERT_NE(theirs, nullptr);
    EXPECT_TRUE(part->FindProperty(type, KWTFalse)->IsEqualTo(theirs, KWTFalse));
  }
  // The original and the restored tree are separate, so both roots are expunged; part and copy are
  // owned by them.
  root->Expunge(KWTTrue);
  unit->Expunge(KWTTrue);
}

}  // namespace
