// The Costs page and the Activity Cost dialog as a user drives them: cells
// opened by a click, Enter, Up and Shift+Tab moving between them, the
// decomposition choice, and Cancel putting everything back.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/proppages/activity_cost_editor.h"
#include "modelstudio/proppages/tests/page_test_support.h"

using namespace pm::test;
using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;

namespace {

// Supplies the property sheet with an object id held in a plain field, so that the tests can say
// which activity the page edits.
class FakeObjectId : public XVBaseObjectIdProp {
 public:
  int GetObjectId() override { return id; }
  BOOL SetObjectId(int value) override {
    id = value;
    return TRUE;
  }
  int id = -1;
};

// One activity has three cost centres costing 1, 2 and 3. The values differ, so a cost stored
// against the wrong row shows up in the checks.
class CostPageTest : public PageTest {
 protected:
  CostPageTest() {
    m_ = NewModel();
    act_ = TopActivity(m_, "Ship");
    m_->costdps = 0x02;
    for (const char* name : {"Assembly", "Packing", "Warehouse"}) ccents_.push_back(AddCcent(name));
    set_actcost(m_, act_, ccents_[0], 1);
    set_actcost(m_, act_, ccents_[1], 2);
    set_actcost(m_, act_, ccents_[2], 3);
    wrapper_.id = act_;
  }
  // Takes the first free slot, or grows the table by one when all are in use: with 3 full slots
  // the search stops at 3, the table becomes 4 long and 3 is returned. Growing may move the table,
  // so pointers into it must not be kept across calls; the returned index stays good.
  int AddCcent(const char* name) {
    int slot = 0;
    while (slot < m_->costctrslots && m_->costctrs[slot].inuse) ++slot;
    if (slot == m_->costctrslots) {
      m_->costctrs = static_cast<sCcent*>(
          farzrecalloc(m_->costctrs, m_->costctrslots, m_->costctrslots + 1, sizeof(sCcent)));
      ++m_->costctrslots;
    }
    ++m_->ncostctrs;
    // Resets the whole slot before filling it, so nothing of an earlier cost centre in a reused
    // slot remains.
    m_->costctrs[slot] = sCcent{};
    m_->costctrs[slot].name = pm::procdata::DupText(name);
    m_->costctrs[slot].inuse = 1;
    return slot;
  }
  // The event is delivered synchronously, so the cell may have closed or moved to another row by
  // the time this returns. Callers therefore ask CellEdit() again before each key instead of
  // keeping the pointer.
  static void Key(CWnd& edit, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(edit.GetWidget(), &press);
  }
  // Feeds the editor the notification a click on the cost column produces. Rows count from 0 here,
  // in the order the cost centres were added.
  static void ClickCost(CXVActivityCostEditor& editor, int row) {
    TreeEvent e;
    e.code = TreeNotify::kCellClick;
    e.item = row;
    e.column = 1;
    editor.Grid().OnTreeEvent(e);
  }
  // Reads the cost from the model and not from the screen, so the checks see what was really
  // stored.
  double Cost(int ccent) const {
    return pm::proppages::calc_act_cost(m_, act_, ccent, nullptr, nullptr);
  }

  sModel* m_ = nullptr;
  int act_ = -1;
  std::vector<int> ccents_;
  Fake<FakeObjectId> wrapper_;
};

}  // namespace

// With three rows the open cell goes 0, 1 by Enter, 0 by Up, 2 by Up wrapping round, and 1 by
// Shift+Tab. Enter stores the 7 typed in row 0, while the "x" in row 1 is dropped by Escape.
TEST_F(CostPageTest, EnterStoresAndOpensTheNextRowUpAndShiftTabMoveUp) {
  CXVCostPropPage page(m_);
  CXVPropertySheet sheet(&wrapper_, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::vector<int> rows;
  std::string note;
  bool radios = true;
  RunSheet(sheet, 0, [&](QDialog& d) {
    CXVActivityCostEditor& editor = page.Editor();
    note = ShownText(page, CXVActivityCostEditor::IDC_NOTE);
    // The choice between computed and typed costs makes sense only for an activity with a
    // decomposition. This one has none, so the button must be disabled.
    radios = Enabled(page, CXVActivityCostEditor::IDC_COMPUTE);
    ClickCost(editor, 0);
    ASSERT_NE(editor.CellEdit(), nullptr);
    editor.CellEdit()->SetSel(0, -1);
    TypeInto(*editor.CellEdit(), "7");
    Key(*editor.CellEdit(), Qt::Key_Return);
    rows.push_back(editor.CellRow());  // 1
    GrabToPng(d, "cost_page_557.png");
    Key(*editor.CellEdit(), Qt::Key_Up);
    rows.push_back(editor.CellRow());  // 0
    Key(*editor.CellEdit(), Qt::Key_Up);
    rows.push_back(editor.CellRow());                       // wraps to 2
    // Shift is given both in the key event and in the platform's own modifier state, so the editor
    // sees it whichever it reads. The state is shared and must be reset, or later keys would count
    // as shifted.
    pm::platform::ui::SetKeyModifiers(true, false, false);  // Shift held
    Key(*editor.CellEdit(), Qt::Key_Tab, Qt::ShiftModifier);
    pm::platform::ui::SetKeyModifiers(false, false, false);
    rows.push_back(editor.CellRow());  // 1
    editor.CellEdit()->SetSel(0, -1);
    TypeInto(*editor.CellEdit(), "x");
    Key(*editor.CellEdit(), Qt::Key_Escape);
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(note, "This Activity has NO Decomposition.");
  EXPECT_FALSE(radios);
  EXPECT_EQ(rows, (std::vector<int>{1, 0, 2, 1}));
  EXPECT_DOUBLE_EQ(Cost(ccents_[0]), 7);
  EXPECT_DOUBLE_EQ(Cost(ccents_[1]), 2) << "Escape keeps the old cost";
}

// Enter opens the next row's cell; focus then leaving for OK closes that
// cell from inside its own focus handling (the cell is not deleted under
// it), and the typed cost is kept.
// A double-click on an open cost cell, over its decimals, selects the
// whole cost (the editor's own word selection took only "00"), so that
// what is typed next replaces the number.
TEST_F(CostPageTest, ADoubleClickOnACostCellSelectsTheWholeCost) {
  set_actcost(m_, act_, ccents_[0], 1200);
  CXVCostPropPage page(m_);
  CXVPropertySheet sheet(&wrapper_, 14127, 34000);
  sheet.AddObjectPage(&page);
  std::string text, selected;
  RunSheet(sheet, 0, [&](QDialog&) {
    CXVActivityCostEditor& editor = page.Editor();
    ClickCost(editor, 0);
    ASSERT_NE(editor.CellEdit(), nullptr);
    auto* line = qobject_cast<QLineEdit*>(editor.CellEdit()->GetWidget());
    ASSERT_NE(line, nullptr);
    text = line->text().toStdString();
    // The caret put at the end, as a first click leaves it, then a
    // double-click near the right edge, over the decimals.
    line->setCursorPosition(static_cast<int>(line->text().size()));
    const QPointF at(line->width() - 6, line->height() / 2);
    // Qt reports a double-click as press, release, double-click, release: the second press arrives
    // as the double-click event itself, so sending two presses would not do.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      // On a release the list of buttons still held must be empty, although the event still names
      // the left button as its cause.
      const bool down = type != QEvent::MouseButtonRelease;
      QMouseEvent event(type, at, line->mapToGlobal(at), Qt::LeftButton,
                        down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(line, &event);
    }
    selected = line->selectedText().toStdString();
    // No SetSel here, unlike the other tests: the selection left by the double-click is what must
    // make "75" replace the number.
    TypeInto(*editor.CellEdit(), "75");
    Key(*editor.CellEdit(), Qt::Key_Return);
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_NE(text.find("00"), std::string::npos) << text;
  EXPECT_EQ(selected, text);
  EXPECT_DOUBLE_EQ(Cost(ccents_[0]), 75) << "the typed cost replaced the whole number";
}

// Row 0 is committed by Enter and row 1 by losing focus, so 75 and 4 check the two ways
// separately.
TEST_F(CostPageTest, FocusLeavingACellOpenedByEnterClosesItAndKeepsTheCost) {
  CXVCostPropPage page(m_);
  CXVPropertySheet sheet(&wrapper_, 14127, 34000);
  sheet.AddObjectPage(&page);
  bool closed = false;
  RunSheet(sheet, 0, [&](QDialog&) {
    CXVActivityCostEditor& editor = page.Editor();
    ClickCost(editor, 0);
    ASSERT_NE(editor.CellEdit(), nullptr);
    editor.CellEdit()->SetSel(0, -1);
    TypeInto(*editor.CellEdit(), "75");
    Key(*editor.CellEdit(), Qt::Key_Return);
    ASSERT_NE(editor.CellEdit(), nullptr);
    editor.CellEdit()->SetSel(0, -1);
    TypeInto(*editor.CellEdit(), "4");
    // Focus leaves for the OK button, as a click on it takes it.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(editor.CellEdit()->GetWidget(), &out);
    // The cell closes during the event itself. The edit must not be used after this point, and OK
    // is clicked only once the cell is gone.
    closed = editor.CellEdit() == nullptr;
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_TRUE(closed);
  EXPECT_DOUBLE_EQ(Cost(ccents_[0]), 75);
  EXPECT_DOUBLE_EQ(Cost(ccents_[1]), 4) << "leaving the cell commits it";
}

// Changes costs, then switches to computed ones, then cancels. Cancel has to undo both the typed
// cost and the switch.
TEST_F(CostPageTest, ComputeFromDecompositionsLocksCostsAndCancelRestoresEverything) {
  const int d = NewDiagram(m_, act_, 0);
  (void)d;
  // The activity starts with its own typed costs although it has a decomposition; without this
  // flag the cells would be locked from the start.
  m_->acts[act_].inuse |= kActInuseOverrideCosts;
  m_->acts[act_].aval1 = 2;
  CXVCostDlg dialog(m_, act_, nullptr, "Ship");
  bool durationEnabled = true, cellOpened = true;
  std::string total;
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    CXVActivityCostEditor& editor = dialog.Editor();
    ClickCost(editor, 2);
    // Row 2 is the last, so Enter wraps to row 0. The 10 typed there is dropped by Escape and must
    // be typed again before Tab stores it.
    Key(*editor.CellEdit(), Qt::Key_Return);  // unchanged, opens row 0
    editor.CellEdit()->SetSel(0, -1);
    TypeInto(*editor.CellEdit(), "10");
    Key(*editor.CellEdit(), Qt::Key_Escape);
    ClickCost(editor, 0);
    editor.CellEdit()->SetSel(0, -1);
    TypeInto(*editor.CellEdit(), "10");
    Key(*editor.CellEdit(), Qt::Key_Tab);
    total = ShownText(dialog, CXVActivityCostEditor::IDC_TOTAL_X_FREQUENCY);
    ButtonOf(dialog, CXVActivityCostEditor::IDC_COMPUTE).Click();
    durationEnabled = Enabled(dialog, CXVActivityCostEditor::IDC_DURATION);
    // Once costs come from the decomposition, a click on a cost cell must open no edit.
    ClickCost(editor, 0);
    cellOpened = editor.CellEdit() != nullptr;
    ButtonOf(dialog, IDCANCEL).Click();
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(total, "30.00");  // (10 + 2 + 3) x 2
  EXPECT_FALSE(durationEnabled);
  EXPECT_FALSE(cellOpened);
  // The 10 stored by Tab had already reached the shown total, so finding 1 again shows that Cancel
  // restores the old cost and does not merely skip a save.
  EXPECT_DOUBLE_EQ(Cost(ccents_[0]), 1);
  EXPECT_NE(m_->acts[act_].inuse & kActInuseOverrideCosts, 0) << "the override choice comes back";
}
