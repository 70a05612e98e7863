#pragma once
// "Diagram Manager": the diagrams of an open model by diagram type; Go To
// opens one (a double click opens it and keeps the dialog), Delete removes
// one with its decompositions, and the IDEF3 scenarios of an activity are
// put in order (CXVOrderSiblingsDlg).
#include "modelstudio/proppages/base/xv_base_dialog.h"

struct sModel;
struct _sCww;

class CXVDiagramMgrDlg : public CXVBaseDialog {
 public:
  enum {
    IDD = 465,
    IDC_MODEL = 46500,
    IDC_ORDER = 46501,
    IDC_LIST = 46502,
    IDC_DECOMPOSITION = 46503,
    IDC_CONTEXT = 46504,
    IDC_NODE_TREE = 46505,
    IDC_FEO = 46506,
    IDC_SWIM_LANE = 46507,
    IDC_ORG_CHART = 46508,
    IDC_SCENARIO = 46509,
    IDC_GOTO = 46510,
    IDC_DELETE = 46511,
  };

  // The window's model, the head of the open-model list and the window's
  // workspace (whose page the first list is chosen by).
  CXVDiagramMgrDlg(CWnd* parent, sModel* model, sModel* modelList, _sCww* workspace);

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The type button the dialog opens on for a page of the model.
  static UINT InitialType(const sModel* model, int page);
  static bool IsIdef3Page(const sModel* model, int page);

  sModel* GetModel() const { return m_pModel; }
  // The model chosen before the last change in the combo (null: none).
  sModel* GetPreviousModel() const { return m_pPreviousModel; }
  UINT GetType() const { return m_nType; }

 private:
  void OnModelChange();
  void OnType(UINT id);
  void OnListChange();
  void OnListDoubleClick();
  void OnGoTo();
  void OnDelete();
  void OnOrder();

  void ChooseType(UINT id);
  void FillList();
  // The page of the selected entry, -1 without one.
  int SelectedPage() const;
  void ShowOrderButton(bool show);
  void OpenDiagram(int page);
  // Asks and deletes; false when the user said No.
  bool DeletePage(int page);
  CListBox* List() const;

  sModel* m_pModel;
  sModel* m_pPreviousModel = nullptr;
  sModel* m_pModelList;
  _sCww* m_pWorkspace;
  int m_nWindowPage;
  UINT m_nType = IDC_CONTEXT;
  int m_nSelection = -1;
};
