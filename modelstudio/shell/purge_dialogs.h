#pragma once
// The two Purge dialogs on template 412. CPurgeDictionaryDlg flags the
// candidates its caller listed; COldStylePurgeDlg finds the unused diagram
// objects or arrows of the current window's model itself and deletes the
// chosen ones. Both select every line when they open.
#include <string>
#include <vector>

#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "modelstudio/shell/core/dictionary_purge.h"

inline constexpr UINT IDD_PURGE = 412;
inline constexpr int IDC_PURGE_LIST = 41200;
inline constexpr int IDC_PURGE_SELECT_ALL = 41201;
inline constexpr int IDC_PURGE_DESELECT_ALL = 41202;
inline constexpr int IDC_PURGE_LABEL = 41203;

// What both dialogs share: the list and its two buttons.
class CPurgeListDialog : public CXVBaseDialog {
 public:
  CPurgeListDialog(const char* word, CWnd* parent);
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void OnSelectAll();
  void OnDeselectAll();

  CListBox m_list;
  std::string m_word;  // the dictionary word of the caption

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Caption 14337 with the word.
  void SetPurgeCaption();
  // The item data of the selected lines.
  std::vector<DWORD_PTR> SelectedData();
};

class CPurgeDictionaryDlg : public CPurgeListDialog {
 public:
  CPurgeDictionaryDlg(const char* word, pm::shell::PurgeCandidate* candidates,
                      CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  pm::shell::PurgeCandidate* m_pCandidates;  // borrowed
};

class COldStylePurgeDlg : public CPurgeListDialog {
 public:
  // kind: 0 diagram objects of the activity table, 1 arrows.
  COldStylePurgeDlg(const char* word, int kind, CWnd* parent = nullptr);
  // Finds the unused objects first: with none, message 14297 and 0 without
  // showing the dialog.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nKind;

 private:
  sModel* m_pModel = nullptr;
  std::vector<pm::shell::PurgeItem> m_items;
};
