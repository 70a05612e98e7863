#pragma once
// The arrow dictionary editor (template 414 "Arrow Dictionary Editor"): a
// plain dialog procedure over file-level state that walks the arrows of the
// current model (gp_cm) in an alphabetical tree and stores the form into the
// current arrow before every change of arrow and on Close (also Escape). It
// starts on g_icomid (-1 from the frame's command: an empty form) and ends
// with 1, g_icomid then the current arrow. The model rules are those of
// core/arrow_dictionary.h.
#include <memory>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"

inline constexpr UINT IDD_ARROW_DICTIONARY = 414;

INT_PTR CALLBACK arrowdict_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace pm::dictionaries {
// The dialog the frame's "&Arrow Editor..." runs (its template factory).
std::unique_ptr<CDialog> MakeArrowDictionaryDialog();

// import_eax_dialog of the entity/attribute import (parent); default: nothing.
void SetImportEaxDialog(void (*dialog)(HWND parent));
}  // namespace pm::dictionaries
