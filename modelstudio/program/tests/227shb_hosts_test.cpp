// The started program hands the application object's start-up, the main
// frame's close, the repository base and commands, the dictionary purge, the
// dictionary merge and the printer orientations their program-wide hosts,
// not the defaults of a shell alone.
#include <gtest/gtest.h>

#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/program/shell_hosts_install.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/repository/repository_install.h"
#include "modelstudio/repository/xv_registration.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/startup_calls.h"

namespace pm::test {
namespace {

// The tests on this fixture first check the class of an installed host and then, for some, call it
// in a program where the test has opened no model and made no connection. The expected answers,
// such as a count of 0, hold only in that state.
class ApplicationHostsTest : public ProgramTest {};

TEST_F(ApplicationHostsTest, TheProgramInstallsTheStartupFrameCloseAndRepositoryBaseHosts) {
  ASSERT_TRUE(started_);
  EXPECT_NE(dynamic_cast<pm::program::ProgramStartup*>(&pm::shell::CurrentStartupHost()), nullptr)
      << "the methodologies, drawing hooks and connection dialog of the program";
  EXPECT_NE(
      dynamic_cast<pm::program::ProgramFrameShutdown*>(&pm::shell::CurrentFrameShutdownHost()),
      nullptr)
      << "the reports' and repository's frees at the frame's close";
  // Fetches the host again and calls it, so the answer comes from the installed object and not
  // just from its type.
  EXPECT_FALSE(pm::shell::CurrentFrameShutdownHost().gridDiscardsNcActivate())
      << "no grid list is open";
  pm::shell::RepositoryBaseHost& base = pm::shell::CurrentRepositoryBaseHost();
  // An ASSERT, unlike the checks above: with another class installed the answers below would say
  // nothing about the repository integration, so the test stops here.
  ASSERT_NE(dynamic_cast<RepositoryIntegrationBase*>(&base), nullptr)
      << "the open models' walks over the application object's base";
  // The test opens no model before this call, so the count must be 0 and the lookup below must
  // find nothing.
  EXPECT_EQ(base.countRepositoryModels(), 0) << "no model bound to a repository is open";
  EXPECT_FALSE(base.isRepositoryModelOpen(1, 0));
}

TEST_F(ApplicationHostsTest, TheProgramInstallsTheRepositoryCommandPurgeMergeAndPrinterHosts) {
  ASSERT_TRUE(started_);
  pm::shell::RepositoryCommandHost& commands = pm::shell::CurrentRepositoryCommandHost();
  // Stops the test on a wrong class, since the administrator answer below is meant to come from
  // RepositoryCommands.
  ASSERT_NE(dynamic_cast<pm::repository::RepositoryCommands*>(&commands), nullptr)
      << "the repository integration's commands over the application object's";
  EXPECT_FALSE(commands.isUserAdmin()) << "not connected: no administrator";
  EXPECT_NE(dynamic_cast<pm::dictionaries::DictionaryPurge*>(&pm::shell::CurrentPurgeHost()),
            nullptr)
      << "the purge deletes through the arrow data code and tests arrows with icom_in_use";
  // From here on the checks look at the class alone; no purge, merge or printer change is run, so
  // the message describes the host and is printed only on failure.
  EXPECT_NE(
      dynamic_cast<pm::program::ProgramDictionaryMerge*>(&pm::shell::CurrentDictionaryMergeHost()),
      nullptr)
      << "the merge engine, then the method tree refreshed";
  EXPECT_NE(dynamic_cast<pm::shell::ChainedPrinterOrientations*>(
                &pm::shell::CurrentPrinterOrientationHost()),
            nullptr)
      << "the diagram and report printers keep their orientations";
}

}  // namespace
}  // namespace pm::test
