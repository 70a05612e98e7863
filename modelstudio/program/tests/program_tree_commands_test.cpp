// The Activities tab acts on the item it highlights, whatever the diagram
// had selected: a box selected by a click in the diagram, then another
// box's item clicked in the tab, leaves only that box selected in the
// diagram, and Delete typed in the tab deletes that box with its own arrows
// and nothing else.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/program/tests/x_desktop.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/explorer_tree.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "repository/repochanges/review_driver.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

const char* ActName(const sModel* m, int act) {
  return act >= 0 && act < m->actslots && m->acts[act].name ? m->acts[act].name : "";
}

int BoxNamed(const sModel* m, const sPage* p, const std::string& name) {
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse && name == ActName(m, p->dabs[b].actid)) return b;
  return -1;
}

// The names of the boxes selected on the page.
std::set<std::string> Selected(const sModel* m, const sPage* p) {
  std::set<std::string> out;
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse == 8) out.insert(ActName(m, p->dabs[b].actid));
  return out;
}

// The links of the page with a live segment that ends at the activity.
std::set<int> LinksAt(const sPage* p, int act) {
  std::set<int> out;
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].live && (p->hsegs[i].src_actid == act || p->hsegs[i].snk_actid == act))
      out.insert(p->hsegs[i].lnk);
  for (int i = 0; i < p->nvsegs; ++i)
    if (p->vsegs[i].live && (p->vsegs[i].src_actid == act || p->vsegs[i].snk_actid == act))
      out.insert(p->vsegs[i].lnk);
  return out;
}

bool LinkLive(const sPage* p, int link) {
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].live && p->hsegs[i].lnk == link) return true;
  for (int i = 0; i < p->nvsegs; ++i)
    if (p->vsegs[i].live && p->vsegs[i].lnk == link) return true;
  return false;
}

class ProgramTreeCommandsTest : public UserProgramTest {
 protected:
  CActivityExplorer* Tree() const { return frame_->GetDockExplorer()->GetActivityExplorer(); }

  // A click on the text of the tree's item, as the mouse gives it.
  void ClickItemText(int item) {
    frame_->GetDockExplorer()->GetTabWindow().ActivateTab(pm::shell::kActivitiesTab);
    QApplication::processEvents();
    const TreeSpot s = ItemTextSpot(Tree(), item);
    ASSERT_NE(s.viewport, nullptr);
    QTest::mouseClick(s.viewport, Qt::LeftButton, {}, s.at);
    QApplication::processEvents();
  }

  CSftTree* TreeOf(int tab) const {
    CDockExplorer* e = frame_->GetDockExplorer();
    if (tab == pm::shell::kActivitiesTab) return e->GetActivityExplorer();
    if (tab == pm::shell::kDiagramsTab) return e->GetDiagramExplorer();
    return e->GetMethodTree();
  }
  // A click on the text of the item in the tab's tree, the tab shown first;
  // with `moveFirst` the mouse comes to the item before it presses, as a
  // user's mouse does.
  void ClickItemIn(int tab, int item, bool moveFirst = false) {
    frame_->GetDockExplorer()->GetTabWindow().ActivateTab(tab);
    QApplication::processEvents();
    const TreeSpot s = ItemTextSpot(TreeOf(tab), item);
    ASSERT_NE(s.viewport, nullptr);
    if (moveFirst) {
      QMouseEvent move(QEvent::MouseMove, QPointF(s.at), s.viewport->mapToGlobal(QPointF(s.at)),
                       Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(s.viewport, &move);
    }
    QTest::mouseClick(s.viewport, Qt::LeftButton, {}, s.at);
    QApplication::processEvents();
  }
  // A click on the label of the explorer's tab, as the mouse gives it.
  void ClickTabLabel(int tab) {
    CWnd* strip = frame_->GetDockExplorer()->GetTabWindow().GetTabStrip();
    ASSERT_NE(strip, nullptr);
    auto* bar = qobject_cast<QTabBar*>(strip->GetWidget());
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    QApplication::processEvents();
  }
  // Whether the keyboard focus is in the widget (or one inside it).
  static bool HasKeys(QWidget* w) {
    for (QWidget* f = QApplication::focusWidget(); f != nullptr; f = f->parentWidget())
      if (f == w) return true;
    return false;
  }
  // The open sample's A0 page with "Pick goods" selected by a click in it.
  CChildFrame* OpenPickGoodsSelected(const std::string& name, sModel** model) {
    sModel* m = OpenSampleFile(name + ".xv1", true);
    *model = m;
    if (m == nullptr) return nullptr;
    int d = -1;
    for (int i = 0; i < m->dgrslots && d < 0; ++i)
      if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == kMethIdef0 && m->dgrs[i].page &&
          BoxNamed(m, m->dgrs[i].page, "Ship goods") >= 0)
        d = i;
    if (d < 0) return nullptr;
    CChildFrame* f = ActivateDiagram(frame_, m, d);
    if (f == nullptr) return nullptr;
    ClickBox(f, BoxNamed(m, m->dgrs[d].page, "Pick goods"));
    return Selected(m, m->dgrs[d].page) == std::set<std::string>{"Pick goods"} ? f : nullptr;
  }

  // A left click on the middle of the box in the diagram's view.
  void ClickBox(CChildFrame* f, int box) {
    const sDab& b = f->GetWorkspace()->page->dabs[box];
    POINT at{(b.rect[0] + b.rect[2]) / 2, (b.rect[1] + b.rect[3]) / 2};
    {
      DisplayAt dc(f->DiagramHwnd());
      ASSERT_NE(dc.GetDC(), nullptr);
      ASSERT_EQ(dc.SetCww(f->GetWorkspace()), 0);
      dc.LPtoDP(&at, 1);
    }
    LeftClickAt(f->GetView()->GetWidget(), QPoint(at.x, at.y));
  }
  // A point of the diagram's view (in its widget) well clear of every box:
  // the page's empty area. (-1,-1) when the view has none.
  QPoint BlankPointOf(CChildFrame* f) {
    const sPage* p = f->GetWorkspace()->page;
    std::vector<QRect> boxes;
    {
      DisplayAt dc(f->DiagramHwnd());
      if (dc.GetDC() == nullptr || dc.SetCww(f->GetWorkspace()) != 0) return {-1, -1};
      for (int b = 0; b < p->dabslots; ++b) {
        if (!p->dabs[b].inuse) continue;
        POINT corners[2] = {{p->dabs[b].rect[0], p->dabs[b].rect[1]},
                            {p->dabs[b].rect[2], p->dabs[b].rect[3]}};
        dc.LPtoDP(corners, 2);
        boxes.push_back(
            QRect(QPoint(corners[0].x, corners[0].y), QPoint(corners[1].x, corners[1].y))
                .normalized()
                .adjusted(-30, -30, 30, 30));
      }
    }
    const QWidget* view = f->GetView()->GetWidget();
    for (int y = view->height() - 16; y > 16; y -= 8)
      for (int x = 16; x < view->width() - 16; x += 8) {
        const QPoint at(x, y);
        if (std::none_of(boxes.begin(), boxes.end(),
                         [&](const QRect& r) { return r.contains(at); }))
          return at;
      }
    return {-1, -1};
  }
};

struct TreeCase {
  const char* name;
  BYTE meth;                // the page the boxes stand on
  const char* selected;     // the box the diagram has selected
  const char* highlighted;  // the box whose item the tab highlights
};

class ProgramTreeDeleteTest : public ProgramTreeCommandsTest,
                              public ::testing::WithParamInterface<TreeCase> {};

TEST_P(ProgramTreeDeleteTest, DeleteInTheActivitiesTabTakesOnlyTheHighlightedBox) {
  const TreeCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile(std::string(c.name) + ".xv1", true);
  ASSERT_NE(m, nullptr);
  int d = -1;
  for (int i = 0; i < m->dgrslots && d < 0; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == c.meth && m->dgrs[i].page &&
        BoxNamed(m, m->dgrs[i].page, c.highlighted) >= 0)
      d = i;
  ASSERT_GE(d, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, d);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[d].page;
  const int keptAct = page->dabs[BoxNamed(m, page, c.selected)].actid;
  const int goneAct = page->dabs[BoxNamed(m, page, c.highlighted)].actid;
  ASSERT_TRUE(tc_get_dgr_of_actid(m, goneAct) < 0) << "a box without decomposition";

  ASSERT_NO_FATAL_FAILURE(ClickBox(f, BoxNamed(m, page, c.selected)));
  ASSERT_EQ(Selected(m, page), std::set<std::string>{c.selected}) << "the click selected it";
  const int item = Tree()->FindChildItem(m, goneAct);
  ASSERT_GE(item, 0);
  ASSERT_NO_FATAL_FAILURE(ClickItemText(item));
  EXPECT_EQ(Tree()->GetSelection(), item);
  EXPECT_EQ(Selected(m, page), std::set<std::string>{c.highlighted})
      << "the diagram shows the highlighted item's box alone";
  f->GetWidget()->grab().save(QString::fromStdString(ShotPath(std::string(c.name) + ".png")));

  // The links that only the kept box has are to stay; the deleted box's
  // own go with it.
  const std::set<int> kept = LinksAt(page, keptAct);
  const std::set<int> gone = LinksAt(page, goneAct);
  const std::size_t asked = (*boxes_)->Calls().size();
  // Keep the activity for a paste: No; delete: Yes; box and activity: Yes.
  (*boxes_)->Answer(IDNO);
  (*boxes_)->Answer(IDYES);
  (*boxes_)->Answer(IDYES);
  Tree()->SetFocus();
  QApplication::processEvents();
  PressKey(QApplication::focusWidget() ? QApplication::focusWidget() : Tree()->GetWidget(),
           Qt::Key_Delete);
  QApplication::processEvents();
  EXPECT_GT((*boxes_)->Calls().size(), asked) << "the delete asked";
  for (std::size_t i = asked; i < (*boxes_)->Calls().size(); ++i) {
    const std::string& text = (*boxes_)->Calls()[i].text;
    EXPECT_EQ(text.find(c.selected), std::string::npos) << "a question about the other box";
  }
  EXPECT_LT(BoxNamed(m, page, c.highlighted), 0) << "the highlighted box is gone";
  EXPECT_GE(BoxNamed(m, page, c.selected), 0) << "the selected box stays";
  for (const int link : kept) {
    if (!gone.count(link)) {
      EXPECT_TRUE(LinkLive(page, link)) << "link " << link << " stays";
    }
  }
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
}

INSTANTIATE_TEST_SUITE_P(
    EachPage, ProgramTreeDeleteTest,
    ::testing::Values(TreeCase{"Idef0", kMethIdef0, "Pick goods", "Ship goods"},
                      TreeCase{"Idef3", kMethIdef3, "Confirm order", "Reject order"}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

// Each key a tree of the explorer takes as its own, and each Edit menu
// command chosen by keys, with the focus in each tab, one box selected in
// the diagram and another item highlighted in the tab: the Activities tab
// acts on the box of its highlighted item alone; the Diagrams and Objects
// tabs, which offer no such command for their items, leave the diagram's
// boxes and selection as they were. The cut, copy and paste keys of other
// programs are no keys of this one: typed in a tab they change nothing.
enum class After {
  kHighlightedCut,     // the highlighted item's box left the page, the other stays
  kHighlightedEdited,  // a label edit of the highlighted item, put away by Esc
  kNothing,            // every box stays, the diagram's selection too, nothing asked
};

struct KeyCase {
  const char* name;
  int tab;
  int key;
  Qt::KeyboardModifiers modifiers;
  After after;
  const char* editItem;  // the Edit menu's item chosen by keys instead of the key
};

class ProgramTreeKeysTest : public ProgramTreeCommandsTest,
                            public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ProgramTreeKeysTest, AKeyInATabActsOnItsHighlightedItemOrNotAtAll) {
  const KeyCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile(std::string(c.name) + ".xv1", true);
  ASSERT_NE(m, nullptr);
  int d = -1;
  for (int i = 0; i < m->dgrslots && d < 0; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == kMethIdef0 && m->dgrs[i].page &&
        BoxNamed(m, m->dgrs[i].page, "Ship goods") >= 0)
      d = i;
  ASSERT_GE(d, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, d);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[d].page;
  const int keptAct = page->dabs[BoxNamed(m, page, "Pick goods")].actid;
  const int shipAct = page->dabs[BoxNamed(m, page, "Ship goods")].actid;
  ASSERT_NO_FATAL_FAILURE(ClickBox(f, BoxNamed(m, page, "Pick goods")));
  ASSERT_EQ(Selected(m, page), std::set<std::string>{"Pick goods"});

  // The item highlighted: Ship goods' activity, the model's context page,
  // the first object of the page's kind.
  int item = -1;
  if (c.tab == pm::shell::kActivitiesTab) {
    item = Tree()->FindChildItem(m, shipAct);
  } else if (c.tab == pm::shell::kDiagramsTab) {
    item =
        frame_->GetDockExplorer()->GetDiagramExplorer()->FindDiagramItem(m, get_context_dgrid(m));
  } else {
    pm::shell::MethodTreeWindow* objects = frame_->GetDockExplorer()->GetMethodTree();
    ASSERT_NE(objects, nullptr);
    for (int i = 0; i < objects->GetCount() && item < 0; ++i)
      if (objects->GetItemLevel(i) > 0 || i + 1 == objects->GetCount()) item = i;
  }
  ASSERT_GE(item, 0) << "the tab lists the item";
  ASSERT_NO_FATAL_FAILURE(ClickItemIn(c.tab, item));
  CSftTree* tree = TreeOf(c.tab);
  tree->SetFocus();
  // What the tab highlights now is the item its keys are to act on.
  const int highlighted = tree->GetSelection();
  QApplication::processEvents();
  const std::set<std::string> selectedBefore = Selected(m, page);
  const std::set<int> keptLinks = LinksAt(page, keptAct);
  const std::set<int> shipLinks = LinksAt(page, shipAct);
  const int boxesBefore = page->ndabs;

  const std::size_t asked = (*boxes_)->Calls().size();
  // A cut asks whether to keep the activity: Yes, then Yes to each question.
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDYES);
  if (c.editItem != nullptr) {
    // A command the menu grays is one it does not offer here: the menu
    // goes away by Esc, as a user gives up on it.
    QMenu* menu = OpenMenu("Edit");
    ASSERT_NE(menu, nullptr);
    const QAction* found = nullptr;
    for (const QAction* a : menu->actions())
      if (ItemText(a) == c.editItem) found = a;
    ASSERT_NE(found, nullptr) << "the Edit menu has " << c.editItem;
    if (found->isEnabled()) {
      for (int i = 0; i < 40 && menu->activeAction() != found; ++i) PressKey(menu, Qt::Key_Down);
      ASSERT_EQ(menu->activeAction(), found);
      PressKey(menu, Qt::Key_Return);
    } else {
      PressKey(menu, Qt::Key_Escape);
    }
    menu->hide();
  } else {
    PressKey(QApplication::focusWidget() ? QApplication::focusWidget() : tree->GetWidget(), c.key,
             {}, c.modifiers);
  }
  QApplication::processEvents();
  for (std::size_t i = asked; i < (*boxes_)->Calls().size(); ++i)
    EXPECT_EQ((*boxes_)->Calls()[i].text.find("Pick goods"), std::string::npos)
        << "a question about the diagram's box: " << (*boxes_)->Calls()[i].text;
  const bool editing = CExplorerTree::LabelEditActive();
  const int edited = editing ? static_cast<CExplorerTree*>(tree)->EditedItem() : -1;
  if (editing) {
    PressKey(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
  }
  f->GetWidget()->grab().save(QString::fromStdString(ShotPath(std::string(c.name) + ".png")));

  EXPECT_GE(BoxNamed(m, page, "Pick goods"), 0) << "the diagram's box stays";
  for (const int link : keptLinks)
    if (!shipLinks.count(link)) {
      EXPECT_TRUE(LinkLive(page, link)) << "link " << link << " stays";
    }
  switch (c.after) {
    case After::kHighlightedCut:
      EXPECT_LT(BoxNamed(m, page, "Ship goods"), 0) << "the highlighted item's box is cut";
      EXPECT_EQ(edited, -1);
      break;
    case After::kHighlightedEdited:
      EXPECT_EQ(edited, highlighted) << "the label edit is the highlighted item's";
      EXPECT_GE(BoxNamed(m, page, "Ship goods"), 0);
      EXPECT_EQ(page->ndabs, boxesBefore);
      break;
    case After::kNothing:
      EXPECT_FALSE(editing);
      EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing asked";
      EXPECT_GE(BoxNamed(m, page, "Ship goods"), 0);
      EXPECT_EQ(page->ndabs, boxesBefore);
      EXPECT_EQ(Selected(m, page), selectedBefore) << "the diagram's selection stays";
      break;
  }
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
}

using pm::shell::kActivitiesTab;
using pm::shell::kDiagramsTab;
using pm::shell::kObjectsTab;
INSTANTIATE_TEST_SUITE_P(
    EachTabAndKey, ProgramTreeKeysTest,
    ::testing::Values(
        KeyCase{"ActivitiesMoveRename", kActivitiesTab, Qt::Key_Delete, Qt::ControlModifier,
                After::kHighlightedCut, nullptr},
        KeyCase{"ActivitiesRename", kActivitiesTab, Qt::Key_F2, Qt::NoModifier,
                After::kHighlightedEdited, nullptr},
        KeyCase{"ActivitiesSpace", kActivitiesTab, Qt::Key_Space, Qt::NoModifier, After::kNothing,
                nullptr},
        KeyCase{"DiagramsRename", kDiagramsTab, Qt::Key_F2, Qt::NoModifier,
                After::kHighlightedEdited, nullptr},
        KeyCase{"DiagramsDelete", kDiagramsTab, Qt::Key_Delete, Qt::NoModifier, After::kNothing,
                nullptr},
        KeyCase{"DiagramsMoveRename", kDiagramsTab, Qt::Key_Delete, Qt::ControlModifier,
                After::kNothing, nullptr},
        KeyCase{"DiagramsSpace", kDiagramsTab, Qt::Key_Space, Qt::NoModifier, After::kNothing,
                nullptr},
        KeyCase{"ObjectsDelete", kObjectsTab, Qt::Key_Delete, Qt::NoModifier, After::kNothing,
                nullptr},
        KeyCase{"ObjectsMoveRename", kObjectsTab, Qt::Key_Delete, Qt::ControlModifier,
                After::kNothing, nullptr},
        KeyCase{"ObjectsRename", kObjectsTab, Qt::Key_F2, Qt::NoModifier, After::kNothing, nullptr},
        KeyCase{"ObjectsSpace", kObjectsTab, Qt::Key_Space, Qt::NoModifier, After::kNothing,
                nullptr},
        KeyCase{"ActivitiesCutKey", kActivitiesTab, Qt::Key_X, Qt::ControlModifier, After::kNothing,
                nullptr},
        KeyCase{"ActivitiesCopyKey", kActivitiesTab, Qt::Key_C, Qt::ControlModifier,
                After::kNothing, nullptr},
        KeyCase{"ActivitiesPasteKey", kActivitiesTab, Qt::Key_V, Qt::ControlModifier,
                After::kNothing, nullptr},
        KeyCase{"ActivitiesEditCut", kActivitiesTab, 0, Qt::NoModifier, After::kHighlightedCut,
                "Cut / Delete"},
        KeyCase{"ActivitiesEditMoveRename", kActivitiesTab, 0, Qt::NoModifier,
                After::kHighlightedCut, "Move / Rename"},
        KeyCase{"ActivitiesEditPaste", kActivitiesTab, 0, Qt::NoModifier, After::kNothing, "Paste"},
        KeyCase{"DiagramsCutKey", kDiagramsTab, Qt::Key_X, Qt::ControlModifier, After::kNothing,
                nullptr},
        KeyCase{"DiagramsCopyKey", kDiagramsTab, Qt::Key_C, Qt::ControlModifier, After::kNothing,
                nullptr},
        KeyCase{"DiagramsPasteKey", kDiagramsTab, Qt::Key_V, Qt::ControlModifier, After::kNothing,
                nullptr},
        KeyCase{"DiagramsEditCut", kDiagramsTab, 0, Qt::NoModifier, After::kNothing,
                "Cut / Delete"},
        KeyCase{"DiagramsEditMoveRename", kDiagramsTab, 0, Qt::NoModifier, After::kNothing,
                "Move / Rename"},
        KeyCase{"DiagramsEditPaste", kDiagramsTab, 0, Qt::NoModifier, After::kNothing, "Paste"},
        KeyCase{"ObjectsCutKey", kObjectsTab, Qt::Key_X, Qt::ControlModifier, After::kNothing,
                nullptr},
        KeyCase{"ObjectsCopyKey", kObjectsTab, Qt::Key_C, Qt::ControlModifier, After::kNothing,
                nullptr},
        KeyCase{"ObjectsPasteKey", kObjectsTab, Qt::Key_V, Qt::ControlModifier, After::kNothing,
                nullptr},
        KeyCase{"ObjectsEditCut", kObjectsTab, 0, Qt::NoModifier, After::kNothing, "Cut / Delete"},
        KeyCase{"ObjectsEditMoveRename", kObjectsTab, 0, Qt::NoModifier, After::kNothing,
                "Move / Rename"},
        KeyCase{"ObjectsEditPaste", kObjectsTab, 0, Qt::NoModifier, After::kNothing, "Paste"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The commands of the Activities tab's own menu, chosen by a right click
// on an item while another box is selected in the diagram: the dialog each
// opens is the highlighted item's, and the diagram's box is left as it was.
struct MenuCase {
  const char* name;
  UINT command;
};

class ProgramTreeMenuTest : public ProgramTreeCommandsTest,
                            public ::testing::WithParamInterface<MenuCase> {
 protected:
  ~ProgramTreeMenuTest() override {
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }
};

TEST_P(ProgramTreeMenuTest, AMenuCommandOfTheActivitiesTabOpensTheHighlightedBoxsDialog) {
  const MenuCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile(std::string(c.name) + ".xv1", true);
  ASSERT_NE(m, nullptr);
  int d = -1;
  for (int i = 0; i < m->dgrslots && d < 0; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == kMethIdef0 && m->dgrs[i].page &&
        BoxNamed(m, m->dgrs[i].page, "Ship goods") >= 0)
      d = i;
  ASSERT_GE(d, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, d);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[d].page;
  const int shipAct = page->dabs[BoxNamed(m, page, "Ship goods")].actid;
  ASSERT_NO_FATAL_FAILURE(ClickBox(f, BoxNamed(m, page, "Pick goods")));
  ASSERT_EQ(Selected(m, page), std::set<std::string>{"Pick goods"});
  const std::string pickName = ActName(m, page->dabs[BoxNamed(m, page, "Pick goods")].actid);

  // Every text the dialog shows: its title and the texts of its fields.
  std::vector<std::string> shown;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    std::string text = q.windowTitle().toStdString();
    for (QLineEdit* e : q.findChildren<QLineEdit*>()) text += " | " + e->text().toStdString();
    for (QLabel* l : q.findChildren<QLabel*>()) text += " | " + l->text().toStdString();
    for (QComboBox* b : q.findChildren<QComboBox*>())
      text += " | " + b->currentText().toStdString();
    for (QTextEdit* e : q.findChildren<QTextEdit*>())
      text += " | " + e->toPlainText().toStdString();
    shown.push_back(text);
    q.reject();
  });
  bool offered = false;
  pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
    offered = (menu.GetMenuState(c.command, MF_BYCOMMAND) & MF_GRAYED) == 0 &&
              menu.GetMenuState(c.command, MF_BYCOMMAND) != 0xFFFFFFFF;
    return offered ? c.command : 0u;
  });
  frame_->GetDockExplorer()->GetTabWindow().ActivateTab(pm::shell::kActivitiesTab);
  QApplication::processEvents();
  const int item = Tree()->FindChildItem(m, shipAct);
  ASSERT_GE(item, 0);
  const TreeSpot s = ItemTextSpot(Tree(), item);
  ASSERT_NE(s.viewport, nullptr);
  QTest::mouseClick(s.viewport, Qt::RightButton, {}, s.at);
  QApplication::processEvents();
  pm::platform::ui::SetPopupMenuDriver(nullptr);
  ASSERT_TRUE(offered) << "the menu offers the command";
  ASSERT_FALSE(shown.empty()) << "a dialog came up";
  const std::string& text = shown.front();
  EXPECT_NE(text.find("Ship goods"), std::string::npos) << text;
  EXPECT_EQ(text.find(pickName), std::string::npos) << text;
  EXPECT_GE(BoxNamed(m, page, "Pick goods"), 0);
  EXPECT_GE(BoxNamed(m, page, "Ship goods"), 0);
  f->GetWidget()->grab().save(QString::fromStdString(ShotPath(std::string(c.name) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(
    EachCommand, ProgramTreeMenuTest,
    ::testing::Values(MenuCase{"MenuName", NumberOf(pm::uiresources::kCmdTreeControlName)},
                      MenuCase{"MenuDefinition",
                               NumberOf(pm::uiresources::kCmdTreeControlDefinitionNote)},
                      MenuCase{"MenuCosts", NumberOf(pm::uiresources::kCmdTreeControlCosts)},
                      MenuCase{"MenuUdp", NumberOf(pm::uiresources::kCmdTreeControlUDP)}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// A click on the label of the tab already shown, while the diagram has the
// keys and a box selected: the keys go to that tab's tree, so the Edit
// menu's Cut / Delete chosen by keys then is the tree's, and the Diagrams
// and Objects tabs, which offer it for none of their items, leave the
// diagram's box and selection as they were.
struct TabLabelCase {
  const char* name;
  int tab;
};

class ProgramTabLabelTest : public ProgramTreeCommandsTest,
                            public ::testing::WithParamInterface<TabLabelCase> {};

TEST_P(ProgramTabLabelTest, AClickOnTheShownTabsLabelGivesTheKeysToItsTree) {
  const TabLabelCase& c = GetParam();
  ASSERT_TRUE(started_);
  frame_->GetDockExplorer()->GetTabWindow().ActivateTab(c.tab);
  QApplication::processEvents();
  sModel* m = nullptr;
  CChildFrame* f = OpenPickGoodsSelected(c.name, &m);
  ASSERT_NE(f, nullptr);
  sPage* page = f->GetWorkspace()->page;
  int shown = -1;
  ASSERT_TRUE(frame_->GetDockExplorer()->GetTabWindow().GetActiveTab(shown));
  ASSERT_EQ(shown, c.tab) << "the tab was shown before the click";
  CSftTree* tree = TreeOf(c.tab);
  ASSERT_NE(tree, nullptr);
  ASSERT_FALSE(HasKeys(tree->GetWidget())) << "the diagram has the keys";

  ASSERT_NO_FATAL_FAILURE(ClickTabLabel(c.tab));
  EXPECT_TRUE(HasKeys(tree->GetWidget())) << "the tab's tree took the keys";
  EXPECT_EQ(::GetFocus(), tree->m_hWnd);
  frame_->GetWidget()->grab().save(
      QString::fromStdString(ShotPath(std::string("tab-label-") + c.name + ".png")));

  const int highlighted = tree->GetSelection();
  const std::string highlightedText =
      highlighted >= 0 ? tree->GetItemText(highlighted) : std::string();
  const std::size_t asked = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
  QMenu* menu = OpenMenu("Edit");
  ASSERT_NE(menu, nullptr);
  const QAction* cut = nullptr;
  for (const QAction* a : menu->actions())
    if (ItemText(a) == "Cut / Delete") cut = a;
  ASSERT_NE(cut, nullptr);
  if (cut->isEnabled()) {
    for (int i = 0; i < 40 && menu->activeAction() != cut; ++i) PressKey(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction(), cut);
    PressKey(menu, Qt::Key_Return);
  } else {
    PressKey(menu, Qt::Key_Escape);
  }
  menu->hide();
  QApplication::processEvents();
  for (std::size_t i = asked; i < (*boxes_)->Calls().size(); ++i) {
    const std::string& text = (*boxes_)->Calls()[i].text;
    if (c.tab == pm::shell::kActivitiesTab && highlightedText == "Pick goods") continue;
    EXPECT_EQ(text.find("Pick goods"), std::string::npos) << "a question about the diagram's box";
  }
  EXPECT_GE(BoxNamed(m, page, "Pick goods"), 0) << "the diagram's box stays";
  if (c.tab != pm::shell::kActivitiesTab) {
    EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing asked";
    EXPECT_EQ(Selected(m, page), std::set<std::string>{"Pick goods"})
        << "the diagram's selection stays";
  }
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
}

INSTANTIATE_TEST_SUITE_P(EachTab, ProgramTabLabelTest,
                         ::testing::Values(TabLabelCase{"Activities", pm::shell::kActivitiesTab},
                                           TabLabelCase{"Diagrams", pm::shell::kDiagramsTab},
                                           TabLabelCase{"Objects", pm::shell::kObjectsTab}),
                         [](const ::testing::TestParamInfo<TabLabelCase>& info) {
                           return std::string(info.param.name);
                         });

// Properties and Go to, reached from each tab as a user reaches them (a
// double click, Enter, the menu key, the right button's go-to menu) while
// the diagram shows "Pick goods" selected and the tab highlights another
// item: the sheet that opens names the highlighted item, Go to opens the
// page its menu names for the highlighted diagram, and where a tab has no
// such command for the gesture nothing opens and the diagram's boxes and
// selection stay as they were.
enum class Gesture { kDoubleClick, kEnter, kMenuKey, kRightClickGoTo, kRightClick };
enum class Highlight {
  kShipGoods,    // Activities: Ship goods' item
  kShownPage,    // Diagrams: the page shown (A0)
  kIdef3Page,    // Diagrams: the IDEF3 page of "Receive order"
  kModel,        // Diagrams: the model's item
  kFirstObject,  // Objects: the first object of the page's kind
};
enum class Opens { kSheetNaming, kGoToPage, kNothing };

struct OpenCase {
  const char* name;
  int tab;
  Highlight highlight;
  Gesture gesture;
  Opens opens;
  const char* named = nullptr;  // the name the sheet shows
};

class ProgramTreeOpenTest : public ProgramTreeCommandsTest,
                            public ::testing::WithParamInterface<OpenCase> {
 protected:
  ~ProgramTreeOpenTest() override {
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }
};

TEST_P(ProgramTreeOpenTest, PropertiesAndGoToActOnTheHighlightedItemOrNotAtAll) {
  const OpenCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = nullptr;
  CChildFrame* f = OpenPickGoodsSelected(c.name, &m);
  ASSERT_NE(f, nullptr);
  const int shownPage = f->GetWorkspace()->dgrid;
  int idef3 = -1;
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == kMethIdef3 &&
        m->dgrs[i].kind == kDiagDecomposition && idef3 < 0)
      idef3 = i;
  ASSERT_GE(idef3, 0);
  int scenario = -1;
  if (c.gesture == Gesture::kRightClickGoTo) {
    // A scenario of the IDEF3 page, made as the Diagram menu makes it: the
    // go-to menu of that page lists it.
    ASSERT_NE(ActivateDiagram(frame_, m, idef3), nullptr);
    std::set<int> before;
    for (int i = 0; i < m->dgrslots; ++i)
      if (DiagSlotInUse(m->dgrs[i])) before.insert(i);
    pm::platform::ui::SetDialogDriver([](QDialog& d) {
      for (QLineEdit* e : d.findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && e->text().isEmpty()) e->setText("Rush order");
      for (int step = 0; step < 8 && d.isVisible(); ++step) {
        QPushButton* next = nullptr;
        for (QPushButton* b : d.findChildren<QPushButton*>())
          if (b->isVisible() && b->isEnabled() &&
              (Plain(b->text()) == "Next >" || Plain(b->text()) == "Finish" ||
               Plain(b->text()) == "OK"))
            next = b;
        if (next == nullptr) break;
        Click(next);
        QApplication::processEvents();
      }
    });
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdDiagramAddIDEF3Scenario), 0);
    QApplication::processEvents();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    for (int i = 0; i < m->dgrslots; ++i)
      if (DiagSlotInUse(m->dgrs[i]) && !before.count(i)) scenario = i;
    ASSERT_GE(scenario, 0) << "the scenario was made";
    f = ActivateDiagram(frame_, m, shownPage);
    ASSERT_NE(f, nullptr);
    if (Selected(m, f->GetWorkspace()->page) != std::set<std::string>{"Pick goods"}) {
      ASSERT_NO_FATAL_FAILURE(ClickBox(f, BoxNamed(m, f->GetWorkspace()->page, "Pick goods")));
    }
  }
  sPage* page = f->GetWorkspace()->page;
  ASSERT_EQ(Selected(m, page), std::set<std::string>{"Pick goods"});

  CDockExplorer* dock = frame_->GetDockExplorer();
  int item = -1;
  switch (c.highlight) {
    case Highlight::kShipGoods:
      item = Tree()->FindChildItem(m, page->dabs[BoxNamed(m, page, "Ship goods")].actid);
      break;
    case Highlight::kShownPage:
      item = dock->GetDiagramExplorer()->FindDiagramItem(m, shownPage);
      break;
    case Highlight::kIdef3Page:
      item = dock->GetDiagramExplorer()->FindDiagramItem(m, idef3);
      break;
    case Highlight::kModel:
      item = dock->GetDiagramExplorer()->FindModelItem(m);
      break;
    case Highlight::kFirstObject: {
      pm::shell::MethodTreeWindow* objects = dock->GetMethodTree();
      ASSERT_NE(objects, nullptr);
      // An object the page can still take, else the last group's header.
      for (int i = 0; i < objects->GetCount() && item < 0; ++i)
        if (objects->GetItemLevel(i) > 0 || i + 1 == objects->GetCount()) item = i;
      break;
    }
  }
  ASSERT_GE(item, 0) << "the tab lists the item";
  CSftTree* tree = TreeOf(c.tab);
  auto* area = qobject_cast<QAbstractScrollArea*>(tree->GetWidget());
  ASSERT_NE(area, nullptr);
  dock->GetTabWindow().ActivateTab(c.tab);
  QApplication::processEvents();
  tree->EnsureVisible(item);
  RECT r{};
  ASSERT_TRUE(tree->GetTextRect(item, 0, &r));
  const QPoint at(r.left + 4, (r.top + r.bottom) / 2);
  {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), area->viewport()->mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &move);
  }
  // The keys' gestures act on what a click highlighted; the mouse's own
  // gestures highlight as they go.
  if (c.gesture == Gesture::kEnter || c.gesture == Gesture::kMenuKey) {
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    tree->SetFocus();
    QApplication::processEvents();
  }
  const std::set<std::string> selectedBefore = Selected(m, page);
  const int boxesBefore = page->ndabs;
  _sCww* const shownBefore = g_cww;

  std::vector<std::string> shown;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    std::string text = q.windowTitle().toStdString();
    for (QLineEdit* e : q.findChildren<QLineEdit*>()) text += " | " + e->text().toStdString();
    for (QLabel* l : q.findChildren<QLabel*>()) text += " | " + l->text().toStdString();
    for (QComboBox* b : q.findChildren<QComboBox*>())
      text += " | " + b->currentText().toStdString();
    for (QTextEdit* e : q.findChildren<QTextEdit*>())
      text += " | " + e->toPlainText().toStdString();
    shown.push_back(text);
    q.reject();
  });
  int menus = 0;
  bool offered = false;
  pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
    ++menus;
    const UINT first = NumberOf(pm::shell::kGoToFirstCommand);
    const UINT state = menu.GetMenuState(first, MF_BYCOMMAND);
    offered = state != kMenuItemMissing && (state & MF_GRAYED) == 0;
    return c.gesture == Gesture::kRightClickGoTo &&
                   menu.GetMenuState(first, MF_BYCOMMAND) != kMenuItemMissing
               ? first
               : 0u;
  });
  const std::size_t asked = (*boxes_)->Calls().size();
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
  QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : tree->GetWidget();
  switch (c.gesture) {
    case Gesture::kDoubleClick:
      QTest::mouseDClick(area->viewport(), Qt::LeftButton, {}, at);
      break;
    case Gesture::kEnter:
      PressKey(keys, Qt::Key_Return);
      break;
    case Gesture::kMenuKey: {
      // The key, and the keyboard's context menu request the desktop makes
      // of it.
      PressKey(keys, Qt::Key_Menu);
      QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(at), area->mapToGlobal(at));
      QApplication::sendEvent(keys, &request);
      break;
    }
    case Gesture::kRightClickGoTo:
    case Gesture::kRightClick:
      QTest::mouseClick(area->viewport(), Qt::RightButton, {}, at);
      break;
  }
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  pm::platform::ui::SetPopupMenuDriver(nullptr);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  frame_->GetWidget()->grab().save(
      QString::fromStdString(ShotPath(std::string("open-") + c.name + ".png")));

  EXPECT_GE(BoxNamed(m, page, "Pick goods"), 0);
  EXPECT_EQ(page->ndabs, boxesBefore) << "no box made or lost";
  switch (c.opens) {
    case Opens::kSheetNaming:
      ASSERT_FALSE(shown.empty()) << "a sheet came up";
      EXPECT_NE(shown.front().find(c.named), std::string::npos) << shown.front();
      EXPECT_EQ(shown.front().find("Pick goods"), std::string::npos) << shown.front();
      break;
    case Opens::kGoToPage: {
      EXPECT_TRUE(shown.empty()) << shown.front();
      EXPECT_EQ(menus, 1) << "the go-to menu came up";
      EXPECT_TRUE(offered) << "its entry can be chosen";
      ASSERT_NE(g_cww, nullptr);
      EXPECT_EQ(g_cww->dgrid, scenario) << "the page the menu named is shown";
      CDgrExplorer* diagrams = dock->GetDiagramExplorer();
      EXPECT_EQ(diagrams->GetSelection(), diagrams->FindDiagramItem(m, scenario))
          << "and highlighted";
      break;
    }
    case Opens::kNothing:
      EXPECT_TRUE(shown.empty()) << shown.front();
      EXPECT_EQ(menus, 0) << "no menu";
      EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing asked";
      EXPECT_EQ(g_cww, shownBefore) << "the same page shown";
      EXPECT_EQ(Selected(m, page), selectedBefore) << "the diagram's selection stays";
      break;
  }
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
}

INSTANTIATE_TEST_SUITE_P(
    EachTabAndGesture, ProgramTreeOpenTest,
    ::testing::Values(OpenCase{"ActivitiesDoubleClick", kActivitiesTab, Highlight::kShipGoods,
                               Gesture::kDoubleClick, Opens::kSheetNaming, "Ship goods"},
                      OpenCase{"ActivitiesEnter", kActivitiesTab, Highlight::kShipGoods,
                               Gesture::kEnter, Opens::kNothing},
                      OpenCase{"ActivitiesMenuKey", kActivitiesTab, Highlight::kShipGoods,
                               Gesture::kMenuKey, Opens::kNothing},
                      OpenCase{"DiagramsShownPageDoubleClick", kDiagramsTab, Highlight::kShownPage,
                               Gesture::kDoubleClick, Opens::kSheetNaming, "Fulfil orders"},
                      OpenCase{"DiagramsOtherPageDoubleClick", kDiagramsTab, Highlight::kIdef3Page,
                               Gesture::kDoubleClick, Opens::kSheetNaming, "Receive order"},
                      OpenCase{"DiagramsModelDoubleClick", kDiagramsTab, Highlight::kModel,
                               Gesture::kDoubleClick, Opens::kSheetNaming, "Order fulfilment"},
                      OpenCase{"DiagramsGoTo", kDiagramsTab, Highlight::kIdef3Page,
                               Gesture::kRightClickGoTo, Opens::kGoToPage},
                      OpenCase{"DiagramsEnter", kDiagramsTab, Highlight::kShownPage,
                               Gesture::kEnter, Opens::kNothing},
                      OpenCase{"DiagramsMenuKey", kDiagramsTab, Highlight::kShownPage,
                               Gesture::kMenuKey, Opens::kNothing},
                      OpenCase{"ObjectsDoubleClick", kObjectsTab, Highlight::kFirstObject,
                               Gesture::kDoubleClick, Opens::kNothing},
                      OpenCase{"ObjectsEnter", kObjectsTab, Highlight::kFirstObject,
                               Gesture::kEnter, Opens::kNothing},
                      OpenCase{"ObjectsMenuKey", kObjectsTab, Highlight::kFirstObject,
                               Gesture::kMenuKey, Opens::kNothing},
                      OpenCase{"ObjectsRightClick", kObjectsTab, Highlight::kFirstObject,
                               Gesture::kRightClick, Opens::kNothing}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// A name typed into a tab's in-place edit (F2) and then left as a user
// leaves it: Escape drops it; the keys going elsewhere (a click on the
// diagram, on the tree's empty area, on an item of another page) apply it
// to the object the edit began on, as Enter does. Either way the edit is
// gone and the model, both trees and the diagram show one name.
enum class Leave {
  kEscape,
  kClickDiagram,
  kClickDiagramBlank,
  kClickTreeBlank,
  kClickOtherPageItem
};

struct EditCase {
  const char* name;
  int tab;
  Leave leave;
  bool applied;
  const char* typed = "Load truck";  // an activity in use elsewhere: refused
};

class ProgramTreeEditTest : public ProgramTreeCommandsTest,
                            public ::testing::WithParamInterface<EditCase> {};

TEST_P(ProgramTreeEditTest, AnEditLeftIsAppliedToItsOwnObjectOrDroppedAndCloses) {
  const EditCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = nullptr;
  CChildFrame* f = OpenPickGoodsSelected(c.name, &m);
  ASSERT_NE(f, nullptr);
  _sCww* ww = f->GetWorkspace();
  const int page = ww->dgrid;
  CActivityExplorer* activities = Tree();
  CDgrExplorer* diagrams = frame_->GetDockExplorer()->GetDiagramExplorer();

  // The object renamed: Ship goods' activity in the Activities tab, the
  // shown page's parent activity in the Diagrams tab.
  const int actid = c.tab == pm::shell::kActivitiesTab
                        ? ww->page->dabs[BoxNamed(m, ww->page, "Ship goods")].actid
                        : m->dgrs[page].actid;
  ASSERT_GE(actid, 0);
  const std::string old = ActName(m, actid);
  const int item = c.tab == pm::shell::kActivitiesTab ? activities->FindChildItem(m, actid)
                                                      : diagrams->FindDiagramItem(m, page);
  ASSERT_GE(item, 0);
  ASSERT_NO_FATAL_FAILURE(ClickItemIn(c.tab, item));
  CExplorerTree* tree = static_cast<CExplorerTree*>(TreeOf(c.tab));
  ASSERT_EQ(tree->GetSelection(), item);
  PressKey(QApplication::focusWidget() ? QApplication::focusWidget() : tree->GetWidget(),
           Qt::Key_F2);
  QApplication::processEvents();
  ASSERT_TRUE(CExplorerTree::LabelEditActive()) << "F2 opened the edit";
  QWidget* edit = QApplication::focusWidget();
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit, CExplorerTree::InPlaceEdit()->GetWidget()) << "the edit has the keys";
  const std::string typed = c.typed;
  const bool refused = BoxNamed(m, ww->page, typed) >= 0;
  const std::size_t asked = (*boxes_)->Calls().size();
  if (refused) (*boxes_)->Answer(IDOK);
  QTest::keyClicks(edit, QString::fromStdString(typed));
  QApplication::processEvents();
  ASSERT_EQ(CExplorerTree::InPlaceEdit()->GetText(), typed);

  auto* area = qobject_cast<QAbstractScrollArea*>(tree->GetWidget());
  ASSERT_NE(area, nullptr);
  QWidget* keysExpected = nullptr;
  int clicked = -1, clickedPage = -1;
  sModel* clickedModel = nullptr;
  LONG clickedData = -1;
  std::string clickedText;
  switch (c.leave) {
    case Leave::kEscape:
      PressKey(edit, Qt::Key_Escape);
      keysExpected = tree->GetWidget();
      break;
    case Leave::kClickDiagram:
      // On another box of the page (a press on the empty page starts a
      // rubber band that waits for the release).
      ASSERT_NO_FATAL_FAILURE(ClickBox(f, BoxNamed(m, ww->page, "Receive order")));
      keysExpected = f->GetView()->GetWidget();
      break;
    case Leave::kClickDiagramBlank: {
      // The press on the empty page holds the mouse and the keys for its
      // rubber band until the release: nothing is said while it does.
      const QPoint blank = BlankPointOf(f);
      ASSERT_GE(blank.x(), 0) << "the view shows some empty page";
      QWidget* view = f->GetView()->GetWidget();
      bool released = false, saidDuringPress = false;
      QTimer::singleShot(300, view, [&] {
        saidDuringPress = (*boxes_)->Calls().size() != asked;
        MouseAt(view, QEvent::MouseButtonRelease, blank);
        released = true;
      });
      MouseAt(view, QEvent::MouseButtonPress, blank);
      ASSERT_TRUE(released);
      EXPECT_FALSE(saidDuringPress) << "a box came up while the press held the mouse";
      keysExpected = view;
      break;
    }
    case Leave::kClickTreeBlank: {
      const QPoint blank(6, area->viewport()->height() - 4);
      ASSERT_LT(tree->HitTest(POINT{blank.x(), blank.y()}), 0) << "no item there";
      QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, blank);
      keysExpected = tree->GetWidget();
      break;
    }
    case Leave::kClickOtherPageItem: {
      // An item whose diagram is another page: a box of a decomposition
      // in the Activities tab, the context page in the Diagrams tab.
      for (int i = 0; i < tree->GetCount() && clicked < 0; ++i) {
        LONG data = -1;
        sModel* im = tree->GetItemModel(i, &data);
        if (im != m || tree->GetItemLevel(i) == 0 || data < 0) continue;
        const int shows = c.tab == pm::shell::kActivitiesTab ? tc_get_actid_dgr(m, data, 0)
                                                             : static_cast<int>(data);
        if (shows >= 0 && shows != page && m->dgrs[shows].page != nullptr) {
          clicked = i;
          clickedPage = shows;
        }
      }
      ASSERT_GE(clicked, 0);
      tree->GetItemModel(clicked, &clickedData);
      clickedModel = m;
      clickedText = tree->GetItemText(clicked);
      ASSERT_NO_FATAL_FAILURE(ClickItemIn(c.tab, clicked, true));
      keysExpected = tree->GetWidget();
      break;
    }
  }
  // The edit ends once the click that took its keys is over.
  (void)QTest::qWaitFor([] { return !CExplorerTree::LabelEditActive(); }, 3000);
  QApplication::processEvents();
  frame_->GetWidget()->grab().save(
      QString::fromStdString(ShotPath(std::string("edit-left-") + c.name + ".png")));

  EXPECT_FALSE(CExplorerTree::LabelEditActive()) << "the edit closed";
  if (refused) {
    ASSERT_EQ((*boxes_)->Calls().size(), asked + 1) << "the refusal was said";
    EXPECT_NE((*boxes_)->Calls()[asked].text.find("already in use"), std::string::npos);
    EXPECT_GE(BoxNamed(m, ww->page, typed), 0) << "the other activity keeps its name";
  } else {
    EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing asked";
  }
  EXPECT_TRUE(HasKeys(keysExpected)) << "the keys are where the user put them";
  const std::string now = ActName(m, actid);
  EXPECT_EQ(now, c.applied ? typed : old) << "the name of the object the edit began on";
  // Every view shows that one name.
  const int shownItem = activities->FindChildItem(m, actid);
  ASSERT_GE(shownItem, 0);
  EXPECT_EQ(activities->GetItemText(shownItem), now) << "the Activities tab";
  const int decomposition = tc_get_dgr_of_actid(m, actid);
  if (decomposition >= 0) {
    const int d = diagrams->FindDiagramItem(m, decomposition);
    ASSERT_GE(d, 0);
    EXPECT_EQ(diagrams->GetItemText(d), now) << "the Diagrams tab";
  }
  for (const std::string& t : {typed, old}) {
    if (t == now || refused) continue;
    for (int i = 0; i < activities->GetCount(); ++i)
      EXPECT_NE(activities->GetItemText(i), t) << "an item still shows " << t;
  }
  if (clicked >= 0) {
    // The clicked item keeps its own name and the highlight.
    const int again = tree->GetSelection();
    ASSERT_GE(again, 0);
    LONG data = -1;
    EXPECT_EQ(tree->GetItemModel(again, &data), clickedModel);
    EXPECT_EQ(data, clickedData) << "the tree highlights the clicked item";
    ASSERT_NE(g_cww, nullptr);
    EXPECT_EQ(g_cww->dgrid, clickedPage) << "the clicked item's page is shown";
    if (clickedText != old) {
      EXPECT_EQ(tree->GetItemText(again), clickedText);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachWayOut, ProgramTreeEditTest,
    ::testing::Values(
        EditCase{"ActivitiesEscape", kActivitiesTab, Leave::kEscape, false},
        EditCase{"ActivitiesClickDiagram", kActivitiesTab, Leave::kClickDiagram, true},
        EditCase{"ActivitiesClickDiagramBlank", kActivitiesTab, Leave::kClickDiagramBlank, true},
        EditCase{"ActivitiesClickTreeBlank", kActivitiesTab, Leave::kClickTreeBlank, true},
        EditCase{"ActivitiesClickOtherPageItem", kActivitiesTab, Leave::kClickOtherPageItem, true},
        EditCase{"ActivitiesNameInUseClickDiagram", kActivitiesTab, Leave::kClickDiagram, false,
                 "Pick goods"},
        EditCase{"ActivitiesNameInUseClickDiagramBlank", kActivitiesTab, Leave::kClickDiagramBlank,
                 false, "Pick goods"},
        EditCase{"DiagramsEscape", kDiagramsTab, Leave::kEscape, false},
        EditCase{"DiagramsClickDiagram", kDiagramsTab, Leave::kClickDiagram, true},
        EditCase{"DiagramsClickOtherPageItem", kDiagramsTab, Leave::kClickOtherPageItem, true}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// On an X server under a window manager, by the mouse and keys as a user
// gives them: F2 on "Ship goods" in the Activities tab, a name in use
// typed, then a press and release on the diagram's empty area. The
// program's own message box says the name is in use once the press is
// over, takes Enter, and the activity keeps its name; the program is used
// on (another rename, Ctrl+S, read back) and closed by Alt+F4.
TEST_F(ProgramTreeCommandsTest, DISABLED_ANameInUseLeftByAPressOnTheEmptyPageOnTheDesktop) {
  if (!pm::repochanges::ReviewOnTheDesktop())
    GTEST_SKIP() << "run by the test of a name in use left on the desktop";
  ASSERT_TRUE(started_);
  // A program left holding the mouse takes no more input: after two
  // minutes this run ends with its own status rather than waiting on.
  static std::atomic<bool> finished{false};
  std::thread([] {
    for (int i = 0; i < 1200 && !finished; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!finished) {
      std::fputs("the program took no more input: it had to be ended\n", stderr);
      std::_Exit(3);
    }
  }).detach();
  struct Done {
    ~Done() { finished = true; }
  } done;
  sModel* m = nullptr;
  CChildFrame* f = OpenPickGoodsSelected("desktop_rename", &m);
  ASSERT_NE(f, nullptr);
  const std::string path = (TempDir() / "desktop_rename.xv1").string();
  // The program's own boxes, as main() installs them.
  pm::platform::ui::InstallQtServices();
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  main->setGeometry(20, 40, 1180, 820);
  main->show();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  pm::repochanges::ReviewSettle(500);
  _sCww* ww = f->GetWorkspace();
  const int actid = ww->page->dabs[BoxNamed(m, ww->page, "Ship goods")].actid;
  const int other = ww->page->dabs[BoxNamed(m, ww->page, "Pick goods")].actid;
  CActivityExplorer* tree = Tree();
  auto* area = qobject_cast<QAbstractScrollArea*>(tree->GetWidget());
  ASSERT_NE(area, nullptr);
  // F2 on the activity's item, clicked first, and the text typed over.
  const auto editItem = [&](const std::string& text) {
    frame_->GetDockExplorer()->GetTabWindow().ActivateTab(pm::shell::kActivitiesTab);
    pm::repochanges::ReviewSettle(200);
    const int item = tree->FindChildItem(m, actid);
    ASSERT_GE(item, 0);
    tree->EnsureVisible(item);
    RECT r{};
    ASSERT_TRUE(tree->GetTextRect(item, 0, &r));
    const QPoint at = area->viewport()->mapToGlobal(QPoint(r.left + 6, (r.top + r.bottom) / 2));
    ASSERT_TRUE(pm::repochanges::ReviewClickScreen(at.x(), at.y(), false));
    pm::repochanges::ReviewSettle(600);  // past a double click
    ASSERT_EQ(tree->GetSelection(), item);
    ASSERT_TRUE(pm::repochanges::ReviewPressKey("F2"));
    ASSERT_TRUE(CExplorerTree::LabelEditActive()) << "F2 opened the edit";
    ASSERT_TRUE(pm::repochanges::ReviewTypeText(text));
    pm::repochanges::ReviewSettle(200);
    ASSERT_EQ(CExplorerTree::InPlaceEdit()->GetText(), text);
  };
  ASSERT_NO_FATAL_FAILURE(editItem("Pick goods"));

  // The box, when it comes: what it says, whether anything held the mouse
  // or the keys then, a picture, and Enter typed to it. One that takes no
  // key is closed here after a while, so that the test ends.
  struct Seen {
    std::string text;
    bool held = false;
    bool tookTheKey = false;
  };
  std::vector<Seen> seen;
  bool busy = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (busy || box == nullptr) return;
    busy = true;
    pm::repochanges::ReviewSettle(400);
    Seen s;
    s.text = box->text().toStdString();
    s.held = QWidget::mouseGrabber() != nullptr || QWidget::keyboardGrabber() != nullptr ||
             ::GetCapture() != nullptr;
    pm::repochanges::ReviewGrabScreen(ShotPath("desktop-name-in-use-box.png"));
    QPointer<QMessageBox> up(box);
    pm::repochanges::ReviewPressKey("Return");
    s.tookTheKey = QTest::qWaitFor([&] { return up.isNull() || !up->isVisible(); }, 3000);
    if (!s.tookTheKey && up) up->done(QMessageBox::Ok);
    seen.push_back(s);
    busy = false;
  });
  watch.start(100);

  // A press on the empty page, held a while, and let go.
  const QPoint blank = BlankPointOf(f);
  ASSERT_GE(blank.x(), 0);
  const QPoint at = f->GetView()->GetWidget()->mapToGlobal(blank);
  QProcess press;
  press.start("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "sleep",
                          "0.2", "mousedown", "1", "sleep", "0.5", "mouseup", "1"});
  ASSERT_TRUE(press.waitForStarted(5000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return press.state() == QProcess::NotRunning; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !seen.empty() && !busy; }, 10000)) << "no box came";
  pm::repochanges::ReviewSettle(500);
  watch.stop();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].text.find("already in use"), std::string::npos) << seen[0].text;
  EXPECT_FALSE(seen[0].held) << "the box came up while the mouse or keys were held";
  EXPECT_TRUE(seen[0].tookTheKey) << "Enter did not reach the box";
  EXPECT_FALSE(CExplorerTree::LabelEditActive()) << "the refused edit is gone";
  EXPECT_EQ(std::string(ActName(m, actid)), "Ship goods") << "the activity keeps its name";
  EXPECT_EQ(std::string(ActName(m, other)), "Pick goods");
  const int shown = tree->FindChildItem(m, actid);
  ASSERT_GE(shown, 0);
  EXPECT_EQ(tree->GetItemText(shown), "Ship goods");

  // Used on: another rename by Enter, Ctrl+S, and the file read back.
  ASSERT_NO_FATAL_FAILURE(editItem("Load the truck"));
  ASSERT_TRUE(pm::repochanges::ReviewPressKey("Return"));
  EXPECT_FALSE(CExplorerTree::LabelEditActive());
  EXPECT_EQ(std::string(ActName(m, actid)), "Load the truck");
  ASSERT_TRUE(pm::repochanges::ReviewPressKey("ctrl+s"));
  pm::repochanges::ReviewSettle(800);
  EXPECT_EQ(m->mflags & kModelChanged, 0u) << "Ctrl+S saved the model";
  {
    std::string name = path;
    sModel* read = pm::procdata::LoadModelFile(name.data(), kOpenByProgram);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(ActName(read, actid)), "Load the truck");
    EXPECT_EQ(std::string(ActName(read, other)), "Pick goods");
    free_model(read);
    gp_cm = m;
  }
  // Closed as the window manager closes it: nothing is left to ask.
  ASSERT_TRUE(pm::repochanges::ReviewPressKey("alt+F4"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !::IsWindow(frame_->m_hWnd); }, 10000))
      << "Alt+F4 closed the program";
}

// The run of the test above on a desktop of its own, under the sanitizers
// as built: it ends with status 0.
TEST(ProgramTreeCommandsDesktopTest, ANameInUseLeftByAPressOnTheEmptyPageIsSaidAndAnswered) {
  XDesktop desktop;
  if (desktop.Display().empty()) GTEST_SKIP() << "needs Xvfb, openbox, xdotool and xprop";
  const char* platform = std::getenv("PM_TEST_QPA");
  const std::string was = platform != nullptr ? platform : "";
  setenv("PM_TEST_QPA", "xcb", 1);
  std::string output;
  const int status = RunTestInChild(
      "ProgramTreeCommandsTest.DISABLED_ANameInUseLeftByAPressOnTheEmptyPageOnTheDesktop", 0,
      &output);
  if (platform != nullptr)
    setenv("PM_TEST_QPA", was.c_str(), 1);
  else
    unsetenv("PM_TEST_QPA");
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
}  // namespace pm::test
