// The cell controls of the grids, worked headless through the kit's driver
// as a user works them: combos over name lists, the status combo, the spin
// and real edits, the data-box cells and their dialog, the edit cells with a
// button, the command, check box and multi-line cells, the date cell and the
// keyword cell.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QWidget>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/gridcells/xv_calendar_cells.h"
#include "modelstudio/gridcells/xv_command_cells.h"
#include "modelstudio/proppages/base/data_box_name_dlg.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "uiresources/help_ids.h"
#include "uiresources/uiresources.h"

namespace {

using namespace pm::gridcells;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;
namespace dlg = pm::test::dialogs;

// The grid's window: records what the cells send it.
class RecordingWnd : public CWnd {
 public:
  // Records the message before the base class handles it, and passes on every message whether
  // recorded or not.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND || message == kMsgSpinStored || message == kWmContextMenu)
      sent.emplace_back(message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Holds message, wParam and lParam in order of arrival. Tests also read its size to prove that
  // nothing was sent.
  std::vector<std::tuple<UINT, WPARAM, LPARAM>> sent;
};

// A fixed name list (names may hold carriage returns).
class FixedNames : public XVBaseNameListIter {
 public:
  explicit FixedNames(std::vector<std::pair<std::string, DWORD>> names)
      : names_(std::move(names)) {}

 protected:
  // Past the last name it sets no current entry and leaves the index alone, so further calls
  // change nothing until a reset puts it back to 0.
  void Advance() override {
    if (next_ < names_.size()) {
      SetCurrent(names_[next_].first.c_str(), names_[next_].second);
      ++next_;
    }
  }
  void ResetImplementation() override { next_ = 0; }

 private:
  std::vector<std::pair<std::string, DWORD>> names_;
  std::size_t next_ = 0;
};

// The fixture registers a control under this number by hand instead of leaving it to the installed
// factory.
constexpr pm::gridcells::CellKind kTestComboKind{30001};
constexpr WORD kTestCombo = NumberOf(kTestComboKind);
class TestCombo : public XVCGXStandardComboBox {
 public:
  explicit TestCombo(CGXGridCore* grid) : XVCGXStandardComboBox(grid, kTestComboKind) {}
  // The list is built at the first request and stays owned by the combo, so later calls return the
  // same pointer. The tags are odd numbers, which leaves 4 free as a tag that matches nothing, and
  // two names carry a carriage return, one inside and one at the end.
  XVBaseNameListIter* GetChoiceIterator() override {
    if (!m_pChoiceIter)
      m_pChoiceIter = std::make_unique<FixedNames>(std::vector<std::pair<std::string, DWORD>>{
          {"One", 1}, {"Three", 3}, {"Fi\rve", 5}, {"Seven\r", 7}});
    return m_pChoiceIter.get();
  }
};

// Gives each test a grid of three rows and two columns on a recording window, with the installed
// cell factories and a driver that acts as the user. The cells are 100 wide and 20 high, the size
// the geometry tests use for their own rectangles.
class GridCellsTest : public pm::test::GridcellsTest {
 protected:
  GridCellsTest() : resources_(GetRC_Handle()) {
    // The cells and dialogs read the current model through this global, so it is set before
    // anything is installed or built.
    gp_cm = m;
    // The factories go in before the grid exists, so that the grid can get its controls from them
    // as soon as it asks.
    InstallGridCells();
    wnd.Attach(new QWidget);
    grid = std::make_unique<CXVBaseGridCore>(&wnd);
    grid->Initialize();
    grid->RegisterControl(kTestCombo, std::make_unique<TestCombo>(grid.get()));
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->SetColWidth(1, 2, 100);
    grid->SetDefaultRowHeight(20);
    drv.emplace(*grid);
  }
  // Takes the cell factory, the grid host, the dialog driver and the common dialogs out of the
  // globals again, so that the next test does not inherit them. The grid goes first, while what
  // its controls were made with is still in place.
  ~GridCellsTest() override {
    grid.reset();
    SetCellControlFactory({});
    SetDictionaryGridHost(nullptr);
    pm::platform::ui::SetDialogDriver({});
    pm::platform::ui::ResetCommonDialogs();
  }

  // A null value or selection is left out of the style, while an empty string is stored as an
  // empty one. The assertion inside ends just this helper: a failed store fails the test, but the
  // caller runs on.
  void Put(ROWCOL row, ROWCOL col, WORD control, const char* value = nullptr,
           const char* selection = nullptr) {
    CGXStyle s;
    s.SetControl(control);
    if (value) s.SetValue(value);
    if (selection) s.SetUserAttribute(kAttrListSelection, selection);
    ASSERT_TRUE(grid->SetStyleRowCol(row, col, s));
  }
  // Reads from the composed style of the cell, so a test sees the attribute that a control would
  // find there.
  std::string Attr(ROWCOL row, ROWCOL col, WORD id) const {
    CGXStyle s;
    grid->ComposeStyleRowCol(row, col, &s);
    return s.GetUserAttribute(id);
  }
  // Gives null when the control under the id is of another type, or when there is none.
  template <class T>
  T* Cell(WORD id) const {
    return dynamic_cast<T*>(grid->GetRegisteredControl(id));
  }
  // Pairs each line's text with its item data, so one comparison checks wording, tags and order
  // together.
  std::vector<std::pair<std::string, DWORD_PTR>> Lines(CGXListBox& list) const {
    std::vector<std::pair<std::string, DWORD_PTR>> out;
    for (int i = 0; i < list.GetCount(); ++i)
      out.emplace_back(list.GetText(i), list.GetItemData(i));
    return out;
  }
  // Keeps the command number from wParam and skips the spin and context menu messages that the
  // window records as well.
  std::vector<UINT> Commands() const {
    std::vector<UINT> out;
    for (const auto& [message, w, l] : wnd.sent)
      if (message == WM_COMMAND) out.push_back(static_cast<UINT>(w));
    return out;
  }

  // Members are destroyed in reverse order, so the resources outlast the window and the grid. The
  // window stands before the grid because the grid is built on its address.
  pm::platform::ScopedResourceHandle resources_;
  RecordingWnd wnd;
  std::unique_ptr<CXVBaseGridCore> grid;
  std::optional<CGXGridDriver> drv;
};

// --- the standard combo ---

TEST_F(GridCellsTest, AStoredChoiceShowsItsNameAnUnknownOneKeepsTheBroughtText) {
  struct Case {
    const char* selection;
    const char* shown;
  };
  // Tags 3 and 7 are in the list and replace the text "typed" by their names; -1, 4 and the empty
  // string match no tag, so the text stays. The name for 7 keeps its carriage return here, as the
  // value is not cleaned the way the list lines are.
  for (const Case& c : {Case{"3", "Three"}, Case{"7", "Seven\r"}, Case{"-1", "typed"},
                        Case{"4", "typed"}, Case{"", "typed"}}) {
    SCOPED_TRACE(c.selection);
    Put(1, 1, kTestCombo, "typed", c.selection);
    EXPECT_EQ(grid->GetValueRowCol(1, 1), c.shown);
  }
}

TEST_F(GridCellsTest, ChoosingALineKeepsTheNewTagAndThePreviousOne) {
  Put(1, 1, kTestCombo, "", "5");
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "Fi\rve");
  ASSERT_TRUE(drv->Activate(1, 1));
  auto* combo = Cell<TestCombo>(kTestCombo);
  combo->ShowDropDown(TRUE);
  // Carriage returns never reach the list.
  EXPECT_EQ(Lines(combo->List()), (std::vector<std::pair<std::string, DWORD_PTR>>{
                                      {"One", 1}, {"Three", 3}, {"Five", 5}, {"Seven", 7}}));
  combo->ShowDropDown(FALSE);
  ASSERT_TRUE(drv->ChooseLine(1));
  EXPECT_EQ(Attr(1, 1, kAttrListSelection), "3");
  EXPECT_EQ(Attr(1, 1, kAttrPreviousSelection), "5");
  // The cell reads the new name even before Enter ends the edit, and the same name after it.
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "Three");
  ASSERT_TRUE(drv->Enter());
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "Three");
}

// Storing a choice into another cell of the same column leaves the text
// being edited alone.
TEST_F(GridCellsTest, AStyleStoredElsewhereDoesNotChangeTheCellBeingEdited) {
  Put(1, 1, kTestCombo, "", "1");
  Put(2, 1, kTestCombo, "", "1");
  ASSERT_TRUE(drv->Activate(1, 1));
  ASSERT_TRUE(drv->ChooseLine(1));  // Three
  // No value is passed, just the selection 7. One control object serves every cell with its
  // number, so a store to row 2 passes through the very combo that is editing row 1.
  Put(2, 1, kTestCombo, nullptr, "7");
  ASSERT_TRUE(drv->Enter());
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "Three");
  EXPECT_EQ(grid->GetValueRowCol(2, 1), "Seven\r");
}

TEST_F(GridCellsTest, StatusComboListsFourWordsAndRecordsUnknownWhenNothingIsChosen) {
  Put(1, 1, NumberOf(kCtlStatusCombo), "DRAFT");
  ASSERT_TRUE(drv->Activate(1, 1));
  auto* status = Cell<XVCGXStatusCombo>(NumberOf(kCtlStatusCombo));
  status->ShowDropDown(TRUE);
  EXPECT_EQ(
      Lines(status->List()),
      (std::vector<std::pair<std::string, DWORD_PTR>>{
          {"WORKING", 14173}, {"DRAFT", 14174}, {"RECOMMENDED", 14175}, {"PUBLICATION", 14176}}));
  EXPECT_EQ(status->List().GetCurSel(), 1);
  status->ShowDropDown(FALSE);
  ASSERT_TRUE(drv->ChooseLine(3));
  EXPECT_EQ(status->GetChosenStatus(), 14176);
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "PUBLICATION");
  // Choosing line -1 means no line. The status becomes 14177, one past the last listed tag, while
  // the text of the earlier choice stays in the cell.
  ASSERT_TRUE(drv->ChooseLine(-1));
  EXPECT_EQ(status->GetChosenStatus(), 14177);
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "PUBLICATION");
}

// --- number cells ---

// The places spin keeps its check of each key; the whole-number spin and
// the real edit take every key typed, and their text is judged when the
// edit ends (a key dropped from "1e999" would store 1e9, one from "1.5"
// 15, without a word).
TEST_F(GridCellsTest, NumberCellsAcceptOnlyTextThatCanStillBecomeTheirNumber) {
  struct Case {
    WORD control;
    const char* text;
    bool accepted;
  };
  // The places spin takes a sign in front but not behind: "-3" passes and "3-" fails. It also
  // refuses "1.5" and "a", which the whole-number spin lets through.
  const Case cases[] = {
      {NumberOf(kCtlIntegerSpin), "", true},    {NumberOf(kCtlIntegerSpin), "-", true},
      {NumberOf(kCtlIntegerSpin), "+", true},   {NumberOf(kCtlIntegerSpin), "12", true},
      {NumberOf(kCtlIntegerSpin), "+12", true}, {NumberOf(kCtlIntegerSpin), "-7", true},
      {NumberOf(kCtlIntegerSpin), "1-2", true}, {NumberOf(kCtlIntegerSpin), "--", true},
      {NumberOf(kCtlIntegerSpin), "1.5", true}, {NumberOf(kCtlIntegerSpin), "-1-", true},
      {NumberOf(kCtlIntegerSpin), "a", true},   {NumberOf(kCtlPosNumSpin), "-3", true},
      {NumberOf(kCtlPosNumSpin), "3-", false},  {NumberOf(kCtlPosNumSpin), "1.5", false},
      {NumberOf(kCtlPosNumSpin), "a", false},   {NumberOf(kCtlRealEdit), "", true},
      {NumberOf(kCtlRealEdit), "-", true},      {NumberOf(kCtlRealEdit), "1.", true},
      {NumberOf(kCtlRealEdit), "-2.25", true},  {NumberOf(kCtlRealEdit), "1..2", true},
      {NumberOf(kCtlRealEdit), "abc", true},    {NumberOf(kCtlRealEdit), "1-", true},
      {NumberOf(kCtlRealEdit), "1e99", true},   {NumberOf(kCtlRealEdit), "1e999", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.control) + " \"" + c.text + "\"");
    // The registered control is asked directly, with no cell active. Comparing with FALSE turns
    // any nonzero answer into true before it meets the expected bool.
    EXPECT_EQ(grid->GetRegisteredControl(c.control)->ValidateString(c.text) != FALSE, c.accepted);
  }
}

// Typing and pasting take different paths. From the keys "-3+4" both signs are dropped and "34"
// remains, whereas the pasted "-3" is taken whole and replaces the 34.
TEST_F(GridCellsTest, PositiveSpinDropsTypedSignsButTakesAPastedOne) {
  Put(1, 1, NumberOf(kCtlPosNumSpin), "");
  ASSERT_TRUE(drv->Activate(1, 1));
  drv->Type("-3+4");
  auto* spin = Cell<CXVPosNumSpinEdit>(NumberOf(kCtlPosNumSpin));
  EXPECT_EQ(spin->GetCurrentText(), "34");
  EXPECT_EQ(spin->GetIntValue(), 34);
  ASSERT_TRUE(drv->Paste("-3"));
  EXPECT_EQ(spin->GetIntValue(), -3);
  // A refused paste must leave the earlier text alone, so Enter then stores -3.
  EXPECT_FALSE(drv->Paste("1.5"));
  ASSERT_TRUE(drv->Enter());
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "-3");
}

TEST_F(GridCellsTest, SpinEditTellsTheGridWindowOnlyAfterAStore) {
  Put(2, 1, NumberOf(kCtlStoreSpin), "1");
  ASSERT_TRUE(drv->Activate(2, 1));
  // The up button changes the text from 1 to 2 without storing it, so the window must not have
  // heard anything yet. The message comes with the store that Enter causes.
  ASSERT_TRUE(drv->ClickChild(0));  // up
  EXPECT_TRUE(wnd.sent.empty());
  ASSERT_TRUE(drv->Enter());
  EXPECT_EQ(grid->GetValueRowCol(2, 1), "2");
  ASSERT_EQ(wnd.sent.size(), 1u);
  EXPECT_EQ(std::get<0>(wnd.sent[0]), 0x405u);
  // A store that fails (its row is gone) sends nothing.
  auto* spin = Cell<XVCGXSpinEdit>(NumberOf(kCtlStoreSpin));
  Put(3, 1, NumberOf(kCtlStoreSpin), "5");
  ASSERT_TRUE(drv->Activate(3, 1));
  // Cutting the grid to two rows while row 3 is being edited leaves the store without a target, so
  // it fails. The count of messages must stay at the one from the first store.
  grid->SetRowCount(2);
  EXPECT_FALSE(spin->Store());
  EXPECT_EQ(wnd.sent.size(), 1u);
}

// --- data-box cells ---

class DataBoxTest : public GridCellsTest {
 protected:
  // Runs the reference kind dialog from a click on the cell's button;
  // `drive` acts on the dialog and closes it.
  void ClickDataBox(int child, const std::function<void(QDialog&)>& drive) {
    // The checks inside the driver run only if a dialog opens. Without this flag, a click that
    // opens nothing would pass with those checks never made.
    bool shown = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      shown = true;
      drive(d);
    });
    ASSERT_TRUE(drv->ClickChild(child));
    EXPECT_TRUE(shown);
    // The driver refers to locals of this call, so it must not stay installed after the call
    // returns.
    pm::platform::ui::SetDialogDriver({});
  }
};

// A fresh cell allows neither entities nor arrows, so both choices are greyed and "other" is the
// one left. Picking it and pressing OK must send exactly one command, 25961.
TEST_F(DataBoxTest, WithBothFlagsClearOnlyOtherIsOfferedAndChoosingItSendsItsCommand) {
  Put(1, 1, NumberOf(kCtlDataBoxArrow), "");
  ASSERT_TRUE(drv->Activate(1, 1));
  ClickDataBox(1, [](QDialog& d) {
    EXPECT_FALSE(dlg::ItemOf(d, CDataBoxNameDlg::IDC_TYPE_ENTITY).IsWindowEnabled());
    EXPECT_FALSE(dlg::ItemOf(d, CDataBoxNameDlg::IDC_TYPE_ARROW).IsWindowEnabled());
    EXPECT_TRUE(dlg::ItemOf(d, CDataBoxNameDlg::IDC_TYPE_OTHER).IsWindowEnabled());
    EXPECT_EQ(d.windowTitle().toStdString(), "Referent Types");  // not a dictionary grid
    dlg::Click(d, CDataBoxNameDlg::IDC_TYPE_OTHER);
    dlg::Click(d, IDOK);
  });
  EXPECT_EQ(Commands(), std::vector<UINT>{25961});
}

TEST_F(DataBoxTest, OkWithoutAChangeOrCancelSendsNothing) {
  Put(1, 1, NumberOf(kCtlDataBoxArrow), "");
  ASSERT_TRUE(drv->Activate(1, 1));
  // Entities are allowed here so that the second dialog has a choice to make and then discard. The
  // first dialog is confirmed unchanged, the second is changed and cancelled; neither may send a
  // command.
  Cell<XVCGXDataBoxArrow>(NumberOf(kCtlDataBoxArrow))->SetEntityAllowed(TRUE);
  ClickDataBox(1, [](QDialog& d) {
    EXPECT_TRUE(dlg::ItemOf(d, CDataBoxNameDlg::IDC_TYPE_ENTITY).IsWindowEnabled());
    dlg::Click(d, IDOK);
  });
  ClickDataBox(1, [](QDialog& d) {
    dlg::Click(d, CDataBoxNameDlg::IDC_TYPE_ENTITY);
    dlg::Click(d, IDCANCEL);
  });
  EXPECT_TRUE(Commands().empty());
}

TEST_F(DataBoxTest, TheArrowSitsLeftOfTheDataBoxButtonWhichOpensNoList) {
  Put(1, 1, NumberOf(kCtlDataBoxArrow), "");
  ASSERT_TRUE(drv->Activate(1, 1));
  auto* combo = Cell<XVCGXDataBoxArrow>(NumberOf(kCtlDataBoxArrow));
  const RECT cell{0, 0, 100, 20};
  // Lays the buttons out in a known rectangle, so the expected positions can be worked out by
  // hand: the data-box button ends at 99, one short of the cell's edge, and the arrow is the same
  // rectangle moved 16 to the left.
  combo->OnInitChildren(1, 1, cell);
  const RECT box = combo->DataBoxButton()->GetRect();
  const RECT arrow = combo->ArrowButton()->GetRect();
  EXPECT_EQ(box.right, 99);
  EXPECT_EQ(arrow.left, box.left - 16);
  EXPECT_EQ(arrow.right, box.right - 16);
  // The text stops before both buttons in the current cell.
  EXPECT_EQ(combo->GetTextRect(cell, 1, 1, nullptr).right, 100 - 16 - 15);
  ClickDataBox(1, [](QDialog& d) { dlg::Click(d, IDCANCEL); });
  bool dialog = false;
  // This driver is set by hand because the click below goes to a point in the cell. ClickDataBox
  // would press the button directly and so skip the question of which button lies under that
  // point.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    dialog = true;
    dlg::Click(d, IDCANCEL);
  });
  // The middle of the data-box button must open the dialog and leave the list closed; a click at x
  // 10, on the text, drops the list.
  ASSERT_TRUE(drv->ClickAt(1, 1, POINT{(box.left + box.right) / 2, 10}));
  EXPECT_TRUE(dialog);
  EXPECT_FALSE(combo->IsDropped());
  ASSERT_TRUE(drv->ClickAt(1, 1, POINT{10, 10}));
  EXPECT_TRUE(combo->IsDropped());
}

TEST_F(DataBoxTest, ListCombosOfferTheirNameLists) {
  // The junction types come in the order the junction type list hands out.
  Put(1, 1, NumberOf(kCtlJunctionCombo), "");
  ASSERT_TRUE(drv->Activate(1, 1));
  // The expected pairs fix the order as well as the tags, 5 to 9.
  auto* junction = Cell<XVCGXJunctionCombo>(NumberOf(kCtlJunctionCombo));
  junction->ShowDropDown(TRUE);
  EXPECT_EQ(Lines(junction->List()),
            (std::vector<std::pair<std::string, DWORD_PTR>>{{"Asynchronous AND", 5},
                                                            {"Synchronous AND", 6},
                                                            {"Asynchronous OR", 7},
                                                            {"Synchronous OR", 8},
                                                            {"Exclusive OR", 9}}));
  junction->ShowDropDown(FALSE);
  // The cell is never activated: its name comes from the stored selection 2 alone, as the value is
  // empty.
  Put(2, 1, NumberOf(kCtlImportanceCombo), "", "2");
  EXPECT_EQ(grid->GetValueRowCol(2, 1), "High");
}

// --- edit cells with a button ---

TEST_F(GridCellsTest, ButtonCellsKeepTheirButtonAtTheRightAndNeverFloat) {
  const RECT cell{0, 0, 100, 20};
  // Both controls are laid out in the same rectangle and must agree on every number, whatever
  // their button does.
  for (WORD id : {NumberOf(kCtlDataBoxName), NumberOf(kCtlCommandEdit)}) {
    SCOPED_TRACE(id);
    CGXControl* c = grid->GetRegisteredControl(id);
    ASSERT_NE(c, nullptr);
    c->OnInitChildren(1, 1, cell);
    const RECT b = c->GetChild(0)->GetRect();
    // The button is 14 wide, from 85 to 99, and keeps one pixel free at the right, top and bottom
    // of the cell.
    EXPECT_EQ(b.left, 85);
    EXPECT_EQ(b.right, 99);
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(b.bottom, 19);
    // The text ends at 100 less the button's 14, which is 86. The same 14 is added when a size is
    // worked out from the text, so 40 becomes 54 below.
    EXPECT_EQ(c->GetTextRect(cell, 1, 1, nullptr).right, 86);
    CGXStyle s;
    EXPECT_FALSE(c->CanFloatCell(1, 1, s));
    EXPECT_EQ(c->AddBorders(SIZE{40, 18}, s).cx, 54);
  }
}

TEST_F(DataBoxTest, DataBoxNameHelpFollowsTheDictionaryAndIsRestored) {
  struct Case {
    int view;
    DWORD topic;
  };
  // The topics are 490 plus whole thousands that depend on the view: 35000 for 7, 38000 for 5,
  // 37000 for 6 and none for 2.
  for (const Case& c : {Case{7, 35490}, Case{5, 38490}, Case{6, 37490}, Case{2, 490}}) {
    SCOPED_TRACE(c.view);
    // Answers both questions about the grid with one number, so a round cannot mix a dictionary
    // kind with a different view type.
    struct ViewGrid : NoDictionaryGrids {
      int view = 0;
      int dictionaryKind(CGXGridCore*) override { return view; }
      int viewType(CGXGridCore*) override { return view; }
    } grids;
    grids.view = c.view;
    SetDictionaryGridHost(&grids);
    Put(1, 1, NumberOf(kCtlDataBoxName), "Orders");
    ASSERT_TRUE(drv->Activate(1, 1));
    // Starts from a known value, so that finding it again after the dialog proves that the context
    // was put back.
    g_helpid = pm::uiresources::kHelpNone;
    pm::platform::HelpId during{};
    std::string title;
    ClickDataBox(0, [&](QDialog& d) {
      // The context and the title exist only while the dialog runs, so they are copied out here
      // and compared afterwards.
      during = g_helpid;
      title = d.windowTitle().toStdString();
      dlg::Click(d, IDCANCEL);
    });
    EXPECT_EQ(pm::platform::NumberOf(during), c.topic);
    EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
    // Only views 7 and 6 have titles of their own; 5 shares its title with 2, although their help
    // topics differ.
    EXPECT_EQ(title, c.view == 7   ? "Datastore Types"
                     : c.view == 6 ? "External Types"
                                   : "Referent Types");
  }
}

TEST_F(GridCellsTest, PickingAProgramReplacesTheWholeTextAndSelectsIt) {
  // The program has to be a real file, because the file dialog is asked to select it by its path.
  const auto program = pm::test::WriteTempFile("tool.exe", "x");
  Put(1, 1, NumberOf(kCtlCommandEdit), "old text");
  ASSERT_TRUE(drv->Activate(1, 1));
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    // The driver is handed a plain dialog, so the cast also checks that the button opened a file
    // dialog.
    auto* files = dynamic_cast<QFileDialog*>(&d);
    ASSERT_NE(files, nullptr);
    files->selectFile(QString::fromStdString(program.string()));
    d.accept();
  });
  ASSERT_TRUE(drv->ClickChild(0));
  auto* edit = Cell<XVCGXCommandEdit>(NumberOf(kCtlCommandEdit));
  EXPECT_EQ(edit->GetCurrentText(), program.string());
  EXPECT_TRUE(edit->GetModify());
  int start = -1, end = -1;
  edit->GetSel(start, end);
  // The selection runs from 0 to the length of the path, so the key typed next replaces all of it.
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, static_cast<int>(program.string().size()));
  drv->Type("x");  // the selection is replaced
  EXPECT_EQ(edit->GetCurrentText(), "x");
  // Cancel leaves the text.
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE(drv->ClickChild(0));
  EXPECT_EQ(edit->GetCurrentText(), "x");
}

// --- command, check box and multi-line cells ---

TEST_F(GridCellsTest, DoubleClickRunsTheCommandAndReportsAFailure) {
  // Takes the place of the real message box for this test: it returns the scripted answer and
  // records each call.
  ScopedService<ScriptedMessageBox> box;
  // An empty command counts as a handled double click, but it runs nothing and shows no message.
  Put(1, 1, NumberOf(kCtlCommandEdit), "");
  EXPECT_TRUE(drv->DoubleClick(1, 1));
  EXPECT_TRUE(box->Calls().empty());
  // The program is missing from the temporary folder, and " a.txt" follows it as an argument, so
  // the failure has to be reported for a command line with more than a bare path.
  const std::string missing = (pm::test::TempDir() / "none.exe").string() + " a.txt";
  Put(1, 1, NumberOf(kCtlCommandEdit), missing.c_str());
  // The answer must be ready before the double click, since the box is asked for it during that
  // call.
  box->Answer(IDOK);
  EXPECT_TRUE(drv->DoubleClick(1, 1));
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Command could not be run.\n\nThe specified file was not found.");
}

TEST_F(GridCellsTest, CheckBoxClickTogglesAndTellsTheGrid) {
  // A grid of its own, since the count needs an override of OnModifyCell. It is built without a
  // window.
  struct Grid : CXVBaseGridCore {
    using CXVBaseGridCore::CXVBaseGridCore;
    void OnModifyCell(ROWCOL, ROWCOL) override { ++modified; }
    int modified = 0;
  } g(nullptr);
  g.Initialize();
  g.SetColCount(1);
  g.SetRowCount(1);
  CGXStyle s;
  s.SetControl(NumberOf(kCtlCheckBox)).SetValue("0");
  g.SetStyleRowCol(1, 1, s);
  CGXGridDriver d(g);
  ASSERT_TRUE(d.ClickAt(1, 1, POINT{5, 5}));
  // The click alone must tell the grid of the change; the stored value is read after Enter, going
  // from 0 to 1 and back to 0 on the second round.
  EXPECT_EQ(g.modified, 1);
  ASSERT_TRUE(d.Enter());
  EXPECT_EQ(g.GetValueRowCol(1, 1), "1");
  ASSERT_TRUE(d.ClickAt(1, 1, POINT{5, 5}));
  ASSERT_TRUE(d.Enter());
  EXPECT_EQ(g.GetValueRowCol(1, 1), "0");
}

TEST_F(GridCellsTest, MultiLineTextStopsBeforeTheScrollBarAndRightClickAsksForAMenu) {
  auto* text = Cell<XVCGXMultiLineEditControl>(NumberOf(kCtlScrollingText));
  const RECT cell{0, 0, 100, 40};
  CGXStyle plain, scrolled;
  // The text rectangle depends on the style passed in: only this one asks for a scroll bar, so
  // only its text gives up the bar's width.
  scrolled.SetVerticalScrollBar(TRUE);
  EXPECT_EQ(text->GetTextRect(cell, 1, 1, &plain).right, 100);
  EXPECT_EQ(text->GetTextRect(cell, 1, 1, &scrolled).right, 100 - GetSystemMetrics(SM_CXVSCROLL));
  Put(2, 2, NumberOf(kCtlScrollingText), "notes");
  ASSERT_TRUE(drv->Activate(2, 2));
  ASSERT_TRUE(drv->RightClickInEditor(POINT{7, 9}));
  ASSERT_EQ(wnd.sent.size(), 1u);
  const auto [message, w, l] = wnd.sent[0];
  EXPECT_EQ(message, 0x007Bu);
  EXPECT_EQ(reinterpret_cast<HWND>(w), wnd.GetSafeHwnd());
  // The click point (7, 9) counts from the corner of cell (2, 2). Adding the sizes of the header
  // and of the first column and row gives the point in the window, which is then turned into
  // screen coordinates.
  POINT expected{grid->GetColWidth(0) + grid->GetColWidth(1) + 7,
                 grid->GetRowHeight(0) + grid->GetRowHeight(1) + 9};
  wnd.ClientToScreen(&expected);
  // The low word holds x and the high word y. The cast to short keeps the sign, as a screen
  // coordinate can be negative on a desktop with several monitors.
  EXPECT_EQ(static_cast<short>(l & 0xFFFF), expected.x);
  EXPECT_EQ(static_cast<short>((l >> 16) & 0xFFFF), expected.y);
}

// --- the date cell ---

TEST_F(GridCellsTest, TypedTwoDigitYearsMoveIntoTheWindowPickedOnesNever) {
  struct Case {
    bool attribute;
    bool typed;
    int year;
    int stored;
  };
  // Typed years from 1900 to 2099 move to the year with the same last two digits between 1951 and
  // 2050: 2075 becomes 1975 and 1925 becomes 2025. The edges 1951 and 2050 stay, as do 1899 and
  // 2100 outside the two centuries. Picked years, and cells with the attribute at 0, are stored as
  // given.
  const Case cases[] = {
      {true, true, 2075, 1975},  {true, true, 1925, 2025},  {true, true, 2050, 2050},
      {true, true, 1951, 1951},  {true, true, 1899, 1899},  {true, true, 2100, 2100},
      {true, false, 2075, 2075}, {true, false, 1925, 1925}, {false, true, 2075, 2075},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + (c.typed ? " typed" : " picked") +
                 (c.attribute ? "" : " without 51038"));
    CGXStyle s;
    s.SetControl(NumberOf(kCtlDateTime)).SetValue("");
    s.SetUserAttribute(kAttrDateControl, c.attribute ? "1" : "0");
    ASSERT_TRUE(grid->SetStyleRowCol(1, 1, s));
    ASSERT_TRUE(drv->Activate(1, 1));
    ASSERT_TRUE(c.typed ? drv->TypeDate(c.year, 3, 14) : drv->PickDate(c.year, 3, 14));
    ASSERT_TRUE(drv->Enter());
    int y = 0, mo = 0, d = 0;
    // The cell stores a date as a number in text form, so it is turned back into year, month and
    // day. Month and day must come through a moved year unchanged.
    CGXDateTimeCtrl::NumberToDate(std::stod(grid->GetValueRowCol(1, 1)), y, mo, d);
    EXPECT_EQ(y, c.stored);
    EXPECT_EQ(mo, 3);
    EXPECT_EQ(d, 14);
    // Leaves the cell, so that the next round starts a new edit in it with its own style.
    ASSERT_TRUE(drv->Activate(2, 1));
  }
}

// --- the keyword cell ---

class KeywordCellTest : public GridCellsTest {
 protected:
  KeywordCellTest() {
    // Slots 0 and 2 named, slot 1 deleted.
    for (int i = 0; i < m->udpcatslots; ++i)
      m->udpcat_names[i] = static_cast<char*>(farzfree(m->udpcat_names[i]));
    // The names are duplicated instead of pointing at literals because the slots own their text,
    // which is released with farzfree as in the loop above.
    m->udpcat_names[0] = pm::procdata::DupText("Cost");
    m->udpcat_names[2] = pm::procdata::DupText("Quality");
    m->udpcatslots = 3;
    // Mirrors the slots, with an empty string for the deleted one, so that a position here equals
    // the slot and bit number.
    names_ = {"Cost", "", "Quality"};
    categories_ = std::make_unique<CCategoryIterator>(names_);
    CGXStyle s;
    // The style carries a bare pointer to the iterator, which the fixture goes on owning.
    s.SetControl(NumberOf(kCtlKeywordList)).SetItemDataPtr(categories_.get());
    grid->SetStyleRowCol(1, 1, s);
  }
  // The grid must go first: this class's members are destroyed before the base destructor runs,
  // and the grid's styles would then still point to a destroyed iterator.
  ~KeywordCellTest() override { grid.reset(); }
  // Copies the bits into a vector, so that a failed comparison prints all of them.
  std::vector<bool> Bits() const {
    std::vector<bool> out;
    for (std::size_t i = 0; i < categories_->Bits().length(); ++i)
      out.push_back(categories_->Bits().testBit(i));
    return out;
  }
  std::vector<std::string> names_;
  std::unique_ptr<CCategoryIterator> categories_;
};

TEST_F(KeywordCellTest, SetCategoriesShowOnePerLineAndUntickingAllClearsThem) {
  categories_->Bits().setBit(0);
  categories_->Bits().setBit(2);
  auto* cell = Cell<XVCGXCategoryListCtrl>(NumberOf(kCtlKeywordList));
  CGXStyle s;
  grid->ComposeStyleRowCol(1, 1, &s);
  EXPECT_EQ(cell->TextForStyle(1, 1, s), "Cost\nQuality");
  ASSERT_TRUE(drv->Activate(1, 1));
  ASSERT_TRUE(drv->ToggleTick(0));
  ASSERT_EQ(cell->List().GetCount(), 2);
  EXPECT_EQ(cell->List().GetText(1), "Quality");
  EXPECT_EQ(cell->List().GetCheck(1), 1);
  EXPECT_TRUE(cell->GetModify());
  ASSERT_TRUE(drv->ToggleTick(1));
  // The bits are checked before Enter: unticking and closing the list is enough to clear them, and
  // Enter then leaves an empty value.
  ASSERT_TRUE(drv->CloseList());
  EXPECT_EQ(Bits(), (std::vector<bool>{false, false, false}));
  ASSERT_TRUE(drv->Enter());
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "");
  grid->ComposeStyleRowCol(1, 1, &s);
  EXPECT_EQ(cell->TextForStyle(1, 1, s), "");
}

TEST_F(KeywordCellTest, ALoadedTextAddsTheNamedCategoriesAndIgnoresOthers) {
  categories_->Bits().setBit(0);
  // The target cell is named first, because the text below is loaded for that cell and must reach
  // its category bits.
  grid->m_nTargetRow = 1;
  grid->m_nTargetCol = 1;
  // "Quality" sets bit 2, the second line matches no category and is skipped, and bit 0 stays set
  // from before. Loading therefore adds to the choice and does not replace it.
  ASSERT_TRUE(grid->SetValueRange(1, 1, "Quality\nNo such keyword"));
  EXPECT_EQ(Bits(), (std::vector<bool>{true, false, true}));
  CGXStyle s;
  grid->ComposeStyleRowCol(1, 1, &s);
  const std::string text = XVCGXCategoryListCtrl::CategoryText(s);
  EXPECT_EQ(text, "Cost\nQuality");
  EXPECT_NE(text.back(), '\n');
}

// The cells as the grid window paints them: the current data-box combo with
// its two buttons, a button edit, a check box and a multi-line text.
TEST_F(GridCellsTest, CellsPaintTheirButtonsInTheGridWindow) {
  // Drawing needs the real painting backend, which this test alone installs.
  pm::platform::ui::InstallQtGdi();
  grid->SetRowCount(4);
  grid->SetColWidth(0, 0, 24);
  grid->SetColWidth(1, 2, 140);
  // The fourth row is twice as high as the others, to show two lines of text beside a scroll bar.
  grid->SetRowHeight(4, 4, 40);
  Put(1, 1, NumberOf(kCtlDataBoxArrow), "Orders");
  Put(1, 2, NumberOf(kCtlDataBoxName), "A long name that stops at the button");
  Put(2, 1, NumberOf(kCtlCheckBox), "1");
  Put(2, 2, NumberOf(kCtlStatusCombo), "DRAFT");
  CGXStyle s;
  s.SetControl(NumberOf(kCtlScrollingText)).SetValue("first line\nsecond line").SetWrapText(TRUE);
  s.SetVerticalScrollBar(TRUE);
  grid->SetStyleRowCol(4, 2, s);
  // Makes the data-box combo the current cell, the state in which its text gives way to both
  // buttons.
  ASSERT_TRUE(drv->Activate(1, 1));
  pm::platform::ui::GridView view(*grid);
  // The columns take 24 + 2 x 140 = 304 pixels, so both fit into the width of 310.
  view.resize(310, 140);
  const QImage shot = view.grab().toImage();
  // The test asks just that a picture was taken and could be saved; it compares no pixels.
  EXPECT_FALSE(shot.isNull());
  // The variable names the folder for the picture, else the temporary folder is used. Saving
  // creates no folder, so a named one has to exist or the last check fails.
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  EXPECT_TRUE(shot.save(QString::fromStdString((folder / "gridcells_cells.png").string())));
}

}  // namespace
