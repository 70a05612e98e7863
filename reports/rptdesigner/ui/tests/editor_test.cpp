// The designer's entry points, the template browser, the template editor
// with its Properties sheet, the Report Layout list and the property tree
// page, driven offscreen: real clicks and keys on the widgets, scripted
// common dialogs and message boxes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_menu.h"
#include "reports/rptdesigner/core/designer_folders.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/doc_property_tree.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/core/tests/run_fixture.h"
#include "reports/rptdesigner/ui/editor/browser.h"
#include "reports/rptdesigner/ui/editor/entry_points.h"
#include "reports/rptdesigner/ui/editor/main_dlg.h"
#include "reports/rptdesigner/ui/install.h"

namespace {

using pm::platform::ui::SetDialogDriver;
using pm::rptdesigner::testing::FakeModel;
using pm::rptdesigner::testing::Leaf;
using pm::rptdesigner::testing::Table;
using namespace pm::rptdesigner::ui;

// A factory that exists but has no interface to give, as opposed to a null factory pointer.
CJXRModelObjectInterface* NoInterface() { return nullptr; }

// Gives each test a model with two categories, an emptied template and its own folders. Tests act
// on real editor windows through the dialog driver, and on the template through t_ and the layout
// manager. Element 0 of the template is the document, so the first section added is element 1.
class EditorTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    t_->Clear();
    t_->SetNameAndExtension("T", "jxr");
    // The numbers link the tables: category 1 is the key of its list in objects, and an object's
    // id is the key of its tree in propertyTrees. So "Processes" leads to "Orders" (100), whose
    // leaf "Number" is 101. BuildOrders and the tests use these ids directly.
    model_.categories = {{"Processes", 1}, {"Resources", 2}};
    model_.objects[1] = {{"Orders", 100}, {"Diagrams", JXR_PICTURE_ID}};
    model_.objects[2] = {{"Clients", 200}};
    model_.propertyTrees[100] = Table("Orders", 100, false,
                                      {Leaf("Number", 101), Leaf("Date", 102), Leaf("Amount", 103),
                                       Table("Lines", 110, false, {Leaf("Quantity", 111)})});
    model_.propertyTrees[200] = Table("Clients", 200, false, {Leaf("Name", 201)});
    model_.propertyTrees[JXR_PICTURE_ID] =
        Table("Diagrams", JXR_PICTURE_ID, false, {Leaf("Main", 1001)});
    model_.pictureNodes = true;
    // The folder ends in a slash here and in the SetReportsFolder calls, while window texts such
    // as "Directory: " are compared without it.
    model_.folderHistory = folder_.string() + "/";
    appData_ = folder_ / "appdata";
    data_ = folder_ / "data";
    std::filesystem::create_directories(appData_);
    std::filesystem::create_directories(data_);
    // Two separate folders stand for the user's own data and the installed data, so a test can
    // tell which of them a preferences file came from.
    pm::rptdesigner::SetInstalledDataFolder(data_.string());
    // As in the loaded library, whose menus are found through the chain.
    pm::platform::JoinResourceChain(pm::rptdesigner::DesignerModule());
  }
  // The resource chain and both drivers belong to the process, not to the fixture. The drivers
  // also hold references to a test's locals, so they are taken out before the next test can show a
  // dialog or menu.
  void TearDown() override {
    pm::platform::LeaveResourceChain(pm::rptdesigner::DesignerModule());
    SetDialogDriver(nullptr);
    pm::platform::ui::SetPopupMenuDriver(nullptr);
    RunTest::TearDown();
  }

  // Runs the editor modally; `steps` act on it once it is up and end it.
  INT_PTR RunEditor(BOOL openFile, std::function<void(CJXRMainDlg&)> steps) {
    CJXRMainDlg editor(nullptr, openFile);
    // The driver gets each dialog that comes up while DoModal runs, nested ones included, so it
    // first has to find out which one it was given.
    SetDialogDriver([&](QDialog& d) {
      if (auto* f = qobject_cast<QFileDialog*>(&d)) {
        // A file step stays in force until it is replaced, so a test sets it before the action
        // that opens the file dialog. Without one the dialog is cancelled.
        if (fileStep_) {
          fileStep_(*f);
        } else {
          d.reject();
        }
        return;
      }
      if (CWnd::FromWidget(&d) == &editor) {
        // Steps run inside the editor's modal loop and must end it, usually with OnExit. Most
        // tests call SetSaved(1) just before that, because an unsaved template would bring up the
        // save question.
        steps(editor);
        return;
      }
      // An unexpected dialog is turned down at once; left open, it would keep its modal loop
      // running and hang the test.
      d.reject();
    });
    return editor.DoModal();
  }
  // The file dialog answers `name` in the folder, with the 1-based type.
  void AnswerFile(const std::string& name, int type = 1) {
    // The name and type are captured by value because the step runs long after this call has
    // returned.
    fileStep_ = [this, name, type](QFileDialog& f) {
      filters_ = f.nameFilters();
      titles_.push_back(f.windowTitle().toStdString());
      const QStringList filters = f.nameFilters();
      // The type counts from 1 as in the common dialogs, so 2 selects filters[1]. A number outside
      // the list leaves the dialog's own filter selected.
      if (type >= 1 && type <= filters.size()) f.selectNameFilter(filters[type - 1]);
      f.setDirectory(QString::fromStdString(folder_.string()));
      f.selectFile(QString::fromStdString((folder_ / name).string()));
      // QFileDialog::accept is protected, so it is called through the public QDialog one. The call
      // is virtual and still runs the file dialog's own checks.
      static_cast<QDialog&>(f).accept();
    };
  }
  // A section of "Orders" with Number and Date chosen, as the tree page does.
  void BuildOrders() {
    CJXRLayoutManager& lm = CJXRLayoutManager::Instance();
    // Inside the editor the document element is already there. It is added only to an empty
    // template, so that "Orders" becomes element 1 either way.
    if (t_->GetElementCount() == 0) lm.AddElement(*GetDocumentId(), "");
    lm.AddElement(FakeId(100), "Orders");
    for (std::int32_t leaf : {101, 102}) {
      // A column is named by its path from the section's object down to the leaf: ids 100, 101 go
      // with the texts "Orders", "Number".
      std::vector<FakeId> ids{FakeId(100), FakeId(leaf)};
      Add(t_->GetElement(1), ids, {"Orders", leaf == 101 ? "Number" : "Date"});
    }
    // Add changes the template alone. The layout list shows the new columns only after the element
    // is displayed again.
    lm.RedisplayElement(1);
  }
  static std::vector<std::string> Lines(CJXRSelectionList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetEntry(i)->text);
    return out;
  }
  // Leaves a file with one section and one column in the test's folder and the template in memory
  // empty, so what a test sees later must have been read from the file. It has to return void,
  // because ASSERT_TRUE leaves the function with a plain return.
  void WriteTemplate(const std::string& name, int type) {
    t_->Clear();
    t_->SetNameAndExtension(name, "jxr");
    CJXRLayoutManager& lm = CJXRLayoutManager::Instance();
    t_->AddDocumentElement();
    t_->SetOutputType(type);
    lm.AddElement(FakeId(100), "Orders");
    std::vector<FakeId> ids{FakeId(100), FakeId(101)};
    Add(t_->GetElement(1), ids, {"Orders", "Number"});
    ASSERT_TRUE(t_->Save(JXR_ENCODING_PREORDER));
    t_->Clear();
  }

  std::filesystem::path appData_;
  std::filesystem::path data_;
  std::function<void(QFileDialog&)> fileStep_;
  QStringList filters_;
  std::vector<std::string> titles_;
};

// --- Entry points
// ---------------------------------------------------------------------------------

TEST_F(EditorTest, NoFactoryOrNoInterfaceStartsNothing) {
  int dialogs = 0;
  SetDialogDriver([&](QDialog& d) {
    ++dialogs;
    d.reject();
  });
  EXPECT_EQ(StartJXR(nullptr, 0, "", appData_.string()), 0);
  EXPECT_EQ(StartJXR(&NoInterface, 0, "", appData_.string()), 0);
  EXPECT_EQ(dialogs, 0);
  // With no preferences file written either, the start must have ended before it got to the
  // preferences.
  EXPECT_FALSE(std::filesystem::exists(appData_ / "JXRPreferences.pref"));
}

// Starts a run with mode 1 and a template path, the way that shows no browser. The queries are
// asked from the record set hook, which the run itself calls, so their answers are caught in the
// middle of it; before and after the run both must give 0.
TEST_F(EditorTest, ADirectRunReadsNoPreferencesAndTheQueriesAnswerOnlyDuringIt) {
  WriteTemplate("T1", JXR_OUTPUT_HTML);
  model_.recordSets[100] = [] {
    auto* set = new FakeRecordSet({JXR_COLUMN_TEXT}, {FakeId(101)});
    set->AddRow({Text("A-1")});
    return set;
  };
  std::vector<std::pair<int, int>> asked;
  model_.onRecordSet = [&](int) { asked.emplace_back(JXROutputType(), JXRDups()); };
  EXPECT_EQ(JXROutputType(), 0);
  EXPECT_EQ(JXRDups(), 0);
  const std::string path = (folder_ / "T1.jxr").string();
  EXPECT_EQ(StartJXR(&FakeModel::GetMOInterface, 1, path, appData_.string()), 1);
  // A single pair also shows that the run asked for the record set of its one section exactly
  // once.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{JXR_OUTPUT_HTML, 1}}));
  EXPECT_EQ(JXROutputType(), 0);
  EXPECT_EQ(JXRDups(), 0);
  EXPECT_FALSE(std::filesystem::exists(appData_ / "JXRPreferences.pref"));
  // The output goes into a folder named after the template: T1.jxr gives T1/T1.htm.
  EXPECT_EQ(Opened(1), std::vector<std::string>{(folder_ / "T1" / "T1.htm").string()});
  EXPECT_EQ(model_.reportHistory, std::vector<std::string>{path});
  EXPECT_EQ(model_.folderHistory, folder_.string() + "/");
}

TEST_F(EditorTest, TheBrowserPathCopiesMissingPreferencesButNeverOverAFile) {
  auto closeBrowser = [](QDialog& d) { d.reject(); };
  GetJXRPreferences()->SetDefaults();
  GetJXRPreferences()->SetAuthorName("From the data folder");
  ASSERT_TRUE(GetJXRPreferences()->Save((data_ / "JXRPreferences.pref").string()));
  // Emptied in memory after saving, so the name expected further down can only have come from the
  // file that the start copied and loaded.
  GetJXRPreferences()->SetAuthorName("");
  SetDialogDriver(closeBrowser);
  EXPECT_EQ(StartJXR(&FakeModel::GetMOInterface, 0, "", appData_.string()), 1);
  EXPECT_EQ(pm::test::ReadFile(appData_ / "JXRPreferences.pref"),
            pm::test::ReadFile(data_ / "JXRPreferences.pref"));
  EXPECT_EQ(GetJXRPreferences()->GetAuthorName(), "From the data folder");
  // The user's own file stays as it is.
  GetJXRPreferences()->SetAuthorName("Mine");
  // The user's file now differs from the installed one, so a copy made over it would show up in
  // the byte comparison below.
  ASSERT_TRUE(GetJXRPreferences()->Save((appData_ / "JXRPreferences.pref").string()));
  const std::string mine = pm::test::ReadFile(appData_ / "JXRPreferences.pref");
  EXPECT_EQ(StartJXR(&FakeModel::GetMOInterface, 0, "", appData_.string()), 1);
  EXPECT_EQ(pm::test::ReadFile(appData_ / "JXRPreferences.pref"), mine);
  EXPECT_EQ(GetJXRPreferences()->GetAuthorName(), "Mine");
  EXPECT_TRUE(Messages().empty());
}

// Neither folder holds a preferences file here. The start still answers 1: it shows one message,
// goes on with the defaults and writes them to the user's folder.
TEST_F(EditorTest, PreferencesMissingEverywhereAreReportedOnceThenWrittenAsDefaults) {
  SetDialogDriver([](QDialog& d) { d.reject(); });
  ExpectBoxes(1);
  EXPECT_EQ(StartJXR(&FakeModel::GetMOInterface, 0, "", appData_.string()), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot open the preferences file!"});
  ASSERT_TRUE(std::filesystem::exists(appData_ / "JXRPreferences.pref"));
  // A separately made set of defaults gives the expected value, so the test doesn't depend on what
  // the default author is.
  CJXRPreferences defaults;
  defaults.SetDefaults();
  EXPECT_EQ(GetJXRPreferences()->GetAuthorName(), defaults.GetAuthorName());
}

// --- Browser
// --------------------------------------------------------------------------------------

class BrowserTest : public EditorTest {
 protected:
  // Works like RunEditor, except that it closes the browser itself when the steps return, so
  // browser steps need no closing call.
  INT_PTR RunBrowser(std::function<void(CJXRBrowser&)> steps) {
    CJXRBrowser browser;
    SetDialogDriver([&](QDialog& d) {
      if (CWnd::FromWidget(&d) == &browser) {
        steps(browser);
        d.reject();
      } else if (auto* f = qobject_cast<QFileDialog*>(&d); f != nullptr && fileStep_) {
        fileStep_(*f);
      } else {
        d.reject();
      }
    });
    return browser.DoModal();
  }
  static void ClickLine(CJXRBrowser& b, int line) {
    auto* view = qobject_cast<QListWidget*>(b.List().GetWidget());
    // Clicks the viewport, whose coordinates visualItemRect uses, so the selection changes the way
    // a user changes it and the browser's reaction to it runs too. The line must exist.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualItemRect(view->item(line)).center());
  }
};

// Uses two files: T1.jxr, a real template, and A.JXR, whose content is one letter. Both are
// listed, A.JXR first, but only the real one fills in the definition and its own output type. A
// second browser then checks how the folder line fits the dialog.
TEST_F(BrowserTest, TheBrowserListsTheFolderAndShowsTheSelectedTemplate) {
  WriteTemplate("T1", JXR_OUTPUT_RTF);
  std::ofstream(folder_ / "A.JXR") << "x";
  t_->SetReportsFolder(folder_.string() + "/");
  RunBrowser([&](CJXRBrowser& b) {
    EXPECT_EQ(b.GetDlgItemText(IDC_BROWSER_FOLDER), "Directory: " + folder_.string());
    ASSERT_EQ(b.List().GetCount(), 2);
    std::string first;
    b.List().GetText(0, first);
    EXPECT_EQ(first, "A.JXR");
    // No line is selected when the browser opens, and Run needs one.
    EXPECT_FALSE(b.GetDlgItem(IDC_BROWSER_RUN)->IsWindowEnabled());
    ClickLine(b, 1);
    EXPECT_TRUE(b.GetDlgItem(IDC_BROWSER_RUN)->IsWindowEnabled());
    EXPECT_EQ(b.OutputType().GetCurSel(), 2);  // RTF
    EXPECT_EQ(b.Definition().GetText(), "Document T1");
    // A capital extension is foreign: no definition, "HTML".
    ClickLine(b, 0);
    EXPECT_EQ(b.Definition().GetText(), "");
    EXPECT_EQ(b.OutputType().GetCurSel(), 1);
    // The definition is written in red.
    const QPalette p = b.Definition().GetWidget()->palette();
    EXPECT_EQ(p.color(QPalette::Text), QColor(255, 0, 0));
  });
  // The "Directory:" line spans the dialog: a user's data folder fits it
  // whole; a deeper one keeps its start and its end on the one line, with
  // the whole folder as its tip.
  RunBrowser([&](CJXRBrowser& b) {
    auto* label = qobject_cast<QLabel*>(b.GetDlgItem(IDC_BROWSER_FOLDER)->GetWidget());
    ASSERT_NE(label, nullptr);
    const QString typical =
        QStringLiteral("Directory: /home/a.user.name/.local/share/processmodeller/reports");
    // The widths are measured with the label's own font, so the check holds for whatever font the
    // machine running the test has.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(typical), label->width());
    // The label must reach the right edge of the OK button; one pixel of difference is allowed.
    EXPECT_GE(label->geometry().right(), b.GetDlgItem(IDOK)->GetWidget()->geometry().right() - 1);
    const QString full = QString::fromStdString("Directory: " + folder_.string());
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_TRUE(label->text().startsWith("Directory: /")) << label->text().toStdString();
    // The last 12 characters must survive the shortening. A folder short enough to fit passes as
    // well, since its text is then complete.
    EXPECT_TRUE(label->text().endsWith(full.right(12))) << label->text().toStdString();
    if (label->text() != full) {
      EXPECT_EQ(label->toolTip(), full);
    }
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    b.GetWidget()->grab().save(QString::fromStdString(
        (dir ? std::string(dir) : ::testing::TempDir()) + "/report_templates_browser.png"));
  });
  std::vector<std::string> types;
  EXPECT_TRUE(Messages().empty());
}

// The type chosen in the browser holds for this run only. The file says HTML and the run makes
// T1.rtf, yet the bytes of T1.jxr must be the same afterwards.
TEST_F(BrowserTest, RunWithAnotherOutputTypeLeavesTheFileAlone) {
  WriteTemplate("T1", JXR_OUTPUT_HTML);
  const std::string before = pm::test::ReadFile(folder_ / "T1.jxr");
  t_->SetReportsFolder(folder_.string() + "/");
  RunBrowser([&](CJXRBrowser& b) {
    ClickLine(b, 0);
    b.OutputType().Choose(2);  // RTF
    QTest::mouseClick(b.GetDlgItem(IDC_BROWSER_RUN)->GetWidget(), Qt::LeftButton);
    // The run is over when the click returns, and the browser must take input again.
    EXPECT_TRUE(b.IsWindowEnabled());
  });
  EXPECT_EQ(Opened(1), std::vector<std::string>{(folder_ / "T1" / "T1.rtf").string()});
  EXPECT_EQ(pm::test::ReadFile(folder_ / "T1.jxr"), before);
  EXPECT_EQ(t_->GetElementCount(), 0);  // cleaned up after the run
}

TEST_F(BrowserTest, RemoveAsksAndTheLastEntryLeavesNoExtent) {
  WriteTemplate("T1", JXR_OUTPUT_HTML);
  t_->SetReportsFolder(folder_.string() + "/");
  RunBrowser([&](CJXRBrowser& b) {
    EXPECT_GT(b.List().GetHorizontalExtent(), 0);
    ClickLine(b, 0);
    // The answer is scripted before the click, because the question is asked and answered inside
    // it. Cancel must leave both the list line and the file.
    boxes_->Answer(IDCANCEL);
    QTest::mouseClick(b.GetDlgItem(IDC_BROWSER_REMOVE)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(b.List().GetCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "T1.jxr"));
    // Selects the line again, as Remove works on the selected one.
    b.List().Choose(0);
    boxes_->Answer(IDOK);
    QTest::mouseClick(b.GetDlgItem(IDC_BROWSER_REMOVE)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(b.List().GetCount(), 0);
    EXPECT_EQ(b.List().GetHorizontalExtent(), 0);
    // With no template left the type list falls back to entry 0, which is neither HTML (1) nor RTF
    // (2).
    EXPECT_EQ(b.OutputType().GetCurSel(), 0);
    EXPECT_FALSE(b.GetDlgItem(IDC_BROWSER_EDIT)->IsWindowEnabled());
  });
  EXPECT_FALSE(std::filesystem::exists(folder_ / "T1.jxr"));
  EXPECT_EQ(Messages(), std::vector<std::string>(2, kConfirmRemove));
}

// The folder is missing when the browser opens, which brings the one warning and an empty list.
// Choosing a real folder with Browse must then fill the list without reopening the browser.
TEST_F(BrowserTest, AnUnreadableFolderWarnsAndBrowseStillWorks) {
  t_->SetReportsFolder((folder_ / "missing").string() + "/");
  std::ofstream(folder_ / "B.jxr") << "x";
  ExpectBoxes(1);
  // AnswerFile would pick a file inside the folder; here the folder itself is the answer, so the
  // step is written out.
  fileStep_ = [&](QFileDialog& f) {
    titles_.push_back(f.windowTitle().toStdString());
    f.setDirectory(QString::fromStdString(folder_.string()));
    f.selectFile(QString::fromStdString(folder_.string()));
    static_cast<QDialog&>(f).accept();
  };
  RunBrowser([&](CJXRBrowser& b) {
    EXPECT_EQ(b.List().GetCount(), 0);
    QTest::mouseClick(b.GetDlgItem(IDC_BROWSER_BROWSE)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(b.GetDlgItemText(IDC_BROWSER_FOLDER), "Directory: " + folder_.string());
    // B.jxr holds no valid template but is listed all the same: the list goes by the extension and
    // not by the content.
    EXPECT_EQ(b.List().GetCount(), 1);
  });
  EXPECT_EQ(Messages(),
            std::vector<std::string>{
                "Warning: JXR cannot locate a report directory. In the following window, "
                "choose\n\"browse\" and select a directory in which to store your report "
                "templates.\n"});
  EXPECT_EQ(titles_, std::vector<std::string>{"Reports Folder: " + (folder_ / "missing").string()});
  EXPECT_EQ(model_.folderHistory, folder_.string() + "/");
}

// --- Editor
// ---------------------------------------------------------------------------------------

TEST_F(EditorTest, TheEditorShowsTheTemplateAndTheModelsSections) {
  // Walks through the open editor: title, sections tree, the add button, tool tips, help and the
  // Properties window. The title shows the folder and name without the extension.
  t_->SetReportsFolder(folder_.string() + "/");
  t_->SetNameAndExtension("Untitled", "jxr");
  RunEditor(FALSE, [&](CJXRMainDlg& e) {
    EXPECT_EQ(e.GetWidget()->windowTitle().toStdString(),
              "Yembra - " + folder_.string() + "/Untitled");
    CTreeCtrl& tree = e.SectionsTree();
    HTREEITEM processes = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(processes), "Processes");
    HTREEITEM orders = tree.GetChildItem(processes);
    EXPECT_EQ(tree.GetItemText(orders), "Orders");
    // ">" on a category adds nothing; on an object a section.
    tree.SelectItem(processes);
    QTest::mouseClick(e.GetDlgItem(IDC_ADD_SECTION_BUTTON)->GetWidget(), Qt::LeftButton);
    // One element is the document alone, so the click on a category added nothing; the section
    // added next makes it two.
    EXPECT_EQ(t_->GetElementCount(), 1);
    tree.SelectItem(orders);
    QTest::mouseClick(e.GetDlgItem(IDC_ADD_SECTION_BUTTON)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(t_->GetElementCount(), 2);
    // Adding a section clears the selection in the tree, so a second section needs a new selection
    // first.
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(e.ToolTipText(&e.LayoutList(), 0), "Document Structure");
    EXPECT_EQ(e.ToolTipText(&tree, 0), "Object Type");
    EXPECT_EQ(e.ToolBar().GetButtonCount(), 6);
    EXPECT_EQ(e.ToolBar().GetToolTip(ID_FILE_NEW_TEMPLATE), "New Template");
    // Help goes to the host's help with the editor's context.
    auto help = std::make_shared<pm::platform::ScriptedHelp>();
    // InstallService hands back the service it replaces. It is put back right after the call, so
    // the scripted help can't reach later tests.
    auto previousHelp =
        pm::platform::InstallService(std::shared_ptr<pm::platform::HelpService>(help));
    e.OnHelpTopics();
    pm::platform::InstallService(previousHelp);
    ASSERT_EQ(help->Calls().size(), 1u);
    EXPECT_EQ(help->Calls()[0].command, HELP_CONTEXT);
    EXPECT_EQ(help->Calls()[0].data, 0x20081u);
    // "&Properties" twice: one window.
    e.OnProperties();
    ASSERT_TRUE(e.PropertiesSheet()->HasWindow());
    // The window handle is kept to compare: asking for Properties again must show the same window
    // and not make a new one.
    HWND first = e.PropertiesSheet()->m_hWnd;
    e.OnProperties();
    EXPECT_EQ(e.PropertiesSheet()->m_hWnd, first);
    t_->SetSaved(1);
    e.OnExit();
  });
  // Every id of the tree and every iterator went back.
  EXPECT_GT(model_.releases, 0);
}

// The host hands over icons it loaded from its own resources; the sections
// tree draws their pictures. RPTDESIGNER_GRAB names a PNG file to grab the
// tree to (for a look).
TEST_F(EditorTest, TheSectionsTreeDrawsTheIconsTheHostLoaded) {
  // The icon is loaded from a module other than the designer's, as a host's would be, and its
  // picture serves as the reference for what the tree draws.
  HINSTANCE host = pm::platform::FindModule("rptdesigner_test_host");
  ASSERT_NE(host, nullptr);
  HICON icon = ::LoadIcon(host, MAKEINTRESOURCE(23078));
  ASSERT_NE(icon, nullptr);
  const QImage expected = pm::platform::ui::ImageFromIcon(icon, 16, 16);
  ASSERT_EQ(expected.size(), QSize(16, 16));
  // Some opaque pixel that is not black: a picture, not a square.
  bool coloured = false;
  for (int y = 0; y < 16 && !coloured; ++y) {
    for (int x = 0; x < 16 && !coloured; ++x) {
      const QColor c = expected.pixelColor(x, y);
      // A solid black square would also be opaque, so a pixel counts only when at least one of its
      // colours is above zero.
      coloured = c.alpha() == 255 && (c.red() | c.green() | c.blue()) != 0;
    }
  }
  EXPECT_TRUE(coloured);
  // No icon of LoadIcon: no picture.
  EXPECT_TRUE(pm::platform::ui::ImageFromIcon(reinterpret_cast<HICON>(&coloured), 16, 16).isNull());
  EXPECT_TRUE(pm::platform::ui::ImageFromIcon(nullptr, 16, 16).isNull());

  // "Processes" and "Orders" carry the icon, "Resources" and "Diagrams" none, so one tree shows
  // both cases.
  model_.categories = {{"Processes", 1, icon}, {"Resources", 2}};
  model_.objects[1] = {{"Orders", 100, icon}, {"Diagrams", JXR_PICTURE_ID}};
  RunEditor(FALSE, [&](CJXRMainDlg& e) {
    CTreeCtrl& tree = e.SectionsTree();
    CImageList* images = tree.GetImageList(TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    auto imageOf = [&](HTREEITEM item) {
      int image = -1, selected = -1;
      tree.GetItemImage(item, image, selected);
      // Comparing two QImages also compares their formats, so the picture is brought to ARGB32
      // first.
      return images->Image(image).convertToFormat(QImage::Format_ARGB32);
    };
    HTREEITEM processes = tree.GetRootItem();
    HTREEITEM orders = tree.GetChildItem(processes);
    HTREEITEM diagrams = tree.GetNextSiblingItem(orders);
    EXPECT_EQ(imageOf(processes), expected);
    EXPECT_EQ(imageOf(orders), expected);
    // An entry without an icon keeps the designer's own picture, clear
    // around the folder as the icon is (no black square).
    int image = -1, selected = -1;
    tree.GetItemImage(diagrams, image, selected);
    // Index 0 in the image list is the designer's own folder picture, which entries without an
    // icon share.
    EXPECT_EQ(image, 0);
    const QImage folder = imageOf(diagrams);
    // The corner must be fully transparent and the middle of the 16 by 16 picture fully opaque.
    EXPECT_EQ(qAlpha(folder.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(folder.pixel(8, 8)), 255);
    if (const char* grab = std::getenv("RPTDESIGNER_GRAB")) {
      tree.GetWidget()->grab().save(QString::fromUtf8(grab), "PNG");
    }
    t_->SetSaved(1);
    e.OnExit();
  });
}

// The file type picked in Save As decides the order in which the tree is written: the second type
// gives level order, the first preorder. A plain Save keeps the order last chosen. The bytes of
// the same template saved in different ways tell these cases apart.
TEST_F(EditorTest, SaveAsFiltersPickTheLayoutAndSaveKeepsIt) {
  t_->SetReportsFolder(folder_.string() + "/");
  t_->SetNameAndExtension("Untitled", "jxr");
  RunEditor(FALSE, [&](CJXRMainDlg& e) {
    BuildOrders();
    AnswerFile("T1.jxr", 2);
    e.OnSaveAs();
    EXPECT_EQ(GetCurrentTreeEncoding(), JXR_ENCODING_LEVEL);
    EXPECT_EQ(filters_, (QStringList{"Yembra 1.1 (*.jxr)", "Yembra (*.jxr)"}));
    EXPECT_TRUE(e.IsOpenFile());
    EXPECT_EQ(e.GetWidget()->windowTitle().toStdString(), "Yembra - " + folder_.string() + "/T1");
    const std::string level = pm::test::ReadFile(folder_ / "T1.jxr");
    // Save keeps level order.
    t_->SetSaved(0);
    e.OnSave();
    EXPECT_EQ(pm::test::ReadFile(folder_ / "T1.jxr"), level);
    AnswerFile("T1.jxr", 1);
    e.OnSaveAs();
    EXPECT_EQ(GetCurrentTreeEncoding(), JXR_ENCODING_PREORDER);
    // The template hasn't changed between the two saves, so a difference in bytes can only come
    // from the tree order.
    EXPECT_NE(pm::test::ReadFile(folder_ / "T1.jxr"), level);
    e.OnExit();
  });
  // Two titles for three saves: the plain Save asked for no name, because a file was already open.
  EXPECT_EQ(titles_, std::vector<std::string>(2, "Yembra - Save As"));
  EXPECT_EQ(model_.reportHistory.back(), (folder_ / "T1.jxr").string());
}

// Covers two kinds of failed open. A wrong extension is refused with a message; a damaged file
// resets the editor to a fresh, unnamed template, so a later Save asks for a name and can't write
// over the damaged file.
TEST_F(EditorTest, OpenRefusesOtherExtensionsAndAFailedLoadLeavesNothingToOverwrite) {
  t_->SetReportsFolder(folder_.string() + "/");
  t_->SetNameAndExtension("Untitled", "jxr");
  std::ofstream(folder_ / "notes.txt") << "x";
  // A file that breaks off after its first element.
  WriteTemplate("Whole", JXR_OUTPUT_HTML);
  const std::string whole = pm::test::ReadFile(folder_ / "Whole.jxr");
  // Dropping the last 8 bytes leaves a file that starts correctly and ends too early, so the load
  // fails part of the way through.
  std::ofstream(folder_ / "Broken.jxr", std::ios::binary) << whole.substr(0, whole.size() - 8);
  const std::string broken = pm::test::ReadFile(folder_ / "Broken.jxr");
  RunEditor(FALSE, [&](CJXRMainDlg& e) {
    ExpectBoxes(1);
    AnswerFile("notes.txt");
    QStringList offered;
    // Wraps the step AnswerFile has just set. The inner step is copied before fileStep_ is
    // replaced, so the wrapper doesn't call itself. The wider filter lets the dialog accept
    // notes.txt, which leaves it to the editor to refuse the file.
    fileStep_ = [&offered, inner = fileStep_](QFileDialog& f) {
      offered = f.nameFilters();
      f.setNameFilter("All (*)");
      inner(f);
    };
    e.OnOpen();
    EXPECT_EQ(MessagesFrom(0), std::vector<std::string>{kErrorLoadingReports});
    EXPECT_FALSE(e.IsOpenFile());
    EXPECT_EQ(offered, QStringList{"Yembra (*.jxr)"});
    ExpectBoxes(2);
    AnswerFile("Broken.jxr");
    // File > Open by the editor's menu.
    QAction* open = nullptr;
    // Finds the menu entry by its command id, so the test doesn't depend on the menu's wording or
    // order.
    if (auto* bar = e.GetWidget()->findChild<QMenuBar*>())
      for (QAction* top : bar->actions())
        if (top->menu() != nullptr)
          for (QAction* a : top->menu()->actions())
            if (a->data().toUInt() == ID_FILE_OPEN_TEMPLATE) open = a;
    ASSERT_NE(open, nullptr);
    open->trigger();
    // The menu posts its command, and handling it may post more. Several rounds over both the Qt
    // events and the posted messages let the open finish before the checks.
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      pm::platform::DispatchPostedMessages();
    }
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Yembra :Serialization Error! Template Document not opened.");
    // A fresh template, as New gives: its document line and nothing else.
    EXPECT_EQ(t_->GetElementCount(), 1);
    // These lines are the measure for a fresh template; New must give exactly the same ones
    // further down.
    const std::vector<std::string> fresh = Lines(e.LayoutList());
    ASSERT_FALSE(fresh.empty());
    EXPECT_FALSE(e.IsOpenFile());
    EXPECT_EQ(e.GetWidget()->windowTitle().toStdString(), "Yembra - Untitled");
    e.GetWidget()->grab().save("/tmp/rptdesigner_failed_open.png");
    // A section added and saved makes a template that opens again.
    BuildOrders();
    const std::vector<std::string> built = Lines(e.LayoutList());
    EXPECT_GT(built.size(), fresh.size());
    AnswerFile("Again.jxr", 1);
    e.OnSave();  // no file open: Save asks for the name
    EXPECT_FALSE(pm::test::ReadFile(folder_ / "Again.jxr").empty());
    // The count of messages so far is kept, so that opening the good file can be shown to add
    // none.
    const size_t boxes = Messages().size();
    AnswerFile("Again.jxr");
    open->trigger();
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      pm::platform::DispatchPostedMessages();
    }
    EXPECT_EQ(Messages().size(), boxes) << Messages().back();
    EXPECT_TRUE(e.IsOpenFile());
    EXPECT_EQ(Lines(e.LayoutList()), built);
    // New gives the same lines as the failed open did.
    t_->SetSaved(1);
    e.OnNew();
    EXPECT_EQ(Lines(e.LayoutList()), fresh);
    t_->SetSaved(1);
    e.OnExit();
  });
  // The save after the failed open went to Again.jxr; the damaged file is still byte for byte what
  // it was.
  EXPECT_EQ(pm::test::ReadFile(folder_ / "Broken.jxr"), broken);
}

// Four actions meet an unsaved template, and each must ask: New, Escape and Enter answered with
// Cancel, then New answered with No. Cancel keeps the template and the window; No drops the
// changes. The four identical messages at the end show that the final exit asked nothing.
TEST_F(EditorTest, TheSaveQuestionGuardsNewAndExitAndEnterOrEscapeAsk) {
  t_->SetReportsFolder(folder_.string() + "/");
  t_->SetNameAndExtension("Untitled", "jxr");
  const INT_PTR result = RunEditor(FALSE, [&](CJXRMainDlg& e) {
    // Selects "Orders", the first object of the first category, as a section can only come from an
    // object.
    e.SectionsTree().SelectItem(e.SectionsTree().GetChildItem(e.SectionsTree().GetRootItem()));
    e.AddSection(true);
    ASSERT_EQ(t_->IsSaved(), 0);
    boxes_->Answer(IDCANCEL);
    e.OnNew();
    EXPECT_EQ(t_->GetElementCount(), 2);  // Cancel stopped it
    boxes_->Answer(IDCANCEL);
    QTest::keyClick(e.GetWidget(), Qt::Key_Escape);
    EXPECT_TRUE(e.GetWidget()->isVisible());
    boxes_->Answer(IDCANCEL);
    // Enter is sent to the tree, where the focus would be, and must still ask to leave the editor
    // just as Escape does.
    QTest::keyClick(e.SectionsTree().GetWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(e.GetWidget()->isVisible());
    boxes_->Answer(IDNO);
    e.OnNew();
    EXPECT_EQ(t_->GetElementCount(), 1);
    EXPECT_EQ(e.GetWidget()->windowTitle().toStdString(), "Yembra - Untitled");
    e.OnExit();  // saved: no question
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Messages(), std::vector<std::string>(4, kTemplateModified));
  // Reports whatever the scripted message boxes noted as wrong, each as a failure of its own.
  for (auto& c : boxes_->Errors()) ADD_FAILURE() << c;
}

// --- Layout list and property tree page
// ------------------------------------------------------------

TEST_F(EditorTest, LayoutLinesAreDrawnByKindAndOnlySectionLinesGo) {
  // Checks the look of the lines by kind, then their menus, dragging with the mouse and deletion.
  // The steps build on each other: the drag changes the order that the deletions start from.
  t_->SetReportsFolder(folder_.string() + "/");
  RunEditor(FALSE, [&](CJXRMainDlg& e) {
    BuildOrders();
    CJXRSelectionList& list = e.LayoutList();
    const CJXRLayoutFonts& fonts = GetLayoutFonts();
    LOGFONT bold{};
    GetObject(fonts.bold, sizeof bold, &bold);
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    // The bold font is a fifth higher than the GUI font: a GUI height of 15 gives 18.
    EXPECT_EQ(bold.lfHeight, JXRMulDiv(fonts.guiHeight, 12, 10));
    const int doc = 0;
    const int section = list.ElementToLine(1);
    // BuildOrders adds "Date" last, so the last line is a column.
    const int column = list.GetCount() - 1;
    EXPECT_EQ(list.GetEntry(doc)->color, RGB(255, 0, 0));
    EXPECT_EQ(list.GetEntry(doc)->font, fonts.bold);
    EXPECT_EQ(list.GetEntry(doc)->height, fonts.boldHeight + 4);
    EXPECT_EQ(list.GetEntry(section)->color, RGB(0, 0, 255));
    EXPECT_EQ(list.GetEntry(section)->indent, 26);
    EXPECT_EQ(list.GetEntry(column)->color, RGB(0, 0, 0));
    EXPECT_EQ(list.GetEntry(column)->font, fonts.normal);
    EXPECT_EQ(list.GetEntry(column)->height, fonts.normalHeight + 4);
    // The indent is 20 for each level plus 6. A column is at level 3 and gets 66; the section
    // above, at level 1, gets 26.
    EXPECT_EQ(list.GetEntry(column)->indent, 3 * 20 + 6);
    // The document's lines neither go nor drag; their menu is "Document".
    std::vector<UINT> menu;
    int tracked = 0;
    // Takes the place of the menu on screen: it notes the ids the menu offers and returns 0, which
    // chooses no command.
    pm::platform::ui::SetPopupMenuDriver([&](CMenu& m) {
      ++tracked;
      for (int i = 0; i < m.GetMenuItemCount(); ++i) menu.push_back(m.GetMenuItemID(i));
      return 0u;
    });
    // The lines above the first section all belong to the document.
    for (int line = 0; line < section; ++line) {
      list.SetCurSel(line);
      EXPECT_FALSE(list.DeleteSelected());
      EXPECT_FALSE(list.BeginDrag(line));
    }
    auto* view = qobject_cast<QListWidget*>(list.GetWidget());
    const QPoint p = view->visualItemRect(view->item(0)).center();
    list.OnContextMenu(POINT{p.x(), p.y()});
    EXPECT_EQ(tracked, 1);
    EXPECT_EQ(menu, std::vector<UINT>{ID_DOCUMENT_PROPERTIES});
    menu.clear();
    const QPoint c = view->visualItemRect(view->item(column)).center();
    list.OnContextMenu(POINT{c.x(), c.y()});
    // The 0 in the middle is the separator between the two commands.
    EXPECT_EQ(menu, (std::vector<UINT>{ID_ITEM_PROPERTIES, 0u, ID_ITEM_DELETE}));
    // Drag "Date" above "Number" with the mouse.
    const std::vector<std::string> before = Lines(list);
    const QPoint from = view->visualItemRect(view->item(column)).center();
    const QPoint to = view->visualItemRect(view->item(column - 1)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    // The move events are made by hand so that each one carries the left button as held down,
    // which a drag needs. Steps of 3 pixels let the list see the drag begin and pass over the line
    // above.
    for (int y = from.y(); y >= to.y(); y -= 3) {
      QMouseEvent move(QEvent::MouseMove, QPointF(from.x(), y),
                       view->viewport()->mapToGlobal(QPointF(from.x(), y)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(view->viewport(), &move);
    }
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    std::vector<std::string> after = before;
    std::swap(after[static_cast<std::size_t>(column)], after[static_cast<std::size_t>(column - 1)]);
    EXPECT_EQ(Lines(list), after);
    // Deleting the table's columns: the last one takes the table line.
    list.SetCurSel(list.GetCount() - 1);
    EXPECT_TRUE(list.DeleteSelected());
    list.SetCurSel(list.GetCount() - 1);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(list.GetEntryKind(list.GetCount() - 1), JXR_KIND_SECTION);
    t_->SetSaved(1);
    e.OnExit();
  });
}

// Adds a "Status" node whose two leaves exclude each other, the first chosen from the start. The
// tree is completed before the editor runs, so the page sees it whole.
TEST_F(EditorTest, ThePropertyTreeTicksChoosesAndTheSheetFollowsTheKind) {
  model_.propertyTrees[100].children.push_back(
      Table("Status", 120, false, {Leaf("Open", 121), Leaf("Closed", 122)}));
  for (auto& c : model_.propertyTrees[100].children.back().children) c.exclusive = true;
  model_.propertyTrees[100].children.back().children[0].selected = true;
  t_->SetReportsFolder(folder_.string() + "/");
  RunEditor(FALSE, [&](CJXRMainDlg& e) {
    CJXRSelectionList& list = e.LayoutList();
    CJXRLayoutManager::Instance().AddElement(FakeId(100), "Orders");
    list.SelectElement(1);
    list.OpenProperties(true);
    CJXRPropertiesSheet* sheet = e.PropertiesSheet();
    ASSERT_TRUE(sheet->HasWindow());
    EXPECT_EQ(sheet->GetCurrentKind(), JXR_KIND_SECTION);
    EXPECT_EQ(sheet->GetPageCount(), 2);
    CJXRTreePage& page = sheet->TreePage();
    CJXRPropertyTreeCtrl& tree = page.Tree();
    HTREEITEM root = tree.GetRootItem();
    // The states seen in this test: 20 for a node not yet expanded, 0x34 for an expanded one, 1
    // for a leaf without a tick and 2 for a ticked leaf.
    EXPECT_EQ(page.GetItemState(root), 20);
    tree.Expand(root, TVE_EXPAND);
    EXPECT_EQ(page.GetItemState(root), 0x34);
    HTREEITEM number = page.FindChild(root, "Number");
    HTREEITEM lines = page.FindChild(root, "Lines");
    EXPECT_EQ(page.GetItemState(number), 1);
    EXPECT_EQ(page.GetItemState(lines), 20);
    // A click on the label ticks the leaf and adds the column.
    RECT r{};
    // TRUE asks for the rectangle of the label only, so the click lands on the text and not on the
    // tick box.
    tree.GetItemRect(number, &r, TRUE);
    auto* view = qobject_cast<QTreeWidget*>(tree.GetWidget());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_EQ(page.GetItemState(number), 2);
    EXPECT_EQ(Lines(list).back(), "'Number' column");
    // Exclusive options: the selected one stays, another moves the choice.
    HTREEITEM status = page.FindChild(root, "Status");
    tree.Expand(status, TVE_EXPAND);
    HTREEITEM open = page.FindChild(status, "Open");
    HTREEITEM closed = page.FindChild(status, "Closed");
    EXPECT_EQ(page.GetItemState(open), 2);  // selected in the model: ticked at once
    // Toggling the chosen option must not clear it, as one of the two has to stay chosen. Choosing
    // "Closed" then takes the tick from "Open".
    page.Toggle(open, true);
    EXPECT_EQ(page.GetItemState(open), 2);
    page.Toggle(closed, true);
    EXPECT_EQ(page.GetItemState(closed), 2);
    EXPECT_EQ(page.GetItemState(open), 1);
    // Collapsed and expanded again, a node keeps its children.
    tree.Expand(lines, TVE_EXPAND);
    HTREEITEM quantity = page.FindChild(lines, "Quantity");
    ASSERT_NE(quantity, nullptr);
    tree.Expand(lines, TVE_COLLAPSE);
    tree.Expand(lines, TVE_EXPAND);
    // The same item handle shows that the children were kept and not built anew, so ticks below a
    // folded node aren't lost.
    EXPECT_EQ(page.FindChild(lines, "Quantity"), quantity);
    EXPECT_EQ(page.GetItemState(lines), 0x34);
    // The pages follow the kind of the line shown.
    const std::vector<std::pair<int, int>> kinds = {{0, 6}, {list.GetCount() - 1, 3}};
    for (auto [line, pages] : kinds) {
      list.SetCurSel(line);
      // SetCurSel only moves the selection; ShowSelection makes the open sheet follow it.
      list.ShowSelection();
      EXPECT_EQ(sheet->GetPageCount(), pages) << line;
    }
    list.SetCurSel(list.ElementToLine(1) + 1);  // the table
    list.ShowSelection();
    EXPECT_EQ(sheet->GetCurrentKind(), JXR_KIND_TABLE);
    EXPECT_EQ(sheet->GetPageCount(), 2);
    t_->SetSaved(1);
    e.OnExit();
  });
}

// Two sections with their tables and columns make room for each kind of drop. A column may move
// within its own section only, and a section only among sections; other drops leave the list as it
// was.
TEST_F(EditorTest, DropsMoveColumnsWithinTheirSectionAndSectionsAmongSections) {
  t_->SetReportsFolder(folder_.string() + "/");
  RunEditor(FALSE, [&](CJXRMainDlg& e) {
    BuildOrders();
    CJXRLayoutManager& lm = CJXRLayoutManager::Instance();
    lm.AddElement(FakeId(200), "Clients");
    std::vector<FakeId> ids{FakeId(200), FakeId(201)};
    Add(t_->GetElement(2), ids, {"Clients", "Name"});
    lm.RedisplayElement(2);
    CJXRSelectionList& list = e.LayoutList();
    const int orders = list.ElementToLine(1);
    const int clients = list.ElementToLine(2);
    auto drop = [&](int source, int target) {
      ASSERT_TRUE(list.BeginDrag(source));
      list.Dragging(target, true);
      list.Dropped(target);
      // The drag source must be cleared after each drop, also after one that moved nothing, or the
      // next drag would start from a stale line.
      EXPECT_EQ(list.GetDragSource(), -1);
    };
    // "Number" on the next section's line: to the end of its own section.
    drop(orders + 2, clients);
    std::vector<std::string> lines = Lines(list);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + orders, lines.end()),
              (std::vector<std::string>{"'Orders' section", "'Orders' table", "'Date' column",
                                        "'Number' column", "'Clients' section", "'Clients' table",
                                        "'Name' column"}));
    // On a column of another section, or a section on the line after it: nothing.
    const std::vector<std::string> before = Lines(list);
    // The line orders + 2 now holds "Date", since the first drop moved "Number" behind it.
    drop(orders + 2, list.GetCount() - 1);
    drop(orders, orders + 1);
    EXPECT_EQ(Lines(list), before);
    // A section onto the one before it.
    drop(list.ElementToLine(2), orders);
    EXPECT_EQ(t_->GetElement(1)->GetFormat()->GetLabel(), "'Clients' section");
    EXPECT_EQ(list.GetCurSel(), list.ElementToLine(1));
    // A double click on a category adds nothing, on an object a section.
    CTreeCtrl& tree = e.SectionsTree();
    auto* view = qobject_cast<QTreeWidget*>(tree.GetWidget());
    RECT r{};
    tree.GetItemRect(tree.GetRootItem(), &r, TRUE);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    // Three elements are the document and the two sections, so the double click on the category
    // added none.
    EXPECT_EQ(t_->GetElementCount(), 3);
    tree.Expand(tree.GetRootItem(), TVE_EXPAND);  // the double click folded it
    // The rectangle is fetched again after expanding, because the item has no place on screen
    // while its parent is folded.
    tree.GetItemRect(tree.GetChildItem(tree.GetRootItem()), &r, TRUE);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_EQ(t_->GetElementCount(), 4);
    t_->SetSaved(1);
    e.OnExit();
  });
}

// Reads the text and font from inside the driver, while the dialog is up, and copies what is
// checked after DoModal has returned.
TEST_F(EditorTest, TheAboutBoxShowsTheVersionInItsOwnFont) {
  CJXRAbout about;
  std::string text;
  std::string face;
  SetDialogDriver([&](QDialog& d) {
    CWnd* edit = about.GetDlgItem(IDC_ABOUT_TEXT);
    text = dynamic_cast<CEdit*>(edit)->GetText();
    LOGFONT lf{};
    GetObject(edit->GetFont(), sizeof lf, &lf);
    face = lf.lfFaceName;
    EXPECT_EQ(lf.lfHeight, 15);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfCharSet, 1);
    EXPECT_EQ(lf.lfOutPrecision, 2);
    d.accept();
  });
  about.DoModal();
  // The first 16 characters are the line break (2) and the name with its version (14); the text
  // after them is left open.
  EXPECT_EQ(text.substr(0, 16), "\r\nYembra, v4.1.4");
  EXPECT_EQ(face, "Times New Roman");
}

// JXR_PICTURE_ID makes the section one of pictures. Its sheet has a single page where the section
// of an ordinary object has two.
TEST_F(EditorTest, APictureSectionShowsOnlyThePropertyTreePage) {
  t_->SetReportsFolder(folder_.string() + "/");
  RunEditor(FALSE, [&](CJXRMainDlg& e) {
    CJXRLayoutManager::Instance().AddElement(FakeId(JXR_PICTURE_ID), "Diagrams");
    e.LayoutList().SelectElement(1);
    e.LayoutList().OpenProperties(true);
    EXPECT_EQ(e.PropertiesSheet()->GetCurrentKind(), JXR_KIND_PICTURE);
    EXPECT_EQ(e.PropertiesSheet()->GetPageCount(), 1);
    t_->SetSaved(1);
    e.OnExit();
  });
}

}  // namespace

namespace {

// The item of the open pop-up menu whose command is `id`, clicked with the
// mouse at its middle, as a user picks it; false when no pop-up is open.
bool ClickPopupItem(UINT id) {
  // A menu grabs the input while it is open, so it is found as the application's active pop-up and
  // not through the window that opened it.
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (popup == nullptr) return false;
  for (QAction* a : popup->actions()) {
    // Separators are left out by kind, not just by id, since a separator has no command of its own
    // to compare.
    if (a->isSeparator() || a->data().toUInt() != id) continue;
    const QRect r = popup->actionGeometry(a);
    // The point may belong to a child widget inside the menu. The events go to that widget, in its
    // own coordinates, or to the menu itself when there is none.
    QWidget* target = popup->childAt(r.center());
    if (target == nullptr) target = popup;
    const QPoint at = target->mapFrom(popup, r.center());
    // The pointer moves over the item first, because a QMenu runs the item that is active when the
    // button is released.
    QTest::mouseMove(target, at);
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at);
    return true;
  }
  // Without the item the menu is closed, as an open one would keep its loop waiting for a choice.
  popup->hide();
  return false;
}

// A right click on the layout line, then `id` of its menu clicked once
// the menu is up.
void ChooseFromLineMenu(QListWidget* view, int line, UINT id, bool& clicked) {
  clicked = false;
  const QPoint at = view->visualItemRect(view->item(line)).center();
  // Set up before the menu opens: the menu may run a loop of its own inside sendEvent, and then
  // only a timer can still click. The flag is taken by reference, so the caller's variable must
  // outlive the timer.
  QTimer::singleShot(300, [id, &clicked] { clicked = ClickPopupItem(id); });
  QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
  // QTest sends only the press and release of the right button. The context menu event that a
  // window system would add is sent by hand.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &menu);
  // Waits at most 40 times 25 ms, one second, well beyond the 300 ms of the timer, and stops as
  // soon as the click is done.
  for (int i = 0; i < 40 && !clicked; ++i) QTest::qWait(25);
  // The command the menu posts, as the program's message loop delivers it.
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    pm::platform::DispatchPostedMessages();
  }
}

}  // namespace

// The Report Layout's context menu by the mouse: Properties opens the
// line's sheet, Delete takes the line away, as they do by keys.
TEST_F(EditorTest, TheLayoutMenusCommandsWorkByAMouseClick) {
  // Both commands are chosen from the menu of the last line, the "Date" column. Properties comes
  // first, since it leaves the lines as they are and the same line number still holds for Delete.
  t_->SetReportsFolder(folder_.string() + "/");
  RunEditor(FALSE, [&](CJXRMainDlg& e) {
    BuildOrders();
    CJXRSelectionList& list = e.LayoutList();
    auto* view = qobject_cast<QListWidget*>(list.GetWidget());
    ASSERT_NE(view, nullptr);
    const int column = list.GetCount() - 1;
    const std::vector<std::string> before = Lines(list);
    bool clicked = false;
    ChooseFromLineMenu(view, column, ID_ITEM_PROPERTIES, clicked);
    EXPECT_TRUE(clicked) << "no menu came up";
    CJXRPropertiesSheet* sheet = e.PropertiesSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->HasWindow()) << "Properties did nothing";
    ChooseFromLineMenu(view, column, ID_ITEM_DELETE, clicked);
    EXPECT_TRUE(clicked) << "no menu came up";
    std::vector<std::string> after = before;
    // Only this one line may go: "Number" remains, so the table keeps its line.
    after.erase(after.begin() + column);
    EXPECT_EQ(Lines(list), after) << "Delete did nothing";
    t_->SetSaved(1);
    e.OnExit();
  });
}
