#pragma once
// The Customize Dictionary Editor (template 478): which columns a
// dictionary grid shows, in which order, and how many text lines a row is
// high. It edits the column set in memory and saves the layout on OK.
#include <string>
#include <vector>

#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "platform/qt/qt_controls.h"

class CXVColumnDescIter;
class CXVColumnDescription;

inline constexpr UINT IDD_CUSTOMIZE_DICTIONARY = 478;
inline constexpr int IDC_AVAILABLE = 47800, IDC_ADD = 47801, IDC_REMOVE = 47802,
                     IDC_DISPLAYED = 47803, IDC_UP = 47804, IDC_DOWN = 47805,
                     IDC_ROW_HEIGHT = 47806, IDC_ROW_HEIGHT_SPIN = 47807;

class CCustomizeDictEdDlg : public CXVBaseDialog {
 public:
  CCustomizeDictEdDlg(CXVColumnDescIter* columns, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* dx) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  void OnAdd();
  void OnRemove();
  void OnUp();
  void OnDown();
  void OnSelChangeDisplayed();

 private:
  CListBox* List(int id) const;
  void Enable(int id, BOOL on);
  // The selected lines of a list in order.
  static std::vector<int> Selected(const CListBox& list);
  void MoveFocused(int step);

  CXVColumnDescIter* m_pColumns;
  CXVColumnDescription* m_pFirst = nullptr;
  // The set's order when the dialog opened; list items carry positions in it.
  std::vector<CXVColumnDescription*> m_start;
  int m_nRowHeight = 1;
  CBitmapButton m_up, m_down;
};
