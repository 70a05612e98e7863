// The common dialogs run under a driver that fills them in as a user would;
// the checks that keep a dialog open ask through the message-box service.
#include "platform/qt/qt_commondlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/core/module.h"
#include "platform/core/services.h"
#include "platform/core/shown_text.h"
#include "platform/core/testing/test_env.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_gdi.h"

using namespace pm::platform;
using namespace pm::platform::ui;

namespace {

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override { dir = pm::test::TempDir(); }
  void TearDown() override { ResetCommonDialogs(); }
  void Touch(const std::string& name) { std::ofstream(std::filesystem::path(dir) / name) << "x"; }
  std::string At(const std::string& name) { return (std::filesystem::path(dir) / name).string(); }
  std::string dir;
  ScopedService<ScriptedMessageBox> box;
};

QFileDialog& AsFile(QDialog& d) {
  auto* f = dynamic_cast<QFileDialog*>(&d);
  EXPECT_NE(f, nullptr);
  return *f;
}

// What a user's pick of the type at `index` in the type list emits.
void PickType(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
  emit combo->textActivated(combo->itemText(index));
}

}  // namespace

TEST(FileFilter, PairsDescriptionsWithPatternsUpToTheEnd) {
  struct Case {
    const char* name;
    const char* filter;
    std::vector<std::pair<std::string, std::vector<std::string>>> want;
  };
  const Case cases[] = {
      {"two entries",
       "Models (*.xv1)|*.xv1|All Files (*.*)|*.*||",
       {{"Models (*.xv1)", {"*.xv1"}}, {"All Files (*.*)", {"*.*"}}}},
      {"patterns split at semicolons",
       "Pictures|*.bmp; *.jpg;*.tif||",
       {{"Pictures", {"*.bmp", "*.jpg", "*.tif"}}}},
      {"no end marker", "Text|*.txt", {{"Text", {"*.txt"}}}},
      {"description without pattern dropped", "Text|*.txt|Odd", {{"Text", {"*.txt"}}}},
      {"stops at the empty description", "A|*.a||B|*.b||", {{"A", {"*.a"}}}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto got = ParseFileFilter(c.filter);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].description, c.want[i].first);
      EXPECT_EQ(got[i].patterns, c.want[i].second);
    }
  }
}

TEST_F(Dialogs, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
  Touch("old.xv1");
  box->Answer(IDNO);
  SetDialogDriver([&](QDialog& d) {
    QFileDialog& f = AsFile(d);
    EXPECT_EQ(f.nameFilters().size(), 2);
    f.selectFile("old");  // exists once the extension is added: refused
    d.accept();
    EXPECT_TRUE(f.isVisible());
    f.selectFile("new");
    d.accept();
  });
  FileDialogRequest r;
  r.open = false;
  r.defaultExt = "xv1";
  r.initialDir = dir;
  r.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  r.filter = "Models (*.xv1)|*.xv1|All Files (*.*)|*.*||";
  FileDialogResult res = RunFileDialog(r);
  ASSERT_TRUE(res.ok);
  EXPECT_EQ(res.path, At("new.xv1"));
  EXPECT_EQ(res.filterIndex, 1);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, At("old.xv1") + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(box->Calls()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
}

// A name that 1252 cannot hold, typed or picked, is refused naming it as
// written and the dialog stays open: it would name another file.
TEST_F(Dialogs, ANameTheCodePageCannotHoldIsRefusedAndTheDialogStaysOpen) {
  const std::string omega = "\xCE\xA9mega";
  Touch(omega + ".xv1");
  Touch("?mega.xv1");  // the file that name would become
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "save");
    ScopedService<ScriptedMessageBox> boxes;
    boxes->Answer(IDOK);
    if (!open) boxes->Answer(IDYES);  // the name kept replaces old.xv1
    Touch("old.xv1");
    bool stayed = false;
    SetDialogDriver([&](QDialog& d) {
      QFileDialog& f = AsFile(d);
      f.selectFile(QString::fromStdString(open ? omega + ".xv1" : omega));
      d.accept();
      stayed = f.isVisible();
      f.selectFile("old.xv1");
      d.accept();
    });
    FileDialogRequest r;
    r.open = open;
    r.defaultExt = "xv1";
    r.initialDir = dir;
    r.flags = (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT) | OFN_HIDEREADONLY;
    r.filter = "Models (*.xv1)|*.xv1||";
    FileDialogResult res = RunFileDialog(r);
    EXPECT_TRUE(stayed);
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.path, At("old.xv1"));
    ASSERT_GE(boxes->Calls().size(), 1u);
    EXPECT_EQ(ShownText(boxes->Calls()[0]).rfind(At(omega + ".xv1") + "\nThe name holds", 0), 0u)
        << ShownText(boxes->Calls()[0]);
    EXPECT_EQ(boxes->Calls().size(), open ? 1u : 2u);
  }
}

TEST_F(Dialogs, OpenRefusesAMissingFileAndTheCallersCheckKeepsItOpen) {
  Touch("a.txt");
  Touch("b.txt");
  box->Answer(IDOK);
  std::vector<std::string> checked;
  SetDialogDriver([&](QDialog& d) {
    QFileDialog& f = AsFile(d);
    f.selectFile("missing.txt");
    d.accept();  // File not found
    f.selectFile("a.txt");
    d.accept();  // refused by the caller's check
    f.selectFile("b.txt");
    d.accept();
  });
  FileDialogRequest r;
  r.open = true;
  r.initialDir = dir;
  r.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  r.filter = "Text (*.txt)|*.txt||";
  r.fileNameOk = [&](const std::string& path) {
    checked.push_back(path);
    return path != At("a.txt");
  };
  FileDialogResult res = RunFileDialog(r);
  ASSERT_TRUE(res.ok);
  EXPECT_EQ(res.path, At("b.txt"));
  EXPECT_EQ(checked, (std::vector<std::string>{At("a.txt"), At("b.txt")}));
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text,
            At("missing.txt") + "\nFile not found.\nCheck the file name and try again.");
}

// Typed into the name field and Enter, as a user types: a folder's path
// (whole, or in the folder shown) opens that folder and a pattern lists the
// files it matches; neither is taken for a chosen file nor says anything,
// in an open of one file or of several and in a save. Then a name chooses.
TEST_F(Dialogs, ATypedFolderOpensItAndATypedPatternListsItsFiles) {
  std::filesystem::create_directories(std::filesystem::path(dir) / "sub" / "deeper");
  std::ofstream(std::filesystem::path(dir) / "sub" / "deeper" / "wanted.dat") << "x";
  const std::string deeper = (std::filesystem::path(dir) / "sub" / "deeper").string();
  struct Case {
    const char* what;
    bool open;
    DWORD flags;
    const char* folder;  // typed first
  };
  for (const Case& c : {Case{"open one", true, OFN_FILEMUSTEXIST, nullptr},
                        Case{"open several", true, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT, "sub"},
                        Case{"save", false, OFN_OVERWRITEPROMPT, nullptr}}) {
    SCOPED_TRACE(c.what);
    QStringList listed;
    QString shownAfterFolder;
    SetDialogDriver([&](QDialog& d) {
      QFileDialog& f = AsFile(d);
      auto* name = f.findChild<QLineEdit*>("fileNameEdit");
      auto* list = f.findChild<QFileSystemModel*>();
      ASSERT_NE(name, nullptr);
      ASSERT_NE(list, nullptr);
      auto type = [&](const QString& text) {
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, text);
        QTest::keyClick(name, Qt::Key_Return);
        QApplication::processEvents();
      };
      type(c.folder != nullptr ? QString(c.folder) : QString::fromStdString(deeper));
      if (c.folder != nullptr) type("deeper");
      shownAfterFolder = f.directory().absolutePath();
      type("*.dat");
      listed = list->nameFilters();
      EXPECT_TRUE(f.isVisible());
      type("wanted.dat");
    });
    FileDialogRequest r;
    r.open = c.open;
    r.initialDir = dir;
    r.flags = c.flags | OFN_HIDEREADONLY;
    r.filter = "Models (*.xv1)|*.xv1||";
    if (!c.open) box->Answer(IDYES);  // a save over the file is answered Yes
    const std::size_t before = box->Calls().size();
    FileDialogResult res = RunFileDialog(r);
    EXPECT_EQ(shownAfterFolder.toStdString(), deeper);
    EXPECT_EQ(listed, QStringList{"*.dat"});
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.path, deeper + "/wanted.dat");
    std::vector<std::string> said;
    for (std::size_t i = before; i < box->Calls().size(); ++i) said.push_back(box->Calls()[i].text);
    if (c.open)
      EXPECT_EQ(said, std::vector<std::string>{});
    else
      EXPECT_EQ(said, std::vector<std::string>{
                          deeper + "/wanted.dat already exists.\nDo you want to replace it?"});
  }
}

// Quotes typed in the name field: a one-file dialog (Save As, Open) takes
// the field whole, quotes and all, as a file may be named; only a dialog of
// several files reads "a" "b" as a choice of several.
// A whole path typed into the name field names that file, also when the
// dialog is not the active window at the moment the list learns the typed
// folder (another window took the focus, or a slow machine loads the folder
// late): the field is not cut to the bare name, which would name the file of
// that name in the folder shown. In an open and in a save.
TEST_F(Dialogs, ATypedPathNamesItsFileWhenTheFolderLoadsWhileTheDialogIsInactive) {
  const std::filesystem::path other = std::filesystem::path(dir) / "other folder";
  std::filesystem::create_directories(other);
  std::ofstream(other / "result.brs") << "wanted";
  Touch("result.brs");  // the file of that name in the folder shown
  const std::string typed = (other / "result.brs").string();
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "save");
    QString left;
    SetDialogDriver([&](QDialog& d) {
      QFileDialog& f = AsFile(d);
      auto* name = f.findChild<QLineEdit*>("fileNameEdit");
      auto* list = f.findChild<QFileSystemModel*>();
      ASSERT_NE(name, nullptr);
      ASSERT_NE(list, nullptr);
      name->setFocus();
      name->clear();
      QTest::keyClicks(name, QString::fromStdString(typed));
      // Another window comes forward before the typed folder is listed.
      QWidget elsewhere;
      elsewhere.show();
      elsewhere.activateWindow();
      QApplication::setActiveWindow(&elsewhere);
      for (int i = 0; i < 200 && !list->index(QString::fromStdString(typed)).isValid(); ++i) {
        QTest::qWait(10);
      }
      QTest::qWait(50);
      left = name->text();
      elsewhere.hide();
      f.activateWindow();
      QApplication::setActiveWindow(&f);
      name->setFocus();
      QTest::keyClick(name, Qt::Key_Return);
      QApplication::processEvents();
      if (f.isVisible()) d.reject();
    });
    FileDialogRequest r;
    r.open = open;
    r.initialDir = dir;
    r.flags = (open ? OFN_FILEMUSTEXIST : 0) | OFN_HIDEREADONLY;
    r.filter = "Result sets (*.brs)|*.brs||";
    const FileDialogResult res = RunFileDialog(r);
    EXPECT_EQ(left.toStdString(), typed);
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.path, typed);
  }
  EXPECT_TRUE(box->Calls().empty()) << box->Calls().front().text;
}

TEST_F(Dialogs, QuotesInTheNameFieldArePartOfTheNameUnlessSeveralFilesAreChosen) {
  Touch("it's \"quoted\" name.xv1");
  Touch("a.xv1");
  Touch("b.xv1");
  struct Case {
    const char* what;
    bool open;
    DWORD flags;
    const char* typed;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"save", false, OFN_OVERWRITEPROMPT, "plan \"q\" v2.xml", {At("plan \"q\" v2.xml")}},
      {"open",
       true,
       OFN_FILEMUSTEXIST,
       "it's \"quoted\" name.xv1",
       {At("it's \"quoted\" name.xv1")}},
      {"open several",
       true,
       OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT,
       "\"a.xv1\" \"b.xv1\"",
       {At("a.xv1"), At("b.xv1")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetDialogDriver([&](QDialog& d) {
      QFileDialog& f = AsFile(d);
      auto* name = f.findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      // The field's text as typing or a choice in the list leaves it (the
      // completer of typed keys would add to a leading quote).
      name->setFocus();
      name->setText(QString::fromUtf8(c.typed));
      QTest::keyClick(name, Qt::Key_Return);
      QApplication::processEvents();
      if (f.isVisible()) d.reject();
    });
    FileDialogRequest r;
    r.open = c.open;
    r.initialDir = dir;
    r.flags = c.flags | OFN_HIDEREADONLY;
    r.defaultExt = "xv1";
    r.filter = "Models (*.xv1)|*.xv1|All Files (*.*)|*.*||";
    const FileDialogResult res = RunFileDialog(r);
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.paths, c.want);
  }
  EXPECT_TRUE(box->Calls().empty()) << box->Calls().front().text;
}

// The file list tells a file's kind by its name, never by reading it: a
// file is read by another part of the program (a database it holds open
// loses the process's locks on it when any descriptor of it is closed).
TEST_F(Dialogs, TheFileListTellsKindsByNameWithoutReadingFiles) {
  std::ofstream(std::filesystem::path(dir) / "report") << "%PDF-1.4\n";
  std::ofstream(std::filesystem::path(dir) / "model.xml") << "<?xml version=\"1.0\"?><a/>";
  std::map<std::string, std::string> kinds;
  SetDialogDriver([&](QDialog& d) {
    QFileDialog& f = AsFile(d);
    // The provider the dialog's list asks (from a thread of its own).
    QAbstractFileIconProvider* provider = f.iconProvider();
    ASSERT_NE(provider, nullptr);
    for (const char* file : {"report", "model.xml"})
      kinds[file] = provider->type(QFileInfo(QString::fromStdString(At(file)))).toStdString();
    d.reject();
  });
  FileDialogRequest r;
  r.open = true;
  r.initialDir = dir;
  r.filter = "All Files (*.*)|*.*||";
  RunFileDialog(r);
  EXPECT_EQ(kinds["report"], "File") << "a kind read from the file's bytes";
  EXPECT_NE(kinds["model.xml"], "File");
  EXPECT_NE(kinds["model.xml"], "");
}

TEST_F(Dialogs, ChoosingAnotherTypeLetsTheCallerChangeTheName) {
  std::vector<int> seen;
  SetDialogDriver([&](QDialog& d) {
    QFileDialog& f = AsFile(d);
    f.selectFile("report.txt");
    auto* combo = f.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(combo, nullptr);
    PickType(combo, 1);
    d.accept();
  });
  FileDialogRequest r;
  r.open = false;
  r.initialDir = dir;
  r.filter = "Text (*.txt)|*.txt|Comma separated (*.csv)|*.csv||";
  r.typeChange = [&](int index, std::string& name) {
    seen.push_back(index);
    if (index == 2) name = "report.csv";
  };
  FileDialogResult res = RunFileDialog(r);
  ASSERT_TRUE(res.ok);
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_EQ(res.filterIndex, 2);
  EXPECT_EQ(res.path, At("report.csv"));
}

// A whole path typed without an extension, then another type chosen: the
// caller's change of the name keeps the folder typed (the field was cut to
// the name in the folder shown, and the save replaced the file there). And
// a name typed without its extension takes the chosen type's extension
// ("Bare.idl", not a model "Bare.XV1"), and the default one as the type
// spells it ("Ty.xv1", not a second file "Ty.XV1" beside it).
TEST_F(Dialogs, ATypedPathKeepsItsFolderWhenTheTypeChangesAndTakesTheTypesExtension) {
  const std::filesystem::path other = std::filesystem::path(dir) / "other";
  std::filesystem::create_directories(other);
  Touch("Doc.idl");  // the file of that name in the folder shown
  struct Case {
    const char* what;
    bool chooseSecond;
    std::string typed;
    std::string want;
  };
  const Case cases[] = {
      {"type chosen", true, (other / "Doc").string(), (other / "Doc.idl").string()},
      {"type chosen, the caller adds nothing", true, (other / "Bare").string(),
       (other / "Bare.idl").string()},
      {"default extension", false, (other / "Ty").string(), (other / "Ty.xv1").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetDialogDriver([&](QDialog& d) {
      QFileDialog& f = AsFile(d);
      auto* name = f.findChild<QLineEdit*>("fileNameEdit");
      auto* combo = f.findChild<QComboBox*>("fileTypeCombo");
      ASSERT_NE(name, nullptr);
      ASSERT_NE(combo, nullptr);
      name->setFocus();
      name->clear();
      QTest::keyClicks(name, QString::fromStdString(c.typed));
      if (c.chooseSecond) {
        combo->setFocus();
        PickType(combo, 1);
        name->setFocus();
      }
      QTest::keyClick(name, Qt::Key_Return);
      QApplication::processEvents();
      if (f.isVisible()) d.reject();
    });
    FileDialogRequest r;
    r.open = false;
    r.initialDir = dir;
    r.defaultExt = "XV1";
    r.filter = "Models (*.xv1)|*.xv1|IDL files (*.idl)|*.idl||";
    r.typeChange = [](int index, std::string& name) {
      if (index == 2 && name == "Doc") name += ".idl";
    };
    const FileDialogResult res = RunFileDialog(r);
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.path, c.want);
  }
  EXPECT_TRUE(box->Calls().empty()) << box->Calls().front().text;
}

// A typed path whose name, once the type changes, names a file that is in
// the typed folder: the toolkit selected that file and, the focus being in
// the type list, wrote its bare name into the field, so that the save went
// to the folder shown. The typed folder stays.
TEST_F(Dialogs, ATypedPathStaysWhenTheTypesNameNamesAFileThere) {
  const std::filesystem::path other = std::filesystem::path(dir) / "other";
  std::filesystem::create_directories(other);
  std::ofstream(other / "Have.xv1") << "x";
  const std::string typed = (other / "Have.idl").string();
  QString left;
  SetDialogDriver([&](QDialog& d) {
    QFileDialog& f = AsFile(d);
    auto* name = f.findChild<QLineEdit*>("fileNameEdit");
    auto* combo = f.findChild<QComboBox*>("fileTypeCombo");
    auto* list = f.findChild<QFileSystemModel*>();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(list, nullptr);
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, QString::fromStdString(typed));
    combo->setFocus();
    PickType(combo, 0);
    const QString have = QString::fromStdString((other / "Have.xv1").string());
    for (int i = 0; i < 200 && !list->index(have).isValid(); ++i) QTest::qWait(10);
    QTest::qWait(50);
    left = name->text();
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QApplication::processEvents();
    if (f.isVisible()) d.reject();
  });
  FileDialogRequest r;
  r.open = false;
  r.initialDir = dir;
  r.defaultExt = "XV1";
  r.filter = "Models (*.xv1)|*.xv1|IDL files (*.idl)|*.idl||";
  r.filterIndex = 2;
  r.typeChange = [](int index, std::string& name) {
    if (index == 1 && name.size() > 4 && name.compare(name.size() - 4, 4, ".idl") == 0)
      name.replace(name.size() - 4, 4, ".xv1");
  };
  const FileDialogResult res = RunFileDialog(r);
  EXPECT_EQ(left.toStdString(), (other / "Have.xv1").string());
  ASSERT_TRUE(res.ok);
  EXPECT_EQ(res.path, (other / "Have.xv1").string());
  EXPECT_TRUE(box->Calls().empty()) << box->Calls().front().text;
}

// A path typed, then a file chosen in the list, then another type: the
// choice stands and takes the type's extension (the typed path came back).
TEST_F(Dialogs, AFileChosenInTheListAfterATypedPathStandsWhenTheTypeChanges) {
  const std::filesystem::path other = std::filesystem::path(dir) / "other";
  std::filesystem::create_directories(other);
  Touch("Doc.xv1");  // shown, and chosen in the list
  QString afterClick, afterType;
  SetDialogDriver([&](QDialog& d) {
    QFileDialog& f = AsFile(d);
    auto* name = f.findChild<QLineEdit*>("fileNameEdit");
    auto* combo = f.findChild<QComboBox*>("fileTypeCombo");
    auto* list = f.findChild<QFileSystemModel*>();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(list, nullptr);
    name->setFocus();
    name->clear();
    QTest::keyClicks(name, QString::fromStdString((other / "Case.xv1").string()));
    // The click in the list: the focus goes there and the file is selected.
    const QString chosen = QString::fromStdString(At("Doc.xv1"));
    for (int i = 0; i < 200 && !list->index(chosen).isValid(); ++i) QTest::qWait(10);
    QAbstractItemView* view = nullptr;
    for (QAbstractItemView* v : f.findChildren<QAbstractItemView*>())
      if (v->isVisible() && v->objectName() == QStringLiteral("listView")) view = v;
    if (view == nullptr)
      for (QAbstractItemView* v : f.findChildren<QAbstractItemView*>())
        if (v->isVisible() && v->selectionModel() != nullptr && v->model() != combo->model())
          view = v;
    ASSERT_NE(view, nullptr);
    view->setFocus();
    f.selectFile(chosen);
    QApplication::processEvents();
    afterClick = name->text();
    combo->setFocus();
    PickType(combo, 1);
    QApplication::processEvents();
    afterType = name->text();
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QApplication::processEvents();
    if (f.isVisible()) d.reject();
  });
  FileDialogRequest r;
  r.open = false;
  r.initialDir = dir;
  r.defaultExt = "XV1";
  r.filter = "Models (*.xv1)|*.xv1|IDL files (*.idl)|*.idl||";
  const FileDialogResult res = RunFileDialog(r);
  EXPECT_EQ(afterClick.toStdString(), "Doc.xv1");
  EXPECT_EQ(afterType.toStdString(), "Doc.idl");
  ASSERT_TRUE(res.ok);
  EXPECT_EQ(res.path, At("Doc.idl"));
}

TEST_F(Dialogs, HelpButtonOnlyWithShowHelpAndItCallsTheCaller) {
  for (bool withHelp : {false, true}) {
    SCOPED_TRACE(withHelp ? "OFN_SHOWHELP" : "no help flag");
    int helped = 0;
    bool found = false;
    SetDialogDriver([&](QDialog& d) {
      auto* buttons = d.findChild<QDialogButtonBox*>();
      ASSERT_NE(buttons, nullptr);
      if (QPushButton* help = buttons->button(QDialogButtonBox::Help)) {
        found = true;
        help->click();
      }
      d.reject();
    });
    FileDialogRequest r;
    r.flags = withHelp ? OFN_SHOWHELP : 0;
    r.help = [&] { ++helped; };
    EXPECT_FALSE(RunFileDialog(r).ok);
    EXPECT_EQ(found, withHelp);
    EXPECT_EQ(helped, withHelp ? 1 : 0);
  }
}

TEST_F(Dialogs, ADialogTheDriverLeavesOpenIsCancelledAndReported) {
  std::vector<std::string> failures;
  ScriptFailureReporter old =
      SetScriptFailureReporter([&](const std::string& m) { failures.push_back(m); });
  SetDialogDriver([](QDialog&) {});
  FileDialogRequest r;
  r.title = "Export";
  FileDialogResult res = RunFileDialog(r);
  SetScriptFailureReporter(old);
  EXPECT_FALSE(res.ok);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("\"Export\""), std::string::npos);
}

TEST_F(Dialogs, FolderChoiceAnswersTheFolderOrNothing) {
  std::filesystem::create_directory(std::filesystem::path(dir) / "sub");
  SetDialogDriver([&](QDialog& d) {
    QFileDialog& f = AsFile(d);
    f.setDirectory(QString::fromStdString(At("sub")));
    f.selectFile(QString::fromStdString(At("sub")));
    d.accept();
  });
  EXPECT_EQ(ChooseFolder(nullptr, "Choose", dir), At("sub"));
  SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_EQ(ChooseFolder(nullptr, "Choose", dir), "");
}

TEST_F(Dialogs, ColourDialogTakesAndGivesBackTheSixteenCustomColours) {
  ColorRequest r;
  r.color = RGB(10, 20, 30);
  r.flags = CC_RGBINIT;
  for (int i = 0; i < 16; ++i) r.custom[i] = RGB(i, 2 * i, 3 * i);
  SetDialogDriver([](QDialog& d) {
    auto& c = dynamic_cast<QColorDialog&>(d);
    EXPECT_EQ(c.currentColor(), QColor(10, 20, 30));
    EXPECT_EQ(QColorDialog::customColor(5), QColor(5, 10, 15));
    QColorDialog::setCustomColor(15, QColor(1, 2, 3));  // the user edits a custom colour
    c.setCurrentColor(QColor(200, 100, 50));
    c.accept();
  });
  ASSERT_TRUE(ChooseColorDialog(r));
  EXPECT_EQ(r.color, RGB(200, 100, 50));
  EXPECT_EQ(r.custom[5], RGB(5, 10, 15));
  EXPECT_EQ(r.custom[15], RGB(1, 2, 3));
  // Cancelled: the colour stays.
  SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_FALSE(ChooseColorDialog(r));
  EXPECT_EQ(r.color, RGB(200, 100, 50));
}

TEST_F(Dialogs, FontDialogKeepsTheWindowsFaceNameOfAStandIn) {
  FontRequest r;
  r.flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  r.font.lfHeight = -16;
  r.font.lfWeight = 400;
  std::strcpy(r.font.lfFaceName, "Arial");
  QFont chosen;
  SetDialogDriver([&](QDialog& d) {
    auto& f = dynamic_cast<QFontDialog&>(d);
    QFont font = f.currentFont();
    EXPECT_EQ(font.family(), MapFaceName("Arial"));
    font.setPointSize(15);
    f.setCurrentFont(font);
    chosen = f.currentFont();
    d.accept();
  });
  ASSERT_TRUE(ChooseFontDialog(r));
  EXPECT_STREQ(r.font.lfFaceName, "Arial");
  EXPECT_EQ(r.font.lfHeight, -20);  // 15 points at 96 dots per inch
  EXPECT_EQ(r.pointSize, 150);
  EXPECT_EQ(r.font.lfWeight, chosen.weight());
  EXPECT_EQ(r.font.lfItalic != 0, chosen.italic());
}

TEST_F(Dialogs, PrintAndPageSetupCarryTheSettingsAndGiveAPrinterContext) {
  PrinterSettings s;
  s.landscape = true;
  s.marginLeftMm = 20;
  SetDialogDriver([](QDialog& d) { d.accept(); });
  ASSERT_TRUE(PageSetupDialog(nullptr, s));
  EXPECT_TRUE(s.landscape);
  EXPECT_EQ(s.marginLeftMm, 20);
  EXPECT_EQ(s.paperWidthMm, 210);
  std::unique_ptr<QPrinter> printer;
  HDC dc = nullptr;
  // Printing to a file keeps the test off real printers.
  SetDialogDriver([&](QDialog& d) {
    auto& p = dynamic_cast<QPrintDialog&>(d);
    p.printer()->setOutputFileName(QString::fromStdString(At("out.pdf")));
    p.accept();
  });
  ASSERT_TRUE(PrintDialog(nullptr, s, &printer, &dc, 1, 3));
  ASSERT_NE(printer, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_TRUE(s.landscape);
  EXPECT_GT(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));  // landscape page
  DeleteDC(dc);
  SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_FALSE(PrintDialog(nullptr, s));
}

namespace {

// A file dialog with two options of its own in child template 340: the
// second starts checked and disabled, the first is counted when clicked,
// and the name check refuses the first name it sees.
class OptionsFileDialog : public CFileDialog {
 public:
  explicit OptionsFileDialog(DWORD flags, UINT templateId = 340)
      : CFileDialog(TRUE, "txt", nullptr, flags, "Text (*.txt)|*.txt|Data (*.dat)|*.dat||") {
    SetTemplate(templateId, FindModule("qtdialog_test"));
  }
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CFileDialog::GetMessageMap(),
                                {OnControlEntry(3401, BN_CLICKED, &OptionsFileDialog::OnKeep),
                                 OnCommandEntry(ID_HELP, &OptionsFileDialog::OnHelpButton)}};
    return &map;
  }
  BOOL OnInitDialog() override {
    CFileDialog::OnInitDialog();
    ++inits;
    if (CWnd* overwrite = GetDlgItem(3402)) {
      CheckDlgButton(3402, BST_CHECKED);
      overwrite->EnableWindow(FALSE);
    }
    return TRUE;
  }
  BOOL OnFileNameOK() override {
    names.push_back(GetPathName());
    keep = IsDlgButtonChecked(3401);
    return names.size() == 1 ? TRUE : FALSE;
  }
  void OnKeep() { ++clicks; }
  void OnHelpButton() { ++helps; }

  int inits = 0, clicks = 0, helps = 0;
  UINT keep = 0;
  std::vector<std::string> names;
};

QAbstractButton* Button(CWnd& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  return control ? qobject_cast<QAbstractButton*>(control->GetWidget()) : nullptr;
}

}  // namespace

TEST_F(Dialogs, ChildTemplateShowsItsControlsInsideTheFileDialogAndTheyReachItsMessageMap) {
  Touch("a.txt");
  OptionsFileDialog dlg(OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLETEMPLATE |
                        OFN_SHOWHELP);
  int refusedStillOpen = -1;
  SetDialogDriver([&](QDialog& d) {
    EXPECT_EQ(dlg.inits, 1) << "initialised before it shows";
    QAbstractButton* keep = Button(dlg, 3401);
    QAbstractButton* overwrite = Button(dlg, 3402);
    ASSERT_NE(keep, nullptr);
    ASSERT_NE(overwrite, nullptr);
    EXPECT_TRUE(d.isAncestorOf(keep)) << "the child lives in the file dialog";
    EXPECT_TRUE(overwrite->isChecked());
    EXPECT_FALSE(overwrite->isEnabled());
    keep->click();
    d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    const QImage shot = d.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(At("child_template.png"))));
    if (const char* dirKeep = std::getenv("PM_KEEP_SHOTS"))
      shot.save(QString::fromStdString(std::string(dirKeep) + "/file_child_template.png"));
    AsFile(d).selectFile(QString::fromStdString(At("a")));
    d.accept();
    refusedStillOpen = d.isVisible() ? 1 : 0;
    d.accept();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(refusedStillOpen, 1) << "the name check keeps the dialog open";
  EXPECT_EQ(dlg.clicks, 1);
  EXPECT_EQ(dlg.helps, 1);
  EXPECT_EQ(dlg.keep, BST_CHECKED) << "the check reads the child's controls";
  EXPECT_EQ(dlg.names, (std::vector<std::string>{At("a.txt"), At("a.txt")}));
  EXPECT_EQ(dlg.GetPathName(), At("a.txt"));
  EXPECT_EQ(dlg.GetFileName(), "a.txt");
  EXPECT_EQ(dlg.GetFileExt(), "txt");
  EXPECT_EQ(dlg.GetDlgItem(3401), nullptr) << "the child went with the dialog";
}

TEST_F(Dialogs, WithoutTheTemplateFlagOrATemplateNoChildIsBuiltButTheNameCheckRuns) {
  Touch("b.txt");
  struct Case {
    DWORD flags;
    UINT templateId;
  };
  for (const Case& c : {Case{OFN_EXPLORER, 340}, Case{OFN_EXPLORER | OFN_ENABLETEMPLATE, 0}}) {
    SCOPED_TRACE(c.flags);
    OptionsFileDialog dlg(c.flags | OFN_FILEMUSTEXIST, c.templateId);
    SetDialogDriver([&](QDialog& d) {
      EXPECT_EQ(d.findChild<QWidget*>(QStringLiteral("childTemplate")), nullptr);
      AsFile(d).selectFile(QString::fromStdString(At("b.txt")));
      d.accept();
      d.accept();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.inits, 0);
    EXPECT_EQ(dlg.names.size(), 2u);
    SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetPathName(), "");
  }
}

TEST_F(Dialogs, OldStyleTemplateIsTheWholeDialogWithFilesFoldersAndTypes) {
  std::filesystem::create_directories(At("old/sub"));
  Touch("old/a.txt");
  Touch("old/b.dat");
  Touch("old/sub/c.txt");
  box->Answer(IDOK);
  OptionsFileDialog dlg(OFN_ENABLETEMPLATE | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, 341);
  dlg.m_ofn.initialDir = At("old");
  auto lines = [](CWnd* list) {
    std::vector<std::string> out;
    auto* box = dynamic_cast<CListBox*>(list);
    for (int i = 0; box && i < box->GetCount(); ++i) {
      std::string text;
      box->GetText(i, text);
      out.push_back(text);
    }
    return out;
  };
  using Lines = std::vector<std::string>;
  SetDialogDriver([&](QDialog& d) {
    auto* w = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&d));
    ASSERT_EQ(w, &dlg);
    EXPECT_EQ(dlg.inits, 1);
    EXPECT_EQ(lines(w->GetDlgItem(1120)), Lines{"a.txt"}) << "the first type's files";
    EXPECT_EQ(lines(w->GetDlgItem(1121)), (Lines{"..", "sub"}));
    EXPECT_EQ(w->GetDlgItemText(1152), "*.txt");
    EXPECT_EQ(w->GetDlgItemText(1088), At("old"));
    EXPECT_TRUE(w->GetDlgItem(1040)->GetWidget()->isHidden()) << "OFN_HIDEREADONLY";
    dynamic_cast<CComboBox*>(w->GetDlgItem(1136))->Choose(1);
    EXPECT_EQ(lines(w->GetDlgItem(1120)), Lines{"b.dat"});
    w->SetDlgItemText(1152, "*.*");
    Button(*w, IDOK)->click();  // wildcards list what they match
    EXPECT_EQ(lines(w->GetDlgItem(1120)), (Lines{"a.txt", "b.dat"}));
    auto* folders = dynamic_cast<CListBox*>(w->GetDlgItem(1121));
    folders->SetCurSel(1);
    w->SendMessage(WM_COMMAND, MAKEWPARAM(1121, LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(folders->GetSafeHwnd()));
    EXPECT_EQ(w->GetDlgItemText(1088), At("old/sub"));
    w->SetDlgItemText(1152, "missing");
    Button(*w, IDOK)->click();  // File not found
    ASSERT_TRUE(d.isVisible());
    dynamic_cast<CListBox*>(w->GetDlgItem(1120))->Choose(0);
    EXPECT_EQ(w->GetDlgItemText(1152), "c.txt");
    Button(*w, 3401)->click();
    Button(*w, IDOK)->click();  // refused by the name check
    ASSERT_TRUE(d.isVisible());
    Button(*w, IDOK)->click();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPathName(), At("old/sub/c.txt"));
  EXPECT_EQ(dlg.keep, BST_CHECKED);
  EXPECT_EQ(dlg.names, (std::vector<std::string>{At("old/sub/c.txt"), At("old/sub/c.txt")}));
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text,
            At("old/sub/missing.txt") + "\nFile not found.\nCheck the file name and try again.");
  SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
