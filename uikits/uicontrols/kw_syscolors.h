#pragma once
// The system colours the controls of this library draw with. The platform
// layer has no colour table of its own yet, so the library keeps one: the
// classic desktop colours until the host sets others (after a colour change
// it calls the Reload of the standard pens and brushes as well).
#include "platform/core/wintypes.h"
#include "uicontrols_export.h"

inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;

namespace pm::uicontrols {

// The colour of a system colour index; black for an index outside 0..30.
UICONTROLS_API COLORREF KWSysColor(int index);
// Sets one system colour (ignored outside 0..30).
UICONTROLS_API void SetKWSysColor(int index, COLORREF color);
// Tests: every colour back to the classic defaults.
UICONTROLS_API void ResetKWSysColors();

// The platform version as major * 256 + minor, which the drawing state
// compares with 777 to choose the new look: this platform answers 4.0.
inline constexpr int kPlatformVersion = 4 * 256 + 0;

}  // namespace pm::uicontrols
