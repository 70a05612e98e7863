#pragma once
// What the page and dialog tests of the special diagram kinds share: a
// picture of a dialog for looking at, and the texts of a list's rows.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

namespace pm::test {

// Saves the dialog as a PNG in PM_SCREENSHOT_DIR (else the test folder).
inline void GrabDialog(QDialog& d, const char* file) {
  const QImage image = d.grab().toImage();
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + file;
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

// The rows of a list box (GetText) or drop-down list (GetLBText), in order.
template <class List>
std::vector<std::string> Rows(const List& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string text;
    if constexpr (requires { list.GetLBText(i, text); }) {
      list.GetLBText(i, text);
    } else {
      list.GetText(i, text);
    }
    rows.push_back(text);
  }
  return rows;
}

}  // namespace pm::test
