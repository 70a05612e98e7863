#pragma once
// The model explorer's interaction parts joined to the docking explorer:
// the method tree of each diagram kind behind the explorer's factory, the
// diagram tree's clicks, menus, renames and hover labels, the activity
// tree's rename to an unused activity, and the box record operations'
// calls into the trees and the method tree. Called once at start-up, after
// the docking explorer's own installation.
namespace pm::shell {
void InstallInteraction();
}  // namespace pm::shell
