#pragma once
// The "Draw Style" page of the Model Properties sheet: how the boxes of the
// model's diagrams and organization charts are drawn and which texts a box
// shows. It edits any wrapper that has the draw style property; a click on
// any of its buttons marks it modified, and the sheet stores it then.
#include "modelstudio/propframework/core/model_wrappers.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/shell/core/draw_style.h"

class CModelDrawStylePropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 463 };
  enum {
    IDC_NAME_LABEL = 46300,
    IDC_NAME = 46301,
    IDC_DIAGRAM_STYLE = 46302,   // to 46306
    IDC_ORGCHART_STYLE = 46307,  // to 46310
    IDC_SHOW_NAME = 46311,
    IDC_SHOW_NUMBER = 46312,
    IDC_SHOW_ABC = 46313,
  };

  // The model's sheet passes caption 14384 "Draw Style".
  explicit CModelDrawStylePropPage(UINT captionId = 14384);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  // Nothing happens for a wrapper without the draw style property.
  void LoadObject(XVBaseWrapper* wrapper) override;
  // FALSE for a wrapper without the draw style property.
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet = nullptr) override;

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The controls' values: checked button of each group, the three boxes.
  int m_nDiagramStyle = 0;
  int m_nOrgChartStyle = 0;
  int m_bShowName = 0;
  int m_bShowNumber = 0;
  int m_bShowAbc = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnChoice(UINT id);
  void ShowModelName();
};
