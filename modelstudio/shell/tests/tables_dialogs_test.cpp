// The Zoom dialog, the two Purge dialogs, the Go To Activity dialog and the
// window edge functions, driven offscreen on small model fixtures.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "modelstudio/shell/activity_browser.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/purge_dialogs.h"
#include "modelstudio/shell/window_edges.h"
#include "modelstudio/shell/zoom_dialog.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/model_create.h"
#include "procdata/tests/diagram_fixture.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

namespace {

using pm::platform::ui::SetDialogDriver;

// Goes from the Qt widget back to the wrapper that owns it. A widget with no wrapper, or with one
// that is not a CDialog, fails the cast and throws, so a driver stops with a message instead of
// using a null pointer.
CDialog& Of(QDialog& d) {
  auto* wnd = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&d));
  if (wnd == nullptr) throw std::runtime_error("not a template dialog");
  return *wnd;
}
// T has to be the control's real wrapper class or a base of it. A missing control and one of
// another class both end in the same exception, which names the id.
template <class T>
T& Item(CDialog& d, int id) {
  auto* item = dynamic_cast<T*>(d.GetDlgItem(id));
  if (item == nullptr) throw std::runtime_error("no control " + std::to_string(id));
  return *item;
}

// The initial values mean "not called": a field still at -1 or null after a test shows that the
// jump never reached that step.
struct Jump {
  int opened = -1;
  int explorer = -1;
  HWND boxWindow = nullptr;
  int box = -1;
};
// Shared by the hosts below and the opener structs inside the tests. It outlives a single test, so
// each Go To test that reads it assigns a fresh Jump before the dialog runs.
Jump g_jump;

// The box selection of Go To Activity and the explorer's selection of the
// activity, recorded.
class RecordingBoxSelection : public pm::shell::GoToActivityHost,
                              public pm::shell::NoExplorerCommands {
 public:
  // Keeps the window as well as the activity, because the tests check that the box is selected in
  // the window of the right diagram, newly opened or already there.
  void selectActivityBox(HWND window, int actid) override {
    g_jump.boxWindow = window;
    g_jump.box = actid;
  }
  void selectActivity(sModel*, int actid) override { g_jump.explorer = actid; }
};

// Surrounds each test with known global state: the constructor installs the recording hosts and
// the destructor takes them out again. One RecordingBoxSelection serves as both the box host and
// the explorer host.
class TablesDialogTest : public pm::test::DiagramTest {
 protected:
  TablesDialogTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    pm::shell::SetPurgeHost(nullptr);
    pm::shell::SetGoToActivityHost(&selections_);
    // No opener by default. The tests that need one install a struct from their own stack, and the
    // destructor clears the pointer so that it can't reach the next test.
    pm::shell::SetDiagramOpenHost(nullptr);
    pm::shell::SetExplorerCommandHost(&selections_);
  }
  ~TablesDialogTest() override {
    pm::shell::SetDiagramOpenHost(nullptr);
    // This runs before the members are destroyed, so no host pointer to selections_ is left once
    // that object is gone.
    pm::shell::SetExplorerCommandHost(nullptr);
    g_cww = nullptr;
    pm::platform::ui::ResetCommonDialogs();
    pm::shell::SetPurgeHost(nullptr);
    pm::shell::SetGoToActivityHost(nullptr);
    pm::shell::ResetFrameCommands();
  }
  // A model with the tree of the fixture, diagram d1 open as the current window.
  _sCww* OpenTree() {
    BuildTree();
    _sCww* ww = Open(m, d1);
    // The magnification is held by both the page and the window, and the scale is derived from it.
    // All three are set to 100 together so that they agree when a dialog reads them.
    ww->page->zoom = 100;
    ww->zoom = 100;
    set_scl(ww, 100);
    g_cww = ww;
    return ww;
  }
  pm::platform::ScopedResourceHandle resources_;
  RecordingBoxSelection selections_;
};

// --- Zoom ---

TEST_F(TablesDialogTest, ZoomOpensWithTheMagnificationAndTheButtonOfItsLevel) {
  _sCww* ww = OpenTree();
  // The levels of the two fitted zooms for this test. The rows with 120 (diagram) and 90 (border)
  // below match these numbers, so changing one means changing the other.
  g_sclk = 120;
  g_sclbk = 90;
  struct Case {
    int zoom;
    // The vertical origin put into dispoff[1]. Only the border row moves it, to -90.
    int y;
    int checked;
  } cases[] = {{150, 0, IDC_ZOOM_CUSTOM},
               {100, 0, IDC_ZOOM_100},
               {200, 0, IDC_ZOOM_200},
               {90, -90, IDC_ZOOM_BORDER},
               {120, 0, IDC_ZOOM_DIAGRAM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    ww->page->zoom = ww->zoom = c.zoom;
    ww->dispoff[1] = c.y;
    std::string label, custom;
    int checked = 0;
    // The driver has to be set before DoModal, which runs it while the dialog is up. It copies
    // what it reads into locals, since the controls are checked only after the dialog has closed.
    SetDialogDriver([&](QDialog& q) {
      CDialog& d = Of(q);
      label = Item<CStatic>(d, IDC_ZOOM_LABEL).GetText();
      custom = Item<CEdit>(d, IDC_ZOOM_PERCENT).GetText();
      // Relies on the ids of the zoom buttons being consecutive from IDC_ZOOM_SHEET to
      // IDC_ZOOM_CUSTOM. If none is checked the result stays 0 and matches no row.
      for (int id = IDC_ZOOM_SHEET; id <= IDC_ZOOM_CUSTOM; ++id)
        if (d.IsDlgButtonChecked(id) == BST_CHECKED) checked = id;
      Item<CButton>(d, IDCANCEL).Click();
    });
    CZoomDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(label, "Current Magnification " + std::to_string(c.zoom) + "%");
    EXPECT_EQ(custom, std::to_string(c.zoom));
    EXPECT_EQ(checked, c.checked);
    EXPECT_EQ(ww->page->zoom, c.zoom) << "cancel changes nothing";
  }
}

// Typed values outside 1 to 1000 are pulled to the nearer limit: 0 gives 1 and 5000 gives 1000.
// The rows with a fixed level type 77, which must have no effect because another button is
// checked.
TEST_F(TablesDialogTest, ZoomCustomPercentageIsLimitedAndFixedLevelsPlaceTheOrigin) {
  _sCww* ww = OpenTree();
  struct Case {
    const char* name;
    int radio;
    const char* typed;
    int zoom;  // 0: a fit, checked by the origin only
  } cases[] = {
      {"custom 0 becomes 1", IDC_ZOOM_CUSTOM, "0", 1},
      {"custom 5000 becomes 1000", IDC_ZOOM_CUSTOM, "5000", 1000},
      {"custom 250", IDC_ZOOM_CUSTOM, "250", 250},
      {"200 %", IDC_ZOOM_200, "77", 200},
      {"border", IDC_ZOOM_BORDER, "77", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ww->page->zoom = ww->zoom = 100;
    // Start values other than the border origin, so that the checks below see an origin the dialog
    // has placed.
    ww->dispoff[0] = 33;
    ww->dispoff[1] = 7;
    SetDialogDriver([&](QDialog& q) {
      CDialog& d = Of(q);
      Item<CEdit>(d, IDC_ZOOM_PERCENT).SetText(c.typed);
      // Clicked after the typing, so that the row's button is the one in force when OK is pressed.
      Item<CButton>(d, c.radio).Click();
      Item<CButton>(d, IDOK).Click();
    });
    CZoomDlg dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    if (c.zoom) {
      EXPECT_EQ(ww->page->zoom, c.zoom);
      EXPECT_EQ(ww->zoom, c.zoom);
    }
    const int grid = ww->fsclden;
    // The grid divides the offsets below. A zero would be a division by zero, so the test ends
    // here in that case.
    ASSERT_GT(grid, 0);
    if (c.radio == IDC_ZOOM_BORDER) {
      EXPECT_EQ(ww->dispoff[0], 0);
      // Together with the next two checks this leaves exactly one value. With a grid of 10, the
      // offset must lie from -97 to -88 and be a multiple of 10, so only -90 passes.
      EXPECT_LE(ww->dispoff[1], -88);
      EXPECT_GT(ww->dispoff[1], -88 - grid) << "the first multiple at or above the header";
      EXPECT_EQ(ww->dispoff[1] % grid, 0);
    } else {
      EXPECT_EQ(ww->dispoff[0] % grid, 0) << "rounded to the grid";
    }
  }
}

TEST_F(TablesDialogTest, ZoomRefusesAnInvalidNumberKeepsTheDialogOpenAndTheMagnification) {
  _sCww* ww = OpenTree();
  ww->page->zoom = ww->zoom = 150;
  int runs = 0;
  bool stillOpen = false;
  SetDialogDriver([&](QDialog& q) {
    CDialog& d = Of(q);
    ++runs;
    Item<CButton>(d, IDC_ZOOM_CUSTOM).Click();
    Item<CEdit>(d, IDC_ZOOM_PERCENT).SetText("abc");
    // The answer is queued before the click, because the message box comes up and is answered
    // inside the click on OK.
    boxes_->Answer(IDOK);
    Item<CButton>(d, IDOK).Click();
    // Read between the refused OK and the Cancel; after Cancel it could no longer tell whether OK
    // had closed the dialog.
    stillOpen = q.isVisible();
    Item<CButton>(d, IDCANCEL).Click();
  });
  CZoomDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillOpen);
  // ASSERT rather than EXPECT, as the next line indexes the first box and must not run on an empty
  // list.
  ASSERT_EQ(Boxes().size(), 1u) << "one message, not one per validation";
  EXPECT_EQ(Boxes()[0].text, "Please enter an integer.");
  EXPECT_EQ(ww->page->zoom, 150);
}

TEST_F(TablesDialogTest, ZoomCustomEditChecksCustomAndPutsBackAnEmptiedText) {
  OpenTree();
  std::string after;
  int checked = 0;
  SetDialogDriver([&](QDialog& q) {
    CDialog& d = Of(q);
    Item<CButton>(d, IDC_ZOOM_200).Click();
    CEdit& edit = Item<CEdit>(d, IDC_ZOOM_PERCENT);
    // The focus messages are sent directly, so the test doesn't depend on real keyboard focus
    // offscreen. Gaining focus has to move the check from 200 % to the custom button.
    edit.SendMessage(WM_SETFOCUS);
    checked = d.IsDlgButtonChecked(IDC_ZOOM_CUSTOM);
    edit.SetText("");
    // Leaving the empty field puts back 100, the magnification set by OpenTree, and not the 200 of
    // the button clicked before.
    edit.SendMessage(WM_KILLFOCUS);
    after = edit.GetText();
    Item<CButton>(d, IDCANCEL).Click();
  });
  CZoomDlg dialog;
  dialog.DoModal();
  EXPECT_EQ(checked, BST_CHECKED);
  EXPECT_EQ(after, "100");
}

TEST_F(TablesDialogTest, ZoomAppliedToAllDiagramsAndTheCommandReportsTheChange) {
  _sCww* ww = OpenTree();
  _sCww* other = Open(m, d2);
  // Starts at 100 like the current window, so a 200 afterwards can only come from the choice to
  // apply the zoom to all diagrams.
  other->page->zoom = other->zoom = 100;
  SetDialogDriver([&](QDialog& q) {
    CDialog& d = Of(q);
    Item<CButton>(d, IDC_ZOOM_200).Click();
    Item<CButton>(d, IDC_ZOOM_ALL).Click();
    Item<CButton>(d, IDOK).Click();
  });
  EXPECT_TRUE(RunZoomDialog(nullptr));
  EXPECT_EQ(ww->page->zoom, 200);
  EXPECT_EQ(other->page->zoom, 200);
  // The help context is back to none once the command has returned.
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  // Cancelled: no change to report.
  SetDialogDriver([&](QDialog& q) { Item<CButton>(Of(q), IDCANCEL).Click(); });
  EXPECT_FALSE(RunZoomDialog(nullptr));
  g_cww = nullptr;
  EXPECT_FALSE(RunZoomDialog(nullptr)) << "no current diagram window";
}

// --- Purge ---

TEST_F(TablesDialogTest, DictionaryPurgeFlagsTheSelectedCandidates) {
  char a[] = "Alpha";
  // The carriage return sits inside the word to show that the list text is cleaned, not merely
  // trimmed at its ends.
  char b[] = "Be\rta";
  char c[] = "Gamma";
  struct Case {
    const char* name;
    // What the user does between the opening of the dialog and OK.
    std::function<void(CDialog&)> act;
    std::vector<LONG> flags;
  } cases[] = {
      {"all selected when it opens", [](CDialog&) {}, {1, 1, 1}},
      {"deselect all purges nothing",
       [](CDialog& d) { Item<CButton>(d, IDC_PURGE_DESELECT_ALL).Click(); },
       {0, 0, 0}},
      {"one deselected",
       [](CDialog& d) { Item<CListBox>(d, IDC_PURGE_LIST).SetSel(1, FALSE); },
       {1, 0, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Built from the last to the first, since each candidate points to the next: the list runs
    // Alpha, Beta, Gamma. All start with flag 0 and are made anew for each row, so a 1 afterwards
    // was set by the dialog.
    pm::shell::PurgeCandidate cc{c, 0, nullptr}, cb{b, 0, &cc}, ca{a, 0, &cb};
    std::string caption, second;
    SetDialogDriver([&](QDialog& q) {
      CDialog& d = Of(q);
      caption = d.GetWindowText();
      Item<CListBox>(d, IDC_PURGE_LIST).GetText(1, second);
      k.act(d);
      Item<CButton>(d, IDOK).Click();
    });
    CPurgeDictionaryDlg dialog("UDP", &ca);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(caption, "Purge UDP Dictionary");
    EXPECT_EQ(second, "Beta") << "carriage returns removed";
    EXPECT_EQ((std::vector<LONG>{ca.purge, cb.purge, cc.purge}), k.flags);
  }
}

TEST_F(TablesDialogTest, ObjectPurgeWithNothingUnusedShowsAllInUseWithoutADialog) {
  OpenTree();
  bool shown = false;
  SetDialogDriver([&](QDialog&) { shown = true; });
  boxes_->Answer(IDOK);
  COldStylePurgeDlg dialog("Diagram Object", pm::shell::kPurgeDiagramObjects);
  // The result is 0, neither IDOK nor IDCANCEL: with no candidates the modal loop isn't entered
  // and the driver never runs.
  EXPECT_EQ(dialog.DoModal(), 0);
  EXPECT_FALSE(shown);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            "All objects in this dictionary are in use.  There is nothing to purge.");
  EXPECT_EQ(Boxes()[0].type & MB_ICONMASK, 0u) << "no icon";
}

TEST_F(TablesDialogTest, ObjectPurgeListsUnusedObjectsAndDeletesOnlyTheSelected) {
  OpenTree();
  // Neither activity is placed in a diagram, which makes both purge candidates. Their box types, 3
  // and 5, give the kind shown in brackets in the list.
  const int check = Activity(m, "Check");
  m->acts[check].boxtype = 3;
  const int bank = Activity(m, "Bank");
  m->acts[bank].boxtype = 5;
  std::vector<std::string> lines;
  SetDialogDriver([&](QDialog& q) {
    CDialog& d = Of(q);
    CListBox& list = Item<CListBox>(d, IDC_PURGE_LIST);
    for (int i = 0; i < list.GetCount(); ++i) {
      std::string t;
      list.GetText(i, t);
      lines.push_back(t);
    }
    EXPECT_EQ(list.GetSelCount(), 2);
    Item<CButton>(d, IDC_PURGE_DESELECT_ALL).Click();
    // Row 1 is "Bank". The list keeps the order in which the activities were created; sorted by
    // name, "Bank" would be row 0 and the checks on the slots would fail.
    list.SetSel(1, TRUE);
    Item<CButton>(d, IDOK).Click();
  });
  COldStylePurgeDlg dialog("Diagram Object", pm::shell::kPurgeDiagramObjects);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"Check (IDEF3 Activity)", "Bank (External Reference)"}));
  EXPECT_TRUE(SlotInUse(m->acts[check]));
  EXPECT_FALSE(SlotInUse(m->acts[bank]));
}

// --- Go To Activity ---

HTREEITEM FindItem(CTreeCtrl& tree, const std::string& text) {
  // Walks the top level only, which is enough for the flat activity list. An unknown text gives
  // null, and selecting null clears the selection.
  for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i))
    if (tree.GetItemText(i) == text) return i;
  return nullptr;
}
std::vector<std::string> ItemTexts(CTreeCtrl& tree) {
  std::vector<std::string> texts;
  for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i))
    texts.push_back(tree.GetItemText(i));
  return texts;
}

// A made-up handle that the test only compares, to show that the value recorded by the opener is
// the one passed on to the box selection.
const HWND kOpenedWindow = reinterpret_cast<HWND>(std::uintptr_t{0x5151});

TEST_F(TablesDialogTest, GoToOpensTheDiagramSelectsTheBoxAndTheExplorerItem) {
  OpenTree();
  // Box type 1 goes to the three activities the list is expected to show; the other activities of
  // the tree don't appear in the texts read below.
  for (int k : kids) m->acts[k].boxtype = 1;
  g_jump = Jump{};
  // Plays the part of the frame: it notes the diagram and stores a handle in it. The dialog needs
  // that handle after the call to select the box in the new window.
  struct Opens : pm::shell::NoDiagramOpen {
    void openDiagramWindow(sModel* model, int d) override {
      g_jump.opened = d;
      model->dgrs[d].hwnd = kOpenedWindow;  // what the opened window records
    }
  } opens;
  pm::shell::SetDiagramOpenHost(&opens);
  std::string name;
  std::vector<std::string> texts;
  SetDialogDriver([&](QDialog& q) {
    CDialog& d = Of(q);
    name = Item<CStatic>(d, IDC_GOTO_MODEL_NAME).GetText();
    CTreeCtrl& tree = Item<CTreeCtrl>(d, IDC_GOTO_LIST);
    texts = ItemTexts(tree);
    tree.SelectItem(FindItem(tree, "Drill"));
    Item<CButton>(d, IDOK).Click();
  });
  CActivityBrowserDlg dialog(nullptr, m);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(name, "Plant");
  EXPECT_EQ(texts, (std::vector<std::string>{"Cut", "Drill", "Paint"}));
  EXPECT_EQ(g_jump.opened, d1) << "the diagram had no window";
  EXPECT_EQ(g_jump.explorer, kids[1]);
  EXPECT_EQ(g_jump.boxWindow, kOpenedWindow);
  EXPECT_EQ(g_jump.box, kids[1]);
  // Takes the made-up handle out of the model again before the fixture is torn down.
  m->dgrs[d1].hwnd = nullptr;
}

TEST_F(TablesDialogTest, GoToStaysOpenWhenNoWindowCanShowTheDiagram) {
  OpenTree();
  for (int k : kids) m->acts[k].boxtype = 1;
  g_jump = Jump{};
  bool open = false;
  SetDialogDriver([&](QDialog& q) {
    CDialog& d = Of(q);
    CTreeCtrl& tree = Item<CTreeCtrl>(d, IDC_GOTO_LIST);
    tree.SelectItem(FindItem(tree, "Cut"));
    Item<CButton>(d, IDOK).Click();  // no diagram window opens without the window code
    open = q.isVisible();
    Item<CButton>(d, IDCANCEL).Click();
  });
  CActivityBrowserDlg dialog(nullptr, m);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(open);
  // The box selection must not be reached without a window, and the dialog stays up without a
  // message.
  EXPECT_EQ(g_jump.box, -1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(TablesDialogTest, GoToDoubleClickActsAsOkAndAnOpenWindowIsUsedAsItIs) {
  OpenTree();
  for (int k : kids) m->acts[k].boxtype = 1;
  CDialog shown(IDD_ZOOM);  // stands for the diagram's open window
  ASSERT_TRUE(shown.Create(IDD_ZOOM));
  // A created dialog gives the diagram the handle of a window that really exists, so the jump has
  // no reason to open another.
  m->dgrs[d1].hwnd = shown.m_hWnd;
  g_jump = Jump{};
  struct Opens : pm::shell::NoDiagramOpen {
    void openDiagramWindow(sModel*, int d) override { g_jump.opened = d; }
  } opens;
  pm::shell::SetDiagramOpenHost(&opens);
  bool openWithoutSelection = false;
  SetDialogDriver([&](QDialog& q) {
    CDialog& d = Of(q);
    CTreeCtrl& tree = Item<CTreeCtrl>(d, IDC_GOTO_LIST);
    tree.SelectItem(nullptr);
    Item<CButton>(d, IDOK).Click();  // nothing chosen: nothing happens
    openWithoutSelection = q.isVisible();
    tree.SelectItem(FindItem(tree, "Paint"));
    // A tree reports a double click to its parent as WM_NOTIFY with this header. No click on OK
    // follows, so the IDOK result comes from the notification alone.
    NMHDR hdr{tree.m_hWnd, IDC_GOTO_LIST, NM_DBLCLK};
    d.SendMessage(WM_NOTIFY, IDC_GOTO_LIST, reinterpret_cast<LPARAM>(&hdr));
  });
  CActivityBrowserDlg dialog(nullptr, m);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(openWithoutSelection);
  EXPECT_EQ(g_jump.opened, -1) << "the window exists: nothing is opened";
  EXPECT_EQ(g_jump.boxWindow, shown.m_hWnd);
  EXPECT_EQ(g_jump.box, kids[2]);
  // Cleared before the window is destroyed, so the model doesn't keep the handle of a dead window.
  m->dgrs[d1].hwnd = nullptr;
  shown.DestroyWindow();
}

TEST_F(TablesDialogTest, GoToShowsWhyItCannotJumpAndStaysOpen) {
  OpenTree();
  // A model without a name is shown as "Unnamed" in the dialog.
  SetText(m->name, nullptr);
  const int nowhere = Activity(m, "Nowhere");
  m->acts[nowhere].boxtype = 1;
  // The activity "On FEO" gets its only box in this diagram, which leads to the second message.
  // "Nowhere" has no box at all and leads to the first.
  const int feo = NewDecomposition(m, top, 0, 1);
  const int onFeo = Activity(m, "On FEO");
  m->acts[onFeo].boxtype = 1;
  Box(m, feo, onFeo, 0, 0, 50, 50);
  const int cut = m->dgrs[d2].page->dabs[0].actid;  // "Prime"
  m->acts[cut].boxtype = 1;
  // Kind -5 turns d2 into a cut diagram, so the box of "Prime" in it no longer counts as a place
  // to jump to.
  m->dgrs[d2].kind = -5;
  std::string name;
  std::vector<bool> open;
  SetDialogDriver([&](QDialog& q) {
    CDialog& d = Of(q);
    name = Item<CStatic>(d, IDC_GOTO_MODEL_NAME).GetText();
    CTreeCtrl& tree = Item<CTreeCtrl>(d, IDC_GOTO_LIST);
    for (const char* t : {"Nowhere", "On FEO", "Prime"}) {
      tree.SelectItem(FindItem(tree, t));
      // One answer per activity, since each OK brings up one message. The order of the names here
      // fixes the order of the boxes checked below.
      boxes_->Answer(IDOK);
      Item<CButton>(d, IDOK).Click();
      open.push_back(q.isVisible());
    }
    Item<CButton>(d, IDCANCEL).Click();
  });
  CActivityBrowserDlg dialog(nullptr, m);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(name, "Unnamed");
  EXPECT_EQ(open, (std::vector<bool>{true, true, true}));
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(Boxes()[0].text, "This activity is not used in any diagram.");
  EXPECT_TRUE(Boxes()[0].type & MB_ICONINFORMATION);
  EXPECT_EQ(Boxes()[1].text,
            "This activity is used only in FEO diagram(s).\nThis search function is not "
            "available for FEOs.");
  EXPECT_TRUE(Boxes()[1].type & MB_ICONEXCLAMATION);
  EXPECT_EQ(Boxes()[2].text,
            "This activity is used in a diagram which has been CUT and so is currently "
            "inactive.");
}

TEST_F(TablesDialogTest, GoToPurgeRemovesThePurgedActivitiesFromTheList) {
  OpenTree();
  for (int k : kids) m->acts[k].boxtype = 1;
  const int spare = Activity(m, "Spare");
  m->acts[spare].boxtype = 1;
  std::vector<std::string> before, after;
  pm::platform::HelpId purgeHelp{};
  SetDialogDriver([&](QDialog& q) {
    CDialog& d = Of(q);
    // The same driver serves both dialogs. The click on Purge further down opens the second one,
    // so this branch runs nested inside that click, and the list read after it already reflects
    // the purge.
    if (d.GetTemplateId() == IDD_PURGE) {
      purgeHelp = g_helpid;
      Item<CButton>(d, IDOK).Click();
      return;
    }
    CTreeCtrl& tree = Item<CTreeCtrl>(d, IDC_GOTO_LIST);
    before = ItemTexts(tree);
    Item<CButton>(d, IDC_GOTO_PURGE).Click();
    after = ItemTexts(tree);
    Item<CButton>(d, IDCANCEL).Click();
  });
  // Set by hand to have a value other than the purge help, which makes its return after the nested
  // dialog visible.
  g_helpid = pm::uiresources::kHelpGoToActivity;
  CActivityBrowserDlg dialog(nullptr, m);
  dialog.DoModal();
  EXPECT_EQ(before, (std::vector<std::string>{"Cut", "Drill", "Paint", "Spare"}));
  EXPECT_EQ(after, (std::vector<std::string>{"Cut", "Drill", "Paint"}));
  EXPECT_EQ(purgeHelp, pm::uiresources::kHelpPurge);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpGoToActivity) << "restored after the purge";
  EXPECT_FALSE(SlotInUse(m->acts[spare]));
}

TEST_F(TablesDialogTest, GoToActivityIsTheFramesEditGoToActivityCommand) {
  // Registers the handler in the frame's command table; the fixture's destructor resets that
  // table.
  pm::shell::InstallActivityBrowser();
  EXPECT_NE(pm::shell::GetFrameCommandHandler(pm::uiresources::kCmdEditGoToActivity), nullptr);
}

// The three dialogs as they show, grabbed offscreen (PM_SCREENSHOT_DIR keeps
// the pictures).
TEST_F(TablesDialogTest, DialogsShowTheirControlsOnScreen) {
  OpenTree();
  for (int k : kids) m->acts[k].boxtype = 1;
  const int spare = Activity(m, "Spare");
  // An unused activity gives the purge something to list. With nothing unused a message box would
  // come instead of the dialog to be grabbed.
  m->acts[spare].boxtype = 3;
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  auto grab = [&](QDialog& q, const char* name) {
    q.show();
    const QImage image = q.grab().toImage();
    EXPECT_GT(image.width(), 200) << name;
    // A directory from the environment gets a slash added; the one from gtest already ends with a
    // separator.
    const std::string path =
        (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + name + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  };
  SetDialogDriver([&](QDialog& q) {
    // One driver for three dialogs, told apart by template id. The purge dialog runs while the
    // activity browser is still open, the zoom dialog after it has closed.
    CDialog& d = Of(q);
    if (d.GetTemplateId() == IDD_PURGE) {
      grab(q, "purge_dialog");
      Item<CButton>(d, IDCANCEL).Click();
      return;
    }
    if (d.GetTemplateId() == IDD_ZOOM) {
      grab(q, "zoom_dialog");
      Item<CButton>(d, IDCANCEL).Click();
      return;
    }
    grab(q, "goto_activity_dialog");
    Item<CButton>(d, IDC_GOTO_PURGE).Click();
    Item<CButton>(d, IDCANCEL).Click();
  });
  CActivityBrowserDlg browser(nullptr, m);
  browser.DoModal();
  CZoomDlg zoom;
  zoom.DoModal();
}

// --- Window edges ---

TEST_F(TablesDialogTest, WindowEdgesReadAndMoveOneValueOfAChild) {
  CZoomDlg dialog;
  OpenTree();
  ASSERT_TRUE(dialog.Create(IDD_ZOOM));
  CWnd* button = dialog.GetDlgItem(IDOK);
  ASSERT_NE(button, nullptr);
  const HWND h = button->m_hWnd;
  // Left before right, because moving the left edge keeps the width: done the other way round, the
  // right edge would be carried away from 300.
  set_window_edge(h, 0, TRUE, 100, FALSE);
  set_window_edge(h, 4, TRUE, 300, FALSE);
  EXPECT_EQ(get_window_edge(h, 0, TRUE), 100);
  EXPECT_EQ(get_window_edge(h, 2, TRUE), 200) << "right edge 300 with left 100";
  EXPECT_EQ(get_window_edge(h, 4, TRUE), 300);
  // 5 is not a known selector and answers -1, as a null window does.
  EXPECT_EQ(get_window_edge(h, 5, TRUE), -1);
  EXPECT_EQ(get_window_edge(nullptr, 0, FALSE), -1);
  // In screen coordinates the same edge lies where the parent's client is.
  const LONG screenLeft = get_window_edge(h, 0, FALSE);
  // Ten pixels to the right on the screen are ten in the parent too, so 100 becomes 110.
  set_window_edge(h, 0, FALSE, screenLeft + 10, FALSE);
  EXPECT_EQ(get_window_edge(h, 0, TRUE), 110);
  EXPECT_EQ(get_window_edge(h, 2, TRUE), 200) << "the width stays";
  set_window_edge(h, 9, TRUE, 1, FALSE);  // nothing
  EXPECT_EQ(get_window_edge(h, 0, TRUE), 110);
  dialog.DestroyWindow();
}

}  // namespace
