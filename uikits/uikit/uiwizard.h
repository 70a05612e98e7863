#pragma once
// The wizard of the uikit library: a sequence of modal dialogs, one per
// step, shown one after the other by CUIWizardFramework. Each step is a
// CUIWizardPage whose Back, Next and Finish buttons end its modal loop with
// a result that tells the framework where to go; the page's caption shows
// "<template caption> - Step i of n". The framework owns no page.
#include <string>
#include <vector>

#include "uikit_export.h"
#include "uikits/uikit/uidialog.h"

class UIKIT_API CUIWizardPage : public CUIDialog {
 public:
  // Page results.
  static constexpr int kNext = 1, kBack = 2, kFinish = 3, kCancel = 4;

  CUIWizardPage(int templateId, CWnd* parent, CFXResourceSelectionFunction resources,
                bool resizable);
  ~CUIWizardPage() override;

  void SetSequence(unsigned short step, unsigned short count);
  unsigned short Step() const { return m_nStep; }
  unsigned short Count() const { return m_nCount; }

  BOOL OnInitDialog() override;
  void OnCancel() override;

  // Derived pages bind their Back, Next and Finish buttons to these.
  void OnBack();
  void OnNext();
  void OnFinish();

 protected:
  // Act before the page ends (for instance to store what was entered).
  virtual void OnBack_() {}
  virtual void OnFinish_() {}
  virtual void OnNext_() {}

 private:
  unsigned short m_nStep = 0;
  unsigned short m_nCount = 0;
};

class UIKIT_API CUIWizardFramework {
 public:
  enum Codes_e { Finished = 3, Cancelled = 4 };

  CUIWizardFramework() = default;
  CUIWizardFramework(const CUIWizardFramework&) = default;
  CUIWizardFramework& operator=(const CUIWizardFramework&) = default;
  virtual ~CUIWizardFramework();

  // Throws CFXException type 1 for a null page (nothing is added).
  void AddPage(CUIWizardPage* page);
  // Runs the pages from the first; Finished or Cancelled. Throws type 2
  // without pages, type 3 when a page ends with another result or Back /
  // Next lead outside the pages.
  Codes_e Execute();

 private:
  std::vector<CUIWizardPage*> m_pages;
};

namespace pm::uikit {

// The step caption: uikit's string 1003 "%1 - Step %2!d! of %3!d!" with the
// template caption, the step and the count.
UIKIT_API std::string StepCaption(const std::string& caption, unsigned step, unsigned count);

}  // namespace pm::uikit
