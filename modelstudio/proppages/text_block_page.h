#pragma once
// The "Text" page of a text block: its normal text, or the purpose or
// viewpoint text of the model. All three are kept while the user switches
// the kind; the store writes back the loaded kind's text and the chosen one.
#include <string>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/gridcells/xv_zoom_button.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

class XVTextBlockProp;

class CXVTextBlockPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 524 };
  enum {
    IDC_NORMAL = 52400,
    IDC_VIEWPOINT = 52401,
    IDC_PURPOSE = 52402,
    IDC_TEXT = 52403,
    IDC_ZOOM = 52404,
    IDC_KIND_TEXT = 52405,
  };
  enum { kViewpoint = 1, kPurpose = 2, kNormal = 3 };

  CXVTextBlockPropPage();

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strShown;
  std::string m_strPurpose;
  std::string m_strViewpoint;
  std::string m_strNormal;
  int m_nKind = kNormal;
  int m_nLoadedKind = kNormal;
  int m_nKindChoiceOff = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  std::string& TextOf(int kind);
  void KeepShownText();
  void OnKind(int kind);
  void OnNormal() { OnKind(kNormal); }
  void OnPurpose() { OnKind(kPurpose); }
  void OnViewpoint() { OnKind(kViewpoint); }
  void OnZoom();
  BOOL WriteText(XVTextBlockProp& block, int kind);

  CXVEdit m_textEdit;
  CXVZoomButton m_zoom;
};
