// The model browser as a user meets it in the test host: the "Open
// Model..." item of the host's menu, a click on a library, Down to the next
// model, a drag of the splitter bar, Locked and Open; the host lets the
// unit show itself, and the next use shows the layout the first one left.
// Runs offscreen and, with QT_QPA_PLATFORM=xcb, under a real X server.
#include <QAbstractScrollArea>
#include <QMouseEvent>

#include "repository/repodialogs/tests/modelbrowser_fixture.h"

namespace modelbrowser_test {
namespace {

constexpr UINT kOpenModel = repodialogs_test::kOpenModelCommand;

QWidget* Viewport(CWnd& w) {
  QWidget* widget = w.GetWidget();
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) return area->viewport();
  return widget;
}

void Drag(CDialog& d, POINT from, POINT to) {
  QWidget* w = d.GetWidget();
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(from.x, from.y));
  for (int step = 1; step <= 4; ++step) {
    const QPointF at(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::qWait(10);
  }
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(to.x, to.y));
}

int TreeWidth(CDialog& d) {
  RECT r{};
  d.GetDlgItem(CQNModelDialog::kTree)->GetWindowRect(&r);
  return r.right - r.left;
}

using UserPathTest = BrowserTest;

TEST_P(UserPathTest, OpenFromTheHostsMenuWithKeysClicksAndADragThenTheSavedLayout) {
  ASSERT_TRUE(AddRow(kEmpty, 40, "Second", 0));
  const DWORD alpha = SaveModel("Alpha");
  const DWORD beta = SaveModel("Beta");
  ASSERT_NE(alpha, 0u);
  int dragged = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    q.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
    auto* d = dynamic_cast<CQNModelDialog*>(CWnd::FromWidget(&q));
    ASSERT_NE(d, nullptr);
    Grab(d, "path_opened");
    // A click on the library.
    CTreeCtrl& tree = d->LibraryTree();
    HTREEITEM lib = Item(tree, "Lib");
    ASSERT_NE(lib, nullptr);
    RECT item{};
    ASSERT_TRUE(tree.GetItemRect(lib, &item, TRUE));
    QTest::mouseClick(Viewport(tree), Qt::LeftButton, Qt::NoModifier,
                      QPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2));
    ASSERT_EQ(Lines(d->ModelList()), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(d->GetDlgItemText(CQNModelDialog::kName), "Alpha");
    // Down to the next model.
    QWidget* models = d->ModelList().GetWidget();
    models->setFocus();
    QTest::keyClick(models, Qt::Key_Down);
    EXPECT_EQ(d->GetDlgItemText(CQNModelDialog::kName), "Beta");
    // The splitter bar between the tree and the lists, 40 pixels right.
    const int before = TreeWidth(*d);
    const RECT bar = d->VerticalBar();
    const POINT grab{bar.left + 2, (bar.top + bar.bottom) / 2};
    Drag(*d, grab, POINT{grab.x + 40, grab.y});
    dragged = TreeWidth(*d);
    EXPECT_EQ(dragged, before + 40);
    Grab(d, "path_dragged");
    // Locked, then Open.
    QTest::mouseClick(d->GetDlgItem(CQNModelDialog::kLocked)->GetWidget(), Qt::LeftButton,
                      Qt::NoModifier, QPoint(4, 4));
    EXPECT_TRUE(Checked(*d, CQNModelDialog::kLocked));
    Grab(d, "path_locked");
    Click(*d, IDOK);
  });
  app_->MainWindow()->SendMessage(WM_COMMAND, kOpenModel, 0);
  EXPECT_EQ(app_->lastOpenResult, IDOK);
  ASSERT_EQ(app_->openedUnits.size(), 1u) << LastLogged();
  CQNPersistenceUnit* shown = app_->openedUnits[0];
  opened_.push_back(shown);
  EXPECT_EQ(shown->GetObjectA()->GetId(), beta);
  auto* frame = dynamic_cast<repodialogs_test::HostFrame*>(app_->MainWindow());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Locks(beta), (std::vector<std::string>{Mine("U"), Mine("E")}));

  // The next use: the tree as wide as it was left.
  int reopened = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    q.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
    auto* d = dynamic_cast<CQNModelDialog*>(CWnd::FromWidget(&q));
    ASSERT_NE(d, nullptr);
    reopened = TreeWidth(*d);
    Grab(d, "path_reopened");
    Click(*d, IDCANCEL);
  });
  app_->MainWindow()->SendMessage(WM_COMMAND, kOpenModel, 0);
  EXPECT_EQ(app_->lastOpenResult, IDCANCEL);
  EXPECT_EQ(app_->openedUnits.size(), 1u);
  EXPECT_EQ(reopened, dragged);
}

INSTANTIATE_TEST_SUITE_P(Backends, UserPathTest, ::testing::Values(Backend::kSQLite),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace modelbrowser_test
