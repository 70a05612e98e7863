#pragma once
// The main frame of the program: the MDI frame of resource 25101 with its
// status bar of five panes, the four toolbars and the toolbox palettes, the
// drawing tools, the zoom combo, the accelerators kept away from explorer
// trees and dictionary windows, and the repository flags the start-up sets.
#include <map>
#include <memory>
#include <string>

#include "platform/qt/qt_frame.h"

class CDockExplorer;

class CMainFrame : public CMDIFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Status pane 0 and the user pane 1.
  void SetStatusText(const std::string& text);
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
  UINT GetCurrentTool() const { return currentTool_; }
  // The toolbox shows the palette of the current diagram window's diagram;
  // a current tool that is not on it falls back to the pointer.
  void UpdateToolbars(int methodology);
  // Shows the one arrow-type tool of the type in the high four bits.
  void ShowArrowTypeButton(BYTE arrowType);
  void SelectTool(UINT id);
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
  // The settings are saved whenever the main frame closes.
  void OnClose() override;

 protected:
  int OnCreate() override;

 private:
  void SetUpToolbars();
  void OnFileNew();
  void OnSelectToolRange(UINT id);
  void OnUpdateTool(CCmdUI* ui);
  void OnZoomSelect();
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
  void OnWindowTileHorz();
  void OnWindowTileVert();
  void OnWindowCascade();
  void OnWindowArrange();
  void OnExportSimulator();
  void OnDebugDumps();
  void OnViewStatusBar();
  void OnUpdateViewStatusBar(CCmdUI* ui);
  void OnViewExplorer();
  void OnUpdateViewExplorer(CCmdUI* ui);

  std::string statusText_;
  std::string userText_;
  CStatusBar statusBar_;
  std::map<UINT, std::unique_ptr<CToolBar>> toolbars_;
  UINT currentTool_ = 25900;
  std::unique_ptr<CDockExplorer> dockExplorer_;
};

namespace pm::shell {
// The File New command of the main frame (the start-up dialog and new model).
using NewModelCommand = void (*)(CMainFrame* frame);
NewModelCommand SetNewModelCommand(NewModelCommand command);

// What the frame asks of the model explorer and the dictionary windows
// before it lets its accelerators act: a label edit in an explorer tree,
// the keyboard focus in one of its trees, and whether a dictionary window
// exists. Each null means no.
struct FrameKeyState {
  bool (*explorerLabelEdit)() = nullptr;
  bool (*explorerTreeHasFocus)() = nullptr;
  bool (*dictionaryWindowExists)() = nullptr;
};
void SetFrameKeyState(const FrameKeyState& state);

// The diagram window's zoom commands that the zoom combo runs on the active
// window (percent; border, diagram, sheet). Each null does nothing.
struct DiagramZoomCalls {
  void (*setZoomPercent)(CMDIChildWnd* child, int percent) = nullptr;
  void (*zoomToBorder)(CMDIChildWnd* child) = nullptr;
  void (*zoomToDiagram)(CMDIChildWnd* child) = nullptr;
  void (*zoomToSheet)(CMDIChildWnd* child) = nullptr;
};
void SetDiagramZoomCalls(const DiagramZoomCalls& calls);

// The explorer's method tree of a kind for a diagram (-1 none).
using MethodTreeCall = void (*)(int kind, int diagram);
void SetMethodTreeCall(MethodTreeCall call);

// Cancelling the pending drawing of the current diagram window when a tool
// is chosen (cancel_edit and unhilite_selection of the diagram window).
using CancelEditCall = void (*)();
void SetCancelEditCall(CancelEditCall call);

// Back to the defaults above (tests).
void ResetMainFrameSeams();
}  // namespace pm::shell
