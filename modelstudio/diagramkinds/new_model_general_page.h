#pragma once
// The "General" page of the "Properties for New Models" sheet: the author,
// the author's initials and whether the CRUD/IRUN restrictions apply, the
// defaults a new model receives. Leaving the author field suggests the
// initials when none are there yet.
#include <string>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

class CNewModelGeneralPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 550 };
  enum { IDC_AUTHOR = 55001, IDC_INITIALS = 55002, IDC_RESTRICTIONS = 55003 };

  CNewModelGeneralPropPage();

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  void SuggestInitials();

  int m_bApplyRestrictions = 0;
  std::string m_strAuthor;
  std::string m_strInitials;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnRestrictionsClicked();

  CXVEdit m_author, m_initials;
};
