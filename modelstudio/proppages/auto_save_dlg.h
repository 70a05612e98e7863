#pragma once
// The Auto-Save Setup dialog: how often open models are saved, how many
// queued copies are kept and which way the save goes. The caller reads the
// three values back after OK and applies them.
#include "modelstudio/proppages/base/xv_base_dialog.h"

class CAutoSaveDlg : public CXVBaseDialog {
 public:
  enum { IDD = 455 };
  enum {
    IDC_SAVEAS = 45500,
    IDC_QUEUE = 45501,
    IDC_TEMPFILE = 45502,
    IDC_MINUTES = 45503,
    IDC_QUEUE_COUNT = 45504,
    IDC_QUEUE_SPIN = 45505,
    IDC_MINUTES_SPIN = 45506,
    IDC_MODE_GROUP = 45507,
  };
  // Modes in the tab order of the buttons.
  enum { kSaveAs = 0, kTempFile = 1, kQueue = 2 };

  CAutoSaveDlg(CWnd* parent, int queueCount, int minutes, int mode);

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_nQueueCount;
  int m_nMinutes;
  int m_nMode;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnModeClicked(UINT id);
  void ApplyMode();

  CSpinButtonCtrl m_queueSpin;
  CSpinButtonCtrl m_minutesSpin;
};

namespace pm::proppages {
// The frame's Auto-Save Setup call table: runs the dialog with help context 455 on
// the values and answers IDOK with the new ones.
INT_PTR RunAutoSaveSetupDialog(int* queueCount, int* minutes, int* mode);
}  // namespace pm::proppages
