#pragma once
// The property sheet over one wrapped object: it lists the pages in tab
// order, runs modally while counting open dialogs, and accepts by validating
// every page that was shown and then storing every changed one. The wizard
// form steps through the same pages with Back, Next and Finish together.
#include <string>
#include <vector>

#include "modelstudio/propframework/core/property_sheet.h"
#include "platform/core/help_id.h"
#include "platform/qt/qt_propsheet.h"
#include "uiresources/string_ids.h"

class XVBaseWrapper;
class CXVBasePropertyPage;

class CXVPropertySheet : public CPropertySheet, public pm::propframework::PropertySheet {
 public:
  // The parent is the owner that shows the sheet's messages; a diagram
  // window (pm::propframework::DiagramWindow) also marks its model changed.
  CXVPropertySheet(XVBaseWrapper* wrapper, UINT captionId, UINT helpBase, CWnd* parent = nullptr,
                   UINT selectedPage = 0);
  ~CXVPropertySheet() override;

  virtual UINT GetStartPage() { return m_nStartPage; }
  virtual void ShowActivePageHelp();
  INT_PTR DoModal() override;

  // Attaches the page and adds its tab; a null page is ignored. When the
  // tabs wrap into a new row the sheet makes room for it.
  void AddObjectPage(CXVBasePropertyPage* page);
  // Opens on the last page that is the page of `startPageId` (0: the
  // constructor's index); IDOK or IDCANCEL.
  int RunModal(UINT startPageId);
  BOOL ValidateAndStoreAll();
  void NotifyModifiedPages();
  BOOL IsActivePage(const CXVBasePropertyPage* page) const;
  void ReloadAllPages();

  // Each shows the string-table text (formatted with the texts; null counts
  // as empty) in an OK box with that help context, owned by the owner; 0.
  // Without an owner nothing is shown.
  // The sheet interface's form takes the help context as the number it
  // passes on.
  int ReportMessage(pm::uiresources::StringId messageId, pm::platform::HelpId helpId) override;
  int ReportMessage(pm::uiresources::StringId messageId, const char* text,
                    pm::platform::HelpId helpId);
  int ReportMessage(pm::uiresources::StringId messageId, const char* text1, const char* text2,
                    pm::platform::HelpId helpId);

  XVBaseWrapper* GetWrapper() const { return m_pWrapper; }
  UINT GetHelpBase() const { return m_nHelpBase; }
  CWnd* GetOwnerWindow() const { return m_pOwner; }
  int GetFailingIndex() const { return m_nFailingIndex; }
  const std::vector<CXVBasePropertyPage*>& GetObjectPages() const { return m_pages; }

  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  BOOL OnInitDialog() override;
  void OnHelpCommand();
  LRESULT OnHelpMessage(WPARAM, LPARAM);
  // The owner marks its model changed; without a diagram window the
  // wrapper's model is marked.
  void MarkModelChanged();
  int ShowReport(const char* text, pm::platform::HelpId helpId);

  UINT m_nHelpBase = 0;
  UINT m_nStartPage = 0;
  CWnd* m_pOwner = nullptr;
  XVBaseWrapper* m_pWrapper = nullptr;
  std::vector<CXVBasePropertyPage*> m_pages;
  int m_nFailingIndex = 0;
};

class CXVWizardSheet : public CXVPropertySheet {
 public:
  CXVWizardSheet(XVBaseWrapper* wrapper, UINT captionId, UINT helpBase, CWnd* parent = nullptr,
                 UINT selectedPage = 0);
  INT_PTR DoModal() override;
  // Message 14220 "%s - Step %d of %d" with the caption, the active page's
  // number and the page count.
  void BuildStepCaption(std::string& out);

 protected:
  BOOL OnInitDialog() override;
  UINT m_nCaptionId = 0;
};
