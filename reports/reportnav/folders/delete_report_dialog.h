#pragma once
// "Delete Report": the folders that hold a report being deleted; removes it
// from all of them or from the chosen ones.
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/folders/core/browse_node.h"

namespace pm::reportnav {

inline constexpr UINT IDD_DELETE_REPORT = 6054;
inline constexpr int IDC_DELETE_TITLE = 6055;
inline constexpr int IDC_DELETE_TEXT = 1024;
inline constexpr int IDC_DELETE_FOLDERS = 1023;
inline constexpr int IDC_DELETE_ALL = 1021;
inline constexpr int IDC_DELETE_SELECTED = 1022;

class CDeleteReportDlg : public CDialog {
 public:
  explicit CDeleteReportDlg(CWnd* parent = nullptr) : CDialog(IDD_DELETE_REPORT, parent) {}
  void SetNode(CBrowseNode* node) { m_pNode = node; }
  BOOL OnInitDialog() override;
  void OnRemoveAll();
  void OnRemoveSelected();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void Remove(bool selectedOnly);
  CBrowseNode* m_pNode = nullptr;
};

// The report node's deletion asks this dialog when its definition has more nodes.
void InstallDeleteReportDialog();

}  // namespace pm::reportnav
