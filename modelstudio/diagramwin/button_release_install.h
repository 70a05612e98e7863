#pragma once
// The button release's calls into the diagram window's dialogs and the
// shell's method trees and navigation.

namespace pm::diagramwin {

// The release's dialogs, the method tree's junction dialog and the Go to
// Child Diagram command on the diagram window.
void InstallButtonRelease();

}  // namespace pm::diagramwin
