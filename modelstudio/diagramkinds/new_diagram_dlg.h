#pragma once
// The dialog of "Add FEO diagram..." and "Add IDEF3 Scenario...": the user
// names the new diagram and picks its source, the model's context diagram
// or one of its decompositions; the dialog fills the new-diagram request,
// has the diagram window make the diagram, and gives it its number text and
// window title.
#include <string>

#include "modelstudio/proppages/base/xv_base_dialog.h"

struct sModel;

class CNewDiagramDlg : public CXVBaseDialog {
 public:
  enum { IDD = 389 };
  enum {
    IDC_NAME = 38900,
    IDC_GROUP = 38901,
    IDC_CONTEXT = 38902,
    IDC_DECOMPOSITION = 38903,
    IDC_SOURCE_LABEL = 38904,
    IDC_SOURCE = 38905,
    IDC_COPY = 38906,
  };

  // scenario 0: an FEO diagram; 1: an IDEF3 scenario.
  CNewDiagramDlg(CWnd* parent, sModel* model, int currentDiagram, int scenario);

  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  void OnContextDiagram();
  // The rows of the source list.
  int OnDecompositionDiagram();

  CComboBox& Sources() { return m_sources; }
  std::string m_strName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnDecompositionClicked() { OnDecompositionDiagram(); }
  // The diagram the chosen source resolves to; -1 (after message 10149 when
  // a source was chosen) when there is none.
  int ResolveSource();
  bool CreateFeoDiagram();
  bool CreateScenarioDiagram();
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

  CWnd* m_pParentWnd = nullptr;
  sModel* m_pModel = nullptr;
  int m_nCurrentDiagram = -1;
  int m_nScenario = 0;
  CComboBox m_sources;
};

namespace pm::diagramkinds {
// Fills the shell's call table that runs the dialog for the frame's commands
// (part of InstallDiagramKinds).
void InstallNewDiagramDialog();
}  // namespace pm::diagramkinds
