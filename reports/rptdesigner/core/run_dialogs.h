#pragma once
// What a report run needs of its two dialogs: the progress dialog, which
// shows the steps, keeps messages flowing and tells a cancel, and the errors
// dialog, which collects the problems of the run and offers them at the
// end. The window part of the designer makes its dialogs; without them a
// run shows no progress, is never cancelled and only asks the errors
// question.
#include <memory>

#include "platform/core/collections.h"
#include "rptdesigner_core_export.h"

// Run states of the progress dialog.
inline constexpr int JXR_RUN_RUNNING = 1;
inline constexpr int JXR_RUN_CANCELLED = 2;

class RPTDESIGNER_CORE_API CJXRRunProgressBase {
 public:
  virtual ~CJXRRunProgressBase();
  // The bar's range and step; the position goes to low.
  virtual void SetRange(int low, int high, int step) = 0;
  // Advances the bar by one step and shows the text.
  virtual void StepText(const CString& text) = 0;
  // Delivers the messages waiting now; a call made while it delivers does
  // nothing.
  virtual void PumpMessages() = 0;
  // JXR_RUN_RUNNING, or JXR_RUN_CANCELLED once the user cancelled.
  virtual int GetState() const = 0;
};

class RPTDESIGNER_CORE_API CJXRErrorsBase {
 public:
  virtual ~CJXRErrorsBase();
  // Appends the text and a line feed, and notes that there are errors.
  virtual void AddError(const CString& text) = 0;
  // With errors, asks "There are some errors. Do you want to see the
  // errors?" and on Yes shows them; without, does nothing.
  virtual void ShowIfErrors() = 0;
};

// The run's dialogs when no window part is installed: the progress keeps
// the platform's messages flowing and is never cancelled; the errors are
// collected and the question asked, but there is no list to show.
class RPTDESIGNER_CORE_API CJXRHeadlessProgress : public CJXRRunProgressBase {
 public:
  void SetRange(int low, int high, int step) override;
  void StepText(const CString& text) override;
  void PumpMessages() override;
  int GetState() const override { return JXR_RUN_RUNNING; }

 private:
  int m_nPos = 0;
  int m_nStep = 1;
  bool m_bPumping = false;
};

class RPTDESIGNER_CORE_API CJXRErrorList : public CJXRErrorsBase {
 public:
  void AddError(const CString& text) override;
  void ShowIfErrors() override;
  BOOL HasErrors() const { return m_bErrors; }
  const CString& GetText() const { return m_sText; }

 protected:
  // Shows the collected text after the user said Yes.
  virtual void ShowErrorText() {}

 private:
  BOOL m_bErrors = FALSE;
  CString m_sText;
};

namespace pm::rptdesigner {

// The dialogs of one run, made by the window part (DesignerWindows()); the
// headless ones without it.
RPTDESIGNER_CORE_API std::unique_ptr<CJXRRunProgressBase> MakeRunProgress();
RPTDESIGNER_CORE_API std::unique_ptr<CJXRErrorsBase> MakeRunErrors();

}  // namespace pm::rptdesigner
