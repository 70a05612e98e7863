// The library's texts against the real string table of the resource library.
#include <gtest/gtest.h>

#include <string>

#include "base/basicutil/status_strings.h"
#include "platform/core/profile.h"
#include "platform/core/resources.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/tests/procdata_fixture.h"
#include "uiresources/uiresources.h"

namespace {

class ResourceLibraryTest : public pm::test::ProcdataTest {
 protected:
  // Sets _rcInst before each test body, so message ids resolve against the string table of the
  // library behind GetRC_Handle.
  ResourceLibraryTest() { _rcInst = GetRC_Handle(); }
};

TEST_F(ResourceLibraryTest, MessagesFormatFromTheStringTable) {
  EXPECT_STREQ(LoadMsgStr2d(pm::uiresources::kStrPage, 3, 7), "Page 3 - 7");
  EXPECT_STREQ(LoadMsgStrlulud(pm::uiresources::kStrReportBytesLinesPages, 12, 3, 1),
               "Report is 12 bytes in 3 lines on 1 pages.\nContinue?");
  AnswerBoxes(1);
  memout_warn();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "0. Out of Memory");
  EXPECT_EQ(Boxes()[0].type, 0x1010u);
}

TEST_F(ResourceLibraryTest, StatusNamesAndCalendarNames) {
  pm::platform::ScopedResourceHandle resources(GetRC_Handle());
  XVStatusString status;
  status.LoadStatusStrings();
  EXPECT_STREQ(status.GetWorking(), "WORKING");
  EXPECT_STREQ(status.GetUnknown(), "UNKNOWN");
  status.FreeStatusStrings();

  pm::procdata::LoadCalendarNames();
  get_intl();
  // Indexes start at 0, so January is 0 and May is 4; the entry carries a trailing blank.
  EXPECT_STREQ(g_mos[4], "May ");
  EXPECT_STREQ(g_eras[1], "Heisei");
  // The table has no day names (10696-10709) yet, so the picture here has none.
  ASSERT_TRUE(WriteProfileString("intl", "sLongDate", "MMMM' 'dd', 'yyyy GGn"));
  // The picture was written to the profile after the first get_intl, so a second call is needed
  // before long_date_str can use it.
  get_intl();
  char* date = long_date_str(2000, 1, 1);
  // Heisei counts 1989 as its year 1, so 2000 gives 2000 - 1989 + 1 = 12 behind the era name.
  EXPECT_STREQ(date, "January 01, 2000 Heisei12");
  // The date text is a heap block that the caller has to free.
  farzfree(date);
  EXPECT_STREQ(g_dtypestxt[6], "Date:  mm/dd/yy(yy)");
}

}  // namespace
