#pragma once
// Small routines the change manager's windows share: settings texts, the
// check of a stored window position, texts of changes and the drawing of
// texts with bold and link runs ("{\b", "{\u" ... "\}").
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/gdi/wingdi.h"
#include "repochanges_export.h"

namespace pm::repochanges {

// The text without carriage returns, line feeds and tabs.
REPOCHANGES_API std::string StripLineBreaks(std::string_view text);
// Comma-separated decimal numbers (each read as strtol reads it).
REPOCHANGES_API std::vector<long> SplitNumbers(std::string_view text);
// The numbers as "%ld" joined by ",".
REPOCHANGES_API std::string JoinNumbers(const std::vector<long>& numbers);
// 1 "Create", 2 "Delete", 3 "Update" (strings 8026-8028), else empty.
REPOCHANGES_API std::string KindText(int kind);
// Whether a stored rectangle may be used on a screen of that size.
REPOCHANGES_API bool IsUsableRect(const RECT& r, int screenWidth, int screenHeight);
// Reads a stored window position ("left,top,right,bottom,..."): true and
// the rectangle when it has at least four numbers, each within the range
// of a coordinate, and the rectangle may be used on a screen of that size.
REPOCHANGES_API bool UsablePosition(const std::string& text, int screenWidth, int screenHeight,
                                    RECT* rect);
// The screen's size (1024 x 768 when the system gives none).
REPOCHANGES_API int ScreenWidth();
REPOCHANGES_API int ScreenHeight();
// The width of a rich text in the normal font.
REPOCHANGES_API int TextWidth(std::string_view text);
// Line feeds not preceded by a carriage return become CR LF (judged by the
// first line feed, as the clipboard and the edit controls want).
REPOCHANGES_API std::string ToCrLf(std::string_view text);
// A message text with %1 and %2 filled in.
REPOCHANGES_API std::string FillPlaceholders(const std::string& pattern, const std::string& first,
                                             const std::string& second);
// The text with the rich-text markers taken out.
REPOCHANGES_API std::string PlainText(std::string_view text);

// Draws (with an item rectangle) or measures (without) the rich text from
// `start` for `length` bytes (0: to the end) at x in the normal font, bold
// runs in the bold font and link runs in the underlined font in dark blue;
// answers the width. `link` gets the extent of the first link while
// measuring; `plain` the text drawn without markers.
REPOCHANGES_API int DrawRichText(HDC dc, std::string_view text, const RECT* item, int x,
                                 int start = 0, int length = 0, RECT* link = nullptr,
                                 std::string* plain = nullptr);

}  // namespace pm::repochanges
