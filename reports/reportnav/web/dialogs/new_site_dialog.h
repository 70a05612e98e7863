#pragma once
// "New Web Site": the name, folder and description of a new web site.
#include <functional>
#include <string>

#include "platform/qt/qt_dialog.h"

namespace pm::reportnav::web {

inline constexpr UINT IDD_NEW_WEB_SITE = 6266;
inline constexpr int IDC_SITE_NAME = 1166;
inline constexpr int IDC_SITE_FOLDER = 1167;
inline constexpr int IDC_SITE_FOLDER_BROWSE = 1168;
inline constexpr int IDC_SITE_DESCRIPTION = 3128;

class CNewWebSiteDlg : public CDialog {
 public:
  explicit CNewWebSiteDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  // The folder picker of "..." (tests put their own in).
  void SetFolderPicker(std::function<std::string(const std::string& start)> picker) {
    picker_ = std::move(picker);
  }

  std::string name, folder, path, description;

 private:
  void UpdateOk();
  void OnBrowse();
  std::function<std::string(const std::string& start)> picker_;
};

}  // namespace pm::reportnav::web
