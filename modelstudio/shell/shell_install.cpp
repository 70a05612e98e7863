// The shell's installers of the frame's commands: Go To Activity, the file
// commands, the frame's own commands, the menus' commands and Preferences.
#include "modelstudio/shell/shell_install.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <string>
#include <vector>

#include "modelstudio/shell/activity_browser.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/child_window_states.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/addin_menu.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/default_fonts.h"
#include "modelstudio/shell/core/file_commands.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/frame_commands.h"
#include "modelstudio/shell/frame_menus.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/preferences_dialog.h"
#include "modelstudio/shell/startup_calls.h"
#include "platform/qt/qt_app.h"
#include "procdata/geometry/hooks.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {

CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// The main frame's windows as the model commands and settings reach them.
class FrameMainWindow final : public MainWindowHost {
 public:
  void invalidateWindow(HWND hwnd, bool updateNow) override {
    ::InvalidateRect(hwnd, nullptr, TRUE);
    if (updateNow) ::UpdateWindow(hwnd);
  }
  void updateToolbars(int methodology) override {
    if (CMainFrame* frame = Frame()) frame->UpdateToolbars(methodology);
  }
  void repaintMainWindow() override {
    if (CWnd* main = AfxGetMainWnd()) {
      main->Invalidate();
      main->UpdateWindow();
    }
  }
};

}  // namespace

void InstallLibraryHooks(const CArdel2Settings* settings,
                         void (*help)(pm::platform::HelpId, UINT)) {
  pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
  hooks.get_app_arrow_width = HookGetAppArrowWidth;
  hooks.get_default_sect_profile_string = HookGetDefaultSectProfileString;
  hooks.write_default_sect_profile_string = HookWriteDefaultSectProfileString;
  hooks.this_app_win_help = help;
  SetHookSettings(settings);
  pm::procdata::SetLibraryHooks(hooks);
}

void InstallPreferences() {
  static FrameMainWindow frame;
  SetMainWindowHost(&frame);
  // The frame's 25370 runs the dialog, then its colour step.
  SetPreferencesDialog([] { RunPreferencesDialog(AfxGetMainWnd()); });
}

void InstallActivityBrowser() {
  SetFrameCommandHandler(kCmdEditGoToActivity,
                         [](pm::uiresources::CommandId) { OnEditGoToActivity(); });
}

void InstallFileCommands() {
  SetFrameCommandHandler(kCmdFileOpen, OnFileOpen);
  SetFrameCommandHandler(kCmdObjectApiOpenNamedFile, OnModelApiOpen);
  SetFrameCommandHandler(kCmdObjectApiCreateModel, OnModelApiCreate);
  SetFrameCommandHandler(kCmdFileExportDictionary,
                         [](pm::uiresources::CommandId) { OnFileExportDictionary(); });
  SetFrameCommandHandler(kCmdFileImportDictionary,
                         [](pm::uiresources::CommandId) { OnFileImportDictionary(); });

  static FrameFileDialogs dialogs;
  SetModelFileDialogHost(&dialogs);
}

void InstallFrameCommands() {
  // Closing one model leaves the other models' windows as they were: each
  // in its state and place, and the area still in its maximised mode when
  // the window that went was maximised (the next window comes maximised,
  // as it does when the user closes a maximised window).
  SetFrameCommandHandler(kCmdFileClose, [](pm::uiresources::CommandId) {
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    QMdiArea* area = main ? main->MdiArea() : nullptr;
    const QMdiSubWindow* current = area ? area->currentSubWindow() : nullptr;
    const bool maximized = current != nullptr && current->isMaximized();
    const auto before = ChildWindowStates::Of(area);
    // The windows by their activation, the most recent last.
    std::vector<QPointer<QMdiSubWindow>> history;
    if (area != nullptr)
      for (QMdiSubWindow* w : area->subWindowList(QMdiArea::ActivationHistoryOrder))
        history.emplace_back(w);
    close_model_checked(get_current_model());
    // The closed windows go in the event loop; the rest are set once they
    // are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    before.Restore();
    if (!maximized || area == nullptr) return;
    // The window the user had last before the closed ones comes back
    // maximised and current.
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
      QMdiSubWindow* next = it->data();
      if (next == nullptr || !area->subWindowList().contains(next)) continue;
      area->setActiveSubWindow(next);
      if (!next->isMaximized()) next->showMaximized();
      break;
    }
  });
  // A label edit open in the explorer ends first, applied, as a
  // dictionary's open cell does: the file gets the name the user typed.
  SetFrameCommandHandler(kCmdFileSave, [](pm::uiresources::CommandId) {
    if (CExplorerTree::CommitLabelEditBeforeSave()) OnFileSave();
  });
  SetFrameCommandHandler(kCmdFileSaveAs, [](pm::uiresources::CommandId) {
    if (CExplorerTree::CommitLabelEditBeforeSave()) OnFileSaveAs();
  });
  SetFrameCommandHandler(kCmdFileSaveAll, [](pm::uiresources::CommandId) {
    if (CExplorerTree::CommitLabelEditBeforeSave()) OnFileSaveAll();
  });
  SetFrameCommandHandler(kCmdModelArrowEditor, OnArrowEditor);
  for (UINT i = 0;
       i <= OffsetIn(kCmdToolsReportsModelReport, kCmdToolsReportsModelConsistencyReport); ++i)
    SetFrameCommandHandler(CommandIdAt(kCmdToolsReportsModelReport, i), OnReport);
  SetFrameCommandHandler(kCmdToolsPreferences, OnPreferences);
  SetFrameCommandHandler(kCmdToolsReportBuilder, OnReportBuilder);
  for (UINT i = 0; i <= OffsetIn(kCmdReportTemplateFirst, kCmdReportTemplateLast); ++i)
    SetFrameCommandHandler(CommandIdAt(kCmdReportTemplateFirst, i), OnReportBuilder);
  // The Report Builder item lists the recently used report templates.
  SetFrameUpdateHandler(kCmdToolsReportBuilder, UpdateReportBuilderItem);
  SetFrameCommandHandler(kCmdToolsAutoSave, OnAutoSaveSetup);
  for (const pm::uiresources::CommandId id : DictionaryCommandIds())
    SetFrameCommandHandler(id, OnDictionary);
}

void InstallFrameMenuCommands() {
  for (UINT i = 0; i <= OffsetIn(kCmdQuillonOpen, kCmdQuillonSynchronizer); ++i) {
    const CommandId id = CommandIdAt(kCmdQuillonOpen, i);
    SetFrameCommandHandler(id, RunRepositoryMenuCommand);
    SetFrameUpdateHandler(id, UpdateRepositoryMenuCommand);
  }
  SetFrameCommandHandler(kAddInCustomize, [](pm::uiresources::CommandId) {
    if (CMainFrame* f = Frame()) f->RunAddInManager(kAddInCustomize);
  });
  SetFrameUpdateHandler(kAddInCustomize, [](CCmdUI* ui) {
    if (CMainFrame* f = Frame()) f->RebuildAddInMenu(ui);
  });
  for (UINT i = 0; i <= OffsetIn(kAddInFirstId, kAddInLastId); ++i) {
    SetFrameCommandHandler(CommandIdAt(kAddInFirstId, i), [](pm::uiresources::CommandId command) {
      if (CMainFrame* f = Frame()) f->RunAddInManager(command);
    });
  }
  for (UINT i = 0;
       i <= OffsetIn(kCmdModelDefaultFontsContextActivity, kCmdModelDefaultFontsReportText); ++i) {
    SetFrameCommandHandler(CommandIdAt(kCmdModelDefaultFontsContextActivity, i),
                           [](pm::uiresources::CommandId command) {
                             CMainFrame* f = Frame();
                             RunFontCommand(command, f != nullptr ? f->m_hWnd : nullptr);
                             if (f != nullptr) f->UpdateWindow();
                           });
  }
  SetFrameCommandHandler(kCmdToolsReportsReportTextFont, [](pm::uiresources::CommandId command) {
    CMainFrame* f = Frame();
    RunFontCommand(command, f != nullptr ? f->m_hWnd : nullptr);
    if (f != nullptr) f->UpdateWindow();
  });
  for (UINT i = 0; i <= OffsetIn(kArrowPrecedence, kArrowReferent); ++i) {
    const CommandId id = CommandIdAt(kArrowPrecedence, i);
    SetFrameCommandHandler(id, [](pm::uiresources::CommandId command) {
      if (CMainFrame* f = Frame()) f->OnArrowType(command);
    });
    SetFrameUpdateHandler(id, [](CCmdUI* ui) {
      if (CMainFrame* f = Frame()) f->OnUpdateArrowType(ui);
    });
  }
  SetFrameCommandHandler(kCmdGoToSiblingDiagram, [](pm::uiresources::CommandId) {
    if (CMainFrame* f = Frame()) f->OnSiblingDiagram();
  });
  SetFrameCommandHandler(kCmdGoToParentDiagram, [](pm::uiresources::CommandId) {
    if (CMainFrame* f = Frame()) f->OnParentDiagram();
  });
  SetFrameCommandHandler(kCmdGoToChildDiagram, [](pm::uiresources::CommandId command) {
    if (CMainFrame* f = Frame()) f->OnChildDiagram(NumberOf(command));
  });
  SetFrameCommandHandler(kCmdDiagramAddFEODiagram, [](pm::uiresources::CommandId) {
    if (CMainFrame* f = Frame()) f->OnAddFeoDiagram();
  });
  SetFrameCommandHandler(kCmdDiagramAddIDEF3Scenario, [](pm::uiresources::CommandId) {
    if (CMainFrame* f = Frame()) f->OnAddScenario();
  });
}

}  // namespace pm::shell
