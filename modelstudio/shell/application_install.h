#pragma once
// What the application object hands over while it starts (called from
// CArdel2App::InitInstance, in its order).
namespace pm::shell {

// The application object's repository base and repository commands
// (the administrator test, the library manager and the security manager),
// each unless one built on it is installed already.
void InstallRepositoryBase();
// The arrow sheet's defaults for new arrows go to the frame's
// arrow type tool and the application's thickness byte.
void InstallArrowTools();
// With the main frame: the library measures text on the frame's
// screen context.
void InstallFrameDC();

}  // namespace pm::shell
