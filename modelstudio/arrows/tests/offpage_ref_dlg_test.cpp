// The Off-Page Arrow Reference dialog driven as a user does: the diagram
// chosen with the arrow keys, a border picked with the space bar, Enter on
// a button; and the marks, reference and destination arrow it leaves.
#include "modelstudio/arrows/offpage_ref_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPixmap>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/tests/router_fixture.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

// One recorded call of addOffpageBorderStub without its model. The fields follow the order of the
// arguments, which the braced push_back relies on.
struct Stub {
  int target, source, side;
  double ratio;
  int icom;
};

class OffPageRefDlgTest : public RouterPageTest {
 protected:
  // stubs_ is static and would carry entries over from the previous test, so it is emptied here.
  OffPageRefDlgTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    stubs_.clear();
    shown_ = 0;
    pm::arrows::SetOffPageRefHost(&refs_);
  }
  // Some tests install hosts that are their own locals; the pointers to them are dropped here.
  ~OffPageRefDlgTest() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    pm::arrows::SetOffPageRefHost(nullptr);
    pm::diagramwin::SetPageWindowHost(nullptr);
    pm::shell::SetDiagramOpenHost(nullptr);
  }

  // Activities 0 and 1 on the context diagram; diagram 1 decomposes 0 and
  // is the current one, diagram 2 decomposes 1. An arrow with ICOM 0 on
  // diagram 1: horizontal from the left border at y 130, or vertical at x
  // 500 down to the bottom border.
  void Diagrams(bool vertical) {
    NewPage(kMethIdef0);
    Box(100, 100, 200, 160);
    Box(300, 100, 400, 160);
    m_->dgrs[0].title = CopyStr("Run the shop");
    m_->acts[0].name = CopyStr("Take orders");
    m_->acts[1].name = CopyStr("Ship goods");
    for (int act : {0, 1}) {
      // new_base_diag takes the parent from these globals, so they are set before each call: first
      // activity 0, then activity 1, both on diagram 0.
      g_parentid = act;
      g_parentdiagid = 0;
      new_base_diag(m_, kDiagDecomposition, 0, kMethIdef0);
    }
    // The workspace is filled in after the loop, when the table holds all three diagrams.
    ww_.dgrs = m_->dgrs;
    ww_.dgrid = 1;
    ww_.page = m_->dgrs[1].page;
    g_cww = &ww_;
    icom_ = new_icom(m_);
    m_->icoms[icom_].name = CopyStr("Orders");
    seg_ =
        vertical ? mk_vseg(500, 300, 615, 0, 5000, -1, -1) : mk_hseg(130, 20, 200, 5000, 0, -1, -1);
    seg_ = g_newidx;
    sPage* p = page1();
    // The arrow's name is reached in steps: the segment names a link, the link a net, and the net
    // the ICOM.
    link_ = vertical ? p->vsegs[seg_].lnk : p->hsegs[seg_].lnk;
    p->nets[p->links[link_].net].icom = icom_;
    // The flag the segment starts with. The tests expect it to survive next to the bits that the
    // dialog adds.
    Flags() = vertical ? 0x40 : 0x20;
    // Which end lies on the border: 1 for the vertical arrow, which ends there, 0 for the
    // horizontal one, which starts there. This decides whether a destination border is offered.
    g_editend = vertical ? 1 : 0;
    vertical_ = vertical;
  }
  sPage* page1() const { return m_->dgrs[1].page; }
  BYTE& Flags() const { return vertical_ ? page1()->vsegs[seg_].labd : page1()->hsegs[seg_].labd; }

  // Throws for a missing control, because a function that returns a reference has no null to hand
  // back.
  static CWnd& Item(QDialog& d, int id) {
    CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(id);
    if (item == nullptr) throw std::runtime_error("no control " + std::to_string(id));
    return *item;
  }
  // Sends both halves of the key stroke to the focused widget: Qt clicks a button on the release
  // of the space bar, so a press alone would do nothing. Pending events are handled before the
  // caller looks at the result.
  static void Key(CWnd& w, int key, const QString& text = QString()) {
    QWidget* widget = w.GetWidget();
    widget->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
    QApplication::processEvents();
  }
  static bool Shown(QDialog& d, int id) { return Item(d, id).GetWidget()->isVisible(); }
  static void Picture(QDialog& d, const char* name) {
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::filesystem::path folder =
        dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    EXPECT_TRUE(d.grab().save(QString::fromStdString((folder / name).string())));
  }

  // Runs the dialog with `drive` acting once it shows.
  INT_PTR Run(const std::function<void(QDialog&)>& drive) {
    // Events are processed before `drive` runs so that the window is up and visibility can be
    // tested. shown_ counts the dialogs that opened.
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      ++shown_;
      QApplication::processEvents();
      drive(d);
    });
    return pm::arrows::RunOffPageRefDlg(&ww_, seg_, vertical_ ? 0 : 1, nullptr);
  }

  pm::platform::ScopedResourceHandle resources_;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
  static inline std::vector<Stub> stubs_;
  std::vector<int> asked_;
  bool exists_ = false, vertical_ = false;
  int shown_ = 0, icom_ = -1, seg_ = -1, link_ = -1;
  // The dictionary editors: a reference exists when the test says so (the
  // question kept), border arrows are recorded, the list is the default.
  struct ScriptedRefs : pm::arrows::NoDictionaryOffPageRefs {
    explicit ScriptedRefs(OffPageRefDlgTest* t) : test(t) {}
    OffPageRefDlgTest* test;
    int hasOffpageRef(const sPage*, int actid, int icom, int end) override {
      // Just the latest question is kept; an empty vector means that nothing was asked.
      test->asked_ = {actid, icom, end};
      return test->exists_ ? 1 : 0;
    }
    void addOffpageBorderStub(sModel*, int t, int s, int side, double r, int icom) override {
      stubs_.push_back({t, s, side, r, icom});
    }
  } refs_{this};
};

TEST_F(OffPageRefDlgTest, AnArrowLeavingThroughTheBorderArrivesAsAnOutputWithoutABorderChoice) {
  Diagrams(false);
  pm::platform::HelpId help{};
  const INT_PTR result = Run([&](QDialog& d) {
    help = g_helpid;
    EXPECT_FALSE(Shown(d, OffPageRefDlg::IDC_BORDER_GROUP));
    for (int id = OffPageRefDlg::IDC_INPUT; id <= OffPageRefDlg::IDC_MECHANISM; ++id)
      EXPECT_FALSE(Shown(d, id));
    // The first diagram is chosen; two steps down is the decomposition of
    // activity 1.
    CWnd& combo = Item(d, OffPageRefDlg::IDC_DIAGRAM);
    EXPECT_EQ(static_cast<CComboBox&>(combo).GetCurSel(), 0);
    Key(combo, Qt::Key_Down);
    Key(combo, Qt::Key_Down);
    EXPECT_EQ(
        static_cast<CComboBox&>(combo).GetItemData(static_cast<CComboBox&>(combo).GetCurSel()),
        DWORD_PTR{2});
    Picture(d, "offpage_reference_output.png");
    Key(Item(d, IDOK), Qt::Key_Return, "\r");
  });
  EXPECT_EQ(shown_, 1);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(help, pm::uiresources::kHelpOffPageReference);
  // 0x26 already contains the 0x20 set by Diagrams, so the bits added for the start of an arrow
  // are 0x06.
  EXPECT_EQ(Flags(), 0x20 | 0x26);
  EXPECT_EQ(page1()->links[link_].lkflags & 3, 1);
  EXPECT_EQ(page1()->links[link_].labref, 1);
  ASSERT_EQ(stubs_.size(), 1u);
  EXPECT_EQ(stubs_[0].target, 2);
  EXPECT_EQ(stubs_[0].source, 1);
  EXPECT_EQ(stubs_[0].side, 5);
  // The arrow lies at y 130 on a border 615 long, which gives about 0.211. The fraction, not the
  // coordinate, is handed on, and side 5 is the output side.
  EXPECT_NEAR(stubs_[0].ratio, 130.0 / 615, 1e-6);
  EXPECT_EQ(stubs_[0].icom, icom_);
  // The question is put for activity 1, which the chosen diagram 2 decomposes, and for end 0, the
  // start of the arrow.
  EXPECT_EQ(asked_, (std::vector<int>{1, icom_, 0}));
}

TEST_F(OffPageRefDlgTest, AnArrowEndingAtTheBorderTakesTheChosenBorderAndItsPlaceAlongIt) {
  const struct {
    int key;  // the radio button after Input
    int side;
  } cases[] = {{0, 3}, {1, 4}, {2, 6}};
  // The radio buttons count 0, 1, 2, but the sides are 3, 4 and 6, as 5 is the output side. Each
  // round builds new diagrams and empties the static record, so exactly one stub is expected every
  // time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    stubs_.clear();
    Diagrams(true);
    const INT_PTR result = Run([&](QDialog& d) {
      EXPECT_TRUE(Shown(d, OffPageRefDlg::IDC_BORDER_GROUP));
      // Input is checked from the start, so a user who picks no border gets side 3.
      EXPECT_TRUE(static_cast<CButton&>(Item(d, OffPageRefDlg::IDC_INPUT)).GetCheck());
      Key(Item(d, OffPageRefDlg::IDC_DIAGRAM), Qt::Key_Down);
      Key(Item(d, OffPageRefDlg::IDC_DIAGRAM), Qt::Key_Down);
      // The space bar checks the radio button that has the focus.
      Key(Item(d, OffPageRefDlg::IDC_INPUT + c.key), Qt::Key_Space, " ");
      if (c.side == 4) Picture(d, "offpage_reference_control.png");
      Key(Item(d, IDOK), Qt::Key_Space, " ");
    });
    EXPECT_EQ(result, IDOK);
    // 0x58 contains the 0x40 from Diagrams; the bits added for the end of an arrow are 0x18, the
    // 0x06 of the start moved up by two places.
    EXPECT_EQ(Flags(), 0x40 | 0x58);
    ASSERT_EQ(stubs_.size(), 1u);
    EXPECT_EQ(stubs_[0].side, c.side);
    // The place is measured along the border that the arrow leaves through, here x 500 of 1015. It
    // is the same for all three destination borders.
    EXPECT_NEAR(stubs_[0].ratio, 0.4926, 1e-4) << "500 / 1015";
  }
}

TEST_F(OffPageRefDlgTest, AnArrowWithoutANameGetsOneAndItsLabelOnTheSegment) {
  Diagrams(true);
  // Takes the name off the net, so the dialog has to make an ICOM before it can refer to one. The
  // new index also becomes part of the name, "Unnamed Arrow / 7".
  page1()->nets[page1()->links[link_].net].icom = -1;
  // ICOMs 1 to 6 in use: the new one is 7.
  for (int i = 1; i <= 6; ++i) ASSERT_EQ(new_icom(m_), i);
  Run([&](QDialog& d) { Key(Item(d, IDOK), Qt::Key_Space, " "); });
  const int net = page1()->links[link_].net;
  EXPECT_EQ(page1()->nets[net].icom, 7);
  EXPECT_STREQ(m_->icoms[7].name, "Unnamed Arrow / 7");
  EXPECT_EQ(Flags() & 0x01, 0x01) << "the segment carries the label";
  EXPECT_TRUE(asked_.empty()) << "a new name cannot have a reference yet";
  ASSERT_EQ(stubs_.size(), 1u);
  EXPECT_EQ(stubs_[0].icom, 7);
}

TEST_F(OffPageRefDlgTest, AnExistingReferenceIsShownAndTheDialogStaysOpen) {
  Diagrams(false);
  exists_ = true;
  box_->Answer(IDOK);
  bool open = false;
  const INT_PTR result = Run([&](QDialog& d) {
    Key(Item(d, IDOK), Qt::Key_Space, " ");
    // Read after OK was pressed and the message box answered: the refusal must leave the dialog
    // open for another choice.
    open = d.isVisible();
    Picture(d, "offpage_reference_exists.png");
    // The refused OK did not close the dialog, so Cancel has to end the modal run.
    Key(Item(d, IDCANCEL), Qt::Key_Space, " ");
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, "This off page reference already exists.");
  EXPECT_EQ(box_->Calls()[0].type & MB_ICONMASK, UINT{MB_ICONEXCLAMATION});
  // The flags are as Diagrams left them, which shows that the existing reference is noticed before
  // the segment is marked.
  EXPECT_EQ(Flags(), 0x20);
  EXPECT_TRUE(stubs_.empty());
}

TEST_F(OffPageRefDlgTest, OnAnFeoDiagramTheEndIsMarkedButNoArrowIsMade) {
  Diagrams(true);
  // Turns the current diagram into an FEO one. The same vertical arrow would otherwise offer the
  // border group; here it stays hidden, since no destination arrow will be made. The marks on the
  // segment are the same as elsewhere.
  m_->dgrs[1].sub = 1;
  Run([&](QDialog& d) {
    EXPECT_FALSE(Shown(d, OffPageRefDlg::IDC_BORDER_GROUP));
    Key(Item(d, IDOK), Qt::Key_Space, " ");
  });
  EXPECT_EQ(Flags(), 0x40 | 0x58);
  EXPECT_EQ(page1()->links[link_].lkflags & 3, 1);
  EXPECT_TRUE(stubs_.empty());
}

TEST_F(OffPageRefDlgTest, GoToDiagramActivatesOrOpensTheDestination) {
  // Static because the member functions of the local structs below cannot use automatic variables
  // of the test.
  static std::vector<std::string> done;
  // Records the activations of diagram windows.
  struct Activations : pm::diagramwin::NoPageWindows {
    void activateWindow(HWND w) override {
      done.push_back("activate " + std::to_string(reinterpret_cast<std::uintptr_t>(w)));
    }
  } windows;
  pm::diagramwin::SetPageWindowHost(&windows);
  struct Opens : pm::shell::NoDiagramOpen {
    void openDiagramWindow(sModel*, int d) override { done.push_back("open " + std::to_string(d)); }
  } opens;
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open);
    done.clear();
    Diagrams(false);
    // 0x77 is a made-up window handle that is only recorded, as 119 in decimal. With a handle the
    // destination's window is activated; with null the diagram has to be opened.
    m_->dgrs[0].hwnd = open ? reinterpret_cast<HWND>(std::uintptr_t{0x77}) : nullptr;
    pm::shell::SetDiagramOpenHost(&opens);
    // Diagram 0 stays chosen.
    const INT_PTR result =
        Run([&](QDialog& d) { Key(Item(d, OffPageRefDlg::IDC_GO), Qt::Key_Space, " "); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(done, std::vector<std::string>{open ? "activate 119" : "open 0"});
    // Removes the made-up handle, so that later code does not take it for a real window.
    m_->dgrs[0].hwnd = nullptr;
  }
}

TEST_F(OffPageRefDlgTest, NoUsableWorkspaceOrSegmentCancelsBeforeTheDialogShows) {
  const char* cases[] = {"no workspace", "segment below 0", "segment past the table", "no page"};
  // The copy into a std::string makes the comparisons below compare text and not pointers.
  for (const std::string c : cases) {
    SCOPED_TRACE(c);
    Diagrams(false);
    shown_ = 0;
    _sCww* ww = &ww_;
    int seg = seg_;
    if (c == "no workspace") ww = nullptr;
    if (c == "segment below 0") seg = -1;
    // The segment count is the first index past the end, the smallest one that must be refused.
    if (c == "segment past the table") seg = page1()->nhsegs;
    sPage* kept = m_->dgrs[1].page;
    if (c == "no page") m_->dgrs[1].page = nullptr;
    // Set directly and not through Run, which would pass the valid workspace and segment.
    pm::platform::ui::SetDialogDriver([&](QDialog&) { ++shown_; });
    EXPECT_EQ(pm::arrows::RunOffPageRefDlg(ww, seg, 1, nullptr), IDCANCEL);
    // Put back before the flags are read, because Flags goes through this page.
    m_->dgrs[1].page = kept;
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(Flags(), 0x20);
  }
}

}  // namespace
}  // namespace pm::test
