#pragma once
// The choices dialog over template 15020 of the resource library, laid out
// to its texts (core/dde/choices.h).
#include "modelstudio/reports/core/dde/choices.h"

LONG choices_dialog(HWND parent, const sChoices& request);
INT_PTR choices_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace pm::reports {
// Makes choices_dialog the dialog of run_choices_dialog.
void InstallChoicesDialog();
}  // namespace pm::reports
