// The editing dialogs offscreen on small models, driven as a user drives
// them: the diagram manager and the scenario order, the border arrow
// editor, the activity box count and the entity and attribute editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/core/scenario_order.h"
#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/proppages/border_arrow_dlg.h"
#include "modelstudio/proppages/box_decomposition_dialog.h"
#include "modelstudio/proppages/diagram_mgr_dlg.h"
#include "modelstudio/proppages/ent_att_editor_dlg.h"
#include "modelstudio/proppages/order_siblings_dlg.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "uiresources/uiresources.h"

namespace {

namespace dlg = pm::test::dialogs;
using Mgr = CXVDiagramMgrDlg;

class EditingDialogsTest : public pm::test::DictionariesTest {
 protected:
  EditingDialogsTest() : resources_(GetRC_Handle()) { _rcInst = GetRC_Handle(); }
  // Undoes what the tests and dialogs leave in process-wide state. The hosts matter most: tests
  // install objects that live no longer than the test, and a host left behind would point at a
  // dead one. The remembered box count goes back to 3, so the order in which tests run does not
  // affect what a dialog first shows.
  ~EditingDialogsTest() override {
    pm::platform::ui::SetDialogDriver({});
    pm::shell::SetDiagramOpenHost(nullptr);
    pm::modelfiles::SetXvxFileReader(nullptr);
    pm::proppages::SetDecompositionTargetHost(nullptr);
    pm::proppages::SetLastDecompositionBoxCount(3);
    pm::dictionaries::ResetScenarioSnapshot();
    g_editend = 0;
    g_borderlink = -1;
  }
  // Runs `dialog` modally with `drive` acting on it (which must close it);
  // `nested` drives any dialog it opens.
  template <class D>
  INT_PTR Run(D& dialog, const std::function<void(QDialog&)>& drive,
              const std::function<void(QDialog&)>& nested = {}) {
    // One driver serves every dialog that opens, and each is told apart by mapping its widget back
    // to its window object. A dialog the test did not expect is cancelled, so a failure does not
    // leave the run waiting in a modal loop.
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (CWnd::FromOwnWidget(&d) == &dialog)
        drive(d);
      else if (nested)
        nested(d);
      else
        dlg::Click(d, IDCANCEL);
    });
    const INT_PTR result = dialog.DoModal();
    // The driver refers to this call's arguments and must not outlive it.
    pm::platform::ui::SetDialogDriver({});
    return result;
  }
  // The cast is unchecked, so the id has to be that of a list box.
  static CListBox& ListOf(QDialog& d, int id) { return static_cast<CListBox&>(dlg::ItemOf(d, id)); }
  static std::vector<std::string> Lines(QDialog& d, int id) {
    std::vector<std::string> out;
    CListBox& list = ListOf(d, id);
    for (int i = 0; i < list.GetCount(); ++i) {
      std::string s;
      list.GetText(i, s);
      out.push_back(s);
    }
    return out;
  }
  static bool Enabled(QDialog& d, int id) { return dlg::ItemOf(d, id).IsWindowEnabled() != FALSE; }
  static bool Checked(QDialog& d, int id) {
    return static_cast<CButton&>(dlg::ItemOf(d, id)).GetCheck() != 0;
  }
  static bool Visible(QDialog& d, int id) { return dlg::ItemOf(d, id).IsWindowVisible() != FALSE; }
  using DictionariesTest::Shown;
  // The model owns its name on the procdata heap: the old text is freed and the new one is a fresh
  // copy, so callers may pass a literal.
  static void Rename(sModel* m, const char* name) {
    farzfree(m->name);
    m->name = pm::procdata::DupText(name);
  }
  // Replaces the diagram's title in the same way, freeing the old copy first.
  static std::string Title(sModel* m, int d, const char* title) {
    farzfree(m->dgrs[d].title);
    m->dgrs[d].title = pm::procdata::DupText(title);
    return title;
  }

  pm::platform::ScopedResourceHandle resources_;
};

// ---- Diagram manager ---------------------------------------------------------

TEST_F(EditingDialogsTest, ManagerOpensOnTheTypeOfTheWindowsPage) {
  // InitialType is checked for each sort of page. The secondary flag is decided before the kind
  // and the method: the secondary DFD context counts as FEO, not as a context. A node tree is
  // split by method into node tree and organization chart.
  sModel* m = NewModel();
  const int top = TopActivity(m);
  struct Case {
    const char* name;
    int kind, feo;
    BYTE meth;
    UINT type;
  };
  const Case cases[] = {
      {"secondary IDEF0 page", kDiagDecomposition, 1, kMethIdef0, Mgr::IDC_FEO},
      {"secondary DFD context", kDiagContext, 1, kMethDfd, Mgr::IDC_FEO},
      {"IDEF3 decomposition", kDiagDecomposition, 0, kMethIdef3, Mgr::IDC_SCENARIO},
      {"swim lane", kDiagDecomposition, 0, kMethSwimLane, Mgr::IDC_SWIM_LANE},
      {"IDEF0 decomposition", kDiagDecomposition, 0, kMethIdef0, Mgr::IDC_DECOMPOSITION},
      {"node tree", kDiagNodeTree, 0, kMethIdef0, Mgr::IDC_NODE_TREE},
      {"organization chart", kDiagNodeTree, 0, kMethOrgChart, Mgr::IDC_ORG_CHART},
      {"context", kDiagContext, 0, kMethIdef0, Mgr::IDC_CONTEXT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The model already has its context diagram at index 0, so that case uses it; the others each
    // add a diagram.
    const int d =
        c.kind == kDiagContext && !c.feo ? 0 : NewDiagram(m, top, 0, c.kind, c.feo, c.meth);
    EXPECT_EQ(Mgr::InitialType(m, d), c.type);
  }
  // The dialog shows it: a secondary IDEF0 page opens on FEO with its entry.
  const int feo = NewDiagram(m, top, 0, kDiagDecomposition, 1, kMethIdef0);
  MakeCurrent(m, feo);
  Mgr dialog(nullptr, m, gp_modelhead, g_cww);
  bool feoChecked = false;
  int listed = 0;
  Run(dialog, [&](QDialog& d) {
    feoChecked = Checked(d, Mgr::IDC_FEO);
    listed = ListOf(d, Mgr::IDC_LIST).GetCount();
    dlg::Picture(d, "proppages_diagram_manager.png");
    dlg::Click(d, IDCANCEL);
  });
  EXPECT_TRUE(feoChecked);
  // Two come from the cases with feo set, the IDEF0 page and the DFD context, and the third is the
  // one the dialog opens on.
  EXPECT_EQ(listed, 3);  // the three secondary pages made above
}

// The model has no node trees, so choosing that type empties the list and disables Go To. The
// command is then sent directly and must answer with a message instead of opening something or
// closing the dialog.
TEST_F(EditingDialogsTest, GoToWithAnEmptyListAsksForADiagramAndStaysOpen) {
  sModel* m = NewModel();
  TopActivity(m);
  MakeCurrent(m, 0);
  Mgr dialog(nullptr, m, gp_modelhead, g_cww);
  bool gotoEnabled = true, open = false;
  box_->Answer(IDOK);
  Run(dialog, [&](QDialog& d) {
    dlg::Click(d, Mgr::IDC_NODE_TREE);
    gotoEnabled = Enabled(d, Mgr::IDC_GOTO);
    // The button is disabled for the user; the command still arrives by keyboard.
    dialog.SendMessage(WM_COMMAND, Mgr::IDC_GOTO, 0);
    open = d.isVisible();
    dlg::Click(d, IDCANCEL);
  });
  EXPECT_FALSE(gotoEnabled);
  EXPECT_TRUE(open);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Please select a diagram."}));
}

// The first model is opened on a decomposition. Choosing the second resets the type to context,
// where its one context diagram is listed: it can be gone to but not deleted.
TEST_F(EditingDialogsTest, AnotherModelInTheComboReturnsToContextWithDeleteDisabled) {
  sModel* first = NewModel();
  Rename(first, "First");
  const int top = TopActivity(first);
  const int child = NewDiagram(first, top, 0);
  sModel* second = NewModel();
  Rename(second, "Second");
  TopActivity(second, "Other top");
  MakeCurrent(first, child);
  Mgr dialog(nullptr, first, gp_modelhead, g_cww);
  bool decomposition = false, context = false, deleteOn = true, gotoOn = false;
  std::vector<std::string> lines;
  Run(dialog, [&](QDialog& d) {
    decomposition = Checked(d, Mgr::IDC_DECOMPOSITION);
    auto& combo = static_cast<CComboBox&>(dlg::ItemOf(d, Mgr::IDC_MODEL));
    for (int i = 0; i < combo.GetCount(); ++i) {
      std::string text;
      combo.GetLBText(i, text);
      // Found by its text, so the test does not depend on the order of the models in the combo.
      if (text == "Second") combo.Choose(i);
    }
    context = Checked(d, Mgr::IDC_CONTEXT);
    deleteOn = Enabled(d, Mgr::IDC_DELETE);
    gotoOn = Enabled(d, Mgr::IDC_GOTO);
    lines = Lines(d, Mgr::IDC_LIST);
    dlg::Click(d, IDCANCEL);
  });
  EXPECT_TRUE(decomposition);
  EXPECT_TRUE(context);
  EXPECT_FALSE(deleteOn);
  EXPECT_TRUE(gotoOn);
  EXPECT_EQ(dialog.GetModel(), second);
  EXPECT_EQ(dialog.GetPreviousModel(), first);
  ASSERT_EQ(lines.size(), 1u);
}

// Two trees are made so that the one left in the list shows the deletion took only the selected
// diagram. One answer is queued, for the single question.
TEST_F(EditingDialogsTest, DeletingANodeTreeAsksOnceAndRemovesOnlyIt) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int tree = NewDiagram(m, top, -1, kDiagNodeTree);
  Title(m, tree, "Tree one");
  const int other = NewDiagram(m, top, -1, kDiagNodeTree);
  Title(m, other, "Tree two");
  MakeCurrent(m, tree);
  Mgr dialog(nullptr, m, gp_modelhead, g_cww);
  box_->Answer(IDYES);
  int left = -1;
  Run(dialog, [&](QDialog& d) {
    dlg::Click(d, Mgr::IDC_DELETE);
    left = ListOf(d, Mgr::IDC_LIST).GetCount();
    dlg::Click(d, IDCANCEL);
  });
  EXPECT_EQ(
      Shown(),
      (std::vector<std::string>{"Are you sure you want to delete the Node Tree:\n\nTree one ?"}));
  // Deleting marks the slot as free and does not close the gap, so the indexes taken before the
  // dialog are still good for these checks.
  EXPECT_FALSE(DiagSlotInUse(m->dgrs[tree]));
  EXPECT_TRUE(DiagSlotInUse(m->dgrs[other]));
  EXPECT_TRUE(DiagSlotInUse(m->dgrs[0]));
  EXPECT_EQ(left, 1);
}

// The context leads to d0 with boxes One and Two; One opens into d1, which holds One one and opens
// into d11; Two opens into d2. Deleting d1 must take d11 with it and leave d0 and d2.
TEST_F(EditingDialogsTest, DeletingADecompositionRemovesItsChildrenAndRenumbersTheRest) {
  sModel* m = NewModel();
  Rename(m, "Model");
  const int top = TopActivity(m);
  const int a1 = Rec(m, "One");
  const int a2 = Rec(m, "Two");
  const int a11 = Rec(m, "One one");
  const int d0 = NewDiagram(m, top, 0);
  Box(m, d0, a1);
  Box(m, d0, a2);
  const int d1 = NewDiagram(m, a1, d0);
  Box(m, d1, a11);
  const int d11 = NewDiagram(m, a11, d1);
  const int d2 = NewDiagram(m, a2, d0);
  // Tunnel marks at the box of "One" on its parent go with the decomposition.
  const int lnk = Link(m, d0, -1, 0);
  // Runs from box One to box Two with a mark at each end: 0x04 at the source and 0x10 at the sink.
  // Only the source end touches the box losing its decomposition, so 0x10 must remain.
  const int seg = HSeg(m, d0, a1, a2, lnk, 0x04 | 0x10);
  renum_dgrs(m);
  const std::string before = m->dgrs[d2].dgrno ? m->dgrs[d2].dgrno : "";
  farzfree(m->dgrs[d2].dgrno);
  // The right number is noted first and then overwritten with a false one. Getting it back proves
  // that the deletion renumbered the diagrams and did not just leave d2 alone.
  m->dgrs[d2].dgrno = pm::procdata::DupText("stale");
  MakeCurrent(m, d1);
  Mgr dialog(nullptr, m, gp_modelhead, g_cww);
  box_->Answer(IDYES);
  Run(dialog, [&](QDialog& d) {
    dlg::Click(d, Mgr::IDC_DELETE);
    dlg::Click(d, IDCANCEL);
  });
  ASSERT_EQ(Shown().size(), 1u);
  // rfind with position 0 tests for a prefix: it can match only at the start of the text.
  EXPECT_EQ(Shown()[0].rfind("The selected diagram: ", 0), 0u) << Shown()[0];
  EXPECT_NE(Shown()[0].find("model: Model"), std::string::npos);
  EXPECT_FALSE(DiagSlotInUse(m->dgrs[d1]));
  EXPECT_FALSE(DiagSlotInUse(m->dgrs[d11]));
  EXPECT_TRUE(DiagSlotInUse(m->dgrs[d2]));
  EXPECT_EQ(std::string(m->dgrs[d2].dgrno ? m->dgrs[d2].dgrno : ""), before);
  EXPECT_EQ(m->dgrs[d0].page->hsegs[seg].labd, 0x10);
}

TEST_F(EditingDialogsTest, ADoubleClickOpensTheDiagramAndKeepsTheManager) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int tree = NewDiagram(m, top, -1, kDiagNodeTree);
  MakeCurrent(m, 0);
  // A local class cannot use the automatic variables of the function around it, so the list is
  // static. It then survives a repeated run of the test, hence the clear.
  static std::vector<int> opened;
  opened.clear();
  struct Opens : pm::shell::NoDiagramOpen {
    void openDiagramWindow(sModel*, int d) override { opened.push_back(d); }
  } opens;
  // The host is a local object and only its address is handed over; the fixture's destructor takes
  // it out again.
  pm::shell::SetDiagramOpenHost(&opens);
  Mgr dialog(nullptr, m, gp_modelhead, g_cww);
  bool open = false;
  const INT_PTR result = Run(dialog, [&](QDialog& d) {
    dlg::Click(d, Mgr::IDC_NODE_TREE);
    ListOf(d, Mgr::IDC_LIST).Choose(0);
    // The list's double-click notification is sent by hand. It opens the selected tree and leaves
    // the dialog up, while the Go To click below opens it a second time and closes with IDOK,
    // which makes two entries in the record.
    static_cast<CControlWnd&>(dlg::ItemOf(d, Mgr::IDC_LIST)).Notify(LBN_DBLCLK);
    open = d.isVisible();
    dlg::Click(d, Mgr::IDC_GOTO);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(opened, (std::vector<int>{tree, tree}));
  EXPECT_EQ(result, IDOK);
}

// ---- Scenario order -------------------------------------------------------------

class ScenarioOrderTest : public EditingDialogsTest {
 protected:
  // An IDEF3 model whose activity "Act" has `count` scenario diagrams named
  // S1.. in page order; the first is the one in the model body.
  std::vector<int> Scenarios(int count) {
    m_ = NewModel(kMethIdef3);
    top_ = TopActivity(m_);
    act_ = Rec(m_, "Act", 1);
    Box(m_, 0, act_);
    std::vector<int> pages;
    for (int i = 0; i < count; ++i) {
      // The fifth argument marks a secondary page. The first scenario gets 0 and is the one in the
      // model body; each later one gets 1.
      const int d = NewDiagram(m_, act_, 0, kDiagDecomposition, i == 0 ? 0 : 1, kMethIdef3);
      Title(m_, d, ("S" + std::to_string(i + 1)).c_str());
      pages.push_back(d);
    }
    return pages;
  }
  // Reads the titles at fixed diagram slots. A move exchanges what the slots hold, so the same
  // page list shows the new order.
  std::vector<std::string> TitlesAt(const std::vector<int>& pages) const {
    std::vector<std::string> t;
    for (int p : pages) t.push_back(m_->dgrs[p].title ? m_->dgrs[p].title : "");
    return t;
  }
  sModel* m_ = nullptr;
  int top_ = -1, act_ = -1;
};

// With a single entry there is nothing to move past at either end, so both buttons must leave the
// list and the title as they are.
TEST_F(ScenarioOrderTest, OneScenarioListsOneEntryAndUpAndDownChangeNothing) {
  const std::vector<int> pages = Scenarios(1);
  CXVOrderSiblingsDlg dialog(nullptr, m_, nullptr, pages[0]);
  std::vector<std::string> lines;
  Run(dialog, [&](QDialog& d) {
    dlg::Click(d, CXVOrderSiblingsDlg::IDC_UP);
    dlg::Click(d, CXVOrderSiblingsDlg::IDC_DOWN);
    lines = Lines(d, CXVOrderSiblingsDlg::IDC_LIST);
    dlg::Click(d, IDOK);
  });
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(TitlesAt(pages), (std::vector<std::string>{"S1"}));
}

TEST_F(ScenarioOrderTest, CancelAfterAMovePutsTheOrderBack) {
  const std::vector<int> pages = Scenarios(3);
  CXVOrderSiblingsDlg dialog(nullptr, m_, nullptr, pages[2]);
  std::vector<std::string> during;
  int selected = -1;
  Run(dialog, [&](QDialog& d) {
    dlg::Click(d, CXVOrderSiblingsDlg::IDC_UP);
    dlg::Click(d, CXVOrderSiblingsDlg::IDC_UP);
    during = TitlesAt(pages);
    selected = ListOf(d, CXVOrderSiblingsDlg::IDC_LIST).GetCurSel();
    dlg::Picture(d, "proppages_scenario_order.png");
    dlg::Click(d, IDCANCEL);
  });
  EXPECT_EQ(during, (std::vector<std::string>{"S3", "S1", "S2"}));
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(TitlesAt(pages), (std::vector<std::string>{"S1", "S2", "S3"}));
  // The snapshot used to restore the order must be dropped with the dialog; one left over could be
  // applied to a later session.
  EXPECT_FALSE(pm::dictionaries::HasDiagramSnapshot());
}

// The secondary mark stays with the slot and does not travel with the diagram. After the move the
// first slot holds S2 and still has sub 0, and S1 in the second slot has become secondary.
TEST_F(ScenarioOrderTest, MovingTheModelBodyDiagramDownHandsItsRoleOn) {
  const std::vector<int> pages = Scenarios(2);
  CXVOrderSiblingsDlg dialog(nullptr, m_, nullptr, pages[0]);
  std::string bodyBefore, bodyAfter;
  Run(dialog, [&](QDialog& d) {
    bodyBefore = dlg::TextOf(d, CXVOrderSiblingsDlg::IDC_BODY);
    dlg::Click(d, CXVOrderSiblingsDlg::IDC_DOWN);
    bodyAfter = dlg::TextOf(d, CXVOrderSiblingsDlg::IDC_BODY);
    dlg::Click(d, IDOK);
  });
  EXPECT_EQ(TitlesAt(pages), (std::vector<std::string>{"S2", "S1"}));
  EXPECT_EQ(m_->dgrs[pages[0]].sub, 0);
  EXPECT_NE(m_->dgrs[pages[1]].sub, 0);
  // The model body is still the first slot's diagram, which is now S2.
  EXPECT_EQ(bodyBefore, bodyAfter);
}

// ---- Border arrow editor -------------------------------------------------------

class BorderArrowTest : public EditingDialogsTest {
 protected:
  // A decomposition (kind 1) or context (kind 0) page of an arrow segment
  // with the end flags given; the arrow named `name` (null: unnamed).
  int Segment(int kind, int feo, BYTE labd, const char* name = "Flow") {
    // Each call makes a new model and makes it the fixture's m_, so tests that loop free the model
    // list at the end of every pass.
    m_ = NewModel();
    top_ = TopActivity(m_);
    page_ = kind == kDiagContext && !feo ? 0 : NewDiagram(m_, top_, 0, kind, feo);
    m_->dgrs[page_].kind = kind;
    const int icom = Icom(m_, name);
    sPage* p = m_->dgrs[page_].page;
    // The arrow's name is reached in steps: segment to link, link to net, net to the named entry.
    // A net is therefore appended here, by growing the page's table one slot; the old slot count
    // is the new net's index.
    p->nets = static_cast<sNet*>(farzrecalloc(p->nets, p->netslots, p->netslots + 1, sizeof(sNet)));
    p->nets[p->netslots] = sNet{};
    p->nets[p->netslots].icom = icom;
    p->nets[p->netslots].inuse = 1;
    const int net = p->netslots++;
    ++p->nnets;
    lnk_ = Link(m_, page_, -1, 0);
    p->links[lnk_].net = net;
    // Both box references are -1, so the arrow is attached to no box at either end.
    const int seg = HSeg(m_, page_, -1, -1, lnk_, labd);
    MakeCurrent(m_, page_);
    return seg;
  }
  BYTE Flags(int seg) const { return m_->dgrs[page_].page->hsegs[seg].labd; }

 public:
  // Public because one test reaches these through a BorderArrowTest reference in its lambdas. Each
  // test is a class of its own derived from this one, and a derived class may not touch protected
  // members through a reference to its base.
  sModel* m_ = nullptr;
  int top_ = -1, page_ = -1, lnk_ = -1;
};

// The dialog's two choices have other texts on an FEO page, and an arrow without a name gets a
// fixed text in place of an empty label.
TEST_F(BorderArrowTest, TheArrowNameAndTheChoicesFollowTheArrowAndThePage) {
  struct Case {
    const char* name;
    int feo;
    const char* shown;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"Flow", 0, "Flow", "&Resolve it to border arrow", "&Change it to resolved rounded tunnel"},
      {nullptr, 0, "Unnamed ICOM !", "&Resolve it to border arrow",
       "&Change it to resolved rounded tunnel"},
      {"Flow", 1, "Flow", "Remove tunnel", "Convert to rounded tunnel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown + std::string(c.feo ? " FEO" : ""));
    const int seg = Segment(kDiagDecomposition, c.feo, 0x10, c.name);
    BorderArrowDlg dialog(&m_->dgrs[page_], seg, 1);
    std::string shown, first, second;
    Run(dialog, [&](QDialog& d) {
      shown = dlg::TextOf(d, BorderArrowDlg::IDC_ARROW_NAME);
      first = dlg::TextOf(d, BorderArrowDlg::IDC_FIRST);
      second = dlg::TextOf(d, BorderArrowDlg::IDC_SECOND);
      if (c.feo) dlg::Picture(d, "proppages_border_arrow_feo.png");
      dlg::Click(d, IDCANCEL);
    });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

// The square marks are 0x04 at the source and 0x10 at the sink, the rounded ones 0x02 and 0x08. On
// a decomposition 0x50 becomes 0x48: the square mark goes, the rounded one comes and 0x40 stays.
// On a context page the square mark goes but no rounded one is added. Without a square mark a
// normal page stays as it is, while an FEO page still gets the rounded tunnel.
TEST_F(BorderArrowTest, TheRoundedTunnelReplacesTheSquareMark) {
  struct Case {
    const char* name;
    int kind, feo, end;
    BYTE before, after;
  };
  const Case cases[] = {
      {"sink end", kDiagDecomposition, 0, 1, 0x10, 0x08},
      {"sink end on the border of a context page", kDiagContext, 0, 1, 0x10 | 0x40, 0x40},
      {"sink end on the border of a decomposition", kDiagDecomposition, 0, 1, 0x50, 0x48},
      {"source end", kDiagDecomposition, 0, 0, 0x04, 0x02},
      {"source end without a square mark", kDiagDecomposition, 0, 0, 0x08, 0x08},
      {"FEO page without a mark", kDiagDecomposition, 1, 1, 0x00, 0x08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int seg = Segment(c.kind, c.feo, c.before);
    // Chooses the end to edit, 1 for the sink and 0 for the source. It is global, so it is set
    // before each dialog and reset by the fixture's destructor.
    g_editend = c.end;
    BorderArrowDlg dialog(&m_->dgrs[page_], seg, 1);
    EXPECT_EQ(Run(dialog,
                  [&](QDialog& d) {
                    dlg::Click(d, BorderArrowDlg::IDC_SECOND);
                    dlg::Click(d, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(Flags(seg), c.after);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

// Both ends have a square mark and the sink is being edited, so 0x14 must become 0x04. OK is
// clicked without touching the choices, which shows that the first one is preselected.
TEST_F(BorderArrowTest, RemovingATunnelOnAnFeoPageClearsOnlyTheEditedEnd) {
  const int seg = Segment(kDiagDecomposition, 1, 0x04 | 0x10);
  g_editend = 1;
  BorderArrowDlg dialog(&m_->dgrs[page_], seg, 1);
  Run(dialog, [&](QDialog& d) { dlg::Click(d, IDOK); });
  EXPECT_EQ(Flags(seg), 0x04);
  EXPECT_EQ(g_borderlink, -1);
}

TEST_F(BorderArrowTest, ResolvingClearsTheBranchPointAndLeavesNoBorderLink) {
  const int seg = Segment(kDiagDecomposition, 0, 0x10);
  // This reference is used only before the dialog runs. Resolving may add to the page's tables and
  // so move them, which is why the link is looked up again afterwards.
  sNlink& l = m_->dgrs[page_].page->links[lnk_];
  l.lkflags = static_cast<BYTE>(0x20 | 1);  // arrow type 2, a branch point
  l.labref = top_;
  g_editend = 1;
  // Given a leftover value on purpose, so that finding -1 later shows the dialog reset it.
  g_borderlink = 5;
  const BYTE arrtyp = g_arrtyp;
  BorderArrowDlg dialog(&m_->dgrs[page_], seg, 1);
  Run(dialog, [&](QDialog& d) { dlg::Click(d, IDOK); });
  const sNlink& after = m_->dgrs[page_].page->links[lnk_];
  EXPECT_EQ(after.lkflags & 3, 0);
  EXPECT_EQ(after.labref, -1);
  EXPECT_EQ(g_borderlink, -1);
  EXPECT_EQ(g_arrtyp, arrtyp);  // put back after the border segment took the link's type
}

// A bad segment index must end the dialog before it is shown, while a bad link or name index only
// costs the arrow its name.
TEST_F(BorderArrowTest, ABadSegmentClosesAsCancelledAndABadLinkCountsAsNone) {
  struct Case {
    const char* name;
    std::function<int(BorderArrowTest&, int)> segment;  // the index to open with
  };
  const Case bad[] = {
      {"negative", [](BorderArrowTest&, int) { return -1; }},
      {"past the table", [](BorderArrowTest&, int s) { return s + 1; }},
      {"free",
       [](BorderArrowTest& t, int s) {
         t.m_->dgrs[t.page_].page->hsegs[s].live = 0;
         return s;
       }},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.name);
    // The inner call runs first and builds the model; the case then turns the good index into a
    // bad one or frees the segment in place.
    const int seg = c.segment(*this, Segment(kDiagDecomposition, 0, 0x10));
    BorderArrowDlg dialog(&m_->dgrs[page_], seg, 1);
    bool shown = false;
    EXPECT_EQ(Run(dialog,
                  [&](QDialog& d) {
                    shown = true;
                    // Clicks OK, not Cancel: if the dialog did appear, the result would not be the
                    // expected IDCANCEL.
                    dlg::Click(d, IDOK);
                  }),
              IDCANCEL);
    EXPECT_FALSE(shown);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
  // A link and a name index outside their tables: unnamed, and no link to change.
  const int seg = Segment(kDiagDecomposition, 0, 0x10);
  m_->dgrs[page_].page->hsegs[seg].lnk = 999;
  BorderArrowDlg dialog(&m_->dgrs[page_], seg, 1);
  EXPECT_EQ(dialog.ArrowName(), "Unnamed ICOM !");
  // The link is repaired before the name index is broken, so the second check gets past the link
  // and really tests the name lookup. The same dialog object answers both times, so ArrowName
  // reads the page afresh on each call.
  m_->dgrs[page_].page->hsegs[seg].lnk = lnk_;
  m_->dgrs[page_].page->nets[m_->dgrs[page_].page->links[lnk_].net].icom = 999;
  EXPECT_EQ(dialog.ArrowName(), "Unnamed ICOM !");
}

// ---- Activity box count ------------------------------------------------------------

class BoxCountTest : public EditingDialogsTest {
 protected:
  // Records what a confirmed dialog starts instead of opening windows.
  class Recorder : public pm::proppages::BuiltDecompositionTargets {
   public:
    explicit Recorder(BoxCountTest& test) : test_(test) {}
    // The dialog passes its choices through globals, and g_extype is back at 0 once it has closed.
    // Both are therefore copied at the moment of the call; reading them after Run would be too
    // late.
    void openDecompositionWindow() override { test_.opened_.push_back({g_newdiagboxes, g_extype}); }
    void setChildBoxCount(long box, int count) override {
      test_.children_.push_back({static_cast<int>(box), count});
    }

   private:
    BoxCountTest& test_;
  };
  // Only the recorder's address is handed over. The base fixture's destructor takes the host out
  // again.
  BoxCountTest() { pm::proppages::SetDecompositionTargetHost(&recorder_); }
  void Window(BYTE meth) {
    sModel* m = NewModel(meth);
    TopActivity(m);
    // The method is set on the page as well as the model, since the page being decomposed may have
    // a method of its own.
    m->dgrs[0].meth = meth;
    MakeCurrent(m, 0);
  }
  Recorder recorder_{*this};
  std::vector<std::pair<int, int>> opened_, children_;
};

// The choices shrink to IDEF3 under an IDEF3 parent, which allows nine boxes where IDEF0 stops at
// eight. The count of 9 is used for this decomposition, but the remembered count stays at 4.
TEST_F(BoxCountTest, AnIdef3ParentOffersOnlyIdef3AndNineIsNotRemembered) {
  Window(kMethIdef3);
  pm::proppages::SetLastDecompositionBoxCount(4);
  CBoxDecompositionDialog dialog(nullptr, 0);
  bool idef0 = true, dfd = true, idef3 = false;
  std::string label;
  Run(dialog, [&](QDialog& d) {
    idef0 = Enabled(d, CBoxDecompositionDialog::IDC_IDEF0);
    dfd = Enabled(d, CBoxDecompositionDialog::IDC_DFD);
    idef3 = Checked(d, CBoxDecompositionDialog::IDC_IDEF3);
    label = dlg::TextOf(d, CBoxDecompositionDialog::IDC_LABEL);
    dialog.SetDlgItemText(CBoxDecompositionDialog::IDC_COUNT, "9");
    dlg::Click(d, IDOK);
  });
  EXPECT_FALSE(idef0);
  EXPECT_FALSE(dfd);
  EXPECT_TRUE(idef3);
  EXPECT_EQ(label, "&Number of Activities in this Decomposition (0-9):");
  EXPECT_EQ(opened_, (std::vector<std::pair<int, int>>{{9, 2}}));
  EXPECT_EQ(pm::proppages::GetLastDecompositionBoxCount(), 4);
  EXPECT_EQ(g_extype, 0);
}

// Ticking the externals box forces the count to 1 and disables the edit, so the remembered 6 is
// not used. The 1 is then remembered in its place, unlike the 9 of the IDEF3 case.
TEST_F(BoxCountTest, DfdWithExternalsMakesOneBoxWhateverTheEditHeld) {
  Window(kMethDfd);
  pm::proppages::SetLastDecompositionBoxCount(6);
  CBoxDecompositionDialog dialog(nullptr, 0);
  bool editOn = true;
  std::string shown;
  Run(dialog, [&](QDialog& d) {
    dlg::Click(d, CBoxDecompositionDialog::IDC_EXTERNALS);
    editOn = Enabled(d, CBoxDecompositionDialog::IDC_COUNT);
    shown = dlg::TextOf(d, CBoxDecompositionDialog::IDC_COUNT);
    dlg::Click(d, IDOK);
  });
  EXPECT_FALSE(editOn);
  EXPECT_EQ(shown, "1");
  EXPECT_EQ(opened_, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(pm::proppages::GetLastDecompositionBoxCount(), 1);
}

// Nine is valid only for IDEF3. Changing back to IDEF0 has to lower it to 8 at once, without
// waiting for OK.
TEST_F(BoxCountTest, SwitchingFromIdef3WithNineToIdef0ClampsToEight) {
  Window(kMethIdef0);
  CBoxDecompositionDialog dialog(nullptr, 0);
  std::string shown;
  bool externalsOn = true;
  Run(dialog, [&](QDialog& d) {
    externalsOn = Enabled(d, CBoxDecompositionDialog::IDC_EXTERNALS);
    dlg::Click(d, CBoxDecompositionDialog::IDC_IDEF3);
    dialog.SetDlgItemText(CBoxDecompositionDialog::IDC_COUNT, "9");
    dlg::Click(d, CBoxDecompositionDialog::IDC_IDEF0);
    shown = dlg::TextOf(d, CBoxDecompositionDialog::IDC_COUNT);
    dlg::Picture(d, "proppages_box_count.png");
    dlg::Click(d, IDCANCEL);
  });
  EXPECT_FALSE(externalsOn);
  EXPECT_EQ(shown, "8");
  EXPECT_TRUE(opened_.empty());
}

// OK with a bad count leaves the dialog open, puts in the largest allowed number and selects it,
// ready to be typed over. It is the largest even for a count that is too low: -2 becomes 99, not
// 0.
TEST_F(BoxCountTest, ACountOutOfRangeShowsTheLargestSelectedWithoutAMessage) {
  struct Case {
    const char* name;
    BYTE mode;
    const char* typed;
    const char* hint;
  };
  const Case cases[] = {
      {"IDEF0", 0, "9", "8"},
      {"subordinates", 1, "150", "99"},
      {"subordinates below zero", 1, "-2", "99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window(kMethIdef0);
    opened_.clear();
    children_.clear();
    CBoxDecompositionDialog dialog(nullptr, c.mode);
    std::string hint;
    int selStart = -1, selEnd = -1;
    bool open = false;
    Run(dialog, [&](QDialog& d) {
      dialog.SetDlgItemText(CBoxDecompositionDialog::IDC_COUNT, c.typed);
      dlg::Click(d, IDOK);
      open = d.isVisible();
      hint = dlg::TextOf(d, CBoxDecompositionDialog::IDC_COUNT);
      auto& edit = static_cast<CEdit&>(dlg::ItemOf(d, CBoxDecompositionDialog::IDC_COUNT));
      edit.GetSel(selStart, selEnd);
      dlg::Click(d, IDCANCEL);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(hint, c.hint);
    EXPECT_EQ(selStart, 0);
    // A selection from 0 to the text's length covers it all: 1 character for "8", 2 for "99".
    EXPECT_EQ(selEnd, static_cast<int>(std::string(c.hint).size()));
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(children_.empty());
    EXPECT_TRUE(Shown().empty());
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
}

TEST_F(BoxCountTest, SubordinatesStartAtThreeWithTheirOwnLabelAndRange) {
  Window(kMethOrgChart);
  // Mode 1 adds boxes below an existing one, named by this global. It comes back as the first
  // number of the recorded pair {4, 12}, and is reset after the run so later tests do not see it.
  g_editidx = 4;
  CBoxDecompositionDialog dialog(nullptr, 1);
  std::string count, label;
  int low = -1, high = -1;
  bool radios = true, externals = true;
  Run(dialog, [&](QDialog& d) {
    count = dlg::TextOf(d, CBoxDecompositionDialog::IDC_COUNT);
    label = dlg::TextOf(d, CBoxDecompositionDialog::IDC_LABEL);
    static_cast<CSpinButtonCtrl&>(dlg::ItemOf(d, CBoxDecompositionDialog::IDC_SPIN))
        .GetRange(low, high);
    radios = Visible(d, CBoxDecompositionDialog::IDC_IDEF0);
    externals = Visible(d, CBoxDecompositionDialog::IDC_EXTERNALS);
    dialog.SetDlgItemText(CBoxDecompositionDialog::IDC_COUNT, "12");
    dlg::Click(d, IDOK);
  });
  g_editidx = -1;
  EXPECT_EQ(count, "3");
  EXPECT_EQ(label, "How many boxes?");
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 99);
  EXPECT_FALSE(radios);
  EXPECT_FALSE(externals);
  EXPECT_EQ(children_, (std::vector<std::pair<int, int>>{{4, 12}}));
}

// ---- Entity and attribute editor -----------------------------------------------------

class EntityEditorTest : public EditingDialogsTest {
 protected:
  EntityEditorTest() {
    m_ = NewModel();
    TopActivity(m_);
    MakeCurrent(m_, 0);
  }
  // An entity of the given origin: 0 imported, 1 local, 2 exchanged.
  int Entity(const char* name, int origin) {
    // The origin is kept in two flags that are not set together: local sets xvonly, exchanged sets
    // generated, and imported leaves both clear.
    const int e = Ent(m_, name);
    m_->ents[e].xvonly = origin == 1;
    m_->ents[e].generated = origin == 2;
    return e;
  }
  int Attribute(int entity, const char* name, int origin) {
    int existed = 0;
    // The origin flags are written after creation, so they hold what the test asked for whatever
    // new_ea chose.
    const int a = new_ea(m_, name, entity, origin == 1, &existed, TRUE);
    m_->atts[a].xvonly = origin == 1;
    m_->atts[a].generated = origin == 2;
    return a;
  }
  // Chooses by the exact text shown. If no line matches, nothing is selected and the test goes on
  // with the old selection.
  static void Select(QDialog& d, int list, const std::string& text) {
    CListBox& l = ListOf(d, list);
    for (int i = 0; i < l.GetCount(); ++i) {
      std::string s;
      l.GetText(i, s);
      if (s == text) l.Choose(i);
    }
  }
  sModel* m_ = nullptr;
};

// Three openings of the editor: No closes it before it is shown and keeps the path, Yes frees the
// path and opens it, and a path that a file reader can take brings up no question. The box count
// staying at 2 after the third opening proves the last point.
TEST_F(EntityEditorTest, NoToTheLinkQuestionKeepsTheLinkAndClosesAtOnce) {
  m_->xvxpath = pm::procdata::DupText("/models/data.xvx");
  box_->Answer(IDNO);
  CEntAttEditorDlg dialog(nullptr, m_);
  bool shown = false;
  EXPECT_EQ(Run(dialog,
                [&](QDialog& d) {
                  shown = true;
                  dlg::Click(d, CEntAttEditorDlg::IDC_CLOSE);
                }),
            IDCANCEL);
  EXPECT_FALSE(shown);
  ASSERT_NE(m_->xvxpath, nullptr);
  EXPECT_STREQ(m_->xvxpath, "/models/data.xvx");
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_NE(box_->Calls()[0].text.find("sever the model's link to the XVX file"),
            std::string::npos);
  // Yes frees the link; a reader that takes it asks nothing.
  box_->Answer(IDYES);
  CEntAttEditorDlg again(nullptr, m_);
  Run(again, [&](QDialog& d) { dlg::Click(d, CEntAttEditorDlg::IDC_CLOSE); });
  EXPECT_EQ(m_->xvxpath, nullptr);
  m_->xvxpath = pm::procdata::DupText("/models/data.xvx");
  pm::modelfiles::SetXvxFileReader([](sModel* m, const char*) {
    // The reader has to clear the path itself, and storing the result of farzfree keeps no pointer
    // to freed memory in the model.
    m->xvxpath = static_cast<char*>(farzfree(m->xvxpath));
    return 1;
  });
  CEntAttEditorDlg read(nullptr, m_);
  Run(read, [&](QDialog& d) { dlg::Click(d, CEntAttEditorDlg::IDC_CLOSE); });
  EXPECT_EQ(box_->Calls().size(), 2u);
}

// For an imported entity the buttons that change it are off and the exchange box is ticked but
// disabled. The definition can still be opened, though its OK is disabled, so it can only be read.
TEST_F(EntityEditorTest, AnImportedEntityIsShownReadOnly) {
  const int e = Entity("Customer", 0);
  m_->ents[e].defn = pm::procdata::DupText("A buyer");
  CEntAttEditorDlg dialog(nullptr, m_);
  bool update = true, remove = true, exchangeOn = true, exchangeChecked = false;
  bool definitionOk = true;
  std::string label;
  Run(
      dialog,
      [&](QDialog& d) {
        Select(d, CEntAttEditorDlg::IDC_ENTITIES, "Customer");
        update = Enabled(d, CEntAttEditorDlg::IDC_ENT_UPDATE);
        remove = Enabled(d, CEntAttEditorDlg::IDC_ENT_DELETE);
        exchangeOn = Enabled(d, CEntAttEditorDlg::IDC_ENT_EXCHANGE);
        exchangeChecked = Checked(d, CEntAttEditorDlg::IDC_ENT_EXCHANGE);
        dlg::Picture(d, "proppages_entity_editor.png");
        dlg::Click(d, CEntAttEditorDlg::IDC_ENT_DEFINITION);
        dlg::Click(d, CEntAttEditorDlg::IDC_CLOSE);
      },
      [&](QDialog& definition) {
        definitionOk = Enabled(definition, IDOK);
        label = definition.windowTitle().toStdString();
        dlg::Click(definition, IDCANCEL);
      });
  EXPECT_FALSE(update);
  EXPECT_FALSE(remove);
  EXPECT_FALSE(exchangeOn);
  EXPECT_TRUE(exchangeChecked);
  EXPECT_FALSE(definitionOk);
  EXPECT_EQ(label, "Entity Definition Editor");
  EXPECT_STREQ(m_->ents[e].defn, "A buyer");
}

// The exchange box is ticked by force before adding, yet the new attribute must still be local,
// because an attribute takes that origin from its local entity.
TEST_F(EntityEditorTest, AnAttributeOfALocalEntityIsAlwaysLocal) {
  const int e = Entity("Order", 1);
  CEntAttEditorDlg dialog(nullptr, m_);
  Run(dialog, [&](QDialog& d) {
    Select(d, CEntAttEditorDlg::IDC_ENTITIES, "Order");
    dialog.CheckDlgButton(CEntAttEditorDlg::IDC_ATT_EXCHANGE, 1);
    dialog.SetDlgItemText(CEntAttEditorDlg::IDC_ATT_EDIT, "Number");
    dlg::Click(d, CEntAttEditorDlg::IDC_ATT_ADD);
    dlg::Click(d, CEntAttEditorDlg::IDC_CLOSE);
  });
  const int a = dialog.GetSelectedAttribute();
  ASSERT_GE(a, 0);
  EXPECT_EQ(m_->atts[a].ent, e);
  EXPECT_TRUE(m_->atts[a].xvonly);
  EXPECT_FALSE(m_->atts[a].generated);
}

// "Q.N" is stored in two parts, Q as the qualifier and N as the name, but listed as one text.
// Giving the second attribute the same text must be refused and leave it as "Time" without a
// qualifier.
TEST_F(EntityEditorTest, AnAttributeUpdatedToQualifierAndNameIsListedSoAndCannotBeTwinned) {
  const int e = Entity("Order", 2);
  const int first = Attribute(e, "Date", 2);
  const int second = Attribute(e, "Time", 2);
  CEntAttEditorDlg dialog(nullptr, m_);
  box_->Answer(IDOK);
  std::vector<std::string> lines;
  Run(dialog, [&](QDialog& d) {
    Select(d, CEntAttEditorDlg::IDC_ENTITIES, "Order");
    Select(d, CEntAttEditorDlg::IDC_ATTRIBUTES, "Date");
    dialog.SetDlgItemText(CEntAttEditorDlg::IDC_ATT_EDIT, "Q.N");
    dlg::Click(d, CEntAttEditorDlg::IDC_ATT_UPDATE);
    lines = Lines(d, CEntAttEditorDlg::IDC_ATTRIBUTES);
    Select(d, CEntAttEditorDlg::IDC_ATTRIBUTES, "Time");
    dialog.SetDlgItemText(CEntAttEditorDlg::IDC_ATT_EDIT, "Q.N");
    dlg::Click(d, CEntAttEditorDlg::IDC_ATT_UPDATE);
    dlg::Click(d, CEntAttEditorDlg::IDC_CLOSE);
  });
  EXPECT_STREQ(m_->atts[first].parentname, "Q");
  EXPECT_STREQ(m_->atts[first].name, "N");
  EXPECT_EQ(lines, (std::vector<std::string>{"Q.N", "Time"}));
  EXPECT_STREQ(m_->atts[second].name, "Time");
  EXPECT_EQ(m_->atts[second].parentname, nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"This attribute name already in use."}));
}

// Another entity's name is refused with a message, but the entity's own name is not a clash. The
// second update therefore goes through and, with the exchange box cleared, turns the exchanged
// entity into a local one.
TEST_F(EntityEditorTest, RenamingAnEntityToAnotherNameInUseIsRefusedAndToItsOwnOnlySetsTheOrigin) {
  const int order = Entity("Order", 2);
  Entity("Invoice", 1);
  CEntAttEditorDlg dialog(nullptr, m_);
  box_->Answer(IDOK);
  Run(dialog, [&](QDialog& d) {
    Select(d, CEntAttEditorDlg::IDC_ENTITIES, "Order");
    dialog.SetDlgItemText(CEntAttEditorDlg::IDC_ENT_EDIT, "Invoice");
    dlg::Click(d, CEntAttEditorDlg::IDC_ENT_UPDATE);
    dialog.SetDlgItemText(CEntAttEditorDlg::IDC_ENT_EDIT, "Order");
    dialog.CheckDlgButton(CEntAttEditorDlg::IDC_ENT_EXCHANGE, 0);
    dlg::Click(d, CEntAttEditorDlg::IDC_ENT_UPDATE);
    dlg::Click(d, CEntAttEditorDlg::IDC_CLOSE);
  });
  EXPECT_EQ(Shown(), (std::vector<std::string>{"This entity name already in use."}));
  EXPECT_STREQ(m_->ents[order].name, "Order");
  EXPECT_TRUE(m_->ents[order].xvonly);
  EXPECT_FALSE(m_->ents[order].generated);
}

TEST_F(EntityEditorTest, AttributeTextsSplitAtTheirFirstPoint) {
  struct Case {
    const char* text;
    const char* qualifier;
    const char* name;
  };
  // Only the first dividing point counts, so "Q.N.M" gives Q and "N.M". A leading point does not
  // make an empty qualifier swallow the rest: ".Q.N" still gives Q and N. A point at the very end
  // divides nothing, so "N." stays whole as the name.
  const Case cases[] = {{"Q.N", "Q", "N"}, {"N", "", "N"},        {".Q.N", "Q", "N"},
                        {"N.", "", "N."},  {"Q.N.M", "Q", "N.M"}, {"..N", "", "N"},
                        {"", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string q, n;
    CEntAttEditorDlg::SplitAttributeText(c.text, &q, &n);
    EXPECT_EQ(q, c.qualifier);
    EXPECT_EQ(n, c.name);
  }
}

}  // namespace
