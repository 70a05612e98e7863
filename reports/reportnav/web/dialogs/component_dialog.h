#pragma once
// "Report Component": the kind, report, export style and description of a
// template component.
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/prop_value_box.h"
#include "reports/reportnav/web/components/core/component_choices.h"

namespace pm::reportnav::web {

inline constexpr UINT IDD_REPORT_COMPONENT = 6286;
inline constexpr int IDC_COMPONENT_KIND = 1218;
inline constexpr int IDC_COMPONENT_REPORT = 3129;
inline constexpr int IDC_COMPONENT_STYLE = 1219;
inline constexpr int IDC_COMPONENT_PROPERTIES = 1225;
inline constexpr int IDC_COMPONENT_PROPERTIES_AREA = 1224;
inline constexpr const char* kComponentDialogPositionKey = "export report element dialog position";

class CExportReportElementDlg : public CDialog {
 public:
  CExportReportElementDlg(CWebPage* page, CHtmlElement* element, CWnd* parent = nullptr)
      : CDialog(IDD_REPORT_COMPONENT, parent), choices_(page, element) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  CReportComponentChoices& Choices() { return choices_; }
  controls::CPropValueBox& PropertyBox() { return properties_; }

 private:
  static void OnPropertyEdited(WORD id, const char* value, void* context);
  void ShowStyles();
  void ShowProperties();
  void UpdateOk();
  void OnKind();
  void OnReportTyped();
  void OnReportChosen();
  void OnStyle();
  void StorePosition();

  CReportComponentChoices choices_;
  controls::CPropValueBox properties_;
  bool showing_ = false;
};

}  // namespace pm::reportnav::web
