#pragma once
// The dialogs that check a model before activity costs (454) or a node
// tree (453) are imported into it, and the two main frame commands that
// open them (25219, 25220).
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

class CImportCostDlg : public CXVBaseDialog {
 public:
  enum {
    IDD = 454,
    IDC_MODEL_NAME = 45400,
    IDC_IGNORE = 45401,
    IDC_TO_DICTIONARY = 45402,
    IDC_TO_MODEL = 45403,
    IDC_REPLACE = 45404,
    IDC_ADD = 45405,
    IDC_LEAF_ONLY = 45406,
    IDC_ALL_COSTS = 45407,
  };
  CImportCostDlg(CWnd* parent, sModel* model);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_nNewActivities = 1;
  int m_nReplace = 1;
  int m_nAllCosts = 0;
  int m_nUdf = -1;
  sModel* m_pModel;
  CStatic m_modelName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnIgnore() { m_nNewActivities = 0; }
  void OnToDictionary() { m_nNewActivities = 1; }
  void OnToModel() { m_nNewActivities = 2; }
  void OnReplace() { m_nReplace = 1; }
  void OnAdd() { m_nReplace = 0; }
  void OnLeafOnly() { m_nAllCosts = 0; }
  void OnAllCosts() { m_nAllCosts = 1; }
};

class CImportNodeTreeDlg : public CXVBaseDialog {
 public:
  enum { IDD = 453, IDC_MODEL_NAME = 45300, IDC_SAVE_MODEL = 6 };
  CImportNodeTreeDlg(CWnd* parent, sModel* model, sDiagr* diagram);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSaveModel();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_nBox = -1;
  sModel* m_pModel;
  sDiagr* m_pDiagram;
  CStatic m_modelName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

namespace pm::exchange {
// Import Activity Costs (25219, help kHelpImportActivityCosts) and Import
// Node Tree (25220, help kHelpImportNodeTree) on the active diagram window's
// model.
void InstallImportCheckDialogs();
}  // namespace pm::exchange
