#pragma once
// The IDL import command: an ".idl" file opens as a new model of the
// program, parsed and completed, with the windows of its diagrams (the
// context diagram always, the others when "winsonload" asks) and the
// context diagram active. The windows and the explorer are reached through
// the diagram window's page window calls.

// 0 when the model was loaded and shown, 1 when it was not (the user has
// been told why; a model made for the file is freed again).
int open_idl_file(const char* path);

namespace pm::exchange {

// open_idl_file as the program's opener of ".idl" files (File Open, dropped
// files and "-m").
void InstallIdlImport();

}  // namespace pm::exchange
