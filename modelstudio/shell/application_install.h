#pragma once
// What the application object hands over while it starts (called from
// CArdel2App::InitInstance, in its order).
namespace pm::shell {

// Step 4: the application object's repository base and repository commands
// (the administrator test, the library manager and the security manager),
// each unless one built on it is installed already.
void InstallRepositoryBase();
// Step 11: the arrow sheet's defaults for new arrows go to the frame's
// arrow type tool and the application's thickness byte.
void InstallArrowTools();
// Step 18, with the main frame: the library measures text on the frame's
// screen context.
void InstallFrameDC();

}  // namespace pm::shell
