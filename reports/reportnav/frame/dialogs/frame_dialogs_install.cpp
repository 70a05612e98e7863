// The frame's dialogs take their places: the display-options sheet for the
// folder tree, the column-heading dialog for the results.
#include "platform/core/services.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/frame/dialogs/display_options_dialog.h"
#include "reports/reportnav/frame/dialogs/heading_dialog.h"
#include "reports/reportnav/report/core/report_parts.h"

namespace pm::reportnav::frame {

namespace {
class DisplayOptionsSheet final : public DisplayOptionsHost {
 public:
  int displayOptions(report::CReport* report, int tab) override {
    if (report == nullptr) return kSheetCancelled;
    int end = kSheetCancelled;
    {
      CQueryDisplayOptionsDlg sheet(nullptr, report, static_cast<UINT>(tab < 0 ? 0 : tab));
      end = static_cast<int>(sheet.DoModal());
    }
    if (end != kSheetCancelled) FollowDisplayOptions(report, end);
    return end;
  }
};
}  // namespace

void InstallDisplayOptionsSheet() {
  static DisplayOptionsSheet sheet;
  SetDisplayOptionsHost(&sheet);
}

namespace {
// The results' column headings are edited in the column-heading dialog.
class HeadingDialogWindow final : public report::HeadingDialogHost {
 public:
  bool headingDialog(report::CReport* report, LONG column, HWND parent,
                     std::string& heading) override {
    CQueryEditHeadingDlg dialog(CWnd::FromHandle(parent));
    dialog.m_report = report;
    dialog.m_column = column;
    dialog.m_heading = heading;
    if (dialog.DoModal() != IDOK) return false;
    heading = dialog.m_heading;
    return true;
  }
};
}  // namespace

void InstallHeadingDialog() {
  static HeadingDialogWindow dialog;
  report::SetHeadingDialogHost(&dialog);
}

}  // namespace pm::reportnav::frame
