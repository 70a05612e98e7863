#pragma once
// The mapping between the two draw style bytes of a model (its draw style
// byte for diagrams and its own, organization chart, draw style) and the
// controls of the model's "Draw Style" page.
#include "platform/core/wintypes.h"

namespace pm::shell {

// Diagram style bits 0-2 and the three display bits.
inline constexpr BYTE kDrawStyleMask = 0x07;
inline constexpr BYTE kDrawStyleShowName = 0x08;
inline constexpr BYTE kDrawStyleShowNumber = 0x10;
inline constexpr BYTE kDrawStyleShowAbc = 0x20;
inline constexpr BYTE kDrawStyleDefer = 4;

// What the page shows: the checked button of each radio group (0-4 for
// the diagrams, 0-3 for the organization charts) and the three check boxes.
struct DrawStyleChoice {
  int diagramStyle = 0;
  bool showName = false;
  bool showNumber = false;
  bool showAbc = false;
  int orgChartStyle = 0;
};

// Styles without a button of their own (diagram 5-7, organization chart 5-7)
// show as the first button, so that what is stored back is always one of
// the listed styles; organization chart 3 and 4 both show "Defer To Diagram".
DrawStyleChoice DrawStyleToChoice(BYTE drawStyle, BYTE orgChartStyle);
BYTE ChoiceToDrawStyle(const DrawStyleChoice& choice);
// Index 3 ("Defer To Diagram") is stored as 4.
BYTE ChoiceToOrgChartStyle(const DrawStyleChoice& choice);

}  // namespace pm::shell
