#pragma once
// The base of every property page of the program: a page edits the object
// behind its sheet only through the wrapper's property interfaces. It loads
// when first shown, tracks its changes, and is validated and stored by the
// sheet's accept sequence (CXVPropertySheet::ValidateAndStoreAll). Grids
// and tree data on a page report their changes through XVPropertyPageBridge
// (modelstudio/arrows/core/arrow_assoc_data.h), whose sink the page is.
#include <string>
#include <vector>

#include "modelstudio/arrows/core/arrow_assoc_data.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_propsheet.h"

class XVBaseWrapper;
class CXVPropertySheet;

// The focus request a page posts to itself (first parameter the control id).
inline constexpr UINT WM_XV_SETFOCUS = WM_USER + 1;

class CXVBasePropertyPage : public CPropertyPage, public XVPropertyPageSink {
 public:
  // kind: kept for the derived page; caption 0 takes the template's.
  CXVBasePropertyPage(int kind, UINT templateId, UINT captionId = 0);
  ~CXVBasePropertyPage() override;

  // Whether this is the page of that dialog template.
  virtual BOOL IsPage(UINT templateId);
  // Stores the page when it is modified; the modified state is cleared
  // whatever the store answers.
  virtual BOOL ApplyChanges(XVBaseWrapper* wrapper, CXVPropertySheet* sheet);
  // Cancel of the sheet, for each modified page.
  virtual void OnSheetNotify(XVBaseWrapper* wrapper);
  // FALSE before the page is initialised.
  virtual BOOL IsModified() const;
  // Help on the sheet's help base plus the template id.
  virtual void ShowPageHelp();
  virtual void LoadObject(XVBaseWrapper* wrapper) = 0;
  virtual BOOL ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet);
  virtual BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) = 0;
  // Posts WM_XV_SETFOCUS (id, 0) to the page.
  virtual void PostSetFocus(UINT controlId);
  virtual CXVPropertySheet* GetSheet() const { return m_pSheet; }
  // Called when the page is added to a sheet.
  virtual void OnAttachSheet(CXVPropertySheet* sheet);

  // Derived constructors register their edits (a null one is ignored); the
  // page resets their modify flags when its modified state is cleared.
  void RegisterControl(CEdit* control);
  void SetNameControl(CWnd* control) { m_pNameControl = control; }
  void SetNameLabelControl(CWnd* control) { m_pNameLabelControl = control; }
  // The page and the sheet's Apply become modified.
  void OnDataChanged() override;
  void ReloadSheetPages();
  void ReloadPage();
  // Shows the object's name: the one a name page of the sheet holds as
  // typed, before the sheet stores it, else the wrapper's.
  void ShowObjectName();
  // A page with a name field of the object gives the text it holds now
  // (false: no such field, or it is not up).
  virtual bool GetEditedName(std::string& name) const {
    (void)name;
    return false;
  }
  void AttachToSheet(CXVPropertySheet* sheet);
  BOOL IsInitialised() const { return m_bInitialised; }
  XVBaseWrapper* GetWrapper() const { return m_pWrapper; }
  int GetPageKind() const { return m_nPageKind; }

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  BOOL OnWizardFinish() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  LRESULT OnFocusRequest(WPARAM controlId, LPARAM);
  void ClearModified();
  // Load when initialised and with a wrapper,
  // then clear the modified state.
  void LoadFromObject();

  BOOL m_bModified = FALSE;
  BOOL m_bInitialised = FALSE;
  int m_nPageKind = 0;
  XVBaseWrapper* m_pWrapper = nullptr;
  CXVPropertySheet* m_pSheet = nullptr;
  std::vector<CEdit*> m_registered;
  CWnd* m_pNameControl = nullptr;
  CWnd* m_pNameLabelControl = nullptr;
};

namespace pm::proppages {
// A name as lists, trees and edits show it: without carriage returns.
std::string WithoutCRs(const std::string& text);
}  // namespace pm::proppages
