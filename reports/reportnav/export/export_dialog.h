#pragma once
// "Export from Data Browser" (the export target, presentation, medium and
// headings of an export) and "DDE Targets" (the running server to send to).
#include <string>
#include <vector>

#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/export/core/export_command.h"

namespace pm::reportnav {

inline constexpr UINT IDD_EXPORT = 6119;
inline constexpr int IDC_EXPORT_NODE = 1147;
inline constexpr int IDC_EXPORT_TARGETS = 1142;
inline constexpr int IDC_EXPORT_DESCRIPTION = 1143;
inline constexpr int IDC_EXPORT_TABULAR = 1134;
inline constexpr int IDC_EXPORT_DUPLICATES = 1227;
inline constexpr int IDC_EXPORT_MASTER_DETAIL = 1139;
inline constexpr int IDC_EXPORT_INDENTED = 1138;
inline constexpr int IDC_EXPORT_ITEM_PER_LINE = 1135;
inline constexpr int IDC_EXPORT_FILE = 1144;
inline constexpr int IDC_EXPORT_CLIPBOARD = 1145;
inline constexpr int IDC_EXPORT_HEADINGS = 1237;
inline constexpr UINT IDD_DDE_TARGETS = 1163;
inline constexpr int IDC_DDE_LIST = 1164;

class CExportDlg : public CDialog {
 public:
  CExportDlg(CBrowseNode* node, print::CPrintJob* job, CWnd* parent = nullptr);
  ~CExportDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  // Whether the output run follows the dialog's OK.
  bool RunFollows() const { return run_; }
  const CExportDialogModel& Model() const { return model_; }

 private:
  void OnTargetChanged();
  void OnTabular() { Presentation(kPresentTabular, false); }
  void OnDuplicates() { Presentation(kPresentTabular, true); }
  void OnMasterDetail() { Presentation(kPresentMasterDetail, false); }
  void OnIndented() { Presentation(kPresentIndented, false); }
  void OnItemPerLine() { Presentation(kPresentItemPerLine, false); }
  void Presentation(DWORD bit, bool duplicates);
  void OnFile() { Medium(true); }
  void OnClipboard() { Medium(false); }
  void Medium(bool file);
  void OnHeadingsClicked();
  void ShowChoices();
  POINT TopLeft() const;
  CBrowseNode* node_;
  CExportDialogModel model_;
  bool run_ = false;
};

class CDdeTargetDialog : public CDialog {
 public:
  explicit CDdeTargetDialog(std::vector<std::string> lines, CWnd* parent = nullptr)
      : CDialog(IDD_DDE_TARGETS, parent), lines_(std::move(lines)) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  int Chosen() const { return chosen_; }

 private:
  void OnDoubleClick();
  std::vector<std::string> lines_;
  int chosen_ = -1;
};

// Puts the save dialog, "DDE Targets" and the export dialog in the export
// calls (done when the library loads).
void InstallExportWindows();

}  // namespace pm::reportnav
