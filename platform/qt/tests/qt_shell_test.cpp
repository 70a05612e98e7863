// What an application shell asks of the layer beyond windows and commands:
// help requests from F1, help commands and dialogs' Help buttons; the
// recent-file list in the profile and the File menu; files dropped on the
// main window; message filter hooks of modal dialogs; resizable dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidgetAction>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_doc.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_menu.h"

using namespace pm::platform;
using namespace pm::platform::ui;

namespace {

// These ids must match the resources in the modules the tests look up, "qtapp_test" and
// "qtdialog_test". The frame and dialog ids also go into the help contexts checked below.
constexpr UINT IDR_SHELL = 130;
constexpr UINT IDR_SKETCH = 110;
constexpr UINT IDD_SETTINGS = 300;
constexpr UINT ID_FILE_NEW_TEST = 200;

// One list for all documents, since the template makes them where a test can't reach them. It
// lives as long as the process, so SetUp empties it.
std::vector<std::string>& Opened() {
  static std::vector<std::string> opened;
  return opened;
}

// A document that opens any path except those naming "missing".
class Doc : public CDocument {
 public:
  BOOL OnOpenDocument(LPCSTR path) override {
    // Refuses before recording, so Opened() holds just the paths that got past this check.
    if (std::string(path).find("missing") != std::string::npos) return FALSE;
    Opened().push_back(path);
    return CDocument::OnOpenDocument(path);
  }
};
class View : public CView {
 public:
  void OnDraw(HDC) override {}
};
class Child : public CMDIChildWnd {};
// Hears the combo button's selections and the toolbar's notices.
class Frame : public CMDIFrameWnd {
 public:
  std::vector<WPARAM> notices;
  int selections = 0;
  const MessageMap* GetMessageMap() const override {
    // Built once for the class and linked to the base class's map, so that a message without an
    // entry here is still looked up there. The other maps in these tests work the same way.
    static const MessageMap map{CMDIFrameWnd::GetMessageMap(),
                                {OnControlEntry(25750, CBN_SELCHANGE, &Frame::OnZoomChosen)}};
    return &map;
  }
  void OnZoomChosen() { ++selections; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // A registered message gets its number at run time, so it is compared here and can't be a case
    // label. Returning 0 ends it at this frame.
    if (message == ::RegisterWindowMessage("WM_SECTOOLBARWNDNOTIFY")) {
      notices.push_back(wParam);
      return 0;
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
  }
};

class ShellApp : public CWinApp {
 public:
  ShellApp() : CWinApp("Shell Test") {}
  const MessageMap* GetMessageMap() const override {
    // The handlers are the base class's own; help commands reach them only through these entries.
    static const MessageMap map{CWinApp::GetMessageMap(),
                                {OnCommandEntry(ID_HELP, &CWinApp::OnHelp),
                                 OnCommandEntry(ID_HELP_FINDER, &CWinApp::OnHelpFinder)}};
    return &map;
  }
};

// Builds a running shell for each test: application, scripted help service, one document template
// and a visible main frame. Members go in reverse order of declaration: the frame first, then the
// help service and the application, and the resources last.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Opened().clear();
    ASSERT_NE(FindModule("qtapp_test"), nullptr);
    ASSERT_TRUE(app_.InitApplication());
    // Put in only after InitApplication, so the scripted service lies on top of the application's
    // own and receives the help calls.
    scripted_.emplace();
    // The first star opens the optional, the second the scoped service. The pointer is borrowed
    // and holds as long as scripted_ does.
    help_ = &**scripted_;
    app_.SetRegistryKey("Shell Makers");
    app_.m_pszHelpFilePath = "SHELL.HLP";
    // Opening a path needs a registered template; its three factories supply the document, child
    // frame and view for each file opened.
    app_.AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        IDR_SKETCH, [] { return std::make_unique<Doc>(); },
        [] { return std::make_unique<Child>(); }, [] { return std::make_unique<View>(); }));
    ASSERT_TRUE(frame_.LoadFrame(IDR_SHELL));
    app_.m_pMainWnd = &frame_;
    // Large enough for the drop point (20, 20) used below to lie inside.
    frame_.GetWidget()->resize(400, 300);
    frame_.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // Cleared first, so the application doesn't point to a frame that is being destroyed.
    app_.m_pMainWnd = nullptr;
    frame_.DestroyWindow();
    ResetWindowState();
  }
  // The File menu is the first entry of the bar, and it belongs to the bar, so callers must not
  // delete it.
  QMenu* FileMenu() {
    auto* bar = static_cast<QMainWindow*>(frame_.GetWidget())->menuBar();
    return bar->actions().at(0)->menu();
  }
  // Gives the texts a user would see when the menu opens. Disabled items are included; hidden ones
  // and separators are not.
  QStringList ShownTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) {
      if (a->isVisible() && !a->isSeparator()) texts << a->text();
    }
    return texts;
  }

  ScopedResourceHandle resources_{FindModule("qtapp_test")};
  ShellApp app_;
  // After the application's own services are in place.
  std::optional<ScopedService<ScriptedHelp>> scripted_;
  ScriptedHelp* help_ = nullptr;
  Frame frame_;
};

TEST_F(ShellTest, HelpCommandsAndF1ReachTheHelpServiceWithTheirContexts) {
  // SendMessage returns after the command is handled, so the call is already recorded. The command
  // is sent to the frame, while the application's map holds the entry for it.
  frame_.SendMessage(WM_COMMAND, ID_HELP_FINDER);
  ASSERT_EQ(help_->Calls().size(), 1u);
  EXPECT_EQ(help_->Calls()[0].command, HELP_FINDER);
  EXPECT_EQ(help_->Calls()[0].file, "SHELL.HLP");
  EXPECT_EQ(help_->Calls()[0].window, frame_.m_hWnd);

  // F1 with the focus in the frame: the frame's resource context.
  ::SetFocus(frame_.m_hWnd);
  frame_.SendMessage(WM_COMMAND, ID_HELP);
  ASSERT_EQ(help_->Calls().size(), 2u);
  EXPECT_EQ(help_->Calls()[1].command, HELP_CONTEXT);
  // The context is built from the resource id the frame was loaded with: the base plus 130.
  EXPECT_EQ(help_->Calls()[1].data, HID_BASE_RESOURCE + IDR_SHELL);
}

TEST_F(ShellTest, DialogHelpButtonAsksForTheTemplatesContextOrItsHelpId) {
  // The dialog templates live in another module than the frame's resources; this makes that module
  // the current one until the test ends.
  ScopedResourceHandle dialogs{FindModule("qtdialog_test")};
  CDialog dialog(IDD_SETTINGS);
  ASSERT_TRUE(dialog.Create(IDD_SETTINGS));
  auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(IDHELP));
  ASSERT_NE(button, nullptr);
  button->Click();
  ASSERT_EQ(help_->Calls().size(), 1u);
  EXPECT_EQ(help_->Calls()[0].data, HID_BASE_RESOURCE + IDD_SETTINGS);
  // Read at each click, not fixed when the dialog is made: the first click asked for the base plus
  // 300, the next asks for the base plus 455.
  dialog.m_nIDHelp = 455;
  button->Click();
  ASSERT_EQ(help_->Calls().size(), 2u);
  EXPECT_EQ(help_->Calls()[1].data, HID_BASE_RESOURCE + 455);
  EXPECT_TRUE(IsWindow(dialog.m_hWnd));  // help leaves the dialog running
  dialog.DestroyWindow();
}

TEST_F(ShellTest, RecentFilesComeFromTheProfileShowInTheMenuAndGoBackAtExit) {
  // The entries must be in the profile before LoadStdProfileSettings reads them. The 3 passed
  // there is also the most the list will hold.
  app_.WriteProfileString("Recent File List", "File1", "/models/b.mdl");
  app_.WriteProfileString("Recent File List", "File2", "/models/missing.mdl");
  app_.WriteProfileString("Recent File List", "File3", "/models/a & c.mdl");
  app_.LoadStdProfileSettings(3);
  ASSERT_NE(app_.m_pRecentFileList, nullptr);
  EXPECT_EQ(app_.m_pRecentFileList->GetCount(), 3);

  QMenu* file = FileMenu();
  // The menu brings its items up to date when it is about to show, so emitting the signal is
  // enough and no menu has to open.
  emit file->aboutToShow();
  // The & in front of the number marks the access key, while an & in a path is doubled so that it
  // shows as a plain character.
  EXPECT_EQ(ShownTexts(file), (QStringList{"&New", "&1 /models/b.mdl", "&2 /models/missing.mdl",
                                           "&3 /models/a && c.mdl", "E&xit"}));

  // Choosing entry 3 opens it and puts it at the top.
  for (QAction* a : file->actions()) {
    if (a->text().startsWith("&3")) a->trigger();
  }
  // The path must arrive with its single &, as the profile had it, not with the doubled one from
  // the menu text.
  ASSERT_EQ(Opened(), (std::vector<std::string>{"/models/a & c.mdl"}));
  EXPECT_EQ((*app_.m_pRecentFileList)[0], "/models/a & c.mdl");
  EXPECT_EQ((*app_.m_pRecentFileList)[1], "/models/b.mdl");

  // An entry that does not open leaves the list.
  frame_.SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1 + 2);
  // The list was "a & c", "b", "missing", so the third command names the missing file. Its
  // document refuses to open and the entry goes, leaving two.
  EXPECT_EQ(app_.m_pRecentFileList->GetCount(), 2);

  // A fourth file pushes the oldest out of a list of three.
  app_.AddToRecentFileList("/models/d.mdl");
  app_.AddToRecentFileList("/models/e.mdl");
  // From "a & c", "b": adding d gives d, "a & c", b; adding e gives e, d, "a & c", and b falls off
  // the end.
  EXPECT_EQ(app_.m_pRecentFileList->GetCount(), 3);
  EXPECT_EQ((*app_.m_pRecentFileList)[2], "/models/a & c.mdl");

  emit file->aboutToShow();  // shown again: the old entries went
  // New, three files and Exit. Items left over from the first showing would raise the count.
  EXPECT_EQ(ShownTexts(file).size(), 5);

  // ExitInstance writes the list back in its present order, newest as File1, over the entries the
  // test began with.
  app_.ExitInstance();
  EXPECT_EQ(app_.GetProfileString("Recent File List", "File1"), "/models/e.mdl");
  EXPECT_EQ(app_.GetProfileString("Recent File List", "File3"), "/models/a & c.mdl");

  // No entries: the item itself shows, disabled.
  while (app_.m_pRecentFileList->GetCount() > 0) app_.m_pRecentFileList->Remove(0);
  emit file->aboutToShow();
  QAction* placeholder = nullptr;
  for (QAction* a : file->actions()) {
    // Each action carries its command id as data, so the item can be found whatever text it shows.
    if (a->data().toUInt() == ID_FILE_MRU_FILE1) placeholder = a;
  }
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->isVisible());
  EXPECT_FALSE(placeholder->isEnabled());
}

// Offscreen there is no drag in progress, so the toolkit delivers no drop
// events: the test asks whether a drag would be taken, and drops as the
// toolkit's drop does.
bool TakesDrag(QWidget* w) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/models/one.mdl")});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  return enter.isAccepted();
}

TEST_F(ShellTest, FilesDroppedOnTheMainWindowOpenAsDocumentsOnlyWhenAccepted) {
  const std::vector<std::string> files{"/models/one.mdl", "/models/two.mdl"};
  // Creates the recent list that the last check reads; with room for four, both files fit.
  app_.LoadStdProfileSettings(4);
  // Until the window asks for files it turns down the drag as well as the drop, and no document
  // opens.
  EXPECT_FALSE(TakesDrag(frame_.GetWidget()));
  EXPECT_FALSE(DropFiles(frame_.m_hWnd, files, POINT{20, 20}));
  EXPECT_TRUE(Opened().empty());
  frame_.DragAcceptFiles();
  EXPECT_TRUE(TakesDrag(frame_.GetWidget()));
  EXPECT_TRUE(DropFiles(frame_.m_hWnd, files, POINT{20, 20}));
  // The files open in the order they were dropped, which leaves the last one at the top of the
  // recent list.
  EXPECT_EQ(Opened(), files);
  ASSERT_NE(app_.m_pRecentFileList, nullptr);
  EXPECT_EQ((*app_.m_pRecentFileList)[0], "/models/two.mdl");  // opened documents are recent
}

// A window that reads its dropped files itself.
class DropTarget : public CWnd {
 public:
  std::vector<std::string> files;
  POINT at{};
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CWnd::GetMessageMap(),
                                {OnMessageEntry(WM_DROPFILES, &DropTarget::OnDrop)}};
    return &map;
  }
  LRESULT OnDrop(WPARAM w, LPARAM) {
    auto drop = reinterpret_cast<HDROP>(w);
    // The index 0xFFFFFFFF asks for the number of files instead of one file's name; no buffer is
    // needed for that.
    const UINT n = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < n; ++i) {
      // Six bytes hold five characters and the closing zero, so "/tmp/long-name.txt" comes back as
      // "/tmp/".
      char small[6];
      DragQueryFile(drop, i, small, sizeof small);  // cut to the buffer
      files.push_back(small);
    }
    // The point has to be read before DragFinish, which ends the handle.
    DragQueryPoint(drop, &at);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 0u);  // gone after DragFinish
    return 0;
  }
};

TEST_F(ShellTest, DropHandleGivesCountNamesAndPointUntilFinished) {
  DropTarget target;
  auto* w = new QWidget();
  w->resize(100, 100);
  ASSERT_TRUE(target.Attach(w));
  target.DragAcceptFiles();
  ASSERT_TRUE(DropFiles(target.m_hWnd, {"/tmp/long-name.txt"}, POINT{30, 40}));
  EXPECT_EQ(target.files, (std::vector<std::string>{"/tmp/"}));  // cut to the buffer
  EXPECT_EQ(target.at.x, 30);
  EXPECT_EQ(target.at.y, 40);
  EXPECT_EQ(DragQueryFile(nullptr, 0xFFFFFFFFu, nullptr, 0), 0u);
  target.DestroyWindow();
}

// A hook is a plain function and can't capture a test's variables, so its counts are globals. A
// test that compares them sets them back to zero first.
int g_hookCalls = 0;
int g_hookTakes = 0;
HHOOK g_hook = nullptr;
WPARAM g_lastKey = 0;
// Counts the key presses a modal dialog passes to it. TRUE for F1 takes the key; whatever it
// doesn't take goes on to the next hook.
LRESULT CALLBACK_F1Hook(int code, WPARAM w, LPARAM l) {
  auto* msg = reinterpret_cast<MSG*>(l);
  if (code == MSGF_DIALOGBOX && msg->message == WM_KEYDOWN) {
    ++g_hookCalls;
    g_lastKey = msg->wParam;
    if (msg->wParam == 0x70) {  // F1
      ++g_hookTakes;
      return TRUE;
    }
  }
  return CallNextHookEx(g_hook, code, w, l);
}

TEST_F(ShellTest, KeysOfAModalDialogPassTheMessageFilterHookFirst) {
  ScopedResourceHandle dialogs{FindModule("qtdialog_test")};
  g_hookCalls = g_hookTakes = 0;
  g_hook = SetWindowsHookEx(WH_MSGFILTER, &CALLBACK_F1Hook, nullptr, 0);
  ASSERT_NE(g_hook, nullptr);
  EXPECT_EQ(SetWindowsHookEx(3, &CALLBACK_F1Hook, nullptr, 0), nullptr);  // no other kind
  CDialog dialog(IDD_SETTINGS);
  // The driver plays the user while DoModal runs. The driver it replaces is kept and put back
  // afterwards, so later tests are not affected.
  auto previous = SetDialogDriver([&](QDialog& d) {
    // Keys go where the focus is, or to the dialog itself when no control has it.
    QWidget* focus = d.focusWidget() ? d.focusWidget() : &d;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(focus, &f1);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(focus, &a);
  });
  dialog.DoModal();
  SetDialogDriver(previous);
  // F1 is heard and taken, A is heard and passed on: one taken, two heard, and the last key is
  // 0x41, the code of A.
  EXPECT_EQ(g_hookTakes, 1);
  EXPECT_EQ(g_hookCalls, 2);
  EXPECT_EQ(g_lastKey, 0x41u);
  EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
  // The first call ended the hook, so its handle is no longer known.
  EXPECT_FALSE(UnhookWindowsHookEx(g_hook));

  // Outside a modal dialog the hooks hear nothing.
  g_hook = SetWindowsHookEx(WH_MSGFILTER, &CALLBACK_F1Hook, nullptr, 0);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(frame_.GetWidget(), &f1);
  // Still the two calls from the dialog: the F1 sent to the frame added none.
  EXPECT_EQ(g_hookCalls, 2);
  UnhookWindowsHookEx(g_hook);
}

// Ends the dialog on Cancel and on nothing else. TRUE for WM_INITDIALOG leaves setting the focus
// to the dialog manager; FALSE marks a message as not handled.
INT_PTR CALLBACK PlainProc(HWND dlg, UINT msg, WPARAM w, LPARAM) {
  if (msg == WM_COMMAND && LOWORD(w) == IDCANCEL) {
    EndDialog(dlg, IDCANCEL);
    return TRUE;
  }
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(ShellTest, F1InADialogOfADialogProcedureReachesTheMessageFilterHook) {
  ScopedResourceHandle dialogs{FindModule("qtdialog_test")};
  g_hookCalls = g_hookTakes = 0;
  g_hook = SetWindowsHookEx(WH_MSGFILTER, &CALLBACK_F1Hook, nullptr, 0);
  auto previous = SetDialogDriver([&](QDialog& d) {
    QWidget* focus = d.focusWidget() ? d.focusWidget() : &d;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(focus, &f1);
    // DialogBox returns only when the dialog ends, so the driver must close it. The result is
    // IDCANCEL, the value PlainProc hands to EndDialog.
    d.reject();  // Escape
  });
  EXPECT_EQ(DialogBox(nullptr, MAKEINTRESOURCE(IDD_SETTINGS), frame_.m_hWnd, &PlainProc), IDCANCEL);
  SetDialogDriver(previous);
  EXPECT_EQ(g_hookTakes, 1);
  EXPECT_TRUE(UnhookWindowsHookEx(g_hook));
}

// A dialog that sets its smallest size.
class Sizable : public CDialog {
 public:
  Sizable() : CDialog(IDD_SETTINGS) {}
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CDialog::GetMessageMap(),
                                {OnMessageEntry(WM_GETMINMAXINFO, &Sizable::OnMinMax)}};
    return &map;
  }
  // The message carries a pointer to limits already filled in; only the smallest size is changed
  // and the others stay as they came.
  LRESULT OnMinMax(WPARAM, LPARAM l) {
    auto* info = reinterpret_cast<MINMAXINFO*>(l);
    info->ptMinTrackSize = POINT{250, 180};
    return 0;
  }
};

TEST_F(ShellTest, ThickFrameMakesADialogResizableWithItsSmallestSize) {
  ScopedResourceHandle dialogs{FindModule("qtdialog_test")};
  Sizable dialog;
  ASSERT_TRUE(dialog.Create(IDD_SETTINGS));
  QWidget* w = dialog.GetWidget();
  const QSize start = w->size();
  EXPECT_EQ(w->minimumSize(), w->maximumSize());  // the template's fixed size
  // The program may still resize it.
  dialog.MoveWindow(0, 0, start.width() + 20, start.height() + 10);
  EXPECT_EQ(w->size(), QSize(start.width() + 20, start.height() + 10));

  // The first argument names the styles to remove, the second those to add. Adding the thick frame
  // lifts the fixed size and brings in the minimum set by OnMinMax.
  EXPECT_TRUE(dialog.ModifyStyle(0, WS_THICKFRAME));
  EXPECT_TRUE(dialog.GetStyle() & WS_THICKFRAME);
  EXPECT_TRUE(static_cast<QDialog*>(w)->isSizeGripEnabled());
  EXPECT_EQ(w->minimumSize(), QSize(250, 180));
  // Stands for "no real upper limit" without tying the test to Qt's exact maximum.
  EXPECT_GT(w->maximumSize().width(), 10000);
  w->resize(100, 100);
  // The request for 100 by 100 is raised to the minimum in both directions.
  EXPECT_EQ(w->size(), QSize(250, 180));

  EXPECT_TRUE(dialog.ModifyStyle(WS_THICKFRAME, 0));
  // Without the thick frame the size is fixed again, so a change of style works both ways.
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  dialog.DestroyWindow();
}

TEST_F(ShellTest, ComboButtonTakesItsButtonsPlaceAndTellsTheFrame) {
  CToolBar bar;
  ASSERT_TRUE(bar.Create(&frame_, 59408));
  // Only announces that command 25753 will be a combo box with control id 25750, 150 wide. It
  // comes before SetButtons, which builds the buttons and puts the combo in that place.
  bar.SetComboButton(25753, 25750, 0x0002 /* CBS_DROPDOWN */, 150);
  const UINT ids[] = {ID_FILE_NEW_TEST, ID_SEPARATOR, 25753, ID_SEPARATOR, ID_FILE_NEW_TEST + 1};
  ASSERT_TRUE(bar.SetButtons(ids, 5));
  EXPECT_EQ(bar.GetCount(), 5);
  // Separators take an index too: new, separator, combo makes the combo number 2, and all five
  // entries count.
  EXPECT_EQ(bar.CommandToIndex(25753), 2);
  CComboBox* combo = bar.GetComboButton(25753);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetDlgCtrlID(), 25750);
  EXPECT_EQ(combo->GetWidget()->width(), 150);
  ASSERT_EQ(frame_.notices.size(), 1u);
  // The low word is the combo's control id, not the button's command, and the high word is the
  // kind of notice.
  EXPECT_EQ(frame_.notices[0], MAKEWPARAM(25750, 0x101));  // made

  for (const char* z : {"200%", "100%"}) combo->AddString(z);
  combo->Choose(1);
  // Filling the list counts as no selection; the single one comes from Choose and arrives through
  // the frame's CBN_SELCHANGE entry.
  EXPECT_EQ(frame_.selections, 1);
  combo->SetWindowText("120");  // typing alone chooses nothing
  EXPECT_EQ(frame_.selections, 1);
  QLineEdit* edit = static_cast<QComboBox*>(combo->GetWidget())->lineEdit();
  ASSERT_NE(edit, nullptr);
  // Stands for pressing Enter in the edit, which is what confirms typed text to the frame.
  emit edit->returnPressed();
  ASSERT_EQ(frame_.notices.size(), 2u);
  EXPECT_EQ(frame_.notices[1], MAKEWPARAM(25750, 0x201));  // confirmed

  EXPECT_TRUE(bar.HideButton(ID_FILE_NEW_TEST + 1));
  EXPECT_TRUE(bar.IsButtonHidden(ID_FILE_NEW_TEST + 1));
  // An id that is not on the bar is refused. In the next call FALSE means "show again".
  EXPECT_FALSE(bar.HideButton(4242));
  bar.HideButton(ID_FILE_NEW_TEST + 1, FALSE);
  EXPECT_FALSE(bar.IsButtonHidden(ID_FILE_NEW_TEST + 1));
}

TEST_F(ShellTest, MenusBuiltAndChangedByHandleKeepTheirItemsAndStates) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_SHELL));
  EXPECT_FALSE(menu.LoadMenu(IDR_SHELL));  // has one already
  EXPECT_EQ(menu.GetMenuItemCount(), 2);
  // A sub-menu has no command id and answers kMenuItemMissing, unlike a separator, whose id is 0.
  EXPECT_EQ(menu.GetMenuItemID(0), kMenuItemMissing);  // a sub-menu
  CMenu* file = menu.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  // Handle and object lead to each other: the same CMenu comes back each time, so tests may
  // compare menus by address.
  EXPECT_EQ(CMenu::FromHandle(file->m_hMenu), file);
  EXPECT_EQ(file->GetMenuItemCount(), 5);
  EXPECT_EQ(file->GetMenuItemID(1), 0u);  // separator
  EXPECT_EQ(file->GetMenuItemID(2), ID_FILE_MRU_FILE1);
  std::string text;
  // The result is the length of the text, & included: "E&xit" has five characters.
  EXPECT_EQ(menu.GetMenuString(0xE141, text, MF_BYCOMMAND), 5);  // found in the sub-menu
  EXPECT_EQ(text, "E&xit");

  // Checking and enabling return the state from before the change, hence MF_UNCHECKED here
  // although the item is checked afterwards.
  EXPECT_EQ(menu.CheckMenuItem(ID_FILE_NEW_TEST, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(menu.GetMenuState(ID_FILE_NEW_TEST, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(menu.EnableMenuItem(0xE141, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(menu.CheckMenuItem(4242, MF_BYCOMMAND), kMenuItemMissing);

  // Items made, put before others, changed and deleted.
  ASSERT_TRUE(file->AppendMenu(MF_STRING, 25936, "Place Holder"));
  ASSERT_TRUE(file->InsertMenu(0, MF_BYPOSITION | MF_STRING, 210, "&Open"));
  EXPECT_EQ(file->GetMenuItemID(0), 210u);
  ASSERT_TRUE(file->ModifyMenu(25936, MF_BYCOMMAND | MF_STRING, 25937, "Other"));
  // ModifyMenu swaps the id and the text in place, so the item is still the last one under its new
  // id.
  EXPECT_EQ(file->GetMenuItemID(file->GetMenuItemCount() - 1), 25937u);
  ASSERT_TRUE(file->DeleteMenu(25937, MF_BYCOMMAND));
  EXPECT_FALSE(file->DeleteMenu(25937, MF_BYCOMMAND));
  // Five at first, one appended and one inserted make seven; deleting one leaves six. The refused
  // second delete changes nothing.
  EXPECT_EQ(file->GetMenuItemCount(), 6);

  // A pop-up made apart becomes a sub-menu and goes with its menu.
  {
    CMenu recent;
    ASSERT_TRUE(recent.CreatePopupMenu());
    recent.AppendMenu(MF_STRING, 25781, "report.rpt");
    // With MF_POPUP the id argument carries the sub-menu's handle instead of a command.
    ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(recent.m_hMenu), "&Reports"));
  }  // the CMenu object goes, the sub-menu stays with its menu
  ASSERT_EQ(menu.GetMenuItemCount(), 3);
  ASSERT_NE(menu.GetSubMenu(2), nullptr);
  EXPECT_EQ(menu.GetSubMenu(2)->GetMenuItemID(0), 25781u);
}

// The frame's update handler for the context menu's items.
class MenuFrame : public Frame {
 public:
  std::vector<UINT> commands;
  const MessageMap* GetMessageMap() const override {
    // The range runs from 200 to 57670 (0xE146), so it handles New and also Exit, 57665 (0xE141).
    // Exit can't be chosen only because its update handler disables it.
    static const MessageMap map{Frame::GetMessageMap(),
                                {OnCommandRangeEntry(200, 0xE146, &MenuFrame::OnAny),
                                 OnUpdateEntry(0xE141, &MenuFrame::OnUpdateExit)}};
    return &map;
  }
  void OnAny(UINT id) { commands.push_back(id); }
  void OnUpdateExit(CCmdUI* ui) { ui->Enable(FALSE); }
};

// A dialog's own menu (a field menu of its button) keeps the states it was
// built with inside a frame: the frame's update greyed every item it has no
// handler for, so none could be chosen.
TEST(PopupMenu, ADialogsMenuInAFrameKeepsItsItemsEnabled) {
  ScopedResourceHandle resources{FindModule("qtapp_test")};
  ShellApp app;
  ASSERT_TRUE(app.InitApplication());
  MenuFrame frame;
  ASSERT_TRUE(frame.LoadFrame(IDR_SHELL));
  ScopedResourceHandle dialogs{FindModule("qtdialog_test")};
  CDialog dialog(IDD_SETTINGS);
  // The frame is the dialog's parent, so there is a way from the dialog's menu up to the frame's
  // update handlers.
  ASSERT_TRUE(dialog.Create(IDD_SETTINGS, &frame));
  CMenu fields;
  ASSERT_TRUE(fields.CreatePopupMenu());
  // Both ids, 60000 and 60001, lie above the 57670 where the frame's command range ends, so the
  // frame has no handler for either.
  ASSERT_TRUE(fields.AppendMenu(MF_STRING, 60000, "Page Number"));
  ASSERT_TRUE(fields.AppendMenu(MF_STRING, 60001, "Title"));
  std::vector<bool> enabled;
  // Runs in place of the user's choice: it notes the states the menu has when shown and returns
  // the id to choose.
  auto previous = SetPopupMenuDriver([&](CMenu& shown) -> UINT {
    for (QAction* a : shown.Menu()->actions()) enabled.push_back(a->isEnabled());
    return 60001;
  });
  // Commands the frame has no handler for.
  EXPECT_EQ(fields.TrackPopupMenu(TPM_RETURNCMD, 10, 10, &dialog), static_cast<BOOL>(60001));
  EXPECT_EQ(enabled, (std::vector<bool>{true, true}));
  // A frame's own menu still follows its update handlers (above).
  SetPopupMenuDriver(previous);
  dialog.DestroyWindow();
  frame.DestroyWindow();
}

TEST(PopupMenu, ChosenCommandIsPostedUnlessTheUpdateDisabledIt) {
  ScopedResourceHandle resources{FindModule("qtapp_test")};
  ShellApp app;
  ASSERT_TRUE(app.InitApplication());
  MenuFrame frame;
  ASSERT_TRUE(frame.LoadFrame(IDR_SHELL));
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_SHELL));
  CMenu* file = menu.GetSubMenu(0);
  // Captured by reference, so one driver can make a different choice for each call below.
  UINT answer = ID_FILE_NEW_TEST;
  auto previous = SetPopupMenuDriver([&](CMenu& shown) {
    EXPECT_EQ(&shown, file);
    return answer;
  });
  // Without TPM_RETURNCMD the result tells only that it worked. The command itself waits in the
  // queue until events are processed.
  EXPECT_TRUE(file->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 10, &frame));
  EXPECT_TRUE(frame.commands.empty());  // posted, not sent
  QCoreApplication::processEvents();
  EXPECT_EQ(frame.commands, (std::vector<UINT>{ID_FILE_NEW_TEST}));

  answer = 0xE141;  // disabled by the frame's update handler
  // With TPM_RETURNCMD, 0 means nothing was chosen.
  EXPECT_EQ(file->TrackPopupMenu(TPM_RETURNCMD, 10, 10, &frame), 0);
  answer = 4242;  // no such item
  // 4242 is inside the frame's command range, so it is refused for not being in the menu, not for
  // lack of a handler.
  EXPECT_EQ(file->TrackPopupMenu(TPM_RETURNCMD, 10, 10, &frame), 0);
  answer = ID_FILE_NEW_TEST;
  EXPECT_EQ(file->TrackPopupMenu(TPM_RETURNCMD, 10, 10, &frame),
            static_cast<BOOL>(ID_FILE_NEW_TEST));
  QCoreApplication::processEvents();
  // Still the one command posted at the start.
  EXPECT_EQ(frame.commands.size(), 1u);  // returned, not posted
  SetPopupMenuDriver(previous);
  frame.DestroyWindow();
}

// Adds an owner-drawn item to its File menu when the menu shows, and draws it.
class OwnerDrawFrame : public Frame {
 public:
  std::vector<UINT> commands;
  // Copies, kept after the message is over. Only plain values such as the type and item data
  // should be read from them, as the device context belongs to the drawing.
  std::vector<DRAWITEMSTRUCT> drawn;
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{Frame::GetMessageMap(),
                                {OnUpdateEntry(ID_FILE_NEW_TEST, &OwnerDrawFrame::OnUpdateNew),
                                 OnCommandEntry(25936, &OwnerDrawFrame::OnPlaceHolder),
                                 OnMessageEntry(WM_MEASUREITEM, &OwnerDrawFrame::OnMeasure),
                                 OnMessageEntry(WM_DRAWITEM, &OwnerDrawFrame::OnDraw)}};
    return &map;
  }
  void OnUpdateNew(CCmdUI* ui) {
    // A failed ASSERT returns from this handler at once, before the null menu is used; it does not
    // end the test body.
    ASSERT_NE(ui->m_pMenu, nullptr);  // an update from a menu knows its menu
    // The update runs at each showing, so the item is added only if it isn't there yet.
    if (ui->m_pMenu->GetMenuState(25936, MF_BYCOMMAND) == kMenuItemMissing) {
      ui->m_pMenu->AppendMenu(MF_STRING, 25936, "Place Holder");
      // For an owner-drawn item the last argument is no text but a value of the program's own; the
      // 77 comes back as itemData when the item is drawn.
      ui->m_pMenu->ModifyMenu(25936, MF_BYCOMMAND | MF_OWNERDRAW, 25936,
                              reinterpret_cast<LPCSTR>(std::uintptr_t{77}));
    }
  }
  void OnPlaceHolder() { commands.push_back(25936); }
  LRESULT OnMeasure(WPARAM, LPARAM l) {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
    if (m->CtlType == ODT_MENU && m->itemID == 25936) {
      // This size becomes the size hint of the item's widget.
      m->itemWidth = 120;
      m->itemHeight = 20;
    }
    return TRUE;
  }
  LRESULT OnDraw(WPARAM, LPARAM l) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    drawn.push_back(*d);
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    FillRect(d->hDC, &d->rcItem, green);
    DeleteObject(green);
    return TRUE;
  }
};

TEST(OwnerDrawMenu, ItemAddedByAnUpdateIsMeasuredDrawnAndChosenThroughItsFrame) {
  ScopedResourceHandle resources{FindModule("qtapp_test")};
  ShellApp app;
  ASSERT_TRUE(app.InitApplication());
  OwnerDrawFrame frame;
  ASSERT_TRUE(frame.LoadFrame(IDR_SHELL));
  frame.ShowWindow(SW_SHOW);
  QMenu* file = static_cast<QMainWindow*>(frame.GetWidget())->menuBar()->actions().at(0)->menu();
  emit file->aboutToShow();
  emit file->aboutToShow();  // a second showing adds nothing
  QWidget* item = nullptr;
  int placeHolders = 0;
  for (QAction* a : file->actions()) {
    if (a->data().toUInt() == 25936) {
      ++placeHolders;
      // An owner-drawn item is a widget action, and its default widget does the measuring, drawing
      // and clicking that follow.
      if (auto* w = qobject_cast<QWidgetAction*>(a)) item = w->defaultWidget();
    }
  }
  EXPECT_EQ(placeHolders, 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->sizeHint(), QSize(120, 20));
  // The menu never opens, so no layout gives the widget its size. Grabbing it then paints it,
  // which sends WM_DRAWITEM to the frame.
  item->resize(item->sizeHint());
  const QImage shot = item->grab().toImage();
  ASSERT_FALSE(frame.drawn.empty());
  EXPECT_EQ(frame.drawn.back().CtlType, ODT_MENU);
  EXPECT_EQ(frame.drawn.back().itemData, 77u);
  // The image is in device pixels: at a ratio of 2, the point (5, 5) of the widget is pixel (10,
  // 10).
  EXPECT_EQ(shot.pixelColor(QPoint(5, 5) * shot.devicePixelRatio()), QColor(0, 160, 0));
  QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(item, &up);
  // No events are processed in between, so the command must have reached the frame by the time the
  // release has been delivered.
  EXPECT_EQ(frame.commands, (std::vector<UINT>{25936}));
  frame.DestroyWindow();
}

TEST(SystemMetrics, ScrollBarsAndScreenComeFromTheStyle) {
  // The sizes depend on the style and the screen, so these checks ask only for positive values;
  // the small icon is fixed at 16, and an unknown index gives 0.
  EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYVSCROLL));
  EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
  EXPECT_EQ(GetSystemMetrics(9999), 0);
}

}  // namespace
