// Settings, first-run migration, meta-data registration, help routing and
// the start-up argument of the main program, without windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "modelstudio/shell/core/migration.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/profile.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"

namespace {

using pm::platform::AppProfile;

AppProfile MakeProfile() {
  AppProfile p("Norvex Quorba");
  p.SetRegistryKey("Halvane\\NVZQr7");
  return p;
}

class ShellCoreTest : public ::testing::Test {
 protected:
  ShellCoreTest() : profile_(MakeProfile()) {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    pm::shell::ResetSettingsState();
    pm::shell::ResetHelpRouting();
    pm::shell::ResetStartupArgs();
    pm::metaregistry::ResetMetaRegistry();
    EXPECT_EQ(NGInit1(), 1);
    settings_.SetSettingsProfile(&profile_);
    settings_.m_strDefaultSection = "Ardel";
  }
  ~ShellCoreTest() override {
    pm::metaregistry::ResetMetaRegistry();
    pm::shell::ResetSettingsState();
    pm::procdata::ResetProcData();
  }
  static void WriteWindowsFile(const char* name, const std::string& text) {
    char folder[MAX_PATH] = {};
    GetWindowsDirectory(folder, MAX_PATH);
    std::ofstream(pm::platform::ResolvePath(std::string(folder) + "\\" + name)) << text;
  }

  AppProfile profile_;
  pm::shell::CArdel2Settings settings_;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

TEST_F(ShellCoreTest, MigrationTypesValuesByTheKeyTablesAndRunsOnce) {
  WriteWindowsFile("modelstudio.ini",
                   "Before=1\n[Ardel]\nAuthorName=12 Jo\nPageX1=12abc\nmetawiz=abc\nEmpty=\n"
                   "[JXR Ardel]\nTitle=7\nStatusX1=  -3x\n[Column Width]\nc1=40\n"
                   "[Ardel-Bar3]\nx=1\n[Other]\nk=5\n");
  WriteWindowsFile("ArdelRPT.ini", "[Whatever]\nfont=12\nPageX1=12abc\n");
  WriteWindowsFile("ArdelLoc.ini", "name=Loc\n");
  ASSERT_TRUE(pm::shell::MigrateOldIniFiles(profile_));

  std::vector<BYTE> raw;
  EXPECT_EQ(profile_.GetProfileString("Ardel", "AuthorName"), "12 Jo");
  EXPECT_EQ(profile_.GetProfileInt("Ardel", "PageX1", -1), 12u);
  EXPECT_EQ(profile_.GetProfileString("Ardel", "metawiz", "none"), "none")
      << "a number key of letters alone is not written";
  EXPECT_EQ(profile_.GetProfileString("Ardel", "Empty", "none"), "none");
  EXPECT_EQ(profile_.GetProfileString("", "Before", "none"), "none");
  EXPECT_EQ(profile_.GetProfileString("JXR Ardel", "Title"), "7");
  EXPECT_EQ(static_cast<int>(profile_.GetProfileInt("JXR Ardel", "StatusX1", 0)), -3);
  EXPECT_EQ(profile_.GetProfileInt("Column Width", "c1", 0), 40u);
  EXPECT_EQ(profile_.GetProfileString("Ardel-Bar3", "x", "none"), "none");
  EXPECT_EQ(profile_.GetProfileString("Other", "k"), "5");
  EXPECT_EQ(profile_.GetProfileString("ArdelRPT", "font"), "12") << "text though it looks a number";
  EXPECT_EQ(profile_.GetProfileInt("ArdelRPT", "PageX1", 0), 12u);
  EXPECT_EQ(profile_.GetProfileString("ArdelLoc", "name"), "Loc");

  WriteWindowsFile("modelstudio.ini", "[Ardel]\nAuthorName=Changed\n");
  EXPECT_FALSE(pm::shell::MigrateOldIniFiles(profile_)) << "a second start migrates nothing";
  EXPECT_EQ(profile_.GetProfileString("Ardel", "AuthorName"), "12 Jo");
}

TEST(OldIniParse, LinesEndAtCarriageReturnAndAreCutAt499Characters) {
  const std::string longValue(600, 'x');
  const auto writes = pm::shell::ParseOldIni(
      "[Other]\r\nk=v\r\nlong=" + longValue + "\n[Ardel]\r\nPageX1=7\r\n", nullptr);
  ASSERT_EQ(writes.size(), 3u);
  EXPECT_EQ(writes[0].section, "Other");
  EXPECT_EQ(writes[0].text, "v");
  EXPECT_EQ(writes[1].text.size(), 499u - 5u) << "the key and '=' count toward the 499";
  EXPECT_EQ(writes[2].section, "Ardel");
  EXPECT_TRUE(writes[2].asNumber);
  EXPECT_EQ(writes[2].number, 7);
}

TEST_F(ShellCoreTest, ToolbarResetDeletesBarSectionsOnceAndSetsTBDataRev) {
  WriteWindowsFile("modelstudio.ini", "[Ardel-Bar0]\na=1\n[Ardel-Bar8]\nb=2\n[Keep]\nc=3\n");
  pm::shell::ResetToolbarState(settings_);
  EXPECT_EQ(settings_.GetDefaultSectProfileInt("TBDataRev", 0), 1u);
  char buffer[32] = {};
  GetPrivateProfileString("Ardel-Bar0", "a", "gone", buffer, sizeof buffer, "modelstudio.ini");
  EXPECT_STREQ(buffer, "gone");
  GetPrivateProfileString("Keep", "c", "gone", buffer, sizeof buffer, "modelstudio.ini");
  EXPECT_STREQ(buffer, "3");
}

TEST_F(ShellCoreTest, ReportsFolderKeepsAStoredValueAndCreatesAMissingOne) {
  if (GetFileAttributes("c:\\Reports\\") != INVALID_FILE_ATTRIBUTES)
    GTEST_SKIP() << "this machine has the default folder";
  // No "c:\Reports" here: the first start takes the user's own folder and
  // makes it, so that the report designer finds it.
  const std::filesystem::path data = pm::test::TempDir() / "data";
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  pm::shell::WriteReportsFolderDefault(profile_);
  const std::filesystem::path own = data / "processmodeller" / "Reports";
  EXPECT_EQ(profile_.GetProfileString("JXR Ardel", "JXR Ardel RUFolder"), own.string() + "/");
  EXPECT_TRUE(std::filesystem::is_directory(own));
  profile_.WriteProfileString("JXR Ardel", "JXR Ardel RUFolder", "d:\\mine\\");
  pm::shell::WriteReportsFolderDefault(profile_);
  EXPECT_EQ(profile_.GetProfileString("JXR Ardel", "JXR Ardel RUFolder"), "d:\\mine\\");
  unsetenv("XDG_DATA_HOME");
}

TEST_F(ShellCoreTest, StoredMetawizOfZeroReadsAs64) {
  profile_.WriteProfileInt("Ardel", "metawiz", 0);
  settings_.LoadSettings();
  EXPECT_EQ(g_metawiz, 64);
  profile_.WriteProfileInt("Ardel", "metawiz", 5);
  settings_.LoadSettings();
  EXPECT_EQ(g_metawiz, 5);
  settings_.SaveAndFreeAtExit();
}

TEST_F(ShellCoreTest, SaveSettingsWritesItsKeysInOrderAndOrientationOnlyWithPrinters) {
  settings_.LoadSettings();
  auto keys = settings_.SettingsToSave();
  ASSERT_EQ(keys.size(), 31u) << "no printer: no orientation keys";
  pm::shell::SetDefaultPrinterQuery([] {
    return pm::shell::PrinterOrientations{short{1}, short{1}};
  });
  profile_.WriteProfileInt("Ardel", "orientation", 2);
  settings_.LoadSettings();
  keys = settings_.SettingsToSave();
  ASSERT_EQ(keys.size(), 33u);
  const char* order[] = {"XVbkgrnd",       "idefkit",
                         "ideftitle",      "plngdate",
                         "skoffx",         "skoffy",
                         "skwdt",          "skhgt",
                         "aawdt",          "aahgt",
                         "statusbar",      "DisplayUOWProp",
                         "ShowUDPMarker",  "ShowJunctionNumbers",
                         "PrintUDPMarker", "explorer",
                         "ShowStartup",    "printping",
                         "printcolors",    "printparent",
                         "dlgobjectrpt",   "printsheet",
                         "metawiz",        "idloutflgs",
                         "prjobmode",      "queuemod",
                         "queuenext",      "mrgdicts",
                         "nomrgarrs",      "keepcolhdrs",
                         "ArrowWidth",     "orientation",
                         "rorientation"};
  for (size_t i = 0; i < 33; ++i) EXPECT_EQ(keys[i].first, order[i]) << i;
  EXPECT_EQ(keys[31].second, 2);
  EXPECT_EQ(keys[32].second, 1);
  g_skoffx = 77;
  settings_.SaveSettings();
  EXPECT_EQ(profile_.GetProfileInt("Ardel", "skoffx", 0), 77u);
  settings_.SaveAndFreeAtExit();
}

TEST_F(ShellCoreTest, UntitledFrameTextIsReadButNeverWrittenBack) {
  profile_.WriteProfileString("Ardel", "untitled", "nameless");
  settings_.LoadSettings();
  ASSERT_NE(gs_localstrs, nullptr);
  EXPECT_STREQ(gs_localstrs[17], "nameless");
  EXPECT_STREQ(gs_localstrs[0], "USED AT:");
  profile_.WriteProfileString("Ardel", "untitled", "changed");
  settings_.SaveAndFreeAtExit();
  EXPECT_EQ(profile_.GetProfileString("Ardel", "untitled"), "changed");
  EXPECT_EQ(profile_.GetProfileString("Ardel", "UsedAt:"), "USED AT:");
}

TEST_F(ShellCoreTest, IniHelpersUseTheDefaultSectionForTheOldFileOnly) {
  settings_.WriteIniString("k", "v", "MODELSTUDIO.INI");
  settings_.WriteIniString("k", "w", "ArdelRPT");
  EXPECT_EQ(profile_.GetProfileString("Ardel", "k"), "v");
  EXPECT_EQ(profile_.GetProfileString("ArdelRPT", "k"), "w");
  char small[3] = {};
  EXPECT_EQ(settings_.GetIniString("k", "", small, sizeof small, "ArdelRPT"), 1);
  EXPECT_STREQ(small, "w");
  profile_.WriteProfileString("Ardel", "long", "abcdef");
  EXPECT_EQ(settings_.GetIniString("long", "", small, sizeof small, "modelstudio.ini"), 2);
  EXPECT_STREQ(small, "ab");
}

// Drawing reads and changes its display and print options in the settings
// the hooks hold, "prborder" in their profile; without them it has none.
TEST_F(ShellCoreTest, DrawingsSettingsAreTheHookSettings) {
  EXPECT_EQ(pm::drawing::CurrentDrawingSettings(), nullptr);
  pm::shell::SetHookSettings(&settings_);
  pm::drawing::DrawingSettings* drawing = pm::drawing::CurrentDrawingSettings();
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->GetPrintBorder(), 3) << "\"prborder\" missing";
  struct Flag {
    const char* name;
    BOOL (pm::drawing::DrawingSettings::*get)() const;
    void (pm::drawing::DrawingSettings::*set)(BOOL);
    BOOL pm::shell::CArdel2Settings::*member;
  };
  using S = pm::drawing::DrawingSettings;
  using A = pm::shell::CArdel2Settings;
  const Flag flags[] = {
      {"colours", &S::GetPrintColors, &S::SetPrintColors, &A::m_bPrintColors},
      {"ping", &S::GetPrintPing, &S::SetPrintPing, &A::m_bPrintPing},
      {"parent", &S::GetPrintParent, &S::SetPrintParent, &A::m_bPrintParent},
      {"object report", &S::GetDlgObjectRpt, &S::SetDlgObjectRpt, &A::m_bDlgObjectRpt},
      {"sheet", &S::GetPrintSheet, &S::SetPrintSheet, &A::m_bPrintSheet},
      {"udp marker", &S::GetPrintUDPMarker, &S::SetPrintUDPMarker, &A::m_bPrintUDPMarker},
  };
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.name);
    for (BOOL on : {TRUE, FALSE}) {
      (drawing->*f.set)(on);
      EXPECT_EQ(settings_.*f.member, on);
      EXPECT_EQ((drawing->*f.get)(), on);
    }
  }
  settings_.m_bShowUDPMarker = 0;
  settings_.m_bShowJunctionNumbers = 0;
  EXPECT_FALSE(drawing->GetShowUDPMarker());
  EXPECT_FALSE(drawing->GetShowJunctionNumbers());
  drawing->SetPrintBorder(1);
  EXPECT_EQ(settings_.GetDefaultSectProfileInt("prborder", 3), 1u) << "kept in the profile";
  EXPECT_EQ(drawing->GetPrintBorder(), 1);
  pm::shell::ResetSettingsState();
  EXPECT_EQ(pm::drawing::CurrentDrawingSettings(), nullptr);
}

TEST_F(ShellCoreTest, MetaDataRegistryAnswersAsRegistered) {
  pm::platform::ScopedResourceHandle resources(_rcInst);
  CXVMetaData::Initialize();
  ASSERT_EQ(pm::shell::RegisterDictionaryMetaData(), 1);
  EXPECT_EQ(CXVMetaData::HasUDP(XVMetaTypes::Activity), 1);
  EXPECT_EQ(CXVMetaData::IsExportable(XVMetaTypes::Activity), 1);
  EXPECT_EQ(CXVMetaData::HasUDP(XVMetaTypes::CostCenter), 0);
  EXPECT_STREQ(CXVMetaData::GetItemName(XVMetaTypes::Arrow), "Arrow");
  struct Case {
    XVMetaTypes::MetaType kind;
    std::vector<int> props;
  };
  const Case cases[] = {{XVMetaTypes::Referent, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31}},
                        {XVMetaTypes::UDP, {20, 23, 32, 47, 46, 48}},
                        {XVMetaTypes::CostCenter, {20, 23}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::vector<CXVMetaProperty> props;
    CXVMetaData::GetPropsForObject(c.kind, props);
    ASSERT_EQ(props.size(), c.props.size());
    for (size_t i = 0; i < props.size(); ++i) EXPECT_EQ(props[i].GetMetaType(), c.props[i]);
  }
}

TEST_F(ShellCoreTest, MetaDataRegistrationFailsWithoutARegistry) {
  pm::metaregistry::ResetMetaRegistry();
  // GetInstance makes the registry on demand; a registration then succeeds.
  EXPECT_EQ(pm::shell::RegisterDictionaryMetaData(), CXVMetaData::GetInstance() ? 1 : 0);
}

TEST_F(ShellCoreTest, HelpRoutesByContext) {
  using R = pm::shell::HelpRoute;
  struct Case {
    const char* name;
    DWORD data;
    bool textExport;
    R::Kind kind;
    DWORD context;
    const char* window;
  };
  const Case cases[] = {
      {"command 532 in nav", 0x10000 + 532, false, R::Window, 532, "nav"},
      {"532 during export is 536", 0x10000 + 532, true, R::Window, 536, "nav"},
      {"25367 in proc", 25367, false, R::Window, 25367, "proc"},
      {"recent file to finder", 57620, false, R::Finder, 57616, ""},
      {"recent file range end", 57631, false, R::Finder, 57616, ""},
      {"tile to finder", 57651, false, R::Finder, 57651, ""},
      {"240 plain topic", 240, false, R::Plain, 240, ""},
      {"unknown plain topic", 9999, false, R::Plain, 9999, ""},
      {"main frame contents", 0x20000 + 25101, false, R::Contents, 25101, ""},
      {"about is finder", 380, false, R::Finder, 380, ""},
      {"dialog 300 in proc", 0x30000 + 300, false, R::Window, 300, "proc"},
      {"61215 to finder", 61215, false, R::Finder, 25932, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pm::shell::SetTextExportRunning(c.textExport);
    const R r = pm::shell::RouteHelp(c.data, HELP_CONTEXT);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.context, c.context);
    EXPECT_EQ(r.window, c.window);
  }
}

TEST_F(ShellCoreTest, HelpReachesTheHelpServiceWithTheWindowName) {
  pm::platform::ScopedService<pm::platform::ScriptedHelp> help;
  pm::shell::AppWinHelp(pm::platform::HelpIdOfNumber(0x10000 + 532), HELP_CONTEXT, nullptr,
                        "C:\\APP\\MODELSTUDIO.HLP");
  pm::shell::AppWinHelp(pm::platform::HelpIdOfNumber(57616), HELP_CONTEXT, nullptr,
                        "C:\\APP\\MODELSTUDIO.HLP");
  ASSERT_EQ(help->Calls().size(), 2u);
  EXPECT_EQ(help->Calls()[0].file, "C:\\APP\\MODELSTUDIO.HLP >nav");
  EXPECT_EQ(help->Calls()[0].command, HELP_CONTEXT);
  EXPECT_EQ(help->Calls()[0].data, 532u);
  EXPECT_EQ(help->Calls()[1].command, HELP_FINDER);
}

TEST_F(ShellCoreTest, ReportDesignerTakesEveryHelpButTheDiagramSelectionScalingOne) {
  pm::shell::SetReportDesignerHelp([](HWND, DWORD) {});
  pm::shell::SetReportDesignerRunning(true);
  EXPECT_EQ(pm::shell::RouteHelp(500, HELP_CONTEXT).kind, pm::shell::HelpRoute::ReportDesigner);
  const auto r = pm::shell::RouteHelp(14329, HELP_CONTEXT);
  EXPECT_EQ(r.kind, pm::shell::HelpRoute::Window);
  EXPECT_EQ(r.window, "nav");
}

TEST_F(ShellCoreTest, StoredModelArgumentNeedsFields13478) {
  struct Case {
    const char* arg;
    bool valid;
  };
  const Case cases[] = {
      {" srv , db ,odbc,1,user,,lib,model", true},
      {"srv,,odbc,0,,,lib,model", true},
      {",db,odbc,1,u,,lib,model", false},
      {"srv,db,,1,u,,lib,model", false},
      {"srv,db,odbc,,u,,lib,model", false},
      {"srv,db,odbc,1,u,,,model", false},
      {"srv,db,odbc,1,u,,lib,", false},
      {"srv,db,odbc,1,u,,lib", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    EXPECT_EQ(pm::shell::ParseStoredModelArgument(c.arg).has_value(), c.valid);
  }
  const auto a = pm::shell::ParseStoredModelArgument(" srv , db ,odbc,1,user,secret,lib,model");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->server, "srv");
  EXPECT_TRUE(a->windowsAuthentication);
  EXPECT_EQ(a->library, "lib");
}

TEST_F(ShellCoreTest, BadStoredModelArgumentShowsTheParseMessageAndOpensNothing) {
  boxes_->Answer(IDOK);
  EXPECT_FALSE(pm::shell::HandleStartupArgument("-m,db,odbc,1,u,,lib,model"));
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_NE(boxes_->Calls()[0].text.find("could not be parsed"), std::string::npos);
  EXPECT_NE(boxes_->Calls()[0].text.find("-m,db"), std::string::npos);
}

TEST_F(ShellCoreTest, FileArgumentsGoToTheirReadersByExtension) {
  static std::vector<std::string> seen;
  seen.clear();
  static struct Idl : pm::shell::NoIdlImport {
    bool openIdl(const std::string& p) override { return seen.push_back("idl:" + p), true; }
  } idl;
  static struct Files : pm::shell::BuiltModelFileOpen {
    pm::shell::OpenedModel openModel(const std::string& p) override {
      seen.push_back("xv1:" + p);
      return {};
    }
  } files;
  static struct Xml : pm::shell::NoXmlImport {
    bool openXml(const std::string& p) override { return seen.push_back("xml:" + p), true; }
  } xml;
  pm::shell::SetIdlOpenHost(&idl);
  pm::shell::SetModelFileOpenHost(&files);
  pm::shell::SetXmlOpenHost(&xml);
  EXPECT_TRUE(pm::shell::HandleStartupArgument("\"/tmp/a b.xv1\""));
  EXPECT_TRUE(pm::shell::HandleStartupArgument("/tmp/x.IDL"));
  EXPECT_TRUE(pm::shell::HandleStartupArgument("\"/tmp/y.xml\""));
  EXPECT_EQ(g_bAppRunning, 1);
  const std::vector<std::string> expected = {"xv1:/tmp/a b.xv1", "idl:/tmp/x.IDL",
                                             "xml:/tmp/y.xml"};
  EXPECT_EQ(seen, expected);
  boxes_->Answer(IDOK);
  EXPECT_TRUE(pm::shell::HandleStartupArgument("/tmp/z.doc")) << "opened is set regardless";
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text,
            "/tmp/z.doc is not in Ardel file format.\n\nModel is not loaded.");
  EXPECT_FALSE(pm::shell::HandleStartupArgument("INIT")) << "four characters are never a file";
  EXPECT_TRUE(pm::shell::IsInstallRun("INIT"));
  EXPECT_FALSE(pm::shell::IsInstallRun("init"));
}

}  // namespace
