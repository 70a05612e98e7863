// Identifiers of API objects, the model object over real models, the
// new-model defaults and the application object.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/tests/zq_fixture.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_vocabulary.h"
#include "samples/sample_model.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

// Only the first of the 16 GUID bytes varies, so two ids can be made to differ in the GUID, in the
// number, or not at all. Id(1, 7) and Id(1, 8) share a GUID and are still different ids.
PtUCObjectId Id(BYTE first, DWORD number) {
  BYTE guid[16] = {};
  guid[0] = first;
  return PtUCObjectId(guid, number);
}

class ZQIdTest : public ZQTest {};

// Follows one id from the record to the object and the map: the record's pointer is filled in, the
// object reports that same pointer, and looking the id up in the model leads back to the object.
TEST_F(ZQIdTest, ARecordWithoutAnIdGetsANewGuidWithNumberZeroAndTheModelIsMarked) {
  sModel* m = NewModel();
  // The record has to be without an id before the model object is built, because the ZQModel
  // constructor is what supplies the new one.
  delete m->qnid3;
  m->qnid3 = nullptr;
  ZQModel zq(m);
  ASSERT_NE(m->qnid3, nullptr);
  // ORing the two fields asks for at least one set bit among the first 48 bits of the GUID, which
  // is enough to tell a generated GUID from an all-zero one.
  EXPECT_NE(m->qnid3->GetGuid().Data1 | m->qnid3->GetGuid().Data2, 0u);
  EXPECT_EQ(m->qnid3->GetNumber(), 0u);
  EXPECT_EQ(m->qnid2, nullptr);  // the pre-repository id is not the model's own
  EXPECT_EQ(zq.GetOriginId(), m->qnid3);
  EXPECT_TRUE(zq.GetIdsGenerated());
  EXPECT_EQ(zq.GetObjectFromOriginID(m->qnid3), &zq);

  // An activity record without an id: its object gives it one.
  zq.ClearIdsGenerated();
  const int a = new_activ(m);
  ASSERT_EQ(m->act_ids[a], nullptr);
  // Key and slot are both given, so the plain object works directly on m->act_ids[a]: the id it
  // makes is stored in the record, and its destructor leaves that id alone.
  auto* activity = new ZQPlainObject(&zq, ZQActivity::kClassId, "a", nullptr, a, &m->act_ids[a]);
  activity->Register();
  ASSERT_NE(m->act_ids[a], nullptr);
  EXPECT_FALSE(*m->act_ids[a] == PtUCId());
  EXPECT_EQ(activity->GetOriginId(), m->act_ids[a]);
  EXPECT_TRUE(zq.GetIdsGenerated());

  // A model that has its id keeps it and is not marked.
  sModel* other = NewModel();
  other->qnid3 = new PtUCObjectId(Id(9, 4));
  ZQModel kept(other);
  EXPECT_EQ(*other->qnid3, Id(9, 4));
  EXPECT_FALSE(kept.GetIdsGenerated());
}

// Two activities, the second carrying `second` while the first carries 1/7.
struct DuplicateCase {
  const char* what;
  // Goes into g_bGeneratingZQModel while the tree is built.
  int generating;
  PtUCObjectId second;
  // Whether the second activity must end up with a fresh id. It is also the expected state of the
  // ids-generated mark, since the mark is cleared just before the two objects register.
  bool replaced;
};

TEST_F(ZQIdTest, OnlyGenerationReplacesAnIdAnotherObjectAlreadyHas) {
  const DuplicateCase cases[] = {
      {"duplicate while generating", 1, Id(1, 7), true},
      {"duplicate outside generation", 0, Id(1, 7), false},
      {"number differs", 1, Id(1, 8), false},
  };
  for (const DuplicateCase& c : cases) {
    sModel* m = NewModel();
    const int a = new_activ(m), b = new_activ(m);
    m->act_ids[a] = new PtUCObjectId(Id(1, 7));
    m->act_ids[b] = new PtUCObjectId(c.second);
    // The pointer is kept as well as the value, so the test also notices an id that was deleted
    // and made again with equal contents.
    PtUCObjectId* firstId = m->act_ids[a];
    g_bGeneratingZQModel = c.generating;
    {
      ZQModel zq(m);
      // Building the model object can itself set the mark, as it does for a model without an id.
      // Clearing it here makes the later check speak for the two activities alone.
      zq.ClearIdsGenerated();
      auto* first = new ZQPlainObject(&zq, ZQActivity::kClassId, "a", nullptr, a, &m->act_ids[a]);
      first->Register();
      auto* second = new ZQPlainObject(&zq, ZQActivity::kClassId, "b", nullptr, b, &m->act_ids[b]);
      second->Register();
      // Generation ends before the checks, so the repeated GetZQID further down runs with the flag
      // off in all three cases.
      g_bGeneratingZQModel = 0;
      EXPECT_EQ(m->act_ids[a], firstId) << c.what;
      EXPECT_EQ(*m->act_ids[a], Id(1, 7)) << c.what;
      // Both sides are bools: the id still equals the one it started with exactly when no
      // replacement is expected. For "number differs", Id(1, 8) stays although its GUID matches
      // that of Id(1, 7).
      EXPECT_EQ(*m->act_ids[b] == c.second, !c.replaced) << c.what;
      EXPECT_EQ(second->GetOriginId(), m->act_ids[b]) << c.what;
      EXPECT_EQ(zq.GetIdsGenerated() != 0, c.replaced) << c.what;
      // The object registered first keeps the map entry. In the case outside generation both
      // records carry 1/7, and the lookup still answers with the first object.
      EXPECT_EQ(zq.GetObjectFromOriginID(Id(1, 7)), first) << c.what;
      if (c.replaced) {
        EXPECT_EQ(m->act_ids[b]->GetNumber(), 0u);
        EXPECT_EQ(zq.GetObjectFromOriginID(*m->act_ids[b]), second);
      }
      // Asking again keeps the ids as they are now.
      const PtUCObjectId now = *m->act_ids[b];
      VARIANT v;
      VariantInit(&v);
      second->GetZQID(v);
      VariantClear(&v);
      EXPECT_EQ(*m->act_ids[b], now) << c.what;
    }
  }
}

TEST_F(ZQIdTest, TheIdentifierVariantHoldsTheGuidBytesThenTheNumber) {
  sModel* m = NewModel();
  delete m->qnid3;
  // The remaining 15 bytes are zero, so the expected image is easy to write out: 1, fifteen zeros,
  // then the number 2.
  BYTE guid[16] = {1};
  m->qnid3 = new PtUCObjectId(guid, 2);
  ZQModel zq(m);
  VARIANT v;
  VariantInit(&v);
  ASSERT_EQ(zq.GetZQID(v), 1);
  ASSERT_EQ(v.vt, VT_ARRAY | VT_UI1);
  // VT_ARRAY is 0x2000 and VT_UI1 is 0x11. The literal pins the numeric type that clients see.
  ASSERT_EQ(v.vt, 0x2011);
  LONG lower = -1, upper = -1;
  SafeArrayGetLBound(v.parray, 1, &lower);
  SafeArrayGetUBound(v.parray, 1, &upper);
  EXPECT_EQ(lower, 0);
  // Bounds are inclusive: 0 to 19 is 20 elements, 16 for the GUID and 4 for the number.
  EXPECT_EQ(upper, 19);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(v.parray, &data), S_OK);
  // The number is stored low byte first, so 2 becomes 2, 0, 0, 0 after the 16 GUID bytes.
  const BYTE expected[20] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(std::memcmp(data, expected, 20), 0);
  // SafeArrayAccessData locks the array, and a locked array cannot be destroyed, so it has to be
  // released before the VariantClear at the end of this block.
  SafeArrayUnaccessData(v.parray);
  EXPECT_EQ(zq.GetObjectFromOriginID(v), &zq);

  // Another type, or fewer than 20 bytes, is the null id.
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 1;
  EXPECT_EQ(zq.GetObjectFromOriginID(number), nullptr);
  EXPECT_EQ(PtUCId(number), PtUCId());
  VARIANT shortArray;
  VariantInit(&shortArray);
  shortArray.vt = VT_ARRAY | VT_UI1;
  // The third argument is the element count, so this array is one byte short of a full identifier.
  shortArray.parray = SafeArrayCreateVector(VT_UI1, 0, 19);
  EXPECT_EQ(PtUCId(shortArray), PtUCId());
  EXPECT_EQ(zq.GetObjectFromOriginID(shortArray), nullptr);
  VariantClear(&shortArray);
  VariantClear(&v);

  // A new id replaces the old one in the model and in the map.
  const PtUCObjectId old = *m->qnid3;
  zq.NewZQID();
  EXPECT_FALSE(*m->qnid3 == old);
  EXPECT_EQ(zq.GetObjectFromOriginID(old), nullptr);
  EXPECT_EQ(zq.GetObjectFromOriginID(m->qnid3), &zq);
}

// ------------------------------------------------------------ model object

class ZQModelTest : public ZQTest {};

// A failed read is reported with the property id but does not stop the test. The callers run
// RemoveProperties first, so the value comes from the model and not from a pending record.
LONG ReadLong(ZQBase& o, LONG id, DWORD* state = nullptr) {
  uProp v;
  DWORD flags = 0;
  EXPECT_EQ(o.GetProperty(id, v, flags), 1) << id;
  if (state) *state = flags;
  return v.lVal;
}

uProp Bool(BOOL b) {
  uProp v = ZQNullValue();
  v.bVal = b;
  return v;
}

// Walks the object's own property list, so a property added to the list is covered here once the
// count is updated. Properties that are not references must be found and flagged as loaded from
// the model.
TEST_F(ZQModelTest, EveryModelPropertyReadsFromTheModel) {
  sModel* m = NewModel();
  ZQModel zq(m);
  ASSERT_EQ(zq.GetValidPropertyCount(), 111);
  ZQPlainObject font(nullptr, ZQFont::kClassId), color(nullptr, ZQColor::kClassId);
  zq.GetIndexTable(kZQFonts).assign(static_cast<std::size_t>(m->fontslots), &font);
  // 256 entries cover all values of a byte index. Index 255 has an entry too, yet it still reads
  // as no color.
  zq.GetIndexTable(kZQColors).assign(256, &color);
  for (LONG i = 0; i < zq.GetValidPropertyCount(); ++i) {
    const LONG id = zq.GetValidPropertyTypes()[i];
    uProp v;
    DWORD flags = 0;
    const int got = zq.GetProperty(id, v, flags);
    const DataType::DataType_e type = ZQBase::GetPropertyDataType(id);
    if (type == DataType::DT_ref) {
      // References read through the index tables; a color of 255 is none.
      if (got) {
        EXPECT_TRUE(v.pRef == &font || v.pRef == &color) << id;
      }
      continue;
    }
    EXPECT_EQ(got, 1) << id;
    EXPECT_EQ(flags, DWORD{PROP_LOADED}) << id;
  }
  uProp v;
  DWORD flags = 0;
  // 881 is not a property of the model object, so reading it finds nothing and validating a value
  // for it fails.
  EXPECT_EQ(zq.GetProperty(881, v, flags), 0);
  EXPECT_EQ(zq.PValueIsValid(881, ZQNullValue()), 0);
  uProp name;
  ASSERT_EQ(zq.GetProperty(147, name, flags), 1);
  // A pointer comparison: GetProperty hands out the model's text without copying it, so a caller
  // must not free it.
  EXPECT_EQ(name.pszVal, m->name);  // the model's own text
  std::string text;
  EXPECT_EQ(zq.GetPropertyAsText(147, text), 1);
  EXPECT_EQ(text, m->name);
}

TEST_F(ZQModelTest, BitsReadBackMaskedAndValuesCommitIntoTheModel) {
  sModel* m = NewModel();
  ZQModel zq(m);
  ASSERT_GE(zq.SetProperty(890, Bool(1)), 0);  // ZQNoAutoRenumberFlag
  ASSERT_GE(zq.SetProperty(975, Bool(1)), 0);  // ZQShowDatastorePrefixFlag
  ASSERT_GE(zq.SetProperty(1196, LongValue(0x1234)), 0);
  ASSERT_GE(zq.SetProperty(914, TextValue("project")), 0);
  // Set after the SetProperty calls on purpose. Those calls only record values; the model changes
  // at the commit, which must then put 0x1234 into the low half and leave 0xABCD in the high half.
  m->ver = 0xABCD0000u;
  m->mflags &= ~kModelRenumberActs;
  m->showactnums = 0;
  ASSERT_EQ(zq.CommitModelProperties(), 1);
  zq.RemoveProperties();
  // The flag reads back as its masked bit, 2 here and 8 for the next one, and not as the 1 that
  // was set. Callers should test for nonzero.
  EXPECT_EQ(ReadLong(zq, 890), 2);
  EXPECT_EQ(ReadLong(zq, 975), 8);
  EXPECT_EQ(m->ver, 0xABCD1234u);  // the build half kept
  ASSERT_GE(zq.SetProperty(1314, LongValue(0x77)), 0);
  ASSERT_EQ(zq.CommitModelProperties(), 1);
  // Property 1314 fills the high half: 0xABCD1234 becomes 0x00771234, with the low half from the
  // first commit unchanged.
  EXPECT_EQ(m->ver, 0x00771234u);
  EXPECT_STREQ(m->project, "project");
  ASSERT_GE(zq.SetProperty(890, Bool(0)), 0);
  ASSERT_EQ(zq.CommitModelProperties(), 1);
  EXPECT_EQ(m->mflags & kModelRenumberActs, 0u);
}

struct RuleCase {
  LONG id;
  LONG value;
  bool accepted;
};

// Most rules are tried on both sides of a limit, such as 787 with 2 and 3. PValueIsValid only
// judges a value, so nothing is stored and the cases do not affect each other.
TEST_F(ZQModelTest, AcceptedValues) {
  ZQModel zq(NewModel());
  const RuleCase cases[] = {
      {922, 0, true},
      {922, 1, false},
      {922, -1, false},  // ZQRootActivityNumber
      {787, 2, true},
      {787, 3, false},  // convention 0 to 2
      {885, 0, true},
      {885, -1, false},  // next box number
      {1210, 4, true},
      {1210, 5, false},  // placement 0 to 4
      {957, 1, true},
      {957, 2, false},
      {957, 0x101, true},  // byte: low byte only
      {1305, 14, true},
      {1305, 15, false},  // header kinds 0 to 14
      {1226, 0x0C, true},
      {1226, 0x0D, false},  // draw style
      {1196, 0, true},
      {1196, -1, false},
      {827, static_cast<LONG>(ZQPackDate(2024, 2, 29)), true},
      {827, static_cast<LONG>(ZQPackDate(2023, 2, 29)), false},
      {827, static_cast<LONG>(ZQPackDate(2023, 0, 0)), true},  // a year alone
      {827, 0, true},
  };
  for (const RuleCase& c : cases)
    EXPECT_EQ(zq.PValueIsValid(c.id, LongValue(c.value)) != 0, c.accepted)
        << c.id << " " << c.value;
  EXPECT_EQ(zq.PValueIsValid(147, ZQNullValue()), 0);  // a model needs a name
  ZQPlainObject font(nullptr, ZQFont::kClassId), color(nullptr, ZQColor::kClassId);
  EXPECT_EQ(zq.PValueIsValid(820, RefValue(&font)), 1);
  EXPECT_EQ(zq.PValueIsValid(820, RefValue(&color)), 0);
  EXPECT_EQ(zq.PValueIsValid(954, RefValue(&color)), 1);
  EXPECT_EQ(zq.PValueIsValid(954, RefValue(nullptr)), 1);
}

// Symbol, name and placement share the one buffer m->currency, so writing one part must not
// disturb the others.
TEST_F(ZQModelTest, ALongCurrencySymbolIsCutAndTheOtherPartsStay) {
  sModel* m = NewModel();
  ZQModel zq(m);
  uProp v;
  DWORD flags = 0;
  ASSERT_GE(zq.SetProperty(825, TextValue("Dollars")), 0);
  ASSERT_GE(zq.SetProperty(1210, LongValue(3)), 0);
  ASSERT_EQ(zq.CommitModelProperties(), 1);
  // Dropping the records means the second commit carries the symbol alone. The name and placement
  // checked below can then only come from the model's buffer.
  zq.RemoveProperties();
  ASSERT_GE(zq.SetProperty(1209, TextValue("ABCDEFGHIJKLMN")), 0);
  ASSERT_EQ(zq.CommitModelProperties(), 1);
  zq.RemoveProperties();
  ASSERT_EQ(zq.GetProperty(1209, v, flags), 1);
  // Ten characters are kept: the 14 letters A to N are cut after J.
  EXPECT_STREQ(v.pszVal, "ABCDEFGHIJ");
  ASSERT_EQ(zq.GetProperty(825, v, flags), 1);
  EXPECT_STREQ(v.pszVal, "Dollars");
  EXPECT_EQ(ReadLong(zq, 1210), 3);
  EXPECT_EQ(m->currency[0], 3);
  EXPECT_STREQ(m->currency + kCurrencyNameOffset, "Dollars");
}

TEST_F(ZQModelTest, ColorAndFontReferencesCommitAsIndexes) {
  sModel* m = NewModel();
  ZQModel zq(m);
  // The keys, 5 and 2, are what the commit writes into the model as color and font index.
  ZQPlainObject color(nullptr, ZQColor::kClassId, {}, nullptr, 5),
      font(nullptr, ZQFont::kClassId, {}, nullptr, 2);
  zq.GetIndexTable(kZQColors).assign(16, nullptr);
  // The object sits at the index equal to its key, so reading the stored 5 back through the table
  // gives the same pointer that was set.
  zq.GetIndexTable(kZQColors)[5] = &color;
  zq.GetIndexTable(kZQFonts).assign(static_cast<std::size_t>(m->fontslots), nullptr);
  zq.GetIndexTable(kZQFonts)[2] = &font;

  ASSERT_GE(zq.SetProperty(954, RefValue(&color)), 0);
  ASSERT_GE(zq.SetProperty(820, RefValue(&font)), 0);
  ASSERT_EQ(zq.CommitModelProperties(), 1);
  zq.RemoveProperties();
  EXPECT_EQ(m->actclr[0], 5);
  EXPECT_EQ(m->cda_fnt, 2);
  uProp v;
  DWORD flags = 0;
  ASSERT_EQ(zq.GetProperty(954, v, flags), 1);
  EXPECT_EQ(v.pRef, &color);

  // Null: the color becomes 255 and reads as not found; the font stays.
  ASSERT_GE(zq.SetProperty(954, RefValue(nullptr)), 0);
  ASSERT_GE(zq.SetProperty(820, RefValue(nullptr)), 0);
  ASSERT_EQ(zq.CommitModelProperties(), 1);
  zq.RemoveProperties();
  // The two kinds treat null differently: a color has the value 255 for none, while a null font
  // leaves the earlier index 2 in place.
  EXPECT_EQ(m->actclr[0], 255);
  EXPECT_EQ(m->cda_fnt, 2);
  EXPECT_EQ(zq.GetProperty(954, v, flags), 0);
  // An index beyond the table is not found either.
  m->cda_fnt = 1000;
  EXPECT_EQ(zq.GetProperty(820, v, flags), 0);
}

TEST_F(ZQModelTest, SlotArraysStoreAtMostTwelveEntries) {
  sModel* m = NewModel();
  ZQModel zq(m);
  // A marker in the first element of the neighboring array. Writing entry 12, which holds 112,
  // past the end of dgrcnt_a would overwrite it.
  m->dgrcnt_b[0] = -77;
  auto* entries = static_cast<LONG*>(farzcalloc(14, sizeof(LONG)));
  for (int i = 0; i < 14; ++i) entries[i] = 100 + i;
  uProp v = ZQNullValue();
  // The value claims 14 entries, 100 to 113. The commit has to limit the copy itself: 100 to 111
  // are stored and the last two are dropped.
  v.longs = {14, entries};
  ASSERT_GE(zq.SetProperty(1246, v), 0);
  ASSERT_EQ(zq.CommitModelProperties(), 1);
  zq.RemoveProperties();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(m->dgrcnt_a[i], 100 + i);
  EXPECT_EQ(m->dgrcnt_b[0], -77);  // the array behind is untouched
  DWORD flags = 0;
  ASSERT_EQ(zq.GetProperty(1246, v, flags), 1);
  EXPECT_EQ(v.longs.count, 12);
  // The array handed out is the model's own, so here it must not be freed.
  EXPECT_EQ(v.longs.items, m->dgrcnt_a);
}

TEST_F(ZQModelTest, StatusAndSettingStringsChangeHands) {
  sModel* m = NewModel();
  ZQModel zq(m);
  ASSERT_GE(zq.SetProperty(947, TextValue("my own status")), 0);
  auto* strs = static_cast<char**>(farzcalloc(2, sizeof(char*)));
  strs[0] = HeapText("a=1");
  strs[1] = HeapText("b=2");
  uProp list = ZQNullValue();
  list.strs = {2, strs};
  ASSERT_GE(zq.SetProperty(1258, list), 0);
  ASSERT_EQ(zq.CommitModelProperties(), 1);
  zq.RemoveProperties();  // the records gave up what the model took
  EXPECT_STREQ(m->status, "my own status");
  // No status texts object is registered here, so the model cannot free it.
  m->status = static_cast<char*>(farzfree(m->status));
  // Comparing pointers shows that the string array itself moved into the model, with no copy made.
  // After the commit it belongs to the model.
  EXPECT_EQ(m->strtab, strs);
  EXPECT_EQ(m->nstrtab, 2);
}

TEST_F(ZQModelTest, AStatusIsFreedAndResolvedThroughTheRegisteredStatusTexts) {
  // The status texts are loaded from resources, so the resource handle has to be in place before
  // LoadStatusStrings runs.
  pm::platform::ScopedResourceHandle resources(GetRC_Handle());
  XVStatusString statuses;
  statuses.LoadStatusStrings();
  ASSERT_STREQ(statuses.GetDraft(), "DRAFT");
  // The global points to a local object, so it is set back to null before this function ends.
  g_pStatusObject = &statuses;
  sModel* m = NewModel();
  m->status = HeapText("a custom status");  // freed by the commit
  ZQModel zq(m);
  ASSERT_GE(zq.SetProperty(947, TextValue("DRAFT")), 0);
  ASSERT_EQ(zq.CommitModelProperties(), 1);
  // Equal text would not be enough: the model must hold the very pointer owned by the status
  // object, which is how a standard status differs from a custom one on the heap.
  EXPECT_EQ(m->status, statuses.GetDraft());  // the fixed text, the copy freed
  zq.RemoveProperties();
  // This text belongs to the status object, so the model lets go of it before FreeStatusStrings
  // releases it.
  m->status = nullptr;
  g_pStatusObject = nullptr;
  statuses.FreeStatusStrings();
}

class ZQDefaultsTest : public ZQTest {
 protected:
  // The defaults object works on a model of its own, given a known author that the tests can
  // recognize when it is read through another object.
  void SetUp() override {
    defaultsModel_ = new_bare_model(1);
    ASSERT_NE(defaultsModel_, nullptr);
    farzfree(defaultsModel_->author);
    defaultsModel_->author = HeapText("Default Author");
    defaults_ = std::make_unique<ZQNewModelDefaults>(defaultsModel_);
    ZQSetNewModelDefaults(defaults_.get());
  }
  // The defaults object goes first because it works on defaultsModel_, which is freed here right
  // after it.
  void TearDown() override {
    defaults_.reset();
    free_model(defaultsModel_);
  }
  sModel* defaultsModel_ = nullptr;
  std::unique_ptr<ZQNewModelDefaults> defaults_;
};

// With no model behind it, the object makes its own id, reads values from the registered defaults
// and marks them PROP_DEFAULT. The commit answers 0, as there is no model to write to.
TEST_F(ZQDefaultsTest, AModelObjectWithoutModelReadsTheDefaults) {
  ZQModel script;
  EXPECT_EQ(script.GetKey(), -1);
  EXPECT_EQ(script.GetFlags(), 5u);
  ASSERT_NE(script.GetOriginId(), nullptr);
  EXPECT_EQ(script.GetObjectFromOriginID(script.GetOriginId()), &script);
  ASSERT_NE(script.GetUnitTag(), nullptr);
  EXPECT_EQ(*script.GetUnitTag(), PtUCId());
  uProp v;
  DWORD flags = 0;
  ASSERT_EQ(script.GetProperty(796, v, flags), 1);
  EXPECT_STREQ(v.pszVal, "Default Author");
  EXPECT_EQ(flags, DWORD{PROP_DEFAULT});
  EXPECT_EQ(script.CommitModelProperties(), 0);
}

TEST_F(ZQDefaultsTest, TheDefaultsHaveTheirOwnRules) {
  ZQNewModelDefaults& d = *defaults_;
  EXPECT_EQ(d.GetValidPropertyCount(), 55);
  EXPECT_EQ(d.GetObjectType(), ZQNewModelDefaults::kClassId);
  EXPECT_FALSE(static_cast<ZQBase&>(d).DeleteThisObject(TRUE));
  EXPECT_FALSE(d.ToDelete());
  // The placement limit is lower here: 4 is accepted by a model object but refused by the
  // defaults.
  EXPECT_EQ(d.PValueIsValid(1210, LongValue(3)), 1);
  EXPECT_EQ(d.PValueIsValid(1210, LongValue(4)), 0);
  for (BOOL b : {0, 1}) {
    // Neither 0 nor 1 is accepted for 1327 and 1328, and the loop over the property list below
    // skips both.
    EXPECT_EQ(d.PValueIsValid(1327, Bool(b)), 0);
    EXPECT_EQ(d.PValueIsValid(1328, LongValue(b)), 0);
  }
  uProp name = TextValue("not a default");
  EXPECT_EQ(d.PValueIsValid(147, name), 0);
  // PValueIsValid does not take over the text, so it is freed here. The texts given to SetProperty
  // below are not freed by the test.
  farzfree(name.pszVal);
  uProp v;
  DWORD flags = 0;
  EXPECT_EQ(d.GetProperty(1327, v, flags), 0);
  for (LONG i = 0; i < d.GetValidPropertyCount(); ++i) {
    const LONG id = d.GetValidPropertyTypes()[i];
    if (id == 1327 || id == 1328) continue;
    EXPECT_EQ(d.GetProperty(id, v, flags), 1) << id;
    EXPECT_EQ(flags, DWORD{PROP_DEFAULT}) << id;
  }

  ASSERT_GE(d.SetProperty(1209, TextValue("EURO-SYMBOL-LONG")), 0);
  ASSERT_GE(d.SetProperty(796, TextValue("New Author")), 0);
  // Both arguments can be null because the defaults write to the model they were built over.
  EXPECT_EQ(d.Commit(nullptr, nullptr), 1);
  EXPECT_FALSE(d.IsDirty());
  // This commit clears the pending records itself, so no RemoveProperties call is needed before
  // checking the model.
  EXPECT_EQ(d.GetPropRecords(), nullptr);
  EXPECT_STREQ(defaultsModel_->author, "New Author");
  // The ten-character limit on the symbol holds here as well: "EURO-SYMBOL-LONG" ends after
  // "EURO-SYMBO".
  EXPECT_STREQ(defaultsModel_->currency + kCurrencySymbolOffset, "EURO-SYMBO");
}

TEST_F(ZQDefaultsTest, TheApplicationAcceptsEverythingAndStoresNothing) {
  ZQApplication app;
  EXPECT_EQ(app.GetValidPropertyCount(), 11);
  EXPECT_EQ(app.GetValidPropertyTypes()[0], 1316);
  EXPECT_EQ(app.GetObjectType(), ZQNewModelDefaults::kClassId);
  ASSERT_NE(app.GetOriginId(), nullptr);
  // Null although SetUp has registered a defaults object: the application object does not pick it
  // up by itself.
  EXPECT_EQ(app.GetNewModelDefaultObject(), nullptr);
  EXPECT_FALSE(static_cast<ZQBase&>(app).DeleteThisObject(TRUE));
  EXPECT_FALSE(app.ToDelete());
  // The result is the position of the new record, 0 and then 1; a negative result would mean a
  // refusal. Even -99 is taken.
  EXPECT_EQ(app.SetProperty(1322, LongValue(-99)), 0);
  EXPECT_EQ(app.SetProperty(1321, TextValue(";")), 1);
  uProp v;
  DWORD flags = 0;
  EXPECT_EQ(app.GetProperty(1322, v, flags), 1);
  EXPECT_EQ(v.lVal, -99);
  EXPECT_EQ(app.Commit(nullptr, nullptr), 1);
  // The pending record was the only place the value lived, so after the commit the property is no
  // longer found.
  EXPECT_EQ(app.GetProperty(1322, v, flags), 0);
  EXPECT_EQ(app.GetProperty(1316, v, flags), 0);
}

// --------------------------------------------------------- the sample model

class ZQSampleTest : public ZQTest {
 protected:
  void SetUp() override { ASSERT_EQ(NGInit1(), 1); }
  // Runs even when the assertion in SetUp fails, because GoogleTest still calls TearDown then.
  void TearDown() override { NGUnInit1(); }
};

TEST_F(ZQSampleTest, DestroyingATreeLeavesTheModelAndItsIdsInPlace) {
  const std::string path = (TempDir() / "zq-sample.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  // LoadModelFile takes a writable character pointer, so it gets its own copy of the path.
  std::string name = path;
  sModel* m = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->name, pm::samples::kSampleModelName);
  std::vector<PtUCObjectId*> ids;
  std::vector<PtUCObjectId> values;
  {
    g_bGeneratingZQModel = 1;
    // Held by a unique_ptr inside the block, so the whole tree is destroyed at the closing brace
    // while the model lives on for the checks after it.
    auto zq = std::make_unique<ZQModel>(m);
    for (int i = 0; i < m->actslots; ++i) {
      // Activity slots can be unused; those have no record to stand for and are passed over here
      // and in the later loops.
      if (!m->acts[i].inuse) continue;
      auto* activity =
          new ZQPlainObject(zq.get(), ZQActivity::kClassId, m->acts[i].name ? m->acts[i].name : "",
                            nullptr, i, &m->act_ids[i]);
      activity->Register();
      // Gives the tree a second level, so destroying it has to go through an activity to reach its
      // child. With key -1 and no slot, this object touches no id of the model.
      new ZQPlainObject(activity, ZQActivityCost::kClassId);  // a cost under it
    }
    g_bGeneratingZQModel = 0;
    EXPECT_GT(zq->GetChildCount(), 3);
    // More buckets than entries keeps the average chain in the id map shorter than one entry.
    EXPECT_GT(zq->GetOriginMapBuckets(), static_cast<std::size_t>(zq->SizeOriginIdMap()));
    for (int i = 0; i < m->actslots; ++i)
      if (m->acts[i].inuse) {
        ASSERT_NE(m->act_ids[i], nullptr);
        // Pointer and value are both saved: the pointer shows later that the id was not replaced,
        // the value that its contents did not change.
        ids.push_back(m->act_ids[i]);
        values.push_back(*m->act_ids[i]);
        EXPECT_NE(zq->GetObjectFromOriginID(m->act_ids[i]), nullptr);
      }
    std::string text;
    EXPECT_EQ(zq->GetPropertyAsText(147, text), 1);
    EXPECT_EQ(text, pm::samples::kSampleModelName);
    // Every property of the read model has its text (references need the
    // index tables that generation fills, so they have none here).
    for (LONG i = 0; i < zq->GetValidPropertyCount(); ++i) {
      const LONG id = zq->GetValidPropertyTypes()[i];
      if (ZQBase::GetPropertyDataType(id) == DataType::DT_ref) continue;
      EXPECT_EQ(zq->GetPropertyAsText(id, text), 1) << id;
    }
    EXPECT_EQ(zq->GetPropertyAsText(1246, text), 1);
    // rfind with position 0 can match only at the start, so this tests that the text begins with
    // the header.
    EXPECT_EQ(text.rfind("\r\n***** Long Array header structure 1246 *****\r\n", 0), 0u);
  }
  // The records still own their ids (AddressSanitizer checks the reads).
  std::size_t at = 0;
  // Visits the used slots in the same order as the loop that filled the lists, so the counter at
  // pairs each id with its saved copy.
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse) {
      ASSERT_LT(at, ids.size());
      EXPECT_EQ(m->act_ids[i], ids[at]);
      EXPECT_EQ(*m->act_ids[i], values[at]);
      ++at;
    }
  ASSERT_NE(m->qnid3, nullptr);
  EXPECT_STREQ(m->name, pm::samples::kSampleModelName);
  // The loaded model belongs to the test, not to the tree, and is freed last, after the final
  // reads of its records.
  free_model(m);
}

}  // namespace
}  // namespace pm::test
