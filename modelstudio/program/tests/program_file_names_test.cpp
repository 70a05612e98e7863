// Names as the system hands them to the started program, and files another
// writer owns: Save As a name that differs from another file only in case
// or that holds quotes, a '\' in a command-line name, a pipe named or
// dropped, a dropped file that is open already, a file a script saved
// while the program had it open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/os_fixtures.h"
#include "platform/core/testing/system_user.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winpath.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_open.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;

class ProgramFileNamesTest : public UserProgramTest {
 protected:
  // File > Save As by keys; in the dialog (showing the model's folder) the
  // name field's text selected and `typed` over it by keys, then Enter.
  bool SaveAsTyped(const std::string& typed) {
    bool shown = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      auto* f = dynamic_cast<QFileDialog*>(&d);
      auto* name = f != nullptr ? f->findChild<QLineEdit*>("fileNameEdit") : nullptr;
      if (name == nullptr) return d.reject();
      shown = true;
      name->setFocus();
      name->selectAll();
      QTest::keyClicks(name, QString::fromUtf8(typed.c_str()));
      QTest::keyClick(name, Qt::Key_Return);
      QApplication::processEvents();
      if (d.isVisible()) d.reject();
    });
    const bool chosen = ChooseFromMenu("File", "Save As...");
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    return chosen && shown;
  }

  // The file dropped on the frame as the window system drops it.
  void Drop(const std::string& hostPath) {
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    ASSERT_NE(main, nullptr);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromUtf8(hostPath.c_str()))});
    const QPointF at(40, 40);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main, &drop);
    QApplication::processEvents();
  }

  // Ctrl+S where the keys go.
  void CtrlS() {
    QWidget* to = QApplication::focusWidget();
    if (to == nullptr) to = frame_->GetWidget();
    PressKey(to, Qt::Key_S, {}, Qt::ControlModifier);
    QApplication::processEvents();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& c : (*boxes_)->Calls()) out.push_back(c.text);
    return out;
  }
  bool Asked(const std::string& part) const {
    for (const std::string& t : Texts())
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  static int Models() {
    int n = 0;
    for (sModel* m = gp_modelhead; m; m = m->next) ++n;
    return n;
  }
};

// Save As a name another file answers to only by a lookup (without case,
// or split at '\' into a folder): that name is written, the other file is
// untouched and nothing is asked.
TEST_F(ProgramFileNamesTest, SaveAsANameDifferingOnlyInCaseWritesThatNameAndLeavesTheOtherFile) {
  ASSERT_TRUE(started_);
  struct Case {
    const char* typed;
    fs::path other;
  };
  const Case cases[] = {{"VICTIM.xv1", TempDir() / "victim.xv1"},
                        {"sub\\d.xv1", TempDir() / "sub" / "d.xv1"}};
  // Every file written before any model opens (the sample writer builds a
  // model of its own on the program's state).
  std::vector<std::string> before;
  std::vector<fs::path> plans;
  for (const Case& c : cases) {
    fs::create_directories(c.other.parent_path());
    ASSERT_TRUE(pm::samples::WriteRichSampleModel(c.other.string()));
    before.push_back(ReadFile(c.other));
    plans.push_back(TempDir() / ("plan-" + std::to_string(plans.size()) + ".xv1"));
    ASSERT_TRUE(pm::samples::WriteSampleModel(plans.back().string()));
  }
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.typed);
    // Opened as the command line opens it, beside the models open already.
    ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + plans[k].string()));
    QApplication::processEvents();
    sModel* m = gp_cm;
    ASSERT_NE(m, nullptr);
    ASSERT_STREQ(m->filename, plans[k].string().c_str());
    const size_t shown = Texts().size();
    ASSERT_TRUE(SaveAsTyped(c.typed));
    const fs::path written = TempDir() / c.typed;
    EXPECT_TRUE(fs::is_regular_file(written));
    EXPECT_EQ(ReadFile(c.other), before[k]) << "the other model is untouched";
    ASSERT_NE(m->filename, nullptr);
    EXPECT_EQ(std::string(m->filename), written.string());
    EXPECT_EQ(Texts().size(), shown) << Texts().back();
  }
}

TEST_F(ProgramFileNamesTest, SaveAsANameWithQuotesWritesThatName) {
  ASSERT_TRUE(started_);
  const fs::path model = TempDir() / "it's \"quoted\" name.xv1";
  ASSERT_TRUE(pm::samples::WriteSampleModel(model.string()));
  ASSERT_NE(OpenSampleFile("plan.xv1", false), nullptr);
  const fs::path quoted = TempDir() / "plan \"q\" v2.xml";
  ASSERT_TRUE(SaveAsTyped("plan \"q\" v2.xml"));
  EXPECT_TRUE(fs::is_regular_file(quoted));
  for (const auto& e : fs::directory_iterator(TempDir()))
    EXPECT_NE(e.path().filename().string().rfind("q.", 0), 0u) << e.path();
  // A model file named so: the dialog's own proposal, taken as it stands.
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + model.string()));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  ASSERT_STREQ(m->filename, model.string().c_str());
  (*boxes_)->Answer(IDYES);  // replace the file itself
  bool shown = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr) return d.reject();
    shown = true;
    EXPECT_EQ(name->text().toStdString(), model.filename().string());
    QTest::keyClick(name, Qt::Key_Return);
    QApplication::processEvents();
    if (d.isVisible()) d.reject();
  });
  ASSERT_TRUE(ChooseFromMenu("File", "Save As..."));
  EXPECT_TRUE(shown);
  EXPECT_STREQ(m->filename, model.string().c_str());
  EXPECT_FALSE(fs::exists(TempDir() / "quoted.XV1"));
  EXPECT_FALSE(fs::exists(TempDir() / "quoted.xv1"));
}

TEST_F(ProgramFileNamesTest, ABackslashInACommandLineNameIsPartOfTheFilesName) {
  ASSERT_TRUE(started_);
  const fs::path named = TempDir() / "sub\\b.xv1";
  const fs::path inner = TempDir() / "sub" / "b.xv1";
  fs::create_directories(inner.parent_path());
  // Made as another tool makes it (the system's own name), and the folder's
  // file by the program's writer.
  ASSERT_TRUE(pm::samples::WriteSampleModel((TempDir() / "plain.xv1").string()));
  fs::copy_file(TempDir() / "plain.xv1", named);
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(inner.string()));
  const std::string innerBytes = ReadFile(inner);
  const std::string namedBytes = ReadFile(named);
  const fs::path here = fs::current_path();
  fs::current_path(TempDir());
  const bool handled = pm::shell::HandleStartupArgument("-m sub\\b.xv1");
  fs::current_path(here);
  ASSERT_TRUE(handled);
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  // The absolute name: the same file from any folder and in the recent list.
  EXPECT_STREQ(m->filename, named.string().c_str());
  dirty_mod(m);
  CtrlS();
  EXPECT_EQ(m->mflags & kModelChanged, 0u) << "Ctrl+S saved";
  EXPECT_TRUE(ReadFile(named) != namedBytes) << "Ctrl+S wrote that file";
  EXPECT_TRUE(ReadFile(inner) == innerBytes) << "and not the one in the folder sub";
  EXPECT_TRUE(Texts().empty()) << Texts().front();
}

// A file whose own name holds a '\\' (and accents) is shown by that name in
// the diagram window's title bar and in File's recent-file list.
TEST_F(ProgramFileNamesTest, ABackslashNameIsShownWholeInTheTitleAndTheRecentFiles) {
  ASSERT_TRUE(started_);
  const std::string name = "Mon Caf\xc3\xa9 Mod\xc3\xa8l a\\b.xv1";
  const fs::path named = TempDir() / fs::u8path(name);
  ASSERT_TRUE(pm::samples::WriteSampleModel((TempDir() / "plain.xv1").string()));
  fs::copy_file(TempDir() / "plain.xv1", named);
  // The command line in the program's own text, as its start-up hands it on.
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + pm::platform::FromHostPath(named.string())));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->filename, nullptr);
  dirty_mod(m);
  CtrlS();  // the save puts the file at the top of the recent files
  ASSERT_EQ(m->mflags & kModelChanged, 0u);
  const QString shown = QString::fromUtf8(name.c_str());
  auto* f = dynamic_cast<CMDIChildWnd*>(frame_->MDIGetActive());
  ASSERT_NE(f, nullptr);
  const QString title = f->GetWidget()->windowTitle();
  EXPECT_TRUE(title.contains("[" + shown + "]")) << title.toStdString();
  QMenu* file = OpenMenu("File");
  ASSERT_NE(file, nullptr);
  QString recent;
  for (QAction* a : file->actions())
    if (Plain(a->text()).startsWith("1 ")) recent = Plain(a->text());
  file->grab().save(QString::fromStdString(ShotPath("backslash_name_recent_files.png")));
  file->hide();
  EXPECT_EQ(recent, "1 " + shown);
}

// A recent-file entry is the file the program stored: once it is gone, the
// entry says "File not found" and opens nothing, never the file a lookup at
// '\' or without case finds in its place (whose Ctrl+S would write over it).
TEST_F(ProgramFileNamesTest, ARecentEntryWhoseFileIsGoneOpensNoOtherFile) {
  ASSERT_TRUE(started_);
  struct Case {
    const char* entry;
    const char* other;
  };
  const Case cases[] = {{"sub\\b.xv1", "sub/b.xv1"}, {"VICTIM.xv1", "victim.xv1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const fs::path entry = TempDir() / c.entry;
    const fs::path other = TempDir() / c.other;
    fs::create_directories(other.parent_path());
    ASSERT_TRUE(pm::samples::WriteRichSampleModel(other.string()));
    const std::string otherBytes = ReadFile(other);
    // Made as another tool makes it: the system's own name.
    ASSERT_TRUE(pm::samples::WriteSampleModel((TempDir() / "plain.xv1").string()));
    fs::copy_file(TempDir() / "plain.xv1", entry, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + entry.string()));
    QApplication::processEvents();
    ASSERT_NE(gp_cm, nullptr);
    ASSERT_STREQ(gp_cm->filename, entry.string().c_str());
    app_.AddToRecentFileList(entry.string().c_str());
    while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
    fs::remove(entry);
    const int models = Models();
    const size_t shown = Texts().size();
    (*boxes_)->Answer(IDOK);
    // The first recent entry, chosen by keys in the File menu.
    QMenu* menu = OpenMenu("File");
    ASSERT_NE(menu, nullptr);
    for (int i = 0;
         i < 40 && (!menu->activeAction() || !ItemText(menu->activeAction()).startsWith("1 ")); ++i)
      PressKey(menu, Qt::Key_Down);
    ASSERT_TRUE(menu->activeAction() && ItemText(menu->activeAction()).startsWith("1 "));
    PressKey(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Models(), models) << "nothing opened";
    ASSERT_EQ(Texts().size(), shown + 1) << ::testing::PrintToString(Texts());
    EXPECT_NE(Texts().back().find("File not found"), std::string::npos) << Texts().back();
    EXPECT_NE(Texts().back().find(entry.string()), std::string::npos) << Texts().back();
    CtrlS();
    EXPECT_TRUE(ReadFile(other) == otherBytes) << "the other model is untouched";
    EXPECT_FALSE(fs::exists(entry));
  }
}

// Saving a file whose name holds '\' beside a folder of that name's first
// part: what the save makes and takes away beside the file stays in the
// file's own folder, and the folder's files (an autosave copy among them)
// are left alone.
TEST_F(ProgramFileNamesTest, SavingABackslashNameLeavesTheFolderOfItsFirstPartAlone) {
  ASSERT_TRUE(started_);
  const fs::path named = TempDir() / "sub\\b.xv1";
  const fs::path inner = TempDir() / "sub" / "b.xv1";
  fs::create_directories(inner.parent_path());
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(inner.string()));
  // The folder's model has an autosave copy of its own.
  fs::copy_file(inner, TempDir() / "sub" / "b.xvB");
  const std::string copyBytes = ReadFile(TempDir() / "sub" / "b.xvB");
  ASSERT_TRUE(pm::samples::WriteSampleModel((TempDir() / "plain.xv1").string()));
  fs::copy_file(TempDir() / "plain.xv1", named);
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + named.string()));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  ASSERT_STREQ(m->filename, named.string().c_str());
  dirty_mod(m);
  CtrlS();
  EXPECT_EQ(m->mflags & kModelChanged, 0u) << "Ctrl+S saved";
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(TempDir() / "sub"))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"b.xv1", "b.xvB"}));
  EXPECT_TRUE(ReadFile(TempDir() / "sub" / "b.xvB") == copyBytes) << "the copy is kept";
  EXPECT_TRUE(Texts().empty()) << Texts().front();
}

// Bytes changed in place under the same size, the file's time then set
// back (touch -r): Ctrl+S still asks before writing over that change.
TEST_F(ProgramFileNamesTest, CtrlSAsksAboutBytesChangedUnderAnOldTime) {
  ASSERT_TRUE(started_);
  const fs::path path = TempDir() / "inplace.xv1";
  sModel* m = OpenSampleFile("inplace.xv1", false);
  ASSERT_NE(m, nullptr);
  const auto before = fs::last_write_time(path);
  std::string bytes = ReadFile(path);
  ASSERT_GT(bytes.size(), 40u);
  bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 0x55);
  {
    // In place, not truncated: the same file, the same size.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file.is_open());
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good());
  }
  fs::last_write_time(path, before);
  dirty_mod(m);
  (*boxes_)->Answer(IDNO);
  CtrlS();
  EXPECT_TRUE(Asked("This file has been changed by another program"))
      << ::testing::PrintToString(Texts());
  EXPECT_TRUE(ReadFile(path) == bytes) << "No keeps the other writer's bytes";
  EXPECT_NE(m->mflags & kModelChanged, 0u);
}

// A pipe named on the command line or dropped is refused at once: opening
// it would wait for a writer and freeze every open model. Should an open
// wait, a writer comes after three seconds, so the test ends either way.
// A name given on the command line or dropped that no file has exactly is
// not taken for a file a lookup without case or at '\' finds: "File not
// found", nothing opens, and the other file is untouched.
TEST_F(ProgramFileNamesTest, ANamedOrDroppedFileThatIsGoneOpensNoOtherFile) {
  ASSERT_TRUE(started_);
  const fs::path rich = TempDir() / "rich.xv1";
  const fs::path inner = TempDir() / "sub" / "c.xv1";
  fs::create_directories(inner.parent_path());
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(rich.string()));
  ASSERT_TRUE(pm::samples::WriteSampleModel(inner.string()));
  const std::string richBytes = ReadFile(rich), innerBytes = ReadFile(inner);
  struct Case {
    const char* what;
    fs::path named;
  };
  const Case cases[] = {
      {"a name of another case", TempDir() / "RICH.XV1"},
      {"a backslash name beside the folder", TempDir() / "sub\\c.xv1"},
  };
  const int models = Models();
  for (const Case& c : cases)
    for (const bool dropped : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (dropped ? ", dropped" : ", -m"));
      (*boxes_)->Answer(IDOK);
      const size_t shown = Texts().size();
      if (dropped)
        Drop(c.named.string());
      else
        EXPECT_TRUE(pm::shell::HandleStartupArgument("-m " + c.named.string()));
      QApplication::processEvents();
      EXPECT_EQ(Models(), models) << "nothing opened";
      ASSERT_EQ(Texts().size(), shown + 1);
      EXPECT_EQ(Texts().back(),
                c.named.string() + "\nFile not found.\nCheck the file name and try again.");
    }
  EXPECT_TRUE(ReadFile(rich) == richBytes);
  EXPECT_TRUE(ReadFile(inner) == innerBytes);
  EXPECT_FALSE(fs::exists(TempDir() / "RICH.XV1"));
}

TEST_F(ProgramFileNamesTest, APipeNamedOrDroppedIsRefusedAtOnce) {
  ASSERT_TRUE(started_);
  const fs::path fifo = TempDir() / "fifo.xv1";
  ASSERT_TRUE(pm::test::MakeNamedPipe(fifo.string(), 0644));
  std::promise<void> done;
  std::thread writer([&, ended = done.get_future()] {
    while (ended.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
      pm::test::PokeNamedPipe(fifo.string());
    }
  });
  const int models = Models();
  for (bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "dropped" : "-m");
    (*boxes_)->Answer(IDOK);
    const size_t shown = Texts().size();
    const auto start = std::chrono::steady_clock::now();
    if (dropped)
      Drop(fifo.string());
    else
      pm::shell::HandleStartupArgument("-m " + fifo.string());
    QApplication::processEvents();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(Models(), models);
    ASSERT_EQ(Texts().size(), shown + 1);
    EXPECT_NE(Texts().back().find(fifo.string()), std::string::npos) << Texts().back();
  }
  done.set_value();
  writer.join();
}

TEST_F(ProgramFileNamesTest, ADroppedFileThatIsOpenAlreadyAsksLikeFileOpen) {
  ASSERT_TRUE(started_);
  sModel* m = OpenSampleFile("open.xv1", false);
  ASSERT_NE(m, nullptr);
  const int models = Models();
  (*boxes_)->Answer(IDNO);
  Drop((TempDir() / "open.xv1").string());
  EXPECT_TRUE(Asked("This file is already open")) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Models(), models) << "No opens no second copy";
}

// A script saves the model file the program has open; then the user edits
// and presses Ctrl+S: the program asks before it writes over the script's
// save, and No keeps the script's file.
TEST_F(ProgramFileNamesTest, CtrlSAsksBeforeWritingOverAScriptsSave) {
  ASSERT_TRUE(started_);
  const std::string path = (TempDir() / "scripted.xv1").string();
  sModel* m = OpenSampleFile("scripted.xv1", false);
  ASSERT_NE(m, nullptr);
  HMODULE server = LoadLibrary("autoapi");
  ASSERT_NE(server, nullptr) << pm::platform::LastLoadError();
  using Entry = HRESULT (*)();
  auto entry = [&](const char* name) {
    auto fn = reinterpret_cast<Entry>(GetProcAddress(server, name));
    return fn ? fn() : CO_E_ERRORINDLL;
  };
  ASSERT_EQ(entry("DllRegisterServer"), S_OK);
  char self[4096] = {};
  ASSERT_GT(GetModuleFileName(nullptr, self, sizeof self), 0u);
  std::string client(self);
  client = client.substr(0, client.rfind('/') + 1) + "autoapi_model_client";
  DWORD status = 99;
  EXPECT_EQ(pm::platform::SpawnProgram(client, {"edit", path}, true, &status), ERROR_SUCCESS)
      << client;
  EXPECT_EQ(status, 0u) << "the script stopped at that step";
  EXPECT_EQ(entry("DllUnregisterServer"), S_OK);
  FreeLibrary(server);
  const std::string scripted = ReadFile(path);
  ASSERT_NE(scripted.find("Renamed by script"), std::string::npos);

  dirty_mod(m);
  (*boxes_)->Answer(IDNO);
  CtrlS();
  ASSERT_TRUE(Asked("This file has been changed by another program"))
      << ::testing::PrintToString(Texts());
  EXPECT_NE(Texts().back().find(path), std::string::npos) << Texts().back();
  EXPECT_EQ(ReadFile(path), scripted) << "No keeps the script's save";
  EXPECT_NE(m->mflags & kModelChanged, 0u) << "the model is still unsaved";
  // Yes replaces it; the next save, with nobody else writing, asks nothing.
  (*boxes_)->Answer(IDYES);
  CtrlS();
  EXPECT_EQ(m->mflags & kModelChanged, 0u);
  EXPECT_EQ(ReadFile(path).find("Renamed by script"), std::string::npos);
  const size_t asked = Texts().size();
  dirty_mod(m);
  CtrlS();
  EXPECT_EQ(Texts().size(), asked);
  EXPECT_EQ(m->mflags & kModelChanged, 0u);
}

// Two plain logins share a group-writable folder. The first one's model
// file (mode 644) is opened by the second, who edits and presses Ctrl+S:
// refused, the file unchanged and still the first login's. The second
// login's program runs as that user (setpriv), in a process of its own.
constexpr char kSharedModel[] = "PM_SHARED_MODEL";

bool RunTool(const std::string& program, const std::vector<std::string>& args) {
  DWORD status = 99;
  return pm::platform::SpawnProgram(program, args, true, &status) == ERROR_SUCCESS && status == 0;
}

TEST_F(ProgramFileNamesTest, ASecondLoginsCtrlSOnTheFirstLoginsFileIsRefused) {
  if (!RunningAsRoot()) GTEST_SKIP() << "making the two logins needs the superuser";
  unsigned first_uid = 0, first_gid = 0, shared_gid = 0;
  if (!pm::test::FindGroup("pmfiles", shared_gid)) {
    ASSERT_TRUE(RunTool("/usr/sbin/groupadd", {"pmfiles"}));
  }
  for (const char* user : {"pmfirst", "pmsecond"}) {
    unsigned uid = 0, gid = 0;
    if (pm::test::FindLogin(user, uid, gid)) continue;
    ASSERT_TRUE(RunTool("/usr/sbin/useradd",
                        {"-M", "-N", "-g", "pmfiles", "-s", "/usr/sbin/nologin", user}));
  }
  ASSERT_TRUE(pm::test::FindLogin("pmfirst", first_uid, first_gid));
  ASSERT_TRUE(pm::test::FindGroup("pmfiles", shared_gid));
  const fs::path folder = TempDir() / "shared";
  fs::create_directories(folder);
  LetOthersReach(folder);
  ASSERT_TRUE(pm::test::ChangeOwner(folder.string(), 0, shared_gid));
  ASSERT_TRUE(pm::test::ChangeMode(folder.string(), 02775));
  const fs::path model = folder / "theirs.xv1";
  ASSERT_TRUE(pm::samples::WriteSampleModel(model.string()));
  ASSERT_TRUE(pm::test::ChangeOwner(model.string(), first_uid, shared_gid));
  ASSERT_TRUE(pm::test::ChangeMode(model.string(), 0644));
  const std::string before = ReadFile(model);
  // The child's own folders under the machine's temporary folder.
  const fs::path tmp = TempDir().parent_path().parent_path();
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  ASSERT_FALSE(self.empty());
  std::vector<std::string> env_args = {"env", std::string(kSharedModel) + "=" + model.string(),
                                       "TMPDIR=" + tmp.string(), "HOME=/tmp"};
  std::vector<std::string> args = {"--reuid=pmsecond", "--regid=pmfiles", "--init-groups", "--"};
  args.insert(args.end(), env_args.begin(), env_args.end());
  args.insert(args.end(),
              {self, "--gtest_also_run_disabled_tests",
               "--gtest_filter=ProgramFileNamesTest.DISABLED_SecondLoginSavesTheirFile"});
  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
  const int pid = SpawnWithPipes("/usr/bin/setpriv", args, &in, &out);
  ASSERT_GT(pid, 0);
  std::fclose(in);
  std::string output;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) output.append(buf, n);
  std::fclose(out);
  EXPECT_EQ(WaitChild(pid), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  EXPECT_EQ(ReadFile(model), before) << "the first login's file is unchanged";
  unsigned uid = 0, gid = 0, mode = 0;
  ASSERT_TRUE(pm::test::OwnerAndMode(model.string(), uid, gid, mode));
  EXPECT_EQ(uid, first_uid) << "and still theirs";
  EXPECT_EQ(mode, 0644u);
  for (const auto& e : fs::directory_iterator(folder))
    EXPECT_EQ(e.path(), model) << "nothing left beside it";
}

TEST_F(ProgramFileNamesTest, DISABLED_SecondLoginSavesTheirFile) {
  const char* path = std::getenv(kSharedModel);
  if (path == nullptr) GTEST_SKIP() << "run by its test";
  ASSERT_TRUE(started_);
  ASSERT_NE(pm::test::EffectiveUser(), 0u) << "runs as the second login";
  ASSERT_TRUE(pm::shell::HandleStartupArgument(std::string("-m ") + path));
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  ASSERT_STREQ(m->filename, path);
  dirty_mod(m);
  (*boxes_)->Answer(IDOK);
  CtrlS();
  EXPECT_TRUE(Asked("Unable to write to file")) << ::testing::PrintToString(Texts());
  EXPECT_NE(m->mflags & kModelChanged, 0u) << "the model is still unsaved";
}

}  // namespace
}  // namespace pm::test
