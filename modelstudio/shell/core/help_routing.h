#pragma once
// Where a help request of the main program goes: the contents, the finder, a
// topic in the secondary window "nav" or "proc", the report designer's help,
// or the class library's plain topic help.
#include <string>

#include "platform/core/help_id.h"
#include "platform/core/wintypes.h"

namespace pm::shell {

int GetHelpWindowClass(DWORD context);
BOOL IsFinderContext(DWORD context);

// The report designer and text-export flags the main frame sets.
void SetReportDesignerRunning(bool running);
void SetTextExportRunning(bool running);

struct HelpRoute {
  enum Kind { ReportDesigner, Contents, Finder, Window, Plain } kind = Plain;
  DWORD context = 0;   // the (changed) context
  std::string window;  // "nav" or "proc" for Window
  UINT command = 0;    // the command given, for Plain
};
HelpRoute RouteHelp(DWORD data, UINT command);

// Carries the route out through the help service for the main window: the
// report designer's help goes through its call table.
void ShowHelp(const HelpRoute& route, HWND mainWindow, const std::string& helpFile);
using ReportDesignerHelp = void (*)(HWND mainWindow, DWORD context);
ReportDesignerHelp SetReportDesignerHelp(ReportDesignerHelp help);

// WinHelp of the application: route, then show.
void AppWinHelp(pm::platform::HelpId context, UINT command, HWND mainWindow,
                const std::string& helpFile);

void ResetHelpRouting();

}  // namespace pm::shell
