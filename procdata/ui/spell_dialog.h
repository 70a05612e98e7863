#pragma once
// The spelling engine's checking dialog: the unknown word, its suggestions
// and what to do (ignore, ignore all, change, change all, cancel).
#include "platform/core/wintypes.h"
#include "procdata/core/spell.h"
#include "procdata_ui_export.h"

namespace pm::procdata::ui {

// Runs the dialog modally (under the dialog driver of the common dialogs, so
// tests answer it); closing it cancels the check.
PROCDATA_UI_API pm::procdata::SpellAnswer RunSpellDialog(HWND parent,
                                                         const pm::procdata::SpellQuestion& q);

}  // namespace pm::procdata::ui
