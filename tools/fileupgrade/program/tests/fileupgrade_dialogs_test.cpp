// The dialogs of the file upgrade program, driven with real Qt mouse and
// key events offscreen: the Paragraph Text Conversion dialog, the main
// dialog with its About dialog, and a conversion run through the Save As
// dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/process.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winpath.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "tools/fileupgrade/earlyreader/early_reader.h"
#include "tools/fileupgrade/program/fileupgrade_app.h"
#include "tools/fileupgrade/program/fileupgrade_dialogs.h"
#include "tools/fileupgrade/tests/early_fixture.h"
#include "tools/fileupgrade/tests/early_writer.h"
#include "uiresources/uiresources.h"

namespace {

class FileUpgradeDialogsTest : public pm::test::EarlyFixture {
 protected:
  FileUpgradeDialogsTest() { g_to_para_flg = 1; }
  ~FileUpgradeDialogsTest() override { pm::platform::ui::SetDialogDriver(nullptr); }
  // The widget of control id of the dialog showing in q.
  static QWidget* Control(QDialog& q, int id) {
    CWnd* w = CWnd::FromOwnWidget(&q);
    auto* d = dynamic_cast<CDialog*>(w);
    if (!d) return nullptr;
    CWnd* c = d->GetDlgItem(id);
    return c ? c->GetWidget() : nullptr;
  }
  static void Click(QDialog& q, int id) {
    QWidget* c = Control(q, id);
    ASSERT_NE(c, nullptr) << id;
    // Buttons with indicators take clicks on the indicator and the text.
    const bool indicator = c->inherits("QRadioButton") || c->inherits("QCheckBox");
    const QPoint at = indicator ? QPoint(8, c->height() / 2) : c->rect().center();
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, at);
  }
  static void Shot(QWidget& w, const std::string& name) {
    if (const char* dir = std::getenv("PM_SHOT_DIR"))
      w.grab().toImage().save(QString::fromStdString(std::string(dir) + "/" + name));
  }
};

TEST_F(FileUpgradeDialogsTest, ParagraphDialogTakesOnlyValidChoices) {
  CParagraphConversionDlg d;
  EXPECT_EQ(d.m_nChoice, 0);
  EXPECT_EQ(d.m_nRemember, 0);
  d.SetChoice(5);
  EXPECT_EQ(d.m_nChoice, 0);
  d.SetChoice(-1);
  EXPECT_EQ(d.m_nChoice, 0);
  d.SetChoice(2);
  EXPECT_EQ(d.m_nChoice, 2);
}

TEST_F(FileUpgradeDialogsTest, ParagraphDialogByMouse) {
  std::string caption;
  bool preset_shown = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    caption = q.windowTitle().toStdString();
    auto* preset = qobject_cast<QAbstractButton*>(Control(q, IDC_PARA_SINGLE));
    preset_shown = preset && preset->isChecked();
    Click(q, IDC_PARA_NONE);
    Click(q, IDC_PARA_REMEMBER);
    Shot(q, "dialog480.png");
    Click(q, IDOK);
  });
  int choice = -1, remember = -1;
  EXPECT_EQ(pm::fileupgrade::AskParagraphConversion(1, &choice, &remember), IDOK);
  EXPECT_EQ(caption, "Paragraph Text Conversion");
  EXPECT_TRUE(preset_shown);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(remember, 1);
}

TEST_F(FileUpgradeDialogsTest, ParagraphDialogCancelledByEscapeCancelsTheLoad) {
  pm::fileupgrade::SetParagraphDialog(&pm::fileupgrade::AskParagraphConversion);
  pm::platform::ui::SetDialogDriver([](QDialog& q) { QTest::keyClick(&q, Qt::Key_Escape); });
  const std::string p = Write("para.xv1", pm::test::WriteEarlyModel(30));
  short revision = 0;
  EXPECT_EQ(load_old_model(p.c_str(), &revision), 0);
  EXPECT_EQ(g_to_para_flg, 1);
  ASSERT_GE(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls().front().text,
            "Paragraph conversion cancelled.\n\nModel is not loaded.");
}

TEST_F(FileUpgradeDialogsTest, MainDialogShowsAboutAndCloses) {
  std::vector<std::string> captions;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    captions.push_back(q.windowTitle().toStdString());
    if (captions.size() == 1) {
      Shot(q, "dialog491.png");
      Click(q, IDC_UPGRADE_ABOUT);
      Click(q, IDCANCEL);
    } else {
      Shot(q, "dialog492.png");
      Click(q, IDOK);
    }
  });
  CFileUpgradeDlg d("");
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_EQ(captions, (std::vector<std::string>{"Ardel File Update Utility",
                                                "About Ardel File Update Utility"}));
}

// Continue with a command-line file: the paragraph question, then the Save
// As dialog with the file's name, a new name typed and Enter.
TEST_F(FileUpgradeDialogsTest, ContinueConvertsThroughTheSaveAsDialog) {
  pm::fileupgrade::SetParagraphDialog(&pm::fileupgrade::AskParagraphConversion);
  const std::string old = Write("old40.xv1", pm::test::WriteEarlyModel(40));
  const std::string target = Path("converted.xv1");
  std::vector<std::string> seen;
  std::string offered;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    seen.push_back(q.windowTitle().toStdString());
    if (auto* f = qobject_cast<QFileDialog*>(&q)) {
      offered = f->selectedFiles().isEmpty() ? "" : f->selectedFiles().front().toStdString();
      QLineEdit* edit = f->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      // The new name in place of the offered one, then Enter in the name
      // field.
      f->selectFile(QString::fromStdString(target));
      QTest::keyClick(edit, Qt::Key_Return);
      return;
    }
    if (seen.size() == 1) {
      Click(q, IDOK);  // Continue
      return;
    }
    Click(q, IDOK);  // the paragraph question's preset
  });
  CFileUpgradeDlg d("\"" + old + "\"");
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_FALSE(d.Failed());
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], "Paragraph Text Conversion");
  EXPECT_NE(offered.find("old40.xv1"), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(target));
  std::string p = target;
  sModel* m = pm::procdata::LoadModelFile(p.data(), kOpenByProgram);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->name, "Old model");
  gp_cm = nullptr;
  free_model(m);
}

// The program started on a file it cannot convert, as the model library
// starts it: Continue shows the file's message and no Save As dialog, and
// nothing is written beside it.
TEST_F(FileUpgradeDialogsTest, StartedOnAFileItCannotConvertSaysSoAndWritesNothing) {
  std::vector<std::uint8_t> zeros40 = {'A', 'r', 'd', 'e', 'l', 0, 40, 0};
  zeros40.resize(8 + 4478, 0);
  const struct {
    const char* file;
    std::vector<std::uint8_t> bytes;
    std::string message;
  } cases[] = {
      {"empty.xv1", {}, "is not in Ardel file format.\n\nModel is not loaded."},
      {"zeros40.xv1", zeros40, "Error while loading file.\n\nCannot process model data in file."},
      {"rev1000.xv1",
       {'A', 'r', 'd', 'e', 'l', 0, 1000 & 0xFF, 1000 >> 8},
       "because it has been saved in newer version of Ardel."},
      {"hello.xv1",
       {'H', 'e', 'l', 'l', 'o', '\n'},
       "is not in Ardel file format.\n\nModel is not loaded."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = Write(c.file, c.bytes);
    std::vector<std::string> seen;
    int file_dialogs = 0;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      seen.push_back(q.windowTitle().toStdString());
      if (qobject_cast<QFileDialog*>(&q)) {
        ++file_dialogs;
        q.reject();
        return;
      }
      Click(q, IDOK);  // Continue, or the paragraph question's preset
    });
    CFileUpgradeApp app;
    ASSERT_TRUE(app.InitApplication());
    {
      // The program's start-up puts in its own message boxes; these answer
      // for them.
      pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
      boxes->Answer(IDOK);
      app.m_lpCmdLine = "\"" + path + "\"";
      EXPECT_TRUE(app.InitInstance());
      ASSERT_EQ(boxes->Calls().size(), 1u);
      EXPECT_NE(boxes->Calls()[0].text.find(c.message), std::string::npos)
          << boxes->Calls()[0].text;
    }
    EXPECT_EQ(app.ExitInstance(), 1) << "a refused file is a failure by the exit status";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), "Ardel File Update Utility");
    EXPECT_EQ(file_dialogs, 0) << "no Save As dialog";
    EXPECT_EQ(Read(path), c.bytes);
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(pm::test::TempDir()))
      files += e.path().extension() == ".xv1";
    EXPECT_EQ(files, static_cast<std::size_t>(&c - cases) + 1) << "only the given files";
    EXPECT_EQ(gp_modelhead, nullptr);
  }
}

// The program started as a child process with a command line, as a shell
// or the model library starts it: Qt's own options are taken out before
// the files are looked at, each argument is one file (blanks and all), and
// what it refuses ends the run with status 1 after its message.
class FileUpgradeStartedTest : public FileUpgradeDialogsTest {
 protected:
  struct Run {
    DWORD status = 0;
    std::vector<std::string> messages;
    std::vector<std::string> dialogs;  // the titles of the dialogs shown
  };
  Run Start(const std::vector<std::string>& args) const {
    const std::string out = Path("out");
    std::filesystem::create_directories(out);
    const std::string messages = Path("messages.txt");
    std::filesystem::remove(messages);
    setenv("PM_UPGRADE_SAVE_DIR", out.c_str(), 1);
    setenv("PM_UPGRADE_MESSAGES", messages.c_str(), 1);
    const std::string dialogs = Path("dialogs.txt");
    std::filesystem::remove(dialogs);
    setenv("PM_UPGRADE_DIALOGS", dialogs.c_str(), 1);
    Run run;
    EXPECT_EQ(pm::platform::SpawnProgram(PM_UPGRADE_HOST_PATH, args, true, &run.status),
              DWORD{ERROR_SUCCESS});
    unsetenv("PM_UPGRADE_SAVE_DIR");
    unsetenv("PM_UPGRADE_MESSAGES");
    unsetenv("PM_UPGRADE_DIALOGS");
    run.dialogs = Dialogs(dialogs);
    std::string text;
    if (std::filesystem::exists(messages)) text = pm::test::ReadFile(messages);
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\n--\n", at);
      if (end == std::string::npos) break;
      run.messages.push_back(text.substr(at, end - at));
      at = end + 4;
    }
    return run;
  }
  // The same with the arguments as a desktop passes them: in UTF-8, names
  // 1252 cannot hold among them.
  Run StartWith(const QStringList& args) const {
    const std::string out = Path("out");
    std::filesystem::create_directories(out);
    const std::string messages = Path("messages.txt");
    std::filesystem::remove(messages);
    setenv("PM_UPGRADE_SAVE_DIR", out.c_str(), 1);
    setenv("PM_UPGRADE_MESSAGES", messages.c_str(), 1);
    const std::string dialogs = Path("dialogs.txt");
    std::filesystem::remove(dialogs);
    setenv("PM_UPGRADE_DIALOGS", dialogs.c_str(), 1);
    QProcess process;
    process.start(QString::fromUtf8(PM_UPGRADE_HOST_PATH), args);
    Run run;
    EXPECT_TRUE(process.waitForFinished(60000));
    run.status = static_cast<DWORD>(process.exitCode());
    unsetenv("PM_UPGRADE_SAVE_DIR");
    unsetenv("PM_UPGRADE_MESSAGES");
    unsetenv("PM_UPGRADE_DIALOGS");
    run.dialogs = Dialogs(dialogs);
    std::string text;
    if (std::filesystem::exists(messages)) text = pm::test::ReadFile(messages);
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\n--\n", at);
      if (end == std::string::npos) break;
      run.messages.push_back(text.substr(at, end - at));
      at = end + 4;
    }
    return run;
  }
  static std::vector<std::string> Dialogs(const std::string& file) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(file)) return out;
    const std::string text = pm::test::ReadFile(file);
    for (std::size_t at = 0, end = 0; (end = text.find('\n', at)) != std::string::npos;
         at = end + 1)
      out.push_back(text.substr(at, end - at));
    return out;
  }
  std::size_t Saved() const {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(Path("out"))) n += e.is_regular_file();
    return n;
  }
};

TEST_F(FileUpgradeStartedTest, QtOptionsAreTakenOutAndEveryFileIsConverted) {
  std::filesystem::create_directories(Path("in"));
  const std::string a = Write("in/A.xv1", pm::test::WriteEarlyModel(40));
  const std::string b = Write("in/B with blank.xv1", pm::test::WriteEarlyModel(20));
  const Run both = Start({"-platform", "offscreen", a, b});
  EXPECT_EQ(both.status, 0u) << ::testing::PrintToString(both.messages);
  EXPECT_EQ(both.messages, std::vector<std::string>{});
  for (const char* name : {"A.xv1", "B with blank.xv1"}) {
    SCOPED_TRACE(name);
    std::string p = Path(std::string("out/") + name);
    ASSERT_TRUE(std::filesystem::exists(p));
    sModel* m = pm::procdata::LoadModelFile(p.data(), kOpenByProgram);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->name, "Old model");
    gp_cm = nullptr;
    free_model(m);
  }
  // A Qt option alone: the program starts, offers to pick files (the Open
  // dialog is cancelled) and ends without a word.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"-platform", "offscreen"},
        std::vector<std::string>{"-platform", "offscreen", "-style", "fusion"}}) {
    SCOPED_TRACE(options.back());
    const Run alone = Start(options);
    EXPECT_EQ(alone.status, 0u) << "no crash";
    EXPECT_EQ(alone.messages, std::vector<std::string>{});
    EXPECT_GE(alone.dialogs.size(), 2u) << "the start window, then the Open dialog";
  }
}

TEST_F(FileUpgradeStartedTest, WhatItRefusesEndsWithStatusOneAndAMessage) {
  // A file of the current revision, written by the program itself, cut
  // short.
  std::filesystem::create_directories(Path("in"));
  const std::string old = Write("in/whole.xv1", pm::test::WriteEarlyModel(40));
  ASSERT_EQ(Start({"-platform", "offscreen", old}).status, 0u);
  const std::vector<std::uint8_t> current = Read(Path("out/whole.xv1"));
  ASSERT_GT(current.size(), 100u);
  const std::string cut =
      Write("in/cut.xv1",
            std::vector<std::uint8_t>(current.begin(), current.begin() + current.size() / 2));
  std::filesystem::remove_all(Path("out"));
  const std::string folder = Path("in/folder.xv1");
  std::filesystem::create_directories(folder);
  const std::string text = Write("in/notes.txt", {'n', 'o'});
  const struct {
    const char* what;
    std::string argument;
    std::string message;
  } cases[] = {
      {"a folder", folder, "Unable to open file " + folder + ".\n\nModel is not loaded."},
      {"a name that is not .xv1", text,
       text + " is not in Ardel file format.\n\nModel is not loaded."},
      {"a truncated file of the current revision", cut,
       "Error while loading file.\n\nCannot process model data in file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Run run = Start({"-platform", "offscreen", c.argument});
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(Saved(), 0u) << "nothing written";
    // A refused argument is dropped and the start window opens with the
    // rest (here none, so the user may pick files); the run still ends
    // with status 1.
    ASSERT_FALSE(run.dialogs.empty());
    EXPECT_EQ(run.dialogs.front(), "Ardel File Update Utility");
  }
  // A refused file among good ones: the good one is converted all the same.
  const Run mixed = Start({"-platform", "offscreen", text, old});
  EXPECT_EQ(mixed.status, 1u);
  EXPECT_EQ(mixed.messages.size(), 1u) << ::testing::PrintToString(mixed.messages);
  EXPECT_TRUE(std::filesystem::exists(Path("out/whole.xv1")));
}

// A name with a letter outside ASCII, as a desktop passes it (UTF-8), is
// converted like any other; a name that 1252 cannot hold is refused with a
// message naming it and the run ends with status 1.
TEST_F(FileUpgradeStartedTest, NamesAreTakenFromTheSystemsEncoding) {
  std::filesystem::create_directories(Path("in"));
  const std::string old = Write("in/vieux mod\xC3\xA8le.xv1", pm::test::WriteEarlyModel(40));
  const Run accented = StartWith({"-platform", "offscreen", QString::fromUtf8(old.c_str())});
  EXPECT_EQ(accented.status, 0u) << ::testing::PrintToString(accented.messages);
  EXPECT_EQ(accented.messages, std::vector<std::string>{});
  const std::string saved = Path("out/vieux mod\xC3\xA8le.xv1");
  ASSERT_TRUE(std::filesystem::exists(saved));
  std::string in1252 = pm::platform::FromHostPath(saved);
  sModel* m = pm::procdata::LoadModelFile(in1252.data(), kOpenByProgram);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->name, "Old model");
  gp_cm = nullptr;
  free_model(m);

  std::filesystem::remove_all(Path("out"));
  const std::string omega = Write("in/\xCE\xA9mega.xv1", pm::test::WriteEarlyModel(40));
  const Run refused = StartWith({"-platform", "offscreen", QString::fromUtf8(omega.c_str())});
  EXPECT_EQ(refused.status, 1u);
  ASSERT_FALSE(refused.dialogs.empty());
  EXPECT_EQ(refused.dialogs.front(), "Ardel File Update Utility")
      << "the start window, with no file";
  ASSERT_EQ(refused.messages.size(), 1u) << ::testing::PrintToString(refused.messages);
  // Named as the user wrote it.
  EXPECT_EQ(refused.messages[0].rfind(omega + "\n", 0), 0u) << refused.messages[0];
  EXPECT_EQ(Saved(), 0u) << "nothing written";
}

}  // namespace
