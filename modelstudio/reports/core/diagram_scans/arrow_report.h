#pragma once
// The arrow report (dialog 432 "Arrow Report"): the arrows of the current
// model with the properties the user ticks, in the order ticked: name,
// definition, status, author, note, UDP values, the objects at the
// arrow's sources and destinations with their kinds, and the arrows it
// branches into or from, is joined into or from and is renamed from or
// to; standard reports under the key prefix "XVARR".
#include "modelstudio/reports/core/report_controls.h"
#include "modelstudio/reports/core/report_options.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

namespace pm::reports {

inline constexpr UINT IDD_ARROW_REPORT = 432;
inline constexpr int kArrowReportOptions = 15;
inline constexpr int kArrowPreview = 678;
inline constexpr int kArrowPrint = 679;
inline constexpr int kArrowReport = 680;
inline constexpr int kDiagramArrowsBox = 705;
inline constexpr int kUdpFilterButton = 12038;
inline constexpr int kArrowUdpListStatic = 866;
inline constexpr const char* kArrowReportTag = "XVARR";

struct ArrowReportOption {
  int control;
  int group;
  pm::uiresources::StringId title;
  int width;
};
// In slot order (the slot is the index).
extern const ArrowReportOption kArrowReportOptionTable[kArrowReportOptions];
extern const int kArrowReportChoices[kArrowReportOptions];
int ArrowReportOptionIndex(int control);

void ArrowReportInit(ReportControls& dialog);
// A command of the dialog with its notification code; true when handled.
bool ArrowReportCommand(ReportControls& dialog, int id, int code = 0);
// Back to the start of a program run (tests).
void ResetArrowReport();

// The window part's UDP filter dialog (449) of the arrow and object
// reports; the window part hands it over at start-up (InstallReports).
class UdpFilterHost {
 public:
  virtual ~UdpFilterHost() = default;
  virtual INT_PTR udpFilterDialog(HWND parent) = 0;
};
// No dialog: the button does nothing.
class NoUdpFilter : public UdpFilterHost {
 public:
  INT_PTR udpFilterDialog(HWND) override { return 0; }
};
// The host is not owned; null puts NoUdpFilter back.
void SetUdpFilterHost(UdpFilterHost* host);
UdpFilterHost& CurrentUdpFilterHost();

}  // namespace pm::reports

extern sRptTable* g_arrow_list;
extern sRptTable* g_arrow_end_list;
extern sRptTable* g_arrow_relation_list;
extern sRptOpts* g_arrow_report_definition;
extern int g_diagram_arrows_only;
extern LONG g_arrow_option_order[pm::reports::kArrowReportOptions];
extern int g_arrow_order_counter;

void arrow_option_order(pm::reports::ReportControls& dialog, bool checked, int control);
char* arrow_report_definition_string(pm::reports::ReportControls& dialog);
sRptTable* generate_arrow_report();
bool arrow_on_diagram(const sRptRow* arrowRow);
void arrow_udp_clear(pm::reports::ReportControls& dialog);
// The three lists and the kept definition (at Close, at the frame's close).
void free_arrow_report_lists();
void free_arrow_report_definition();
