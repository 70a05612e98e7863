/*
 * Checks the list of recently used reports and the last folder, which live in module-wide state
 * and are loaded from and saved to a host profile. Adding puts a path at the front, SaveJXRHistory
 * writes the list out, and a reset followed by setting the profile again stands for a new program
 * run. The menu tests show how the same order becomes command ids.
 */
#include "procdata/geometry/report_history.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/registry.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

class ReportHistoryTest : public pm::test::ProcdataTest {
 protected:
  ReportHistoryTest() : profile_("ArdelTest") {
    profile_.SetRegistryKey("HistoryCo");
    pm::procdata::SetReportHistoryProfile(&profile_);
  }
  // The history as the next run sees it.
  void Reload() {
    // The reset forgets the list and also the profile, so the profile has to be set again. Changes
    // that were not saved are lost, while the stored values stay.
    pm::procdata::ResetReportHistory();
    pm::procdata::SetReportHistoryProfile(&profile_);
  }
  std::string Path(int i) { return "/r/report" + std::to_string(i) + ".jxr"; }

  pm::platform::AppProfile profile_;
};

TEST_F(ReportHistoryTest, MissingValuesReadAsDefaultFolderAndEmptyList) {
  EXPECT_EQ(JXRHistory_GetFolderHistory(), "C:\\Reports\\");
  EXPECT_EQ(JXRHistory_GetReportHistoryCount(), 0);
  // An index beyond the list gives an empty string.
  EXPECT_EQ(JXRHistory_GetNthReport(0), "");
}

TEST_F(ReportHistoryTest, ReAddingMovesToFrontCaseMattersAndEleventhDropsOldest) {
  JXRHistory_AddReportToHistory("a.jxr");
  JXRHistory_AddReportToHistory("b.jxr");
  JXRHistory_AddReportToHistory("a.jxr");
  ASSERT_EQ(JXRHistory_GetReportHistoryCount(), 2);
  EXPECT_EQ(JXRHistory_GetNthReport(0), "a.jxr");
  EXPECT_EQ(JXRHistory_GetNthReport(1), "b.jxr");
  // Paths are compared by exact case, so this counts as a third report.
  JXRHistory_AddReportToHistory("A.JXR");
  EXPECT_EQ(JXRHistory_GetReportHistoryCount(), 3);

  // Nothing was saved, so the list starts empty again before the eleven additions.
  Reload();
  for (int i = 0; i < 11; ++i) JXRHistory_AddReportToHistory(Path(i));
  ASSERT_EQ(JXRHistory_GetReportHistoryCount(), 10);
  EXPECT_EQ(JXRHistory_GetNthReport(0), Path(10));
  EXPECT_EQ(JXRHistory_GetNthReport(9), Path(1));  // Path(0) dropped
}

TEST_F(ReportHistoryTest, SavedHistoryLoadsBackInOrderAndStaleEntriesAreIgnored) {
  for (int i = 0; i < 5; ++i) JXRHistory_AddReportToHistory(Path(i));
  JXRHistory_ChangeFolderHistory("/home/u/reports/");
  SaveJXRHistory();
  EXPECT_EQ(profile_.GetProfileString("JXR Ardel", "JXR Ardel MRUReports-0"), Path(4));
  EXPECT_EQ(profile_.GetProfileInt("JXR Ardel", "JXR Ardel MRUReportsCount", -1), 5u);

  Reload();
  EXPECT_EQ(JXRHistory_GetFolderHistory(), "/home/u/reports/");
  ASSERT_EQ(JXRHistory_GetReportHistoryCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(JXRHistory_GetNthReport(i), Path(4 - i));

  // A shorter list saved later leaves the old values behind; loading skips them.
  profile_.WriteProfileInt("JXR Ardel", "JXR Ardel MRUReportsCount", 2);
  Reload();
  EXPECT_EQ(JXRHistory_GetReportHistoryCount(), 2);
  // A count out of range in the store never makes more than 10 entries.
  profile_.WriteProfileInt("JXR Ardel", "JXR Ardel MRUReportsCount", 5000);
  Reload();
  EXPECT_EQ(JXRHistory_GetReportHistoryCount(), 10);
}

TEST_F(ReportHistoryTest, WithoutHostProfileNothingIsReadOrWritten) {
  pm::procdata::ResetReportHistory();
  // The list still works in memory; only saving has nowhere to write.
  JXRHistory_AddReportToHistory("x.jxr");
  SaveJXRHistory();
  EXPECT_EQ(profile_.GetProfileString("JXR Ardel", "JXR Ardel MRUReports-0", "none"), "none");
}

TEST_F(ReportHistoryTest, RollOverLeavesMenuAloneWhenEmptyElseReplacesTenIds) {
  pm::platform::MenuItem menu;
  menu.items.push_back({"&Open", 100, 0, {}});
  for (UINT id = 500; id < 510; ++id) menu.items.push_back({"old", id, 0, {}});
  AddJXRRollOver(&menu, pm::uiresources::CommandIdOfNumber(500));
  // With no reports the ten old entries stay: one "&Open" plus ten ids make 11.
  EXPECT_EQ(menu.items.size(), 11u);

  for (int i = 0; i < 3; ++i) JXRHistory_AddReportToHistory(Path(i));
  // A null menu is accepted and ignored.
  AddJXRRollOver(nullptr, pm::uiresources::CommandIdOfNumber(500));
  AddJXRRollOver(&menu, pm::uiresources::CommandIdOfNumber(500));
  // Ids 500 to 509 are all removed, also those without a report to take their place, and three new
  // ones follow "&Open": 1 + 3 = 4.
  ASSERT_EQ(menu.items.size(), 4u);
  EXPECT_EQ(menu.items[0].id, 100u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(menu.items[1 + i].id, 500u + i);
    EXPECT_EQ(menu.items[1 + i].text, Path(2 - i));
  }
  std::string s;
  // The index counts from the newest report: the list is 2, 1, 0, so index 1 is Path(1).
  GetJXRReportStr(1, s);
  EXPECT_EQ(s, Path(1));
}

}  // namespace
