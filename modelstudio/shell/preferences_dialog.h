#pragma once
// The modal "Preferences" dialog of the main program: diagram windows on
// model load, the display switches of the application object, the
// organization chart box delimiter and the IDL import and export options.
// Its context-help table gives 38200-38212 their own topics and OK and
// Cancel the dialog's, 382.
#include <string>

#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "modelstudio/shell/core/app_settings.h"

class CPreferencesDialog : public CXVBaseDialog {
 public:
  enum { IDD = 382 };
  enum {
    IDC_WINS_ON_LOAD = 38200,
    IDC_DISPLAY_UOW = 38201,
    IDC_STANDARD_IDL = 38202,
    IDC_NONSTANDARD_IDL = 38203,
    IDC_DIALECT = 38204,
    IDC_AUTO_SPACE = 38205,
    IDC_COST_DATA = 38206,
    IDC_UDPS = 38207,
    IDC_DATA_USAGE = 38208,
    IDC_USE_COLORS = 38209,
    IDC_UDP_MARKER = 38210,
    IDC_JUNCTION_NUMBERS = 38211,
    IDC_DELIMITER = 38212,
  };

  // The settings are the application object's unless given.
  explicit CPreferencesDialog(CWnd* parent = nullptr,
                              pm::shell::CArdel2Settings* settings = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_bWinsOnLoad = 0;
  int m_bDisplayUOW = 0;
  int m_bUseColors = 0;
  int m_bUDPMarker = 0;
  int m_bJunctionNumbers = 0;
  int m_nIdl = -1;  // 0 standard, 1 non-standard
  int m_bAutoSpace = 0;
  int m_bCostData = 0;
  int m_bUdps = 0;
  int m_bDataUsage = 0;
  std::string m_strDelimiter;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnStandardIdl();
  void OnNonStandardIdl();

 private:
  void EnableDialect(BOOL enable);
  pm::shell::CArdel2Settings* m_pSettings = nullptr;
};

namespace pm::shell {

// Runs the dialog over the application's settings; IDOK or IDCANCEL.
INT_PTR RunPreferencesDialog(CWnd* parent);

}  // namespace pm::shell
