#pragma once
// The start-up install of drawing that the program hands the shell: the
// core's hooks and layers, and what drawing fills in the shell's windows
// (the IDEF3 numbers, selection removal and frame footer of the explorer
// trees, the Edit updates' selection and paste queries, the invalidation,
// highlight and cursor calls of method tree drops) and the tool cursor.
namespace pm::drawing {

void InstallDrawing();

}  // namespace pm::drawing
