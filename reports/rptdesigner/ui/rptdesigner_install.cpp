// The designer's window part takes the core's places: its icons, its
// images and its run dialogs.
#include <memory>

#include "platform/qt/qt_frame.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/ui/install.h"
#include "reports/rptdesigner/ui/run_dialogs.h"

namespace pm::rptdesigner::ui {

void InstallWindowPart() {
  pm::rptdesigner::SetIconLoader(&::LoadIcon);
  pm::rptdesigner::SetImageWriter(&WriteDesignerImage);
  pm::rptdesigner::SetRunDialogMakers(
      {[]() -> std::unique_ptr<CJXRRunProgressBase> {
         auto dialog = std::make_unique<CJXRRunProgress>();
         dialog->Create();
         return dialog;
       },
       []() -> std::unique_ptr<CJXRErrorsBase> { return std::make_unique<CJXRErrorsDlg>(); }});
}

}  // namespace pm::rptdesigner::ui
