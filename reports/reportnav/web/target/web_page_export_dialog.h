#pragma once
// "Web Page": where and how a result is published as a web page (title,
// folder, file, template, web site, description), with the choices of
// earlier exports of the report.
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/picture.h"
#include "reports/reportnav/web/target/core/web_export_choices.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace pm::reportnav::web {

inline constexpr UINT IDD_WEB_PAGE_EXPORT = 6268;
inline constexpr int IDC_WEB_TITLE = 1178;
inline constexpr int IDC_WEB_FOLDER = 1179;
inline constexpr int IDC_WEB_FOLDER_BROWSE = 1168;
inline constexpr int IDC_WEB_FILE = 1175;
inline constexpr int IDC_WEB_FILE_BROWSE = 1171;
inline constexpr int IDC_WEB_TEMPLATE = 1170;
inline constexpr int IDC_WEB_TEMPLATE_BROWSE = 1172;
inline constexpr int IDC_WEB_SITE = 1173;
inline constexpr int IDC_WEB_SITE_BROWSE = 1174;
inline constexpr int IDC_WEB_DESCRIPTION = 3128;

class CNewWebPageDlg : public CDialog {
 public:
  CNewWebPageDlg(CWebTarget& target, print::CPrintJob* job, CWnd* parent = nullptr);
  ~CNewWebPageDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CWebExportChoices& Choices() { return choices_; }
  // The open and save dialogs of the file and template choosers, and the
  // folder picker (tests put their own in).
  void SetFileDialog(CWebExportChoices::FileDialog dialog) { fileDialog_ = std::move(dialog); }
  void SetFolderPicker(std::function<std::string(const std::string& start)> picker) {
    folderPicker_ = std::move(picker);
  }
  // What the target takes after OK.
  WebExportChoice Result() const;
  // The pictures beside the folder, HTML file, template and web site.
  const CPicture& Picture(int i) const { return pictures_[i]; }

 private:
  void Show();
  void ShowTemplates();
  void ReadEdits();
  void UpdateOk();
  void OnTextChanged();
  void OnFolderChanged();
  void OnFolderLeft();
  void OnFileEdited();
  void OnFileSelected();
  void OnTemplateSelected();
  void OnFolderBrowse();
  void OnFileBrowse();
  void OnTemplateBrowse();
  void OnSiteBrowse() {}

  CWebExportChoices choices_;
  CWebExportChoices::FileDialog fileDialog_;
  std::function<std::string(const std::string& start)> folderPicker_;
  bool showing_ = false;
  CPicture pictures_[4];
};

// Puts the dialog in the web target's calls (done when the library loads).
void InstallWebTargetWindows();

}  // namespace pm::reportnav::web
