#pragma once
// The costing dialogs and commands: the Cost Center Editor (440), Export
// Node Tree (452), the costing tool's file dialogs and the frame's
// dictionary text and node tree export commands.
#include <string>

#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/exchange/core/cost_centre_editor.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/proppages/base/xv_base_dialog.h"

// The list of cost centres: a flat tree that tells its dialog when the user
// moves the selection.
class CCostCenterList : public CSftTree {
 public:
  std::function<void()> onSelChange;
  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;
};

class CCostCenterEditorDlg : public CXVBaseDialog {
 public:
  enum {
    IDD = 440,
    IDC_NAME = 643,
    IDC_LIST = 518,
    IDC_DEFINITION = 717,
    IDC_EXPAND = 50301,
    IDC_ADD = 646,
    IDC_UPDATE = 647,
    IDC_DELETE = 648,
  };
  CCostCenterEditorDlg(sModel* model, CWnd* parent);

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CCostCenterList& List() { return m_list; }
  pm::exchange::CostCentreEditor& Editor() { return m_editor; }

 private:
  void OnAdd();
  void OnUpdate();
  void OnDelete();
  void OnExpand();
  void OnCloseButton();
  void OnListSelection();
  LRESULT OnDrawItem(WPARAM id, LPARAM lParam);
  void ShowLines();
  void AfterMessage();

  sModel* m_pModel;
  pm::exchange::CostCentreEditor m_editor;
  CCostCenterList m_list;
};

class CExportNodeTreeDlg : public CXVBaseDialog {
 public:
  enum {
    IDD = 452,
    IDC_MODEL_NAME = 45200,
    IDC_START = 45201,
    IDC_TOP_LEVEL = 45202,
    IDC_REPLACE = 45203,
    IDC_APPEND = 45204,
    IDC_NONLEAF_CENTERS = 45205,
    IDC_ALL_CENTERS = 45206,
    IDC_ALL_ACTIVITIES = 45207,
    IDC_DEFINITIONS = 45208,
    IDC_SPIN = 45209,
  };
  CExportNodeTreeDlg(CWnd* parent, sModel* model, int currentDiagram);

  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_nCurrentDgr;
  CStatic m_modelName;
  CComboBox m_startList;
  CSpinButtonCtrl m_spin;
  int m_nTopLevel = 1;
  sModel* m_pModel;
  int m_nReplace = 1;
  int m_nOption = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnReplace() { m_nReplace = 1; }
  void OnAppend() { m_nReplace = 0; }
  void OnNonLeafCenters() { m_nOption = 0; }
  void OnAllCenters() { m_nOption = 1; }
  void OnAllActivities() { m_nOption = 2; }
  void OnDefinitions() { m_nOption = 3; }
};

namespace pm::exchange {

// The costing tool's file dialogs: the chosen path, empty for Cancel. The
// folder of the last choice is kept in "abcpath".
std::string abc_save_file_dialog(HWND parent, sModel* model, pm::uiresources::StringId title,
                                 pm::uiresources::StringId filter);
std::string abc_open_file_dialog(HWND parent, pm::uiresources::StringId title);
// Opens the text field editor on a dialog's edit control and writes an
// edited text back.
void edit_text_field(CDialog* dialog, int id, const char* label);

// The program's start-up: the costing calls, the dialogs and commands.
void InstallCostExchange();

// The costing tool's file dialogs ("abcpath") and the diagram windows of
// the structure import, which InstallCostExchange hands to the costing
// exchange.
class CostingWindows final : public AbcHost {
 public:
  std::string saveFile(HWND parent, sModel* model, pm::uiresources::StringId title,
                       pm::uiresources::StringId filter) override;
  std::string openFile(HWND parent, pm::uiresources::StringId title) override;
  bool opensDecompositions() override { return true; }
  int openDecompositionWindow(sModel* model) override;
  void activateDiagram(sModel* model, int dgrid) override;
  void repaint() override;
};

// The roll-ups with the modal Cost Center Editor (440), which
// InstallCostExchange hands to the cost pages.
class CostCentreEditing final : public CostRollUps {
 public:
  void ccentEditDialog(sModel* model, void* parent) override;
};

}  // namespace pm::exchange
