// The program as a user meets it, wired as main() wires it: the diagram
// menu's wizards and dialogs (chosen by keys) make their diagrams and open
// their windows, and the diagrams come back after Save, a close by the
// window manager and a reopen; the explorer follows renames, a deleted box
// and a purge at once, and its "Objects" tab lists the objects of each
// method and follows an added and a deleted box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/lane_membership.h"
#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/diagramkinds/org_chart_pages.h"
#include "modelstudio/diagramkinds/role_assignment_page.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/dictionaries/core/object_dictionary.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/spell_check_dialogs.h"
#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/explorer_items.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/node_tree_pages.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/method_trees.h"
#include "modelstudio/shell/toolbars.h"
#include "platform/core/testing/bad_close_count.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/gridmodel.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_events.h"
#include "procdata/core/model_free.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/spell.h"
#include "procdata/geometry/startup.h"
#include "procdata/ui/spell_dialog.h"
#include "samples/sample_model.h"

namespace pm::test {
namespace {

void TypeText(QWidget* target, const std::string& text) {
  for (char c : text) PressKey(target, QChar(c).toUpper().unicode(), QString(QChar(c)));
}

// The visible, enabled push button of the dialog with this text.
QPushButton* Button(QDialog& d, const QString& text) {
  for (QPushButton* b : d.findChildren<QPushButton*>())
    if (b->isVisible() && b->isEnabled() && Plain(b->text()) == text) return b;
  return nullptr;
}

// Walks a wizard or dialog to its end: Next through every page, then
// Finish (or OK).
void Finish(QDialog& d) {
  for (int step = 0; step < 8 && d.isVisible(); ++step) {
    if (QPushButton* b = Button(d, "Next >")) {
      Click(b);
    } else if (QPushButton* b = Button(d, "Finish")) {
      Click(b);
    } else if (QPushButton* b = Button(d, "OK")) {
      Click(b);
    } else {
      break;
    }
    QApplication::processEvents();
  }
}

// The first visible, empty line edit of the dialog (a name to type).
QLineEdit* EmptyEdit(QDialog& d) {
  for (QLineEdit* e : d.findChildren<QLineEdit*>())
    if (e->isVisible() && e->isEnabled() && e->text().isEmpty()) return e;
  return nullptr;
}

class ProgramDiagramsTest : public UserProgramTest {
 protected:
  // The sample model written and opened as "-m" opens it: its context
  // diagram in a window.
  sModel* OpenSample() {
    path_ = (TempDir() / "sample.xv1").string();
    return OpenSampleFile("sample.xv1", false);
  }

  CChildFrame* Active() const { return dynamic_cast<CChildFrame*>(frame_->MDIGetActive()); }

  // The menu of the menu bar with this title, opened, and the key of one
  // of its items pressed there.
  bool ChooseFromMenu(const QString& title, int key) {
    QMenu* menu = OpenMenu(title);
    if (menu == nullptr || !menu->isVisible()) return false;
    PressKey(menu, key, QString(QChar(key)).toLower());
    QApplication::processEvents();
    return !menu->isVisible();
  }

  // The diagrams in use of the model.
  static std::set<int> Diagrams(const sModel* m) {
    std::set<int> out;
    for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i)
      if (DiagSlotInUse(m->dgrs[i])) out.insert(i);
    return out;
  }

  // Brings the window of the diagram to the front (the user's click on
  // it), opened from the diagram tree when it has none.
  void Activate(sModel* m, int dgrid) {
    if (m->dgrs[dgrid].hwnd == nullptr) {
      CDgrExplorer* tree = Dock()->GetDiagramExplorer();
      tree->OpenItem(tree->FindDiagramItem(m, dgrid));
      QApplication::processEvents();
    }
    CChildFrame* f = CChildFrame::FromDiagramHwnd(m->dgrs[dgrid].hwnd);
    ASSERT_NE(f, nullptr);
    f->MDIActivate();
    QApplication::processEvents();
  }

  CDockExplorer* Dock() const { return frame_->GetDockExplorer(); }

  std::string path_;
};

struct MenuCase {
  const char* what;
  int key;           // the item's mnemonic in the Diagram menu
  BYTE meth;         // the methodology of the diagram made
  int kind;          // its window kind
  const char* name;  // typed into an empty name field, when there is one
};

// Each of the diagram menu's wizards and dialogs makes its diagram, opens
// its window as the active one; after Save, the windows closed as a window
// manager closes them and the file opened again, every diagram is back.
TEST_F(ProgramDiagramsTest, DiagramMenuWizardsMakeTheirDiagramsAndTheyComeBackFromTheFile) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  const int context = get_context_dgrid(m);
  int idef3 = -1;
  for (int i : Diagrams(m))
    if (m->dgrs[i].meth == kMethIdef3) idef3 = i;
  ASSERT_GE(idef3, 0);
  const MenuCase cases[] = {
      {"node tree", Qt::Key_N, kMethIdef0, kDiagNodeTree, nullptr},
      {"organization chart", Qt::Key_O, kMethOrgChart, kDiagNodeTree, "Staff chart"},
      {"swim lane diagram", Qt::Key_S, kMethSwimLane, kDiagDecomposition, nullptr},
      {"FEO diagram", Qt::Key_F, kMethIdef0, kDiagContext, "Viewpoint"},
      {"IDEF3 scenario", Qt::Key_I, kMethIdef3, kDiagDecomposition, "Scenario"},
  };
  std::vector<std::pair<BYTE, std::string>> made;
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The scenario starts from the IDEF3 diagram, the others from the
    // context diagram.
    Activate(m, c.meth == kMethIdef3 ? idef3 : context);
    const std::set<int> before = Diagrams(m);
    int shown = 0;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      ++shown;
      if (c.name != nullptr)
        if (QLineEdit* e = EmptyEdit(d)) {
          e->setFocus();
          TypeText(e, c.name);
        }
      d.grab().save(QString::fromStdString(ShotPath(std::string("wizard_") + c.what + ".png")));
      Finish(d);
    });
    ASSERT_TRUE(ChooseFromMenu("Diagram", c.key));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_GE(shown, 1) << "the command showed its dialog";
    std::vector<int> fresh;
    for (int i : Diagrams(m))
      if (!before.count(i)) fresh.push_back(i);
    ASSERT_EQ(fresh.size(), 1u) << "one diagram made";
    const sDiagr& d = m->dgrs[fresh[0]];
    EXPECT_EQ(d.meth, c.meth);
    EXPECT_EQ(d.kind, c.kind);
    ASSERT_NE(d.hwnd, nullptr) << "its window is open";
    CChildFrame* f = Active();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetWorkspace(), d.ww) << "and active";
    EXPECT_EQ(g_cww, d.ww);
    const int item = Dock()->GetDiagramExplorer()->FindDiagramItem(m, fresh[0]);
    EXPECT_GE(item, 0) << "the diagram tree lists it";
    frame_->GetWidget()->grab().save(
        QString::fromStdString(ShotPath(std::string("made_") + c.what + ".png")));
    made.emplace_back(d.meth, pm::procdata::DiagramWindowTitle(m, fresh[0]));
  }

  // File Save writes the model's own file.
  frame_->SendMessage(WM_COMMAND, 25203, 0);
  QApplication::processEvents();
  EXPECT_EQ(m->mflags & kModelChanged, 0u) << "saved";
  // Every window closed as the window manager closes it; the last one
  // closes the model.
  for (int guard = 0; guard < 32 && Active() != nullptr; ++guard) {
    Active()->GetWidget()->close();
    QApplication::processEvents();
  }
  EXPECT_EQ(gp_modelhead, nullptr) << "the model closed with its last window";
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;

  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path_));
  QApplication::processEvents();
  sModel* again = gp_cm;
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->mflags & kModelChanged, 0u) << "nothing needed a repair";
  std::vector<std::pair<BYTE, std::string>> back;
  for (int i : Diagrams(again))
    back.emplace_back(again->dgrs[i].meth, pm::procdata::DiagramWindowTitle(again, i));
  for (const auto& diagram : made) {
    EXPECT_NE(std::find(back.begin(), back.end(), diagram), back.end())
        << "back from the file: " << diagram.second;
  }
  EXPECT_EQ(back.size(), static_cast<size_t>(pm::samples::kSampleDiagramCount) + made.size());
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// The texts of the tree's items.
template <class Tree>
std::vector<std::string> Texts(const Tree* tree) {
  std::vector<std::string> out;
  for (int i = 0; tree && i < tree->GetCount(); ++i) out.push_back(tree->GetItemText(i));
  return out;
}
bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The "Objects" tab shows the method tree of the active diagram's method
// (IDEF0, IDEF3, DFD, organization chart), each with its groups; a box
// deleted through the Edit menu leaves the activity tree at once and its
// activity comes to the "Objects" tab, and purged from the dictionary it
// leaves that tab; renaming the model and a diagram shows in both trees at
// once.
// A box made with the box tool on the sample's IDEF3 diagram takes a unit of
// work number that no other IDEF3 box of the model carries.
// Tools > Spelling with the activity names checked: a name changed by the
// check is painted on the open diagram at once, without a Redraw.
TEST_F(ProgramDiagramsTest, ASpellingChangeOfANameRepaintsTheDiagramShowingIt) {
  ASSERT_TRUE(started_);
  pm::procdata::ResetSpellState();
  const auto dir = pm::test::TempDir() / "dict";
  std::filesystem::create_directories(dir);
  pm::test::WriteTempFile("dict/en_US.aff", "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkw\n");
  pm::test::WriteTempFile("dict/en_US.dic", "3\nship\ngoods\nassemble\n");
  WriteDefaultSectProfileString(pm::procdata::kSpellFolderSetting, dir.c_str());
  pm::procdata::SetSpellDialog(&pm::procdata::ui::RunSpellDialog);
  ASSERT_EQ(SSCE_SetRegTreeName("SOFTWARE\\Halvane\\Norvex Quorba\\4.1\\SSCE"), 0);
  pm::dictionaries::InstallSpellCheck();
  // Spelling Options: only the activity names are checked.
  for (const auto& [key, select] :
       std::vector<std::pair<const char*, const char*>>{{"ModelSpellSelect", "7 nnnnnnn"},
                                                        {"DgrSpellSelect", "8 nnnnnnnn"},
                                                        {"ActivSpellSelect", "9 ynnnnnnnn"},
                                                        {"ArrowSpellSelect", "8 nnnnnnnn"},
                                                        {"EntSpellSelect", "2 nn"},
                                                        {"EASpellSelect", "2 nn"},
                                                        {"CCSpellSelect", "2 nn"},
                                                        {"UDPSpellSelect", "2 nn"},
                                                        {"RoleSpellSelect", "2 nn"},
                                                        {"RoleTypeSpellSelect", "2 nn"},
                                                        {"ResourceSpellSelect", "2 nn"}})
    WriteDefaultSectProfileString(key, select);
  // The sample opened as "-m" opens it: its context diagram in a window,
  // whose box's activity gets the misspelt name.
  sModel* model = OpenSample();
  ASSERT_NE(model, nullptr);
  ASSERT_NE(g_cww, nullptr);
  const sDiagr* shown = &model->dgrs[g_cww->dgrid];
  ASSERT_NE(shown->hwnd, nullptr);
  int actid = -1;
  for (int b = 0; b < shown->page->dabslots && actid < 0; ++b)
    if (shown->page->dabs[b].inuse && shown->page->dabs[b].actid >= 0)
      actid = shown->page->dabs[b].actid;
  ASSERT_GE(actid, 0);
  for (int a = 0; a < model->actslots; ++a) {
    if (!model->acts[a].inuse) continue;
    farzfree(model->acts[a].name);
    model->acts[a].name = pm::procdata::DupText(a == actid ? "Shpi Goods" : "Assemble");
  }
  QWidget* diagram = CWnd::FromHandle(shown->hwnd)->GetWidget();
  ASSERT_NE(diagram, nullptr);
  QApplication::processEvents();
  // Paints of the diagram window while the check runs.
  struct PaintCount : QObject {
    int paints = 0;
    bool counting = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (counting && e->type() == QEvent::Paint) ++paints;
      return false;
    }
  } count;
  diagram->installEventFilter(&count);
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    const std::string title = d.windowTitle().toStdString();
    if (title == "Model Spelling Checker") {
      // The dialogs are windows of their own: a paint of the diagram
      // window from here on is the check's.
      count.counting = true;
      SendMessage(CWnd::FromOwnWidget(&d)->GetSafeHwnd(), WM_TIMER, kSpellCheckTimerId, 0);
      return;
    }
    if (title == "Check Spelling") {
      auto* list = d.findChild<QListWidget*>(QStringLiteral("suggestions"));
      ASSERT_NE(list, nullptr);
      list->setFocus();
      PressKey(list, Qt::Key_Home);
      auto* change = d.findChild<QPushButton*>(QStringLiteral("change"));
      ASSERT_NE(change, nullptr);
      PressKey(change, Qt::Key_Space, QStringLiteral(" "));
      return;
    }
    d.reject();
  });
  (*boxes_)->Answer(IDOK);  // "The spelling check is complete."
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  QAction* spelling = nullptr;
  for (QAction* top : main->menuBar()->actions())
    if (top->menu() != nullptr)
      for (QAction* a : top->menu()->actions())
        if (a->text().remove('&').startsWith("Spelling\t")) spelling = a;
  ASSERT_NE(spelling, nullptr);
  spelling->trigger();
  QApplication::processEvents();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_STREQ(model->acts[actid].name, "Ship Goods");
  EXPECT_GT(count.paints, 0) << "the renamed box is painted again";
  diagram->removeEventFilter(&count);
  diagram->grab().save(QString::fromStdString(ShotPath("spelling_diagram.png")));
  pm::procdata::ResetSpellState();
}

// Spelling Options with "Diagram Objects > Name" ticked from the keyboard,
// then Tools > Spelling on the rich sample whose "Receive order" was
// misspelt: the check asks about the name's words (names come first), then
// the definitions'. The question's "Change to:" label shows its mnemonic,
// not an ampersand: the label names its field as its buddy.
TEST_F(ProgramDiagramsTest, ASpellingCheckWithNamesTickedAsksAboutMisspeltActivityNames) {
  ASSERT_TRUE(started_);
  pm::procdata::ResetSpellState();
  const auto dir = pm::test::TempDir() / "dict";
  std::filesystem::create_directories(dir);
  pm::test::WriteTempFile("dict/en_US.aff", "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkw\n");
  pm::test::WriteTempFile("dict/en_US.dic", "3\nreceive\norder\nchecks\n");
  WriteDefaultSectProfileString(pm::procdata::kSpellFolderSetting, dir.c_str());
  pm::procdata::SetSpellDialog(&pm::procdata::ui::RunSpellDialog);
  ASSERT_EQ(SSCE_SetRegTreeName("SOFTWARE\\Halvane\\Norvex Quorba\\4.1\\SSCE"), 0);
  pm::dictionaries::InstallSpellCheck();
  // The activity fields as they are by default: names not ticked.
  WriteDefaultSectProfileString("ActivSpellSelect", "9 nyynyyyyy");
  path_ = (TempDir() / "rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path_));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path_));
  QApplication::processEvents();
  sModel* model = gp_cm;
  ASSERT_NE(model, nullptr);
  int receive = -1;
  for (int a = 0; a < model->actslots; ++a)
    if (model->acts[a].inuse && model->acts[a].name &&
        std::string(model->acts[a].name) == "Receive order")
      receive = a;
  ASSERT_GE(receive, 0);
  farzfree(model->acts[receive].name);
  model->acts[receive].name = pm::procdata::DupText("Recieve ordr");

  std::vector<std::string> asked;
  bool mnemonicChecked = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    const std::string title = d.windowTitle().toStdString();
    if (title == "Spelling Checker Options") {
      auto& dialog = static_cast<CSpellCheckOptions&>(*CWnd::FromOwnWidget(&d));
      CCkTreeCtl& tree = dialog.Tree();
      int under = -1, name = -1;
      for (int i = 0; i < tree.GetCount() && name < 0; ++i) {
        if (tree.GetItemLevel(i) == 0) under = tree.GetItemText(i) == "Diagram Objects" ? i : -1;
        if (under >= 0 && tree.GetItemLevel(i) == 1 && tree.GetItemText(i) == "Name") name = i;
      }
      ASSERT_GE(name, 0);
      EXPECT_EQ(tree.GetCheckState(name), 0);
      QWidget* widget = tree.GetWidget();
      widget->setFocus();
      tree.SetSelection(name);
      PressKey(widget, Qt::Key_Space, QStringLiteral(" "));
      EXPECT_EQ(tree.GetCheckState(name), 1);
      static_cast<CButton*>(dialog.GetDlgItem(IDOK))->Click();
      return;
    }
    if (title == "Model Spelling Checker") {
      SendMessage(CWnd::FromOwnWidget(&d)->GetSafeHwnd(), WM_TIMER, kSpellCheckTimerId, 0);
      return;
    }
    if (title == "Check Spelling") {
      auto* word = d.findChild<QLabel*>(QStringLiteral("word"));
      ASSERT_NE(word, nullptr);
      asked.push_back(word->text().toStdString());
      if (!mnemonicChecked) {
        mnemonicChecked = true;
        auto* label = d.findChild<QLabel*>(QStringLiteral("changeToLabel"));
        auto* field = d.findChild<QLineEdit*>(QStringLiteral("changeTo"));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(label->buddy(), field) << "a label without its field shows the ampersand";
        d.show();
        QApplication::processEvents();
        d.grab().save(QString::fromStdString(ShotPath("spelling_question.png")));
      }
      auto* ignore = d.findChild<QPushButton*>(QStringLiteral("ignore"));
      ASSERT_NE(ignore, nullptr);
      PressKey(ignore, Qt::Key_Space, QStringLiteral(" "));
      return;
    }
    d.reject();
  });
  (*boxes_)->Answer(IDOK);                    // "The spelling check is complete."
  frame_->SendMessage(WM_COMMAND, 25377, 0);  // Tools > Spelling Options...
  EXPECT_EQ(GetDefaultSectProfileString("ActivSpellSelect", ""), "9 yyynyyyyy");
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  QAction* spelling = nullptr;
  for (QAction* top : main->menuBar()->actions())
    if (top->menu() != nullptr)
      for (QAction* a : top->menu()->actions())
        if (a->text().remove('&').startsWith("Spelling\t")) spelling = a;
  ASSERT_NE(spelling, nullptr);
  spelling->trigger();
  QApplication::processEvents();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  // The name's two words come in the first pass, before any definition's
  // ("Takes the order and checks it." asks about "Takes", "the", "and").
  const auto at = [&](const std::string& w) {
    return std::find(asked.begin(), asked.end(), w) - asked.begin();
  };
  ASSERT_LT(at("Recieve"), static_cast<long>(asked.size()));
  EXPECT_EQ(at("ordr"), at("Recieve") + 1);
  ASSERT_LT(at("Takes"), static_cast<long>(asked.size()));
  EXPECT_LT(at("ordr"), at("Takes"));
  EXPECT_TRUE(mnemonicChecked);
  pm::procdata::ResetSpellState();
}

// The program started with "-m FILE", as main() starts it: the model's
// window is the active one and its commands (Save, Print, the zoom box of
// the tool bar) are there before any click into it, as after File > Open.
TEST(ProgramStartedWithAModel, TheWindowOfMIsActiveWithItsCommandsEnabled) {
  pm::procdata::ResetProcData();
  ResetProgramState();
  pm::platform::ui::SetKeyModifiers(false, false, false);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  const std::string path = (TempDir() / "started.xv1").string();
  ASSERT_TRUE(pm::samples::WriteSampleModel(path));
  pm::program::InstallProgram();
  CArdel2App app;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help;
  app.InitApplication();
  pm::program::InstallLibraryDialogs();
  boxes.emplace();
  help.emplace();
  const std::string line = "-m " + path;
  app.m_lpCmdLine = line.c_str();
  const int badBefore = BadCloseCount();
  ASSERT_TRUE(app.InitInstance());
  // The start asks the print system for its default printer once: without
  // a print server that is one failed connection, whose descriptor -1 the
  // print system's library closes itself.
  EXPECT_LE(BadCloseCount() - badBefore, 1);
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  QApplication::processEvents();
  CMDIChildWnd* active = frame->MDIGetActive();
  ASSERT_NE(active, nullptr);
  ASSERT_NE(g_cww, nullptr);
  ASSERT_NE(gp_cm, nullptr);
  EXPECT_EQ(gp_cm->dgrs[g_cww->dgrid].hwnd, active->GetActiveView()->m_hWnd);
  // What the tool bar shows, with no input event since the start.
  CToolBar* bar = frame->GetToolBar(pm::shell::kStandardBar);
  ASSERT_NE(bar, nullptr);
  auto shownEnabled = [&](UINT id) {
    for (int i = 0; i < bar->GetCount(); ++i)
      if (bar->GetItemID(i) == id && bar->ButtonAction(i) != nullptr)
        return bar->ButtonAction(i)->isEnabled();
    ADD_FAILURE() << "no button " << id;
    return false;
  };
  for (UINT id : {25203u, 25206u}) EXPECT_TRUE(shownEnabled(id)) << id;
  CComboBox* zoom = frame->ZoomCombo();
  ASSERT_NE(zoom, nullptr);
  EXPECT_TRUE(zoom->GetWidget()->isEnabled());
  frame->GetWidget()->grab().save(QString::fromStdString(ShotPath("started_with_m.png")));
  (*boxes)->Answer(IDNO);
  g_cww = nullptr;
  CloseProgram(app, ::IsWindow(frame->m_hWnd) ? frame : nullptr);
  pm::platform::ui::ResetCommonDialogs();
  ResetProgramState();
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  gp_cww = nullptr;
  pm::procdata::ResetProcData();
}

TEST_F(ProgramDiagramsTest, ABoxToolBoxOnTheFlowDiagramTakesAFreeUnitOfWorkNumber) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  int idef3 = -1;
  for (int i : Diagrams(m))
    if (m->dgrs[i].meth == kMethIdef3 && m->dgrs[i].kind == kDiagDecomposition) idef3 = i;
  ASSERT_GE(idef3, 0);
  Activate(m, idef3);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  std::multiset<int> before;
  for (int i : Diagrams(m)) {
    const sPage* p = m->dgrs[i].page;
    if (m->dgrs[i].meth != kMethIdef3 || p == nullptr) continue;
    for (int b = 0; b < p->dabslots; ++b)
      if (p->dabs[b].inuse) before.insert(p->dabs[b].boxnum);
  }
  ASSERT_FALSE(before.empty());
  const sPage* page = m->dgrs[idef3].page;
  const int boxes = page->ndabs;
  frame_->SendMessage(WM_COMMAND, 25915, 0);  // the IDEF3 box tool
  QWidget* view = f->GetView()->GetWidget();
  // An empty place below the sample's boxes.
  const QPointF at(view->width() / 2.0, view->height() * 0.85);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
    QApplication::processEvents();
  }
  page = m->dgrs[idef3].page;
  ASSERT_EQ(page->ndabs, boxes + 1) << "a box was made";
  // Every number occurs as often as before, and one new number once.
  std::multiset<int> after;
  for (int i : Diagrams(m)) {
    const sPage* p = m->dgrs[i].page;
    if (m->dgrs[i].meth != kMethIdef3 || p == nullptr) continue;
    for (int b = 0; b < p->dabslots; ++b)
      if (p->dabs[b].inuse) after.insert(p->dabs[b].boxnum);
  }
  ASSERT_EQ(after.size(), before.size() + 1);
  for (int n : after) EXPECT_EQ(after.count(n), before.count(n) ? before.count(n) : 1u) << n;
}

// On a new organization chart the top box clicked (selected), then
// "Add subordinates..." for it with two boxes: the chart is laid out
// again and what the window shows is what a full repaint shows; no
// selection mark stays behind where the box was.
TEST_F(ProgramDiagramsTest, AddSubordinatesRepaintsTheChartWhereTheSelectedBoxWas) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  Activate(m, get_context_dgrid(m));
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    if (QLineEdit* e = EmptyEdit(d)) {
      e->setFocus();
      TypeText(e, "Staff chart");
    }
    Finish(d);
  });
  ASSERT_TRUE(ChooseFromMenu("Diagram", Qt::Key_O));
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  _sCww* ww = f->GetWorkspace();
  ASSERT_NE(ww, nullptr);
  ASSERT_NE(ww->page->ntree, nullptr);
  ASSERT_GE(ww->page->ntree->nboxes, 1);
  QWidget* view = f->GetView()->GetWidget();
  QApplication::processEvents();
  const int* r = ww->page->ntree->boxes[0].rect;
  const int before[4] = {r[0], r[1], r[2], r[3]};
  const QPointF at(((r[0] + r[2]) / 2 - ww->dispoff[0]) * ww->sclnum / ww->sclden,
                   ((r[1] + r[3]) / 2 - ww->dispoff[1]) * ww->sclnum / ww->sclden);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &e);
    QApplication::processEvents();
  }
  // The box's menu names the box it was opened on.
  g_editidx = 0;
  int asked = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++asked;
    for (QLineEdit* e : d.findChildren<QLineEdit*>()) {
      if (!e->isVisible()) continue;
      e->selectAll();
      e->setFocus();
      TypeText(e, "2");
      break;
    }
    Finish(d);
  });
  f->SendMessage(WM_COMMAND, 25297, 0);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(ww->page->ntree->nboxes, 3) << "two subordinates";
  r = ww->page->ntree->boxes[0].rect;
  EXPECT_NE(std::vector<int>(before, before + 4), std::vector<int>(r, r + 4))
      << "the laid-out chart moved the top box";
  const QImage shown = view->grab().toImage();
  ::InvalidateRect(f->DiagramHwnd(), nullptr, TRUE);
  ::UpdateWindow(f->DiagramHwnd());
  QApplication::processEvents();
  const QImage repainted = view->grab().toImage();
  shown.save(QString::fromStdString(ShotPath("org_add_subordinates.png")));
  EXPECT_TRUE(shown == repainted) << "the window shows what a full repaint shows";
}

// A new IDEF3 scenario of the rich sample's "Receive order" page, made with
// Diagram > IDEF3 scenario, gets three units of work from the box tool:
// they are numbered on from the model's next number without gaps, although
// the source page's junction and referent records hold numbers in the same
// field, and no other unit of work carries them.
TEST_F(ProgramDiagramsTest, UnitsOfWorkOfANewScenarioAreNumberedWithoutGaps) {
  ASSERT_TRUE(started_);
  path_ = (TempDir() / "rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path_));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path_));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  int idef3 = -1;
  for (int i : Diagrams(m))
    if (m->dgrs[i].meth == kMethIdef3) idef3 = i;
  ASSERT_GE(idef3, 0);
  auto unitsOf = [&](int i) {
    std::vector<int> out;
    const sPage* p = m->dgrs[i].page;
    for (int b = 0; p && b < p->ndabs && b < p->dabslots; ++b)
      if (p->dabs[b].inuse) out.push_back(p->dabs[b].boxnum);
    return out;
  };
  std::set<int> units, others;
  for (int i : Diagrams(m)) {
    if (m->dgrs[i].meth != kMethIdef3) continue;
    for (int n : unitsOf(i)) units.insert(n);
    const sPage* p = m->dgrs[i].page;
    for (int b = p->ndabs; b < p->dabslots; ++b)
      if (p->dabs[b].inuse) others.insert(p->dabs[b].boxnum);
  }
  const int start = m->nextuow;
  EXPECT_FALSE(units.count(start));
  EXPECT_TRUE(others.count(start + 1)) << "the sample's records hold the next numbers";

  Activate(m, idef3);
  const std::set<int> before = Diagrams(m);
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    if (QLineEdit* e = EmptyEdit(d)) {
      e->setFocus();
      TypeText(e, "Rush order");
    }
    Finish(d);
  });
  ASSERT_TRUE(ChooseFromMenu("Diagram", Qt::Key_I));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  int made = -1;
  for (int i : Diagrams(m))
    if (!before.count(i)) made = i;
  ASSERT_GE(made, 0);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->GetWorkspace(), m->dgrs[made].ww);
  frame_->SendMessage(WM_COMMAND, 25915, 0);  // the IDEF3 box tool
  QWidget* view = f->GetView()->GetWidget();
  for (const double x : {0.2, 0.5, 0.8}) {
    const QPointF at(view->width() * x, view->height() * 0.4);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                    Qt::NoModifier);
      QApplication::sendEvent(view, &e);
      QApplication::processEvents();
    }
  }
  std::vector<int> numbers = unitsOf(made);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{start, start + 1, start + 2}));
  for (int n : numbers) EXPECT_FALSE(units.count(n)) << n << " is another unit's";
}

TEST_F(ProgramDiagramsTest, ExplorerFollowsObjectsDeletionsPurgesAndRenames) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  int a0 = -1, idef3 = -1, dfd = -1;
  for (int i : Diagrams(m)) {
    const sDiagr& d = m->dgrs[i];
    if (d.meth == kMethIdef0 && d.kind == kDiagDecomposition) a0 = i;
    if (d.meth == kMethIdef3) idef3 = i;
    if (d.meth == kMethDfd) dfd = i;
  }
  ASSERT_GE(a0, 0);
  ASSERT_GE(idef3, 0);
  ASSERT_GE(dfd, 0);
  const struct {
    int diagram;
    int kind;
  } methods[] = {{a0, 0}, {idef3, 1}, {dfd, 2}};
  for (const auto& c : methods) {
    SCOPED_TRACE(c.kind);
    Activate(m, c.diagram);
    EXPECT_EQ(Dock()->GetMethodTreeKind(), c.kind);
    EXPECT_EQ(Dock()->GetMethodTreeDiagram(), c.diagram);
    ASSERT_NE(Dock()->GetMethodTree(), nullptr);
    EXPECT_GT(Dock()->GetMethodTree()->GetCount(), 0) << "the method's groups are listed";
  }
  Dock()->GetTabWindow().ActivateTab(pm::shell::kObjectsTab);
  QApplication::processEvents();
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("objects_tab_dfd.png")));

  // An organization chart's tree: the role dictionary.
  Activate(m, get_context_dgrid(m));
  pm::platform::ui::SetDialogDriver([](QDialog& d) {
    if (QLineEdit* e = EmptyEdit(d)) TypeText(e, "Chart");
    Finish(d);
  });
  ASSERT_TRUE(ChooseFromMenu("Diagram", Qt::Key_O));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_EQ(Dock()->GetMethodTreeKind(), 4) << "the chart's window shows the role tree";

  // A box of A0 cut / deleted by the Edit menu (both questions Yes).
  Activate(m, a0);
  sPage* page = m->dgrs[a0].page;
  ASSERT_GT(page->ndabs, 0);
  // A box without a decomposition (its cut would keep the branch for a paste).
  int box = -1;
  for (int b = 0; b < page->ndabs && box < 0; ++b) {
    bool decomposed = false;
    for (int i : Diagrams(m))
      decomposed =
          decomposed || (m->dgrs[i].parent == a0 && m->dgrs[i].actid == page->dabs[b].actid);
    if (!decomposed) box = b;
  }
  ASSERT_GE(box, 0);
  const int boxes = page->ndabs;
  const int actid = page->dabs[box].actid;
  const std::string name = m->acts[actid].name;
  CActivityExplorer* activities = Dock()->GetActivityExplorer();
  ASSERT_GE(activities->FindChildItem(m, actid), 0);
  page->dabs[box].inuse = 8;  // selected, as a click on it leaves it
  // Keep the activity for a paste, No; delete, Yes; the box with its
  // activity, Yes.
  (*boxes_)->Answer(IDNO);
  (*boxes_)->Answer(IDYES);
  (*boxes_)->Answer(IDYES);
  ASSERT_TRUE(ChooseFromMenu("Edit", Qt::Key_L));
  EXPECT_EQ(page->ndabs, boxes - 1) << "the box is gone";
  EXPECT_LT(activities->FindChildItem(m, actid), 0) << "its activity left the activity tree";
  ASSERT_TRUE(m->acts[actid].inuse) << "the named activity stays in the dictionary";
  pm::shell::MethodTreeWindow* objects = Dock()->GetMethodTree();
  ASSERT_NE(objects, nullptr);
  EXPECT_EQ((*boxes_)->Calls().size(), 3u) << "three questions";
  EXPECT_TRUE(Has(Texts(objects), name)) << "the unused activity is offered on the Objects tab";

  // The dictionary purge of the unused activity takes it off the tab too.
  bool listed = false;
  for (const pm::shell::PurgeItem& item :
       pm::shell::CollectPurgeItems(m, pm::shell::kPurgeDiagramObjects))
    listed = listed || item.index == actid;
  ASSERT_TRUE(listed);
  pm::shell::PurgeObjects(m, pm::shell::kPurgeDiagramObjects, {actid});
  EXPECT_FALSE(m->acts[actid].inuse);
  EXPECT_FALSE(Has(Texts(Dock()->GetMethodTree()), name)) << "purged off the Objects tab";

  // The model's name, as its property page stores it, and a diagram's title.
  XVModel(m).SetName("Order fulfilment");
  EXPECT_EQ(activities->GetItemText(activities->FindModelItem(m)), "Order fulfilment");
  CDgrExplorer* diagrams = Dock()->GetDiagramExplorer();
  EXPECT_EQ(diagrams->GetItemText(diagrams->FindModelItem(m)), "Order fulfilment");
  // A decomposition is named after its activity.
  pm::shell::set_activity_name(m->dgrs[idef3].actid, pm::procdata::DupText("Order flow"));
  const std::string label = diagrams->GetItemText(diagrams->FindDiagramItem(m, idef3));
  EXPECT_NE(label.find("Order flow"), std::string::npos) << label;
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("explorer_renamed.png")));
}

// The model's change reports, as "change kind id", of one model (of every
// model while none is set); the reports that a diagram's title may read
// differently are the title bars' concern and left out.
struct SeenReports : pm::procdata::ModelObserver {
  std::vector<std::string> events;
  sModel* model = nullptr;
  void OnModelEvent(const pm::procdata::ModelEvent& e) override {
    if (model && e.model != model) return;
    if (e.kind == pm::procdata::ModelObjectKind::kDiagram &&
        e.change == pm::procdata::ModelChange::kChanged)
      return;
    events.push_back(std::to_string(static_cast<int>(e.change)) + " " +
                     std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.id));
  }
};

// The model's own functions report what they change, and the explorer's
// trees follow those reports alone: the opened model joins both trees, a
// renamed activity's item takes the new name, and a cut branch takes the
// activity's item and its decomposition's item away. A second observer sees
// the same reports in the same order.
TEST_F(ProgramDiagramsTest, ExplorerFollowsTheModelsReportsOfAnOpenARenameAndACut) {
  ASSERT_TRUE(started_);
  SeenReports seen;
  pm::procdata::AddModelObserver(&seen);
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"0 0 -1", "3 0 -1"}))
      << "the load reports the model added, then changed as a whole";
  seen.events.clear();
  seen.model = m;
  CActivityExplorer* activities = Dock()->GetActivityExplorer();
  CDgrExplorer* diagrams = Dock()->GetDiagramExplorer();
  EXPECT_GE(activities->FindModelItem(m), 0);
  EXPECT_GE(diagrams->FindModelItem(m), 0);

  // A box of A0 with a decomposition of its own.
  int a0 = -1;
  for (int i : Diagrams(m))
    if (m->dgrs[i].meth == kMethIdef0 && m->dgrs[i].kind == kDiagDecomposition && a0 < 0) a0 = i;
  ASSERT_GE(a0, 0);
  Activate(m, a0);
  sPage* page = m->dgrs[a0].page;
  int box = -1, child = -1;
  for (int b = 0; b < page->ndabs && box < 0; ++b)
    for (int i : Diagrams(m))
      if (m->dgrs[i].parent == a0 && m->dgrs[i].actid == page->dabs[b].actid) box = b, child = i;
  ASSERT_GE(box, 0);
  const int actid = page->dabs[box].actid;
  ASSERT_GE(activities->FindChildItem(m, actid), 0);
  ASSERT_GE(diagrams->FindDiagramItem(m, child), 0);

  ASSERT_EQ(gp_cm, m);
  pm::shell::set_activity_name(actid, pm::procdata::DupText("Pick\r\nparts"));
  EXPECT_EQ(activities->GetItemText(activities->FindChildItem(m, actid)), "Pick parts");
  EXPECT_EQ(seen.events, (std::vector<std::string>{"2 2 " + std::to_string(child),
                                                   "2 1 " + std::to_string(actid)}))
      << "its decomposition renamed with it";
  seen.events.clear();

  // The cut of the box, asking nothing: the branch goes with it.
  page->dabs[box].inuse = 8;  // selected, as a click on it leaves it
  pm::diagramwin::delete_selected_objects(m->dgrs[a0].hwnd, 0, 1);
  QApplication::processEvents();
  EXPECT_LT(activities->FindChildItem(m, actid), 0) << "the activity left the activity tree";
  EXPECT_LT(diagrams->FindDiagramItem(m, child), 0) << "its decomposition left the diagram tree";
  ASSERT_GE(seen.events.size(), 2u);
  EXPECT_EQ(seen.events[0], "1 1 " + std::to_string(actid));
  EXPECT_EQ(seen.events[1], "1 2 " + std::to_string(child));
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("explorer_after_cut.png")));
  pm::procdata::RemoveModelObserver(&seen);
}

// An activity added to the dictionary, renamed and deleted through the
// model's own functions (the Object Dictionary's Add and Delete, the rename
// of an activity), and a decomposed activity renamed: the "Objects" tab,
// the explorer's trees and the title bar of the window of the diagram named
// after the activity follow the model's reports.
TEST_F(ProgramDiagramsTest, ViewsFollowAnActivityAddedRenamedAndDeletedThroughTheModel) {
  ASSERT_TRUE(started_);
  SeenReports seen;
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  seen.model = m;
  pm::procdata::AddModelObserver(&seen);
  int a0 = -1;
  for (int i : Diagrams(m))
    if (m->dgrs[i].meth == kMethIdef0 && m->dgrs[i].kind == kDiagDecomposition && a0 < 0) a0 = i;
  ASSERT_GE(a0, 0);
  Activate(m, a0);
  ASSERT_EQ(gp_cm, m);

  // Added: the IDEF0 method tree offers the unused activity.
  pm::dictionaries::ObjectForm form;
  form.text[pm::dictionaries::kObjName] = "Inspect parts";
  std::string listText;
  bool created = false;
  const int added = pm::dictionaries::AddObjectRecord(m, form, 0, 0, &listText, &created);
  ASSERT_TRUE(created);
  QApplication::processEvents();
  EXPECT_TRUE(Has(Texts(Dock()->GetMethodTree()), "Inspect parts"));
  // Renamed: the tab shows the new name only.
  pm::shell::set_activity_name(added, pm::procdata::DupText("Inspect\r\nwidgets"));
  QApplication::processEvents();
  EXPECT_TRUE(Has(Texts(Dock()->GetMethodTree()), "Inspect widgets"));
  EXPECT_FALSE(Has(Texts(Dock()->GetMethodTree()), "Inspect parts"));
  // Deleted: it leaves the tab.
  pm::dictionaries::DeleteActivity(m, added);
  QApplication::processEvents();
  EXPECT_FALSE(m->acts[added].inuse);
  EXPECT_FALSE(Has(Texts(Dock()->GetMethodTree()), "Inspect widgets"));
  const std::string id = std::to_string(added);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"0 1 " + id, "2 1 " + id, "1 1 " + id}))
      << "added, renamed, removed";

  // A box of A0 with a decomposition, that decomposition's window open.
  sPage* page = m->dgrs[a0].page;
  int actid = -1, child = -1;
  for (int b = 0; b < page->ndabs && actid < 0; ++b)
    for (int i : Diagrams(m))
      if (m->dgrs[i].parent == a0 && m->dgrs[i].actid == page->dabs[b].actid)
        actid = page->dabs[b].actid, child = i;
  ASSERT_GE(child, 0);
  Activate(m, child);
  CChildFrame* window = CChildFrame::FromDiagramHwnd(m->dgrs[child].hwnd);
  ASSERT_NE(window, nullptr);
  Activate(m, a0);
  pm::shell::set_activity_name(actid, pm::procdata::DupText("Assemble\r\nunits"));
  QApplication::processEvents();
  const std::string title = window->GetWindowText();
  EXPECT_EQ(title, pm::procdata::DiagramWindowTitle(m, child));
  EXPECT_NE(title.find("Assemble units"), std::string::npos) << title;
  CActivityExplorer* activities = Dock()->GetActivityExplorer();
  EXPECT_EQ(activities->GetItemText(activities->FindChildItem(m, actid)), "Assemble units");
  CDgrExplorer* diagrams = Dock()->GetDiagramExplorer();
  EXPECT_EQ(diagrams->GetItemText(diagrams->FindDiagramItem(m, child)), "Assemble units");
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("views_follow_rename.png")));
  pm::procdata::RemoveModelObserver(&seen);
}

// Boxes placed with the box tool on the diagram: left of every box,
// between the first two, right of all and once more between them (the
// boxes' centres order them on the page). After each, the explorer's trees
// and the method tree are what a fresh fill of them gives, and the activity
// tree took the one new item alone (a handful of changes, not a refill).
void ExpectBoxToolKeepsTheExplorer(CMainFrame* frame, CDockExplorer* dock, sModel* m, int dgrid) {
  CChildFrame* f = CChildFrame::FromDiagramHwnd(m->dgrs[dgrid].hwnd);
  ASSERT_NE(f, nullptr);
  f->SetZoom(100);
  QApplication::processEvents();
  _sCww* ww = f->GetWorkspace();
  QWidget* view = f->GetView()->GetWidget();
  sPage* page = m->dgrs[dgrid].page;
  ASSERT_GE(page->ndabs, 2);
  int left = page->dabs[0].rect[0], right = page->dabs[0].rect[2], bottom = 0;
  for (int b = 0; b < page->ndabs; ++b) {
    left = std::min<int>(left, page->dabs[b].rect[0]);
    right = std::max<int>(right, page->dabs[b].rect[2]);
    bottom = std::max<int>(bottom, page->dabs[b].rect[3]);
  }
  const int c0 = (page->dabs[0].rect[0] + page->dabs[0].rect[2]) / 2;
  const int c1 = (page->dabs[1].rect[0] + page->dabs[1].rect[2]) / 2;
  const int xs[] = {left - 60 > 80 ? left - 60 : 80, (c0 + c1) / 2, right + 100,
                    (c0 + c1) / 2 + 20};
  CActivityExplorer* acts = dock->GetActivityExplorer();
  CDgrExplorer* dgrs = dock->GetDiagramExplorer();
  int row = 0;
  for (int x : xs) {
    SCOPED_TRACE("box at x " + std::to_string(x));
    const int y = bottom + 120 + 140 * row++;
    f->ScrollHTo(ww, std::max(0, x - 300));
    f->ScrollVTo(ww, std::max(0, y - 300));
    frame->SelectTool(pm::uiresources::kCmdActivityBoxTool);  // the box tool
    QApplication::processEvents();
    const QPointF at((x - ww->dispoff[0]) * ww->sclnum / ww->sclden,
                     (y - ww->dispoff[1]) * ww->sclnum / ww->sclden);
    ASSERT_TRUE(view->rect().contains(at.toPoint()));
    const int boxes = page->ndabs;
    const unsigned revision = acts->Model().Revision();
    // The press may track the mouse until the release: it waits in the queue.
    QApplication::postEvent(
        view, new QMouseEvent(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier));
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QApplication::processEvents();
    ASSERT_EQ(page->ndabs, boxes + 1) << "the click made a box";
    EXPECT_LT(acts->Model().Revision() - revision, 8u) << "the new box's item alone";
    const std::vector<std::string> shownActs = Items(acts), shownDgrs = Items(dgrs);
    const std::vector<std::string> shownMethod = Texts(dock->GetMethodTree());
    acts->Rebuild();
    dgrs->Rebuild();
    dock->RefreshMethodTree();
    QApplication::processEvents();
    EXPECT_EQ(shownActs, Items(acts));
    EXPECT_EQ(shownDgrs, Items(dgrs));
    EXPECT_EQ(shownMethod, Texts(dock->GetMethodTree()));
  }
  frame->SelectTool(pm::uiresources::kCmdPointerTool);
}

// On the sample's A0 (IDEF0), its IDEF3 and its DFD diagram.
TEST_F(ProgramDiagramsTest, BoxToolKeepsTheExplorerAsAFreshFillWithOneNewItem) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  int a0 = -1, idef3 = -1, dfd = -1;
  for (int i : Diagrams(m)) {
    const sDiagr& d = m->dgrs[i];
    if (d.meth == kMethIdef0 && d.kind == kDiagDecomposition && d.parent == get_context_dgrid(m))
      a0 = i;
    if (d.meth == kMethIdef3 && d.sub == 0) idef3 = i;
    if (d.meth == kMethDfd && d.sub == 0) dfd = i;
  }
  for (int d : {a0, idef3, dfd}) {
    SCOPED_TRACE("diagram " + std::to_string(d));
    ASSERT_GE(d, 0);
    Activate(m, d);
    ExpectBoxToolKeepsTheExplorer(frame_, Dock(), m, d);
  }
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("box_tool_explorer.png")));
}

// File > Import > Node Tree on a box of A0, chosen by keys, with a
// structure of 58 children: the new decomposition shows them as a
// staircase of boxes of 100 x 60 (the page's own staircase would make them
// zero wide), all inside the page (which grew), none on another.
TEST_F(ProgramDiagramsTest, ImportedStructureOfFiftyEightChildrenGivesReadableBoxes) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  int a0 = -1;
  for (int i : Diagrams(m))
    if (m->dgrs[i].meth == kMethIdef0 && m->dgrs[i].kind == kDiagDecomposition &&
        m->dgrs[i].parent == get_context_dgrid(m))
      a0 = i;
  ASSERT_GE(a0, 0);
  Activate(m, a0);
  sPage* page = m->dgrs[a0].page;
  int box = -1;
  for (int b = 0; b < page->ndabs && box < 0; ++b)
    if (tc_get_dgr_of_actid(m, page->dabs[b].actid) < 0) box = b;
  ASSERT_GE(box, 0);
  page->dabs[box].inuse = 8;  // selected, as a click on it leaves it
  const std::string name = m->acts[page->dabs[box].actid].name;
  std::string file = "EasyABC\r\nVERSION\t2.02\r\nACTIVITY\r\nSTRUCTURES_BY_LEVEL\r\nREPLACE\r\n";
  file += "T1\t1\t" + name + "\r\n";
  for (int i = 1; i <= 58; ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "C%02d\t2\tProcess step %02d\r\n", i, i);
    file += row;
  }
  const std::string path = (TempDir() / "structure.txt").string();
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
  // The import's own dialog: Continue; then the file; any question: OK.
  pm::platform::ui::SetDialogDriver([path](QDialog& d) {
    if (auto* f = qobject_cast<QFileDialog*>(&d)) {
      f->selectFile(QString::fromStdString(path));
      d.accept();
    } else if (QPushButton* go = Button(d, "Continue")) {
      Click(go);
    } else {
      d.reject();
    }
  });
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
  const int diagrams = static_cast<int>(Diagrams(m).size());
  auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
  ASSERT_NE(main, nullptr);
  QMenu* fileMenu = nullptr;
  for (QAction* a : main->menuBar()->actions())
    if (a->menu() != nullptr && Plain(a->text()) == "File") fileMenu = a->menu();
  ASSERT_NE(fileMenu, nullptr);
  fileMenu->popup(main->mapToGlobal(QPoint(10, 20)));
  QApplication::processEvents();
  PressKey(fileMenu, Qt::Key_I, "i");
  QApplication::processEvents();
  auto* import = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(import, nullptr);
  ASSERT_NE(import, fileMenu) << "the Import submenu is open";
  PressKey(import, Qt::Key_N, "n");
  QApplication::processEvents();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_EQ(static_cast<int>(Diagrams(m).size()), diagrams + 1) << "a new decomposition";
  const int made = tc_get_dgr_of_actid(m, page->dabs[box].actid);
  ASSERT_GE(made, 0);
  const sPage* c = m->dgrs[made].page;
  ASSERT_EQ(c->ndabs, 58);
  const int xborder = c->xcells * 5 - 30, yborder = c->ycells * 5 - 30;
  for (int b = 0; b < c->ndabs; ++b) {
    const int* r = c->dabs[b].rect;
    SCOPED_TRACE("box " + std::to_string(b));
    EXPECT_GE(r[2] - r[0], 100);
    EXPECT_GE(r[3] - r[1], 60);
    EXPECT_LE(r[2], xborder);
    EXPECT_LE(r[3], yborder);
    if (b > 0) {
      const int* q = c->dabs[b - 1].rect;
      EXPECT_TRUE(r[0] >= q[2] || r[1] >= q[3]) << "apart from the box before";
    }
    // The name, wrapped to the box's width as the import does.
    std::string shown = m->acts[c->dabs[b].actid].name;
    for (std::size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n"))
      shown.replace(at, 2, " ");
    char expected[32];
    std::snprintf(expected, sizeof expected, "Process step %02d", b + 1);
    EXPECT_EQ(shown, expected);
  }
  // The new window at 100 %, scrolled to the start of the staircase, and
  // the whole page at the zoom it opened with.
  CChildFrame* f = CChildFrame::FromDiagramHwnd(m->dgrs[made].hwnd);
  ASSERT_NE(f, nullptr);
  f->MDIActivate();
  QApplication::processEvents();
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("structure_58_page.png")));
  f->SetZoom(100);
  f->ScrollHTo(f->GetWorkspace(), 0);
  f->ScrollVTo(f->GetWorkspace(), 0);
  QApplication::processEvents();
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("structure_58_zoom100.png")));
}

// An IDL file whose model name and box name (the diagram's title) are a
// megabyte each, opened
// as the program opens a file it is given: it opens at once, the diagram
// window's title shows 255 characters ending in "...", and the explorer
// keeps the whole names.
TEST_F(ProgramDiagramsTest, AModelWithAMegabyteNameOpensWithAShortTitle) {
  ASSERT_TRUE(started_);
  const std::string big(1u << 20, 'n');
  const std::string idl =
      "KIT ;\r\n  IDL VERSION 1.2.8 ;\r\n  TITLE 'Make Parts' ;\r\n  AUTHOR 'Kim' ;\r\n"
      "  CREATION DATE 7/3/2004 ;\r\n  PROJECT NAME 'Plant' ;\r\n\r\n  MODEL '" +
      big +
      "'\r\n ;\r\n    AUTHOR 'Kim' ;\r\n    PROJECT NAME 'Plant' ;\r\n\r\n"
      "    DIAGRAM GRAPHIC A-0 ;\r\n      TITLE '" +
      big +
      "' ;\r\n\r\n      BOX 0 ;\r\n"
      "        NAME '" +
      big +
      "' ;\r\n"
      "        BOX COORDINATES (0.25000,0.60000) (0.75000,0.40000)  ;\r\n      ENDBOX ;\r\n\r\n"
      "    ENDDIAGRAM ;\r\n  ENDMODEL ;\r\n\r\nENDKIT ;\r\n";
  const std::string path = (TempDir() / "long_names.idl").string();
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(idl.data(), 1, idl.size(), f);
    std::fclose(f);
  }
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDOK);
  ASSERT_TRUE(pm::shell::HandleStartupArgument(path));
  QApplication::processEvents();
  EXPECT_TRUE((*boxes_)->Calls().empty());
  ASSERT_NE(gp_cm, nullptr);
  ASSERT_EQ(std::string(gp_cm->name), big);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  const std::string title = f->GetWindowText();
  EXPECT_EQ(title.size(), 255u);
  EXPECT_EQ(title.substr(252), "...");
  CActivityExplorer* acts = Dock()->GetActivityExplorer();
  EXPECT_EQ(acts->GetItemText(acts->FindModelItem(gp_cm)), big);
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("megabyte_names.png")));
}

// Box names of two lines, as the box's name editor stores them, on every
// box of the sample: after Save As .idl and opening that file, each
// activity is there once with its definition, author, note, source and
// status.
TEST_F(ProgramDiagramsTest, TwoLineBoxNamesKeepTheirFieldsThroughAnIdlFile) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  struct Fields {
    std::string name, defn, author, note, source, status;
  };
  std::vector<Fields> expected;
  int n = 0;
  for (int d : Diagrams(m)) {
    const sDiagr& dg = m->dgrs[d];
    if (dg.meth != kMethIdef0 || dg.sub != 0 || !dg.page) continue;
    for (int b = 0; b < dg.page->ndabs; ++b) {
      sActiv& a = m->acts[dg.page->dabs[b].actid];
      if (!a.name) continue;
      std::string name = a.name;
      const std::size_t space = name.find(' ');
      if (space == std::string::npos)
        name += "\r\nstep";
      else
        name.replace(space, 1, "\r\n");
      ++n;
      Fields f{name,
               "Definition " + std::to_string(n),
               "Author " + std::to_string(n),
               "Note " + std::to_string(n),
               "Source " + std::to_string(n),
               "Status " + std::to_string(n)};
      const int actid = dg.page->dabs[b].actid;
      pm::shell::set_activity_name(actid, pm::procdata::DupText(f.name.c_str()));
      sActiv& act = m->acts[actid];
      auto put = [](char*& field, const std::string& text) {
        farzfree(field);
        field = pm::procdata::DupText(text.c_str());
      };
      put(act.defn, f.defn);
      put(act.author, f.author);
      put(act.source, f.source);
      put(act.status, f.status);
      if (!act.notes) act.notes = static_cast<sNotes*>(farzmalloc(sizeof(sNotes)));
      put(act.notes->note, f.note);
      expected.push_back(f);
    }
  }
  ASSERT_GE(n, 3);
  const std::string path = (TempDir() / "two_lines.idl").string();
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, path), 1);
  for (int i = 0; i < 16; ++i) (*boxes_)->Answer(IDNO);
  frame_->SendMessage(WM_COMMAND, 25202, 0);  // File > Close
  QApplication::processEvents();
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_TRUE(pm::shell::HandleStartupArgument(path));
  QApplication::processEvents();
  sModel* back = gp_cm;
  ASSERT_NE(back, nullptr);
  auto text = [](const char* t) { return std::string(t ? t : ""); };
  for (const Fields& f : expected) {
    SCOPED_TRACE(f.name);
    int found = -1, copies = 0;
    for (int a = 0; a < back->actslots; ++a) {
      if (!back->acts[a].inuse || !back->acts[a].name) continue;
      if (text(back->acts[a].name) == f.name) {
        ++copies;
        found = a;
      }
    }
    for (int a = 0; a < back->actslots; ++a) {
      if (!back->acts[a].inuse || !back->acts[a].name) continue;
      std::string plain = text(back->acts[a].name), want = f.name;
      std::erase(plain, '\r'), std::erase(plain, '\n'), std::erase(plain, ' ');
      std::erase(want, '\r'), std::erase(want, '\n'), std::erase(want, ' ');
      if (plain == want && text(back->acts[a].name) != f.name)
        ADD_FAILURE() << "another activity of that name: " << back->acts[a].name;
    }
    ASSERT_EQ(copies, 1);
    const sActiv& a = back->acts[found];
    EXPECT_EQ(text(a.defn), f.defn);
    EXPECT_EQ(text(a.author), f.author);
    EXPECT_EQ(text(a.source), f.source);
    EXPECT_EQ(text(a.status), f.status);
    EXPECT_EQ(a.notes ? text(a.notes->note) : std::string(), f.note);
  }
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

class ProgramPageNumbersTest : public ProgramDiagramsTest {
 protected:
  // The rich sample written and opened as "-m" opens it; null when it did
  // not open.
  sModel* OpenRich() {
    path_ = (TempDir() / "rich.xv1").string();
    return OpenSampleFile("rich.xv1", true);
  }
  // The lowest separator's y (-1 without one): boxes of its role lie above
  // it, boxes of no role below it.
  static int LowestSeparator(const sPage* p) {
    int y = -1;
    for (int k = 0; k < p->nhsegs; ++k)
      if (pm::arrows::IsSeparator(p->hsegs[k]) && pm::arrows::SeparatorNet(p, k) >= 0)
        y = p->hsegs[k].y;
    return y;
  }
  // A swim lane copy of the model's IDEF3 flow made with Diagram > Swim
  // lane diagram, the wizard finished as it opens: the new diagram, -1 when
  // none was made.
  int SwimLaneCopyOfTheFlow(sModel* m) {
    int idef3 = -1;
    for (int i : Diagrams(m))
      if (m->dgrs[i].meth == kMethIdef3 && m->dgrs[i].sub == 0) idef3 = i;
    if (idef3 < 0) return -1;
    Activate(m, idef3);
    const std::set<int> before = Diagrams(m);
    pm::platform::ui::SetDialogDriver([&](QDialog& d) { Finish(d); });
    const bool chosen = ChooseFromMenu("Diagram", Qt::Key_S);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    QApplication::processEvents();
    int lanes = -1;
    for (int i : Diagrams(m))
      if (!before.count(i)) lanes = i;
    return chosen ? lanes : -1;
  }
};

// A swim lane copy of the rich sample's IDEF3 page, made with Diagram >
// Swim lane diagram, and an IDEF3 scenario made after it of the same page
// each get a number of their own: no two pages of the model show one
// number, also after more boxes renumber the flows and after a reopen.
TEST_F(ProgramPageNumbersTest, ASwimLaneCopyAndALaterScenarioNeverShareAPageNumber) {
  ASSERT_TRUE(started_);
  path_ = (TempDir() / "rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path_));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path_));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  int idef3 = -1;
  for (int i : Diagrams(m))
    if (m->dgrs[i].meth == kMethIdef3 && m->dgrs[i].sub == 0) idef3 = i;
  ASSERT_GE(idef3, 0);
  auto titles = [](sModel* model) {
    std::vector<std::string> out;
    for (int i : Diagrams(model)) out.push_back(pm::procdata::DiagramWindowTitle(model, i));
    return out;
  };
  const std::size_t pages = titles(m).size();
  for (const MenuCase& c : {MenuCase{"swim lane copy", Qt::Key_S, kMethSwimLane, 1, nullptr},
                            MenuCase{"scenario", Qt::Key_I, kMethIdef3, 1, "Rush order"}}) {
    SCOPED_TRACE(c.what);
    Activate(m, idef3);
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (c.name != nullptr)
        if (QLineEdit* e = EmptyEdit(d)) {
          e->setFocus();
          TypeText(e, c.name);
        }
      Finish(d);
    });
    ASSERT_TRUE(ChooseFromMenu("Diagram", c.key));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }
  auto expectUnique = [&](sModel* model, const char* when) {
    SCOPED_TRACE(when);
    const std::vector<std::string> all = titles(model);
    std::set<std::string> numbers;
    for (const std::string& t : all) {
      if (t.empty() || t[0] != '(') continue;
      const std::string number = t.substr(0, t.find(')') + 1);
      EXPECT_TRUE(numbers.insert(number).second) << number << " is shown by two pages";
    }
    EXPECT_EQ(all.size(), pages + 2) << "the sample's pages, the swim lane and the scenario";
  };
  expectUnique(m, "as made");
  // Renumbering the flows (as a new box does) keeps them apart.
  renum_dgrs(m);
  expectUnique(m, "renumbered");

  frame_->SendMessage(WM_COMMAND, 25203, 0);  // File Save
  QApplication::processEvents();
  EXPECT_EQ(m->mflags & kModelChanged, 0u) << "saved";
  for (int guard = 0; guard < 32 && Active() != nullptr; ++guard) {
    Active()->GetWidget()->close();
    QApplication::processEvents();
  }
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path_));
  QApplication::processEvents();
  ASSERT_NE(gp_cm, nullptr);
  expectUnique(gp_cm, "reopened");
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// A swim lane copy of the rich sample's flow made with Diagram > Swim lane
// diagram (the wizard finished as it opens): the flow's boxes, none of
// which has a role of the lanes' group, are drawn below the lanes, each in
// a place of its own: no two boxes overlap, on the page and in the window.
TEST_F(ProgramPageNumbersTest, ASwimLaneCopysBoxesWithNoRoleEachGetAPlaceOfTheirOwn) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRich();
  ASSERT_NE(m, nullptr);
  const int lanes = SwimLaneCopyOfTheFlow(m);
  ASSERT_GE(lanes, 0);
  ASSERT_EQ(m->dgrs[lanes].meth, kMethSwimLane);
  const sPage* p = m->dgrs[lanes].page;
  const int lowest = LowestSeparator(p);
  ASSERT_GT(lowest, 0) << "the page has lanes";
  std::vector<const sDab*> boxes;
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse) boxes.push_back(&p->dabs[b]);
  ASSERT_GE(boxes.size(), 3u) << "the flow's boxes were copied";
  if (CChildFrame* f = Active())
    f->GetWidget()->grab().save(QString::fromStdString(ShotPath("lane_copy_no_role.png")));
  for (const sDab* b : boxes) {
    SCOPED_TRACE(m->acts[b->actid].name ? m->acts[b->actid].name : "?");
    EXPECT_GE(b->rect[1], lowest) << "drawn below the lanes, as a box with no role";
    EXPECT_LE(b->rect[3], p->aahgt) << "inside the page";
    for (const sDab* o : boxes) {
      if (o == b) continue;
      const bool apart = b->rect[2] <= o->rect[0] || o->rect[2] <= b->rect[0] ||
                         b->rect[3] <= o->rect[1] || o->rect[3] <= b->rect[1];
      EXPECT_TRUE(apart) << "over the box of "
                         << (m->acts[o->actid].name ? m->acts[o->actid].name : "?");
    }
  }
}

// A swim lane copy of the rich sample's flow, its lanes the roles of
// "Warehouse staff": a box given the lane's role on its Roles page (the box
// menu's "Roles...") or by a drag into the lane is drawn in that lane, and
// once the role is cleared on the Roles page it is drawn below the lanes,
// where a box with no role is, also after Save and a reopen.
TEST_F(ProgramPageNumbersTest, ABoxWhoseRoleIsClearedLeavesTheRolesLane) {
  ASSERT_TRUE(started_);
  sModel* m = OpenRich();
  ASSERT_NE(m, nullptr);
  const int lanes = SwimLaneCopyOfTheFlow(m);
  ASSERT_GE(lanes, 0);
  ASSERT_EQ(m->dgrs[lanes].meth, kMethSwimLane);
  const int actid = m->dgrs[lanes].page->dabs[0].actid;

  auto boxOf = [&](sModel* model, int dgrid) -> const sDab* {
    const sPage* p = model->dgrs[dgrid].page;
    for (int b = 0; b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].actid == actid) return &p->dabs[b];
    return nullptr;
  };
  ASSERT_GT(LowestSeparator(m->dgrs[lanes].page), 0);

  // On the Roles page: the group's row gets its first role, or loses its role.
  auto roles = [&](bool give) {
    CChildFrame* f = ActivateDiagram(frame_, m, lanes);
    ASSERT_NE(f, nullptr);
    const sDab* box = boxOf(m, lanes);
    ASSERT_NE(box, nullptr);
    int sheets = 0;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* sheet = dynamic_cast<CXVPropertySheet*>(CWnd::FromWidget(&q));
      auto* page = sheet ? dynamic_cast<CRoleAssignmentPropPage*>(sheet->GetActivePage()) : nullptr;
      if (page == nullptr || page->Grid().GetCore() == nullptr) {
        ADD_FAILURE() << "another dialog: " << q.windowTitle().toStdString();
        return q.reject();
      }
      ++sheets;
      CRoleTypeCore& core = *page->Grid().GetCore();
      ASSERT_EQ(core.GetRowCount(), 1u) << "one role group";
      CGXGridDriver drive(core);
      ASSERT_TRUE(drive.Activate(1, 1));
      if (give) {
        ASSERT_TRUE(drive.ChooseLine(0));
        ASSERT_TRUE(drive.Enter());
      } else {
        ASSERT_TRUE(drive.Delete());
      }
      sheet->PressButton(PSBTN_OK);
    });
    ASSERT_TRUE(ChooseFromMenuAt(
        f, ViewPoint(f, (box->rect[0] + box->rect[2]) / 2, (box->rect[1] + box->rect[3]) / 2),
        NumberOf(pm::uiresources::kCmdActivityRoles)));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    QApplication::processEvents();
    EXPECT_EQ(sheets, 1);
  };
  const int y = LowestSeparator(m->dgrs[lanes].page);
  struct Way {
    const char* what;
    std::function<void()> give;
  };
  const Way ways[] = {
      {"given on the Roles page", [&] { roles(true); }},
      {"given by a drag into the lane",
       [&] {
         CChildFrame* f = ActivateDiagram(frame_, m, lanes);
         ASSERT_NE(f, nullptr);
         const sDab* box = boxOf(m, lanes);
         const int x = (box->rect[0] + box->rect[2]) / 2;
         const int mid = (box->rect[1] + box->rect[3]) / 2;
         DragWith(f->GetView()->GetWidget(), ViewPoint(f, x, mid), ViewPoint(f, x, y - 60));
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    way.give();
    ASSERT_EQ(m->acts[actid].nextra, 1) << "the role given";
    EXPECT_LE(boxOf(m, lanes)->rect[3], y) << "drawn in its role's lane";
    roles(false);
    EXPECT_EQ(m->acts[actid].nextra, 0) << "the role cleared";
    EXPECT_GE(boxOf(m, lanes)->rect[1], y) << "drawn below the lanes as a box with no role";
  }
  frame_->GetWidget()->grab().save(QString::fromStdString(ShotPath("lane_role_cleared.png")));

  frame_->SendMessage(WM_COMMAND, 25203, 0);  // File Save
  QApplication::processEvents();
  EXPECT_EQ(m->mflags & kModelChanged, 0u) << "saved";
  for (int guard = 0; guard < 32 && Active() != nullptr; ++guard) {
    Active()->GetWidget()->close();
    QApplication::processEvents();
  }
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path_));
  QApplication::processEvents();
  ASSERT_NE(gp_cm, nullptr);
  ASSERT_TRUE(DiagSlotInUse(gp_cm->dgrs[lanes]));
  EXPECT_EQ(gp_cm->acts[actid].nextra, 0) << "no role after the reopen";
  EXPECT_GE(boxOf(gp_cm, lanes)->rect[1], y) << "still below the lanes after the reopen";
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// A node tree made with Diagram > Node tree on the rich sample's flow, its
// root chosen in the wizard, carries its root's number in its title bar, its
// frame and its menus: a flow's number A1.1 (window "(A1.1 I3)") as the flow
// shows it, not the prefix and the number once more; an IDEF0 and a DFD
// root as before.
TEST_F(ProgramPageNumbersTest, ANodeTreeShowsItsRootsNumberAlsoWhenAFlowDecomposesIt) {
  ASSERT_TRUE(started_);
  path_ = (TempDir() / "rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path_));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path_));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  int idef3 = -1;
  for (int i : Diagrams(m))
    if (m->dgrs[i].meth == kMethIdef3 && m->dgrs[i].sub == 0) idef3 = i;
  ASSERT_GE(idef3, 0);
  struct Root {
    const char* name;
    const char* number;
  };
  for (const Root& root :
       {Root{"Fulfil orders", "A0"}, Root{"Pick goods", "A2"}, Root{"Receive order", "A1.1"}}) {
    SCOPED_TRACE(root.name);
    Activate(m, idef3);
    const std::set<int> before = Diagrams(m);
    // The root chosen in the wizard's list of decomposed activities.
    bool chosen = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      for (QComboBox* c : d.findChildren<QComboBox*>()) {
        const int row = c->findText(root.name, Qt::MatchContains);
        if (!c->isVisible() || row < 0) continue;
        c->setFocus();
        PressKey(c, Qt::Key_Home, QString());
        while (c->currentIndex() < row) {
          const int was = c->currentIndex();
          PressKey(c, Qt::Key_Down, QString());
          if (c->currentIndex() == was) break;
        }
        chosen = c->currentIndex() == row;
      }
      Finish(d);
    });
    ASSERT_TRUE(ChooseFromMenu("Diagram", Qt::Key_N));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    int tree = -1;
    for (int i : Diagrams(m))
      if (!before.count(i)) tree = i;
    ASSERT_GE(tree, 0);
    EXPECT_TRUE(chosen);
    const std::string title = pm::procdata::DiagramWindowTitle(m, tree);
    EXPECT_EQ(title.rfind(std::string("(") + root.number + "N) " + root.name, 0), 0u) << title;
    CChildFrame* f = Active();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetWidget()->windowTitle().toStdString(), title) << "as the title bar shows it";
    char* no = mk_dgr_no(m, tree);            // the frame's node number
    char* page = mk_page_no(&m->dgrs[tree]);  // the frame's page number
    char* labelled = mk_dgr_no_str(m, tree, 1);
    EXPECT_STREQ(no, root.number);
    EXPECT_STREQ(page, root.number);
    farzfree(page);
    EXPECT_EQ(std::string(labelled ? labelled : ""), std::string(root.number) + "N:  ");
    farzfree(no);
    farzfree(labelled);
  }
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// The name a sheet's other pages show beside their settings is the one the
// user typed on its name page, before anything is stored: the Organization
// Chart Wizard's style page names the chart being made (not the flow that
// was active), and a node tree's Style tab the tree's new name after a
// rename on its General tab.
TEST_F(ProgramPageNumbersTest, StylePagesNameTheObjectAsTypedOnItsNamePage) {
  ASSERT_TRUE(started_);
  path_ = (TempDir() / "rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path_));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path_));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  int idef3 = -1;
  for (int i : Diagrams(m))
    if (m->dgrs[i].meth == kMethIdef3 && m->dgrs[i].sub == 0) idef3 = i;
  ASSERT_GE(idef3, 0);
  auto typeInto = [](CWnd* item, const std::string& text) {
    auto* e = item ? qobject_cast<QLineEdit*>(item->GetWidget()) : nullptr;
    ASSERT_NE(e, nullptr);
    e->setFocus();
    e->selectAll();
    PressKey(e, Qt::Key_Delete, QString());
    TypeText(e, text);
  };

  {
    SCOPED_TRACE("organization chart wizard");
    Activate(m, idef3);
    std::string shown;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      auto* sheet = dynamic_cast<CXVWizardSheet*>(CWnd::FromWidget(&d));
      ASSERT_NE(sheet, nullptr);
      auto* first = dynamic_cast<CNewOrgChartDgmWizPage*>(sheet->GetActivePage());
      ASSERT_NE(first, nullptr);
      typeInto(first->GetDlgItem(CNewOrgChartDgmWizPage::IDC_NAME), "Staff chart");
      for (int step = 0; step < 4; ++step) {
        if (auto* style = dynamic_cast<CXVOrgChartBoxStylePropPage*>(sheet->GetActivePage())) {
          shown = style->GetDlgItemText(CXVOrgChartBoxStylePropPage::IDC_NAME);
          break;
        }
        QPushButton* next = Button(d, "Next >");
        ASSERT_NE(next, nullptr);
        Click(next);
        QApplication::processEvents();
      }
      Finish(d);
    });
    ASSERT_TRUE(ChooseFromMenu("Diagram", Qt::Key_O));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_EQ(shown, "Staff chart");
  }

  {
    SCOPED_TRACE("node tree properties");
    Activate(m, idef3);
    const std::set<int> before = Diagrams(m);
    pm::platform::ui::SetDialogDriver([&](QDialog& d) { Finish(d); });
    ASSERT_TRUE(ChooseFromMenu("Diagram", Qt::Key_N));
    int tree = -1;
    for (int i : Diagrams(m))
      if (!before.count(i)) tree = i;
    ASSERT_GE(tree, 0);
    CChildFrame* f = Active();
    ASSERT_NE(f, nullptr);
    std::string shownBefore, shownAfter;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      auto* sheet = dynamic_cast<CXVPropertySheet*>(CWnd::FromWidget(&d));
      ASSERT_NE(sheet, nullptr);
      CXVNodeNamePropPage* name = nullptr;
      CXVNodeStylePropPage* style = nullptr;
      for (int i = 0; i < sheet->GetPageCount(); ++i) {
        if (auto* p = dynamic_cast<CXVNodeNamePropPage*>(sheet->GetPage(i))) name = p;
        if (auto* p = dynamic_cast<CXVNodeStylePropPage*>(sheet->GetPage(i))) style = p;
      }
      ASSERT_NE(name, nullptr);
      ASSERT_NE(style, nullptr);
      sheet->SetActivePage(style);
      QApplication::processEvents();
      shownBefore = style->GetDlgItemText(CXVNodeStylePropPage::IDC_NAME);
      sheet->SetActivePage(name);
      QApplication::processEvents();
      typeInto(name->GetDlgItem(CXVNodeNamePropPage::IDC_NAME), "Order tree");
      sheet->SetActivePage(style);
      QApplication::processEvents();
      shownAfter = style->GetDlgItemText(CXVNodeStylePropPage::IDC_NAME);
      d.grab().save(QString::fromStdString(ShotPath("node_tree_style_renamed.png")));
      sheet->PressButton(PSBTN_OK);
    });
    f->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdNodeTreeDiagramProperties), 0);
    QApplication::processEvents();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(shownBefore.empty());
    EXPECT_NE(shownBefore, "Order tree");
    EXPECT_EQ(shownAfter, "Order tree");
    ASSERT_NE(m->dgrs[tree].title, nullptr);
    EXPECT_STREQ(m->dgrs[tree].title, "Order tree") << "OK stores the new name";
  }
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// A node tree made with the Node Tree wizard at the rich sample's "Receive
// order" keeps that root through its sheet: the General tab's "Top level
// activity" shows it (not the first activity of the list), and a rename
// with Apply and OK keeps the tree at "Receive order" instead of moving it
// to the first decomposition.
TEST_F(ProgramPageNumbersTest, ANodeTreesSheetShowsAndKeepsItsOwnRootOnARename) {
  ASSERT_TRUE(started_);
  path_ = (TempDir() / "rich.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(path_));
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path_));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  int idef3 = -1;
  for (int i : Diagrams(m))
    if (m->dgrs[i].meth == kMethIdef3 && m->dgrs[i].sub == 0) idef3 = i;
  ASSERT_GE(idef3, 0);
  Activate(m, idef3);
  const std::set<int> before = Diagrams(m);
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    for (QComboBox* c : d.findChildren<QComboBox*>()) {
      const int row = c->findText("Receive order", Qt::MatchContains);
      if (!c->isVisible() || row < 0) continue;
      c->setFocus();
      PressKey(c, Qt::Key_Home, QString());
      for (int i = 0; i < 40 && c->currentIndex() < row; ++i) PressKey(c, Qt::Key_Down, QString());
    }
    Finish(d);
  });
  ASSERT_TRUE(ChooseFromMenu("Diagram", Qt::Key_N));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  int tree = -1;
  for (int i : Diagrams(m))
    if (!before.count(i)) tree = i;
  ASSERT_GE(tree, 0);
  const LONG rootActivity = m->dgrs[tree].actid;
  ASSERT_GE(rootActivity, 0);
  ASSERT_STREQ(m->acts[rootActivity].name, "Receive order") << "made at the chosen root";
  const LONG rootDiagram = m->dgrs[tree].parent;
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);

  std::string shown;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* sheet = dynamic_cast<CXVPropertySheet*>(CWnd::FromWidget(&d));
    ASSERT_NE(sheet, nullptr);
    CXVNodeNamePropPage* name = nullptr;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
      if (auto* p = dynamic_cast<CXVNodeNamePropPage*>(sheet->GetPage(i))) name = p;
    ASSERT_NE(name, nullptr);
    sheet->SetActivePage(name);
    QApplication::processEvents();
    name->Activities().GetLBText(name->Activities().GetCurSel(), shown);
    auto* e =
        qobject_cast<QLineEdit*>(name->GetDlgItem(CXVNodeNamePropPage::IDC_NAME)->GetWidget());
    ASSERT_NE(e, nullptr);
    e->setFocus();
    e->selectAll();
    PressKey(e, Qt::Key_Delete, QString());
    TypeText(e, "Order tree");
    d.grab().save(QString::fromStdString(ShotPath("node_tree_general_root.png")));
    sheet->PressButton(PSBTN_APPLYNOW);
    QApplication::processEvents();
    sheet->PressButton(PSBTN_OK);
  });
  f->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdNodeTreeDiagramProperties), 0);
  QApplication::processEvents();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_NE(shown.find("Receive order"), std::string::npos) << "the tab shows: " << shown;
  ASSERT_NE(m->dgrs[tree].title, nullptr);
  EXPECT_STREQ(m->dgrs[tree].title, "Order tree") << "the rename is stored";
  EXPECT_EQ(m->dgrs[tree].actid, rootActivity) << "still rooted at Receive order";
  EXPECT_EQ(m->dgrs[tree].parent, rootDiagram);
  const std::string title = pm::procdata::DiagramWindowTitle(m, tree);
  EXPECT_EQ(title.rfind("(A1.1N) Order tree", 0), 0u) << title;
}

}  // namespace
}  // namespace pm::test
