// The dictionary grid as the delimited-text import and export drive it:
// Reset and ++ over the rows with each row's record, the UDP column
// titles, and records written into rows.
#include <gtest/gtest.h>

#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/dictionaries/tests/udp_grid_fixture.h"
#include "modelstudio/propframework/core/entity_wrappers.h"
#include "platform/core/trim.h"
#include "procdata/core/intl.h"

namespace pm::test {
namespace {

// Drives the grid as delimited-text exchange does, but without a file: Export walks the rows with
// Reset and ++ and collects each step's record, while Record builds the record that
// ApplyImportRecord writes into a row. Both directions work on the fixture's core, so a test must
// build its grid before it calls Export or States. The tests then compare row states and cells,
// and after Save the stored objects or the model itself.
class ExchangeTest : public UdpGridTest {
 protected:
  // name -> definition of every exported row, in grid order.
  std::vector<std::pair<std::string, std::string>> Export() {
    std::vector<std::pair<std::string, std::string>> out;
    core->Reset();
    while (++*core) {
      EXPECT_EQ(core->GetTag(), CDictionaryNameListIter::kRecordTag);
      CAllInOneData* record = core->GetCurrentRecord();
      EXPECT_NE(record, nullptr);
      // EXPECT_NE only notes the failure and goes on, and an ASSERT cannot be used in a function
      // that returns a value, so this break keeps the null record from being read below.
      if (!record) break;
      EXPECT_FALSE(std::string(core->GetCurrent()).empty());
      out.emplace_back(record->m_strName, record->m_strDefinition);
    }
    EXPECT_EQ(core->GetCurrentRecord(), nullptr) << "no record after the end";
    return out;
  }
  std::vector<int> States() const {
    std::vector<int> out;
    for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
      out.push_back(core->GetRowRecord(r)->GetState());
    return out;
  }
  // An update of 0 refuses a record whose name is already in the grid, and 1 lets it overwrite
  // that row. A new name is taken with either value's default path, as the "Saw" case shows with
  // 0.
  static CAllInOneData Record(const std::string& name, int update,
                              const std::string& definition = {}) {
    CAllInOneData r;
    r.m_strName = name;
    r.m_nUpdateExisting = update;
    r.m_strDefinition = definition;
    return r;
  }
};

TEST_F(ExchangeTest, ExportSkipsDeletedAndUnnamedRowsAndLeavesStatesAndTheCleanFlag) {
  Objects({"Cut", "", "Drill\nBit", "Paint"});
  CDictionaryCore& g = Grid();
  CGXGridDriver d(g);
  d.ShowRows(1, g.GetRowCount());
  const ROWCOL paint = 4;
  // Guards the fixed row number: DeleteCurrentRow works on the current cell's row, so a different
  // grid order would delete another object.
  ASSERT_EQ(g.GetValueRowCol(paint, 1), "Paint");
  ASSERT_TRUE(d.Activate(paint, 1));
  g.DeleteCurrentRow();
  g.SetValueRange(RowOf("Cut"), 2, "def of Cut edited");  // unsaved edits export as shown
  // Taken after the delete and the edit, so a difference later can come only from Export itself.
  const std::vector<int> before = States();
  const int clean = g.IsClean();

  // Four rows go in and two come out: the unnamed one and the deleted Paint are left out. The line
  // feed is widened in the name and in the definition alike.
  EXPECT_EQ(Export(), (std::vector<std::pair<std::string, std::string>>{
                          {"Cut", "def of Cut edited"}, {"Drill\r\nBit", "def of Drill\r\nBit"}}))
      << "bare line feeds come out as CR LF";
  EXPECT_EQ(States(), before);
  EXPECT_EQ(g.IsClean(), clean);
  EXPECT_TRUE(Shown().empty()) << "no cell check ran";
}

TEST_F(ExchangeTest, ImportUpdatesAFoundRowOrFillsTheEmptyRow) {
  Objects({"Cut", "Drill"});
  CDictionaryCore& g = Grid();
  // The rows were never painted: the import loads its target first.
  struct Case {
    const char* what;
    CAllInOneData record;
    BOOL applied;
  };
  // The cases run in order on one grid. "cUT" finds row 1 both times: update 0 leaves it alone,
  // update 1 replaces the definition. "Saw" matches no row, so it goes into the empty row although
  // its update flag is 0.
  const Case cases[] = {
      {"a case variant without update", Record("cUT", 0, "ignored"), FALSE},
      {"a case variant with update", Record("cUT", 1, "new definition"), TRUE},
      {"an empty name", Record("", 1, "x"), FALSE},
      {"a new name", Record("Saw", 0, "blade"), TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(g.ApplyImportRecord(c.record), c.applied);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cut", "Drill", "Saw", ""}))
      << "the grid's spelling stays; a new empty row follows the new one";
  EXPECT_EQ(g.GetRowRecord(1)->GetState(), CDictionaryRecord::kChanged);
  EXPECT_EQ(g.GetRowRecord(3)->GetState(), CDictionaryRecord::kNew);
  // Row 3 was the empty row until "Saw" filled it, so row 4 must have been added by the import.
  EXPECT_EQ(g.GetRowRecord(4)->GetState(), CDictionaryRecord::kEmpty);
  EXPECT_FALSE(g.IsClean());
  // Painting loads rows from their objects, and objects[0] still holds "def of Cut" until Save.
  // The imported text has to survive that load.
  CGXGridDriver(g).ShowRows(1, g.GetRowCount());
  EXPECT_EQ(g.GetValueRowCol(1, 2), "new definition") << "painting did not overwrite the import";
  EXPECT_EQ(g.GetValueRowCol(3, 2), "blade");
  EXPECT_TRUE(g.Save());
  EXPECT_EQ(objects[0].definition, "new definition");
  // Creating an object appends it to the vector, so "Saw" gets index 2. The ASSERT stops the test
  // before that index is read if Save created nothing.
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[2].name, "Saw");
  EXPECT_EQ(objects[2].definition, "blade");
}

TEST_F(ExchangeTest, UdpValuesGoOutUnderTheirTitlesAndComeBackIntoTheCells) {
  const int due = Def("Due", XVUdpDataType::kDate);
  const int tools = Def("Tools", XVUdpDataType::kTextList, 0x80);
  Members(tools, {"a", "b", "c"});
  const int drill = Rec(model, "Drill");
  sIudf v{};
  v.udf = due;
  v.val.date = uDate{2024, 3, 9};
  add_audf(model, drill, &v, 0);
  CDictionaryCore& g = ActivityGrid();
  CGXGridDriver(g).ShowRows(1, g.GetRowCount());
  // The entry already in the list shows that titles are appended and the caller's own are kept.
  std::vector<std::string> titles{"kept"};
  g.GetUdpColumnTitles(titles);
  EXPECT_EQ(titles, (std::vector<std::string>{"kept", "UDP: Due", "UDP: Tools"}));
  const ROWCOL dueCol = g.GetColCount() - 1, toolsCol = g.GetColCount();
  // The cell's own text for the date, which differs in form from the exported one. It must not be
  // empty, or finding it again after the cell is cleared would prove nothing.
  const std::string serial = g.GetValueRowCol(1, dueCol);
  ASSERT_FALSE(serial.empty());

  g.Reset();
  ASSERT_TRUE(++g);
  const CAllInOneData exported = *g.GetCurrentRecord();
  char* shortDate = sht_date_str(2024, 3, 9, 0);
  // Copied before the free, since sht_date_str hands over a buffer that the caller releases.
  const std::string expected = shortDate;
  farzfree(shortDate);
  EXPECT_EQ(exported.m_UdpValues.at("UDP: Due"), expected);

  // The importer hands the titles without the prefix.
  CAllInOneData back = Record("Drill", 1);
  back.m_UdpValues["Due"] = expected;
  // A text list travels as its chosen members, one to a line. Of a, b and c the first two are
  // named, which gives the bits true, true, false below.
  back.m_UdpValues["Tools"] = "a\nb";
  // Cleared first, so that the date found afterwards can only come from the import.
  g.SetValueRange(1, dueCol, "");
  ASSERT_TRUE(g.ApplyImportRecord(back));
  EXPECT_EQ(g.GetValueRowCol(1, dueCol), serial);
  const CGXStyle tick = Cell(1, toolsCol);
  auto* bits = static_cast<RWBitVec*>(tick.GetItemDataPtr());
  ASSERT_NE(bits, nullptr);
  std::vector<bool> chosen;
  for (std::size_t i = 0; i < bits->length(); ++i) chosen.push_back(bits->testBit(i));
  EXPECT_EQ(chosen, (std::vector<bool>{true, true, false}));

  back.m_UdpValues["Due"] = "not a date";
  // The record as a whole is still accepted: one unreadable value costs only its own cell, which
  // keeps the date from the import before.
  ASSERT_TRUE(g.ApplyImportRecord(back));
  EXPECT_EQ(g.GetValueRowCol(1, dueCol), serial) << "an unreadable date leaves the cell";
}

TEST_F(ExchangeTest, AnImportedListTypeRebuildsTheUdpRowsSettingsAndValueCells) {
  Def("Weight", XVUdpDataType::kText);
  CDictionaryCore& g = UdpGrid();
  CAllInOneData record = Record("Weight", 1);
  XVUDPTypeIter types;
  types.Reset();
  // The record carries the type by its display name, while the grid stores the number, so the name
  // is looked up from tag 12. The ASSERT below catches a tag that is not in the list.
  while (++types)
    if (types.GetTag() == 12) record.m_strUdpDataType = types.GetCurrent();
  ASSERT_FALSE(record.m_strUdpDataType.empty());
  record.m_strSettings = "3";
  record.m_Values = {"1.5", "2.25"};
  ASSERT_TRUE(g.ApplyImportRecord(record));
  const ROWCOL row = RowOf("Weight");
  EXPECT_EQ(Attr(row, type, kAttrSelection), "12");
  EXPECT_EQ(Cell(row, settings).GetControl(), 14197);
  EXPECT_EQ(g.GetValueRowCol(row, settings), "3");
  EXPECT_EQ(Cell(row, value).GetControl(), NumberOf(kCtlUdpListButton));
  ASSERT_NE(ListOf(row), nullptr);
  EXPECT_EQ(ListOf(row)->CountLiveValues(), 2);

  // And the row exports as it now is.
  g.Reset();
  ASSERT_TRUE(++g);
  EXPECT_EQ(g.GetCurrentRecord()->m_strUdpDataType, record.m_strUdpDataType);
  std::vector<std::string> values;
  for (const std::string& v : g.GetCurrentRecord()->m_Values)
    values.push_back(pm::platform::TrimLeft(v, pm::platform::kBlanks));
  // The settings value 3 is the number of decimals, so 1.5 comes back as 1.500 and 2.25 as 2.250.
  // Leading blanks were cut above, so padding does not matter here.
  EXPECT_EQ(values, (std::vector<std::string>{"1.500", "2.250"})) << "at the list's precision";
}

TEST_F(ExchangeTest, AnAttributeUpdateHitsTheAttributeOfTheRecordsEntity) {
  int existed = 0;
  const int order = new_ent(model, "Order", 0, &existed, 0, -1);
  const int item = new_ent(model, "Item", 0, &existed, 0, -1);
  int known = 0;
  const int orderId = new_ea(model, "ID", order, 0, &known, 1);
  const int itemId = new_ea(model, "ID", item, 0, &known, 1);
  RowList attributes;
  for (int a : {orderId, itemId})
    attributes.items.emplace_back(model->atts[a].name, static_cast<DWORD>(a));
  AttributeDTWrapper wrapper(model);
  rows = std::make_unique<XVWrapperDictionaryIter>(model, &attributes, &wrapper);
  core = std::make_unique<CDictionaryCore>(rows.get(), 10, nullptr);
  core->Initialize();
  core->LoadDictionary();
  CDictionaryCore& g = *core;
  CAllInOneData record = Record("ID", 1, "the item's number");
  // Both rows are named "ID", so the name alone would fit the row of Order first. The entity name
  // is what leads the import to the second row.
  record.m_strEntity = "Item";
  ASSERT_TRUE(g.ApplyImportRecord(record));
  EXPECT_TRUE(g.Save());
  EXPECT_STREQ(model->atts[itemId].defn, "the item's number");
  EXPECT_EQ(model->atts[orderId].defn, nullptr) << "the other entity's ID is untouched";
}

}  // namespace
}  // namespace pm::test
