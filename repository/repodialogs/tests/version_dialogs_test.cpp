// The label-version dialog over a tree's catalogue (the proposal past the
// names in use, 20725 for a name in use, an empty name), the debug options
// (SQL logging without a connection, the switches reaching the layer's
// debug-dump controller, Cancel changing nothing) and the splash's picture,
// time and drawing hook.
#include <QPainter>
#include <QTest>

#include "repository/repocore/debug_dump.h"
#include "repository/repodialogs/qn_catalog.h"
#include "repository/repodialogs/tests/dialogbase_fixture.h"
#include "repository/repodialogs/version_dialogs.h"
#include "uikits/uicontrols/kw_tree.h"

namespace dialogbase_test {
namespace {

// Gives each test an application of its own and a way to drive a modal dialog from inside its own
// loop. The application is created after the base fixture is up and destroyed before it goes down.
// The debug switches are not part of the application object, so they are reset separately, or one
// test's settings would reach the next.
class VersionDialogsTest : public DialogBaseTest {
 protected:
  void SetUp() override {
    DialogBaseTest::SetUp();
    app_ = std::make_unique<TestApp>();
  }
  void TearDown() override {
    app_.reset();
    pm::repocore::ResetDebugDump();
    DialogBaseTest::TearDown();
  }
  template <typename D>
  INT_PTR Run(D& dialog, const std::function<void(D&)>& drive) {
    // DoModal blocks until the dialog ends, so the driver has to be installed first. It works on
    // the typed dialog captured here and uses the QDialog only to see whether it is still open; if
    // the steps left it open, it is cancelled so that DoModal returns.
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      drive(dialog);
      if (q.isVisible()) dialog.EndDialog(IDCANCEL);
    });
    return dialog.DoModal();
  }
  static void Click(CDialog& d, int id) {
    QTest::mouseClick(d.GetDlgItem(id)->GetWidget(), Qt::LeftButton);
  }
  // Selects and deletes the old text before typing, using key events so that the dialog reacts as
  // it would to a user. An empty text just clears the field.
  static void Type(CDialog& d, int id, const char* text) {
    QWidget* w = d.GetDlgItem(id)->GetWidget();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, text);
  }
  std::unique_ptr<TestApp> app_;
};

TEST_F(VersionDialogsTest, LabelVersionProposesTheNextFreeNameAndRefusesOneInUse) {
  CKWTree tree;
  tree.Add(0, "Lib", 1);
  tree.Add(1, "Orders", 2);
  tree.Add(2, "MS1: Orders", 3);
  tree.Add(2, "MS2: Orders", 4);
  tree.OpenAll();
  tree.Update();
  QNRCatalog catalogue(&tree);
  // Answers the one message box expected, the refusal of the name in use.
  box->Answer(IDOK);
  QNUILabelVersionDlg dialog(nullptr, &catalogue, 1);
  std::string proposed;
  // Both start at the value that fails the checks below, so a driver that never ran cannot pass.
  bool stayed = false, emptyDisables = false;
  const INT_PTR rc = Run<QNUILabelVersionDlg>(dialog, [&](QNUILabelVersionDlg& d) {
    proposed = d.GetDlgItem(QNUILabelVersionDlg::kName)->GetWindowText();
    Type(d, QNUILabelVersionDlg::kName, "");
    emptyDisables = !d.GetDlgItem(IDOK)->GetWidget()->isEnabled();
    Type(d, QNUILabelVersionDlg::kName, "MS2: Orders");
    Click(d, IDOK);
    // Read straight after the refused OK, because the final OK closes the dialog.
    stayed = d.GetWidget()->isVisible();
    Type(d, QNUILabelVersionDlg::kName, "Release 1");
    Type(d, QNUILabelVersionDlg::kDescription, "first release");
    Click(d, IDOK);
  });
  // MS1 and MS2 are taken for Orders, so the proposal is number 3.
  EXPECT_EQ(proposed, "MS3: Orders");
  EXPECT_TRUE(emptyDisables);
  EXPECT_TRUE(stayed) << "a name in use keeps the dialog open";
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text,
            "A version with that name currently exists.  Please enter a unique name.");
  EXPECT_EQ(rc, IDOK);
  EXPECT_EQ(dialog.m_strVersionName, "Release 1");
  EXPECT_EQ(dialog.m_strDescription, "first release");
  // Numbers are counted per name: Lib has no marked version, so it starts at 1 although Orders has
  // two.
  EXPECT_EQ(QNUILabelVersionDlg::ProposedName(&catalogue, "Lib"), "MS1: Lib");
}

TEST_F(VersionDialogsTest, DebugOptionsReachTheControllerAndSqlLoggingNeedsAConnection) {
  QNODebugDumpControllerI* controller = DebugDumpController();
  ASSERT_NE(controller, nullptr);
  // Set before the dialog is created, so that its box has a set switch to show. The click on it
  // further down then turns switch 2 from 1 to 0.
  controller->SetSwitch(2, 1);
  box->Answer(IDOK);
  QNUIDebugOptionsDlg dialog;
  // Starts true, so the check for false proves that the driver read the box.
  bool metadataStarted = false, sqlAfter = true;
  const INT_PTR rc = Run<QNUIDebugOptionsDlg>(dialog, [&](QNUIDebugOptionsDlg& d) {
    metadataStarted = d.IsDlgButtonChecked(QNUIDebugOptionsDlg::kMetadata) != 0;
    Click(d, QNUIDebugOptionsDlg::kSqlLogging);
    sqlAfter = d.IsDlgButtonChecked(QNUIDebugOptionsDlg::kSqlLogging) != 0;
    Click(d, QNUIDebugOptionsDlg::kMetadata);
    Click(d, QNUIDebugOptionsDlg::kTransit);
    Click(d, QNUIDebugOptionsDlg::kManyToMany);
    Click(d, IDOK);
  });
  EXPECT_EQ(rc, IDOK);
  EXPECT_TRUE(metadataStarted) << "a set switch starts checked";
  EXPECT_FALSE(sqlAfter) << "no connection: the box stays unchecked";
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "No Quillon connection");
  EXPECT_EQ(controller->GetSwitch(2), 0);
  EXPECT_EQ(controller->GetSwitch(3), 1);
  EXPECT_EQ(controller->GetSwitch(6), 0) << "on at start, clicked off";
  EXPECT_EQ(controller->GetSwitch(5), 1) << "on at start, left alone";

  // Cancel leaves every switch as it was.
  QNUIDebugOptionsDlg cancelled;
  // Switch 3 is 1 from the first dialog, so this click would bring it to 0 if Cancel stored
  // anything.
  Run<QNUIDebugOptionsDlg>(cancelled, [&](QNUIDebugOptionsDlg& d) {
    Click(d, QNUIDebugOptionsDlg::kTransit);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(controller->GetSwitch(3), 1);
}

// A splash that marks its picture after the bitmap.
class MarkingSplash : public QNUISplash {
 public:
  MarkingSplash() : QNUISplash(false, 1) {}

 protected:
  void OnDrawAfterBitmap(QPainter& painter, const QRect& area) override {
    // Fills pixels 0 to 3 in both directions, so the test finds red at (1, 1) and the untouched
    // bitmap at (120, 30).
    painter.fillRect(QRect(area.topLeft(), QSize(4, 4)), Qt::red);
  }
};

TEST_F(VersionDialogsTest, SplashShowsItsPictureAndRunsTheHookOverIt) {
  EXPECT_EQ(QNUISplash::BitmapOf(true, 1), 30170u);
  EXPECT_EQ(QNUISplash::BitmapOf(false, 1), 30178u);
  EXPECT_EQ(QNUISplash::BitmapOf(false, 0), 30172u);
  EXPECT_EQ(QNUISplash::kShowTime, 2500u);
  MarkingSplash splash;
  ASSERT_TRUE(splash.IsShown());
  QWidget* w = splash.GetWidget();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->size(), QSize(240, 120));
  // Grabbing renders the widget at once, so the hook has run by the next line without waiting for
  // a paint event.
  const QImage shot = w->grab().toImage();
  EXPECT_GT(splash.HookRuns(), 0);
  EXPECT_EQ(shot.pixelColor(1, 1), QColor(Qt::red)) << "the hook draws over the bitmap";
  EXPECT_EQ(shot.pixelColor(120, 30), QColor(0, 96, 64)) << "the bitmap of the second kind";
  // A copy to look at by eye; the result of saving is not checked, so an unwritable directory does
  // not fail the test.
  shot.save("/tmp/repodialogs_splash.png");
  splash.Hide();
}

}  // namespace
}  // namespace dialogbase_test
