// The grid core base: initial update, the remembered cell, and the UDP
// display operations as a user sees them in the cells.
#include "modelstudio/gridcells/xv_base_grid_core.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"

namespace {

using pm::test::GridcellsTest;

// Each test gets a new grid of five rows and three columns with cell (1, 2) as target. Row 0 and
// column 0 are the headers and lie outside these counts.
class GridCoreTest : public GridcellsTest {
 protected:
  GridCoreTest() : grid(nullptr) {
    grid.SetRowCount(5);
    grid.SetColCount(3);
    Target(1, 2);
  }
  // The factory is set through a free function, not on the grid, and one test installs a lambda
  // that captures a local vector by reference. Taking it out after every test keeps a later grid
  // from calling into a vector that is gone.
  ~GridCoreTest() override { pm::gridcells::SetCellControlFactory(nullptr); }
  // Writes the members directly, with no range check, so tests can also aim outside the grid.
  void Target(ROWCOL r, ROWCOL c) {
    grid.m_nTargetRow = r;
    grid.m_nTargetCol = c;
  }
  // Composes the style afresh on each call and returns a copy: a CGXStyle taken before an
  // operation doesn't show what the operation changed.
  CGXStyle Cell() {
    CGXStyle s;
    grid.ComposeStyleRowCol(grid.m_nTargetRow, grid.m_nTargetCol, &s);
    return s;
  }
  CXVBaseGridCore grid;
};

TEST_F(GridCoreTest, FreshCoreHasNoSavedCell) {
  CXVBaseGridCore fresh(nullptr);
  ROWCOL r = 7, c = 7;
  EXPECT_FALSE(fresh.GetSavedCurrentRow(r));
  EXPECT_FALSE(fresh.GetSavedCurrentCol(c));
  // A refused read leaves its argument as it was: r keeps the 7 it started with.
  EXPECT_EQ(r, 7u);
}

// Rows are numbered from 1 below the header, so with a count of 5 the last row is 5 itself and 6
// is the first one refused. Row and column are judged apart: in the last case -1 wraps to the
// largest ROWCOL and is refused, while column 2 beside it is accepted.
TEST_F(GridCoreTest, TargetUpToTheCountIsAccepted) {
  struct Case {
    ROWCOL row, col;
    BOOL rowOk, colOk;
  };
  for (const Case& k : {Case{5, 3, TRUE, TRUE}, Case{6, 4, FALSE, FALSE}, Case{0, 0, TRUE, TRUE},
                        Case{static_cast<ROWCOL>(-1), 2, FALSE, TRUE}}) {
    SCOPED_TRACE(testing::Message() << k.row << "," << k.col);
    Target(k.row, k.col);
    ROWCOL r = 0, c = 0;
    EXPECT_EQ(grid.GetSavedCurrentRow(r), k.rowOk);
    EXPECT_EQ(grid.GetSavedCurrentCol(c), k.colOk);
    if (k.rowOk) {
      EXPECT_EQ(r, k.row);
    }
  }
}

TEST_F(GridCoreTest, InitialUpdateRegistersTheTableAndGivesTheFonts) {
  // The global owns its heap text, so the old one is freed before the new one takes its place.
  farzfree(g_gridfnt);
  // The first number comes back below as lfHeight -11, the 400 as lfWeight, and the text after the
  // quote mark as the face name.
  g_gridfnt = pm::procdata::DupText("-11 0 0 0 400 0 0 0 0 3 2 1 34 100 'Tahoma");
  std::vector<WORD> made;
  // Notes each id the grid asks for, in order, so that the calls can be compared with the control
  // table.
  pm::gridcells::SetCellControlFactory([&](CGXGridCore* g, WORD id, UINT) {
    made.push_back(id);
    // Only the single-line edit is built in this test; the others stay null.
    return id == 14314 ? std::make_unique<CGXEditControl>(g, id) : nullptr;
  });
  grid.Initialize();
  // Had the second call run the registration again, made would hold 62 ids and no longer equal the
  // table's 31.
  grid.Initialize();  // once only
  std::vector<WORD> want;
  for (const auto& e : pm::gridcells::CellControlTable()) want.push_back(e.id);
  ASSERT_EQ(want.size(), 31u);
  EXPECT_EQ(want.front(), 14267);
  EXPECT_EQ(want.back(), 52514);
  EXPECT_EQ(made, want);
  const std::vector<WORD> all = grid.RegisteredControlIds();
  // An assertion that ends the test, because begin() + 4 below would be invalid on a shorter
  // vector.
  ASSERT_GE(all.size(), 4u);
  const std::vector<WORD> registered(all.begin() + 4, all.end());  // after the kit's own four
  EXPECT_EQ(registered, want);
  for (WORD id : want) {
    SCOPED_TRACE(id);
    // An id counts as registered even when the factory gave null for it; only 14314 also has a
    // control object.
    EXPECT_TRUE(grid.IsControlRegistered(id));
    EXPECT_EQ(grid.GetRegisteredControl(id) != nullptr, id == 14314);
  }
  EXPECT_EQ(grid.GetStylesMap().RegisteredUserAttributes(),
            (std::vector<WORD>{14312, 14581, 14339, 14342}));
  EXPECT_EQ(grid.GetStylesMap().UserAttributeStyle(14342)->GetControl(), 52514);
  for (CGXStyle* s : {&grid.ColHeaderStyle(), &grid.RowHeaderStyle(), &grid.StandardStyle()}) {
    EXPECT_STREQ(s->GetFont().lfFaceName, "Tahoma");
    EXPECT_EQ(s->GetFont().lfHeight, -11);
  }
  // The headers are bold although the font text says 400; the standard style keeps the 400.
  EXPECT_EQ(grid.ColHeaderStyle().GetFont().lfWeight, 700);
  EXPECT_EQ(grid.RowHeaderStyle().GetFont().lfWeight, 700);
  EXPECT_EQ(grid.StandardStyle().GetFont().lfWeight, 400);
}

TEST_F(GridCoreTest, ValidateRealParsesWithTheSettings) {
  struct Case {
    const char* text;
    BOOL valid;
    pm::uiresources::StringId message;
  };
  // A message left from before, which an empty text keeps.
  const pm::uiresources::StringId earlier = pm::uiresources::kStrERROR;
  // An empty text is valid and leaves the message alone. Any other text sets the message even when
  // it parses, so the message by itself doesn't tell of a failure; the return value does. A comma
  // between thousands is accepted, letters after the digits are not.
  for (const Case& k :
       {Case{"", TRUE, earlier}, Case{"1.5", TRUE, pm::uiresources::kStrInvalidRealValue1},
        Case{"abc", FALSE, pm::uiresources::kStrInvalidRealValue1},
        Case{"1,234.5", TRUE, pm::uiresources::kStrInvalidRealValue1},
        Case{"12x", FALSE, pm::uiresources::kStrInvalidRealValue1}}) {
    SCOPED_TRACE(k.text);
    // Reset for each case, or the message set by the case before would hide whether this one
    // touched it.
    grid.m_nFailedValidationMsg = earlier;
    grid.SetValueRange(1, 2, k.text);
    EXPECT_EQ(grid.ValidateReal(), k.valid);
    EXPECT_EQ(grid.m_nFailedValidationMsg, k.message);
    // The text check passes for every case, also for those the real check refuses.
    EXPECT_TRUE(grid.ValidateText());
  }
}

TEST_F(GridCoreTest, ShowOperationsPutTheirTextsIntoTheCell) {
  grid.ShowIntegerValue(-5);
  EXPECT_EQ(Cell().GetValue(), "-5");
  EXPECT_TRUE(Cell().IsNumericValue());
  // Dates are held in the cell as day numbers counted from 30 December 1899, which makes 1 January
  // 2000 day 36526.
  const uDate y2k{2000, 1, 1};
  grid.ShowDateValue(&y2k);
  EXPECT_EQ(Cell().GetValue(), "36526");
  EXPECT_TRUE(Cell().IsNumericValue());
  // The number of places belongs to the prepared cell, so it is set before the value is shown. The
  // text is padded on the left to 15 characters: 11 blanks and "2.50". It is stored as text, not
  // as a number.
  grid.PrepareRealCell(2);
  grid.ShowRealValue(2.5);
  EXPECT_EQ(Cell().GetValue(), "           2.50");
  EXPECT_FALSE(Cell().IsNumericValue());
  // A stored value with more places than the UDP's shows rounded to the
  // UDP's places, halves away from zero, and the cell left as shown reads
  // back the stored value: storing the row again must not round it off.
  grid.PrepareRealCell(0);
  grid.ShowRealValue(7.5);
  EXPECT_EQ(Cell().GetValue(), "              8");
  double read = 0;
  grid.ReadRealValue(read);
  EXPECT_EQ(read, 7.5);
  // This value tells the rounding rules apart: halves to even would give 2 here, while 7.5 gives 8
  // under both.
  grid.ShowRealValue(2.5);
  EXPECT_EQ(Cell().GetValue(), "              3");
  grid.ShowRealValue(8);
  EXPECT_EQ(Cell().GetValue(), "              8");
  grid.ShowCharacterValue('q');
  EXPECT_EQ(Cell().GetValue(), "q");
  grid.ShowParagraphValue("a\r\nb");
  EXPECT_EQ(Cell().GetValue(), "a\r\nb");
  EXPECT_EQ(grid.GetDisplayCode(3), 5);
}

TEST_F(GridCoreTest, ReadOperationsTakeTheCellText) {
  grid.SetValueRange(1, 2, "");
  // Starts from a date that is not the expected one, to prove that an empty cell writes day zero,
  // 30 December 1899. An empty cell read as a character leaves the variable alone instead.
  uDate d{1, 1, 1};
  grid.ReadDateValue(d);
  EXPECT_EQ(d.year, 1899);
  EXPECT_EQ(d.month, 12);
  EXPECT_EQ(d.day, 30);
  char c = 'k';
  grid.ReadCharacterValue(c);
  EXPECT_EQ(c, 'k');
  grid.SetValueRange(1, 2, "36526");
  grid.ReadDateValue(d);
  EXPECT_EQ(d.year, 2000);
  EXPECT_EQ(d.day, 1);
  // One cell text serves all readers: as integer -17, as real -17.0, and as character its first
  // one, the minus sign.
  grid.SetValueRange(1, 2, "-17");
  LONG n = 0;
  grid.ReadIntegerValue(n);
  EXPECT_EQ(n, -17);
  double x = 0;
  grid.ReadRealValue(x);
  EXPECT_EQ(x, -17.0);
  grid.ReadCharacterValue(c);
  EXPECT_EQ(c, '-');
}

// One row of the table below. The label becomes part of the test's name, so it must be unique and
// made of letters and digits. The prepare member is a plain function pointer, which a lambda
// converts to only if it captures nothing.
struct PrepareCase {
  const char* label;
  void (*prepare)(CXVBaseGridCore&);
  WORD control;
  BOOL autoSize, allowEnter, wrap;
  int maxLength;
};

// Takes only the parameter interface from the library, because the test base class already comes
// in through GridCoreTest.
class PrepareTest : public GridCoreTest, public ::testing::WithParamInterface<PrepareCase> {};

TEST_P(PrepareTest, StylesTheTargetCell) {
  const PrepareCase& k = GetParam();
  k.prepare(grid);
  const CGXStyle s = Cell();
  EXPECT_EQ(s.GetControl(), k.control);
  EXPECT_EQ(s.GetAutoSize(), k.autoSize);
  EXPECT_EQ(s.GetAllowEnter(), k.allowEnter);
  EXPECT_EQ(s.GetWrapText(), k.wrap);
  EXPECT_EQ(s.GetMaxLength(), k.maxLength);
}

// The values follow the fields: control, auto size, Enter allowed, wrap, maximum length. Text and
// Character share control 14314 and differ in wrapping and in the length limit of 1; Paragraph
// alone lets Enter into the text.
INSTANTIATE_TEST_SUITE_P(
    Types, PrepareTest,
    ::testing::ValuesIn(std::vector<PrepareCase>{
        {"Text", [](CXVBaseGridCore& g) { g.PrepareTextCell(); }, 14314, TRUE, FALSE, TRUE, 0},
        {"Paragraph", [](CXVBaseGridCore& g) { g.PrepareParagraphCell(); }, 14247, TRUE, TRUE, TRUE,
         0},
        {"Integer", [](CXVBaseGridCore& g) { g.PrepareIntegerCell(); }, 14195, FALSE, FALSE, FALSE,
         0},
        {"Command", [](CXVBaseGridCore& g) { g.PrepareCommandCell(); }, 14203, FALSE, FALSE, TRUE,
         0},
        {"Character", [](CXVBaseGridCore& g) { g.PrepareCharacterCell(); }, 14314, TRUE, FALSE,
         FALSE, 1},
        {"Real", [](CXVBaseGridCore& g) { g.PrepareRealCell(3); }, 14196, TRUE, FALSE, FALSE, 0},
        {"NameWithBlowup", [](CXVBaseGridCore& g) { g.SetNameWithBlowupStyle(); }, 14248, FALSE,
         FALSE, FALSE, 0},
        {"CommandUdpName", [](CXVBaseGridCore& g) { g.SetCommandUdpNameStyle(); }, 14205, FALSE,
         FALSE, FALSE, 0},
        {"CommandSetUdp", [](CXVBaseGridCore& g) { g.SetCommandSetUdpStyle(); }, 14209, FALSE,
         FALSE, FALSE, 0},
    }),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(GridCoreTest, DateAndParagraphCellsCarryTheirExtras) {
  grid.PrepareDateCell(TRUE);
  EXPECT_EQ(Cell().GetControl(), 14266);
  // The TRUE given to PrepareDateCell is kept in the cell as the text "1" of this user attribute.
  EXPECT_EQ(Cell().GetUserAttribute(51038), "1");
  // Each operation gets a cell of its own, so that no setting left by the one before can satisfy a
  // check.
  Target(2, 2);
  grid.PrepareParagraphCell();
  EXPECT_EQ(Cell().GetVerticalAlignment(), gxAlignBottom);
  EXPECT_TRUE(Cell().GetIncludeEnabled());
  Target(3, 2);
  grid.SetCommandUdpNameStyle();
  EXPECT_TRUE(Cell().GetReadOnly());
}

// A dictionary column that caches its member list.
class Column : public XVUdpColumnCache {
 public:
  // Keeps just the pointer and never frees the list.
  XVUdpMultiValueList* GetCachedList() override { return list; }
  void SetCachedList(XVUdpMultiValueList* l) override { list = l; }
  XVUdpMultiValueList* list = nullptr;
};

class DictionaryGrid : public CXVBaseGridCore {
 public:
  DictionaryGrid() : CXVBaseGridCore(nullptr) {
    SetRowCount(3);
    SetColCount(2);
  }
  // Only column 2 has a column object; the others answer null.
  XVUdpColumnCache* GetColumnObject(ROWCOL col) override { return col == 2 ? &column : nullptr; }
  Column column;
};

TEST_F(GridCoreTest, SingleSelectionCellShowsTheOneBasedMember) {
  TextList({"Low", "High"});
  XVActivityUdpIter it{XVModel(m), act};
  ASSERT_TRUE(it.Next());
  it.ImportValue({{"Colours", "Low"}});
  // The record counts members from 0 and the cell from 1: "Low" is stored as 0 and shown as 1.
  ASSERT_EQ(it.GetCurrentValueRecord()->val.sel.one, 0);
  DictionaryGrid dict;
  dict.m_nTargetRow = 1;
  dict.m_nTargetCol = 2;
  it.DisplayValue(&dict, &dict.column, TRUE);
  CGXStyle s;
  dict.ComposeStyleRowCol(1, 2, &s);
  EXPECT_EQ(s.GetControl(), 14193);
  EXPECT_EQ(s.GetItemDataNumber(), 1);
  EXPECT_EQ(s.GetValue(), "1");
  ASSERT_NE(dict.column.list, nullptr) << "the list is cached in the column";
  EXPECT_EQ(dict.GetUdpListOfCell(), dict.column.list);

  // No stored member: item data -1 and no value.
  XVUdpMultiValueList* cached = dict.column.list;
  // The value goes, the definition stays, so the same iterator position can be shown again in row
  // 2.
  it.DeleteCurrentValue();
  dict.m_nTargetRow = 2;
  it.DisplayValue(&dict, &dict.column, TRUE);
  dict.ComposeStyleRowCol(2, 2, &s);
  EXPECT_EQ(s.GetItemDataNumber(), -1);
  EXPECT_FALSE(s.GetIncludeValue());
  EXPECT_EQ(dict.column.list, cached) << "built once per column";
}

TEST_F(GridCoreTest, ListCellInTheHeaderRowUsesTheListItself) {
  TextList({"a", "b", "c"}, true);
  XVActivityUdpIter it{XVModel(m), act};
  ASSERT_TRUE(it.Next());
  it.ImportValue({{"Colours", "a\nc"}});
  XVUdpMultiValueList* list = it.BuildMemberList(&grid);
  it.MakeSelection(list, nullptr);
  // One bit for each list member; bit 1 stands for "b". The style keeps the address of this
  // vector, not a copy.
  RWBitVec bits(3);
  bits.setBit(1);
  // In row 0 the bits passed in are not used: the cell points to the list and counts its own
  // selected members, a and c, hence "2". In row 1 it points to the bits and counts the one that
  // is set.
  Target(0, 2);
  grid.SetUdpListCellStyle(list, TRUE, XVUdpSelection::Bits(&bits));
  EXPECT_EQ(Cell().GetControl(), 14191);
  EXPECT_EQ(Cell().GetItemDataPtr(), list);
  EXPECT_EQ(Cell().GetValue(), "2");
  Target(1, 2);
  grid.SetUdpListCellStyle(list, TRUE, XVUdpSelection::Bits(&bits));
  EXPECT_EQ(Cell().GetItemDataPtr(), &bits);
  EXPECT_EQ(Cell().GetValue(), "1");
}

// A list cell control that keeps the list it edits.
class ListControl : public CGXControl {
 public:
  ListControl(CGXGridCore* g, UINT id) : CGXControl(g, id) {}
  void* GetDataPtr() const override { return list; }
  XVUdpMultiValueList* list = nullptr;
};

TEST_F(GridCoreTest, MultipleSelectionStoresWhatTheCellControlHolds) {
  TextList({"Red", "Green", "Blue"}, true);
  auto owned = std::make_unique<ListControl>(&grid, 14191);
  // The grid owns the control after the move below; this pointer stays good as long as the control
  // is registered.
  ListControl* control = owned.get();
  grid.RegisterControl(14191, std::move(owned));
  XVActivityUdpIter it{XVModel(m), act};
  ASSERT_TRUE(it.Next());
  it.DisplayValue(&grid, nullptr, TRUE);
  EXPECT_EQ(Cell().GetControl(), 14191);
  // The control gets the very list the cell points to, so the ticks made below are seen through
  // either.
  control->list = static_cast<XVUdpMultiValueList*>(Cell().GetItemDataPtr());
  ASSERT_NE(control->list, nullptr);
  // The user ticks Green and Red in the drop-down.
  for (std::size_t i = 0; i < control->list->entries(); ++i) {
    const std::string& t = (*control->list)[i]->GetText();
    if (t == "Green" || t == "Red") (*control->list)[i]->SetSelected(1);
  }
  it.StoreFromDisplay(&grid, {});
  std::map<std::string, std::string> out;
  it.ExportValue(out);
  // Red was defined before Green, yet the export gives Green first: the order of definition is not
  // kept.
  EXPECT_EQ(out["UDP: Colours"], "Green\nRed");
}

// The user edits each simple type in its cell; the value reaches the record.
TEST_F(GridCoreTest, ValuesTypedIntoCellsAreStored) {
  Def(XVUdpDataType::kText, "T");
  Def(XVUdpDataType::kInteger, "N");
  Def(XVUdpDataType::kReal, "R", {}, 2);
  Def(XVUdpDataType::kCharacter, "C");
  struct Typed {
    const char* type;
  };
  grid.RegisterControl(14314, std::make_unique<CGXEditControl>(&grid, 14314));
  grid.RegisterControl(14195, std::make_unique<CGXEditControl>(&grid, 14195));
  grid.RegisterControl(14196, std::make_unique<CGXEditControl>(&grid, 14196));
  // One text for each definition above, in the same order. The loop reads typed[row - 1], so
  // another definition needs another text.
  const char* typed[] = {"hello", "42", "3.5", "xy"};
  XVActivityUdpIter it{XVModel(m), act};
  CGXGridDriver drive(grid);
  ROWCOL row = 1;
  // The order matters: DisplayValue gives the cell its control and style, which Activate needs for
  // typing; Enter ends the edit before the cell is validated and stored.
  while (it.Next()) {
    Target(row, 2);
    it.DisplayValue(&grid, nullptr, TRUE);
    ASSERT_TRUE(drive.Activate(row, 2));
    drive.Type(typed[row - 1]);
    ASSERT_TRUE(drive.Enter());
    ASSERT_TRUE(it.ValidateCell(&grid));
    it.StoreFromDisplay(&grid, {});
    ++row;
  }
  const sActiv& a = m->acts[act];
  ASSERT_EQ(a.nudis, 4);
  EXPECT_STREQ(a.udis[0].val.text, "hello");
  EXPECT_EQ(a.udis[1].val.ival, 42);
  EXPECT_EQ(a.udis[2].val.dval, 3.5);
  EXPECT_EQ(a.udis[3].val.cval, 'x') << "the character cell takes one character";

  // Shown again, each cell carries the stored value; an update changes it.
  it.Reset();
  ASSERT_TRUE(it.Next());
  // Rows 1 to 4 hold what was typed; row 5 is still blank, so "hello" can only come from the
  // record.
  Target(5, 2);
  it.DisplayValue(&grid, nullptr, TRUE);
  EXPECT_EQ(Cell().GetValue(), "hello");
  grid.SetValueRange(5, 2, "changed");
  it.UpdateFromDisplay(&grid, {});
  EXPECT_STREQ(a.udis[0].val.text, "changed");
}

}  // namespace
