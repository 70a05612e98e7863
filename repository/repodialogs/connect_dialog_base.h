#pragma once
// The dialog base of the connect and log dialogs: the repository dialog
// base, or, until that is in the tree, the dialog it builds on.
#if __has_include("repository/repodialogs/qn_dialog.h")
#include "repository/repodialogs/qn_dialog.h"
#else
#include "uikits/uicontrols/kw_dialog.h"
class CQNDialog : public CKWDialog {
 public:
  CQNDialog(UINT templateId, CWnd* parent, BYTE flags) : CKWDialog(templateId, parent, flags) {}
};
#endif
