#pragma once
// The browser frame's web publishing commands (Edit > Web Site... and
// Edit > Web Page...), served by the web publishing windows. The frame
// calls them while web publishing is reachable (flag 0x40 clear).
#include <functional>

#include "platform/core/wintypes.h"

namespace pm::reportnav {

struct WebCommandCalls {
  // Makes the web-site editor on first use and brings it to the top.
  std::function<void(HWND owner)> showSiteEditor;
  // Whether the web-site editor window exists (the command is checked).
  std::function<bool()> siteEditorOpen;
  // Chooses an HTML file and runs the page editor on it.
  std::function<void(HWND owner)> editWebPage;
};
// Installs them; members left empty keep their defaults (nothing happens;
// no editor).
void SetWebCommandCalls(const WebCommandCalls& calls);
const WebCommandCalls& WebCommands();

}  // namespace pm::reportnav
