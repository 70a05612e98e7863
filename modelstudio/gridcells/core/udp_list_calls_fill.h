#pragma once
// Gives the grid cells' UDP definition rows the dictionaries' definition
// table insertion, member writer, sort kind and sorted value list (here,
// beside the calls it fills, so the dictionaries need not link the grid
// cells).
namespace pm::dictionaries {
void InstallUdpListCalls();
}  // namespace pm::dictionaries
