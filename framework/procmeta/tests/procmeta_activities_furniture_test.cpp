// Activities, junctions, IRUN entries and externals, and what a diagram
// carries besides boxes: node trees, chart rows and boxes, page rulers, text
// blocks; the creation contexts of two to five records and the segment
// value.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/basicutil/memory_hooks.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_segment.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/geometry/page_ruler.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;

constexpr std::int16_t kActivityRef = 788;
constexpr std::int16_t kParentActivityRef = 908;

// Gives -1 when the property cannot be read as an integer, so in the expectations below -1 means
// unset while 0 is a stored value. A property that really held -1 would look the same, which is
// why the expected values avoid it.
long Number(GVObject* object, std::int16_t property) {
  long value = 0;
  return pm::pmeta::ReadInteger(object, property, value) ? value : -1;
}

// Reads through the raw accessor and gives -1.0 for a property that is not set. The doubles the
// tests store, such as 2.5 or 0.25, are exact in binary, so they can be compared with EXPECT_EQ.
double Real(GVObject* object, std::int16_t property) {
  GVSPropertyRawAccessorT<double> raw;
  return object->GetProperty(property, raw) == KWTTrue ? raw.GetValue() : -1.0;
}

// The marker "<unset>" keeps a missing text apart from one that is set but empty.
std::string Text(GVObject* object, std::int16_t property) {
  GVSPropertyRawAccessorT<KWTString> raw;
  if (object->GetProperty(property, raw) != KWTTrue) return "<unset>";
  return raw.GetValue().data();
}

// Asks for the property object and not for its value, so a property holding 0 or -1 still counts
// as present. The tests use it where Number could not tell the two apart.
bool Has(GVObject* object, std::int16_t property) {
  return object->FindProperty(property, KWTFalse) != nullptr;
}

// Sets the reference through the raw accessor. The function has to return void because ASSERT_EQ
// returns from it on failure; such a failure ends this helper but not the test that called it.
void ReferRaw(GVObject* holder, std::int16_t property, GVObject* target) {
  GVSRefRawAccessor reference(target);
  ASSERT_EQ(holder->SetProperty(property, reference, 1), KWTTrue);
}

// Looks the id up and compares pointers without following the object pointer, so it may be called
// after the object was deleted. The id must therefore be read before the removal.
bool IsAlive(GVObject* object, long id) { return GVObject::ResolveId(id) == object; }

// Gives the semantic registered for a class level so that a test can fire one event by itself,
// without a whole removal. The level holds it as const while the tests call Fire through a plain
// pointer, hence the cast; an unknown type gives null.
GVObjectSem* SemanticOf(std::int16_t type) {
  const pm::pmeta::ClassLevel* level = pm::pmeta::FindClassLevel(type);
  return level != nullptr ? const_cast<GVObjectSem*>(level->objectSemantic) : nullptr;
}

// Holds the model under which the tests build their objects. It is made after the base set-up and
// expunged before the base tear-down, so a derived fixture must keep the same nesting.
class ItemsTest : public ProcmetaTest {
 protected:
  void SetUp() override {
    ProcmetaTest::SetUp();
    model = Create<MBModel>(1007, nullptr);
  }
  void TearDown() override {
    model->Expunge(KWTFalse);
    ProcmetaTest::TearDown();
  }
  MBModel* model = nullptr;
};

// Bit 0x40 alone decides the flag in these cases: 0x41 and 0xC1 give 1, 0x01 and 0x81 give 0,
// whatever bits 0x01 and 0x80 hold. The expected 0 is a written value, since an unset property
// would read as -1.
TEST_F(ItemsTest, ActivityRecordSetsCostsFlagBothWaysWithDurationAndFrequency) {
  struct Case {
    BYTE inuse;
    long expected;
  };
  for (const Case& c : {Case{0x41, 1}, Case{0x01, 0}, Case{0xC1, 1}, Case{0x81, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.inuse));
    sActiv record{};
    record.aval0 = 2.5;
    record.aval1 = 12.0;
    record.inuse = c.inuse;
    MBFactoryContextT<sActiv> context(&record);
    GVObject* activity = Create(1005, model, &context);
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(Number(activity, 905), c.expected);
    EXPECT_EQ(Real(activity, 854), 2.5);
    EXPECT_EQ(Real(activity, 868), 12.0);
  }
}

// Kinds 4 and 10 lie just outside the range 5 to 9 that has texts. They still make a junction with
// its number, but leave property 1033 unset.
TEST_F(ItemsTest, JunctionKindsGiveTheirTextsAndEveryJunctionItsNumber) {
  struct Case {
    BYTE kind;
    const char* text;
  };
  const Case cases[] = {
      {4, "<unset>"},
      {5, "Junction Box AND Asynchronous"},
      {6, "Junction Box AND Synchronous"},
      {7, "Junction Box OR Asynchronous"},
      {8, "Junction Box OR Synchronous"},
      {9, "Junction Box XOR"},
      {10, "<unset>"},
  };
  int number = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    sActiv record{};
    record.kind = c.kind;
    // The number is raised before use, so the seven cases store 21 to 27 and a value left over
    // from the previous junction would be noticed.
    record.num = ++number;
    MBFactoryContextT<sActiv> context(&record);
    GVObject* junction = Create(1034, model, &context);
    ASSERT_NE(junction, nullptr);
    EXPECT_EQ(Text(junction, 1033), c.text);
    EXPECT_EQ(Number(junction, 1055), number);
  }
}

// The two junctions start as 1 and 2 and the model's next number is put at 3. Editing the second
// to 1 collides with the first, so it receives 3 and the model's counter moves on to 4.
TEST_F(ItemsTest, JunctionNumberEditedToAUsedOneIsKeptUnique) {
  GVObject* junctions[2] = {};
  for (int i = 0; i < 2; ++i) {
    sActiv record{};
    record.kind = 5;
    record.num = i + 1;
    MBFactoryContextT<sActiv> context(&record);
    junctions[i] = Create(1034, model, &context);
  }
  pm::pmeta::WriteInteger(model, 888, 3);  // XVNextJunctionNumber
  // This is the plain accessor and not the raw one used by the reading helpers. The edit is
  // accepted with KWTTrue even though the number that ends up stored is not the one passed in.
  GVSPropertyAccessorT<long> edit(1);
  ASSERT_EQ(junctions[1]->SetProperty(1055, edit, 1), KWTTrue);
  EXPECT_EQ(Number(junctions[0], 1055), 1);
  EXPECT_EQ(Number(junctions[1], 1055), 3);
  EXPECT_EQ(Number(model, 888), 4);
}

// A clear bit leaves its property unset and does not write 0, which is why the unexpected
// properties must read -1. In the arrow type byte, bit 0x80 sets 1208 and the low seven bits are a
// character: 0xC9 gives the flag and 0x49, "I", while 0x80 alone gives the flag and no type.
TEST_F(ItemsTest, IrunRecordSetsOnlyTheFlagsItsBitsName) {
  struct Case {
    BYTE flags;
    BYTE arrowType;
    std::vector<std::int16_t> set;  // each with the value 1
    const char* type;
  };
  const Case cases[] = {
      {0x05, 0x00, {871, 964}, "<unset>"},
      {0x0A, 0x00, {916, 895}, "<unset>"},
      {0x00, 0xC9, {1208}, "I"},
      {0x00, 0x80, {1208}, "<unset>"},
      {0x00, 0x4F, {}, "O"},
  };
  GVObject* arrow = Create(990, model);
  GVObject* association = Create(993, arrow);
  for (const Case& c : cases) {
    // Packs both bytes into one number for the failure message: flags 0x05 with type 0x00 show as
    // 1280, and flags 0x00 with type 0xC9 as 201.
    SCOPED_TRACE(static_cast<int>(c.flags) * 256 + c.arrowType);
    sIrun record{};
    record.cflags = c.flags;
    record.arrtype = c.arrowType;
    MBFactoryContextT<sIrun> context(&record);
    GVObject* irun = Create(1006, association, &context);
    ASSERT_NE(irun, nullptr);
    for (std::int16_t property : {871, 916, 964, 895, 1208}) {
      const bool expected = std::find(c.set.begin(), c.set.end(), property) != c.set.end();
      EXPECT_EQ(Number(irun, property), expected ? 1 : -1) << property;
    }
    EXPECT_EQ(Text(irun, 794), c.type);
  }
  // A context without a record still yields the object, but none of the flags is taken from it.
  MBFactoryContextT<sIrun> empty(nullptr);
  GVObject* bare = Create(1006, association, &empty);
  ASSERT_NE(bare, nullptr);  // the veto is ignored
  EXPECT_FALSE(Has(bare, 871));
}

// Usages of types 998 and 1006 that refer to the activity go with it. Those that refer to the
// other activity stay, and so does a 1006 that refers to none, so a missing reference does not
// count as a match.
TEST_F(ItemsTest, RemovingAnActivityTakesExactlyTheDataUsagesNamingIt) {
  GVObject* activity = Create(1005, model);
  GVObject* other = Create(1005, model);
  GVObject* arrow = Create(990, model);
  GVObject* association = Create(993, arrow);
  auto usage = [&](std::int16_t type, GVObject* of) {
    GVObject* made = Create(type, association);
    ReferRaw(made, kActivityRef, of);
    return made;
  };
  GVObject* gone[] = {usage(998, activity), usage(1006, activity)};
  GVObject* kept[] = {usage(998, other), usage(1006, other), Create(1006, association)};
  // The ids are taken now because the objects behind the gone pointers may not be touched after
  // the removal.
  long goneIds[2], keptIds[3];
  for (int i = 0; i < 2; ++i) goneIds[i] = gone[i]->GetId();
  for (int i = 0; i < 3; ++i) keptIds[i] = kept[i]->GetId();
  // The other activity now names the removed one as its parent. Its own usages must survive all
  // the same, so the removal does not reach them through the parent reference.
  ReferRaw(other, kParentActivityRef, activity);
  ASSERT_EQ(activity->Expunge(KWTTrue), KWTTrue);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(IsAlive(gone[i], goneIds[i])) << i;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsAlive(kept[i], keptIds[i])) << i;
}

// Fires the pre-destruction event directly, which leaves the activities in place, so their
// references can be read afterwards. Only the reference from an activity to itself is cleared.
TEST_F(ItemsTest, ActivitySemanticClearsAParentReferenceToItself) {
  GVObject* activity = Create(1005, model);
  GVObject* parent = Create(1005, model);
  GVObject* child = Create(1005, model);
  ReferRaw(activity, kParentActivityRef, activity);
  ReferRaw(child, kParentActivityRef, parent);
  GVObjectSem* semantic = SemanticOf(1005);
  ASSERT_NE(semantic, nullptr);
  EXPECT_EQ(semantic->Fire(GVObjectSem::kPreDestruction, activity, nullptr), 0);
  EXPECT_EQ(pm::pmeta::Referred(activity, kParentActivityRef), nullptr);
  EXPECT_EQ(semantic->Fire(GVObjectSem::kPreDestruction, child, nullptr), 0);
  EXPECT_EQ(pm::pmeta::Referred(child, kParentActivityRef), parent);  // not itself: kept
  // The model is not an activity, and the semantic answers 1 for it where it answered 0 for the
  // two activities.
  EXPECT_EQ(semantic->Fire(GVObjectSem::kPreDestruction, model, nullptr), 1);
}

// Runs the same removal under two conditions. With the model flagged as removed, the event on the
// external succeeds but leaves the tunnel alone; with the flag taken back, a real Expunge takes
// the tunnel that refers to the external and spares the one without a reference.
TEST_F(ItemsTest, RemovingAnExternalTakesItsTunnelsUnlessTheModelIsGoing) {
  GVObject* diagram = Create(1000, model);
  GVObject* external = Create(1003, model);
  GVObject* tunnel = Create(1012, diagram);
  ReferRaw(tunnel, 863, external);  // XVExternalRef
  GVObject* unrelated = Create(1012, diagram);
  const long tunnelId = tunnel->GetId(), unrelatedId = unrelated->GetId();

  GVObjectSem* semantic = SemanticOf(1003);
  ASSERT_NE(semantic, nullptr);
  ASSERT_EQ(model->SetFlag(GVObject::kRemoved, KWTTrue), KWTTrue);
  EXPECT_EQ(semantic->Fire(GVObjectSem::kPreDestruction, external, nullptr), 0);
  EXPECT_TRUE(IsAlive(tunnel, tunnelId));
  // The flag has to be cleared before the Expunge below, or that call would still see a model on
  // its way out and the tunnel would stay.
  model->SetFlag(GVObject::kRemoved, KWTFalse);

  ASSERT_EQ(external->Expunge(KWTTrue), KWTTrue);
  EXPECT_FALSE(IsAlive(tunnel, tunnelId));
  EXPECT_TRUE(IsAlive(unrelated, unrelatedId));
}

// The display byte 0x07 is split into its lowest bit, stored as 1 in property 897, and the rest,
// stored as 6 in 1243. The rest keeps its bit positions; shifted down it would be 3.
TEST_F(ItemsTest, NodeTreeRecordSplitsTheDisplayByte) {
  sPage page{};
  sDiagr record{};
  record.meth = 4;
  sNtree tree{};
  tree.numlevels = 3;
  tree.dispflags = 0x07;
  tree.drawbox = 1;
  // A byte with its top bit set must arrive as 255. Were it sign-extended it would read as -1,
  // which Number also gives for an unset property.
  tree.drawborder = 0xFF;
  tree.orthogonal = 1;
  tree.bmphgt = 40;
  tree.defboxwdt = 120;
  tree.bulletlast = 1;
  tree.boxwdtpref = 2;
  // Six different numbers make a wrong choice of index visible: the last two, 1000 and 638, must
  // become x and y of property 786.
  const int sheet[6] = {5, 88, 1040, 790, 1000, 638};
  for (int i = 0; i < 6; ++i) tree.sheet[i] = sheet[i];
  MBTriplexFactoryCtxT<sPage, sDiagr, sNtree> context(&page, &record, &tree);
  auto* nodeTree = Create<MBNodeTree>(1009, model, &context);
  ASSERT_NE(nodeTree, nullptr);
  EXPECT_EQ(nodeTree->GetMethodology(), 4);
  const std::pair<std::int16_t, long> expected[] = {
      {896, 3},  {897, 1},   {1243, 6},   {852, 1}, {851, 0xFF},
      {1230, 1}, {1229, 40}, {1228, 120}, {811, 1}, {809, 2},
  };
  for (const auto& [property, value] : expected)
    EXPECT_EQ(Number(nodeTree, property), value) << property;
  GVSPropertyRawAccessorT<POINT> active;
  ASSERT_EQ(nodeTree->GetProperty(786, active), KWTTrue);
  EXPECT_EQ(active.GetValue().x, 1000);
  EXPECT_EQ(active.GetValue().y, 638);
  EXPECT_EQ(nodeTree->GetOwnees().entries(), 0u);  // no borders

  // With the third record null the node tree is still made, but nothing is taken from the other
  // two either: the methodology stays 0 although the diagram record says 4.
  MBTriplexFactoryCtxT<sPage, sDiagr, sNtree> noTree(&page, &record, nullptr);
  auto* bare = Create<MBNodeTree>(1009, model, &noTree);
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(Has(bare, 896));
  EXPECT_EQ(bare->GetMethodology(), 0);
}

// For these two classes the row or box record comes second and the diagram record third, unlike
// the node tree's context, where the diagram record is second. The order is part of the context's
// type, so another order would be another type.
TEST_F(ItemsTest, ChartRowsAndBoxesTakeTheirRecords) {
  GVObject* tree = Create(1009, model);
  sModel modelRecord{};
  sDiagr record{};
  sNrow row{};
  row.firstbox = 2;
  row.nrowboxes = 3;
  row.maxrowboxes = 5;
  MBTriplexFactoryCtxT<sModel, sNrow, sDiagr> rowContext(&modelRecord, &row, &record);
  GVObject* chartRow = Create(1211, tree, &rowContext);
  ASSERT_NE(chartRow, nullptr);
  EXPECT_EQ(Number(chartRow, 1231), 2);
  EXPECT_EQ(Number(chartRow, 1232), 3);
  EXPECT_EQ(Number(chartRow, 1233), 5);

  sNbox box{};
  box.hasparent = 1;
  box.parent = 7;
  // The four values run left, top, right, bottom; the checks below take index 1 as top and index 2
  // as right.
  box.rect[0] = 10;
  box.rect[1] = 20;
  box.rect[2] = 30;
  box.rect[3] = 40;
  MBTriplexFactoryCtxT<sModel, sNbox, sDiagr> boxContext(&modelRecord, &box, &record);
  GVObject* chartBox = Create(1212, tree, &boxContext);
  ASSERT_NE(chartBox, nullptr);
  EXPECT_EQ(Number(chartBox, 1240), 1);
  EXPECT_EQ(Number(chartBox, 1235), 7);
  GVSPropertyRawAccessorT<RECT> rect;
  ASSERT_EQ(chartBox->GetProperty(1102, rect), KWTTrue);
  EXPECT_EQ(rect.GetValue().top, 20);
  EXPECT_EQ(rect.GetValue().right, 30);
}

// A diagram that refers to the chart box through 834 goes with it when property 864 is present and
// 0. A diagram lacking the property stays, so a missing flag is not read as 0.
TEST_F(ItemsTest, RemovingAChartBoxTakesOnlyItsDecompositionsFlaggedNonFEO) {
  GVObject* tree = Create(1009, model);
  GVObject* chartBox = Create(1212, tree);
  struct Case {
    const char* name;
    long flag;  // -1: no flag
    bool goes;
  };
  const Case cases[] = {{"flag 0", 0, true}, {"flag 1", 1, false}, {"no flag", -1, false}};
  std::vector<std::pair<GVObject*, long>> made;
  for (const Case& c : cases) {
    GVObject* diagram = Create(1000, model);
    // Skipping the write for -1 leaves the property truly absent; writing -1 would test a
    // different state.
    if (c.flag >= 0) pm::pmeta::WriteInteger(diagram, 864, c.flag);
    ReferRaw(diagram, 834, chartBox);
    made.emplace_back(diagram, diagram->GetId());
  }
  ASSERT_EQ(chartBox->Expunge(KWTTrue), KWTTrue);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(IsAlive(made[i].first, made[i].second), !cases[i].goes);
  }
}

// The two note constants are passed as the text pointer itself and set 874 to 1 or 873 to 2 in
// place of a text. Empty and null texts leave all three properties unset, yet the block is made
// and takes its rectangle in every case.
TEST_F(ItemsTest, TextBlockTakesTheTextOrShowsTheModelsViewpointOrPurpose) {
  struct Case {
    const char* name;
    char* text;
    long viewpoint, purpose;
    const char* string;
  };
  const Case cases[] = {
      {"viewpoint", kNoteViewpoint, 1, -1, "<unset>"},
      {"purpose", kNotePurpose, -1, 2, "<unset>"},
      {"empty", const_cast<char*>(""), -1, -1, "<unset>"},
      {"null", nullptr, -1, -1, "<unset>"},
      {"text", const_cast<char*>("Check stock"), -1, -1, "Check stock"},
  };
  GVObject* diagram = Create(1000, model);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sTxt record{};
    record.text = c.text;
    record.rect[0] = 1;
    record.rect[3] = 9;
    MBFactoryContextT<sTxt> context(&record);
    GVObject* block = Create(1011, diagram, &context);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Number(block, 874), c.viewpoint);
    EXPECT_EQ(Number(block, 873), c.purpose);
    EXPECT_EQ(Text(block, 956), c.string);
    GVSPropertyRawAccessorT<RECT> box;
    ASSERT_EQ(block->GetProperty(953, box), KWTTrue);
    EXPECT_EQ(box.GetValue().left, 1);
    EXPECT_EQ(box.GetValue().bottom, 9);
  }
}

// A model with four UDP definitions (text, date, integer, real) and a page
// whose ruler shows the one asked.
class RulerTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    pm::procdata::InstallHeapHooks();  // the ruler's label comes from the model heap
    // A definition's index in this array is the id MakeRuler takes: 0 is text, 1 date, 2 integer
    // and 3 real. The model record points into the fixture's array, which must therefore outlive
    // its use.
    for (int i = 0; i < 4; ++i) definitions[i] = sUdf{};
    definitions[0].type = XVUdpDataType::kText;
    definitions[1].type = XVUdpDataType::kDate;
    definitions[2].type = XVUdpDataType::kInteger;
    definitions[3].type = XVUdpDataType::kReal;
    modelRecord.udfs = definitions;
    modelRecord.udfslots = 4;
    modelRecord.nudfs = 4;
    record.page = &page;
    diagram = Create(1000, model);
  }
  // Undoes the hooks from SetUp before the base tear-down expunges the model. No CPageRuler is
  // left at this point, because each one lives only inside a MakeRuler call.
  void TearDown() override {
    InitializeArdelMemoryAllocator(nullptr);
    InitializeArdelMemoryDeallocator(nullptr);
    InitializeArdelMemoryReAllocator(nullptr);
    ItemsTest::TearDown();
  }
  // Builds a ruler on the stack, lends it to the page while the object is created, and returns the
  // created object. The tests read its properties after the CPageRuler is gone.
  GVObject* MakeRuler(LONG udp, uUdf left, uUdf right, uUdf major, uUdf minor) {
    CPageRuler ruler(&modelRecord, &page, udp);
    ruler.SetLeftValue(left);
    ruler.SetRightValu(right);
    ruler.SetMajorInc(major);
    ruler.SetMinorInc(minor);
    ruler.SetStyle(2);
    ruler.SetDisplayFlags(static_cast<BYTE>(0x83));
    // A non-fatal check is needed here, since ASSERT_EQ cannot be used in a function that returns
    // a value.
    EXPECT_EQ(ruler.SetLabelStr("Days"), 1);
    page.ruler = &ruler;
    MBDuplexFactoryCtxT<sModel, sDiagr> context(&modelRecord, &record);
    GVObject* made = Create(1213, diagram, &context);
    // The page must not keep the address of a local that dies on return. A null here is also the
    // state that stands for a page without a ruler.
    page.ruler = nullptr;
    return made;
  }
  sUdf definitions[4];
  sModel modelRecord{};
  sPage page{};
  sDiagr record{};
  GVObject* diagram = nullptr;
};

// The casts narrow without a check, so a month of 300 would silently become 44; callers pass real
// calendar values.
uUdf Date(int year, int month, int day) {
  uUdf value{};
  value.date.year = static_cast<WORD>(year);
  value.date.month = static_cast<BYTE>(month);
  value.date.day = static_cast<BYTE>(day);
  return value;
}

// Serves for integer ends and for the increments of both integer and date rulers. The value
// carries no mark of its type; the ruler's definition decides how it is read.
uUdf Integer(LONG n) {
  uUdf value{};
  value.ival = n;
  return value;
}

uUdf Double(double d) {
  uUdf value{};
  value.dval = d;
  return value;
}

// Ends are held in pairs by type: 1283 and 1284 integer, 1285 and 1286 date, 1287 and 1288 real.
// The increments use 1289 and 1290 for integer and date rulers, 1291 and 1292 for real ones.
const std::int16_t kRulerValues[] = {1283, 1284, 1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292};

// An end is packed as year times 10000 plus month times 100 plus day, so 2024, 3, 7 becomes
// 20240307. The increments stay plain counts, 7 and 1. The left date is later than the right one,
// and the two are stored as given, not swapped.
TEST_F(RulerTest, DateRulerPacksItsEndsAndKeepsItsIncrementsPlain) {
  GVObject* ruler = MakeRuler(1, Date(2024, 3, 7), Date(1999, 12, 31), Integer(7), Integer(1));
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(Text(ruler, 1281), "Days");
  EXPECT_EQ(Number(ruler, 1293), 2);
  EXPECT_EQ(Number(ruler, 1299), 0x83);
  EXPECT_EQ(Number(ruler, 1285), 20240307);
  EXPECT_EQ(Number(ruler, 1286), 19991231);
  EXPECT_EQ(Number(ruler, 1289), 7);
  EXPECT_EQ(Number(ruler, 1290), 1);
  for (std::int16_t property : {1283, 1284, 1287, 1288, 1291, 1292})
    EXPECT_FALSE(Has(ruler, property)) << property;
}

// The id picks the definition and with it the member that is read: id 2 fills the integer
// properties, id 3 the real ones. A negative end, -5, is kept with its sign.
TEST_F(RulerTest, IntegerAndRealRulersTakeTheirValuesByType) {
  GVObject* integer = MakeRuler(2, Integer(-5), Integer(500), Integer(50), Integer(10));
  EXPECT_EQ(Number(integer, 1283), -5);
  EXPECT_EQ(Number(integer, 1284), 500);
  EXPECT_EQ(Number(integer, 1289), 50);
  EXPECT_EQ(Number(integer, 1290), 10);
  EXPECT_FALSE(Has(integer, 1285));
  GVObject* real = MakeRuler(3, Double(0.5), Double(9.5), Double(1.0), Double(0.25));
  EXPECT_EQ(Real(real, 1287), 0.5);
  EXPECT_EQ(Real(real, 1288), 9.5);
  EXPECT_EQ(Real(real, 1291), 1.0);
  EXPECT_EQ(Real(real, 1292), 0.25);
  EXPECT_FALSE(Has(real, 1289));
}

TEST_F(RulerTest, TextUdpOrAnIdOutsideTheDefinitionsGivesNoValues) {
  // Id 0 is a valid index whose definition is text; -1 lies below the array, 4 is one past its
  // last entry and 1000 far beyond. In all four cases the label, style and display flags are still
  // taken.
  for (LONG udp : {0, -1, 4, 1000}) {
    SCOPED_TRACE(udp);
    GVObject* ruler = MakeRuler(udp, Integer(1), Integer(2), Integer(3), Integer(4));
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(Text(ruler, 1281), "Days");
    EXPECT_EQ(Number(ruler, 1293), 2);
    EXPECT_EQ(Number(ruler, 1299), 0x83);
    for (std::int16_t property : kRulerValues) EXPECT_FALSE(Has(ruler, property)) << property;
  }
}

// Two ways to have no ruler are covered: a page whose ruler pointer is null, and a diagram record
// whose page pointer is null. Both still create the object.
TEST_F(RulerTest, PageWithoutRulerObjectGivesARulerWithoutRulerProperties) {
  MBDuplexFactoryCtxT<sModel, sDiagr> context(&modelRecord, &record);
  GVObject* ruler = Create(1213, diagram, &context);
  ASSERT_NE(ruler, nullptr);
  for (std::int16_t property : {1281, 1293, 1299}) EXPECT_FALSE(Has(ruler, property));
  sDiagr noPage{};
  MBDuplexFactoryCtxT<sModel, sDiagr> pageless(&modelRecord, &noPage);
  GVObject* other = Create(1213, diagram, &pageless);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(Has(other, 1293));
}

// The contexts derive from one another by dropping the last record, so a class that needs fewer
// records can find its own context with dynamic_cast in a longer one. The same pointers are handed
// down: the single context gives the first record, the duplex the first two.
TEST(ContextsTest, EachContextIsAlsoTheOneWithOneRecordFewer) {
  int a = 1, b = 2, c = 3, d = 4, e = 5;
  MBPentFactoryCtxT<int, int, int, int, int> pent(&a, &b, &c, &d, &e);
  GVFactoryContext* context = &pent;
  auto* quad = dynamic_cast<MBQuadFactoryCtxT<int, int, int, int>*>(context);
  auto* triplex = dynamic_cast<MBTriplexFactoryCtxT<int, int, int>*>(context);
  auto* duplex = dynamic_cast<MBDuplexFactoryCtxT<int, int>*>(context);
  auto* single = dynamic_cast<MBFactoryContextT<int>*>(context);
  auto* base = dynamic_cast<MBBaseFactoryContext*>(context);
  ASSERT_NE(quad, nullptr);
  ASSERT_NE(triplex, nullptr);
  ASSERT_NE(duplex, nullptr);
  ASSERT_NE(single, nullptr);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(single->GetRecord(), &a);
  EXPECT_EQ(duplex->GetFirstRecord(), &a);
  EXPECT_EQ(duplex->GetSecondRecord(), &b);
  EXPECT_EQ(triplex->GetThirdRecord(), &c);
  EXPECT_EQ(quad->GetFourthRecord(), &d);
  EXPECT_EQ(pent.GetFifthRecord(), &e);
  // Another kind is not found.
  MBDuplexFactoryCtxT<sModel, sDiagr> ruler(nullptr, nullptr);
  context = &ruler;
  // The extra parentheses keep the commas of the template arguments from being taken as separators
  // of the macro's arguments.
  EXPECT_EQ((dynamic_cast<MBTriplexFactoryCtxT<sModel, sDiagr, sNtree>*>(context)), nullptr);
  // The second record's type does not make a single context; only the first one does. The null
  // records play no part, because the cast goes by type.
  EXPECT_EQ(dynamic_cast<MBFactoryContextT<sDiagr>*>(context), nullptr);
  EXPECT_NE(dynamic_cast<MBFactoryContextT<sModel>*>(context), nullptr);
}

// A horizontal record has one y for both ends and a vertical one has one x, so the missing
// coordinate is repeated: y 100 with x 10 to 90 gives the points 10, 100 and 90, 100.
TEST(SegmentTest, RecordsGiveTheirPointsAndFlagBytesUnpack) {
  sHseg horizontal{};
  horizontal.y = 100;
  horizontal.x1 = 10;
  horizontal.x2 = 90;
  horizontal.aux = 3;
  horizontal.lnk = 4;
  horizontal.src_conn = 900;
  // Larger than a byte can hold, so a narrowed order would show; the sink activity id of -1
  // likewise checks that the sign is kept.
  horizontal.snk_conn = 5000;
  horizontal.src_actid = 6;
  horizontal.snk_actid = -1;
  // All bits but 0x80: the label bit 0x01, two tunnel styles of two bits each within 0x1E, and two
  // border bits within 0x60. They unpack to 1, 3, 3, 1 and 1.
  horizontal.labd = 0x7F;
  const MBSegment h(&horizontal);
  EXPECT_EQ(h.GetSegmentType(), MBSegment::kHorizontal);
  EXPECT_EQ((std::vector<long>{h.GetXStart(), h.GetYStart(), h.GetXEnd(), h.GetYEnd()}),
            (std::vector<long>{10, 100, 90, 100}));
  EXPECT_EQ((std::vector<long>{h.GetTrimOrArrowPoint(), h.GetLinkId(), h.GetSourceOrder(),
                               h.GetSinkOrder(), h.GetSourceActId(), h.GetSinkActId()}),
            (std::vector<long>{3, 4, 900, 5000, 6, -1}));
  EXPECT_EQ(
      (std::vector<long>{h.GetLabeledSegment(), h.GetSourceTunnelStyle(), h.GetSinkTunnelStyle(),
                         h.GetSourceConnectsToBorder(), h.GetSinkConnectsToBorder()}),
      (std::vector<long>{1, 3, 3, 1, 1}));

  sVseg vertical{};
  vertical.x = 50;
  vertical.y1 = 20;
  vertical.y2 = 80;
  vertical.labd = 0x80;  // the walk mark only
  MBSegment v(&vertical);
  EXPECT_EQ(v.GetSegmentType(), MBSegment::kVertical);
  EXPECT_EQ((std::vector<long>{v.GetXStart(), v.GetYStart(), v.GetXEnd(), v.GetYEnd()}),
            (std::vector<long>{50, 20, 50, 80}));
  EXPECT_EQ(
      (std::vector<long>{v.GetLabeledSegment(), v.GetSourceTunnelStyle(), v.GetSinkTunnelStyle(),
                         v.GetSourceConnectsToBorder(), v.GetSinkConnectsToBorder()}),
      (std::vector<long>(5, 0)));

  const MBSegment none;
  const MBSegment copy = h;
  // Assigning an empty segment over a vertical one must reset every field, so the loop holds v to
  // the same zeros as a segment that was empty from the start.
  v = none;
  // The cast gives both list entries one pointer type, which the braced list needs to be deduced.
  for (const MBSegment* s : {&none, static_cast<const MBSegment*>(&v)}) {
    EXPECT_EQ(s->GetSegmentType(), MBSegment::kNone);
    EXPECT_EQ(
        (std::vector<long>{s->GetXStart(), s->GetYStart(), s->GetXEnd(), s->GetYEnd(),
                           s->GetTrimOrArrowPoint(), s->GetLinkId(), s->GetSourceOrder(),
                           s->GetSinkOrder(), s->GetLabeledSegment(), s->GetSourceTunnelStyle(),
                           s->GetSinkTunnelStyle(), s->GetSinkConnectsToBorder(),
                           s->GetSourceConnectsToBorder(), s->GetSinkActId(), s->GetSourceActId()}),
        (std::vector<long>(15, 0)));
  }
  EXPECT_EQ(copy.GetSinkOrder(), 5000);
  EXPECT_EQ(copy.GetSegmentType(), MBSegment::kHorizontal);
}

}  // namespace
