#pragma once
// "Log Select": the log report's period (start and end time boxes, the
// periods offered) and the categories that narrow it (users, sessions,
// classes, events, containers, objects), each with its chosen values. OK
// leaves the selection in the repository's block; LogFilterCallback runs
// the dialog for the parameter "Filter".
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/check_box_list.h"
#include "reports/reportnav/controls/time_box.h"
#include "reports/reportnav/folders/core/log_filter.h"

namespace pm::reportnav {

inline constexpr UINT IDD_LOG_SELECT = 2056;
inline constexpr int IDC_LOG_PERIOD = 3258;
inline constexpr int IDC_LOG_START = 3204;
inline constexpr int IDC_LOG_START_SPIN = 3259;
inline constexpr int IDC_LOG_END = 3207;
inline constexpr int IDC_LOG_END_SPIN = 3260;
inline constexpr int IDC_LOG_CATEGORIES = 3246;
inline constexpr int IDC_LOG_VALUES_LABEL = 3247;
inline constexpr int IDC_LOG_VALUES = 3002;

class CLogFilterDlg : public CDialog {
 public:
  explicit CLogFilterDlg(CWnd* parent = nullptr) : CDialog(IDD_LOG_SELECT, parent) {}
  ~CLogFilterDlg() override;
  void SetBlock(LOG_FILTER_PARAMS* block) { m_pBlock = block; }
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  controls::CTimeBox& StartBox() { return m_start; }
  controls::CTimeBox& EndBox() { return m_end; }
  controls::CCheckBoxList& Categories() { return m_categories; }
  UINT CurrentCategory() const { return m_current; }

  void OnPeriodChange();
  void OnCategoryChange();
  void OnValueSelChange();
  LRESULT OnCategoryChecked(WPARAM, LPARAM);
  LRESULT OnTimeChanged(WPARAM id, LPARAM);

 private:
  void FillPeriods();
  void SaveCategory();
  int CategoryPosition(UINT category) const;
  int SelectedPeriod() const;

  LOG_FILTER_PARAMS* m_pBlock = nullptr;
  controls::CTimeBox m_start, m_end;
  controls::CTvrSpinButton m_startSpin, m_endSpin;
  controls::CCheckBoxList m_categories;
  HRTM m_classList = 0;
  UINT m_current = 0;
  std::vector<LogPeriod> m_periods;
};

// The parameter call-back of log reports: mode 0 runs the dialog for
// "Filter" (TRUE on OK); another mode frees the selection (FALSE).
int LogFilterCallback(void* context, const char* name, void* block, int mode);
void InstallLogFilter();

}  // namespace pm::reportnav
