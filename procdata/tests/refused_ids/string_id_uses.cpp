// Compiled by refused_ids.cmake once as it stands, where every use hands a
// string id where one is expected, and once for each PM_REFUSED case, where
// one use hands a bare number or an id of another kind: each such build
// must fail.
#include "modelstudio/propframework/core/property_sheet.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/warning_message.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace {

using namespace pm::uiresources;

class Sheet : public pm::propframework::PropertySheet {
 public:
  int ReportMessage(StringId, HelpId) override { return 0; }
};

}  // namespace

void UseStringIds() {
  Sheet sheet;
#if !defined(PM_REFUSED)
  LoadMsgStr(kStrNoModelActive);
  LoadMsgStr1(kStrOpenFile, "a");
  MsgText(kStrContinueMerge);
  WarnMessage(kStrNoModelActive);
  sheet.ReportMessage(kStrActivityNameAlreadyUse, kNoHelp);
#elif PM_REFUSED == 1
  LoadMsgStr(10418);  // a bare number
#elif PM_REFUSED == 2
  LoadMsgStr1(10028u, "a");  // a bare number with a suffix
#elif PM_REFUSED == 3
  LoadMsgStr(kCmdFileSave);  // a command id
#elif PM_REFUSED == 4
  MsgText(kHelpAbout);  // a help context
#elif PM_REFUSED == 5
  WarnMessage(13015);  // a bare number handed to a host
#elif PM_REFUSED == 6
  sheet.ReportMessage(kCmdFileOpen, kNoHelp);  // a command id handed to a host
#elif PM_REFUSED == 7
  const UINT copy = 13015;  // a local copy of an id
  LoadMsgStr(copy);
#endif
}
