// The Roles page of a box's properties, reached from the box menu's
// "Roles..." on a swim lane copy of the rich sample's flow, driven by the
// mouse and keys on its grid: a role chosen from the drop-down by the mouse
// is kept by OK or Apply without a Return first, and the Delete and
// Backspace keys on the role cell clear the role, which takes the box out
// of its role's lane.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <set>
#include <string>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/diagramkinds/role_assignment_page.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_grid.h"
#include "procdata/core/globals.h"
#include "procdata/core/objects.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

QPushButton* Button(QDialog& d, const QString& text) {
  for (QPushButton* b : d.findChildren<QPushButton*>())
    if (b->isVisible() && b->isEnabled() && Plain(b->text()) == text) return b;
  return nullptr;
}

// Next through a wizard's pages, then Finish (or OK).
void Finish(QDialog& d) {
  for (int step = 0; step < 8 && d.isVisible(); ++step) {
    QPushButton* b = Button(d, "Next >");
    if (b == nullptr) b = Button(d, "Finish");
    if (b == nullptr) b = Button(d, "OK");
    if (b == nullptr) break;
    Click(b);
    QApplication::processEvents();
  }
}

QPoint CellCentre(pm::platform::ui::GridView* view, ROWCOL r, ROWCOL c) {
  const RECT rc = view->CellRect(r, c);
  return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

class ProgramRolesPageTest : public UserProgramTest {
 protected:
  ~ProgramRolesPageTest() override {
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }

  // The rich sample opened, a swim lane copy of its flow made from the
  // Diagram menu by keys; the copy's first box's activity.
  void MakeLanePage() {
    m_ = OpenSampleFile("roles.xv1", true);
    ASSERT_NE(m_, nullptr);
    int idef3 = -1;
    std::set<int> before;
    for (int i = 0; i < m_->dgrslots; ++i)
      if (DiagSlotInUse(m_->dgrs[i])) {
        before.insert(i);
        if (m_->dgrs[i].meth == kMethIdef3 && m_->dgrs[i].sub == 0) idef3 = i;
      }
    ASSERT_GE(idef3, 0);
    ASSERT_NE(ActivateDiagram(frame_, m_, idef3), nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { Finish(d); });
    QMenu* menu = OpenMenu("Diagram");
    ASSERT_NE(menu, nullptr);
    PressKey(menu, Qt::Key_S, "s");
    QApplication::processEvents();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    for (int i = 0; i < m_->dgrslots; ++i)
      if (DiagSlotInUse(m_->dgrs[i]) && !before.count(i)) lanes_ = i;
    ASSERT_GE(lanes_, 0);
    ASSERT_EQ(m_->dgrs[lanes_].meth, kMethSwimLane);
    actid_ = m_->dgrs[lanes_].page->dabs[0].actid;
    ASSERT_GT(Separator(), 0) << "the page has a role lane";
  }

  // The lowest separator's y: boxes of its role lie above it, boxes of no
  // role below it.
  int Separator() const {
    const sPage* p = m_->dgrs[lanes_].page;
    int y = -1;
    for (int k = 0; k < p->nhsegs; ++k)
      if (pm::arrows::IsSeparator(p->hsegs[k]) && pm::arrows::SeparatorNet(p, k) >= 0)
        y = p->hsegs[k].y;
    return y;
  }

  const sDab* Box() const {
    const sPage* p = m_->dgrs[lanes_].page;
    for (int b = 0; b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].actid == actid_) return &p->dabs[b];
    return nullptr;
  }

  // The box menu's "Roles..." on the lane page, the sheet's Roles page
  // driven by `drive` (the page's grid view and the sheet's dialog).
  void OnRolesPage(const std::function<void(pm::platform::ui::GridView&, QDialog&)>& drive) {
    CChildFrame* f = ActivateDiagram(frame_, m_, lanes_);
    ASSERT_NE(f, nullptr);
    const sDab* box = Box();
    ASSERT_NE(box, nullptr);
    int sheets = 0;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* sheet = dynamic_cast<CXVPropertySheet*>(CWnd::FromWidget(&q));
      auto* page = sheet ? dynamic_cast<CRoleAssignmentPropPage*>(sheet->GetActivePage()) : nullptr;
      if (page == nullptr || page->Grid().View() == nullptr) {
        ADD_FAILURE() << "another dialog: " << q.windowTitle().toStdString();
        return q.reject();
      }
      ++sheets;
      drive(*page->Grid().View(), q);
      if (q.isVisible()) q.reject();
    });
    ASSERT_TRUE(ChooseFromMenuAt(
        f, ViewPoint(f, (box->rect[0] + box->rect[2]) / 2, (box->rect[1] + box->rect[3]) / 2),
        NumberOf(pm::uiresources::kCmdActivityRoles)));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    QApplication::processEvents();
    EXPECT_EQ(sheets, 1);
  }

  // A click on the role cell, then on the drop-down's first role.
  static void ChooseFirstRoleByMouse(pm::platform::ui::GridView& grid) {
    const RECT rc = grid.CellRect(1, 1);
    // The cell's drop-down button at its right end.
    LeftClickAt(&grid, QPoint(rc.right - 6, (rc.top + rc.bottom) / 2));
    QListWidget* list = grid.DropDownList();
    if (list == nullptr) {
      // A first click that only makes the cell current: once more.
      LeftClickAt(&grid, QPoint(rc.right - 6, (rc.top + rc.bottom) / 2));
      list = grid.DropDownList();
    }
    ASSERT_NE(list, nullptr) << "the click opened the role list";
    ASSERT_GE(list->count(), 1);
    QWidget* port = list->viewport();
    LeftClickAt(port, list->visualItemRect(list->item(0)).center());
    QApplication::processEvents();
    EXPECT_EQ(grid.DropDownList(), nullptr) << "the choice closed the list";
  }

  sModel* m_ = nullptr;
  int lanes_ = -1;
  int actid_ = -1;
};

// Each way a user gives the role by mouse and each key that clears it:
// after each, the box's activity holds the role or none, and the box lies
// in the role's lane or below the lanes.
TEST_F(ProgramRolesPageTest, ARoleChosenByMouseIsKeptAndDeleteOrBackspaceClearsIt) {
  ASSERT_TRUE(started_);
  ASSERT_NO_FATAL_FAILURE(MakeLanePage());
  const int y = Separator();
  struct Give {
    const char* what;
    const char* button;  // pressed after the choice
  };
  struct Clear {
    const char* what;
    int key;
  };
  const Give gives[] = {{"chosen by mouse, then OK", "OK"},
                        {"chosen by mouse, then Apply", "Apply"}};
  const Clear clears[] = {{"Delete on the role cell", Qt::Key_Delete},
                          {"Backspace on the role cell", Qt::Key_Backspace}};
  for (const Give& give : gives)
    for (const Clear& clear : clears) {
      SCOPED_TRACE(std::string(give.what) + ", cleared by " + clear.what);
      OnRolesPage([&](pm::platform::ui::GridView& grid, QDialog& sheet) {
        ASSERT_NO_FATAL_FAILURE(ChooseFirstRoleByMouse(grid));
        QPushButton* b = Button(sheet, give.button);
        ASSERT_NE(b, nullptr) << give.button;
        Click(b);
        QApplication::processEvents();
        if (std::string(give.button) == "Apply") {
          // Applied: the activity holds the role while the sheet is open;
          // Cancel then closes it.
          EXPECT_EQ(m_->acts[actid_].nextra, 1) << "Apply kept the role chosen by mouse";
          if (QPushButton* cancel = Button(sheet, "Cancel")) Click(cancel);
        }
      });
      ASSERT_EQ(m_->acts[actid_].nextra, 1) << "the role chosen by mouse is kept";
      EXPECT_LE(Box()->rect[3], y) << "drawn in its role's lane";

      OnRolesPage([&](pm::platform::ui::GridView& grid, QDialog& sheet) {
        LeftClickAt(&grid, CellCentre(&grid, 1, 0));
        LeftClickAt(&grid, CellCentre(&grid, 1, 1));
        if (grid.DropDownList() != nullptr) PressKey(grid.DropDownList(), Qt::Key_Escape);
        PressKey(&grid, clear.key);
        QApplication::processEvents();
        sheet.grab().save(QString::fromStdString(ShotPath("roles_page_after_key.png")));
        QPushButton* ok = Button(sheet, "OK");
        ASSERT_NE(ok, nullptr);
        Click(ok);
        QApplication::processEvents();
      });
      EXPECT_EQ(m_->acts[actid_].nextra, 0) << "the key cleared the role";
      EXPECT_GE(Box()->rect[1], y) << "drawn below the lanes as a box with no role";
    }
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("roles_page_cleared.png")));
}

}  // namespace
}  // namespace pm::test
