// The dictionary grid core driven through the grid kit's driver: columns
// and layout, loading in batches, names kept unique, Tab, and Save.
#include "modelstudio/dictionaries/dictionary_core.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <filesystem>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_window.h"

#include "modelstudio/dictionaries/name_strategies.h"
#include "modelstudio/dictionaries/tests/dictionary_grid_fixture.h"
#include "modelstudio/shell/core/xvmodel.h"

namespace pm::test {
namespace {

// A definition column as the text strategies will give it: a multi-line
// cell loaded from and stored into the definition.
class TestDefinitionStrategy : public CXVBaseStrategy {
 public:
  // The wrapper is asked for the definition interface once. If it has none, def_ is null, and
  // LoadCell and StoreCell answer FALSE.
  TestDefinitionStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper)
      : CXVBaseStrategy(core), def_(dynamic_cast<XVBaseDefinitionProp*>(wrapper)) {
    m_nKind = 23;
  }
  void SetupCell() override { SetMultiLineEdit(); }
  BOOL LoadCell() override {
    if (!def_) return FALSE;
    std::string text;
    def_->GetDefinition(text);
    return SetCellText(text);
  }
  BOOL StoreCell() override {
    std::string text;
    if (!def_ || !GetCellText(text)) return FALSE;
    // Counted once the text could be read, whether or not SetDefinition then accepts it.
    ++stores;
    return def_->SetDefinition(text);
  }
  // "bad" is refused.
  BOOL ValidateCell() override {
    std::string text;
    return GetCellText(text) && text != "bad";
  }
  // Shared by all instances, so the fixture's constructor sets it back to 0 for every test.
  static inline int stores = 0;

 private:
  XVBaseDefinitionProp* def_;
};

// Fills a column that a test does not look at: every edit is valid, and nothing is loaded or
// stored, so its cells stay blank.
class PlainStrategy : public CXVBaseStrategy {
 public:
  PlainStrategy(CDictionaryCore* core, int kind) : CXVBaseStrategy(core) { m_nKind = kind; }
  void SetupCell() override { SetSingleLineEdit(); }
  BOOL LoadCell() override { return TRUE; }
  BOOL StoreCell() override { return TRUE; }
  BOOL ValidateCell() override { return TRUE; }
};

class GridCoreTest : public DictionaryGridTest {
 protected:
  // The makers are registered before any test calls Grid(), because they are looked up by class
  // name when the grid needs its strategies.
  GridCoreTest() {
    TestDefinitionStrategy::stores = 0;
    // The text columns other than the definition accept everything.
    for (int kind : {24, 25, 26, 27, 28, 29, 30, 31})
      pm::dictionaries::SetStrategyMaker(
          pm::dictionaries::StrategyClassOf(kind), [kind](CDictionaryCore* c, XVBaseWrapper*) {
            return std::unique_ptr<CXVBaseStrategy>(std::make_unique<PlainStrategy>(c, kind));
          });
    pm::dictionaries::SetStrategyMaker(
        "CXVDefinitionStrategy", [](CDictionaryCore* c, XVBaseWrapper* w) {
          return std::unique_ptr<CXVBaseStrategy>(std::make_unique<TestDefinitionStrategy>(c, w));
        });
  }
  // Works on the current core, so Grid() has to be called first; a driver must not be used after
  // that core has been replaced.
  CGXGridDriver Driver() { return CGXGridDriver(*core); }
  int State(ROWCOL row) const { return core->GetRowRecord(row)->GetState(); }
};

// --- the container and the base strategy ---

TEST_F(GridCoreTest, KindsWithoutStrategyGiveNullEveryTime) {
  Objects({"A"});
  CDictionaryCore& g = Grid();
  for (int kind : {35, 42, 0, 19, 55, 1000}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(g.GetStrategies().GetStrategy(kind), nullptr);
    // Asked a second time on purpose: the first miss must not leave anything behind that a later
    // call would return.
    EXPECT_EQ(g.GetStrategies().GetStrategy(kind), nullptr);
  }
  // Name kinds hold their class's kind; 23 is the maker's.
  struct Case {
    int kind, holds;
  };
  for (const Case& c :
       {Case{20, 20}, Case{21, 21}, Case{22, 22}, Case{53, 53}, Case{54, 54}, Case{23, 23}}) {
    SCOPED_TRACE(c.kind);
    ASSERT_NE(g.GetStrategies().GetStrategy(c.kind), nullptr);
    EXPECT_EQ(g.GetStrategies().GetStrategy(c.kind)->GetKind(), c.holds);
  }
}

TEST_F(GridCoreTest, NumberKindsShareTheReferenceNumberClassEachWithItsOwnInstance) {
  struct Number : CXVBaseStrategy {
    // Reports 34 for whichever column it serves, so GetKind alone cannot tell the columns apart.
    explicit Number(CDictionaryCore* c) : CXVBaseStrategy(c) { m_nKind = 34; }
    void SetupCell() override {}
    BOOL LoadCell() override { return TRUE; }
    BOOL StoreCell() override { return TRUE; }
    BOOL ValidateCell() override { return TRUE; }
  };
  int made = 0;
  pm::dictionaries::SetStrategyMaker("CXVReferenceNumberStrategy",
                                     [&made](CDictionaryCore* c, XVBaseWrapper*) {
                                       ++made;
                                       return std::unique_ptr<CXVBaseStrategy>(new Number(c));
                                     });
  Objects({"A"});
  CDictionaryCore& g = Grid();
  // One instance for each of the kinds 34, 45 and 51, although all three are made under the same
  // class name.
  EXPECT_EQ(made, 3);
  CXVBaseStrategy* s34 = g.GetStrategies().GetStrategy(34);
  CXVBaseStrategy* s45 = g.GetStrategies().GetStrategy(45);
  CXVBaseStrategy* s51 = g.GetStrategies().GetStrategy(51);
  ASSERT_TRUE(s34 && s45 && s51);
  EXPECT_NE(s45, s51);
  EXPECT_EQ(s45->GetKind(), 34);
  EXPECT_EQ(s51->GetKind(), 34);
  EXPECT_EQ(pm::dictionaries::StrategyClassOf(13), "CXVResourceStrategy");
  EXPECT_EQ(pm::dictionaries::StrategyClassOf(50), "CXVResourceStrategy");
}

TEST_F(GridCoreTest, CellChecksAndTextsOfTheRememberedCell) {
  Objects({"A", "B"});
  CDictionaryCore& g = Grid();
  CXVBaseStrategy* s = g.GetStrategies().GetStrategy(21);
  struct Case {
    const char* value;
    BOOL checked;
  };
  for (const Case& c : {Case{"", FALSE}, Case{"0", FALSE}, Case{"1", TRUE}, Case{"12", TRUE}}) {
    SCOPED_TRACE(c.value);
    g.SetValueRange(1, 2, c.value);
    // The strategies take no cell argument: they act on the row and column remembered in the core,
    // so these have to be set before each call.
    g.m_nTargetRow = 1;
    g.m_nTargetCol = 2;
    // Starts as neither TRUE nor FALSE, so the comparison below shows that the call has written
    // it.
    BOOL checked = 2;
    EXPECT_TRUE(s->GetCellCheck(checked));
    EXPECT_EQ(checked, c.checked);
  }
  // The typed text of the current cell, the stored value of another.
  CGXGridDriver d = Driver();
  ASSERT_TRUE(d.Activate(2, 1));
  ASSERT_TRUE(d.Type("x"));
  std::string text;
  g.m_nTargetRow = 2;
  g.m_nTargetCol = 1;
  EXPECT_TRUE(s->GetCellText(text));
  // The x has not been committed yet: the text comes from the open editor of the current cell,
  // which held "B".
  EXPECT_EQ(text, "Bx");
  g.m_nTargetRow = 1;
  EXPECT_TRUE(s->GetCellText(text));
  EXPECT_EQ(text, "A");
  // No remembered cell: FALSE and 0.
  g.m_nTargetRow = g.GetRowCount() + 1;
  BOOL checked = TRUE;
  EXPECT_FALSE(s->GetCellText(text));
  EXPECT_FALSE(s->GetCellCheck(checked));
  EXPECT_FALSE(s->SetCellText("y"));
  EXPECT_EQ(s->GetCellSelection(0), 0);
}

// --- columns and loading ---

TEST_F(GridCoreTest, AHiddenColumnOfTheLayoutExistsHidden) {
  // The layout text is a list of kind=width entries followed by the row height in lines. It names
  // two of the activity grid's ten columns; the other eight follow behind them, hidden.
  ASSERT_TRUE(XVModel(model).SetModelOption("Activity", "21=180;31=0;RowHeight2;"));
  Objects({"A"});
  CDictionaryCore& g = Grid();
  ASSERT_EQ(g.GetColCount(), 10u);
  EXPECT_EQ(g.GetColumnDescription(1)->GetKind(), 21);
  EXPECT_EQ(g.GetColumnDescription(2)->GetKind(), 31);
  EXPECT_FALSE(g.IsColHidden(1));
  // The width of 0 does not hide the column: being named in the layout is what keeps it visible.
  EXPECT_FALSE(g.IsColHidden(2));
  for (ROWCOL c = 3; c <= 10; ++c) EXPECT_TRUE(g.IsColHidden(c)) << c;
  EXPECT_TRUE(g.IsColHidden(0));
  EXPECT_EQ(g.GetColWidth(1), 180);
  EXPECT_EQ(g.FindColumnOfKind(23), 3u) << "hidden columns still answer";
  // 0 stands for "no such column" and cannot be mistaken for a hit, since the data columns start
  // at 1.
  EXPECT_EQ(g.FindColumnOfKind(99), 0u);
  // The 2 of RowHeight2 counts text lines, each of them LineHeight() + 2 high.
  EXPECT_EQ(g.GetRowHeight(1), 2 * (g.LineHeight() + 2));
  // A hidden column's width cannot be dragged; a drag elsewhere is a change.
  CGXGridDriver d = Driver();
  EXPECT_FALSE(d.DragColWidth(3, 90));
  EXPECT_EQ(g.IsClean(), 1);
  EXPECT_TRUE(d.DragColWidth(1, 150));
  EXPECT_EQ(g.IsClean(), 0);
}

TEST_F(GridCoreTest, SpareWidthOfAWiderWindowGoesToEveryColumnHiddenOnesCounted) {
  ASSERT_TRUE(XVModel(model).SetModelOption("Entity", "54=100;23=200;RowHeight1;"));
  Objects({"A"});
  CWnd window;
  auto* widget = new QWidget;
  widget->resize(800, 300);
  ASSERT_TRUE(window.Attach(widget));
  // Built by hand to give the core a parent window, whose width is what the columns are stretched
  // to. Initialize has to come before LoadDictionary.
  rows = std::make_unique<XVWrapperDictionaryIter>(model, &list, &fake);
  core = std::make_unique<CDictionaryCore>(rows.get(), 9, &window);
  core->Initialize();
  core->LoadDictionary();
  // 100 + 200 + the default 64 of the hidden flag column, in 800 less a
  // scroll bar: (800 - 16 - 364) / 3 each.
  const int spare = (800 - GetSystemMetrics(SM_CXVSCROLL) - 364) / 3;
  // With a scroll bar 16 wide the spare is 420 / 3 = 140, so the widths become 240, 340 and, for
  // the hidden column, 204.
  EXPECT_EQ(core->GetColWidth(1), 100 + spare);
  EXPECT_EQ(core->GetColWidth(2), 200 + spare);
  EXPECT_TRUE(core->IsColHidden(3));
  // Shown again only to read its width, which proves that the hidden column took its share.
  core->HideCols(3, 3, FALSE);
  EXPECT_EQ(core->GetColWidth(3), 64 + spare);
  core.reset();

  // Narrower than the columns: nobody widens.
  widget->resize(200, 300);
  // A new core, because the stretching happens while a grid is set up; the stored widths need 364
  // and the window now has 200.
  core = std::make_unique<CDictionaryCore>(rows.get(), 9, &window);
  core->Initialize();
  core->LoadDictionary();
  EXPECT_EQ(core->GetColWidth(1), 100);
  EXPECT_EQ(core->GetColWidth(2), 200);
}

TEST_F(GridCoreTest, RowsAreSortedByNameWithTheEmptyRowLast) {
  Objects({"Paint", "Cut", "drill", "Assemble"});
  CDictionaryCore& g = Grid();
  // Case is ignored: in a comparison by character code drill would come after Paint.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Assemble", "Cut", "drill", "Paint", ""}));
  EXPECT_EQ(State(5), CDictionaryRecord::kEmpty);
  EXPECT_EQ(g.GetRowRecord(5)->GetId(), -1);
  // An id is the object's index, not its row: Assemble was given last, so row 1 holds id 3.
  EXPECT_EQ(g.GetRowRecord(1)->GetId(), 3);
  EXPECT_EQ(g.GetLastSortedCol(), 1u);
  // Loading and sorting must leave nothing to undo, or the user could undo the grid's own filling.
  EXPECT_EQ(g.GetUndoCount(), 0u);
  EXPECT_TRUE(g.IsAllRowsLoaded());
}

TEST_F(GridCoreTest, TwoCoresRaiseTheDialogCounterAndClosingBringsItBack) {
  Objects({"A"});
  g_inadialog = 0;
  rows = std::make_unique<XVWrapperDictionaryIter>(model, &list, &fake);
  auto first = std::make_unique<CDictionaryCore>(rows.get(), 1, nullptr);
  auto second = std::make_unique<CDictionaryCore>(rows.get(), 9, nullptr);
  // The constructor alone raises the counter; Initialize has not been called on either core.
  EXPECT_EQ(g_inadialog, 2);
  first.reset();
  second.reset();
  EXPECT_EQ(g_inadialog, 0);
  auto third = std::make_unique<CDictionaryCore>(rows.get(), 1, nullptr);
  // Set to 0 behind the core's back, so that its destructor would take the counter to -1 if it did
  // not stop at 0.
  g_inadialog = 0;
  third.reset();
  EXPECT_EQ(g_inadialog, 0) << "never below 0";
}

TEST_F(GridCoreTest, NoObjectsGiveOneEmptyRowInTheBackgroundColour) {
  Objects({});
  CDictionaryCore& g = Grid();
  ASSERT_EQ(g.GetRowCount(), 1u);
  EXPECT_EQ(State(1), CDictionaryRecord::kEmpty);
  CGXStyle style;
  g.ComposeStyleRowCol(1, 1, &style);
  EXPECT_EQ(style.GetInterior(), RGB(255, 255, 224));
  EXPECT_TRUE(style.GetIncludeBorders(1)) << "the heavy rule of the name column";
  EXPECT_EQ(style.GetBorders(1).width, 2);
}

TEST_F(GridCoreTest, ReadOnlyRowsAreGreyFromColumnZeroAndCannotBeEntered) {
  Objects({"A", "B"});
  // Set before Grid(), because the grid takes over the read-only state when it loads the rows.
  objects[1].readOnly = true;
  CDictionaryCore& g = Grid();
  EXPECT_FALSE(g.GetRowRecord(2)->IsEditable());
  for (ROWCOL c = 0; c <= g.GetColCount(); ++c) {
    CGXStyle style;
    g.ComposeStyleRowCol(2, c, &style);
    EXPECT_EQ(style.GetInterior(), GXGetSysColor(GX_COLOR_3DFACE)) << c;
    EXPECT_FALSE(style.GetEnabled()) << c;
  }
  CGXGridDriver d = Driver();
  for (ROWCOL c = 1; c <= 2; ++c) EXPECT_FALSE(d.Activate(2, c)) << c;
  EXPECT_TRUE(d.Activate(1, 1));
  // Painting the row still loads its cells: the protection is lifted.
  d.ShowRows(1, 3);
  // Read-only bars the user, not the grid: the definition is still written into the row when it is
  // shown.
  EXPECT_EQ(g.GetValueRowCol(2, 2), "def of B");
}

TEST_F(GridCoreTest, TheWindowPaintsLoadedRowsGreyReadOnlyRowsAndTheNameRule) {
  Objects({"Assemble", "Bore", "Cut"});
  objects[1].readOnly = true;
  CDictionaryCore& g = Grid();
  pm::platform::ui::GridView view(g);
  view.resize(640, 160);
  // The grab paints the view, and painting is what loads the cells of the visible rows; the value
  // check further down relies on it.
  const QImage image = view.grab().toImage();
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  EXPECT_TRUE(image.save(QString::fromStdString((folder / "dictionary_grid.png").string())));
  // Painting loaded the rows shown; Bore's row is grey across, Assemble's
  // name cell has the background colour.
  EXPECT_EQ(g.GetValueRowCol(3, 2), "def of Cut");
  const RECT bore = view.CellRect(2, 3);
  // Sampled 3 pixels below the cell's top edge, so that the border and the text are unlikely to be
  // hit.
  const QColor grey = image.pixelColor((bore.left + bore.right) / 2, bore.top + 3);
  EXPECT_EQ(RGB(grey.red(), grey.green(), grey.blue()), GXGetSysColor(GX_COLOR_3DFACE));
  const RECT name = view.CellRect(1, 1);
  const QColor back = image.pixelColor((name.left + name.right) / 2, name.bottom - 3);
  EXPECT_EQ(RGB(back.red(), back.green(), back.blue()), RGB(255, 255, 224));
}

TEST_F(GridCoreTest, UnpaintedRowsHoldOnlyTheirNameUntilPaintedOrAllLoaded) {
  Objects({"A", "B", "C"});
  CDictionaryCore& g = Grid();
  for (ROWCOL r = 1; r <= 3; ++r) {
    EXPECT_EQ(g.GetValueRowCol(r, 2), "") << r;
    EXPECT_FALSE(g.GetRowRecord(r)->GetCellsLoaded());
  }
  CGXGridDriver d = Driver();
  // Only row 2 is shown, so rows 1 and 3 stay unloaded until LoadAllRowCells.
  d.ShowRows(2, 2);
  EXPECT_EQ(g.GetValueRowCol(1, 2), "");
  EXPECT_EQ(g.GetValueRowCol(2, 2), "def of B");
  g.LoadAllRowCells();
  EXPECT_EQ(g.GetValueRowCol(1, 2), "def of A");
  EXPECT_EQ(g.GetValueRowCol(3, 2), "def of C");
}

TEST_F(GridCoreTest, BatchesOfOneHundredThousandAndTwoRowsResumeAfterTheLastObjectRead) {
  struct Case {
    int objects;
    ROWCOL rows;
    bool all;
  };
  // 100,002 objects are all read by the first batch.
  for (const Case& c : {Case{100002, 100003, true}, Case{100010, 100003, false}}) {
    SCOPED_TRACE(c.objects);
    std::vector<std::string> names(static_cast<std::size_t>(c.objects));
    // Named so that the sort moves the last one read to the top.
    for (int i = 0; i < c.objects; ++i) names[i] = "N" + std::to_string(999999 - i);
    Objects(names);
    CDictionaryCore& g = Grid();
    EXPECT_EQ(g.GetRowCount(), c.rows);
    EXPECT_EQ(g.IsAllRowsLoaded() != 0, c.all);
    EXPECT_EQ(State(g.GetRowCount()), CDictionaryRecord::kEmpty);
    if (c.objects == 100010) {
      // Resuming after the object in the last row would be wrong here, because sorting has moved
      // the last one read to row 1.
      EXPECT_EQ(g.GetRowRecord(1)->GetId(), 100001) << "sorted: the last read is first";
      // Scrolling past the rows reads the next batch: object 100,003 on.
      CGXGridDriver d = Driver();
      d.ShowRows(100000, 100010);
      EXPECT_TRUE(g.IsAllRowsLoaded());
      EXPECT_EQ(g.GetRowCount(), 100011u);
      // The second batch goes in behind the first without a new sort: N899997 would otherwise
      // belong at the top, not in row 100,003.
      EXPECT_EQ(g.GetRowRecord(100003)->GetId(), 100002) << "object 100,003";
      EXPECT_EQ(g.GetRowRecord(100010)->GetId(), 100009);
      EXPECT_EQ(State(100011), CDictionaryRecord::kEmpty);
      EXPECT_EQ(g.GetRecordCount(), 100011);
    }
  }
}

// --- Tab ---

TEST_F(GridCoreTest, TabAndShiftTabFollowTheTable) {
  ASSERT_TRUE(XVModel(model).SetModelOption("Activity", "21=100;23=100;31=100;RowHeight1;"));
  Objects({"A", "B"});
  CDictionaryCore& g = Grid();
  // Columns 1 Name, 2 Definition, 3 Note; rows 1 A, 2 B, 3 empty. Hidden
  // columns follow at the end, so the last column is one of them.
  const ROWCOL last = g.GetColCount();
  struct Case {
    const char* what;
    ROWCOL row, col;
    bool shift;
    ROWCOL toRow, toCol;
  };
  // Tab from the last column goes to column 1 of the next row. Shift+Tab from column 1 goes to the
  // last column of the row above, and from the first cell it wraps round to row 3, the last row.
  for (const Case& c : {
           Case{"tab from the name", 1, 1, false, 1, 2},
           Case{"tab on", 1, 2, false, 1, 3},
           Case{"tab in the last column", 1, last, false, 2, 1},
           Case{"shift from column 2", 2, 2, true, 2, 1},
           Case{"shift further left", 2, 3, true, 2, 2},
           Case{"shift from the name", 2, 1, true, 1, last},
           Case{"shift from the first cell", 1, 1, true, 3, last},
       }) {
    SCOPED_TRACE(c.what);
    // Every case sets its own starting cell, so none depends on where the one before it ended.
    core->SetCurrentCell(c.row, c.col);
    CGXGridDriver d = Driver();
    EXPECT_TRUE(d.KeyDown(GX_VK_TAB, c.shift));
    ROWCOL r = 0, col = 0;
    ASSERT_TRUE(g.GetCurrentCell(&r, &col));
    EXPECT_EQ(r, c.toRow);
    EXPECT_EQ(col, c.toCol);
  }
  // The last cell of the last row: to column 1 of the empty row, which is
  // the last row; typing a name there makes a new row and another empty one.
  g.SetCurrentCell(2, last);
  CGXGridDriver d = Driver();
  EXPECT_TRUE(d.KeyDown(GX_VK_TAB, false));
  ROWCOL r = 0, col = 0;
  g.GetCurrentCell(&r, &col);
  EXPECT_EQ(r, 3u) << "row 2 is not the last row: column 1, one down";
  g.SetCurrentCell(3, last);
  EXPECT_TRUE(d.KeyDown(GX_VK_TAB, false));
  g.GetCurrentCell(&r, &col);
  EXPECT_EQ(r, 3u);
  EXPECT_EQ(col, 1u);
  EXPECT_EQ(g.GetRowCount(), 3u) << "the empty row was last";
  ASSERT_TRUE(d.Type("C"));
  // Leaving the name cell commits the C and turns the empty row into a new one. Tab then finds no
  // empty row left and adds row 4.
  g.SetCurrentCell(3, last);
  EXPECT_TRUE(d.KeyDown(GX_VK_TAB, false));
  g.GetCurrentCell(&r, &col);
  EXPECT_EQ(g.GetRowCount(), 4u);
  EXPECT_EQ(State(3), CDictionaryRecord::kNew);
  EXPECT_EQ(State(4), CDictionaryRecord::kEmpty);
  EXPECT_EQ(r, 4u);
}

// --- names ---

TEST_F(GridCoreTest, TheSecondOfTwoEqualNamesLoadsAsAnEmptyCell) {
  Objects({"Cut", "CUT", "Drill"});
  Grid();
  // CUT counts as a repeat of Cut, so its cell is blank, and the blank sorts first: row 1 belongs
  // to object 1.
  EXPECT_EQ(Names(), (std::vector<std::string>{"", "Cut", "Drill", ""}));
  // Saving the row with the empty name keeps the object's name.
  core->GetRowRecord(1)->SetState(CDictionaryRecord::kChanged);
  // Marked by hand as changed and loaded, so that Save handles the row although nothing was typed.
  // The blank name must not overwrite CUT.
  core->GetRowRecord(1)->SetCellsLoaded(1);
  EXPECT_TRUE(core->Save());
  EXPECT_EQ(objects[1].name, "CUT");
}

TEST_F(GridCoreTest, DuplicateNamesAreRefusedWithTheKindInTheMessage) {
  Objects({"Cut", "Drill"});
  CDictionaryCore& g = Grid();
  CGXGridDriver d = Driver();
  // Renaming Drill to a name that differs from Cut only in case.
  ASSERT_TRUE(d.Activate(2, 1));
  // Five backspaces remove "Drill" before the new name is typed.
  d.Type(std::string(5, '\b') + "cUT");
  // Queued before the Tab, because the refusal comes up while the key is being handled.
  box_->Answer(IDOK);
  EXPECT_TRUE(d.KeyDown(GX_VK_TAB, false));
  ROWCOL r = 0, c = 0;
  g.GetCurrentCell(&r, &c);
  EXPECT_EQ(c, 1u) << "the cell stays open";
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0],
            "Another Activity with the same name already exists.  Please specify a unique name.");
  EXPECT_EQ(g.GetCurrentCellControl()->GetCurrentText(), "Drill") << "the old name is back";
  // A free name is taken, and the old one freed.
  d.Type(std::string(5, '\b') + "Bore");
  // The old name is back in the open cell, so five backspaces were right again for the second try.
  EXPECT_TRUE(d.KeyDown(GX_VK_TAB, false));
  auto* names = dynamic_cast<CXVSLNameStrategy*>(g.GetStrategies().GetStrategy(21));
  int index = 0;
  // The strategy keeps a table of the names in use, which has to follow every rename: the new name
  // is found ignoring case and the old one is free for other rows.
  EXPECT_TRUE(names->LookupName("bore", index, -1));
  EXPECT_FALSE(names->LookupName("Drill", index, -1));
  EXPECT_EQ(State(2), CDictionaryRecord::kChanged);
  // A new row of a taken name.
  ASSERT_TRUE(d.Activate(3, 1));
  d.Type("cut");
  box_->Answer(IDOK);
  d.KeyDown(GX_VK_TAB, false);
  EXPECT_EQ(Shown().size(), 2u);
  // The refused name leaves the row empty, so Save will not create an object for it.
  EXPECT_EQ(State(3), CDictionaryRecord::kEmpty);
}

TEST_F(GridCoreTest, EntityNamesCountCaseAndMayNotRepeatADataModelEntity) {
  // Objects of the fake are the entities; the model holds one entity of a
  // data model whose name is Customer.
  int existed = 0;
  // The entity is made in the model itself and not in the fake's list, so it has no row in the
  // grid and yet blocks its name.
  const int dm = new_ent(model, "Customer", 0, &existed, 0, 0);
  ASSERT_GE(dm, 0);
  model->ents[dm].tvsrc = 0;
  Objects({"Order", "Item"});
  Grid(9);
  CGXGridDriver d = Driver();
  ASSERT_TRUE(d.Activate(2, 1));  // Order
  d.Type(std::string(5, '\b') + "ITEM");
  // Item and ITEM may stand side by side here, whereas the activity grid refuses names that differ
  // only in case.
  EXPECT_TRUE(d.Enter()) << "case counts in the entity dictionary";
  EXPECT_TRUE(Shown().empty());
  ASSERT_TRUE(d.Activate(3, 1));
  d.Type("cUSTOMER");
  box_->Answer(IDOK);
  // Against the data model's entities case does not count: cUSTOMER collides with Customer.
  EXPECT_FALSE(d.Enter());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0],
            "Another Entity with the same name already exists.  Please specify a unique name.");
}

// Attribute rows: the entity of each object decides the scope.
class FakeAttributes : public FakeWrapper, public XVBaseAttEntityListProp {
 public:
  // The entity list runs parallel to the objects: entry i is the entity of object i. Both are held
  // by pointer and have to outlive the wrapper.
  FakeAttributes(std::vector<FakeObject>* objects, std::vector<int>* entities)
      : FakeWrapper(objects), entities_(entities) {}
  // No object is selected while at_ is negative, and -1 then stands for no entity.
  int GetEntityIndex() override { return at_ >= 0 ? (*entities_)[at_] : -1; }
  BOOL SetEntityIndex(int) override { return FALSE; }
  void GetEntityDisplayName(std::string& name) override { name.clear(); }

 private:
  std::vector<int>* entities_;
};

TEST_F(GridCoreTest, AttributeNamesAreUniquePerEntityAndNeedTheEntityColumn) {
  TestEntityStrategy::Install();
  // The first ID and Name belong to entity 0 and the second ID to entity 1, so the two equal names
  // are in different scopes and both load.
  std::vector<int> entities{0, 1, 0};
  Objects({"ID", "ID", "Name"});
  FakeAttributes wrapper(&objects, &entities);
  CDictionaryCore& g = Grid(10, &wrapper);
  EXPECT_EQ(Names(), (std::vector<std::string>{"ID", "ID", "Name", ""})) << "one ID per entity";
  g.LoadAllRowCells();
  CGXGridDriver d = Driver();
  // Row 3 (Name, entity 0) may not become ID; entity 1's ID may not either.
  ASSERT_TRUE(d.Activate(3, 1));
  // Four backspaces remove "Name". Entity 0 already has an ID, so the new text is refused.
  d.Type(std::string(4, '\b') + "ID");
  box_->Answer(IDOK);
  EXPECT_FALSE(d.Enter());
  EXPECT_EQ(Shown().size(), 1u);
  core.reset();

  // In a grid without an Entity column (here the activity grid) every
  // attribute name is refused: nothing loads, no edit passes.
  CDictionaryCore& other = Grid(1, &wrapper);
  ASSERT_EQ(other.FindColumnOfKind(40), 0u);
  // Made directly instead of being taken from the grid, because the activity grid has no attribute
  // name column that would supply one.
  CXVSLNonUniqueNameStrategy names(&other, &wrapper, 0);
  other.m_nTargetRow = 1;
  other.m_nTargetCol = 1;
  // The scope is read from the Entity column; without that column it is -1.
  EXPECT_EQ(names.GetNameScope(), -1);
  ASSERT_TRUE(wrapper.SetObjectId(2));
  other.SetValueRange(1, 1, "");
  EXPECT_FALSE(names.LoadCell());
  EXPECT_EQ(other.GetValueRowCol(1, 1), "");
  CGXGridDriver typing(other);
  ASSERT_TRUE(typing.Activate(1, 1));
  ASSERT_TRUE(typing.Type("Fresh"));
  // Even a name that nobody uses fails, which shows that the missing scope is the cause and not a
  // duplicate.
  EXPECT_FALSE(names.ValidateCell());
}

// --- Save ---

TEST_F(GridCoreTest, SaveCommitsChangedNewAndDeletedRowsAndTheLayout) {
  Objects({"A", "B", "C"});
  CDictionaryCore& g = Grid();
  // Loaded first, so that the typing below adds to B's definition instead of starting from a blank
  // cell.
  g.LoadAllRowCells();
  CGXGridDriver d = Driver();
  // B's definition changes, C is deleted, a new row D is typed.
  ASSERT_TRUE(d.Activate(2, 2));
  d.Type(" more");
  ASSERT_TRUE(d.Activate(3, 1));
  // The row is hidden, not removed: its record stays so that Save can delete the object, and the
  // rows below keep their numbers, which is why the empty row is still row 4.
  g.DeleteCurrentRow();
  EXPECT_EQ(State(3), CDictionaryRecord::kDeleted);
  EXPECT_TRUE(g.IsRowHidden(3));
  ASSERT_TRUE(d.Activate(4, 1));
  d.Type("D");
  EXPECT_TRUE(g.IsModified());
  EXPECT_TRUE(g.Save());
  EXPECT_EQ(objects[1].definition, "def of B more");
  EXPECT_FALSE(objects[2].alive);
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[3].name, "D");
  EXPECT_EQ(State(2), CDictionaryRecord::kStored);
  // A state of its own for rows whose object is gone, so that another Save does not delete it
  // again.
  EXPECT_EQ(State(3), CDictionaryRecord::kDeletionApplied);
  EXPECT_EQ(State(4), CDictionaryRecord::kStored);
  // Until the save a new row has no object; taking over the id lets later edits change this object
  // instead of creating a second one.
  EXPECT_EQ(g.GetRowRecord(4)->GetId(), 3) << "the new row takes the created object's id";
  EXPECT_EQ(State(1), CDictionaryRecord::kStored) << "unchanged rows are not stored";
  EXPECT_FALSE(g.IsModified());
  std::string layout;
  XVModel(model).GetModelOption("Activity", layout);
  // Ten columns, kinds 21 and 23 to 31, each with the default width of 64, because no layout was
  // stored before.
  EXPECT_EQ(layout, "21=64;23=64;24=64;25=64;26=64;27=64;28=64;29=64;30=64;31=64;RowHeight1;");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(GridCoreTest, SaveWithAFailingCurrentEditAnswersFalseAndChangesNothing) {
  Objects({"A"});
  CDictionaryCore& g = Grid();
  g.LoadAllRowCells();
  CGXGridDriver d = Driver();
  ASSERT_TRUE(d.Activate(1, 2));
  // More backspaces than the 8 characters of "def of A" do no harm, so the length need not be
  // exact. "bad" is the text that the test strategy refuses.
  d.Type(std::string(20, '\b') + "bad");
  // Save has to close the open cell first and gives up when that fails, before any row or the
  // layout is written.
  EXPECT_FALSE(g.Save());
  EXPECT_EQ(objects[0].definition, "def of A");
  EXPECT_EQ(TestDefinitionStrategy::stores, 0);
  std::string layout;
  XVModel(model).GetModelOption("Activity", layout);
  EXPECT_EQ(layout, "") << "no layout written either";
}

TEST_F(GridCoreTest, RowsWhoseObjectsAreGoneAreNamedAndSaveStaysModified) {
  Objects({"A", "B"});
  CDictionaryCore& g = Grid();
  g.LoadAllRowCells();
  CGXGridDriver d = Driver();
  ASSERT_TRUE(d.Activate(2, 2));
  d.Type("!");
  ASSERT_TRUE(d.Activate(3, 1));
  d.Type("New");
  // Moves away from the new row, so that the typed name is committed before Save and the failure
  // can come only from the objects.
  ASSERT_TRUE(d.Activate(1, 1));
  // B can no longer be selected and the new row's object cannot be created, so one save meets both
  // kinds of failure and reports them in one message.
  objects[1].selectable = false;
  fake.refuseCreate = true;
  box_->Answer(IDOK);
  EXPECT_FALSE(g.Save());
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(
      Shown()[0],
      "These rows were not saved, because their objects could not be found or created:\nB\nNew");
  EXPECT_TRUE(g.IsModified()) << "closing asks again";
  // The failed rows keep their states, and that is what makes the second Save below try them
  // again.
  EXPECT_EQ(State(2), CDictionaryRecord::kChanged);
  EXPECT_EQ(State(3), CDictionaryRecord::kNew);
  // Once the objects are there again the rows are saved.
  objects[1].selectable = true;
  fake.refuseCreate = false;
  EXPECT_TRUE(g.Save());
  EXPECT_EQ(objects[1].definition, "def of B!");
  EXPECT_EQ(objects.back().name, "New");
}

TEST_F(GridCoreTest, SaveWithoutTheRowInterfacesAnswersFalse) {
  Objects({"A"});
  // This wrapper lacks the interfaces that the rows need: the object A is not read, only the empty
  // row appears, and Save answers FALSE.
  FakeWrapperBase bare(&objects);
  CDictionaryCore& g = Grid(1, &bare);
  EXPECT_EQ(Names(), (std::vector<std::string>{""})) << "no batch without the modify interface";
  EXPECT_FALSE(g.Save());
}

}  // namespace
}  // namespace pm::test
