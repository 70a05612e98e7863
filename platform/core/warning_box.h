#pragma once
// The boxes most messages of the program give: the class library's message
// box with OK and the exclamation icon (a warning), the information icon, or
// the stop icon.
#include <string>

#include "platform/core/services.h"

namespace pm::platform {

inline void WarningBox(const char* text) { AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }
inline void WarningBox(const std::string& text) { WarningBox(text.c_str()); }
inline void InformationBox(const char* text) { AfxMessageBox(text, MB_OK | MB_ICONINFORMATION); }
inline void InformationBox(const std::string& text) { InformationBox(text.c_str()); }
inline void StopBox(const char* text) { AfxMessageBox(text, MB_OK | MB_ICONSTOP); }
inline void StopBox(const std::string& text) { StopBox(text.c_str()); }

}  // namespace pm::platform
