#pragma once
// Two small dialogs of the diagram editor: "Confirm Cut & Paste" shows what
// a paste or merge of cut activities is about to do and, in its longer form
// (410), lets the user set the dictionary merge options; "Visual Diagram
// Difference" (568) picks two diagrams, of one or of two open models, and
// makes the difference picture of them.
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "modelstudio/shell/core/activity_move.h"

struct sModel;

class CCutPasteDlg : public CXVBaseDialog {
 public:
  enum {
    IDD_OPTIONS = 410,
    IDD_PLAIN = 411,
    IDC_ACTIVITY_LABEL = 41100,
    IDC_SOURCE_DIAGRAM_LABEL = 41101,
    IDC_SOURCE_MODEL_LABEL = 41102,
    IDC_TARGET_DIAGRAM_LABEL = 41103,
    IDC_TARGET_MODEL_LABEL = 41104,
    IDC_ACTIVITY = 41105,
    IDC_SOURCE_DIAGRAM = 41106,
    IDC_SOURCE_MODEL = 41107,
    IDC_TARGET_DIAGRAM = 41108,
    IDC_TARGET_MODEL = 41109,
    IDC_WHOLE_DICTIONARIES = 41110,
    IDC_OVERWRITE = 41111,
    IDC_RENAME_ARROWS = 41112,
    IDC_RENAME_DATA_STORES = 41113,
    IDC_RENAME_EXTERNALS = 41114,
  };
  CCutPasteDlg(const pm::shell::CutPasteConfirm& info, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  bool Options() const { return (m_info.flags & 1) != 0; }
  pm::shell::CutPasteConfirm m_info;
};

// Runs the confirmation (help kHelpConfirmCutPasteOptions or kHelpConfirmCutPaste, counted in
// g_inadialog); 0 when it ended with OK, 1 otherwise.
int confirm_cut_paste(CWnd* owner, const pm::shell::CutPasteConfirm& info);

class CDlgVDiff : public CXVBaseDialog {
 public:
  enum {
    IDD = 568,
    IDC_FIRST_MODEL = 56800,
    IDC_FIRST_DIAGRAM = 56801,
    IDC_SECOND_MODEL = 56802,
    IDC_SECOND_DIAGRAM = 56803,
    IDC_COMPARE = 56804,
    IDC_DISPLAY = 56805,
  };
  explicit CDlgVDiff(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  sModel* m_pFirstModel = nullptr;
  sModel* m_pSecondModel = nullptr;
  int m_nFirstDiagram = -1;
  int m_nSecondDiagram = -1;
  int m_nDisplay = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnFirstModel();
  void OnSecondModel();
  void OnFirstDiagram();
  void OnSecondDiagram();
  void OnCompare();
  void ModelChosen(UINT combo, UINT list, sModel*& model);
  void DiagramChosen(UINT list, int& diagram);
};

namespace pm::diagramwin {
// The paste confirmation of the activity moves and the main frame's Visual
// Diagram Compare (25379).
void InstallCutPasteDialogs();
}  // namespace pm::diagramwin
