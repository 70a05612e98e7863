// What the reports' core fills at start-up: the report output's DDE client
// and the server table's start-up and exit hooks, the outside report
// writer, the report designer's output type, help and results.
#include "modelstudio/diagramwin/core/report_callbacks.h"
#include "modelstudio/reports/core/dde/dde_output.h"
#include "modelstudio/reports/core/designer/designer_launch.h"
#include "modelstudio/reports/core/designer_help/designer_help.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_writer/report_writer.h"
#include "modelstudio/reports/core/results/report_results.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/help_routing.h"

namespace pm::reports {
namespace {

// The report output's conversations are this part's own.
class DdeClient final : public ReportDdeHost {
 public:
  void* open() override { return dde_open(); }
  int connect(void* r, HWND parent) override { return dde_connect(Of(r), parent); }
  int beginTable(void* r, int columns, int rows) override {
    return dde_begin_table(Of(r), columns, rows);
  }
  int sendCell(void* r, const char* text, int header) override {
    return dde_send_cell(Of(r), text, header);
  }
  void endTable(void* r) override { dde_end_table(Of(r)); }
  void close(void* r) override { dde_close(Of(r)); }

 private:
  static sDdeConv* Of(void* r) { return static_cast<sDdeConv*>(r); }
};

// At exit: the server table and the report designer.
void FreeReportTexts() {
  dde_free_servers();
  exit_report_designer();
}

// The data file written here and the outside report writer started on it.
class KwdReportWriter final : public ReportWriterHost {
 public:
  int writeKwdReport(sRptOpts* options, sRptTable* table, int sort, HWND parent,
                     char* name) override {
    return rpt_write_kwd_report(options, table, sort, parent, name);
  }
  int startReportWriter(HWND parent, const char* name) override {
    return start_report_writer(parent, name);
  }
};

}  // namespace

void InstallDdeOutput() {
  static DdeClient client;
  SetReportDdeHost(&client);
  pm::shell::SetReportDdeTextHooks(&dde_load_servers, &FreeReportTexts);
}

void InstallReportWriter() {
  static KwdReportWriter writer;
  SetReportWriterHost(&writer);
}

void InstallReportDesignerCore() {
  pm::diagramwin::ReportCalls calls;
  calls.output_type = &DesignerOutputType;
  pm::diagramwin::SetReportCalls(calls);
  pm::shell::SetReportDdeTextHooks(nullptr, &exit_report_designer);
}

void InstallDesignerHelp() { pm::shell::SetReportDesignerHelp(&rpt_designer_help); }

void InstallReportResults() { SetReportResultsBuilder(&build_report_results); }

}  // namespace pm::reports
