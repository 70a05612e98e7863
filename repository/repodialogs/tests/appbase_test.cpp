// The repository application base without a server: its pictures and
// their tables, the fonts and list metrics by system language, the trace of
// unset host call-backs, shut-down without a connection, the resource
// selector, the parameter resolver and the long-operation protocol driven
// from the test host's menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_controls.h"
#include "repository/repocore/qn_object.h"
#include "repository/repodialogs/qn_catalog.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_tree.h"

namespace repodialogs_test {
namespace {

// Gives each test a fresh application object over a reset repository core, with a scripted message
// box in place of real ones. The core and the base application are global state, so they are reset
// around each test; otherwise one test's repositories or login would show up in the next.
class AppBaseTest : public ::testing::Test {
 protected:
  // The core is reset before the application is made, so that the constructor doesn't meet what an
  // earlier test left behind.
  void SetUp() override {
    pm::repocore::ResetRepositoryCore();
    app = std::make_unique<CTestHostApp>();
  }
  // The application goes first, while the core it uses still stands; only then are the global
  // states reset. Pending must be 0: a scripted answer nobody asked for means that an expected
  // message did not appear.
  void TearDown() override {
    app.reset();
    pm::repodialogs::ResetBaseApp();
    pm::repocore::ResetRepositoryCore();
    EXPECT_EQ(box->Pending(), 0u);
  }
  // Turns a picture's address back into its resource id, so that the tests can compare numbers.
  UINT Id(const CBitmap* bitmap) const { return app->BitmapResourceId(bitmap); }

  // Declared before the application and therefore destroyed after it, so the message box service
  // outlasts the application.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  std::unique_ptr<CTestHostApp> app;
};

// The environment's locale for the scope of a test.
class ScopedLocale {
 public:
  // Clears all three variables before setting LC_ALL, because the language could otherwise come
  // from one of the others. A null locale leaves them all unset, which stands for a system without
  // a language setting.
  explicit ScopedLocale(const char* locale) {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(name);
      // The value is copied into a string, since the pointer from getenv may no longer hold once
      // the environment is changed.
      saved_.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    if (locale != nullptr) setenv("LC_ALL", locale, 1);
  }
  ~ScopedLocale() {
    // A variable that was not set before is removed again; setting it to an empty text would not
    // be the same state.
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(AppBaseTest, MapIconsAndFoldersGoByContainerTypeWithDefaultsOutsideTheTable) {
  ASSERT_EQ(app->QNInitInstance(), 1);
  struct Row {
    int type;
    UINT icon, folder;
  };
  // Types below 0 or above 13 get the default pair 20887 and 20888. Type 0 is inside the table: it
  // shares the default icon but has a folder of its own, 20861. Types 8 and 9 share both pictures,
  // and type 13 uses 20911 for icon and folder alike.
  const Row rows[] = {{-1, 20887, 20888}, {0, 20887, 20861},    {1, 20266, 20862},
                      {2, 20871, 20863},  {3, 30190, 30187},    {4, 30189, 30188},
                      {5, 20873, 20864},  {6, 20870, 20869},    {7, 20874, 20883},
                      {8, 20899, 20901},  {9, 20899, 20901},    {10, 20902, 20903},
                      {11, 20905, 20906}, {12, 20908, 20909},   {13, 20911, 20911},
                      {14, 20887, 20888}, {1000, 20887, 20888}, {-100, 20887, 20888}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    CBitmap* icon = app->RepositoryMapIcon(row.type);
    CBitmap* folder = app->RepositoryMapFolderIcon(row.type);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(Id(icon), row.icon);
    EXPECT_EQ(Id(folder), row.folder);
    // The id only shows that the right member was chosen; the handle shows that its picture was
    // really loaded.
    EXPECT_NE(icon->GetSafeHandle(), nullptr) << "the picture did not load";
  }
}

TEST_F(AppBaseTest, EveryPictureLoadsInItsSizeAndOnlyTheQueryImageStaysEmpty) {
  ASSERT_EQ(app->QNInitInstance(), 1);
  // The ids of the 22 by 16 pictures; the two in the next list are 20 by 16, and an id in neither
  // list must be 12 by 12.
  const UINT wide[] = {20861, 20862, 20863, 20869, 20883, 20864, 20888,
                       30187, 30188, 20901, 20903, 20906, 20909};
  const UINT row20[] = {20867, 20911};
  int loaded = 0;
  // A failed ASSERT inside the lambda leaves only the lambda, not the test. That picture is then
  // not counted, and the total after the loop is wrong too.
  auto check = [&](CBitmap* bitmap) {
    const UINT id = Id(bitmap);
    ASSERT_NE(id, 0u);
    ASSERT_NE(bitmap->GetSafeHandle(), nullptr) << id;
    const SIZE size = bitmap->GetSize();
    SIZE expected{12, 12};
    // Keeps the size found so far unless the id is in the list: 20861 goes from 12 by 12 to 22 by
    // 16, while 20871 stays at 12 by 12.
    for (UINT w : wide) expected = w == id ? SIZE{22, 16} : expected;
    for (UINT w : row20) expected = w == id ? SIZE{20, 16} : expected;
    EXPECT_EQ(size.cx, expected.cx) << id;
    EXPECT_EQ(size.cy, expected.cy) << id;
    ++loaded;
  };
  CBitmap* all[] = {&app->m_bmpLibrary,
                    &app->m_bmpDiagram,
                    &app->m_bmpMapRow,
                    &app->m_bmpContextUnitArchived,
                    &app->m_bmpActive,
                    &app->m_bmpLayout,
                    &app->m_bmpSnapshot,
                    &app->m_bmpPhysical,
                    &app->m_bmpStoredDisplay,
                    &app->m_bmpLockedHere,
                    &app->m_bmpLockedElsewhere,
                    &app->m_bmpInUse,
                    &app->m_bmpReadOnly,
                    &app->m_bmpMapDefault,
                    &app->m_bmpDiagramMask,
                    &app->m_bmpActiveMask,
                    &app->m_bmpLayoutMask,
                    &app->m_bmpQueryMask,
                    &app->m_bmpSnapshotMask,
                    &app->m_bmpPhysicalMask,
                    &app->m_bmpStoredDisplayMask,
                    &app->m_bmpLockMask,
                    &app->m_bmpInUseMask,
                    &app->m_bmpReadOnlyMask,
                    &app->m_bmpRepositoryFolder,
                    &app->m_bmpLibraryFolder,
                    &app->m_bmpDiagramThird,
                    &app->m_bmpMapRowWide,
                    &app->m_bmpContextUnitArchivedFolder,
                    &app->m_bmpSnapshotThird,
                    &app->m_bmpSubjectAreaFolder,
                    &app->m_bmpMapFolderDefault,
                    &app->m_bmpModelType2Folder,
                    &app->m_bmpModelType1Folder,
                    &app->m_bmpModelType2,
                    &app->m_bmpModelType1,
                    &app->m_bmpMapMask1,
                    &app->m_bmpMapMask2,
                    &app->m_bmpDsmModel,
                    &app->m_bmpDsmModelFolder,
                    &app->m_bmpProcessModel,
                    &app->m_bmpTemplate1Folder,
                    &app->m_bmpTemplate2Folder,
                    &app->m_bmpTemplate3Folder,
                    &app->m_bmpTemplate1,
                    &app->m_bmpTemplate2,
                    &app->m_bmpTemplate3,
                    &app->m_bmpSpareMask1,
                    &app->m_bmpSpareMask2,
                    &app->m_bmpSpareMask3,
                    &app->m_bmpSpareMask4};
  for (CBitmap* bitmap : all) check(bitmap);
  // Has to be changed together with the array when a picture is added or removed.
  EXPECT_EQ(loaded, 51);
  // This member stays without a picture by rule, which is why it is missing from the array.
  EXPECT_EQ(app->m_bmpQuery.GetSafeHandle(), nullptr);
  // A second start-up loads them again (the first ones are freed).
  ASSERT_EQ(app->QNInitInstance(), 1);
  // Ids must still lead to the right members after the reload, not only the handles be valid.
  EXPECT_NE(app->m_bmpLibrary.GetSafeHandle(), nullptr);
  EXPECT_EQ(Id(app->RepositoryMapIcon(1)), 20266u);
}

TEST_F(AppBaseTest, ObjectClassBitmapsDiagramStatesAndAccessModes) {
  ASSERT_EQ(app->QNInitInstance(), 1);
  // Classes 1 and 2 have folders of their own, and class 3 falls back to the default folder 20888.
  // With a type other than btObjectClass even class 1 gets that default, so the class counts only
  // together with the type.
  EXPECT_EQ(Id(app->Bitmap(1, btObjectClass)), 20861u);
  EXPECT_EQ(Id(app->Bitmap(2, btObjectClass)), 20862u);
  EXPECT_EQ(Id(app->Bitmap(3, btObjectClass)), 20888u);
  EXPECT_EQ(Id(app->Bitmap(1, static_cast<BitmapType_e>(2))), 20888u);

  struct State {
    const char* name;
    int answer;
    UINT image, mask, third;  // image 0: the empty "Query" member
  };
  // Names are compared with their case: "active" is unknown. An unknown, empty or null name
  // answers 0 but still supplies the pictures 20871, 20875 and 20863, so a caller can draw without
  // looking at the answer. Only "Snapshot" has a third picture of its own, 20883.
  const State states[] = {
      {"Active", 1, 20872, 20879, 20863},   {"Query", 1, 0, 20878, 20863},
      {"Layout", 1, 20873, 20876, 20863},   {"Snapshot", 1, 20874, 20877, 20883},
      {"Physical", 1, 20882, 20858, 20863}, {"Stored Display", 1, 20859, 20860, 20863},
      {"active", 0, 20871, 20875, 20863},   {"", 0, 20871, 20875, 20863},
      {nullptr, 0, 20871, 20875, 20863}};
  for (const State& s : states) {
    SCOPED_TRACE(s.name != nullptr ? s.name : "(null)");
    CBitmap* image = nullptr;
    CBitmap* mask = nullptr;
    CBitmap* third = nullptr;
    EXPECT_EQ(app->GetDiagramBitmaps(s.name, &image, &mask, &third), s.answer);
    ASSERT_NE(image, nullptr);
    // The empty member has no picture to recognise it by, so it is compared by its address.
    if (s.image == 0) {
      EXPECT_EQ(image, &app->m_bmpQuery);
      EXPECT_EQ(image->GetSafeHandle(), nullptr);
    } else {
      EXPECT_EQ(Id(image), s.image);
    }
    EXPECT_EQ(Id(mask), s.mask);
    EXPECT_EQ(Id(third), s.third);
  }
  // Out pointers that are null are not written.
  EXPECT_EQ(app->GetDiagramBitmaps("Snapshot", nullptr, nullptr, nullptr), 1);

  // Both pointers start out set, to show that an unknown mode clears them. This differs from the
  // diagram states, where an unknown name still gets pictures.
  CBitmap* image = &app->m_bmpLibrary;
  CBitmap* mask = &app->m_bmpLibrary;
  EXPECT_EQ(app->GetAccessModeBitmaps(3, &image, &mask), 0);
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(mask, nullptr);
  EXPECT_EQ(app->GetAccessModeBitmaps(1, &image, &mask), 1);
  EXPECT_EQ(Id(image), 20884u);
  EXPECT_EQ(Id(mask), 20886u);
  // Either pointer may be null alone; the other one is still written.
  EXPECT_EQ(app->GetAccessModeBitmaps(2, &image, nullptr), 1);
  EXPECT_EQ(Id(image), 20857u);
  EXPECT_EQ(app->GetAccessModeBitmaps(2, nullptr, &mask), 1);
  EXPECT_EQ(Id(mask), 20885u);
}

// The descriptions of the four fonts.
struct Fonts {
  LOGFONT normal{}, bold{}, link{}, fixed{};
};
Fonts Describe(const CQNBaseApp& app) {
  Fonts f;
  EXPECT_NE(app.m_fontNormal, nullptr);
  EXPECT_NE(app.m_fontBold, nullptr);
  EXPECT_NE(app.m_fontUnderline, nullptr);
  EXPECT_NE(app.m_fontFixed, nullptr);
  // GetObject copies the description out of the font, so the result stays valid when the fonts are
  // set up again.
  GetObject(app.m_fontNormal, sizeof f.normal, &f.normal);
  GetObject(app.m_fontBold, sizeof f.bold, &f.bold);
  GetObject(app.m_fontUnderline, sizeof f.link, &f.link);
  GetObject(app.m_fontFixed, sizeof f.fixed, &f.fixed);
  return f;
}

// The height of a font of that size on the main window's screen.
int Pixels(int points) {
  CWnd* main = AfxGetMainWnd();
  HDC dc = main->GetDC();
  // The height depends on the screen's resolution, so the expected value is worked out here and
  // not written down as a number.
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  // A device context from GetDC has to be given back to the same window.
  main->ReleaseDC(dc);
  EXPECT_GT(dpi, 0);
  // Adding 36, half of 72, rounds to the nearest pixel: 8 points at 96 dpi are (768 + 36) / 72 =
  // 11. The result is negative because a negative font height means the height of the characters
  // without the internal leading.
  return -((points * dpi + 36) / 72);
}

TEST_F(AppBaseTest, FontsOfAWesternSystemAreEightPointWithTheLinkColoursAndListMetrics) {
  // Must stand before the fonts are set up, which is when the language is read.
  ScopedLocale locale("en_US.UTF-8");
  CFrameWnd* frame = app->OpenMainWindow();
  ASSERT_NE(frame, nullptr);
  // The fonts need a window to measure on, so the main window is opened first.
  app->QNSetUpQuillonFonts(frame, frame);
  const Fonts f = Describe(*app);
  EXPECT_STREQ(f.normal.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(f.normal.lfHeight, Pixels(8));
  EXPECT_EQ(f.normal.lfCharSet, 0);
  EXPECT_EQ(f.bold.lfWeight, 700);
  EXPECT_STREQ(f.bold.lfFaceName, "MS Sans Serif");
  // The link font differs from the normal one by its underline, not by its weight.
  EXPECT_EQ(f.link.lfWeight, 400);
  EXPECT_EQ(f.link.lfUnderline, 1);
  EXPECT_STREQ(f.fixed.lfFaceName, "Courier");
  EXPECT_EQ(f.fixed.lfPitchAndFamily, 49);
  EXPECT_EQ(f.fixed.lfOutPrecision, 6);
  EXPECT_EQ(f.fixed.lfWeight, 400);
  EXPECT_EQ(f.fixed.lfUnderline, 0);
  EXPECT_EQ(f.fixed.lfHeight, Pixels(8));
  EXPECT_EQ(app->m_clrLink, 0x800000u);
  EXPECT_EQ(app->m_clrLinkAlternate, 0x800080u);
  EXPECT_EQ(app->m_nSpacing1, 12);
  EXPECT_EQ(app->m_nSpacing2, 12);
  // The metrics are those of the main window's own font.
  HDC dc = frame->GetDC();
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  frame->ReleaseDC(dc);
  // The text height leaves out the internal leading, the room for accents inside the cell.
  const int text = tm.tmHeight - tm.tmInternalLeading;
  EXPECT_EQ(app->m_nTextHeight, text);
  // A list line is at least 14 high: a text height of 11 gives 14, one of 16 stays 16.
  EXPECT_EQ(app->m_nItemHeight, text <= 14 ? 14 : text);
  // Whole-number division: an average width of 5 gives 2.
  EXPECT_EQ(app->m_nHalfCharWidth, tm.tmAveCharWidth / 2);
}

TEST_F(AppBaseTest, FontsFollowTheSystemLanguageInSizeCharacterSetFaceAndPitch) {
  struct Case {
    const char* locale;
    int points;
    int charset;
    const char* face;
    int pitch;
  };
  // Japanese is the only case with 9 points. In the four East Asian cases the pitch is 0, and the
  // fixed font then takes the normal face; the others keep Courier with pitch 49. The Japanese and
  // Korean face names are written as bytes because they are not in the encoding of this source.
  // The null locale must give the same as a western one.
  const Case cases[] = {
      {"ja_JP.UTF-8", 9, 128, "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e", 0},
      {"ko_KR.UTF-8", 8, 129, "\xB1\xC3\xBC\xAD\xC3\xBC", 0},
      {"zh_CN.UTF-8", 8, 134, "Arial", 0},
      {"zh_TW.UTF-8", 8, 136, "Arial", 0},
      {"de_DE.UTF-8", 8, 0, "MS Sans Serif", 49},
      {nullptr, 8, 0, "MS Sans Serif", 49},
  };
  CFrameWnd* frame = app->OpenMainWindow();
  ASSERT_NE(frame, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale != nullptr ? c.locale : "(none)");
    // Lives for one round of the loop, so the old environment is back before the next case sets
    // its own.
    ScopedLocale locale(c.locale);
    // Called again for each case on the same application: the language is read anew each time and
    // the earlier fonts are replaced.
    app->QNSetUpQuillonFonts(frame, frame);
    const Fonts f = Describe(*app);
    EXPECT_EQ(f.normal.lfHeight, Pixels(c.points));
    EXPECT_EQ(f.normal.lfCharSet, c.charset);
    EXPECT_STREQ(f.normal.lfFaceName, c.face);
    EXPECT_EQ(f.fixed.lfPitchAndFamily, c.pitch);
    EXPECT_EQ(f.fixed.lfCharSet, c.charset);
    // A pitch of 0 marks the languages whose fixed font has no face of its own.
    EXPECT_STREQ(f.fixed.lfFaceName, c.pitch == 0 ? c.face : "Courier");
  }
}

TEST_F(AppBaseTest, EachUnsetHostCallBackGivesOneTraceLineAndStartUpGoesOn) {
  std::vector<std::string> lines;
  pm::repodialogs::SetTraceSink([&](const std::string& line) { lines.push_back(line); });
  // With two of the three call-backs set, exactly one line may appear, the one for the new-window
  // call-back.
  app->m_pDestroyWindowCallback = [](CWnd*) {};
  app->m_pConfirmSaveCallback = [](CWnd*) -> BOOL { return TRUE; };
  EXPECT_EQ(app->QNInitInstance(), 1);
  ASSERT_EQ(lines.size(), 1u);
  // The number after the colon may be anything, so the test doesn't break when the traced code
  // moves.
  EXPECT_TRUE(
      std::regex_match(lines[0], std::regex(R"(QnuiApp:[0-9]+ "m_pNewWindowCallback" not set!)")))
      << lines[0];
  lines.clear();
  app->m_pDestroyWindowCallback = nullptr;
  app->m_pConfirmSaveCallback = nullptr;
  EXPECT_EQ(app->QNInitInstance(), 1);
  // The lines come in a fixed order: new window, destroy window, confirm save. A missing call-back
  // is not an error, as the start-up still answers 1.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("\"m_pDestroyWindowCallback\" not set!"), std::string::npos);
  EXPECT_NE(lines[2].find("\"m_pConfirmSaveCallback\" not set!"), std::string::npos);
  EXPECT_TRUE(box->Calls().empty()) << "nothing is shown to the user";
}

TEST_F(AppBaseTest, ShutDownWithoutAConnectionLeavesTheLayerAloneAndDropsTheQueryTable) {
  ASSERT_EQ(app->QNInitInstance(), 1);
  // ServerExit would reset the login id: it stays, so the layer was not shut down.
  CQNObject::m_nLoginId = 7;
  // Stands for a query table left over at shut-down; it must be freed even though there is no
  // connection to close.
  app->m_hQueryParameters = rtm_create("Query Parameters", 1, 2);
  // The shut-down takes a different path with a connection, so its absence is made sure of first.
  ASSERT_EQ(QNIsConnected(), 0);
  EXPECT_EQ(app->QNExitInstance(), 0);
  // The login id set above is the evidence: 7 is still there.
  EXPECT_EQ(QNSessionLoginId(), 7);
  EXPECT_EQ(app->m_hQueryParameters, 0u);
  EXPECT_EQ(app->GetCurrentRepository(), 0u);
  EXPECT_EQ(app->m_hRepositoryList, 0u);
  EXPECT_EQ(app->calls, std::vector<std::string>{}) << "no pure operation is asked";
}

TEST_F(AppBaseTest, TheResourceSelectorSwitchesToTheLibraryAndBack) {
  HINSTANCE before = AfxGetResourceHandle();
  // Switching on returns the handle that was current before. The caller keeps it and hands it back
  // when switching off, so each switch to the library needs its counterpart.
  HINSTANCE previous = QNResourceSelector(true, nullptr);
  EXPECT_EQ(previous, before);
  EXPECT_EQ(AfxGetResourceHandle(), pm::repodialogs::RepoDialogsModule());
  // Switching off restores the handle passed in and has nothing to return.
  EXPECT_EQ(QNResourceSelector(false, previous), nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), before);
  EXPECT_EQ(QNGetBaseApp(), app.get());
}

TEST_F(AppBaseTest, TheResolverAcceptsANullNameAndRefusesWhatDoesNotFitTheBuffer) {
  char buffer[128];
  // A known filling makes it visible whether a refused call wrote into the buffer.
  std::memset(buffer, 'z', sizeof buffer);
  // A null name is answered with 1 even though no parameter table exists yet, so it is dealt with
  // before the table is looked at.
  EXPECT_EQ(pm::repodialogs::QueryParameterResolver(0, nullptr, buffer, 128), 1);
  // No parameter table: refused.
  EXPECT_EQ(pm::repodialogs::QueryParameterResolver(0, "%Anything", buffer, 128), 0);
  const std::string fits(127, 'a'), tooLong(128, 'b');
  // Built by hand with the name in the first column and the value in the second, the layout in
  // which the resolver looks parameters up.
  app->m_hQueryParameters = rtm_create("Query Parameters", 2, 2);
  rtm_col_add(app->m_hQueryParameters, RTM_COL_STRING, "Parameter");
  rtm_col_add(app->m_hQueryParameters, RTM_COL_STRING, "Value");
  for (auto [name, value] : {std::pair{"%Fits", &fits}, std::pair{"%TooLong", &tooLong}}) {
    const HRTMROW row = rtm_row_add(app->m_hQueryParameters);
    rtm_row_set(app->m_hQueryParameters, row, 0, RtmValue::Text(name));
    rtm_row_set(app->m_hQueryParameters, row, 1, RtmValue::Text(value->c_str()));
  }
  // The overlong value is asked for before the fitting one, because a successful call overwrites
  // the filling that the next check relies on.
  EXPECT_EQ(pm::repodialogs::QueryParameterResolver(0, "%TooLong", buffer, 128), 0);
  EXPECT_EQ(buffer[0], 'z') << "the buffer is left as it was";
  // A name missing from the table is refused in the same way as a value that is too long.
  EXPECT_EQ(pm::repodialogs::QueryParameterResolver(0, "%Missing", buffer, 128), 0);
  // 127 characters and the closing null use the 128 bytes to the last one.
  EXPECT_EQ(pm::repodialogs::QueryParameterResolver(0, "%Fits", buffer, 128), 1);
  EXPECT_EQ(std::string(buffer), fits);
  rtm_delete(app->m_hQueryParameters);
  // The application is still alive and would otherwise keep the handle of a deleted table until it
  // shuts down.
  app->m_hQueryParameters = 0;
}

// The host's "Progress" command runs a long operation over a progress bar
// and a status line of its main window, fed through MessageFilter.
class LongOperation {
 public:
  std::unique_ptr<CProgressCtrl> progress;
  std::unique_ptr<CStatic> status;
  // One text for each path of the filter: a percentage, a plain text, and a percent sign with no
  // number after it.
  std::vector<std::string> texts = {"%50", "Reading libraries", "%abc"};
  // Position and status text are noted after each message, so the two lists run parallel to the
  // texts.
  std::vector<int> positions;
  std::vector<std::string> statusTexts;
  // These two are taken while the operation runs, because both states are gone again once it has
  // ended.
  bool activeDuring = false;
  int waitDuring = 0;
};

TEST_F(AppBaseTest, MessageFilterMovesTheProgressAndShowsOtherTextsInTheStatusWindow) {
  CFrameWnd* frame = app->OpenMainWindow();
  ASSERT_NE(frame, nullptr);
  LongOperation op;
  op.progress = std::make_unique<CProgressCtrl>();
  ASSERT_TRUE(op.progress->Create("", 0, RECT{10, 40, 210, 60}, frame, 501));
  // With a range of 0 to 100 the position equals the percentage in the message.
  op.progress->SetRange(0, 100);
  op.status = std::make_unique<CStatic>();
  ASSERT_TRUE(op.status->Create("", 0, RECT{10, 70, 210, 90}, frame, 502));
  // The command refers to the local variables of this test, so it has to leave the host's list
  // before they go out of scope.
  HostCommands().push_back({40001, "Progress", [&](CWnd*) {
                              // From here the filter knows the two controls and the wait cursor is
                              // on, until EndExtendedProcess undoes both.
                              app->BeginExtendedProcess(op.status.get(), op.progress.get());
                              op.activeDuring = app->IsMessageFilterActive() != 0;
                              op.waitDuring = pm::platform::WaitCursorCount();
                              for (const std::string& text : op.texts) {
                                EXPECT_EQ(app->MessageFilter(text.c_str()), 1);
                                op.positions.push_back(op.progress->GetPos());
                                op.statusTexts.push_back(op.status->GetWindowText());
                              }
                              app->EndExtendedProcess();
                            }});
  // The menu item as a user reaches it: Dialogs > Progress.
  frame->SendMessage(WM_COMMAND, 40001, 0);
  // SendMessage returns only when the command has run, so the results are complete and the command
  // can be removed.
  HostCommands().pop_back();
  EXPECT_TRUE(op.activeDuring);
  EXPECT_GE(op.waitDuring, 1);
  // "%50" moves the bar to 50, the plain text leaves it there, and "%abc" counts as a percentage
  // without digits and sets it to 0.
  EXPECT_EQ(op.positions, (std::vector<int>{50, 50, 0}));
  // A text that begins with a percent sign never reaches the status window: it stays empty after
  // "%50" and keeps the earlier text after "%abc".
  EXPECT_EQ(op.statusTexts,
            (std::vector<std::string>{"", "Reading libraries", "Reading libraries"}));
  EXPECT_FALSE(app->IsMessageFilterActive());
  // The filter must forget both controls, since they belong to the test and may be destroyed
  // before the application.
  EXPECT_EQ(app->m_pProgressCtrl, nullptr);
  EXPECT_EQ(app->m_pStatusWnd, nullptr);
  EXPECT_EQ(pm::platform::WaitCursorCount(), 0);

  // Without a status window and progress control the filter does nothing.
  EXPECT_EQ(app->MessageFilter("plain"), 1);
  EXPECT_EQ(app->MessageFilter("%10"), 1);
  EXPECT_EQ(app->MessageFilter(nullptr), 1);
  frame->GetWidget()->grab().save("/tmp/repodialogs_test_host.png");
}

}  // namespace
}  // namespace repodialogs_test

namespace repodialogs_test {
namespace {

TEST(CatalogTest, ANameIsContainedAnywhereInTheTreeExactlyAndLinesGiveTheirNames) {
  CKWTree tree;
  QNRCatalog empty(&tree);
  EXPECT_FALSE(empty.Contains("v1")) << "an empty tree holds nothing";
  CKWTreeNode* root = tree.Add(0, "Model", 1);
  ASSERT_NE(root, nullptr);
  tree.Add(1, "v1", 2);
  tree.Add(2, "v1 label", 3);
  tree.Add(1, "v2", 4);
  tree.OpenAll();
  tree.Update();
  QNRCatalog catalog(&tree);
  // The questions go through the interface, the way a caller that doesn't know the tree would ask
  // them.
  QNRCatalogI& asked = catalog;
  EXPECT_TRUE(asked.Contains("Model"));
  // This node lies two levels down, so the search goes beyond the root and its direct children.
  EXPECT_TRUE(asked.Contains("v1 label"));
  EXPECT_TRUE(asked.Contains("v2"));
  EXPECT_FALSE(asked.Contains("V2")) << "names are compared exactly";
  // "v" begins three of the names, but the start of a name is not a match. A null name is simply
  // not contained.
  EXPECT_FALSE(asked.Contains("v"));
  EXPECT_FALSE(asked.Contains(nullptr));
  ASSERT_EQ(tree.GetLineCount(), 4);
  for (int line = 0; line < 4; ++line) EXPECT_EQ(asked.ItemName(line), tree.GetName(line));
  EXPECT_EQ(asked.ItemName(1), "v1");
  // A line past the end gives an empty name, and so does a catalogue without a tree, so callers
  // need no check of their own.
  EXPECT_EQ(asked.ItemName(9), "");
  EXPECT_EQ(QNRCatalog(nullptr).ItemName(0), "");
}

}  // namespace
}  // namespace repodialogs_test
