#pragma once
// Help of the report template designer: while the designer runs, the main
// program's help requests (all but kHelpDiagramSelectionScaling) open the designer's own help file
// "JXRHLP.HLP" at the topic of the designer dialog that asked, in the help
// window that suits it.
#include <string>

#include "platform/core/wintypes.h"

struct sDesignerHelpTopic {
  DWORD helpId;
  DWORD context;
  int window;  // 1 ">todo", 2 ">proc", 3 ">controls", other: none
};
// 18 topics, ended by an entry of help id 0.
extern const sDesignerHelpTopic kDesignerHelpTopics[19];

// The help file text of a window kind: "JXRHLP.HLP " and the window name.
std::string designer_help_file(int window);
// 1 when the help service opened the help.
int call_win_help(HWND window, const char* file, UINT command, ULONG_PTR data);
void rpt_designer_help(HWND window, DWORD helpId);

namespace pm::reports {
// Puts rpt_designer_help behind the application's help while the designer runs.
void InstallDesignerHelp();
}  // namespace pm::reports
