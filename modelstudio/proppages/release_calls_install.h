#pragma once
// The diagram window's release reaches the dialogs and the organization
// chart of subsystems above it through call tables; this fills them at start-up:
// the Border Arrow Editor, the Off-Page Arrow Reference dialog with the
// dictionary editors' off-page routines and diagram list, and the move of
// an organization chart subtree.

namespace pm::proppages {
void InstallReleaseCalls();
}  // namespace pm::proppages
