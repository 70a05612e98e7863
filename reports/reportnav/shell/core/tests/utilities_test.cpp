// The shared routines: data file names and paths, font specifications,
// quoting, line ends, dates, class parameter names, the text finder and
// the marked-up cell text.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/core/marked_text.h"
#include "reports/reportnav/shell/core/tests/shell_fixture.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace reportnav_test {
namespace {

using UtilitiesTest = ShellTest;

TEST_F(UtilitiesTest, DataFileNamesFollowTheRepositoryObject) {
  // Names of up to eight characters stay whole. Longer ones keep seven and gain a tilde, so the
  // eleven characters of Repository1 become Reposit~. An empty name falls back to tevro.
  const std::pair<const char*, const char*> cases[] = {{"Repository1", "Reposit~.eqo"},
                                                       {"", "tevro.eqo"},
                                                       {"Repo", "Repo.eqo"},
                                                       {"Eightchr", "Eightchr.eqo"},
                                                       {"Ninechars", "Ninecha~.eqo"}};
  for (const auto& [object, expected] : cases) {
    SCOPED_TRACE(object);
    BrowserApp().SetObjectName(object);
    std::string name;
    BuildDataFileName(name, nullptr, ".eqo");
    EXPECT_EQ(name, expected);
  }
  std::string given;
  // A base name passed in is used as it stands, without the shortening.
  BuildDataFileName(given, "LongBaseNameKept", ".xvp");
  EXPECT_EQ(given, "LongBaseNameKept.xvp");
}

TEST_F(UtilitiesTest, ADataFileComesFromTheInstalledDefaultsOnceAndIsNeverOverwritten) {
  const auto defaults = pm::test::TempDir() / "defaults";
  std::filesystem::create_directories(defaults);
  std::ofstream(defaults / "tevro.efs") << "installed";
  SetDataDefaultsFolder(defaults.string());
  BrowserApp().SetObjectName("");
  std::string path;
  BuildDataFilePath(".efs", path);
  EXPECT_EQ(path, DataFolder() + "/tevro.efs");
  EXPECT_EQ(pm::test::ReadFile(path), "installed");
  // Changes the copy so that a second installation over it would show.
  std::ofstream(path) << "mine";
  BuildDataFilePath(".efs", path);
  EXPECT_EQ(pm::test::ReadFile(path), "mine");
  BuildDataFilePath(".ebo", path);  // none installed: only the path
  EXPECT_FALSE(std::filesystem::exists(path));
  // A copy that fails shows the system's text, captioned by the browser.
  BrowserApp().SetDataFolder((dataFolder_ / "missing").string());
  // The folder set above does not exist, so the copy has nowhere to go. The answer is queued
  // beforehand because the box appears inside the call.
  box_->Answer(IDOK);
  BuildDataFilePath(".efs", path);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].caption, "Data Browser");
  EXPECT_EQ(box_->Calls()[0].type & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_FALSE(box_->Calls()[0].text.empty());
  // SetUp and TearDown do not call this setter, so the test clears the folder itself.
  SetDataDefaultsFolder("");
}

TEST_F(UtilitiesTest, FontSpecifications) {
  struct Case {
    const char* spec;
    BOOL valid;
    const char* face;
    int size;
    int flags;
  };
  // The flags add up: Bold is 1, Italic 2 and Underline 4, so Italic with Underline gives 6. Words
  // match by exact case and unknown ones are skipped, which is why bold gives 0 and
  // Bold^Other^Underline gives 5. A missing, zero or non-numeric size makes the whole
  // specification invalid.
  const Case cases[] = {
      {"Arial^120^Bold", TRUE, "Arial", 120, 1},
      {"Arial^80^Italic^Underline", TRUE, "Arial", 80, 6},
      {"Arial^80^bold", TRUE, "Arial", 80, 0},
      {"Arial^70^Italic", TRUE, "Arial", 70, 2},
      {"Arial^80^Bold^Other^Underline", TRUE, "Arial", 80, 5},
      {"Arial", FALSE, "", 0, 0},
      {"Arial^0", FALSE, "", 0, 0},
      {"Arial^x", FALSE, "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    std::string face;
    int size = 0;
    int flags = -1;
    EXPECT_EQ(ParseFontSpec(c.spec, face, size, flags), c.valid);
    // The outputs are not checked for an invalid specification, so callers should not read them
    // after FALSE.
    if (!c.valid) continue;
    EXPECT_EQ(face, c.face);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(flags, c.flags);
  }
}

TEST_F(UtilitiesTest, FontsFromSpecificationsKeepTheOldOneWhenInvalid) {
  HFONT font = nullptr;
  // Sizes are in tenths of a point: 120 is 12 points, and 12 * 96 / 72 gives 16 pixels. The
  // negative height checked below asks for character height rather than cell height.
  ASSERT_TRUE(CreateFontFromSpec(&font, "Arial^120^Bold^Italic", nullptr));
  ASSERT_NE(font, nullptr);
  LOGFONT lf{};
  ASSERT_GT(GetObject(font, sizeof lf, &lf), 0);
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 0);
  EXPECT_EQ(lf.lfHeight, -16);  // 12 points at 96 pixels an inch
  const HFONT kept = font;
  EXPECT_FALSE(CreateFontFromSpec(&font, "Arial", nullptr));
  EXPECT_FALSE(CreateFontFromSpec(&font, "Arial^0", nullptr));
  // Both failed calls left the handle alone, so there is still exactly one font to delete.
  EXPECT_EQ(font, kept);
  DeleteObject(font);
}

TEST_F(UtilitiesTest, QuotingForDelimitedText) {
  struct Case {
    const char* in;
    DWORD flags;
    const char* out;
  };
  // The same input can come out differently by flags. With 0x3a, text holding a comma, quote or
  // line end is wrapped and its inner quotes doubled, while plain text stays bare; with 0 nothing
  // changes. With 0x01 a tab or line feed becomes a space and a lone carriage return vanishes.
  // With 0x40 the carriage return and the line feed each become a written \n, so one line end
  // yields two. With 0x184 the outer quotes go and doubled inner ones become single.
  const Case cases[] = {
      {"a,\"b", 0x3a, "\"a,\"\"b\""}, {"a,\"b", 0, "a,\"b"},
      {"x\"y", 0x3a, "\"x\"\"y\""},   {"line1\nline2", 0x3a, "\"line1\nline2\""},
      {"a\tb\rc", 0x01, "a bc"},      {"a\nb", 0x01, "a b"},
      {"a\nb\tc", 0x02, "a\nb c"},    {"a\nb\r\nc", 0x04, "a\r\nb\r\nc"},
      {"a\r\nb", 0x40, "a\\n\\nb"},   {"\"quoted\"", 0x184, "quoted"},
      {"\"a\"\"b\"", 0x184, "a\"b"},  {"plain", 0x3a, "plain"},
      {"\x01z", 0x01, " z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string text = c.in;
    QuoteCsvValue(text, c.flags);
    EXPECT_EQ(text, c.out);
  }
}

TEST_F(UtilitiesTest, LineEndsBecomeCrLfOnlyWhereBare) {
  // A line feed that already follows a carriage return is left alone, so converting the same text
  // twice does no harm.
  const std::pair<const char*, const char*> cases[] = {
      {"a\nb\r\nc", "a\r\nb\r\nc"}, {"a\r\nb\nc", "a\r\nb\r\nc"}, {"\n", "\r\n"}, {"none", "none"},
      {"a\r\n", "a\r\n"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    std::string text = in;
    ConvertToCrLf(text);
    EXPECT_EQ(text, out);
  }
}

TEST_F(UtilitiesTest, LongDatesAndTheirWidth) {
  RtmTime t;
  // The fields count as in the C struct tm: years from 1900, months from 0 and weekdays from
  // Sunday, so 98, 8 and 3 mean 1998, September and Wednesday.
  t.tm_year = 98;
  t.tm_mon = 8;
  t.tm_mday = 23;
  t.tm_wday = 3;
  char buffer[128];
  EXPECT_EQ(FormatLongDateTime(buffer, sizeof buffer, t), 38);
  EXPECT_STREQ(buffer, "Wednesday, September 23, 1998 00:00:00");
  // A buffer of 10 holds nine characters and the terminator. The result is the length written, not
  // the length needed.
  EXPECT_EQ(FormatLongDateTime(buffer, 10, t), 9);
  EXPECT_STREQ(buffer, "Wednesday");
  // Wednesday and September are the longest English day and month names, so this date is also the
  // widest.
  EXPECT_EQ(LongDateTimeWidth(nullptr), 38);
}

TEST_F(UtilitiesTest, ClassParameterNames) {
  std::string name;
  // The fixture's Decode turns 42 into Data Object; spaces become underscores between the percent
  // sign and _Id. The way back goes through Encode, which answers 0 for other names.
  ParameterNameFromClassId(42, name);
  EXPECT_EQ(name, "%Data_Object_Id");
  EXPECT_EQ(ClassIdFromParameterName("%Data_Object_Id"), 42);
  EXPECT_EQ(ClassIdFromParameterName("%Unknown_Id"), 0);
  EXPECT_EQ(ClassIdFromParameterName(""), 0);
}

TEST_F(UtilitiesTest, TheHeadingBarCallBacksForwardToTheFrame) {
  // Starts with non-zero values so that the zero checked below must have been written by the call.
  RECT extent{1, 2, 3, 4};
  EXPECT_EQ(SetCurrentResultColumnWidth(0, 50), 0);  // no current result
  EXPECT_EQ(GetResultGridExtent(nullptr, &extent), 1);
  EXPECT_EQ(extent.right, 0);
  struct Frame final : NoBrowserFrame {
    // Starts at -1, which no forwarded call here passes, so a call that never arrived would show.
    std::pair<int, int> set{-1, -1};
    int setResultColumnWidth(int displayed, int width) override {
      set = {displayed, width};
      return 1;
    }
    SIZE resultGridExtent() override { return SIZE{300, 120}; }
  } frame;
  // Replaces only the frame host; the recording parts still serve as the other hosts.
  SetBrowserFrameHost(&frame);
  const std::pair<int, int>& set = frame.set;
  EXPECT_EQ(SetCurrentResultColumnWidth(2, 75), 1);
  EXPECT_EQ(set, std::make_pair(2, 75));
  GetResultGridExtent(nullptr, &extent);
  EXPECT_EQ(extent.left, 0);
  EXPECT_EQ(extent.top, 0);
  EXPECT_EQ(extent.right, 300);
  EXPECT_EQ(extent.bottom, 120);
}

TEST_F(UtilitiesTest, TheTextFinderIgnoresCase) {
  struct Case {
    const char* pattern;
    const char* text;
    int found;
  };
  // Positions count from 0. The aab case needs care: the match starting at 0 fails on its third
  // character, and the search must resume at 1 rather than after the characters already compared.
  // An empty pattern finds nothing instead of matching at 0.
  const Case cases[] = {
      {"<!--#", "<html><!--#insert-->", 6},
      {"body", "<HTML><BODY>", 7},
      {"abc", "ab", -1},
      {"", "anything", -1},
      {"xyz", "abcabcxyz", 6},
      {"aab", "aaab", 1},
      {"q", "none", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    CTextFinder finder(c.pattern);
    EXPECT_EQ(finder.Find(c.text), c.found);
  }
  CTextFinder finder("a");
  EXPECT_EQ(finder.Find(nullptr), -1);
}

// Made-up handles that can only be compared. They must not reach GDI, which is why Parse passes no
// context.
HFONT Font(int n) { return reinterpret_cast<HFONT>(static_cast<uintptr_t>(0x1000 + n)); }

struct Parsed {
  std::string stripped;
  std::vector<MAP_CHANGE> maps;
  std::vector<FONT_CHANGE> fonts;
  std::string hidden;
  std::vector<CHotSpot> spots;
};

Parsed Parse(const std::string& text, const RECT* cell = nullptr) {
  Parsed p;
  // With a null context only the output lists are filled. The three fonts are, in order, the
  // normal, bold and hot spot ones, and the tests recognise them by number.
  DrawMarkedUpText(nullptr, text.c_str(), nullptr, static_cast<int>(text.size()), cell, 0,
                   &p.stripped, &p.maps, &p.fonts, &p.hidden, &p.spots, Font(0), Font(1), Font(2));
  return p;
}

TEST_F(UtilitiesTest, MarkedUpTextStripsItsCodes) {
  Parsed p = Parse("{\\bA\\}B");
  EXPECT_EQ(p.stripped, "AB");
  ASSERT_EQ(p.fonts.size(), 2u);
  EXPECT_EQ(p.fonts[0].position, 0);
  EXPECT_EQ(p.fonts[0].font, Font(1));
  EXPECT_EQ(p.fonts[1].position, 1);
  EXPECT_EQ(p.fonts[1].font, Font(0));
  ASSERT_EQ(p.maps.size(), 2u);
  // Positions refer to the stripped text, and skipped is the running total of code characters
  // before them. The opener takes 3 and the closer 2, so B at stripped position 1 lies at 1 + 5 =
  // 6 in the source.
  EXPECT_EQ(p.maps[0].position, 0);
  EXPECT_EQ(p.maps[0].skipped, 3);
  EXPECT_EQ(p.maps[1].position, 1);
  EXPECT_EQ(p.maps[1].skipped, 5);

  // Codes only at the start and the end: one map entry at 0.
  p = Parse("{\\rplain text\\}");
  EXPECT_EQ(p.stripped, "plain text");
  ASSERT_EQ(p.maps.size(), 1u);
  EXPECT_EQ(p.maps[0].position, 0);
  // The \r group keeps the normal font, so no change is recorded for it.
  EXPECT_TRUE(p.fonts.empty());

  // A stray closer takes its two characters and changes nothing.
  p = Parse("a\\}b");
  EXPECT_EQ(p.stripped, "ab");
  ASSERT_EQ(p.maps.size(), 1u);
  EXPECT_EQ(p.maps[0].position, 1);
  EXPECT_EQ(p.maps[0].skipped, 2);

  // An unknown letter takes three characters; the next closer closes the outer group.
  p = Parse("{\\bx{\\zy\\}z");
  EXPECT_EQ(p.stripped, "xyz");
  ASSERT_EQ(p.fonts.size(), 2u);
  // The unknown code opened no group, so the only closer ends the bold one. With x at 0 and y at
  // 1, the normal font returns at z, position 2.
  EXPECT_EQ(p.fonts[1].position, 2);
  EXPECT_EQ(p.fonts[1].font, Font(0));

  // Other braces and backslashes are text; data is hidden.
  p = Parse("{a}\\b{\\d secret\\}!");
  EXPECT_EQ(p.stripped, "{a}\\b!");
  // The space after the code letter belongs to the hidden data.
  EXPECT_EQ(p.hidden, " secret");
}

TEST_F(UtilitiesTest, HotSpotsTakeTheLinkThatFollowsThem) {
  const RECT cell = {10, 20, 200, 40};
  Parsed p = Parse("{\\hgo\\}{\\lhttp://x\\} and", &cell);
  // The link text goes to the hot spot and not into the stripped text.
  EXPECT_EQ(p.stripped, "go and");
  ASSERT_EQ(p.spots.size(), 1u);
  EXPECT_STREQ(p.spots[0].link, "http://x");
  // The spot begins at the cell's left edge because its text comes first, and it takes the cell's
  // full height.
  EXPECT_EQ(p.spots[0].rect.left, 10);
  EXPECT_EQ(p.spots[0].rect.top, 20);
  EXPECT_EQ(p.spots[0].rect.bottom, 40);
  ASSERT_EQ(p.fonts.size(), 2u);
  EXPECT_EQ(p.fonts[0].font, Font(2));

  // A link group without a hot spot before it is dropped.
  p = Parse("{\\lnowhere\\}text", &cell);
  EXPECT_TRUE(p.spots.empty());
  EXPECT_EQ(p.stripped, "text");

  // A link of 256 characters is not stored; 255 are.
  for (size_t n : {size_t{255}, size_t{256}}) {
    SCOPED_TRACE(n);
    p = Parse("{\\hx\\}{\\l" + std::string(n, 'L') + "\\}", &cell);
    // The spot itself survives a link that is too long; only its link stays empty.
    ASSERT_EQ(p.spots.size(), 1u);
    EXPECT_EQ(std::strlen(p.spots[0].link), n < 256 ? n : 0u);
  }
}

TEST_F(UtilitiesTest, MarkedUpTextDrawsAndMeasuresOnAContext) {
  const HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HFONT normal = nullptr;
  HFONT bold = nullptr;
  ASSERT_TRUE(CreateFontFromSpec(&normal, "Arial^80", dc));
  ASSERT_TRUE(CreateFontFromSpec(&bold, "Arial^80^Bold", dc));
  // An unusual colour, so that a context left with a default one would fail the check after
  // drawing.
  SetTextColor(dc, 0x123456);
  // The plain measurement must use the font the drawing will use, or the widths could not be
  // compared.
  SelectObject(dc, normal);
  SIZE plain{};
  GetTextExtentPoint32(dc, "AB", 2, &plain);
  const RECT cell = {0, 0, 300, 20};
  const std::string text = "{\\rA\\}B";
  const int x = DrawMarkedUpText(dc, text.c_str(), nullptr, static_cast<int>(text.size()), &cell, 5,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, normal, bold, normal);
  // The result is the x after the last character: the start of 5 plus the width of AB, with the
  // codes adding nothing.
  EXPECT_EQ(x, 5 + plain.cx);
  EXPECT_EQ(GetTextColor(dc), 0x123456u);  // restored
  // Empty text returns 0, not the starting x of 5.
  EXPECT_EQ(DrawMarkedUpText(dc, "", nullptr, 0, &cell, 5, nullptr, nullptr, nullptr, nullptr,
                             nullptr, normal, bold, normal),
            0);
  // Earlier codes set the state, earlier text is neither drawn nor copied.
  const std::string scanned = "{\\bAB\\}C";
  std::string stripped;
  std::vector<FONT_CHANGE> fonts;
  // Starts at B, index 4 of the eight characters, with the whole string passed as the scan's
  // beginning. The bold opener before it still counts, so the closer is matched, while A is left
  // out of the result.
  DrawMarkedUpText(nullptr, scanned.c_str() + 4, scanned.c_str(), 4, nullptr, 0, &stripped, nullptr,
                   &fonts, nullptr, nullptr, normal, bold, normal);
  EXPECT_EQ(stripped, "BC");
  // The context goes first because a font may still be selected into it.
  DeleteDC(dc);
  DeleteObject(normal);
  DeleteObject(bold);
}

}  // namespace
}  // namespace reportnav_test
