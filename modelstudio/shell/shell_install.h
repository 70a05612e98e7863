#pragma once
// The shell's installers of call tables that live beside no dialog or
// command of their own.

#include "platform/core/help_id.h"
#include "platform/core/wintypes.h"

class CArdel2Settings;

namespace pm::shell {

// Registers the Preferences command (25370) with the frame and hands over
// the main frame's windows (diagram windows invalidated, the toolbars, the
// frame's repaint) to the model settings and the model commands.
void InstallPreferences();

// The model library's hooks that the shell answers: the arrow width and the
// default section's settings from `settings`, help through `help`.
void InstallLibraryHooks(const CArdel2Settings* settings, void (*help)(pm::platform::HelpId, UINT));

}  // namespace pm::shell
