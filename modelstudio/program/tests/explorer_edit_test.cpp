// The Model Explorer's in-place edits and highlights as a user meets them:
// an edit ends when its tree is filled again and never commits its text to
// another object; the editor a new model's tree shows takes the typed name;
// a tree's Delete leaves the highlight on the same page; the activity tree numbers a page's boxes
// as the page does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/startup_dialog.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

constexpr UINT kSplitModel = 25520;
constexpr UINT kMergeModel = 25521;

const char* ActName(const sModel* m, int act) {
  return act >= 0 && act < m->actslots && m->acts[act].name ? m->acts[act].name : "";
}

int BoxNamed(const sModel* m, const sPage* p, const std::string& name) {
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse && name == ActName(m, p->dabs[b].actid)) return b;
  return -1;
}

sModel* ModelNamed(const std::string& name) {
  for (sModel* m = gp_modelhead; m; m = m->next)
    if (m->name && name == m->name) return m;
  return nullptr;
}

// The first IDEF0 decomposition page of the model, -1 none.
int FirstIdef0Page(const sModel* m) {
  for (int d = 0; d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].meth == kMethIdef0 &&
        m->dgrs[d].kind == kDiagDecomposition)
      return d;
  return -1;
}

class ExplorerEditTest : public UserProgramTest {
 protected:
  // The frame shown and active, so that the keys go where the program puts
  // its focus.
  ExplorerEditTest() {
    if (!started_ || frame_ == nullptr) return;
    QWidget* main = frame_->GetWidget();
    main->show();
    main->activateWindow();
    active_ = QTest::qWaitForWindowActive(main);
  }
  ~ExplorerEditTest() override {
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }
  CDockExplorer* Dock() const { return frame_->GetDockExplorer(); }
  CActivityExplorer* Activities() const { return Dock()->GetActivityExplorer(); }
  CDgrExplorer* Diagrams() const { return Dock()->GetDiagramExplorer(); }
  bool active_ = false;

  // A left click on the text of the tree's item, as the mouse gives it.
  static void ClickItemText(CSftTree* tree, int item) {
    const TreeSpot s = ItemTextSpot(tree, item);
    ASSERT_NE(s.viewport, nullptr);
    // The mouse comes over the item first, as a user's hand brings it.
    QTest::mouseMove(s.viewport, s.at);
    QTest::mouseClick(s.viewport, Qt::LeftButton, {}, s.at);
    QApplication::processEvents();
  }

  // The view's point of a point of the diagram.
  static QPoint At(CChildFrame* f, int x, int y) {
    POINT p{x, y};
    DisplayAt dc(f->DiagramHwnd());
    if (dc.GetDC() == nullptr || dc.SetCww(f->GetWorkspace()) != 0) return ViewPoint(f, x, y);
    dc.LPtoDP(&p, 1);
    return QPoint(p.x, p.y);
  }
  static QPoint BoxPoint(CChildFrame* f, int box) {
    const sDab& b = f->GetWorkspace()->page->dabs[box];
    return At(f, (b.rect[0] + b.rect[2]) / 2, (b.rect[1] + b.rect[3]) / 2);
  }

  // A right click on the box and the command chosen from its menu; false
  // when the menu lacks it or has it greyed.
  bool FromBoxMenu(CChildFrame* f, int box, UINT command) {
    bool offered = false;
    pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
      for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        if (menu.GetMenuItemID(i) == command)
          offered = (menu.GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED) == 0;
      return offered ? command : 0u;
    });
    RightClickAt(f->GetView()->GetWidget(), BoxPoint(f, box));
    QApplication::processEvents();
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    return offered;
  }
};

// Split Model from a box's menu while the Diagrams tab highlights the
// source's page: no rename starts by itself after the dialog, the split-off
// model saved by File > Save keeps its context activity's name, and Merge
// Model takes the file back. An edit a user did start on the source's item
// ends when the split fills the trees again, and commits to nothing.
struct SplitEditCase {
  const char* name;
  bool clickPage;  // the page's highlighted item clicked before the split
  bool editOpen;   // a rename of the source's model item typed before the split
};
class ExplorerSplitEditTest : public ExplorerEditTest,
                              public ::testing::WithParamInterface<SplitEditCase> {};

TEST_P(ExplorerSplitEditTest, NoTreeEditOutlivesASplitOrCommitsToTheSplitOffModel) {
  const SplitEditCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile(std::string(c.name) + ".xv1", true);
  ASSERT_NE(m, nullptr);
  const std::string sourceName = m->name ? m->name : "";
  const int a0 = FirstIdef0Page(m);
  ASSERT_GE(a0, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[a0].page;
  const int box = BoxNamed(m, page, "Receive order");
  ASSERT_GE(box, 0);
  const int act = page->dabs[box].actid;

  // The Diagrams tab shown, the page's item clicked (the highlight), then
  // clicked again as a user does on the way to the diagram.
  Dock()->GetTabWindow().ActivateTab(pm::shell::kDiagramsTab);
  QApplication::processEvents();
  const int pageItem = Diagrams()->FindDiagramItem(m, a0);
  ASSERT_GE(pageItem, 0);
  if (c.clickPage) {
    ASSERT_NO_FATAL_FAILURE(ClickItemText(Diagrams(), pageItem));
  }
  if (c.editOpen) {
    ASSERT_NO_FATAL_FAILURE(ClickItemText(Diagrams(), Diagrams()->FindModelItem(m)));
    // The second click a while after the first, not a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_NO_FATAL_FAILURE(ClickItemText(Diagrams(), Diagrams()->FindModelItem(m)));
    ASSERT_TRUE(CExplorerTree::LabelEditActive()) << "a click on the highlighted item renames";
    auto* edit = qobject_cast<QLineEdit*>(CExplorerTree::InPlaceEdit()->GetWidget());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    for (const char ch : std::string("Typed")) PressKey(edit, 0, QString(QChar(ch)));
  }

  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    CWnd* item = CWnd::FromOwnWidget(&d)->GetDlgItem(IDC_SPLIT_NAME);
    auto* edit = item ? qobject_cast<QLineEdit*>(item->GetWidget()) : nullptr;
    if (edit == nullptr) return d.reject();
    if (edit->text().isEmpty())
      for (const char ch : std::string("Sub model")) PressKey(edit, 0, QString(QChar(ch)));
    d.accept();
  });
  ASSERT_TRUE(FromBoxMenu(f, box, kSplitModel)) << "Split Model on the box's menu";
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  sModel* sub = ModelNamed("Sub model");
  ASSERT_NE(sub, nullptr);
  frame_->GetWidget()->grab().save(
      QString::fromStdString(ShotPath(std::string(c.name) + "_after_split.png")));
  EXPECT_FALSE(CExplorerTree::LabelEditActive()) << "no tree edit is open after the split";
  EXPECT_EQ(std::string(m->name ? m->name : ""), sourceName) << "the source keeps its name";

  // The split-off model's window, File > Save (its first save asks a file).
  const int context = get_context_dgrid(sub);
  ASSERT_GE(context, 0);
  const int subAct = sub->dgrs[context].page ? sub->dgrs[context].page->dabs[0].actid : -1;
  const std::string subActName = ActName(sub, subAct);
  ASSERT_NE(ActivateDiagram(frame_, sub, context), nullptr);
  const std::string file = (TempDir() / (std::string(c.name) + "_sub.xv1")).string();
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* files = dynamic_cast<QFileDialog*>(&q);
    if (!files) return q.reject();
    files->selectFile(QString::fromStdString(file));
    q.accept();
  });
  ASSERT_TRUE(ChooseFromMenu("File", "Save"));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE(std::filesystem::exists(file)) << "the split-off model saved";
  EXPECT_EQ(ActName(sub, subAct), subActName) << "the context activity keeps its name";
  for (int d = 0; d < sub->dgrslots; ++d) {
    if (!DiagSlotInUse(sub->dgrs[d]) || !sub->dgrs[d].page) continue;
    for (int b = 0; b < sub->dgrs[d].page->dabslots; ++b) {
      if (!sub->dgrs[d].page->dabs[b].inuse) continue;
      EXPECT_NE(ActName(sub, sub->dgrs[d].page->dabs[b].actid), sourceName)
          << "a box of the split-off model took the source's item text";
    }
  }
  EXPECT_EQ(std::string(sub->name ? sub->name : ""), "Sub model");

  // Merge Model from the box's menu in the source takes the file back.
  f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  const std::size_t said = (*boxes_)->Calls().size();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.accept(); });
  ASSERT_TRUE(FromBoxMenu(f, BoxNamed(m, page, "Receive order"), kMergeModel));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  for (std::size_t i = said; i < (*boxes_)->Calls().size(); ++i)
    ADD_FAILURE() << "the merge said: " << (*boxes_)->Calls()[i].text;
  EXPECT_GE(tc_get_dgr_of_actid(m, page->dabs[BoxNamed(m, page, "Receive order")].actid), 0)
      << "the decomposition is back";
  (void)act;
}

INSTANTIATE_TEST_SUITE_P(SplitFromTheBoxMenu, ExplorerSplitEditTest,
                         ::testing::Values(SplitEditCase{"TabShown", false, false},
                                           SplitEditCase{"HighlightedPageClicked", true, false},
                                           SplitEditCase{"EditOpenBefore", false, true}),
                         [](const ::testing::TestParamInfo<SplitEditCase>& info) {
                           return std::string(info.param.name);
                         });

// File > New with the model's name typed in its dialog: the editor the
// Activities tab shows on the new context box has the keys, and what is
// typed there, then Enter, names the box in the diagram and in both trees.
TEST_F(ExplorerEditTest, TheNewModelsBoxNameIsTypedIntoTheTreesEditor) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(active_) << "the frame is not active";
  pm::platform::ui::SetDialogDriver([](QDialog& d) {
    CWnd* w = CWnd::FromOwnWidget(&d);
    CWnd* item = w ? w->GetDlgItem(IDC_STARTUP_NAME) : nullptr;
    if (auto* edit = item ? qobject_cast<QLineEdit*>(item->GetWidget()) : nullptr) {
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, "Work");
    }
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->isVisible() && Plain(b->text()) == "OK") {
        Click(b);
        break;
      }
    QApplication::processEvents();
    if (d.isVisible()) d.accept();
  });
  ASSERT_TRUE(ChooseFromMenu("File", "New..."));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  // The window manager gives the frame back its activation after the dialog.
  frame_->GetWidget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_->GetWidget()));
  sModel* m = ModelNamed("Work");
  ASSERT_NE(m, nullptr) << "File > New made the model";
  const int context = get_context_dgrid(m);
  ASSERT_GE(context, 0);
  const sPage* page = m->dgrs[context].page;
  ASSERT_NE(page, nullptr);
  int top = -1;
  for (int b = 0; b < page->dabslots && top < 0; ++b)
    if (page->dabs[b].inuse) top = b;
  ASSERT_GE(top, 0);
  const int act = page->dabs[top].actid;

  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("new_model_editor.png")));
  ASSERT_TRUE(CExplorerTree::LabelEditActive()) << "the tree shows the box's name editor";
  CTreeInPlaceEdit* editor = CExplorerTree::InPlaceEdit();
  EXPECT_EQ(editor->Tree(), static_cast<CExplorerTree*>(Activities()));
  QWidget* keys = QApplication::focusWidget();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys, editor->GetWidget()) << "the editor has the keys";
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("new_model_editor.png")));
  QTest::keyClicks(keys, "Take orders");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("new_model_named.png")));

  EXPECT_FALSE(CExplorerTree::LabelEditActive()) << "Enter ended the edit";
  EXPECT_STREQ(ActName(m, act), "Take orders") << "the diagram's box";
  const int item = Activities()->FindChildItem(m, act);
  ASSERT_GE(item, 0);
  EXPECT_EQ(Activities()->GetItemText(item), "Take orders") << "the Activities tab";
  const int pageItem = Diagrams()->FindDiagramItem(m, context);
  ASSERT_GE(pageItem, 0);
  EXPECT_NE(Diagrams()->GetItemText(pageItem).find("Take orders"), std::string::npos)
      << "the Diagrams tab: " << Diagrams()->GetItemText(pageItem);
}

// Delete typed in the Activities tab on a box's item (its questions
// answered so that the box and its activity go): the highlight goes to the
// next item of the same page, or the previous one when the box was the
// page's last, never to an item of another page.
struct DeleteHighlightCase {
  const char* name;
  BYTE meth;        // the page the box stands on
  const char* box;  // the box deleted, one without decomposition
};
class ExplorerDeleteHighlightTest : public ExplorerEditTest,
                                    public ::testing::WithParamInterface<DeleteHighlightCase> {};

TEST_P(ExplorerDeleteHighlightTest, AfterATreeDeleteTheHighlightStaysOnThePage) {
  const DeleteHighlightCase& c = GetParam();
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile(std::string(c.name) + ".xv1", true);
  ASSERT_NE(m, nullptr);
  int d = -1;
  for (int i = 0; i < m->dgrslots && d < 0; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == c.meth && m->dgrs[i].page &&
        BoxNamed(m, m->dgrs[i].page, c.box) >= 0)
      d = i;
  ASSERT_GE(d, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, d);
  ASSERT_NE(f, nullptr);
  sPage* page = m->dgrs[d].page;
  const int act = page->dabs[BoxNamed(m, page, c.box)].actid;
  ASSERT_LT(tc_get_dgr_of_actid(m, act), 0) << "a box without decomposition";
  // Another box selected in the diagram first.
  int other = -1;
  for (int b = 0; b < page->dabslots && other < 0; ++b)
    if (page->dabs[b].inuse && page->dabs[b].actid != act) other = b;
  ASSERT_GE(other, 0);
  LeftClickAt(f->GetView()->GetWidget(), BoxPoint(f, other));

  Dock()->GetTabWindow().ActivateTab(pm::shell::kActivitiesTab);
  QApplication::processEvents();
  CActivityExplorer* tree = Activities();
  const int item = tree->FindChildItem(m, act);
  ASSERT_GE(item, 0);
  const int parent = tree->Model().Parent(item);
  // The page's activities in the tree's order, and the one to be
  // highlighted after the delete.
  std::vector<LONG> siblings;
  for (int i = parent + 1;
       i < tree->GetCount() && tree->GetItemLevel(i) > tree->GetItemLevel(parent); ++i)
    if (tree->Model().Parent(i) == parent) siblings.push_back(tree->GetItemData(i));
  const auto at = std::find(siblings.begin(), siblings.end(), static_cast<LONG>(act));
  ASSERT_NE(at, siblings.end());
  ASSERT_GT(siblings.size(), 1u);
  const LONG expected = at + 1 != siblings.end() ? *(at + 1) : *(at - 1);
  const LONG parentData = tree->GetItemData(parent);

  ASSERT_NO_FATAL_FAILURE(ClickItemText(tree, item));
  ASSERT_EQ(tree->GetSelection(), item);
  // Keep the activity for a paste: No; delete: Yes; box and activity: Yes.
  (*boxes_)->Answer(IDNO);
  (*boxes_)->Answer(IDYES);
  (*boxes_)->Answer(IDYES);
  PressKey(QApplication::focusWidget() ? QApplication::focusWidget() : tree->GetWidget(),
           Qt::Key_Delete);
  for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
  ASSERT_LT(BoxNamed(m, page, c.box), 0) << "the box is gone";
  const int now = tree->GetSelection();
  ASSERT_GE(now, 0) << "something is highlighted";
  EXPECT_EQ(tree->GetItemData(now), expected)
      << "highlighted: " << tree->GetItemText(now) << ", expected "
      << ActName(m, static_cast<int>(expected));
  const int nowParent = tree->Model().Parent(now);
  ASSERT_GE(nowParent, 0);
  EXPECT_EQ(tree->GetItemData(nowParent), parentData) << "an item of the same page";
  f->GetWidget()->grab().save(QString::fromStdString(ShotPath(std::string(c.name) + ".png")));
}

INSTANTIATE_TEST_SUITE_P(
    EachPage, ExplorerDeleteHighlightTest,
    ::testing::Values(DeleteHighlightCase{"Idef0Last", kMethIdef0, "Ship goods"},
                      DeleteHighlightCase{"Idef3", kMethIdef3, "Reject order"}),
    [](const ::testing::TestParamInfo<DeleteHighlightCase>& info) {
      return std::string(info.param.name);
    });

// A click on a page's item in the Diagrams tab opens that page, also when
// the mouse has not moved since it left the tree: a dialog over the tree
// makes the window system tell the tree the mouse left, and when the dialog
// goes a pointer resting where it was sends no move before the click.
TEST_F(ExplorerEditTest, AClickOnAPageItemWithTheMouseUnmovedSinceADialogOpensThePage) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("Unmoved.xv1", true);
  ASSERT_NE(m, nullptr);
  const int a0 = FirstIdef0Page(m);
  const int context = get_context_dgrid(m);
  ASSERT_GE(a0, 0);
  ASSERT_GE(context, 0);
  ASSERT_NE(a0, context);
  ASSERT_NE(ActivateDiagram(frame_, m, a0), nullptr);
  Dock()->GetTabWindow().ActivateTab(pm::shell::kDiagramsTab);
  QApplication::processEvents();
  CDgrExplorer* tree = Diagrams();
  const int item = tree->FindDiagramItem(m, context);
  ASSERT_GE(item, 0);
  const TreeSpot s = ItemTextSpot(tree, item);
  ASSERT_NE(s.viewport, nullptr);
  QTest::mouseMove(s.viewport, s.at + QPoint(1, 0));
  QTest::mouseMove(s.viewport, s.at);
  QEvent leave(QEvent::Leave);  // the dialog came over the tree, and went
  QApplication::sendEvent(s.viewport, &leave);
  QTest::mouseClick(s.viewport, Qt::LeftButton, {}, s.at);
  QApplication::processEvents();
  auto* active = dynamic_cast<CChildFrame*>(frame_->MDIGetActive());
  ASSERT_NE(active, nullptr);
  ASSERT_NE(active->GetWorkspace(), nullptr);
  EXPECT_EQ(active->GetWorkspace()->model, m);
  EXPECT_EQ(active->GetWorkspace()->dgrid, context) << "the clicked item's page is in front";
}

// The hover label of an activity's item in the Activities tab gives the
// number its page draws: on the rich sample's data flow page under each of
// the model's activity numbering conventions.
TEST_F(ExplorerEditTest, TheActivitiesTabNumbersABoxAsItsPageDoes) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(active_) << "the frame is not active";
  sModel* m = OpenSampleFile("TreeNumbers.xv1", true);
  ASSERT_NE(m, nullptr);
  int dfd = -1;
  for (int d = 0; d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].meth == kMethDfd) dfd = d;
  ASSERT_GE(dfd, 0);
  struct Case {
    const char* name;
    int convention;  // "1, 2, 3, ....", the diagram numbering format, "None"
    std::vector<std::pair<std::string, std::string>> shown;  // box, number
  };
  const Case cases[] = {
      {"the sample as written", 0, {{"Find stock", "A1"}, {"Reserve stock", "A2"}}},
      {"diagram numbering", 1, {{"Find stock", "A21"}, {"Reserve stock", "A22"}}},
      {"no numbers", 2, {{"Find stock", ""}, {"Reserve stock", ""}}},
  };
  CActivityExplorer* tree = Activities();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m->actnumconv = c.convention;
    CChildFrame* f = ActivateDiagram(frame_, m, dfd);
    ASSERT_NE(f, nullptr);
    Dock()->GetTabWindow().ActivateTab(pm::shell::kActivitiesTab);
    tree->SetFocus();
    QApplication::processEvents();
    const sPage* page = m->dgrs[dfd].page;
    for (const auto& [name, number] : c.shown) {
      const int box = BoxNamed(m, page, name);
      ASSERT_GE(box, 0) << name;
      const int item = tree->FindChildItem(m, page->dabs[box].actid);
      ASSERT_GE(item, 0) << name;
      const TreeSpot s = ItemTextSpot(tree, item, 2);
      ASSERT_NE(s.viewport, nullptr);
      // The mouse rests on the item: the label comes with the timer.
      QTest::mouseMove(s.viewport, s.at);
      tree->SendMessage(WM_TIMER, pm::shell::kHoverTimerId);
      tree->SendMessage(WM_TIMER, pm::shell::kHoverTimerId);
      ASSERT_NE(tree->TipWindow(), nullptr) << name;
      EXPECT_EQ(tree->TipWindow()->GetText(), number.empty() ? name : number + " " + name);
    }
    frame_->GetWidget()->grab().save(
        QString::fromStdString(ShotPath("tree-numbers-" + std::to_string(c.convention) + ".png")));
  }
}

}  // namespace
}  // namespace pm::test
