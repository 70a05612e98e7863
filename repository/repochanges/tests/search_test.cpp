// The user's search: the four filters, the list that gathers them, their
// texts, and the search through a displayed script.
#include "repository/repochanges/tests/change_fixture.h"
#include "repository/repochanges/update_script_list.h"
#include "repository/repochanges/user_filters.h"

using namespace repochanges_test;
using namespace pm::repochanges;

namespace {

// Casts to the display interface, so tests hand over the type that the filters and the script deal
// in.
Record R(FakeRecord& r) { return static_cast<QNOChangeRecordDisplayI*>(&r); }

}  // namespace

class SearchTest : public ChangeTest {
 protected:
  // Objects 1 and 2 share a designation but for the bracketed class; 3 is
  // of another class; record 4 is 3's conflict partner on the server side.
  void SetUp() override {
    ChangeTest::SetUp();
    layer.Obj(1, 30, "Order [Process]");
    layer.Obj(2, 30, "Order [Activity]");
    layer.Obj(3, 40, "Invoice [Entity]");
    layer.Obj(4, 40, "Invoice copy [Entity]");
    layer.classNames = {{30, "Process"}, {40, "Entity"}};
    // Add takes the script (1 local, 2 server), the operation (1 create, 2 delete, 3 update) and
    // the description; cells[0] then names the object the record is about.
    create = &layer.Add(1, 1, "create order");
    create->cells[0] = 1;
    update = &layer.Add(1, 3, "update order");
    update->cells[0] = 2;
    update->hasProperty = true;
    update->property = "Order Name";
    remove = &layer.Add(1, 2, "delete invoice");
    remove->cells[0] = 3;
    remove->cells[6] = 1;  // cancelled
    server = &layer.Add(2, 3, "server invoice");
    server->cells[0] = 4;
    layer.Pair(*remove, *server);
  }
  FakeRecord *create, *update, *remove, *server;
};

TEST_F(SearchTest, TheFiltersMatchByTheirSelectionsAndTheListAsksOnlyThoseWithOne) {
  struct Case {
    const char* name;
    std::function<void(CUserFilterList&)> pick;
    std::vector<bool> expected;  // create, update, remove, server
  };
  // With no selection at all the list answers false for each record, not true, so an empty search
  // finds nothing.
  const std::vector<Case> cases = {
      {"nothing selected matches nothing", [](CUserFilterList&) {}, {false, false, false, false}},
      {"create and delete",
       [](CUserFilterList& l) {
         l.Operations().m_working = {kOpCreate, kOpDelete};
       },
       {true, false, true, false}},
      {"cancelled",
       [](CUserFilterList& l) { l.Operations().m_working = {kOpCancelled}; },
       {false, false, true, false}},
      {"one class",
       [](CUserFilterList& l) { l.Classes().m_working = {40}; },
       {false, false, true, true}},
      {"one object entry stands for both designations",
       [](CUserFilterList& l) { l.Objects().m_working = {1}; },
       {true, true, false, false}},
      {"the partner's object matches",
       [](CUserFilterList& l) { l.Objects().m_working = {3}; },
       {false, false, true, true}},
      {"a property text",
       [](CUserFilterList& l) { l.Properties().m_working = {"Order Name"}; },
       {false, true, false, false}},
      {"two filters must both match",
       [](CUserFilterList& l) {
         // Updates are the update and server records, class 40 has the remove and server records;
         // only server is in both.
         l.Operations().m_working = {kOpUpdate};
         l.Classes().m_working = {40};
       },
       {false, false, false, true}},
      {"find non-matches inverts",
       [](CUserFilterList& l) {
         // Class 40 alone gives remove and server, so the inverted page gives the other two.
         l.Classes().m_working = {40};
         l.Classes().m_bPageNonMatches = 1;
       },
       {true, true, false, false}},
      {"a find-non-matches page with nothing selected takes no part",
       [](CUserFilterList& l) {
         // If the empty object page were inverted it would have a say in the result. The expected
         // row is what the create selection gives by itself.
         l.Operations().m_working = {kOpCreate};
         l.Objects().m_bPageNonMatches = 1;
       },
       {true, false, false, false}},
  };
  for (const Case& c : cases) {
    CUserFilterList list(&layer.list1, &layer.list2);
    c.pick(list);
    // The picks went into m_working, so each filter is applied before the list is asked for
    // matches.
    for (int i = 0; i < list.Count(); ++i) list.Filter(i)->Apply();
    std::vector<bool> got;
    for (FakeRecord* r : {create, update, remove, server})
      got.push_back(list.Matches(nullptr, R(*r)));
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(SearchTest, CandidatesAreCollectedOncePerClassDesignationAndText) {
  CUserFilterList list(&layer.list1, &layer.list2);
  // Four records give two classes: create and update share 30, remove and server share 40.
  EXPECT_EQ(list.Classes().m_candidates, (std::set<int>{30, 40}));
  // Objects 1 and 2 are one entry (the bracketed part cut off); 4 is the
  // partner of 3 and adds nothing.
  ASSERT_EQ(list.Objects().m_entries.size(), 2u);
  // The entry keeps the first object met, and its chain holds the further objects with the same
  // shortened designation: 1 leads, 2 is chained.
  EXPECT_EQ(list.Objects().m_entries[0].object, 1u);
  EXPECT_EQ(list.Objects().m_entries[0].chain, std::vector<DWORD>{2});
  EXPECT_EQ(list.Objects().m_entries[1].object, 3u);
  // Only the update record has a property; the others must not add an empty text.
  EXPECT_EQ(list.Properties().m_candidates, std::vector<std::string>{"Order Name"});
}

TEST_F(SearchTest, TheClassPageDecidesWhichObjectsTheObjectPageLists) {
  CUserFilterList list(&layer.list1, &layer.list2);
  CObjectFilter& objects = list.Objects();
  objects.m_working = {1, 3};
  // Items() is asked anew on each call, so the result follows the class page as it stands at that
  // moment.
  auto listed = [&] {
    std::vector<DWORD> v;
    for (const CFilter::Item& i : objects.Items()) v.push_back(i.value);
    return v;
  };
  EXPECT_EQ(listed(), (std::vector<DWORD>{1, 3}));
  // Apply is not called here: the object page must react to the class page's working selection.
  list.Classes().m_working = {40};
  EXPECT_EQ(listed(), std::vector<DWORD>{3});
  // Narrowing the list leaves m_working alone; object 1 stays selected, though unlisted, until
  // DropRefused removes it.
  objects.DropRefused();
  EXPECT_EQ(objects.m_working, std::vector<DWORD>{3});
  // Object 1 was dropped above and has to be selected again before the inverted case can keep it.
  objects.m_working = {1, 3};
  list.Classes().m_bPageNonMatches = 1;
  EXPECT_EQ(listed(), std::vector<DWORD>{1});
  objects.DropRefused();
  EXPECT_EQ(objects.m_working, std::vector<DWORD>{1});
}

TEST_F(SearchTest, TheSearchReadsAsBoldHeadingsAndValuesJoinedByOr) {
  CUserFilterList list(&layer.list1, &layer.list2);
  list.Operations().m_working = {kOpCreate, kOpDelete};
  list.Classes().m_working = {40};
  list.Properties().m_working = {"Order Name"};
  list.Properties().m_bPageNonMatches = 1;
  for (int i = 0; i < list.Count(); ++i) list.Filter(i)->Apply();
  // The object filter has no selection and so gives no line. The class is shown by its name,
  // "Entity" for 40, and a page that finds non-matches reads NE instead of =.
  EXPECT_EQ(list.DescribeLines(),
            (std::vector<std::string>{"{\\bOperation\\} = Create OR Delete",
                                      "{\\bClass\\} = Entity", "{\\bProperty\\} NE Order Name"}));
  std::string text;
  list.Operations().m_bPageNonMatches = 1;
  list.Operations().Apply();
  ASSERT_TRUE(list.Operations().Describe(text));
  EXPECT_EQ(text, "{\\bOperation\\} NE Create OR Delete");
  // False tells the caller that there is nothing to describe, as no object is selected.
  EXPECT_FALSE(list.Objects().Describe(text));
}

TEST_F(SearchTest, FindNextWrapsToTheFoundRecordsWithoutTestingAgain) {
  CUserFilterList list(&layer.list1, nullptr);
  list.Operations().m_working = {kOpCreate, kOpDelete};
  list.Operations().Apply();
  list.m_bSearchActive = 1;
  list.m_bFindFirst = 1;
  CUpdateScript script;
  script.Attach(&layer.list1, layer.Script(1));
  script.SetUserFilters(&list);
  script.BuildOrder();
  script.Rebuild();
  std::vector<std::string> seen;
  // Three calls make one full pass: two matches, then a null record for the end. The call after
  // that starts again at the top.
  for (int i = 0; i < 3; ++i) {
    Record r = script.FindNextMatch();
    seen.push_back(r ? Layer().description(r) : "end");
  }
  // The delete is no longer a create or delete: after wrapping only the
  // found mark counts.
  remove->cells[1] = 3;
  // With both operations now 3, neither record would pass the filter if it were tested again, so
  // the second pass can only come from the marks.
  create->cells[1] = 3;
  for (int i = 0; i < 3; ++i) {
    Record r = script.FindNextMatch();
    seen.push_back(r ? Layer().description(r) : "end");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"create order", "delete invoice", "end", "create order",
                                            "delete invoice", "end"}));
  script.ClearFound();
  // After the full pass nothing is tested again, and with the marks gone there is nothing left to
  // return.
  EXPECT_EQ(script.FindNextMatch(), nullptr);
  // cells[12] holds the found mark in the record itself, so clearing has to reach the records and
  // not just the script.
  EXPECT_EQ(create->cells[12], 0u);
}

TEST_F(SearchTest, HidingUnmatchedRowsShowsOnlyMatchesAndFindNextInsertsAHiddenMatch) {
  CUserFilterList list(&layer.list1, nullptr);
  list.Classes().m_working = {30};
  list.Classes().Apply();
  list.m_bSearchActive = 1;
  list.m_bHideUnmatched = 1;
  CUpdateScript script;
  script.Attach(&layer.list1, layer.Script(1));
  script.SetUserFilters(&list);
  script.BuildOrder();
  script.Rebuild();
  // Class 30 covers the create and the update; the delete is on class 40 and has no row, for which
  // RowOf gives -1.
  EXPECT_EQ(script.RowCount(), 2);
  EXPECT_EQ(script.RowOf(R(*remove)), -1);
  // In find-first mode the search hides nothing; a record that the user
  // filter does not show is inserted where the display order puts it.
  list.m_bFindFirst = 1;
  // Rebuild is not called after this change. The delete matches the new selection while it still
  // has no row, which is the case ShowNextMatch has to handle.
  list.Classes().m_working = {40};
  list.Classes().Apply();
  ASSERT_TRUE(script.ShowNextMatch());
  const int row = script.RowOf(R(*remove));
  ASSERT_GE(row, 0);
  EXPECT_EQ(script.SelectedRows(), std::vector<int>{row});
  // The two rows of class 30 remain and the match is added to them; the selection moves to the new
  // row alone.
  EXPECT_EQ(script.RowCount(), 3);
}
