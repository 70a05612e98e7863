#pragma once
// Small text, time and window helpers: number lists as text, a date and
// time text, a one-line text with bold and link runs, list windows sized to
// whole lines, substring replacement, checks of stored window rectangles and
// the flattening of multi-line texts for one-line display.
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "uicontrols_export.h"

class CWnd;

// The values in decimal, separated by single commas, no spaces.
UICONTROLS_API void KWIntArrayToString(const std::vector<DWORD>& values, std::string& text);
// One value for the text before the first comma and one after each comma,
// each read as a decimal number (leading blanks skipped, reading stopped at
// the first other character, 0 when a piece holds no number). An empty or
// null text gives one value 0.
UICONTROLS_API void KWIntArrayFromString(std::vector<DWORD>& values, const char* text);

// Empties both texts; with `when`, `date` gets the long date and `time` the
// time without seconds, each at most 64 characters. The last argument is not
// used.
UICONTROLS_API void KWPrintTime(std::string* date, std::string* time, const struct tm* when,
                                int unused);
// The time, a blank and the date into `out`, which holds kKWPrintTimeSize
// characters; never writes past them (a longer text is cut). Both empty:
// the empty string.
inline constexpr size_t kKWPrintTimeSize = 128;
UICONTROLS_API void KWPrintTime(char* out, const struct tm* when, int unused);

// Writes a one-line text of plain, bold ("{\b") and link ("{\u") runs ended
// by "\}" with the application's fonts and link colours; answers the total
// width. With a null rect nothing is written. See kw_helpers.cpp.
UICONTROLS_API int KWDrawMixedText(HDC dc, const char* text, RECT* rect, int x, int length,
                                   RECT* linkRect, BOOL alternate);

// Makes the window's client area hold a whole number of items.
UICONTROLS_API void KWIntegralHeight(CWnd* wnd, int itemHeight);

// Every occurrence of `old`, from the left without overlapping, replaced.
UICONTROLS_API std::string KWReplaceSubstring(std::string text, std::string old,
                                              std::string replacement);

// False for an empty or inverted rectangle, a negative right or bottom edge,
// or one wider or higher than the full-screen client area plus 100 pixels.
UICONTROLS_API BOOL KWIsValidWindowRect(const RECT* rect);

// Line feeds and carriage returns become blanks, in place; null stays null.
UICONTROLS_API char* KWSubstCharsNotToDraw(char* text);

namespace pm::uicontrols {

// The fonts and colours of the mixed-text runs (from the application base).
struct MixedTextLook {
  HFONT normal = nullptr;
  HFONT bold = nullptr;
  HFONT underline = nullptr;
  COLORREF link = 0;
  COLORREF linkAlternate = 0;
};
UICONTROLS_API int DrawMixedText(HDC dc, const MixedTextLook& look, const char* text, RECT* rect,
                                 int x, int length, RECT* linkRect, BOOL alternate);

// The change of window height that makes a client area of `clientHeight`
// hold whole items: one item more when the leftover exceeds textHeight / 2.
UICONTROLS_API int IntegralHeightDelta(int clientHeight, int itemHeight, int textHeight);

// KWIsValidWindowRect against a given full-screen client size.
UICONTROLS_API BOOL IsValidWindowRect(const RECT* rect, SIZE fullScreen);
// The full-screen client size of the primary screen (1024 x 768 without one).
UICONTROLS_API SIZE FullScreenClientSize();

// Joins the two texts as "%s %s" into a buffer of `size` characters,
// cutting what does not fit; both empty gives the empty string.
UICONTROLS_API void JoinTimeAndDate(char* out, size_t size, const std::string& time,
                                    const std::string& date);
// The long date and the short time of the system's default locale
// (English, United States); empty for a record out of range.
UICONTROLS_API std::string LongDateText(const struct tm& when);
UICONTROLS_API std::string ShortTimeText(const struct tm& when);

}  // namespace pm::uicontrols
