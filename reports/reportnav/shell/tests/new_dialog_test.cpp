// The new-object dialog without a session: "Folder" and the servers'
// reports; a double-click on an entry ends with OK and that choice.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/shell/about_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/new_dialog.h"

namespace {

using namespace pm::reportnav;

TEST(NewDialogTest, WithoutSessionFolderAndServerReportsDoubleClickChooses) {
  pm::platform::JoinResourceChain(BrowserModule());
  int server = 0;
  SetNewReportServers([&] { return std::vector<NewReportServer>{{"Writer", &server}}; });
  Browser().session = KWBRSESSION{};
  CNewDlg dlg;
  std::vector<std::string> texts;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    for (const NewObjectEntry& e : dlg.Entries()) texts.push_back(e.text);
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(IDC_NEW_LIST)->GetWidget());
    ASSERT_NE(list, nullptr);
    dlg.GetWidget()->grab().save("/tmp/reportnav_new_dialog.png");
    const QRect r = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(texts, (std::vector<std::string>{"Folder", "Writer Report"}));
  EXPECT_EQ(dlg.ChosenKind(), kNewServerReport);
  EXPECT_EQ(dlg.ChosenServer(), &server);
  SetNewReportServers(nullptr);
  pm::platform::LeaveResourceChain(BrowserModule());
}

TEST(AboutDialogTest, OkClosesIt) {
  pm::platform::JoinResourceChain(BrowserModule());
  CAboutDlg dlg;
  std::string caption;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    caption = d.windowTitle().toStdString();
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(caption, "About the Data Browser");
  pm::platform::LeaveResourceChain(BrowserModule());
}

}  // namespace
