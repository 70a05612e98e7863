// A referent shows the name of the arrow or entity it stands for: renaming
// that arrow or entity in its dictionary, then saving the model at the
// program's close, writes the new name for both, and the file opens again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/tests/dictionary_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"

namespace pm::test {
namespace {

// The referent standing for the arrow (kind 2) or the entity (kind 3)
// `xref`; -1 when there is none.
int ReferentOf(const sModel* m, int kind, int xref) {
  for (int i = 0; m->acts && i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].kind == kind && m->acts[i].xref == xref) return i;
  return -1;
}

int ArrowNamed(const sModel* m, const std::string& name) {
  for (int i = 0; m->icoms && i < m->icomslots; ++i)
    if (m->icoms[i].inuse && m->icoms[i].name && name == m->icoms[i].name) return i;
  return -1;
}

int EntityNamed(const sModel* m, const std::string& name) {
  for (int i = 0; m->ents && i < m->entslots; ++i)
    if ((m->ents[i].eflags & kEntityInUse) && m->ents[i].name && name == m->ents[i].name) return i;
  return -1;
}

struct BorrowedCase {
  const char* dictionary;  // the Dictionary menu's item
  int kind;                // the referent's kind: 2 an arrow's, 3 an entity's
};

void PrintTo(const BorrowedCase& c, std::ostream* os) { *os << c.dictionary; }

class ProgramBorrowedNamesTest : public DictionaryProgramTest,
                                 public ::testing::WithParamInterface<BorrowedCase> {
 protected:
};

// "Order" renamed in its dictionary's name cell by keys, the dictionary
// saved by its menu and the program closed as the window manager closes
// it, Yes to saving the model: the written file names the arrow or entity
// by the new name, its referent shows the new name, and no "Order" is
// left.
TEST_P(ProgramBorrowedNamesTest, ARenameOfWhatAReferentStandsForIsSavedForBoth) {
  const BorrowedCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("borrowed.xv1", true);
  ASSERT_NE(m, nullptr);
  const std::string path = (TempDir() / "borrowed.xv1").string();
  const int arrow = ArrowNamed(m, "Order");
  ASSERT_GE(arrow, 0);
  int ref = ReferentOf(m, 2, arrow);
  ASSERT_GE(ref, 0) << "the rich sample shows the order arrow as a referent";
  int target = arrow;
  if (c.kind == 3) {
    // The referent made to stand for the entity "Order" instead, as the
    // referent's properties make it.
    target = EntityNamed(m, "Order");
    ASSERT_GE(target, 0);
    m->acts[ref].xref = target;
    set_activ_kind(m, &m->acts[ref], 3);
  }
  const char* const borrowed = m->acts[ref].name;
  ASSERT_NE(borrowed, nullptr);
  ASSERT_STREQ(borrowed, "Order");

  ASSERT_TRUE(ChooseFromMenu("Dictionary", c.dictionary));
  CDictionaryView* view = ActiveDictionary();
  ASSERT_NE(view, nullptr) << "the window opened";
  if (auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget()))
    sub->resize(1200, 500);
  QApplication::processEvents();
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  ROWCOL row = 0;
  for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
    if (core->GetValueRowCol(r, 1) == "Order") row = r;
  ASSERT_NE(row, 0u) << "a row named Order";
  ClickCell(view, row, 1);
  for (char ch : std::string("Purchase order")) {
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    PressKey(to, 0, QString(QChar(ch)));
  }
  if (QWidget* to = QApplication::focusWidget()) PressKey(to, Qt::Key_Return);
  QApplication::processEvents();
  std::size_t asked = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDCANCEL);
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Save"));
  ASSERT_TRUE(ChooseFromMenu("Dictionary", "Close"));
  for (int i = 0; i < 3; ++i) QApplication::processEvents();  // the posted close
  (*boxes_)->DropPending();
  EXPECT_EQ(AskedSince(asked), std::vector<std::string>{});
  EXPECT_FALSE(pm::dictionaries::DictionaryViewExists()) << "the window closed";
  // Compared as pointers: the old text is freed.
  EXPECT_EQ(m->acts[ref].name, c.kind == 2 ? m->icoms[target].name : m->ents[target].name)
      << "the referent shows the renamed text";

  asked = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  bool askedToSave = false;
  for (const std::string& q : AskedSince(asked))
    askedToSave |= q.find("Save model") != std::string::npos;
  (*boxes_)->DropPending();
  EXPECT_TRUE(askedToSave) << "the close asks to save the model";
  EXPECT_FALSE(::IsWindow(frame_->m_hWnd)) << "the program closed";

  std::string file = path;
  sModel* back = pm::procdata::LoadModelFile(file.data(), 0);
  ASSERT_NE(back, nullptr) << "the written file opens again";
  const int renamed =
      c.kind == 2 ? ArrowNamed(back, "Purchase order") : EntityNamed(back, "Purchase order");
  EXPECT_GE(renamed, 0) << "the file holds the new name";
  EXPECT_LT(c.kind == 2 ? ArrowNamed(back, "Order") : EntityNamed(back, "Order"), 0)
      << "and not the old one";
  const int backRef = ReferentOf(back, c.kind, renamed);
  ASSERT_GE(backRef, 0) << "the referent still stands for it";
  ASSERT_NE(back->acts[backRef].name, nullptr);
  EXPECT_STREQ(back->acts[backRef].name, "Purchase order");
  pm::procdata::UnlinkModel(back);
  free_model(back);
}

INSTANTIATE_TEST_SUITE_P(Dictionaries, ProgramBorrowedNamesTest,
                         ::testing::Values(BorrowedCase{"Arrow...", 2},
                                           BorrowedCase{"Entity...", 3}),
                         [](const ::testing::TestParamInfo<BorrowedCase>& info) {
                           return std::string(info.param.kind == 2 ? "Arrow" : "Entity");
                         });

}  // namespace
}  // namespace pm::test
