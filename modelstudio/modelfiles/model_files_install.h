#pragma once
// The start-up install of the model file code: the page window calls on
// the real diagram windows, explorer and main frame, and the shell's seams
// that open model files, XML files and diagram windows.
namespace pm::modelfiles {
void InstallModelFiles();
}  // namespace pm::modelfiles
