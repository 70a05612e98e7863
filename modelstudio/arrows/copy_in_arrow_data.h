#pragma once
// The Copy In Arrow Data dialog: the user picks another arrow whose data
// replace the data of the arrow being edited.
#include "modelstudio/arrows/core/arrow_assoc_data.h"
#include "modelstudio/proppages/base/xv_base_dialog.h"

class CXVCopyInArrowAssocDialog : public CXVBaseDialog {
 public:
  enum { IDD = 457, IDC_TITLE = 45700, IDC_TARGET = 45701, IDC_SOURCES = 45702 };

  // Marks the arrows that have data (bit 0x08).
  CXVCopyInArrowAssocDialog(XVArrowAssocData& data, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  BOOL IsAccepted() const { return m_bAccepted; }
  int GetChosenArrow() const { return m_nChosen; }

 private:
  void OnSelChange();
  XVArrowAssocData& m_data;
  int m_nChosen = -1;
  BOOL m_bAccepted = FALSE;
};

namespace pm::arrows {
// Copy In of the dialog and the page: runs the dialog (help kHelpCopyInArrowData); when
// accepted, the edited arrow's data are replaced by the chosen arrow's and
// the tree's states refreshed. Answers whether the data changed.
bool RunCopyIn(XVArrowAssocData& data, XVCkTree& tree, CWnd* parent);
}  // namespace pm::arrows
