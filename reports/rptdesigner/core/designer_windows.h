#pragma once
// What the designer's core asks of its window part: the icons of the
// document property tree, the images of an HTML report and the two dialogs
// of a report run. The window part installs its host as the library loads;
// without it the core answers as NoDesignerWindows does.
#include <memory>

#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "reports/rptdesigner/core/run_dialogs.h"
#include "rptdesigner_core_export.h"

namespace pm::rptdesigner {

class RPTDESIGNER_CORE_API DesignerWindowHost {
 public:
  virtual ~DesignerWindowHost();
  // An icon of the module's resources; null without one.
  virtual HICON loadIcon(HINSTANCE module, LPCSTR name) = 0;
  // Writes a bitmap of the designer's resources as a JPEG file; false when
  // it could not.
  virtual bool writeImage(UINT bitmap, const CString& path) = 0;
  // The dialogs of one run.
  virtual std::unique_ptr<CJXRRunProgressBase> makeRunProgress() = 0;
  virtual std::unique_ptr<CJXRErrorsBase> makeRunErrors() = 0;
};

// No window part: null icons, no image written, a run shows no progress, is
// never cancelled and only asks the errors question.
class RPTDESIGNER_CORE_API NoDesignerWindows : public DesignerWindowHost {
 public:
  HICON loadIcon(HINSTANCE, LPCSTR) override { return nullptr; }
  bool writeImage(UINT, const CString&) override { return false; }
  std::unique_ptr<CJXRRunProgressBase> makeRunProgress() override;
  std::unique_ptr<CJXRErrorsBase> makeRunErrors() override;
};

// The host is not owned; null puts NoDesignerWindows back. Answers the host
// it replaces.
RPTDESIGNER_CORE_API DesignerWindowHost* SetDesignerWindowHost(DesignerWindowHost* host);
RPTDESIGNER_CORE_API DesignerWindowHost& DesignerWindows();

}  // namespace pm::rptdesigner
