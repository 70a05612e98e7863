#include "modelstudio/reports/core/designer_help/designer_help.h"

#include "modelstudio/shell/core/help_routing.h"
#include "platform/core/services.h"

const sDesignerHelpTopic kDesignerHelpTopics[19] = {
    {157, 20500, 1}, {129, 20505, 1}, {101, 20506, 3}, {204, 20510, 3}, {203, 20515, 3},
    {202, 20520, 3}, {205, 20525, 3}, {206, 20530, 3}, {208, 20535, 3}, {201, 20540, 3},
    {213, 20545, 3}, {219, 20546, 3}, {164, 20550, 2}, {165, 20555, 2}, {166, 20560, 2},
    {167, 20565, 2}, {196, 20570, 2}, {212, 20575, 2}, {0, 0, 0}};

std::string designer_help_file(int window) {
  const char* name = window == 1 ? ">todo" : window == 2 ? ">proc" : window == 3 ? ">controls" : "";
  return std::string("JXRHLP.HLP") + " " + name;
}

int call_win_help(HWND window, const char* file, UINT command, ULONG_PTR data) {
  return WinHelp(window, file, command, pm::platform::HelpIdOfNumber(static_cast<UINT>(data))) ? 1
                                                                                               : 0;
}

void rpt_designer_help(HWND window, DWORD helpId) {
  const sDesignerHelpTopic* t = kDesignerHelpTopics;
  while (t->helpId != 0 && t->helpId != helpId) ++t;
  if (t->helpId == 0) {
    call_win_help(window, designer_help_file(0).c_str(), HELP_FINDER, 0);
    return;
  }
  if (t->context == 0) return;
  call_win_help(window, designer_help_file(t->window).c_str(), HELP_CONTEXT, t->context);
}
