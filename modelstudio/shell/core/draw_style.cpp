/*
 * Converts a model's two style bytes to page control values and back, replacing styles outside the
 * known range with 0. For example, draw style 0x2C gives diagram style 4 with name and ABC shown
 * and number hidden.
 */
#include "modelstudio/shell/core/draw_style.h"

namespace pm::shell {

DrawStyleChoice DrawStyleToChoice(BYTE drawStyle, BYTE orgChartStyle) {
  DrawStyleChoice c;
  const int diagram = drawStyle & kDrawStyleMask;
  c.diagramStyle = diagram <= kDrawStyleDefer ? diagram : 0;
  c.showName = (drawStyle & kDrawStyleShowName) != 0;
  c.showNumber = (drawStyle & kDrawStyleShowNumber) != 0;
  c.showAbc = (drawStyle & kDrawStyleShowAbc) != 0;
  const int org = orgChartStyle & kDrawStyleMask;
  // Stored 3 and 4 both become index 3, which ChoiceToOrgChartStyle writes as 4, so a 3 does not
  // survive a round trip.
  c.orgChartStyle = org <= 2 ? org : (org <= kDrawStyleDefer ? 3 : 0);
  return c;
}

BYTE ChoiceToDrawStyle(const DrawStyleChoice& c) {
  const int diagram = c.diagramStyle >= 0 && c.diagramStyle <= kDrawStyleDefer ? c.diagramStyle : 0;
  BYTE style = static_cast<BYTE>(diagram);
  if (c.showName) style |= kDrawStyleShowName;
  if (c.showNumber) style |= kDrawStyleShowNumber;
  if (c.showAbc) style |= kDrawStyleShowAbc;
  return style;
}

BYTE ChoiceToOrgChartStyle(const DrawStyleChoice& c) {
  if (c.orgChartStyle == 3) return kDrawStyleDefer;
  return static_cast<BYTE>(c.orgChartStyle >= 0 && c.orgChartStyle <= 2 ? c.orgChartStyle : 0);
}

}  // namespace pm::shell
