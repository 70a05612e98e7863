#pragma once
// The "Name" page of boxes (activities, junctions, node tree activities):
// name, author and reference number, with the list of names the box could
// take over instead.
#include <string>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/gridcells/xv_zoom_button.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "uiresources/string_ids.h"

class CXVNameWithListPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 501 };
  enum {
    IDC_NAME_LIST = 50200,
    IDC_LIST_TITLE = 50201,
    IDC_NAME = 50202,
    IDC_ZOOM = 50204,
    IDC_AUTHOR = 50205,
    IDC_REF_NUMBER = 50206,
    IDC_REF_LABEL = 50207,
    IDC_REF_SPIN = 50208,
  };

  CXVNameWithListPropPage();
  // The list's title: 14168, 14271 or 13078 by the kind of box.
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
  long m_nLoadedRefNumber = 0;
  BOOL m_bInitForRef = FALSE;
  BOOL m_bRefNumberOff = FALSE;

  CSftBox& NameList() { return m_list; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnNameChosen();
  void OnRefNumberChange();
  void OnZoom();
  void OnSpinStep(NMHDR* header, LRESULT* result);
  void FillNameList(XVBaseWrapper* wrapper);

  CSpinButtonCtrl m_spin;
  CEdit m_refEdit;
  CSftBox m_list;
  CXVEdit m_nameEdit;
  CXVEdit m_authorEdit;
  CXVZoomButton m_zoom;
};
