#pragma once
// A message of the resource library's string table shown in one of the
// common boxes: a warning (OK and the exclamation icon), information, or a
// stop.
#include "platform/core/warning_box.h"
#include "procdata/core/message_strings.h"

inline void WarnMessage(pm::uiresources::StringId id) { pm::platform::WarningBox(MsgText(id)); }
inline void InformationMessage(pm::uiresources::StringId id) {
  pm::platform::InformationBox(MsgText(id));
}
inline void StopMessage(pm::uiresources::StringId id) { pm::platform::StopBox(MsgText(id)); }
