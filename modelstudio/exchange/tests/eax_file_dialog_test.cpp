// File > Import > Tevro (EAX) as a user gives it: the frame's command, the
// open dialog with the three merge options inside it, the file chosen and
// imported into the current model.
#include "modelstudio/exchange/eax_file_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "modelstudio/dictionaries/arrow_dictionary_dialog.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/exchange/core/tests/eax_fixture.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_window.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

using platform::ScopedService;
using platform::ScriptedMessageBox;

// Opens the import dialog by the frame's command, by a direct call, from the arrow dictionary
// editor and as an old style template, and checks the option globals, the returned value and the
// model afterwards. Choose installs a driver that notes the state while the dialog is up, lets the
// test click the options and then confirms or cancels, so it has to be called before the dialog
// opens. The options travel in g_mrgasnew, g_mrgxvonly and g_upd_by_name, which tests preset to
// see what opening resets and what it keeps.
constexpr int kAsNew = 38500, kOnlyHere = 38501, kByName = 38502;

class EaxFileDialogTest : public EaxTest {
 protected:
  EaxFileDialogTest() : resources_(GetRC_Handle()), profile_("Norvex Quorba") {
    pm::exchange::InstallEaxImportCommand();
    profile_.SetRegistryKey("Halvane\\EaxImport");
    settings_.SetSettingsProfile(&profile_);
    settings_.m_strDefaultSection = "Ardel";
    pm::shell::SetHookSettings(&settings_);
    ww_.model = m_;
    g_cww = &ww_;
    g_helpid = pm::uiresources::kHelpNone;
  }
  // The window and settings globals point at members of this object. They are cleared in the
  // destructor body because that runs before the members are destroyed.
  ~EaxFileDialogTest() override {
    g_cww = nullptr;
    pm::shell::SetHookSettings(nullptr);
    pm::platform::ui::ResetCommonDialogs();
    pm::shell::ResetFrameCommands();
  }

  // The next file dialog runs `script` on its option controls (by id), then
  // chooses `name` in the test's folder, or cancels when it is empty.
  using Options = std::function<QAbstractButton*(int id)>;
  void Choose(std::string name, std::function<void(const Options&, QDialog&)> script = {}) {
    // `name` and `script` are captured by copy, since the driver runs after Choose has returned.
    pm::platform::ui::SetDialogDriver([this, name, script](QDialog& d) {
      // Both globals are back at their resting values once the dialog has closed, so they are
      // copied while it is still up. A count_ of -1 means that the driver never ran.
      help_ = g_helpid;
      count_ = g_inadialog;
      CWnd* child = nullptr;
      if (auto* area = d.findChild<QWidget*>(QStringLiteral("childTemplate"))) {
        for (QObject* o : area->children()) {
          // Stops at the first child widget that belongs to a CWnd. The assignment inside the
          // condition leaves `child` null when none does, which the assertion below reports.
          if (auto* w = qobject_cast<QWidget*>(o); w && (child = CWnd::FromOwnWidget(w))) break;
        }
      }
      ASSERT_NE(child, nullptr) << "template 385 inside the file dialog";
      // Gives null both for an id that is absent and for a control that is not a button.
      const Options option = [child](int id) -> QAbstractButton* {
        CWnd* item = child->GetDlgItem(id);
        return item ? qobject_cast<QAbstractButton*>(item->GetWidget()) : nullptr;
      };
      for (int id : {kAsNew, kOnlyHere, kByName}) ASSERT_NE(option(id), nullptr) << id;
      if (script) script(option, d);
      auto* f = dynamic_cast<QFileDialog*>(&d);
      if (!f || name.empty()) {
        d.reject();
        return;
      }
      f->selectFile(QString::fromStdString(Path(name.c_str())));
      d.accept();
    });
  }
  // ASSERT_NE leaves the function it stands in, which must return void. A missing handler
  // therefore ends Run alone, and the caller's expectations are still evaluated.
  static void Run() {
    auto handler = pm::shell::GetFrameCommandHandler(pm::uiresources::kCmdFileImportTevroEAX);
    ASSERT_NE(handler, nullptr);
    handler(pm::uiresources::kCmdFileImportTevroEAX);
  }
  // A file of data model "Sales" with one entity of that name.
  std::string NewEntityFile(const char* name, const char* entity = "New", DWORD id = 1) {
    EaxFile f("EAtoXV", 69, 1, 0);
    f.DataModel(Id(9, 9), "Sales");
    f.Entity(Id(1, id), entity);
    return Write(name, f.Bytes());
  }

  platform::ScopedResourceHandle resources_;
  pm::platform::AppProfile profile_;
  pm::shell::CArdel2Settings settings_;
  _sCww ww_{};
  pm::platform::HelpId help_{};
  int count_ = -1;
};

TEST_F(EaxFileDialogTest, CommandAsksWithTheOptionsAndImportsTheChosenFile) {
  // With one entity in the model the update by name option is shown; an empty model hides it.
  Ent("Old", nullptr, -1, 1);
  NewEntityFile("in.eax");
  g_mrgasnew = 1;     // reset on opening
  g_mrgxvonly = 1;    // kept from the last import
  g_upd_by_name = 1;  // reset on opening
  Choose("in.eax", [](const Options& option, QDialog& d) {
    EXPECT_FALSE(option(kAsNew)->isChecked());
    EXPECT_TRUE(option(kOnlyHere)->isChecked());
    // This option depends on Import as new, which opens unchecked. It shows the kept value but
    // cannot be changed until the other is checked.
    EXPECT_FALSE(option(kOnlyHere)->isEnabled());
    EXPECT_FALSE(option(kByName)->isHidden()) << "the model has entities";
    EXPECT_EQ(g_mrgasnew, 0);
    EXPECT_EQ(g_upd_by_name, 0);
    // click() acts as the user's press does and emits clicked, which setChecked() would not. The
    // two clicks turn Import as new on and the kept option off, giving the 1 and 0 expected after
    // the import.
    option(kAsNew)->click();
    EXPECT_TRUE(option(kOnlyHere)->isEnabled());
    option(kOnlyHere)->click();
    EXPECT_FALSE(option(kOnlyHere)->isChecked());
    const QImage shot = d.grab().toImage();
    const char* keep = std::getenv("PM_KEEP_SHOTS");
    shot.save(QString::fromStdString((keep ? std::string(keep) : ::testing::TempDir()) +
                                     "/eax_file_dialog.png"));
  });
  ScopedService<ScriptedMessageBox> box;
  Run();
  EXPECT_EQ(help_, pm::uiresources::kHelpEaxImport);
  EXPECT_EQ(count_, 1);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  EXPECT_EQ(g_inadialog, 0);
  EXPECT_EQ(g_mrgasnew, 1) << "stored when the name was confirmed";
  EXPECT_EQ(g_mrgxvonly, 0);
  EXPECT_EQ(g_upd_by_name, 0);
  EXPECT_EQ(s_shown, 1) << "the import previewed its report";
  EXPECT_NE(s_report.find("New"), std::string::npos) << s_report;
  // "Old" was there and "New" was added: 1 + 1 = 2.
  EXPECT_EQ(m_->nents, 2);
  EXPECT_EQ(settings_.GetDefaultSectProfileString("eaxpath", ""),
            std::filesystem::path(Path("in.eax")).parent_path().string());
}

TEST_F(EaxFileDialogTest, UpdateByNameClearsAndDisablesImportAsNewAndIsHiddenWithoutEntities) {
  struct Case {
    const char* name;
    bool entities;
  };
  for (const Case& c : {Case{"model with entities", true}, Case{"empty model", false}}) {
    SCOPED_TRACE(c.name);
    Empty();
    if (c.entities) Ent("Old", nullptr, -1, 1);
    bool hidden = false;
    Choose("", [&](const Options& option, QDialog&) {
      hidden = option(kByName)->isHidden();
      // With the option hidden there is nothing further to press; the empty name makes Choose
      // cancel the dialog.
      if (hidden) return;
      option(kAsNew)->click();
      EXPECT_TRUE(option(kOnlyHere)->isEnabled());
      option(kByName)->click();
      // This global follows the click at once, while g_mrgasnew waits until the file name is
      // confirmed.
      EXPECT_EQ(g_upd_by_name, 1);
      EXPECT_FALSE(option(kAsNew)->isChecked());
      EXPECT_FALSE(option(kAsNew)->isEnabled());
      EXPECT_FALSE(option(kOnlyHere)->isEnabled());
      // Switching update by name off enables Import as new again but does not bring its check mark
      // back, so the option depending on it stays disabled.
      option(kByName)->click();
      EXPECT_EQ(g_upd_by_name, 0);
      EXPECT_TRUE(option(kAsNew)->isEnabled());
      EXPECT_FALSE(option(kOnlyHere)->isEnabled()) << "until Import as new is checked again";
    });
    // A cancelled dialog answers 1, the same as a finished import; 0 is left for a missing model
    // or a failed read.
    EXPECT_EQ(import_eax_dialog(), 1) << "cancelled";
    EXPECT_EQ(hidden, !c.entities);
    EXPECT_EQ(g_mrgasnew, 0);
    EXPECT_EQ(g_upd_by_name, 0) << "a cancelled dialog leaves what the opening set";
  }
}

TEST_F(EaxFileDialogTest, ResultFollowsTheModelAndTheChosenExtension) {
  Ent("Old", nullptr, -1, 1);
  {
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    // Taking the current model away makes the call end with a message. The pointer is put back
    // below because the later steps import into that model.
    gp_cm = nullptr;
    EXPECT_EQ(import_eax_dialog(), 0);
    ASSERT_EQ(box->Calls().size(), 1u);
    EXPECT_EQ(box->Calls()[0].text, "Cannot import .EAX file because no model is active.");
    gp_cm = m_;
  }
  Write("other.txt", "not read");
  Choose("other.txt");
  // The answer is 1 although nothing was imported, so the preview count has to tell the two apart.
  EXPECT_EQ(import_eax_dialog(), 1);
  EXPECT_EQ(s_shown, 0) << "another extension imports nothing";

  NewEntityFile("typed.EAX");
  Choose("typed");  // the default extension is added
  EXPECT_EQ(import_eax_dialog(), 1);
  EXPECT_EQ(s_shown, 1);
  EXPECT_EQ(m_->nents, 2);

  // From here the report preview is refused. The entity has a new name and id, so keeping it would
  // raise the count to 3; a count of 2 shows that it was dropped.
  s_answer = IDCANCEL;
  NewEntityFile("rejected.eax", "Other", 2);
  Choose("rejected.eax");
  EXPECT_EQ(import_eax_dialog(), 0) << "read_eax_file's answer";
  EXPECT_EQ(m_->nents, 2);
}

TEST_F(EaxFileDialogTest, ArrowDictionaryEditorsImportRunsTheSameDialog) {
  pm::dictionaries::InstallDictionaryEditors();
  Ent("Old", nullptr, -1, 1);
  NewEntityFile("in.eax");
  std::vector<DWORD> helps;
  // One driver serves both dialogs. Click 742 on the dictionary opens the file dialog inside that
  // call, so the driver is entered again and the file dialog's help id is pushed first, before the
  // dictionary's own.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    if (auto* f = dynamic_cast<QFileDialog*>(&d)) {
      helps.push_back(pm::platform::NumberOf(g_helpid));
      f->selectFile(QString::fromStdString(Path("in.eax")));
      d.accept();
      return;
    }
    dialogs::Click(d, 742);  // "&Import from Tevro..."
    // Read after the nested dialog has closed, to show that the dictionary's help id was put back.
    helps.push_back(pm::platform::NumberOf(g_helpid));
    dialogs::Click(d, IDCANCEL);
  });
  ScopedService<ScriptedMessageBox> box;
  pm::shell::RunTemplateDialog(IDD_ARROW_DICTIONARY);
  pm::shell::SetTemplateDialogFactory(IDD_ARROW_DICTIONARY, nullptr);
  EXPECT_EQ(helps, (std::vector<DWORD>{13007, IDD_ARROW_DICTIONARY}));
  EXPECT_EQ(s_shown, 1);
  EXPECT_EQ(m_->nents, 2);
}

TEST_F(EaxFileDialogTest, TheOldStyleDialogTemplateCarriesTheSameOptions) {
  Ent("Old", nullptr, -1, 1);
  const std::string path = NewEntityFile("old.eax");
  g_mrgxvonly = 1;
  const std::string filter = LoadMsgStr(pm::uiresources::kStrEAXFilesEaxEax);
  CEAXFileDialog dialog(m_, 0, filter.c_str());
  // Has to be set before DoModal: the list is filled from this folder, and old.eax is the one file
  // expected in it.
  dialog.m_ofn.initialDir = std::filesystem::path(path).parent_path().string();
  std::string files;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    // In this style the options sit directly on the dialog, not on a child template, so they are
    // looked up on the dialog itself.
    CWnd* w = CWnd::FromOwnWidget(&d);
    ASSERT_EQ(w, &dialog) << "the template is the whole dialog";
    EXPECT_EQ(d.windowTitle().toStdString(), "Open");
    auto button = [w](int id) {
      return qobject_cast<QAbstractButton*>(w->GetDlgItem(id)->GetWidget());
    };
    EXPECT_TRUE(button(kOnlyHere)->isChecked());
    EXPECT_FALSE(button(kOnlyHere)->isEnabled());
    button(kByName)->click();
    EXPECT_FALSE(button(kAsNew)->isEnabled());
    auto* list = dynamic_cast<CListBox*>(w->GetDlgItem(1120));
    // Testing `list` in the loop condition leaves `files` empty if the control is missing, and the
    // comparison after DoModal then fails instead of a null pointer being used.
    for (int i = 0; list && i < list->GetCount(); ++i) {
      std::string line;
      list->GetText(i, line);
      files += line + ";";
    }
    const char* keep = std::getenv("PM_KEEP_SHOTS");
    d.grab().save(QString::fromStdString((keep ? std::string(keep) : ::testing::TempDir()) +
                                         "/eax_file_dialog_old_style.png"));
    dialog.SetDlgItemText(1152, "old.eax");
    button(IDOK)->click();
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(files, "old.eax;") << "the files of the type";
  EXPECT_EQ(dialog.GetPathName(), path);
  EXPECT_EQ(g_upd_by_name, 1);
  EXPECT_EQ(g_mrgasnew, 0);
  // The option was disabled throughout, yet its check mark is still stored, so the value kept from
  // before survives the OK.
  EXPECT_EQ(g_mrgxvonly, 1);
}

}  // namespace
}  // namespace pm::test
