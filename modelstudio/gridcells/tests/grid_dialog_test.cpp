// A grid core in a dialog: the grid window takes the place of the dialog's
// custom control and the user edits a UDP cell there with real keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>
#include <filesystem>

#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_grid.h"

namespace {

using pm::test::GridcellsTest;

// Both ids must exist in the gridcells_test resources: with a control id the template lacks, there
// is no window to subclass and attached stays FALSE.
constexpr UINT kTemplate = 30401;
constexpr int kGridControl = 55602;

class UdpDialog : public CDialog {
 public:
  explicit UdpDialog(CGXGridCore& grid) : CDialog(kTemplate), gridWnd(grid) {}
  BOOL OnInitDialog() override {
    // The control's window exists only once the dialog has been created, so it is subclassed here
    // and not in the constructor. The result is kept for the test to check after DoModal.
    attached = gridWnd.SubclassDlgItem(kGridControl, this);
    return CDialog::OnInitDialog();
  }
  CGXGridWnd gridWnd;
  BOOL attached = FALSE;
};

class GridDialogTest : public GridcellsTest {
 protected:
  void SetUp() override {
    ASSERT_NE(pm::platform::FindModule("gridcells_test"), nullptr);
    pm::platform::ui::InstallQtGdi();
  }
  void TearDown() override { pm::platform::ui::ResetCommonDialogs(); }
  pm::platform::ScopedResourceHandle resources{pm::platform::FindModule("gridcells_test")};
};

// Sends a key press without a release. Printable characters come as text with key 0, while Tab and
// Return come as a key code without text.
void Key(QWidget* w, int key, const QString& text = {}) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &e);
}

// Presses the left button at the middle of the cell: a cell from x 170 to 320 is hit at 245. The
// view must already be laid out, as the point comes from its cell rectangle.
void Click(pm::platform::ui::GridView* view, ROWCOL r, ROWCOL c) {
  const RECT rc = view->CellRect(r, c);
  const QPointF p((rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, p, view->mapToGlobal(p), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &press);
}

TEST_F(GridDialogTest, GridTakesTheCustomControlsPlaceAndEditsAValue) {
  Def(XVUdpDataType::kText, "Owner");
  Def(XVUdpDataType::kInteger, "Count");
  XVActivityUdpIter it{XVModel(m), act};
  CXVBaseGridCore grid(nullptr);
  grid.Initialize();
  grid.RegisterControl(14314, std::make_unique<CGXEditControl>(&grid, 14314));
  grid.RegisterControl(14195, std::make_unique<CGXEditControl>(&grid, 14195));
  grid.SetColCount(2);
  grid.SetColWidth(0, 0, 20);
  grid.SetColWidth(1, 2, 150);
  grid.SetValueRange(0, 1, "UDP");
  grid.SetValueRange(0, 2, "Value");
  ROWCOL row = 0;
  while (it.Next()) {
    // The row is raised before the insert, so the first UDP lands in row 1, below the headings in
    // row 0.
    grid.InsertRows(++row, 1);
    std::string name;
    it.GetName(name);
    CGXStyle label;
    label.SetValue(name).SetReadOnly(TRUE);
    grid.SetStyleRowCol(row, 1, label);
    // DisplayValue is passed no cell, so the two target members have to be set before each call.
    grid.m_nTargetRow = row;
    grid.m_nTargetCol = 2;
    it.DisplayValue(&grid, nullptr, TRUE);
  }
  UdpDialog dlg(grid);
  bool shown = false;
  // The driver runs inside DoModal, when the grid view exists. It captures the locals by
  // reference, so they must outlive that call.
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    pm::platform::ui::GridView* view = dlg.gridWnd.View();
    ASSERT_NE(view, nullptr);
    shown = view->isVisible();
    Click(view, 1, 2);
    for (char c : std::string("Lee")) Key(view, 0, QString(QChar(c)));
    Key(view, Qt::Key_Tab);
    Click(view, 2, 2);
    Key(view, 0, "7");
    Key(view, Qt::Key_Return);
    QImage shot = dlg.Dialog()->grab().toImage();
    const std::string path =
        (std::filesystem::path(pm::test::TempDir()) / "udp_grid_dialog.png").string();
    shot.save(QString::fromStdString(path));
    // PM_KEEP_SHOTS names a directory for a second copy of the picture. It has to exist, as
    // QImage::save creates none.
    if (const char* keep = std::getenv("PM_KEEP_SHOTS"))
      shot.save(QString(keep) + "/udp_grid_dialog.png");
    dlg.EndDialog(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.attached);
  EXPECT_TRUE(shown);
  // The dialog's accept stores the rows back into the activity.
  it.Reset();
  // The iterator walks the UDPs in the same order as when the rows were filled, so counting from 1
  // again pairs each UDP with its own row.
  row = 0;
  while (it.Next()) {
    grid.m_nTargetRow = ++row;
    grid.m_nTargetCol = 2;
    it.StoreFromDisplay(&grid, {});
  }
  const sActiv& a = m->acts[act];
  // A fatal check, because the next lines index entries 0 and 1. The typed "7" must arrive as the
  // integer 7, not as text.
  ASSERT_EQ(a.nudis, 2);
  EXPECT_STREQ(a.udis[0].val.text, "Lee");
  EXPECT_EQ(a.udis[1].val.ival, 7);
}

}  // namespace
