// The model's counters and name guard, and the sequence-number semantic,
// through edits with semantic accessors.
#include <gtest/gtest.h>

#include "framework/coremeta/gv_property.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/tests/procmeta_fixture.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

// The read's result is ignored: value starts at -1, a number no test here expects, so a read that
// stores nothing shows up as a failed comparison.
long Number(GVObject* object, std::int16_t property) {
  long value = -1;
  pm::pmeta::ReadInteger(object, property, value);
  return value;
}

// The tests put starting values in place with WriteInteger and keep this helper for the write
// whose follow-up effect they check, so the two are not interchangeable.
void Edit(GVObject* object, std::int16_t property, long value) {
  GVSPropertyAccessorT<long> accessor(value);
  object->SetProperty(property, accessor, 1);
}

TEST_F(ProcmetaTest, NextBoxNumberRisesAboveBoxesOffFeoDiagrams) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* plain = Create(1000, model);
  GVObject* feo = Create(1000, model);
  pm::pmeta::WriteInteger(feo, 864, 1);
  pm::pmeta::WriteInteger(Create(995, feo), 963, 12);  // ignored
  Edit(model, 885, 3);
  EXPECT_EQ(Number(model, 885), 3);
  pm::pmeta::WriteInteger(Create(995, plain), 963, 7);
  // The 1 is written after the 7, so the expected 8 shows that the highest number decides (7 + 1)
  // and not the latest (1 + 1).
  pm::pmeta::WriteInteger(Create(995, plain), 963, 1);
  // Takes the counter off the 3 it holds, so that the next edit to 3 is a change of value again.
  pm::pmeta::WriteInteger(model, 885, 0);
  Edit(model, 885, 3);
  EXPECT_EQ(Number(model, 885), 8);
}

TEST_F(ProcmetaTest, ExternalCounterAndNumbersStayUnique) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* four = Create(1003, model);
  GVObject* nine = Create(1010, model);  // a referent counts as an external
  pm::pmeta::WriteInteger(four, 862, 4);
  pm::pmeta::WriteInteger(nine, 862, 9);
  Edit(model, 887, 2);
  // The edit asks for 2, but 4 and 9 are in use, so the counter goes to 9 + 1 = 10.
  EXPECT_EQ(Number(model, 887), 10);
  Edit(four, 862, 9);  // taken: the counter's value, which grows by one
  EXPECT_EQ(Number(four, 862), 10);
  EXPECT_EQ(Number(model, 887), 11);
  Edit(model, 886, 0);  // data stores: none, so 0 stands
  EXPECT_EQ(Number(model, 886), 0);
}

// A string accessor of another class that fires semantics.
class OtherStringAccessor : public GVSPropertyRawAccessorT<KWTString> {
 public:
  explicit OtherStringAccessor(const char* text) : GVSPropertyRawAccessorT(KWTString(text)) {
    SetSemantics(1);
  }
};

TEST_F(ProcmetaTest, ModelNameTakesOnlyStringAccessorEdits) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVSPropertyAccessorT<KWTString> name{KWTString("Plant")};
  EXPECT_EQ(model->SetProperty(147, name, 1), KWTTrue);
  GVSPropertyAccessorT<KWTString> empty{KWTString("")};
  EXPECT_EQ(model->SetProperty(147, empty, 1), KWTTrue);
  OtherStringAccessor other("Other");
  // The return value is left unchecked; what counts is the read below, which must still give the
  // name of the last accepted edit.
  model->SetProperty(147, other, 1);
  GVSPropertyRawAccessorT<KWTString> held;
  ASSERT_EQ(model->GetProperty(147, held), KWTTrue);
  EXPECT_STREQ(held.GetValue().data(), "");
}

TEST_F(ProcmetaTest, EditedSequenceNumberRenumbersTheOwnersColours) {
  auto* palette = Create<MBPalette>(1062, nullptr);
  RootGuard guard(palette);
  GVObject* a = Create(996, palette);
  GVObject* b = Create(996, palette);
  GVObject* c = Create(996, palette);
  pm::pmeta::WriteInteger(a, 926, 0);
  pm::pmeta::WriteInteger(b, 926, 1);
  pm::pmeta::WriteInteger(c, 926, 2);
  // -1 sorts before the 0 and 1 of a and b, and the three are then numbered from 0 in that order.
  Edit(c, 926, -1);  // to the front
  EXPECT_EQ(Number(c, 926), 0);
  EXPECT_EQ(Number(a, 926), 1);
  EXPECT_EQ(Number(b, 926), 2);
}

}  // namespace
