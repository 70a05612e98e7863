// The two dialogs that check a model before costs or a node tree are
// imported, offscreen: their refusals, their opening state and what OK
// hands on.
#include "modelstudio/exchange/import_check_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <string>

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

namespace dlg = pm::test::dialogs;
using platform::ScopedService;
using platform::ScriptedMessageBox;

// Opens the cost and node tree dialogs on models prepared to be refused or accepted, and checks
// the message, the opening state and what a button sets off. The Run helper drives a dialog
// through a callback and turns away whatever else opens on top of it. A counting host replaces the
// cost file dialog, so a test can tell whether OK went on to ask for a file without one being
// read. The commands that open the dialogs are run as well, to see that they restore the globals
// they touch.
int g_costFiles = 0;

// The cost file dialog counted and cancelled.
struct CountedCostFiles : pm::exchange::NoCostWindows {
  // An empty name stands for a cancelled file dialog, so the import ends here after being counted.
  std::string openFile(HWND, pm::uiresources::StringId) override {
    ++g_costFiles;
    return {};
  }
};

class ImportCheckDialogsTest : public ShellModelTest {
 protected:
  ImportCheckDialogsTest() {
    g_costFiles = 0;
    // Held by pointer, so the destructor sets the host back to null before costFiles_ is
    // destroyed.
    pm::exchange::SetAbcHost(&costFiles_);
  }
  ~ImportCheckDialogsTest() override {
    pm::platform::ui::SetDialogDriver({});
    pm::exchange::SetAbcHost(nullptr);
  }
  // Hands the dialog under test to `drive` and rejects any other that opens meanwhile, so a nested
  // dialog cannot leave DoModal waiting. The answer is DoModal's own.
  template <class D>
  INT_PTR Run(D& dialog, const std::function<void(QDialog&)>& drive) {
    bool shown = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      shown = true;
      if (CWnd::FromOwnWidget(&d) == &dialog)
        drive(d);
      else
        d.reject();
    });
    const INT_PTR result = dialog.DoModal();
    // The driver refers to locals of this call, so it is removed before they go out of scope.
    pm::platform::ui::SetDialogDriver({});
    shown_ = shown;
    return result;
  }
  bool shown_ = false;
  pm::platform::ScopedResourceHandle resources_{GetRC_Handle()};
  CountedCostFiles costFiles_;
};

TEST_F(ImportCheckDialogsTest, CostDialogRefusesModelsThatCannotTakeCosts) {
  struct Case {
    const char* name;
    int udfType;  // 0: no "ABC Ref. ID"; -1: no model
    const char* message;
  };
  const Case cases[] = {
      {"no model", -1, "No model is active."},
      {"no ABC Ref. ID", 0, "No EasyABC Ref. IDs in this model.\n\nCannot import costs."},
      {"a paragraph text", XVUdpDataType::kParagraph,
       "The ABC Ref. ID UDP in this model is not a text type UDP.\n\nCannot import costs."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sModel* m = nullptr;
    // The type selects the setup: -1 leaves the model null, 0 makes a model without the property,
    // and a positive type adds the property with that type.
    if (c.udfType >= 0) {
      m = NewModel();
      if (c.udfType > 0) insert_udf(-1, "ABC Ref. ID", c.udfType, 2, nullptr, nullptr, nullptr);
    }
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    CImportCostDlg dialog(nullptr, m);
    // Refusal ends this dialog with IDOK. Had it stayed open, the driver's reject would have
    // closed it instead, so the result and the message together show that it refused by itself.
    EXPECT_EQ(Run(dialog, [](QDialog& d) { d.reject(); }), IDOK);
    ASSERT_EQ(box->Calls().size(), 1u);
    EXPECT_EQ(box->Calls()[0].text, c.message);
    EXPECT_EQ(g_costFiles, 0);
  }
}

TEST_F(ImportCheckDialogsTest, CostDialogOkUntouchedReplacesLeafCostsAddingToTheDictionary) {
  sModel* m = NewModel();
  insert_udf(-1, "ABC Ref. ID", XVUdpDataType::kText, 2, nullptr, nullptr, nullptr);
  CImportCostDlg dialog(nullptr, m);
  // Copied while the dialog is up, because its controls cannot be asked once DoModal has returned.
  bool modelHidden = false, replace = false, leaf = false, dictionary = false;
  std::string name;
  Run(dialog, [&](QDialog& d) {
    modelHidden = !dlg::ItemOf(d, CImportCostDlg::IDC_TO_MODEL).IsWindowVisible();
    replace = static_cast<CButton&>(dlg::ItemOf(d, CImportCostDlg::IDC_REPLACE)).GetCheck() != 0;
    leaf = static_cast<CButton&>(dlg::ItemOf(d, CImportCostDlg::IDC_LEAF_ONLY)).GetCheck() != 0;
    dictionary =
        static_cast<CButton&>(dlg::ItemOf(d, CImportCostDlg::IDC_TO_DICTIONARY)).GetCheck() != 0;
    name = dlg::TextOf(d, CImportCostDlg::IDC_MODEL_NAME);
    dlg::Picture(d, "exchange_import_costs.png");
    dlg::Click(d, IDOK);
  });
  EXPECT_TRUE(modelHidden);
  EXPECT_TRUE(replace && leaf && dictionary);
  EXPECT_EQ(name, "Model 1");
  EXPECT_EQ(dialog.m_nReplace, 1);
  EXPECT_EQ(dialog.m_nNewActivities, 1);
  EXPECT_EQ(dialog.m_nAllCosts, 0);
  // OK led to one request for a file; the counting host answered it with an empty name, so no
  // costs were read.
  EXPECT_EQ(g_costFiles, 1) << "the cost file import ran";
}

TEST_F(ImportCheckDialogsTest, NodeTreeDialogFindsTheOneReceivingBox) {
  struct Case {
    const char* name;
    int boxes;
    // Bit i selects box i: 3 is both boxes, 1 is the first alone.
    int selected;  // bit per box
    bool decomposeFirst;
    const char* message;  // null: the dialog stays open
  };
  const Case cases[] = {
      {"one box, nothing selected", 1, 0, false, nullptr},
      {"two boxes, nothing selected", 2, 0, false, "No activity is selected."},
      {"two selected, one decomposed", 2, 3, true, "More than one activity is selected."},
      {"a selected box with a child diagram", 2, 1, true,
       "The selected activity has already been decomposed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sModel* m = NewModel();
    farzfree(m->name);
    m->name = nullptr;
    const int top = TopActivity(m, "Build");
    const int d = NewDiagram(m, top, 0);
    int first = -1;
    for (int i = 0; i < c.boxes; ++i) {
      const int a = Rec(m, ("A" + std::to_string(i)).c_str());
      if (i == 0) first = a;
      const int b = Box(m, d, a, true, 100 + 200 * i, 100);
      // 8 is the value that marks the box as selected for the dialog.
      if (c.selected & (1 << i)) m->dgrs[d].page->dabs[b].inuse = 8;
    }
    // The first box gets the child diagram. In the third case both boxes are selected and the
    // count is complained about, not the decomposition; in the fourth that box alone is selected
    // and the decomposition is what refuses it.
    if (c.decomposeFirst) NewDiagram(m, first, d);
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    CImportNodeTreeDlg dialog(nullptr, m, &m->dgrs[d]);
    std::string name;
    const INT_PTR result = Run(dialog, [&](QDialog& q) {
      name = dlg::TextOf(q, CImportNodeTreeDlg::IDC_MODEL_NAME);
      q.reject();
    });
    // A refusal and the driver's reject both end in IDCANCEL here, so the message count is what
    // separates them.
    EXPECT_EQ(result, IDCANCEL);
    if (c.message) {
      ASSERT_EQ(box->Calls().size(), 1u);
      EXPECT_EQ(box->Calls()[0].text, c.message);
    } else {
      EXPECT_TRUE(box->Calls().empty());
      // A lone box is taken without being selected, and its index is 0.
      EXPECT_EQ(dialog.m_nBox, 0);
      EXPECT_EQ(name, "Unnamed");
    }
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }
}

// The dialog's Save Model button saves the model as File > Save does: it
// runs the frame's own Save command, not a command no one answers.
TEST_F(ImportCheckDialogsTest, NodeTreeDialogSaveModelRunsTheFramesSave) {
  static int saves = 0;
  // The static keeps its value if the test is run again in the same process, so it is set to zero
  // on each run.
  saves = 0;
  // The frame's handler is replaced for this test, and the earlier one is kept to be put back at
  // the end.
  const auto previous = pm::shell::SetFrameCommandHandler(pm::uiresources::kCmdFileSave,
                                                          [](pm::uiresources::CommandId id) {
                                                            if (id == pm::uiresources::kCmdFileSave)
                                                              ++saves;
                                                          });
  sModel* m = NewModel();
  const int top = TopActivity(m, "Build");
  const int d = NewDiagram(m, top, 0);
  Box(m, d, Rec(m, "A0"), true, 100, 100);
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  CImportNodeTreeDlg dialog(nullptr, m, &m->dgrs[d]);
  Run(dialog, [&](QDialog& q) {
    // Saving does not close the dialog, so the driver rejects it afterwards.
    dlg::Click(q, CImportNodeTreeDlg::IDC_SAVE_MODEL);
    q.reject();
  });
  EXPECT_EQ(saves, 1);
  pm::shell::SetFrameCommandHandler(pm::uiresources::kCmdFileSave, previous);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
}

TEST_F(ImportCheckDialogsTest, CommandsNeedAnActiveWindowAndPutTheCurrentActivityBack) {
  pm::exchange::InstallImportCheckDialogs();
  for (pm::uiresources::CommandId command :
       {pm::uiresources::kCmdFileImportCosts, pm::uiresources::kCmdFileImportNodeTree}) {
    SCOPED_TRACE(NumberOf(command));
    auto handler = pm::shell::GetFrameCommandHandler(command);
    ASSERT_NE(handler, nullptr);
    g_cww = nullptr;
    handler(command);  // no window: nothing opens
    sModel* m = NewModel();
    _sCww ww{};
    ww.model = m;
    ww.dgrid = 0;
    g_cww = &ww;
    // A marker value: the handler may change the current activity while it works, but has to leave
    // 7 behind.
    g_activid = 7;
    pm::platform::HelpId help{};
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      help = g_helpid;
      d.reject();
    });
    handler(command);
    pm::platform::ui::SetDialogDriver({});
    // Checked after a refusal, so the restoring has to happen on that path too.
    EXPECT_EQ(g_activid, 7);
    EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
    EXPECT_EQ(box->Calls().size(), 1u) << "the context diagram has no boxes / no ABC UDP";
    (void)help;
    // `ww` belongs to this pass of the loop, so the global must let go of it before the pass ends.
    g_cww = nullptr;
  }
  pm::shell::ResetFrameCommands();
}

}  // namespace
}  // namespace pm::test
