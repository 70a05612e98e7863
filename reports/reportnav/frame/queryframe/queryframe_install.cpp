// The browser frame answers the shell's, the folder tree's, the results' and
// the print part's calls about the frame, its current result, its menus and
// its run-report list.
#include "reports/reportnav/frame/queryframe/query_frame.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "platform/core/codepage.h"
#include "platform/core/services.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/folder_tree.h"
#include "reports/reportnav/frame/queryframe/core/query_callback.h"
#include "reports/reportnav/frame/queryframe/core/report_intake.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/execute_dialog.h"
#include "reports/reportnav/shell/parameter_dialog.h"

namespace pm::reportnav::queryframe {

namespace {

// The frame goes on the heap and no pointer is handed back, so callers find it through
// BrowserFrame().
void OpenFrameWindow(HWND parent) {
  auto* frame = new CQueryFrame;
  // CreateBrowser answers 1 on success. On any other result the half-built frame is deleted here,
  // since nobody else holds this pointer.
  if (frame->CreateBrowser(parent) != 1) {
    delete frame;
  }
}

}  // namespace

namespace {
// The print windows' help goes on the frame's stack; the preview's own
// context is the one taken off.
class FrameHelpForPrinting final : public print::PrintFrameHost {
 public:
  void pushHelpContext(HelpId context) override {
    if (CQueryFrame* f = BrowserFrame()) f->PushHelpContext(context);
  }
  void popHelpContext() override {
    if (CQueryFrame* f = BrowserFrame()) f->PopHelpContext(CommandHelpContext(ID_PREVIEW));
  }
};
}  // namespace

namespace {
// The shell's frame calls go to the browser frame while one is open.
class QueryFrameHost final : public BrowserFrameHost {
 public:
  // Does nothing when no frame is open; the result passed in is then neither shown nor released
  // here.
  void showReport(report::CReport* r) override {
    if (CQueryFrame* f = BrowserFrame()) f->ShowReport(r);
  }
  // At most one frame is wanted: an open one is kept and parent is then ignored. The answer is
  // read from BrowserFrame() again, because OpenFrameWindow reports no failure itself.
  bool openFrame(HWND parent) override {
    if (BrowserFrame() == nullptr) OpenFrameWindow(parent);
    return BrowserFrame() != nullptr;
  }
  void focusFrame() override {
    if (CQueryFrame* f = BrowserFrame(); f != nullptr && f->MainWindow() != nullptr) {
      f->MainWindow()->show();
      f->MainWindow()->raise();
      f->MainWindow()->activateWindow();
    }
  }
  // The reports are added whether or not a frame is open. The tree rows are synchronised
  // afterwards, so that they pick up the new entries, and only when the folder pane and its view
  // exist.
  void addHostReports(HRTM reports) override {
    AddHostReports(reports);
    if (CQueryFrame* f = BrowserFrame();
        f != nullptr && f->FolderPane() != nullptr && f->FolderPane()->FolderView() != nullptr)
      f->FolderPane()->FolderView()->Tree().SyncRows();
  }
  // Ends the life that OpenFrameWindow began. CloseBrowser must run before the delete, while the
  // frame object is still whole; a call with no frame open is harmless.
  void destroyFrame() override {
    CQueryFrame* f = BrowserFrame();
    if (f == nullptr) return;
    f->CloseBrowser();
    delete f;
  }
  void activateFrame() override { focusFrame(); }
  void clearResultCombo() override {
    // The history is browser-wide and exists without a frame, so it is emptied first and
    // unconditionally; the combo is emptied only if there is one.
    BrowserResultHistory().Clear();
    if (CQueryFrame* f = BrowserFrame()) f->ResultCombo().Clear();
  }
  // The node must really be a CBrowseNode, because static_cast from void* checks nothing. The
  // outcome of the run is dropped here; FrameOfFolders::executeReport passes it on.
  void executeNode(void* node) override {
    if (CQueryFrame* f = BrowserFrame()) f->ExecuteReport(static_cast<CBrowseNode*>(node));
  }
  // Answers 1 only when the frame has consumed the message; with no frame or a null message it
  // answers 0.
  int preTranslate(void* message) override {
    CQueryFrame* f = BrowserFrame();
    return f != nullptr && message != nullptr && f->PreTranslateMessage(static_cast<MSG*>(message))
               ? 1
               : 0;
  }
  int idle(long count) override {
    CQueryFrame* f = BrowserFrame();
    if (f == nullptr) return 0;
    // Command states are refreshed only for count 0, so further idle calls with 1, 2 and so on do
    // not repeat the work.
    if (count == 0) f->OnIdleUpdateCmdUI();
    return 0;
  }
  // Answers 1 once the width has been handed to the current result, and 0 when there is none. The
  // column index is converted to unsigned, so a negative one would turn into a very large number.
  int setResultColumnWidth(int displayed, int width) override {
    CQueryFrame* f = BrowserFrame();
    if (f == nullptr || f->CurrentReport() == nullptr) return 0;
    f->CurrentReport()->SetColumnPixelWidth(static_cast<DWORD>(displayed), width);
    return 1;
  }
  // Gives the size of the output grid's client area in pixels, or 0 by 0 without a view. For
  // example, a rectangle from 0,0 to 640,480 gives 640 by 480.
  SIZE resultGridExtent() override {
    CQueryFrame* f = BrowserFrame();
    if (f == nullptr || f->OutputView() == nullptr) return SIZE{0, 0};
    RECT r{};
    f->OutputView()->Grid().GetClientRect(&r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  KWQUERYPARAMPROC queryParameterCallback() override { return &QueryParameterCallback; }
};
}  // namespace

namespace {
// The results' frame calls go to the browser frame while one is open.
class FrameOfResults final : public report::ResultFrameHost {
 public:
  void forgetReport(report::CReport* r) override {
    CQueryFrame* f = BrowserFrame();
    if (f == nullptr) return;
    // Only the deletion of the result on show concerns the frame; for any other result its current
    // pointer stays as it is.
    if (f->CurrentReport() == r) f->OnCurrentReportDeleted();
  }
  void refreshHistory() override {
    if (CQueryFrame* f = BrowserFrame()) f->RefreshHistory();
  }
  bool isCurrentReport(const report::CReport* r) override {
    CQueryFrame* f = BrowserFrame();
    // The test of r matters: without it, a null r would count as current whenever the frame shows
    // no result.
    return f != nullptr && r != nullptr && f->CurrentReport() == r;
  }
  frame::CQueryOutputList* outputList() override {
    CQueryFrame* f = BrowserFrame();
    frame::CQueryOutputView* view = f != nullptr ? f->OutputView() : nullptr;
    // The grid is a part of the view, so the pointer is good only as long as the view itself.
    return view != nullptr ? &view->Grid() : nullptr;
  }
  frame::CQueryOutputView* outputView() override {
    CQueryFrame* f = BrowserFrame();
    return f != nullptr ? f->OutputView() : nullptr;
  }
};
}  // namespace

namespace {
// The folder tree's frame calls go to the browser frame while one is open.
class FrameOfFolders final : public FolderFrameHost {
 public:
  int executeReport(CBrowseNode* node) override {
    CQueryFrame* f = BrowserFrame();
    return f != nullptr && f->ExecuteReport(node) ? 1 : 0;
  }
  void setQueryParameters(HRTM table) override {
    if (CQueryFrame* f = BrowserFrame()) {
      f->SetPendingParameters(table);
      // The list is replaced, not extended, and takes the handle the frame now holds. If it held
      // two tables before, it holds just this one afterwards. Without a frame it is left
      // untouched.
      CallbackState().tables = {f->PendingParameters()};
    }
  }
  void clearQueryParameters() override {
    if (CQueryFrame* f = BrowserFrame()) f->ClearPendingParameters();
    // Cleared even with no frame, so the call-back cannot go on using tables from an earlier run.
    CallbackState().tables.clear();
  }
  // Qt keeps override cursors on a stack, so each true needs its own false. Two calls with true
  // and one with false leave the wait cursor showing.
  void setBusy(bool busy) override {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  }
  KWQUERYPARAMPROC queryCallback() override { return &QueryParameterCallback; }
  void showReport(report::CReport* r) override {
    if (CQueryFrame* f = BrowserFrame()) f->ShowReport(r);
  }
  void updateResultTitle() override {
    if (CQueryFrame* f = BrowserFrame()) f->UpdateResultTitle();
  }
  // The path is resolved to a node first, because the combo selects by node. The pointer starts as
  // null so that it has a defined value if the lookup sets nothing.
  void selectRunPath(const std::string& path) override {
    CQueryFrame* f = BrowserFrame();
    if (f == nullptr) return;
    CBrowseNode* node = nullptr;
    CBrowseNode::FindByPath(path, node);
    f->ResultCombo().SelectNode(node);
  }
  // With a frame the combo handles the removal; without one the browser-wide history is changed
  // directly, so the path is dropped either way. addRecentPath follows the same pattern.
  void removeRunPath(const std::string& path) override {
    if (CQueryFrame* f = BrowserFrame())
      f->ResultCombo().RemovePath(path);
    else
      BrowserResultHistory().RemovePath(path);
  }
  void addRecentPath(const std::string& path) override {
    if (CQueryFrame* f = BrowserFrame())
      f->ResultCombo().AddPath(path);
    else
      BrowserResultHistory().AddPath(path);
  }
  void showDescription(CBrowseNode* node) override {
    CQueryFrame* f = BrowserFrame();
    if (f != nullptr && f->FolderPane() != nullptr && f->FolderPane()->DescriptionView() != nullptr)
      f->FolderPane()->DescriptionView()->ShowNode(node);
  }
  // The node is ignored: the rows of the whole tree are synchronised, whichever node changed.
  void refreshFolderPane(CBrowseNode*) override {
    CQueryFrame* f = BrowserFrame();
    if (f != nullptr && f->FolderPane() != nullptr && f->FolderPane()->FolderView() != nullptr)
      f->FolderPane()->FolderView()->Tree().SyncRows();
  }
  // Returns a copy of the list, so the caller may change the selection while walking it. The nodes
  // themselves are not copied.
  std::vector<CBrowseNode*> selectedNodes() override { return Rows().selected; }
  void beep() override { QApplication::beep(); }
  HWND frameWindow() override {
    CQueryFrame* f = BrowserFrame();
    return f != nullptr ? f->m_hWnd : nullptr;
  }
  bool fileMenuHasItem(CommandId id) override {
    CQueryFrame* f = BrowserFrame();
    return f != nullptr && f->FindMenuItem(NumberOf(id)) != nullptr;
  }
  void insertFileItem(CommandId command, const std::string& text) override {
    const UINT id = NumberOf(command);
    CQueryFrame* f = BrowserFrame();
    if (f == nullptr || f->MenuBar() == nullptr || f->MenuBar()->actions().isEmpty()) return;
    // The file menu is found by position, as the first entry of the menu bar, not by its title.
    QMenu* file = f->MenuBar()->actions().first()->menu();
    if (file == nullptr) return;
    auto* action = new QAction(QString::fromStdString(pm::cp1252::ToUtf8(text)), file);
    action->setData(id);
    // The handler keeps the window handle and the number by value. A click is sent as WM_COMMAND,
    // so it takes the same route as the frame's other commands.
    HWND window = f->m_hWnd;
    QObject::connect(action, &QAction::triggered, action,
                     [window, id] { ::SendMessage(window, WM_COMMAND, id, 0); });
    // Each new item goes to the top, so inserting A and then B shows B above A. A null position
    // makes Qt append, which covers an empty menu.
    file->insertAction(file->actions().isEmpty() ? nullptr : file->actions().first(), action);
  }
  // Titles come in bar order, converted from Qt's text to code page 1252. Qt's text keeps the
  // mnemonic sign, so a title can read "&File".
  std::vector<std::string> menuBarTitles() override {
    std::vector<std::string> titles;
    CQueryFrame* f = BrowserFrame();
    if (f == nullptr || f->MenuBar() == nullptr) return titles;
    for (QAction* a : f->MenuBar()->actions())
      titles.push_back(pm::cp1252::FromUtf8(a->text().toStdString()));
    return titles;
  }
  void insertMenuPopup(const std::string& title,
                       const std::vector<std::pair<CommandId, std::string>>& items) override {
    CQueryFrame* f = BrowserFrame();
    if (f == nullptr || f->MenuBar() == nullptr) return;
    QMenuBar* bar = f->MenuBar();
    auto* menu = new QMenu(QString::fromStdString(pm::cp1252::ToUtf8(title)), bar);
    HWND window = f->m_hWnd;
    for (const auto& [id, text] : items) {
      // An entry with kNoCommand stands for a separator; its text is not used.
      if (id == kNoCommand) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QString::fromStdString(pm::cp1252::ToUtf8(text)));
      // The number is copied into a local for the handler, since id refers to an element of the
      // caller's list, which may be gone when the item is clicked.
      const UINT command = NumberOf(id);
      action->setData(command);
      QObject::connect(action, &QAction::triggered, action,
                       [window, command] { ::SendMessage(window, WM_COMMAND, command, 0); });
    }
    // Hovering turns the number stored in the action back into a command id and records it as
    // highlighted. Hiding the menu resets it, so no stale command stays highlighted.
    QObject::connect(menu, &QMenu::hovered, menu, [f](QAction* a) {
      f->SetHighlightedCommand(CommandIdOfNumber(a->data().toUInt()));
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu,
                     [f] { f->SetHighlightedCommand(kNoCommand); });
    // The new menu goes before the last one: with File, View and Help it lands between View and
    // Help. On an empty bar the null position appends it.
    QAction* last = bar->actions().isEmpty() ? nullptr : bar->actions().last();
    bar->insertMenu(last, menu);
  }
  // True only when there is a current result with a row set and that set yields its focus row;
  // otherwise row is not to be relied on.
  bool currentRow(report::CReportRow& row) override {
    CQueryFrame* f = BrowserFrame();
    if (f == nullptr || f->CurrentReport() == nullptr) return false;
    return f->CurrentReport()->RowSet() != nullptr &&
           f->CurrentReport()->RowSet()->GetFocusRow(row);
  }
};
}  // namespace

namespace {
// The parameter call-back's windows: the frame's message pump, the running
// query's progress window and the parameter dialog.
class FrameCallbackWindows final : public QueryCallbackHost {
 public:
  void pump() override {
    // Messages are handled first, because a click on cancel in the progress window arrives through
    // them. Asking for the cancel beforehand would notice that click only at the next pump.
    pm::platform::ui::PumpWaitingMessages();
    if (CQueryFrame* f = BrowserFrame()) f->TakeRunCancel();
  }
  void showCount(long rows) override {
    if (CExecuteDlg* running = RunningDialog()) running->ShowRowCount(rows);
  }
  void markCancelled() override {
    if (CExecuteDlg* running = RunningDialog()) running->MarkCancelled();
  }
  // False tells the caller that no title was changed, because the caption was null or no query is
  // running.
  bool rename(const char* caption) override {
    CExecuteDlg* running = RunningDialog();
    if (caption == nullptr || running == nullptr) return false;
    running->SetWindowText(caption);
    return true;
  }
  // Asks the user for one parameter in a modal dialog. The value is written only after OK; on
  // cancel it keeps what the caller had in it.
  bool prompt(const std::string& name, std::string& value) override {
    CQueryFrame* f = BrowserFrame();
    CQueryParameterDlg dialog(f);
    dialog.SetParameter(name.c_str(), Browser().session.session);
    if (dialog.DoModal() != IDOK) return false;
    value = dialog.Value();
    return true;
  }

 private:
  // Looked up afresh on each call rather than kept, since the progress window comes and goes with
  // the runs.
  static CExecuteDlg* RunningDialog() {
    CQueryFrame* f = BrowserFrame();
    return f != nullptr ? f->ExecuteDialog() : nullptr;
  }
};
}  // namespace

// Must run before the other parts call into the frame. The hosts are static because only their
// addresses are handed over, and these must stay valid after this function returns. They hold no
// frame pointer, so they can be installed before a frame exists and serve each later one.
void InstallQueryFrame() {
  static QueryFrameHost frameHost;
  SetBrowserFrameHost(&frameHost);

  static FrameCallbackWindows callbackWindows;
  SetQueryCallbackHost(&callbackWindows);

  static FrameOfFolders folders;
  SetFolderFrameHost(&folders);

  static FrameOfResults results;
  report::SetResultFrameHost(&results);

  static FrameHelpForPrinting printHelp;
  print::SetPrintFrameHost(&printHelp);
}

}  // namespace pm::reportnav::queryframe
