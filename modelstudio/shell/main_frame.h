#pragma once
// The main frame of the program: the MDI frame of resource 25101 with its
// status bar of five panes, the four toolbars and the toolbox palettes, the
// drawing tools, the zoom combo, the accelerators kept away from explorer
// trees and dictionary windows, and the repository flags the start-up sets.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_menu.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

class CDocTemplate;
struct sModel;

class CMenu;
class CModelDisplayer;
struct VCAddinItem;
namespace pm::shell {
class FrameMenus;
}

class CDockExplorer;

class CMainFrame : public CMDIFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Status pane 0 and the user pane 1.
  void SetStatusText(const std::string& text);
  // The string of the table cut at its first line feed (a menu prompt
  // without its tooltip), as SetStatusText shows it.
  void ShowStatusMessage(pm::uiresources::StringId stringId);
  // Checks or unchecks the item of the command in the menu.
  void SetMenuCheck(CMenu* menu, pm::uiresources::CommandId id, BOOL check);
  // The active MDI child, or null (never the frame itself).
  CMDIChildWnd* GetActiveChild() const { return MDIGetActive(); }
  // The explorer's method tree: forwarded (box kind cut to 8 bits) while
  // the frame has an explorer and the activity id is 0 or more; else 0.
  int AddToMethodTree(int boxKind, const char* name, int actid);
  int RemoveFromMethodTree(int boxKind, int actid);
  void SetUserText(const std::string& text);
  const std::string& StatusText() const { return statusText_; }
  const std::string& UserText() const { return userText_; }
  CStatusBar& StatusBar() { return statusBar_; }
  // The docking model explorer (null only when it could not be made).
  CDockExplorer* GetDockExplorer() const { return dockExplorer_.get(); }

  BOOL m_bRepositoryAvailable = TRUE;
  BOOL m_bSynchronizerPresent = FALSE;
  BOOL m_bConnected = FALSE;

  // The toolbars by id (59407 toolbox, 59408 standard, 59409 repository,
  // 59410 dictionary); null when there is no such bar.
  CToolBar* GetToolBar(UINT id) const;
  pm::uiresources::CommandId GetCurrentTool() const { return currentTool_; }
  // The toolbox shows the palette of the current diagram window's diagram;
  // a current tool that is not on it falls back to the pointer.
  void UpdateToolbars(int methodology);
  // Shows the one arrow-type tool of the type in the high four bits.
  void ShowArrowTypeButton(BYTE arrowType);
  void SelectTool(pm::uiresources::CommandId id);
  // A new model named `name` of the methodology in g_extype (file_commands_ui.cpp);
  // answers the window of its context diagram (null without one).
  HWND CreateNewModel(const char* name);
  BOOL OnSelectTool(UINT id);
  // The current diagram window's zoom into the combo of the standard bar.
  void UpdateZoomCombo();
  CComboBox* ZoomCombo() const;

  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Lays out the bars, then keeps the usable diagram area (g_scrnsx,
  // g_scrnsy) in step with the MDI client.
  void RecalcLayout(BOOL notify = TRUE) override;
  // After the active child, the frame's map and the application: the
  // command table (commands.h) with its preconditions and update rules.
  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui) override;
  // Style 0x01CF8000 and the program's own window class "ArdelFrame",
  // registered once per run.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Closing: the end-session query (dictionary documents, then the models),
  // the notice to the children, the settings and bar layout, the models
  // freed, the window, the lists of the reports and the last settings.
  void OnClose() override;
  // Ends a drawing in progress in the current diagram window (a partial
  // arrow, the edit, the selection highlight).
  void CancelPendingEdit();

  // Context menus, add-in menu, repository, default arrow types and diagram
  // navigation (frame_menus.cpp). The show operations track their menu for
  // the owner window and answer the track result.
  void LoadContextMenus();
  CMenu* GetContextMenu(UINT resourceId) const;  // the first sub-menu of the resource
  BOOL ShowActivityMenu(int kind, BOOL merge, int x, int y, CWnd* owner);
  BOOL ShowCallArrowMenu(int kind, BOOL merge, int x, int y, CWnd* owner);
  BOOL ShowExternalMenu(int kind, int x, int y, CWnd* owner);
  BOOL ShowDataStoreMenu(int kind, int x, int y, CWnd* owner);
  BOOL ShowJunctionMenu(int kind, int x, int y, CWnd* owner);
  BOOL ShowArrowMenu(int kind, int x, int y, CWnd* owner);
  BOOL ShowReducedActivityMenu(int x, int y, CWnd* owner);
  BOOL ShowOrgBoxMenu(int x, int y, CWnd* owner);
  // 25126-25129, 25121, 25125: shown as they are.
  BOOL ShowPlainMenu(UINT resourceId, int x, int y, CWnd* owner);
  void RunAddInManager(pm::uiresources::CommandId command);
  void RebuildAddInMenu(CCmdUI* ui);
  std::vector<VCAddinItem>& AddInItems();
  int OpenStoredModel(const std::string& library, const std::string& model);
  CModelDisplayer* CreateModelDisplayer();
  void OnArrowType(pm::uiresources::CommandId id);
  void OnUpdateArrowType(CCmdUI* ui);
  void OnSiblingDiagram();
  void OnParentDiagram();
  BOOL OnChildDiagram(UINT id);
  void OnAddFeoDiagram();
  void OnAddScenario();
  LRESULT OnMeasureItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
  // TRUE when every dictionary document may close and every model of a
  // diagram window closed; the dictionary documents are closed then.
  BOOL OnQueryEndSession();
  // Sends 0x0404 (wParam the ending flag) to each top-level MDI child, the
  // topmost first.
  void OnEndSession(BOOL ending);
  // The name of the frame's window class.
  static const char* FrameClassName();

 protected:
  int OnCreate() override;

 private:
  void SetUpToolbars();
  void OnFileNew();
  void OnSelectToolRange(UINT id);
  void OnUpdateTool(CCmdUI* ui);
  void OnZoomSelect();
  void OnUpdateZoomCombo(CCmdUI* ui);
  LRESULT OnToolBarWndNotify(WPARAM wParam, LPARAM lParam);
  void ToggleBar(UINT barId);
  void CheckBar(CCmdUI* ui, UINT barId);
  void OnViewStandard();
  void OnViewToolbox();
  void OnViewRepository();
  void OnViewDictionary();
  void OnUpdateViewStandard(CCmdUI* ui);
  void OnUpdateViewToolbox(CCmdUI* ui);
  void OnUpdateViewRepository(CCmdUI* ui);
  void OnUpdateViewDictionary(CCmdUI* ui);
  LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
  LRESULT OnActivateApp(WPARAM wParam, LPARAM lParam);
  LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnQueryEndSessionMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnEndSessionMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
  LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
  LRESULT OnCommDlgHelp(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);
  void OnDestroy() override;
  void OnAutosaveNow();
  void OnViewExplorer();
  void OnUpdateViewExplorer(CCmdUI* ui);
  void OnWindowTileHorz();
  void OnWindowTileVert();
  void OnWindowCascade();
  void OnWindowArrange();
  void OnExportSimulator();
  void OnDebugDumps();
  void OnViewStatusBar();
  void OnUpdateViewStatusBar(CCmdUI* ui);

  std::string statusText_;
  std::string userText_;
  CStatusBar statusBar_;
  std::map<UINT, std::unique_ptr<CToolBar>> toolbars_;
  pm::uiresources::CommandId currentTool_ = pm::uiresources::kCmdPointerTool;
  std::unique_ptr<pm::shell::FrameMenus> menus_;
  std::unique_ptr<CDockExplorer> dockExplorer_;
};

// The frame's private end-session message to its MDI children.
inline constexpr UINT WM_ARDEL_ENDSESSION = 0x0404;

// What the context help gives for a WM_HELP (lParam).
struct HELPINFO {
  UINT cbSize = sizeof(HELPINFO);
  int iContextType = 0;  // 1 a window, 2 a menu item
  int iCtrlId = 0;
  HANDLE hItemHandle = nullptr;
  DWORD_PTR dwContextId = 0;
  POINT MousePos{};
};
inline constexpr int HELPINFO_WINDOW = 1;
inline constexpr int HELPINFO_MENUITEM = 2;

namespace pm::shell {
// The File New command of the main frame (the start-up dialog and new model).
using NewModelCommand = void (*)(CMainFrame* frame);
NewModelCommand SetNewModelCommand(NewModelCommand command);

// The diagram window's zoom commands that the zoom combo runs on the active
// window (percent; border, diagram, sheet).
class DiagramZoomHost {
 public:
  virtual ~DiagramZoomHost() = default;
  virtual void setZoomPercent(CMDIChildWnd* child, int percent) = 0;
  virtual void zoomToBorder(CMDIChildWnd* child) = 0;
  virtual void zoomToDiagram(CMDIChildWnd* child) = 0;
  virtual void zoomToSheet(CMDIChildWnd* child) = 0;
};

// The host without diagram windows: no zoom changes.
class NoDiagramZoom : public DiagramZoomHost {
 public:
  void setZoomPercent(CMDIChildWnd*, int) override {}
  void zoomToBorder(CMDIChildWnd*) override {}
  void zoomToDiagram(CMDIChildWnd*) override {}
  void zoomToSheet(CMDIChildWnd*) override {}
};

// The caller keeps the host; null puts the host without windows back.
void SetDiagramZoomHost(DiagramZoomHost* host);
DiagramZoomHost& CurrentDiagramZoomHost();

// The explorer's method tree of a kind for a diagram (-1 none).
using MethodTreeCall = void (*)(int kind, int diagram);
void SetMethodTreeCall(MethodTreeCall call);

// The docking model explorer as the frame uses it: whether it exists, its
// visibility, the hover tips of its two model trees, rebuilding them,
// selecting a diagram in both, and its method tree (the item of an object
// added or removed; answers 1 when the tree changed). Before the frame lets
// its accelerators act it asks whether a label edit of an explorer tree
// lives and whether one of its trees has the keyboard focus.
class FrameExplorerHost {
 public:
  virtual ~FrameExplorerHost() = default;
  virtual bool exists() = 0;
  virtual bool isVisible() = 0;
  virtual void show(bool visible) = 0;
  virtual void enableTips(bool enable) = 0;
  virtual void closeTips() = 0;  // the pop-up tip windows of the two trees
  virtual void refreshTrees() = 0;
  virtual void selectDiagram(sModel* model, int diagram) = 0;
  virtual int addToMethodTree(BYTE boxKind, const char* name, int actid) = 0;
  virtual int removeFromMethodTree(BYTE boxKind, int actid) = 0;
  virtual bool labelEditActive() = 0;
  virtual bool treeHasFocus() = 0;
  // The Edit menu's Cut / Delete and Move / Rename with the focus in a tree:
  // whether the tree's highlighted item takes it, and the command run on it
  // (false when no tree has the focus).
  virtual bool treeOffersEditCommand(pm::uiresources::CommandId id) = 0;
  virtual bool runTreeEditCommand(pm::uiresources::CommandId id) = 0;
};

// The frame without an explorer: none exists, nothing is shown or changed.
class NoFrameExplorer : public FrameExplorerHost {
 public:
  bool exists() override { return false; }
  bool isVisible() override { return false; }
  void show(bool) override {}
  void enableTips(bool) override {}
  void closeTips() override {}
  void refreshTrees() override {}
  void selectDiagram(sModel*, int) override {}
  int addToMethodTree(BYTE, const char*, int) override { return 0; }
  int removeFromMethodTree(BYTE, int) override { return 0; }
  bool labelEditActive() override { return false; }
  bool treeHasFocus() override { return false; }
  bool treeOffersEditCommand(pm::uiresources::CommandId) override { return false; }
  bool runTreeEditCommand(pm::uiresources::CommandId) override { return false; }
};

// The caller keeps the host; null puts the frame without an explorer back.
void SetFrameExplorerHost(FrameExplorerHost* host);
FrameExplorerHost& CurrentFrameExplorerHost();

// The rest of closing and the frame's other neighbours: the built-in
// reports' kept lists, the repository integration's conversion layer,
// whether the grid kit discards the frame's non-client activation (its
// drop-down lists show). The frame's context menus go with the frame.
class FrameShutdownHost {
 public:
  virtual ~FrameShutdownHost() = default;
  virtual void freeReportLists() = 0;
  virtual void shutdownRepositoryConversion() = 0;
  // Releases the repository objects of an open model (one with a
  // repository block) before the frame frees it.
  virtual void releaseModelOnExit(sModel* model) = 0;
  virtual bool gridDiscardsNcActivate() = 0;
};

// The frame alone: nothing to free or shut down, every non-client
// activation handled.
class NoFrameShutdown : public FrameShutdownHost {
 public:
  void freeReportLists() override {}
  void shutdownRepositoryConversion() override {}
  void releaseModelOnExit(sModel*) override {}
  bool gridDiscardsNcActivate() override { return false; }
};

// The caller keeps the host; null puts NoFrameShutdown back.
void SetFrameShutdownHost(FrameShutdownHost* host);
FrameShutdownHost& CurrentFrameShutdownHost();

// Back to the defaults above (tests).
void ResetMainFrameCalls();
}  // namespace pm::shell
