#pragma once
// "New Object": a folder, an SQL query, or a new report of a report server.
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"

namespace pm::reportnav {

inline constexpr UINT IDD_NEW_OBJECT = 6106;
inline constexpr int IDC_NEW_LIST = 1064;

// The dialog's owner-drawn list of kinds.
class CNewList : public CListBox {
 public:
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  std::vector<NewObjectEntry>* entries = nullptr;
  // The pictures of folders, SQL queries and server reports.
  HBITMAP bitmaps[3] = {nullptr, nullptr, nullptr};
};

class CNewDlg : public CDialog {
 public:
  explicit CNewDlg(CWnd* parent = nullptr) : CDialog(IDD_NEW_OBJECT, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  int ChosenKind() const { return m_kind; }
  void* ChosenServer() const { return m_pServer; }
  const std::vector<NewObjectEntry>& Entries() const { return m_entries; }

 private:
  void OnSelChange();
  void OnDblClk();
  int m_kind = -1;
  void* m_pServer = nullptr;
  std::vector<NewObjectEntry> m_entries;
  CNewList m_list;
  CTransBmp m_bitmaps[3];
};

}  // namespace pm::reportnav
