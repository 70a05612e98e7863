#include "modelstudio/modelfiles/model_files_install.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "modelstudio/diagramkinds/node_tree_wnd.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/editing_install.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/drawing_window_install.h"
#include "modelstudio/exchange/core/attribute_display_name.h"
#include "modelstudio/modelfiles/core/data_usage_check.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/modelfiles/core/diagram_copy.h"
#include "modelstudio/modelfiles/core/model_dumps.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/modelfiles/core/old_model_reader.h"
#include "modelstudio/modelfiles/core/xml_exchange.h"
#include "modelstudio/modelfiles/palette_dialogs.h"
#include "modelstudio/modelfiles/split_merge_commands.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/child_window_states.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/interaction_install.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/ui/text_editor.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace {

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
CDockExplorer* Explorer() {
  CMainFrame* main = MainFrame();
  return main ? main->GetDockExplorer() : nullptr;
}

// The MDI child behind a diagram's window handle: the frame itself (node
// trees) or the frame of its view.
CMDIChildWnd* ChildOf(HWND window) {
  CWnd* wnd = CWnd::FromHandle(window);
  if (auto* child = dynamic_cast<CMDIChildWnd*>(wnd)) return child;
  if (auto* view = dynamic_cast<CView*>(wnd))
    return dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
  return nullptr;
}

}  // namespace

namespace pm::modelfiles {

HWND DiagramPageWindows::createFrame(int type) {
  CChildFrame* frame = nullptr;
  switch (type) {
    case kDiagContext:
      frame = CXVContextWnd::Open();
      break;
    case kDiagDecomposition:
      frame = CXVDecompWnd::Open();
      break;
    case kDiagNodeTree:
      // A node tree is its own diagram window.
      if (CXVNodeTreeWnd* tree = CXVNodeTreeWnd::Open(MainFrame(), gp_cww)) return tree->m_hWnd;
      return nullptr;
    default:
      return nullptr;
  }
  return frame ? frame->DiagramHwnd() : nullptr;
}

int DiagramPageWindows::openWindowCount() { return CChildFrame::OpenWindowCount(); }

void DiagramPageWindows::activateWindow(HWND window) {
  if (_hWndMDIClient != nullptr) {
    ::SendMessage(_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
  } else if (CMDIChildWnd* child = ChildOf(window)) {
    child->MDIActivate();
  }
}

bool DiagramPageWindows::explorerExists() { return Explorer() != nullptr; }

void DiagramPageWindows::suspendExplorer() {
  if (CDockExplorer* e = Explorer()) e->SuspendUpdates();
}

void DiagramPageWindows::resumeExplorer() {
  if (CDockExplorer* e = Explorer()) e->ResumeUpdates();
}

void DiagramPageWindows::explorerSelectDiagram(sModel* model, int page) {
  if (CDockExplorer* e = Explorer()) e->SelectDiagram(model, page);
}

void DiagramPageWindows::refreshExplorerTrees() {
  if (CDockExplorer* e = Explorer()) e->RefreshTrees();
}

void DiagramPageWindows::updateToolbars(int methodology) {
  if (CMainFrame* main = MainFrame()) main->UpdateToolbars(methodology);
}

void DiagramPageWindows::repaintWindow(HWND window) {
  if (CWnd* wnd = CWnd::FromHandle(window)) {
    wnd->Invalidate(TRUE);
    wnd->UpdateWindow();
  }
}

namespace {

// The activity tree's side of the windows: the model utilities' renames and
// box selection, the diagram windows' opening and activation, drawing's
// highlights, numbers and footers, the dictionaries' name lookup.
class ModelFileActivityExplorer : public pm::shell::ModelUtilityActivityExplorer {
 public:
  void openDiagramWindow(sModel* model, int dgrid) override { OpenDiagramWindowOf(model, dgrid); }
  void unhiliteSelection() override {
    pm::drawing::unhilite_selection(pm::drawing::CurrentDiagramWindow());
  }
  void unhiliteDabs() override {
    pm::drawing::unhilite_dabs(pm::drawing::CurrentDiagramWindow(), -1, 0);
  }
  void activateObject(HWND window, int objectKind, int actid) override {
    pm::diagramwin::ActivateObject(window, objectKind, actid);
  }
  int findActidByName(sModel* model, const char* name, int kind) override {
    return find_actid_by_name(model, name, kind);
  }
  void invalidFrameFooter(HWND window) override { pm::drawing::invalid_frame_footer(window); }
  char* idef3ActNo(sModel* model, int dgrid, int box) override {
    return pm::drawing::Idef3ActNo(model, dgrid, box);
  }
};

// The merge report of these commands: attributes named as the exchange code
// names them and, until the reports hand over their preview, the report in
// the read-only error report dialog, which can save it as the preview would.
class ErrorDialogMergeReport final : public DataUsageReportDefaults {
 public:
  void showReportPreview(const char* text, const char* title, const char* extra,
                         const char* extension, const char* filter, const char* prompt) override {
    CErrorReportDlg dialog(nullptr, text, extra, title, extension, filter, prompt);
    dialog.DoModal();
  }
  void appendAttributeDisplayName(sModel* model, int attribute) override {
    append_attribute_display_name(model, attribute);
  }
};

// The diagram window's model commands: Split and Merge Model, the merge
// marks cleared and the table dumps.
class SplitMergeCommands final : public pm::diagramwin::ModelCommandHost {
 public:
  void modelCommand(pm::uiresources::CommandId id, HWND frame) override {
    CChildFrame* f = CChildFrame::FromDiagramHwnd(frame);
    if (!f) return;
    _sCww* ww = f->GetWorkspace();
    switch (id) {
      case kCmdActivitySplitModel:
        OnSplitModel(f);
        break;
      case kCmdActivityMergeModel:
        OnMergeModel(f);
        break;
      case kCmdClearMergeMarks:
        if (ww && ww->model) clear_merge_marks(ww->model);
        break;
      case kCmdDumpNodeTreeTables: {
        _sCww* const saved = g_cww;
        g_cww = ww;
        dump_node_tree_tables();
        g_cww = saved;
        break;
      }
      case kCmdDumpDataModelTables:
        dump_data_model_tables(gp_cm);
        break;
      case kCmdDumpDictionaryTables:
        dump_dictionary_tables(gp_cm);
        break;
      case kCmdDumpModelTables:
        dump_model_tables(gp_cm);
        break;
      default:
        break;
    }
  }
};
// The diagram window's host with the copy of a page (an FEO of the page).
class CopyingDiagramWindows final : public pm::diagramwin::EditorDiagramWindows {
 public:
  int copyDiagram(sModel* model, int diagram, const char* name) override {
    return copy_diagram_page(model, diagram, name);
  }
};
// File Open, "-m" and a drop of an ".xml" file in the program's windows. The
// import's own window may come up maximized, which takes that state from
// the window that had it; a refused document gives the window that was
// active before its place and its maximized state back.
// Holds back the notices of an import (boxes whose only button is OK, the
// answer known) until the model the import began is gone, so that no
// half-made model stands in the explorer while one is up; a question goes
// to the user at once.
class HeldNotices final : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall& call) override {
    const auto next = previous_.lock();
    if ((call.type & MB_TYPEMASK) == MB_OK || !next) {
      held_.push_back(call);
      return IDOK;
    }
    return next->Show(call);
  }
  void Beep(UINT type) override {
    if (const auto next = previous_.lock()) next->Beep(type);
  }
  void SetPrevious(const std::shared_ptr<pm::platform::MessageBoxService>& p) { previous_ = p; }
  std::vector<pm::platform::MessageBoxCall> Take() { return std::move(held_); }

 private:
  std::weak_ptr<pm::platform::MessageBoxService> previous_;
  std::vector<pm::platform::MessageBoxCall> held_;
};

class WindowXmlImport final : public pm::shell::XmlOpenHost {
 public:
  bool openXml(const std::string& path) override {
    CMainFrame* main = MainFrame();
    QMdiArea* area = main ? main->MdiArea() : nullptr;
    const auto before = pm::shell::ChildWindowStates::Of(area);
    const auto held = std::make_shared<HeldNotices>();
    bool opened = false;
    {
      const auto previous = pm::platform::InstallService(held);
      held->SetPrevious(previous);
      opened = open_xml_model_file(path.c_str()) != 0;
      pm::platform::InstallService(previous);
    }
    // A refused document leaves the other windows as they were; what the
    // import had to say comes after the model it began is gone.
    if (!opened) before.Restore();
    for (pm::platform::MessageBoxCall call : held->Take()) {
      call.owner = nullptr;
      if (const auto box = pm::platform::CurrentMessageBoxService()) box->Show(call);
    }
    return opened;
  }
};
}  // namespace

void InstallModelFiles() {
  static ModelFileActivityExplorer activityTree;
  pm::shell::SetActivityExplorerHost(&activityTree);
  InstallModelFileOpeners();
  InstallXmlExchange();
  static WindowXmlImport xmlImport;
  pm::shell::SetXmlOpenHost(&xmlImport);
  InstallModelMerge();
}

void InstallSplitMerge() {
  static SplitMergeCommands commands;
  pm::diagramwin::SetModelCommandHost(&commands);

  static CopyingDiagramWindows windows;
  pm::diagramwin::SetDiagramWindowHost(&windows);

  static ErrorDialogMergeReport report;
  SetDataUsageReportHost(&report);
}

void InstallPaletteAndOldModelFiles() {
  InstallOldRevisionReader();
  // The enabling rules keep export from running without a diagram window.
  shell::SetFrameCommandHandler(kCmdFileExportPalette, [](pm::uiresources::CommandId) {
    if (g_cww) save_palette_dialog(g_cww->model);
  });
  shell::SetFrameCommandHandler(kCmdFileImportPalette,
                                [](pm::uiresources::CommandId) { open_palette_dialog(); });
}

}  // namespace pm::modelfiles
