/*
 * Exercises program start-up and shutdown together with the settings functions, the settings
 * singleton, the application data folder and the font texts. The fixture runs the start-up calls
 * in one fixed order, and its destructor releases what they made. Tests that need particular
 * settings, desktop metrics or a missing resource library arrange them before start-up, because
 * the globals are computed during it. Some tests call NGInit2 on its own to look at settings
 * alone, and others use the profile functions without any start-up. The font text tests stand
 * outside the fixture.
 */
#include "procdata/geometry/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/basicutil/memory_hooks.h"
#include "platform/core/profile.h"
#include "platform/core/registry.h"
#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/tests/procdata_fixture.h"
#include "uiresources/uiresources.h"

namespace {

// The raw helpers below open this key directly, so it has to be the section the profile functions
// write to. With another path ValueExists would be false for every name, and the checks that a
// value is gone would pass without testing anything.
constexpr const char* kSectionPath = "software\\Halvane\\NVZQr7\\Norvex Quorba\\Ardel";

// The main program's start-up order on a fresh registry store.
class StartupTest : public pm::test::ProcdataTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so the later
  // expectations still run and may report follow-on failures.
  void StartUp() {
    ASSERT_EQ(NGInit1(), 1);
    ASSERT_NE(InitAppSettings(), 0);
    ASSERT_EQ(NGInit2(), 1);
  }
  // Runs after every test, including those that never started up or have already released
  // everything, so both release functions must bear being called with nothing to free.
  ~StartupTest() override {
    NGUnInit1();
    NGUnInit2();
  }
  static bool SectionExists() {
    HKEY key = nullptr;
    // Opens the key and does not create it; a creating call would make the answer true by asking.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kSectionPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }
  // Writes past the profile functions so that a test can pair a type with a size they would not
  // store. It returns void because the ASSERT macros need that.
  static void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kSectionPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static bool ValueExists(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kSectionPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    // With no buffers for type, data or size the query only tells whether the name exists, so a
    // value of any type counts.
    const bool found =
        RegQueryValueEx(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
  }
};

TEST_F(StartupTest, EmptyStoreCreatesSectionAndGivesDefaults) {
  StartUp();
  EXPECT_TRUE(SectionExists());
  EXPECT_EQ(g_plngdate, 0);
  EXPECT_EQ(g_idefkit, 1);
  EXPECT_EQ(g_ideftitle, 1);
  EXPECT_EQ(g_skoffx, 0);
  EXPECT_EQ(g_skoffy, 88);
  EXPECT_EQ(g_skwdt, 1040);
  EXPECT_EQ(g_skhgt, 790);
  EXPECT_EQ(g_aawdt, 1040);
  // The height is 152 below g_skhgt: 790 - 152 = 638. The metric page keeps the same distance, 767
  // - 152 = 615.
  EXPECT_EQ(g_aahgt, 638);
  EXPECT_EQ(g_idloutflgs, 0);
  EXPECT_EQ(g_prjobmode, 1);
  EXPECT_EQ(g_queuemod, 10);
  EXPECT_EQ(g_queuenext, 0);
  EXPECT_EQ(g_mrgdicts, 0);
  EXPECT_EQ(g_nomrgarrs, 0);
  EXPECT_EQ(g_keepcolhdrs, 1);
  EXPECT_EQ(g_to_para_flg, 1);
  ASSERT_NE(gs_OrgBoxDelimiter, nullptr);
  EXPECT_STREQ(gs_OrgBoxDelimiter, " -- ");
  EXPECT_EQ(g_xvbkgrnd, RGB(255, 251, 240));
  EXPECT_EQ(g_xvtxtcolor, 0u);
  // Both globals hold the same pointer, so there is one block under two names.
  EXPECT_EQ(g_buf, g_gbufcopy);
  EXPECT_NE(g_buf, nullptr);
  EXPECT_EQ(_rcInst, GetRC_Handle());
  EXPECT_EQ(AfxGetResourceHandle(), _rcInst);
  // The first thirteen numbers follow the LOGFONT field order, height first and weight fifth.
  // These texts carry one more number and a quote before the face name, which the texts of
  // LogfontToStr do not.
  EXPECT_STREQ(g_fa10, "-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Arial");
  // The two 900s are escapement and orientation in tenths of a degree: the same font turned by 90
  // degrees.
  EXPECT_STREQ(g_fa10r, "-13 0 900 900 400 0 0 0 0 3 2 1 34 100 'Arial");
  EXPECT_STREQ(g_fa18, "-24 0 0 0 400 0 0 0 0 3 2 1 34 180 'Arial");
  EXPECT_STREQ(g_fc8, "-11 0 0 0 400 0 0 0 0 3 2 1 49 80 'Courier New");
  EXPECT_STREQ(g_juncfnt, "-27 0 0 0 700 0 0 0 0 3 2 1 18 200 'Times New Roman");
  ASSERT_NE(g_dtypestxt[0], nullptr);
  // Entry 0 is an allocated empty text, not a null pointer, unlike g_eras[0] below.
  EXPECT_STREQ(g_dtypestxt[0], "");
  EXPECT_STREQ(g_dtypestxt[1], "Text");
  EXPECT_STREQ(g_dtypestxt[18], "Character List (Multiple selections)");
  EXPECT_EQ(g_eras[0], nullptr);
  EXPECT_STREQ(g_eras[1], "Heisei");
  EXPECT_EQ(g_jeras[4].year, 1868);
  EXPECT_EQ(g_cww, nullptr);
  EXPECT_EQ(gp_cm, nullptr);
  // Heap hooks of basicutil are the library's: a text of one frees in the other.
  void* block = AllocateArdelMemory(16);
  EXPECT_EQ(farzfree(block), nullptr);
}

TEST_F(StartupTest, SecondStartUpReplacesTheTextsOfTheFirst) {
  StartUp();
  StartUp();  // the leak checker catches texts of the first start that are lost
  EXPECT_STREQ(g_fc8, "-11 0 0 0 400 0 0 0 0 3 2 1 49 80 'Courier New");
  EXPECT_STREQ(g_dtypestxt[2], "Paragraph Text");
}

TEST_F(StartupTest, ScreenSizeAndScalesFollowTheDesktop) {
  // Must be set before StartUp, which derives the screen size, colours and scales from it.
  pm::procdata::SetDesktopMetricsSource([] {
    return pm::procdata::DesktopMetrics{{0, 0, 1280, 1024}, 16,          15, 20, 22,
                                        RGB(1, 2, 3),       RGB(4, 5, 6)};
  });
  StartUp();
  EXPECT_EQ(g_scrnsx, 1280 - 16);
  // The 40 is the metric 20 taken twice, so the height is 1024 - 77 = 947.
  EXPECT_EQ(g_scrnsy, 1024 - 40 - 15 - 22);
  EXPECT_EQ(g_sysbkgrnd, RGB(1, 2, 3));
  EXPECT_EQ(g_drbkcolor, RGB(1, 2, 3));
  EXPECT_EQ(g_systxtcolor, RGB(4, 5, 6));
  EXPECT_EQ(g_drtxtcolor, RGB(4, 5, 6));
  // min(1264000 / 10400, 947000 / 6380) and min(1264000 / 10400, 94700 / 6380).
  EXPECT_EQ(g_sclk, 121);
  // The divisors are ten times the default area of 1040 by 638. Division drops the fraction: 121.5
  // becomes 121 and 14.8 becomes 14.
  EXPECT_EQ(g_sclbk, 14);
}

TEST_F(StartupTest, ZeroAreaSizeInTheStoreKeepsScaleAt100) {
  // A stored zero is kept as the width and not replaced by the default 1040. As it would be a
  // divisor of the scales, both fall back to 100.
  WriteDefaultSectProfileInt("aawdt", 0);
  StartUp();
  EXPECT_EQ(g_aawdt, 0);
  EXPECT_EQ(g_sclk, 100);
  EXPECT_EQ(g_sclbk, 100);
}

TEST_F(StartupTest, MetricUnitsGiveTheA4Page) {
  // In the Windows "intl" section, iMeasure "0" selects metric units.
  WriteProfileString("intl", "iMeasure", "0");
  StartUp();
  EXPECT_EQ(g_skwdt, 1109);
  EXPECT_EQ(g_skhgt, 767);
  EXPECT_EQ(g_aawdt, 1109);
  EXPECT_EQ(g_aahgt, 615);
}

struct FrameCase {
  const char* name;
  int stored_skoffy;  // -1: none stored
  int skoffy;
  int aahgt;
};

TEST_F(StartupTest, FrameOffGivesTheOffsetBackToTheDrawingArea) {
  const FrameCase cases[] = {
      {"default offset 88", -1, 0, 638 + 88},
      {"offset 22", 22, 0, 638 + 22},
      {"other offset unchanged", 40, 40, 638},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the whole section, so that an offset stored by the previous case cannot reach this
    // one.
    WriteDefaultSectProfileString(nullptr, nullptr);
    WriteDefaultSectProfileInt("idefkit", 0);
    if (c.stored_skoffy >= 0) WriteDefaultSectProfileInt("skoffy", c.stored_skoffy);
    // NGInit2 alone reads these settings. Offsets 88 and 22 drop to 0 and the area grows by as
    // much, 638 + 22 = 660 for the second case; offset 40 stays and the area keeps 638.
    NGInit2();
    EXPECT_EQ(g_skoffy, c.skoffy);
    EXPECT_EQ(g_aahgt, c.aahgt);
    NGUnInit2();
    NGUnInit1();
  }
}

TEST_F(StartupTest, ObsoleteValuesNeverSurviveAStart) {
  WriteDefaultSectProfileInt("fitacttext", 1);
  WriteDefaultSectProfileString("reboxflg", "1");
  // An unrelated value shows that start-up removes chosen names and does not empty the section.
  WriteDefaultSectProfileInt("keep", 3);
  StartUp();
  EXPECT_FALSE(ValueExists("fitacttext"));
  EXPECT_FALSE(ValueExists("reboxflg"));
  EXPECT_TRUE(ValueExists("keep"));
}

TEST_F(StartupTest, IntegerSettingNotFourBytesReadsAsDefault) {
  // Two bytes under a four-byte type: the size decides, so the value counts as absent.
  const WORD two = 5;
  SetRaw("skoffy", REG_DWORD, &two, sizeof two);
  const DWORD big = 7;
  SetRaw("queuemod", REG_BINARY, &big, sizeof big);  // the type is not examined
  StartUp();
  EXPECT_EQ(g_skoffy, 88);
  // A different default tells a real fallback from an 88 that start-up might have written back.
  EXPECT_EQ(GetDefaultSectProfileInt("skoffy", 12), 12);
  EXPECT_EQ(g_queuemod, 7);
}

TEST_F(StartupTest, OrgBoxDelimiterLosesOnlyItsEnclosingQuotes) {
  struct Case {
    const char* stored;
    const char* delimiter;
  };
  // A quote at either end goes independently of the other, an inner one stays, and a text that is
  // just one quote is kept whole.
  const Case cases[] = {{"'/'", "/"}, {"'ab", "ab"}, {"ab'", "ab"},
                        {"'", "'"},   {"x", "x"},    {"a'b", "a'b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteDefaultSectProfileString("OrgBoxDelimiter", c.stored);
    NGInit2();
    EXPECT_STREQ(gs_OrgBoxDelimiter, c.delimiter);
    NGUnInit2();
    NGUnInit1();
  }
}

TEST_F(StartupTest, MissingResourceLibraryShowsMessageAndFails) {
  pm::procdata::SetResourceLibraryBinder([]() -> HINSTANCE { return nullptr; });
  // Prepares the reply to the message box that the failing start-up shows.
  AnswerBoxes(1);
  EXPECT_EQ(NGInit1(), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Unable to load UIRESOURCES.DLL.");
  // The failure comes before the buffer and the font texts are allocated, so nothing is left to
  // release.
  EXPECT_EQ(g_gbufcopy, nullptr);
  EXPECT_EQ(g_fa10, nullptr);
}

TEST_F(StartupTest, UnInitFreesAndClearsEveryText) {
  StartUp();
  NGUnInit1();
  NGUnInit2();
  EXPECT_EQ(g_buf, nullptr);
  EXPECT_EQ(g_gbufcopy, nullptr);
  EXPECT_EQ(g_juncfnt, nullptr);
  EXPECT_EQ(g_dtypestxt[0], nullptr);
  EXPECT_EQ(g_dtypestxt[18], nullptr);
  EXPECT_EQ(g_mos[0], nullptr);
  EXPECT_EQ(g_eras[4], nullptr);
  EXPECT_EQ(gs_OrgBoxDelimiter, nullptr);
}

TEST_F(StartupTest, ReadingASettingCreatesTheKeys) {
  // Without this precondition the check after the read would prove nothing.
  ASSERT_FALSE(SectionExists());
  EXPECT_EQ(GetDefaultSectProfileInt("anything", 4), 4);
  EXPECT_TRUE(SectionExists());
}

// A null name removes the section with all its values, while a null value removes just the named
// one.
TEST_F(StartupTest, NullNameRemovesTheWholeSection) {
  EXPECT_EQ(WriteDefaultSectProfileString("a", "one"), 1);
  EXPECT_EQ(WriteDefaultSectProfileInt("b", 2), 1);
  EXPECT_EQ(GetDefaultSectProfileString("a", "x"), "one");
  EXPECT_EQ(WriteDefaultSectProfileString(nullptr, nullptr), 1);
  EXPECT_EQ(GetDefaultSectProfileString("a", "x"), "x");
  EXPECT_EQ(GetDefaultSectProfileInt("b", 9), 9);
  EXPECT_EQ(WriteDefaultSectProfileString("a", "one"), 1);
  EXPECT_EQ(WriteDefaultSectProfileString("a", nullptr), 1);
  // A null default reads as an empty text.
  EXPECT_EQ(GetDefaultSectProfileString("a", nullptr), "");
}

TEST_F(StartupTest, UnreachableStoreReadsDefaultsAndRefusesWrites) {
  // The configuration folder is a file: no key can be opened or made.
  const auto blocker = pm::test::TempDir() / "not-a-folder";
  pm::test::WriteTempFile("not-a-folder", "x");
  setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
  // The reset follows the change of the environment so that the store is looked up under the new
  // folder.
  pm::platform::ResetRegistry();
  EXPECT_EQ(WriteDefaultSectProfileInt("skoffy", 5), 0);
  EXPECT_EQ(WriteDefaultSectProfileString("name", "x"), 0);
  EXPECT_EQ(GetDefaultSectProfileInt("skoffy", 88), 88);
  EXPECT_EQ(GetDefaultSectProfileString("name", "dflt"), "dflt");
}

TEST_F(StartupTest, SettingsSingletonHoldsFolderAndArrowWidth) {
  ASSERT_EQ(NGInit1(), 1);
  EXPECT_NE(InitAppSettings(), 0);
  CArdelAppSettings* s = CArdelAppSettings::GetInstance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(CArdelAppSettings::m_pxInstance, s);
  EXPECT_EQ(s->GetArrowWidth(), 1);
  // Until a path is set, the folder is the current directory.
  EXPECT_EQ(std::string(s->GetFileOpenPath()), std::filesystem::current_path().string());
  s->SetFileOpenPath("/models");
  EXPECT_STREQ(s->GetFileOpenPath(), "/models");
  // Null is stored as null, not as an empty text.
  s->SetFileOpenPath(nullptr);
  EXPECT_EQ(s->GetFileOpenPath(), nullptr);
  s->SetArrowWidth(3);
  EXPECT_EQ(CArdelAppSettings::GetInstance()->GetArrowWidth(), 3);
  TerminateAppSettings();
  EXPECT_EQ(CArdelAppSettings::m_pxInstance, nullptr);
  TerminateAppSettings();  // a second time does nothing
}

TEST_F(StartupTest, AppDataFolderIsMadeAndFoundAgain) {
  std::string path;
  ASSERT_EQ(GetZQAppDataDirPath(path, "Ardel"), 1);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(std::filesystem::path(path).filename(), "7.0");
  EXPECT_EQ(std::filesystem::path(path).parent_path().filename(), "Ardel");
  std::string again;
  // The second call meets existing folders and must succeed without a message box.
  EXPECT_EQ(GetZQAppDataDirPath(again, "Ardel"), 1);
  EXPECT_EQ(again, path);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(StartupTest, AppDataFolderBlockedByAFileFailsWithSystemError) {
  char base[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, base), 0);
  // A file where the subfolder belongs: making it reports "already exists",
  // which counts as success, but the folder below it cannot be made.
  const std::filesystem::path halvane = std::filesystem::path(base) / "Halvane";
  std::filesystem::create_directories(halvane);
  std::FILE* f = std::fopen((halvane / "Sub").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  AnswerBoxes(1);
  // Starts with a text so that the check below shows the output is cleared on failure.
  std::string path = "old";
  EXPECT_EQ(GetZQAppDataDirPath(path, "Sub"), 0);
  EXPECT_TRUE(path.empty());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "System Error");
  EXPECT_NE(Boxes()[0].type & MB_ICONINFORMATION, 0u);
}

TEST(LogfontTextTest, FaceNameOfSeveralWordsSurvivesTheRoundTrip) {
  // No fixture resets the state here, so the test does it.
  pm::procdata::ResetProcData();
  LOGFONT f = {};
  f.lfHeight = -27;
  f.lfWeight = 700;
  f.lfOutPrecision = 3;
  f.lfClipPrecision = 2;
  f.lfQuality = 1;
  f.lfPitchAndFamily = 18;
  f.lfItalic = 255;
  std::strcpy(f.lfFaceName, "Times New Roman");
  char* text = LogfontToStr(&f);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "-27 0 0 0 700 255 0 0 0 3 2 1 18 Times New Roman");
  // Zeroed because the memcmp below covers the whole record, including the face name bytes behind
  // the terminator.
  LOGFONT back = {};
  EXPECT_EQ(StrToLogfont(text, &back), 1);
  EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0);
  // The text belongs to the caller, who frees it with farzfree.
  farzfree(text);
}

TEST(LogfontTextTest, IncompleteTextLeavesTheRecordUntouched) {
  LOGFONT f = {};
  f.lfHeight = 99;
  // In turn: nothing, too few numbers, no face name, blanks for a face name, and a letter where a
  // number belongs.
  const char* bad[] = {"", "1 2 3", "1 2 3 4 5 6 7 8 9 10 11 12 13",
                       "1 2 3 4 5 6 7 8 9 10 11 12 13   ", "1 2 x 4 5 6 7 8 9 10 11 12 13 Arial"};
  for (const char* t : bad) {
    SCOPED_TRACE(t);
    EXPECT_EQ(StrToLogfont(t, &f), 0);
    EXPECT_EQ(f.lfHeight, 99);
  }
  EXPECT_EQ(
      StrToLogfont("1 2 3 4 5 6 7 8 9 10 11 12 300 A very long face name of forty characters", &f),
      1);
  // lfFaceName holds 32 characters, so a longer name is cut to 31 and the terminator.
  EXPECT_EQ(std::strlen(f.lfFaceName), 31u);
  // The field is one byte wide: 300 keeps its low eight bits, 44.
  EXPECT_EQ(f.lfPitchAndFamily, 300 & 0xFF);
}

}  // namespace
