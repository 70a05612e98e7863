// The values the element and preference pages decide: sizes, weights, the
// generated file, delimiters, widths, the logo choices and the path helpers.
#include "reports/rptdesigner/core/page_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pm::rptdesigner;

// These are the font type bits Windows passes to a font enumeration callback.
constexpr DWORD kTrueType = 4;
constexpr DWORD kRaster = 1;

TEST(PageValuesTest, TheSizeListHasTwentyOneSizesAndFindsOnlyItsOwn) {
  EXPECT_EQ(kFontSizeCount, 21);
  EXPECT_EQ(FontSizeIndex(6), 0);
  EXPECT_EQ(FontSizeIndex(72), 20);
  EXPECT_EQ(FontSizeIndex(15), -1);
  // The typed text must equal a list entry exactly. A leading blank or zero makes it no match,
  // even though the number would be the same.
  EXPECT_EQ(FontSizeEntry("16"), 8);
  EXPECT_EQ(FontSizeEntry(" 16"), -1);
  EXPECT_EQ(FontSizeEntry("016"), -1);
}

TEST(PageValuesTest, TypedSizesFollowTheFaceTypeAndTheCurrentSize) {
  // A list entry is taken for either face type. Otherwise a TrueType face accepts a positive
  // number without letters, cut to its whole part. Failing that the current size stays if the face
  // can use it, and 10 is the last resort: typing 15 for a raster face with current size 15 fails
  // each step and gives 10.
  struct Case {
    const char* text;
    DWORD type;
    int current;
    int expected;
  } cases[] = {
      {"17", kTrueType, 12, 17},   // TrueType takes any positive number
      {"1x7", kTrueType, 12, 12},  // a letter: the previous size
      {"abc", kTrueType, 15, 15},  // a usable TrueType size stays even off the list
      {"0", kTrueType, 12, 12},    // not positive
      {"-4", kTrueType, 12, 12},  {"17.5", kTrueType, 12, 17},  // the leading digits
      {"", kTrueType, 0, 10},                                   // nothing usable
      {"15", kRaster, 15, 10},  // raster: 15 is not a list size, nor is the current one
      {"15", kRaster, 12, 12},  // raster: the current size is a list size
      {"16", kRaster, 15, 16},  // a list entry always counts
      {"x", kRaster, 0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypedFontSize(c.text, c.type, c.current), c.expected)
        << "'" << c.text << "' type " << c.type << " current " << c.current;
  }
}

TEST(PageValuesTest, ARasterFaceResetsASizeOffTheList) {
  // 15 is not in the size list and 14 is. A TrueType face can be scaled, so it keeps either.
  EXPECT_TRUE(FaceChoiceResetsSize(kRaster, "15"));
  EXPECT_FALSE(FaceChoiceResetsSize(kRaster, "14"));
  EXPECT_FALSE(FaceChoiceResetsSize(kTrueType, "15"));
}

TEST(PageValuesTest, BoldIsExactlySevenHundredAndThePreviewIsThreeTaller) {
  EXPECT_FALSE(IsBoldWeight(600));
  EXPECT_TRUE(IsBoldWeight(700));
  EXPECT_EQ(WeightOf(true), 700);
  EXPECT_EQ(WeightOf(false), 400);
  LOGFONT f{};
  f.lfHeight = 12;
  f.lfWeight = 600;
  const LOGFONT p = PreviewFont(f);
  // 12 + 3 = 15, with the sign turned: a negative lfHeight asks Windows for the character height
  // instead of the cell height. The weight 600 passes through and is not rounded to 400 or 700.
  EXPECT_EQ(p.lfHeight, -15);
  EXPECT_EQ(p.lfWeight, 600);
}

TEST(PageValuesTest, TheGeneratedFileFollowsTypeAndDelimiter) {
  CString path = "unchanged";
  // The name is folder, template name and extension, joined with the kind of separator the folder
  // already uses. Only type 3 looks at the delimiter, where a comma gives csv and a tab txt.
  EXPECT_TRUE(GeneratedFileName(3, "C:\\Reports\\T", "T", JXR_DELIMIT_TAB, path));
  EXPECT_EQ(path, "C:\\Reports\\T\\T.txt");
  EXPECT_TRUE(GeneratedFileName(3, "C:\\Reports\\T", "T", JXR_DELIMIT_COMMA, path));
  EXPECT_EQ(path, "C:\\Reports\\T\\T.csv");
  EXPECT_TRUE(GeneratedFileName(1, "/r/T", "T", JXR_DELIMIT_COMMA, path));
  EXPECT_EQ(path, "/r/T/T.htm");
  EXPECT_TRUE(GeneratedFileName(2, "/r/T", "T", JXR_DELIMIT_OTHER, path));
  EXPECT_EQ(path, "/r/T/T.rtf");
  path = "unchanged";
  // An unknown type answers false and leaves the caller's path as it was.
  EXPECT_FALSE(GeneratedFileName(0, "/r/T", "T", 0, path));
  EXPECT_EQ(path, "unchanged");
}

TEST(PageValuesTest, DelimiterChoicesSetKindAndText) {
  CJXRExportSettings s;
  // The last argument is the user's own delimiter; it counts only for JXR_DELIMIT_OTHER, and the
  // fixed kinds ignore it.
  ChooseDelimiter(s, JXR_DELIMIT_TAB, "|");
  EXPECT_EQ(s.m_nDelimiterKind, 1);
  EXPECT_EQ(s.m_sDelimiter, "\t");
  ChooseDelimiter(s, JXR_DELIMIT_SPACE, "|");
  EXPECT_EQ(s.m_sDelimiter, " ");
  ChooseDelimiter(s, JXR_DELIMIT_OTHER, "|");
  EXPECT_EQ(s.m_nDelimiterKind, 3);
  EXPECT_EQ(s.m_sDelimiter, "|");
  ChooseDelimiter(s, JXR_DELIMIT_COMMA, "|");
  EXPECT_EQ(s.m_nDelimiterKind, 0);
  EXPECT_EQ(s.m_sDelimiter, ",");
}

TEST(PageValuesTest, TypedWidthsTakeTheLeadingNumberAndIgnoreAnEmptyText) {
  int w = 33;
  EXPECT_FALSE(TypedColumnWidth("", w));
  EXPECT_EQ(w, 33);
  // No range is checked: a negative width is taken as typed, and text without a leading number
  // gives 0 with a true result. Only an empty text answers false and keeps the old width.
  EXPECT_TRUE(TypedColumnWidth("-5", w));
  EXPECT_EQ(w, -5);
  EXPECT_TRUE(TypedColumnWidth("40 chars", w));
  EXPECT_EQ(w, 40);
  EXPECT_TRUE(TypedColumnWidth("x", w));
  EXPECT_EQ(w, 0);
}

TEST(PageValuesTest, LogoKindsAreExactLowerCaseExtensions) {
  EXPECT_EQ(LogoImageKindOf("/a/logo.jpg"), LogoImageKind::Jpeg);
  EXPECT_EQ(LogoImageKindOf("/a/logo.jpeg"), LogoImageKind::Jpeg);
  EXPECT_EQ(LogoImageKindOf("/a/logo.bmp"), LogoImageKind::Bmp);
  EXPECT_EQ(LogoImageKindOf("/a/logo.gif"), LogoImageKind::Gif);
  EXPECT_EQ(LogoImageKindOf("/a/logo.JPG"), LogoImageKind::None);
  EXPECT_EQ(LogoImageKindOf("/a/logo"), LogoImageKind::None);
  EXPECT_EQ(LogoImageKindOf("Internal"), LogoImageKind::None);
}

TEST(PageValuesTest, LogoChoicesMoveTheFlagsAsTheirButtonsSay) {
  // In order: path, link, the logo flag and the internal flag.
  CJXRLogoChoice c{"/pics/a.bmp", "http://x/", 1, 0};
  EXPECT_EQ(c.Loaded(), LogoPreview::File);
  EXPECT_EQ(c.ToggleNoLogo(), LogoPreview::Unavailable);
  EXPECT_EQ(c.logo, 0);
  EXPECT_EQ(c.internal, 0);
  // "Use Internal" afterwards: link and path of the built-in logo, a logo again.
  EXPECT_TRUE(c.ToggleInternal("http://default/"));
  EXPECT_EQ(c.path, "Internal");
  EXPECT_EQ(c.link, "http://default/");
  EXPECT_EQ(c.logo, 1);
  EXPECT_EQ(c.Loaded(), LogoPreview::Internal);
  // Off again keeps the logo, link and path.
  EXPECT_FALSE(c.ToggleInternal("http://other/"));
  EXPECT_EQ(c.internal, 0);
  EXPECT_EQ(c.logo, 1);
  EXPECT_EQ(c.link, "http://default/");
  // "No Logo" twice while the path is "Internal": the built-in logo again.
  c.ToggleNoLogo();
  // The path still reads "Internal" although the internal flag was cleared above. Turning the logo
  // back on goes by the path and sets the flag again.
  EXPECT_EQ(c.ToggleNoLogo(), LogoPreview::Internal);
  EXPECT_EQ(c.internal, 1);
  // A picture file replaces the built-in logo: the path changes and the internal flag is cleared,
  // while the logo stays on.
  c.PictureChosen("/pics/b.gif");
  EXPECT_EQ(c.path, "/pics/b.gif");
  EXPECT_EQ(c.internal, 0);
  EXPECT_EQ(c.logo, 1);
  EXPECT_EQ(CJXRLogoChoice{}.Loaded(), LogoPreview::Unavailable);
}

TEST(PageValuesTest, PathHelpersSplitAtTheLastSeparatorAndDot) {
  // The folder keeps its last separator, so a file name can be appended directly.
  EXPECT_EQ(GetFolderOfPath("C:\\pics\\a.bmp"), "C:\\pics\\");
  EXPECT_EQ(GetFolderOfPath("/pics/a.bmp"), "/pics/");
  const CString cwd = GetFolderOfPath("a.bmp");
  EXPECT_FALSE(cwd.empty());
  // A bare file name gives the current directory, which ends without a slash, unlike the folders
  // cut from a path.
  EXPECT_NE(cwd.back(), '/');
  EXPECT_EQ(GetFileNameOfPath("C:\\pics\\a.bmp"), "a.bmp");
  EXPECT_EQ(GetFileNameOfPath("a.bmp"), "a.bmp");
  EXPECT_EQ(RemoveExtension("a.b.bmp"), "a.b");
  EXPECT_EQ(RemoveExtension("abc"), "abc");
  // The extension comes without its dot, and a name without a dot gives an empty one.
  EXPECT_EQ(GetExtension("a.b.bmp"), "bmp");
  EXPECT_EQ(GetExtension("abc"), "");
}

}  // namespace
