#pragma once
// Helpers shared by the window layer's sources.
#include <QString>
#include <string>

#include "platform/core/codepage.h"

namespace pm::platform::ui {

// 1252 bytes <-> Qt text.
inline QString ToQString(const std::string& text) {
  return QString::fromStdString(pm::cp1252::ToUtf8(text));
}
inline std::string FromQString(const QString& text) {
  return pm::cp1252::FromUtf8(text.toStdString());
}
// A menu text: '&' access keys stay as they are in Qt; the text after a tab
// is the shortcut column, shown by Qt from the action's shortcut text.
QString MenuText(const std::string& text);
// The virtual-key code of a Qt key, 0 when there is none.
WORD VirtualKeyFromQt(int key);

}  // namespace pm::platform::ui
