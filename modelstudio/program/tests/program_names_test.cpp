// File names as a desktop hands them to the program: the start-up
// arguments in UTF-8 through the application object's start (as main()
// starts it), a model and an XML export with letters outside ASCII, a name
// the code page cannot hold refused by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modelstudio/program/program_install.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winpath.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "samples/sample_model.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;

int ModelCount() {
  int n = 0;
  for (sModel* m = gp_modelhead; m; m = m->next) ++n;
  return n;
}

// Answers every box with its default button and notes, with each text, how
// many models were open while it was up.
class WatchingBox : public pm::platform::MessageBoxService {
 public:
  struct Seen {
    std::string text;
    int models;
  };
  int Show(const pm::platform::MessageBoxCall& call) override {
    seen.push_back({call.text, ModelCount()});
    return pm::platform::DefaultButton(call.type);
  }
  void Beep(UINT) override {}
  std::vector<Seen> seen;
};

// The program started with the arguments (UTF-8, as a shell passes them).
class ProgramNamesTest : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& args) {
    pm::procdata::ResetProcData();
    ResetProgramState();
    pm::platform::ui::SetKeyModifiers(false, false, false);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    pm::program::InstallProgram();
    store_ = {"modelstudio"};
    store_.insert(store_.end(), args.begin(), args.end());
    argv_.clear();
    for (std::string& s : store_) argv_.push_back(s.data());
    argv_.push_back(nullptr);
    app_.InitApplication(static_cast<int>(store_.size()), argv_.data());
    pm::program::InstallLibraryDialogs();
    box_ = std::make_shared<WatchingBox>();
    previous_ = pm::platform::InstallService(box_);
    started_ = app_.InitInstance() != FALSE;
    frame_ = app_.MainFrame();
    QApplication::processEvents();
  }
  ~ProgramNamesTest() override {
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    CloseProgram(app_, nullptr);
    if (previous_) pm::platform::InstallService(previous_);
    pm::platform::ui::ResetCommonDialogs();
    ResetProgramState();
    pm::procdata::ResetProcData();
  }
  sModel* Named(const std::string& file) {
    for (sModel* m = gp_modelhead; m; m = m->next)
      if (m->filename && std::string(m->filename).find(file) != std::string::npos) return m;
    return nullptr;
  }

  CArdel2App app_;
  std::vector<std::string> store_;
  std::vector<char*> argv_;
  std::shared_ptr<WatchingBox> box_;
  std::shared_ptr<pm::platform::MessageBoxService> previous_;
  bool started_ = false;
  CMainFrame* frame_ = nullptr;
};

TEST_F(ProgramNamesTest, AModelNamedOutsideAsciiOpensFromTheCommandLine) {
  const std::string host = (TempDir() / "mod\xC3\xA8le.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(pm::platform::FromHostPath(host)));
  Start({"-m", host});
  ASSERT_TRUE(started_);
  EXPECT_TRUE(box_->seen.empty()) << box_->seen.front().text;
  sModel* m = Named("mod\xE8le.xv1");
  ASSERT_NE(m, nullptr) << "-m opened the model";
  // Its export, named in the same way, written where the user chose.
  const std::string xml = (TempDir() / "caf\xC3\xA9.xml").string();
  ASSERT_EQ(pm::shell::SaveModelAsChosen(m, pm::platform::FromHostPath(xml)), 1);
  EXPECT_TRUE(fs::exists(xml));
}

// The export named outside ASCII opens from the command line.
TEST_F(ProgramNamesTest, AnXmlExportNamedOutsideAsciiOpensFromTheCommandLine) {
  const std::string model = (TempDir() / "source.xv1").string();
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(model));
  const std::string xml = (TempDir() / "caf\xC3\xA9.xml").string();
  {
    Start({"-m", model});
    ASSERT_TRUE(started_);
    sModel* m = Named("source.xv1");
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(pm::shell::SaveModelAsChosen(m, pm::platform::FromHostPath(xml)), 1);
  }
  ASSERT_TRUE(fs::exists(xml));
  const int before = ModelCount();
  ASSERT_TRUE(pm::shell::HandleStartupArgument(pm::platform::FromHostPath(xml)));
  QApplication::processEvents();
  EXPECT_EQ(ModelCount(), before + 1) << "the export opened";
  EXPECT_TRUE(box_->seen.empty()) << box_->seen.front().text;
}

TEST_F(ProgramNamesTest, ANameTheCodePageCannotHoldIsRefusedByName) {
  const std::string host = (TempDir() / "\xCE\xA9mega.xv1").string();
  {
    std::ofstream f(host, std::ios::binary);
    f << "x";
  }
  Start({"-m", host});
  ASSERT_TRUE(started_);
  ASSERT_EQ(box_->seen.size(), 1u);
  EXPECT_EQ(
      box_->seen[0].text.rfind(pm::platform::FromHostPath(TempDir().string()) + "/?mega.xv1\n", 0),
      0u)
      << box_->seen[0].text;
  EXPECT_EQ(Named("mega.xv1"), nullptr);
}

}  // namespace
}  // namespace pm::test
