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
  struct Writer final : NoReportServers {
    explicit Writer(int* s) : server(s) {}
    std::vector<NewReportServer> newReportServers() override { return {{"Writer", server}}; }
    int* server;
  } writer(&server);
  ReportServersHost* savedServers = SetReportServersHost(&writer);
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
  SetReportServersHost(savedServers);
  pm::platform::LeaveResourceChain(BrowserModule());
}

// The picture takes the bitmap's size around its old centre: the left and
// top edges move by half the difference, truncated towards zero.
TEST(PictureTest, ResizeKeepsTheCentre) {
  struct Case {
    RECT now;
    SIZE size;
    RECT want;
  };
  const Case cases[] = {
      {{10, 10, 30, 30}, {32, 32}, {4, 4, 36, 36}},    // grows by 12
      {{10, 10, 30, 30}, {17, 25}, {11, 8, 28, 33}},   // -3 and +5: odd halves
      {{10, 10, 30, 30}, {20, 20}, {10, 10, 30, 30}},  // same size
      {{0, 0, 40, 10}, {1, 1}, {19, 4, 20, 5}},        // shrinks
  };
  for (const Case& c : cases) {
    const RECT r = PictureRectAround(c.now, c.size);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
}

TEST(AboutDialogTest, OkClosesIt) {
  pm::platform::JoinResourceChain(BrowserModule());
  CAboutDlg dlg;
  std::string caption;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    caption = d.windowTitle().toStdString();
    // The picture control took bitmap 6118's size (32 by 32).
    ASSERT_NE(dlg.Picture().GetBitmap(), nullptr);
    RECT r{};
    dlg.GetDlgItem(6062)->GetClientRect(&r);
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_EQ(r.bottom - r.top, 32);
    d.grab().save("/tmp/reportnav_about_dialog.png");
    EXPECT_FALSE(CPicture().SetBitmap(1));  // no such bitmap
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(caption, "About the Data Browser");
  pm::platform::LeaveResourceChain(BrowserModule());
}

}  // namespace
