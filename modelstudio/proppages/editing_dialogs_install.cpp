/*
 * Connects the editing dialogs and their tree controls to the parts of the program that open them.
 * InstallEditingDialogs registers factories, host objects and frame command handlers; later a
 * command or a host call builds a dialog on the stack and runs it modally. The two tree adapters
 * forward a general interface to a concrete check-box tree, so the code that uses them needs no
 * knowledge of the control. Both command handlers work on g_cww, the current diagram window, and
 * do nothing without its model.
 */
#include "modelstudio/proppages/editing_dialogs_install.h"

#include <memory>
#include <string>

#include "modelstudio/arrows/arrow_data_editor.h"
#include "modelstudio/arrows/arrow_data_tree.h"
#include "modelstudio/diagramkinds/gv_ck_tree_ctl.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/gridcells/ck_tree_ctl.h"
#include "modelstudio/proppages/data_usage_tree.h"
#include "modelstudio/proppages/diagram_mgr_dlg.h"
#include "modelstudio/proppages/ent_att_editor_dlg.h"
#include "modelstudio/shell/commands.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace pm::proppages {

namespace {
// The check-box tree in the place of the arrow data dialogs' tree: four
// states on the entities, carried down to their attributes and back up.
class ArrowDataCheckTree : public pm::arrows::ArrowCheckTree {
 public:
  explicit ArrowDataCheckTree(XVAbstractCkTreeData* data) : tree_(TRUE, TRUE, TRUE, data) {}
  BOOL Attach(CWnd* parent, UINT id) override { return tree_.Attach(parent, id); }
  CSftTree& Control() override { return tree_; }
  void DeleteAllItems() override { tree_.DeleteAllItems(); }
  int AddItem(int parent, const std::string& text, LONG data, UINT picture) override {
    return tree_.AddItem(parent, text, data, picture);
  }
  void DeleteChildren(int item) override { tree_.DeleteChildren(item); }
  int GetCount() const override { return tree_.GetCount(); }
  int GetItemLevel(int item) const override { return tree_.GetItemLevel(item); }
  LONG GetItemData(int item) const override { return tree_.GetItemData(item); }
  std::string GetItemText(int item) const override { return tree_.GetItemText(item); }
  int GetParentItem(int item) const override { return tree_.GetParentItem(item); }
  void SetCheckState(int item, int state) override { tree_.SetCheckState(item, state); }
  int GetCheckState(int item) const override { return tree_.GetCheckState(item); }

 private:
  CCkTreeCtl tree_;
};
}  // namespace

// The active child is the current diagram window (g_cww); a child without a
// workspace (a dictionary window) opens nothing.
void RunDiagramManager() {
  if (!g_cww || !g_cww->model || !gp_modelhead) return;
  CXVDiagramMgrDlg dialog(CWnd::FromHandle(_hWndFrame), g_cww->model, gp_modelhead, g_cww);
  dialog.DoModal();
}

void RunEntityEditor() {
  if (!g_cww || !g_cww->model) return;
  CEntAttEditorDlg dialog(nullptr, g_cww->model);
  dialog.DoModal();
}

namespace {
// The data usage tree of the special diagram kinds in the Data Usage Editor.
class CrudIrunTree : public pm::proppages::DataUsageTreeCtl {
 public:
  // The control must already exist in the dialog, because the tree takes it over by subclassing
  // instead of creating a window. Attach therefore comes before the other calls.
  void Attach(CWnd* dialog, UINT controlId) override { tree_.SubclassDlgItem(controlId, dialog); }
  void Fill(sModel* model, LONG focus, BYTE usageKind) override {
    tree_.Fill(model, static_cast<int>(focus), usageKind);
  }
  // Store and Free both end in WriteBack and differ only in its flag.
  void Store() override { tree_.WriteBack(TRUE); }
  void Free() override { tree_.WriteBack(FALSE); }
  void Empty() override { tree_.DeleteAllItems(); }
  // Answers for a selection on an arrow or anywhere below it. A selected activity (level 0) or no
  // selection gives FALSE and leaves both outputs untouched. Either output may be null when the
  // caller does not want it.
  BOOL CurrentArrow(LONG* arrowData, LONG* rootData) override {
    int item = tree_.GetSelection();
    if (item < 0) return FALSE;
    // Up to the arrow (level 1), then to its activity (level 0).
    while (item >= 0 && tree_.GetItemLevel(item) > 1) item = ParentOf(item);
    if (item < 0 || tree_.GetItemLevel(item) != 1) return FALSE;
    if (arrowData) *arrowData = tree_.GetItemData(item);
    const int root = ParentOf(item);
    // An arrow row without a row above it of a lower level reports -1 as its root.
    if (rootData) *rootData = root >= 0 ? tree_.GetItemData(root) : -1;
    return TRUE;
  }

 private:
  // Finds the parent as the nearest earlier row with a lower level, which needs parents to stand
  // before their children. With levels 0, 1, 2, 2 the parent of row 3 is row 1, since row 2 is
  // only a sibling. A top row gives -1.
  int ParentOf(int item) const {
    const int level = tree_.GetItemLevel(item);
    for (int i = item - 1; i >= 0; --i)
      if (tree_.GetItemLevel(i) < level) return i;
    return -1;
  }
  CGVCkTreeCtl tree_;
};
}  // namespace

namespace {
class DataUsageTreeDialog final : public pm::diagramwin::DataUsageDialogHost {
 public:
  void dataUsage(HWND frame, sModel* model, int activity, BYTE rules) override {
    CDataUsageTree dialog(model, activity, rules, CWnd::FromHandle(frame));
    dialog.DoModal();
  }
};
}  // namespace

// Until this has run, none of the handlers and factories below is registered. The host objects are
// static because their addresses are handed out and used after this function returns; the trees
// are made anew for each factory call and belong to the caller.
void InstallEditingDialogs() {
  pm::proppages::SetDataUsageTreeFactory([] {
    return std::unique_ptr<pm::proppages::DataUsageTreeCtl>(std::make_unique<CrudIrunTree>());
  });
  // The diagram window's Data Usage (25386).
  static DataUsageTreeDialog dataUsage;
  pm::diagramwin::SetDataUsageDialogHost(&dataUsage);
  // The four commands share one handler that drops the command id, so the manager opens the same
  // way for each of them.
  for (pm::uiresources::CommandId id : {kCmdEditGoToDiagram, kCmdEditDeleteDiagram,
                                        kCmdDiagramManager, kCmdDiagramDictionaryEditor})
    pm::shell::SetFrameCommandHandler(id, [](pm::uiresources::CommandId) { RunDiagramManager(); });
  pm::shell::SetFrameCommandHandler(kCmdModelEntityAttributeEditor,
                                    [](pm::uiresources::CommandId) { RunEntityEditor(); });
  // The arrow data dialog and page open the editor on their model.
  static EntityAttributeEditing entityEditor;
  pm::arrows::SetArrowDataWindowHost(&entityEditor);
  pm::arrows::SetArrowCheckTreeFactory(
      [](XVAbstractCkTreeData* data) -> std::unique_ptr<pm::arrows::ArrowCheckTree> {
        return std::make_unique<ArrowDataCheckTree>(data);
      });
}

}  // namespace pm::proppages
