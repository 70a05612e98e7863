#pragma once
// The Go To Activity dialog (template 387): lists every activity of a model
// and brings the user to the chosen one: its diagram's window activated or
// opened, the activity selected in the explorer's "Activities" tab and its
// box selected in the window. Its Purge button runs the older purge of the
// model's unused diagram objects.
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "platform/qt/qt_treectrl.h"

inline constexpr UINT IDD_GOTO_ACTIVITY = 387;
inline constexpr int IDC_GOTO_MODEL_NAME = 38700;
inline constexpr int IDC_GOTO_LIST = 38701;
inline constexpr int IDC_GOTO_PURGE = 38702;

class CActivityBrowserDlg : public CXVBaseDialog {
 public:
  CActivityBrowserDlg(CWnd* parent, sModel* model);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnPurge();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Refills the list from the model's activity names.
  void FillList();

  sModel* m_pModel;
  CTreeCtrl m_tree;
  CButton m_purge;
  CStatic m_modelName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

namespace pm::shell {

// What the jump needs beyond the navigation's open_dgr_window
// (core/diagram_navigation.h; the opened window is the diagram's hwnd) and
// the explorer's SelectActivity (core/explorer_calls.h): selecting the box.
class GoToActivityHost {
 public:
  virtual ~GoToActivityHost() = default;
  // Selects the activity's box in the window (select_activity_box).
  virtual void selectActivityBox(HWND window, int actid) = 0;
};

// The host that selects no box.
class NoGoToActivityHost : public GoToActivityHost {
 public:
  void selectActivityBox(HWND, int) override {}
};

// The caller keeps the host; null puts the host that selects no box back.
void SetGoToActivityHost(GoToActivityHost* host);
GoToActivityHost& CurrentGoToActivityHost();

// The frame's Edit Go To Activity (25288): the dialog for the model of the
// current diagram window, then the frame repaints.
void OnEditGoToActivity();
// Registers the command with the main frame.
void InstallActivityBrowser();

}  // namespace pm::shell
