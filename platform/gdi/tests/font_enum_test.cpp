// Font enumeration over an installed catalogue: the face and character set
// filter, the reported logical font, metrics flags and script, and the stop
// by the callback.
#include "platform/gdi/font_enum.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using pm::platform::gdi::CatalogueFont;

// Holds copies of what the callback was given, so that the results can be checked after the
// enumeration has ended.
struct Seen {
  std::string face, script;
  BYTE charset;
  DWORD type, flags;
  LONG weight;
  BYTE italic;
};

// The caller's vector travels through the LPARAM, so the callback needs no global state.
int Collect(const ENUMLOGFONTEX* font, const NEWTEXTMETRICEX* metrics, DWORD type, LPARAM data) {
  auto* seen = reinterpret_cast<std::vector<Seen>*>(data);
  seen->push_back({font->elfLogFont.lfFaceName, font->elfScript, font->elfLogFont.lfCharSet, type,
                   metrics->ntmTm.ntmFlags, font->elfLogFont.lfWeight, font->elfLogFont.lfItalic});
  // Nonzero asks for the next font and zero stops: the third font is still stored, then the
  // enumeration ends.
  return seen->size() < 3 ? 1 : 0;
}

// The catalogue is shared by the whole process. The constructor installs a small one and keeps the
// former, and the destructor puts that back so that other tests are not affected.
class FontEnumTest : public ::testing::Test {
 protected:
  FontEnumTest() {
    previous_ = pm::platform::gdi::SetFontCatalogue(
        std::make_shared<pm::platform::gdi::FixedFontCatalogue>(std::vector<CatalogueFont>{
            {"Alpha", ANSI_CHARSET, FW_NORMAL, false, TRUETYPE_FONTTYPE, NTM_REGULAR, "Western"},
            {"Alpha", GREEK_CHARSET, FW_BOLD, true, TRUETYPE_FONTTYPE, NTM_BOLD | NTM_ITALIC,
             "Greek"},
            {"Beta", ANSI_CHARSET, FW_NORMAL, false, RASTER_FONTTYPE, 0, "Western"},
            {"Gamma", ANSI_CHARSET, FW_NORMAL, false, DEVICE_FONTTYPE, 0, "Western"},
            {"Delta", ANSI_CHARSET, FW_NORMAL, false, TRUETYPE_FONTTYPE, NTM_REGULAR, "Western"}}));
  }
  ~FontEnumTest() override { pm::platform::gdi::SetFontCatalogue(previous_); }
  std::vector<Seen> Enumerate(const char* face, BYTE charset) {
    LOGFONT filter{};
    // Cuts a name that is too long for the fixed field and always ends it with a zero.
    std::snprintf(filter.lfFaceName, LF_FACESIZE, "%s", face);
    filter.lfCharSet = charset;
    std::vector<Seen> seen;
    EnumFontFamiliesEx(nullptr, &filter, &Collect, reinterpret_cast<LPARAM>(&seen), 0);
    return seen;
  }
  std::shared_ptr<pm::platform::gdi::FontCatalogue> previous_;
};

TEST_F(FontEnumTest, TheFilterTakesAFaceWhateverItsCaseAndACharacterSet) {
  const auto alpha = Enumerate("ALPHA", DEFAULT_CHARSET);
  // DEFAULT_CHARSET does not filter, so both Alpha entries arrive, in catalogue order with the
  // Greek one second.
  ASSERT_EQ(alpha.size(), 2u);
  EXPECT_EQ(alpha[1].face, "Alpha");
  EXPECT_EQ(alpha[1].script, "Greek");
  EXPECT_EQ(alpha[1].charset, GREEK_CHARSET);
  EXPECT_EQ(alpha[1].flags, NTM_BOLD | NTM_ITALIC);
  EXPECT_EQ(alpha[1].weight, FW_BOLD);
  EXPECT_EQ(alpha[1].italic, 1);
  EXPECT_EQ(Enumerate("Alpha", GREEK_CHARSET).size(), 1u);
  EXPECT_TRUE(Enumerate("Alph", DEFAULT_CHARSET).empty()) << "whole names only";
  const auto gamma = Enumerate("Gamma", ANSI_CHARSET);
  ASSERT_EQ(gamma.size(), 1u);
  EXPECT_EQ(gamma[0].type, DEVICE_FONTTYPE);
}

TEST_F(FontEnumTest, AnEmptyFaceReportsEveryFontUntilTheCallbackAnswersZero) {
  const auto all = Enumerate("", DEFAULT_CHARSET);
  // Five fonts would match, but the callback ends it after Alpha, Alpha and Beta; Gamma and Delta
  // are never reported.
  ASSERT_EQ(all.size(), 3u) << "stopped at the third";
  EXPECT_EQ(all[2].face, "Beta");
}

TEST_F(FontEnumTest, WithoutACatalogueNothingIsReported) {
  // The fixture's destructor still restores the former catalogue afterwards. The script name below
  // does not depend on one.
  pm::platform::gdi::SetFontCatalogue(nullptr);
  EXPECT_TRUE(Enumerate("", DEFAULT_CHARSET).empty());
  EXPECT_EQ(pm::platform::gdi::ScriptOfCharset(RUSSIAN_CHARSET), "Cyrillic");
}

}  // namespace
