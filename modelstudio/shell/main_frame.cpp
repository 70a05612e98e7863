/*
 * Runs the application's main window: it builds the status bar, docked explorer and toolbars,
 * routes menu and tool commands, and shuts the program down. Commands go first through the
 * window's message map and then through a frame command table, which adds preconditions, help
 * topics and enable rules. The globals, g_cww above all, name the current diagram window, and the
 * tool palette, zoom box, cancelled edits and autosave follow it. Work that belongs to other parts
 * goes through replaceable hosts with do-nothing defaults. Closing asks about unsaved work first,
 * and only after every answer allows it are settings saved and models freed.
 */
#include "modelstudio/shell/main_frame.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <cctype>
#include <cstring>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/propframework/core/diagram_window.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/frame_menus.h"
#include "modelstudio/shell/model_windows.h"
#include "modelstudio/shell/toolbars.h"
#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/winerror.h"
#include "platform/qt/qt_preview.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_free.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {
// File New runs the start-up dialog (file_commands_ui.h).
NewModelCommand g_newModel = OnFileNew;
// Each host pointer starts at a static default object and its setter maps null back to that
// default, so g_zoom, g_explorer and g_shutdown can be used without a null test. g_methodTree is
// the exception: it is null until set, and UpdateToolbars tests it before the call.
NoDiagramZoom g_noZoom;
DiagramZoomHost* g_zoom = &g_noZoom;
MethodTreeCall g_methodTree = nullptr;
NoFrameExplorer g_noExplorer;
FrameExplorerHost* g_explorer = &g_noExplorer;
NoFrameShutdown g_noShutdown;
FrameShutdownHost* g_shutdown = &g_noShutdown;

bool ExplorerExists() { return g_explorer->exists(); }

// A string of the resource library, or the text it holds when missing.
std::string Text(pm::uiresources::StringId id, const char* fallback) {
  return pm::platform::LoadResourceString(nullptr, pm::uiresources::NumberOf(id))
      .value_or(fallback);
}

// The diagram of the current diagram window, or null.
const sDiagr* CurrentDiagram() { return WorkspaceDiagram(g_cww); }
}  // namespace

// Hands back the command that was in force, so a caller can put it back later. Null selects the
// built-in OnFileNew and never leaves the pointer empty, which CMainFrame::OnFileNew relies on
// when it calls through it unchecked.
NewModelCommand SetNewModelCommand(NewModelCommand command) {
  NewModelCommand old = g_newModel;
  g_newModel = command ? command : OnFileNew;
  return old;
}
void SetDiagramZoomHost(DiagramZoomHost* host) { g_zoom = host ? host : &g_noZoom; }
DiagramZoomHost& CurrentDiagramZoomHost() { return *g_zoom; }
void SetMethodTreeCall(MethodTreeCall call) { g_methodTree = call; }
void SetFrameExplorerHost(FrameExplorerHost* host) { g_explorer = host ? host : &g_noExplorer; }
FrameExplorerHost& CurrentFrameExplorerHost() { return *g_explorer; }
void SetFrameShutdownHost(FrameShutdownHost* host) {
  g_shutdown = host != nullptr ? host : &g_noShutdown;
}
FrameShutdownHost& CurrentFrameShutdownHost() { return *g_shutdown; }
// Puts all five replaceable calls back to their defaults. The hosts are held as plain pointers and
// not owned here, so an owner that destroys its host must first call this or the matching setter
// with null.
void ResetMainFrameCalls() {
  g_explorer = &g_noExplorer;
  g_shutdown = &g_noShutdown;
  g_newModel = OnFileNew;
  g_zoom = &g_noZoom;
  g_methodTree = nullptr;
}
}  // namespace pm::shell

using namespace pm::shell;

namespace {
// The position in this list is the pane index used elsewhere: the second separator is pane 1,
// which OnCreate widens and SetUserText writes, and 59137 is pane 2, whose width OnCreate takes as
// its measure. The count of 5 passed to SetIndicators must follow this list.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, 59137, 59138, 59139};

constexpr UINT kVkEnd = 0x23, kVkHome = 0x24;

// The keys of the frame's table that an explorer tree, its label edit and
// a dictionary grid use themselves: moving and selecting (arrows, Home and
// End, also with Shift), Delete and Ctrl+Delete, Escape and F2 (label
// edit). Ctrl with a letter, the function keys and the Alt keys are not
// among them.
bool IsEditorKey(const MSG& msg) {
  // Windows reports a key pressed together with Alt as WM_SYSKEYDOWN, so Alt combinations fail
  // here and stay with the frame. Shift and Ctrl are not looked at, so Ctrl+Delete answers the
  // same as Delete.
  if (msg.message != WM_KEYDOWN) return false;
  switch (msg.wParam) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case kVkHome:
    case kVkEnd:
    case VK_DELETE:
    case VK_ESCAPE:
    case VK_F2:
      return true;
    default:
      return false;
  }
}

// Whether a text field has the focus (the zoom box of the toolbar, a text
// edited in place): its editing keys are its own.
bool TextFieldHasFocus() {
  // The focus widget may be null; qobject_cast then gives null for each type and the answer is
  // false. A combo box counts only when it is editable, since a plain drop-down list has no text
  // for the editing keys to work on.
  const QWidget* w = QApplication::focusWidget();
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
  return qobject_cast<const QLineEdit*>(w) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
         qobject_cast<const QTextEdit*>(w) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}
}  // namespace

// The explorer object exists from construction on, but its window is made only in OnCreate, once
// the frame has a window to dock it to.
CMainFrame::CMainFrame() : dockExplorer_(std::make_unique<CDockExplorer>()) {}
CMainFrame::~CMainFrame() = default;

// Builds the frame's parts in the order they depend on each other; -1 at any step makes the
// creation of the window fail. The bars and the explorer must exist before the saved layout is
// loaded, because the layout is applied to them, and the palette is fitted last, when the toolbox
// is in place.
int CMainFrame::OnCreate() {
  if (CMDIFrameWnd::OnCreate() != 0) return -1;
  if (!statusBar_.Create(this) || !statusBar_.SetIndicators(kIndicators, 5)) return -1;
  SetStatusBar(&statusBar_);
  // Pane 1 is four times as wide as the caps-lock pane.
  UINT id = 0, style = 0;
  // With a pane 2 of 30 pixels, for example, pane 1 becomes 120. The id and style of pane 1 are
  // read first and handed back unchanged, because SetPaneInfo sets all three together.
  int width = 0;
  statusBar_.GetPaneInfo(2, id, style, width);
  UINT id1 = 0, style1 = 0;
  int width1 = 0;
  statusBar_.GetPaneInfo(1, id1, style1, width1);
  statusBar_.SetPaneInfo(1, id1, style1, width * 4);
  // Without an explorer object this step is passed over; with one, a failure to create its window
  // fails the frame too.
  if (dockExplorer_ && !CreateDockExplorer(*this, *dockExplorer_)) return -1;
  SetUpToolbars();
  g_activeditor = kCmdActivityDefinitionNote;
  // The docking and toolbar layout of the last run.
  if (CArdel2App* app = ArdelApp()) app->LoadToolBarLayout(this);
  if (QMenuBar* bar = MenuBar())
    bar->setWindowTitle(QString::fromStdString(Text(kStrMenuBar, "Menu Bar")));
  DragAcceptFiles(TRUE);
  // No diagram is normally open yet, so this mostly lays out the frame and settles which arrow
  // button and tool are shown. The argument is ignored: the method reads the current diagram
  // itself.
  UpdateToolbars(0);
  return 0;
}

const char* CMainFrame::FrameClassName() { return "ArdelFrame"; }

// Gives the frame its own window class, copied from the one the base class chose, so that its
// class name is the fixed FrameClassName. The base call must come first, because it fills in
// cs.lpszClass, which GetClassInfo then looks up.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style = static_cast<LONG>(0x01CF8000);
  if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  // The program's own class, made once per run from the platform's.
  static std::string registered;
  // The name is static for two reasons: a later frame skips the registration, and cs.lpszClass
  // points into the string after this method has returned. It is set only after success, so a
  // failed attempt is tried again next time.
  if (registered.empty()) {
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, cs.lpszClass, &wc)) return FALSE;
    wc.lpszClassName = FrameClassName();
    // The window shows icon 25101 of the resource library (the frame's own
    // resource number); the class carries no icon handle of its own.
    wc.hIcon = nullptr;
    wc.hbrBackground = nullptr;
    // A class of this name that is already registered is as good as a new one, so that error is
    // let through; any other failure stops the creation of the window.
    if (RegisterClass(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return FALSE;
    registered = FrameClassName();
  }
  cs.lpszClass = registered.c_str();
  return TRUE;
}

// Creates each bar of the default table, docks it at the top and then shows or hides it as its
// definition says. EnableDocking has to precede the first DockControlBar. The finished bars are
// owned by toolbars_, keyed by bar id, which is how GetToolBar finds them.
void CMainFrame::SetUpToolbars() {
  LoadToolBarImages(25101);
  LoadToolBarImages(25103);
  LoadContextMenus();
  EnableDocking(CBRS_ALIGN_ANY);
  static const char* const kTitles[] = {"Ardel Toolbox", "Standard", "Quillon", "Dictionary"};
  int n = 0;
  for (const ToolbarDef& def : DefaultToolbars()) {
    auto bar = std::make_unique<CToolBar>();
    // A bar that can't be created is left out of toolbars_ and the others still come up.
    // GetToolBar then returns null for it, a case its callers must test.
    if (!bar->Create(this, def.id)) continue;
    if (def.id == kStandardBar)
      bar->SetComboButton(NumberOf(kZoomComboButton), kZoomComboControl, 2, 150);
    const std::vector<UINT> buttons = ButtonNumbers(def.buttons);
    bar->SetButtons(buttons.data(), static_cast<int>(buttons.size()));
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

// Fits the toolbox to the current diagram: swaps in the palette for its method and kind, tells the
// method tree to follow, and drops a tool the new palette doesn't offer. With no current diagram
// the old buttons stay, but the layout, arrow button and tool are still checked. Without a toolbox
// nothing happens, so the method tree isn't told either.
void CMainFrame::UpdateToolbars(int /*methodology*/) {
  CToolBar* box = GetToolBar(kToolboxBar);
  if (box == nullptr) return;
  if (const sDiagr* d = CurrentDiagram()) {
    const int meth = d->meth;
    const bool tree = d->kind == kDiagNodeTree;
    const Palette palette = PaletteFor(meth, tree);
    const std::vector<UINT> buttons = ButtonNumbers(PaletteButtons(palette));
    box->SetButtons(buttons.data(), static_cast<int>(buttons.size()));
    // The explorer's method tree follows the diagram kind.
    static const int kTreeKind[] = {0, 2, 1, 3};
    // Kind 5 with diagram -1 is the answer for any pairing not picked out below. Methods 0 to 3
    // outside a node tree map through kTreeKind, so meth 1 gives kind 2 and meth 2 gives kind 1,
    // each with the window's diagram id. A node tree of meth 4 gives kind 4 and keeps -1.
    int kind = 5, diagram = -1;
    if (meth >= 0 && meth <= 3 && !tree) {
      kind = kTreeKind[meth];
      diagram = g_cww->dgrid;
    } else if (meth == 4 && tree) {
      kind = 4;
    }
    if (g_methodTree != nullptr) g_methodTree(kind, diagram);
  }
  RecalcLayout();
  ShowArrowTypeButton(g_arrtyp);
  // The current tool must have a button in the palette, or the user would be left holding a tool
  // the bar doesn't show. kToolArrow is let off when the precedence arrow button is present,
  // because the arrow buttons stand for that one tool. This runs after the arrow buttons are
  // arranged; falling back to the pointer goes through SelectTool and so also cancels a pending
  // edit.
  if (box->CommandToIndex(NumberOf(currentTool_)) < 0 &&
      !(currentTool_ == kToolArrow &&
        box->CommandToIndex(NumberOf(kCmdPrecedenceArrowTool)) >= 0)) {
    OnSelectTool(NumberOf(kToolPointer));
  }
}

// Keeps a single arrow button in view out of the run from the precedence to the referent tool.
// ShownArrowType first turns the wanted type into one the diagram's method can show, and that
// value is the button's offset from the precedence tool.
void CMainFrame::ShowArrowTypeButton(BYTE arrowType) {
  CToolBar* box = GetToolBar(kToolboxBar);
  const sDiagr* d = CurrentDiagram();
  const int meth = d != nullptr ? d->meth : 0;
  const int type = ShownArrowType(arrowType, meth);
  if (box == nullptr) return;
  const bool ordinary =
      d == nullptr || HasArrowTypeTools(PaletteFor(meth, d->kind == kDiagNodeTree));
  // A palette without arrow type tools is left alone. Otherwise every button in the run is hidden,
  // both ends included, and then the one at offset type is shown again, so type 0 leaves the
  // precedence arrow. Hiding all first means the previously shown type needn't be known.
  if (ordinary) {
    for (UINT i = 0; i <= OffsetIn(kCmdPrecedenceArrowTool, kCmdReferentArrowTool); ++i)
      box->HideButton(NumberOf(CommandIdAt(kCmdPrecedenceArrowTool, i)), TRUE);
    box->HideButton(NumberOf(CommandIdAt(kCmdPrecedenceArrowTool, static_cast<UINT>(type))), FALSE);
  }
  RecalcLayout();
}

// Drops digitised points that are still being collected and ends an edit in place. Both a current
// workspace and an active child window are required; without either there is nothing on screen to
// cancel.
void CMainFrame::CancelPendingEdit() {
  if (g_cww != nullptr && MDIGetActive() != nullptr) {
    if (g_digcnt > 0) g_digcnt = 0;
    CurrentActiveDiagramHost().cancelEdit();
  }
}

// Every way of choosing a tool ends here. The pending edit is cancelled before currentTool_
// changes, so a half-drawn item is dropped while the tool that began it is still current.
void CMainFrame::SelectTool(CommandId id) {
  CancelPendingEdit();
  currentTool_ = ToolOf(id);
  g_seltyp = -1;
  SetFocus();
  if (CArdel2App* app = ArdelApp()) {
    // A ToolCursor of 0 means the tool has no cursor of its own and takes the plain arrow. The
    // handle is kept in m_hcurCurrent as well as set now, since ::SetCursor alone lasts only until
    // the next WM_SETCURSOR is answered.
    const int cursor = ToolCursor(currentTool_);
    HCURSOR h = cursor != 0 ? ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor))
                            : app->m_hcurArrow;
    app->m_hcurCurrent = h;
    ::SetCursor(h);
  }
}

BOOL CMainFrame::OnSelectTool(UINT id) {
  SelectTool(CommandIdOfNumber(id));
  return TRUE;
}

void CMainFrame::OnSelectToolRange(UINT id) { SelectTool(CommandIdOfNumber(id)); }

// While the arrow tool is current, every button from the precedence to the referent arrow is
// checked. ShowArrowTypeButton leaves only one of them visible, so the user sees one pressed
// button.
void CMainFrame::OnUpdateTool(CCmdUI* ui) {
  const CommandId id = CommandIdOfNumber(ui->m_nID);
  ui->SetCheck(id == currentTool_ || (currentTool_ == kToolArrow && id >= kCmdPrecedenceArrowTool &&
                                      id <= kCmdReferentArrowTool)
                   ? 1
                   : 0);
}

CComboBox* CMainFrame::ZoomCombo() const {
  CToolBar* bar = GetToolBar(kStandardBar);
  return bar != nullptr ? bar->GetComboButton(NumberOf(kZoomComboButton)) : nullptr;
}

void CMainFrame::UpdateZoomCombo() {
  CComboBox* combo = ZoomCombo();
  if (combo == nullptr || g_cww == nullptr || g_cww->page == nullptr) return;
  // The window's zoom is the one its page is drawn at; the page's own may
  // differ until the window takes it (an imported page's stored zoom).
  combo->SetText(ZoomText(g_cww->zoom));
}

// Serves the zoom box's notices: one code refills the drop-down list, the other applies the text
// the box holds. Notices from another control, or arriving before the box exists, are answered
// with 0.
LRESULT CMainFrame::OnToolBarWndNotify(WPARAM wParam, LPARAM) {
  if (LOWORD(wParam) != kZoomComboControl) return 0;
  CComboBox* combo = ZoomCombo();
  if (combo == nullptr) return 0;
  const std::string border = Text(kStrFullBorder, "Full Border");
  const std::string diagram = Text(kStrFullDiagram, "Full Diagram");
  const std::string sheet = Text(kStrFullSheet, "Full Sheet");
  if (HIWORD(wParam) == 0x101) {
    // The order of these eight entries is a contract with OnZoomSelect, which acts on the index
    // alone: 0 is the border, 1 to 5 are the percentages, 6 is the diagram and 7 the sheet. Index
    // 3, selected after the refill, is therefore 100%. A new entry must be added in both places.
    combo->ResetContent();
    for (const std::string& s :
         {border, std::string("200%"), std::string("150%"), std::string("100%"), std::string("75%"),
          std::string("50%"), diagram, sheet}) {
      combo->AddString(s.c_str());
    }
    combo->SetCurSel(3);
  } else if (HIWORD(wParam) == 0x201) {
    const std::string text = combo->GetText();
    if (text.empty()) return 0;
    CMDIChildWnd* child = MDIGetActive();
    // A number wins over a name: text that ParseZoomText turns into a positive percentage sets the
    // zoom directly. Anything else is compared with the three translated names, and text that
    // matches none changes nothing.
    if (const int n = ParseZoomText(text); n > 0) {
      if (child != nullptr) g_zoom->setZoomPercent(child, n);
    } else if (child != nullptr) {
      switch (NamedZoom(text, border, diagram, sheet)) {
        case 1:
          g_zoom->zoomToBorder(child);
          break;
        case 2:
          g_zoom->zoomToDiagram(child);
          break;
        case 3:
          g_zoom->zoomToSheet(child);
          break;
        default:
          break;
      }
    }
    // Writes the zoom really in force back into the box. Text that wasn't understood, or a
    // percentage the window didn't take as typed, is thereby replaced by the true value.
    UpdateZoomCombo();
  }
  return 0;
}

// Acts on the index chosen in the list filled by OnToolBarWndNotify. Index 4, for example, gives
// kPercent[4], which is 75. With nothing selected the index is negative and no branch applies.
void CMainFrame::OnZoomSelect() {
  CComboBox* combo = ZoomCombo();
  CMDIChildWnd* child = MDIGetActive();
  if (combo == nullptr || child == nullptr) return;
  static const int kPercent[] = {0, 200, 150, 100, 75, 50};
  const int sel = combo->GetCurSel();
  if (sel == 0) g_zoom->zoomToBorder(child);
  if (sel >= 1 && sel <= 5) g_zoom->setZoomPercent(child, kPercent[sel]);
  if (sel == 6) g_zoom->zoomToDiagram(child);
  if (sel == 7) g_zoom->zoomToSheet(child);
}

// The zoom combo works only on a current diagram window.
// The zoom box follows the zoom the current page is drawn at, which an open
// (an imported page taking its stored zoom after its window was shown) may
// change behind it; not while the user types in it.
void CMainFrame::OnUpdateZoomCombo(CCmdUI* ui) {
  ui->Enable(g_cww != nullptr ? TRUE : FALSE);
  CComboBox* combo = ZoomCombo();
  if (combo == nullptr || g_cww == nullptr || g_cww->page == nullptr || TextFieldHasFocus()) return;
  // The text is compared first because this runs at each update of the user interface; writing
  // only on a difference avoids setting the box again and again.
  if (combo->GetText() != ZoomText(g_cww->zoom)) UpdateZoomCombo();
}

void CMainFrame::ToggleBar(UINT barId) {
  CToolBar* bar = GetToolBar(barId);
  if (bar == nullptr || bar->GetWidget() == nullptr) return;
  // isHidden is asked, not isVisible: in Qt a bar also counts as not visible while its parent
  // window isn't shown, whereas isHidden is about the bar's own state. CheckBar asks the same
  // question, so the menu tick and the toggle agree.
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
  // The buttons are fitted again after the toggle, whether the box was shown or hidden, so the
  // palette and the tool in use match the current diagram.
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
  // The new state is worked out before the bar changes, because the same value must go both to the
  // bar and to the application's m_bStatusBar setting.
  const bool show = statusBar_.GetWidget()->isHidden();
  ShowControlBar(&statusBar_, show ? TRUE : FALSE);
  if (CArdel2App* app = ArdelApp()) app->m_bStatusBar = show ? TRUE : FALSE;
}
void CMainFrame::OnUpdateViewStatusBar(CCmdUI* ui) {
  ui->SetCheck(statusBar_.GetWidget() != nullptr && !statusBar_.GetWidget()->isHidden());
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  // While an explorer tree or a text field has the focus, a label edit runs
  // or a dictionary window is open, the keys those use themselves (arrows,
  // Delete, F2...) are theirs; every other key of the table in force works
  // wherever the focus is: the frame's (Ctrl+S, F7, Alt+F8...), or while a
  // dictionary window is open the dictionary's own, whose Ctrl+S is its Save.
  const bool editorHasKeys = g_explorer->labelEditActive() || g_explorer->treeHasFocus() ||
                             TextFieldHasFocus() || CurrentDictionaryCommandHost().windowExists();
  // FALSE leaves the key untranslated, so it is delivered as an ordinary key press to the widget
  // with the focus. Passed to the base class instead, Delete in a label edit could be turned into
  // the frame's own command.
  if (editorHasKeys && msg != nullptr && IsEditorKey(*msg)) return FALSE;
  return CMDIFrameWnd::PreTranslateMessage(msg);
}

// Routes one command or one request for its state. The explorer tree has the first say on two Edit
// commands, then the go-to entries are enabled, then the message maps are tried, and the frame
// command table comes last. TRUE means the matter was dealt with and routing stops.
BOOL CMainFrame::OnCmdMsg(UINT number, int code, CCmdUI* ui) {
  const CommandId commandId = CommandIdOfNumber(number);
  // With the focus in an explorer tree, the Edit menu's Cut / Delete and
  // Move / Rename take the tree's highlighted item, never the diagram's
  // selection.
  if ((commandId == kCmdEditCutDelete || commandId == kCmdEditMoveRename) &&
      g_explorer->treeHasFocus()) {
    if (code == CN_UPDATE_COMMAND_UI) {
      if (ui != nullptr) ui->Enable(g_explorer->treeOffersEditCommand(commandId) ? TRUE : FALSE);
      return TRUE;
    }
    // A probe only asks whether a handler exists, so it is answered without running anything. When
    // the tree declines the real command, it goes on to the general routing below.
    if (code == CN_COMMAND_PROBE) return TRUE;
    if (code == CN_COMMAND && g_explorer->runTreeEditCommand(commandId)) return TRUE;
  }
  // The entries of the diagram tree's go-to menu are the tree's: the tree
  // owns that menu and takes their commands, so the frame, which updates
  // every pop-up, leaves them enabled.
  if (commandId >= kCmdGoToDiagramFirst && commandId <= kCmdGoToDiagramLast &&
      code == CN_UPDATE_COMMAND_UI) {
    if (ui != nullptr) ui->Enable(TRUE);
    return TRUE;
  }
  // The message maps come before the table, so a command with an entry in GetMessageMap is served
  // by that entry and the table is asked only about what the maps leave unanswered.
  if (CMDIFrameWnd::OnCmdMsg(number, code, ui)) return TRUE;
  const FrameCommand* command = FindFrameCommand(commandId);
  if (command == nullptr) return FALSE;
  if (code == CN_UPDATE_COMMAND_UI) {
    // A command's own update handler takes precedence over the table's general enable rule,
    // because it can also set a tick or change the text.
    if (FrameUpdateHandler update = GetFrameUpdateHandler(commandId);
        update != nullptr && ui != nullptr) {
      update(ui);
      return TRUE;
    }
    // An entry that is neither handled nor given an update rule is reported as unanswered, and its
    // menu item is left in the state the caller chooses.
    if (ui == nullptr || (!command->handled && command->update == CommandUpdate::None)) {
      return FALSE;
    }
    ui->Enable(CommandUpdateEnables(command->update) ? TRUE : FALSE);
    return TRUE;
  }
  if (!command->handled) return FALSE;
  if (code == CN_COMMAND_PROBE) return TRUE;
  if (code != CN_COMMAND) return FALSE;
  // A command whose needs aren't met, such as one that requires an active window, is swallowed:
  // TRUE ends the routing and nothing runs.
  if (!CommandPreconditionHolds(command->needs, MDIGetActive() != nullptr)) return TRUE;
  if (FrameCommandHandler handler = GetFrameCommandHandler(commandId)) {
    // The help topic is in force only while the handler runs, so that the Help button of a common
    // dialog opened by it reaches this topic through OnCommDlgHelp. It is reset to kHelpNone, not
    // to the earlier value, so a nested command with a topic ends the outer one's as well.
    if (command->helpId != pm::platform::kNoHelp) g_helpid = command->helpId;
    handler(commandId);
    if (command->helpId != pm::platform::kNoHelp) g_helpid = kHelpNone;
    return TakeFrameCommandAnswer();
  }
  return TRUE;
}

// Besides the layout, this refreshes the drawing area's size in g_scrnsx and g_scrnsy. Room for
// scroll bars is taken off: with bars 17 pixels wide and high, a client area of 1000 by 700 gives
// 982 and 649. Anything that changes the docked bars should come through here, or those sizes go
// stale.
void CMainFrame::RecalcLayout(BOOL notify) {
  CMDIFrameWnd::RecalcLayout(notify);
  if (QMdiArea* area = MdiArea()) {
    const QRect client = area->contentsRect();
    g_scrnsx = client.width() - GetSystemMetrics(SM_CXVSCROLL) - 1;
    g_scrnsy = client.height() - 3 * GetSystemMetrics(SM_CYHSCROLL);
  }
}

// A non-zero wParam means the program is being activated. The default handling runs first in both
// directions, and g_premoff is 0 while the program is in front and 1 while it is not.
LRESULT CMainFrame::OnActivateApp(WPARAM wParam, LPARAM lParam) {
  DefWindowProc(WM_ACTIVATEAPP, wParam, lParam);
  if (wParam != 0) {
    g_premoff = 0;
    return 0;
  }
  // Leaving the program ends a drawing in progress: a partial arrow goes.
  if (g_cww != nullptr) {
    if (currentTool_ == kToolArrow && g_digcnt > 0) g_digcnt = 0;
    CurrentActiveDiagramHost().cancelEdit();
  }
  g_premoff = 1;
  // Hover tips are windows of their own and could otherwise stay on the screen above the program
  // the user has switched to.
  if (ExplorerExists()) g_explorer->closeTips();
  return 0;
}

LRESULT CMainFrame::OnSettingChange(WPARAM wParam, LPARAM lParam) {
  DefWindowProc(WM_SETTINGCHANGE, wParam, lParam);
  const auto* section = reinterpret_cast<const char*>(lParam);
  // For this message lParam may point to the name of the changed section, or be null. Only "intl"
  // concerns the formats read here; other changes end after the default handling.
  if (section == nullptr || std::strcmp(section, "intl") != 0) return 0;
  // The international formats changed: re-read them and redraw the open
  // diagrams of the current model.
  free_intl();
  get_intl();
  if (gp_cm == nullptr || gp_cm->dgrs == nullptr) return 0;
  for (int i = 0; i < gp_cm->dgrslots; ++i) {
    const sDiagr& d = gp_cm->dgrs[i];
    // Slots of deleted diagrams stay in the array, and a diagram without an open window has a null
    // hwnd. Both are passed over, as there is nothing to redraw.
    if (!DiagSlotInUse(d) || d.hwnd == nullptr) continue;
    pm::drawing::invalid_modeldef(d.hwnd);
    ::UpdateWindow(d.hwnd);
  }
  return 0;
}

// Takes the files dropped on the frame in two passes: all names are copied out and the drop handle
// released, and only then are the files opened. Opening can put up dialogs, and the handle isn't
// held while they run.
LRESULT CMainFrame::OnDropFiles(WPARAM wParam, LPARAM) {
  const auto drop = reinterpret_cast<HDROP>(wParam);
  // The index 0xFFFFFFFF asks DragQueryFile for the number of files. In the loop, a null buffer
  // asks for the length of a name without its terminator, which is why the second call is given
  // the size plus one.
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
  for (const std::string& file : files) {
    const size_t dot = file.find_last_of('.');
    // The extension keeps its dot and is lowered for the comparison, so Plan.XV1 yields .xv1. The
    // cast to unsigned char is needed because tolower is undefined for negative values, which
    // letters outside ASCII can have. A name with no dot gives an empty extension and ends in the
    // message.
    std::string ext = dot == std::string::npos ? "" : file.substr(dot);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ext == ".xv1") {
      OpenDroppedModelFile(file);
    } else if (ext == ".idl") {
      CurrentIdlOpenHost().openIdl(file);
    } else if (ext == ".xml") {
      CurrentXmlOpenHost().openXml(file);
    } else {
      AfxMessageBox(LoadMsgStr1(kStrArdelFileFormatModel, file.c_str()), MB_ICONEXCLAMATION);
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
  if (g_cww != nullptr)
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrExportXVSimulatorLongerSupported),
                  MB_ICONINFORMATION);
}

void CMainFrame::OnDebugDumps() {
  // The dump flag is a switch of the library, not of a model or window, so it is read back each
  // time and no copy is kept here.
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

// Resource strings for commands conventionally hold the status text, a line break and then the
// tooltip. Only the first part is shown: "Open a file\nOpen" becomes "Open a file". A missing
// string clears the status line.
void CMainFrame::ShowStatusMessage(pm::uiresources::StringId stringId) {
  std::string text = Text(stringId, "");
  const size_t cut = text.find('\n');
  if (cut != std::string::npos) text.resize(cut);
  SetStatusText(text);
}

void CMainFrame::SetMenuCheck(CMenu* menu, CommandId id, BOOL check) {
  if (menu != nullptr)
    menu->CheckMenuItem(NumberOf(id), MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
}

// Without an explorer, or with a negative activity id, this answers 0 and nothing is added;
// callers needn't test for the explorer themselves. Only the low byte of boxKind is passed on, so
// 0x102 arrives as 0x02. RemoveFromMethodTree keeps the same rules and must be given the same
// kind.
int CMainFrame::AddToMethodTree(int boxKind, const char* name, int actid) {
  if (!ExplorerExists() || actid < 0) return 0;
  return g_explorer->addToMethodTree(static_cast<BYTE>(boxKind & 0xFF), name, actid);
}

int CMainFrame::RemoveFromMethodTree(int boxKind, int actid) {
  if (!ExplorerExists() || actid < 0) return 0;
  return g_explorer->removeFromMethodTree(static_cast<BYTE>(boxKind & 0xFF), actid);
}

void CMainFrame::SetUserText(const std::string& text) {
  userText_ = text;
  statusBar_.SetPaneText(1, text.c_str(), TRUE);
}

// Calls through the replaceable pointer and not the built-in function directly, so that a command
// set with SetNewModelCommand also serves the menu and the toolbar.
void CMainFrame::OnFileNew() { pm::shell::g_newModel(this); }

// The table is built on the first call and kept for the life of the program, so the returned
// pointer stays valid. Commands not listed are looked up in the base class map. The Ex entries
// take handlers that return whether they dealt with the command, the range entries handlers that
// return nothing; both kinds lead to SelectTool.
const pm::platform::ui::MessageMap* CMainFrame::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CMDIFrameWnd::GetMessageMap(),
      {
          OnCommandEntry(NumberOf(kCmdFileNew), &CMainFrame::OnFileNew),
          OnCommandExEntry(NumberOf(kCmdPointerTool), NumberOf(kCmdActivityBoxTool),
                           &CMainFrame::OnSelectTool),
          OnCommandExEntry(NumberOf(kCmdTunnelTool), NumberOf(kCmdTextTool),
                           &CMainFrame::OnSelectTool),
          OnCommandExEntry(NumberOf(kCmdActivityBoxTool2), NumberOf(kCmdActivityBoxTool3),
                           &CMainFrame::OnSelectTool),
          OnCommandRangeEntry(NumberOf(kCmdArrowTool), NumberOf(kCmdReferentArrowTool),
                              &CMainFrame::OnSelectToolRange),
          OnUpdateRangeEntry(NumberOf(kCmdPointerTool), NumberOf(kCmdActivityBoxTool3),
                             &CMainFrame::OnUpdateTool),
          OnCommandEntry(kZoomComboControl, &CMainFrame::OnZoomSelect),
          OnUpdateEntry(NumberOf(kZoomComboButton), &CMainFrame::OnUpdateZoomCombo),
          OnMessageEntry(RegisterWindowMessage("WM_SECTOOLBARWNDNOTIFY"),
                         &CMainFrame::OnToolBarWndNotify),
          OnCommandEntry(NumberOf(kCmdViewStandardToolbar), &CMainFrame::OnViewStandard),
          OnUpdateEntry(NumberOf(kCmdViewStandardToolbar), &CMainFrame::OnUpdateViewStandard),
          OnCommandEntry(NumberOf(kCmdViewModelToolbox), &CMainFrame::OnViewToolbox),
          OnUpdateEntry(NumberOf(kCmdViewModelToolbox), &CMainFrame::OnUpdateViewToolbox),
          OnCommandEntry(NumberOf(kCmdViewQuillonToolbar), &CMainFrame::OnViewRepository),
          OnUpdateEntry(NumberOf(kCmdViewQuillonToolbar), &CMainFrame::OnUpdateViewRepository),
          OnCommandEntry(NumberOf(kCmdQuillonToolbarButton), &CMainFrame::OnViewRepository),
          OnUpdateEntry(NumberOf(kCmdQuillonToolbarButton), &CMainFrame::OnUpdateViewRepository),
          OnCommandEntry(NumberOf(kCmdViewDictionaryToolbar), &CMainFrame::OnViewDictionary),
          OnUpdateEntry(NumberOf(kCmdViewDictionaryToolbar), &CMainFrame::OnUpdateViewDictionary),
          OnMessageEntry(WM_DROPFILES, &CMainFrame::OnDropFiles),
          OnMessageEntry(WM_ACTIVATEAPP, &CMainFrame::OnActivateApp),
          OnMessageEntry(WM_SETTINGCHANGE, &CMainFrame::OnSettingChange),
          OnCommandEntry(NumberOf(kCmdWindowTileHorizontally), &CMainFrame::OnWindowTileHorz),
          OnCommandEntry(NumberOf(kCmdWindowTileVertically), &CMainFrame::OnWindowTileVert),
          OnCommandEntry(NumberOf(kCmdWindowCascade), &CMainFrame::OnWindowCascade),
          OnCommandEntry(NumberOf(kCmdWindowArrangeIcons), &CMainFrame::OnWindowArrange),
          OnCommandEntry(NumberOf(kCmdFileExportXVSimulator), &CMainFrame::OnExportSimulator),
          OnCommandEntry(NumberOf(kCmdToggleDebugDumps), &CMainFrame::OnDebugDumps),
          OnCommandEntry(NumberOf(kCmdViewStatusBar), &CMainFrame::OnViewStatusBar),
          OnMessageEntry(WM_MEASUREITEM, &CMainFrame::OnMeasureItem),
          OnMessageEntry(WM_DRAWITEM, &CMainFrame::OnDrawItem),
          OnUpdateEntry(NumberOf(kCmdViewStatusBar), &CMainFrame::OnUpdateViewStatusBar),
          OnCommandEntry(NumberOf(kCmdViewModelExplorer), &CMainFrame::OnViewExplorer),
          OnUpdateEntry(NumberOf(kCmdViewModelExplorer), &CMainFrame::OnUpdateViewExplorer),
          OnCommandEntry(NumberOf(kCmdSaveNow), &CMainFrame::OnAutosaveNow),
          OnMessageEntry(WM_SYSCOLORCHANGE, &CMainFrame::OnSysColorChange),
          OnMessageEntry(WM_QUERYENDSESSION, &CMainFrame::OnQueryEndSessionMsg),
          OnMessageEntry(WM_ENDSESSION, &CMainFrame::OnEndSessionMsg),
          OnMessageEntry(WM_TIMER, &CMainFrame::OnTimer),
          OnMessageEntry(WM_SETCURSOR, &CMainFrame::OnSetCursor),
          OnMessageEntry(WM_HELP, &CMainFrame::OnHelpInfo),
          OnMessageEntry(RegisterWindowMessage("commdlg_help"), &CMainFrame::OnCommDlgHelp),
          OnMessageEntry(WM_NCACTIVATE, &CMainFrame::OnNcActivate),
      }};
  return &map;
}

namespace {
// Frees one of the library's texts and leaves its global empty.
void FreeText(char*& text) {
  farzfree(text);
  text = nullptr;
}

// Which window has the keyboard focus, as the autosave tick asks it.
AutosaveFocus FocusKind(const CMainFrame* frame) {
  // Another window of the program is active (a dialog, a floating
  // window): the keys go there, whatever the focus of the frame was.
  const QWidget* active = QApplication::activeWindow();
  // When no window of the program is active the pointer is null, and the answer is then taken from
  // the keyboard focus below.
  if (active != nullptr && active != frame->GetWidget()) return AutosaveFocus::kOther;
  const HWND focus = ::GetFocus();
  if (focus == nullptr) return AutosaveFocus::kNone;
  if (focus == frame->m_hWnd) return AutosaveFocus::kMainFrame;
  const CArdel2App* app = ArdelApp();
  // A diagram window frame: an MDI child of the diagram template, or a
  // window inside one. A window of its own on the way up (a dialog owned
  // by a diagram window or by the frame) is another window.
  for (CWnd* w = CWnd::FromHandle(focus); w != nullptr; w = w->GetParent()) {
    if (w != frame && w->GetWidget() != nullptr && w->GetWidget()->isWindow())
      return AutosaveFocus::kOther;
    if (auto* child = dynamic_cast<CMDIChildWnd*>(w)) {
      // The diagram windows are frames of their own kind, made without the
      // template.
      if (dynamic_cast<const pm::propframework::DiagramWindow*>(child) != nullptr)
        return AutosaveFocus::kDiagramFrame;
      const CView* view = child->GetView();
      const CDocument* doc = view != nullptr ? view->GetDocument() : nullptr;
      const bool diagram =
          app != nullptr && doc != nullptr && doc->GetDocTemplate() == app->m_pDiagramTemplate;
      return diagram ? AutosaveFocus::kDiagramFrame : AutosaveFocus::kOther;
    }
    if (w == frame) return AutosaveFocus::kMainFrame;
  }
  return AutosaveFocus::kOther;
}

// Takes one snapshot of everything the autosave decision needs, and is used by both the timer and
// the save-now command so they judge the same facts. An open menu or drop-down counts as modal
// too, because Qt reports it as the active pop-up.
AutosaveState CurrentAutosaveState(const CMainFrame* frame) {
  AutosaveState state;
  state.model = get_current_model();
  state.connected = frame->m_bConnected != FALSE;
  state.focus = FocusKind(frame);
  state.modal =
      QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr;
  return state;
}
}  // namespace

namespace {
// The first open model with unsaved changes, or null.
sModel* FirstChangedModel() {
  for (sModel* m = gp_modelhead; m != nullptr; m = m->next) {
    if ((m->mflags & kModelChanged) != 0) return m;
  }
  return nullptr;
}
}  // namespace

// Asks the user about all unsaved work and answers whether the program may end. Dictionaries come
// first, then the models shown in windows, then changed models without a window. g_closemodel is 1
// while models are being closed and must go back to 0 on every way out, refusals included.
BOOL CMainFrame::OnQueryEndSession() {
  CArdel2App* app = ArdelApp();
  if (app != nullptr && app->m_pDictionaryTemplate != nullptr) {
    CDocTemplate* dictionaries = app->m_pDictionaryTemplate;
    // All dictionaries are asked before any is closed, so cancelling at the second one leaves the
    // first still open.
    for (const auto& doc : dictionaries->Documents()) {
      if (!doc->SaveModified()) return FALSE;
    }
    dictionaries->CloseAllDocuments(TRUE);
  }
  g_closemodel = 1;
  while (g_cww != nullptr) {
    // The model is remembered before the close, because closing can change g_cww. The comparison
    // afterwards uses only the pointer's value, never the model behind it, which may already be
    // gone. Clearing a workspace that still names it is also what lets the loop end.
    sModel* model = g_cww->model;
    if (!close_model_checked(model)) {
      // The user kept the model: the program stays as it is.
      g_closemodel = 0;
      return FALSE;
    }
    // A workspace still naming a model that is no longer open is stale.
    if (g_cww != nullptr && g_cww->model == model) g_cww = nullptr;
  }
  // Models that no window shows are offered for saving too, when they have
  // changes; freeing them unasked at the end of the close would lose them.
  for (sModel* model = FirstChangedModel(); model != nullptr; model = FirstChangedModel()) {
    if (!close_model_checked(model)) {
      g_closemodel = 0;
      return FALSE;
    }
  }
  g_closemodel = 0;
  return TRUE;
}

void CMainFrame::OnEndSession(BOOL ending) {
  // By handle: a child may go while it handles the notice.
  std::vector<HWND> children;
  for (CMDIChildWnd* child : ChildrenInZOrder()) {
    if (child != nullptr && child->m_hWnd != nullptr) children.push_back(child->m_hWnd);
  }
  for (HWND child : children) {
    if (::IsWindow(child)) ::SendMessage(child, WM_ARDEL_ENDSESSION, ending ? TRUE : FALSE, 0);
  }
}

// Windows reads the result as the program's consent to the end of the session; FALSE refuses it.
LRESULT CMainFrame::OnQueryEndSessionMsg(WPARAM, LPARAM) { return OnQueryEndSession(); }
LRESULT CMainFrame::OnEndSessionMsg(WPARAM wParam, LPARAM) {
  OnEndSession(wParam != 0 ? TRUE : FALSE);
  return 0;
}

// Shuts the program down in a fixed order: ask, notify the child windows, save settings, free the
// models, close the window and last free the shared texts. Until OnQueryEndSession has agreed
// nothing is given up, so a refusal leaves the frame running.
void CMainFrame::OnClose() {
  // A print preview takes over the frame's view area, so it is closed before any question about
  // saving is put. SendMessage returns only when that is done.
  if (auto* preview = dynamic_cast<CPreviewView*>(GetActiveView()))
    preview->SendMessage(WM_COMMAND, CPreviewView::kClosePreview, 0);
  if (!OnQueryEndSession()) return;
  g_closemodel = 1;
  OnEndSession(TRUE);
  CArdel2App* app = ArdelApp();
  if (app != nullptr) {
    app->WriteDefaultSectProfileInt("paraflg", g_to_para_flg);
    app->WriteDefaultSectProfileInt("autosave", g_autosave);
    app->WriteDefaultSectProfileInt("autosavemode", g_autosavemode);
  }
  // The timer is stopped before the models are freed, so no autosave tick can reach for a model
  // that is gone. The layout is saved here because the bars must still exist to be recorded.
  if (g_autotimer != 0) StopAutosaveTimer(m_hWnd);
  if (app != nullptr) app->SaveToolBarLayout(this);
  g_closemodel = 0;
  // Each next model is taken before the frees change the list.
  for (sModel* model = gp_modelhead; model != nullptr;) {
    sModel* next = model->next;
    // The repository data goes first, since the host is given the model and may still need its
    // contents; free_model then releases the model itself.
    if (model->qndata != nullptr) g_shutdown->releaseModelOnExit(model);
    free_model(model);
    model = next;
  }
  // Cleared before the base class closes the windows. Code that runs while they are being
  // destroyed finds null here and not a pointer to freed memory.
  gp_modelhead = nullptr;
  gp_cm = nullptr;
  gp_cww = nullptr;
  g_cww = nullptr;
  // This destroys the frame's window. The lines after it work only with globals, the shutdown host
  // and the application pointer fetched earlier, and code added below should keep to that.
  CMDIFrameWnd::OnClose();
  g_shutdown->freeReportLists();
  farzfree(g_lkstk);
  // The pointer, count and capacity are reset together, so the empty stack is consistent if
  // anything asks for it again.
  g_lkstk = nullptr;
  g_lkstkcnt = 0;
  g_lkstkmax = 0;
  FreeText(gs_fontdlgtxt);
  FreeText(gs_newdiagno);
  FreeText(gs_newdiagname);
  FreeText(gs_OrgBoxDelimiter);
  if (app != nullptr) app->SaveSettings();
  g_shutdown->shutdownRepositoryConversion();
}

LRESULT CMainFrame::OnTimer(WPARAM wParam, LPARAM) {
  // Only the autosave tick is the frame's.
  if (wParam == kAutosaveTimerId) OnAutosaveTimer(m_hWnd, CurrentAutosaveState(this));
  return 0;
}

void CMainFrame::OnAutosaveNow() {
  // The pm::shell:: prefix is required: inside the class the bare name finds this method, not the
  // free function that does the saving. Without a current diagram window the command does nothing.
  if (g_cww != nullptr) pm::shell::OnAutosaveNow(m_hWnd, CurrentAutosaveState(this));
}

// The low word of lParam says which part of the window the pointer is over. Over the client area
// the arrow is set and TRUE stops further handling; borders and corners go to the default
// procedure, which shows the sizing cursors.
LRESULT CMainFrame::OnSetCursor(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(lParam) == 1 /* HTCLIENT */) {
    if (CArdel2App* app = ArdelApp()) ::SetCursor(app->m_hcurArrow);
    return TRUE;
  }
  return DefWindowProc(WM_SETCURSOR, wParam, lParam);
}

// A help request for a menu item goes on to the default handling. For a window or control it ends
// here with FALSE.
LRESULT CMainFrame::OnHelpInfo(WPARAM wParam, LPARAM lParam) {
  const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
  if (info != nullptr && info->iContextType == HELPINFO_MENUITEM) {
    return DefWindowProc(WM_HELP, wParam, lParam);
  }
  return FALSE;
}

// Answers the Help button of the common dialogs, which send this registered message to their
// owner. The topic is the one OnCmdMsg put in g_helpid before it ran the command that opened the
// dialog.
LRESULT CMainFrame::OnCommDlgHelp(WPARAM, LPARAM) {
  if (CArdel2App* app = ArdelApp()) app->WinHelp(g_helpid, HELP_CONTEXT);
  return 0;
}

LRESULT CMainFrame::OnNcActivate(WPARAM wParam, LPARAM lParam) {
  // While the grid host says so, the change is accepted with TRUE but not passed on, and so the
  // title bar isn't redrawn as active or inactive.
  if (g_shutdown->gridDiscardsNcActivate()) {
    return TRUE;
  }
  return DefWindowProc(WM_NCACTIVATE, wParam, lParam);
}

void CMainFrame::OnDestroy() {
  // Tells the help system that this program no longer needs it, while the window that asked for
  // help still exists.
  if (CArdel2App* app = ArdelApp()) app->WinHelp(pm::platform::kNoHelp, HELP_QUIT);
  CMDIFrameWnd::OnDestroy();
}

// Reads the text and background colours again from the Qt palette and then chooses which pair the
// diagrams are drawn with. The system pair is refreshed even when the model colours are in use, so
// a later switch to system colours finds current values.
LRESULT CMainFrame::OnSysColorChange(WPARAM wParam, LPARAM lParam) {
  DefWindowProc(WM_SYSCOLORCHANGE, wParam, lParam);
  const QPalette palette = QGuiApplication::palette();
  const QColor text = palette.color(QPalette::Text);
  const QColor base = palette.color(QPalette::Base);
  g_systxtcolor = RGB(static_cast<BYTE>(text.red()), static_cast<BYTE>(text.green()),
                      static_cast<BYTE>(text.blue()));
  g_sysbkgrnd = RGB(static_cast<BYTE>(base.red()), static_cast<BYTE>(base.green()),
                    static_cast<BYTE>(base.blue()));
  const CArdel2App* app = ArdelApp();
  if (app != nullptr && app->m_bUseModelColors) {
    g_drtxtcolor = g_xvtxtcolor;
    g_drbkcolor = g_xvbkgrnd;
  } else {
    g_drtxtcolor = g_systxtcolor;
    g_drbkcolor = g_sysbkgrnd;
  }
  // The brush is made after the drawing colours are set, because it has to match the background
  // just chosen.
  apply_background_brush();
  return 0;
}

// Switches the explorer on or off and keeps the setting m_bExplorer in step. If the explorer
// doesn't exist only the setting changes, along with the layout. Before it is shown the trees are
// rebuilt and the current diagram is selected, so it doesn't come up with old contents.
void CMainFrame::OnViewExplorer() {
  CArdel2App* app = ArdelApp();
  if (app == nullptr) return;
  const bool exists = ExplorerExists();
  if (app->m_bExplorer) {
    app->m_bExplorer = FALSE;
    if (exists) g_explorer->enableTips(false);
  } else {
    if (exists) {
      g_explorer->refreshTrees();
      if (g_cww != nullptr && g_cww->model != nullptr && MDIGetActive() != nullptr)
        g_explorer->selectDiagram(g_cww->model, g_cww->dgrid);
    }
    app->m_bExplorer = TRUE;
  }
  // The actual visibility is turned round here, whatever the setting was. The layout is then
  // redone, since a docked explorer changes the room left for diagrams.
  if (exists) g_explorer->show(!g_explorer->isVisible());
  RecalcLayout();
}

void CMainFrame::OnUpdateViewExplorer(CCmdUI* ui) {
  // The tick follows what is on the screen and not the m_bExplorer setting, so it is also right
  // when the explorer was closed by other means.
  ui->SetCheck(ExplorerExists() && g_explorer->isVisible() ? 1 : 0);
}
