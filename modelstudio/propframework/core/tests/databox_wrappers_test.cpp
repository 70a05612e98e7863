// Junction, data store, external reference and referent wrappers: rows
// that create and number records, sheets that check names and numbers and
// bind a box to the data box its name designates.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/databox_wrappers.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
#include "modelstudio/propframework/core/tests/activity_fixture.h"
#include "modelstudio/propframework/core/tests/recording_window.h"
#include "platform/core/services.h"
#include "procdata/core/objects.h"

namespace {

namespace platform = pm::platform;
using pm::test::RecordingSheet;

// A window that answers the page of its diagram.
class PageWindow : public pm::test::RecordingWindow {
 public:
  // The window keeps the diagram pointer as given and GetPage reads the page through it on each
  // call, so the diagram must be non-null and must outlive the window.
  PageWindow(sModel* model, sDiagr* diagram) : RecordingWindow(model), diagram_(diagram) {}
  sDiagr* GetDiagram() override { return diagram_; }
  sPage* GetPage() override { return diagram_->page; }

 private:
  sDiagr* diagram_;
};

// Fixture for rows and sheets alike. The tests work on the model m, the diagrams and the record
// helpers inherited from ActivityWrapperTest.
class DataBoxTest : public pm::test::ActivityWrapperTest {
 protected:
  // A master data box of a box kind with its number.
  int Master(const char* name, BYTE boxKind, int number, BYTE referentKind = 4) {
    // The number is written straight into the record and not through a wrapper, so this assignment
    // moves none of the model's next-number counters. Tests that look at a counter set it
    // themselves. The default referent kind 4 is the one for "other", which has a name of its own.
    const int a = Record(name, boxKind, referentKind);
    m->acts[a].num = number;
    return a;
  }
};

// What pages find by cross cast, and the label each wrapper puts before
// its name.
template <typename Interface>
bool Has(XVBaseWrapper* w) {
  // The cast looks at the run-time type of the object, so Interface need not be related to
  // XVBaseWrapper. A null result means that the concrete wrapper does not derive from it.
  return dynamic_cast<Interface*>(w) != nullptr;
}

TEST_F(DataBoxTest, EachWrapperOffersExactlyTheInterfacesOfItsKindAndItsNameLabel) {
  BuildKindTree(kMethDfd);
  const int store = Master("Files", 4, 1);
  // One data store box serves the three data box sheets below, including the external reference
  // and referent ones. Labels and interfaces belong to the wrapper class, so the kind of the bound
  // record does not matter here.
  const int b = Box(m, d1, store, 700, 100, 800, 150);
  PageWindow window(m, &m->dgrs[d1]);
  ActivityDTWrapper activities(m);
  JunctionActivityDTWrapper junctions(m);
  DataStoreActivityDTWrapper stores(m);
  ReferentActivityDTWrapper referents(m);
  IDEF0ActivityPSWrapper idef0(nullptr, 0, m, &m->dgrs[d1]);
  DFDActivityPSWrapper dfd(nullptr, 0, m, &m->dgrs[d1]);
  IDEF3ActivityPSWrapper idef3(nullptr, 0, m, &m->dgrs[d1], d1);
  JunctionPSWrapper junction(nullptr, 0, m, &m->dgrs[d1], d1);
  DataStorePSWrapper storeSheet(nullptr, b, m, &m->dgrs[d1], &window, kDataBoxOnBox, store, -1, b);
  ExtRfrntPSWrapper external(nullptr, b, m, &m->dgrs[d1], &window, kDataBoxOnBox, store, -1, b);
  RfrntPSWrapper referent(nullptr, b, m, &m->dgrs[d1], &window, kDataBoxOnBox, store, -1, b);
  struct Case {
    const char* what;
    XVBaseWrapper* w;
    const char* label;
    bool modify, list, number, junctionType, referentKind, colours;
  };
  // The flags follow the field order of Case. Rows can modify the object but offer no name list,
  // and sheets are the reverse. The number flag does not go with the kind alone: the junction row
  // has a number while the junction sheet does not.
  const Case cases[] = {
      {"activity row", &activities, "Name:", true, false, false, false, false, false},
      {"junction row", &junctions, "Name:", true, false, true, true, false, false},
      {"data store row", &stores, "Name:", true, false, true, false, true, false},
      {"referent row", &referents, "Name:", true, false, false, false, true, false},
      {"IDEF0 sheet", &idef0, "Activity Name:", false, true, false, false, false, true},
      {"DFD sheet", &dfd, "Activity Name:", false, true, true, false, false, true},
      {"IDEF3 sheet", &idef3, "Activity Name:", false, true, true, false, false, true},
      {"junction sheet", &junction, "Junction Name:", false, true, false, true, false, true},
      {"data store sheet", &storeSheet, "Data Store Name:", false, true, true, false, true, true},
      {"external sheet", &external, "External Reference Name:", false, true, true, false, true,
       true},
      {"referent sheet", &referent, "Referent Name:", false, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.w->GetNameLabel(), c.label);
    EXPECT_EQ(c.w->GetWrapperKind(), 1);
    EXPECT_TRUE(Has<XVBaseNameProp>(c.w));
    EXPECT_TRUE(Has<XVBaseStatusProp>(c.w));
    EXPECT_TRUE(Has<XVObjectRoleListProp>(c.w));
    EXPECT_TRUE(Has<XVBaseActivityWrapper>(c.w));
    // Comparing for equality fails on an interface too many as well as on a missing one, so a new
    // base class on a wrapper needs its flag changed in the table.
    EXPECT_EQ(Has<XVBaseModifyObjectProp>(c.w), c.modify);
    EXPECT_EQ(Has<XVBaseNameListProp>(c.w), c.list);
    EXPECT_EQ(Has<XVBaseRfrnceNmbrProp>(c.w), c.number);
    EXPECT_EQ(Has<XVBaseJunctionTypeProp>(c.w), c.junctionType);
    EXPECT_EQ(Has<XVBaseReferentProp>(c.w), c.referentKind);
    EXPECT_EQ(Has<XVBaseColorCProp>(c.w), c.colours);
    EXPECT_EQ(Has<XVBaseChangeAllFontProp>(c.w), c.colours);
    EXPECT_EQ(Has<XVGraphicalExtensionsProp>(c.w), c.colours);
  }
  // Each colour role reached by cross cast answers for its own role.
  std::string a, bName;
  // Going up to XVBaseWrapper first makes the cast start from the type that pages hold. From the
  // concrete type it would be a plain upcast settled at compile time and would not exercise the
  // cross cast.
  dynamic_cast<XVBaseColorAProp*>(static_cast<XVBaseWrapper*>(&idef0))->GetRoleName(a);
  dynamic_cast<XVBaseColorBProp*>(static_cast<XVBaseWrapper*>(&idef0))->GetRoleName(bName);
  EXPECT_EQ(a, "Text Color");
  EXPECT_EQ(bName, "Background Color");
}

// ---- junctions --------------------------------------------------------------------

TEST_F(DataBoxTest, DictionaryJunctionTakesTheNextNumberAndBoxKindSevenWithoutAType) {
  BuildKindTree(kMethIdef3);
  m->nextnum = 5;
  JunctionActivityDTWrapper row(m);
  ASSERT_TRUE(row.CreateObject());
  // This is a reference into the activity table, not a copy, so the checks after SetJunctionType
  // see what the row wrote.
  const sActiv& j = m->acts[row.GetObjectId()];
  EXPECT_EQ(j.boxtype, 7);
  EXPECT_EQ(j.kind, 0);
  EXPECT_EQ(j.num, 5);
  EXPECT_EQ(m->nextnum, 6);
  int type = -1;
  row.GetJunctionType(type);
  EXPECT_EQ(type, 0);
  // Giving the junction a type also moves its box kind: type 0 goes with box kind 7, and type 6
  // turns it into 8.
  EXPECT_TRUE(row.SetJunctionType(6));
  EXPECT_EQ(j.kind, 6);
  EXPECT_EQ(j.boxtype, 8);
}

TEST_F(DataBoxTest, JunctionNumberRaisesTheNextNumberOnlyWhenItReachesIt) {
  BuildKindTree(kMethIdef3);
  JunctionActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(Record("J", 7, 5)));
  struct Case {
    int number;
    BOOL stored;
    int next;
  };
  // With the counter at 5, 12 is past it and gives 13, 3 is below it and leaves 5, and 5 itself is
  // taken and gives 6. Zero is refused and the counter stays.
  for (const Case c : {Case{12, TRUE, 13}, Case{3, TRUE, 5}, Case{5, TRUE, 6}, Case{0, FALSE, 5}}) {
    SCOPED_TRACE(c.number);
    // The counter is reset for each case. Otherwise 12 would leave it at 13 and the following
    // cases would start from the wrong number.
    m->nextnum = 5;
    EXPECT_EQ(row.SetReferenceNumber(c.number), c.stored);
    EXPECT_EQ(m->nextnum, c.next);
    if (c.stored) {
      int number = -1;
      row.GetReferenceNumber(number);
      EXPECT_EQ(number, c.number);
    }
  }
  int next = 0;
  // The last case, the refused 0, left the counter at 5, and that is the number the row offers.
  row.FindNextFreeNumber(next);
  EXPECT_EQ(next, 5);
  EXPECT_FALSE(row.IsNumberAvailable(1));
}

TEST_F(DataBoxTest, JunctionNameDifferingOnlyInCaseFromAUsedJunctionIsRefusedButNotFound) {
  BuildKindTree(kMethIdef3);
  const int join = Record("Join", 7, 5);
  Box(m, d1, join, 700, 100, 720, 200);  // on a diagram of another parent activity
  const int own = Record("Split", 7, 5);
  const int b = Box(m, d2, own, 700, 100, 720, 200);
  // The sheet is not told its activity. It finds it through box b, so the box has to be placed
  // before the sheet is built.
  JunctionPSWrapper sheet(nullptr, b, m, &m->dgrs[d2], d2);
  ASSERT_EQ(sheet.GetActivityId(), own);
  RecordingSheet reports;
  // The used-name check ignores case, while FindActivityByName below needs the exact spelling.
  // "JOIN" is therefore refused as a duplicate and yet finds no junction to bind to.
  EXPECT_FALSE(sheet.ValidateName("JOIN", &reports));
  EXPECT_EQ(reports.reports,
            (std::vector<std::pair<pm::uiresources::StringId, pm::platform::HelpId>>{
                {pm::uiresources::kStrJunctionNameAlreadyUse, pm::platform::kNoHelp}}));
  int id = -1;
  EXPECT_FALSE(sheet.FindActivityByName("JOIN", id));
  EXPECT_TRUE(sheet.FindActivityByName("Join", id));
  EXPECT_EQ(id, join);
  // Reports accumulate in the recorder, so the earlier refusal has to be cleared before the final
  // check that accepted names report nothing.
  reports.reports.clear();
  EXPECT_TRUE(sheet.ValidateName("split", &reports)) << "its own junction";
  EXPECT_TRUE(sheet.ValidateName("Merge", &reports));
  EXPECT_TRUE(reports.reports.empty());
  std::string text;
  sheet.GetDefaultCheckText(text);
  EXPECT_EQ(text, "Set as default for new Junctions");
}

// ---- data box rows ------------------------------------------------------------------

TEST_F(DataBoxTest, DictionaryDataStoreHasNoNumberAndAnExternalReferenceTakesTheNext) {
  BuildKindTree(kMethDfd);
  m->nextext = 4;
  DataStoreActivityDTWrapper stores(m);
  ExtReferentActivityDTWrapper externals(m);
  ReferentActivityDTWrapper referents(m);
  ASSERT_TRUE(stores.CreateObject());
  ASSERT_TRUE(externals.CreateObject());
  ASSERT_TRUE(referents.CreateObject());
  struct Case {
    const char* what;
    int id;
    BYTE boxKind;
    int number;
  };
  // A number of -1 means that the record has none. The external reference is the one that draws
  // from its counter, so it gets 4 and nextext ends at 5 although three records were created.
  for (const Case& c : {Case{"data store", stores.GetObjectId(), 4, -1},
                        Case{"external reference", externals.GetObjectId(), 5, 4},
                        Case{"referent", referents.GetObjectId(), 6, -1}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(m->acts[c.id].boxtype, c.boxKind);
    EXPECT_EQ(m->acts[c.id].kind, 4) << "referent kind other";
    EXPECT_EQ(m->acts[c.id].num, c.number);
  }
  EXPECT_EQ(m->nextext, 5);
  std::string name;
  stores.GetName(name);
  // A record created without a name is shown by its id, so record 12 would read "Untitled Object
  // 12".
  EXPECT_EQ(name, "Untitled Object " + std::to_string(stores.GetObjectId()));
}

TEST_F(DataBoxTest, DataBoxRowsAcceptOnlyRecordsOfTheirOwnBoxKind) {
  BuildKindTree(kMethDfd);
  const int store = Master("Files", 4, 1);
  const int external = Master("Bank", 5, 1);
  const int referent = Master("Memo", 6, -1);
  DataStoreActivityDTWrapper stores(m);
  ExtReferentActivityDTWrapper externals(m);
  ReferentActivityDTWrapper referents(m);
  struct Case {
    const char* what;
    // Held by reference because the three rows are of different classes and share this interface.
    // The rows must outlive the table.
    XVBaseObjectIdProp& row;
    int accepted;
  };
  for (const Case& c : {Case{"data store", stores, store}, Case{"external", externals, external},
                        Case{"referent", referents, referent}}) {
    SCOPED_TRACE(c.what);
    // Each row is offered all three data boxes and a plain activity of the tree, so the test
    // covers the refusals as well as the one match.
    for (int id : {store, external, referent, kids[0]})
      EXPECT_EQ(c.row.SetObjectId(id) != FALSE, id == c.accepted) << id;
  }
}

TEST_F(DataBoxTest, DataStoreNumberRaisesTheNextDataStoreNumberPastIt) {
  BuildKindTree(kMethDfd);
  const int master = Master("Files", 4, 2);
  const int occurrence = Record("Files", 4, 4);
  // Linking the record to a master makes it an occurrence. The row is then set to the occurrence,
  // which shows that a number stored through it lands on the master.
  m->acts[occurrence].orig = master;
  DataStoreActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(occurrence));
  struct Case {
    int number, next;
  };
  // Starting from 5, the number 7 moves the counter to 8, while 3 is already behind it and leaves
  // 5.
  for (const Case c : {Case{7, 8}, Case{3, 5}}) {
    SCOPED_TRACE(c.number);
    m->nextdstore = 5;
    EXPECT_TRUE(row.SetReferenceNumber(c.number));
    EXPECT_EQ(m->nextdstore, c.next);
    EXPECT_EQ(m->acts[master].num, c.number) << "the number lives on the master";
    int number = -1;
    row.GetReferenceNumber(number);
    EXPECT_EQ(number, c.number);
  }
  int next = 0;
  row.FindNextFreeNumber(next);
  EXPECT_EQ(next, 5);
  EXPECT_EQ(m->nextdstore, 5) << "asking does not take the number";
}

TEST_F(DataBoxTest, ArrowReferentRowNamesItsArrowAndATargetPastTheTableNamesNothing) {
  BuildKindTree(kMethDfd);
  const int orders = Icom(m, "Orders");
  const int unnamed = Icom(m, nullptr);
  const int box = Record(nullptr, 4, 2);
  DataStoreActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(box));
  struct Case {
    int target;
    std::string name;
  };
  // The arrow indexes end at icomslots - 1, so the last case is the first index outside the table.
  // The row still accepts it as a target, and GetName must answer an empty name instead of reading
  // past the end.
  for (const Case& c :
       {Case{orders, "Orders"}, Case{unnamed, "Untitled Arrow " + std::to_string(unnamed)},
        Case{m->icomslots, ""}}) {
    SCOPED_TRACE(c.target);
    EXPECT_TRUE(row.SetReferencedId(c.target));
    // The old text shows that GetName overwrites its output. Starting from an empty string, the
    // last case would pass even if nothing were written.
    std::string name = "stale";
    row.GetName(name);
    EXPECT_EQ(name, c.name);
  }
}

// A referent of an arrow shows the arrow's own name: storing that name
// again stores nothing, another name is the row's own copy, and the kind
// set back to the arrow borrows the name again. The arrow's name is never
// freed under it.
TEST_F(DataBoxTest, StoringANameOnAnArrowReferentRowNeverFreesTheArrowsName) {
  BuildKindTree(kMethDfd);
  const int orders = Icom(m, "Orders");
  const int box = Record(nullptr, 4, 0);
  // The arrow has to be set before the switch to kind 2, because the switch makes the record share
  // the name of the arrow that xref designates.
  m->acts[box].xref = orders;
  set_activ_kind(m, &m->acts[box], 2);
  ASSERT_EQ(m->acts[box].name, m->icoms[orders].name) << "the row borrows the arrow's name";
  DataStoreActivityDTWrapper row(m);
  ASSERT_TRUE(row.SetObjectId(box));

  // The text is equal but the pointer differs, so the row must compare by content to see that
  // there is nothing to store. The checks compare addresses, since equal text alone would not tell
  // a shared name from a copy.
  EXPECT_TRUE(row.SetName("Orders"));
  EXPECT_EQ(m->acts[box].name, m->icoms[orders].name) << "the same name stores nothing";
  EXPECT_STREQ(m->icoms[orders].name, "Orders");

  // The old name belongs to the arrow, so the row must drop the pointer without freeing it and
  // then hold a string of its own.
  EXPECT_TRUE(row.SetName("Stock file"));
  EXPECT_STREQ(m->icoms[orders].name, "Orders") << "the arrow keeps its name";
  ASSERT_NE(m->acts[box].name, m->icoms[orders].name);
  EXPECT_STREQ(m->acts[box].name, "Stock file");

  EXPECT_TRUE(row.SetReferentKind(2));
  EXPECT_EQ(m->acts[box].name, m->icoms[orders].name) << "borrowed again";
  // Leaving kind 2 ends the borrowing: the text stays "Orders" but at a new address. Keeping the
  // arrow's pointer would leave two records owning one string.
  EXPECT_TRUE(row.SetReferentKind(4));
  ASSERT_NE(m->acts[box].name, m->icoms[orders].name) << "a name of its own";
  EXPECT_STREQ(m->acts[box].name, "Orders");
}

// ---- data box sheets ------------------------------------------------------------------

class DataBoxSheetTest : public DataBoxTest {
 protected:
  // gtest does not call this by itself. Each test that uses Sheet must call it first, or the box
  // is still -1 and the window null.
  void SetUpStores() {
    BuildKindTree(kMethDfd);
    files = Master("Files", 4, 4);
    m->acts[files].defn = pm::procdata::DupText("What is kept");
    box = Box(m, d1, files, 700, 100, 800, 150);
    window = std::make_unique<PageWindow>(m, &m->dgrs[d1]);
  }
  // Each call builds a fresh sheet on the same box and data store, so a test can open a second one
  // and see what the first has stored. The window stays owned by the fixture.
  std::unique_ptr<DataStorePSWrapper> Sheet() {
    return std::make_unique<DataStorePSWrapper>(nullptr, box, m, &m->dgrs[d1], window.get(),
                                                kDataBoxOnBox, files, -1, box);
  }
  int files = -1, box = -1;
  std::unique_ptr<PageWindow> window;
};

TEST_F(DataBoxSheetTest, NumberBelowOneShowsTheRangeAndATakenNumberIsRefusedSilently) {
  SetUpStores();
  Master("Ledger", 4, 5);
  Master("Cards", 4, 6);
  Master("Elsewhere", 5, 7);  // another numbering family
  auto sheet = Sheet();
  platform::ScopedService<platform::ScriptedMessageBox> boxes;
  // The answer has to be queued before the call that raises the message box.
  boxes->Answer(IDOK);
  EXPECT_FALSE(sheet->IsNumberAvailable(0));
  ASSERT_EQ(boxes->Calls().size(), 1u);
  EXPECT_EQ(boxes->Calls()[0].text, "Please enter a number between 1 and 2147483647");
  EXPECT_EQ(boxes->Calls()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  // A taken number is refused without a message. The final count of one box proves it, as the only
  // box came from the number 0.
  EXPECT_FALSE(sheet->IsNumberAvailable(5));
  EXPECT_TRUE(sheet->IsNumberAvailable(4)) << "its own number";
  EXPECT_TRUE(sheet->IsNumberAvailable(7));
  int number = 4;
  // Data stores hold 4, 5 and 6. The 7 belongs to an external reference, which does not count
  // here, so 7 is the first free number.
  sheet->FindNextFreeNumber(number);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(boxes->Calls().size(), 1u);
}

TEST_F(DataBoxSheetTest, EmptyNameIsRefusedWithTheValidNameMessage) {
  SetUpStores();
  auto sheet = Sheet();
  platform::ScopedService<platform::ScriptedMessageBox> boxes;
  boxes->Answer(IDOK);
  // No reporting sheet is passed, and the refusal appears as a message box.
  EXPECT_FALSE(sheet->ValidateName("", nullptr));
  ASSERT_EQ(boxes->Calls().size(), 1u);
  EXPECT_EQ(boxes->Calls()[0].text, "Please specify a valid name.");
  EXPECT_TRUE(sheet->ValidateName("Anything", nullptr));
}

// Picking an arrow that no data box names yet leaves the sheet without a
// data box: the texts read empty until the name is stored, which makes it.
TEST_F(DataBoxSheetTest, PickingAnArrowWithoutADataBoxEmptiesTheTextsAndStoringCreatesIt) {
  SetUpStores();
  const int orders = Icom(m, "Orders");
  auto sheet = Sheet();
  std::string text;
  // Reading the definition first shows that the text was there, so the empty text later is due to
  // the pick.
  sheet->GetDefinition(text);
  EXPECT_EQ(text, "What is kept");

  EXPECT_TRUE(sheet->SetReferentKind(2));
  // Asking twice must give the same list object, not a new one for each call.
  EXPECT_EQ(sheet->GetNameList(), sheet->GetNameList());
  EXPECT_TRUE(sheet->AcceptListName("Orders", orders));
  EXPECT_FALSE(sheet->IsValid());
  EXPECT_FALSE(sheet->IsBound());
  sheet->GetDefinition(text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(sheet->GetStatusKind(), 1);
  int index = -1;
  // The colour roles share their method names, so the cast picks the text colour. Without a data
  // box the call fails and still writes 255 as the index.
  EXPECT_FALSE(static_cast<XVBaseColorAProp&>(*sheet).GetColorIndex(index));
  EXPECT_EQ(index, 255);
  EXPECT_FALSE(sheet->CanHoldUdpValues());

  // Searches the table for a master data store that refers to the arrow; orig of -1 rules out
  // occurrences. It answers -1 when there is none, which must hold before SetName and no longer
  // after it.
  auto namesOrders = [&] {
    int found = -1;
    for (int i = 0; i < m->actslots; ++i)
      if (m->acts[i].inuse && m->acts[i].boxtype == 4 && m->acts[i].kind == 2 &&
          m->acts[i].xref == orders && m->acts[i].orig == -1)
        found = i;
    return found;
  };
  ASSERT_EQ(namesOrders(), -1);
  EXPECT_TRUE(sheet->SetName("Orders"));
  const int made = sheet->GetActivityId();
  EXPECT_EQ(namesOrders(), made) << "the data box of the arrow now exists";
  const sActiv& store = m->acts[made];
  EXPECT_EQ(store.boxtype, 4);
  EXPECT_EQ(store.kind, 2);
  EXPECT_EQ(store.xref, orders);
  // The box may carry the new data store itself or an occurrence whose master it is. Both count as
  // bound to it.
  EXPECT_EQ(BoxAt(d1, box).actid == made || m->acts[BoxAt(d1, box).actid].orig == made, true);
  EXPECT_TRUE(sheet->IsValid());
  std::string name;
  sheet->GetName(name);
  EXPECT_EQ(name, "Orders");

  // Picking it again finds the data box that now names the arrow.
  auto again = Sheet();
  ASSERT_TRUE(again->SetReferentKind(2));
  // This sheet starts on the "Files" store again, so the pick is a real change and returns true.
  // Repeating it finds the same data store already bound and returns false.
  EXPECT_TRUE(again->AcceptListName("Orders", orders));
  EXPECT_TRUE(again->IsBound());
  EXPECT_TRUE(again->IsValid());
  EXPECT_EQ(again->GetActivityId(), made);
  EXPECT_FALSE(again->AcceptListName("Orders", orders)) << "the same pick changes nothing";
}

TEST_F(DataBoxSheetTest, ReferentSheetOffersArrowsForKindTwoAndReferentsForKindFour) {
  BuildKindTree(kMethIdef3);
  const int memo = Master(nullptr, 6, -1, 2);  // an arrow referent has no name of its own
  const int b = Box(m, d1, memo, 700, 100, 800, 150);
  PageWindow window(m, &m->dgrs[d1]);
  RfrntPSWrapper sheet(nullptr, b, m, &m->dgrs[d1], &window, kDataBoxOnBox, memo, -1, b);
  // The list follows the record's own kind 2 before any kind is set on the sheet. After each
  // SetReferentKind the list is asked for again, because its type depends on the kind.
  EXPECT_NE(dynamic_cast<XVArrowNameListIter*>(sheet.GetNameList()), nullptr);
  sheet.SetReferentKind(4);
  EXPECT_NE(dynamic_cast<XVReferentListIter*>(sheet.GetNameList()), nullptr);
  sheet.SetReferentKind(3);
  EXPECT_EQ(dynamic_cast<XVArrowNameListIter*>(sheet.GetNameList()), nullptr);
  std::string text;
  sheet.GetAllOccurrencesCheckText(text);
  EXPECT_EQ(text, "Apply to all occurrences of this Referent");
}

}  // namespace
