#pragma once
// The font a host starts the browser with, for the grid's drawing resources.
#include <cstring>

#include "reports/reportnav/shell/core/browser_app.h"

namespace report_test {

inline void UseHostFont() {
  LOGFONT& font = pm::reportnav::Browser().font;
  font = LOGFONT{};
  font.lfHeight = -12;
  font.lfWeight = 400;
  std::strcpy(font.lfFaceName, "Arial");
}

}  // namespace report_test
