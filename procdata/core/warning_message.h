#pragma once
// A message of the resource library's string table shown as a warning:
// OK and the exclamation icon.
#include "platform/core/warning_box.h"
#include "procdata/core/message_strings.h"

inline void WarnMessage(UINT id) { pm::platform::WarningBox(MsgText(id)); }
