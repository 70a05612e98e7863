#pragma once
// The shell's installers of call tables that live beside no dialog or
// command of their own.

namespace pm::shell {

// Registers the Preferences command (25370) with the frame and hands over
// the main frame's windows (diagram windows invalidated, the toolbars, the
// frame's repaint) to the model settings and the model commands.
void InstallPreferences();

}  // namespace pm::shell
