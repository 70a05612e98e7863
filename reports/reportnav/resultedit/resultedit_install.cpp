// The results' find dialog and the grid's edit windows take their places.

#include "platform/core/services.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/resultedit/edit_windows.h"
#include "reports/reportnav/resultedit/find_dialog.h"

namespace pm::reportnav::resultedit {

namespace {
// The results' find dialogs: the one-column and the full find.
class FindDialogWindows final : public report::FindDialogHost {
 public:
  int findDialog(CReport* report, LONG column, bool global, HWND parent, void*& criteria) override {
    CWnd* owner = parent != nullptr ? CWnd::FromHandle(parent) : nullptr;
    int ending = IDCANCEL;
    CFindCriteria* built = nullptr;
    if (global) {
      CGlobalFindDlg dialog(report, column, owner);
      ending = static_cast<int>(dialog.DoModal());
      built = dialog.TakeCriteria();
    } else {
      CColumnFindDlg dialog(report, column, owner);
      ending = static_cast<int>(dialog.DoModal());
      built = dialog.TakeCriteria();
    }
    criteria = built;
    return ending == IDCANCEL ? 2 : ending;
  }
};
}  // namespace

void InstallFindDialogs() {
  static FindDialogWindows dialogs;
  report::SetFindDialogHost(&dialogs);
}

void InstallEditWindows() {
  static EditWindows windows;
  SetEditorHost(&windows);
}

}  // namespace pm::reportnav::resultedit
