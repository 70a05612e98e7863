// The "General" page of the new-model defaults: the suggested initials and
// the three defaults it stores.
#include "modelstudio/diagramkinds/new_model_general_page.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/model_wrappers.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/hooks.h"
#include "uiresources/uiresources.h"

namespace pm::test {

using namespace pm::platform::ui;
namespace {

using Page = CNewModelGeneralPropPage;

// Runs the page inside a real property sheet over XVNewModelWrapper, since it is the sheet's OK
// that carries the fields into the wrapper. The heap hooks are installed for the life of each test
// and reset in the destructor. As in any modal run, the driver must click a button that closes the
// sheet.
class NewModelPageTest : public ::testing::Test {
 protected:
  NewModelPageTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    pm::procdata::InstallHeapHooks();
  }
  ~NewModelPageTest() override {
    ResetCommonDialogs();
    pm::procdata::ResetHooks();
  }
  // Sets the driver first, because RunModal blocks until the sheet has ended.
  int Run(CXVPropertySheet& sheet, std::function<void(QDialog&)> driver) {
    SetDialogDriver(std::move(driver));
    return sheet.RunModal(0);
  }
  CEdit& Edit(Page& page, int id) { return *static_cast<CEdit*>(page.GetDlgItem(id)); }
  CWinApp app_{"New Model Page Test"};
  platform::ScopedResourceHandle resources_;
};

// One author and initials pair, with the initials expected both in the field and in the stored
// default.
struct InitialsCase {
  const char* name;
  const char* author;
  const char* initials;  // already in the field
  const char* shown;     // in the field after the author field lost the focus
};

TEST_F(NewModelPageTest, LeavingTheAuthorSuggestsInitialsOnlyWhenThereAreNone) {
  const std::vector<InitialsCase> cases = {
      {"three words", "John Quincy Adams", "", "JQA"},
      {"initials there", "John Quincy Adams", "JA", "JA"},
      {"no author", "", "", ""},
  };
  for (const InitialsCase& c : cases) {
    SCOPED_TRACE(c.name);
    XVNewModelWrapper defaults;
    Page page;
    CXVPropertySheet sheet(&defaults, 14133, 30000);
    sheet.AddObjectPage(&page);
    std::string shown;
    Run(sheet, [&](QDialog&) {
      Edit(page, Page::IDC_AUTHOR).SetText(c.author);
      // Both fields are written explicitly, so a case does not depend on what the page loaded. The
      // initials must be in place before the focus notification, as their being empty decides
      // whether a suggestion is made: "" becomes "JQA", while "JA" stays.
      Edit(page, Page::IDC_INITIALS).SetText(c.initials);
      // Sends the notification that a real loss of focus would cause, so the test does not depend
      // on the window system moving the focus.
      Edit(page, Page::IDC_AUTHOR).Notify(EN_KILLFOCUS);
      // Read before OK, to tell the suggestion shown in the field from the value stored
      // afterwards.
      shown = Edit(page, Page::IDC_INITIALS).GetText();
      static_cast<CButton*>(sheet.GetDlgItem(IDOK))->Click();
    });
    EXPECT_EQ(shown, c.shown);
    std::string stored;
    defaults.GetAuthorInitials(stored);
    EXPECT_EQ(stored, c.shown) << "the new models' default";
    defaults.GetAuthorName(stored);
    EXPECT_EQ(stored, c.author);
  }
}

TEST_F(NewModelPageTest, ClearingTheRestrictionsStoresEnforceRulesZero) {
  XVNewModelWrapper defaults;
  // The click below only toggles the box, so the test needs the default to be on; otherwise it
  // would switch the rules on.
  ASSERT_TRUE(defaults.GetEnforceRules()) << "on by default";
  Page page;
  CXVPropertySheet sheet(&defaults, 14133, 30000);
  sheet.AddObjectPage(&page);
  UINT loaded = 0;
  Run(sheet, [&](QDialog&) {
    loaded = page.IsDlgButtonChecked(Page::IDC_RESTRICTIONS);
    static_cast<CButton*>(page.GetDlgItem(Page::IDC_RESTRICTIONS))->Click();
    static_cast<CButton*>(sheet.GetDlgItem(IDOK))->Click();
  });
  EXPECT_EQ(loaded, static_cast<UINT>(BST_CHECKED));
  // A freshly made wrapper reads the value back, which shows that the default is kept outside the
  // wrapper the sheet was editing.
  EXPECT_FALSE(XVNewModelWrapper().GetEnforceRules());
}

}  // namespace
}  // namespace pm::test
