// The creation semantics of activities, externals and diagrams over process
// model records, the removal of an activity's boxes, and the numbering of a
// diagram's boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

// Returns -1 when the integer cannot be read, so a test that expects -1 checks for an absent
// property, and 0 means a value that was really stored.
long Number(GVObject* object, std::int16_t property) {
  long value = 0;
  return pm::pmeta::ReadInteger(object, property, value) ? value : -1;
}

// The text of the property; "<unset>" when absent.
std::string Text(GVObject* object, std::int16_t property) {
  GVSPropertyRawAccessorT<KWTString> raw;
  if (object->GetProperty(property, raw) != KWTTrue) return "<unset>";
  // The std::string is built from the characters before the accessor goes out of scope, so the
  // caller never holds a pointer into it.
  return raw.GetValue().data();
}

// The records have plain char* fields, but the tests fill them with literals. Casting const away
// is valid only as long as the code under test reads the texts; writing to a literal is undefined
// behaviour.
char* Chars(const char* text) { return const_cast<char*>(text); }

// Mixes empty and filled texts on purpose, so one record shows both outcomes: name and author are
// empty, defn and source are filled. The braces zero the remaining fields, which leaves the notes
// pointer null until a test sets it.
sActiv ActivityRecord() {
  sActiv record{};
  record.boxtype = 3;
  record.name = Chars("");
  record.defn = Chars("Turns orders into parts");
  record.author = Chars("");
  record.source = Chars("Interview");
  record.num = 41;
  return record;
}

TEST_F(ProcmetaTest, ActivityRecordSetsBoxTypeAndTheNonEmptyTexts) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  // Listed in the order of the sNotes initialiser further down, so that index i means the same
  // note in the properties, the record and the expected texts.
  const std::int16_t noteProperties[] = {894, 900, 865, 840, 819};

  sActiv bare = ActivityRecord();
  MBFactoryContextT<sActiv> bareContext(&bare);
  GVObject* plain = Create(1005, model, &bareContext);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Number(plain, 1256), 3);
  EXPECT_EQ(Text(plain, 147), "<unset>");
  EXPECT_EQ(Text(plain, 838), "Turns orders into parts");
  EXPECT_EQ(Text(plain, 796), "<unset>");
  EXPECT_EQ(Text(plain, 943), "Interview");
  EXPECT_EQ(Text(plain, 947), "<unset>");
  // The bare record has a null notes pointer, which must leave all five note properties absent
  // without failing the creation.
  for (std::int16_t property : noteProperties) EXPECT_EQ(Text(plain, property), "<unset>");

  // Covers both ways a note can be missing: the second text is empty and the fourth is a null
  // pointer, and both must end as "<unset>".
  sNotes notes{Chars("n"), Chars(""), Chars("f"), nullptr, Chars("c")};
  sActiv noted = ActivityRecord();
  // A zero number is a value, unlike an empty text: the property must read 0 afterwards and not
  // the -1 that Number gives for an absent one.
  noted.boxtype = 0;
  noted.name = Chars("Make parts");
  noted.notes = &notes;
  MBFactoryContextT<sActiv> notedContext(&noted);
  GVObject* full = Create(1005, model, &notedContext);
  EXPECT_EQ(Number(full, 1256), 0);
  EXPECT_EQ(Text(full, 147), "Make parts");
  const char* expected[] = {"n", "<unset>", "f", "<unset>", "c"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(noteProperties[i]);
    EXPECT_EQ(Text(full, noteProperties[i]), expected[i]);
  }
}

TEST_F(ProcmetaTest, ExternalRecordSetsItsNumberBesidesTheTexts) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  sActiv record = ActivityRecord();
  record.name = Chars("Customer");
  MBFactoryContextT<sActiv> context(&record);
  GVObject* external = Create(1003, model, &context);
  ASSERT_NE(external, nullptr);
  // The same record type serves activities and externals. For an external its num, 41, must arrive
  // in 862, while the texts and the box type land in the properties that 1003 shares with
  // activities through 979.
  EXPECT_EQ(Number(external, 862), 41);
  EXPECT_EQ(Text(external, 147), "Customer");
  EXPECT_EQ(Number(external, 1256), 3);
}

// A box on the diagram that shows the activity (788 XVActivityRef).
GVObject* BoxShowing(GVObject* diagram, GVObject* activity) {
  GVObject* box = Create(995, diagram);
  GVSRefAccessor reference;
  reference.SetValue(activity);
  // A non-fatal check, because the ASSERT macros return without a value and cannot be used in a
  // function that returns a pointer.
  EXPECT_EQ(box->SetProperty(788, reference, 1), KWTTrue);
  return box;
}

// The diagrams own the boxes and the boxes merely refer to the activity, so the removal has to
// work through the references and not through ownership. The second diagram also holds a box of
// another activity, which shows that only matching boxes go.
TEST_F(ProcmetaTest, ExpungingAnActivityTakesItsBoxesOnEveryDiagram) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* activity = Create(1005, model);
  GVObject* other = Create(1005, model);
  GVObject* first = Create(1000, model);
  GVObject* second = Create(1000, model);
  BoxShowing(first, activity);
  BoxShowing(second, activity);
  GVObject* kept = BoxShowing(second, other);
  ASSERT_EQ(activity->Expunge(KWTTrue), KWTTrue);
  EXPECT_EQ(first->GetOwnees().entries(), 0u);
  // Fatal on purpose: the next line reads element 0, which exists only if exactly the one box is
  // left.
  ASSERT_EQ(second->GetOwnees().entries(), 1u);
  EXPECT_EQ(second->GetOwnees().at(0), kept);
}

TEST_F(ProcmetaTest, ExpungingTheWholeModelLeavesTheBoxesToTheModel) {
  // The model removes its diagrams and boxes itself; the activity semantic
  // must not expunge boxes the model is already removing.
  auto* model = Create<MBModel>(1007, nullptr);
  GVObject* activity = Create(1005, model);
  GVObject* diagram = Create(1000, model);
  BoxShowing(diagram, activity);
  BoxShowing(diagram, activity);
  // The test expunges the root itself, so unlike the other tests it sets up no RootGuard for the
  // model. Two boxes of one activity on the same diagram mean that the activity still has several
  // references when the model is taken down.
  EXPECT_EQ(model->Expunge(KWTTrue), KWTTrue);
}

// Most fields get different non-zero values, so a value stored under the wrong property shows up
// as a mismatch. The fields not set here stay 0, among them the first header and footer entry,
// which the test expects as 0 in 1305.
sPage PageRecord() {
  sPage page{};
  page.version = 7;
  page.seq = 2;
  page.pgstate = 6;
  page.zoom = 4;
  // One negative and one positive offset, so that a lost sign or swapped coordinates would be
  // noticed in 1204.
  page.dispoff[0] = -15;
  page.dispoff[1] = 30;
  page.rval = 2.0;
  page.idefkit = 1;
  page.pgflags = 0x0C;
  page.hdrfoot[5] = 9;
  return page;
}

sDiagr DiagramRecord() {
  sDiagr record{};
  record.created = uDate{1998, 7, 5};
  record.userrevised = uDate{2001, 12, 31};
  record.inuse = 0x01;
  record.title = Chars("Make parts");
  record.cnumber = Chars("");
  return record;
}

using DiagramContext = MBTriplexFactoryCtxT<sPage, sDiagr, sNtree>;

TEST_F(ProcmetaTest, DiagramRecordsSetTheDiagramProperties) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  sPage page = PageRecord();
  sDiagr record = DiagramRecord();
  DiagramContext context(&page, &record, nullptr);
  // A next revision number that differs from the page's version 7: property 1061 must read 7, so
  // the page's own version wins here.
  context.SetNextQNRevisionNo(12);
  GVObject* diagram = Create(1000, model, &context);
  ASSERT_NE(diagram, nullptr);
  struct Case {
    std::int16_t property;
    long value;
  };
  // Dates are stored as one decimal number, year * 10000 + month * 100 + day: 1998, 7, 5 gives
  // 19980000 + 700 + 5 = 19980705, and 2001, 12, 31 gives 20011231.
  const Case cases[] = {{1061, 7}, {827, 19980705}, {966, 20011231}, {833, 2},
                        {789, 6},  {936, 1},        {938, 0},        {1226, 0x0C},
                        {1305, 0}, {1310, 9},       {1202, 4},       {1315, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(Number(diagram, c.property), c.value);
  }
  EXPECT_EQ(Text(diagram, 147), "Make parts");
  EXPECT_EQ(Text(diagram, 812), "<unset>");
  GVSPropertyRawAccessorT<POINT> offset;
  ASSERT_EQ(diagram->GetProperty(1204, offset), KWTTrue);
  EXPECT_EQ(offset.GetValue().x, -15);
  EXPECT_EQ(offset.GetValue().y, 30);
  GVSPropertyRawAccessorT<double> ratio;
  ASSERT_EQ(diagram->GetProperty(1249, ratio), KWTTrue);
  EXPECT_EQ(ratio.GetValue(), 2.0);
}

TEST_F(ProcmetaTest, DiagramVersionAndCurrentFlagFollowTheRecords) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  struct Case {
    int revision;
    unsigned char inuse;
    long version;
    long current;
  };
  // Row by row: a non-zero page version is kept; version 0 falls back to the context's next
  // revision, 12; bit 0x20 of inuse (0x21) selects 12 although the page has version 7; bit 0x10
  // (0x11) leaves the version alone and sets the current flag. That flag is stored as the masked
  // bit, so it reads 16 and not 1.
  const Case cases[] = {{7, 0x01, 7, 0}, {0, 0x01, 12, 0}, {7, 0x21, 12, 0}, {7, 0x11, 7, 16}};
  for (const Case& c : cases) {
    // Packs both inputs into one number for the failure message: revision 7 with 0x21 prints 7 *
    // 256 + 33 = 1825. The four cases give four different numbers.
    SCOPED_TRACE(static_cast<int>(c.inuse) + 256 * c.revision);
    sPage page = PageRecord();
    page.version = c.revision;
    sDiagr record = DiagramRecord();
    record.inuse = c.inuse;
    DiagramContext context(&page, &record, nullptr);
    context.SetNextQNRevisionNo(12);
    GVObject* diagram = Create(1000, model, &context);
    EXPECT_EQ(Number(diagram, 1061), c.version);
    EXPECT_EQ(Number(diagram, 1315), c.current);
  }
}

TEST_F(ProcmetaTest, DiagramSemanticVetoesAContextWithoutItsRecords) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  sPage page = PageRecord();
  sDiagr record = DiagramRecord();
  // Created without a context, so the diagram starts with neither version nor title, and whatever
  // the semantic wrote later would be visible.
  auto* diagram = Create<MBDiagram>(1000, model);
  MBAbstractDiagramOS semantic;
  const DiagramContext contexts[] = {{nullptr, &record, nullptr}, {&page, nullptr, nullptr}};
  for (const DiagramContext& c : contexts) {
    // The array elements are const, so a local copy supplies the non-const address for the
    // semantic context.
    DiagramContext context = c;
    GVObjectSemContext semContext(&context);
    EXPECT_EQ(semantic.Fire(GVObjectSem::kPostCreation, diagram, &semContext), 1);
  }
  // Another event, a box instead of a diagram and no context at all also give 1, so the result
  // alone does not tell these situations apart. The property checks below carry the rest of the
  // proof.
  EXPECT_EQ(semantic.Fire(GVObjectSem::kPreDestruction, Create(995, diagram), nullptr), 1);
  // Nothing may be written in part: the second context did carry version 7 and the first the title
  // "Make parts", yet both properties must still be absent.
  EXPECT_EQ(Number(diagram, 1061), -1);
  EXPECT_EQ(Text(diagram, 147), "<unset>");
}

// Gives the box a fixed size of 50 by 30, so left and top are the only values that differ between
// boxes: left 300 yields right 350. The casts follow the field types of RECT, whose width depends
// on the platform.
void PlaceBox(GVObject* box, long left, long top) {
  RECT rect{};
  rect.left = static_cast<decltype(rect.left)>(left);
  rect.top = static_cast<decltype(rect.top)>(top);
  rect.right = rect.left + 50;
  rect.bottom = rect.top + 30;
  GVSPropertyRawAccessorT<RECT> raw(rect);
  box->SetProperty(1102, raw, 1);
}

TEST_F(ProcmetaTest, RenumberOwnedBoxesNumbersFromLeftToRight) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* diagram = Create<MBDiagram>(1000, model);
  auto* empty = Create<MBDiagram>(1000, model);
  // The creation order, right, left, middle, differs from the order on the diagram, so numbering
  // by creation would fail the test.
  GVObject* right = Create(995, diagram);
  GVObject* left = Create(995, diagram);
  GVObject* middle = Create(995, diagram);
  GVObject* unplaced = Create(995, diagram);  // sorts as left 0
  PlaceBox(right, 300, 10);
  PlaceBox(left, 100, 10);
  PlaceBox(middle, 200, 10);
  diagram->RenumberOwnedBoxes();
  EXPECT_EQ(Number(unplaced, 910), 0);
  EXPECT_EQ(Number(left, 910), 1);
  EXPECT_EQ(Number(middle, 910), 2);
  EXPECT_EQ(Number(right, 910), 3);
  // The numbers start at 0, and the diagram receives the number of boxes: four boxes are numbered
  // 0 to 3 and 833 becomes 4.
  EXPECT_EQ(Number(diagram, 833), 4);
  empty->RenumberOwnedBoxes();
  // With no boxes the count is still written: 0 is expected, not the -1 of an absent property.
  EXPECT_EQ(Number(empty, 833), 0);
}

TEST_F(ProcmetaTest, BoxLocationOrderIsAnOrderingOnEqualLefts) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* diagram = Create(1000, model);
  GVObject* upper = Create(995, diagram);
  GVObject* lower = Create(995, diagram);
  GVObject* same = Create(995, diagram);
  PlaceBox(upper, 100, 10);
  PlaceBox(lower, 100, 90);
  PlaceBox(same, 100, 10);
  MBSortByBoxLocation order;
  // Equal lefts are decided by the top edge: 10 before 90 gives -1, and the swapped call gives 1.
  // Two boxes with the same left and top compare as 0, which a consistent ordering needs.
  EXPECT_EQ(order.Compare(upper, lower), -1);
  EXPECT_EQ(order.Compare(lower, upper), 1);
  EXPECT_EQ(order.Compare(upper, same), 0);
  // Holds the same pointer twice, so the sort also has to cope with an element that equals itself.
  std::vector<GVObject*> boxes{lower, upper, lower, same};
  order.Sort(boxes.data(), static_cast<long>(boxes.size()));
  // Checks just the last two places. The boxes upper and same tie, so either may come first, but
  // both must stand before the two entries of lower.
  EXPECT_EQ(boxes[2], lower);
  EXPECT_EQ(boxes[3], lower);
}

}  // namespace
