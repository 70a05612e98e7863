#pragma once
// The shell's installers of call tables that live beside no dialog or
// command of their own.

namespace pm::shell {

// Registers the Preferences command (25370) with the frame and gives the
// model settings their window calls (invalidating diagram windows).
void InstallPreferences();

}  // namespace pm::shell
