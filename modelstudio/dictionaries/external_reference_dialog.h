#pragma once
// The external reference editor (template 466 "External Reference"): decides
// whether a data store, external or referent box, or a border arrow end,
// stands for an arrow, an entity or a reusable named object. The caller sets
// g_atyp (the object type), g_edittype / g_editidx (box or segment), g_activid
// and g_cww, runs it through dialog_box_with_help with template 466, and reads
// back g_atyp (the chosen kind, 0 after Cancel), g_activid and g_icomid. The
// dialog always ends with 1. The model rules are core/external_reference.h.
#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"

inline constexpr UINT IDD_EXTERNAL_REFERENCE = 466;

INT_PTR CALLBACK extref_dlg_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace pm::dictionaries {
// The external reference dialog for the method tree's drops (a window of
// the current diagram): true when it chose or named an object.
bool RunExternalReferenceDialog(HWND window);
}  // namespace pm::dictionaries
