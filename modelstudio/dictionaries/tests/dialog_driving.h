#pragma once
// Driving a dialog offscreen as a user does: its controls by id, their
// texts, clicks and key events, and a grab of the dialog to a PNG (into
// PM_SCREENSHOT_DIR when set).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"

namespace pm::test::dialogs {

inline CWnd& ItemOf(QDialog& d, int id) {
  CWnd* dialog = CWnd::FromOwnWidget(&d);
  CWnd* item = dialog != nullptr ? dialog->GetDlgItem(id) : nullptr;
  if (item == nullptr) throw std::runtime_error("no control " + std::to_string(id));
  return *item;
}

inline std::string TextOf(QDialog& d, int id) {
  char buffer[512] = {};
  GetDlgItemText(CWnd::FromOwnWidget(&d)->GetSafeHwnd(), id, buffer, sizeof buffer);
  return buffer;
}

inline void Click(QDialog& d, int id) { static_cast<CButton&>(ItemOf(d, id)).Click(); }

inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

inline void Picture(QDialog& d, const char* name) {
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  EXPECT_TRUE(d.grab().save(QString::fromStdString((folder / name).string())));
}

}  // namespace pm::test::dialogs
