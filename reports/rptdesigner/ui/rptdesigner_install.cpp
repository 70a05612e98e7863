// The designer's window part takes the core's places: its icons, its
// images and its run dialogs.
#include <memory>

#include "platform/qt/qt_frame.h"
#include "reports/rptdesigner/core/designer_windows.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/ui/install.h"
#include "reports/rptdesigner/ui/run_dialogs.h"

namespace pm::rptdesigner::ui {

namespace {
// The platform's icons and JPEG writer, and the run's progress and errors
// dialogs.
class DesignerWindowPart final : public DesignerWindowHost {
 public:
  HICON loadIcon(HINSTANCE module, LPCSTR name) override { return ::LoadIcon(module, name); }
  bool writeImage(UINT bitmap, const CString& path) override {
    return WriteDesignerImage(bitmap, path);
  }
  std::unique_ptr<CJXRRunProgressBase> makeRunProgress() override {
    auto dialog = std::make_unique<CJXRRunProgress>();
    dialog->Create();
    return dialog;
  }
  std::unique_ptr<CJXRErrorsBase> makeRunErrors() override {
    return std::make_unique<CJXRErrorsDlg>();
  }
};
}  // namespace

void InstallWindowPart() {
  // Never destroyed: the library's unloading may still end a run.
  static auto* windows = new DesignerWindowPart();
  SetDesignerWindowHost(windows);
}

}  // namespace pm::rptdesigner::ui
