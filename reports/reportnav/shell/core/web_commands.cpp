#include "reports/reportnav/shell/core/web_commands.h"

namespace pm::reportnav {
namespace {

WebCommandCalls& Calls() {
  static WebCommandCalls calls = [] {
    WebCommandCalls c;
    c.showSiteEditor = [](HWND) {};
    c.siteEditorOpen = [] { return false; };
    c.editWebPage = [](HWND) {};
    return c;
  }();
  return calls;
}

}  // namespace

void SetWebCommandCalls(const WebCommandCalls& calls) {
  WebCommandCalls& kept = Calls();
  if (calls.showSiteEditor) kept.showSiteEditor = calls.showSiteEditor;
  if (calls.siteEditorOpen) kept.siteEditorOpen = calls.siteEditorOpen;
  if (calls.editWebPage) kept.editWebPage = calls.editWebPage;
}

const WebCommandCalls& WebCommands() { return Calls(); }

}  // namespace pm::reportnav
