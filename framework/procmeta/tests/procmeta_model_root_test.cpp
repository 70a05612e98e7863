// The model root made from a model record: its dates, texts, flags,
// currency and dictionary settings, and creation that fires no property
// semantic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/model.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

// Makes models from filled-in records and reads the resulting properties back. A record travels in
// a factory context to the creation call, which copies its fields into numbered properties; small
// readers then fetch them, giving -1 or a marker text where a property is unset. The tests cover
// dates, flags, packed numbers, currency, texts and lists, and then creation with no record to
// read. The last test registers a recorder before creating anything, to show that filling in names
// from records fires no property semantic while a later edit does.
long Number(GVObject* object, std::int16_t property) {
  long value = 0;
  return pm::pmeta::ReadInteger(object, property, value) ? value : -1;
}

std::string Text(GVObject* object, std::int16_t property) {
  GVSPropertyRawAccessorT<KWTString> raw;
  // The marker keeps a missing property apart from one that holds an empty text.
  if (object->GetProperty(property, raw) != KWTTrue) return "<unset>";
  return raw.GetValue().data();
}

bool Has(GVObject* object, std::int16_t property) {
  return object->FindProperty(property, KWTTrue) != nullptr;
}

// The record's text fields are non-const pointers. The cast is valid only while the text is just
// read, since writing to a string literal is undefined.
char* Chars(const char* text) { return const_cast<char*>(text); }

// The eight model flag properties, bits 1 to 8 of the model flags.
constexpr std::int16_t kFlagProperties[] = {890, 889, 891, 892, 1140, 1205, 1206, 1207};

// A model made under no owner from the record; the guard expunges it.
struct MadeModel {
  explicit MadeModel(sModel& record)
      : context(&record), model(Create<MBModel>(1007, nullptr, &context)), guard(model) {}
  // Member order matters. The context is built first because creating the model uses its address,
  // and the guard comes last, so on destruction the model is expunged while the context still
  // exists. The context is given the record's address, so the record must be declared before this
  // object.
  MBFactoryContextT<sModel> context;
  MBModel* model;
  RootGuard guard;
};

TEST_F(ProcmetaTest, ModelRecordDatesBecomeYearMonthDayNumbers) {
  for (WORD year : {WORD{1998}, WORD{2026}}) {
    SCOPED_TRACE(year);
    sModel record{};
    record.created = uDate{year, 3, 7};
    record.revised = uDate{year, 12, 31};
    record.userrevised = uDate{year, 1, 1};
    MadeModel made(record);
    ASSERT_NE(made.model, nullptr);
    // The date is stored as year * 10000 + month * 100 + day, so 7 March 1998 becomes 19980307.
    EXPECT_EQ(Number(made.model, 827), year * 10000L + 307);
    EXPECT_EQ(Number(made.model, 949), year * 10000L + 1231);
    EXPECT_EQ(Number(made.model, 966), year * 10000L + 101);
  }
}

TEST_F(ProcmetaTest, ModelFlagsSetEveryFlagPropertyToZeroOrOne) {
  struct Case {
    DWORD flags;
    std::vector<long> expected;
  };
  // Bit 1 belongs to the first property in kFlagProperties and bit 8 to the last. In the third row
  // 0x002, 0x020 and 0x100 are bits 1, 5 and 8, which set the first, fifth and eighth entries. Bit
  // 0, alone in the second row, sets none of them.
  const Case cases[] = {
      {0x1FE, {1, 1, 1, 1, 1, 1, 1, 1}},
      {0x001, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0x002 | 0x020 | 0x100, {1, 0, 0, 0, 1, 0, 0, 1}},  // renumber, data model link, sub-model
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    sModel record{};
    record.mflags = c.flags;
    MadeModel made(record);
    std::vector<long> got;
    for (std::int16_t property : kFlagProperties) got.push_back(Number(made.model, property));
    // A cleared flag must be stored as 0: a property left unset would read as -1 and fail the
    // comparison.
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(ProcmetaTest, ModelNumberingAndDisplayBytesGoToTheirOwnProperties) {
  sModel record{};
  // 0x15 has bits 0, 2 and 4 set, so 929, 974 and 976 become 1, while 973 and 975 are stored as 0.
  record.showactnums = 0x15;  // activity numbers, external numbers, external prefix
  // Two numbers share this field: the high 16 bits go to 1314 as 1115 and the low 16 bits to 1196.
  // The low half must be read without sign, giving 65534 and not -2.
  record.ver = (1115u << 16) | 0xFFFEu;
  record.dispcolors = 1;
  record.squiggles = 2;
  record.autoadj = 0xFF;  // widened without sign
  record.hdrfoot[0] = 2;
  record.hdrfoot[5] = 8;
  // The two offsets end up together as one POINT in property 903, with their signs kept.
  record.skoffx = -3;
  record.skoffy = 4;
  record.rval = 2.5;
  record.nextuow = 12;
  record.nextnum = 1;
  MadeModel made(record);
  GVObject* m = made.model;
  EXPECT_EQ(Number(m, 929), 1);
  EXPECT_EQ(Number(m, 973), 0);
  EXPECT_EQ(Number(m, 974), 1);
  EXPECT_EQ(Number(m, 975), 0);
  EXPECT_EQ(Number(m, 976), 1);
  EXPECT_EQ(Number(m, 1196), 0xFFFE);
  EXPECT_EQ(Number(m, 1314), 1115);
  EXPECT_EQ(Number(m, 1184), 1);    // colours
  EXPECT_EQ(Number(m, 1187), 2);    // squiggles, the fourth byte
  EXPECT_EQ(Number(m, 1191), 255);  // arrow spacing, the eighth
  EXPECT_EQ(Number(m, 1305), 2);
  EXPECT_EQ(Number(m, 1310), 8);
  EXPECT_EQ(Number(m, 885), 12);
  EXPECT_EQ(Number(m, 888), 1);
  GVSPropertyRawAccessorT<POINT> origin;
  ASSERT_EQ(m->GetProperty(903, origin), KWTTrue);
  EXPECT_EQ(origin.GetValue().x, -3);
  EXPECT_EQ(origin.GetValue().y, 4);
  GVSPropertyRawAccessorT<double> ratio;
  ASSERT_EQ(m->GetProperty(1249, ratio), KWTTrue);
  EXPECT_DOUBLE_EQ(ratio.GetValue(), 2.5);
  // Left to later edits.
  EXPECT_FALSE(Has(m, 1192));
  EXPECT_FALSE(Has(m, 1193));
}

TEST_F(ProcmetaTest, CurrencyRecordGivesPlacementSymbolOfTenAndCostUnit) {
  struct Case {
    const char* name;
    std::vector<char> currency;  // empty: no record
    long placement;
    std::string symbol;
    std::string unit;
  };
  auto record = [](char placement, const std::string& head, const std::string& unit) {
    // Placement byte, 11 symbol bytes, then the name from byte 12.
    std::vector<char> bytes(12, '\0');
    bytes[0] = placement;
    // The bound stops after byte 11, so a long symbol cannot write into the name, which is
    // appended from byte 12.
    for (std::size_t i = 0; i < head.size() && 1 + i < bytes.size(); ++i) bytes[1 + i] = head[i];
    bytes.insert(bytes.end(), unit.begin(), unit.end());
    bytes.push_back('\0');
    return bytes;
  };
  // Eleven characters fill bytes 1 to 11 and leave no room for a terminator, so a reader of the
  // symbol runs on into the name.
  std::vector<char> twelve = record('\x02', "ABCDEFGHIJK", "Dollars");
  twelve[12] = 'L';  // the twelfth symbol character runs into the name's first byte
  // In the second row the symbol is cut to its first ten characters, while the unit is still read
  // from byte 12 and so begins with the changed letter. The placement byte is read without sign:
  // 0xF0 gives 240, not -16.
  const Case cases[] = {
      {"plain", record('\x01', "$", "Dollars"), 1, "$", "Dollars"},
      {"twelve characters", twelve, 2, "ABCDEFGHIJ", "Lollars"},
      {"empty symbol and unit", record('\x03', "", ""), 3, "<unset>", "<unset>"},
      {"high placement byte", record('\xF0', "EUR", "Euro"), 240, "EUR", "Euro"},
      {"no record", {}, -1, "<unset>", "<unset>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record needs a pointer to writable characters and the case is const, so a copy is used;
    // it must outlive the creation below.
    std::vector<char> bytes = c.currency;
    sModel model{};
    model.currency = bytes.empty() ? nullptr : bytes.data();
    MadeModel made(model);
    EXPECT_EQ(Number(made.model, 1210), c.placement);
    EXPECT_EQ(Text(made.model, 1209), c.symbol);
    EXPECT_EQ(Text(made.model, 825), c.unit);
  }
}

TEST_F(ProcmetaTest, ModelTextsSkipNullAndEmptyAndDictionarySettingsKeepTheirPlaces) {
  // The count of 3 leaves out the fourth entry. The null in the middle becomes an empty text
  // instead of being dropped, so "b" keeps its place as the third setting.
  char* settings[] = {Chars("a"), nullptr, Chars("b"), Chars("not counted")};
  sModel record{};
  record.name = Chars("Plant");
  record.project = Chars("");
  record.purpose = Chars("To show the flow");
  record.status = nullptr;
  record.actprefix = Chars("");
  record.timeunits = Chars("Hours");
  record.strtab = settings;
  record.nstrtab = 3;
  MadeModel made(record);
  GVObject* m = made.model;
  EXPECT_EQ(Text(m, 147), "Plant");
  EXPECT_EQ(Text(m, 915), "To show the flow");
  EXPECT_EQ(Text(m, 958), "Hours");
  // These cover texts given as null or empty as well as fields that the zeroed record never filled
  // in; none of them may create a property.
  for (std::int16_t unset : {914, 947, 912, 810, 840, 924, 943, 970, 796, 894, 797}) {
    SCOPED_TRACE(unset);
    EXPECT_FALSE(Has(m, unset));
  }
  GVVPropertyRawAccessorT<KWTString> list;
  ASSERT_EQ(m->GetProperty(1258, list), KWTTrue);
  std::vector<std::string> texts;
  // The named copy keeps the list alive while the loop walks its items.
  const KWTSList<KWTString> held = list.GetValues();
  for (const KWTString& s : held.items()) texts.emplace_back(s.data());
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "", "b"}));

  // A count without an array, or no count, appends nothing.
  for (int count : {0, 2}) {
    SCOPED_TRACE(count);
    sModel bare{};
    bare.nstrtab = count;
    bare.strtab = count == 0 ? settings : nullptr;
    MadeModel other(bare);
    EXPECT_FALSE(Has(other.model, 1258));
  }
}

TEST_F(ProcmetaTest, FurtherTextThirdIdAndBranchLogBecomeModelProperties) {
  const BYTE guid[16] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                         0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F};
  PtUCObjectId third(guid, 3), branched(guid, 7);
  // The second entry has no id. It still adds an empty text to 1342 and its two numbers to 1343,
  // which keeps the lists in step: entry i has its id at position i and its numbers at 2i and 2i +
  // 1, so the second entry's 0 and 9 stand at positions 2 and 3.
  sBrlog log[2] = {{&branched, 5, -6}, {nullptr, 0, 9}};
  sModel record{};
  record.defnote = Chars("Further text");
  record.qnid3 = &third;
  record.brlog = log;
  record.nbrlog = 2;
  MadeModel made(record);
  GVObject* m = made.model;
  EXPECT_EQ(Text(m, 1340), "Further text");
  EXPECT_EQ(Text(m, 1341), MBBaseObject::OriginIdText(third));
  EXPECT_EQ(Text(m, 1341).size(), 40u);
  GVVPropertyRawAccessorT<KWTString> ids;
  ASSERT_EQ(m->GetProperty(1342, ids), KWTTrue);
  std::vector<std::string> texts;
  const KWTSList<KWTString> held = ids.GetValues();
  for (const KWTString& t : held.items()) texts.emplace_back(t.data());
  EXPECT_EQ(texts, (std::vector<std::string>{MBBaseObject::OriginIdText(branched), ""}));
  GVVPropertyRawAccessorT<long> words;
  ASSERT_EQ(m->GetProperty(1343, words), KWTTrue);
  std::vector<long> values;
  const KWTSList<long> stored = words.GetValues();
  for (long w : stored.items()) values.push_back(w);
  EXPECT_EQ(values, (std::vector<long>{5, -6, 0, 9}));
  // A model without them sets none.
  sModel bare{};
  MadeModel other(bare);
  for (std::int16_t unset : {1340, 1341, 1342, 1343}) EXPECT_FALSE(Has(other.model, unset));
}

TEST_F(ProcmetaTest, ModelWithoutRecordIsMadeWithNothingSet) {
  MBBaseFactoryContext plain;
  MBFactoryContextT<sModel> empty(nullptr);
  // Three ways to have no record: no context at all, a context that is not one for a model record,
  // and a model context holding null. Each must still give a model that is a persistence unit.
  for (GVFactoryContext* context :
       {static_cast<GVFactoryContext*>(nullptr), static_cast<GVFactoryContext*>(&plain),
        static_cast<GVFactoryContext*>(&empty)}) {
    auto* model = Create<MBModel>(1007, nullptr, context);
    ASSERT_NE(model, nullptr);
    RootGuard guard(model);
    for (std::int16_t property : {827, 147, 885, 890, 1210, 1249, 1258, 933})
      EXPECT_FALSE(Has(model, property)) << property;
    EXPECT_EQ(model->IsPersistenceUnit(), KWTTrue);
  }
}

// Counts every edit of a name.
class NameRecorder : public GVPropertySemantic {
 public:
  result Fire(mode, GVObject*, GVProperty*, GVPropertySemanticContext*) override {
    ++fired;
    return 0;
  }
  // Interest in both the pre-edit and post-edit stages means one edit may fire more than once, so
  // the check on the live edit asks for more than zero and not for an exact count.
  unsigned long GetInterests() const override { return kPreEdit | kPostEdit; }
  int fired = 0;
};

TEST_F(ProcmetaTest, CreationFromRecordsFiresNoNameSemantic) {
  NameRecorder recorder;
  // Registration has to come before the objects are made, or the zero count would prove nothing
  // about their creation.
  for (std::int16_t type : {1007, 1005, 1003})
    GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(type, 147, &recorder,
                                                                        KWTTrue);
  sModel modelRecord{};
  modelRecord.name = Chars("Plant");
  MadeModel made(modelRecord);
  sActiv activityRecord{};
  activityRecord.name = Chars("Assemble");
  MBFactoryContextT<sActiv> activityContext(&activityRecord);
  GVObject* activity = Create(1005, made.model, &activityContext);
  sActiv externalRecord{};
  externalRecord.name = Chars("Supplier");
  MBFactoryContextT<sActiv> externalContext(&externalRecord);
  GVObject* external = Create(1003, made.model, &externalContext);
  ASSERT_NE(activity, nullptr);
  ASSERT_NE(external, nullptr);
  EXPECT_EQ(Text(made.model, 147), "Plant");
  EXPECT_EQ(Text(activity, 147), "Assemble");
  EXPECT_EQ(Text(external, 147), "Supplier");
  EXPECT_EQ(recorder.fired, 0);
  // The recorder is live: an edit through a semantic accessor reaches it.
  GVSPropertyAccessorT<KWTString> edit{KWTString("Assemble parts")};
  activity->SetProperty(147, edit, 1);
  EXPECT_GT(recorder.fired, 0);
  // The registry was given the address of a local object, so the recorder must be taken out before
  // it goes out of scope.
  GVPropertySemanticRegistry::GetInstance()->Deregister(&recorder);
}

}  // namespace
