// The folder list window: rows drawn as an outline, opened and closed by a
// click on the button, selected by a click on the label; grabbed to PNGs.
#include <QListWidget>

#include "reports/reportnav/controls/tests/controls_fixture.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"
#include "reports/reportnav/folders/folder_tree.h"

namespace folders_test {
namespace {

class FolderTreeTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    Repo().queryList = QueryTable({{"Costs", "Other"},
                                   {"Sales by Month", "Other"},
                                   {"Customers", "Monthly"},
                                   {"Orders", "Monthly"}});
    ASSERT_EQ(Open(), 1);
    ASSERT_TRUE(parent_.Attach(new QWidget));
    parent_.GetWidget()->resize(260, 300);
    parent_.GetWidget()->show();
    ASSERT_TRUE(tree_.Create("", WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_EXTENDEDSEL,
                             RECT{0, 0, 260, 300}, &parent_, 101));
    tree_.ComputeMetrics();
    SetShownFolderTree(&tree_);
    Folders().display->ShowChildren(-1, false);
    tree_.SyncRows();
    viewport_ = qobject_cast<QListWidget*>(tree_.GetWidget())->viewport();
    controls_test::Pump();
  }
  void TearDown() override {
    SetShownFolderTree(nullptr);
    FolderTest::TearDown();
  }
  QPoint RowPoint(int row, int x) const {
    return QPoint(x, row * tree_.Metrics().rowHeight + tree_.Metrics().rowHeight / 2);
  }
  controls_test::RecordingParent parent_;
  CFolderTree tree_;
  QWidget* viewport_ = nullptr;
};

TEST_F(FolderTreeTest, AClickOnTheButtonOpensAndClosesAndOneOnTheLabelSelects) {
  const int rows = tree_.GetCount();
  ASSERT_EQ(rows, static_cast<int>(Rows().rows.size()));
  CBrowseNode* general = Folders().general;
  const int row = Rows().FindRow(general);
  ASSERT_EQ(row, 0);
  viewport_->repaint();
  controls_test::Pump();
  ASSERT_GE(general->buttonX, 0) << "the row was drawn";
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, RowPoint(row, general->buttonX + 4));
  controls_test::Pump();
  EXPECT_TRUE(general->IsOpen());
  EXPECT_GT(tree_.GetCount(), rows);
  CBrowseNode* other = At("General/Other");
  const int otherRow = Rows().FindRow(other);
  ASSERT_GT(otherRow, 0);
  viewport_->repaint();
  controls_test::Pump();
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, RowPoint(otherRow, other->buttonX + 4));
  controls_test::Pump();
  EXPECT_TRUE(other->IsOpen());
  viewport_->repaint();
  controls_test::Pump();
  const int costsRow = Rows().FindRow(At("General/Other/Costs"));
  ASSERT_GT(costsRow, 0);
  QTest::mouseClick(viewport_, Qt::LeftButton, {},
                    RowPoint(costsRow, At("General/Other/Costs")->labelX + 6));
  controls_test::Pump();
  EXPECT_TRUE(Rows().IsSelected(At("General/Other/Costs")));
  viewport_->repaint();
  controls_test::Pump();
  controls_test::SaveGrab(parent_.GetWidget(), "folder_tree_open");

  // Closing takes exactly the rows of the descendants.
  const int before = tree_.GetCount();
  const int children = other->ChildCount();
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, RowPoint(otherRow, other->buttonX + 4));
  controls_test::Pump();
  EXPECT_FALSE(other->IsOpen());
  EXPECT_EQ(tree_.GetCount(), before - children);
  viewport_->repaint();
  controls_test::Pump();
  controls_test::SaveGrab(parent_.GetWidget(), "folder_tree_closed");
}

}  // namespace
}  // namespace folders_test
