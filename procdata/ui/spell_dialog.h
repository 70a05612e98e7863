#pragma once
// The spelling engine's checking dialog: the unknown word, its suggestions
// and what to do (ignore, ignore all, change, change all, cancel).
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/geometry/spell.h"
#include "procdata_ui_export.h"

namespace pm::procdata::ui {

// Runs the dialog modally (under the dialog driver of the common dialogs, so
// tests answer it); closing it cancels the check.
PROCDATA_UI_API pm::procdata::SpellAnswer RunSpellDialog(HWND parent,
                                                         const pm::procdata::SpellQuestion& q);

// The engine's options: words in capitals pass or not. True on OK.
PROCDATA_UI_API bool RunSpellOptionsDialog(HWND parent, DWORD& options);
// The user's own word list: words added and removed. True on OK.
PROCDATA_UI_API bool RunSpellWordListDialog(HWND parent, std::vector<std::string>& words);

}  // namespace pm::procdata::ui
