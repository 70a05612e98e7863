// The exchange file commands as a user runs them: the frame's command, the
// file dialog answered, the file written or read.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>

#include "modelstudio/exchange/core/tests/xvx_fixture.h"
#include "modelstudio/exchange/xvx_dialogs.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

using platform::ScopedService;
using platform::ScriptedMessageBox;

// Gives the exchange commands the surroundings they expect: installed handlers and a current
// window whose model is the fixture's.
class XvxDialogsTest : public XvxTest {
 protected:
  XvxDialogsTest() {
    pm::exchange::InstallExchangeCommands();
    ww_.model = m_;
    g_cww = &ww_;
  }
  ~XvxDialogsTest() override {
    // g_cww points to a member of this fixture and must be cleared before that member goes away.
    g_cww = nullptr;
    pm::platform::ui::ResetCommonDialogs();
    pm::shell::ResetFrameCommands();
  }
  // The next file dialog chooses `name` in the test's folder (empty:
  // cancels); its help context and dialog count are recorded.
  void Choose(std::string name) {
    pm::platform::ui::SetDialogDriver([this, name](QDialog& q) {
      // The help id and the dialog count are read while the dialog is open, since both are back at
      // their resting values after the command.
      helps_.push_back(pm::platform::NumberOf(g_helpid));
      counts_.push_back(g_inadialog);
      auto* f = dynamic_cast<QFileDialog*>(&q);
      // A dialog of another type is rejected too, so an unexpected one cannot block the test.
      if (!f || name.empty()) {
        q.reject();
        return;
      }
      f->selectFile(QString::fromStdString(Path(name.c_str())));
      q.accept();
    });
  }
  // The handler is looked up by command, as the frame does it. The function returns void because
  // ASSERT_NE needs that.
  static void Run(pm::uiresources::CommandId command) {
    auto handler = pm::shell::GetFrameCommandHandler(command);
    ASSERT_NE(handler, nullptr);
    handler(command);
  }

  _sCww ww_{};
  std::vector<DWORD> helps_;
  std::vector<int> counts_;
};

TEST_F(XvxDialogsTest, ExportCommandsWriteTheirLayoutIntoTheChosenFile) {
  Tables(1, 0);
  struct Case {
    UINT command;
    char version;
  };
  for (const Case& c : {Case{25214, 'E'}, Case{25210, ';'}}) {
    SCOPED_TRACE(c.command);
    const char* name = c.command == 25214 ? "new.xvx" : "old.xvx";
    Choose(name);
    Run(pm::uiresources::CommandIdOfNumber(c.command));
    // The length 7 keeps the zero byte after "XVtoTV" in the string. The eighth byte is the
    // version: 'E' for command 25214 and ';' for 25210.
    EXPECT_EQ(Bytes(Path(name)).substr(0, 8), std::string("XVtoTV\0", 7) + c.version);
    EXPECT_STREQ(m_->xvxpath, Path(name).c_str());
    EXPECT_EQ(helps_.back(), NumberOf(pm::uiresources::kHelpExchangeExport));
    EXPECT_EQ(counts_.back(), 1);
    EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
    EXPECT_EQ(g_inadialog, 0);
    // Releases the path stored by this export, so that the second case does not start with the
    // first file as its link.
    m_->xvxpath = static_cast<char*>(farzfree(m_->xvxpath));
  }
}

TEST_F(XvxDialogsTest, ExportReadsUnansweredLinkQuietlyAndCancelWritesNothing) {
  Tables(1, 0);
  gp_cm = m_;
  // The linked file still carries the export mark "XVtoTV". An answered file begins with "TVtoXV",
  // as in the import test.
  const std::string linked = Write("linked.xvx", AnswerFile("XVtoTV", 69).Bytes());
  Text(m_->xvxpath, linked.c_str());
  ScopedService<ScriptedMessageBox> box;
  Choose("");
  // A cancelled export returns 0, the same value as an export without a model, while a written
  // file returns 1.
  EXPECT_EQ(export_xvx_dialog(m_, 0), 0);
  Choose("again.xvx");
  EXPECT_EQ(export_xvx_dialog(m_, 0), 1);
  EXPECT_TRUE(box->Calls().empty()) << "the unanswered link is not reported";
  EXPECT_EQ(Bytes(Path("again.xvx")).substr(0, 6), "XVtoTV");
  EXPECT_STREQ(m_->xvxpath, Path("again.xvx").c_str());
  EXPECT_EQ(export_xvx_dialog(nullptr, 0), 0);
}

TEST_F(XvxDialogsTest, ImportReadsTheChosenFileIntoTheCurrentModel) {
  Tables(1, 0);
  AnswerFile f("TVtoXV", 69);
  f.NewerBlock(1, 0, nullptr);
  f.NewerEntity(PtUCObjectId(), Id(4, 44), 1);
  Write("in.xvx", f.Bytes());
  // The entity starts with a blank id, so the value checked at the end can only come from the
  // file.
  m_->ents[0].tvid = new PtUCObjectId();
  {
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    // Without a current model the import shows its message and returns 0.
    gp_cm = nullptr;
    EXPECT_EQ(import_xvx_dialog(), 0);
    EXPECT_EQ(box->Calls().at(0).text, "Cannot import .XVX file because no model is active.");
  }
  gp_cm = m_;
  Choose("");
  // Unlike the export, a cancelled import returns 1.
  EXPECT_EQ(import_xvx_dialog(), 1) << "cancelled";
  // The earlier message box ended with its block, so this one counts just the messages of the
  // import below.
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  Choose("in.xvx");
  Run(pm::uiresources::kCmdFileImportTevroXVX);
  EXPECT_EQ(helps_.back(), NumberOf(pm::uiresources::kHelpExchangeImport));
  EXPECT_EQ(*m_->ents[0].tvid, Id(4, 44));
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Import completed.\nTevro IDs updated from XVX file.");
}

}  // namespace
}  // namespace pm::test
