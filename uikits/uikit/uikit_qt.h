#pragma once
// Texts between the code page 1252 bytes the classes keep and Qt.
#include <QString>
#include <string>

#include "platform/core/codepage.h"

namespace pm::uikit {

inline QString ToQString(const std::string& text) {
  return QString::fromStdString(pm::cp1252::ToUtf8(text));
}
inline std::string FromQString(const QString& text) {
  return pm::cp1252::FromUtf8(text.toStdString());
}

}  // namespace pm::uikit
