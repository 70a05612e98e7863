#pragma once
// Gives the grid cells' UDP definition rows this subsystem's definition
// table insertion, member writer, sort kind and sorted value list.
namespace pm::dictionaries {
void InstallUdpListCalls();
}  // namespace pm::dictionaries
