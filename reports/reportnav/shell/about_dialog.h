/*
 * Binds the About dialog to its resource and holds its picture, so a reference from Picture() is
 * good only as long as the dialog lives.
 */
#pragma once
// "About the Data Browser".
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/picture.h"

namespace pm::reportnav {

inline constexpr UINT IDD_ABOUT_BROWSER = 6085;

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* parent = nullptr) : CDialog(IDD_ABOUT_BROWSER, parent) {}
  BOOL OnInitDialog() override;
  const CPicture& Picture() const { return m_picture; }

 private:
  CPicture m_picture;
};

}  // namespace pm::reportnav
