#pragma once
// "Update": asks before an edit is applied; OK runs the operation's call
// under a wait cursor and keeps its result.
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/picture.h"
#include "reports/reportnav/resultedit/core/edit_operation.h"

namespace pm::reportnav::resultedit {

inline constexpr UINT IDD_UPDATE = 6089;
inline constexpr int IDC_UPDATE_TEXT = 1060;

class CExecuteProcDlg : public CDialog {
 public:
  explicit CExecuteProcDlg(CEditOperation* operation, CWnd* parent = nullptr)
      : CDialog(IDD_UPDATE, parent), m_pOperation(operation) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  int Result() const { return m_result; }

 private:
  CEditOperation* m_pOperation;
  CPicture m_picture;
  int m_result = 0;
};

// Runs the dialog: the call's result, 0 when cancelled.
int AskAndApply(CEditOperation* operation, CWnd* parent);

}  // namespace pm::reportnav::resultedit
