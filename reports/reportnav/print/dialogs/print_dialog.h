#pragma once
// "Print Result Set": the result set, page range, rows, copies, presentation
// and printer of a print, preview or export, written into the chosen result
// set's print job and its profile.
#include <string>

#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/print/core/print_dialog_rules.h"

namespace pm::reportnav {
class CBrowseNode;
namespace report {
class CReport;
}
}  // namespace pm::reportnav

namespace pm::reportnav::print {

class CPrintJob;

inline constexpr UINT IDD_PRINT = 6111;
inline constexpr int IDC_PRINT_RESULT_SET = 1072;
inline constexpr int IDC_PRINT_ALL = 1073;
inline constexpr int IDC_PRINT_PAGES = 1074;
inline constexpr int IDC_PRINT_FROM = 1076;
inline constexpr int IDC_PRINT_TO = 1078;
inline constexpr int IDC_PRINT_SELECTION = 1079;
inline constexpr int IDC_PRINT_ENTIRE = 1080;
inline constexpr int IDC_PRINT_COPIES = 1081;
inline constexpr int IDC_PRINT_COLLATE = 1083;
inline constexpr int IDC_PRINT_TABULAR = 1134;
inline constexpr int IDC_PRINT_MASTER_DETAIL = 1139;
inline constexpr int IDC_PRINT_INDENTED = 1138;
inline constexpr int IDC_PRINT_ITEM_PER_LINE = 1135;
inline constexpr int IDC_PRINT_SPAN = 1132;
inline constexpr int IDC_PRINT_WRAP = 1131;
inline constexpr int IDC_PRINT_REPEAT_LABEL = 1136;
inline constexpr int IDC_PRINT_REPEAT = 1133;
inline constexpr int IDC_PRINT_REPEAT_COLS = 1137;
inline constexpr int IDC_PRINT_PRINTER = 1089;
inline constexpr int IDC_PRINT_SETUP = 1084;
inline constexpr int IDC_PRINT_PREVIEW = 1085;
inline constexpr int IDC_PRINT_CHOOSE_PRINTER = 1090;
inline constexpr int IDC_PRINT_EXPORT = 1141;

// The result-set list: the executed and archived results of the folder
// tree, each by its node's name with the node as item data.
class CPrintList {
 public:
  void Attach(CComboBox* box) { box_ = box; }
  // Fills the list; selects the start node when it is in it (answers
  // whether it is).
  bool Fill(CBrowseNode* start);
  CBrowseNode* SelectedNode() const;

 private:
  CComboBox* box_ = nullptr;
};

// The executed or archived result node that holds the result, or null.
CBrowseNode* FindResultNode(report::CReport* result);

class CPrintDlg : public CDialog {
 public:
  // Opens on the start node's result set (the frame's current one).
  CPrintDlg(CWnd* parent, CBrowseNode* start);
  ~CPrintDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // "General Options" from the dialog's choices; any other column from the job.
  bool GetProperty(const char* column, RtmValue& value) const;
  DWORD CurrentOptions() const;
  CBrowseNode* CurrentNode() const { return node_; }
  CPrintJob* Job() const { return job_; }
  bool PreviewRequested() const { return preview_; }
  bool ExportRequested() const { return export_; }

 private:
  void OnSelChangeResultSet();
  void OnAll();
  void OnPages();
  void OnSelection();
  void OnEntire();
  void OnCollate();
  void OnPresentation();
  void OnOverflow();
  void OnCopiesChange();
  void OnPageSetup();
  void OnPreview();
  void OnChoosePrinter();
  void OnExport();
  void UpdateControls();
  void ShowPrinterName();
  bool ApplySettings();
  void Finish(bool preview);
  void DropOwnJob();
  void SavePosition();
  bool HasSelectedRows() const;
  bool Checked(int id) const { return IsDlgButtonChecked(id) != 0; }

  CPrintList list_;
  CBrowseNode* start_ = nullptr;
  CBrowseNode* node_ = nullptr;
  CPrintJob* job_ = nullptr;
  bool nodeOwnsJob_ = false;
  bool preview_ = false;
  bool export_ = false;
  bool allPages_ = true;
  bool selectedOnly_ = false;
  int copies_ = 1;
  bool collate_ = true;
  Presentation presentation_;
  int repeatColumns_ = 0;
  bool setupUnchanged_ = true;
  bool exportHidden_ = false;
};

}  // namespace pm::reportnav::print
