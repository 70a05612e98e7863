/*
 * Checks the six header and footer field codes: their defaults, their parsing from a
 * blank-separated setting, the round trip through the profile's default section and the text of a
 * code.
 */
#include "modelstudio/proppages/core/header_footer_fields.h"

#include <gtest/gtest.h>

#include "modelstudio/shell/core/tests/model_fixture.h"
#include "procdata/geometry/startup.h"

using namespace pm::proppages;

namespace {
class HeaderFooterFieldsTest : public pm::test::ShellModelTest {};
}  // namespace

TEST_F(HeaderFooterFieldsTest, DefaultsWithoutTheSetting) {
  EXPECT_EQ(NewModelHeaderFooterCodes(), (HeaderFooterCodes{2, 0, 1, 3, 0, 8}));
}

// Parsing ends at the first unreadable code, so in "x 4" the 4 is lost too.
TEST_F(HeaderFooterFieldsTest, ShortOrBadSettingsLeaveTheRestAtNone) {
  EXPECT_EQ(ParseHeaderFooterCodes("5 4"), (HeaderFooterCodes{5, 4, 0, 0, 0, 0}));
  EXPECT_EQ(ParseHeaderFooterCodes("x 4"), (HeaderFooterCodes{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ParseHeaderFooterCodes(""), (HeaderFooterCodes{}));
}

TEST_F(HeaderFooterFieldsTest, StoreWritesWhatWasLoaded) {
  // The codes differ from the defaults, so falling back to those would show.
  WriteDefaultSectProfileString("HdrFootFields", "1 2 3 4 5 6");
  StoreNewModelHeaderFooterCodes(NewModelHeaderFooterCodes());
  EXPECT_EQ(GetDefaultSectProfileString("HdrFootFields", ""), "1 2 3 4 5 6");
}

TEST_F(HeaderFooterFieldsTest, EveryCodeHasItsText) {
  EXPECT_STREQ(LoadMsgStr(HeaderFooterFieldMessage(0)), "(none)");
  EXPECT_STREQ(LoadMsgStr(HeaderFooterFieldMessage(8)), "Date & Time");
  EXPECT_STREQ(LoadMsgStr(HeaderFooterFieldMessage(15)), "Model Status");
  // 16 is one past the last code and gives the empty id.
  EXPECT_EQ(HeaderFooterFieldMessage(16), pm::uiresources::StringId{});
}
