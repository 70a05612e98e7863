#pragma once
// The Zoom dialog (template 404) of the diagram window's zoom command: sets
// the magnification of the current diagram (g_cww) to a fixed or typed
// percentage or to the fit of the sheet, the diagram with its border or the
// diagram alone, places the view, and can do the same for every open
// diagram of the model.
#include <string>

#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "modelstudio/shell/core/zoom_rules.h"

inline constexpr UINT IDD_ZOOM = 404;
inline constexpr int IDC_ZOOM_LABEL = 40400;
inline constexpr int IDC_ZOOM_SHEET = 40401;
inline constexpr int IDC_ZOOM_BORDER = 40402;
inline constexpr int IDC_ZOOM_DIAGRAM = 40403;
inline constexpr int IDC_ZOOM_100 = 40404;
inline constexpr int IDC_ZOOM_200 = 40405;
inline constexpr int IDC_ZOOM_CUSTOM = 40406;
inline constexpr int IDC_ZOOM_PERCENT = 40407;
inline constexpr int IDC_ZOOM_ALL = 40408;

class CZoomDlg : public CXVBaseDialog {
 public:
  explicit CZoomDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CButton m_applyAll;
  std::string m_label;
  std::string m_savedCustom;  // the edit's text when it got the focus
  int m_nCustom = 0;
  int m_nPlacement = 0;    // pm::shell::ZoomPlacement
  int m_nPreselected = 0;  // radio button id
  BOOL m_bApplyAll = FALSE;
  int m_nChecked = 0;  // radio button id when accepted
  int m_nOpenZoom = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnCustomSetFocus();
  void OnCustomKillFocus();
  void OnHelpButton();
};

// The diagram window's zoom command: the dialog on the current workspace
// with help kHelpZoom while it runs. True when it ended with OK and the
// magnification or the view origin changed (the caller repaints);
// `accepted` (when given) tells whether it ended with OK.
bool RunZoomDialog(CWnd* parent, bool* accepted = nullptr);
