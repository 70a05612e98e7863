// What the reports' window part fills at start-up: the report dialogs by
// template, the report windows, printer and fonts, and the reports' core.
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/udp_filter_dialog.h"
#include "modelstudio/modelfiles/core/data_usage_check.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/reports/choices_dialog.h"
#include "modelstudio/reports/core/cost_report/cost_report.h"
#include "modelstudio/reports/core/data_usage/usage_check.h"
#include "modelstudio/reports/core/data_usage/usage_report.h"
#include "modelstudio/reports/core/data_usage/usage_rows.h"
#include "modelstudio/reports/core/dde/choices.h"
#include "modelstudio/reports/core/dde/dde_output.h"
#include "modelstudio/reports/core/designer/designer_launch.h"
#include "modelstudio/reports/core/designer_help/designer_help.h"
#include "modelstudio/reports/core/diagram_report.h"
#include "modelstudio/reports/core/diagram_scans/arrow_report.h"
#include "modelstudio/reports/core/diagram_scans/consistency_report.h"
#include "modelstudio/reports/core/model_fonts.h"
#include "modelstudio/reports/core/model_report.h"
#include "modelstudio/reports/core/object_report/object_report.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_writer/report_writer.h"
#include "modelstudio/reports/core/results/report_results.h"
#include "modelstudio/reports/font_dialog.h"
#include "modelstudio/reports/report_dialogs.h"
#include "modelstudio/reports/scan_report_dialogs.h"
#include "modelstudio/reports/usage_report_dialog.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/default_fonts.h"
#include "modelstudio/shell/core/xvfont_value.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_dlgproc.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::reports {
namespace {

// The arrow and object reports' UDP filter button opens the dictionaries'
// UDP filter dialog.
class UdpFilterDialog final : public UdpFilterHost {
 public:
  // The button's window becomes the parent, and the filter dialog's result goes back to the report
  // unchanged.
  INT_PTR udpFilterDialog(HWND parent) override { return edit_udp_filter(parent); }
};

// The usage rows' texts go to the application's status pane.
class AppStatusPane final : public UsageStatusHost {
 public:
  void statusText(const char* text) override {
    // A null text clears the pane by showing an empty string. Without an application object, the
    // text is dropped.
    if (CArdel2App* app = ArdelApp()) app->DisplayStatus(text ? text : "");
  }
};

}  // namespace

void InstallChoicesDialog() { SetChoicesDialog(&choices_dialog); }

// Registers one factory for each scan report's template and the filter dialog behind their UDP
// button. Each factory makes a new dialog when called, so _hWndFrame is read when a report is
// opened and the frame need not exist yet at installation.
void InstallScanReports() {
  pm::shell::SetTemplateDialogFactory(IDD_COST_REPORT, [] {
    return pm::platform::ui::MakeProcDialog(_rcInst, IDD_COST_REPORT, CWnd::FromHandle(_hWndFrame),
                                            &abc_report_dlgproc);
  });
  pm::shell::SetTemplateDialogFactory(IDD_OBJECT_REPORT, [] {
    return pm::platform::ui::MakeProcDialog(_rcInst, IDD_OBJECT_REPORT,
                                            CWnd::FromHandle(_hWndFrame), &object_report_dlgproc);
  });
  pm::shell::SetTemplateDialogFactory(IDD_ARROW_REPORT, [] {
    return pm::platform::ui::MakeProcDialog(_rcInst, IDD_ARROW_REPORT, CWnd::FromHandle(_hWndFrame),
                                            &arrow_report_dlgproc);
  });
  pm::shell::SetTemplateDialogFactory(IDD_CONSISTENCY_REPORT, [] {
    return pm::platform::ui::MakeProcDialog(
        _rcInst, IDD_CONSISTENCY_REPORT, CWnd::FromHandle(_hWndFrame), &consistency_report_dlgproc);
  });
  // Static because the setter is given its address: the object must live on after this function
  // returns. Installing again reuses the same object. The other hosts in this file are static for
  // the same reason.
  static UdpFilterDialog udpFilter;
  SetUdpFilterHost(&udpFilter);
}

// Sets up the usage report's dialog together with the two objects its data needs: the status pane
// that shows progress texts and the check used when usage data is stored.
void InstallUsageReport() {
  pm::shell::SetTemplateDialogFactory(IDD_USAGE_REPORT, [] {
    return pm::platform::ui::MakeProcDialog(_rcInst, IDD_USAGE_REPORT, CWnd::FromHandle(_hWndFrame),
                                            &usage_report_dlgproc);
  });
  static AppStatusPane status;
  SetUsageStatusHost(&status);

  // The data usage check of a repository save, a split and an exchange file.
  static ArrowUsageCheck check;
  pm::modelfiles::SetDataUsageCheck(&check);
}

// Called at start-up to connect the reports to the rest of the program through the setters of the
// shell, the model files and the report core. Nothing is opened here; the calls store functions
// and objects that run later, when the user picks a command.
void InstallReports() {
  pm::reports::InstallReportDesignerCore();
  pm::reports::InstallReportResults();
  pm::reports::InstallReportWriter();
  pm::reports::InstallDdeOutput();
  pm::reports::InstallDesignerHelp();
  pm::reports::InstallChoicesDialog();
  pm::shell::SetReportDesignerRun(&run_report_designer);
  pm::shell::SetReportRollOver(&add_recent_reports_menu);
  static ReportDialogWindows windows;
  // From here on the report core reaches the printer, the save dialogs, the preview and help
  // through this object.
  SetReportWindowHost(&windows);

  pm::shell::SetTemplateDialogFactory(IDD_MODEL_REPORT, [] {
    return pm::platform::ui::MakeProcDialog(_rcInst, IDD_MODEL_REPORT, CWnd::FromHandle(_hWndFrame),
                                            &model_report_dlgproc);
  });
  pm::shell::SetTemplateDialogFactory(IDD_DIAGRAM_REPORT, [] {
    return pm::platform::ui::MakeProcDialog(_rcInst, IDD_DIAGRAM_REPORT,
                                            CWnd::FromHandle(_hWndFrame), &diagram_report_dlgproc);
  });
  InstallScanReports();

  InstallUsageReport();

  static MergeReportWindows mergeReport;
  pm::modelfiles::SetDataUsageReportHost(&mergeReport);

  // Each setter returns what it replaced, and those two results are what ChainReportPrinter needs.
  // Both must therefore be taken before it is called; dropping either one would cut the previously
  // installed printer out of queries or orientation changes.
  const pm::shell::DefaultPrinterQuery old =
      pm::shell::SetDefaultPrinterQuery(QueryDefaultPrinters);
  pm::shell::PrinterOrientationHost& before =
      pm::shell::SetPrinterOrientationHost(&ReportPrinterOrientations());
  ChainReportPrinter(old, before);
  pm::shell::SetFrameCommandHandler(
      kCmdToolsReportsReportPrinterSetup,
      [](pm::uiresources::CommandId) { ReportPrinterSetup(_hWndFrame); });

  // The font commands' help contexts are the commands' own numbers.
  pm::shell::SetChooseModelFontCall([](HWND, int index, pm::uiresources::CommandId command) {
    return choose_model_font(index, pm::platform::HelpIdOfNumber(NumberOf(command)));
  });
  // The same function prepare_font_dialog calls before it shows a font, so both ways mark equal
  // entries by one rule.
  pm::shell::SetMarkEqualFontsCall(&mark_equal_fonts);
}

}  // namespace pm::reports
