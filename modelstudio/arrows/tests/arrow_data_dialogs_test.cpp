// The Arrow Data Editor, the Arrow Data page and the Copy In dialog, driven
// as a user does: buttons clicked, list lines chosen, boxes answered.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/arrows/arrow_data_editor.h"
#include "modelstudio/arrows/arrow_name_sources.h"
#include "modelstudio/arrows/copy_in_arrow_data.h"
#include "modelstudio/arrows/core/tests/arrow_data_fixture.h"
#include "modelstudio/arrows/core/tests/fake_ck_tree.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_propsheet.h"
#include "procdata/core/globals.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

std::string Title(QDialog& d) { return d.windowTitle().toStdString(); }

class ArrowDataDialogsTest : public ArrowDataTest {
 protected:
  // The host is given the address of a member, so nameSources_ has to stay alive for as long as it
  // is installed; the destructor ends that.
  ArrowDataDialogsTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    // The program's name list sources: the leaf-level list needs the network.
    pm::propframework::SetNameListHost(&nameSources_);
  }
  // Withdraws the three hosts while the members still exist. The dialog driver matters most here:
  // the tests install lambdas that capture their locals by reference, and those locals are gone
  // once the test body has returned.
  ~ArrowDataDialogsTest() override {
    pm::propframework::SetNameListHost(nullptr);
    pm::platform::ui::SetDialogDriver(nullptr);
    pm::arrows::SetArrowDataWindowHost(nullptr);
  }

  // Supply and Unused join into Orders on the context diagram.
  void BuildJoin() {
    customer = Ent("Customer");
    name = Att(customer, "Name");
    invoice = Ent("Invoice");
    const int root = Root(0, -1);
    supply = Arrow("Supply");
    unused = Arrow("Unused");
    orders = Arrow("Orders");
    H(0, LinkOn(0, Net(0, supply, root)), 100, 50, 200, EndAt::kBox, EndAt::kPoint);
    H(0, LinkOn(0, Net(0, unused, root)), 100, 400, 200, EndAt::kBox, EndAt::kPoint);
    V(0, LinkOn(0, Net(0, orders, root)), 200, 100, 300, EndAt::kPoint, EndAt::kBox);
  }

  static CButton* Button(CDialog& d, int id) { return static_cast<CButton*>(d.GetDlgItem(id)); }
  // A null list gives no lines, so a missing control shows up as a failed comparison and not as a
  // crash in here.
  static std::vector<std::string> Lines(CListBox* list) {
    std::vector<std::string> out;
    for (int i = 0; list && i < list->GetCount(); ++i) {
      std::string t;
      list->GetText(i, t);
      out.push_back(t);
    }
    return out;
  }
  // The search starts before the first line and matches the whole text; LB_ERR means the line is
  // not listed.
  static int Line(CListBox* list, const char* text) { return list->FindStringExact(-1, text); }

  // Runs the editor; `drive` acts on it, then `press` closes it.
  INT_PTR RunEditor(const std::string& arrowName,
                    const std::function<void(CXVArrowDataDlg&)>& drive, int press,
                    const std::function<void(QDialog&)>& inner = nullptr) {
    CXVArrowDataDlg dialog(XVModel(m), arrowName);
    // The driver is called for the editor and for dialogs opened from it, and tells them apart by
    // the window title. For the editor it runs `drive` and then clicks the button `press`; a
    // `press` of 0 clicks nothing. Other dialogs go to `inner` while the editor is still open
    // beneath them.
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (Title(d) != "Arrow Data Editor") {
        if (inner) inner(d);
        return;
      }
      if (drive) drive(dialog);
      if (press) Button(dialog, press)->Click();
    });
    return dialog.DoModal();
  }

  // Saves into PM_SCREENSHOT_DIR, or into the test temp directory when that is not set. The
  // directory must already exist, since saving an image does not create it. The ASSERT returns
  // from this helper alone, so the calling test goes on.
  void Grab(QDialog& d, const char* file) {
    const QImage image = d.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + file;
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    RecordProperty("screenshot", path);
  }

  // Members are destroyed in reverse order, so the resource handle outlasts the name sources
  // declared after it.
  pm::platform::ScopedResourceHandle resources_;
  pm::arrows::ArrowNameSources nameSources_;
  // Dictionary indices, -1 until BuildJoin has made the records.
  int customer = -1, name = -1, invoice = -1, supply = -1, unused = -1, orders = -1;
};

TEST_F(ArrowDataDialogsTest, EmptyDictionariesCloseTheEditorAsCancelled) {
  struct Case {
    const char* name;
    bool entities, arrows;
    UINT message;
    const char* text;
  };
  for (const Case& c :
       {Case{"no entities", false, true, 11015, "Entity/Attribute dictionary is empty."},
        Case{"no arrows", true, false, 14245, "Arrow dictionary is empty."}}) {
    SCOPED_TRACE(c.name);
    m = NewModel();
    if (c.entities) Ent("Customer");
    if (c.arrows) Arrow("Orders");
    // Both cases run in one fixture and the recorded boxes add up, so the count is compared with
    // its value before the run: exactly one more box per case.
    const std::size_t before = Boxes().size();
    AnswerBoxes(1);
    CXVArrowDataDlg dialog(XVModel(m), "");
    // No dialog may open at all: the empty dictionary has to be noticed before the editor's window
    // shows, and a dialog that does appear fails the test with its title.
    pm::platform::ui::SetDialogDriver([](QDialog& d) { ADD_FAILURE() << Title(d); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(Boxes().size(), before + 1);
    EXPECT_EQ(Boxes().back().text, c.text);
    EXPECT_EQ(Boxes().back().type & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION);
  }
}

TEST_F(ArrowDataDialogsTest, EditorStartsOnTheNamedArrowAndOkSavesTheChecks) {
  BuildJoin();
  const INT_PTR result = RunEditor(
      "Orders",
      [&](CXVArrowDataDlg& d) {
        EXPECT_EQ(d.ArrowList()->GetItemText(d.ArrowList()->GetCurSel()), "Orders");
        EXPECT_EQ(d.Data().GetArrow(), orders);
        // A failed ASSERT leaves just this lambda. RunEditor still presses OK afterwards, so the
        // modal loop ends in that case too.
        ASSERT_EQ(d.Tree().GetItemText(0), "Customer");
        d.Tree().SetCheckState(0, 3);
        Grab(*d.Dialog(), "arrow_data_editor.png");
      },
      IDOK);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Rows(), (std::vector<AssocRow>{{orders, customer, -1, 0x01}}));
}

TEST_F(ArrowDataDialogsTest, UnknownNameSelectsNothingAndEditsNoArrow) {
  BuildJoin();
  RunEditor(
      "Nowhere",
      [&](CXVArrowDataDlg& d) {
        EXPECT_EQ(d.ArrowList()->GetCurSel(), LB_ERR);
        // -1 stands for no arrow. A name that is not listed does not fall back to the first line,
        // so no arrow's data can be changed by mistake.
        EXPECT_EQ(d.Data().GetArrow(), -1);
      },
      IDCANCEL);
}

// Switching stores the previous arrow's checks, but Cancel restores the
// table as at the last commit (here: the fill).
TEST_F(ArrowDataDialogsTest, SwitchingArrowsStoresButCancelRestores) {
  BuildJoin();
  Assoc(supply, invoice);
  const auto before = Rows();
  RunEditor(
      "Orders",
      [&](CXVArrowDataDlg& d) {
        d.Tree().SetCheckState(0, 3);
        CSftBox* list = d.ArrowList();
        // Choose acts like a user's pick, so the dialog reacts at once: the checks of Orders are
        // written and Supply becomes the edited arrow. The table then holds two rows, Supply with
        // Invoice and Orders with Customer; Cancel takes it back to the first one.
        list->Choose(list->FindItem("Supply"));
        EXPECT_EQ(d.Data().GetArrow(), supply);
        EXPECT_EQ(Rows().size(), 2u) << "the checks of Orders were stored";
      },
      IDCANCEL);
  EXPECT_EQ(Rows(), before);
}

TEST_F(ArrowDataDialogsTest, LeafLevelArrowsOnlyHidesJoinedIntoArrows) {
  BuildJoin();
  RunEditor(
      "",
      [&](CXVArrowDataDlg& d) {
        // Orders is looked up before the click as well, so that its absence afterwards is known to
        // come from the check box.
        EXPECT_NE(Line(d.ArrowList(), "Orders"), LB_ERR);
        Button(d, CXVArrowDataDlg::IDC_LEAF_ONLY)->Click();
        const auto lines = Lines(d.ArrowList());
        EXPECT_EQ(Line(d.ArrowList(), "Orders"), LB_ERR);
        EXPECT_NE(Line(d.ArrowList(), "Supply"), LB_ERR);
        ASSERT_FALSE(lines.empty());
        // The rebuilt list starts over on its first line, and the edited name has to follow that
        // selection.
        EXPECT_EQ(d.GetName(), lines[0]);
        EXPECT_EQ(d.ArrowList()->GetCurSel(), 0);
        Button(d, CXVArrowDataDlg::IDC_LEAF_ONLY)->Click();
        EXPECT_NE(Line(d.ArrowList(), "Orders"), LB_ERR);
      },
      IDCANCEL);
}

// The editor's Migrate shows the summary under help id 14100; an accepted
// summary is stored.
TEST_F(ArrowDataDialogsTest, EditorMigrateStoresAnAcceptedSummary) {
  BuildJoin();
  Assoc(supply, invoice);
  std::string shown;
  pm::platform::HelpId help{};
  RunEditor(
      "Supply", [&](CXVArrowDataDlg& d) { Button(d, CXVArrowDataDlg::IDC_MIGRATE)->Click(); }, IDOK,
      [&](QDialog& viewer) {
        // The help id is read while the summary is open, because the editor puts the former id
        // back when the summary closes.
        shown = Title(viewer);
        help = g_helpid;
        viewer.accept();
      });
  EXPECT_EQ(shown, "Changes to Arrow Data Associations");
  EXPECT_EQ(help, pm::uiresources::kHelpArrowDataChanges);
  EXPECT_NE(g_helpid, pm::uiresources::kHelpArrowDataChanges) << "restored";
  const auto rows = Rows();
  // Supply flows into Orders, so its Invoice is passed on to Orders as a row with attribute -1 and
  // flags 0. The search looks for this one row and leaves the rest of the table open.
  EXPECT_NE(std::find(rows.begin(), rows.end(), AssocRow{orders, invoice, -1, 0}), rows.end());
}

TEST_F(ArrowDataDialogsTest, EditorCommitStaysOpenAndItsTableSurvivesCancel) {
  BuildJoin();
  RunEditor(
      "Orders",
      [&](CXVArrowDataDlg& d) {
        d.Tree().SetCheckState(0, 3);
        // The commit moves the point that Cancel returns to. Customer, checked before it, is kept;
        // Invoice, checked after it, is lost.
        Button(d, CXVArrowDataDlg::IDC_COMMIT)->Click();
        EXPECT_TRUE(d.Dialog()->isVisible());
        d.Tree().SetCheckState(d.Tree().GetCount() - 1, 3);  // Invoice
        // Cancelling twice before the Cancel button shows that a repeated restore lands on the
        // same committed table.
        d.CancelEdits();
        d.CancelEdits();
      },
      IDCANCEL);
  EXPECT_EQ(Rows(), (std::vector<AssocRow>{{orders, customer, -1, 0x01}}));
}

TEST_F(ArrowDataDialogsTest, CopyInListsArrowsWithDataButTheEditedOne) {
  BuildJoin();
  Assoc(supply, invoice);
  Assoc(orders, customer, name);
  Assoc(unused, customer);
  XVArrowAssocData data{XVModel(m)};
  FakeCkTree tree(&data);
  data.FillTree(&tree);
  data.SetArrow(orders);
  struct Case {
    const char* name;
    const char* choose;  // null: OK without a selection
    std::vector<AssocRow> rows;
  };
  // Both cases work on the same table, so their order counts: the first must leave the row of
  // Orders untouched, and the second then replaces it with Supply's Invoice. The copied row
  // carries 0x01, the flag that a check leaves.
  for (const Case& c : {Case{"no selection", nullptr, {{orders, customer, name, 0}}},
                        Case{"copy replaces", "Supply", {{orders, invoice, -1, 0x01}}}}) {
    SCOPED_TRACE(c.name);
    // The dialog itself is driven through the platform's control objects.
    CXVCopyInArrowAssocDialog probe(data);
    pm::platform::ui::SetDialogDriver([&](QDialog&) {
      auto* list = static_cast<CListBox*>(probe.GetDlgItem(CXVCopyInArrowAssocDialog::IDC_SOURCES));
      // Orders has data too but is left out, being the arrow that is edited.
      EXPECT_EQ(Lines(list), (std::vector<std::string>{"Supply", "Unused"}));
      EXPECT_EQ(probe.GetDlgItemText(CXVCopyInArrowAssocDialog::IDC_TARGET), "Orders");
      EXPECT_EQ(list->GetCurSel(), LB_ERR);
      if (c.choose) list->Choose(Line(list, c.choose));
      Button(probe, IDOK)->Click();
    });
    probe.DoModal();
    // OK closes the dialog even when nothing is selected, so IsAccepted, and not the closing
    // button, says whether there is an arrow to copy from.
    EXPECT_EQ(probe.IsAccepted(), c.choose != nullptr);
    if (probe.IsAccepted()) {
      // Clear comes before CopyIn because the copy replaces the old associations of Orders and
      // does not add to them.
      data.Clear();
      data.CopyIn(probe.GetChosenArrow());
    }
    std::vector<AssocRow> mine;
    // Supply and Unused keep their own rows, so just those of Orders are compared.
    for (const auto& r : Rows())
      if (r.icom == orders) mine.push_back(r);
    EXPECT_EQ(mine, c.rows);
  }
}

// RunCopyIn as the dialog and page call it: help id 457 while it runs.
TEST_F(ArrowDataDialogsTest, RunCopyInRunsUnderItsHelpIdAndCancelChangesNothing) {
  BuildJoin();
  Assoc(supply, invoice);
  Assoc(orders, customer);
  XVArrowAssocData data{XVModel(m)};
  FakeCkTree tree(&data);
  data.FillTree(&tree);
  data.SetArrow(orders);
  const auto before = Rows();
  pm::platform::HelpId help{};
  // The id is recorded from inside the driver, the moment when the dialog is open, and the dialog
  // is then rejected. The false result tells the caller that nothing was copied.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    help = g_helpid;
    d.reject();
  });
  EXPECT_FALSE(pm::arrows::RunCopyIn(data, tree, nullptr));
  EXPECT_EQ(help, pm::uiresources::kHelpCopyInArrowData);
  EXPECT_EQ(Rows(), before);
}

}  // namespace
}  // namespace pm::test
