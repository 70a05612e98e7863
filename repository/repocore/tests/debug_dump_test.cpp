// The debug-dump controller: switches, channels with accumulators and
// clocks, the API-transit dump and the update-record dump, all written into
// the private diagnostics folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/testing/test_env.h"
#include "platform/core/wallclock.h"
#include "repository/repocore/debug_dump.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace repocore_test {
namespace {

namespace fs = std::filesystem;

// Drives the shared debug-dump controller and compares what it writes with the expected text. The
// fixture points XDG_STATE_HOME at a temporary folder, so output lands in its modelstudio
// subfolder, and it clears the three QN_ variables before and after each test so that no setting
// carries over. ReadEnvironmentSwitches turns those variables into switches and channels. A
// channel has to be opened before text, accumulators, timers or update records can reach its file,
// and calls on a closed one report failure. Tests that write times use a fake clock, which makes
// the seconds and milliseconds exact.
class DebugDumpTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    state_ = pm::test::TempDir() / "state";
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
    unsetenv("QN_API_TRANSIT");
    unsetenv("QN_SAVE_TIMING");
    unsetenv("QN_DEBUG_API_ON_WRITE");
  }
  void TearDown() override {
    unsetenv("QN_API_TRANSIT");
    unsetenv("QN_SAVE_TIMING");
    unsetenv("QN_DEBUG_API_ON_WRITE");
    RepoCoreTest::TearDown();
    unsetenv("XDG_STATE_HOME");
  }
  fs::path File(const std::string& name) const { return state_ / "modelstudio" / name; }
  std::string Read(const std::string& name) const { return pm::test::ReadFile(File(name)); }

  fs::path state_;
  QNODebugDumpControllerI* ddc = DebugDumpController();
};

TEST_F(DebugDumpTest, SwitchesStartWithTwoFiveAndSixOnAndFollowTheEnvironment) {
  EXPECT_EQ(ddc, DebugDumpController());
  // Valid switch numbers run from 1 to 7; others read as 0.
  for (int n : {0, 8, -1, 100}) EXPECT_EQ(ddc->GetSwitch(n), 0) << n;
  std::string on;
  for (int n = 1; n <= 7; ++n) on += ddc->GetSwitch(n) ? '1' : '0';
  // Position n in the string is switch n, so the ones stand for 2, 5 and 6.
  EXPECT_EQ(on, "0100110");
  // Setting a number outside the range is ignored without a report.
  ddc->SetSwitch(8, 1);
  EXPECT_EQ(ddc->GetSwitch(8), 0);
  EXPECT_FALSE(ATActivated());

  // Unset variables change nothing; "TRUE" only (exact) switches on.
  ddc->ReadEnvironmentSwitches();
  EXPECT_EQ(ddc->GetSwitch(2), 1);
  EXPECT_FALSE(ddc->HasChannel(DDCSaveTimingKey()));
  setenv("QN_DEBUG_API_ON_WRITE", "true", 1);
  setenv("QN_API_TRANSIT", "TRUE", 1);
  setenv("QN_SAVE_TIMING", "TRUE", 1);
  ddc->ReadEnvironmentSwitches();
  // The variable is set, but lower-case \"true\" is not the exact word, so switch 2 goes from its
  // default 1 to 0.
  EXPECT_EQ(ddc->GetSwitch(2), 0);
  EXPECT_TRUE(ATActivated());
  EXPECT_TRUE(ddc->HasChannel("QuillonSaveTiming.txt"));
  // Opening a channel writes the banner at once, before any text is sent.
  EXPECT_EQ(Read("QuillonSaveTiming.txt"), "\n**** FILE OPENED ****\n");
  setenv("QN_SAVE_TIMING", "FALSE", 1);
  ddc->ReadEnvironmentSwitches();
  EXPECT_FALSE(ddc->HasChannel(DDCSaveTimingKey()));
  EXPECT_EQ(DDCAPITransitKey(), "APITransit");
  EXPECT_EQ(DDCUpdateRecordKey(), "QuillonUpdateRecords.txt");
}

TEST_F(DebugDumpTest, TransitDumpWritesOnlyWhileSwitchedOn) {
  ddc->DumpPrintf("call %d\n", 1);
  ddc->StartDump("m", true);
  ddc->DumpValue("x");
  EXPECT_FALSE(fs::exists(File("QNDbg.txt")));
  EXPECT_FALSE(fs::exists(File("QNDbgLOAD-m.txt")));
  // The folder may be missing or empty, which also rules out a file under some unexpected name.
  EXPECT_FALSE(fs::exists(state_ / "modelstudio") && !fs::is_empty(state_ / "modelstudio"));

  setenv("QN_API_TRANSIT", "TRUE", 1);
  ddc->ReadEnvironmentSwitches();
  // The flag picks the word in the file name: true gives LOAD, false gives SAVE.
  ddc->StartDump("C:\\models/a*b?\"c\"<d>|e", false);
  // Characters that are awkward in file names are replaced one for one, such as ':' by ';', '\\'
  // by '[', '/' by ']' and '*' by '~'. The first line inside the file keeps the name as it was
  // given.
  const std::string name = "QNDbgSAVE-C;[models]a~b$'c'{d}!e.txt";
  EXPECT_EQ(Read(name), "\nC:\\models/a*b?\"c\"<d>|e\n");
  ddc->DumpPrintf("call %s(%d)", "Open", 3);
  ddc->DumpPrintf(" ");
  ddc->DumpValue(nullptr);
  ddc->DumpValue(std::string(60, 'v').c_str());
  // Values are written in angle brackets with a space after them. The 60 characters above are cut
  // to 50 plus dots, and here the percent sign and the line break are dropped, leaving 50lf.
  ddc->DumpValue("50%\r\nlf");
  EXPECT_EQ(Read(name), "\nC:\\models/a*b?\"c\"<d>|e\ncall Open(3) null <" + std::string(50, 'v') +
                            "...> <50lf> ");
  // Owner-only file in an owner-only folder.
  EXPECT_EQ(fs::status(File(name)).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(state_ / "modelstudio").permissions() & fs::perms::all,
            fs::perms::owner_all);

  ddc->SetDumpName("x/y:z", false);
  // The cast reaches DumpFileName on the concrete class, as ddc is held through its interface.
  EXPECT_EQ(static_cast<QNODebugDumpController*>(ddc)->DumpFileName(), "QNDbgSAVE-x]y;z.txt");
  ddc->IndentDump();
  ddc->IndentDump();
  EXPECT_EQ(ddc->GetDumpIndent(), "        ");
  ddc->OutdentDump();
  EXPECT_EQ(ddc->GetDumpIndent(), "    ");
  ddc->OutdentDump();
  // One outdent more than there were indents: the indent stops at empty.
  ddc->OutdentDump();
  EXPECT_EQ(ddc->GetDumpIndent(), "");
}

TEST_F(DebugDumpTest, ChannelsIndentTimeAndAccumulate) {
  pm::platform::FakeWallClock clock(5000, 250);
  const CString key = "Channel.txt";
  EXPECT_FALSE(ddc->WriteText(key, "none", -1));
  // An indent of -1 stands for a channel that is not open, since an open one starts at 0.
  EXPECT_EQ(ddc->GetChannelIndent(key), -1);
  EXPECT_FALSE(ddc->SetAccumulator(key, "a", true));
  ddc->SetChannel(key, true, true);
  ASSERT_TRUE(ddc->HasChannel(key));
  EXPECT_EQ(ddc->GetChannelIndent(key), 0);
  EXPECT_TRUE(ddc->SetChannelIndent(key, 2));
  // Passing -1 uses the channel's own indent, here 2, while 0 or more replaces it for this one
  // write.
  EXPECT_TRUE(ddc->WriteText(key, "hello", -1));
  EXPECT_TRUE(ddc->WriteText(key, "flat", 0));

  // Adding does not create an accumulator; it must have been enabled with SetAccumulator.
  EXPECT_FALSE(ddc->AddToAccumulator(key, "Save", 1, 0));
  EXPECT_TRUE(ddc->SetAccumulator(key, "Save", true));
  EXPECT_TRUE(ddc->HasAccumulator(key, "Save"));
  // The arguments are seconds and milliseconds, and the excess carries over: 0 s 1500 ms is
  // written as 1 s 500 ms.
  EXPECT_TRUE(ddc->AddToAccumulator(key, "Save", 0, 1500));
  EXPECT_TRUE(ddc->WriteAccumulator(key, "Save", "total", false, 1));
  EXPECT_TRUE(ddc->AddToAccumulator(key, "Save", 2, 700));
  // The sum is 1.500 + 2.700 = 4.200 seconds. Passing true removes the accumulator once it is
  // written, whereas false above kept it.
  EXPECT_TRUE(ddc->WriteAccumulator(key, "Save", "total", true, 0));
  EXPECT_FALSE(ddc->HasAccumulator(key, "Save"));

  clock.Advance(2800);  // 5000.250 -> 5003.050: 2 s 800 ms, one second borrowed
  EXPECT_TRUE(ddc->WriteTimes(key, "times", 0));
  // Passing true also writes a note of the reset, at the channel's indent of 2.
  EXPECT_TRUE(ddc->ResetChannelTimer(key, true));
  // The elapsed time written is the 4 s 5 ms passed in, not a reading of the clock.
  EXPECT_TRUE(ddc->WriteElapsed(key, "elapsed", 4, 5, 1));
  std::string expected =
      "\n**** FILE OPENED ****\n"
      "\n|   |   ----\n|   |   hello"
      "\n----\nflat"
      "\n|   ----\n|   total\n|   Accumulator-Save: 1 seconds 500 milliseconds"
      "\n----\ntotal\nAccumulator-Save: 4 seconds 200 milliseconds"
      "\n----\ntimes\nAbsolute time:5003 seconds 50 milliseconds\nElapsed time on internal timer: "
      "2 seconds 800 milliseconds"
      "\n|   |   ----\n|   |   ** Internal timer reset **"
      "\n|   ----\n|   elapsed\n|   Elapsed time: 4 seconds 5 milliseconds";
  EXPECT_EQ(Read(key), expected);

  // Opening an open channel changes nothing; a channel reopened without
  // overwrite appends; a restart empties it.
  ddc->SetChannel(key, true, true);
  // The indent of 2 survives, so the second opening did not start the channel afresh.
  EXPECT_EQ(ddc->GetChannelIndent(key), 2);
  ddc->SetChannel(key, false, false);
  EXPECT_FALSE(ddc->HasChannel(key));
  ddc->SetChannel(key, true, false);
  EXPECT_EQ(Read(key), expected + "\n**** FILE OPENED ****\n");
  EXPECT_TRUE(ddc->RestartChannel(key));
  EXPECT_TRUE(ddc->WriteText(key, "again", -1));
  // A restart drops the earlier text and writes no banner. The indent is 0 because the channel was
  // closed and opened again above.
  EXPECT_EQ(Read(key), "\n----\nagain");

  // Enabled as b and then a, but written out in name order.
  ddc->SetAccumulator(key, "b", true);
  ddc->SetAccumulator(key, "a", true);
  ddc->AddToAccumulator(key, "a", 1, 1);
  ddc->AddToAccumulator(key, "b", 2, 2);
  // Clearing sets the sum to zero and keeps the accumulator enabled, so a is still listed below.
  ddc->ClearAccumulator(key, "a");
  EXPECT_TRUE(ddc->WriteAccumulators(key, "all", -1));
  ddc->ClearAccumulators(key);
  ddc->WriteAccumulators(key, "zero", -1);
  EXPECT_EQ(Read(key),
            "\n----\nagain\n----\nall\nAccumulator-a: 0 seconds 0 milliseconds"
            "\n----\nall\nAccumulator-b: 2 seconds 2 milliseconds"
            "\n----\nzero\nAccumulator-a: 0 seconds 0 milliseconds"
            "\n----\nzero\nAccumulator-b: 0 seconds 0 milliseconds");
  // A key that names a path does not count as a channel file.
  ddc->SetChannel("../x", true, true);
  // Taken as a path from the modelstudio folder, ../x would end up here.
  EXPECT_FALSE(fs::exists(state_ / "x"));
}

TEST_F(DebugDumpTest, StackTimersWriteThroughTheControllerOnceItsChannelIsOpen) {
  pm::platform::FakeWallClock clock(100, 0);
  const CString key = DDCSaveTimingKey();
  {
    // The braces matter, as a timer writes its closing text when it goes out of scope. With no
    // open channel it stays inactive.
    QNOStackTimer timer(QNOStackTimer::kStandalone, key, "Save", true, true);
    EXPECT_FALSE(timer.IsActive());
  }
  ddc->SetChannel(key, true, true);
  {
    QNOStackTimer timer(QNOStackTimer::kStandalone, key, "Save", true, true);
    EXPECT_TRUE(timer.IsActive());
    // This becomes the 1 s 250 ms that the destructor reports.
    clock.Advance(1250);
  }
  {
    QNOStackTimer first(QNOStackTimer::kAccumulating, key, "Delete", false, true);
    EXPECT_FALSE(first.IsActive());  // enables the item for the next scope
  }
  {
    QNOStackTimer second(QNOStackTimer::kAccumulating, key, "Delete", false, true);
    EXPECT_TRUE(second.IsActive());
    clock.Advance(700);
  }
  // Only the second scope counted, so the sum is its 700 ms.
  ddc->WriteAccumulator(key, "Delete", "Deletes", false, -1);
  EXPECT_EQ(Read("QuillonSaveTiming.txt"),
            "\n**** FILE OPENED ****\n"
            "\n----\nStarting standalone timer for Save (internal timer reset)"
            "\n----\nStopping standalone timer for Save\nElapsed time: 1 seconds 250 milliseconds"
            "\n----\nDeletes\nAccumulator-Delete: 0 seconds 700 milliseconds");
}

// An update with a chosen operation and a fixed property id, so that the dumped lines can be
// predicted.
class DumpedUpdate : public CQNUpdate {
 public:
  DumpedUpdate(CQNObject* object, TVRUPDATE op) : CQNUpdate(object), op_(op) {}
  TVRUPDATE GetOperation() override { return op_; }
  unsigned GetPropertyId() override { return 9; }

 private:
  TVRUPDATE op_;
};

TEST_F(DebugDumpTest, UpdateRecordsDumpTheirObjectsAndChildren) {
  // These live on the stack and are declared first, so they outlast the updates and the script
  // that point to them.
  TestObject parent(7, "Orders", nullptr, 41);
  TestObject child(8, "Line", nullptr, 42);
  DumpedUpdate create(&parent, kTvrUpdateCreate);
  DumpedUpdate modify(&child, kTvrUpdateOther);
  CQNUpdateScript script(&parent);
  script.LinkParentChild(&create, &modify);
  const CString key = DDCUpdateRecordKey();
  EXPECT_FALSE(ddc->DumpUpdateRecords(key, &create));
  ddc->SetChannel(key, true, true);
  EXPECT_TRUE(ddc->DumpUpdateRecords(key, &create));
  std::string text = Read("QuillonUpdateRecords.txt");
  std::string nullId = QNOLongId(false).DumpText();
  // Addresses differ from run to run, so the test looks for pieces of text around them.
  EXPECT_NE(text.find("\n\tCREATE: Thing\n\tName: Orders\n\tIdentifiers: Address=0x"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  Id=41  OriginId=" + nullId + "\n\tChild records:\n\t\tScript entry 0x"),
            std::string::npos)
      << text;
  // The child record is nested two tabs deeper than its parent, and kTvrUpdateOther is shown as
  // MODIFY.
  EXPECT_NE(text.find("\n\t\t\tMODIFY: Thing\n\t\t\tName: Line"), std::string::npos) << text;
  // No target object was given, so its address and id are written as zeros.
  EXPECT_NE(text.find("\n\t\t\tProperty: \n\t\t\t\tTarget Object Identifiers: Address=0x00000000"
                      "  Id=0  OriginId=" +
                      nullId + "\n\t\t\t\tProperty Id: 9"),
            std::string::npos)
      << text;
  // The child is linked to one parent only, which calls for no such remark.
  EXPECT_EQ(text.find("Multiparented"), std::string::npos);
  CString id;
  ddc->FormatLongId(id, QNOLongId(false));
  EXPECT_EQ(id, nullId);
}

}  // namespace
}  // namespace repocore_test
