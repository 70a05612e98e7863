#pragma once
// "Copy Result Set": the clipboard copy's format and options, with a
// progress bar while the copy runs.
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"

namespace pm::reportnav {

inline constexpr UINT IDD_COPY_RESULT_SET = 6425;
inline constexpr int IDC_COPY_TABBED = 1227;
inline constexpr int IDC_COPY_FIXED = 1228;
inline constexpr int IDC_COPY_SELECTED = 1229;
inline constexpr int IDC_COPY_HIDE_DUPS = 1230;
inline constexpr int IDC_COPY_DESCRIPTION = 1231;
inline constexpr int IDC_COPY_PROGRESS = 1232;
inline constexpr int IDC_COPY_CSV = 1233;

class CCopyDlg : public CDialog {
 public:
  explicit CCopyDlg(CWnd* parent = nullptr) : CDialog(IDD_COPY_RESULT_SET, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  const CCopyState& State() const { return m_state; }

 private:
  void UpdateDescription();
  int Format() const;
  CCopyState m_state;
};

}  // namespace pm::reportnav
