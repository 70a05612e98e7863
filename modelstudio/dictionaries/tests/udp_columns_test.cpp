// The UDP dictionary over the model's definitions (type, settings, value
// and keyword columns, the list editor it forces open) and the UDP columns
// of the activity dictionary, driven as a user types and chooses.
#include <gtest/gtest.h>

#include "modelstudio/dictionaries/tests/udp_grid_fixture.h"
#include "platform/core/trim.h"

#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

// Each test puts definitions straight into the model, builds a grid over them, then types and
// chooses through a grid driver and checks the cells or, after Save, the model records. The type
// cell governs its row: its code decides which controls the settings and value cells get and
// whether the row carries a list of members. Definitions, members and values in use must be in the
// model before the grid is built. ListEditors is called before a step that may open the list
// editor and records where it opened. The last two tests turn to the activity dictionary, where a
// definition is a column and not a row.
TEST_F(UdpGridTest, ANewRowStartsAsTextWithGreyStaticSettingsAndValue) {
  Def("Note", XVUdpDataType::kText);
  CDictionaryCore& g = UdpGrid();
  // The last row is the blank one that takes a new definition.
  const ROWCOL empty = g.GetRowCount();
  EXPECT_EQ(Attr(empty, type, kAttrSelection), "1");
  EXPECT_EQ(g.GetValueRowCol(empty, type), "Text");
  EXPECT_TRUE(GreyStatic(empty, settings));
  EXPECT_TRUE(GreyStatic(empty, value));
  // The columns give the height in text lines, each taking two units more than the line height:
  // three lines of height 16 would make 3 * (16 + 2) = 54.
  EXPECT_EQ(g.GetRowHeight(empty), g.GetColumns().GetRowHeight() * (g.LineHeight() + 2));
}

TEST_F(UdpGridTest, LoadedRowsShowTheirTypeAndSettings) {
  // `type` and `fmt` are what the model holds and `code` is what the type cell holds. They are
  // different numberings: one model type for text lists has separate codes for single and multiple
  // selection, the 0x80 bit of `fmt` telling them apart. For a date `fmt` picks the long (1) or
  // short (0) form, and for a real it is the number of decimals.
  struct Case {
    const char* name;
    int type;
    BYTE fmt;
    const char* code;
    WORD settingsControl;
    const char* settingsValue;
  };
  const Case cases[] = {
      {"LongDate", XVUdpDataType::kDate, 1, "6", 14318, "1"},
      {"ShortDate", XVUdpDataType::kDate, 0, "6", 14318, "0"},
      {"Real3", XVUdpDataType::kReal, 3, "7", 14197, "3"},
      {"Plain", XVUdpDataType::kText, 0, "1", GX_IDS_CTRL_STATIC, ""},
      {"Many", XVUdpDataType::kTextList, 0x80, "14", GX_IDS_CTRL_STATIC, ""},
  };
  for (const Case& c : cases) Members(Def(c.name, c.type, c.fmt), {});
  UdpGrid();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows are found by name, so the test does not depend on the order in which the grid sorts
    // them. Row 0 would mean that the name was not found.
    const ROWCOL r = RowOf(c.name);
    ASSERT_NE(r, 0u);
    EXPECT_EQ(Attr(r, type, kAttrSelection), c.code);
    EXPECT_EQ(Cell(r, settings).GetControl(), c.settingsControl);
    EXPECT_EQ(core->GetValueRowCol(r, settings), c.settingsValue);
  }
  EXPECT_EQ(Cell(RowOf("LongDate"), settings).GetUserAttribute(GX_IDS_UA_CHOICELIST), "Long Date");
  // A list row offers a button in the value cell even though this list has no members yet.
  EXPECT_EQ(Cell(RowOf("Many"), value).GetControl(), NumberOf(kCtlUdpListButton));
  EXPECT_EQ(core->GetValueRowCol(RowOf("Many"), value), "Edit List");

  // The model says 5 decimals, but this wrapper does not deliver them, and the settings cell falls
  // back on "2".
  Def("Unread", XVUdpDataType::kReal, 5);
  UdpGrid(std::make_unique<NoDecimalsWrapper>(model));
  EXPECT_EQ(core->GetValueRowCol(RowOf("Unread"), settings), "2");
}

// The settings cell of a real takes one digit, 0 to 9. For a list of reals the number also becomes
// the precision with which the row's list formats its members.
TEST_F(UdpGridTest, DecimalsOutOfRangeAreRefusedAndAListTakesNewDecimalsAsItsPrecision) {
  Def("Weight", XVUdpDataType::kReal, 3);
  const int list = Def("Sizes", XVUdpDataType::kRealList, 2);
  Members(list, {"1.5"});
  CDictionaryCore& g = UdpGrid();
  CGXGridDriver d(g);
  ASSERT_TRUE(d.Activate(RowOf("Weight"), settings));
  d.Delete();
  // Ten is the first number past the upper end of the range.
  d.Type("10");
  box_->Answer(IDOK);
  d.Tab();
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(g.GetCurrentCell(&r, &c));
  EXPECT_EQ(c, settings) << "the edit stays open";
  ASSERT_EQ(Shown(), (std::vector<std::string>{"Number out of range { 0 - 9 }."}));

  // Drops the refused "10", so that the cell can be left for the other row.
  d.Escape();
  const ROWCOL sizes = RowOf("Sizes");
  ASSERT_TRUE(d.Activate(sizes, settings));
  d.Delete();
  d.Type("4");
  ASSERT_TRUE(d.Tab());
  // Leaving the settings cell marks the value cell of the same row for a refresh.
  EXPECT_EQ(Attr(sizes, value, kAttrRefresh), "1");
  // No editor is open here, so the test itself selects sorting by real numbers before it has a
  // member formatted.
  SetCurrentSortType(kSortReal);
  std::string shown = "1.5";
  ASSERT_TRUE(ListOf(sizes)->FormatValue(shown));
  // The formatted number may be padded on the left, so the blanks go before the comparison. With 4
  // decimals "1.5" becomes "1.5000".
  EXPECT_EQ(pm::platform::TrimLeft(shown, pm::platform::kBlanks), "1.5000");
}

TEST_F(UdpGridTest, ChangingTheTypeRebuildsTheSettingsAndValueCells) {
  Def("Flag", XVUdpDataType::kText);
  Def("Weight", XVUdpDataType::kReal, 3);
  CDictionaryCore& g = UdpGrid();
  CGXGridDriver d(g);
  // Set up before any type is chosen, because leaving the type cell of a list with no members
  // opens the list editor.
  ListEditors();

  const ROWCOL flag = RowOf("Flag");
  ChooseType(d, flag, 15);  // Integer List, multiple selections
  EXPECT_TRUE(GreyStatic(flag, settings));
  EXPECT_EQ(Cell(flag, value).GetControl(), NumberOf(kCtlUdpListButton));
  EXPECT_EQ(g.GetValueRowCol(flag, value), "Edit List");
  ASSERT_NE(ListOf(flag), nullptr);
  EXPECT_EQ(ListOf(flag)->entries(), 0u);
  EXPECT_EQ(Attr(flag, value, kAttrSelection), "3");
  // Comparing the pointers shows whether the list was replaced. A rebuild for an unchanged type
  // would throw away members that the user has already entered.
  CEditCtrlDataList* before = ListOf(flag);
  core->OnCellChangeNotify(0, 0);
  EXPECT_EQ(ListOf(flag), before) << "the same type again changes nothing";

  const ROWCOL weight = RowOf("Weight");
  // Integer has neither settings nor a value to edit, so the 3 decimals are blanked. Going back to
  // a real therefore starts from the default "2" and does not bring the 3 back.
  ChooseType(d, weight, 3);  // Integer
  EXPECT_TRUE(GreyStatic(weight, settings));
  EXPECT_TRUE(GreyStatic(weight, value));
  EXPECT_EQ(g.GetValueRowCol(weight, settings), "");
  ChooseType(d, weight, 7);  // Real Number again
  EXPECT_EQ(Cell(weight, settings).GetControl(), 14197);
  EXPECT_EQ(g.GetValueRowCol(weight, settings), "2");

  // Leaves the type cell, so the last choice is complete before the rows are saved.
  ASSERT_TRUE(d.Tab());
  EXPECT_TRUE(g.Save());
  const sUdf& u = model->udfs[0];
  EXPECT_EQ(u.type, XVUdpDataType::kIntegerList);
  // `fmt` carries two things: the 0x80 bit for multiple selections and the decimals in the low
  // seven bits. The mask 0x7F below takes the decimals alone; a byte of 0x82 would still give 2.
  EXPECT_NE(u.fmt & 0x80, 0);
  EXPECT_EQ(model->udfs[1].type, XVUdpDataType::kReal);
  EXPECT_EQ(model->udfs[1].fmt & 0x7F, 2);
}

TEST_F(UdpGridTest, AUdpInUseKeepsItsTypeReadOnly) {
  const int udf = Def("Cost", XVUdpDataType::kInteger);
  const int act = Rec(model, "Drill");
  sIudf v{};
  v.udf = udf;
  v.val.ival = 4;
  // One value on one activity is enough to count as use. It is added before the grid is built, so
  // the row already loads with its type locked.
  add_audf(model, act, &v, 0);
  UdpGrid();
  const CGXStyle s = Cell(RowOf("Cost"), type);
  EXPECT_TRUE(s.GetReadOnly());
  EXPECT_FALSE(s.GetEnabled());
  EXPECT_EQ(s.GetInterior(), GXGetSysColor(GX_COLOR_3DFACE));
}

// A list with no live member is of no use, so moving off its type cell brings up the editor. The
// grid then finishes the move that the user asked for.
TEST_F(UdpGridTest, LeavingTheTypeCellOfAListWithoutLiveValuesOpensTheListEditor) {
  Members(Def("Gone", XVUdpDataType::kTextList), {"a"});
  CDictionaryCore& g = UdpGrid();
  CGXGridDriver d(g);
  ListEditors();

  // A new definition made a single-selection text list.
  const ROWCOL empty = g.GetRowCount();
  ASSERT_TRUE(d.Activate(empty, 1));
  d.Type("Colours");
  ASSERT_TRUE(d.Tab());
  ASSERT_TRUE(d.Tab());
  ChooseType(d, empty, 8);
  // The editor opens and closes inside this Tab. It belongs to the value cell, although the
  // current cell ends up right after the type.
  ASSERT_TRUE(d.Tab());
  EXPECT_EQ(editors, 1);
  EXPECT_EQ(editorRow, empty);
  EXPECT_EQ(editorCol, value);
  EXPECT_EQ(helpWhileOpen, pm::uiresources::kHelpUdpListEditor);
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(g.GetCurrentCell(&r, &c));
  EXPECT_EQ(r, empty);
  EXPECT_EQ(c, type + 1) << "the cell Tab led to";

  // A list whose only value is removed counts as empty.
  const ROWCOL gone = RowOf("Gone");
  ASSERT_NE(ListOf(gone), nullptr);
  (*ListOf(gone))[0].m_state = 3;
  // The type cell has to be entered before it can be left; the move to column 1 is what triggers
  // the editor. The count runs on from the first half, hence 2.
  ASSERT_TRUE(d.Activate(gone, type));
  ASSERT_TRUE(d.Activate(gone, 1));
  EXPECT_EQ(editors, 2);
  EXPECT_EQ(editorRow, gone);
}

// The value column remembers the type code and setting of the current row. It reads them on
// entering a row and keeps them while the user moves along it, so a setting written in between is
// seen only after a change of row.
TEST_F(UdpGridTest, TheValueColumnRereadsTheRowOnlyWhenTheRowChanges) {
  Def("When", XVUdpDataType::kDate, 1);
  Def("Weight", XVUdpDataType::kReal, 3);
  CDictionaryCore& g = UdpGrid();
  CGXGridDriver d(g);
  // The registry hands out the base type, so the cast both reaches the remembered values and
  // checks that kind 46 really is the value column.
  auto* v = dynamic_cast<CXVUDPValue*>(g.GetStrategies().GetStrategy(46));
  ASSERT_NE(v, nullptr);
  const ROWCOL when = RowOf("When");
  ASSERT_TRUE(d.Activate(when, 1));
  EXPECT_EQ(v->GetRememberedType(), 6);
  EXPECT_EQ(v->GetRememberedSetting(), 1);
  // Written directly into the cell, without an edit. The remembered setting stays at 1 after the
  // move to column 2, although the cell now holds "0".
  g.SetValueRange(when, settings, "0");
  ASSERT_TRUE(d.Activate(when, 2));
  EXPECT_EQ(v->GetRememberedSetting(), 1) << "a move within the row reads nothing";
  ASSERT_TRUE(d.Activate(RowOf("Weight"), 2));
  EXPECT_EQ(v->GetRememberedType(), 7);
  EXPECT_EQ(v->GetRememberedSetting(), 3);
}

TEST_F(UdpGridTest, TheEditListButtonOpensTheEditorAtTheListsPrecision) {
  const int sizes = Def("Sizes", XVUdpDataType::kRealList, 3);
  Members(sizes, {"1.5"});
  CDictionaryCore& g = UdpGrid();
  CGXGridDriver d(g);
  std::string formatted;
  int sortKind = 0;
  // This runs while the editor is open. The sort kind and the precision are taken at that moment
  // and compared after the click has returned.
  ListEditors([&] {
    sortKind = GetCurrentSortType();
    formatted = "2";
    ListOf(RowOf("Sizes"))->FormatValue(formatted);
  });
  // Kept to show that the help context, switched while the editor is up, is back to its earlier
  // value afterwards.
  const int help = static_cast<int>(g_helpid);
  ASSERT_TRUE(d.Activate(RowOf("Sizes"), value));
  ASSERT_TRUE(d.ClickChild(0));
  EXPECT_EQ(editors, 1);
  EXPECT_EQ(helpWhileOpen, pm::uiresources::kHelpUdpListEditor);
  EXPECT_EQ(static_cast<int>(g_helpid), help);
  EXPECT_EQ(sortKind, kSortReal);
  EXPECT_EQ(pm::platform::TrimLeft(formatted, pm::platform::kBlanks), "2.000");
}

// The activity dictionary's UDP columns.
TEST_F(UdpGridTest, UdpCellsOfObjectRowsCreateUpdateAndDeleteValuesOnSave) {
  // The order of definition fixes the order of the columns: Note, then Cost, after the
  // dictionary's own columns.
  const int note = Def("Note", XVUdpDataType::kText);
  const int cost = Def("Cost", XVUdpDataType::kInteger);
  const int drill = Rec(model, "Drill");
  const int paint = Rec(model, "Paint");
  const int saw = Rec(model, "Saw");
  for (int act : {drill, saw}) {
    sIudf v{};
    v.udf = cost;
    v.val.ival = 7;
    add_audf(model, act, &v, 0);
  }
  CDictionaryCore& g = ActivityGrid();
  const ROWCOL own = g.GetColCount() - 2;
  ASSERT_EQ(g.GetColumnDescription(own + 1)->GetTitle(), "Note");
  ASSERT_EQ(g.GetColumnDescription(own + 2)->GetTitle(), "Cost");
  // The kind of a UDP column is the index of its definition, not a number from the registry of
  // built-in columns.
  EXPECT_EQ(g.GetColumnDescription(own + 1)->GetKind(), note);
  EXPECT_FALSE(g.GetColumnDescription(own)->IsUdpColumn());
  CGXGridDriver d(g);
  // The rows are shown before their cells are read. The last name in the list below is the blank
  // row for a new object.
  d.ShowRows(1, g.GetRowCount());
  ASSERT_EQ(Names(), (std::vector<std::string>{"Drill", "Paint", "Saw", ""}));
  EXPECT_EQ(g.GetValueRowCol(1, own + 2), "7");

  ASSERT_TRUE(d.Activate(1, own + 2));  // Drill's cost cleared
  d.Delete();
  ASSERT_TRUE(d.Enter());
  ASSERT_TRUE(d.Activate(2, own + 1));  // Paint gets a note
  d.Type("wet");
  ASSERT_TRUE(d.Enter());
  ASSERT_TRUE(d.Activate(3, 1));  // Saw goes with its values
  g.DeleteCurrentRow();
  // One save carries all three outcomes: Drill goes from one value to none, Paint from none to
  // one, and Saw loses its value along with the object.
  EXPECT_TRUE(g.Save());

  EXPECT_EQ(model->acts[drill].nudis, 0);
  ASSERT_EQ(model->acts[paint].nudis, 1);
  EXPECT_EQ(model->acts[paint].udis[0].udf, note);
  EXPECT_STREQ(model->acts[paint].udis[0].val.text, "wet");
  // The deleted activity is still looked up by its old index; what counts is that no value hangs
  // on it any more.
  EXPECT_EQ(model->acts[saw].nudis, 0);
}

// The cell of a multiple selection keeps a pointer to the loaded choice, and the grid must release
// it once when it closes. No check here can see that, so the test proves its point in a build with
// a memory sanitizer.
TEST_F(UdpGridTest, ClosingAGridFreesEachLoadedMultipleSelectionOnce) {
  const int tools = Def("Tools", XVUdpDataType::kTextList, 0x80);
  Members(tools, {"a", "b"});
  const int drill = Rec(model, "Drill");
  sIudf v{};
  v.udf = tools;
  // One member is chosen, and its index, 1 for "b", is held in `one`. The cell shows how many
  // members are chosen, not which.
  v.val.sel.count = 1;
  v.val.sel.one = 1;
  add_audf(model, drill, &v, 0);
  CDictionaryCore& g = ActivityGrid();
  CGXGridDriver(g).ShowRows(1, g.GetRowCount());
  const ROWCOL col = g.GetColCount();
  ASSERT_NE(Cell(1, col).GetItemDataPtr(), nullptr);
  EXPECT_EQ(g.GetValueRowCol(1, col), "1") << "one member chosen";
  core.reset();  // the sanitizer sees a second free or a leak
}

}  // namespace
}  // namespace pm::test
