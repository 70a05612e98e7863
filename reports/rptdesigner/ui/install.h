#pragma once
// The designer's window part, for the code that loads the designer: its
// dialogs and icons go in place of the core's defaults.
namespace pm::rptdesigner::ui {
void InstallWindowPart();
}  // namespace pm::rptdesigner::ui
