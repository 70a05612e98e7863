/*
 * Connects the exchange dialogs and importers to the shell: it hands host objects to the import
 * and export core and registers handlers for the main frame's File commands. The hosts are
 * function-local statics passed by address, so they outlive the installing call and stay valid
 * whenever the core calls back. Handlers work on g_cww, the active diagram window, at the moment
 * the command runs. They share g_helpid, which is set before a modal dialog opens and put back
 * afterwards. InstallExchangeWindow does not call InstallCostExchange, so the costing commands
 * need that second call.
 */
#include "modelstudio/exchange/exchange_window_install.h"

#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/dictionaries/arrow_dictionary_dialog.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/dictionaries/rename_dialogs.h"
#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/exchange/core/arena_export.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/exchange/core/dictionary_text.h"
#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/xvx_file.h"
#include "modelstudio/exchange/cost_dialogs.h"
#include "modelstudio/exchange/eax_dialogs.h"
#include "modelstudio/exchange/eax_file_dialog.h"
#include "modelstudio/exchange/import_check_dialogs.h"
#include "modelstudio/exchange/import_utility.h"
#include "modelstudio/exchange/xvx_dialogs.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/merge_dialogs.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::exchange {
namespace {

// The dialog over the active diagram window with its help context, and
// the current activity as it was.
template <class Run>
void WithActiveWindow(pm::platform::HelpId help, Run run) {
  // Without an active diagram window nothing runs and neither global is touched.
  if (!g_cww) return;
  // Read before run, so that whatever the dialog does to the current activity is undone
  // afterwards. The help context is treated differently: it goes to kHelpNone, not back to its
  // earlier value.
  const int activid = g_activid;
  g_helpid = help;
  run(g_cww);
  g_helpid = kHelpNone;
  g_activid = activid;
}

// A dictionary window's Import and Export over its grid.
class DictionaryViewExchange : public dictionaries::DictionaryExchangeHost {
 public:
  void importDictionary(CDictionaryCore& core, int kind) override {
    // The utility lives for one call and works on the caller's open grid, so the core must stay
    // alive until the wizard closes.
    CDictionaryImportUtitlty utility(&core);
    utility.Import(kind);
  }
  void exportDictionary(CDictionaryCore& core, int kind) override {
    CDictionaryImportUtitlty utility(&core);
    utility.Export(kind);
  }
};

// File Export and Import Dictionary run the wizard over a direct import utility.
class DirectDictionaryText : public shell::DictionaryTextHost {
 public:
  void exportDictionary(int kind) override {
    // A fresh utility for each run brings its own commit storage, so no state carries over from
    // one import or export to the next.
    CDirectImportUtitlty utility;
    utility.Export(kind);
  }
  void importDictionary(int kind) override {
    CDirectImportUtitlty utility;
    utility.Import(kind);
  }
};

// Takes the command id only to match the handler signature, which lets InstallCostExchange
// register it directly. The current diagram index goes in with the model, so the dialog can start
// from what the window shows.
void ExportNodeTree(pm::uiresources::CommandId) {
  if (!g_cww) return;
  CExportNodeTreeDlg dialog(AfxGetMainWnd(), g_cww->model, g_cww->dgrid);
  g_helpid = pm::uiresources::kHelpExportNodeTree;
  dialog.DoModal();
  g_helpid = kHelpNone;
  // Repaints the area the closed dialog covered at once instead of waiting for the next paint
  // message.
  if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
}

HWND MainWindow() { return AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr; }

}  // namespace

// CMainFrame::SetStatusText through the application (nothing before the
// frame exists).
void FrameStatusPane::statusText(const std::string& text) {
  if (CArdel2App* app = ArdelApp()) app->DisplayStatus(text);
}

// The target data model of a newer-layout export with several of them.
int XvxTargetDialog::chooseTarget(sModel* model) {
  // The dialog writes its choice through this address. DoModal's result is not looked at, so a
  // dialog that leaves the index alone makes the answer -1.
  int index = -1;
  XVXTargetDlg dialog(&index, AfxGetMainWnd(), model);
  dialog.DoModal();
  return index;
}

void InstallExchangeWindow() {
  static FrameStatusPane statusPane;
  SetIdlParseHost(&statusPane);
  static XvxTargetDialog targetDialog;
  SetXvxHost(&targetDialog);

  InstallExchangeCommands();
  InstallEaxImportDialogs();
  InstallEaxImportCommand();
  InstallDictionaryText();
  InstallImportCheckDialogs();
}

// The differences report before the import is committed; the texts are
// copied because the message buffer is reused.
int EaxImportDialogs::verifyReport(const char* report) {
  const std::string caption = LoadMsgStr(kStrImportDifferences);
  const std::string windowCaption = LoadMsgStr(kStrImportDifferencesPreview);
  const std::string saveTitle = LoadMsgStr(kStrGenerateImportDifferencesReport);
  CVerifyEAXImportDlg dialog(AfxGetMainWnd(), report, caption.c_str(), windowCaption.c_str(), "TXT",
                             "Text Files (*.TXT)|*.TXT|", saveTitle.c_str());
  // This preview opens in the middle of an import, so the help context found here is saved and
  // restored rather than cleared. The import goes on with its own help.
  const pm::platform::HelpId help = g_helpid;
  g_helpid = kHelpImportDifferences;
  // The dialog's closing code is passed on unchanged as the answer to the import.
  const int answer = static_cast<int>(dialog.DoModal());
  g_helpid = help;
  return answer;
}

// After each rename dialog the help is the import's (kHelpEaxImport) again.
void EaxImportDialogs::resolveRenamedEntities() {
  dialog_box_with_help(IDD_RESOLVE_RENAMED_ENTITIES, _hWndFrame, ResolveRenamedEntitiesDlgProc, 0,
                       pm::platform::kNoHelp);
  g_helpid = kHelpEaxImport;
}

void EaxImportDialogs::resolveRenamedAttributes() {
  dialog_box_with_help(IDD_RESOLVE_RENAMED_ATTRIBUTES, _hWndFrame, ResolveRenamedAttributesDlgProc,
                       0, pm::platform::kNoHelp);
  g_helpid = kHelpEaxImport;
}

void InstallEaxImportDialogs() {
  static EaxImportDialogs dialogs;
  SetEaxHost(&dialogs);
}

void InstallExchangeCommands() {
  // The enabling rules keep these from running without a diagram window.
  shell::SetFrameCommandHandler(kCmdFileExportTevro41XVX, [](pm::uiresources::CommandId) {
    // The second argument tells the two exports apart: 0 for the 4.1 command, 1 for the 3.52
    // command below.
    if (g_cww) export_xvx_dialog(g_cww->model, 0);
  });
  shell::SetFrameCommandHandler(kCmdFileExportTevro352XVX, [](pm::uiresources::CommandId) {
    if (g_cww) export_xvx_dialog(g_cww->model, 1);
  });
  shell::SetFrameCommandHandler(kCmdFileImportTevroXVX,
                                [](pm::uiresources::CommandId) { import_xvx_dialog(); });
  shell::SetFrameCommandHandler(kCmdFileExportArena, [](pm::uiresources::CommandId) {
    // The window is read once, so the export and the repaint after it use the same one even if
    // g_cww changes in between.
    _sCww* ww = g_cww;
    if (!ww) return;
    ExportArena(ww);
    const sDiagr* d = pm::procdata::WorkspaceDiagram(ww);
    if (d && d->hwnd) UpdateWindow(d->hwnd);
  });
}

void InstallEaxImportCommand() {
  // The enabling rule keeps this from running without a diagram window.
  shell::SetFrameCommandHandler(kCmdFileImportTevroEAX, [](pm::uiresources::CommandId) {
    if (!g_cww) return;
    import_eax_dialog();
    // Looked up after the import rather than before, so the repaint goes to the diagram that is
    // current once the import has finished.
    const sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
    if (d && d->hwnd) UpdateWindow(d->hwnd);
  });
  // The arrow dictionary editor's Import shares the same dialog. It ignores the handle it is
  // given, drops the result and leaves the diagram window unpainted.
  dictionaries::SetImportEaxDialog([](HWND) { import_eax_dialog(); });
}

void InstallImportCheckDialogs() {
  shell::SetFrameCommandHandler(kCmdFileImportCosts, [](pm::uiresources::CommandId) {
    WithActiveWindow(pm::uiresources::kHelpImportActivityCosts, [](_sCww* ww) {
      CImportCostDlg dialog(AfxGetMainWnd(), ww->model);
      dialog.DoModal();
    });
  });
  shell::SetFrameCommandHandler(kCmdFileImportNodeTree, [](pm::uiresources::CommandId) {
    WithActiveWindow(pm::uiresources::kHelpImportNodeTree, [](_sCww* ww) {
      // The index is checked against the slot count before the address is taken: with 10 slots, 0
      // to 9 give a diagram, while -1 or 10 gives null. The dialog turns a null diagram away with
      // a message, so the check needs no message here.
      sDiagr* diagram = ww->model && ww->dgrid >= 0 && ww->dgrid < ww->model->dgrslots
                            ? &ww->model->dgrs[ww->dgrid]
                            : nullptr;
      CImportNodeTreeDlg dialog(AfxGetMainWnd(), ww->model, diagram);
      dialog.DoModal();
    });
  });
}

void InstallDictionaryText() {
  // Two separate hosts: this one serves the File menu and imports into the current model, the one
  // below serves an open dictionary window and works on its grid.
  static DirectDictionaryText text;
  shell::SetDictionaryTextHost(&text);

  static DictionaryViewExchange views;
  dictionaries::SetDictionaryExchangeHost(&views);
}

namespace {
class CostCenterEditorDialog final : public pm::diagramwin::CostCenterEditorHost {
 public:
  // Edits the active window's model, or gp_cm when no diagram window is active. The earlier help
  // context is restored because the editor can be opened while another one is in force.
  void costCenterEditor(HWND frame) override {
    const pm::platform::HelpId help = g_helpid;
    g_helpid = kHelpCostCenterEditor;
    // The editor's parent is a window object, not a handle.
    pm::proppages::ccent_edit_dlg(g_cww ? g_cww->model : gp_cm, CWnd::FromHandle(frame));
    g_helpid = help;
  }
};
}  // namespace

// Registers the costing hosts and the text import and export commands. In the four dictionary
// commands the number picks the dictionary, 0 for activities and 1 for arrows, and must agree with
// the help id beside it.
void InstallCostExchange() {
  InstallCosting();

  // The diagram window's Cost Center Editor (25281).
  static CostCenterEditorDialog costCenters;
  pm::diagramwin::SetCostCenterEditorHost(&costCenters);

  static CostingWindows windows;
  SetAbcHost(&windows);

  static CostCentreEditing editing;
  pm::proppages::SetCostHost(&editing);

  shell::SetFrameCommandHandler(kCmdFileExportActivities, [](pm::uiresources::CommandId) {
    export_dictionary_text(MainWindow(), 0, kHelpExportActivitiesText);
  });
  shell::SetFrameCommandHandler(kCmdFileExportArrows, [](pm::uiresources::CommandId) {
    export_dictionary_text(MainWindow(), 1, kHelpExportArrowsText);
  });
  shell::SetFrameCommandHandler(kCmdFileImportActivities, [](pm::uiresources::CommandId) {
    import_dictionary_text(MainWindow(), 0, kHelpImportActivitiesText);
  });
  shell::SetFrameCommandHandler(kCmdFileImportArrows, [](pm::uiresources::CommandId) {
    import_dictionary_text(MainWindow(), 1, kHelpImportArrowsText);
  });
  shell::SetFrameCommandHandler(kCmdFileExportNodeTree, ExportNodeTree);
}

}  // namespace pm::exchange
