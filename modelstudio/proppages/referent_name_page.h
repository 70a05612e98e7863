#pragma once
// The "Name" page of data stores, external references and IDEF3 referents:
// what the referent refers to (an arrow, an entity or another object), the
// referred object chosen from a list or typed, author and reference number.
#include <string>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/gridcells/xv_zoom_button.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "uiresources/string_ids.h"

class CXVReferentNamePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 555 };
  enum {
    IDC_NAME_LIST = 55500,
    IDC_LIST_TITLE = 55501,
    IDC_NAME = 55502,
    IDC_ZOOM = 55504,
    IDC_AUTHOR = 55505,
    IDC_REF_NUMBER = 55506,
    IDC_REF_LABEL = 55507,
    IDC_REF_SPIN = 55508,
    IDC_KIND_ARROW = 55509,
    IDC_KIND_ENTITY = 55510,
    IDC_KIND_OTHER = 55511,
  };

  CXVReferentNamePropPage();
  // 14213 data stores, 14229 external references, 14232 referents.
  void SetListLabel(pm::uiresources::StringId stringId);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strName;
  std::string m_strLoadedName;
  std::string m_strListTitle;
  std::string m_strAuthor;
  long m_nRefNumber = 0;
  long m_nLoadedRefNumber = -1;  // -1: no reference number
  int m_nKind = 4;
  BOOL m_bInitialisedForHandlers = FALSE;

  CSftBox& NameList() { return m_list; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void FillNameList();
  void OnListChoice();
  void OnRefNumberChange();
  void OnSpinStep(NMHDR* header, LRESULT* result);
  void OnZoom();
  void OnArrow() { ChooseKind(2); }
  void OnEntity() { ChooseKind(3); }
  void OnOther() { ChooseKind(4); }
  void ChooseKind(int kind);
  void ShowNameEdit(bool shown);

  CSpinButtonCtrl m_spin;
  CEdit m_refEdit;
  CSftBox m_list;
  CXVEdit m_nameEdit;
  CXVEdit m_authorEdit;
  CXVZoomButton m_zoom;
  CButton m_arrow, m_entity, m_other;
};
