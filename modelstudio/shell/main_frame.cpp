#include "modelstudio/shell/main_frame.h"

#include <QMdiArea>
#include <QWidget>
#include <cctype>
#include <cstring>
#include <vector>

#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/toolbars.h"
#include "base/basicutil/status_strings.h"
#include "procdata/core/message_strings.h"
#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/hooks.h"
#include "procdata/core/intl.h"
#include "procdata/core/model.h"

namespace pm::shell {
namespace {
void NoNewModel(CMainFrame*) {}
NewModelCommand g_newModel = NoNewModel;
FrameKeyState g_keyState;
DiagramZoomCalls g_zoomCalls;
MethodTreeCall g_methodTree = nullptr;
CancelEditCall g_cancelEdit = nullptr;

bool Asks(bool (*fn)()) { return fn != nullptr && fn(); }

// A string of the resource library, or the text it holds when missing.
std::string Text(UINT id, const char* fallback) {
  return pm::platform::LoadResourceString(nullptr, id).value_or(fallback);
}

// The diagram of the current diagram window, or null.
const sDiagr* CurrentDiagram() { return g_cww != nullptr ? g_cww->dgrs : nullptr; }
}  // namespace

NewModelCommand SetNewModelCommand(NewModelCommand command) {
  NewModelCommand old = g_newModel;
  g_newModel = command ? command : NoNewModel;
  return old;
}
void SetFrameKeyState(const FrameKeyState& state) { g_keyState = state; }
void SetDiagramZoomCalls(const DiagramZoomCalls& calls) { g_zoomCalls = calls; }
void SetMethodTreeCall(MethodTreeCall call) { g_methodTree = call; }
void SetCancelEditCall(CancelEditCall call) { g_cancelEdit = call; }
void ResetMainFrameSeams() {
  g_newModel = NoNewModel;
  g_keyState = {};
  g_zoomCalls = {};
  g_methodTree = nullptr;
  g_cancelEdit = nullptr;
}
}  // namespace pm::shell

using namespace pm::shell;

namespace {
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, 59137, 59138, 59139};
}

CMainFrame::CMainFrame() : dockExplorer_(std::make_unique<CDockExplorer>()) {}
CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate() {
  if (CMDIFrameWnd::OnCreate() != 0) return -1;
  if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 5)) return -1;
  SetStatusBar(&statusBar_);
  // Pane 1 is four times as wide as the caps-lock pane.
  UINT id = 0, style = 0;
  int width = 0;
  statusBar_.GetPaneInfo(2, id, style, width);
  UINT id1 = 0, style1 = 0;
  int width1 = 0;
  statusBar_.GetPaneInfo(1, id1, style1, width1);
  statusBar_.SetPaneInfo(1, id1, style1, width * 4);
  if (dockExplorer_ && !CreateDockExplorer(*this, *dockExplorer_)) return -1;
  SetUpToolbars();
  DragAcceptFiles(TRUE);
  UpdateToolbars(0);
  return 0;
}

void CMainFrame::SetUpToolbars() {
  LoadToolBarImages(25101);
  LoadToolBarImages(25103);
  EnableDocking(CBRS_ALIGN_ANY);
  static const char* const kTitles[] = {"Ardel Toolbox", "Standard", "Quillon", "Dictionary"};
  int n = 0;
  for (const ToolbarDef& def : DefaultToolbars()) {
    auto bar = std::make_unique<CToolBar>();
    if (!bar->Create(this, def.id)) continue;
    if (def.id == kStandardBar) bar->SetComboButton(kZoomComboButton, kZoomComboControl, 2, 150);
    bar->SetButtons(def.buttons.data(), static_cast<int>(def.buttons.size()));
    bar->SetWindowText(Text(def.titleString, kTitles[n++]).c_str());
    DockControlBar(bar.get(), CBRS_ALIGN_TOP);
    ShowControlBar(bar.get(), def.visible ? TRUE : FALSE);
    toolbars_[def.id] = std::move(bar);
  }
}

CToolBar* CMainFrame::GetToolBar(UINT id) const {
  auto it = toolbars_.find(id);
  return it == toolbars_.end() ? nullptr : it->second.get();
}

void CMainFrame::UpdateToolbars(int /*methodology*/) {
  CToolBar* box = GetToolBar(kToolboxBar);
  if (box == nullptr) return;
  if (const sDiagr* d = CurrentDiagram()) {
    const int meth = d->meth;
    const bool tree = d->kind == kDiagNodeTree;
    const Palette palette = PaletteFor(meth, tree);
    const std::vector<UINT>& buttons = PaletteButtons(palette);
    box->SetButtons(buttons.data(), static_cast<int>(buttons.size()));
    // The explorer's method tree follows the diagram kind.
    static const int kTreeKind[] = {0, 2, 1, 3};
    int kind = 5, diagram = -1;
    if (meth >= 0 && meth <= 3 && !tree) {
      kind = kTreeKind[meth];
      diagram = static_cast<int>(d - d->model->dgrs);
    } else if (meth == 4 && tree) {
      kind = 4;
    }
    if (g_methodTree != nullptr) g_methodTree(kind, diagram);
  }
  RecalcLayout();
  ShowArrowTypeButton(g_arrtyp);
  if (box->CommandToIndex(currentTool_) < 0 &&
      !(currentTool_ == kToolArrow && box->CommandToIndex(25903) >= 0)) {
    OnSelectTool(kToolPointer);
  }
}

void CMainFrame::ShowArrowTypeButton(BYTE arrowType) {
  CToolBar* box = GetToolBar(kToolboxBar);
  const sDiagr* d = CurrentDiagram();
  const int meth = d != nullptr ? d->meth : 0;
  const int type = ShownArrowType(arrowType, meth);
  if (box == nullptr) return;
  const bool ordinary = d == nullptr || HasArrowTypeTools(PaletteFor(meth, d->kind == kDiagNodeTree));
  if (ordinary) {
    for (UINT id = 25903; id <= 25907; ++id) box->HideButton(id, TRUE);
    box->HideButton(25903 + type, FALSE);
  }
  RecalcLayout();
}

void CMainFrame::SelectTool(UINT id) {
  if (g_cww != nullptr && MDIGetActive() != nullptr) {
    if (g_digcnt > 0) g_digcnt = 0;
    if (g_cancelEdit != nullptr) g_cancelEdit();
  }
  currentTool_ = ToolOf(id);
  g_seltyp = -1;
  SetFocus();
  if (CArdel2App* app = ArdelApp()) {
    const int cursor = ToolCursor(currentTool_);
    HCURSOR h = cursor != 0 ? ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor))
                            : app->m_hcurArrow;
    app->m_hcurCurrent = h;
    ::SetCursor(h);
  }
}

BOOL CMainFrame::OnSelectTool(UINT id) {
  SelectTool(id);
  return TRUE;
}

void CMainFrame::OnSelectToolRange(UINT id) { SelectTool(id); }

void CMainFrame::OnUpdateTool(CCmdUI* ui) {
  const UINT id = ui->m_nID;
  ui->SetCheck(id == currentTool_ || (currentTool_ == kToolArrow && id >= 25903 && id <= 25907)
                   ? 1
                   : 0);
}

CComboBox* CMainFrame::ZoomCombo() const {
  CToolBar* bar = GetToolBar(kStandardBar);
  return bar != nullptr ? bar->GetComboButton(kZoomComboButton) : nullptr;
}

void CMainFrame::UpdateZoomCombo() {
  CComboBox* combo = ZoomCombo();
  if (combo == nullptr || g_cww == nullptr || g_cww->page == nullptr) return;
  combo->SetText(ZoomText(g_cww->page->zoom));
}

LRESULT CMainFrame::OnToolBarWndNotify(WPARAM wParam, LPARAM) {
  if (LOWORD(wParam) != kZoomComboControl) return 0;
  CComboBox* combo = ZoomCombo();
  if (combo == nullptr) return 0;
  const std::string border = Text(14004, "Full Border");
  const std::string diagram = Text(14005, "Full Diagram");
  const std::string sheet = Text(14006, "Full Sheet");
  if (HIWORD(wParam) == 0x101) {
    combo->ResetContent();
    for (const std::string& s : {border, std::string("200%"), std::string("150%"),
                                 std::string("100%"), std::string("75%"), std::string("50%"),
                                 diagram, sheet}) {
      combo->AddString(s.c_str());
    }
    combo->SetCurSel(3);
  } else if (HIWORD(wParam) == 0x201) {
    const std::string text = combo->GetText();
    if (text.empty()) return 0;
    CMDIChildWnd* child = MDIGetActive();
    if (const int n = ParseZoomText(text); n > 0) {
      if (child != nullptr && g_zoomCalls.setZoomPercent) g_zoomCalls.setZoomPercent(child, n);
    } else if (child != nullptr) {
      switch (NamedZoom(text, border, diagram, sheet)) {
        case 1: if (g_zoomCalls.zoomToBorder) g_zoomCalls.zoomToBorder(child); break;
        case 2: if (g_zoomCalls.zoomToDiagram) g_zoomCalls.zoomToDiagram(child); break;
        case 3: if (g_zoomCalls.zoomToSheet) g_zoomCalls.zoomToSheet(child); break;
        default: break;
      }
    }
    UpdateZoomCombo();
  }
  return 0;
}

void CMainFrame::OnZoomSelect() {
  CComboBox* combo = ZoomCombo();
  CMDIChildWnd* child = MDIGetActive();
  if (combo == nullptr || child == nullptr) return;
  static const int kPercent[] = {0, 200, 150, 100, 75, 50};
  const int sel = combo->GetCurSel();
  if (sel == 0 && g_zoomCalls.zoomToBorder) g_zoomCalls.zoomToBorder(child);
  if (sel >= 1 && sel <= 5 && g_zoomCalls.setZoomPercent) {
    g_zoomCalls.setZoomPercent(child, kPercent[sel]);
  }
  if (sel == 6 && g_zoomCalls.zoomToDiagram) g_zoomCalls.zoomToDiagram(child);
  if (sel == 7 && g_zoomCalls.zoomToSheet) g_zoomCalls.zoomToSheet(child);
}

void CMainFrame::ToggleBar(UINT barId) {
  CToolBar* bar = GetToolBar(barId);
  if (bar == nullptr || bar->GetWidget() == nullptr) return;
  ShowControlBar(bar, bar->GetWidget()->isHidden() ? TRUE : FALSE);
}

void CMainFrame::CheckBar(CCmdUI* ui, UINT barId) {
  CToolBar* bar = GetToolBar(barId);
  ui->SetCheck(bar != nullptr && bar->GetWidget() != nullptr && !bar->GetWidget()->isHidden());
}

void CMainFrame::OnViewStandard() { ToggleBar(kStandardBar); }
void CMainFrame::OnViewToolbox() {
  ToggleBar(kToolboxBar);
  const sDiagr* d = CurrentDiagram();
  UpdateToolbars(d != nullptr ? d->meth : 0);
}
void CMainFrame::OnViewRepository() { ToggleBar(kRepositoryBar); }
void CMainFrame::OnViewDictionary() { ToggleBar(kDictionaryBar); }
void CMainFrame::OnUpdateViewStandard(CCmdUI* ui) { CheckBar(ui, kStandardBar); }
void CMainFrame::OnUpdateViewToolbox(CCmdUI* ui) { CheckBar(ui, kToolboxBar); }
void CMainFrame::OnUpdateViewRepository(CCmdUI* ui) { CheckBar(ui, kRepositoryBar); }
void CMainFrame::OnUpdateViewDictionary(CCmdUI* ui) { CheckBar(ui, kDictionaryBar); }

void CMainFrame::OnViewStatusBar() {
  if (statusBar_.GetWidget() == nullptr) return;
  const bool show = statusBar_.GetWidget()->isHidden();
  ShowControlBar(&statusBar_, show ? TRUE : FALSE);
  if (CArdel2App* app = ArdelApp()) app->m_bStatusBar = show ? TRUE : FALSE;
}
void CMainFrame::OnUpdateViewStatusBar(CCmdUI* ui) {
  ui->SetCheck(statusBar_.GetWidget() != nullptr && !statusBar_.GetWidget()->isHidden());
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  // Keys of explorer trees, label edits and dictionary windows are theirs:
  // the frame's accelerators (Delete, Ctrl+S, F7...) stay out of the way.
  const bool framesKeys = !Asks(g_keyState.explorerLabelEdit) &&
                          !Asks(g_keyState.explorerTreeHasFocus) &&
                          !Asks(g_keyState.dictionaryWindowExists);
  if (framesKeys) return CMDIFrameWnd::PreTranslateMessage(msg);
  if (msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) {
    return FALSE;
  }
  return CMDIFrameWnd::PreTranslateMessage(msg);
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
  if (CMDIFrameWnd::OnCmdMsg(id, code, ui)) return TRUE;
  const FrameCommand* command = FindFrameCommand(id);
  if (command == nullptr) return FALSE;
  if (code == CN_UPDATE_COMMAND_UI) {
    if (ui == nullptr || (!command->handled && command->update == CommandUpdate::None)) {
      return FALSE;
    }
    ui->Enable(CommandUpdateEnables(command->update) ? TRUE : FALSE);
    return TRUE;
  }
  if (!command->handled) return FALSE;
  if (code == CN_COMMAND_PROBE) return TRUE;
  if (code != CN_COMMAND) return FALSE;
  if (!CommandPreconditionHolds(command->needs, MDIGetActive() != nullptr)) return TRUE;
  if (FrameCommandHandler handler = GetFrameCommandHandler(id)) {
    if (command->helpId != 0) g_helpid = command->helpId;
    handler(id);
    if (command->helpId != 0) g_helpid = 1;
  }
  return TRUE;
}

void CMainFrame::RecalcLayout(BOOL notify) {
  CMDIFrameWnd::RecalcLayout(notify);
  if (QMdiArea* area = MdiArea()) {
    const QRect client = area->contentsRect();
    g_scrnsx = client.width() - GetSystemMetrics(SM_CXVSCROLL) - 1;
    g_scrnsy = client.height() - 3 * GetSystemMetrics(SM_CYHSCROLL);
  }
}

LRESULT CMainFrame::OnActivateApp(WPARAM wParam, LPARAM lParam) {
  DefWindowProc(WM_ACTIVATEAPP, wParam, lParam);
  if (wParam != 0) {
    g_premoff = 0;
    return 0;
  }
  // Leaving the program ends a drawing in progress: a partial arrow goes.
  if (g_cww != nullptr) {
    if (currentTool_ == kToolArrow && g_digcnt > 0) g_digcnt = 0;
    if (g_cancelEdit != nullptr) g_cancelEdit();
  }
  g_premoff = 1;
  return 0;
}

LRESULT CMainFrame::OnSettingChange(WPARAM wParam, LPARAM lParam) {
  DefWindowProc(WM_SETTINGCHANGE, wParam, lParam);
  const auto* section = reinterpret_cast<const char*>(lParam);
  if (section == nullptr || std::strcmp(section, "intl") != 0) return 0;
  // The international formats changed: re-read them and redraw the open
  // diagrams of the current model.
  free_intl();
  get_intl();
  if (gp_cm == nullptr || gp_cm->dgrs == nullptr) return 0;
  for (int i = 0; i < gp_cm->ndgrs; ++i) {
    const sDiagr& d = gp_cm->dgrs[i];
    if (!DiagSlotInUse(d) || d.hwnd == nullptr) continue;
    if (invalid_modeldef != nullptr) invalid_modeldef(d.hwnd);
    ::UpdateWindow(d.hwnd);
  }
  return 0;
}

LRESULT CMainFrame::OnDropFiles(WPARAM wParam, LPARAM) {
  const auto drop = reinterpret_cast<HDROP>(wParam);
  const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
  std::vector<std::string> files;
  for (UINT i = 0; i < count; ++i) {
    std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
    DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size() + 1));
    if (!name.empty()) files.push_back(std::move(name));
  }
  DragFinish(drop);
  // By extension, case ignored; a file of another kind is reported and the
  // next one follows.
  const StartupOpeners open = CurrentStartupOpeners();
  for (const std::string& file : files) {
    const size_t dot = file.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : file.substr(dot);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ext == ".xv1") {
      if (open.openModel) open.openModel(file);
    } else if (ext == ".idl") {
      if (open.openIdl) open.openIdl(file);
    } else if (ext == ".xml") {
      if (open.openXml) open.openXml(file);
    } else {
      AfxMessageBox(LoadMsgStr1(13028, file.c_str()), MB_ICONEXCLAMATION);
    }
  }
  return 0;
}

void CMainFrame::OnWindowTileHorz() { MDITile(MDITILE_HORIZONTAL); }
void CMainFrame::OnWindowTileVert() { MDITile(MDITILE_VERTICAL); }
void CMainFrame::OnWindowCascade() { MDICascade(); }
void CMainFrame::OnWindowArrange() { MDIIconArrange(); }

void CMainFrame::OnExportSimulator() {
  // This export is no longer supported.
  if (g_cww != nullptr) AfxMessageBox(LoadMsgStr(11184), MB_ICONINFORMATION);
}

void CMainFrame::OnDebugDumps() {
  if (qn_get_dump_flag() != 0) {
    qn_set_dump_flag(0);
    SetStatusText("Model debug dumps deactivated");
  } else {
    qn_set_dump_flag(1);
    SetStatusText("Model debug dumps activated");
  }
}

void CMainFrame::SetStatusText(const std::string& text) {
  statusText_ = text;
  SetMessageText(text.c_str());
}

void CMainFrame::SetUserText(const std::string& text) {
  userText_ = text;
  statusBar_.SetPaneText(1, text.c_str(), TRUE);
}

void CMainFrame::OnFileNew() { pm::shell::g_newModel(this); }

const pm::platform::ui::MessageMap* CMainFrame::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CMDIFrameWnd::GetMessageMap(),
      {
          OnCommandEntry(25200, &CMainFrame::OnFileNew),
          OnCommandExEntry(25900, 25901, &CMainFrame::OnSelectTool),
          OnCommandExEntry(25908, 25910, &CMainFrame::OnSelectTool),
          OnCommandExEntry(25915, 25921, &CMainFrame::OnSelectTool),
          OnCommandRangeEntry(25902, 25907, &CMainFrame::OnSelectToolRange),
          OnUpdateRangeEntry(25900, 25921, &CMainFrame::OnUpdateTool),
          OnCommandEntry(kZoomComboControl, &CMainFrame::OnZoomSelect),
          OnMessageEntry(RegisterWindowMessage("WM_SECTOOLBARWNDNOTIFY"),
                         &CMainFrame::OnToolBarWndNotify),
          OnCommandEntry(25310, &CMainFrame::OnViewStandard),
          OnUpdateEntry(25310, &CMainFrame::OnUpdateViewStandard),
          OnCommandEntry(25311, &CMainFrame::OnViewToolbox),
          OnUpdateEntry(25311, &CMainFrame::OnUpdateViewToolbox),
          OnCommandEntry(25312, &CMainFrame::OnViewRepository),
          OnUpdateEntry(25312, &CMainFrame::OnUpdateViewRepository),
          OnCommandEntry(25775, &CMainFrame::OnViewRepository),
          OnUpdateEntry(25775, &CMainFrame::OnUpdateViewRepository),
          OnCommandEntry(25716, &CMainFrame::OnViewDictionary),
          OnUpdateEntry(25716, &CMainFrame::OnUpdateViewDictionary),
          OnMessageEntry(WM_DROPFILES, &CMainFrame::OnDropFiles),
          OnMessageEntry(WM_ACTIVATEAPP, &CMainFrame::OnActivateApp),
          OnMessageEntry(WM_SETTINGCHANGE, &CMainFrame::OnSettingChange),
          OnCommandEntry(57651, &CMainFrame::OnWindowTileHorz),
          OnCommandEntry(57652, &CMainFrame::OnWindowTileVert),
          OnCommandEntry(25930, &CMainFrame::OnWindowCascade),
          OnCommandEntry(25931, &CMainFrame::OnWindowArrange),
          OnCommandEntry(25216, &CMainFrame::OnExportSimulator),
          OnCommandEntry(25735, &CMainFrame::OnDebugDumps),
          OnCommandEntry(59393, &CMainFrame::OnViewStatusBar),
          OnUpdateEntry(59393, &CMainFrame::OnUpdateViewStatusBar),
          OnCommandEntry(kViewExplorerCommand, &CMainFrame::OnViewExplorer),
          OnUpdateEntry(kViewExplorerCommand, &CMainFrame::OnUpdateViewExplorer),
      }};
  return &map;
}

void CMainFrame::OnViewExplorer() { pm::shell::OnViewExplorer(*this); }
void CMainFrame::OnUpdateViewExplorer(CCmdUI* ui) { pm::shell::OnUpdateViewExplorer(*this, ui); }

void CMainFrame::OnClose() {
  if (CArdel2App* app = ArdelApp()) app->SaveSettings();
  CMDIFrameWnd::OnClose();
}
