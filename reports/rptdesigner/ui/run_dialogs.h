#pragma once
// The two dialogs of a report run: "JXR Running" (198), modeless, with the
// step text, the bar and Cancel; and "JXR Errors" (199), modal, listing the
// problems of the run in a read-only multi-line edit.
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/rptdesigner/core/run_dialogs.h"

inline constexpr UINT IDD_JXR_RUNNING = 198;
inline constexpr UINT IDD_JXR_ERRORS = 199;
inline constexpr int IDC_RUN_PROGRESS = 1076;
inline constexpr int IDC_ERRORS_TEXT = 1077;
inline constexpr int IDC_RUN_STATUS = 1078;

class CJXRRunProgress : public CDialog, public CJXRRunProgressBase {
 public:
  explicit CJXRRunProgress(CWnd* owner = nullptr);
  ~CJXRRunProgress() override;

  // Makes the dialog modeless from its template, centred on the desktop.
  BOOL Create();

  void SetRange(int low, int high, int step) override;
  void StepText(const CString& text) override;
  // Delivers the waiting window events and posted messages; a call made
  // while they are delivered (from a handler) returns at once.
  void PumpMessages() override;
  int GetState() const override { return m_nState; }

  int GetPos() const { return m_progress.GetPos(); }
  CString GetStatusText() const { return m_status.GetText(); }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

 private:
  CEdit m_status;
  CProgressCtrl m_progress;
  int m_nState = JXR_RUN_RUNNING;
  int m_nLow = 0;
  int m_nHigh = 100;
  int m_nStep = 10;
  bool m_bPumping = false;
};

class CJXRErrorsDlg : public CDialog, public CJXRErrorList {
 public:
  explicit CJXRErrorsDlg(CWnd* parent = nullptr);
  ~CJXRErrorsDlg() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // Runs the dialog modally after the user asked to see the errors.
  void ShowErrorText() override;

 private:
  CEdit m_text;
};
