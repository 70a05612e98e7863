// The model file commands of the main frame with their dialogs, driven
// offscreen: File New through the start-up dialog, Open, Save and Save As
// on real model files in the test's folder, Save All after a cancelled
// Save As, dropped files, the recent files, the model object API's
// requests, and the split, merge and exchange target dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPixmap>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/merge_dialogs.h"
#include "modelstudio/shell/splash.h"
#include "modelstudio/shell/startup_calls.h"
#include "modelstudio/shell/startup_dialog.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"

namespace {
using namespace pm::shell;
using Step = std::function<void(QDialog&)>;

// Goes from the Qt widget the dialog driver receives back to the CDialog that owns it. The result
// is null when the window found is not a CDialog.
CDialog* DialogOf(QDialog& q) { return dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&q)); }
// Runs the button's handler before it returns, so a message box or a closing dialog has already
// been dealt with on the next line. The id must name a button of the dialog, because neither the
// lookup nor the cast is checked.
void Click(CDialog* d, int id) { static_cast<CButton*>(d->GetDlgItem(id))->Click(); }
bool Enabled(CDialog* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// Null when the control is missing or is not a list box.
CListBox* List(CDialog* d, int id) { return dynamic_cast<CListBox*>(d->GetDlgItem(id)); }

// Slot 0 counts the new-model properties, slot 1 the repository connection and slot 2 the
// repository Open. They are globals so that handlers without captures can reach them; the fixture
// zeroes them for each test.
int g_handlerRuns[3] = {};  // 25378, 25250, 25240

// Runs the whole program offscreen for one test. A test queues Steps and message box answers, then
// sends a command to the frame; each dialog that opens takes the next Step from the queue, and
// each message box is recorded in Boxes().
class FileCommandsTest : public ::testing::Test {
 protected:
  // The tests share one process and its globals, so the state is reset before the program starts
  // as well as after it ends. The dialog driver is set twice, first for the start-up and then for
  // the test itself.
  FileCommandsTest() {
    pm::procdata::ResetProcData();
    pm::test::ResetProgramState();
    // The start-up's own File New is cancelled; each test scripts the rest.
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    // The scripted message box and help services are created inside the callback given to
    // StartProgram, which is why both members are optional and start out empty.
    started_ = pm::test::StartProgram(app_, [this] {
      boxes_.emplace();
      help_.emplace();
    });
    frame_ = app_.MainFrame();
    // Replaces the start-up driver after the program has started, so the start-up's own dialog is
    // neither listed in seen_ nor counted in unexpected_.
    pm::platform::ui::SetDialogDriver([this](QDialog& q) {
      seen_.push_back(dynamic_cast<QFileDialog*>(&q) ? "file" : "dialog");
      // A dialog nobody scripted is rejected at once, as a modal dialog would otherwise wait
      // forever. It still counts, and tests check that unexpected_ is 0.
      if (steps_.empty()) {
        ++unexpected_;
        q.reject();
        return;
      }
      // The step is copied and taken off the queue before it runs. It may open another dialog,
      // which re-enters this driver and must find the next step in front, and the running function
      // must not be destroyed by the pop.
      Step step = steps_.front();
      steps_.pop_front();
      step(q);
    });
    for (int& n : g_handlerRuns) n = 0;
    dir_ = pm::test::TempDir().string();
  }
  // Models go first, then the program, then the hosts and module state. The scripted services are
  // members, so they are still in place while the program closes here.
  ~FileCommandsTest() override {
    // These point at a workspace taken from a model's diagram, so they are cleared before the
    // models are freed.
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The current model was one of those just freed, so the pointer must not survive into
    // CloseProgram.
    gp_cm = nullptr;
    pm::test::CloseProgram(app_, frame_);
    pm::platform::ui::ResetCommonDialogs();
    ResetFileCommandsUi();
    SetNewModelHost(nullptr);
    ResetModelFiles();
    ResetModelUtils();
    ResetAutosave();
    SetDictionaryMergeHost(nullptr);
    ResetFrameCommands();
    ResetMainFrameCalls();
    CSplashWnd::Reset();
    pm::procdata::ResetHooks();
    pm::metaregistry::ResetMetaRegistry();
    pm::procdata::ResetProcData();
  }
  // Steps run in the order they are queued, one per dialog. Queue them before sending the command,
  // because a modal dialog runs inside that call.
  void Script(Step step) { steps_.push_back(std::move(step)); }
  // A file dialog step: checks the folder it starts in (when given) and
  // chooses `name` there.
  Step ChooseFile(const std::string& name, const std::string& startsIn = "") {
    // The name and folder are captured by value, since the step runs after the caller's arguments
    // are gone.
    return [this, name, startsIn](QDialog& q) {
      // The cast is to a reference, so a dialog of another kind throws std::bad_cast instead of
      // giving null.
      auto& f = dynamic_cast<QFileDialog&>(q);
      if (!startsIn.empty()) {
        // Normalizing drops "." and ".." parts, so a folder spelled /a/b/../c compares equal to
        // /a/c.
        EXPECT_EQ(f.directory().absolutePath().toStdString(),
                  std::filesystem::path(startsIn).lexically_normal().string());
      }
      // The full path is selected, so the choice does not depend on the folder the dialog started
      // in.
      f.selectFile(QString::fromStdString(dir_ + "/" + name));
      q.accept();
    };
  }
  // Walks the linked list of open models; an empty list gives 0.
  static int Count() {
    int n = 0;
    for (sModel* m = gp_modelhead; m; m = m->next) ++n;
    return n;
  }
  // The new model's context workspace stands in for its diagram window.
  sModel* NewModel(const char* name, int meth = 0) {
    // CreateNewModel receives just a name, so the kind of model is passed through this global and
    // has to be set before the call.
    g_extype = static_cast<BYTE>(meth);
    frame_->CreateNewModel(name);
    sModel* m = gp_cm;
    // A negative result means the model has no context diagram; the current workspace is then left
    // as it was.
    const int context = get_context_dgrid(m);
    if (context >= 0) g_cww = gp_cww = m->dgrs[context].ww;
    return m;
  }
  // All message boxes of the test so far, oldest first. The list keeps growing, so tests with
  // several boxes look at back() or compare sizes before and after.
  const std::vector<pm::platform::MessageBoxRecord>& Boxes() const { return (*boxes_)->Calls(); }
  // Declared first and therefore destroyed last, after the scripted services below it.
  CArdel2App app_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help_;
  bool started_ = false;
  CMainFrame* frame_ = nullptr;
  std::deque<Step> steps_;
  // One entry per dialog since the start-up, "file" or "dialog", in opening order; unscripted ones
  // are included.
  std::vector<std::string> seen_;
  int unexpected_ = 0;
  std::string dir_;
};

// One step covers both attempts: the first OK is refused with a message and leaves the dialog
// open, the second one closes it and creates the model.
TEST_F(FileCommandsTest, FileNewRefusesAnEmptyNameThenCreatesTheIdef3ModelNumberedOne) {
  ASSERT_NE(frame_, nullptr);
  SetFrameCommandHandler(pm::uiresources::kCmdModelNewModelProperties,
                         [](pm::uiresources::CommandId) { ++g_handlerRuns[0]; });
  // The help id is copied while the dialog is open, because it is back to kHelpNone once the
  // command returns.
  pm::platform::HelpId helpWhileOpen{};
  Script([&](QDialog& q) {
    CDialog* d = DialogOf(q);
    ASSERT_NE(d, nullptr);
    helpWhileOpen = g_helpid;
    EXPECT_EQ(d->GetTemplateId(), 201u);
    // PM_SCREENSHOT_DIR keeps a picture of the dialog.
    if (const char* dir = std::getenv("PM_SCREENSHOT_DIR"))
      q.grab().save(QString::fromStdString(std::string(dir) + "/startup_dialog.png"), "PNG");
    // The first two ids give the range of radio buttons to clear, the third the one to check.
    d->CheckRadioButton(IDC_STARTUP_IDEF0, IDC_STARTUP_DFD, IDC_STARTUP_IDEF3);
    (*boxes_)->Answer(IDOK);
    Click(d, IDOK);  // no name yet: 14001, the dialog stays
    d->SetDlgItemText(IDC_STARTUP_NAME, "Order flow");
    Click(d, IDOK);
  });
  // Returns after the dialog has closed, so the results can be checked straight away and the step
  // may safely refer to this test's locals.
  frame_->SendMessage(WM_COMMAND, 25200, 0);
  EXPECT_EQ(unexpected_, 0);
  EXPECT_EQ(helpWhileOpen, pm::uiresources::kHelpStartup);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Name for new model not specified.");
  EXPECT_EQ(g_handlerRuns[0], 1) << "the new-model properties run first";
  ASSERT_NE(gp_cm, nullptr);
  EXPECT_STREQ(gp_cm->name, "Order flow");
  EXPECT_EQ(gp_cm->meth, kMethIdef3);
  const int context = get_context_dgrid(gp_cm);
  ASSERT_GE(context, 0);
  EXPECT_STREQ(gp_cm->dgrs[context].dgrno, "1");
  EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), 25900u);
}

// The start-up dialog does not open the file dialog itself but posts File Open. The second step
// therefore waits in the queue until events are processed, and both steps have to be queued before
// the command.
TEST_F(FileCommandsTest, OpenModelWithoutANameGoesToFileOpenAndDisablesTheNameAndKinds) {
  ASSERT_NE(frame_, nullptr);
  // Both start as true, so the checks below also fail if the step never ran.
  bool nameEnabled = true, kindEnabled = true;
  Script([&](QDialog& q) {
    CDialog* d = DialogOf(q);
    Click(d, IDC_STARTUP_OPEN);
    nameEnabled = Enabled(d, IDC_STARTUP_NAME);
    kindEnabled = Enabled(d, IDC_STARTUP_IDEF3);
    Click(d, IDOK);
  });
  std::string filter;
  Script([&](QDialog& q) {
    filter = dynamic_cast<QFileDialog&>(q).nameFilters().join("|").toStdString();
    q.reject();
  });
  frame_->SendMessage(WM_COMMAND, 25200, 0);
  QApplication::processEvents();  // the posted File Open
  EXPECT_FALSE(nameEnabled);
  EXPECT_FALSE(kindEnabled);
  EXPECT_EQ(seen_, (std::vector<std::string>{"dialog", "file"}));
  EXPECT_NE(filter.find("*.idl"), std::string::npos);
  EXPECT_NE(filter.find("*.xml"), std::string::npos);
  EXPECT_TRUE(Boxes().empty()) << "the name is not checked";
  EXPECT_EQ(gp_modelhead, nullptr);
}

TEST_F(FileCommandsTest, CancelKeepsTheStartupChoiceAndTheRepositoryOptionFollowsTheFrame) {
  ASSERT_NE(frame_, nullptr);
  // Set before the command, since the dialog takes the state of its repository option from the
  // frame as it opens.
  frame_->m_bRepositoryAvailable = FALSE;
  bool storedEnabled = true;
  Script([&](QDialog& q) {
    CDialog* d = DialogOf(q);
    storedEnabled = Enabled(d, IDC_STARTUP_OPEN_STORED);
    d->CheckDlgButton(IDC_STARTUP_SHOW, 0);
    Click(d, IDCANCEL);
  });
  frame_->SendMessage(WM_COMMAND, 25200, 0);
  EXPECT_FALSE(storedEnabled);
  EXPECT_FALSE(app_.m_bShowStartup);
  // The default passed here is 1, so reading 0 proves that the entry was written even though the
  // dialog was cancelled.
  EXPECT_EQ(GetDefaultSectProfileInt("ShowStartup", 1), 0) << "kept for the next start";
  EXPECT_EQ(gp_modelhead, nullptr);

  // Open from the repository: not connected, so Connection first; it
  // connects, and the repository Open follows.
  frame_->m_bRepositoryAvailable = TRUE;
  frame_->m_bConnected = FALSE;
  SetFrameCommandHandler(pm::uiresources::kCmdQuillonConnection, [](pm::uiresources::CommandId) {
    ++g_handlerRuns[1];
    // Marks the frame as connected, as a successful connection would. The repository Open follows
    // because of this flag, and the second round below relies on it still being set.
    ArdelApp()->MainFrame()->m_bConnected = TRUE;
  });
  SetFrameCommandHandler(pm::uiresources::kCmdQuillonOpen,
                         [](pm::uiresources::CommandId) { ++g_handlerRuns[2]; });
  Script([&](QDialog& q) {
    CDialog* d = DialogOf(q);
    storedEnabled = Enabled(d, IDC_STARTUP_OPEN_STORED);
    Click(d, IDC_STARTUP_OPEN_STORED);
    Click(d, IDOK);
  });
  frame_->SendMessage(WM_COMMAND, 25200, 0);
  QApplication::processEvents();  // the posted repository Open
  EXPECT_TRUE(storedEnabled);
  EXPECT_EQ(g_handlerRuns[1], 1);
  EXPECT_EQ(g_handlerRuns[2], 1);
  // Connected already: straight to the repository Open.
  Script([&](QDialog& q) {
    CDialog* d = DialogOf(q);
    Click(d, IDC_STARTUP_OPEN_STORED);
    Click(d, IDOK);
  });
  frame_->SendMessage(WM_COMMAND, 25200, 0);
  QApplication::processEvents();
  // The connection count stays at 1 while the Open count goes from 1 to 2, which shows that the
  // connection step was skipped.
  EXPECT_EQ(g_handlerRuns[1], 1);
  EXPECT_EQ(g_handlerRuns[2], 2);
  EXPECT_EQ(unexpected_, 0);
}

// Follows one model through Save As, Save, close, Open and a refused second Open, with each stage
// using the file and the settings left by the one before.
TEST_F(FileCommandsTest, SaveAsSaveAndOpenWorkOnRealModelFiles) {
  ASSERT_NE(frame_, nullptr);
  sModel* m = NewModel("Billing");
  const std::string path = dir_ + "/billing.xv1";
  // Save As: a .txt name is refused with 13134, then the .xv1 one is taken.
  Script([&](QDialog& q) {
    auto& f = dynamic_cast<QFileDialog&>(q);
    f.selectFile(QString::fromStdString(dir_ + "/billing.txt"));
    (*boxes_)->Answer(IDOK);
    // This accept is refused and the dialog stays open, so the same step can choose again. The
    // driver is not called a second time, and the refusal adds no entry to seen_.
    q.accept();
    ChooseFile("billing.xv1")(q);
  });
  frame_->SendMessage(WM_COMMAND, 25204, 0);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/billing.txt"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Cannot save file.  It must have a .XV1, .IDL, or .XML extension.");
  EXPECT_STREQ(m->filename, path.c_str());
  EXPECT_EQ(GetDefaultSectProfileString("openpath", ""), dir_);
  ASSERT_NE(app_.m_pRecentFileList, nullptr);
  EXPECT_EQ((*app_.m_pRecentFileList)[0], path);

  // Save goes to the model's file without a dialog.
  farzfree(m->name);
  // Changing the name in memory gives the next Save something new to write; finding it in the file
  // shows that the file was rewritten.
  m->name = pm::procdata::DupText("Billing and dunning");
  frame_->SendMessage(WM_COMMAND, 25203, 0);
  EXPECT_EQ(unexpected_, 0);
  EXPECT_NE(pm::test::ReadFile(path).find("Billing and dunning"), std::string::npos);

  // Closed, then opened again: the dialog starts in the remembered folder.
  g_cww = gp_cww = nullptr;
  // free_model hands back the new head of the list. With one model open, the list is empty
  // afterwards.
  gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  Script(ChooseFile("billing.xv1", dir_));
  frame_->SendMessage(WM_COMMAND, 25201, 0);
  ASSERT_EQ(Count(), 1);
  EXPECT_STREQ(gp_cm->name, "Billing and dunning");
  EXPECT_STREQ(gp_cm->filename, path.c_str());

  // The same file once more: 14002, and No opens nothing.
  Script(ChooseFile("billing.xv1"));
  (*boxes_)->Answer(IDNO);
  frame_->SendMessage(WM_COMMAND, 25201, 0);
  EXPECT_EQ(Count(), 1);
  // back() is used because the refused .txt name has already left a message in the list.
  EXPECT_EQ(Boxes().back().text,
            path + "\nThis file is already open, do you want to open it again?");
  EXPECT_EQ(unexpected_, 0);
  // One Save As and two Opens make three dialogs; the plain Save opened none.
  EXPECT_EQ(seen_.size(), 3u);
}

// File > Open of a file that is no model, an empty one among them: one
// message, the one the file upgrade program shows, and the open model stays
// the only one.
TEST_F(FileCommandsTest, FileOpenOfAnEmptyOrForeignFileShowsOneMessage) {
  ASSERT_NE(frame_, nullptr);
  NewModel("Kept");
  // The last entry gives its length, 8, because the bytes contain a zero. Built from the bare
  // literal, the string would stop after the first five bytes.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty.xv1", ""},
               {"short.xv1", "Arde"},
               {"hello.xv1", "Hello\n"},
               {"zip.xv1", std::string("PK\3\4\24\0bi", 8)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ + "/" + c.name;
    {
      // The inner block closes the stream, so the bytes are on disk before File Open reads them.
      // Binary mode keeps the newline as written.
      std::ofstream out(path, std::ios::binary);
      out << c.bytes;
    }
    // Boxes() carries over from case to case, so each case is measured from its own starting size.
    const size_t shown = Boxes().size();
    (*boxes_)->Answer(IDOK);
    Script(ChooseFile(c.name));
    frame_->SendMessage(WM_COMMAND, 25201, 0);
    // Lets posted messages arrive first, so that a second message box caused by one of them would
    // be counted too.
    QApplication::processEvents();
    ASSERT_EQ(Boxes().size(), shown + 1);
    EXPECT_EQ(Boxes().back().text, path + " is not in Ardel file format.\n\nModel is not loaded.");
    EXPECT_EQ(Count(), 1);
    EXPECT_STREQ(gp_cm->name, "Kept");
    EXPECT_EQ(pm::test::ReadFile(path), c.bytes) << "the file is left as it was";
  }
  EXPECT_EQ(unexpected_, 0);
}

// Receives the child window passed to the Activation host. It is a global because a class defined
// inside a function cannot use that function's local variables.
CMDIChildWnd* g_activated = nullptr;

// First cancels File Open while a dictionary window is active, then opens a second copy of a saved
// model. The two runs differ in whether the active child is activated again.
TEST_F(FileCommandsTest, FileOpenMakesTheActiveChildCurrentAndACancelSelectsThePointer) {
  ASSERT_NE(frame_, nullptr);
  sModel* m = NewModel("Active");
  const std::string path = dir_ + "/active.xv1";
  ASSERT_EQ(SaveModelAsChosen(m, path), 1);
  g_cww = gp_cww = nullptr;
  // Opens a dictionary window so that the frame has an active child although no diagram is
  // current.
  ASSERT_NE(app_.m_pDictionaryTemplate->OpenDocumentFile(nullptr, XVMetaTypes::Activity, TRUE),
            nullptr);
  QApplication::processEvents();
  ASSERT_NE(frame_->MDIGetActive(), nullptr);
  g_activated = nullptr;
  struct Activation : NoFileOpenWindows {
    void activateChild(CMDIChildWnd* child) override { g_activated = child; }
  };
  // Static because the host is registered by address and this test does not take it back, so the
  // object has to outlive the test body.
  static Activation activation;
  SetFileOpenHost(&activation);
  frame_->SelectTool(pm::uiresources::kCmdActivityBoxTool);
  // This and g_cutpaste start at values other than -1, so that the reset to -1 can be seen.
  g_seltyp = 3;
  g_cutpaste = 5;
  Script([](QDialog& q) { q.reject(); });
  frame_->SendMessage(WM_COMMAND, 25201, 0);
  EXPECT_EQ(g_cutpaste, -1);
  EXPECT_EQ(g_activated, frame_->MDIGetActive()) << "a cancel counts as handled";
  EXPECT_EQ(g_seltyp, -1);

  // Cleared again, because the cancelled run has just set it.
  g_activated = nullptr;
  Script(ChooseFile("active.xv1"));
  (*boxes_)->Answer(IDYES);
  frame_->SendMessage(WM_COMMAND, 25201, 0);
  QApplication::processEvents();
  // The file belongs to a model that is already open; answering Yes loads it as a second one.
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(g_activated, nullptr) << "nothing opened into a diagram window";
  EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), 25900u);
}

// Yes to the first question opens Save As, cancelling that brings the same question back, and No
// ends it. That makes two message boxes but one file dialog.
TEST_F(FileCommandsTest, SaveAllAsksAgainAfterTheSaveAsDialogIsCancelled) {
  ASSERT_NE(frame_, nullptr);
  NewModel("Unsaved");
  Script([](QDialog& q) { q.reject(); });
  (*boxes_)->Answer(IDYES);
  (*boxes_)->Answer(IDNO);
  frame_->SendMessage(WM_COMMAND, 25205, 0);
  ASSERT_EQ(Boxes().size(), 2u);
  for (const auto& box : Boxes())
    EXPECT_EQ(box.text, LoadMsgStr1(pm::uiresources::kStrSaveModelNewFile, "Unsaved"));
  EXPECT_EQ(seen_, (std::vector<std::string>{"file"}));
  EXPECT_EQ(unexpected_, 0);
}

// Three files arrive in a single drop and each takes its own way: the model is opened, the text
// file is refused with a message, and the .idl path goes to the import host.
TEST_F(FileCommandsTest, DroppedModelTextAndInterchangeFilesGoTheirWays) {
  ASSERT_NE(frame_, nullptr);
  sModel* m = NewModel("Dropped");
  const std::string path = dir_ + "/dropped.XV1";
  ASSERT_EQ(SaveModelAsChosen(m, path), 1);
  g_cww = gp_cww = nullptr;
  gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  // Stands in for the import and records the paths it is given. Being static, it keeps its list if
  // the test runs again in the same process, so the list is cleared before use.
  static struct Idl : NoIdlImport {
    std::vector<std::string> paths;
    // The comma expression records the path and then answers true.
    bool openIdl(const std::string& p) override { return paths.push_back(p), true; }
  } import;
  import.paths.clear();
  const std::vector<std::string>& idl = import.paths;
  SetIdlOpenHost(&import);
  (*boxes_)->Answer(IDOK);
  // One message box answer is enough, since just notes.txt is refused. The test writes neither
  // that file nor plan.idl; their names alone are used.
  ASSERT_TRUE(pm::platform::ui::DropFiles(
      frame_->m_hWnd, {path, dir_ + "/notes.txt", dir_ + "/plan.idl"}, POINT{5, 5}));
  QApplication::processEvents();
  ASSERT_NE(gp_cm, nullptr);
  EXPECT_STREQ(gp_cm->name, "Dropped");
  EXPECT_STREQ(gp_cm->filename, path.c_str());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            dir_ + "/notes.txt is not in Ardel file format.\n\nModel is not loaded.");
  EXPECT_EQ(idl, (std::vector<std::string>{dir_ + "/plan.idl"}));
  // Takes the host back, as the fixture does not do so by name.
  SetIdlOpenHost(nullptr);
}

// The requests carry their text in gs_newdiagname and their outcome in the return value of
// SendMessage, 1 for done and 0 for failed.
TEST_F(FileCommandsTest, ModelObjectApiOpensAndCreatesAndAFailedOpenAnswersZero) {
  ASSERT_NE(frame_, nullptr);
  sModel* m = NewModel("Api file");
  const std::string path = dir_ + "/api.xv1";
  ASSERT_EQ(SaveModelAsChosen(m, path), 1);

  gs_newdiagname = pm::procdata::DupText(path.c_str());
  EXPECT_EQ(
      frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdObjectApiOpenNamedFile), 0), 1);
  // The text belongs to the caller, who frees it after the request and stores farzfree's result in
  // the pointer.
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  ASSERT_EQ(Count(), 2);
  // The file is loaded as a separate model, although m, which was saved to the same path, is still
  // open.
  EXPECT_NE(gp_cm, m);
  EXPECT_STREQ(gp_cm->filename, path.c_str());

  // A file that does not load: the answer tells the caller not to take gp_cm.
  sModel* before = gp_cm;
  // The length is explicit because of the zeros inside: 5 + 1 + 1 + 1 + 7 = 15 bytes. The bare
  // literal would end after "Ardel". The file starts like a model file but does not load.
  const std::string junk =
      pm::test::WriteTempFile("junk.xv1", std::string("Ardel\0\x46\0garbage", 15)).string();
  gs_newdiagname = pm::procdata::DupText(junk.c_str());
  (*boxes_)->Answer(IDOK);
  EXPECT_EQ(
      frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdObjectApiOpenNamedFile), 0), 0);
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  EXPECT_EQ(gp_cm, before);
  EXPECT_EQ(Count(), 2);

  // No dialog asks for the kind here, so it comes from this global; 1 gives a DFD model.
  g_extype = 1;
  char* apiName = pm::procdata::DupText("Api model");
  gs_newdiagname = apiName;
  EXPECT_EQ(frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdObjectApiCreateModel), 0),
            1);
  // Compares addresses, not text: the very same buffer has to come back, as the caller is going to
  // free it.
  EXPECT_EQ(gs_newdiagname, apiName) << "the API's text comes back for it to free";
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  ASSERT_EQ(Count(), 3);
  EXPECT_STREQ(gp_cm->name, "Api model");
  EXPECT_EQ(gp_cm->meth, kMethDfd);
  QApplication::processEvents();
  EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), 25900u);
}

// Declining the question leaves the model count alone but still reorders the list, so the second
// command has to use a different id for the same file.
TEST_F(FileCommandsTest, RecentFileAlreadyOpenAsksAndStillMovesToTheTop) {
  ASSERT_NE(frame_, nullptr);
  sModel* m = NewModel("Recent");
  const std::string path = dir_ + "/recent.xv1";
  ASSERT_EQ(SaveModelAsChosen(m, path), 1);
  app_.AddToRecentFileList(path.c_str());
  app_.AddToRecentFileList((dir_ + "/other.xv1").c_str());
  // The file added last is on top, so other.xv1 is entry 0 and this one is entry 1.
  ASSERT_EQ((*app_.m_pRecentFileList)[1], path);
  (*boxes_)->Answer(IDNO);
  // The ids count up with the list: 57616 runs entry 0 and 57617 entry 1. After this command the
  // file has moved to entry 0, so 57616 reaches it below.
  app_.OnCmdMsg(57617, CN_COMMAND, nullptr);
  EXPECT_EQ(Count(), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, path + "\nThis file is already open, do you want to open it again?");
  EXPECT_EQ((*app_.m_pRecentFileList)[0], path);
  (*boxes_)->Answer(IDYES);
  app_.OnCmdMsg(57616, CN_COMMAND, nullptr);
  EXPECT_EQ(Count(), 2);
}

// --- Split options ---

TEST_F(FileCommandsTest, SplitOptionsNeedANameWhenAskedAndKeepTheMergeOption) {
  // The dialogs are handed no model, yet they read and change this one's flags, so it has to exist
  // before they do. The three blocks build on each other through those flags.
  sModel* m = NewModel("Whole");
  pm::platform::ScopedResourceHandle resources(_rcInst);
  {
    CSplitOptions d("Kept", TRUE, nullptr);
    std::string shown;
    // The step can use d directly, because it runs inside DoModal while d is alive.
    Script([&](QDialog&) {
      shown = d.GetDlgItemText(IDC_SPLIT_NAME);
      (*boxes_)->Answer(IDOK);
      // The empty name is refused and the dialog stays open; the second OK, with a name, closes
      // it.
      Click(&d, IDOK);
      d.SetDlgItemText(IDC_SPLIT_NAME, "Part");
      Click(&d, IDOK);
    });
    ASSERT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(shown, "") << "asked: the edit starts empty";
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Please enter a valid model name.");
    EXPECT_NE(Boxes()[0].type & MB_ICONEXCLAMATION, 0u);
    // The name is kept in the dialog object, so it can still be read after the window has closed.
    EXPECT_STREQ(d.GetNewName(), "Part");
  }
  {
    // Not asked: the name shows in a disabled edit. Switching the merge
    // option on checks and locks the copy box; off again frees it, checked.
    g_mrgdicts = 0;
    CSplitOptions d("Given", FALSE, nullptr);
    std::string shown;
    bool nameEnabled = true, copyChecked = false, copyEnabled = false;
    Script([&](QDialog&) {
      shown = d.GetDlgItemText(IDC_SPLIT_NAME);
      nameEnabled = Enabled(&d, IDC_SPLIT_NAME);
      // The option is clicked three times: on, which locks the copy box; off, which frees it still
      // checked; and on again, so that OK stores the option as set.
      Click(&d, IDC_SPLIT_MERGE_OPTION);
      EXPECT_FALSE(Enabled(&d, IDC_SPLIT_COPY_DICTIONARIES));
      Click(&d, IDC_SPLIT_MERGE_OPTION);
      copyChecked = d.IsDlgButtonChecked(IDC_SPLIT_COPY_DICTIONARIES) != 0;
      copyEnabled = Enabled(&d, IDC_SPLIT_COPY_DICTIONARIES);
      Click(&d, IDC_SPLIT_MERGE_OPTION);
      Click(&d, IDOK);
    });
    ASSERT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(shown, "Given");
    EXPECT_FALSE(nameEnabled);
    EXPECT_TRUE(copyChecked);
    EXPECT_TRUE(copyEnabled);
    EXPECT_EQ(g_mrgdicts, 1);
    EXPECT_NE(m->mflags & kModelMergeControl, 0u);
    // The global ends up holding the model's complete flag word, not just the merge bit.
    EXPECT_EQ(static_cast<DWORD>(g_nomrgarrs), m->mflags);
  }
  {
    // With the option set on the model the dialog opens with both checked.
    CSplitOptions d(nullptr, FALSE, nullptr);
    // The option is already on because the block above left kModelMergeControl set on the model.
    // One click turns it off, and OK clears the flag.
    bool copyEnabled = true, option = false;
    Script([&](QDialog&) {
      copyEnabled = Enabled(&d, IDC_SPLIT_COPY_DICTIONARIES);
      option = d.IsDlgButtonChecked(IDC_SPLIT_MERGE_OPTION) != 0;
      Click(&d, IDC_SPLIT_MERGE_OPTION);
      Click(&d, IDOK);
    });
    ASSERT_EQ(d.DoModal(), IDOK);
    EXPECT_FALSE(copyEnabled);
    EXPECT_TRUE(option);
    EXPECT_EQ(m->mflags & kModelMergeControl, 0u);
    EXPECT_EQ(d.GetNewName(), nullptr) << "an empty name is null";
  }
}

// --- Merge dictionaries and exchange target ---

int g_merges = 0;

// Starts with the target as the one open model, then adds a source. The first dialog ends by
// itself, the second refuses OK until a source is chosen.
TEST_F(FileCommandsTest, MergeDialogNeedsASourceAndStoresTheRenameOptions) {
  pm::platform::ScopedResourceHandle resources(_rcInst);
  static struct Merges : NoDictionaryMerge {
    // Counts the call and merges nothing. The dialog still ends with IDOK on this answer of -1.
    int mergeModel(sModel*, sModel*, int, int, EntityMergeMaps*) override {
      ++g_merges;
      return -1;
    }
  } calls;
  SetDictionaryMergeHost(&calls);
  g_merges = 0;
  sModel* target = NewModel("Target");
  {
    (*boxes_)->Answer(IDOK);
    // The target does not count as a source for itself, so with no other model there is nothing to
    // list.
    MergeModelDictionariesDlg d(nullptr, target);
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "No source models are available.");
    EXPECT_TRUE(seen_.empty()) << "the dialog ended before it showed";
  }
  sModel* source = NewModel("Source\rmodel");
  // NewModel made the source current, so the target is put back before the dialog opens.
  gp_cm = target;
  // The arrow and external flags are set and the data store flag is not, so the dialog should open
  // with the first and third boxes checked.
  target->mflags |= kModelNoArrowMerge | kModelNoExternalMerge;
  {
    MergeModelDictionariesDlg d(nullptr, target);
    std::string targetName, item;
    // Each variable starts as the opposite of what is expected, so a step that never ran cannot
    // pass.
    bool arrows = false, stores = true, externals = false;
    Script([&](QDialog&) {
      targetName = d.GetDlgItemText(IDC_MERGE_TARGET);
      CListBox* list = List(&d, IDC_MERGE_SOURCES);
      // A failed ASSERT here leaves the step, not the test. One entry is expected because the
      // target itself is left out.
      ASSERT_EQ(list->GetCount(), 1);
      list->GetText(0, item);
      arrows = d.IsDlgButtonChecked(IDC_MERGE_RENAME_ARROWS) != 0;
      stores = d.IsDlgButtonChecked(IDC_MERGE_RENAME_DATA_STORES) != 0;
      externals = d.IsDlgButtonChecked(IDC_MERGE_RENAME_EXTERNALS) != 0;
      (*boxes_)->Answer(IDOK);
      Click(&d, IDOK);  // nothing chosen: 10740, still open
      list->Choose(0);
      d.CheckDlgButton(IDC_MERGE_RENAME_ARROWS, 0);
      Click(&d, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(targetName, "Target");
    EXPECT_EQ(item, "Sourcemodel") << "line breaks left out";
    EXPECT_TRUE(arrows);
    EXPECT_FALSE(stores);
    EXPECT_TRUE(externals);
    EXPECT_EQ(Boxes().back().text, "No source model is selected.");
    // The OK without a selection started no merge.
    EXPECT_EQ(g_merges, 1);
    // The mask 0x1C keeps bits 0x04, 0x08 and 0x10. Just the external flag is left in them: the
    // step unchecked arrows, data stores were off from the start, and externals were not touched.
    EXPECT_EQ(target->mflags & 0x1Cu, kModelNoExternalMerge);
  }
  (void)source;
}

// The dialog reports its choice through the caller's index, which counts entries of the model's
// extrecs and not rows of the list box.
TEST_F(FileCommandsTest, ExchangeTargetListsNamedDataModelsAndAnEmptyChoiceGivesMinusOne) {
  pm::platform::ScopedResourceHandle resources(_rcInst);
  sModel* m = NewModel("Exchange");
  // A value other than -1, so that the constructor's reset shows.
  int index = 7;
  {
    (*boxes_)->Answer(IDOK);
    XVXTargetDlg d(&index, nullptr, m);
    EXPECT_EQ(index, -1) << "the constructor clears the caller's index";
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(Boxes().back().text, "No source models are available.");
  }
  // The braces zero all three entries, so the middle one keeps a null name and does not appear in
  // the list.
  sTVSource sources[3] = {};
  sources[0].name = const_cast<char*>("Sales\rdata");
  sources[2].name = const_cast<char*>("Stock");
  // The model borrows this local array, so it must be detached again before the fixture frees the
  // model.
  m->extrecs = sources;
  m->nextrecs = 3;
  {
    XVXTargetDlg d(&index, nullptr, m);
    std::vector<std::string> items;
    // Neither a row nor the -1 that stands for no selection, so a step that never ran is noticed.
    int selected = -2;
    Script([&](QDialog&) {
      CListBox* list = List(&d, IDC_XVX_TARGETS);
      for (int i = 0; i < list->GetCount(); ++i) {
        std::string t;
        list->GetText(i, t);
        items.push_back(t);
      }
      selected = list->GetCurSel();
      // Row 1 is "Stock". The unnamed entry 1 was skipped when the list was filled, so the choice
      // comes back as index 2.
      list->Choose(1);
      Click(&d, IDOK);
    });
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(items, (std::vector<std::string>{"Salesdata", "Stock"}));
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(index, 2) << "the entry of the model's list";
  }
  {
    XVXTargetDlg d(&index, nullptr, m);
    Script([&](QDialog&) {
      // The dialog opens with the first row selected, so the selection has to be removed to test
      // an empty choice.
      List(&d, IDC_XVX_TARGETS)->SetCurSel(-1);
      (*boxes_)->Answer(IDOK);
      Click(&d, IDOK);
    });
    // Unlike the merge dialog, this one shows its message and still closes with IDOK.
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(Boxes().back().text, "No source model is selected.");
  }
  // Takes the local array back before it goes out of scope and before the destructor frees the
  // model.
  m->extrecs = nullptr;
  m->nextrecs = 0;
}

}  // namespace
