#pragma once
// The start-up install of drawing that the program hands the shell: the
// core's hooks and layers, and what drawing fills in the shell's windows
// (the IDEF3 numbers of the activity tree).
namespace pm::drawing {

void InstallDrawing();

}  // namespace pm::drawing
