/*
 * Turns a help context number into a route and carries that route out. RouteHelp strips the base
 * from the number, then tries the report designer, contents, finder and topic windows in that
 * order, and the first match wins. ShowHelp acts on the result, and AppWinHelp joins the two. Two
 * flags and a replaceable callback, all process-wide, steer the choice, so they must be set before
 * the request arrives.
 */
#include "modelstudio/shell/core/help_routing.h"

#include <algorithm>

#include "platform/core/services.h"

namespace pm::shell {
namespace {

bool g_reportDesigner = false;
bool g_textExport = false;
void NoReportDesignerHelp(HWND, DWORD) {}
ReportDesignerHelp g_designerHelp = NoReportDesignerHelp;

bool In(DWORD c, std::initializer_list<DWORD> list) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

// Answers 1 for the "nav" window and 2 for "proc"; RouteHelp treats 0 and -1 alike, as plain help.
// The list for 1 must be tested first because the ranges for 2 overlap it: 201 lies within 200 to
// 499 but belongs to "nav".
int GetHelpWindowClass(DWORD c) {
  if (In(c, {201,   202,   380,   382,   383,   414,   419,   420,   440,  447,
             460,   465,   490,   493,   532,   533,   534,   536,   561,  5021,
             13021, 14329, 20304, 20307, 20309, 20310, 20312, 20314, 20315}) ||
      (c >= 43000 && c <= 46999))
    return 1;
  // Has to stand before the 200 to 499 range, which would otherwise claim 240 for "proc".
  if (c == 240) return 0;
  if ((c >= 200 && c <= 499) ||
      In(c, {500,   508,   556,   568,   569,   13033, 13063, 14100, 14296, 14448,
             14459, 14477, 15140, 16008, 20305, 20308, 20311, 20313, 20316, 20317,
             20889, 20894, 25367, 25368, 32198, 32200, 32202, 55605}) ||
      (c >= 13000 && c <= 13020) || (c >= 25422 && c <= 25432) || (c >= 30000 && c <= 42999) ||
      (c >= 47000 && c <= 47999))
    return 2;
  return -1;
}

BOOL IsFinderContext(DWORD c) {
  if (In(c, {57616, 57665, 59393, 57652, 57651, 25932})) return TRUE;
  if (c >= 771 && c <= 775) return TRUE;
  // The numbers cut out of this range are the ones GetHelpWindowClass sends to "proc".
  if (c >= 25200 && c <= 25931 && c != 25367 && c != 25368 && !(c >= 25422 && c <= 25432))
    return TRUE;
  return FALSE;
}

void SetReportDesignerRunning(bool running) { g_reportDesigner = running; }
void SetTextExportRunning(bool running) { g_textExport = running; }

HelpRoute RouteHelp(DWORD data, UINT command) {
  HelpRoute r;
  DWORD c = data;
  // The largest base is tested first so that only one is taken off: 0x20214 becomes 0x214, which
  // is 532. The comparisons are strict, so a bare 0x10000 stays as it is.
  if (data > 0x30000)
    c = data - 0x30000;
  else if (data > 0x20000)
    c = data - 0x20000;
  else if (data > 0x10000)
    c = data - 0x10000;
  r.context = c;
  // Compares the raw data, not the stripped number, so only a 14329 without a base gets past a
  // running report designer.
  if (g_reportDesigner && data != 14329) {
    r.kind = HelpRoute::ReportDesigner;
    return r;
  }
  if (c == 25101 || c == 1) {
    r.kind = HelpRoute::Contents;
    return r;
  }
  // 380 is caught here, before GetHelpWindowClass could answer 1 for it.
  if (c == 25102 || (c >= 25000 && c <= 25421 && c != 25367 && c != 25368) ||
      (c >= 25433 && c <= 25999) || c == 380) {
    r.kind = HelpRoute::Finder;
    return r;
  }
  // Folds sixteen numbers into one that IsFinderContext knows: 57620 becomes 57616 and opens the
  // finder. The next line does the same for 61215.
  if (c >= 57616 && c <= 57631) c = 57616;
  if (c == 61215) c = 25932;
  r.context = c;
  if (IsFinderContext(c)) {
    r.kind = HelpRoute::Finder;
    return r;
  }
  // Both numbers belong to "nav", so text export changes the topic and not the window.
  if (c == 532 && g_textExport) c = 536;
  r.context = c;
  switch (GetHelpWindowClass(c)) {
    case 1:
      r.kind = HelpRoute::Window;
      r.window = "nav";
      break;
    case 2:
      r.kind = HelpRoute::Window;
      r.window = "proc";
      break;
    default:
      r.kind = HelpRoute::Plain;
      r.command = command;
      break;
  }
  return r;
}

void ShowHelp(const HelpRoute& r, HWND mainWindow, const std::string& helpFile) {
  switch (r.kind) {
    case HelpRoute::ReportDesigner:
      g_designerHelp(mainWindow, r.context);
      break;
    case HelpRoute::Contents:
      WinHelp(mainWindow, helpFile.c_str(), HELP_CONTENTS, pm::platform::kNoHelp);
      break;
    case HelpRoute::Finder:
      WinHelp(mainWindow, helpFile.c_str(), HELP_FINDER, pm::platform::kNoHelp);
      break;
    case HelpRoute::Window: {
      // WinHelp takes a secondary window as a suffix of the file name, as in "app.hlp >nav".
      const std::string file = helpFile + " >" + r.window;
      WinHelp(mainWindow, file.c_str(), HELP_CONTEXT, pm::platform::HelpIdOfNumber(r.context));
      break;
    }
    case HelpRoute::Plain:
      WinHelp(mainWindow, helpFile.c_str(), r.command, pm::platform::HelpIdOfNumber(r.context));
      break;
  }
}

ReportDesignerHelp SetReportDesignerHelp(ReportDesignerHelp help) {
  // The previous callback is returned so that a caller can put it back later; null installs the
  // stub, which keeps the pointer callable.
  ReportDesignerHelp old = g_designerHelp;
  g_designerHelp = help ? help : NoReportDesignerHelp;
  return old;
}

void AppWinHelp(pm::platform::HelpId context, UINT command, HWND mainWindow,
                const std::string& helpFile) {
  ShowHelp(RouteHelp(pm::platform::NumberOf(context), command), mainWindow, helpFile);
}

void ResetHelpRouting() {
  g_reportDesigner = g_textExport = false;
  g_designerHelp = NoReportDesignerHelp;
}

}  // namespace pm::shell
