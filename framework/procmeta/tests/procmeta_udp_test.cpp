// User-defined properties: categories and definitions from their records,
// values by data type, list values by position turning into references
// once the definition is set, and the numbers of definitions and list
// entries kept without gaps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_record_contexts.h"
#include "framework/procmeta/mb_udp.h"
#include "framework/procmeta/mb_visitors.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "procdata/core/model.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

using ValueContext = MBPentFactoryCtxT<uUdf, int, int, int, int>;

// Gives -1 when the read fails, so a missing property and one that holds -1 look the same. The
// tables below use -1 to mean "absent" for this reason.
long Number(GVObject* object, std::int16_t property) {
  long value = 0;
  return pm::pmeta::ReadInteger(object, property, value) ? value : -1;
}

// A failed read gives "<unset>" while a held empty string gives "", so a test can tell an absent
// text from an empty one. The "empty text" case below depends on this.
std::string Text(GVObject* object, std::int16_t property) {
  GVSPropertyRawAccessorT<KWTString> raw;
  if (object->GetProperty(property, raw) != KWTTrue) return "<unset>";
  return raw.GetValue().data();
}

// A failed read and an empty list both give an empty vector. A test that expects {} therefore does
// not tell which of the two it met.
std::vector<long> Numbers(GVObject* object, std::int16_t property) {
  GVVPropertyRawAccessorT<long> raw;
  std::vector<long> values;
  if (object->GetProperty(property, raw) != KWTTrue) return values;
  const KWTSList<long> held = raw.GetValues();
  for (long value : held.items()) values.push_back(value);
  return values;
}

// Null stands both for a property that cannot be read and for a reference that holds null.
GVObject* Target(GVObject* object, std::int16_t property) {
  GVSRefRawAccessor raw;
  return object->GetProperty(property, raw) == KWTTrue ? raw.GetValue() : nullptr;
}

// The order of the held references is kept, so tests may compare whole vectors and thereby check
// the order too.
std::vector<GVObject*> Targets(GVObject* object, std::int16_t property) {
  GVVRefRawAccessor raw;
  std::vector<GVObject*> found;
  if (object->GetProperty(property, raw) != KWTTrue) return found;
  const KWTSList<GVObject*> held = raw.GetValues();
  for (GVObject* target : held.items()) found.push_back(target);
  return found;
}

// Filters by type but keeps the order of GetOwnees. Tests index the result by position, for
// example [4] for the entry made with position 4, so that order matters.
std::vector<GVObject*> Ownees(GVObject* owner, std::int16_t type) {
  std::vector<GVObject*> found;
  for (GVObject* ownee : owner->GetOwnees().items())
    if (ownee->GetType() == type) found.push_back(ownee);
  return found;
}

// The record fields take char* while the tests pass literals. The cast makes them fit, but writing
// through such a pointer is undefined behaviour.
char* Chars(const char* text) { return const_cast<char*>(text); }

// Record, number and context are locals tied together by pointers, so whatever the definition
// needs must be read before Create returns. The number is a copy, and a caller may change its own
// afterwards.
MBUDPDefinition* MakeDefinition(GVObject* model, BYTE type, BYTE flags, int number,
                                const char* name = "Size") {
  sUdf record{};
  record.name = Chars(name);
  record.descr = Chars("");
  record.type = type;
  record.fmt = flags;
  MBDuplexFactoryCtxT<sUdf, int> context(&record, &number);
  return Create<MBUDPDefinition>(1014, model, &context);
}

// A value made as the conversion makes it: under a definition (owner flag
// 1) or an instance (0).
GVObject* MakeValue(GVObject* owner, uUdf value, int type, int position, int ownerFlag,
                    int multi = 0) {
  // The context points at this function's own parameters, which live only until it returns.
  // Callers pass the entry's index as the position under a definition and -1 under an instance.
  ValueContext context(&value, &type, &position, &ownerFlag, &multi);
  return Create(1018, owner, &context);
}

// A list definition of the type with integer entries numbered 0 to n - 1.
MBUDPDefinition* ListDefinition(GVObject* model, int entries, bool multi) {
  // Type 9 is one of the list types, and 0x80 is the multi-select flag. The definition's number is
  // 0 in every call, so two lists in one model share it; tests that look at definition numbers
  // make their definitions directly.
  MBUDPDefinition* definition = MakeDefinition(model, 9, multi ? 0x80 : 0, 0);
  for (int i = 0; i < entries; ++i) {
    uUdf value{};
    // Value and position differ on purpose of the check: entry 4 has position 4 and integer 104.
    value.ival = 100 + i;
    MakeValue(definition, value, 9, i, 1);
  }
  return definition;
}

// A single position is stored in the record itself, but two or more are stored as a pointer into
// the vector. The parameter is a reference so that this pointer leads to the caller's vector,
// which must stay alive and unchanged until the value has been made. An empty vector leaves a
// count of 0 and no pointer.
uUdf Selection(std::vector<WORD>& positions) {
  uUdf value{};
  value.sel.count = static_cast<short>(positions.size());
  if (positions.size() == 1) value.sel.one = static_cast<short>(positions[0]);
  if (positions.size() > 1) value.sel.many = positions.data();
  return value;
}

// An instance under an activity holding the selection as its value.
GVObject* Instance(GVObject* model, std::vector<WORD> positions, bool multi) {
  // The positions come in by value, so the selection points into this function's copy, which lasts
  // until MakeValue is done. The result is the instance; the value is found among its ownees.
  GVObject* instance = Create(1015, Create(1005, model));
  uUdf value = Selection(positions);
  MakeValue(instance, value, 9, -1, 0, multi ? 1 : 0);
  return instance;
}

// Hands back the answer of SetProperty, so a refused definition shows as KWTFalse and the test can
// go on to look at what the instance still holds.
KWTBoolean Define(GVObject* instance, GVObject* definition) {
  GVSRefAccessor reference(definition);
  return instance->SetProperty(971, reference, 1);
}

// --- definitions and categories ----------------------------------------------------

TEST_F(ProcmetaTest, DefinitionTakesFormatValueTypeAndMultiSelectByType) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  struct Case {
    BYTE type, flags;
    long dateStyle, precision, multi;
  };
  // The low bits of the flags are a date style for types 11 and 6 and a precision for 7 and 12,
  // while 0x80 counts as multi select only for 11 and 12. So 0x83 on type 11 gives style 3 and
  // multi 1, 0x81 on type 6 gives style 1 alone, and 0x80 on type 10 leaves all three properties
  // absent.
  const Case cases[] = {
      {11, 0x83, 3, -1, 1}, {10, 0x80, -1, -1, -1}, {7, 0x02, -1, 2, -1},
      {12, 0x84, -1, 4, 1}, {6, 0x81, 1, -1, -1},   {9, 0x00, -1, -1, -1},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    MBUDPDefinition* definition = MakeDefinition(model, c.type, c.flags, number);
    ASSERT_NE(definition, nullptr);
    // The macro evaluates its arguments once, so the number moves on by one for each case, after
    // the comparison with the number this definition was made from.
    EXPECT_EQ(Number(definition, 926), number++);
    EXPECT_EQ(Number(definition, 968), c.type);
    EXPECT_EQ(Number(definition, 829), c.dateStyle);
    EXPECT_EQ(Number(definition, 911), c.precision);
    EXPECT_EQ(Number(definition, 1200), c.multi);
    EXPECT_EQ(Text(definition, 147), "Size");
    // MakeDefinition passes an empty description, which must leave the property absent and not
    // store an empty string.
    EXPECT_EQ(Text(definition, 1219), "<unset>");
  }
}

TEST_F(ProcmetaTest, ListAndMultiSelectQueries) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  struct Case {
    long type;   // -1: absent
    long multi;  // -1: absent
    KWTBoolean isList, isMulti;
  };
  // Multi select needs a list type as well as a flag that is not zero: type 7 with flag 1 is
  // neither, type 13 with 0 is only a list, and type 13 with 2 is both. A missing type counts as
  // no list even when the flag is there.
  const Case cases[] = {
      {-1, 1, KWTFalse, KWTFalse}, {7, 1, KWTFalse, KWTFalse}, {8, -1, KWTTrue, KWTFalse},
      {13, 0, KWTTrue, KWTFalse},  {13, 2, KWTTrue, KWTTrue},  {14, 1, KWTFalse, KWTFalse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto* definition = Create<MBUDPDefinition>(1014, model);
    // The properties are written only when the case has them, so -1 tests a truly missing property
    // and not one that holds -1.
    if (c.type >= 0) pm::pmeta::WriteInteger(definition, 968, c.type);
    if (c.multi >= 0) pm::pmeta::WriteInteger(definition, 1200, c.multi);
    EXPECT_EQ(definition->IsList(), c.isList);
    EXPECT_EQ(definition->IsMultiSelect(), c.isMulti);
  }
}

TEST_F(ProcmetaTest, CategoryTakesItsNameAndFlagsFromItsBit) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  RWBitVec activityDisplay(3), activityReport(3), arrowDisplay(3), arrowReport(3);
  activityDisplay.setBit(1);
  arrowReport.setBit(1);
  arrowDisplay.setBit(0);
  // The null name in the last slot must leave the name property absent, while the category still
  // gets its number and flags.
  char* names[3] = {Chars("Cost"), Chars("Risk"), nullptr};
  sModel record{};
  record.udpcat_names = names;
  record.udpcatslots = 3;
  record.catsets[0] = &activityDisplay;
  record.catsets[1] = &activityReport;
  record.catsets[2] = &arrowDisplay;
  record.catsets[3] = &arrowReport;
  struct Case {
    int number;
    const char* name;
    long flags[4];
  };
  // Category n reads bit n of each of the four sets, in the order of catsets. Bit 1 is set in the
  // first and the last set, which gives 1, 0, 0, 1 for "Risk". Clear bits are expected as stored
  // zeros, since an absent flag would read as -1.
  const Case cases[] = {
      {1, "Risk", {1, 0, 0, 1}}, {0, "Cost", {0, 0, 1, 0}}, {2, "<unset>", {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // The context takes a pointer to a non-const int and the case is const, so the number is
    // copied first.
    int number = c.number;
    MBDuplexFactoryCtxT<sModel, int> context(&record, &number);
    GVObject* category = Create(1013, model, &context);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(Text(category, 147), c.name);
    EXPECT_EQ(Number(category, 847), c.flags[0]);
    EXPECT_EQ(Number(category, 848), c.flags[1]);
    EXPECT_EQ(Number(category, 849), c.flags[2]);
    EXPECT_EQ(Number(category, 850), c.flags[3]);
    EXPECT_EQ(Number(category, 926), c.number);
  }
}

// --- values -------------------------------------------------------------------------

TEST_F(ProcmetaTest, InstanceValuesByDataType) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* instance = Create(1015, Create(1005, model));
  uUdf text{};
  text.text = Chars("Weekly");
  uUdf empty{};
  empty.text = Chars("");
  uUdf integer{};
  integer.ival = -42;
  uUdf character{};
  character.cval = 'Q';
  uUdf date{};
  date.date = uDate{1998, 3, 7};
  uUdf real{};
  real.dval = 2.5;
  struct Case {
    const char* what;
    uUdf value;
    int type;
    std::int16_t property;
    std::string expected;  // the text, or the number as text
  };
  // The data type picks the property that receives the value. A date becomes year * 10000 + month
  // * 100 + day, so 1998, 3, 7 reads as 19980307. An empty text leaves its property absent.
  const Case cases[] = {
      {"text", text, 1, 948, "Weekly"},    {"paragraph", text, 2, 948, "Weekly"},
      {"command", text, 4, 948, "Weekly"}, {"empty text", empty, 1, 948, "<unset>"},
      {"integer", integer, 3, 872, "-42"}, {"character", character, 5, 948, "Q"},
      {"date", date, 6, 830, "19980307"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GVObject* value = MakeValue(instance, c.value, c.type, -1, 0);
    ASSERT_NE(value, nullptr);
    const std::string held =
        c.property == 948 ? Text(value, 948) : std::to_string(Number(value, c.property));
    EXPECT_EQ(held, c.expected);
    // These values are not list selections, so the position property must not exist at all. Number
    // could not show that, as it would give -1 for a stored -1 too.
    EXPECT_EQ(value->FindProperty(927, KWTTrue), nullptr);
  }
  // The real value is checked outside the table because the helpers read only integers and texts.
  // 2.5 has an exact binary form, so plain equality is enough.
  GVObject* value = MakeValue(instance, real, 7, -1, 0);
  GVSPropertyRawAccessorT<double> read;
  ASSERT_EQ(value->GetProperty(867, read), KWTTrue);
  EXPECT_EQ(read.GetValue(), 2.5);
}

TEST_F(ProcmetaTest, ListEntriesTakeTheirPositionAndValue) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  MBUDPDefinition* definition = MakeDefinition(model, 11, 0, 0);
  uUdf date{};
  date.date = uDate{1998, 3, 7};
  // Position 3 is kept as given although the definition has no entries 0 to 2; making an entry
  // does not close gaps.
  GVObject* entry = MakeValue(definition, date, 11, 3, 1);
  EXPECT_EQ(Number(entry, 927), 3);
  EXPECT_EQ(Number(entry, 830), 19980307);
  uUdf character{};
  character.cval = 'z';
  // The type passed with the value picks the property, not the definition's type: this definition
  // stays at type 11 while its entries are made as 11, 13, 10 and 3.
  GVObject* letter = MakeValue(definition, character, 13, 0, 1);
  EXPECT_EQ(Text(letter, 948), "z");
  uUdf command{};
  command.text = Chars("notepad");
  GVObject* run = MakeValue(definition, command, 10, 1, 1);
  EXPECT_EQ(Text(run, 948), "notepad");
  // A list entry of a type that is no list holds only its position.
  uUdf integer{};
  integer.ival = 5;
  GVObject* other = MakeValue(definition, integer, 3, 2, 1);
  EXPECT_EQ(Number(other, 927), 2);
  EXPECT_EQ(other->FindProperty(872, KWTTrue), nullptr);
}

TEST_F(ProcmetaTest, ListValuesOfAnInstanceBySelectionCount) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* instance = Create(1015, Create(1005, model));
  struct Case {
    const char* what;
    std::vector<WORD> positions;
    int type;
    int multi;
    long single;
    std::vector<long> set;
  };
  // Without multi select exactly one position goes to the single property, and two positions leave
  // both properties unset. With multi select even one position, such as {3}, goes to the set and
  // the single property stays absent. Type 10 takes the single path although the flag is 1.
  const std::vector<Case> cases = {
      {"one of a single select", {4}, 9, 0, 4, {}},
      {"two of a single select", {4, 5}, 9, 0, -1, {}},
      {"none", {}, 9, 1, -1, {}},
      {"two of a multi select", {0, 2}, 9, 1, -1, {0, 2}},
      {"one of a multi select", {3}, 12, 1, -1, {3}},
      {"command list ignores multi", {2}, 10, 1, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Selection needs a vector it may point into, and the case is const. This copy lives until the
    // end of the loop body, past the making of the value.
    std::vector<WORD> positions = c.positions;
    GVObject* value = MakeValue(instance, Selection(positions), c.type, -1, 0, c.multi);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(Number(value, 927), c.single);
    EXPECT_EQ(Numbers(value, 1199), c.set);
  }
}

// --- definitions set on instances -----------------------------------------------------

TEST_F(ProcmetaTest, SettingTheDefinitionTurnsASinglePositionIntoAReference) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  MBUDPDefinition* six = ListDefinition(model, 6, false);
  GVObject* instance = Instance(model, {4}, false);
  ASSERT_EQ(Define(instance, six), KWTTrue);
  // Position 4 among entries 0 to 5 leads to the fifth entry. The value that held the position is
  // gone afterwards, so the choice is not kept in two forms.
  EXPECT_EQ(Target(instance, 967), Ownees(six, 1018)[4]);
  EXPECT_TRUE(Ownees(instance, 1018).empty());

  // This list ends at position 3, so position 4 matches no entry. The instance must keep its value
  // with the 4 in it, or the selection would be lost with nothing in its place.
  MBUDPDefinition* four = ListDefinition(model, 4, false);
  GVObject* unresolved = Instance(model, {4}, false);
  EXPECT_EQ(Define(unresolved, four), KWTFalse);  // vetoed after the edit
  EXPECT_EQ(Target(unresolved, 967), nullptr);
  // An ASSERT, because the next line indexes the first element.
  ASSERT_EQ(Ownees(unresolved, 1018).size(), 1u);
  EXPECT_EQ(Number(Ownees(unresolved, 1018)[0], 927), 4);
}

TEST_F(ProcmetaTest, SettingTheDefinitionResolvesSeveralPositionsOrNone) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  MBUDPDefinition* definition = ListDefinition(model, 4, true);
  const std::vector<GVObject*> entries = Ownees(definition, 1018);
  GVObject* resolved = Instance(model, {2, 0}, true);
  ASSERT_EQ(Define(resolved, definition), KWTTrue);
  // In the definition's order of entries.
  EXPECT_EQ(Targets(resolved, 1201), (std::vector<GVObject*>{entries[0], entries[2]}));
  EXPECT_TRUE(Ownees(resolved, 1018).empty());
  struct Case {
    const char* what;
    std::vector<WORD> positions;
  };
  // Each set has a position that would resolve alone, so an empty result shows that one bad
  // position refuses the whole set instead of leaving a partial list. 0xFFFF is -1 when read as a
  // signed 16-bit number.
  const Case failing[] = {{"a position twice", {1, 1}},
                          {"a position past the entries", {1, 7}},
                          {"a negative position", {0, 0xFFFF}}};
  for (const Case& c : failing) {
    SCOPED_TRACE(c.what);
    GVObject* instance = Instance(model, c.positions, true);
    EXPECT_EQ(Define(instance, definition), KWTFalse);
    EXPECT_TRUE(Targets(instance, 1201).empty());
    EXPECT_EQ(Ownees(instance, 1018).size(), 1u);
  }
}

TEST_F(ProcmetaTest, DefinitionThatIsNoListLeavesTheValue) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  MBUDPDefinition* definition = MakeDefinition(model, 3, 0, 0);
  GVObject* instance = Create(1015, Create(1005, model));
  uUdf integer{};
  integer.ival = 7;
  MakeValue(instance, integer, 3, -1, 0);
  // Type 3 is no list, so there is no position to resolve: the definition is accepted, and the
  // value stays where a list definition would have replaced it with a reference.
  EXPECT_EQ(Define(instance, definition), KWTTrue);
  EXPECT_EQ(Ownees(instance, 1018).size(), 1u);
}

// --- removal --------------------------------------------------------------------------

TEST_F(ProcmetaTest, DeletingADefinitionClosesTheNumbersAndTakesItsInstances) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  std::vector<MBUDPDefinition*> definitions;
  // Numbers run from 0 to 3. Once number 1 is gone, 2 becomes 1 and 3 becomes 2, while 0 is below
  // the gap and stays.
  for (int i = 0; i < 4; ++i) definitions.push_back(MakeDefinition(model, 3, 0, i));
  GVObject* activity = Create(1005, model);
  GVObject* goes = Create(1015, activity);
  GVObject* stays = Create(1015, activity);
  ASSERT_EQ(Define(goes, definitions[1]), KWTTrue);
  ASSERT_EQ(Define(stays, definitions[2]), KWTTrue);
  definitions[1]->Expunge(KWTTrue);
  EXPECT_EQ(Ownees(model, 1014),
            (std::vector<GVObject*>{definitions[0], definitions[2], definitions[3]}));
  EXPECT_EQ(Number(definitions[0], 926), 0);
  EXPECT_EQ(Number(definitions[2], 926), 1);
  EXPECT_EQ(Number(definitions[3], 926), 2);
  // Both instances belong to the activity, not to their definitions. Only the one that referred to
  // the deleted definition goes, and the other remains although its definition has a new number.
  EXPECT_EQ(Ownees(activity, 1015), (std::vector<GVObject*>{stays}));
}

TEST_F(ProcmetaTest, DeletingAListEntryClosesTheEntriesNumbers) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  MBUDPDefinition* definition = ListDefinition(model, 4, false);
  // The pointers are taken before the deletion, so entries[2] still means the entry that began
  // with position 2. The deleted one is not used again.
  std::vector<GVObject*> entries = Ownees(definition, 1018);
  entries[1]->Expunge(KWTTrue);
  EXPECT_EQ(Number(entries[0], 927), 0);
  EXPECT_EQ(Number(entries[2], 927), 1);
  EXPECT_EQ(Number(entries[3], 927), 2);
  // An instance's value does not count as a list entry: its position stays as it is.
  GVObject* instance = Instance(model, {3}, false);
  GVObject* value = Ownees(instance, 1018)[0];
  uUdf other{};
  GVObject* sibling = MakeValue(instance, other, 9, -1, 0);
  // 5 lies above the 3 held by the value about to be deleted. If instance values were renumbered
  // like list entries, it would drop to 4.
  pm::pmeta::WriteInteger(sibling, 927, 5);
  value->Expunge(KWTTrue);
  EXPECT_EQ(Number(sibling, 927), 5);
}

TEST_F(ProcmetaTest, WithoutItsOwnNumberADefinitionOrEntryRenumbersNothing) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  std::vector<MBUDPDefinition*> definitions;
  // The numbers have gaps on purpose of the check: a renumbering set off by mistake would change
  // them, whereas 0, 1, 2 could hide it.
  for (int i : {0, 2, 5}) definitions.push_back(MakeDefinition(model, 9, 0, i));
  auto* unnumbered = Create<MBUDPDefinition>(1014, model);
  unnumbered->Expunge(KWTTrue);
  EXPECT_EQ(Number(definitions[0], 926), 0);
  EXPECT_EQ(Number(definitions[1], 926), 2);
  EXPECT_EQ(Number(definitions[2], 926), 5);
  MBUDPDefinition* list = definitions[0];
  for (int i : {1, 3}) {
    uUdf value{};
    MakeValue(list, value, 9, i, 1);
  }
  // Made without a context, so this entry holds no position and its deletion gives no place from
  // which to close up.
  GVObject* entry = Create(1018, list);
  entry->Expunge(KWTTrue);
  std::vector<long> left;
  for (GVObject* kept : Ownees(list, 1018)) left.push_back(Number(kept, 927));
  // Checks two things at once: the positions 1 and 3 are unchanged, and the entry without a
  // position is gone, as it would otherwise show up as -1.
  EXPECT_EQ(left, (std::vector<long>{1, 3}));
}

// --- typed value edits ----------------------------------------------------------------

TEST_F(ProcmetaTest, TypedValuesMayBeEditedOnListEntriesAndInstanceValuesOnly) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* diagram = Create(1000, model);
  struct Case {
    const char* what;
    GVObject* owner;
    KWTBoolean allowed;
  };
  // Whether an edit is allowed depends on the owner of the value. A definition must be of a list
  // type, so type 9 passes and type 3 does not; an instance passes, and a page ruler is refused.
  const Case cases[] = {
      {"list definition", MakeDefinition(model, 9, 0, 0), KWTTrue},
      {"definition of no list", MakeDefinition(model, 3, 0, 1), KWTFalse},
      {"instance", Create(1015, Create(1005, model)), KWTTrue},
      {"page ruler", Create(1213, diagram), KWTFalse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.owner, nullptr);
    // The value is made without a context and so without a data type. The same object then gets an
    // integer, a text, a date and a real in turn, and the answer must be the same for all four.
    GVObject* value = Create(1018, c.owner);
    GVSPropertyAccessorT<long> integer(12);
    EXPECT_EQ(value->SetProperty(872, integer, 1), c.allowed);
    GVSPropertyAccessorT<KWTString> text(KWTString("x"));
    EXPECT_EQ(value->SetProperty(948, text, 1), c.allowed);
    GVSPropertyAccessorT<long> date(19980307);
    EXPECT_EQ(value->SetProperty(830, date, 1), c.allowed);
    GVSPropertyAccessorT<double> real(1.5);
    EXPECT_EQ(value->SetProperty(867, real, 1), c.allowed);
  }
}

// --- visitor ---------------------------------------------------------------------------

class InstanceCounter : public MBUDPInstanceVisitor {
 public:
  void Visit(MBUDPInstance*) override { ++instances; }
  // Receives objects that have no closer match among this visitor's bases, here the model.
  void Visit(GVObject*) override { ++others; }
  int instances = 0;
  int others = 0;
};

TEST_F(ProcmetaTest, AnInstanceVisitorOfTheMainProgramGetsInstances) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* instance = Create(1015, Create(1005, model));
  InstanceCounter counter;
  instance->AcceptVisitor(&counter);
  model->AcceptVisitor(&counter);
  // AcceptVisitor passes on only the object it is called on. The model owns an activity that owns
  // the instance, yet visiting the model adds just one to the others.
  EXPECT_EQ(counter.instances, 1);
  EXPECT_EQ(counter.others, 1);
}

}  // namespace
