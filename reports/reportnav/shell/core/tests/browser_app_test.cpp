// Opening the browser (session, flags, login, frame) and its reset.
#include <filesystem>

#include "platform/core/profile.h"
#include "platform/gdi/printing.h"
#include "reports/reportnav/shell/core/tests/shell_fixture.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace reportnav_test {
namespace {

// A host whose session call-back hands out a handle and a connection text.
struct Host {
  // The browser takes plain function pointers without a context argument, so what the call-backs
  // answer and record has to be static. It therefore outlives a test, which is why SetUp calls
  // Reset.
  static inline LONG_PTR handle = 0;
  static inline const char* connection = nullptr;
  static inline int calls = 0;
  static inline int answer = 1;
  static inline std::vector<std::string> texts;
  static int Session(KWBRSESSION* record) {
    // Counts each request, also one that is refused or has no record, so that a test can tell
    // whether the browser asked at all.
    ++calls;
    if (record != nullptr) {
      record->session = handle;
      record->connection = connection;
    }
    // The record is filled even when the answer is 0, so a refusal rests on the answer alone and
    // not on an empty handle.
    return answer;
  }
  static void Message(const char* text) { texts.push_back(text); }
  static void Reset() {
    handle = 0;
    connection = nullptr;
    calls = 0;
    answer = 1;
    texts.clear();
  }
};

class BrowserAppTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Host::Reset();
  }
  // The call-backs and the data folder are the same in each call. A test varies only the flags
  // here and the Host fields beforehand.
  int Open(DWORD flags = 0x10, HRTM reports = 0) {
    return OpenBrowser(nullptr, &Host::Session, &Host::Message, nullptr, reports, flags,
                       DataFolder().c_str());
  }
  // Compares whole entries, so a step logged with an argument, such as "saveArchive Reposit~.ebo",
  // is counted only when the argument is given too.
  int Count(const std::string& step) const {
    return static_cast<int>(std::count(partLog_.begin(), partLog_.end(), step));
  }
};

TEST_F(BrowserAppTest, NullCallBacksOpenTheFrameWithoutASession) {
  EXPECT_EQ(OpenBrowser(nullptr, nullptr, nullptr, nullptr, 0, 0x10, DataFolder().c_str()), 1);
  // The browser adds 0x44 to the flags of the caller: 0x10 | 0x44 = 0x54.
  EXPECT_EQ(Browser().flags, 0x54u);
  EXPECT_EQ(Browser().session.session, 0);
  EXPECT_EQ(BrowserApp().ObjectName(), "tevro");
  EXPECT_EQ(BrowserApp().GetDataFolder(), DataFolder());
  EXPECT_EQ(Browser().caption, "Data Browser");
  EXPECT_EQ(Browser().fontSpec, "MS Sans Serif^80");
  EXPECT_TRUE(Repo().calls.empty());  // no object name asked without a session
  EXPECT_EQ(Count("openFrame"), 1);
  EXPECT_EQ(Count("initResources"), 1);
  std::string path;
  // Without a session the object name is "tevro", and that name becomes the stem of the data files
  // in the data folder.
  BuildDataFilePath(kViewsExtension, path);
  EXPECT_EQ(path, DataFolder() + "/tevro.eqo");
  EXPECT_TRUE(box_->Calls().empty());
}

// Opening again must tell the same session from a new one by its handle. Handle 5 twice keeps the
// list and the frame, while going from 5 to 6 runs a reset before the new frame opens.
TEST_F(BrowserAppTest, TheSameSessionKeepsDefinitionsAnotherHandleResetsFirst) {
  Host::handle = 5;
  ASSERT_EQ(Open(), 1);
  EXPECT_EQ(BrowserApp().ObjectName(), "Repository1");
  // The constructor enters the definition in the process-wide list, which is why the pointer is
  // not kept. It serves as a mark: it survives only if no reset ran.
  new CReportDef("A^B", "B", "select 1", "");
  // Cleared so that the counts below cover the second opening alone.
  partLog_.clear();
  ASSERT_EQ(Open(), 1);
  EXPECT_EQ(ReportDefs().size(), 1u);
  EXPECT_EQ(Count("openFrame"), 0);  // the frame stays
  EXPECT_EQ(Count("focusFrame"), 1);

  Host::handle = 6;
  partLog_.clear();
  ASSERT_EQ(Open(), 1);
  EXPECT_TRUE(ReportDefs().empty());
  EXPECT_EQ(Count("destroyFrame"), 1);
  ASSERT_EQ(Count("openFrame"), 1);
  // Both steps occur exactly once here, so comparing their first positions proves that the old
  // frame goes before the new one comes.
  EXPECT_LT(std::find(partLog_.begin(), partLog_.end(), "destroyFrame"),
            std::find(partLog_.begin(), partLog_.end(), "openFrame"));
}

TEST_F(BrowserAppTest, UnattendedTwiceAnswersAtOnce) {
  ASSERT_EQ(Open(0x02), 1);
  // Taken after the first opening, because how often one opening asks the host is not what this
  // test fixes. Only a change from this number matters.
  const int calls = Host::calls;
  partLog_.clear();
  EXPECT_EQ(Open(0x02), 1);
  EXPECT_EQ(Host::calls, calls);  // the session was not asked again
  EXPECT_EQ(Count("focusFrame"), 0);
  EXPECT_EQ(Open(0x10), 1);  // without 0x02 the call runs again
  EXPECT_GT(Host::calls, calls);
}

// Covers the two ways an opening ends early: the host refuses the session before there is a frame,
// or the frame itself does not open.
TEST_F(BrowserAppTest, ARefusedSessionOrAFrameThatFailsAnswersZero) {
  Host::answer = 0;
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(Count("openFrame"), 0);
  Host::answer = 1;
  frameOpens_ = false;
  EXPECT_EQ(Open(), 0);
  // A frame that did not open is still destroyed once, so that no half-made frame is taken for an
  // open one by the next call.
  EXPECT_EQ(Count("destroyFrame"), 1);
  EXPECT_FALSE(Browser().frame);
  frameOpens_ = true;
  EXPECT_EQ(Open(), 1);  // the next call tries again
  // One attempt that failed and one that succeeded. The refused session at the start added none.
  EXPECT_EQ(Count("openFrame"), 2);
}

// A failed login must not be remembered as an open session. The second round therefore has to log
// in, fail and show its message just as the first did.
TEST_F(BrowserAppTest, AFailedLoginShowsTheMaskedConnectionEachTime) {
  Host::handle = 3;
  Host::connection = "DSN=repo;UID=ann;PWD=s3cret";
  // One answer for each message box the two rounds will show.
  box_->Answer(IDOK);
  box_->Answer(IDOK);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Open(), 0);
  }
  EXPECT_EQ(Count("openFrame"), 0);
  // The repository gets the connection text with its real password. Only what is shown, passed to
  // the host or logged is masked.
  EXPECT_EQ(
      std::count(Repo().calls.begin(), Repo().calls.end(), "QNLogin DSN=repo;UID=ann;PWD=s3cret"),
      2);
  const std::string shown = "Login failed. Connection string = 'DSN=repo;UID=ann;PWD=****'";
  ASSERT_EQ(box_->Calls().size(), 2u);
  for (const auto& call : box_->Calls()) {
    EXPECT_EQ(call.text, shown);
    EXPECT_EQ(call.caption, "Data Browser");
    EXPECT_EQ(call.type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(call.type & MB_TYPEMASK, MB_OK);
  }
  EXPECT_EQ(Host::texts, (std::vector<std::string>{shown, shown}));
  // ASSERT rather than EXPECT, because the next lines dereference the slot.
  ASSERT_NE(CMessage::Ring().at(0), nullptr);
  EXPECT_EQ(CMessage::Ring()[0]->Text(), shown);
  // Kind 2 is the kind whose box has the stop icon, in agreement with the icon checked above.
  EXPECT_EQ(CMessage::Ring()[0]->Kind(), 2);
}

TEST_F(BrowserAppTest, PasswordsOfConnectionTextsAreMasked) {
  // The key matches whatever its case and with spaces around it, and the value is replaced up to
  // the next semicolon: in " pwd = x ;db=d" the text " x " becomes "****" and the key keeps its
  // spacing. In the slash form the part between "/" and "@", or the end, is replaced. A text with
  // neither form comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"DSN=a;PWD=x", "DSN=a;PWD=****"},
      {"Password=x;User=u", "Password=****;User=u"},
      {"uid=u; pwd = x ;db=d", "uid=u; pwd =****;db=d"},
      {"ann/s3cret@server", "ann/****@server"},
      {"ann/s3cret", "ann/****"},
      {"plain", "plain"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(MaskConnectionPassword(text), expected);
  }
}

// Gives each stage of the reset something to save or free, then checks the state from inside the
// steps, since the final state alone could not show the order. The numbers in the remarks below
// are positions in the reset's sequence.
TEST_F(BrowserAppTest, ResetRunsItsStepsInOrderAndASecondResetDoesNothing) {
  Host::handle = 9;
  Host::connection = "DSN=r;PWD=p";
  // A login handle other than 0 makes the login succeed and gives the reset something to log out.
  Repo().loginAnswer = 77;
  ASSERT_EQ(Open(), 1);
  ASSERT_EQ(BrowserApp().LoginHandle(), 77);
  // A view, even one without a base, is what makes the reset write a views file.
  new CViewDef(nullptr, MakeViewTable("V", "Q"));
  // The print profiles table is found by its name, so creating it here is enough for the reset to
  // save it to the .xvp file and delete it.
  const HRTM profiles = rtm_create(kPrintProfilesTable, 1, 1);
  rtm_col_add(profiles, RTM_COL_STRING, "Name");
  rtm_row_set(profiles, rtm_row_add(profiles), 0, RtmValue::Text("Default"));
  rtm_create("$$$f^Repository1", 1, 1);
  (new CMessage("logged", 1, 5))->Log();

  // The data files carry a shortened object name: the first seven letters of "Repository1" and a
  // tilde, "Reposit~", make eight characters.
  const auto eqo = DataFile("Reposit~.eqo");
  const auto xvp = DataFile("Reposit~.xvp");
  std::vector<std::string> checked;
  // Runs as each step is logged, while the reset is still under way, so it can look at files,
  // tables and the ring as that step finds them. The captured locals must outlive the hook, which
  // is why it is cleared before the test ends.
  onStep_ = [&](const std::string& step) {
    if (step.rfind("saveArchive", 0) == 0) {
      EXPECT_EQ(Repo().calls.back(), "QNLogout");  // 1 before 2
      EXPECT_EQ(BrowserApp().LoginHandle(), 0);
    } else if (step == "deleteResults") {
      EXPECT_FALSE(std::filesystem::exists(eqo));  // 3 before 4
    } else if (step == "destroyBroker") {
      EXPECT_TRUE(std::filesystem::exists(eqo));  // 4 and 5 before 6
      EXPECT_TRUE(std::filesystem::exists(xvp));
      EXPECT_EQ(rtm_find(kPrintProfilesTable), 0u);
      EXPECT_FALSE(ReportDefs().empty());  // 9 after 8
    } else if (step == "clearResultCombo") {
      EXPECT_TRUE(ReportDefs().empty());
    } else if (step == "deleteExportTargets") {
      // The table is still there at this step and gone at destroyFrame, which places its deletion
      // between the two.
      EXPECT_NE(rtm_find("$$$f^Repository1"), 0u);  // 13 after 12
    } else if (step == "destroyFrame") {
      EXPECT_EQ(rtm_find("$$$f^Repository1"), 0u);
      for (CMessage* m : CMessage::Ring()) EXPECT_EQ(m, nullptr);
    }
    checked.push_back(step);
  };
  // Drops the entries of the opening, so that the whole log can be compared with the expected
  // sequence.
  partLog_.clear();
  Repo().calls.clear();
  ResetBrowser();
  EXPECT_EQ(partLog_, (std::vector<std::string>{
                          "saveArchive Reposit~.ebo", "deleteResults", "destroyBroker",
                          "saveFolderScript Reposit~.efs", "deleteNodeTree", "clearResultCombo",
                          "closeServers", "deleteExportTargets", "destroyFrame"}));
  EXPECT_FALSE(Browser().frame);

  // The hook saw as many steps as were logged, so its checks ran for the complete sequence.
  EXPECT_EQ(checked.size(), partLog_.size());
  onStep_ = nullptr;

  // The second reset finds nothing to write or free.
  std::filesystem::remove(eqo);
  std::filesystem::remove(xvp);
  partLog_.clear();
  Repo().calls.clear();
  ResetBrowser();
  EXPECT_FALSE(std::filesystem::exists(eqo));
  EXPECT_FALSE(std::filesystem::exists(xvp));
  EXPECT_TRUE(Repo().calls.empty());
  EXPECT_EQ(std::count(partLog_.begin(), partLog_.end(), "destroyFrame"), 0);
  EXPECT_EQ(std::count(partLog_.begin(), partLog_.end(), "clearResultCombo"), 0);
}

// Running by path needs three things at once: an open frame, a definition whose path matches in
// case, and a folder node for it. The refusals are checked one by one before the run that
// succeeds.
TEST_F(BrowserAppTest, ExecuteReportNeedsAFrameAnExactPathAndANode) {
  // The folder tree knows one node; the frame opens and runs what it gets.
  struct OneNode final : NoBrowserFolders {
    // Only compared and handed on, not dereferenced, so any distinct value will do.
    void* node = reinterpret_cast<void*>(0x1234);
    void* findReportNode(const CReportDef* def) override {
      return def->Path() == "A^Run" ? node : nullptr;
    }
  } folders;
  struct RunningFrame final : NoBrowserFrame {
    void* executed = nullptr;
    bool openFrame(HWND) override { return true; }
    void executeNode(void* n) override { executed = n; }
  } frame;
  SetBrowserFoldersHost(&folders);
  SetBrowserFrameHost(&frame);
  void* node = folders.node;
  // A reference, so that it shows what the frame was last told to run at the moment it is read.
  void*& executed = frame.executed;
  new CReportDef("A^Run", "Run", "select 1", "");
  new CReportDef("A^Nodeless", "N", "select 1", "");
  EXPECT_EQ(ExecuteBrowserReport("A^Run"), 0);  // no frame
  ASSERT_EQ(Open(), 1);
  EXPECT_EQ(ExecuteBrowserReport("a^run"), 0);
  EXPECT_EQ(ExecuteBrowserReport("A^Nodeless"), 0);
  // Neither refusal reached the frame, so the node seen below comes from the last call alone.
  EXPECT_EQ(executed, nullptr);
  EXPECT_EQ(ExecuteBrowserReport("A^Run"), 1);
  EXPECT_EQ(executed, node);
}

TEST_F(BrowserAppTest, SettingsLiveInSectionObjectManagerOfTheBrowsersProfile) {
  EXPECT_EQ(BrowserApp().ProfileName(), "tevro40.ini");
  EXPECT_EQ(BrowserApp().GetProfileString("missing", "dflt"), "dflt");
  ASSERT_TRUE(BrowserApp().WriteProfileString("log archive files", "a.log^b.log"));
  // Reads the value back with the system's own profile call rather than through the browser, which
  // proves the section and file names and not merely that write and read agree.
  char buffer[64];
  GetPrivateProfileString("object manager", "log archive files", "", buffer, sizeof buffer,
                          "tevro40.ini");
  EXPECT_STREQ(buffer, "a.log^b.log");
}

TEST_F(BrowserAppTest, WithoutPrinterDefaultsTheWarningIsShownNotLogged) {
  pm::platform::VirtualPrinterSetup none;
  none.hasDefault = false;
  // Replaces the printing service for the rest of the scope, so the result does not depend on the
  // printers of the machine.
  pm::platform::ScopedService<pm::platform::PrintingService> printing(
      std::make_shared<pm::platform::VirtualPrinter>(none));
  box_->Answer(IDOK);
  EXPECT_FALSE(BrowserApp().CheckDefaultPrinter());
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, "No printer selected");
  EXPECT_EQ(box_->Calls()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  // The ring may have no slots yet or an empty first slot, and both mean that nothing was logged.
  EXPECT_TRUE(CMessage::Ring().empty() || CMessage::Ring()[0] == nullptr);
}

TEST_F(BrowserAppTest, ThePrintingServicesDefaultPrinterIsFoundQuietly) {
  pm::platform::ScopedService<pm::platform::PrintingService> printing(
      std::make_shared<pm::platform::VirtualPrinter>());
  EXPECT_TRUE(BrowserApp().CheckDefaultPrinter());
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(BrowserAppTest, TheArchiveKeepsRowsWithOutputAndEveryNestedRow) {
  const HRTM archive = rtm_create("Output Archive", 4, 2);
  rtm_col_add(archive, RTM_COL_STRING, "Name");
  const int output = rtm_col_add(archive, RTM_COL_RTM, "Output Rtm");
  // Makes null the initial value of the column, so a row added later has no output until a table
  // is put into it.
  rtm_col_init_null(archive, output);
  const HRTMROW withOutput = rtm_row_add(archive);
  const HRTM nested = rtm_create("Output", 1, 1);
  rtm_col_add(nested, RTM_COL_LONG, "N");
  const HRTMROW nestedRow = rtm_row_add(nested);
  rtm_row_set(archive, withOutput, output, RtmValue::Table(nested));
  const HRTMROW without = rtm_row_add(archive);
  // The filter gets the archive's handle through its untyped context argument and uses it to tell
  // archive rows from rows of other tables.
  void* data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(archive));
  EXPECT_EQ(IsArchiveRowKept(withOutput, data), 1);
  EXPECT_EQ(IsArchiveRowKept(without, data), 0);
  // The nested row has no output column of its own, yet it is kept, because it does not belong to
  // the archive table. Dropping it would empty the outputs that are being saved.
  EXPECT_EQ(IsArchiveRowKept(nestedRow, data), 1);
}

TEST_F(BrowserAppTest, InitKeepsTheHelpFileAcrossANullName) {
  InitBrowser("browser.hlp");
  EXPECT_EQ(Browser().helpFile, "browser.hlp");
  InitBrowser(nullptr);
  InitBrowser("");
  EXPECT_EQ(Browser().helpFile, "browser.hlp");
}

}  // namespace
}  // namespace reportnav_test
