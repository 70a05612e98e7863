/*
 * Runs the browser's main window: it builds the folder tree, panes, tool bar and menus, routes
 * commands, runs report queries and shows their results. Commands arrive in OnCmdMsg, which offers
 * them to the report servers first, then checks them with IsCommandEnabled and carries them out in
 * RunCommand. A query goes through RunExecuteDialog, whose modal dialog is fed from the frame's
 * idle message; the finished table becomes a result that ShowReport makes current. The results
 * combo mirrors the shared result history row by row, and current_ with the shared result index
 * tells which open report is shown. CreateBrowser must read the placement before it loads the
 * frame, because CreateClient sizes the panes from it, and CloseBrowser saves the placement before
 * it hides the window.
 */
#include "reports/reportnav/frame/queryframe/query_frame.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>

#include <algorithm>
#include <cstdio>

#include "platform/core/codepage.h"
#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/virtual_keys.h"
#include "platform/qt/qt_context_help.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/controls/drag_broker_window.h"
#include "reports/reportnav/export/core/export_command.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/folders/folder_tree.h"
#include "reports/reportnav/folders/report_pane_drops.h"
#include "reports/reportnav/frame/core/line_texts.h"
#include "reports/reportnav/frame/queryframe/core/query_callback.h"
#include "reports/reportnav/frame/queryframe/core/report_intake.h"
#include "reports/reportnav/frame/queryframe/part_commands.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/about_dialog.h"
#include "reports/reportnav/shell/copy_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/web_commands.h"
#include "reports/reportnav/shell/execute_dialog.h"
#include "reports/reportnav/shell/history_dialog.h"
#include "reports/reportnav/shell/new_dialog.h"
#include "reports/reportnav/shell/parameter_dialog.h"
#include "reports/reportnav/shell/servers/core/external_server.h"

namespace pm::reportnav::queryframe {

namespace {

// Returns a reference to the slot, so the constructor and destructor can write it while
// BrowserFrame only reads it.
CQueryFrame*& FramePointer() {
  static CQueryFrame* frame = nullptr;
  return frame;
}

// Commands left to the parts that are not built into the frame yet: they
// stay in the menu and tool bar, disabled, and do nothing.
bool IsLaterCommand(CommandId id) {
  // IsCommandEnabled and RunCommand look for a part command before this list counts, so an id
  // listed here still works once FindPartCommand knows it.
  switch (id) {
    case ID_NEW_SQL_QUERY:
    case ID_EDIT_QUERY:
    case ID_REPORT_FORMAT:
    case ID_SAVE_VIEW:
    case ID_ICONS:
    case ID_FIND:
    case ID_FIND_NEXT:
    case ID_FIND_PREVIOUS:
    case ID_IMPORT:
    case ID_PRINT:
    case ID_PRINT_NODE:
    case ID_FILE_PRINT:
    case ID_PREVIEW:
    case ID_PASTE:
      return true;
    default:
      return false;
  }
}

// Used only for the state of these items in OnCmdMsg. They are not in IsFrameCommand, so choosing
// one falls through to the base class.
bool IsColumnCommand(CommandId id) {
  switch (id) {
    case frame::ID_COLUMN_HIDE:
    case frame::ID_COLUMN_COLLAPSE:
    case frame::ID_COLUMN_RENAME:
    case frame::ID_COLUMN_FIND:
    case frame::ID_COLUMN_SORT_UP:
    case frame::ID_COLUMN_SORT_DOWN:
      return true;
    default:
      return false;
  }
}

bool IsFrameCommand(CommandId id) {
  switch (id) {
    case ID_NEW:
    case ID_EDIT_FORMAT:
    case ID_EXECUTE_NODE:
    case ID_EXECUTE:
    case ID_SAVE_CHANGES:
    case ID_NEW_FOLDER:
    case ID_EXIT:
    case ID_COPY:
    case ID_EXPORT:
    case ID_DELETE:
    case ID_RENAME:
    case ID_AVAILABLE_REPORTS:
    case ID_FOLDERS:
    case ID_BY_CATEGORY:
    case ID_BY_OBJECT:
    case ID_HISTORY:
    case ID_PREVIOUS_REPORT:
    case ID_NEXT_REPORT:
    case ID_CYCLE_BACK:
    case ID_HELP_CONTENTS:
    case ID_HELP:
    case ID_CONTEXT_HELP:
    case ID_ABOUT:
    case ID_WEB_SITE:
    case ID_WEB_PAGE:
      return true;
    default:
      // The commands of IsLaterCommand count as the frame's too; the frame then answers their
      // update request itself and shows them disabled.
      return IsLaterCommand(id);
  }
}

// Gives -1 for a report that is not, or no longer, in the open list. Callers must test for it
// before using the value as an index.
int IndexOfResult(CReport* report) {
  const std::vector<CReport*>& list = report::OpenReports();
  const auto it = std::find(list.begin(), list.end(), report);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

SIZE ScreenSize() {
  if (QScreen* screen = QApplication::primaryScreen()) {
    // The available geometry leaves out areas the desktop keeps for itself, such as a task bar, so
    // a placement is checked against usable space.
    const QRect r = screen->availableGeometry();
    return SIZE{r.width(), r.height()};
  }
  return SIZE{1024, 768};
}

// A browser without a session procedure does not count as missing its session, and RefreshSession
// is then not called at all. Only a procedure that is set and a refresh that gives 0 block a run.
bool IsSessionMissing() {
  BrowserState& browser = Browser();
  return browser.sessionProc != nullptr && RefreshSession() == 0;
}

// Keys of an open menu: F1 asks for the help of the highlighted command.
class MenuHelpFilter : public QObject {
 public:
  explicit MenuHelpFilter(CQueryFrame* frame) : frame_(frame) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
      frame_->ShowHelp();
      // Returning true eats the key, so the menu does not handle F1 as well; other keys go on to
      // the menu.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  CQueryFrame* frame_;
};

}  // namespace

CQueryFrame* BrowserFrame() { return FramePointer(); }

// --- report pane ------------------------------------------------------------

BOOL CReportPane::Create(CWnd* parent) {
  // The widget is attached before the view is created, because the view is made as a child of this
  // window and needs it to exist.
  auto* widget = new QWidget(parent != nullptr ? parent->GetWidget() : nullptr);
  if (!Attach(widget)) return FALSE;
  if (!view_.Create(this)) return FALSE;
  return TRUE;
}

void CReportPane::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // The view fills the pane from its top left corner, so the pane has no margin of its own.
  view_.MoveWindow(0, 0, cx, cy, TRUE);
}

// --- results combo ------------------------------------------------------------

void CQueryList::FillHistory() {
  // Without a combo the history itself is still kept by AddPath and RemovePath; only the display
  // is skipped. The rows are added in the order of Paths(), and GetSelectedNode depends on row n
  // being path n.
  if (combo_ == nullptr) return;
  combo_->ResetContent();
  for (const std::string& path : BrowserResultHistory().Paths())
    combo_->AddString(FormatHistoryEntry(path).c_str());
}

void CQueryList::AddNode(CBrowseNode* node) {
  if (node != nullptr) AddPath(node->Path());
}

void CQueryList::AddPath(const std::string& path) {
  // The history changes first and reports what it did, and the same change is then made to the
  // rows. If the path was already at position 3, row 3 is deleted and the path goes in again at
  // row 0, so the count stays the same. If the history dropped its oldest entry instead, the last
  // row goes. Skipping either step would shift the rows against the paths.
  const ResultHistory::Change change = BrowserResultHistory().AddPath(path);
  if (combo_ == nullptr) return;
  if (change.removedAt >= 0) {
    combo_->DeleteString(static_cast<UINT>(change.removedAt));
  } else if (change.droppedLast && combo_->GetCount() > 0) {
    combo_->DeleteString(static_cast<UINT>(combo_->GetCount() - 1));
  }
  combo_->InsertString(0, FormatHistoryEntry(path).c_str());
  combo_->SetCurSel(0);
}

void CQueryList::RemovePath(const std::string& path) {
  // A path found in the history loses its row at the same index, which keeps both lists in step.
  // Only a path that was not there can be the node shown without a row, so that case is looked at
  // last.
  const int at = BrowserResultHistory().RemovePath(path);
  if (at >= 0) {
    if (combo_ != nullptr) combo_->DeleteString(static_cast<UINT>(at));
    return;
  }
  if (shown_ != nullptr && shown_->Path() == path) SetShownNode(nullptr);
}

void CQueryList::SelectNode(CBrowseNode* node) {
  if (combo_ == nullptr) return;
  // A null node or a path outside the history gives -1, which clears the selection of the combo.
  const int at = node != nullptr ? BrowserResultHistory().FindPath(node->Path()) : -1;
  combo_->SetCurSel(at);
}

bool CQueryList::GetSelectedNode(CBrowseNode*& node) const {
  // The node is cleared first, so a caller never reads an old pointer after a false return. The
  // index is checked against the history, and the path may still name a node that can no longer be
  // found, which also gives false.
  node = nullptr;
  const int at = combo_ != nullptr ? combo_->GetCurSel() : -1;
  const std::vector<std::string>& paths = BrowserResultHistory().Paths();
  if (at < 0 || at >= static_cast<int>(paths.size())) return false;
  return CBrowseNode::FindByPath(paths[static_cast<size_t>(at)], node) && node != nullptr;
}

// Shows a node that has no row in the history. Qt draws the placeholder text only while no row is
// current, so the index goes to -1 when a node is set. Clearing with null leaves the current row
// alone, as FollowNode and the combo command rely on the selection that remains.
void CQueryList::SetShownNode(CBrowseNode* node) {
  shown_ = node;
  if (combo_ == nullptr) return;
  if (auto* box = qobject_cast<QComboBox*>(combo_->GetWidget())) {
    box->setPlaceholderText(node != nullptr ? QString::fromStdString(pm::cp1252::ToUtf8(
                                                  FormatHistoryEntry(node->Path())))
                                            : QString());
    if (node != nullptr) box->setCurrentIndex(-1);
    box->update();
  }
}

void CQueryList::FollowNode(CBrowseNode* node) {
  if (node == nullptr) return;
  // The shown node is dropped first because GetNode prefers it to the selected row; if it stayed,
  // the run arrow would run the earlier node although the combo shows another.
  SetShownNode(nullptr);
  if (BrowserResultHistory().FindPath(node->Path()) >= 0) {
    SelectNode(node);
  } else {
    SetShownNode(node);
  }
}

bool CQueryList::GetNode(CBrowseNode*& node) const {
  // The node shown as placeholder wins over the selected row, and EditText follows the same order,
  // so the text read and the node run belong together.
  if (shown_ != nullptr) {
    node = shown_;
    return true;
  }
  return GetSelectedNode(node);
}

std::string CQueryList::EditText() const {
  if (shown_ != nullptr) return FormatHistoryEntry(shown_->Path());
  std::string text;
  if (combo_ != nullptr && combo_->GetCurSel() >= 0) combo_->GetLBText(combo_->GetCurSel(), text);
  return text;
}

void CQueryList::Clear() {
  // Only the display is emptied; the paths stay in BrowserResultHistory(), from which FillHistory
  // can build the rows again.
  shown_ = nullptr;
  if (combo_ != nullptr) combo_->ResetContent();
}

// --- frame ----------------------------------------------------------------------

CQueryFrame::CQueryFrame() { FramePointer() = this; }

CQueryFrame::~CQueryFrame() {
  // The context help call-back holds this frame, so it has to end before anything of the frame is
  // torn down.
  pm::platform::ui::EndContextHelp();
  // Destroying the print view ends its job and closes a running preview while the rest of the
  // frame still exists.
  printView_.reset();
  ClearPendingParameters();
  // The windows of other parts still open go with the frame.
  ClosePartWindow(PartWindow::kQueryEditor);
  ClosePartWindow(PartWindow::kIconsDialog);
  history_.reset();
  // This state is shared and outlives the frame, so it must no longer say that a frame exists or
  // list parameter tables.
  CallbackState().exists = false;
  CallbackState().tables.clear();
  // The slot is cleared only if it still names this frame; a frame constructed later has put
  // itself there and must stay registered.
  if (FramePointer() == this) FramePointer() = nullptr;
  // The registered tree belongs to the folder pane, which goes with the frame, so the pointer must
  // not remain.
  SetShownFolderTree(nullptr);
}

int CQueryFrame::CreateBrowser(HWND parent) {
  BrowserState& browser = Browser();
  // The result to show at the end.
  CReport* last = report::OpenReports().empty() ? nullptr : report::OpenReports().back();
  parent_ = parent;
  // 2-4, 11-12. The folder tree, the definitions, the archive and the script.
  const bool reopening = !ReportDefs().empty();
  BuildFolderTree();
  // The placement.
  opened_ =
      ReadPlacement(BrowserApp().GetProfileString(kPlacementKey), reopening, ScreenSize(), 32);
  // The sizes are copied to memory_ now because the folder pane is given its address in
  // CreateClient, and paneVisible_ and normalRect_ are read there too. All of them must be set
  // before LoadFrame.
  memory_.paneWidth = opened_.paneWidth;
  memory_.folderHeight = opened_.folderHeight;
  memory_.descriptionHeight = opened_.descriptionHeight;
  paneVisible_ = opened_.paneShown;
  memory_.shown = paneVisible_;
  normalRect_ = opened_.rect;
  // The window with menu 6063.
  const pm::platform::ScopedResourceHandle resources(BrowserModule());
  CWnd* owner = parent != nullptr ? CWnd::FromHandle(parent) : nullptr;
  if (!LoadFrame(IDR_BROWSER_MENU, WS_OVERLAPPEDWINDOW, owner)) return 0;
  // The pane pointers are set in CreateClient only after each pane was created, so a null one here
  // means that the client area failed and the opening is given up.
  if (folderPane_ == nullptr || reportPane_ == nullptr) return 0;
  SetIconResource(IDI_BROWSER);
  SetWindowText(kWindowTitle);
  if (auto table = pm::platform::LoadAcceleratorTable(BrowserModule(),
                                                      MAKEINTRESOURCE(IDR_BROWSER_ACCELERATORS)))
    GiveAccelerators(std::move(*table));
  // The tool bar with the results combo, less what the flags remove.
  if (toolbar_.Create(this)) {
    toolbar_.LoadBitmap(IDB_BROWSER_TOOLBAR);
    const int width = 320;
    // The combo takes the place of a button, so its button and its control share one id and
    // GetComboButton can find it by that id.
    toolbar_.SetComboButton(NumberOf(ID_RESULT_COMBO), NumberOf(ID_RESULT_COMBO), CBS_DROPDOWNLIST,
                            width);
    std::vector<UINT> buttons;
    for (CommandId id : ToolbarButtons(browser.flags))
      buttons.push_back(id == kSeparator ? ID_SEPARATOR : NumberOf(id));
    toolbar_.SetButtons(buttons.data(), static_cast<int>(buttons.size()));
    DockControlBar(&toolbar_, CBRS_ALIGN_TOP);
    combo_.Attach(toolbar_.GetComboButton(NumberOf(ID_RESULT_COMBO)));
    if (CComboBox* box = combo_.Combo()) {
      box->SetDlgCtrlID(static_cast<int>(NumberOf(ID_RESULT_COMBO)));
      if (auto* q = qobject_cast<QComboBox*>(box->GetWidget())) {
        q->setObjectName("QueryList");
        // Qt sends activated only when the user picks an entry. The SetCurSel calls of AddPath and
        // SelectNode therefore do not run the command, while picking the current entry again does.
        QObject::connect(q, QOverload<int>::of(&QComboBox::activated), q,
                         [this](int) { RunCommand(ID_RESULT_COMBO); });
      }
    }
  }
  // The flags that left buttons out of the tool bar also take commands out of the menus.
  for (const RemovedCommand& c : CommandsRemovedBy(browser.flags)) DeleteMenuItem(NumberOf(c.id));
  if (status_.Create(this)) {
    static const UINT kIndicators[] = {ID_SEPARATOR};
    status_.SetIndicators(kIndicators, 1);
    SetStatusBar(&status_);
  }
  // "New S&QL Query..." first in the File menu.
  if (QMenuBar* bar = MenuBar(); bar != nullptr && !bar->actions().isEmpty()) {
    if (QMenu* file = bar->actions().first()->menu()) {
      const std::string text = LoadBrowserString(kStrNewSqlQuery);
      QString label = QString::fromStdString(pm::cp1252::ToUtf8(text));
      label.replace("&&", "\x01").replace("&", "&").replace("\x01", "&&");
      auto* action = new QAction(label, file);
      // The command number is kept in the action's data, where the hover handler of HookMenus
      // reads it to learn which command F1 should explain.
      action->setData(NumberOf(ID_NEW_SQL_QUERY));
      // The click is sent as a WM_COMMAND message instead of calling RunCommand, which does not
      // check by itself whether the command is enabled.
      QObject::connect(action, &QAction::triggered, action, [this] {
        ::SendMessage(m_hWnd, WM_COMMAND, NumberOf(ID_NEW_SQL_QUERY), 0);
      });
      // With an empty menu the position is null, and Qt then appends the action instead of
      // inserting it before another.
      file->insertAction(file->actions().isEmpty() ? nullptr : file->actions().first(), action);
    }
  }
  HookMenus();
  // The print view (the broker's clients register with the panes).
  printView_ = std::make_unique<CPrintView>();
  // A print view that cannot be created does not stop the opening; printView_ stays null, and its
  // users here test for that.
  if (!printView_->Create(this)) printView_.reset();
  // The combo from the history when the script existed already.
  combo_.FillHistory();
  // The history is listed but nothing is selected, so the run arrow has no node until a result is
  // shown or an entry is picked.
  if (combo_.Combo() != nullptr) combo_.Combo()->SetCurSel(-1);
  // On the first opening the populated folders close again.
  if (!reopening && Folders().display != nullptr) {
    for (CBrowseNode* c = Folders().display->FirstChild(); c != nullptr; c = c->NextSibling())
      c->Close();
  }
  // Shown with its placement.
  if (QMainWindow* window = MainWindow()) {
    // The normal rectangle is set even when the window opens maximized, so that restoring it later
    // leads back to the saved place.
    window->setGeometry(normalRect_.left, normalRect_.top, normalRect_.right - normalRect_.left,
                        normalRect_.bottom - normalRect_.top);
    if (opened_.maximized)
      window->showMaximized();
    else
      window->show();
    // The columns take their widths once the window has its own.
    const int width = window->width();
    // The width is measured after showing, as a maximized window is wider than its normal
    // rectangle. With a window of 1200 and a saved width of 300 the columns get 300 and 900; with
    // no saved width they get 600 each; with the pane hidden they get 0 and 1200.
    const int paneWidth =
        paneVisible_ ? (opened_.paneWidth > 0 ? opened_.paneWidth : width / 2) : 0;
    // The saved width is kept apart from the width in use, so a hidden pane does not replace it
    // with 0.
    memory_.paneWidth = opened_.paneWidth;
    splitter_.SetColumnInfo(0, paneWidth, 0);
    splitter_.SetColumnInfo(1, std::max(width - paneWidth, 1), 0);
    splitter_.RecalcLayout();
  }
  std::string caption = LoadBrowserString(kStrCaption);
  SetWindowText(caption.empty() ? kWindowTitle : caption.c_str());
  // Set only now that the window and its panes stand; the destructor takes it back.
  CallbackState().exists = true;
  UpdateResultTitle();
  // The last result of an earlier opening.
  if (last != nullptr) ShowReport(last);
  return 1;
}

QWidget* CQueryFrame::CreateClient() {
  if (!splitter_.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
    return nullptr;
  const int width = normalRect_.right - normalRect_.left;
  const int height = normalRect_.bottom - normalRect_.top;
  // The same rule as in CreateBrowser, but from the saved rectangle, because the window does not
  // have its final size yet.
  const int paneWidth = paneVisible_ ? (memory_.paneWidth > 0 ? memory_.paneWidth : width / 2) : 0;
  // The broker's window first: the folder pane registers as its client.
  controls::CreateBrokerWindow(this);
  ownedPane_ = std::make_unique<CFolderPane>(&memory_);
  // The pane is created at least 1 by 1 even when it is hidden and its column is 0 wide.
  if (!ownedPane_->CreatePane(&splitter_, RECT{0, 0, std::max(paneWidth, 1), std::max(height, 1)}))
    return nullptr;
  folderPane_ = ownedPane_.get();
  auto pane = std::make_unique<CReportPane>();
  // The pane is handed to reportPane_ only once it exists, so a failure leaves that pointer null
  // for the check in CreateBrowser.
  if (!pane->Create(&splitter_)) return nullptr;
  reportPane_ = std::move(pane);
  splitter_.SetPane(0, 0, folderPane_, SIZE{paneWidth, height});
  splitter_.SetPane(0, 1, reportPane_.get(), SIZE{std::max(width - paneWidth, 1), height});
  // As the frame is resized the folder pane keeps its width and the report
  // pane takes the change, as the splitter's layout gives it the rest.
  if (QSplitter* columns = splitter_.Splitter()) {
    columns->setStretchFactor(0, 0);
    columns->setStretchFactor(1, 1);
  }
  splitter_.SetColumnInfo(0, paneWidth, 0);
  splitter_.SetColumnInfo(1, std::max(width - paneWidth, 1), 0);
  splitter_.RecalcLayout();
  if (folderPane_->FolderView() != nullptr) {
    SetShownFolderTree(&folderPane_->FolderView()->Tree());
    // The nodes were built before there was a tree to show them, so the rows are brought in line
    // with them here.
    folderPane_->FolderView()->Tree().SyncRows();
  }
  frame::ShowResultGrid(OutputView());
  if (OutputView() != nullptr) RegisterReportPane(OutputView()->Grid());
  return splitter_.GetWidget();
}

void CQueryFrame::HookMenus() {
  QMenuBar* bar = MenuBar();
  if (bar == nullptr) return;
  auto* filter = new MenuHelpFilter(this);
  // The menu bar becomes the filter's parent, so the filter lives exactly as long as the menus it
  // watches.
  filter->setParent(bar);
  for (QAction* top : bar->actions()) {
    QMenu* menu = top->menu();
    if (menu == nullptr) continue;
    menu->installEventFilter(filter);
    // Remembers the command under the pointer or the menu cursor for ShowHelp. An entry that opens
    // a submenu has no command of its own and gives kNoCommand.
    QObject::connect(menu, &QMenu::hovered, menu, [this](QAction* action) {
      highlighted_ =
          action->menu() != nullptr ? kNoCommand : CommandIdOfNumber(action->data().toUInt());
    });
    // Once the menu closes, F1 must mean the frame's context again and not the last entry passed
    // over.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [this] { highlighted_ = kNoCommand; });
  }
}

void CQueryFrame::RememberRect() {
  QMainWindow* window = MainWindow();
  // A maximized or minimized window has no normal position, so normalRect_ keeps the last one;
  // CloseBrowser saves that value.
  if (window == nullptr || window->isMaximized() || window->isMinimized()) return;
  const QRect r = window->geometry();
  // The right and bottom edges are computed because QRect::right() gives the last column inside.
  // With left 100 and width 800 the RECT needs 900, where r.right() would give 899.
  normalRect_ = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

LRESULT CQueryFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ENTERIDLE:
      // The modal run dialog sends this message to its owner while it is idle. The query starts
      // from here once the dialog is ready, so the dialog is already up when the work begins.
      // Setting executing_ first turns the execute command into a cancel command for the time of
      // the run.
      if (executeDialog_ != nullptr && executeDialog_->IsReady()) {
        executing_ = true;
        ExecuteDialogIdle(executeDialog_, Browser().session.session, &QueryParameterCallback);
      }
      return 0;
    case WM_MOVE:
      RememberRect();
      // The case only notes the rectangle; the base class must still see the message, and the same
      // holds for the size.
      break;
    case WM_SIZE:
      RememberRect();
      break;
    default:
      break;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

BOOL CQueryFrame::PreTranslateMessage(MSG* msg) {
  // A negative GetKeyState means the key is down. Only plain Ctrl+Tab is taken; with Shift or Alt
  // held the key goes its normal way. Going through OnCmdMsg keeps the enabled check and the note
  // of the last command.
  if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB &&
      GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_MENU) >= 0) {
    // Ctrl+Tab is the cycle-back key before any control takes the tab.
    OnCmdMsg(NumberOf(ID_CYCLE_BACK), CN_COMMAND, nullptr);
    return TRUE;
  }
  return CFrameWnd::PreTranslateMessage(msg);
}

void CQueryFrame::OnClose() { CloseBrowser(); }

void CQueryFrame::CloseBrowser() {
  // Server messages, the preview and the host's session call can lead back here while closing is
  // under way. The flag is not reset in this function, so a second call does nothing.
  if (closing_) return;
  closing_ = true;
  pm::platform::ui::EndContextHelp();
  // The report servers hear that the frame closes.
  for (CExternalServer* server : ExternalServers()) server->SendMessage(KWBR_FRAME_CLOSING);
  // The print view ends its job; the output view forgets its result.
  if (printView_ != nullptr) printView_->EndJob(true);
  if (frame::CQueryOutputView* view = OutputView()) {
    // The view lets go of the report before current_ is cleared, and OnReportChanged then empties
    // the grid.
    view->SetReport(nullptr);
    view->OnReportChanged();
  }
  current_ = nullptr;
  // The broker.
  FoldersHost().destroyBroker();
  // The placement.
  Placement p;
  RECT r = normalRect_;
  // A remembered rectangle that does not fit the present screen, for example after a monitor was
  // removed, is replaced by the window's actual geometry.
  if (!IsValidPlacementRect(r, ScreenSize())) {
    if (QMainWindow* w = MainWindow()) {
      const QRect g = w->geometry();
      r = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    }
  }
  p.rect = r;
  if (folderPane_ != nullptr && folderPane_->FolderView() != nullptr) {
    // Row and column sizes are read while the window is still up, since they come from the live
    // splitters.
    int current = 0, minimum = 0;
    folderPane_->Splitter().GetRowInfo(0, current, minimum);
    memory_.folderHeight = current;
    folderPane_->Splitter().GetRowInfo(1, current, minimum);
    memory_.descriptionHeight = current;
  }
  // A hidden pane has a column of 0, and so can a visible one that was dragged shut. In both cases
  // the last real width stays in memory_ and is what gets saved.
  if (paneVisible_) {
    int current = 0, minimum = 0;
    splitter_.GetColumnInfo(0, current, minimum);
    if (current > 0) memory_.paneWidth = current;
  }
  p.folderHeight = memory_.folderHeight;
  p.descriptionHeight = memory_.descriptionHeight;
  p.maximized = MainWindow() != nullptr && MainWindow()->isMaximized();
  p.paneWidth = memory_.paneWidth;
  p.paneShown = paneVisible_;
  p.minimized = MainWindow() != nullptr && MainWindow()->isMinimized();
  BrowserApp().WriteProfileString(kPlacementKey, PlacementText(p).c_str());
  // The transient windows: history, icons, the query editor.
  history_.reset();
  CloseTransientWindows();
  ClosePartWindow(PartWindow::kQueryEditor);
  // The tree's root, the window, the host's session.
  if (folderPane_ != nullptr) folderPane_->SaveRoot();
  combo_.Clear();
  KWBRSESSIONPROC session = Browser().sessionProc;
  // The window is hidden before the host hears of the end, and the session call comes last, so no
  // step here runs after the host has taken over.
  if (QMainWindow* w = MainWindow()) w->hide();
  if (session != nullptr) session(nullptr);
}

// --- help ----------------------------------------------------------------------

void CQueryFrame::ShowHelp() {
  const std::string& file = Browser().helpFile;
  // Without a help file there is nothing to open, whatever is highlighted.
  if (file.empty()) return;
  HelpId context = kNoHelp;
  std::string helpFile = file;
  // With no menu entry highlighted the top of the help_ stack gives the context; otherwise the
  // highlighted command decides.
  if (highlighted_ == kNoCommand) {
    context = help_.Top();
  } else {
    bool served = false;
    for (CExternalServer* server : ExternalServers()) {
      if (!server->OwnsCommand(highlighted_)) continue;
      std::string serverFile;
      DWORD serverContext = 0;
      if (server->GetCommandHelp(highlighted_, serverFile, serverContext)) {
        helpFile = serverFile;
        context = HelpIdOfNumber(serverContext);
      }
      // The owning server settles the matter even if it has no help for the command. The context
      // then stays kNoHelp and nothing opens, rather than the frame's own help for that id.
      served = true;
      break;
    }
    if (!served) context = CommandHelpContext(highlighted_);
  }
  if (context == kNoHelp) return;
  ::WinHelp(m_hWnd, helpFile.c_str(), HELP_CONTEXT, context);
}

void CQueryFrame::OnContextHelpClick(QWidget* target, const QPoint& global) {
  // A button of the tool bar has its command's help; anything else the
  // help of the frame's current context.
  QToolBar* bar = toolbar_.Bar();
  // isAncestorOf does not count the bar itself, so a click on its bare surface needs the separate
  // comparison.
  if (bar != nullptr && target != nullptr && (target == bar || bar->isAncestorOf(target))) {
    const QPoint at = bar->mapFromGlobal(global);
    // When the tool bar found help for the button the click is done; a spot without any falls
    // through to the frame's context.
    if (toolbar_.OnHelpHitTest(POINT{at.x(), at.y()})) return;
  }
  ShowHelp();
}

// --- commands ----------------------------------------------------------------------

CBrowseNode* CQueryFrame::SelectedNode() const {
  return folderPane_ != nullptr ? folderPane_->GetSelectedNode() : nullptr;
}

CBrowseNode* CQueryFrame::ExportNode() const {
  // A selected output node that can be printed comes before the result shown in the grid. With
  // neither the answer is null, which is also what disables the export command.
  if (CBrowseNode* node = SelectedNode();
      node != nullptr && node->IsOutputNode() && node->CanPrint())
    return node;
  return current_ != nullptr ? static_cast<CBrowseNode*>(current_->OutputNode()) : nullptr;
}

// Returning TRUE ends the routing. The order matters: a server that owns an id gets it even if the
// frame has a command of that number, and what nobody here claims goes to the base class.
BOOL CQueryFrame::OnCmdMsg(UINT number, int code, CCmdUI* ui) {
  const CommandId id = CommandIdOfNumber(number);
  // Report servers' commands first.
  for (CExternalServer* server : ExternalServers()) {
    if (!server->OwnsCommand(id)) continue;
    if (code == CN_UPDATE_COMMAND_UI) {
      if (ui != nullptr) ui->Enable(server->IsCommandEnabled(id));
      return TRUE;
    }
    if (code == CN_COMMAND) server->RunCommand(id);
    return TRUE;
  }
  // The column menu of this frame's result grid, which opens it: its items'
  // states are the grid's (the chosen command goes to the grid itself).
  if (IsColumnCommand(id) && code == CN_UPDATE_COMMAND_UI) {
    const frame::CQueryOutputView* grid = OutputView();
    // Without an output view the default state is used, so the entries still get an answer.
    const frame::ColumnCommandState state =
        grid != nullptr ? grid->CommandState(id) : frame::ColumnCommandState{};
    if (ui != nullptr) {
      ui->Enable(state.enabled);
      ui->SetCheck(state.checked ? 1 : 0);
    }
    return TRUE;
  }
  // The results combo is no menu command and is missing from IsFrameCommand, so its id is named
  // here.
  if (IsFrameCommand(id) || id == ID_RESULT_COMBO) {
    if (code == CN_UPDATE_COMMAND_UI) {
      if (ui != nullptr) {
        ui->Enable(IsCommandEnabled(id));
        ui->SetCheck(IsCommandChecked(id) ? 1 : 0);
      }
      return TRUE;
    }
    if (code == CN_COMMAND) {
      lastCommand_ = id;
      // The state is asked again at the moment of running, because a key or a sent message can
      // arrive without a menu having updated it. lastCommand_ is noted even when the command is
      // refused.
      if (IsCommandEnabled(id)) RunCommand(id);
      return TRUE;
    }
    // A probe only asks whether the frame handles the command, so it is answered without running
    // anything.
    if (code == CN_COMMAND_PROBE) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(number, code, ui);
}

bool CQueryFrame::IsCommandEnabled(CommandId id) {
  // Part commands are asked first; after IsLaterCommand the ones it also lists would be disabled
  // for good.
  if (const PartCommand* part = FindPartCommand(id)) return part->enabled(this);
  if (IsLaterCommand(id)) return false;
  const int count = static_cast<int>(report::OpenReports().size());
  const int index = CurrentResultIndex();
  switch (id) {
    case ID_EXECUTE: {
      CBrowseNode* node = nullptr;
      // The command stays enabled during a run, because it then cancels the run. Otherwise it
      // needs a node from the combo.
      return executing_ || combo_.GetNode(node);
    }
    case ID_SAVE_CHANGES:
      return false;  // the output view has no edit operation yet
    case ID_COPY:
      return current_ != nullptr;
    case ID_EXPORT:
      return ExportNode() != nullptr;
    case ID_DELETE:
    case ID_RENAME:
    case ID_AVAILABLE_REPORTS:
      if (!paneVisible_ || folderPane_ == nullptr) return false;
      {
        // The folder pane already decides these states in its own update handler. The probe stands
        // in for a menu entry and catches the Enable call; if the pane does not answer, the
        // command stays disabled.
        struct Probe : CCmdUI {
          bool on = false;
          void Enable(BOOL e) override { on = e != FALSE; }
          void SetCheck(int) override {}
        } probe;
        folderPane_->OnCmdMsg(NumberOf(id), CN_UPDATE_COMMAND_UI, &probe);
        return probe.on;
      }
    case ID_BY_CATEGORY:
      return Folders().general != nullptr;
    case ID_BY_OBJECT:
      return Folders().repository != nullptr;
    case ID_HISTORY:
      return count > 0;
    case ID_PREVIOUS_REPORT:
      return count > 0 && index >= 1;
    case ID_NEXT_REPORT:
      // With three results, index 0 allows only the next one, index 1 both directions and index 2
      // only the previous one. An index of -1, with nothing shown, allows neither.
      return count > 0 && index >= 0 && index < count - 1;
    default:
      return true;
  }
}

bool CQueryFrame::IsCommandChecked(CommandId id) {
  switch (id) {
    case ID_EXECUTE:
      return executing_;
    case ID_FOLDERS:
      return paneVisible_;
    case ID_BY_CATEGORY:
      // The root is also tested for null, because a pane without a root would otherwise match a
      // missing folder and show a check mark.
      return folderPane_ != nullptr && folderPane_->DisplayedRoot() == Folders().general &&
             Folders().general != nullptr;
    case ID_BY_OBJECT:
      return folderPane_ != nullptr && folderPane_->DisplayedRoot() == Folders().repository &&
             Folders().repository != nullptr;
    case ID_HISTORY:
      return history_ != nullptr;
    case ID_WEB_SITE:
      return WebCommands().siteEditorOpen();
    default:
      return false;
  }
}

// Runs the command without asking whether it is enabled; OnCmdMsg does that first. The answer
// tells whether the id is known, so it is also true when a known command had nothing to do.
bool CQueryFrame::RunCommand(CommandId id) {
  if (const PartCommand* part = FindPartCommand(id)) {
    part->run(this);
    return true;
  }
  const std::vector<CReport*>& list = report::OpenReports();
  const int count = static_cast<int>(list.size());
  switch (id) {
    case ID_WEB_SITE:
      WebCommands().showSiteEditor(GetSafeHwnd());
      return true;
    case ID_WEB_PAGE:
      WebCommands().editWebPage(GetSafeHwnd());
      return true;
    case ID_NEW: {
      CNewDlg dialog(this);
      if (dialog.DoModal() != IDOK) return true;
      // Kind 1 goes on as the new folder command, with its own check of the pane, and kind 3 needs
      // a chosen server. Other answers end here without effect.
      if (dialog.ChosenKind() == 1) return RunCommand(ID_NEW_FOLDER);
      if (dialog.ChosenKind() == 3 && dialog.ChosenServer() != nullptr)
        static_cast<CExternalServer*>(dialog.ChosenServer())->NewReport();
      return true;
    }
    case ID_EDIT_FORMAT:
      if (CBrowseNode* node = SelectedNode()) node->ShowOptions();
      return true;
    case ID_EXECUTE_NODE:
      if (CBrowseNode* node = SelectedNode()) node->Execute();
      return true;
    case ID_EXECUTE: {
      CBrowseNode* node = nullptr;
      // One command both starts and stops. CanExecute is false during a run, which leads to the
      // cancel branch; if it is false only because the session is missing, neither branch acts.
      if (CanExecute() && combo_.GetNode(node)) {
        ExecuteReport(node);
      } else if (executing_) {
        RequestCancel();
        if (executeDialog_ != nullptr) executeDialog_->OnCancel();
      }
      return true;
    }
    case ID_NEW_FOLDER:
      // A new folder needs the visible pane to be placed and named in, so a hidden pane brings a
      // warning instead.
      if (!paneVisible_ || folderPane_ == nullptr) {
        auto* message = new CMessage(kStrNewFolderNeedsPane, kMessageWarning, kStyleOk);
        message->Log();
        message->Display();
        return true;
      }
      folderPane_->OnNewFolder();
      return true;
    case ID_EXIT:
      CloseBrowser();
      return true;
    case ID_COPY: {
      if (current_ == nullptr) return true;
      CloseTransientWindows();
      CCopyDlg dialog(this);
      dialog.DoModal();
      return true;
    }
    case ID_EXPORT:
      // The selected or shown result's node: the export dialog, then the output.
      if (CBrowseNode* node = ExportNode()) {
        CloseTransientWindows();
        ExportResult(node);
      }
      return true;
    case ID_DELETE:
    case ID_RENAME:
    case ID_AVAILABLE_REPORTS:
      // The pane that decided the enabled state also carries out the command.
      if (folderPane_ != nullptr) folderPane_->OnCmdMsg(NumberOf(id), CN_COMMAND, nullptr);
      return true;
    case ID_FOLDERS:
      ToggleFolders();
      return true;
    case ID_BY_CATEGORY:
    case ID_BY_OBJECT: {
      if (folderPane_ == nullptr) return true;
      CBrowseNode* root = id == ID_BY_CATEGORY ? Folders().general : Folders().repository;
      // Choosing the view already displayed switches back to the normal root, so the two commands
      // work as toggles.
      folderPane_->SetRoot(folderPane_->DisplayedRoot() == root ? Folders().display : root);
      return true;
    }
    case ID_HISTORY:
      ShowHistoryDialog();
      return true;
    case ID_PREVIOUS_REPORT: {
      // The helper gives a negative index when there is nothing to go to, and the shown result
      // then stays.
      const int at = PreviousResultIndex(count, CurrentResultIndex());
      if (at >= 0) ShowReport(list[static_cast<size_t>(at)]);
      return true;
    }
    case ID_NEXT_REPORT: {
      const int at = NextResultIndex(count, CurrentResultIndex());
      if (at >= 0) ShowReport(list[static_cast<size_t>(at)]);
      return true;
    }
    case ID_CYCLE_BACK: {
      // Two cases without a position are kept apart for CycleBackIndex: -1 means no result is
      // shown, -2 means the shown one is not in the open list.
      const int position = current_ == nullptr ? -1 : IndexOfResult(current_);
      const int at =
          CycleBackIndex(count, current_ == nullptr ? -1 : (position < 0 ? -2 : position));
      if (at >= 0) ShowReport(list[static_cast<size_t>(at)]);
      return true;
    }
    case ID_HELP_CONTENTS:
    case ID_HELP:
      ShowHelp();
      return true;
    case ID_CONTEXT_HELP:
      // The next click asks for the help of what it lands on.
      pm::platform::ui::BeginContextHelp(
          [this](QWidget* target, const QPoint& global) { OnContextHelpClick(target, global); });
      return true;
    case ID_ABOUT: {
      CAboutDlg dialog(this);
      dialog.DoModal();
      return true;
    }
    case ID_RESULT_COMBO: {
      CBrowseNode* node = nullptr;
      if (combo_.GetSelectedNode(node) && node != nullptr) {
        // The node's place in the tree is opened before it is selected, so that the selection can
        // be seen.
        node->EnsureShown();
        node->Select(true);
      }
      // The pick replaces a node shown as placeholder. Were it kept, GetNode would still return it
      // instead of the picked row.
      combo_.SetShownNode(nullptr);
      return true;
    }
    default:
      return false;
  }
}

void CQueryFrame::ToggleFolders() {
  int current = 0, minimum = 0;
  if (!paneVisible_) {
    paneVisible_ = true;
    // A pane that never had a width opens with 200, as a column of 0 would count as visible but
    // show nothing.
    splitter_.SetColumnInfo(0, memory_.paneWidth > 0 ? memory_.paneWidth : 200, 0);
  } else {
    splitter_.GetColumnInfo(0, current, minimum);
    // The width is saved before the column goes to 0. A pane of 280 that is hidden and shown again
    // comes back with 280; a column already dragged shut does not overwrite the earlier value.
    if (current > 0) memory_.paneWidth = current;
    paneVisible_ = false;
    splitter_.SetColumnInfo(0, 0, 0);
  }
  memory_.shown = paneVisible_;
  splitter_.RecalcLayout();
}

void CQueryFrame::ShowHistoryDialog() {
  if (history_ == nullptr) {
    history_ = std::make_unique<CQueryHistoryDlg>();
    if (!history_->Create(this)) {
      // Dropping the failed dialog leaves history_ null, so the next call tries again and the
      // command is not shown as checked.
      history_.reset();
      return;
    }
  }
  history_->ShowWindow(SW_SHOW);
  history_->FillList();
  history_->SelectResult(current_);
}

void CQueryFrame::RefreshHistory() {
  // Does nothing unless the dialog was opened, so a finished run does not bring it up.
  if (history_ != nullptr) {
    history_->FillList();
    history_->SelectResult(current_);
  }
}

void CQueryFrame::CloseTransientWindows() {
  // The icons dialog is the editing windows' part; the cell popup of the
  // grid closes with the grid's own input.
  ClosePartWindow(PartWindow::kIconsDialog);
}

// --- results -----------------------------------------------------------------------

void CQueryFrame::SetCurrentReport(CReport* report) {
  current_ = report;
  if (report == nullptr) {
    // The index is shared state that the previous and next commands count from; -1 disables both.
    CurrentResultIndex() = -1;
    return;
  }
  const int at = IndexOfResult(report);
  // A report outside the open list becomes current but leaves the index where it was, so stepping
  // goes on from the last known position.
  if (at >= 0) CurrentResultIndex() = at;
}

void CQueryFrame::ShowReport(CReport* report) {
  frame::CQueryOutputView* view = OutputView();
  // The shown result keeps its top row; the grid is emptied of its lines.
  if (view != nullptr) view->OnReportChanged();
  // Comes after the old result was closed off in the view and before everything below, which reads
  // current_. A null report is allowed: it empties the view and brings back the default title.
  SetCurrentReport(report);
  // The run arrow runs the query of the result shown, whichever result
  // node was opened.
  if (current_ != nullptr) {
    if (auto* output = static_cast<CBrowseNode*>(current_->OutputNode()))
      combo_.FollowNode(output->Parent());
  }
  if (view != nullptr) {
    view->SetReport(current_);
    // The grid takes the new result's columns and lines, as the title does.
    if (current_ != nullptr) {
      // A result laid out before keeps its columns and is only refreshed. A new one needs its
      // headings first and then its layout.
      if (current_->IsLaidOut()) {
        view->RefreshColumns();
      } else {
        view->ApplyColumnHeadings();
        view->LayoutColumns();
      }
    }
  }
  UpdateResultTitle();
  // The folder tree and the description name the result shown (selecting
  // the node does not run anything).
  if (current_ != nullptr) {
    // Selecting comes last, when the grid and the title already show the new result.
    if (auto* output = static_cast<CBrowseNode*>(current_->OutputNode())) output->Select(true);
  }
}

void CQueryFrame::OnCurrentReportDeleted() {
  // The print job ends and the view lets go of the report before current_ is cleared, so neither
  // keeps working with a result that is being deleted.
  if (printView_ != nullptr) printView_->EndJob(true);
  if (frame::CQueryOutputView* view = OutputView()) {
    view->SetReport(nullptr);
    view->OnReportChanged();
  }
  current_ = nullptr;
  UpdateResultTitle();
}

void CQueryFrame::UpdateResultTitle() {
  frame::CQueryOutputView* view = OutputView();
  // The title is also asked for when there may be no output view; there is then no heading bar to
  // write to.
  if (view == nullptr) return;
  std::string title;
  if (current_ != nullptr)
    current_->GetCaption(title, 0x4B);
  else
    title = LoadBrowserString(kStrResultSet);
  view->HeadingBar().SetTitle(title.c_str());
}

bool CQueryFrame::CanExecute() const {
  // The dialog pointer is tested besides executing_, because the dialog is open for a while before
  // the idle message starts the query. The session is refreshed only if no run is under way.
  if (executing_ || executeDialog_ != nullptr) return false;
  return !IsSessionMissing();
}

void CQueryFrame::SetPendingParameters(HRTM table) {
  // pending_ belongs to the frame, so the earlier table is deleted before it is replaced. A zero
  // handle simply leaves no parameters.
  ClearPendingParameters();
  if (table != 0) pending_ = rtm_append(0, table);
}

void CQueryFrame::AppendPendingParameters(HRTM table) {
  if (table == 0) return;
  // The handle returned by rtm_append is stored, as the table may only come into being with this
  // call when none was pending.
  pending_ = rtm_append(pending_, table);
}

void CQueryFrame::ClearPendingParameters() {
  // The handle goes to 0 after the delete, so calling this again, as the destructor may do after a
  // run, does no harm.
  if (pending_ != 0) rtm_delete(pending_);
  pending_ = 0;
}

bool CQueryFrame::ExecuteReport(CBrowseNode* node) {
  if (node == nullptr || !CanExecute()) return false;
  CReportDef* definition = node->GetReportDef();
  if (definition == nullptr) return false;
  // A definition derived from another runs the text of its base, while the description is taken
  // from the definition itself.
  CReportDef* base = definition->GetBaseDef() != nullptr ? definition->GetBaseDef() : definition;
  // The run's parameters: the containers' ids of the node's place.
  if (pending_ == 0) SetPendingParameters(node->GetParameterTable());
  // Parameters set beforehand through SetPendingParameters have been kept; the node's own table is
  // used only when there were none.
  auto dialog = std::make_unique<CExecuteDlg>(definition, "", node->GetName(), this);
  return RunExecuteDialog(std::move(dialog), node, definition, base->GetText(),
                          definition->GetDescription());
}

bool CQueryFrame::ExecuteQueryText(const char* name, const char* sql, const char* description) {
  if (!CanExecute()) return false;
  auto dialog = std::make_unique<CExecuteDlg>(name, sql, this);
  // Passing no node and no definition makes RunExecuteDialog create both, once the run ends with
  // OK. Null texts become empty strings here.
  return RunExecuteDialog(std::move(dialog), nullptr, nullptr, sql != nullptr ? sql : "",
                          description != nullptr ? description : "");
}

// Returns true only when a result was attached and shown. The table got from the dialog is deleted
// at the end unless AttachRunResult took it over, and the pending parameters never outlast the
// run.
bool CQueryFrame::RunExecuteDialog(std::unique_ptr<CExecuteDlg> dialog, CBrowseNode* node,
                                   CReportDef* definition, const std::string& sql,
                                   const std::string& description) {
  // Transient windows closed, no cancel request.
  CloseTransientWindows();
  // A cancel left from an earlier run would otherwise stop the new one at once, so both the
  // frame's flag and the call-back's copy are reset.
  cancelRequested_ = false;
  CallbackFrame& callback = CallbackState();
  callback.cancelRequested = false;
  callback.tables.clear();
  if (pending_ != 0) callback.tables.push_back(pending_);
  CExecuteDlg* running = dialog.get();
  // The modal run; the idle handler starts the query. The call-back's
  // windows are this dialog's while it runs (TakeRunCancel).
  executeDialog_ = running;
  // Blocks until the dialog ends. In the meantime WindowProc starts the query through
  // executeDialog_, which is why that pointer is set before this line.
  const INT_PTR answer = running->DoModal();
  HRTM table = running->ResultTable();
  // A cancel can be noted by the frame or by the dialog, and either one silences the message about
  // missing rows.
  const bool cancelled = cancelRequested_ || running->IsCancelled();
  bool done = false;
  CReport* made = nullptr;
  const std::string title = running->Title();
  if (answer == IDOK) {
    // Ad hoc SQL gets a definition and a node under "New Queries".
    if (definition == nullptr) {
      definition = new CReportDef("", title.c_str(), sql.c_str(), description.c_str());
      CBrowseNode* folder = EnsureNewQueriesFolder();
      auto* reportNode = new CReportBrowseNode(title, definition);
      definition->SetNodesCreated(TRUE);
      // Without the folder the node stays unattached, but it is still used for the result.
      if (folder != nullptr) reportNode->AttachToParent(folder, kAttachSorted);
      reportNode->Select(true);
      // From here on the ad hoc query is treated like a stored report, with a node that the result
      // can hang from.
      node = reportNode;
    }
    // Covers both a missing table and one without rows. If the definition does not keep empty
    // results, both end in the notice below; if it does, a missing table is replaced by an empty
    // one, unless the run was cancelled.
    const bool empty = table == 0 || rtm_get_nrows(table) == 0;
    if (empty && table == 0 && !cancelled && KeepsEmptyResult(definition->GetText())) {
      // The repository gives no table for no rows: the kept result is an
      // empty table of the run's name.
      table = rtm_create(title.c_str(), 1, 0);
    }
    if (empty && !KeepsEmptyResult(definition->GetText())) {
      // No rows (a run that failed has shown why instead).
      if (!cancelled && !running->ShowedFailure()) {
        auto* message = new CMessage(kStrNoRows, kMessageNotice, kStyleOk, title.c_str());
        message->Log();
        message->Display();
      }
    } else if (table != 0) {
      // The count on the status line.
      const std::vector<std::string> inserts = RowsReturnedInserts(
          static_cast<long>(rtm_get_nrows(table)), title, SystemPrimaryLanguage());
      auto* status = new CMessage(kStrRowsReturned, kMessageNotice, kStyleHostOnly,
                                  inserts[0].c_str(), inserts[1].c_str());
      status->Log();
      status->Display();
      // The result, its view, its node and the combo.
      HRTM parameters = pending_;
      // The parameters now go with the result. Without the 0, ClearPendingParameters at the end of
      // the run would delete the table the result uses.
      pending_ = 0;
      COutputBrowseNode* output = AttachRunResult(node, table, parameters, std::string());
      // The table was handed over as well, so the final cleanup must not delete it, even if no
      // output node came back.
      table = 0;
      if (output != nullptr) {
        made = output->GetReport();
        CBrowseNode* reportNode = output->Parent();
        // The path enters the history before ShowReport, whose FollowNode then finds it and
        // selects the row instead of falling back to the placeholder.
        combo_.AddNode(reportNode);
        output->EnsureShown();
        ShowReport(made);
        RefreshHistory();
        done = true;
      }
    }
  }
  // Always.
  executing_ = false;
  cancelRequested_ = false;
  callback.cancelRequested = false;
  callback.tables.clear();
  // Deletes a table nobody took: one without rows that is not kept, or one left by a dialog that
  // did not end with OK.
  if (!done && table != 0) rtm_delete(table);
  // Cleared before the dialog is destroyed, so that neither the idle message nor TakeRunCancel can
  // reach a dead dialog.
  executeDialog_ = nullptr;
  dialog.reset();
  ClearPendingParameters();
  if (frame::CQueryOutputView* view = OutputView(); view != nullptr && !done)
    view->Invalidate(FALSE);
  return done;
}

void CQueryFrame::TakeRunCancel() {
  if (executeDialog_ == nullptr) return;
  // A cancel is only ever added here, not taken back; RunExecuteDialog resets it before and after
  // the run. The call-back gets its own copy of the flag.
  if (executeDialog_->CancelRequested()) cancelRequested_ = true;
  CallbackState().cancelRequested = cancelRequested_;
}

BOOL CQueryFrame::CopyRowsAsText(int format, BOOL selectedOnly, BOOL suppressRepeats,
                                 int (*progress)(LONG, LONG, void*), void* context) {
  frame::CQueryOutputView* view = OutputView();
  if (current_ == nullptr || view == nullptr) return FALSE;
  // A caller without a progress function gets the wait cursor instead. Qt stacks override cursors,
  // so the restore below depends on the same condition and undoes exactly this one.
  if (progress == nullptr) QApplication::setOverrideCursor(Qt::WaitCursor);
  frame::CQueryOutputList& grid = view->Grid();
  const int done =
      frame::CopyLinesAsText(grid.Lines(), grid.ClipboardBuffer(), grid.GetSafeHwnd(), format,
                             selectedOnly != FALSE, suppressRepeats != FALSE, progress, context);
  if (progress == nullptr) QApplication::restoreOverrideCursor();
  return done != 0 ? TRUE : FALSE;
}

}  // namespace pm::reportnav::queryframe
