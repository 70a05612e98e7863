#pragma once
// The UDP filter dialog (template 449): the keyword set and the two modes of
// the filter of the editor context (activity or arrow, display or report).
// The keyword selections are made on a copy that OK writes into the model.
#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"

// Runs the dialog (help context 447 around it); answers IDOK or IDCANCEL.
INT_PTR edit_udp_filter(HWND parent);
INT_PTR CALLBACK UdpFilterDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
