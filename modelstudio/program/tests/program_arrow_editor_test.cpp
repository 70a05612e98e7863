// The Arrow Editor (Model > Arrow Editor...) on the rich sample, driven by
// keys and clicks: its Delete takes the arrow its tree highlights and no
// other, whatever the name field, its buttons or the diagram last named.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "modelstudio/diagramwin/tests/view_mouse.h"
#include "modelstudio/program/tests/user_driving.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_sfttree.h"
#include "platform/qt/treemodel.h"
#include "procdata/core/globals.h"
#include "procdata/core/objects.h"

namespace pm::test {
namespace {

enum : int { kName = 545, kTree = 692, kAdd = 646, kDelete = 648, kClose = 2, kUdp = 841 };

std::map<int, std::string> ArrowNames(const sModel* m) {
  std::map<int, std::string> out;
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].inuse) out[i] = m->icoms[i].name ? m->icoms[i].name : "";
  return out;
}

CWnd* Item(QDialog& d, int id) {
  CWnd* dialog = CWnd::FromOwnWidget(&d);
  return dialog != nullptr ? dialog->GetDlgItem(id) : nullptr;
}

void ClickItem(QDialog& d, int id) {
  CWnd* item = Item(d, id);
  ASSERT_NE(item, nullptr) << "control " << id;
  Click(item->GetWidget());
  QApplication::processEvents();
}

// The name field emptied and the text typed into it.
void TypeName(QDialog& d, const std::string& text) {
  CWnd* item = Item(d, kName);
  ASSERT_NE(item, nullptr);
  QWidget* w = item->GetWidget();
  w->setFocus();
  PressKey(w, Qt::Key_A, {}, Qt::ControlModifier);
  PressKey(w, Qt::Key_Delete);
  for (char c : text) PressKey(w, 0, QString(QChar(c)));
}

CSftTree* Tree(QDialog& d) { return dynamic_cast<CSftTree*>(Item(d, kTree)); }

// A click on the tree entry with this text.
void ClickEntry(QDialog& d, const std::string& text) {
  CSftTree* tree = Tree(d);
  ASSERT_NE(tree, nullptr);
  int item = -1;
  for (int i = 0; i < tree->GetCount() && item < 0; ++i)
    if (tree->GetItemText(i) == text) item = i;
  ASSERT_GE(item, 0) << text;
  ASSERT_NE(tree->Layout(), nullptr);
  tree->Layout()->EnsureVisible(item);
  RECT r{};
  ASSERT_TRUE(tree->Layout()->TextRect(item, 0, &r)) << text;
  auto* area = qobject_cast<QAbstractScrollArea*>(tree->GetWidget());
  QWidget* port = area != nullptr ? area->viewport() : tree->GetWidget();
  LeftClickAt(port, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  ASSERT_EQ(tree->GetSelection(), item) << "the click highlighted " << text;
}

class ProgramArrowEditorTest : public UserProgramTest {
 protected:
  ~ProgramArrowEditorTest() override {
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }

  // The editor opened from the Model menu by keys and driven by `drive`;
  // other dialogs it opens (the arrow's UDP values) are closed.
  void RunEditor(const std::function<void(QDialog&)>& drive) {
    int editors = 0;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (Item(d, kTree) == nullptr || Tree(d) == nullptr) return d.reject();
      ++editors;
      drive(d);
      if (d.isVisible()) ClickItem(d, kClose);
    });
    ASSERT_TRUE(ChooseFromMenu("Model", "Arrow Editor..."));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    QApplication::processEvents();
    ASSERT_EQ(editors, 1) << "the editor opened";
  }
};

// Two unused arrows added with the editor's Add; in a fresh editor, with no
// entry highlighted, one of them named in the name field and its UDP
// button pressed: Delete twice deletes nothing. Then a click on the other
// one's entry and Delete delete that one alone, and the entry at its place
// is the one highlighted.
TEST_F(ProgramArrowEditorTest, DeleteTakesOnlyTheArrowItsTreeHighlights) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("arrow_editor.xv1", true);
  ASSERT_NE(m, nullptr);
  ASSERT_NO_FATAL_FAILURE(RunEditor([&](QDialog& d) {
    for (const char* name : {"Spare one", "Spare two"}) {
      ASSERT_NO_FATAL_FAILURE(TypeName(d, name));
      ClickItem(d, kAdd);
    }
  }));
  std::map<int, std::string> arrows = ArrowNames(m);
  int two = -1;
  for (const auto& [icom, name] : arrows)
    if (name == "Spare two") two = icom;
  ASSERT_GE(two, 0) << "Add made the arrows";

  std::string highlightedAfter;
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDOK);
  ASSERT_NO_FATAL_FAILURE(RunEditor([&](QDialog& d) {
    CSftTree* tree = Tree(d);
    ASSERT_EQ(tree->GetSelection(), -1) << "a fresh editor highlights nothing";
    ASSERT_NO_FATAL_FAILURE(TypeName(d, "Spare one"));
    ClickItem(d, kUdp);
    ClickItem(d, kDelete);
    ClickItem(d, kDelete);
    EXPECT_EQ(ArrowNames(m), arrows) << "Delete with nothing highlighted deleted an arrow";

    ASSERT_NO_FATAL_FAILURE(ClickEntry(d, "Spare two"));
    const int at = tree->GetSelection();
    ClickItem(d, kDelete);
    std::map<int, std::string> expected = arrows;
    expected.erase(two);
    EXPECT_EQ(ArrowNames(m), expected) << "the highlighted arrow alone deleted";
    const int now = tree->GetSelection();
    ASSERT_GE(now, 0) << "an entry is highlighted after the delete";
    EXPECT_TRUE(now == at || now == at - 1);
    highlightedAfter = tree->GetItemText(now);
    d.grab().save(QString::fromStdString(ShotPath("arrow_editor_deleted.png")));
  }));
  (*boxes_)->DropPending();
  EXPECT_NE(highlightedAfter, "Spare two");
  EXPECT_FALSE(m->icoms[two].inuse);
}

}  // namespace
}  // namespace pm::test
