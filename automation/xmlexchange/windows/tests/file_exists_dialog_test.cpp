// The "File Exists" dialog offscreen, driven by clicks on its buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "automation/xmlexchange/ui_calls.h"
#include "automation/xmlexchange/windows/file_exists_dialog.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"

namespace xmlexchange {
namespace {

// The members are static and hold their data in function-local statics, so the script and the log
// outlive any one fixture. A test sets Answer before running the dialog and reads Calls
// afterwards; an empty Answer plays a cancelled chooser.
struct Chooser {
  static std::vector<std::pair<std::string, std::string>>& Calls() {
    static std::vector<std::pair<std::string, std::string>> calls;
    return calls;
  }
  static std::string& Answer() {
    static std::string answer;
    return answer;
  }
  static std::string Choose(const std::string& filter, const std::string& initial, bool) {
    Calls().emplace_back(filter, initial);
    return Answer();
  }
};

// The match is on the exact label including the ampersand of its shortcut, so "Cancel" would not
// find "&Cancel". Null when no button carries the text.
QPushButton* Button(QDialog& d, const char* text) {
  for (QPushButton* b : d.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

class FileExistsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Calls and Answer persist from one test to the next, so both are emptied before the chooser
    // is installed.
    Chooser::Calls().clear();
    Chooser::Answer().clear();
    previous_ = SetUiHost(&chooser_);
  }
  void TearDown() override {
    // chooser_ dies with the fixture, so the earlier host has to be back in place before then.
    SetUiHost(previous_);
    pm::platform::ui::SetDialogDriver(nullptr);
  }
  // Runs the dialog for name; the driver clicks the buttons in order and
  // notes the edit's text after each click.
  int Run(std::string& name, std::vector<const char*> clicks, std::vector<std::string>* shown) {
    // clicks is copied, but name and shown are captured by reference, so the driver may run only
    // while this Run call is active.
    pm::platform::ui::SetDialogDriver([&, clicks](QDialog& d) {
      auto* edit = d.findChild<QLineEdit*>();
      if (shown && edit) shown->push_back(edit->text().toStdString());
      // A wrong title adds an extra entry, which moves the later texts along and makes a
      // comparison with shown[1] fail.
      if (shown && d.windowTitle() != "File Exists") shown->push_back("caption?");
      const QImage shot = d.grab().toImage();
      shot.save(QString::fromStdString((pm::test::TempDir() / "file_exists.png").string()));
      if (const char* keep = std::getenv("PM_KEEP_PNG"))
        shot.save(QString::fromStdString(std::string(keep) + "/file_exists.png"));
      for (const char* c : clicks) {
        // An earlier click may have closed the dialog; the remaining clicks are then dropped.
        if (!d.isVisible()) break;
        QPushButton* b = Button(d, c);
        if (!b) {
          ADD_FAILURE() << "no button " << c;
          // Without the reject a missing button would leave the dialog open with nobody to end it.
          d.reject();
          return;
        }
        b->click();
        QApplication::processEvents();
        // A click that closes the dialog adds no entry. With a cancelled chooser, Rename then
        // Cancel gives two entries: the text at the start and the text after Rename.
        if (shown && edit && d.isVisible()) shown->push_back(edit->text().toStdString());
      }
    });
    return FileExistsWithDialog(name);
  }
  // The test's chooser; the rest headless.
  struct ScriptedChooser : HeadlessUi {
    std::string chooseFile(const std::string& filter, const std::string& initial,
                           bool mustExist) override {
      return Chooser::Choose(filter, initial, mustExist);
    }
  } chooser_;
  UiHost* previous_ = nullptr;
};

TEST_F(FileExistsDialogTest, OverwriteKeepsTheNameAndCancelAnswersCancel) {
  std::string name = "/tmp/there.xv1";
  std::vector<std::string> shown;
  EXPECT_EQ(Run(name, {"&Overwrite"}, &shown), IDOK);
  EXPECT_EQ(name, "/tmp/there.xv1");
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], "/tmp/there.xv1");
  EXPECT_EQ(Run(name, {"&Cancel"}, nullptr), IDCANCEL);
  // Calls is cleared only in SetUp, so this covers both runs: neither Overwrite nor Cancel opened
  // the chooser.
  EXPECT_TRUE(Chooser::Calls().empty());
}

// The extension is matched without regard to case, yet the pattern keeps the name's own spelling:
// /tmp/M.XML gets the XML filter with "*.XML". A name without an extension is treated like .xv1.
TEST_F(FileExistsDialogTest, RenameOffersTheFilterOfTheNamesKindAndACancelKeepsTheDialogOpen) {
  struct Case {
    const char* name;
    const char* filter;
    const char* initial;
  } cases[] = {
      {"/tmp/M.XML", "XML File (*.xml)|*.xml|All Files (*.*)|*.*||", "*.XML"},
      {"/tmp/m.xv1", "Quorba Files (*.xv1)|*.xv1|All Files (*.*)|*.*||", "*.xv1"},
      {"/tmp/noext", "Quorba Files (*.xv1)|*.xv1|All Files (*.*)|*.*||", "*.xv1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chooser::Calls().clear();
    std::string name = c.name;
    std::vector<std::string> shown;
    // The chooser is cancelled: the dialog stays with the old name, and
    // Cancel then ends it.
    EXPECT_EQ(Run(name, {"&Rename", "&Cancel"}, &shown), IDCANCEL);
    // Exactly one call shows that Rename asked once and that Cancel did not ask again.
    ASSERT_EQ(Chooser::Calls().size(), 1u);
    EXPECT_EQ(Chooser::Calls()[0].first, c.filter);
    EXPECT_EQ(Chooser::Calls()[0].second, c.initial);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[1], c.name) << "still open with the old name";
    EXPECT_EQ(name, c.name);
  }
  // A chosen name that differs ends the dialog with it.
  Chooser::Answer() = "/tmp/other.xv1";
  std::string name = "/tmp/m.xv1";
  EXPECT_EQ(Run(name, {"&Rename"}, nullptr), IDOK);
  EXPECT_EQ(name, "/tmp/other.xv1");
  // The same name in another case does not.
  Chooser::Answer() = "/TMP/M.XV1";
  name = "/tmp/m.xv1";
  EXPECT_EQ(Run(name, {"&Rename", "&Cancel"}, nullptr), IDCANCEL);
}

}  // namespace
}  // namespace xmlexchange
