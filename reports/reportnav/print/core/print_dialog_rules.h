// The arithmetic of the printing dialogs: the print dialog's checks and
// options word, the margin box's texts and spin steps, the font page's size
// choice, the field menu's checks, the progress texts and the page
// schematic's geometry. Window-free, so each rule is tested on its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace pm::reportnav::print {

// Messages of the print dialog's checks.
inline constexpr UINT kMsgCopiesInvalid = 6172;
inline constexpr UINT kMsgPageRangeInvalid = 6173;
inline constexpr UINT kMsgRepeatColumnsInvalid = 6202;
inline constexpr UINT kMsgMarginInvalid = 6207;

// A whole number in a dialog edit: digits only (blanks around allowed).
std::optional<long> ParseWholeNumber(const std::string& text);

// Copies: a whole number from 1 to 1000.
std::optional<int> CheckCopies(const std::string& text);

// The page range: empty edits mean 0; From above 0, To from 1 to 999 and not
// below From. Answers (from, to) or nothing for 6173.
struct PageRange {
  int from = 0;
  int to = 0;
};
std::optional<PageRange> CheckPageRange(const std::string& fromText, const std::string& toText);

// Repeat columns: empty means 0, else a whole number below the column count.
std::optional<int> CheckRepeatColumns(const std::string& text, int columnCount);

// The dialog's presentation choice.
struct Presentation {
  bool tabular = false;
  bool masterDetail = false;
  bool indented = false;
  bool itemPerLine = false;
  bool wrap = false;
};
// Read from a stored options word: without a presentation bit, tabular.
Presentation PresentationFromOptions(DWORD options);
// The stored word with the presentation bits from the choice; wrap only when
// neither master-detail, indented nor item per line is chosen.
DWORD ComputeOptions(DWORD stored, const Presentation& choice);

// Margins are kept in hundredths of a millimetre and shown in inches.
inline constexpr LONG kMarginStep = 635;
std::string FormatMargin(LONG value);
// "1", "1.0", "1 \"" -> 2540, ".5" -> 1270; anything else nothing.
std::optional<LONG> ParseMargin(const std::string& text);
// One spin step up or down between minimum and maximum: a full step lands on
// a multiple of the step, a shorter one on the limit. Nothing when the value
// cannot move.
std::optional<LONG> SpinMarginUp(LONG value, LONG maximum);
std::optional<LONG> SpinMarginDown(LONG value, LONG minimum);
// Typed values are taken when minimum <= value < maximum.
inline bool MarginInRange(LONG value, LONG minimum, LONG maximum) {
  return minimum <= value && value < maximum;
}

// Font sizes: the TrueType list, and the entry nearest a wanted size (the
// first of equals; -1 for an empty list).
extern const int kTrueTypeSizes[16];
int NearestSizeIndex(const std::vector<int>& sizes, int wanted);
// The text a font record stores: face^tenths[^Bold][^Italic][^Underline].
std::string MakeFontSpec(const std::string& face, int tenths, int flags);
// The description line: "face N pt[ Bold][ Italic][ Underline]".
std::string DescribeFont(const std::string& face, int tenths, int flags);

// The field menu: the position of a field's first occurrence that counts (a
// longer field name starting at the same place hides it), or npos.
size_t FindTemplateField(const std::string& text, int row);
// Removes that occurrence; false when the field does not occur.
bool RemoveTemplateField(std::string& text, int row);

// Progress: the page text ("2.3" for part 3 under span, "2" under wrap or
// without parts).
std::string ProgressPageText(int page, int part, DWORD options);

// A stored dialog position "x,y": the corner, when there are two numbers.
std::optional<POINT> ParsePosition(const std::string& text);
std::string FormatPosition(POINT corner);

// The page schematic: what it draws, in drawing order.
namespace schematic {
inline constexpr int kUnit = 16;   // W
inline constexpr int kLine = 6;    // H
inline constexpr int kSide = 106;  // the control is square
inline constexpr int kPortraitWidth = 82;
inline constexpr int kPortraitHeight = 106;
inline constexpr int kScale = 263;  // hundredths of a millimetre per pixel

// Highlight bits.
inline constexpr DWORD kTitle = 0x0001, kHeadings = 0x0002, kHeader = 0x0004, kFooter = 0x0008,
                       kPageNo = 0x0010, kValues = 0x0020, kLeftMargin = 0x0040,
                       kRightMargin = 0x0080, kTopMargin = 0x0100, kBottomMargin = 0x0200,
                       kBorder = 0x0400, kRowDividers = 0x0800, kColumnDividers = 0x1000,
                       kFrame = 0x2000;

// The colours of the picture, resolved to system colours by the painter.
enum class Colour { Background, Paper, Red, Element, Black, Normal, Light, Guide, Frame };

struct Item {
  enum Kind { Fill, Line, Outline } kind;
  Colour colour;
  RECT rect;   // Line: from (left, top) to (right, bottom), end excluded
  DWORD part;  // the highlight bit it stands for, 0 for paper and background
};

// The values the picture reads (through the sheet).
struct Values {
  DWORD options = 0;
  LONG left = 0, top = 0, right = 0, bottom = 0;
  std::string titleTemplate, headerTemplate, footerTemplate, pageNoTemplate;
  WORD titlePosition = 0x10, headerPosition = 0x10, footerPosition = 0x10, pageNoPosition = 0x10;
  WORD reportPosition = 0x10;
  int borderPen = 0, horizontalPen = 0, verticalPen = 0;
  int titleHeight = 0;  // the measured title block height in pixels
};

// The title block height of a title font whose "X" is so many hundredths of
// a millimetre high.
int TitleHeight(LONG xHeightHmm);

std::vector<Item> Layout(const Values& values, DWORD highlight, SIZE client);
}  // namespace schematic

}  // namespace pm::reportnav::print
