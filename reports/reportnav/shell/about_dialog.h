#pragma once
// "About the Data Browser".
#include "platform/qt/qt_dialog.h"

namespace pm::reportnav {

inline constexpr UINT IDD_ABOUT_BROWSER = 6085;

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(IDD_ABOUT_BROWSER, parent) {}
};

}  // namespace pm::reportnav
