#pragma once
// "Reference Object Type": what a referent, external reference or data
// store refers to (an entity, an arrow or something else). The data-box
// cells of the grids open it and switch their kind by the answer.
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "uiresources/string_ids.h"

class CDataBoxNameDlg : public CXVBaseDialog {
 public:
  enum {
    IDD = 490,
    IDC_TYPE_ENTITY = 49000,
    IDC_TYPE_ARROW = 49001,
    IDC_TYPE_OTHER = 49002,
  };
  // The selection codes: the cell control ids of the three kinds.
  static constexpr UINT kOther = 14267;
  static constexpr UINT kArrow = 14268;
  static constexpr UINT kEntity = 14269;

  // objectKind 5 referent, 6 external reference, 7 data store (it picks the
  // title); a zero flag disables its choice; `selection` is checked first.
  CDataBoxNameDlg(int objectKind, BOOL arrowAllowed, BOOL entityAllowed, UINT selection,
                  CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  UINT GetSelection() const { return m_nSelection; }
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The title message of an object kind: 11104 for 6, 11105 for 7, else 11103.
  static pm::uiresources::StringId TitleMessage(int objectKind);

 private:
  void Choose(UINT selection);
  void OnEntity() { Choose(kEntity); }
  void OnArrow() { Choose(kArrow); }
  void OnOther() { Choose(kOther); }

  int m_nObjectKind;
  BOOL m_bArrowAllowed;
  BOOL m_bEntityAllowed;
  UINT m_nSelection;
};
