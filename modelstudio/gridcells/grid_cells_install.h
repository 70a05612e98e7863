#pragma once
// Gives the grid core the cell controls built here, by control id, and the
// frame, the page factory and the launchers what the grid cells answer.
namespace pm::gridcells {
void InstallGridCells();
// Installs the three picture cells into the grid core's cell factory; the
// ids they do not make go to the factory installed before.
void InstallPictureCells();
// The main frame's UDP Keywords command (25295): the dialog over the
// current model, with help context 202 while it runs.
void InstallUdpKeywordCommand();
// The UDP value dialog behind the launchers, the page 514 in the page
// factory, and the frame's question whether a drop-down list is open.
void InstallUdpValueEditing();
}  // namespace pm::gridcells
