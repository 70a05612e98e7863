#pragma once
// What the page tests share: typing into a control, a sheet's or a page's
// controls by id, running a sheet under a dialog driver and grabbing a
// dialog to a PNG (into PM_SCREENSHOT_DIR when set).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <cstdlib>
#include <functional>
#include <string>

#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/qt/qt_commondlg.h"

namespace pm::test {

inline void TypeInto(CWnd& control, const std::string& keys) {
  QWidget* w = control.GetWidget();
  for (char c : keys) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(w, &press);
  }
}

inline CButton& ButtonOf(CWnd& window, int id) {
  return *static_cast<CButton*>(window.GetDlgItem(id));
}
inline CEdit& EditOf(CWnd& window, int id) { return *static_cast<CEdit*>(window.GetDlgItem(id)); }
// What a control shows (a static's label, an edit's text).
inline std::string ShownText(CWnd& window, int id) {
  return static_cast<CControlWnd*>(window.GetDlgItem(id))->GetText();
}

// Replaces the whole text of an edit by typing.
inline void Retype(CWnd& page, int id, const std::string& text) {
  EditOf(page, id).SetSel(0, -1);
  EditOf(page, id).ReplaceSel("");
  TypeInto(*page.GetDlgItem(id), text);
}
inline bool Visible(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowVisible() != FALSE; }
inline bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

inline void GrabToPng(QDialog& d, const char* file) {
  const QImage image = d.grab().toImage();
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + file;
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

inline int RunSheet(CXVPropertySheet& sheet, UINT start, std::function<void(QDialog&)> driver) {
  pm::platform::ui::SetDialogDriver(std::move(driver));
  return sheet.RunModal(start);
}

}  // namespace pm::test

#include "modelstudio/proppages/tests/fake_wrappers.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/qt/qt_app.h"

namespace pm::test {

// A page test: the program's resources, a scripted message box, an empty
// call log, and no dialog driver left behind.
class PageTest : public ShellModelTest {
 protected:
  PageTest() : resources_(GetRC_Handle()) { CallLog().clear(); }
  void TearDown() override { pm::platform::ui::ResetCommonDialogs(); }
  // The log of the setters, and emptied.
  std::vector<std::string> TakeLog() { return std::exchange(CallLog(), {}); }

  CWinApp app_{"Page Test"};
  pm::platform::ScopedResourceHandle resources_;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
};

}  // namespace pm::test
