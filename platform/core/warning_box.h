#pragma once
// The warning most messages of the program give: the class library's
// message box with OK and the exclamation icon.
#include <string>

#include "platform/core/services.h"

namespace pm::platform {

inline void WarningBox(const char* text) { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }
inline void WarningBox(const std::string& text) { WarningBox(text.c_str()); }

}  // namespace pm::platform
