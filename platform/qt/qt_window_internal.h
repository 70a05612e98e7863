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
// Qt text to 1252; false when 1252 cannot hold every character (the text
// then shows '?' for each one it lacks).
inline bool FromQStringHeld(const QString& text, std::string* out) {
  bool lossy = false;
  *out = pm::cp1252::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                   static_cast<std::size_t>(text.size())),
                               &lossy);
  return !lossy;
}
// The refusal of a file name that 1252 cannot hold, naming it (UTF-8) as
// written; the user is told with MB_OK | MB_ICONEXCLAMATION.
void RefuseUnheldName(const std::string& name);
// A menu text: '&' access keys stay as they are in Qt; the text after a tab
// is the shortcut column, shown by Qt from the action's shortcut text.
QString MenuText(const std::string& text);
// The virtual-key code of a Qt key, 0 when there is none.
WORD VirtualKeyFromQt(int key);

}  // namespace pm::platform::ui
