#pragma once
// The program's start-up wiring: the subsystems that the shell does not
// link hand it their start-up calls and fill its call tables here, before
// the application object starts.
namespace pm::program {

// Runs every subsystem's installer in the order the program needs: the
// drawing hooks come first, since the arrows add their lane hooks to them.
void InstallProgram();
// The procedure model library's own dialogs (error reports of loads and
// repairs, the spelling dialogs, the report history in the program's
// profile), once the application object exists.
void InstallLibraryDialogs();

}  // namespace pm::program
