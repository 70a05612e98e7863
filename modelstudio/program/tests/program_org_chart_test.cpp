// The rich sample's organization chart as a user meets it in the program: a box
// given subordinates with "Add subordinates..." gets empty boxes that are
// drawn with their size and can be picked with the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/diagramkinds/org_chart_pages.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

// The count typed into the dialog's first visible edit, then OK.
void AnswerCount(QDialog& d, const char* count) {
  for (QLineEdit* e : d.findChildren<QLineEdit*>()) {
    if (!e->isVisible()) continue;
    e->selectAll();
    e->setFocus();
    for (const char* c = count; *c != '\0'; ++c) {
      QKeyEvent press(QEvent::KeyPress, *c, Qt::NoModifier, QString(QChar(*c)));
      QApplication::sendEvent(e, &press);
    }
    break;
  }
  for (QPushButton* b : d.findChildren<QPushButton*>()) {
    if (b->isVisible() && b->isEnabled() && b->text().remove('&') == "OK") {
      b->click();
      break;
    }
  }
}

// Whether the view's picture has dark (outline) pixels on the vertical
// line through x between the rows top and bottom.
bool DarkOnColumn(const QImage& image, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) continue;
    if (qGray(image.pixel(x, y)) < 96) return true;
  }
  return false;
}

class ProgramOrgChartTest : public UserProgramTest {
 protected:
  // The rich sample opened from the file and its organization chart shown
  // in its window; null when either fails.
  CChildFrame* OpenOrgChart(const std::string& file) {
    sModel* m = OpenSampleFile(file, true);
    int org = -1;
    for (int i = 0; m != nullptr && i < m->dgrslots; ++i)
      if (m->dgrs[i].kind >= 0 && m->dgrs[i].meth == kMethOrgChart) org = i;
    return org >= 0 ? ActivateDiagram(frame_, m, org) : nullptr;
  }
};

// The rich sample's "Warehouse staff" chart (a chart without a default box
// width of its own, as old files have): its leaf box gets two subordinates;
// they are laid out as wide as a new chart's empty boxes, their outlines
// are drawn at both sides, and a press on each picks that box.
TEST_F(ProgramOrgChartTest, AddSubordinatesGivesEmptyBoxesTheirSizeAndTheyCanBePicked) {
  ASSERT_TRUE(started_);
  CChildFrame* f = OpenOrgChart("rich.xv1");
  ASSERT_NE(f, nullptr) << "the rich sample's organization chart";
  sModel* m = gp_cm;
  _sCww* ww = f->GetWorkspace();
  ASSERT_NE(ww, nullptr);
  sNtree* tree = ww->page->ntree;
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->nboxes, 2);
  EXPECT_LE(tree->defboxwdt, 0) << "the chart has no default box width of its own";
  // The box's menu names the leaf box it was opened on.
  const int leaf = 1;
  g_editidx = leaf;
  int asked = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++asked;
    AnswerCount(d, "2");
  });
  f->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdOrgChartBoxAddSubordinates), 0);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  tree = ww->page->ntree;
  ASSERT_EQ(tree->nboxes, 4) << "two subordinates";
  std::vector<int> added;
  for (int b = 0; b < tree->nboxes; ++b)
    if (tree->boxes[b].parent == leaf) added.push_back(b);
  ASSERT_EQ(added.size(), 2u);

  // "Show boxes" on (the chart's property), so that the outlines show.
  tree->drawbox = 1;
  // The draw style in effect adds room for its picture, as on a new chart.
  BYTE style = m->pgflags4;
  if ((style & 7) == 4) style = ww->page->pgflags;
  const int height = 30 + (style != 0 ? kNewChartBoxWidth / 2 : 0);
  QWidget* view = f->GetView()->GetWidget();
  ::InvalidateRect(f->DiagramHwnd(), nullptr, TRUE);
  ::UpdateWindow(f->DiagramHwnd());
  QApplication::processEvents();
  const QImage shown = view->grab().toImage();
  shown.save(QString::fromStdString(ShotPath("org_sample_subordinates.png")));
  for (int b : added) {
    SCOPED_TRACE(b);
    const int* r = tree->boxes[b].rect;
    EXPECT_EQ(tree->boxes[b].rrgref, -1) << "an empty box";
    EXPECT_EQ(r[2] - r[0], kNewChartBoxWidth);
    EXPECT_EQ(r[3] - r[1], height);
    const QPoint topLeft = ViewPoint(f, r[0], r[1]);
    const QPoint bottomRight = ViewPoint(f, r[2], r[3]);
    const int top = topLeft.y() + 2, bottom = bottomRight.y() - 2;
    EXPECT_TRUE(DarkOnColumn(shown, topLeft.x(), top, bottom) ||
                DarkOnColumn(shown, topLeft.x() + 1, top, bottom))
        << "its left side is drawn";
    EXPECT_TRUE(DarkOnColumn(shown, bottomRight.x(), top, bottom) ||
                DarkOnColumn(shown, bottomRight.x() - 1, top, bottom))
        << "its right side is drawn";
    // A press in its middle picks it.
    const QPoint middle = ViewPoint(f, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
    MouseAt(view, QEvent::MouseButtonPress, middle);
    EXPECT_EQ(g_substate, pm::procdata::kSubOrgBoxPressed);
    EXPECT_EQ(g_editidx, b);
    MouseAt(view, QEvent::MouseButtonRelease, middle);
    EXPECT_EQ(g_substate, pm::procdata::kSubIdle);
  }
}

// The mouse resting on a point of the view, no button held, as the hover
// feedback follows it.
void HoverAt(QWidget* view, QPoint at) {
  QMouseEvent e(QEvent::MouseMove, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::NoButton,
                Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &e);
  QApplication::processEvents();
}

// The pixels in which two pictures of the view differ.
int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
  return differing;
}

// The box under the mouse is marked (inverted) while the pointer rests on
// it. Its subordinates added from its menu lay the chart out again and move
// it; no mark is left drawn where the box was.
TEST_F(ProgramOrgChartTest, NoMarkStaysWhereABoxWasAfterAddSubordinates) {
  ASSERT_TRUE(started_);
  CChildFrame* f = OpenOrgChart("rich-hover.xv1");
  ASSERT_NE(f, nullptr) << "the rich sample's organization chart";
  _sCww* ww = f->GetWorkspace();
  ASSERT_NE(ww, nullptr);
  sNtree* tree = ww->page->ntree;
  ASSERT_NE(tree, nullptr);
  tree->drawbox = 1;
  QWidget* view = f->GetView()->GetWidget();
  ::InvalidateRect(f->DiagramHwnd(), nullptr, TRUE);
  ::UpdateWindow(f->DiagramHwnd());
  QApplication::processEvents();

  // The pointer rests on the leaf box: it is marked.
  const int leaf = 1;
  const int* r = tree->boxes[leaf].rect;
  const QPoint onBox = ViewPoint(f, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2);
  HoverAt(view, onBox);
  RECT shown{};
  ASSERT_TRUE(pm::drawing::hilite_rect(f->DiagramHwnd(), &shown, 2)) << "the box is marked";
  const int shownLeft = r[0];

  // Its menu's "Add subordinates...", three boxes: the box moves to stand
  // over the middle one.
  g_editidx = leaf;
  pm::platform::ui::SetDialogDriver([](QDialog& d) { AnswerCount(d, "3"); });
  f->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdOrgChartBoxAddSubordinates), 0);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  QApplication::processEvents();
  tree = ww->page->ntree;
  ASSERT_EQ(tree->nboxes, 5) << "three subordinates";
  ASSERT_NE(tree->boxes[leaf].rect[0], shownLeft) << "the layout moved the box";

  // Before the pointer moves again, no mark is drawn where the box was:
  // the chart looks as it does painted anew.
  RECT kept{};
  const bool marked = pm::drawing::hilite_rect(f->DiagramHwnd(), &kept, 2) &&
                      kept.right > kept.left && kept.bottom > kept.top;
  EXPECT_FALSE(marked) << "the mark of the box's old place is still shown";
  const QImage after = view->grab().toImage();
  after.save(QString::fromStdString(ShotPath("org_sample_subordinates_hover.png")));
  ::InvalidateRect(f->DiagramHwnd(), nullptr, TRUE);
  ::UpdateWindow(f->DiagramHwnd());
  QApplication::processEvents();
  const QImage anew = view->grab().toImage();
  EXPECT_EQ(DifferingPixels(after, anew), 0) << "a mark stayed where the box was";
}

// The box menu's "Edit subordinate list..." on the chart's top box, its one
// subordinate removed from the list and OK: that subordinate has boxes of its
// own, so the program asks first, as "Delete box and subtree" does. No keeps
// the sheet open and the chart as it was; Yes takes the box with its subtree.
TEST_F(ProgramOrgChartTest, RemovingASubordinateThatHasBoxesOfItsOwnAsksFirst) {
  ASSERT_TRUE(started_);
  CChildFrame* f = OpenOrgChart("rich.xv1");
  ASSERT_NE(f, nullptr) << "the rich sample's organization chart";
  _sCww* ww = f->GetWorkspace();
  ASSERT_NE(ww, nullptr);
  ASSERT_NE(ww->page->ntree, nullptr);
  ASSERT_EQ(ww->page->ntree->nboxes, 2);
  // The leaf box gets two subordinates of its own.
  g_editidx = 1;
  pm::platform::ui::SetDialogDriver([](QDialog& d) { AnswerCount(d, "2"); });
  f->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdOrgChartBoxAddSubordinates), 0);
  QApplication::processEvents();
  ASSERT_EQ(ww->page->ntree->nboxes, 4);

  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
    const std::size_t before = (*boxes_)->Calls().size();
    bool stillOpenAfterOK = false;
    int sheets = 0;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* sheet = dynamic_cast<CXVPropertySheet*>(CWnd::FromWidget(&q));
      auto* page =
          sheet ? dynamic_cast<COrgChartNextLevelPropPage*>(sheet->GetActivePage()) : nullptr;
      if (page == nullptr) {
        ADD_FAILURE() << "another dialog: " << q.windowTitle().toStdString();
        return q.reject();
      }
      ++sheets;
      CListBox& selected = page->Selected();
      ASSERT_EQ(selected.GetCount(), 1) << "the top box has one subordinate";
      selected.SetSel(-1, FALSE);
      selected.SetSel(0, TRUE);
      Click(page->GetDlgItem(COrgChartNextLevelPropPage::IDC_REMOVE)->GetWidget());
      EXPECT_EQ(selected.GetCount(), 0);
      for (QPushButton* b : q.findChildren<QPushButton*>())
        if (b->isVisible() && b->isEnabled() && b->text().remove('&') == "OK") {
          b->click();
          break;
        }
      stillOpenAfterOK = q.isVisible();
      if (stillOpenAfterOK) q.reject();
    });
    (*boxes_)->Answer(answer);
    // The top box's own menu, by a right click on it.
    const int* top = ww->page->ntree->boxes[0].rect;
    ASSERT_TRUE(ChooseFromMenuAt(f, ViewPoint(f, (top[0] + top[2]) / 2, (top[1] + top[3]) / 2),
                                 NumberOf(pm::uiresources::kCmdOrgChartBoxEditSubordinateList)));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    QApplication::processEvents();
    EXPECT_EQ(sheets, 1);
    ASSERT_EQ((*boxes_)->Calls().size(), before + 1) << "one question";
    EXPECT_NE((*boxes_)->Calls().back().text.find("entire subtree"), std::string::npos)
        << (*boxes_)->Calls().back().text;
    if (answer == IDNO) {
      EXPECT_TRUE(stillOpenAfterOK) << "No keeps the sheet up";
      EXPECT_EQ(ww->page->ntree->nboxes, 4) << "the chart as it was";
    } else {
      EXPECT_FALSE(stillOpenAfterOK);
      EXPECT_EQ(ww->page->ntree->nboxes, 1) << "the subordinate went with its subtree";
    }
  }
}

// The chart's Properties: the Header/Footer and Font tabs name the chart
// after its kind's label ("Organization Chart:"), a text longer than the
// static made for "Name:"; the label shows whole, and the chart's name
// beside it does not cover it.
TEST_F(ProgramOrgChartTest, TheNameLabelOfThePropertyTabsShowsWhole) {
  ASSERT_TRUE(started_);
  CChildFrame* f = OpenOrgChart("rich.xv1");
  ASSERT_NE(f, nullptr);
  std::vector<std::string> seen;
  bool shown = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromWidget(&d));
    if (sheet == nullptr) return d.reject();
    shown = true;
    // Each page with a name label, shown as its tab is chosen.
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
      sheet->SetActivePage(i);
      QApplication::processEvents();
      CPropertyPage* page = sheet->GetPage(i);
      for (auto [labelId, nameId] : {std::pair{56407, 56406}, std::pair{51206, 51207}}) {
        CWnd* labelWnd = page != nullptr ? page->GetDlgItem(labelId) : nullptr;
        CWnd* nameWnd = page != nullptr ? page->GetDlgItem(nameId) : nullptr;
        if (labelWnd == nullptr || nameWnd == nullptr) continue;
        auto* label = qobject_cast<QLabel*>(labelWnd->GetWidget());
        QWidget* name = nameWnd->GetWidget();
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(labelId);
        seen.push_back(label->text().toStdString());
        EXPECT_TRUE(label->text().contains("Organization Chart Name"))
            << label->text().toStdString();
        // Whole on one line: the static wraps its words, and a second line
        // falls below its height.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance("Organization Chart Name"))
            << label->text().toStdString();
        EXPECT_GE(name->x(), label->geometry().right()) << "the name covers the label";
        d.grab().save(
            QString::fromStdString(ShotPath("org_props_" + std::to_string(labelId) + ".png")));
      }
    }
    d.reject();
  });
  f->SendMessage(WM_COMMAND, 25276, 0);  // Organization Chart Properties
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  QApplication::processEvents();
  EXPECT_TRUE(shown);
  EXPECT_EQ(seen.size(), 2u);
}

// Diagram > Add Organization Chart... on the rich sample: the wizard opens
// with the keys in its Name box, so that a name typed at once lands there.
TEST_F(ProgramOrgChartTest, TheWizardOpensWithTheKeysInItsNameBox) {
  ASSERT_TRUE(started_);
  CChildFrame* f = OpenOrgChart("rich.xv1");
  ASSERT_NE(f, nullptr);
  bool shown = false;
  std::string focused, typed;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromWidget(&d));
    if (sheet == nullptr) return d.reject();
    shown = true;
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    CWnd* name = sheet->GetPage(0)->GetDlgItem(CNewOrgChartDgmWizPage::IDC_NAME);
    if (name == nullptr) return d.reject();
    QWidget* at = QApplication::focusWidget();
    focused = at == nullptr             ? "nothing"
              : at == name->GetWidget() ? "the Name box"
                                        : at->metaObject()->className();
    // A name typed at once goes to the widget with the focus.
    for (char c : std::string("Staff")) {
      QWidget* to = QApplication::focusWidget();
      if (to == nullptr) break;
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(to, &press);
    }
    typed = name->GetWindowText();
    d.grab().save(QString::fromStdString(ShotPath("org_wizard_opened.png")));
    d.reject();
  });
  ASSERT_TRUE(ChooseFromMenu("Diagram", "Add Organization Chart..."));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  QApplication::processEvents();
  ASSERT_TRUE(shown) << "the wizard opened";
  EXPECT_EQ(focused, "the Name box");
  EXPECT_EQ(typed, "Staff");
}

}  // namespace
}  // namespace pm::test
