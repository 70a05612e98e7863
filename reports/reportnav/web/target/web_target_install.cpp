// The web target's export dialog takes its place.
#include "platform/core/services.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/web/target/web_page_export_dialog.h"

namespace pm::reportnav::web {

namespace {
// The target's export dialog, owned by the browser frame.
class WebPageExportWindows final : public WebTargetWindowHost {
 public:
  bool exportDialog(CWebTarget& target, print::CPrintJob* job, WebExportChoice& choice) override {
    CNewWebPageDlg dialog(target, job, CWnd::FromHandle(FolderFrame().frameWindow()));
    if (dialog.DoModal() != IDOK) return false;
    choice = dialog.Result();
    return true;
  }
};
}  // namespace

void InstallWebTargetWindows() {
  static WebPageExportWindows windows;
  SetWebTargetWindowHost(&windows);
}

}  // namespace pm::reportnav::web
