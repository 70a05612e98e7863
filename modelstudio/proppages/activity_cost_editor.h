#pragma once
// The activity cost editor on the Costs page (557) and the Activity Cost
// dialog (413): the activity's duration, frequency and one cost per cost
// centre, each cost edited in place in the cost grid. The arithmetic is in
// core/activity_costs.h.
#include <functional>
#include <memory>

#include "modelstudio/gridcells/xv_edit.h"
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "platform/qt/qt_sfttree.h"

class CXVActivityCostEditor;

// The cost grid: two columns, cost centre and cost.
class CXVCostGrid : public CSftTree {
 public:
  std::function<BOOL(const pm::platform::ui::TreeEvent&)> onEvent;
  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override {
    return onEvent ? onEvent(event) : FALSE;
  }
};

// The number edit laid over a cost cell (id 816). Tab moves down (up with
// Shift), Enter and Down move down, Up moves up; each commits the cell
// first. Escape cancels it; leaving it commits without a move.
class CXVCostCellEdit : public CKeyEdit {
 public:
  explicit CXVCostCellEdit(CXVActivityCostEditor& editor) : m_editor(editor) {}
  BOOL OnEditKey(UINT key) override;
  BOOL OnReflectedCommand(WORD code) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 private:
  // A double-click selects the whole cost, not the digits between its
  // separators, so that typing replaces the number.
  LRESULT OnDoubleClick(WPARAM, LPARAM);

  CXVActivityCostEditor& m_editor;
};

class CXVActivityCostEditor {
 public:
  enum {
    IDC_LABEL = 55700,
    IDC_NAME = 55701,
    IDC_GRID = 55702,
    IDC_NOTE = 55703,
    IDC_COMPUTE = 55704,
    IDC_OVERRIDE = 55705,
    IDC_FREQUENCY = 55706,
    IDC_DURATION = 55707,
    IDC_DURATION_X_FREQUENCY = 55708,
    IDC_TIME_UNIT = 55709,
    IDC_TIME_UNIT2 = 55710,
    IDC_TOTAL = 55713,
    IDC_TOTAL_X_FREQUENCY = 55714,
    IDC_CCENT_EDITOR = 55715,
    IDC_CELL_EDIT = 816,
  };

  // activity -1: the page, whose activity arrives at load.
  CXVActivityCostEditor(sModel* model, int activity);
  ~CXVActivityCostEditor();

  void SetActivity(int activity) { m_state.SetActivity(activity); }
  // Binds the grid and the edits of the host's template.
  void Attach(CWnd* host);
  void Load() { m_state.Load(); }
  void Initialise();
  void Refresh();
  void Commit() { m_state.Commit(); }
  void Restore();

  // Host handlers.
  void OnRadio(UINT id);
  void OnEditKillFocus(UINT id);
  void OnCostCentreEditor();
  // Opens the cell editor on a row's cost (nothing when not editable).
  void OpenCell(int row);
  // The cell editor's end: take its text (or not), then move.
  void CommitCell(int direction);
  void CancelCell();

  // Every change the editor makes to the activity.
  std::function<void()> onChange;

  pm::proppages::ActivityCostState& State() { return m_state; }
  CXVCostGrid& Grid() { return m_grid; }
  CXVCostCellEdit* CellEdit() const { return m_cell.get(); }
  // Closes the open cell edit: hidden now, deleted at the next close.
  void RetireCell();
  int CellRow() const { return m_nCellRow; }

 private:
  BOOL OnGridEvent(const pm::platform::ui::TreeEvent& event);
  void ShowTotals();
  void Changed();

  pm::proppages::ActivityCostState m_state;
  CWnd* m_pHost = nullptr;
  CXVCostGrid m_grid;
  // Plain edits: every character typed stays, and the text is judged when
  // the edit ends (a refused one with a message naming it).
  CEdit m_frequencyEdit;
  CEdit m_durationEdit;
  std::unique_ptr<CXVCostCellEdit> m_cell;
  // The cell edit last closed, hidden and kept until the next one closes:
  // a cell is closed from inside its own key or focus handling, so it is
  // not deleted while that handling is still on the stack.
  std::unique_ptr<CXVCostCellEdit> m_retired;
  int m_nCellRow = -1;
  bool m_bClosingCell = false;
};

// "Costs" (557) on the activity sheets.
class CXVCostPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 557 };
  explicit CXVCostPropPage(sModel* model);
  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  CXVActivityCostEditor& Editor() { return m_editor; }

 protected:
  void OnRadio(UINT id);
  void OnFrequencyKillFocus();
  void OnDurationKillFocus();
  void OnCostCentreEditor();

  CXVActivityCostEditor m_editor;
};

// "Activity Cost" (413) of the object dictionary editor.
class CXVCostDlg : public CXVBaseDialog {
 public:
  enum { IDD = 413 };
  CXVCostDlg(sModel* model, int activity, CWnd* parent, const char* activityName);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  CXVActivityCostEditor& Editor() { return m_editor; }
  BOOL IsChanged() const { return m_bModified; }

 protected:
  void OnRadio(UINT id);
  void OnFrequencyKillFocus();
  void OnDurationKillFocus();
  void OnCostCentreEditor();

  CXVActivityCostEditor m_editor;
  std::string m_strName;
  BOOL m_bModified = FALSE;
};
