#pragma once
// The browser frame's web publishing commands (Edit > Web Site... and
// Edit > Web Page...), served by the web publishing windows. The frame
// calls them while web publishing is reachable (flag 0x40 clear). The web
// publishing windows implement the host and hand it over when their
// library loads; until then NoWebCommands answers.
#include "platform/core/wintypes.h"

namespace pm::reportnav {

class WebCommandHost {
 public:
  virtual ~WebCommandHost() = default;
  // Makes the web-site editor on first use and brings it to the top.
  virtual void showSiteEditor(HWND owner) = 0;
  // Whether the web-site editor window exists (the command is checked).
  virtual bool siteEditorOpen() = 0;
  // Chooses an HTML file and runs the page editor on it.
  virtual void editWebPage(HWND owner) = 0;
};

// No web publishing: nothing happens and there is no editor.
class NoWebCommands : public WebCommandHost {
 public:
  void showSiteEditor(HWND) override {}
  bool siteEditorOpen() override { return false; }
  void editWebPage(HWND) override {}
};

// The host is not owned; null puts NoWebCommands back.
void SetWebCommandHost(WebCommandHost* host);
WebCommandHost& WebCommands();

}  // namespace pm::reportnav
