#pragma once
// The "Confirm File Overwrite" dialog on Qt: template 16370 of the asking
// library's module, fitted to its text when it opens
// (pm::platform::LayOutOverwriteDialog). Window programs install it as the
// overwrite question service.
#include <memory>

#include "platform/core/overwrite_confirm.h"
#include "platform/qt/qt_dialog.h"
#include "platform_ui_export.h"

class PLATFORM_UI_API COverwriteDialog : public CDialog {
 public:
  COverwriteDialog(HINSTANCE module, std::string text);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // What the dialog measured and how it laid itself out (tests).
  const pm::platform::OverwriteMeasures& Measures() const { return measures_; }
  const pm::platform::OverwriteLayout& Layout() const { return layout_; }

 private:
  std::string text_;
  pm::platform::OverwriteMeasures measures_;
  pm::platform::OverwriteLayout layout_;
};

namespace pm::platform::ui {

// Answers IDYES, IDYESTOALL, IDNO or IDCANCEL (also when the template is
// missing or the dialog is closed).
class PLATFORM_UI_API QtOverwriteConfirm : public OverwriteConfirmService {
 public:
  int Ask(const OverwriteConfirmCall& call) override;
};

}  // namespace pm::platform::ui
