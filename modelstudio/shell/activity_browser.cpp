/*
 * Lists a model's activities in a tree and turns the chosen row into a jump to its diagram. OK
 * takes the activity id from the selected item's data, looks up the diagram, has its window
 * activated or opened, and then selects the activity in the explorer and its box through a
 * replaceable host. The dialog closes with OK only when that path was completed, so a choice that
 * leads nowhere leaves it open for another. A purge can be run in between, after which the tree is
 * filled again.
 */
#include "modelstudio/shell/activity_browser.h"

#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/activity_goto.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/purge_dialogs.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

pm::shell::NoGoToActivityHost g_noHost;
// Never null: it starts at the host that does nothing, and the setter turns null back into that
// one, so it is dereferenced without a test.
pm::shell::GoToActivityHost* g_host = &g_noHost;

// The table is handed over without a length, so the zero pair has to stay last.
const XVHelpTopic kTopics[] = {{IDC_GOTO_MODEL_NAME, IDC_GOTO_MODEL_NAME},
                               {IDC_GOTO_LIST, IDC_GOTO_LIST},
                               {IDC_GOTO_PURGE, IDC_GOTO_PURGE},
                               {IDOK, IDD_GOTO_ACTIVITY},
                               {IDCANCEL, IDD_GOTO_ACTIVITY},
                               {0, 0}};

}  // namespace

CActivityBrowserDlg::CActivityBrowserDlg(CWnd* parent, sModel* model)
    : CXVBaseDialog(IDD_GOTO_ACTIVITY, parent, kTopics), m_pModel(model) {}

const pm::platform::ui::MessageMap* CActivityBrowserDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Static because its address is returned. The base class map goes in as the parent, for commands
  // not listed here.
  static const MessageMap map{CXVBaseDialog::GetMessageMap(),
                              {OnCommandEntry(IDC_GOTO_PURGE, &CActivityBrowserDlg::OnPurge)}};
  return &map;
}

void CActivityBrowserDlg::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_GOTO_MODEL_NAME, m_modelName);
  DDX_Control(dx, IDC_GOTO_LIST, m_tree);
  DDX_Control(dx, IDC_GOTO_PURGE, m_purge);
}

BOOL CActivityBrowserDlg::OnInitDialog() {
  // Has to run first: the base initialisation does the data exchange that attaches m_tree and
  // m_modelName, which the next steps use.
  CXVBaseDialog::OnInitDialog();
  FillList();
  const char* name =
      m_pModel && m_pModel->name && *m_pModel->name ? m_pModel->name : LoadMsgStr(kStrUnnamed);
  m_modelName.SetWindowText(name);
  return TRUE;
}

void CActivityBrowserDlg::FillList() {
  FillSftTree(pm::shell::AllInOneActivityNames(m_pModel, 1, 3), m_tree);
}

LRESULT CActivityBrowserDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && lParam) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // A double click on an item acts as OK.
    if (hdr->idFrom == static_cast<UINT_PTR>(IDC_GOTO_LIST) && hdr->code == NM_DBLCLK) {
      // With nothing selected the double click is still consumed, and the base class doesn't see
      // it.
      if (m_tree.GetSelectedItem()) OnOK();
      return TRUE;
    }
  }
  return CXVBaseDialog::WindowProc(message, wParam, lParam);
}

void CActivityBrowserDlg::OnOK() {
  HTREEITEM item = m_tree.GetSelectedItem();
  if (!item) return;
  // Item data is pointer wide; going through LONG keeps the sign of a 32-bit id, so 0xFFFFFFFF
  // comes back as -1, the value refused next.
  const int actid = static_cast<int>(static_cast<LONG>(m_tree.GetItemData(item)));
  if (actid == -1) return;
  sModel* model = g_cww && g_cww->model ? g_cww->model : m_pModel;
  const pm::shell::GoToTarget target = pm::shell::FindGoToTarget(model, actid);
  // Must precede the uses of dgrs below, where a negative index would read outside the diagrams.
  if (target.diagram < 0) {
    AfxMessageBox(LoadMsgStr(target.message), MB_OK | target.icon);
    return;
  }
  // The diagram's window comes to the front, or is opened.
  if (HWND shown = model->dgrs[target.diagram].hwnd) {
    ::SendMessage(_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(shown), 0);
  } else {
    pm::shell::CurrentDiagramOpenHost().openDiagramWindow(model, target.diagram);
  }
  // Read again, because a window just opened is known only through the diagram's hwnd.
  HWND window = model->dgrs[target.diagram].hwnd;
  if (!window) return;  // nothing could show the diagram: the choice stays open
  pm::shell::CurrentExplorerCommandHost().selectActivity(model, actid);
  pm::shell::CurrentGoToActivityHost().selectActivityBox(window, actid);
  EndDialog(IDOK);
}

void CActivityBrowserDlg::OnPurge() {
  // The help id is global, so it is put back once the purge dialog closes; otherwise help asked
  // for here would still open the purge topic.
  const pm::platform::HelpId help = g_helpid;
  g_helpid = kHelpPurge;
  COldStylePurgeDlg purge(LoadMsgStr(kStrDiagramObject), pm::shell::kPurgeDiagramObjects, nullptr);
  purge.DoModal();
  g_helpid = help;
  FillList();
}

namespace pm::shell {

void SetGoToActivityHost(GoToActivityHost* host) { g_host = host ? host : &g_noHost; }
GoToActivityHost& CurrentGoToActivityHost() { return *g_host; }

void OnEditGoToActivity() {
  sModel* model = g_cww && g_cww->model ? g_cww->model : gp_cm;
  if (!model) return;
  CWnd* frame = AfxGetMainWnd();
  CActivityBrowserDlg dialog(frame, model);
  dialog.DoModal();
  // Done after Cancel too, since a purge may already have been run from the dialog. UpdateWindow
  // paints at once.
  if (frame) {
    frame->Invalidate();
    frame->UpdateWindow();
  }
}

}  // namespace pm::shell
