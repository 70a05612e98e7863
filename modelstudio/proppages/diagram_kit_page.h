#pragma once
// The "Kit" page of diagrams: the texts of the diagram's frame (C-number,
// used at, page number, node number, scenario). Which of them exist and
// which may change, the wrapper tells by the interfaces it offers.
#include <string>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"

class CXVDiagramKitPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 521 };
  enum {
    IDC_CNUMBER = 52100,
    IDC_USED_AT = 52101,
    IDC_PAGE_NUMBER = 52102,
    IDC_NODE_NUMBER = 52103,
    IDC_NODE_LABEL = 52104,
    IDC_SCENARIO = 52105,
    IDC_SCENARIO_LABEL = 52106,
    IDC_NAME = 52107,
    IDC_NAME_LABEL = 52108,
  };

  // The tab text: 16409 "Kit" on the diagram sheets.
  explicit CXVDiagramKitPropPage(UINT captionId);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  // Makes every setter call whatever the earlier ones answered; TRUE only
  // when at least one was made and none was refused.
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;

  std::string m_strCNumber;
  std::string m_strUsedAt;
  std::string m_strPageNumber;
  std::string m_strNodeNumber;
  std::string m_strScenario;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

  CXVEdit m_edits[5];
};
