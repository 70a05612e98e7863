#pragma once
// The text of a message box as the user sees it. Every text inside the
// program is 1252, a box's too; a text that names what 1252 cannot hold (a
// file's name as the system gives it, "Ωmega.xv1") is shown in its own
// letters all the same: it is given in UTF-8, the box's 1252 text keeps
// '?' for those letters, and every box service shows ShownText(call).
#include <string>

#include "platform/core/services.h"
#include "platform_core_export.h"

namespace pm::platform {

// AfxMessageBox with a text in UTF-8.
PLATFORM_CORE_API int AfxMessageBoxUtf8(const std::string& text, UINT type = MB_OK,
                                        HelpId helpId = kNoHelp);
// The text a box shows, in UTF-8: the UTF-8 text of an AfxMessageBoxUtf8
// call whose 1252 text this is (also when the box is shown later from a
// copy of its call), else the 1252 text converted.
PLATFORM_CORE_API std::string ShownText(const MessageBoxCall& call);

}  // namespace pm::platform
