// The dialog of "Add FEO diagram..." and "Add IDEF3 Scenario..." on a small
// IDEF0 model: what it offers, the request it fills for the diagram window
// and the request at rest afterwards.
#include "modelstudio/diagramkinds/new_diagram_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/tests/page_test_helpers.h"
#include "modelstudio/diagramkinds/tests/request_window.h"
#include "modelstudio/propframework/core/name_list_calls.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/tests/diagram_fixture.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

namespace pm::test {

using namespace pm::platform::ui;
namespace {

using Dlg = CNewDiagramDlg;

class NewDiagramDlgTest : public DiagramTest {
 protected:
  NewDiagramDlgTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    BuildTree();
    gp_cm = m;
    for (int d : {0, d1, d2}) Open(m, d);
    gp_cww = g_cww = m->dgrs[d1].ww;
    g_copyidx = -1;
  }
  ~NewDiagramDlgTest() override {
    ResetCommonDialogs();
    g_cww = gp_cww = nullptr;
  }
  // The driver has to be set before DoModal, which returns only when the dialog has ended; a
  // driver therefore must finish with a button that closes it. Because Run outlasts the driver,
  // lambdas may capture the test's locals by reference.
  int Run(Dlg& dlg, std::function<void(QDialog&)> driver) {
    SetDialogDriver(std::move(driver));
    return static_cast<int>(dlg.DoModal());
  }
  static CButton& ButtonOf(CWnd& w, int id) { return *static_cast<CButton*>(w.GetDlgItem(id)); }
  // Builds the expected row text with the program's own list-name function, so the tests compare
  // which diagrams are listed and not how they are worded. The text belongs to the caller and is
  // freed here; a null result becomes an empty string.
  std::string Listed(int d) {
    char* text = pm::propframework::MkDgrListName(m, d);
    std::string out = text ? text : "";
    farzfree(text);
    return out;
  }

  CWinApp app_{"New Diagram Dialog Test"};
  platform::ScopedResourceHandle resources_;
  platform::ScopedService<platform::ScriptedMessageBox> boxes_;
  RequestWindow window_;
};

struct FeoCase {
  const char* name;
  // A switch, not a diagram index: the loop turns 1 into d1's real index.
  int current;        // 0 the context diagram, 1 d1
  const char* typed;  // the name typed, or null
  int type;           // g_newdiagtype of the request
  const char* made;   // the new diagram's name
};

TEST_F(NewDiagramDlgTest, FeoCopiesItsSourceAndIsNamedAfterTheDecomposedActivity) {
  const std::vector<FeoCase> cases = {
      {"context diagram, no name", 0, nullptr, 0, "Untitled FEO"},
      {"decomposition, no name", 1, nullptr, 1, "Make Widget"},
      {"decomposition, a name", 1, "Cut away", 1, "Cut away"},
  };
  for (const FeoCase& c : cases) {
    SCOPED_TRACE(c.name);
    window_.Seen().clear();
    const int current = c.current == 0 ? 0 : d1;
    // The last argument picks the command: 0 asks for an FEO diagram, 1 for an IDEF3 scenario.
    Dlg dlg(nullptr, m, current, 0);
    // Both start as the opposite of what is expected, so a driver that never ran would fail the
    // test.
    bool copyChecked = false, copyEnabled = true;
    std::vector<std::string> rows;
    const int result = Run(dlg, [&](QDialog& q) {
      copyChecked = dlg.IsDlgButtonChecked(Dlg::IDC_COPY) == BST_CHECKED;
      copyEnabled = dlg.GetDlgItem(Dlg::IDC_COPY)->IsWindowEnabled() != FALSE;
      rows = Rows(dlg.Sources());
      // With no typed name the field is left as the dialog filled it, so the request shows the
      // default: "Untitled FEO" for the context diagram, "Make Widget" for d1.
      if (c.typed) static_cast<CEdit*>(dlg.GetDlgItem(Dlg::IDC_NAME))->SetText(c.typed);
      if (c.current == 1) GrabDialog(q, "new_feo_dialog.png");
      ButtonOf(dlg, IDOK).Click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(copyChecked);
    EXPECT_FALSE(copyEnabled) << "an FEO diagram always copies";
    if (c.current == 0) {
      EXPECT_EQ(rows, (std::vector<std::string>{Listed(0)}));
    } else {
      // From d1 the list holds d1 and also d2, while from the context diagram it holds the context
      // diagram alone.
      EXPECT_EQ(rows, (std::vector<std::string>{Listed(d1), Listed(d2)}));
    }
    ASSERT_EQ(window_.Seen().size(), 1u);
    const SeenRequest& r = window_.Seen()[0];
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.feo, 1);
    // The driver never touches the list, so this also proves that the current diagram's row is
    // preselected: with d1 current, both the copy source and the parent diagram are d1.
    EXPECT_EQ(r.copy, current);
    EXPECT_EQ(r.parentDiagram, current);
    EXPECT_EQ(r.name, c.made);
    EXPECT_TRUE(RequestIdle());
  }
}

TEST_F(NewDiagramDlgTest, OkWithoutASourceRowShowsNoDiagramSelectedAndStaysOpen) {
  Dlg dlg(nullptr, m, d1, 0);
  // The answer is scripted before the dialog runs, because the message box comes up inside the
  // click on OK.
  boxes_->Answer(IDOK);
  bool open = false;
  const int result = Run(dlg, [&](QDialog& q) {
    // Index -1 clears the list's selection, which leaves OK without a source row.
    dlg.Sources().SetCurSel(-1);
    ButtonOf(dlg, IDOK).Click();
    // Visibility is read between the two clicks; the Cancel that follows is what lets DoModal
    // return.
    open = q.isVisible();
    ButtonOf(dlg, IDCANCEL).Click();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(open);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].stringId, 10148u);
  EXPECT_TRUE(boxes_->Calls()[0].type & MB_ICONEXCLAMATION);
  EXPECT_TRUE(window_.Seen().empty());
  EXPECT_TRUE(RequestIdle());
}

struct ScenarioCase {
  const char* name;
  bool copy;
};

TEST_F(NewDiagramDlgTest, ScenarioOfAnIdef0ModelOffersOnlyTheIdef3Decompositions) {
  // The only IDEF3 diagram of the model at this point: it decomposes kids[0] and has d1 as its
  // parent diagram. d1 and d2 must not show up in the list.
  const int flow = NewDecomposition(m, kids[0], d1, 0, kMethIdef3);
  Open(m, flow);
  for (const ScenarioCase& c :
       {ScenarioCase{"without copying", false}, ScenarioCase{"copying", true}}) {
    SCOPED_TRACE(c.name);
    window_.Seen().clear();
    // A caller's value that the dialog has to put back. The request itself must carry 0 boxes, so
    // 3 can only be seen again afterwards if it was saved and restored.
    g_newdiagboxes = 3;
    Dlg dlg(nullptr, m, 0, 1);
    std::string caption, group;
    bool contextEnabled = true;
    UINT decomposition = 0;
    std::vector<std::string> rows;
    const int result = Run(dlg, [&](QDialog& q) {
      caption = dlg.GetWindowText();
      group = dlg.GetDlgItemText(Dlg::IDC_GROUP);
      contextEnabled = dlg.GetDlgItem(Dlg::IDC_CONTEXT)->IsWindowEnabled() != FALSE;
      decomposition = dlg.IsDlgButtonChecked(Dlg::IDC_DECOMPOSITION);
      rows = Rows(dlg.Sources());
      if (!c.copy) GrabDialog(q, "new_scenario_dialog.png");
      dlg.Sources().SetCurSel(0);
      // A click toggles the check box, so the two passes also show that it starts unchecked:
      // without the click the request has copy -1, with it the index of the flow diagram.
      if (c.copy) ButtonOf(dlg, Dlg::IDC_COPY).Click();
      ButtonOf(dlg, IDOK).Click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, "Add New IDEF3 Scenario diagram");
    EXPECT_EQ(group, "IDEF3 Scenario of ");
    EXPECT_FALSE(contextEnabled);
    EXPECT_EQ(decomposition, static_cast<UINT>(BST_CHECKED));
    // Holds in the second pass too, when the scenario made by the first pass is already in the
    // model: that one is not offered as a source.
    EXPECT_EQ(rows, (std::vector<std::string>{Listed(flow)}));
    EXPECT_EQ(g_helpid, pm::uiresources::kHelpAddIdef3Scenario);
    ASSERT_EQ(window_.Seen().size(), 1u);
    const SeenRequest& r = window_.Seen()[0];
    EXPECT_EQ(r.copy, c.copy ? flow : -1);
    EXPECT_EQ(r.type, 1);
    EXPECT_EQ(r.extype, kMethIdef3);
    EXPECT_EQ(r.parentActivity, kids[0]);
    // The dialog was opened on diagram 0, yet the parent is d1: parent diagram and parent activity
    // follow the chosen source row, not the diagram the dialog was opened on.
    EXPECT_EQ(r.parentDiagram, d1);
    EXPECT_EQ(r.decompositions, 1);
    EXPECT_EQ(r.boxes, 0);
    EXPECT_EQ(r.name, "Cut") << "named after the activity the source decomposes";
    EXPECT_TRUE(RequestIdle());
    EXPECT_EQ(g_newdiagboxes, 3) << "given back";
    // The new scenario carries its IDEF3 number.
    const int made = g_cww ? g_cww->dgrid : -1;
    // Rules out both -1, meaning no current workspace, and an older diagram, before the index is
    // used on dgrs.
    ASSERT_GT(made, flow);
    char* number = mk_idef3_diagrno(m, made);
    EXPECT_STREQ(m->dgrs[made].dgrno, number);
    farzfree(number);
    // Creating the scenario changed the current workspace; d1's is put back so that the next pass
    // starts like the first.
    gp_cww = g_cww = m->dgrs[d1].ww;
  }
}

TEST_F(NewDiagramDlgTest, FailedOpeningKeepsTheCallersNumberAndEndsCancelled) {
  // Gives the scenario pass a row to select; without one OK would end in the message box and never
  // reach the opening.
  const int flow = NewDecomposition(m, kids[0], d1, 0, kMethIdef3);
  farzfree(m->dgrs[d1].dgrno);
  // The model owns this text, so the old one is freed first and the new one is a heap copy.
  // "Caller" is a number no diagram would get by itself, which makes an overwrite visible.
  m->dgrs[d1].dgrno = procdata::DupText("Caller");
  RequestWindow::Fails() = true;
  for (int scenario : {0, 1}) {
    SCOPED_TRACE(scenario);
    Dlg dlg(nullptr, m, d1, scenario);
    const int result = Run(dlg, [&](QDialog&) {
      dlg.Sources().SetCurSel(0);
      ButtonOf(dlg, IDOK).Click();
    });
    // OK was clicked, but a failed opening turns the result into IDCANCEL.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_STREQ(m->dgrs[d1].dgrno, "Caller");
    EXPECT_TRUE(RequestIdle());
  }
  // One request per pass: the opening was really tried both times and not skipped.
  EXPECT_EQ(window_.Seen().size(), 2u);
  (void)flow;
}

}  // namespace
}  // namespace pm::test
