// Auto-save across the crash it is for, with the program in child processes
// of this test: the first sets up auto-save to the temporary copy through
// its Auto Save command, makes a copy of a changed model and is killed with
// SIGKILL; the second, started on the same settings, still has the setup
// and its running countdown, recovers the copy as a changed model, makes
// the next copy when the countdown ends and asks to save at exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/proppages/auto_save_dlg.h"
#include "modelstudio/proppages/tests/page_test_support.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/process.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDirVariable = "PM_AUTOSAVE_KILL_DIR";
constexpr const char* kReady = "AUTOSAVE-CHILD-READY";

// The program started in a child's test, on the settings folder that the
// parent named: each run of the program reads and writes the same profile.
struct ChildProgram : ProgramTest {
  void TestBody() override {}
  bool Started() const { return started_; }
  CMainFrame* Frame() const { return frame_; }
  pm::platform::ScriptedMessageBox& Boxes() { return **boxes_; }
  // The frame on the screen and active, as the user has it.
  bool Show() {
    auto* main = frame_ != nullptr ? qobject_cast<QMainWindow*>(frame_->GetWidget()) : nullptr;
    if (main == nullptr) return false;
    main->show();
    main->activateWindow();
    return QTest::qWaitForWindowActive(main);
  }
  ~ChildProgram() override {
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      for (int i = 0; i < 8; ++i) Boxes().Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }
};

fs::path ChildDir() {
  const char* dir = std::getenv(kDirVariable);
  return dir != nullptr ? fs::path(dir) : fs::path();
}

// The profile of every run lives in the folder the parent gave.
void UseSharedSettings() { setenv("XDG_CONFIG_HOME", (ChildDir() / "config").c_str(), 1); }

// The sample opened as "-m" opens it.
sModel* OpenModel(const fs::path& path) {
  if (!pm::shell::HandleStartupArgument("-m " + path.string())) return nullptr;
  QApplication::processEvents();
  return g_cww != nullptr ? gp_cm : nullptr;
}

// The keyboard focus in the current diagram window, where the user works
// when a copy is made.
void FocusDiagram() {
  if (CChildFrame* f = CChildFrame::FromDiagramHwnd(gp_cm->dgrs[g_cww->dgrid].hwnd)) {
    ::SetFocus(f->DiagramHwnd());
    QApplication::processEvents();
  }
}

// Save now (Alt+F8) in the diagram window: one tick of the auto-save.
void SaveNow(CMainFrame* frame) {
  FocusDiagram();
  frame->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdSaveNow), 0);
  QApplication::processEvents();
}

// The first run: Auto Save set to the temporary copy every 5 minutes, a
// copy of the changed model made, then it waits to be killed.
TEST(ProgramAutosaveChild, DISABLED_SetsUpMakesACopyAndWaits) {
  ASSERT_FALSE(ChildDir().empty());
  UseSharedSettings();
  ChildProgram program;
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.Show());
  CMainFrame* frame = program.Frame();
  const fs::path model = ChildDir() / "sample.xv1";
  ASSERT_TRUE(pm::samples::WriteSampleModel(model.string()));
  sModel* m = OpenModel(model);
  ASSERT_NE(m, nullptr);
  pm::platform::ui::SetDialogDriver([](QDialog& d) {
    CWnd& dialog = *CWnd::FromOwnWidget(&d);
    ButtonOf(dialog, CAutoSaveDlg::IDC_TEMPFILE).Click();
    Retype(dialog, CAutoSaveDlg::IDC_MINUTES, "5");
    ButtonOf(dialog, IDOK).Click();
  });
  frame->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdToolsAutoSave), 0);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_EQ(g_autosave, 5);
  ASSERT_EQ(g_autosavemode, pm::shell::kAutosaveTempCopy);
  dirty_mod(m);
  SaveNow(frame);
  ASSERT_TRUE(fs::exists(ChildDir() / "sample.xvB")) << "the copy was made";
  std::printf("%s\n", kReady);
  std::fflush(stdout);
  for (;;) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The second run, after the kill: the setup is there, the copy is offered
// and taken as a changed model, the next copy is made and the exit asks.
TEST(ProgramAutosaveChild, DISABLED_StartsAgainOnTheSettings) {
  ASSERT_FALSE(ChildDir().empty());
  UseSharedSettings();
  ChildProgram program;
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.Show());
  EXPECT_EQ(g_autosave, 5) << "the interval outlived the kill";
  EXPECT_EQ(g_autosavemode, pm::shell::kAutosaveTempCopy) << "the mode outlived the kill";
  // The countdown runs from the start, before any save of this run.
  EXPECT_NE(g_autotimer, 0u) << "the auto-save timer runs from the start";
  EXPECT_EQ(g_tickcnt, 5 * 5) << "five minutes of 12-second ticks";
  const fs::path copy = ChildDir() / "sample.xvB";
  ASSERT_TRUE(fs::exists(copy));
  program.Boxes().Answer(IDYES);  // recover the copy
  sModel* m = OpenModel(ChildDir() / "sample.xv1");
  ASSERT_NE(m, nullptr);
  ASSERT_FALSE(program.Boxes().Calls().empty());
  EXPECT_EQ(
      program.Boxes().Calls().back().text,
      "A temporary Auto-Save file is newer than the .XV1 file.\n\nDo you want to recover it?");
  EXPECT_NE(m->mflags & kModelChanged, 0u) << "the recovered model is changed";
  // The next copy, by the timer of the setup that survived: its ticks as
  // the frame receives them, with the user in the diagram window.
  const auto dated = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(copy, dated);
  FocusDiagram();
  for (int tick = 0; tick < 5 * 5 && fs::last_write_time(copy) == dated; ++tick) {
    program.Frame()->SendMessage(WM_TIMER, pm::shell::kAutosaveTimerId, 0);
    QApplication::processEvents();
  }
  EXPECT_GT(fs::last_write_time(copy), dated) << "the timer made the next copy";
  EXPECT_EQ(g_tickcnt, 5 * 5) << "and counts down anew";
  // The exit asks to save the recovered model.
  const std::size_t before = program.Boxes().Calls().size();
  program.Boxes().Answer(IDNO);
  program.Frame()->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  ASSERT_GT(program.Boxes().Calls().size(), before) << "the exit asked";
  EXPECT_NE(program.Boxes().Calls()[before].type & MB_YESNOCANCEL, 0u);
}

// Runs one of the tests above in a child process of this binary.
int Spawn(const char* test, std::FILE** output) {
  char self[MAX_PATH] = {};
  if (GetModuleFileName(nullptr, self, MAX_PATH) == 0) return -1;
  std::FILE* input = nullptr;
  const int pid = SpawnWithPipes(self,
                                 {"--gtest_also_run_disabled_tests",
                                  std::string("--gtest_filter=ProgramAutosaveChild.") + test},
                                 &input, output);
  if (input != nullptr) std::fclose(input);
  return pid;
}

std::string ReadAll(std::FILE* f) {
  std::string out;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, f) != nullptr) out += buffer;
  return out;
}

TEST(ProgramAutosaveKill, TheSetupOutlivesSigkillAndTheRecoveredCopyIsAChangedModel) {
  const fs::path dir = TempDir() / "autosave-kill";
  fs::create_directories(dir / "config");
  setenv(kDirVariable, dir.c_str(), 1);

  std::FILE* output = nullptr;
  const int first = Spawn("DISABLED_SetsUpMakesACopyAndWaits", &output);
  ASSERT_GT(first, 0);
  std::string seen;
  bool ready = false;
  char line[4096];
  while (!ready && std::fgets(line, sizeof line, output) != nullptr) {
    seen += line;
    ready = std::string(line).rfind(kReady, 0) == 0;
  }
  KillChild(first);
  std::fclose(output);
  ASSERT_TRUE(ready) << "the first run ended before its copy:\n" << seen;
  // The model file older than the copy, as after a session's work.
  fs::last_write_time(dir / "sample.xv1", fs::file_time_type::clock::now() - std::chrono::hours(2));

  const int second = Spawn("DISABLED_StartsAgainOnTheSettings", &output);
  ASSERT_GT(second, 0);
  const std::string report = ReadAll(output);
  std::fclose(output);
  EXPECT_EQ(WaitChild(second), 0) << report;
  unsetenv(kDirVariable);
}

// Two models in one run: the program with the user's ways to its menus.
struct ChildUserProgram : UserProgramTest {
  void TestBody() override {}
  bool Started() const { return started_; }
  CMainFrame* Frame() const { return frame_; }
  pm::platform::ScriptedMessageBox& Boxes() { return **boxes_; }
  bool Show() {
    auto* main = frame_ != nullptr ? qobject_cast<QMainWindow*>(frame_->GetWidget()) : nullptr;
    if (main == nullptr) return false;
    main->show();
    main->activateWindow();
    return QTest::qWaitForWindowActive(main);
  }
  bool Choose(const QString& title, const QString& item) { return ChooseFromMenu(title, item); }
};

// The titles of the model's diagram windows.
std::vector<std::string> WindowTitles(sModel* m) {
  std::vector<std::string> out;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].hwnd != nullptr)
      if (CChildFrame* f = CChildFrame::FromDiagramHwnd(m->dgrs[d].hwnd))
        out.push_back(f->GetWidget()->windowTitle().toStdString());
  return out;
}

// The first run of two models: "first.xv1" (the sample) and "second.xv1"
// (the rich sample) open, auto-save to the temporary copy set up; the
// second model saved by File > Save As over the first one's file, the
// question answered Yes. The first model then has no file: its windows no
// longer name it, it is changed, and its auto-save (Save now in its window)
// writes no copy beside the file, which now holds the second model.
TEST(ProgramAutosaveChild, DISABLED_SavesAsOverAnotherModelsFileAndWaits) {
  ASSERT_FALSE(ChildDir().empty());
  UseSharedSettings();
  ChildUserProgram program;
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.Show());
  CMainFrame* frame = program.Frame();
  const fs::path first = ChildDir() / "first.xv1", second = ChildDir() / "second.xv1";
  ASSERT_TRUE(pm::samples::WriteSampleModel(first.string()));
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(second.string()));
  pm::platform::ui::SetDialogDriver([](QDialog& d) {
    CWnd& dialog = *CWnd::FromOwnWidget(&d);
    ButtonOf(dialog, CAutoSaveDlg::IDC_TEMPFILE).Click();
    Retype(dialog, CAutoSaveDlg::IDC_MINUTES, "5");
    ButtonOf(dialog, IDOK).Click();
  });
  frame->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdToolsAutoSave), 0);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_EQ(g_autosavemode, pm::shell::kAutosaveTempCopy);
  sModel* a = OpenModel(first);
  ASSERT_NE(a, nullptr);
  sModel* b = OpenModel(second);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(a, b);
  ASSERT_EQ(gp_cm, b);

  // File > Save As by keys, the first model's file typed, Enter; Yes to
  // replacing the other open model's file.
  bool shown = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* f = dynamic_cast<QFileDialog*>(&d);
    auto* name = f != nullptr ? f->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (name == nullptr) return d.reject();
    shown = true;
    // The folder's listing comes in first; it selects the proposed name.
    QTest::qWait(300);
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);  // the proposed name selected
    QTest::keyClicks(name, "first.xv1");
    std::printf("typed: [%s]\n",
                name->text().toStdString().c_str());  // the dialog shows the model's folder
    QTest::keyClick(name, Qt::Key_Return);
    QApplication::processEvents();
    if (d.isVisible()) d.reject();
  });
  const std::size_t asked = program.Boxes().Calls().size();
  program.Boxes().Answer(IDYES);  // replace the file
  program.Boxes().Answer(IDYES);  // though another model has it open
  ASSERT_TRUE(program.Choose("File", "Save As..."));
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  ASSERT_TRUE(shown);
  // The file dialog's question whether to replace the file, then the
  // program's own: that file is another open model's.
  bool warned = false;
  for (std::size_t i = asked; i < program.Boxes().Calls().size(); ++i)
    warned = warned || program.Boxes().Calls()[i].text.find("This file is open as the model") !=
                           std::string::npos;
  EXPECT_TRUE(warned) << "the replaced file's model was named";
  ASSERT_NE(b->filename, nullptr);
  EXPECT_EQ(fs::canonical(b->filename), fs::canonical(first)) << "the second model has the file";
  EXPECT_EQ(a->filename, nullptr) << "the first model no longer has it";
  EXPECT_NE(a->mflags & kModelChanged, 0u) << "its work is in no file";
  for (const std::string& title : WindowTitles(a))
    EXPECT_EQ(title.find("first.xv1"), std::string::npos) << title;

  // Save now in the first model's window: an untitled model asks for a
  // name (refused here), and no copy lands beside the file.
  int aDiagram = -1;
  for (int d = 0; d < a->dgrslots && aDiagram < 0; ++d)
    if (DiagSlotInUse(a->dgrs[d]) && a->dgrs[d].hwnd != nullptr) aDiagram = d;
  ASSERT_GE(aDiagram, 0);
  CChildFrame* window = CChildFrame::FromDiagramHwnd(a->dgrs[aDiagram].hwnd);
  ASSERT_NE(window, nullptr);
  window->MDIActivate();
  QApplication::processEvents();
  ASSERT_EQ(gp_cm, a);
  dirty_mod(a);
  SaveNow(frame);
  EXPECT_FALSE(fs::exists(ChildDir() / "first.xvB")) << "no auto-save copy beside the file";
  std::printf("%s\n", kReady);
  std::fflush(stdout);
  for (;;) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The second run: opening the file offers no recovery, and the file is
// the second model's.
TEST(ProgramAutosaveChild, DISABLED_OpensTheReplacedFileWithoutAStaleCopy) {
  ASSERT_FALSE(ChildDir().empty());
  UseSharedSettings();
  ChildProgram program;
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.Show());
  EXPECT_FALSE(fs::exists(ChildDir() / "first.xvB")) << "no copy was left for the file";
  program.Boxes().Answer(IDYES);  // a recovery, were one offered, taken
  sModel* m = OpenModel(ChildDir() / "first.xv1");
  ASSERT_NE(m, nullptr);
  for (const auto& call : program.Boxes().Calls())
    EXPECT_EQ(call.text.find("Auto-Save"), std::string::npos) << "offered: " << call.text;
  ASSERT_NE(m->name, nullptr);
  EXPECT_STREQ(m->name, pm::samples::kRichSampleModelName) << "the file holds the second model";
  EXPECT_EQ(m->mflags & kModelChanged, 0u);
}

TEST(ProgramAutosaveKill, ASaveAsOverAnotherModelsFileLeavesNoStaleRecoveryAfterSigkill) {
  const fs::path dir = TempDir() / "autosave-replaced";
  fs::create_directories(dir / "config");
  setenv(kDirVariable, dir.c_str(), 1);

  std::FILE* output = nullptr;
  const int first = Spawn("DISABLED_SavesAsOverAnotherModelsFileAndWaits", &output);
  ASSERT_GT(first, 0);
  std::string seen;
  bool ready = false;
  char line[4096];
  while (!ready && std::fgets(line, sizeof line, output) != nullptr) {
    seen += line;
    ready = std::string(line).rfind(kReady, 0) == 0;
  }
  KillChild(first);
  std::fclose(output);
  ASSERT_TRUE(ready) << "the first run ended early:\n" << seen;
  EXPECT_EQ(seen.find("Failure"), std::string::npos) << seen;
  // The file older than any copy, as after a session's work.
  fs::last_write_time(dir / "first.xv1", fs::file_time_type::clock::now() - std::chrono::hours(2));

  const int second = Spawn("DISABLED_OpensTheReplacedFileWithoutAStaleCopy", &output);
  ASSERT_GT(second, 0);
  const std::string report = ReadAll(output);
  std::fclose(output);
  EXPECT_EQ(WaitChild(second), 0) << report;
  unsetenv(kDirVariable);
}

}  // namespace
}  // namespace pm::test
