// The "Exchange with Tevro" tick of the Entity dictionary, as the
// synchronizer reads what it leaves: a ticked entity is no longer kept in
// this program only, and an entity of the data model shows its tick.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <string>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/tests/dictionary_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_gridhandleview.h"
#include "procdata/core/exchange_marks.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"

namespace pm::test {
namespace {

class ProgramExchangeTickTest : public DictionaryProgramTest {
 protected:
  static ROWCOL Row(CDictionaryCore* core, const std::string& name) {
    for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
      if (core->GetValueRowCol(r, 1) == name) return r;
    return 0;
  }
  static int EntityNamed(const sModel* m, const std::string& name) {
    for (int i = 0; m->ents && i < m->entslots; ++i)
      if ((m->ents[i].eflags & kEntityInUse) && m->ents[i].name && name == m->ents[i].name)
        return i;
    return -1;
  }
};

// The rich sample with "Order" kept in the program only (as the dictionary
// makes an entity) and "Customer" linked to its data model (neither mark,
// as a synchronization leaves it). The dictionary shows Customer ticked and
// Order not; Order ticked by a click, the dictionary saved and the model
// saved at the program's close: the file holds Order with the exchange mark
// and without the local mark, which the synchronizer would have read as
// process-only.
TEST_F(ProgramExchangeTickTest, AnEntityTickedForTheExchangeIsStoredAsNoLongerKeptHereOnly) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("exchange_tick.xv1", true);
  ASSERT_NE(m, nullptr);
  const std::string path = (TempDir() / "exchange_tick.xv1").string();
  const int order = EntityNamed(m, "Order"), customer = EntityNamed(m, "Customer");
  ASSERT_GE(order, 0);
  ASSERT_GE(customer, 0);
  m->ents[order].xvonly = 1;
  m->ents[order].generated = 0;
  m->ents[customer].xvonly = 0;
  m->ents[customer].generated = 0;
  CDictionaryView* view = OpenDictionary("Entity...", 1400);
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  const ROWCOL tick = ColumnTitled(core, "Exchange with Tevro");
  const ROWCOL orderRow = Row(core, "Order"), customerRow = Row(core, "Customer");
  ASSERT_NE(tick, 0u);
  ASSERT_NE(orderRow, 0u);
  ASSERT_NE(customerRow, 0u);
  EXPECT_EQ(core->GetValueRowCol(customerRow, tick), "1") << "an entity of the data model";
  EXPECT_EQ(core->GetValueRowCol(orderRow, tick), "0") << "an entity kept here only";
  ClickCell(view, orderRow, tick);
  ClickCell(view, customerRow, 1);  // the edit ends with the cell left
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDCANCEL);
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Close"));
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  (*boxes_)->DropPending();
  EXPECT_FALSE(pm::dictionaries::DictionaryViewExists());
  EXPECT_EQ(m->ents[order].generated, 1) << "the dictionary's save stored the tick";
  EXPECT_EQ(m->ents[order].xvonly, 0);
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  (*boxes_)->DropPending();
  std::string file = path;
  sModel* back = pm::procdata::LoadModelFile(file.data(), 0);
  ASSERT_NE(back, nullptr);
  const int o = EntityNamed(back, "Order"), c = EntityNamed(back, "Customer");
  ASSERT_GE(o, 0);
  ASSERT_GE(c, 0);
  EXPECT_EQ(back->ents[o].generated, 1) << "the exchange mark";
  EXPECT_EQ(back->ents[o].xvonly, 0) << "no longer kept here only";
  EXPECT_EQ(back->ents[c].generated, 0) << "the linked entity as it was";
  EXPECT_EQ(back->ents[c].xvonly, 0);
  pm::procdata::UnlinkModel(back);
  free_model(back);
}

// A new attribute typed into the Attribute dictionary's empty row, on an
// entity ticked for the exchange: its "Exchange with Tevro" shows ticked and
// locked at once, as it is stored and as the window shows it when opened
// again, and a click on it leaves it ticked, also after the entity cell was
// visited and left; the saved attribute carries the exchange mark.
TEST_F(ProgramExchangeTickTest, ANewAttributeOfATickedEntityShowsItsTickLockedWhileItIsTyped) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("attribute_tick.xv1", true);
  ASSERT_NE(m, nullptr);
  CDictionaryView* view = OpenDictionary("Attribute...", 1400);
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  const ROWCOL tick = ColumnTitled(core, "Exchange with Tevro"),
               entityCol = ColumnTitled(core, "Entity");
  ASSERT_NE(tick, 0u);
  ASSERT_NE(entityCol, 0u);
  const ROWCOL row = core->GetRowCount();  // the empty row for a new attribute
  ClickCell(view, row, 1);
  ASSERT_NO_FATAL_FAILURE(TypeText("Credit limit"));
  ClickCell(view, row, entityCol);
  const std::string entity = core->GetValueRowCol(row, entityCol);
  ASSERT_TRUE(entity == "Customer" || entity == "Order") << entity;
  const auto locked = [&](const char* when) {
    SCOPED_TRACE(when);
    CGXStyle style;
    core->GetStyleRowCol(row, tick, style);
    EXPECT_EQ(core->GetValueRowCol(row, tick), "1") << "ticked";
    EXPECT_FALSE(style.GetEnabled()) << "locked";
    ClickCell(view, row, tick);
    EXPECT_EQ(core->GetValueRowCol(row, tick), "1") << "a click leaves it ticked";
  };
  locked("the entity preselected");
  ClickCell(view, row, entityCol);
  ClickCell(view, row, 1);
  locked("the entity cell left");
  ASSERT_NO_FATAL_FAILURE(SaveAndCloseDictionary());
  int added = -1;
  for (int i = 0; m->atts && i < m->attslots; ++i)
    if (m->atts[i].eflags && m->atts[i].name && std::string(m->atts[i].name) == "Credit limit")
      added = i;
  ASSERT_GE(added, 0) << "the attribute was stored";
  const pm::procdata::StoredExchangeMarks marks =
      pm::procdata::StoredMarksOf(m->atts[added], pm::procdata::EntityOf(m, m->atts[added]));
  EXPECT_EQ(marks.generated, 1) << "stored with the exchange mark";
  EXPECT_EQ(marks.processOnly, 0);
}

// An attribute of an entity kept in this program only, whose own marks say
// exchanged (the tick its row had under a ticked entity before it was moved
// to this one): the Attribute dictionary shows its "Exchange with Tevro"
// cleared and locked, as its entity is, and it is stored kept here with its
// entity. The window showed it ticked and free, and the repository and the
// synchronizer took it as exchanged.
TEST_F(ProgramExchangeTickTest, AnAttributeOfAnEntityKeptHereOnlyIsKeptHereWithIt) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("attribute_kept_here.xv1", true);
  ASSERT_NE(m, nullptr);
  const int order = EntityNamed(m, "Order");
  ASSERT_GE(order, 0);
  m->ents[order].xvonly = 1;  // kept here only
  m->ents[order].generated = 0;
  int number = -1;
  for (int i = 0; m->atts && i < m->attslots; ++i)
    if (m->atts[i].eflags && m->atts[i].ent == order) number = i;
  ASSERT_GE(number, 0) << "the sample's attribute of Order";
  m->atts[number].xvonly = 0;  // its own marks: exchanged
  m->atts[number].generated = 1;
  const std::string name = m->atts[number].name != nullptr ? m->atts[number].name : "";
  CDictionaryView* view = OpenDictionary("Attribute...", 1400);
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  const ROWCOL tick = ColumnTitled(core, "Exchange with Tevro");
  ASSERT_NE(tick, 0u);
  ROWCOL row = 0;
  for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
    if (core->GetValueRowCol(r, 1) == name) row = r;
  ASSERT_NE(row, 0u) << name;
  const auto shows = [&](const char* when) {
    SCOPED_TRACE(when);
    CGXStyle style;
    core->GetStyleRowCol(row, tick, style);
    EXPECT_EQ(core->GetValueRowCol(row, tick), "0") << "cleared";
    EXPECT_FALSE(style.GetEnabled()) << "locked";
  };
  shows("opened");
  ClickCell(view, row, tick);
  shows("a click leaves it");
  const pm::procdata::StoredExchangeMarks marks =
      pm::procdata::StoredMarksOf(m->atts[number], pm::procdata::EntityOf(m, m->atts[number]));
  EXPECT_EQ(marks.processOnly, 1) << "stored kept here with its entity";
  EXPECT_EQ(marks.generated, 0);
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Close"));
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  (*boxes_)->DropPending();
}

}  // namespace
}  // namespace pm::test
