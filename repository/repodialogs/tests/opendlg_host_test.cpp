// The open dialogs from the test host's menu: a click on a library, keys in
// the model list, Locked and OK; the host loads what the dialog chose, with
// the subject areas picked by Ctrl+clicks; the select dialog's path reaches
// the host.
#include <QListWidget>

#include "repository/repodialogs/open_dialogs.h"
#include "repository/repodialogs/tests/modelbrowser_fixture.h"

namespace modelbrowser_test {
namespace {

// Sends the host's three menu commands and judges each dialog by what the host records afterwards:
// lastOpenResult, the LoadDiagram entry in app_->calls, or lastSelectedPath. SetUp first completes
// the repository's in-memory tables with rows the dialogs need. Each round then keeps one order:
// register a driver, clear the old record, send the command, check the new record. The driver
// works on the modal dialog while SendMessage is still waiting, so its click on OK is what lets
// the command return.
class OpenHostTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before repo is used.
    if (repo == nullptr || HasFatalFailure()) return;
    // The layer's built-in "Library Trees" (a catalogue row without text)
    // and the subject-area class, which the client's class table lacks.
    const HRTM queries = repo->Queries();
    const HRTMROW q = rtm_row_add(queries);
    rtm_row_set(queries, q, 0, RtmValue::Text("Library Trees"));
    rtm_set_null(queries, q, 1);
    const HRTM classes = repo->Classes();
    const HRTMROW sa = rtm_row_add(classes);
    const std::pair<const char*, RtmValue> cells[] = {
        {"ClassId", RtmValue::Number(kSubmodelClass)},
        {"ClassName", RtmValue::Text("038 Subject Area")},
        {"ContainerClassId", RtmValue::Number(60)},
        {"IsContainer", RtmValue::Number(1)},
        {"ClassLabel", RtmValue::Text("Subject Area")},
        {"IsPersistenceUnit", RtmValue::Number(0)}};
    // Cells are placed by column name, so their order in the array need not match the table.
    for (const auto& [column, value] : cells)
      rtm_row_set(classes, sa, rtm_col_index(classes, column), value);
    // Runs last, when both tables hold their new rows, so that the lookups are built with them.
    repo->BuildLookups();
  }
  // Clicks the middle of a line. The item rectangle is in viewport coordinates, so the event goes
  // to the viewport and not to the list widget. A failed ASSERT leaves only this helper; the
  // calling driver goes on.
  static void ClickLine(CWnd* list, int line, Qt::KeyboardModifiers mods = {}) {
    auto* w = qobject_cast<QListWidget*>(list->GetWidget());
    ASSERT_NE(w, nullptr);
    ASSERT_LT(line, w->count());
    QTest::mouseClick(w->viewport(), Qt::LeftButton, mods,
                      w->visualItemRect(w->item(line)).center());
  }
};

TEST_P(OpenHostTest, TheThreeOpenDialogsFromTheHostsMenu) {
  ASSERT_TRUE(AddRow(8100, 60, "Alpha", kLibrary));
  ASSERT_TRUE(AddRow(8101, 60, "Beta", kLibrary));
  ASSERT_TRUE(AddRow(8500, kSubmodelClass, "SA one", 8100));
  ASSERT_TRUE(AddRow(8501, kSubmodelClass, "SA two", 8100));
  ASSERT_TRUE(AddRow(kEmpty, 40, "Second", 0));
  app_->m_nDefaultAccessMode = 1;

  // One model: the library clicked, Down twice to Beta, Locked, OK.
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    q.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
    auto* d = dynamic_cast<CQNOpenDlg*>(CWnd::FromWidget(&q));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(q.windowTitle().toStdString().rfind("Open Quillon ", 0), 0u);
    ClickLine(d->GetDlgItem(CQNOpenDlg::kLibraries), 0);
    QWidget* models = d->GetDlgItem(CQNOpenDlg::kDiagrams)->GetWidget();
    models->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(models, Qt::Key_Down);
    std::string name;
    d->GetDiagramList()->DLMGetText(d->GetDiagramList()->DLMGetCurSel(), name);
    EXPECT_EQ(name, "Beta");
    QTest::mouseClick(d->GetDlgItem(CQNOpenDlg::kLock)->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(4, 4));
    Grab(d, "opendlg_host_single");
    QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  // Drops earlier calls, so that the count of one below belongs to this command alone.
  app_->Forget();
  app_->MainWindow()->SendMessage(WM_COMMAND, repodialogs_test::kOpenDialogCommand, 0);
  EXPECT_EQ(app_->lastOpenResult, IDOK);
  ASSERT_EQ(app_->Count("LoadDiagram("), 1);
  for (const std::string& c : app_->calls)
    if (c.rfind("LoadDiagram(", 0) == 0) {
      // rfind with position 0 tests for a prefix: 8101 is Beta, and the empty brackets mean no
      // subject areas.
      EXPECT_EQ(c.rfind("LoadDiagram(8101,[],0,7,2,", 0), 0u) << c;
    }

  // Subject areas: a click on the first, Ctrl+click on the second, OK.
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    q.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
    auto* d = dynamic_cast<CQNOpenDlg*>(CWnd::FromWidget(&q));
    ASSERT_NE(d, nullptr);
    ClickLine(d->GetDlgItem(CQNOpenDlg::kLibraries), 0);
    ClickLine(d->GetDlgItem(CQNOpenDlg::kDiagrams), 1);
    // With Ctrl the second line joins the selection; a plain click would replace the first.
    ClickLine(d->GetDlgItem(CQNOpenDlg::kDiagrams), 2, Qt::ControlModifier);
    Grab(d, "opendlg_host_multi");
    QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  app_->Forget();
  app_->MainWindow()->SendMessage(WM_COMMAND, repodialogs_test::kOpenMultiCommand, 0);
  EXPECT_EQ(app_->lastOpenResult, IDOK);
  for (const std::string& c : app_->calls)
    if (c.rfind("LoadDiagram(", 0) == 0) {
      // Only subject area lines were clicked, yet the load names their model, 8100, with both ids
      // in list order.
      EXPECT_EQ(c.rfind("LoadDiagram(8100,[8500 8501],2,7,1,", 0), 0u) << c;
    }
  // The loop above passes when no call matches, so the count is what proves that a load took
  // place.
  EXPECT_EQ(app_->Count("LoadDiagram("), 1);

  // Select: a double click on Alpha answers its path.
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    q.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
    auto* d = dynamic_cast<CQNOpenDlg*>(CWnd::FromWidget(&q));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(q.windowTitle().toStdString().rfind("Select Quillon ", 0), 0u);
    ClickLine(d->GetDlgItem(CQNOpenDlg::kLibraries), 0);
    EXPECT_EQ(d->GetDlgItem(CQNOpenDlg::kLock), nullptr);
    Grab(d, "opendlg_host_select");
    // No line of the model list is clicked before OK: choosing the library already makes its first
    // model current.
    QTest::mouseClick(d->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  // Emptied first, since a path left from an earlier command could satisfy the search below.
  app_->lastSelectedPath.clear();
  app_->MainWindow()->SendMessage(WM_COMMAND, repodialogs_test::kSelectModelCommand, 0);
  EXPECT_EQ(app_->lastOpenResult, IDOK);
  EXPECT_NE(app_->lastSelectedPath.find("/Lib/Alpha?"), std::string::npos)
      << app_->lastSelectedPath;
}

INSTANTIATE_TEST_SUITE_P(Backends, OpenHostTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace modelbrowser_test
