#pragma once
// The explorer trees' hosts of the running program: the model utilities'
// renames and box selection, drawing's highlights, numbers and footers, the
// diagram windows' activation, the dictionaries' name lookup and the model
// files' opening of a diagram window, for the activity tree and the
// diagram tree.
namespace pm::program {

// Hands the explorer trees their hosts; called once at start-up.
void InstallActivityExplorerHost();

}  // namespace pm::program
