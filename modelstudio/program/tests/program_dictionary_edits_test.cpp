// What a user chose in a dictionary window is what it keeps: a window only
// looked at closes without a question, and one with an edit asks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/program/tests/dictionary_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_gridhandleview.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"

namespace pm::test {
namespace {

class ProgramDictionaryEditsTest : public DictionaryProgramTest {};

// The Attribute dictionary opened on a model: its empty row starts on the
// entity of the attribute read last, and a new attribute typed there is
// stored under that entity (it started on the model's first entity).
TEST_F(ProgramDictionaryEditsTest, TheAttributeDictionarysEmptyRowStartsOnTheLastLoadedEntity) {
  ASSERT_TRUE(started_);
  const struct {
    const char* name;
    bool swapped;  // the sample's two attributes on each other's entity
    const char* entity;
  } cases[] = {{"as the sample", false, "Order"}, {"swapped", true, "Customer"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sModel* m = OpenSampleFile(std::string("attributes ") + c.name + ".xv1", true);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->natts, 2);
    if (c.swapped) std::swap(m->atts[0].ent, m->atts[1].ent);
    const int last = m->atts[1].ent;
    ASSERT_EQ(std::string(m->ents[last].name), c.entity) << "the entity of the attribute last";
    CDictionaryView* view = OpenDictionary("Attribute...", 1400);
    ASSERT_NE(view, nullptr);
    CDictionaryCore* core = view->GetCore();
    ASSERT_NE(core, nullptr);
    const ROWCOL entityCol = ColumnTitled(core, "Entity");
    ASSERT_NE(entityCol, 0u);
    const ROWCOL row = core->GetRowCount();  // the empty row
    ASSERT_EQ(core->GetValueRowCol(row, 1), "");
    EXPECT_EQ(core->GetValueRowCol(row, entityCol), c.entity);
    CGXStyle style;
    core->GetStyleRowCol(row, entityCol, style);
    EXPECT_EQ(style.GetUserAttribute(pm::gridcells::kAttrListSelection), std::to_string(last));

    ClickCell(view, row, 1);
    ASSERT_NO_FATAL_FAILURE(TypeText("Credit limit"));
    ClickCell(view, row, entityCol);
    ASSERT_NO_FATAL_FAILURE(SaveAndCloseDictionary());
    int added = -1;
    for (int i = 0; m->atts && i < m->attslots; ++i)
      if (m->atts[i].eflags && m->atts[i].name && std::string(m->atts[i].name) == "Credit limit")
        added = i;
    ASSERT_GE(added, 0) << "the attribute was stored";
    EXPECT_EQ(m->atts[added].ent, last) << "under the entity the empty row showed";
    CloseEveryModel();  // its windows closed before the next model opens
  }
}

// A menu key pressed in a dictionary window whose menu bar has no such menu
// (Alt+Q, then Alt+S, as a user who meant the main window's Quillon > Save)
// types nothing into the cell: neither into a cell being edited nor into
// the empty row, and the model stays unchanged.
TEST_F(ProgramDictionaryEditsTest, AMenuKeyWithNoMenuTypesNothingIntoTheGrid) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("menu_keys.xv1", true);
  ASSERT_NE(m, nullptr);
  CDictionaryView* view = OpenDictionary("Attribute...", 1400);
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  const ROWCOL row = core->GetRowCount();  // the empty row
  const std::string first = core->GetValueRowCol(1, 1);
  ASSERT_FALSE(first.empty());
  m->mflags &= ~kModelChanged;
  for (const ROWCOL r : {row, ROWCOL{1}}) {
    SCOPED_TRACE(r == row ? "the empty row" : "a stored attribute");
    ClickCell(view, r, 1);
    for (const Qt::Key key : {Qt::Key_Q, Qt::Key_S}) {
      QWidget* to = QApplication::focusWidget();
      ASSERT_NE(to, nullptr);
      QTest::keyClick(to, key, Qt::AltModifier);
      QApplication::processEvents();
    }
    ASSERT_TRUE(QApplication::focusWidget() != nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
  }
  EXPECT_EQ(core->GetValueRowCol(row, 1), "") << "nothing typed into the empty row";
  EXPECT_EQ(core->GetValueRowCol(1, 1), first) << "the stored name kept";
  ASSERT_NO_FATAL_FAILURE(SaveAndCloseDictionary());
  EXPECT_EQ(m->natts, 2) << "no attribute made";
  EXPECT_EQ(std::string(m->atts[0].name != nullptr ? m->atts[0].name : ""), first);
  CloseEveryModel();
}

// Each grid window of the Dictionary menu, opened on the rich sample by
// keys, a few of its cells clicked and the window closed as the window
// manager closes it: with nothing changed it closes without asking to
// save, and the model stays unchanged.
TEST_F(ProgramDictionaryEditsTest, ADictionaryWindowOnlyLookedAtClosesWithoutAskingToSave) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("looked_at.xv1", true);
  ASSERT_NE(m, nullptr);
  const char* const items[] = {
      "Activity...", "Arrow...",    "Data Store...", "External Reference...",
      "Junction...", "Referent...", "Attribute...",  "Cost Center...",
      "Entity...",   "Resource...", "Role...",       "Role Group...",
      "UDP..."};
  for (const char* item : items) {
    SCOPED_TRACE(item);
    m->mflags &= ~kModelChanged;
    ASSERT_TRUE(ChooseFromMenu("Dictionary", item));
    CDictionaryView* view = ActiveDictionary();
    ASSERT_NE(view, nullptr) << "the window opened";
    auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
    ASSERT_NE(sub, nullptr);
    sub->resize(1200, 500);
    QApplication::processEvents();
    CDictionaryCore* core = view->GetCore();
    ASSERT_NE(core, nullptr);
    // A look at the first rows' cells, the last one a name cell.
    for (ROWCOL r = 1; r <= std::min<ROWCOL>(core->GetRowCount(), 2); ++r)
      for (ROWCOL c = std::min<ROWCOL>(core->GetColCount(), 2); c >= 1; --c)
        if (!core->IsColHidden(c)) ClickCell(view, r, c);
    const std::size_t asked = (*boxes_)->Calls().size();
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDCANCEL);
    sub->close();
    QApplication::processEvents();
    (*boxes_)->DropPending();
    std::vector<std::string> questions;
    for (std::size_t i = asked; i < (*boxes_)->Calls().size(); ++i)
      questions.push_back((*boxes_)->Calls()[i].text);
    EXPECT_EQ(questions, std::vector<std::string>{}) << "no question with nothing changed";
    EXPECT_FALSE(pm::dictionaries::DictionaryViewExists()) << "the window closed";
    EXPECT_EQ(m->mflags & kModelChanged, 0u) << "the model unchanged";
    if (pm::dictionaries::DictionaryViewExists()) {
      for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
      sub->close();
      QApplication::processEvents();
      (*boxes_)->DropPending();
    }
  }
}

// An edit still asks: a stored activity's name retyped in the Activity
// dictionary, the cell left (or still being edited) and the window closed
// as the window manager closes it asks to save, and Yes stores the name.
TEST_F(ProgramDictionaryEditsTest, ADictionaryWindowWithAnEditAsksToSaveItAtTheClose) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("edited.xv1", true);
  ASSERT_NE(m, nullptr);
  for (const bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "the cell left" : "the cell still being edited");
    const ROWCOL row = leave ? 1 : 2;
    const std::string typed = leave ? "Renamed step" : "Retyped step";
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Activity..."));
    CDictionaryView* view = ActiveDictionary();
    ASSERT_NE(view, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
    ASSERT_NE(sub, nullptr);
    sub->resize(1200, 500);
    QApplication::processEvents();
    CDictionaryCore* core = view->GetCore();
    ASSERT_NE(core, nullptr);
    const CDictionaryRecord* record = core->GetRowRecord(row);
    ASSERT_NE(record, nullptr);
    const long act = record->GetId();
    ASSERT_TRUE(act >= 0 && act < m->actslots && m->acts[act].inuse);
    ClickCell(view, row, 1);
    for (char ch : typed) {
      QWidget* to = QApplication::focusWidget();
      ASSERT_NE(to, nullptr);
      PressKey(to, 0, QString(QChar(ch)));
    }
    if (leave) ClickCell(view, 3, 1);
    const std::size_t asked = (*boxes_)->Calls().size();
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
    sub->close();
    QApplication::processEvents();
    (*boxes_)->DropPending();
    std::vector<std::string> questions;
    for (std::size_t i = asked; i < (*boxes_)->Calls().size(); ++i)
      questions.push_back((*boxes_)->Calls()[i].text);
    EXPECT_EQ(questions, std::vector<std::string>{
                             "Do you want to save the changes you made to the dictionary?"});
    EXPECT_FALSE(pm::dictionaries::DictionaryViewExists()) << "the window closed";
    EXPECT_STREQ(m->acts[act].name, typed.c_str()) << "Yes stored the typed name";
  }
}

// What a saved dictionary cell holds, read from a model by the row's name
// (the first column): a definition or a real UDP value as text.
using ReadCell = std::function<std::string(const sModel*, const std::string&)>;

std::string ActivityDefinition(const sModel* m, const std::string& name) {
  for (int a = 0; m->acts && a < m->actslots; ++a)
    if (m->acts[a].inuse && m->acts[a].name && name == m->acts[a].name)
      return m->acts[a].defn ? m->acts[a].defn : "";
  return "(no such activity)";
}
std::string ArrowDefinition(const sModel* m, const std::string& name) {
  for (int i = 0; m->icoms && i < m->icomslots; ++i)
    if (m->icoms[i].inuse && m->icoms[i].name && name == m->icoms[i].name)
      return m->icoms[i].defn ? m->icoms[i].defn : "";
  return "(no such arrow)";
}
std::string ActivityHours(const sModel* m, const std::string& name) {
  for (int a = 0; m->acts && a < m->actslots; ++a) {
    const sActiv& act = m->acts[a];
    if (!act.inuse || !act.name || name != act.name) continue;
    for (int i = 0; act.udis && i < act.nudis; ++i) {
      const int u = act.udis[i].udf;
      if (u >= 0 && u < m->udfslots && m->udfs[u].name && std::string(m->udfs[u].name) == "Hours")
        return std::to_string(act.udis[i].val.dval);
    }
    return "(no Hours value)";
  }
  return "(no such activity)";
}

struct SavedCellCase {
  const char* dictionary;  // the Dictionary menu's item
  const char* column;      // the title of the column typed into
  const char* typed;
  std::string stored;  // as the reader gives it back
  ReadCell read;
  bool byMenu;  // Dictionary > Save and Close, else the window closed and Yes
};

void PrintTo(const SavedCellCase& c, std::ostream* os) {
  *os << c.dictionary << " " << c.column
      << (c.byMenu ? " saved by its menu" : " saved at its close");
}

class ProgramDictionarySaveTest : public ProgramDictionaryEditsTest,
                                  public ::testing::WithParamInterface<SavedCellCase> {
 protected:
  // The dictionary opened by the menu, `typed` typed into the first row's
  // cell of the column and ended with Enter; the row's name, empty when a
  // step failed.
  std::string TypeIntoDictionary(const SavedCellCase& c) {
    if (!ChooseFromMenu("Dictionary", c.dictionary)) return ADD_FAILURE() << "no menu item", "";
    CDictionaryView* view = ActiveDictionary();
    if (view == nullptr) return ADD_FAILURE() << "the window did not open", "";
    auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
    if (sub != nullptr) sub->resize(1600, 500);
    QApplication::processEvents();
    CDictionaryCore* core = view->GetCore();
    ROWCOL col = 0;
    for (ROWCOL k = 1; k <= core->GetColCount(); ++k)
      if (!core->IsColHidden(k) && core->GetValueRowCol(0, k) == c.column) col = k;
    if (col == 0 || core->GetRowCount() < 1) return ADD_FAILURE() << "no such column", "";
    const std::string name = core->GetValueRowCol(1, 1);
    view->GetGridWidget()->ScrollInView(1, col);
    ClickCell(view, 1, col);
    for (char ch : std::string(c.typed)) {
      QWidget* to = QApplication::focusWidget();
      if (to == nullptr) return ADD_FAILURE() << "no focus", "";
      PressKey(to, 0, QString(QChar(ch)));
    }
    if (QWidget* to = QApplication::focusWidget()) PressKey(to, Qt::Key_Return);
    QApplication::processEvents();
    return name;
  }
};

// A cell typed into and the dictionary saved (by its menu's Save then
// Close, or by its close and Yes) is a change of the model: the program
// closed as the window manager closes it asks to save the model, and Yes
// writes the file, which holds the typed value.
TEST_P(ProgramDictionarySaveTest, ASavedDictionaryEditIsKeptByTheModelsSaveAtTheClose) {
  const SavedCellCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("dictionary_save.xv1", true);
  ASSERT_NE(m, nullptr);
  const std::string path = (TempDir() / "dictionary_save.xv1").string();
  ASSERT_EQ(m->mflags & kModelChanged, 0u);
  const std::string name = TypeIntoDictionary(c);
  ASSERT_FALSE(name.empty());
  ASSERT_NE(c.read(m, name), c.stored) << "the value was not there before";
  std::size_t asked = (*boxes_)->Calls().size();
  if (c.byMenu) {
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDCANCEL);
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
    ASSERT_TRUE(ChooseFromMenu("Dictionary", "Close"));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();  // the posted close
    (*boxes_)->DropPending();
    EXPECT_EQ(AskedSince(asked), std::vector<std::string>{}) << "a saved dictionary closes so";
  } else {
    for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
    CDictionaryView* view = ActiveDictionary();
    ASSERT_NE(view, nullptr);
    qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget())->close();
    QApplication::processEvents();
    (*boxes_)->DropPending();
    EXPECT_EQ(
        AskedSince(asked),
        std::vector<std::string>{"Do you want to save the changes you made to the dictionary?"});
  }
  EXPECT_FALSE(pm::dictionaries::DictionaryViewExists()) << "the window closed";
  EXPECT_EQ(c.read(m, name), c.stored) << "the save stored the value";
  EXPECT_NE(m->mflags & kModelChanged, 0u) << "the model is changed";

  asked = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  bool askedToSave = false;
  for (const std::string& q : AskedSince(asked))
    askedToSave |= q.find("Save model") != std::string::npos;
  (*boxes_)->DropPending();
  EXPECT_TRUE(askedToSave) << "the close asks to save the model";
  std::string file = path;
  sModel* back = pm::procdata::LoadModelFile(file.data(), 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(c.read(back, name), c.stored) << "the written file holds the value";
  pm::procdata::UnlinkModel(back);
  free_model(back);
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, ProgramDictionarySaveTest,
                         ::testing::Values(SavedCellCase{"Activity...", "Definition", "Typed here",
                                                         "Typed here", ActivityDefinition, true},
                                           SavedCellCase{"Activity...", "Definition", "Typed here",
                                                         "Typed here", ActivityDefinition, false},
                                           SavedCellCase{"Activity...", "Hours", "12.5",
                                                         std::to_string(12.5), ActivityHours, true},
                                           SavedCellCase{"Arrow...", "Definition", "Typed here",
                                                         "Typed here", ArrowDefinition, true},
                                           SavedCellCase{"Arrow...", "Definition", "Typed here",
                                                         "Typed here", ArrowDefinition, false}),
                         [](const ::testing::TestParamInfo<SavedCellCase>& info) {
                           std::string n = std::string(info.param.dictionary) + info.param.column +
                                           (info.param.byMenu ? "SavedByMenu" : "SavedAtItsClose");
                           std::string out;
                           for (char ch : n)
                             if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
                           return out;
                         });

// An edit given up at the dictionary's question leaves the model as it
// was: nothing stored, the model unchanged, and the program's close asks
// nothing.
TEST_F(ProgramDictionarySaveTest, ADictionaryEditAnsweredNoLeavesTheModelUnchanged) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("dictionary_no.xv1", true);
  ASSERT_NE(m, nullptr);
  const SavedCellCase c{"Activity...", "Definition",       "Typed here",
                        "Typed here",  ActivityDefinition, false};
  const std::string name = TypeIntoDictionary(c);
  ASSERT_FALSE(name.empty());
  const std::string before = c.read(m, name);
  std::size_t asked = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
  CDictionaryView* view = ActiveDictionary();
  ASSERT_NE(view, nullptr);
  qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget())->close();
  QApplication::processEvents();
  (*boxes_)->DropPending();
  EXPECT_EQ(AskedSince(asked), std::vector<std::string>{
                                   "Do you want to save the changes you made to the dictionary?"});
  EXPECT_FALSE(pm::dictionaries::DictionaryViewExists());
  EXPECT_EQ(c.read(m, name), before);
  EXPECT_EQ(m->mflags & kModelChanged, 0u) << "the model unchanged";
  asked = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDCANCEL);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  (*boxes_)->DropPending();
  EXPECT_EQ(AskedSince(asked), std::vector<std::string>{}) << "no question at the close";
}

// A new attribute typed into the empty row (name, Tab, definition), then a
// click on the Entity cell of the next empty row, which the dictionary
// refuses (a row is entered through its name), and a word typed: the word
// goes into no other cell, and the definition typed before keeps its text.
// A click on a cell the dictionary takes lets typing go on as before.
TEST_F(ProgramDictionaryEditsTest, TypingAfterARefusedClickChangesNoOtherCell) {
  ASSERT_TRUE(started_);
  ASSERT_NE(OpenSampleFile("refused_click.xv1", true), nullptr);
  CDictionaryView* view = OpenDictionary("Attribute...", 1400);
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  const ROWCOL definition = ColumnTitled(core, "Definition");
  const ROWCOL entity = ColumnTitled(core, "Entity");
  ASSERT_NE(definition, 0u);
  ASSERT_NE(entity, 0u);
  const ROWCOL row = core->GetRowCount();
  ASSERT_TRUE(core->GetValueRowCol(row, 1).empty()) << "the last row is the empty one";
  const auto type = [](const std::string& text) {
    for (char ch : text) {
      QWidget* to = QApplication::focusWidget();
      ASSERT_NE(to, nullptr);
      PressKey(to, 0, QString(QChar(ch)));
    }
  };
  ClickCell(view, row, 1);
  type("AttrC");
  PressKey(QApplication::focusWidget(), Qt::Key_Tab);
  type("Third attribute");
  ASSERT_GT(core->GetRowCount(), row) << "a new empty row came";
  ClickCell(view, row + 1, entity);
  type("Zebra");
  // A click the dictionary takes ends the refusal: the name typed next
  // starts the new row.
  ClickCell(view, row + 1, 1);
  type("AttrD");
  ClickCell(view, row, 1);  // the edit ends with the cell left
  EXPECT_EQ(core->GetValueRowCol(row + 1, 1), "AttrD");
  EXPECT_EQ(core->GetValueRowCol(row, 1), "AttrC");
  EXPECT_EQ(core->GetValueRowCol(row, definition), "Third attribute");
  for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
    for (ROWCOL c = 1; c <= core->GetColCount(); ++c)
      EXPECT_EQ(core->GetValueRowCol(r, c).find("Zebra"), std::string::npos)
          << "row " << r << " column " << c << ": " << core->GetValueRowCol(r, c);
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Close"));
  QApplication::processEvents();
  (*boxes_)->DropPending();
}

}  // namespace
}  // namespace pm::test
