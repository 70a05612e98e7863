#pragma once
// "Query Parameter": asks for a value of a query parameter, offering the
// repository's values or the cells selected in the open results.
#include <string>
#include <vector>

#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/report/core/selected_cells.h"

namespace pm::reportnav {

inline constexpr UINT IDD_QUERY_PARAMETER = 2008;
inline constexpr int IDC_PARAMETER_PROMPT = 3152;
inline constexpr int IDC_PARAMETER_VALUE = 3153;

class CQueryParameterDlg : public CDialog {
 public:
  explicit CQueryParameterDlg(CWnd* parent = nullptr) : CDialog(IDD_QUERY_PARAMETER, parent) {}
  void SetParameter(const char* name, LONG_PTR session) {
    m_name = name ? name : "";
    m_session = session;
  }
  const std::string& Value() const { return m_value; }
  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void FillChoices();
  const std::vector<report::ParameterChoice>& Choices() const { return m_choices; }

 private:
  void OnSelChange();
  void OnEditChange();
  void UpdateOk();

  std::string m_name, m_value;
  LONG_PTR m_session = 0;
  const report::SelectedCell* m_pCell = nullptr;
  std::vector<report::ParameterChoice> m_choices;
};

}  // namespace pm::reportnav
