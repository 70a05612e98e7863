// The diagram window's installers: what the program's start-up (and a test
// binary of the window part) runs to hand the diagram windows, their
// commands and dialogs to the shell, drawing and the arrow upkeep.
#include <memory>
#include <string>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/button_release_install.h"
#include "modelstudio/diagramwin/core/diagram_images.h"
#include "modelstudio/diagramwin/core/diagram_metafiles.h"
#include "modelstudio/diagramwin/core/diagram_sorting.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/core/report_callbacks.h"
#include "modelstudio/diagramwin/cut_paste_dialogs.h"
#include "modelstudio/diagramwin/diagram_pictures_window.h"
#include "modelstudio/diagramwin/diagram_print_commands.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/drawing_calls.h"
#include "modelstudio/diagramwin/editing_install.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/drawing/core/diagram_printing.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/net_labels.h"
#include "modelstudio/propframework/core/name_list_calls.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/dgr_explorer_interaction.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/explorer_tree.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/globals.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {
namespace {

// The explorer trees and the main frame reach the active diagram frame's
// window: the Delete key's commands and the cancel of a pending drawing.
class ActiveDiagramWindows final : public pm::shell::ActiveDiagramHost {
 public:
  HWND activeDiagramWindow() override {
    CChildFrame* f = ActiveDiagramFrame();
    return f ? f->DiagramHwnd() : nullptr;
  }
  void cancelEdit() override {
    const HWND w = activeDiagramWindow();
    cancel_edit(w);
    unhilite_dabs(w, -1, 0);
    unhilite_nets(w, -1, 0);
    unhilite_txts(w, -1, 0);
    unhilite_segs(w, -1, -1);
  }
};

}  // namespace

void InstallDiagramWindow() {
  InstallButtonRelease();
  InstallCutPasteDialogs();
  // Diagram lists sort with the diagram keys.
  pm::propframework::SetWrapperEditorHost(&TheEditorWrappers());
  static DiagramSortedLists lists;
  pm::dictionaries::SetDictionaryListHost(&lists);
  // A hit no methodology object took runs the object command of its kind.
  static DiagramMouseHost mouse;
  pm::diagramwin::SetMouseHost(&mouse);
  pm::shell::SetDiagramViewFactory([] { return std::make_unique<CArdel2View>(); });

  static ContextWindowNewModel newModel;
  pm::shell::SetNewModelHost(&newModel);

  static FrameZoom zoom;
  pm::shell::SetDiagramZoomHost(&zoom);
  static FileOpenActivation open;
  pm::shell::SetFileOpenHost(&open);
  static DiagramTreeWindows diagramTree;
  pm::shell::SetDgrInteractionHost(&diagramTree);

  static ActiveDiagramWindows active;
  pm::shell::SetActiveDiagramHost(&active);
}

void InstallDrawingCalls() {
  static DiagramEditCleanupHost cleanup;
  SetEditCleanupHost(&cleanup);
}

namespace {

// The Confirm Cut and Paste dialog over the main frame; 0 is its Yes.
class CutPasteDialog final : public pm::shell::CutPasteConfirmHost {
 public:
  bool confirm(const pm::shell::CutPasteConfirm& info) override {
    return confirm_cut_paste(AfxGetMainWnd(), info) == 0;
  }
};

}  // namespace

void InstallCutPasteDialogs() {
  static CutPasteDialog confirm;
  pm::shell::SetCutPasteConfirmHost(&confirm);
  pm::shell::SetFrameCommandHandler(kCmdToolsVisualDiagramCompare, [](pm::uiresources::CommandId) {
    CDlgVDiff dialog(AfxGetMainWnd());
    dialog.DoModal();
    g_helpid = kHelpNone;
    if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
  });
}

void InstallPrintCommands() {
  pm::shell::SetFrameCommandHandler(
      kCmdFilePrintSetup, [](pm::uiresources::CommandId) { print_setup_command(_hWndFrame); });
  static WindowReportDiagrams reports;
  SetReportDiagramHost(&reports);
  static ClipboardMetafiles metafiles;
  SetMetafileHost(&metafiles);
}

void InstallPictures(void (*layout)(_sCww* workspace)) {
  static std::unique_ptr<DiagramPictureFiles> pictures;
  pictures = std::make_unique<DiagramPictureFiles>(layout);
  SetImageHost(pictures.get());
  InstallPrintCommands();
}

}  // namespace pm::diagramwin
