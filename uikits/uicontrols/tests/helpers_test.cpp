// Text, time and window helpers.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_window.h"
#include "uikits/uicontrols/kw_baseapp.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace {

// A text with n commas gives n + 1 values: "1,2," ends in an empty third piece that reads as 0,
// and both "" and a null pointer count as one empty piece. Within a piece, leading blanks and a
// sign are accepted and reading stops at the first character that is no digit, so "42abc" gives 42
// and "x9" gives 0.
TEST(IntArrayText, PiecesBetweenCommasReadAsNumbersWithZeroForEmptyOnes) {
  struct Case {
    const char* text;
    std::vector<DWORD> values;
  };
  const Case cases[] = {
      {"3,,7", {3, 0, 7}},
      {"", {0}},
      {nullptr, {0}},
      {"5", {5}},
      {" 12, -4,x9", {12, static_cast<DWORD>(-4), 0}},
      {"1,2,", {1, 2, 0}},
      {"42abc,+8", {42, 8}},
      {"99999999999", {0x7FFFFFFF}},  // saturates instead of overflowing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    // The vector starts with two leftovers, so a conversion that appended instead of replacing the
    // content would fail every case.
    std::vector<DWORD> values{77, 78};
    KWIntArrayFromString(values, c.text);
    EXPECT_EQ(values, c.values);
  }
}

TEST(IntArrayText, ValuesAreWrittenWithSingleCommasAndNoBlanks) {
  std::string text = "old";
  KWIntArrayToString({1, 2, 3}, text);
  EXPECT_EQ(text, "1,2,3");
  KWIntArrayToString({}, text);
  EXPECT_EQ(text, "");
  // Values are written as signed numbers: 0xFFFFFFFF comes out as "-1", and reading that text
  // gives the same 32 bits again.
  KWIntArrayToString({0xFFFFFFFF, 0}, text);
  EXPECT_EQ(text, "-1,0");
  // Written and read back.
  std::vector<DWORD> back;
  KWIntArrayFromString(back, "-1,0");
  EXPECT_EQ(back, (std::vector<DWORD>{0xFFFFFFFF, 0}));
}

// Takes the full year but a month counted from 0, as struct tm does, so 11 means December. Nothing
// is normalised, which lets a test pass impossible fields such as month 12 or day 40 straight
// through.
struct tm Record(int year, int mon, int mday, int hour, int min) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = mon;
  t.tm_mday = mday;
  t.tm_hour = hour;
  t.tm_min = min;
  t.tm_wday = 3;  // not trusted: the weekday comes from the date
  return t;
}

// The string form returns date and time apart; the buffer form joins them with the time first and
// one blank between.
TEST(PrintTime, LongDateAndTimeWithoutSecondsOfTheDefaultLocale) {
  const struct tm when = Record(2026, 11, 21, 20, 45);
  std::string date = "x", time = "y";
  KWPrintTime(&date, &time, &when, 0);
  EXPECT_EQ(date, "Monday, December 21, 2026");
  EXPECT_EQ(time, "8:45 PM");
  char out[kKWPrintTimeSize];
  KWPrintTime(out, &when, 0);
  EXPECT_STREQ(out, "8:45 PM Monday, December 21, 2026");
  // Month 1 is February, and 2000 is a leap year because 400 divides it. Hour 0 has to print as 12
  // AM.
  const struct tm midnight = Record(2000, 1, 29, 0, 5);  // a leap day
  KWPrintTime(out, &midnight, 0);
  EXPECT_STREQ(out, "12:05 AM Tuesday, February 29, 2000");

  // Both strings still hold the December texts here, so the empty results prove that a null record
  // clears them.
  KWPrintTime(&date, &time, nullptr, 0);
  EXPECT_EQ(date, "");
  EXPECT_EQ(time, "");
  KWPrintTime(out, nullptr, 0);
  EXPECT_STREQ(out, "");
  // A record out of range gives no text rather than a wrong one.
  const struct tm bad = Record(2026, 12, 40, 25, 0);
  KWPrintTime(out, &bad, 0);
  EXPECT_STREQ(out, "");
}

TEST(PrintTime, JoinedTextNeverWritesPastTheCallersBuffer) {
  // Two texts of the full 64 characters and the blank need 130 bytes.
  const std::string time(64, 't'), date(64, 'd');
  // The 16 extra bytes are a guard zone: they are filled with '#' and must still hold it after the
  // call.
  char buffer[kKWPrintTimeSize + 16];
  std::memset(buffer, '#', sizeof buffer);
  pm::uicontrols::JoinTimeAndDate(buffer, kKWPrintTimeSize, time, date);
  EXPECT_EQ(std::strlen(buffer), kKWPrintTimeSize - 1);
  // 66 characters are the 64 of the time, the blank and the first 'd', so the time is kept whole
  // and the date is what gets cut.
  EXPECT_EQ(std::string(buffer, 66), time + " " + "d");
  for (size_t i = kKWPrintTimeSize; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << i;
}

// The measuring context writes every character 8 pixels wide.
class MixedTextTest : public ::testing::Test {
 protected:
  void SetUp() override { dc_ = pm::platform::gdi::CreateMeasuringDC(); }
  void TearDown() override { DeleteDC(dc_); }
  // Returns the width that DrawMixedText reports. A length of 0 stands for the whole text, and x
  // is the offset of the text from the rectangle's left edge.
  int Draw(const char* text, RECT* rect, RECT* link, int x = 5, int length = 0) {
    return pm::uicontrols::DrawMixedText(dc_, look_, text, rect, x, length, link, FALSE);
  }
  HDC dc_ = nullptr;
  pm::uicontrols::MixedTextLook look_{nullptr, nullptr, nullptr, RGB(0, 0, 255), RGB(255, 0, 0)};
};

TEST_F(MixedTextTest, LinkRectangleSpansExactlyTheLinkRun) {
  RECT rect{10, 2, 300, 20};
  RECT link{1, 1, 1, 1};
  // Eight characters remain once the markers are gone, "abLINKcd", and 8 * 8 = 64. The offset x is
  // not part of the returned width.
  EXPECT_EQ(Draw("ab{\\uLINK\\}cd", &rect, &link), 64);
  // The link begins after "ab", at 10 + 5 + 2 * 8 = 31, and ends after "LINK", at 10 + 5 + 6 * 8 =
  // 63. Top and bottom come from the drawing rectangle.
  EXPECT_EQ(link.left, 10 + 5 + 16);
  EXPECT_EQ(link.right, 10 + 5 + 48);
  EXPECT_EQ(link.top, 2);
  EXPECT_EQ(link.bottom, 20);
  // Bold and unknown markers are skipped, not measured.
  EXPECT_EQ(Draw("{\\bab\\}{\\xcd", &rect, nullptr), 32);
  // A length cuts the text.
  EXPECT_EQ(Draw("abcdef", &rect, nullptr, 0, 3), 24);
}

// Only the closing marker sets the link's right edge. Without one it stays at the rectangle's own
// right side, 300, although the text is just 48 wide.
TEST_F(MixedTextTest, TextEndingInsideALinkKeepsTheCopiedRightEdge) {
  RECT rect{10, 2, 300, 20};
  RECT link{};
  EXPECT_EQ(Draw("ab{\\ulink", &rect, &link), 48);
  EXPECT_EQ(link.left, 10 + 5 + 16);
  EXPECT_EQ(link.right, 300);
}

TEST_F(MixedTextTest, WithoutRectangleOnlyTheWidthIsComputedAndNothingWritten) {
  HDC rec = pm::platform::gdi::CreateRecordingDC(nullptr);
  RECT rect{0, 0, 300, 20};
  RECT link{};
  const int drawn =
      pm::uicontrols::DrawMixedText(rec, look_, "ab{\\uLINK\\}cd", &rect, 0, 0, &link, FALSE);
  const size_t withRect = pm::platform::gdi::RecordedOperationCount(rec);
  // The recording is emptied so that the second count covers the measuring call alone; the
  // difference then leaves out whatever both calls record alike.
  pm::platform::gdi::ClearRecording(rec);
  const int measured =
      pm::uicontrols::DrawMixedText(rec, look_, "ab{\\uLINK\\}cd", nullptr, 7, 0, &link, FALSE);
  const size_t withoutRect = pm::platform::gdi::RecordedOperationCount(rec);
  EXPECT_EQ(drawn, measured);
  EXPECT_EQ(withRect - withoutRect, 3u);  // the three runs
  // The widths are measured in this context, because the 8 pixels per character are only promised
  // for the measuring one.
  SIZE ab{}, word{};
  GetTextExtentPoint32(rec, "ab", 2, &ab);
  GetTextExtentPoint32(rec, "LINK", 4, &word);
  EXPECT_EQ(link.right, 7 + ab.cx + word.cx);  // no rectangle: 0 + x + width so far
  DeleteDC(rec);
}

// The remainder of client / item decides. For 100 and 18 it is 10: with text 16 it exceeds half
// the text, 8, so 8 pixels are added to reach 108; with text 24 it does not exceed 12, so 10 are
// taken off to reach 90. A remainder equal to the half rounds down (text 20), and the half is a
// whole-number division, so 19 gives 9 and rounds up. An item height of 0 must give 0.
TEST(IntegralHeight, ClientAreaRoundsToWholeItemsAtHalfTheTextHeight) {
  struct Case {
    int client, item, text, delta;
  };
  const Case cases[] = {{100, 18, 16, 8},   {100, 18, 24, -10}, {100, 20, 16, 0},
                        {100, 18, 20, -10}, {100, 18, 19, 8},   {100, 0, 16, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.item) + " " + std::to_string(c.text));
    EXPECT_EQ(pm::uicontrols::IntegralHeightDelta(c.client, c.item, c.text), c.delta);
  }
}

class HelperApp : public CKWBaseApp {
 public:
  HelperApp() : CKWBaseApp("uicontrols_tests") {}
};

TEST(IntegralHeight, WindowKeepsItsPlaceAndWidthAndTakesTheNewHeight) {
  // KWIntegralHeight is never handed this object, yet its result follows the text height set here,
  // so the object has to stay alive during the calls.
  HelperApp app;
  app.m_nTextHeight = 16;
  CWnd wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget));
  wnd.MoveWindow(30, 40, 150, 100, FALSE);
  KWIntegralHeight(&wnd, 18);
  const QRect g = wnd.GetWidget()->geometry();
  EXPECT_EQ(g, QRect(30, 40, 150, 108));
  app.m_nTextHeight = 24;
  wnd.MoveWindow(30, 40, 150, 100, FALSE);
  KWIntegralHeight(&wnd, 18);
  EXPECT_EQ(wnd.GetWidget()->height(), 90);
  KWIntegralHeight(&wnd, 0);  // no item height: nothing to do
  KWIntegralHeight(nullptr, 18);
  EXPECT_EQ(wnd.GetWidget()->height(), 90);
}

// The search goes on behind each replaced piece: in "aaa" the first two letters become "b" and the
// last one stays, giving "ba". An empty search text leaves the input unchanged.
TEST(ReplaceSubstring, OccurrencesAreReplacedFromTheLeftWithoutOverlap) {
  EXPECT_EQ(KWReplaceSubstring("aaa", "aa", "b"), "ba");
  EXPECT_EQ(KWReplaceSubstring("a.b.c", ".", "--"), "a--b--c");
  EXPECT_EQ(KWReplaceSubstring("abc", "", "x"), "abc");
  EXPECT_EQ(KWReplaceSubstring("abc", "abc", ""), "");
  EXPECT_EQ(KWReplaceSubstring("xax", "a", "aa"), "xaax");  // no rescan of the replacement
}

// The right and bottom edges may reach 100 past the screen, here 1124 and 868, and those limits
// themselves still pass. A negative left or top is accepted as long as part of the rectangle
// remains on the positive side.
TEST(WindowRect, StoredRectanglesAreCheckedAgainstTheScreen) {
  const SIZE screen{1024, 768};
  struct Case {
    const char* name;
    RECT rect;
    BOOL valid;
  };
  const Case cases[] = {
      {"empty width", {10, 10, 10, 50}, FALSE},
      {"partly off screen", {-20, -20, 300, 200}, TRUE},
      {"inverted", {50, 50, 10, 10}, FALSE},
      {"right and bottom negative", {-50, -50, -10, -10}, FALSE},
      {"wider than the screen plus 100", {0, 0, 1125, 100}, FALSE},
      {"exactly the screen plus 100", {0, 0, 1124, 868}, TRUE},
      {"higher than the screen plus 100", {0, 0, 100, 869}, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pm::uicontrols::IsValidWindowRect(&c.rect, screen), c.valid);
  }
  EXPECT_FALSE(KWIsValidWindowRect(nullptr));
  // This form takes no screen size, so the rectangle is kept small enough for any ordinary screen.
  const RECT small{10, 10, 300, 200};
  EXPECT_TRUE(KWIsValidWindowRect(&small));
}

// Each '\r' and each '\n' turns into one blank, so "\r\n" leaves two and the length never changes.
// The text is modified in place, which is why it is an array and not a pointer to a literal.
TEST(SubstChars, LineBreaksBecomeBlanksInPlace) {
  char text[] = "a\r\nb\nc";
  EXPECT_EQ(KWSubstCharsNotToDraw(text), text);
  EXPECT_STREQ(text, "a  b c");
  EXPECT_EQ(KWSubstCharsNotToDraw(nullptr), nullptr);
}

}  // namespace
