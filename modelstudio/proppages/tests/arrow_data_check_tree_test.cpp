// The Arrow Data Editor with the program's check-box tree in place: the
// entity rows show check pictures, a click on a picture cycles the state,
// and OK saves what the click checked.
#include <gtest/gtest.h>

#include <QDialog>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelstudio/arrows/arrow_data_editor.h"
#include "modelstudio/arrows/arrow_data_tree.h"
#include "modelstudio/arrows/core/tests/arrow_data_fixture.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/gridcells/ck_tree_ctl.h"
#include "modelstudio/propframework/core/arrow_wrappers.h"
#include "modelstudio/proppages/arrow_data_page.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/editing_dialogs_install.h"
#include "modelstudio/proppages/ent_att_editor_dlg.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/treemodel.h"
#include "procdata/core/globals.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

// Runs the arrow data fixture with the program's own dialogs installed, so that the editor gets
// the real check-box tree instead of running without one.
class ArrowDataCheckTreeTest : public ArrowDataTest {
 protected:
  ArrowDataCheckTreeTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    pm::proppages::InstallEditingDialogs();
  }
  ~ArrowDataCheckTreeTest() override {
    // The driver, factory, host and frame commands are global; left in place, they would reach
    // into the tests that run next, and the drivers capture locals of a finished test by
    // reference.
    pm::platform::ui::SetDialogDriver(nullptr);
    pm::arrows::SetArrowCheckTreeFactory(nullptr);
    pm::arrows::SetArrowDataWindowHost(nullptr);
    pm::shell::ResetFrameCommands();
  }
  pm::platform::ScopedResourceHandle resources_;
};

TEST_F(ArrowDataCheckTreeTest, AClickOnAnEntityPictureChecksItAndOkSavesIt) {
  // One entity with an attribute and two arrows on the root diagram. Supply is there so that the
  // final rows can show that only the edited arrow gained the entity.
  const int customer = Ent("Customer");
  Att(customer, "Name");
  const int root = Root(0, -1);
  const int orders = Arrow("Orders");
  const int supply = Arrow("Supply");
  H(0, LinkOn(0, Net(0, supply, root)), 100, 50, 200, EndAt::kBox, EndAt::kPoint);
  V(0, LinkOn(0, Net(0, orders, root)), 200, 100, 300, EndAt::kPoint, EndAt::kBox);
  CXVArrowDataDlg dialog(XVModel(m), "Orders");
  // Neither expectation accepts -1, so a driver that never reached the tree fails the test instead
  // of passing unnoticed.
  int before = -1, after = -1;
  bool picture = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    // The driver is called for whichever dialog opens; only the editor under test is handled.
    if (CWnd::FromOwnWidget(&d) != &dialog) return;
    CSftTree& control = dialog.Tree().Control();
    auto* tree = dynamic_cast<CCkTreeCtl*>(&control);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetItemText(0), "Customer");
    before = tree->GetCheckState(0);
    // The picture's rectangle comes from the layout, which has to be up to date before a click
    // position is computed from it.
    control.RecalcLayout();
    const RECT r = control.Layout()->PictureRect(0);
    const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Goes through the tree's input handling with a press and a release in the middle of the
    // picture, so the hit test is covered as well as the state change.
    control.Input()->MouseDown(at, pm::platform::ui::TreeInput::kLeft);
    control.Input()->MouseUp(at, pm::platform::ui::TreeInput::kLeft);
    after = tree->GetCheckState(0);
    // The state alone could change without the row being redrawn with it, so the picture is
    // compared too.
    picture = tree->GetItemPicture(0) == tree->StatePicture(3);
    pm::test::dialogs::Picture(d, "proppages_arrow_data_check_tree.png");
    static_cast<CButton*>(dialog.GetDlgItem(IDOK))->Click();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 3);
  EXPECT_TRUE(picture);
  // One click takes the state from 0 to 3, and OK turns that into a single row for Orders; Supply
  // gets none.
  EXPECT_EQ(Rows(), (std::vector<AssocRow>{{orders, customer, -1, 0x01}}));
}

// The page in an arrow's sheet loads the wrapper's arrow; Migrate with
// nothing to migrate says so, and the table keeps what its commit stored
// after the sheet is cancelled.
TEST_F(ArrowDataCheckTreeTest, PageMigrateWithNothingToMigrateSaysSo) {
  const int customer = Ent("Customer");
  Att(customer, "Name");
  const int root = Root(0, -1);
  const int supply = Arrow("Supply");
  const int unused = Arrow("Unused");
  const int orders = Arrow("Orders");
  H(0, LinkOn(0, Net(0, supply, root)), 100, 50, 200, EndAt::kBox, EndAt::kPoint);
  H(0, LinkOn(0, Net(0, unused, root)), 100, 400, 200, EndAt::kBox, EndAt::kPoint);
  V(0, LinkOn(0, Net(0, orders, root)), 200, 100, 300, EndAt::kPoint, EndAt::kBox);
  // Orders already has Customer, with the same flags that a check stores, so migrating Customer
  // from Supply has nothing to add.
  Assoc(orders, customer);
  m->assocs[0].aflags = 0x01;
  XVArrowDictionaryWrapper wrapper(m);
  // Supply is neither the first nor the last arrow made, so finding its name on the page shows
  // that the wrapper's arrow was loaded.
  ASSERT_TRUE(wrapper.SetObjectId(supply));
  CXVArrowDataPropPage page{XVModel(m)};
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  AnswerBoxes(1);
  // Counted beforehand, so that the check below sees only the boxes this sheet raises.
  const std::size_t before = Boxes().size();
  int shown = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    // The first call finds 0 and works the sheet. Any later call means that another dialog opened;
    // it is reported and rejected so that the modal loop can end.
    if (shown++) {
      ADD_FAILURE() << "no summary expected: " << d.windowTitle().toStdString();
      d.reject();
      return;
    }
    EXPECT_EQ(page.GetDlgItemText(CXVArrowDataPropPage::IDC_NAME), "Supply");
    page.Tree().SetCheckState(0, 3);  // Customer: checked on an origin
    EXPECT_TRUE(page.IsModified());
    // Migrate commits the check made above before it looks for targets, which is why the Supply
    // row is expected although the sheet is then cancelled.
    static_cast<CButton*>(page.GetDlgItem(CXVArrowDataPropPage::IDC_MIGRATE))->Click();
    sheet.EndDialog(IDCANCEL);
  });
  sheet.DoModal();
  ASSERT_EQ(Boxes().size(), before + 1) << "Orders carries Customer already";
  EXPECT_EQ(Boxes().back().text, "Nothing to Migrate");
  EXPECT_EQ(Rows(),
            (std::vector<AssocRow>{{orders, customer, -1, 0x01}, {supply, customer, -1, 0x01}}));
}

// The page in an arrow's sheet as the user uses it: a click on an entity's
// picture checks it and marks the page changed, Apply stores it and OK
// keeps it.
TEST_F(ArrowDataCheckTreeTest, ACheckOnThePageIsKeptThroughApplyAndOk) {
  const int customer = Ent("Customer");
  Att(customer, "Name");
  const int root = Root(0, -1);
  const int orders = Arrow("Orders");
  V(0, LinkOn(0, Net(0, orders, root)), 200, 100, 300, EndAt::kPoint, EndAt::kBox);
  XVArrowDictionaryWrapper wrapper(m);
  ASSERT_TRUE(wrapper.SetObjectId(orders));
  CXVArrowDataPropPage page{XVModel(m)};
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  bool modified = false;
  std::vector<AssocRow> afterApply;
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    auto* tree = dynamic_cast<CCkTreeCtl*>(&page.Tree().Control());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetItemText(0), "Customer");
    tree->RecalcLayout();
    const RECT r = tree->Layout()->PictureRect(0);
    const POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    tree->Input()->MouseDown(at, pm::platform::ui::TreeInput::kLeft);
    tree->Input()->MouseUp(at, pm::platform::ui::TreeInput::kLeft);
    // Read before Apply is pressed, so it reflects the click on the picture alone.
    modified = page.IsModified() != FALSE;
    static_cast<CButton*>(sheet.GetDlgItem(ID_APPLY_NOW))->Click();
    // Taken between Apply and OK, to prove that Apply itself stored the row and did not leave it
    // to OK.
    afterApply = Rows();
    static_cast<CButton*>(sheet.GetDlgItem(IDOK))->Click();
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(modified) << "the check marked the page changed";
  EXPECT_EQ(afterApply, (std::vector<AssocRow>{{orders, customer, -1, 0x01}}));
  // The same single row again: OK neither drops what Apply stored nor adds it a second time.
  EXPECT_EQ(Rows(), (std::vector<AssocRow>{{orders, customer, -1, 0x01}}));
}

// The editor's Entities/Attributes button opens the program's Entity and
// Attribute Dictionary Editor on the editor's model, under help context 383,
// and the help context is put back when it closes.
TEST_F(ArrowDataCheckTreeTest, EntitiesButtonOpensTheEntityEditorUnderItsHelp) {
  const int customer = Ent("Customer");
  Att(customer, "Name");
  const int root = Root(0, -1);
  const int orders = Arrow("Orders");
  V(0, LinkOn(0, Net(0, orders, root)), 200, 100, 300, EndAt::kPoint, EndAt::kBox);
  CXVArrowDataDlg dialog(XVModel(m), "Orders");
  // A known starting value, so the last check can tell that the help context was put back.
  g_helpid = pm::uiresources::kHelpNone;
  pm::platform::HelpId helpInEditor{};
  bool editorShown = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    CWnd* shown = CWnd::FromOwnWidget(&d);
    if (shown == &dialog) {
      // The click opens a modal dialog, so the driver is entered again for the entity editor
      // before this call returns. Cancel is pressed only after that inner dialog has closed.
      static_cast<CButton*>(dialog.GetDlgItem(CXVArrowDataDlg::IDC_ENT_ATT))->Click();
      static_cast<CButton*>(dialog.GetDlgItem(IDCANCEL))->Click();
      return;
    }
    editorShown = dynamic_cast<CEntAttEditorDlg*>(shown) != nullptr;
    // Sampled while the entity editor is open, since the value is restored once it closes.
    helpInEditor = g_helpid;
    // Closes the entity editor, which lets the click in the outer call return.
    d.reject();
  });
  dialog.DoModal();
  EXPECT_TRUE(editorShown);
  EXPECT_EQ(helpInEditor, pm::uiresources::kHelpEntityAttributeEditor);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
}

}  // namespace
}  // namespace pm::test
