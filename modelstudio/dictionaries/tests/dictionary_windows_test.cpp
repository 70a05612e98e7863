// The dictionary windows inside the started program: opened from the main
// frame's commands, taking the frame's bars, explorer, diagram windows and
// accelerators while they live, edited with real key events, closed as a
// window manager closes them, and grabbed to a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <cstdlib>
#include <filesystem>

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_preview.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/ui/text_editor.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

using pm::platform::ui::SetDialogDriver;

class DictionaryWindowTest : public ::testing::Test {
 protected:
  DictionaryWindowTest() {
    pm::procdata::ResetProcData();
    ResetProgramState();
    pm::platform::ui::SetKeyModifiers(false, false, false);
    SetDialogDriver([](QDialog& d) { d.reject(); });
    started_ = StartProgram(app_, [this] {
      boxes_.emplace();
      help_.emplace();
      pm::gridcells::InstallGridCells();
      pm::dictionaries::InstallDictionaryWindows();
    });
    frame_ = app_.MainFrame();
    // A model with two activities and a diagram window of it.
    new_base_model(1, kMethIdef0, 0);
    g_parentid = g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
    model_ = gp_cm;
    for (const char* name : {"Paint", "Assemble"}) {
      const int a = new_activ(model_);
      model_->acts[a].name = pm::procdata::DupText(name);
      model_->acts[a].boxtype = 1;
      model_->acts[a].orig = model_->acts[a].num = model_->acts[a].xref = -1;
    }
    diagram_ = app_.m_pDiagramTemplate->OpenDocumentFile(nullptr, TRUE);
    QApplication::processEvents();
  }
  ~DictionaryWindowTest() override {
    SetDialogDriver(nullptr);
    g_cww = nullptr;
    CloseProgram(app_, frame_ != nullptr && ::IsWindow(frame_->m_hWnd) ? frame_ : nullptr);
    pm::platform::ui::ResetCommonDialogs();
    ResetProgramState();
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    pm::procdata::ResetProcData();
  }

  std::vector<CGridWnd*> Windows() const {
    std::vector<CGridWnd*> out;
    for (CMDIChildWnd* child : frame_->ChildrenInZOrder())
      if (auto* w = dynamic_cast<CGridWnd*>(child)) out.push_back(w);
    return out;
  }
  CDictionaryView* Open(UINT command) {
    const auto before = Windows();
    frame_->SendMessage(WM_COMMAND, command, 0);
    QApplication::processEvents();
    for (CGridWnd* w : Windows())
      if (std::find(before.begin(), before.end(), w) == before.end())
        return dynamic_cast<CDictionaryView*>(w->GetView());
    return nullptr;
  }
  // Closes a window as a window manager does.
  void CloseWindow(CDictionaryView* view) {
    auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
    ASSERT_NE(sub, nullptr);
    sub->close();
    QApplication::processEvents();
  }
  // A key typed into the view's grid window.
  static void Key(CDictionaryView* view, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  const QString& text = QString()) {
    QWidget* grid = view->GetGridWidget();
    grid->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(grid, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(grid, &release);
    QApplication::processEvents();
  }
  static void Type(CDictionaryView* view, const std::string& text) {
    for (char c : text) Key(view, 0, Qt::NoModifier, QString(QChar(c)));
  }
  bool BarShown(UINT id) const {
    CToolBar* bar = frame_->GetToolBar(id);
    return bar && bar->GetWidget() && !bar->GetWidget()->isHidden();
  }
  bool ExplorerShown() const {
    CDockExplorer* e = frame_->GetDockExplorer();
    return e && e->GetWidget() && !e->GetWidget()->isHidden();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (const auto& c : (*boxes_)->Calls()) out.push_back(c.text);
    return out;
  }
  CMDIChildWnd* DiagramFrame() const {
    return diagram_ ? dynamic_cast<CMDIChildWnd*>(diagram_->Views().front()->GetParentFrame())
                    : nullptr;
  }

  CArdel2App app_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help_;
  pm::platform::ScopedService<pm::platform::HeadlessClipboard> clipboard_;
  bool started_ = false;
  CMainFrame* frame_ = nullptr;
  sModel* model_ = nullptr;
  CDocument* diagram_ = nullptr;
};

TEST_F(DictionaryWindowTest, EachCommandOpensANewTitledWindowWithItsOwnCoreAndHelp) {
  ASSERT_TRUE(started_);
  struct Case {
    UINT command;
    const char* title;
    int kind;
  };
  for (const Case& c :
       {Case{25260, "Activity Dictionary", 1}, Case{25261, "Arrow Dictionary", 2},
        Case{25269, "UDP Dictionary", 3}, Case{25266, "Junction Dictionary", 4},
        Case{25267, "Referent Dictionary", 5}, Case{25268, "External Reference Dictionary", 6},
        Case{25264, "Data Store Dictionary", 7}, Case{25263, "Cost Center Dictionary", 8},
        Case{25265, "Entity Dictionary", 9}, Case{25294, "Role Group Dictionary", 12},
        Case{25292, "Resource Dictionary", 13}}) {
    SCOPED_TRACE(c.title);
    CDictionaryView* first = Open(c.command);
    CDictionaryView* second = Open(c.command);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetCore(), second->GetCore());
    ASSERT_NE(first->GetCore(), nullptr);
    EXPECT_EQ(first->GetDictionaryType(), c.kind);
    EXPECT_EQ(first->GetCore()->GetDictionaryKind(), c.kind);
    EXPECT_EQ(first->GetDocument()->GetTitle(), c.title);
    EXPECT_EQ(first->GetParentFrame()->GetWindowText(), c.title);
    // Help: 43000 plus the kind, or the import's context while it runs.
    (*help_)->Answer(TRUE);
    (*help_)->Answer(TRUE);
    first->SendMessage(WM_COMMAND, 57670, 0);
    g_helpid = pm::uiresources::kHelpExportColumns;
    first->SendMessage(WM_COMMAND, 57670, 0);
    g_helpid = pm::uiresources::kHelpNone;
    ASSERT_GE((*help_)->Calls().size(), 2u);
    const auto& calls = (*help_)->Calls();
    EXPECT_EQ(calls[calls.size() - 2].data, 43000u + c.kind);
    EXPECT_EQ(calls.back().data, 534u);
    CloseWindow(first);
    CloseWindow(second);
    EXPECT_TRUE(Windows().empty());
  }
  EXPECT_EQ(pm::dictionaries::DictionaryTakeovers(), 0);
}

TEST_F(DictionaryWindowTest, OpenWindowsHoldTheFrameAndTheLastCloseGivesItBackInEitherOrder) {
  ASSERT_TRUE(started_);
  ASSERT_NE(DiagramFrame(), nullptr);
  const bool toolbox = BarShown(59407), standard = BarShown(59408), repository = BarShown(59409);
  const bool explorer = ExplorerShown();
  const auto accelerators = frame_->Accelerators();
  ASSERT_FALSE(accelerators.empty());
  ASSERT_FALSE(BarShown(59410));
  for (bool firstClosesFirst : {true, false}) {
    SCOPED_TRACE(firstClosesFirst);
    CDictionaryView* a = Open(25260);
    CDictionaryView* b = Open(25265);
    ASSERT_TRUE(a && b);
    auto heldOver = [&] {
      EXPECT_FALSE(DiagramFrame()->GetWidget()->isVisible());
      EXPECT_FALSE(ExplorerShown());
      EXPECT_FALSE(BarShown(59407));
      EXPECT_FALSE(BarShown(59408));
      EXPECT_FALSE(BarShown(59409));
      EXPECT_TRUE(BarShown(59410));
      EXPECT_TRUE(frame_->Accelerators().empty());
      EXPECT_TRUE(pm::dictionaries::DictionaryViewExists());
    };
    heldOver();
    CloseWindow(firstClosesFirst ? a : b);
    heldOver();
    CloseWindow(firstClosesFirst ? b : a);
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(BarShown(59407), toolbox);
    EXPECT_EQ(BarShown(59408), standard);
    EXPECT_EQ(BarShown(59409), repository);
    EXPECT_EQ(ExplorerShown(), explorer);
    EXPECT_FALSE(BarShown(59410));
    EXPECT_TRUE(DiagramFrame()->GetWidget()->isVisible());
    EXPECT_EQ(frame_->MDIGetActive(), DiagramFrame()) << "the hidden diagram window is active";
    EXPECT_EQ(frame_->Accelerators().size(), accelerators.size());
    EXPECT_FALSE(pm::dictionaries::DictionaryViewExists());
  }
}

TEST_F(DictionaryWindowTest, UdpTablesArePackedOnlyWhenTheLastWindowCloses) {
  ASSERT_TRUE(started_);
  const int first = insert_udf(-1, "Cost", XVUdpDataType::kText, 0, nullptr, nullptr, nullptr);
  const int second = insert_udf(-1, "Owner", XVUdpDataType::kText, 0, nullptr, nullptr, nullptr);
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 1);
  CDictionaryView* a = Open(25260);
  CDictionaryView* b = Open(25269);
  ASSERT_TRUE(a && b);
  // A definition deleted as the UDP grid deletes it leaves its slot empty.
  ASSERT_EQ(del_udf2(model_, 2, first), 1);
  CloseWindow(a);
  ASSERT_EQ(Windows().size(), 1u);
  EXPECT_STREQ(model_->udfs[1].name, "Owner") << "the open grid's indexes still hold";
  CloseWindow(b);
  EXPECT_TRUE(Windows().empty());
  EXPECT_STREQ(model_->udfs[0].name, "Owner") << "packed after the last window";
  model_->mflags &= ~kModelChanged;  // the program closes without a save question
}

TEST_F(DictionaryWindowTest, TypedEditsSaveWithCtrlSAndTheCloseQuestionFollowsTheAnswer) {
  ASSERT_TRUE(started_);
  // No change: closing asks nothing.
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  ASSERT_EQ(core->GetValueRowCol(2, 1), "Paint");
  EXPECT_EQ(view->GetParentFrame()->SendMessage(WM_USER + 4, 0, 0), 0);
  CloseWindow(view);
  EXPECT_TRUE(Windows().empty());
  EXPECT_TRUE(Shown().empty());

  // Rename Paint by keys: click-free, the name cell is current after a
  // Tab from the header-less start.
  auto rename = [&](const std::string& name) {
    CDictionaryView* v = Open(25260);
    v->GetCore()->SetCurrentCell(2, 1);
    for (int i = 0; i < 5; ++i) Key(v, Qt::Key_Backspace);
    Type(v, name);
    return v;
  };
  auto paint = [&] {
    for (int a = 0; a < model_->actslots; ++a)
      if (model_->acts[a].inuse && model_->acts[a].name && model_->acts[a].boxtype == 1 &&
          std::string(model_->acts[a].name) != "Assemble")
        return std::string(model_->acts[a].name);
    return std::string();
  };

  // Cancel keeps the window with its edit and its checks.
  view = rename("Prime");
  (*boxes_)->Answer(IDCANCEL);
  CloseWindow(view);
  ASSERT_EQ(Windows().size(), 1u);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "Do you want to save the changes you made to the dictionary?");
  EXPECT_EQ(view->GetCore()->GetCurrentCellControl()->GetCurrentText(), "Prime");
  // The end of the session is refused while the window keeps itself open.
  (*boxes_)->Answer(IDCANCEL);
  EXPECT_FALSE(frame_->OnQueryEndSession());
  EXPECT_EQ(Windows().size(), 1u);
  // No drops the edit.
  (*boxes_)->Answer(IDNO);
  CloseWindow(view);
  EXPECT_TRUE(Windows().empty());
  EXPECT_EQ(paint(), "Paint");

  // The window's Ctrl+S saves while the frame's keys are away.
  view = rename("Prime");
  Key(view, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(paint(), "Prime");
  CloseWindow(view);

  // Yes saves and closes.
  view = rename("Coat");
  (*boxes_)->Answer(IDYES);
  CloseWindow(view);
  EXPECT_TRUE(Windows().empty());
  EXPECT_EQ(paint(), "Coat");

  // A save that fails keeps the window (a list UDP without values).
  view = rename("Seal");
  auto* members = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
  ASSERT_GE(insert_udf(-1, "Tools", XVUdpDataType::kTextList, 0x80, nullptr, members, nullptr), 0);
  (*boxes_)->Answer(IDYES);
  (*boxes_)->Answer(IDOK);  // the message of the list without values
  CloseWindow(view);
  EXPECT_EQ(Windows().size(), 1u) << "the save failed";
  EXPECT_EQ(paint(), "Seal") << "what could be saved is";
  (*boxes_)->Answer(IDNO);
  CloseWindow(view);
  EXPECT_TRUE(Windows().empty());
}

TEST_F(DictionaryWindowTest, ZoomOutEditsTheCellInTheTextEditorUnlessTheRowIsReadOnly) {
  ASSERT_TRUE(started_);
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  core->LoadAllRowCells();
  const ROWCOL def = core->FindColumnOfKind(23);
  ASSERT_EQ(def, 2u);
  std::string prompt, caption;
  SetDialogDriver([&](QDialog& q) {
    auto* dlg = dynamic_cast<XVTextFieldEditorDlg*>(CWnd::FromOwnWidget(&q));
    ASSERT_NE(dlg, nullptr);
    prompt = dlg->GetDlgItemText(38100);
    caption = dlg->GetWindowText();
    auto* edit = qobject_cast<QPlainTextEdit*>(dlg->EditControl()->GetWidget());
    // As the user types: nothing goes into a read-only editor.
    if (!edit->isReadOnly()) {
      edit->moveCursor(QTextCursor::End);
      edit->insertPlainText("Layers of paint.");
    }
    static_cast<CButton*>(dlg->GetDlgItem(IDOK))->Click();
  });
  core->SetCurrentCell(2, def);
  view->SendMessage(WM_COMMAND, 25957, 0);
  EXPECT_EQ(caption, "Activity Definition Editor");
  EXPECT_EQ(prompt, "Definition :");
  EXPECT_EQ(core->GetValueRowCol(2, def), "Layers of paint.");
  EXPECT_EQ(core->GetRowRecord(2)->GetState(), CDictionaryRecord::kChanged);
  // Read-only: the prompt says so and nothing changes.
  core->GetRowRecord(1)->SetEditable(0);
  core->SetCurrentCell(1, def);
  view->SendMessage(WM_COMMAND, 25957, 0);
  EXPECT_EQ(prompt, "Definition (Read Only):");
  EXPECT_EQ(core->GetValueRowCol(1, def), "");
  // The edit is dropped at the close: nothing reaches the model.
  SetDialogDriver([](QDialog& d) { d.reject(); });
  (*boxes_)->Answer(IDNO);
  CloseWindow(view);
  EXPECT_TRUE(Windows().empty());
  EXPECT_EQ(model_->mflags & kModelChanged, 0u);
}

// A mouse press (and release) of a button at a point of the view's grid.
void Press(CDictionaryView* view, Qt::MouseButton button, QPoint p) {
  QWidget* grid = view->GetGridWidget();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), grid->mapToGlobal(QPointF(p)), button,
                    button, Qt::NoModifier);
  QApplication::sendEvent(grid, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), grid->mapToGlobal(QPointF(p)), button,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &release);
  QApplication::processEvents();
}
QPoint Centre(CDictionaryView* view, ROWCOL r, ROWCOL c) {
  const RECT rc = view->GetGridWidget()->CellRect(r, c);
  return QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// A right click on a cell opens the menu centred on that cell, not on the
// middle of the window.
TEST_F(DictionaryWindowTest, ARightClickOpensTheMenuCentredOnTheClickedCell) {
  ASSERT_TRUE(started_);
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
  sub->resize(1200, 400);
  QApplication::processEvents();
  QPoint at(-1, -1);
  pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) {
    at = menu.Menu()->property("pmTrackPoint").toPoint();
    return 0u;
  });
  Press(view, Qt::RightButton, Centre(view, 1, 2));
  pm::platform::ui::SetPopupMenuDriver(nullptr);
  EXPECT_EQ(at, view->GetGridWidget()->mapToGlobal(Centre(view, 1, 2)));
}

TEST_F(DictionaryWindowTest, HideColumnFromAHeadersMenuHidesTheClickedColumn) {
  ASSERT_TRUE(started_);
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
  sub->resize(1200, 400);
  QApplication::processEvents();
  CDictionaryCore* core = view->GetCore();
  Press(view, Qt::LeftButton, Centre(view, 1, 2));  // the current cell in column 2
  std::vector<std::string> items;
  pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      std::string text;
      menu.GetMenuString(i, text, MF_BYPOSITION);
      items.push_back(text);
    }
    return 25956u;  // Hide Column
  });
  const std::string title = core->GetValueRowCol(0, 4);
  Press(view, Qt::RightButton, Centre(view, 0, 4));
  pm::platform::ui::SetPopupMenuDriver(nullptr);
  EXPECT_NE(std::find(items.begin(), items.end(), "Hide Column"), items.end());
  EXPECT_TRUE(core->IsColHidden(4)) << title;
  EXPECT_TRUE(core->GetColumnDescription(4)->IsHidden());
  EXPECT_FALSE(core->IsColHidden(2)) << "not the current cell's column";
}

TEST_F(DictionaryWindowTest, ARenameTypedOverTheNameSavesExactlyTheTypedName) {
  ASSERT_TRUE(started_);
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  ASSERT_EQ(core->GetValueRowCol(2, 1), "Paint");
  // Three renames of the same cell, each typed over the name.
  for (const char* name : {"Build Parts", "Build Components", "Build Units"}) {
    Press(view, Qt::LeftButton, Centre(view, 2, 1));
    Type(view, name);
    Key(view, Qt::Key_Return);
  }
  Key(view, Qt::Key_S, Qt::ControlModifier);
  bool found = false;
  for (int a = 0; a < model_->actslots; ++a)
    if (model_->acts[a].inuse && model_->acts[a].name &&
        std::string(model_->acts[a].name) == "Build Units")
      found = true;
  EXPECT_TRUE(found);
  EXPECT_EQ(core->GetValueRowCol(2, 1), "Build Units");
  EXPECT_NE(model_->mflags & kModelChanged, 0u) << "the saved rename is a change of the model";
  model_->mflags &= ~kModelChanged;  // the program closes without a save question
}

TEST_F(DictionaryWindowTest, AColumnWidthDraggedByItsHeaderBorderIsBackAfterReopening) {
  ASSERT_TRUE(started_);
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  const int before = core->GetColWidth(2);
  const RECT head = view->GetGridWidget()->CellRect(0, 2);
  const int y = (head.top + head.bottom) / 2;
  QWidget* grid = view->GetGridWidget();
  auto mouse = [&](QEvent::Type type, int x, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(x, y), grid->mapToGlobal(QPointF(x, y)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(grid, &e);
  };
  mouse(QEvent::MouseButtonPress, head.right, Qt::LeftButton);
  mouse(QEvent::MouseMove, head.right + 40, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, head.right + 40, Qt::NoButton);
  EXPECT_EQ(core->GetColWidth(2), before + 40);
  (*boxes_)->Answer(IDYES);  // the layout changed: saved on close
  CloseWindow(view);
  ASSERT_TRUE(Windows().empty());
  view = Open(25260);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetCore()->GetColWidth(2), before + 40);
}

// A freshly opened dictionary takes the keys without a click: the grid has
// the focus and its first cell is current; View > Customize > OK keeps the
// current cell; a column heading dragged onto another column moves it
// there, and onto the name column is refused with the grid's message.
TEST_F(DictionaryWindowTest,
       AnOpenedGridTakesKeysKeepsItsCellThroughCustomizeAndMovesDraggedColumns) {
  ASSERT_TRUE(started_);
  for (int i = 0; i < 40; ++i) {
    const int a = new_activ(model_);
    model_->acts[a].name = pm::procdata::DupText(("Step " + std::to_string(100 + i)).c_str());
    model_->acts[a].boxtype = 1;
    model_->acts[a].orig = model_->acts[a].num = model_->acts[a].xref = -1;
  }
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  main->activateWindow();
  QApplication::processEvents();
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  QApplication::processEvents();
  CDictionaryCore* core = view->GetCore();
  QWidget* grid = view->GetGridWidget();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), grid);
  ROWCOL row = 0, col = 0;
  ASSERT_TRUE(core->GetCurrentCell(&row, &col));
  EXPECT_EQ(row, 1u);
  // Keys go where the focus is, as a user's do.
  auto key = [](int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods);
    QApplication::sendEvent(to, &release);
    QApplication::processEvents();
  };
  key(Qt::Key_Down);
  ASSERT_TRUE(core->GetCurrentCell(&row, &col));
  EXPECT_EQ(row, 2u);
  key(Qt::Key_End, Qt::ControlModifier);
  ASSERT_TRUE(core->GetCurrentCell(&row, &col));
  const ROWCOL last = row;
  EXPECT_GE(last, 42u);
  key(Qt::Key_Up);
  ASSERT_TRUE(core->GetCurrentCell(&row, &col));
  const ROWCOL kept = row, keptCol = col;
  EXPECT_EQ(kept, last - 1);

  // View > Customize..., OK.
  QMenu* viewMenu = nullptr;
  for (QAction* a : main->menuBar()->actions())
    if (a->menu() != nullptr && a->text().remove('&') == "View") viewMenu = a->menu();
  ASSERT_NE(viewMenu, nullptr);
  QAction* customize = nullptr;
  for (QAction* a : viewMenu->actions())
    if (a->text().remove('&') == "Customize...") customize = a;
  ASSERT_NE(customize, nullptr);
  bool shown = false;
  SetDialogDriver([&](QDialog& d) {
    shown = true;
    dialogs::Click(d, IDOK);
  });
  customize->trigger();
  QApplication::processEvents();
  SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_TRUE(shown);
  // The main window active again after the dialog, as the window manager
  // makes it: the grid has the focus back.
  main->activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), grid);
  ASSERT_TRUE(core->GetCurrentCell(&row, &col));
  EXPECT_EQ(row, kept);
  EXPECT_EQ(col, keptCol);
  key(Qt::Key_Down);
  ASSERT_TRUE(core->GetCurrentCell(&row, &col));
  EXPECT_EQ(row, last);

  // Back to the first cell, the first columns in view; column 3's heading
  // dragged onto column 2's.
  key(Qt::Key_Home, Qt::ControlModifier);
  const std::string second = core->GetValueRowCol(0, 2), third = core->GetValueRowCol(0, 3);
  ASSERT_NE(second, third);
  auto drag = [&](ROWCOL from, ROWCOL to) {
    const RECT a = view->GetGridWidget()->CellRect(0, from);
    const RECT b = view->GetGridWidget()->CellRect(0, to);
    const QPointF start((a.left + a.right) / 2.0, (a.top + a.bottom) / 2.0);
    const QPointF end((b.left + b.right) / 2.0, (b.top + b.bottom) / 2.0);
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
      QMouseEvent e(type, at, grid->mapToGlobal(at), button, held, Qt::NoModifier);
      QApplication::sendEvent(grid, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (start + end) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    grid->grab().save("/tmp/dictionary_column_drag.png");
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
  };
  drag(3, 2);
  EXPECT_EQ(core->GetValueRowCol(0, 2), third);
  EXPECT_EQ(core->GetValueRowCol(0, 3), second);
  // Onto the name column: "Cannot be made first column", nothing moves.
  const std::string first = core->GetValueRowCol(0, 1);
  (*boxes_)->Answer(IDOK);
  drag(2, 1);
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(), "Cannot be made first column");
  EXPECT_EQ(core->GetValueRowCol(0, 1), first);
  EXPECT_EQ(core->GetValueRowCol(0, 2), third);
  (*boxes_)->Answer(IDNO);  // the changed layout is not kept
  CloseWindow(view);
}

// A definition of two lines in the dictionary's one-line rows: the row
// shows its first line whole and nothing of the second (no line cut
// through the middle); the cell's editor holds both.
TEST_F(DictionaryWindowTest, AValueOfTwoLinesShowsItsFirstLineWholeInAOneLineRow) {
  ASSERT_TRUE(started_);
  for (int a = 0; a < model_->actslots; ++a)
    if (model_->acts[a].inuse && model_->acts[a].name &&
        std::string(model_->acts[a].name) == "Paint")
      model_->acts[a].defn = pm::procdata::DupText("Mix the colour\nSpray two coats");
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  CDictionaryCore* core = view->GetCore();
  ROWCOL row = 0, col = 0;
  for (ROWCOL r = 1; r <= core->GetRowCount(); ++r)
    if (core->GetValueRowCol(r, 1) == "Paint") row = r;
  for (ROWCOL c = 1; c <= core->GetColCount(); ++c)
    if (core->GetValueRowCol(0, c) == "Definition") col = c;
  ASSERT_GT(row, 0u);
  ASSERT_GT(col, 0u);
  EXPECT_EQ(core->GetValueRowCol(row, col), "Mix the colour\nSpray two coats");
  QWidget* grid = view->GetGridWidget();
  QApplication::processEvents();
  const QImage shot = grid->grab().toImage();
  shot.save("/tmp/dictionary_two_lines.png");
  const RECT cell = view->GetGridWidget()->CellRect(row, col);
  ASSERT_GT(cell.bottom - cell.top, 4);
  // Ink by pixel row inside the cell (its borders and scroll bar left out).
  std::vector<int> ink;
  for (int y = cell.top + 1; y < cell.bottom - 1; ++y) {
    int n = 0;
    for (int x = cell.left + 3; x < cell.right - 18; ++x)
      if (qGray(shot.pixel(x, y)) < 128) ++n;
    ink.push_back(n);
  }
  // The first line is there; below its last inked pixel row comes a blank
  // row before the bottom, so no second line starts inside the cell.
  int last = -1;
  for (int i = 0; i < static_cast<int>(ink.size()); ++i)
    if (ink[i] > 0) last = i;
  ASSERT_GE(last, 0) << "the first line is drawn";
  int first = 0;
  while (first < static_cast<int>(ink.size()) && ink[first] == 0) ++first;
  bool gap = false;
  for (int i = first; i <= last; ++i) gap = gap || ink[i] == 0;
  EXPECT_FALSE(gap) << "one line of text, not two";
}

TEST_F(DictionaryWindowTest, EditCommandsNeedACurrentCellAndRunReportsAFailure) {
  ASSERT_TRUE(started_);
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  auto enabled = [&](UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view->GetParentFrame(), TRUE);
    return ui.enabled != FALSE;
  };
  CDictionaryCore* core = view->GetCore();
  // The grid opens with its first cell current, so the edit commands are
  // there at once.
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(core->GetCurrentCell(&r, &c));
  EXPECT_EQ(r, 1u);
  for (UINT id : {25709u, 25710u, 25711u}) EXPECT_TRUE(enabled(id)) << id;
  EXPECT_TRUE(enabled(25701));
  EXPECT_TRUE(enabled(25702));
  core->SetCurrentCell(1, 2);
  for (UINT id : {25709u, 25710u, 25711u}) EXPECT_TRUE(enabled(id)) << id;
  // Run: the cell's text as a command, never through a shell.
  const std::string missing = "/nonexistent/folder/tool.exe --flag; touch /tmp/pm_ran";
  core->SetValueRange(1, 2, missing);
  core->SetCurrentCell(1, 3);
  core->SetCurrentCell(1, 2);
  (*boxes_)->Answer(IDOK);
  view->SendMessage(WM_COMMAND, 25958, 0);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_NE(Shown()[0].find("could not be run"), std::string::npos) << Shown()[0];
  EXPECT_FALSE(std::filesystem::exists("/tmp/pm_ran"));
}

TEST_F(DictionaryWindowTest, TheActivityDictionaryInsideTheMainFrameGrabsToAPicture) {
  ASSERT_TRUE(started_);
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  QMainWindow* window = frame_->MainWindow();
  window->resize(900, 520);
  auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
  sub->showMaximized();
  view->GetCore()->SetCurrentCell(2, 1);
  QApplication::processEvents();
  const QImage image = window->grab().toImage();
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  EXPECT_TRUE(image.save(QString::fromStdString((folder / "activity_dictionary.png").string())));
  EXPECT_EQ(view->GetCore()->GetValueRowCol(1, 1), "Assemble");
}

TEST_F(DictionaryWindowTest, PrintPreviewCoversTheGridUntilClosedAndTheMainFrameClosesItFirst) {
  ASSERT_TRUE(started_);
  CDictionaryView* view = Open(25260);
  ASSERT_NE(view, nullptr);
  QMainWindow* window = frame_->MainWindow();
  window->resize(900, 620);
  auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
  sub->showMaximized();
  QApplication::processEvents();
  // The toolbar's Print Preview button: the command through the frame.
  frame_->SendMessage(WM_COMMAND, 25703, 0);
  QApplication::processEvents();
  CPreviewView* preview = view->GetPreview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(preview->IsOpen());
  EXPECT_EQ(frame_->GetActiveView(), preview) << "the preview is the active view";
  EXPECT_EQ(preview->GetPageCount(), 1u);
  const QImage image = window->grab().toImage();
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::filesystem::path folder =
      dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  EXPECT_TRUE(image.save(QString::fromStdString((folder / "activity_preview.png").string())));

  // Closed by its command, the dictionary is the active view again and
  // takes its commands.
  frame_->SendMessage(WM_COMMAND, CPreviewView::kClosePreview, 0);
  QApplication::processEvents();
  EXPECT_FALSE(preview->IsOpen());
  EXPECT_EQ(frame_->GetActiveView(), view);

  // Closing the program closes an open preview first; a refused close
  // leaves the program with the grid. The edit in progress is previewed.
  view->GetCore()->SetCurrentCell(2, 1);
  for (int i = 0; i < 5; ++i) Key(view, Qt::Key_Backspace);
  Type(view, "Prime");
  frame_->SendMessage(WM_COMMAND, 25703, 0);
  QApplication::processEvents();
  preview = view->GetPreview();
  ASSERT_TRUE(preview && preview->IsOpen());
  (*boxes_)->Answer(IDCANCEL);  // the dictionary's save question
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  EXPECT_FALSE(preview->IsOpen());
  ASSERT_TRUE(::IsWindow(frame_->m_hWnd));
  EXPECT_EQ(
      Shown(),
      (std::vector<std::string>{"Do you want to save the changes you made to the dictionary?"}));
  EXPECT_EQ(frame_->GetActiveView(), view);

  // The window closed as a window manager closes it, its preview open.
  frame_->SendMessage(WM_COMMAND, 25703, 0);
  QApplication::processEvents();
  ASSERT_TRUE(view->GetPreview()->IsOpen());
  (*boxes_)->Answer(IDNO);
  CloseWindow(view);
  EXPECT_TRUE(Windows().empty());
}

}  // namespace
}  // namespace pm::test
