// The dictionary grid's layout commands: context menus as built, showing
// hidden columns, moving columns and sorting by the column headers.
#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrinter>
#include <filesystem>

#include "modelstudio/dictionaries/tests/udp_grid_fixture.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/printinfo.h"
#include "platform/qt/qt_menu.h"

namespace pm::test {
namespace {

// Works the layout through the calls that a user's action reaches: context menus, ShowColumn,
// MoveCols, clicks on column headers and Print. Menus are flattened to strings by MenuOf and
// column order is read back by Titles, so a test compares plain lists. ShowColumn places the
// column by the header last given to ShowContextMenu, so the two calls belong together. For
// printing, a subclass of the core notes each step and passes it on to the real one.
constexpr UINT kDeleteRow = 25953, kGoToEmptyRow = 25954, kHideColumn = 25956, kZoomOut = 25957;

// An object that may not be deleted.
class KeptWrapper : public FakeWrapper {
 public:
  using FakeWrapper::FakeWrapper;
  BOOL CanDelete() override { return FALSE; }
};

class LayoutTest : public UdpGridTest {
 protected:
  // The items of a menu as "text" / "-" / "text>" followed by its items.
  static std::vector<std::string> Items(CMenu& menu) {
    std::vector<std::string> out;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      std::string text;
      menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      // Submenus are tested first, since such an item has no command id of its own to print. Their
      // items are indented by two blanks for each level, so a separator inside one reads "  -".
      if (CMenu* sub = menu.GetSubMenu(i)) {
        out.push_back(text + ">");
        for (const std::string& s : Items(*sub)) out.push_back("  " + s);
      } else if (menu.GetMenuItemID(i) == 0) {
        out.push_back("-");
      } else {
        out.push_back(text + " " + std::to_string(menu.GetMenuItemID(i)));
      }
    }
    return out;
  }
  std::vector<std::string> MenuOf(ROWCOL row, ROWCOL col) {
    CMenu menu;
    // FALSE means that the cell offers no menu. Otherwise the popup is the first item of the menu
    // that was filled, hence the submenu at 0.
    if (!core->BuildContextMenu(row, col, menu)) return {"no menu"};
    return Items(*menu.GetSubMenu(0));
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> out;
    for (ROWCOL c = 1; c <= core->GetColCount(); ++c)
      out.push_back(core->GetColumnDescription(c)->GetTitle());
    return out;
  }
  // The hidden state lives in the column's description and in the grid, so both are set. The test
  // that shows a column again checks both.
  void Hide(ROWCOL col) {
    core->GetColumnDescription(col)->SetHidden(1);
    core->HideCols(col, col);
  }
};

TEST_F(LayoutTest, AHeaderMenuOffersHideColumnAndTheHiddenColumnsWithTheUdpsApart) {
  Def("Cost", XVUdpDataType::kInteger);
  Rec(model, "Drill");
  CDictionaryCore& g = ActivityGrid();
  const ROWCOL udp = g.GetColCount();
  ASSERT_TRUE(g.GetColumnDescription(udp)->IsUdpColumn());
  Hide(5);
  Hide(udp);
  const std::string fifth = g.GetColumnDescription(5)->GetTitle();
  // A show command's id is 45000 plus the column number, so column 5 gives 45005. The plain column
  // comes first, then a separator, then the UDP column.
  EXPECT_EQ(MenuOf(0, 3),
            (std::vector<std::string>{"Hide Column 25956", "Show columns>",
                                      "  " + fifth + " " + std::to_string(45005), "  -",
                                      "  Cost " + std::to_string(45000 + udp)}));
  // The header of column 1 has no menu even while there are hidden columns to show.
  EXPECT_EQ(MenuOf(0, 1), (std::vector<std::string>{"no menu"}));

  // A name cell (a multi-line editor) of a stored row; the empty row.
  const std::vector<std::string> stored = MenuOf(1, 1);
  ASSERT_GE(stored.size(), 2u);
  EXPECT_EQ(stored[0], "Zoom Out... " + std::to_string(kZoomOut));
  EXPECT_EQ(stored[1], "-");
  // Looks for the id in the last five characters, which works because the ids asked for have five
  // digits. The size check passes over separators and keeps the substr start in range.
  auto has = [](const std::vector<std::string>& items, UINT id) {
    for (const std::string& s : items)
      if (s.size() > 6 && s.substr(s.size() - 5) == std::to_string(id)) return true;
    return false;
  };
  EXPECT_TRUE(has(stored, kDeleteRow));
  EXPECT_FALSE(has(stored, kHideColumn));
  // The last row is the empty row itself, so there is nothing to delete and nowhere to go.
  const std::vector<std::string> empty = MenuOf(g.GetRowCount(), 2);
  EXPECT_FALSE(has(empty, kDeleteRow));
  EXPECT_FALSE(has(empty, kGoToEmptyRow));

  Objects({"Kept"});
  KeptWrapper kept(&objects);
  // Replaces the core, so g must not be used from here on. MenuOf reads the fixture's member and
  // sees the new grid.
  Grid(1, &kept);
  EXPECT_FALSE(has(MenuOf(1, 2), kDeleteRow)) << "an object that may not be deleted";
  EXPECT_TRUE(has(MenuOf(1, 2), kGoToEmptyRow));
}

TEST_F(LayoutTest, AShownColumnLandsLeftOfTheClickedHeaderAndColumnOneNeverMoves) {
  Objects({"Cut", "Drill"});
  CDictionaryCore& g = Grid();
  const std::vector<std::string> before = Titles();
  Hide(5);
  core->ShowContextMenu(0, 3);  // no window: built, not shown
  g.ShowColumn(45005);
  std::vector<std::string> want = before;
  // Column 5 is index 4. Taken out and put in at index 2 it becomes column 3, just left of the
  // header that was clicked.
  want.erase(want.begin() + 4);
  want.insert(want.begin() + 2, before[4]);
  EXPECT_EQ(Titles(), want);
  EXPECT_FALSE(g.IsColHidden(3));
  EXPECT_FALSE(g.GetColumnDescription(3)->IsHidden());

  const std::vector<std::string> shown = Titles();
  Hide(2);
  core->ShowContextMenu(0, 6);
  g.ShowColumn(45002);
  want = shown;
  // Here the column comes from the left of its target. Taking out column 2 moves the clicked
  // column 6 to place 5, so the shown one goes in at index 4 and still lands directly left of it.
  want.erase(want.begin() + 1);
  want.insert(want.begin() + 4, shown[1]);
  EXPECT_EQ(Titles(), want);

  // Moves that would take the name column's place.
  box_->Answer(IDOK);
  box_->Answer(IDOK);
  const std::vector<std::string> layout = Titles();
  // Emptied so that the undo count checked further down can come only from the cell edit there.
  g.EmptyUndoList();
  EXPECT_FALSE(g.MoveCols(3, 3, 1));
  EXPECT_FALSE(g.MoveCols(1, 1, 4));
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Cannot be made first column", "Column cannot be moved."}));
  EXPECT_EQ(Titles(), layout);
  // A real move counts as a change and empties undo.
  g.SetValueRange(1, 2, "undoable");
  // Without an entry to lose, the count of 0 after the move would prove nothing.
  ASSERT_GT(g.GetUndoCount(), 0u);
  ASSERT_TRUE(g.MoveCols(2, 2, 3));
  EXPECT_FALSE(g.IsClean());
  EXPECT_EQ(g.GetUndoCount(), 0u);
  const std::vector<std::string> names = Names();
  // The answer is TRUE although no row moves, so the names have to be compared to see it.
  EXPECT_TRUE(g.MoveRows(1, 1, 2));
  EXPECT_EQ(Names(), names) << "rows move only by sorting";
}

TEST_F(LayoutTest, HeaderClicksSortUpThenDownAndKeepTheEmptyRowLast) {
  const char* const authors[][2] = {
      {"Bravo", "3"}, {"Alpha\nZulu", "1"}, {"Alpha Beta", "4"}, {"Charlie", "2"}};
  for (const auto& a : authors) model->acts[Rec(model, a[0])].author = pm::procdata::DupText(a[1]);
  CDictionaryCore& g = ActivityGrid();  // rows never painted: authors not loaded
  // The result is 0 when the grid has no such column, and row 0 with column 0 would not be the
  // header meant.
  const ROWCOL author = g.FindColumnOfKind(24);
  ASSERT_NE(author, 0u);
  CGXGridDriver d(g);
  // Compared as stored, the line feed would sort before the blank and put "Alpha\nZulu" first.
  // With the break read as a blank, "Alpha Zulu" follows "Alpha Beta".
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Alpha Beta", "Alpha\nZulu", "Bravo", "Charlie", ""}))
      << "the name with a line break sorts as its one-line form";
  // Bravo is in row 3 now and is there again after the first sort by author, 3 being third of 1 to
  // 4. Only the downward sort takes it to row 2, which is where the height is checked.
  g.SetRowHeight(3, 3, 77);  // Bravo's own height

  ASSERT_TRUE(d.Click(0, author));
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Alpha\nZulu", "Charlie", "Bravo", "Alpha Beta", ""}))
      << "every row loaded before the sort by author";
  ASSERT_TRUE(d.Click(0, author));
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Alpha Beta", "Bravo", "Charlie", "Alpha\nZulu", ""}));
  EXPECT_EQ(g.GetRowHeight(2), 77) << "Bravo keeps its height";
  // A click on another column starts upward again, whatever the direction of the last sort.
  ASSERT_TRUE(d.Click(0, 1));
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Alpha Beta", "Alpha\nZulu", "Bravo", "Charlie", ""}));
  // Column 1 is already sorted upward, and the double click turns it round once. If both presses
  // counted, the order would be back where it was.
  ASSERT_TRUE(d.DoubleClick(0, 1));
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"Charlie", "Bravo", "Alpha\nZulu", "Alpha Beta", ""}));
  EXPECT_EQ(g.GetRowRecord(g.GetRowCount())->GetState(), CDictionaryRecord::kEmpty);
}

// Notes the grid's printing steps and the context and record each gets.
class PrintNotingCore : public CDictionaryCore {
 public:
  using CDictionaryCore::CDictionaryCore;
  struct Step {
    std::string name;
    // The context and the record are kept to be compared as pointers after Print, not to be read
    // through.
    HDC dc;
    CPrintInfo* info;
  };
  void OnGridBeginPrinting(HDC dc, CPrintInfo* info) override {
    steps.push_back({"begin", dc, info});
    // Looked at before the base method gets the record, so these are the values that Print handed
    // over.
    fresh = !info->m_bDocObject && info->m_dwFlags == 0 && info->m_nOffsetPage == 0 &&
            info->m_nCurPage == 1;
    CDictionaryCore::OnGridBeginPrinting(dc, info);
    // Counted after the base call, so that the pages it lays out are included.
    pages = GetPrintPages().size();
  }
  void OnGridPrint(HDC dc, CPrintInfo* info) override {
    steps.push_back({"print", dc, info});
    CDictionaryCore::OnGridPrint(dc, info);
  }
  void OnGridEndPrinting(HDC dc, CPrintInfo* info) override {
    steps.push_back({"end", dc, info});
    CDictionaryCore::OnGridEndPrinting(dc, info);
  }
  std::vector<Step> steps;
  bool fresh = false;
  std::size_t pages = 0;
};

TEST_F(LayoutTest, PrintRunsTheSetUpDialogThenTheGridsPrintingStepsOnceEachOnItsContext) {
  Objects({"Cut", "Drill"});
  rows = std::make_unique<XVWrapperDictionaryIter>(model, &list, &fake);
  auto owned = std::make_unique<PrintNotingCore>(rows.get(), 1, nullptr);
  // Taken before the move below. Moving a unique_ptr leaves the object where it is, so g stays
  // valid while the fixture owns it.
  PrintNotingCore& g = *owned;
  core = std::move(owned);
  g.Initialize();
  g.LoadDictionary();

  const std::string pdf = (std::filesystem::path(pm::test::TempDir()) / "grid.pdf").string();
  std::string title;
  // These start as true, so a driver that never ran would fail the checks below instead of passing
  // them.
  bool rangeOffered = true, fileOffered = true, selectionOffered = true;
  // Stands in for the user. The options are read in here because the dialog exists only while
  // Print is running.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto& dialog = dynamic_cast<QPrintDialog&>(d);
    title = dialog.windowTitle().toStdString();
    rangeOffered = dialog.testOption(QAbstractPrintDialog::PrintPageRange);
    fileOffered = dialog.testOption(QAbstractPrintDialog::PrintToFile);
    selectionOffered = dialog.testOption(QAbstractPrintDialog::PrintSelection);
    dialog.accept();
    // Kept off real printers: the accepted dialog has set the printer up.
    dialog.printer()->setOutputFileName(QString::fromStdString(pdf));
  });
  EXPECT_TRUE(g.Print());
  EXPECT_EQ(title, "Print Setup");
  EXPECT_FALSE(rangeOffered);
  EXPECT_FALSE(fileOffered);
  EXPECT_FALSE(selectionOffered);
  ASSERT_EQ(g.steps.size(), 3u);
  const char* const order[] = {"begin", "print", "end"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(g.steps[i].name, order[i]);
    EXPECT_NE(g.steps[i].dc, nullptr);
    EXPECT_EQ(g.steps[i].dc, g.steps[0].dc) << "one context for the three steps";
    EXPECT_EQ(g.steps[i].info, g.steps[0].info) << "one record for the three steps";
  }
  EXPECT_TRUE(g.fresh) << "a new record: no document object, no flags, page offset 0";
  EXPECT_EQ(g.pages, 1u);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 500u) << "the page reached the printer";

  // Cancelled: nothing prints, and the answer is still TRUE.
  g.steps.clear();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_TRUE(g.Print());
  EXPECT_TRUE(g.steps.empty());
}

}  // namespace
}  // namespace pm::test
