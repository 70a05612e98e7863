// The status, text block, kit, node tree and junction type pages on sheets
// over fake wrappers that offer or lack each interface, driven as a user
// does; each page is grabbed to a PNG.
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/node_tree_wrappers.h"
#include "modelstudio/proppages/diagram_kit_page.h"
#include "modelstudio/proppages/junction_type_page.h"
#include "modelstudio/proppages/node_tree_pages.h"
#include "modelstudio/proppages/status_pages.h"
#include "modelstudio/proppages/tests/page_test_support.h"
#include "modelstudio/proppages/text_block_page.h"

using namespace pm::test;
using Log = std::vector<std::string>;
using Page = CXVStatusPropPage;

namespace {

class ObjectPagesTest : public PageTest {
 protected:
  // Presses OK; answers whether the sheet stayed open (it is then cancelled).
  bool OkKeepsOpen(CXVPropertySheet& sheet, QDialog& d) {
    // The click runs the stores before it returns, so the dialog's visibility right afterwards
    // tells whether one of them refused.
    ButtonOf(sheet, IDOK).Click();
    const bool open = d.isVisible();
    // A sheet that stayed open has to be cancelled, or the modal run would not end.
    if (open) ButtonOf(sheet, IDCANCEL).Click();
    return open;
  }
};

// Gives the BST_ value of the button. BST_UNCHECKED is 0, so a sum over several buttons is 0
// exactly when none of them is checked.
int Checked(CWnd& page, int id) { return ButtonOf(page, id).GetCheck(); }

using StatusWrapper = Fake<FakeName, FakeStatus, FakeDates>;

}  // namespace

TEST_F(ObjectPagesTest, StatusPageRefusesAMissingFreeTextOrABadDateOnItsField) {
  struct Case {
    const char* what;
    int other;  // 1: Other chosen with an empty text
    // Dates the fake wrapper is told to refuse. Each one is the date its field opens with, so OK
    // fails without anything being typed.
    std::vector<std::string> invalid;
    pm::uiresources::StringId message;
    UINT icon;
    int focused;
  };
  // Each case breaks a single rule, so one message is expected, with the focus on the field to
  // blame. The creation date's message carries no icon, the other two an exclamation mark.
  const Case cases[] = {
      {"free text",
       1,
       {},
       pm::uiresources::kStrPleaseEnterStatusDescription,
       MB_ICONEXCLAMATION,
       Page::IDC_OTHER_TEXT},
      {"creation",
       0,
       {"01/02/2020"},
       pm::uiresources::kStrYouMustSpecifyValidDateCheckYourCreation,
       0,
       Page::IDC_CREATION},
      {"revision",
       0,
       {"03/04/2021"},
       pm::uiresources::kStrYouMustSpecifyValidDateCheckYourUser,
       MB_ICONEXCLAMATION,
       Page::IDC_REVISION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scripted box for each case, so the count of one call below covers that case alone.
    pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
    box->Answer(IDOK);
    StatusWrapper wrapper;
    wrapper.invalid = c.invalid;
    Page page(16109);
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    bool open = false, focused = false;
    RunSheet(sheet, 0, [&](QDialog& d) {
      if (c.other) ButtonOf(page, Page::IDC_OTHER).Click();
      if (c.other) GrabToPng(d, "status_page_505.png");
      ButtonOf(sheet, IDOK).Click();
      open = d.isVisible();
      // The focus is read while the sheet is still open, before Cancel closes it.
      focused = ::GetFocus() == page.GetDlgItem(c.focused)->m_hWnd;
      ButtonOf(sheet, IDCANCEL).Click();
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(focused);
    ASSERT_EQ(box->Calls().size(), 1u);
    const auto& call = box->Calls().back();
    EXPECT_EQ(call.text, LoadMsgStr(c.message));
    EXPECT_EQ(call.type & MB_ICONMASK, c.icon);
    // Nothing may be written when any field is bad. With a bad revision date the valid creation
    // date must not be logged either, so all checks have to come before the first store.
    EXPECT_EQ(TakeLog(), Log{});
  }
}

TEST_F(ObjectPagesTest, StatusPageStoresTheTypedFreeTextAndTheUserDatesOnly) {
  StatusWrapper wrapper;
  Page page(16109);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string prompt, system;
  int recommended = -1;
  RunSheet(sheet, 0, [&](QDialog&) {
    prompt = ShownText(page, Page::IDC_DATE_PROMPT);
    system = ShownText(page, Page::IDC_SYSTEM_DATE);
    recommended = Checked(page, Page::IDC_RECOMMENDED);
    ButtonOf(page, Page::IDC_OTHER).Click();
    // The free text can be typed only after Other is chosen.
    TypeInto(*page.GetDlgItem(Page::IDC_OTHER_TEXT), "Under review");
    Retype(page, Page::IDC_REVISION, "07/08/2023");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(prompt, "Enter dates in the 'MM/DD/YYYY' format:");
  EXPECT_EQ(system, "05/06/2022");
  EXPECT_EQ(recommended, BST_CHECKED);
  // The status entry holds kind, index and text: 2 for free text, 4 for the Other button, then the
  // words typed. The creation date is stored although it was left alone. The system date is shown
  // but not written.
  EXPECT_EQ(TakeLog(),
            (Log{"status:2,4,Under review", "creation:01/02/2020", "revision:07/08/2023"}));
}

TEST_F(ObjectPagesTest, StatusPageDraftAfterOtherEmptiesAndDisablesTheFreeText) {
  StatusWrapper wrapper;
  // Kind 2 with index 4 is a free text status, so the page opens with Other checked and the text
  // enabled.
  wrapper.kind = 2;
  wrapper.index = 4;
  wrapper.text = "Pending";
  Page page(16109);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string before, after;
  bool enabledBefore = false, enabledAfter = true;
  int otherAfter = -1;
  RunSheet(sheet, 0, [&](QDialog&) {
    before = EditOf(page, Page::IDC_OTHER_TEXT).GetText();
    enabledBefore = Enabled(page, Page::IDC_OTHER_TEXT);
    // A standard status has no free text. Choosing one must empty the edit as well as disable it,
    // or "Pending" would be stored along with the draft status.
    ButtonOf(page, Page::IDC_DRAFT).Click();
    after = EditOf(page, Page::IDC_OTHER_TEXT).GetText();
    enabledAfter = Enabled(page, Page::IDC_OTHER_TEXT);
    otherAfter = Checked(page, Page::IDC_OTHER);
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(before, "Pending");
  EXPECT_TRUE(enabledBefore);
  EXPECT_EQ(after, "");
  EXPECT_FALSE(enabledAfter);
  EXPECT_EQ(otherAfter, BST_UNCHECKED);
  // Kind 1 with index 1 is Draft, and the part for the text is empty. The status is written before
  // the dates, so it is the first entry.
  EXPECT_EQ(TakeLog().front(), "status:1,1,");
}

TEST_F(ObjectPagesTest, StatusPageWithoutStatusChecksNothingAndStoresNoneUntilOneIsPicked) {
  struct Case {
    bool pick;
    Log log;
  };
  for (const Case& c :
       {Case{false, {"creation:01/02/2020", "revision:12/12/2024"}},
        Case{true, {"status:1,0,", "creation:01/02/2020", "revision:12/12/2024"}}}) {
    SCOPED_TRACE(c.pick);
    // The log is shared by all the fakes, so each case starts it empty.
    CallLog().clear();
    StatusWrapper wrapper;
    // Kind 0 with index -1 stands for no status at all, so no button may be checked when the page
    // opens.
    wrapper.kind = 0;
    wrapper.index = -1;
    Page page(16109);
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    int checked = 0;
    bool open = true;
    RunSheet(sheet, 0, [&](QDialog& d) {
      // Relies on the status buttons having consecutive ids from Working to Other.
      for (int id = Page::IDC_WORKING; id <= Page::IDC_OTHER; ++id) checked += Checked(page, id);
      if (c.pick) ButtonOf(page, Page::IDC_WORKING).Click();
      // Gives the page a change to store even when no status is picked. The case without a pick
      // can then show that the dates are written and the status is not.
      Retype(page, Page::IDC_REVISION, "12/12/2024");
      open = OkKeepsOpen(sheet, d);
    });
    EXPECT_EQ(checked, 0);
    EXPECT_FALSE(open);
    EXPECT_EQ(TakeLog(), c.log);
  }
}

// A status the user leaves as it was is not written again when another
// field of the sheet is changed; one picked anew is.
TEST_F(ObjectPagesTest, StatusPageStoresTheStatusOnlyWhenTheUserChangesIt) {
  struct Case {
    const char* what;
    int kind, index;
    const char* text;
    int click;  // a button clicked, 0 for none
    Log log;
  };
  // The first two cases leave a standard and a free text status alone and expect just the dates.
  // The third clicks Draft, so a status entry comes first.
  for (const Case& c : {
           Case{"standard left", 1, 0, "", 0, {"creation:01/02/2020", "revision:12/12/2024"}},
           Case{"free text left",
                2,
                4,
                "Pending",
                0,
                {"creation:01/02/2020", "revision:12/12/2024"}},
           Case{"another standard",
                1,
                0,
                "",
                Page::IDC_DRAFT,
                {"status:1,1,", "creation:01/02/2020", "revision:12/12/2024"}},
       }) {
    SCOPED_TRACE(c.what);
    CallLog().clear();
    StatusWrapper wrapper;
    wrapper.kind = c.kind;
    wrapper.index = c.index;
    wrapper.text = c.text;
    Page page(16109);
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    RunSheet(sheet, 0, [&](QDialog&) {
      if (c.click != 0) ButtonOf(page, c.click).Click();
      // The change of date makes the sheet store in every case, so a missing status entry is the
      // page's decision and not the result of an unchanged page.
      Retype(page, Page::IDC_REVISION, "12/12/2024");
      ButtonOf(sheet, IDOK).Click();
    });
    EXPECT_EQ(TakeLog(), c.log);
  }
}

TEST_F(ObjectPagesTest, StatusPageWithoutDatesShowsOnlyTheStatus) {
  // This wrapper offers the status but no dates, so the page has to hide every date control and
  // still store the status.
  Fake<FakeStatus> wrapper;
  Page page(16109);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  int shownDates = 0;
  bool statusShown = false;
  RunSheet(sheet, 0, [&](QDialog&) {
    // The date controls have consecutive ids from the prompt to the system date, so one loop
    // covers them all.
    for (int id = Page::IDC_DATE_PROMPT; id <= Page::IDC_SYSTEM_DATE; ++id) {
      shownDates += Visible(page, id) ? 1 : 0;
    }
    statusShown = Visible(page, Page::IDC_WORKING) && Visible(page, Page::IDC_OTHER_TEXT);
    // Publication is the standard status with index 3, hence "status:1,3," and no date entries
    // after it.
    ButtonOf(page, Page::IDC_PUBLICATION).Click();
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(shownDates, 0);
  EXPECT_TRUE(statusShown);
  EXPECT_EQ(TakeLog(), (Log{"status:1,3,"}));
}

TEST_F(ObjectPagesTest, TextBlockPageKeepsEachKindsTextAndStoresLoadedKindThenCurrent) {
  using TB = CXVTextBlockPropPage;
  Fake<FakeTextBlock> wrapper;
  TB page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string onPurpose, backOnNormal;
  RunSheet(sheet, 0, [&](QDialog& d) {
    GrabToPng(d, "text_block_page_524.png");
    // Typed while Normal is the current kind. The page must keep it through the switch to Purpose
    // and back, since nothing is written before OK.
    Retype(page, TB::IDC_TEXT, "First");
    ButtonOf(page, TB::IDC_PURPOSE).Click();
    onPurpose = EditOf(page, TB::IDC_TEXT).GetText();
    Retype(page, TB::IDC_TEXT, "Why");
    ButtonOf(page, TB::IDC_NORMAL).Click();
    backOnNormal = EditOf(page, TB::IDC_TEXT).GetText();
    // Purpose is current again when OK is pressed. The store writes the kind that was loaded,
    // "normal:First", and then the current one, "purpose:Why", so neither edit is lost.
    ButtonOf(page, TB::IDC_PURPOSE).Click();
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(onPurpose, "Purpose text");
  EXPECT_EQ(backOnNormal, "First");
  EXPECT_EQ(TakeLog(), (Log{"normal:First", "purpose:Why"}));
}

TEST_F(ObjectPagesTest, TextBlockPageOpensByKindAndIsStoredOnOkWithoutAChange) {
  using TB = CXVTextBlockPropPage;
  struct Case {
    int kind, pageType;
    int checked;
    bool buttonsShown;
    const char* shown;
    Log log;
  };
  // Kinds 1 and 2 open on their own button. The loaded and the current kind are then the same, and
  // its text is written twice. Kind 7 has no button, so the page falls back to Normal and writes
  // that text once. Page type 2 hides the buttons.
  for (const Case& c : {Case{1,
                             2,
                             TB::IDC_VIEWPOINT,
                             false,
                             "Viewpoint text",
                             {"viewpoint:Viewpoint text", "viewpoint:Viewpoint text"}},
                        Case{7, 0, TB::IDC_NORMAL, true, "Normal text", {"normal:Normal text"}},
                        Case{2,
                             0,
                             TB::IDC_PURPOSE,
                             true,
                             "Purpose text",
                             {"purpose:Purpose text", "purpose:Purpose text"}}}) {
    SCOPED_TRACE(c.kind);
    CallLog().clear();
    Fake<FakeTextBlock> wrapper;
    wrapper.kind = c.kind;
    wrapper.pageType = c.pageType;
    TB page;
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    int checked = -1;
    bool shown = false;
    std::string text;
    RunSheet(sheet, 0, [&](QDialog&) {
      checked = Checked(page, c.checked);
      shown = Visible(page, TB::IDC_NORMAL) && Visible(page, TB::IDC_PURPOSE) &&
              Visible(page, TB::IDC_VIEWPOINT);
      text = EditOf(page, TB::IDC_TEXT).GetText();
      // No field was touched. The log still has entries, so this page is stored on OK without a
      // change by the user.
      ButtonOf(sheet, IDOK).Click();
    });
    EXPECT_EQ(checked, BST_CHECKED);
    EXPECT_EQ(shown, c.buttonsShown);
    EXPECT_EQ(text, c.shown);
    EXPECT_EQ(TakeLog(), c.log);
  }
}

TEST_F(ObjectPagesTest, KitPageGreysAFixedNodeNumberAndHidesAMissingScenario) {
  using K = CXVDiagramKitPropPage;
  Fake<FakeName, FakeCNumber, FakeUsedAt, FakePageNumber, FakeNodeNumber, FakeScenario> wrapper;
  // A node number that exists but may not be edited stays visible. The edit and its label are
  // disabled, and the store leaves it out.
  wrapper.FakeNodeNumber::editable = FALSE;
  // The wrapper has the scenario interface but answers that there is no scenario, which hides both
  // the edit and its label.
  wrapper.has = FALSE;  // no scenario
  K page(16409);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  bool nodeShown = false, nodeEnabled = true, labelEnabled = true, scenarioShown = true;
  std::string node;
  RunSheet(sheet, 0, [&](QDialog& d) {
    GrabToPng(d, "kit_page_521.png");
    nodeShown = Visible(page, K::IDC_NODE_NUMBER);
    nodeEnabled = Enabled(page, K::IDC_NODE_NUMBER);
    labelEnabled = Enabled(page, K::IDC_NODE_LABEL);
    scenarioShown = Visible(page, K::IDC_SCENARIO) || Visible(page, K::IDC_SCENARIO_LABEL);
    node = EditOf(page, K::IDC_NODE_NUMBER).GetText();
    // One field is changed, yet the C-number, the used-at text and the page number are all
    // written. The fixed node number and the absent scenario are not.
    Retype(page, K::IDC_CNUMBER, "C-13");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_TRUE(nodeShown);
  EXPECT_FALSE(nodeEnabled);
  EXPECT_FALSE(labelEnabled);
  EXPECT_FALSE(scenarioShown);
  EXPECT_EQ(node, "A1");
  EXPECT_EQ(TakeLog(), (Log{"cnumber:C-13", "usedat:A0", "pagenumber:7"}));
}

TEST_F(ObjectPagesTest, KitPageWithoutNodeNumberShowsItEmptyAndStoresNothingForIt) {
  using K = CXVDiagramKitPropPage;
  // Only the C-number interface is offered, so every other field must open without a value and
  // stay out of the store.
  Fake<FakeCNumber> wrapper;
  K page(16409);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string node;
  RunSheet(sheet, 0, [&](QDialog&) {
    node = EditOf(page, K::IDC_NODE_NUMBER).GetText();
    Retype(page, K::IDC_CNUMBER, "C-2");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(node, "");
  EXPECT_EQ(TakeLog(), (Log{"cnumber:C-2"}));
}

// The store used to answer only the last setter, so a refused C-number
// behind an accepted scenario closed the sheet as if all was stored.
TEST_F(ObjectPagesTest, KitPageStoreMakesEveryCallAndFailsWhenAnyIsRefused) {
  using K = CXVDiagramKitPropPage;
  // Rounds 0 to 4 let one setter refuse each, and the last round lets all of them accept.
  for (int refused = 0; refused < 6; ++refused) {  // 5: none refused
    SCOPED_TRACE(refused);
    CallLog().clear();
    Fake<FakeCNumber, FakeUsedAt, FakePageNumber, FakeNodeNumber, FakeScenario> wrapper;
    // Each fake has a flag named answer of its own, so the names must be qualified. The array
    // keeps the order of the log entries below.
    BOOL* answers[] = {&wrapper.FakeCNumber::answer, &wrapper.FakeUsedAt::answer,
                       &wrapper.FakePageNumber::answer, &wrapper.FakeNodeNumber::answer,
                       &wrapper.FakeScenario::answer};
    if (refused < 5) *answers[refused] = FALSE;
    K page(16409);
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    bool open = false;
    RunSheet(sheet, 0, [&](QDialog& d) {
      // The mark is added to "Rush order", which gives the page a change to store and shows up in
      // the scenario entry.
      TypeInto(*page.GetDlgItem(K::IDC_SCENARIO), "!");
      open = OkKeepsOpen(sheet, d);
    });
    EXPECT_EQ(open, refused < 5);
    // The same five entries are expected in every round. A store that stopped at the first refusal
    // would log just one entry when the C-number is refused.
    EXPECT_EQ(TakeLog(), (Log{"cnumber:C-12", "usedat:A0", "pagenumber:7", "nodenumber:A1",
                              "scenario:Rush order!"}));
  }
}

TEST_F(ObjectPagesTest, NodeNamePageGivesANewTreeTheFirstActivitysName) {
  using N = CXVNodeNamePropPage;
  Fake<FakeNodeTree> wrapper;
  // An empty name marks a new tree, which makes the page supply one from the list.
  wrapper.name = "";
  // The carriage return inside the first name has to go when the name is taken over: "Take\r
  // Orders" becomes "Take Orders".
  wrapper.list.items = {{"Take\r Orders", 7}, {"Ship", 9}};
  N page(16410);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string name;
  bool modified = false;
  int selected = -1, lower = 0, upper = 0;
  RunSheet(sheet, 0, [&](QDialog& d) {
    GrabToPng(d, "node_name_page_547.png");
    name = EditOf(page, N::IDC_NAME).GetText();
    // Supplying the name counts as a change, so OK stores the new tree even if the user types
    // nothing.
    modified = page.IsModified() != FALSE;
    selected = page.Activities().GetCurSel();
    static_cast<CSpinButtonCtrl*>(page.GetDlgItem(N::IDC_LEVELS_SPIN))->GetRange(lower, upper);
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(name, "Take Orders");
  EXPECT_TRUE(modified);
  EXPECT_EQ(selected, 0);
  // The spin steps between 2 and 99. Larger numbers have to be typed: another test stores 9999.
  EXPECT_EQ(lower, 2);
  EXPECT_EQ(upper, 99);
  // The activity is accepted with its name and key first. The store then writes the root by its
  // key 7, not by its place in the list, followed by the name and the levels.
  EXPECT_EQ(TakeLog(), (Log{"accept:Take Orders,7", "root:7", "name:Take Orders", "levels:4"}));
}

// Another top level activity chosen by key: a name the user typed stays
// and is stored; a name the page gave follows the activity.
TEST_F(ObjectPagesTest, NodeNamePageKeepsATypedNameWhenTheActivityChanges) {
  using N = CXVNodeNamePropPage;
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{"My Tree", "My Tree"}, Case{"", "Ship"}}) {
    SCOPED_TRACE(c.typed);
    CallLog().clear();
    Fake<FakeNodeTree> wrapper;
    wrapper.name = "";
    wrapper.list.items = {{"Take Orders", 7}, {"Ship", 9}};
    N page(16410);
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    std::string shown;
    int selected = -1;
    RunSheet(sheet, 0, [&](QDialog&) {
      // An empty entry in the table means that nothing is typed, so the name is still the one the
      // page supplied from "Take Orders".
      if (*c.typed != '\0') Retype(page, N::IDC_NAME, c.typed);
      QWidget* activities = page.Activities().GetWidget();
      activities->setFocus();
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
      // The key event goes straight to the list widget. Down moves the selection from the first
      // activity to the second, as a user without a mouse would.
      QApplication::sendEvent(activities, &down);
      shown = EditOf(page, N::IDC_NAME).GetText();
      selected = page.Activities().GetCurSel();
      ButtonOf(sheet, IDOK).Click();
    });
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(shown, c.shown);
    const Log log = TakeLog();
    // Only these two entries are looked for, because the log also holds the other calls made on
    // opening and storing.
    EXPECT_NE(std::find(log.begin(), log.end(), "accept:Ship,9"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), std::string("name:") + c.shown), log.end());
  }
}

TEST_F(ObjectPagesTest, NodeNamePageRefusedLevelsBringTheOldNumberBack) {
  using N = CXVNodeNamePropPage;
  struct Case {
    const char* typed;
    bool refused;
  };
  // 1 lies just below the lowest level count of 2, 10000 just above the highest of 9999, and 9999
  // is still accepted.
  for (const Case& c : {Case{"1", true}, Case{"10000", true}, Case{"9999", false}}) {
    SCOPED_TRACE(c.typed);
    CallLog().clear();
    Fake<FakeNodeTree> wrapper;
    wrapper.list.items = {{"Take Orders", 7}, {"Ship", 9}};
    N page(16410);
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    bool open = false;
    std::string shown;
    RunSheet(sheet, 0, [&](QDialog& d) {
      Retype(page, N::IDC_LEVELS, c.typed);
      ButtonOf(sheet, IDOK).Click();
      open = d.isVisible();
      // Read while a refused sheet is still open. The edit must already be back at the old number
      // 4 and not show the refused one.
      shown = EditOf(page, N::IDC_LEVELS).GetText();
      if (open) ButtonOf(sheet, IDCANCEL).Click();
    });
    // The typed number reaches the wrapper's check exactly once, whether it is refused or not.
    EXPECT_EQ(wrapper.validated, std::vector<int>{std::stoi(c.typed)});
    EXPECT_EQ(open, c.refused);
    EXPECT_EQ(shown, c.refused ? "4" : c.typed);
    if (!c.refused) {
      // The root and the name were not touched and are stored along with the new level count.
      EXPECT_EQ(TakeLog(), (Log{"root:9", "name:Sales Tree", "levels:9999"}));
    }
  }
}

TEST_F(ObjectPagesTest, NodeNamePageOnTheNodeTreeWrapperNamesTheLevelRangeWhenRefusing) {
  using N = CXVNodeNamePropPage;
  XVNodeTreeWrapper wrapper(nullptr, 13077, nullptr, nullptr, nullptr);
  // Taken before the sheet runs, so the test compares with the wrapper's own start value and does
  // not assume a number.
  const std::string before = std::to_string(wrapper.GetLevelCount());
  N page(16410);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  // This wrapper shows a message of its own when it refuses, so an answer must be waiting before
  // OK is clicked.
  box->Answer(IDOK);
  bool open = false;
  std::string shown;
  RunSheet(sheet, 0, [&](QDialog& d) {
    Retype(page, N::IDC_LEVELS, "10000");
    ButtonOf(sheet, IDOK).Click();
    shown = EditOf(page, N::IDC_LEVELS).GetText();
    open = d.isVisible();
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(shown, before);
  ASSERT_EQ(box->Calls().size(), 1u);
  // The message gives both limits, so the user can correct the number without guessing.
  EXPECT_EQ(box->Calls().front().text, "Please enter a number between 2 and 9999");
}

TEST_F(ObjectPagesTest, NodeNamePageWithoutActivitiesNeverValidates) {
  using N = CXVNodeNamePropPage;
  // The list of activities is left empty. There is no root to choose, so OK must keep the sheet
  // open and write nothing, not even the changed name.
  Fake<FakeNodeTree> wrapper;
  N page(16410);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  bool open = false;
  RunSheet(sheet, 0, [&](QDialog& d) {
    Retype(page, N::IDC_NAME, "Renamed");
    open = OkKeepsOpen(sheet, d);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(ObjectPagesTest, NodeStylePageLeavesAnUnknownBoxSizeUncheckedAndStoresIt) {
  using S = CXVNodeStylePropPage;
  Fake<FakeName, FakeNodeStyle> wrapper;
  S page(16411);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  int sizes = 0, orthogonal = -1, bullet = -1;
  bool modified = true;
  RunSheet(sheet, 0, [&](QDialog& d) {
    GrabToPng(d, "node_style_page_548.png");
    for (int id : {S::IDC_FIT_EACH, S::IDC_SIZE_PER_ROW, S::IDC_ONE_SIZE}) {
      // Adds up the states of the three size buttons. The loaded size matches none of them, so the
      // sum has to be 0.
      sizes += Checked(page, id);
    }
    orthogonal = Checked(page, S::IDC_ORTHOGONAL);
    bullet = Checked(page, S::IDC_BULLET_LAST);
    // Read before the click below. Opening with a size that has no button must not count as a
    // change.
    modified = page.IsModified() != FALSE;
    ButtonOf(page, S::IDC_INCLUDE_KIT).Click();
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(sizes, 0);
  EXPECT_EQ(orthogonal, BST_CHECKED);
  EXPECT_EQ(bullet, BST_CHECKED);
  EXPECT_FALSE(modified);
  // The unknown size goes back as the 255 it was loaded with, because no size button was clicked
  // to replace it. The click on the kit box shows up as "kit:1".
  EXPECT_EQ(TakeLog(), (Log{"bullet:1", "numbers:0", "boxes:1", "kit:1", "title:1", "boxsize:255",
                            "lines:1"}));
}

TEST_F(ObjectPagesTest, JunctionPageChecksTheStoredTypeAndStoresItBack) {
  using J = CXVJunctionTypePropPage;
  struct Case {
    int type;
    int button;  // 0: none
    Log log;
  };
  // Types 8 and 5 each have a button and types 3 and 10 have none, so a type without a button must
  // leave all five unchecked.
  for (const Case& c :
       {Case{8, J::IDC_SYNC_OR, {"junction:8"}}, Case{5, J::IDC_ASYNC_AND, {"junction:5"}},
        Case{3, 0, {}}, Case{10, 0, {}}}) {
    SCOPED_TRACE(c.type);
    CallLog().clear();
    Fake<FakeName, FakeJunction> wrapper;
    wrapper.type = c.type;
    J page;
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    std::vector<int> checked;
    bool modified = false;
    RunSheet(sheet, 0, [&](QDialog& d) {
      if (c.type == 8) GrabToPng(d, "junction_page_554.png");
      for (int id :
           {J::IDC_ASYNC_AND, J::IDC_ASYNC_OR, J::IDC_XOR, J::IDC_SYNC_AND, J::IDC_SYNC_OR}) {
        if (Checked(page, id) == BST_CHECKED) checked.push_back(id);
      }
      modified = page.IsModified() != FALSE;
      ButtonOf(sheet, IDOK).Click();
    });
    EXPECT_EQ(checked, c.button ? std::vector<int>{c.button} : std::vector<int>{});
    // Checking the button of a stored type marks the page as modified, so OK writes the type back.
    // Without a matching button the page stays unmodified and the log stays empty, which keeps the
    // stored type as it is.
    EXPECT_EQ(modified, c.button != 0);
    EXPECT_EQ(TakeLog(), c.log);
  }
}

TEST_F(ObjectPagesTest, JunctionPageClickChoosesTheButtonsType) {
  using J = CXVJunctionTypePropPage;
  Fake<FakeJunction> wrapper;
  wrapper.type = 0;
  J page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  RunSheet(sheet, 0, [&](QDialog&) {
    ButtonOf(page, J::IDC_XOR).Click();
    // The second click replaces the first choice. Nothing is written until OK, so the log has one
    // entry, with the type of the last button.
    ButtonOf(page, J::IDC_SYNC_AND).Click();
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(TakeLog(), (Log{"junction:6"}));
}
