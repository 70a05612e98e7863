#pragma once
// The repository models' calls into the layer's core, filled when the
// library is loaded and again by the state reset of the tests.

namespace pm::repomodels {

// The server operations' describing mode, the physical-property writers'
// script calls and the default toggle rule of the application callbacks.
void InstallScriptCalls();
// The persistence unit's side of the application callback, of allocation
// and of a library's Close.
void InstallPersistenceUnitCalls();

}  // namespace pm::repomodels
