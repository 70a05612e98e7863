#pragma once
// The main frame's commands that open the editing dialogs on the active
// diagram window's model: the Diagram Manager (25289, 25290, 25330, 25912)
// and the entity and attribute editor (25277). The frame's command table
// sets their help contexts (465, 383) and puts 1 back afterwards.
namespace pm::proppages {

void InstallEditingDialogs();

// What the handlers run, for tests: the manager with the frame as parent on
// the window's model and workspace; the editor on the window's model.
void RunDiagramManager();
void RunEntityEditor();

}  // namespace pm::proppages
