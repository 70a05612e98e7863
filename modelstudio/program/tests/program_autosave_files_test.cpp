// Auto-save to the temporary copy and Save As as the user meets them in the
// started program: a Save As over the file of another open model asks first,
// a model's autosave copy goes with its file (a Save As and the close take
// it away, so a later open offers no other model's state), a new name is
// never "changed by another program", the Save As of a model without a file
// is one dialog however long the user keeps it open, the temporary copy
// mode never asks for a name, and no save comes while a modal dialog is
// open, so the keys the user types there stay there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "modelstudio/diagramkinds/new_swim_lane_wizard.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/core/autosave.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/startup_dialog.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;

// A user typing steadily, one key every 40 ms, into whatever widget has
// the keys at that moment: a dialog that opens meanwhile gets the rest, as
// it would get the user's.
class SteadyTyping {
 public:
  explicit SteadyTyping(QString text) : text_(std::move(text)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Next(); });
    timer_.start(40);
  }
  bool Done() const { return next_ >= text_.size(); }
  bool Wait() {
    return QTest::qWaitFor([this] { return Done(); }, 5000);
  }

 private:
  void Next() {
    QWidget* to = QApplication::focusWidget();
    if (Done() || to == nullptr) return;
    const QChar c = text_[next_++];
    QTest::keyClick(to, c.toLatin1());
  }
  QString text_;
  qsizetype next_ = 0;
  QTimer timer_;
};

class ProgramAutosaveFilesTest : public UserProgramTest {
 protected:
  // Tools > Auto Save... by keys: every minute, the mode by its mnemonic
  // ('T' the temporary copy, 'S' the Save As dialog), Enter for OK.
  void UseAutoSave(Qt::Key modeKey, int mode) {
    pm::platform::ui::SetDialogDriver([modeKey](QDialog& d) {
      // The keys go where the user sees them: into the dialog once it is
      // the active window.
      if (!QTest::qWaitForWindowActive(&d)) return d.reject();
      QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
      QWidget* minutes = QApplication::focusWidget();
      if (minutes == nullptr) return d.reject();
      QTest::keyClick(minutes, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(minutes, "1");
      QTest::keyClick(&d, modeKey, Qt::AltModifier);
      // A mnemonic clicks its radio button after the button's press shows.
      QTest::qWait(250);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QApplication::processEvents();
    });
    EXPECT_TRUE(ChooseFromMenu("Tools", "Auto Save..."));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    ASSERT_EQ(g_autosave, 1);
    ASSERT_EQ(g_autosavemode, mode);
  }
  void UseTemporaryCopy() { UseAutoSave(Qt::Key_T, pm::shell::kAutosaveTempCopy); }

  // The countdown's next tick ends it, and the ticks come every 100 ms
  // instead of every 12 seconds: the same timer of the frame, sooner.
  void TickSoon() {
    g_tickcnt = 1;
    ::SetTimer(frame_->m_hWnd, pm::shell::kAutosaveTimerId, 100, nullptr);
  }

  // File > New by keys, the name typed into the start-up dialog.
  sModel* NewModelByHand(const std::string& name) {
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      CWnd* w = CWnd::FromOwnWidget(&d);
      CWnd* item = w != nullptr ? w->GetDlgItem(IDC_STARTUP_NAME) : nullptr;
      if (item == nullptr) return d.reject();
      item->GetWidget()->setFocus();
      QTest::keyClick(item->GetWidget(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(item->GetWidget(), QString::fromStdString(name));
      QTest::keyClick(item->GetWidget(), Qt::Key_Return);
      QApplication::processEvents();
      if (d.isVisible()) d.reject();
    });
    const bool chosen = ChooseFromMenu("File", "New...");
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    if (!chosen) return nullptr;
    for (sModel* m = gp_modelhead; m != nullptr; m = m->next)
      if (m->name != nullptr && name == m->name) return m;
    return nullptr;
  }

  // The model's first diagram window active, the keys in its diagram.
  void Activate(sModel* m) {
    for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
      CChildFrame* f = CChildFrame::FromDiagramHwnd(m->dgrs[i].hwnd);
      if (f == nullptr) continue;
      f->MDIActivate();
      QApplication::processEvents();
      ::SetFocus(f->DiagramHwnd());
      QApplication::processEvents();
      return;
    }
    ADD_FAILURE() << "the model has no window";
  }

  // Alt+F8 where the user works: one auto-save at once.
  void SaveNow() {
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdSaveNow), 0);
    QApplication::processEvents();
  }

  // File > Save As by keys, the name typed into the dialog, then Enter.
  bool SaveAsTyped(const std::string& typed) {
    bool shown = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      auto* f = dynamic_cast<QFileDialog*>(&d);
      auto* name = f != nullptr ? f->findChild<QLineEdit*>("fileNameEdit") : nullptr;
      if (name == nullptr) return d.reject();
      shown = true;
      // The user reads the folder's list before typing: the dialog has
      // listed the files and selected the proposed one.
      QTest::qWait(300);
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

  std::vector<std::string> TextsSince(std::size_t from) const {
    std::vector<std::string> out;
    const auto& calls = (*boxes_)->Calls();
    for (std::size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].text);
    return out;
  }
  static bool Holds(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  std::size_t Seen() const { return (*boxes_)->Calls().size(); }

  static sModel* Open(const fs::path& path) {
    if (!pm::shell::HandleStartupArgument("-m " + path.string())) return nullptr;
    QApplication::processEvents();
    return g_cww != nullptr ? gp_cm : nullptr;
  }
};

TEST_F(ProgramAutosaveFilesTest, SaveAsOverTheFileOfAnotherOpenModelAsksAndNoLeavesItAlone) {
  ASSERT_TRUE(started_);
  const fs::path rich = TempDir() / "rich-sample-model.xv1";
  const fs::path plain = TempDir() / "sample-model.xv1";
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(rich.string()));
  ASSERT_TRUE(pm::samples::WriteSampleModel(plain.string()));
  const std::string plainBytes = ReadFile(plain);
  sModel* handling = Open(plain);
  ASSERT_NE(handling, nullptr);
  sModel* fulfilment = Open(rich);
  ASSERT_NE(fulfilment, nullptr);
  ASSERT_EQ(gp_cm, fulfilment);
  const std::string otherName = handling->name ? handling->name : "";

  // The dialog's own "already exists" answered Yes; the next question No.
  const std::size_t from = Seen();
  (*boxes_)->Answer(IDYES);
  (*boxes_)->Answer(IDNO);
  ASSERT_TRUE(SaveAsTyped(plain.filename().string()));
  const std::vector<std::string> asked = TextsSince(from);
  ASSERT_EQ(asked.size(), 2u) << "only the dialog's question was asked";
  EXPECT_NE(asked[1].find("open as the model \"" + otherName + "\""), std::string::npos)
      << asked[1];
  EXPECT_TRUE(ReadFile(plain) == plainBytes) << "No left the other model's file alone";
  EXPECT_STREQ(fulfilment->filename, rich.string().c_str());

  // Yes replaces it, as the user chose.
  (*boxes_)->Answer(IDYES);
  (*boxes_)->Answer(IDYES);
  ASSERT_TRUE(SaveAsTyped(plain.filename().string()));
  EXPECT_STREQ(fulfilment->filename, plain.string().c_str());
  EXPECT_EQ((*boxes_)->Pending(), 0u);
}

// The copy Alt+F8 writes beside a model's file belongs to that model: a Save
// As to another name takes it away, so does the close, and opening the file
// again afterwards asks nothing about a recovery.
TEST_F(ProgramAutosaveFilesTest, AnAutosaveCopyGoesWithItsModelsFileAndTheClose) {
  ASSERT_TRUE(started_);
  const fs::path rich = TempDir() / "rich-sample-model.xv1";
  const fs::path plain = TempDir() / "sample-model.xv1";
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(rich.string()));
  ASSERT_TRUE(pm::samples::WriteSampleModel(plain.string()));
  sModel* handling = Open(plain);
  ASSERT_NE(handling, nullptr);
  sModel* fulfilment = Open(rich);
  ASSERT_NE(fulfilment, nullptr);
  UseTemporaryCopy();

  const fs::path richCopy = TempDir() / "rich-sample-model.xvB";
  const fs::path plainCopy = TempDir() / "sample-model.xvB";
  Activate(fulfilment);
  dirty_mod(fulfilment);
  SaveNow();
  ASSERT_TRUE(fs::exists(richCopy)) << "Alt+F8 wrote the copy";
  Activate(handling);
  dirty_mod(handling);
  SaveNow();
  ASSERT_TRUE(fs::exists(plainCopy));

  // Save As a new name: the copy beside the former file goes.
  Activate(fulfilment);
  const std::size_t from = Seen();
  ASSERT_TRUE(SaveAsTyped("fulfilment v2.xv1"));
  EXPECT_TRUE(TextsSince(from).empty()) << TextsSince(from).front();
  EXPECT_STREQ(fulfilment->filename, (TempDir() / "fulfilment v2.xv1").string().c_str());
  EXPECT_FALSE(fs::exists(richCopy)) << "the former file's copy went with the Save As";
  EXPECT_TRUE(fs::exists(plainCopy)) << "the other model's copy stays while it is open";

  // The normal exit, its save questions answered No: no copy is left.
  for (int i = 0; i < 4; ++i) (*boxes_)->Answer(IDNO);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  (*boxes_)->DropPending();
  EXPECT_EQ(gp_modelhead, nullptr) << "the exit closed every model";
  EXPECT_FALSE(fs::exists(plainCopy)) << "the close took the copy away";
  for (const auto& e : fs::directory_iterator(TempDir()))
    EXPECT_NE(e.path().extension().string(), ".xvB") << e.path();
}

// A model file changed by another writer, then Save As a name that a lookup
// without case would take for it: the name reaches no file, so nothing was
// changed by another program and the new file is written unasked.
TEST_F(ProgramAutosaveFilesTest, SaveAsANewNameIsNeverChangedByAnotherProgram) {
  ASSERT_TRUE(started_);
  const fs::path plain = TempDir() / "sample-model.xv1";
  const fs::path other = TempDir() / "other.xv1";
  ASSERT_TRUE(pm::samples::WriteSampleModel(plain.string()));
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(other.string()));
  sModel* m = Open(plain);
  ASSERT_NE(m, nullptr);
  // Another program saves over the file, as a second model's save does.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  fs::copy_file(other, plain, fs::copy_options::overwrite_existing);
  const std::string replaced = ReadFile(plain);
  const std::size_t from = Seen();
  ASSERT_TRUE(SaveAsTyped("SAMPLE-model.xv1"));
  EXPECT_TRUE(TextsSince(from).empty()) << TextsSince(from).front();
  EXPECT_TRUE(fs::is_regular_file(TempDir() / "SAMPLE-model.xv1"));
  EXPECT_STREQ(m->filename, (TempDir() / "SAMPLE-model.xv1").string().c_str());
  EXPECT_TRUE(ReadFile(plain) == replaced) << "the other program's file is untouched";
}

// With the Save As dialog chosen, a model without a file gets the dialog
// when its interval ends; the ticks that come while the user keeps that
// dialog open (and Alt+F8 there) open no second one.
TEST_F(ProgramAutosaveFilesTest, AModelWithoutAFileGetsOneSaveAsDialogWhileItIsOpen) {
  ASSERT_TRUE(started_);
  frame_->CreateNewModel("No file yet");
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->filename == nullptr || m->filename[0] == '\0');
  Activate(m);
  UseAutoSave(Qt::Key_S, pm::shell::kAutosaveAskName);
  Activate(m);
  int dialogs = 0;
  int open = 0;
  int mostOpen = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++dialogs;
    mostOpen = std::max(mostOpen, ++open);
    if (dialogs == 1) {
      // Two intervals of ticks and a Save now while the dialog is up.
      for (int tick = 0; tick < 2 * 5 + 1; ++tick) {
        frame_->SendMessage(WM_TIMER, pm::shell::kAutosaveTimerId, 0);
        QApplication::processEvents();
      }
      SaveNow();
    }
    --open;
    d.reject();
  });
  for (int tick = 0; tick < 5 && dialogs == 0; ++tick) {
    frame_->SendMessage(WM_TIMER, pm::shell::kAutosaveTimerId, 0);
    QApplication::processEvents();
  }
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  EXPECT_EQ(dialogs, 1) << "one Save As dialog for the interval";
  EXPECT_EQ(mostOpen, 1) << "never one dialog over another";
  EXPECT_EQ(g_tickcnt, 5) << "the countdown starts anew after the dialog";
}

struct WizardCase {
  const char* what;
  bool titled;      // the sample's file opened, else a model made by File > New
  Qt::Key modeKey;  // the Auto-Save Setup mnemonic of the mode
  int mode;
  int saveAsAfter;  // Save As dialogs at the first tick after the wizard
  bool copyAfter;   // the temporary copy beside the file after that tick
};

// Auto-save set up by keys, the Swim Lane Diagram Wizard opened and its
// diagram name typed while the countdown ends. No save comes while the
// wizard is open: no Save As dialog takes the keys (every typed key lands
// in the wizard's name) and no copy is written under it; the save waits
// for the first tick after the wizard. A model without a file, in the
// temporary copy mode, has no copy to write: no dialog, then or later.
TEST_F(ProgramAutosaveFilesTest, NoSaveAndNoDialogComesOverAModalWizardTheKeysStayInIt) {
  const WizardCase cases[] = {
      {"untitled, temporary copy", false, Qt::Key_T, pm::shell::kAutosaveTempCopy, 0, false},
      {"untitled, Save As dialog", false, Qt::Key_S, pm::shell::kAutosaveAskName, 1, false},
      {"titled, temporary copy", true, Qt::Key_T, pm::shell::kAutosaveTempCopy, 0, true},
  };
  for (const WizardCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(started_);
    for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
    while (gp_modelhead) pm::shell::close_model(gp_modelhead, 0);
    (*boxes_)->DropPending();
    const fs::path file = TempDir() / "sample-model.xv1";
    const fs::path copy = TempDir() / "sample-model.xvB";
    fs::remove(copy);
    sModel* m = nullptr;
    if (c.titled) {
      ASSERT_TRUE(pm::samples::WriteSampleModel(file.string()));
      m = Open(file);
    } else {
      m = NewModelByHand("Hand");
      // A role group for the lanes, as the role dictionary makes one.
      long group = -1;
      ASSERT_TRUE(m != nullptr && m->role_dict != nullptr);
      m->role_dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext(), group);
      m->role_dict->GetRoleTypeList()->GetItemAt(group)->SetName("Staff");
    }
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->filename == nullptr || m->filename[0] == '\0', !c.titled);
    Activate(m);
    UseAutoSave(c.modeKey, c.mode);
    Activate(m);

    const QString typed = "Order handling lanes";
    QString inWizard;
    std::vector<std::string> over;  // the dialogs opened over the wizard
    bool copyUnder = false;
    bool wizard = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      QLineEdit* name = nullptr;
      for (QLineEdit* e : d.findChildren<QLineEdit*>())
        if (CWnd* w = CWnd::FromWidget(e);
            w != nullptr && ::GetDlgCtrlID(w->m_hWnd) == CNewSwimLaneDgmTypeWizPage::IDC_NAME)
          name = e;
      if (wizard || name == nullptr) {
        // A dialog over the wizard: the user goes on typing into it until
        // the name is done, then it is cancelled.
        QTest::qWait(300);
        std::string seen = "\"" + d.windowTitle().toStdString() + "\"";
        if (auto* box = d.findChild<QLineEdit*>("fileNameEdit"))
          seen += " with \"" + box->text().toStdString() + "\" in its name box";
        over.push_back(seen);
        d.reject();
        return;
      }
      wizard = true;
      name->setFocus();
      QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(name, Qt::Key_Delete);
      SteadyTyping keys(typed);
      TickSoon();
      EXPECT_TRUE(keys.Wait()) << "every key was typed";
      // A few ticks more while the wizard stays open.
      QTest::qWait(400);
      copyUnder = fs::exists(copy);
      inWizard = name->text();
      d.grab().save(QString::fromStdString(
          ShotPath(std::string("autosave_wizard_") + (c.titled ? "titled" : "untitled") + ".png")));
      d.reject();
    });
    ASSERT_TRUE(ChooseFromMenu("Diagram", "Add Swim Lane diagram..."));
    EXPECT_TRUE(wizard) << "the wizard opened";
    EXPECT_TRUE(over.empty()) << "a dialog opened over the wizard: " << over.front();
    EXPECT_EQ(inWizard.toStdString(), typed.toStdString()) << "every key went to the wizard";
    EXPECT_FALSE(copyUnder) << "no copy was written while the wizard was open";

    // The wizard closed, the user back in the diagram: the next tick saves.
    int saveAs = 0;
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (dynamic_cast<QFileDialog*>(&d) != nullptr) ++saveAs;
      d.reject();
    });
    Activate(m);
    TickSoon();
    // Done when the save restarted the countdown.
    EXPECT_TRUE(QTest::qWaitFor([] { return g_tickcnt == 5; }, 5000))
        << "the countdown started anew after the save";
    QTest::qWait(200);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_EQ(saveAs, c.saveAsAfter);
    EXPECT_EQ(fs::exists(copy), c.copyAfter);
    std::vector<std::string> copies;
    for (const auto& e : fs::directory_iterator(TempDir()))
      if (e.path().extension().string() == ".xvB") copies.push_back(e.path().filename().string());
    EXPECT_EQ(copies.size(), c.copyAfter ? 1u : 0u) << "no other copy anywhere";
    ::KillTimer(frame_->m_hWnd, pm::shell::kAutosaveTimerId);
    g_autotimer = 0;
  }
}

}  // namespace
}  // namespace pm::test
