#pragma once
// "Print": the progress of a print or export. The output runs inside the
// dialog's modal loop once the loop is up, and pumps messages as it goes,
// so Cancel stops it at its next row.
#include <functional>

#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/picture.h"
#include "reports/reportnav/print/core/print_job.h"

namespace pm::reportnav::print {

inline constexpr UINT IDD_EXECUTE_PRINT = 6112;
inline constexpr int IDC_PROGRESS_PICTURE = 6062;
inline constexpr int IDC_PROGRESS_DOCUMENT = 1091;
inline constexpr int IDC_PROGRESS_COUNT = 1092;
inline constexpr int IDC_PROGRESS_TARGET = 1093;
inline constexpr int IDC_PROGRESS_ACTION = 1094;
inline constexpr int IDC_PROGRESS_TARGET_LABEL = 1095;
inline constexpr int IDC_PROGRESS_COUNT_LABEL = 1096;
inline constexpr int IDC_PROGRESS_BAR = 1236;

class CExecutePrintDlg : public CDialog, public PrintProgress {
 public:
  // The run is the job's output (StartOutput gives it).
  CExecutePrintDlg(CWnd* parent, CPrintJob* job, std::function<void()> run);
  ~CExecutePrintDlg() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;

  // Runs the output once; the dialog then ends with IDOK.
  int Run();
  bool Ready() const { return ready_; }
  void ShowPage(int page, int part) override;
  void ShowRows(LONG count) override;

 private:
  void HandleWaitingEvents();
  CPrintJob* job_;
  std::function<void()> run_;
  CPicture picture_;
  LONG maximum_ = 0;
  LONG shown_ = 0;
  bool ready_ = false;
  bool showRows_ = false;
  bool running_ = false;
  bool pumping_ = false;
};

}  // namespace pm::reportnav::print
