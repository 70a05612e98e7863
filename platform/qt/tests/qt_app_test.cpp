// A small MDI program built from the test resources: commands along the
// routing order, update handlers of menus and toolbar buttons, range and
// extended entries, posted messages, the status-bar prompt, menus per
// document kind, accelerators through the pre-translate step, the bar
// layout in the profile, and a picture of the frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_doc.h"
#include "platform/qt/qt_frame.h"

namespace {

using pm::platform::ui::MessageMap;
using pm::platform::ui::OnCommandEntry;
using pm::platform::ui::OnCommandExEntry;
using pm::platform::ui::OnCommandRangeEntry;
using pm::platform::ui::OnMessageEntry;
using pm::platform::ui::OnUpdateEntry;

// Some tests use these numbers literally: "view pass 304" is ID_EDIT_PASS and Command(502) lies
// between ID_RECENT_1 and ID_RECENT_LAST. Changing a value here means changing those expectations
// and the test resources that carry the same ids.
constexpr UINT IDR_MAINFRAME = 100;
constexpr UINT IDR_SKETCH = 110;
constexpr UINT ID_FILE_NEW = 200;
constexpr UINT ID_FILE_CLOSE = 201;
constexpr UINT ID_EDIT_COPY = 300;
constexpr UINT ID_EDIT_PASTE = 301;
constexpr UINT ID_EDIT_BOLD = 302;
constexpr UINT ID_EDIT_BOTH = 303;
constexpr UINT ID_EDIT_PASS = 304;
constexpr UINT ID_EDIT_NONE = 305;
constexpr UINT ID_WINDOW_TILE = 400;
constexpr UINT ID_RECENT_1 = 500;
constexpr UINT ID_RECENT_LAST = 503;
constexpr UINT ID_HELP_ABOUT = 600;
constexpr UINT WM_FIRST = WM_USER + 1;
constexpr UINT WM_SECOND = WM_USER + 2;

// The handlers below report here, so a test reads the order in which they ran. The list is a
// function static and outlives a test, which is why SetUp clears it; it is returned by reference
// so that callers can append to it and clear it.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class SketchDoc : public CDocument {
 public:
  bool pasteAllowed = false;
  // The map is built once, at the first call, and linked to the base class's map so that entries
  // not found here can be looked up there. The base call must stay qualified: an unqualified one
  // would come back to this override while its static is still being built.
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CDocument::GetMessageMap(),
                                {
                                    OnCommandEntry(ID_EDIT_PASTE, &SketchDoc::OnPaste),
                                    OnUpdateEntry(ID_EDIT_PASTE, &SketchDoc::OnUpdatePaste),
                                    OnCommandEntry(ID_EDIT_BOTH, &SketchDoc::OnBoth),
                                }};
    return &map;
  }
  void OnPaste() { Log().push_back("doc paste"); }
  // Reads the flag at each call, so a test can flip pasteAllowed and see the new state at the next
  // update without making another document.
  void OnUpdatePaste(CCmdUI* ui) { ui->Enable(pasteAllowed); }
  void OnBoth() { Log().push_back("doc both"); }
};

class SketchView : public CView {
 public:
  // ID_EDIT_COPY has a command entry but no update entry, and the menu test relies on that to see
  // an item enabled merely because a handler exists. ID_EDIT_PASS is given as a range of one id,
  // 304 to 304, and its handler's result decides whether routing goes on.
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{
        CView::GetMessageMap(),
        {
            OnCommandEntry(ID_EDIT_COPY, &SketchView::OnCopy),
            OnCommandExEntry(ID_EDIT_PASS, ID_EDIT_PASS, &SketchView::OnPass),
            OnMessageEntry(WM_FIRST, &SketchView::OnFirst),
            OnMessageEntry(WM_SECOND, &SketchView::OnSecond),
        }};
    return &map;
  }
  // The grab test looks for exactly RGB(40, 80, 200), so the colour here and the one there must
  // change together. FillRect leaves out the right and bottom edges, so the box covers 100 by 60
  // pixels. The brushes belong to this method and are deleted after use.
  void OnDraw(HDC dc) override {
    RECT rc;
    GetClientRect(&rc);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &rc, white);
    DeleteObject(white);
    HBRUSH blue = CreateSolidBrush(RGB(40, 80, 200));
    RECT box{20, 20, 120, 80};
    FillRect(dc, &box, blue);
    DeleteObject(blue);
  }
  void OnCopy() { Log().push_back("view copy"); }
  BOOL OnPass(UINT id) {
    Log().push_back("view pass " + std::to_string(id));
    return FALSE;  // leaves the command to the next target
  }
  // Posts WM_SECOND between its two log lines. Were the post delivered at once, "second 7" would
  // land between "first begins" and "first ends"; the test expects it after both. The result 1 is
  // what SendMessage hands back to the test.
  LRESULT OnFirst(WPARAM, LPARAM) {
    Log().push_back("first begins");
    PostMessage(WM_SECOND, 7, 0);
    Log().push_back("first ends");
    return 1;
  }
  LRESULT OnSecond(WPARAM w, LPARAM) {
    Log().push_back("second " + std::to_string(w));
    return 0;
  }
};

class ChildFrame : public CMDIChildWnd {
 public:
  int boldState = 1;
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CMDIChildWnd::GetMessageMap(),
                                {
                                    OnCommandEntry(ID_EDIT_BOLD, &ChildFrame::OnBold),
                                    OnUpdateEntry(ID_EDIT_BOLD, &ChildFrame::OnUpdateBold),
                                    OnCommandEntry(ID_EDIT_PASS, &ChildFrame::OnPass),
                                }};
    return &map;
  }
  void OnBold() { Log().push_back("child bold"); }
  // boldState goes straight in as the check state: 1 checks the item, 0 clears it.
  void OnUpdateBold(CCmdUI* ui) { ui->SetCheck(boldState); }
  // A plain command entry, without a result to pass the command on, so routing ends here after the
  // view has let the command through.
  void OnPass() { Log().push_back("child pass"); }
};

// Its handler for ID_EDIT_BOTH competes with those of the document and the application, which is
// how the tests tell the routing order. The bars are public because the tests read and move them
// directly.
class MainFrame : public CMDIFrameWnd {
 public:
  CStatusBar statusBar;
  CToolBar toolBar;
  CDockingBar explorer;

  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CMDIFrameWnd::GetMessageMap(),
                                {
                                    OnCommandEntry(ID_WINDOW_TILE, &MainFrame::OnTile),
                                    OnCommandEntry(ID_EDIT_BOTH, &MainFrame::OnBoth),
                                }};
    return &map;
  }
  void OnTile() {
    Log().push_back("frame tile");
    MDITile();
  }
  void OnBoth() { Log().push_back("frame both"); }

 protected:
  // The base class goes first, since the bars are created as children of this frame. A step that
  // fails returns -1 at once and the later bars are not made.
  int OnCreate() override {
    if (CMDIFrameWnd::OnCreate() == -1) return -1;
    // The order sets the pane numbers: the separator is pane 0, where the prompts appear, and the
    // caps-lock indicator is pane 1, read back as "CAP".
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    if (!statusBar.Create(this) || !statusBar.SetIndicators(indicators, 2)) return -1;
    if (!toolBar.Create(this) || !toolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
    toolBar.SetWindowText("Standard");
    if (!explorer.Create(this, "Explorer", 101)) return -1;
    // Left and right only. The docking test later lets the frame dock on any side and expects the
    // bar to keep just these two.
    explorer.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    return 0;
  }
};

class SketchApp : public CWinApp {
 public:
  SketchApp() : CWinApp("Sketch Studio") {}
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{
        CWinApp::GetMessageMap(),
        {
            OnCommandEntry(ID_FILE_NEW, &SketchApp::OnNew),
            OnCommandEntry(ID_HELP_ABOUT, &SketchApp::OnAbout),
            OnCommandEntry(ID_EDIT_BOTH, &SketchApp::OnBoth),
            OnCommandRangeEntry(ID_RECENT_1, ID_RECENT_LAST, &SketchApp::OnRecent),
        }};
    return &map;
  }
  // Logs before it opens the document, so "app new" is the first entry whatever the opening may
  // cause. NewSketch() does not pass through here and leaves no such entry.
  void OnNew() {
    Log().push_back("app new");
    OnFileNew();
  }
  void OnAbout() { Log().push_back("app about"); }
  void OnBoth() { Log().push_back("app both"); }
  // One handler serves ids 500 to 503 and learns from its argument which was chosen: command 502
  // logs "app recent 502".
  void OnRecent(UINT id) { Log().push_back("app recent " + std::to_string(id)); }
};

// Runs Qt's events until `done` holds or a second has passed.
template <class F>
bool SpinUntil(F done) {
  // The condition is tested before the clock, so one that already holds returns without running
  // events. It is tested once more at the end, so a change made by the last batch of events still
  // counts. `done` therefore runs many times and should have no side effects.
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 1000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return done();
}

// The titles keep their "&" mnemonic marks, so expected lists are written as "&File", not "File".
QStringList MenuTitles(QMenuBar* bar) {
  QStringList titles;
  for (QAction* a : bar->actions()) titles << a->text();
  return titles;
}

// Builds the program anew for each test: resources, application with one document template, then
// the shown main frame. The members are declared in the order they are made, and TearDown releases
// them in reverse.
class MdiAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    // Must come before LoadFrame, which takes the menu and, through OnCreate, the toolbar from the
    // current resource module.
    resources_ = std::make_unique<pm::platform::ScopedResourceHandle>(
        pm::platform::FindModule("qtapp_test"));
    ASSERT_NE(pm::platform::FindModule("qtapp_test"), nullptr);
    app_ = std::make_unique<SketchApp>();
    ASSERT_TRUE(app_->InitApplication());
    app_->SetRegistryKey("Sketch Makers");
    // The three factories supply the document, its child frame and its view for a new sketch.
    // IDR_SKETCH also names the resource string from which the template's titles and filter come.
    app_->AddDocTemplate(std::make_unique<CMultiDocTemplate>(
        IDR_SKETCH, [] { return std::make_unique<SketchDoc>(); },
        [] { return std::make_unique<ChildFrame>(); },
        [] { return std::make_unique<SketchView>(); }));
    frame_ = std::make_unique<MainFrame>();
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME));
    // A plain pointer that owns nothing; the frame belongs to frame_.
    app_->m_pMainWnd = frame_.get();
    frame_->GetWidget()->resize(640, 480);
    frame_->ShowWindow(SW_SHOW);
  }
  // The order matters. The application's pointer is cleared first so that it never refers to a
  // destroyed frame, the frame goes while the application still lives, and the resources go last.
  void TearDown() override {
    app_->m_pMainWnd = nullptr;
    frame_.reset();
    app_.reset();
    resources_.reset();
  }

  // A null path asks for a new, untitled document. Pending events are then run so that tests see
  // the child settled. The returned pointer does not own the document, and it is null if none was
  // made or if it is of another class.
  SketchDoc* NewSketch() {
    auto* doc = dynamic_cast<SketchDoc*>(app_->OpenDocumentFile(nullptr));
    QCoreApplication::processEvents();
    return doc;
  }
  // Sent, not posted: the handlers have finished and the log is complete when this returns.
  LRESULT Command(UINT id) { return frame_->SendMessage(WM_COMMAND, id, 0); }
  // Null when no child is open, so tests call NewSketch() before they use the result.
  ChildFrame* ActiveChild() { return dynamic_cast<ChildFrame*>(frame_->MDIGetActive()); }

  std::unique_ptr<pm::platform::ScopedResourceHandle> resources_;
  std::unique_ptr<SketchApp> app_;
  std::unique_ptr<MainFrame> frame_;
};

TEST_F(MdiAppTest, CommandsReachTheFirstHandlerInRoutingOrder) {
  SketchDoc* doc = NewSketch();
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(ActiveChild(), nullptr);
  struct Case {
    UINT id;
    const char* handler;
  };
  // The first five ids have a single handler among these classes and show that every station is
  // reached. Only ID_EDIT_BOTH has three, in document, main frame and application, so it is the
  // case that shows who comes first.
  const Case cases[] = {
      {ID_EDIT_COPY, "view copy"},     // the active view
      {ID_EDIT_PASTE, "doc paste"},    // its document
      {ID_EDIT_BOLD, "child bold"},    // its frame
      {ID_WINDOW_TILE, "frame tile"},  // the main frame
      {ID_HELP_ABOUT, "app about"},    // the application
      {ID_EDIT_BOTH, "doc both"},      // the document comes before frame and application
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    Log().clear();
    Command(c.id);
    // Compares the whole log, so a command that also ran a second handler fails the case too.
    EXPECT_EQ(Log(), std::vector<std::string>{c.handler});
  }
}

TEST_F(MdiAppTest, WithoutChildTheMainFrameAndApplicationTakeCommands) {
  // The document takes this id when a sketch is open; with none, the main frame is the first to
  // have it and the application's handler stays silent.
  Command(ID_EDIT_BOTH);
  Command(ID_EDIT_COPY);  // nobody has it without a view
  EXPECT_EQ(Log(), (std::vector<std::string>{"frame both"}));
}

TEST_F(MdiAppTest, ExtendedEntryThatAnswersFalsePassesTheCommandOn) {
  NewSketch();
  // The view logs and answers FALSE, the document has no entry for the id, and the child frame
  // takes it. The log shows both stops.
  Command(ID_EDIT_PASS);
  EXPECT_EQ(Log(), (std::vector<std::string>{"view pass 304", "child pass"}));
}

TEST_F(MdiAppTest, RangeEntryReceivesTheIdOfTheCommand) {
  Command(502);
  // The upper end, 503, belongs to the range; the next id, 504, does not.
  Command(ID_RECENT_LAST);
  Command(ID_RECENT_LAST + 1);  // outside the range: no handler
  EXPECT_EQ(Log(), (std::vector<std::string>{"app recent 502", "app recent 503"}));
}

TEST_F(MdiAppTest, MenuItemsRunTheirCommandThroughTheFrame) {
  NewSketch();
  QAction* copy = frame_->FindMenuItem(ID_EDIT_COPY);
  ASSERT_NE(copy, nullptr);
  copy->trigger();
  EXPECT_EQ(Log(), (std::vector<std::string>{"view copy"}));
}

TEST_F(MdiAppTest, UpdateHandlersEnableAndCheckMenuItemsBeforeTheMenuShows) {
  SketchDoc* doc = NewSketch();
  QAction* copy = frame_->FindMenuItem(ID_EDIT_COPY);
  QAction* paste = frame_->FindMenuItem(ID_EDIT_PASTE);
  QAction* bold = frame_->FindMenuItem(ID_EDIT_BOLD);
  QAction* none = frame_->FindMenuItem(ID_EDIT_NONE);
  ASSERT_TRUE(copy && paste && bold && none);
  // An action knows the widgets it was added to, and for a menu item the first is its popup menu.
  // An empty list gives null, which the assertion below reports instead of a crash in front().
  QMenu* edit = copy->associatedObjects().isEmpty()
                    ? nullptr
                    : qobject_cast<QMenu*>(copy->associatedObjects().front());
  ASSERT_NE(edit, nullptr);

  doc->pasteAllowed = false;
  ActiveChild()->boldState = 1;
  // Emitting the signal by hand runs the update handlers as opening the menu would, without a
  // popup on the screen. The second emission, after both flags are flipped, shows that the state
  // is worked out afresh each time.
  emit edit->aboutToShow();
  EXPECT_TRUE(copy->isEnabled());    // has a command handler
  EXPECT_FALSE(paste->isEnabled());  // its update handler said no
  EXPECT_TRUE(bold->isChecked());
  EXPECT_FALSE(none->isEnabled());  // no handler anywhere

  doc->pasteAllowed = true;
  ActiveChild()->boldState = 0;
  emit edit->aboutToShow();
  EXPECT_TRUE(paste->isEnabled());
  EXPECT_FALSE(bold->isChecked());
}

TEST_F(MdiAppTest, IdleUpdatesToolbarButtons) {
  CToolBar& bar = frame_->toolBar;
  // The separator counts as a button: it holds index 1 and has id 0.
  ASSERT_EQ(bar.GetCount(), 5);
  EXPECT_EQ(bar.GetItemID(1), 0u);  // the separator
  QAction* copy = bar.ButtonAction(bar.CommandToIndex(ID_EDIT_COPY));
  QAction* bold = bar.ButtonAction(bar.CommandToIndex(ID_EDIT_BOLD));
  ASSERT_TRUE(copy && bold);

  // Called directly, so the buttons are up to date when it returns. The second half goes through
  // RequestIdle() and the event loop instead and has to wait for the result.
  app_->OnIdle(0);
  EXPECT_FALSE(copy->isEnabled());  // no view: no handler
  EXPECT_FALSE(bold->isEnabled());

  NewSketch();
  ActiveChild()->boldState = 1;
  // The idle time after events runs the update handlers.
  app_->RequestIdle();
  EXPECT_TRUE(SpinUntil([&] { return copy->isEnabled() && bold->isChecked(); }));
}

// Samples the middle of a 16 by 15 picture, away from its edges. The action must not be null.
QColor IconColor(QAction* action) {
  return action->icon().pixmap(16, 15).toImage().pixelColor(8, 7);
}

TEST_F(MdiAppTest, ToolbarFromAnIdListShowsEachCommandsPicture) {
  // Loads the pictures into the frame before the bar asks for them by command id. On the frame's
  // own toolbar red is the first button's picture; here red is expected at index 3, with
  // ID_FILE_NEW, so a lookup by position would fail.
  ASSERT_TRUE(frame_->LoadToolBarImages(IDR_MAINFRAME));
  CToolBar bar;
  ASSERT_TRUE(bar.Create(frame_.get(), 0xE805));
  const UINT ids[] = {ID_EDIT_BOLD, ID_SEPARATOR, ID_EDIT_COPY, ID_FILE_NEW};
  ASSERT_TRUE(bar.SetButtons(ids, 4));
  EXPECT_EQ(bar.GetCount(), 4);
  EXPECT_EQ(IconColor(bar.ButtonAction(0)), QColor(230, 160, 0));
  EXPECT_EQ(IconColor(bar.ButtonAction(2)), QColor(0, 150, 0));
  EXPECT_EQ(IconColor(bar.ButtonAction(3)), QColor(200, 0, 0));
  // A command without a picture gives null, and an id with no toolbar resource makes the load
  // fail.
  EXPECT_EQ(frame_->CommandImage(ID_EDIT_NONE), nullptr);
  EXPECT_FALSE(frame_->LoadToolBarImages(9999));
}

TEST_F(MdiAppTest, PostedMessageArrivesAfterTheCurrentOneIsHandled) {
  NewSketch();
  CView* view = ActiveChild()->GetActiveView();
  ASSERT_NE(view, nullptr);
  // Returns OnFirst's own result, 1. At this point the log has two entries; the third comes only
  // when the event loop runs below.
  EXPECT_EQ(view->SendMessage(WM_FIRST), 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"first begins", "first ends"}));
  EXPECT_TRUE(SpinUntil([] { return Log().size() == 3; }));
  EXPECT_EQ(Log().back(), "second 7");
}

TEST_F(MdiAppTest, StatusBarShowsThePromptAndButtonsTheTooltip) {
  QAction* about = frame_->FindMenuItem(ID_HELP_ABOUT);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(frame_->statusBar.GetPaneText(0), "Ready");
  // Hovering stands in for the mouse passing over the item and replaces "Ready" with the command's
  // prompt. The tooltip checked below is the separate, shorter text of the same command.
  about->hover();
  EXPECT_EQ(frame_->statusBar.GetPaneText(0), "Show the program's version");

  CToolBar& bar = frame_->toolBar;
  QAction* copy = bar.ButtonAction(bar.CommandToIndex(ID_EDIT_COPY));
  EXPECT_EQ(copy->toolTip(), "Copy");
  copy->hover();
  EXPECT_EQ(frame_->statusBar.GetPaneText(0), "Copy the selection to the clipboard");
  EXPECT_EQ(frame_->statusBar.GetPaneText(1), "CAP");
}

TEST_F(MdiAppTest, EachDocumentKindHasItsMenuBar) {
  // Fetched once and read again after a document opens and after it closes, so the frame has to
  // refill this same menu bar; replacing it would leave the test with a dangling pointer.
  QMenuBar* bar = frame_->MenuBar();
  EXPECT_EQ(MenuTitles(bar), (QStringList{"&File", "&Help"}));
  SketchDoc* doc = NewSketch();
  EXPECT_EQ(MenuTitles(bar), (QStringList{"&File", "&Edit", "&Sketch", "&Window", "&Help"}));
  // The document may be gone after this call, so `doc` is not used again.
  doc->OnCloseDocument();
  QCoreApplication::processEvents();
  EXPECT_EQ(MenuTitles(bar), (QStringList{"&File", "&Help"}));
  EXPECT_EQ(frame_->MDIGetActive(), nullptr);
}

TEST_F(MdiAppTest, TemplateTitlesAndDocStringsComeFromTheResourceString) {
  CDocTemplate* tmpl = app_->DocTemplates().front().get();
  std::string text;
  EXPECT_TRUE(tmpl->GetDocString(text, CDocTemplate::filterName));
  EXPECT_EQ(text, "Sketch Files (*.skt)");
  EXPECT_TRUE(tmpl->GetDocString(text, CDocTemplate::regFileTypeName));
  EXPECT_EQ(text, "Sketch Document");
  // An empty part of the string still counts as found: the call answers TRUE and clears `text`,
  // which held "Sketch Document" until now.
  EXPECT_TRUE(tmpl->GetDocString(text, CDocTemplate::windowTitle));
  EXPECT_EQ(text, "");
  SketchDoc* first = NewSketch();
  SketchDoc* second = NewSketch();
  EXPECT_EQ(first->GetTitle(), "Sketch1");
  EXPECT_EQ(second->GetTitle(), "Sketch2");
  EXPECT_EQ(frame_->GetWindowText(), "Sketch Studio - Sketch2");
  // The newest child is on top and active.
  const auto children = frame_->ChildrenInZOrder();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0], frame_->MDIGetActive());
  EXPECT_EQ(children[0]->GetActiveDocument(), second);
  // `children` is a copy taken before this call, so children[1] remains the first sketch's window
  // even though activation brings it to the top.
  frame_->MDIActivate(children[1]);
  EXPECT_EQ(frame_->GetActiveDocument(), first);
  EXPECT_EQ(frame_->GetWindowText(), "Sketch Studio - Sketch1");
}

TEST_F(MdiAppTest, MdiClientMessagesArrangeAndActivateChildren) {
  NewSketch();
  NewSketch();
  const HWND client = frame_->GetMDIClient();
  ASSERT_TRUE(IsWindow(client));
  const auto children = frame_->ChildrenInZOrder();
  ASSERT_EQ(children.size(), 2u);
  // The message returns the active child's handle as its result; WM_MDIACTIVATE below takes the
  // handle to activate in its first parameter.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)),
            children[0]->m_hWnd);
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children[1]->m_hWnd), 0);
  EXPECT_EQ(frame_->MDIGetActive(), children[1]);

  struct Case {
    WPARAM how;
    const char* name;
  };
  // The names describe the dividing line, not the row: MDITILE_VERTICAL puts the windows beside
  // each other, with equal tops and different lefts, and MDITILE_HORIZONTAL puts them one above
  // the other.
  for (const Case c :
       {Case{MDITILE_VERTICAL, "side by side"}, Case{MDITILE_HORIZONTAL, "stacked"}}) {
    SCOPED_TRACE(c.name);
    SendMessage(client, WM_MDITILE, c.how, 0);
    // Which child gets which half is left open, so the checks compare for difference and accept
    // either order in the overlap test.
    RECT a, b;
    children[0]->GetWindowRect(&a);
    children[1]->GetWindowRect(&b);
    if (c.how == MDITILE_VERTICAL) {
      EXPECT_EQ(a.top, b.top);
      EXPECT_NE(a.left, b.left);
    } else {
      EXPECT_EQ(a.left, b.left);
      EXPECT_NE(a.top, b.top);
    }
    // The two share the client area without overlapping.
    EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top);
  }
}

TEST_F(MdiAppTest, ClosingTheLastViewClosesItsDocument) {
  SketchDoc* doc = NewSketch();
  ASSERT_NE(doc, nullptr);
  CDocTemplate* tmpl = app_->DocTemplates().front().get();
  ASSERT_EQ(tmpl->Documents().size(), 1u);
  CMDIChildWnd* child = frame_->MDIGetActive();
  // The handles are copied before the close because `child` may no longer exist afterwards;
  // IsWindow can still be asked about a handle.
  const HWND childHwnd = child->m_hWnd;
  const HWND viewHwnd = child->GetActiveView()->m_hWnd;
  child->SendMessage(WM_CLOSE);
  QCoreApplication::processEvents();
  EXPECT_TRUE(tmpl->Documents().empty());
  EXPECT_FALSE(IsWindow(childHwnd));
  EXPECT_FALSE(IsWindow(viewHwnd));
  EXPECT_TRUE(frame_->ChildrenInZOrder().empty());
}

TEST_F(MdiAppTest, ClosingAChildFromItsOwnWidgetEndsItsWindowsAtOnce) {
  NewSketch();
  CMDIChildWnd* child = frame_->MDIGetActive();
  const HWND childHwnd = child->m_hWnd;
  const HWND viewHwnd = child->GetActiveView()->m_hWnd;
  // As the child's close button does: the toolkit closes the widget.
  child->GetWidget()->close();
  // Checked before any events run: the handles must be dead as soon as close() returns, not after
  // a later cleanup.
  EXPECT_FALSE(IsWindow(childHwnd));
  EXPECT_FALSE(IsWindow(viewHwnd));
  EXPECT_TRUE(app_->DocTemplates().front()->Documents().empty());
  QCoreApplication::processEvents();
  // Outside a running event loop, processEvents() leaves objects marked by deleteLater() waiting,
  // so their deletion is forced here before the children are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame_->ChildrenInZOrder().empty());
  EXPECT_EQ(MenuTitles(frame_->MenuBar()), (QStringList{"&File", "&Help"}));
}

TEST_F(MdiAppTest, AcceleratorKeyRunsItsCommandThroughPreTranslate) {
  NewSketch();
  QWidget* view = ActiveChild()->GetActiveView()->GetWidget();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
  // The key goes to the view's widget, not to the frame, so the accelerator is found only if the
  // message is offered up to the main frame. Two documents are then open: the one from NewSketch()
  // and the one made by Ctrl+N.
  QApplication::sendEvent(view, &press);
  QCoreApplication::processEvents();
  ASSERT_FALSE(Log().empty());
  EXPECT_EQ(Log().front(), "app new");
  EXPECT_EQ(app_->DocTemplates().front()->Documents().size(), 2u);
  // The plain key does not count as an accelerator.
  Log().clear();
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier);
  QApplication::sendEvent(view, &plain);
  EXPECT_TRUE(Log().empty());
}

TEST_F(MdiAppTest, BarLayoutIsKeptInTheProfile) {
  frame_->ShowControlBar(&frame_->toolBar, FALSE);
  frame_->SaveBarState("Bars");
  // Shown again between saving and loading, so that the hidden bar at the end can only come from
  // the saved layout.
  frame_->ShowControlBar(&frame_->toolBar, TRUE);
  EXPECT_TRUE(frame_->toolBar.IsWindowVisible());
  ASSERT_TRUE(frame_->LoadBarState("Bars"));
  EXPECT_FALSE(frame_->toolBar.IsWindowVisible());
  // Bytes that are no saved layout are refused.
  const BYTE junk[] = {1, 2, 3, 4, 5};
  // The entry name has to be the one LoadBarState reads. With another name the refusal would
  // merely repeat the "Missing" case, where nothing is stored at all.
  app_->WriteProfileBinary("Junk", "BarState", junk, sizeof junk);
  EXPECT_FALSE(frame_->LoadBarState("Junk"));
  EXPECT_FALSE(frame_->LoadBarState("Missing"));
}

TEST_F(MdiAppTest, DockingBarKeepsItsSidesAndClosedByItsOwnButtonIsHiddenNotDestroyed) {
  QDockWidget* dock = frame_->explorer.Dock();
  ASSERT_NE(dock, nullptr);
  frame_->DockControlBar(&frame_->explorer, CBRS_ALIGN_LEFT);
  // Set before the bar is closed and compared at the end: hiding and showing must bring it back
  // 220 wide.
  frame_->explorer.SetDockedWidth(220);
  // The frame's own docking sides do not widen the bar's.
  frame_->EnableDocking(CBRS_ALIGN_ANY);
  EXPECT_EQ(dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame_->explorer.IsWindowVisible());
  // Kept to tell a hidden bar from one destroyed and made again, which would have another handle.
  const HWND bar = frame_->explorer.m_hWnd;
  // The close button of the bar closes the dock widget.
  dock->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(frame_->explorer.m_hWnd, bar) << "the bar keeps its window";
  EXPECT_TRUE(IsWindow(bar));
  EXPECT_FALSE(frame_->explorer.IsWindowVisible());
  frame_->ShowControlBar(&frame_->explorer, TRUE);
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame_->explorer.IsWindowVisible());
  EXPECT_EQ(dock->width(), 220);
}

TEST_F(MdiAppTest, GrabbedFrameShowsMenuBarToolbarAndChildren) {
  NewSketch();
  NewSketch();
  Command(ID_WINDOW_TILE);
  QCoreApplication::processEvents();
  QWidget* window = frame_->GetWidget();
  const QImage image = window->grab().toImage();
  ASSERT_FALSE(image.isNull());
  // PM_UI_GRAB names the file for the picture; without it the picture goes to the test's temporary
  // folder.
  const char* out = std::getenv("PM_UI_GRAB");
  const std::string path =
      out != nullptr ? std::string(out) : (pm::test::TempDir() / "frame.png").string();
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));

  QMenuBar* menu = frame_->MenuBar();
  QToolBar* tools = frame_->toolBar.Bar();
  EXPECT_GT(menu->height(), 0);
  EXPECT_GE(tools->geometry().top(), menu->geometry().bottom());
  // The first button's picture (red) shows in the toolbar.
  const QRect buttons = tools->geometry();
  bool red = false;
  // Searches the toolbar's first 60 columns and stops at the first hit. The limits are loose
  // because scaling or blending may shift the picture's red of (200, 0, 0).
  for (int y = buttons.top(); y <= buttons.bottom() && !red; ++y) {
    for (int x = buttons.left(); x < buttons.left() + 60 && !red; ++x) {
      const QColor c = image.pixelColor(x, y);
      red = c.red() > 150 && c.green() < 60 && c.blue() < 60;
    }
  }
  EXPECT_TRUE(red);
  // The views draw through their back buffers: their blue box shows.
  int blue = 0;
  // Looks at every second pixel both ways, a quarter of them. A box of 100 by 60 shown in full
  // gives about 1500 hits, so more than 100 is reached even when tiling hides part of it, while a
  // few stray pixels do not suffice.
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() == 40 && c.green() == 80 && c.blue() == 200) ++blue;
    }
  }
  EXPECT_GT(blue, 100);
}

}  // namespace
