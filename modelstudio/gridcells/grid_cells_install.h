#pragma once
// Gives the grid core the cell controls built here, by control id.
namespace pm::gridcells {
void InstallGridCells();
}  // namespace pm::gridcells
