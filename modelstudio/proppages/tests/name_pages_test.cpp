// The three name pages on sheets over fake wrappers, driven with real key
// presses, clicks and spin steps; each page is grabbed to a PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/arrow_name_page.h"
#include "modelstudio/proppages/base/tests/vector_name_list.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/name_with_list_page.h"
#include "modelstudio/proppages/referent_name_page.h"
#include "modelstudio/proppages/tests/page_test_support.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/name_list_iter.h"

using namespace pm::platform::ui;

namespace {

using pm::test::VectorIter;

// Name, list, author, reference number and referent kind of a fake object.
class FakeWrapper : public XVBaseWrapper,
                    public XVBaseArrowNameProp,
                    public XVBaseNameListProp,
                    public XVBaseAuthorProp,
                    public XVBaseRfrnceNmbrProp,
                    public XVBaseReferentProp {
 public:
  std::string name = "Box";
  std::string author;
  int number = 4;
  std::set<int> unusable;
  VectorIter list;
  // The arrow name test sets this to 0, which disables the page's replace-all box.
  int renameScope = 1;
  // The answer that AcceptListName gives after counting the call. The default refuses the chosen
  // name.
  BOOL acceptAnswer = FALSE;
  int accepted = 0, setNames = 0, kind = 4;
  BOOL canArrow = TRUE, canEntity = TRUE;
  std::string storedArrowName;
  // Neither TRUE nor FALSE, so a check for FALSE also proves that SetArrowName was called.
  BOOL storedReplaceAll = -1;

  void UpdateDisplay() override {}
  void GetName(std::string& out) override { out = name; }
  BOOL SetName(std::string n) override {
    ++setNames;
    name = n;
    return TRUE;
  }
  BOOL SetArrowName(std::string n, BOOL all) override {
    storedArrowName = n;
    storedReplaceAll = all;
    return TRUE;
  }
  int GetRenameScope() override { return renameScope; }
  BOOL ValidateArrowName(std::string, int&, pm::propframework::PropertySheet*) override {
    return TRUE;
  }
  // Hands out the wrapper's own list. It stays with the wrapper, so the items can be filled in
  // before the sheet runs, and the pointer is good for as long as the wrapper lives.
  XVBaseNameListIter* GetNameList() override { return &list; }
  BOOL AcceptListName(std::string, int) override {
    ++accepted;
    return acceptAnswer;
  }
  void GetAuthor(std::string& out) override { out = author; }
  BOOL SetAuthor(std::string a) override {
    author = a;
    return TRUE;
  }
  void GetReferenceNumber(int& out) override { out = number; }
  BOOL SetReferenceNumber(int n) override {
    number = n;
    return TRUE;
  }
  // Gives the current number back without looking at the unusable ones. Skipping a number
  // therefore depends on IsNumberAvailable below.
  void FindNextFreeNumber(int& n) override { n = number; }
  BOOL IsNumberAvailable(int n) override { return unusable.count(n) == 0; }
  void GetReferentKind(int& out) override { out = kind; }
  BOOL SetReferentKind(int k) override {
    kind = k;
    return TRUE;
  }
  BOOL HasArrows() override { return canArrow; }
  BOOL HasEntities() override { return canEntity; }
};

// A page that counts how often the sheet reloads it.
class CountingPage : public CXVBasePropertyPage {
 public:
  CountingPage() : CXVBasePropertyPage(0, 503) {}
  int loads = 0;
  // Just counts, so a test can measure how many times a choice on one page makes the sheet reload
  // the others.
  void LoadObject(XVBaseWrapper*) override { ++loads; }
  // Agrees without writing anything, so this page does not keep the sheet open on OK.
  BOOL StoreObject(XVBaseWrapper*, CXVPropertySheet*) override { return TRUE; }
};

using pm::test::ButtonOf;
using pm::test::TypeInto;

class NamePagesTest : public pm::test::ShellModelTest {
 protected:
  // Members are built in the order they are declared, so app_ exists before the resource handle is
  // taken, and the handle is released before app_ goes.
  NamePagesTest() : resources_(GetRC_Handle()) {}
  void TearDown() override { ResetCommonDialogs(); }
  void Grab(QDialog& d, const char* file) {
    const QImage image = d.grab().toImage();
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    // A directory from the environment gets a slash added. The test framework's temporary
    // directory already ends in one.
    const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + file;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  }
  int Run(CXVPropertySheet& sheet, std::function<void(QDialog&)> driver) {
    // The driver goes in first because RunModal blocks until the sheet closes. Every driver
    // therefore has to end with a click that closes the sheet.
    SetDialogDriver(std::move(driver));
    return sheet.RunModal(0);
  }
  CWinApp app_{"Name Pages Test"};
  pm::platform::ScopedResourceHandle resources_;
  FakeWrapper wrapper;
};

}  // namespace

TEST_F(NamePagesTest, TypedReferenceNumbersNeverPassTheLargestNumber) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The first number is one above the largest 32-bit int and the second has too many digits for
  // one, so both stop at 2147483647. The third fits and stays as typed.
  for (const Case& c : {Case{"2147483648", "2147483647"}, Case{"12345678901", "2147483647"},
                        Case{"999999999", "999999999"}}) {
    SCOPED_TRACE(c.typed);
    CXVNameWithListPropPage page;
    page.SetListLabel(pm::uiresources::kStrUnusedActivityNames);
    CXVPropertySheet sheet(&wrapper, 14127, 34000);
    sheet.AddObjectPage(&page);
    std::string shown;
    Run(sheet, [&](QDialog& d) {
      CWnd& edit = *page.GetDlgItem(CXVNameWithListPropPage::IDC_REF_NUMBER);
      static_cast<CEdit&>(edit).SetSel(0, -1);  // typing replaces the number
      TypeInto(edit, c.typed);
      shown = static_cast<CEdit&>(edit).GetText();
      if (std::string(c.typed) == "2147483648") Grab(d, "name_page_501.png");
      // Cancel leaves the number in the shared wrapper alone, so every case opens with the same
      // start value.
      ButtonOf(sheet, IDCANCEL).Click();
    });
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(NamePagesTest, SpinStepsSkipUnusableNumbersAndStopAtOne) {
  // The object starts at 4. One step up meets 5 and 6, both unusable, and ends on 7.
  wrapper.unusable = {5, 6};
  CXVNameWithListPropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string afterUp, afterDown;
  bool modifiedAfterUp = false;
  Run(sheet, [&](QDialog&) {
    auto& spin =
        *static_cast<CSpinButtonCtrl*>(page.GetDlgItem(CXVNameWithListPropPage::IDC_REF_SPIN));
    auto& edit = *static_cast<CEdit*>(page.GetDlgItem(CXVNameWithListPropPage::IDC_REF_NUMBER));
    spin.Step(+1);
    afterUp = edit.GetText();
    // Read before the text is set below, so the flag shows the effect of the spin step alone.
    modifiedAfterUp = page.IsModified() != FALSE;
    // 1 is the lowest number, so a step down from it must leave the edit as it is.
    edit.SetText("1");
    spin.Step(-1);
    afterDown = edit.GetText();
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_EQ(afterUp, "7");
  EXPECT_TRUE(modifiedAfterUp);
  EXPECT_EQ(afterDown, "1");
}

TEST_F(NamePagesTest, ObjectListedUnderItsUntitledTextOpensWithAnEmptyName) {
  // The object's name equals the text it is listed under, which marks it as untitled. The name
  // edit must open empty and not offer that text as a real name, while the list keeps both
  // entries.
  wrapper.name = "Untitled Object 3";
  wrapper.list.items = {{"Ship", 1}, {"Untitled Object 3", 3}};
  CXVNameWithListPropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string name;
  int listed = 0;
  Run(sheet, [&](QDialog&) {
    name = static_cast<CEdit*>(page.GetDlgItem(CXVNameWithListPropPage::IDC_NAME))->GetText();
    listed = page.NameList().GetCount();
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_EQ(name, "");
  EXPECT_EQ(listed, 2);
}

TEST_F(NamePagesTest, ArrowNamePageTreeChoicesReplaceAllAndTrailingBlanks) {
  sModel* m = NewModel();
  for (const char* n : {"Orders", "Supply"}) {
    const int i = new_icom(m);
    m->icoms[i].name = pm::procdata::DupText(n);
  }
  // Left without a name. Its text in the tree is not known here, so it is found further down by
  // its item data, which holds the index.
  const int unnamed = new_icom(m);
  wrapper.name = "Orders";
  // A scope of 0 gives replace-all nothing to work on. The box must be disabled and unchecked, and
  // FALSE must be what the store passes on.
  wrapper.renameScope = 0;
  wrapper.acceptAnswer = TRUE;
  CXVArrowNamePropPage page;
  page.SetLabelText(pm::uiresources::kStrArrowName2);
  CountingPage other;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  sheet.AddObjectPage(&other);
  bool replaceEnabled = true;
  int replaceChecked = -1, acceptedAfterUntitled = -1, loadsAfterTwice = -1;
  std::string nameAfterUntitled;
  Run(sheet, [&](QDialog& d) {
    sheet.SetActivePage(1);  // the other page is shown, so reloads reach it
    sheet.SetActivePage(0);
    auto* box = static_cast<CButton*>(page.GetDlgItem(CXVArrowNamePropPage::IDC_REPLACE_ALL));
    replaceEnabled = box->IsWindowEnabled() != FALSE;
    replaceChecked = box->GetCheck();
    CXVArrowNameTree& tree = page.NameTree();
    auto click = [&](int item) {
      // The selection is dropped first, so a second click on the same item counts as a new choice.
      tree.SetSelection(-1);
      RECT r{};
      ASSERT_TRUE(tree.GetItemRect(item, &r));
      // Presses a little inside the item's left edge at half its height, then releases at the same
      // point, which makes a full click.
      tree.Input()->MouseDown(POINT{r.left + 4, (r.top + r.bottom) / 2}, TreeInput::Button::kLeft);
      tree.Input()->MouseUp(POINT{r.left + 4, (r.top + r.bottom) / 2}, TreeInput::Button::kLeft);
    };
    int untitledItem = -1, supplyItem = -1;
    for (int i = 0; i < tree.GetCount(); ++i) {
      if (tree.GetItemData(i) == unnamed) untitledItem = i;
      if (tree.GetItemText(i) == "Supply") supplyItem = i;
    }
    // The clicks need valid indexes, so the driver stops here if either item was not found.
    ASSERT_GE(untitledItem, 0);
    ASSERT_GE(supplyItem, 0);
    click(untitledItem);
    // Choosing the untitled item must not reach AcceptListName, and the edit must keep "Orders".
    // Both are read before the next clicks change them.
    acceptedAfterUntitled = wrapper.accepted;
    nameAfterUntitled =
        static_cast<CEdit*>(page.GetDlgItem(CXVArrowNamePropPage::IDC_NAME))->GetText();
    const int loadsBefore = other.loads;
    click(supplyItem);
    click(supplyItem);
    // Both clicks on "Supply" ask the wrapper, hence two accepted calls, but the second one
    // changes nothing and must not reload the other page again.
    loadsAfterTwice = other.loads - loadsBefore;
    Grab(d, "arrow_name_page_525.png");
    auto& edit = *static_cast<CEdit*>(page.GetDlgItem(CXVArrowNamePropPage::IDC_NAME));
    edit.SetText("");
    // The two blanks at the end are typed on purpose: the name has to be stored as "Invoices"
    // without them.
    TypeInto(edit, "Invoices  ");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_FALSE(replaceEnabled);
  EXPECT_EQ(replaceChecked, BST_UNCHECKED);
  EXPECT_EQ(acceptedAfterUntitled, 0);
  EXPECT_EQ(nameAfterUntitled, "Orders");
  EXPECT_EQ(wrapper.accepted, 2);
  EXPECT_EQ(loadsAfterTwice, 1);
  EXPECT_EQ(wrapper.storedArrowName, "Invoices");
  EXPECT_EQ(wrapper.storedReplaceAll, FALSE);
}

TEST_F(NamePagesTest, ReferentPageMatchesListedNamesAndShowsTheNameEditByKind) {
  wrapper.name = "Stock";
  wrapper.list.items = {{"Stock", 1}, {"Customer Orders", 2}};
  CXVReferentNamePropPage page;
  page.SetListLabel(pm::uiresources::kStrDataStoreNames);
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  bool shownOnArrow = true, shownOnOther = false, zoomOnArrow = true;
  int selectedAfterOk = -1;
  Run(sheet, [&](QDialog& d) {
    Grab(d, "referent_name_page_555.png");
    static_cast<CButton*>(page.GetDlgItem(CXVReferentNamePropPage::IDC_KIND_ARROW))->Click();
    // The arrow kind hides the name edit and the zoom button. The visibility is read right after
    // the click, before the next kind shows the edit again.
    shownOnArrow = page.GetDlgItem(CXVReferentNamePropPage::IDC_NAME)->IsWindowVisible() != FALSE;
    zoomOnArrow = page.GetDlgItem(CXVReferentNamePropPage::IDC_ZOOM)->IsWindowVisible() != FALSE;
    static_cast<CButton*>(page.GetDlgItem(CXVReferentNamePropPage::IDC_KIND_OTHER))->Click();
    shownOnOther = page.GetDlgItem(CXVReferentNamePropPage::IDC_NAME)->IsWindowVisible() != FALSE;
    auto& edit = *static_cast<CEdit*>(page.GetDlgItem(CXVReferentNamePropPage::IDC_NAME));
    edit.SetText("");
    // Differs from the listed name in case and by a second blank. It still has to match: the item
    // at index 1 gets selected, and the wrapper receives the listed spelling "Customer Orders".
    TypeInto(edit, "customer  orders");
    ButtonOf(sheet, IDOK).Click();
    // The page object is still alive after OK, so its list can be asked for the selection that the
    // store made.
    selectedAfterOk = page.NameList().GetCurSel();
  });
  EXPECT_FALSE(shownOnArrow);
  EXPECT_FALSE(zoomOnArrow);
  EXPECT_TRUE(shownOnOther);
  EXPECT_EQ(selectedAfterOk, 1);
  EXPECT_EQ(wrapper.name, "Customer Orders");
}

TEST_F(NamePagesTest, ReferentStoreWithoutChangesRenamesNothing) {
  wrapper.name = "Stock";
  wrapper.list.items = {{"Stock", 1}};
  CXVReferentNamePropPage page;
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  Run(sheet, [&](QDialog&) {
    // The change flag makes OK run the store. SetName must then be skipped, because the name is
    // the same as the one loaded.
    page.OnDataChanged();  // modified without a change of name
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(wrapper.setNames, 0);
}
