// Compiled by refused_ids.cmake once as it stands, where the page editor's
// command run and its element menu's items are handed the report browser's
// command ids, and once for each PM_REFUSED case, where one is handed a
// bare number or an id of another kind, or a command id is taken as a
// number: each such build must fail.
#include "procdata/objectapi/zq_class_id.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/web/core/html_element.h"
#include "reports/reportnav/web/dialogs/page_edit_dialog.h"
#include "repository/repochanges/command_ids.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace browser = pm::reportnav;
namespace web = pm::reportnav::web;

bool UseBrowserCommandIds(web::CWebPageEditDlg& editor, web::CHtmlElement* element,
                          UINT fromOutside) {
  (void)editor;
  (void)element;
  (void)fromOutside;
  bool seen = false;
#if !defined(PM_REFUSED)
  editor.RunCommand(web::kCmdEditHtml, element);
  editor.RunCommand(browser::CommandIdOfNumber(fromOutside), element);
  const web::HtmlMenuItem item{web::kCmdDelete, "Delete"};
  seen = item.command == web::kCmdDelete || item.command != browser::kNoCommand;
  // Where the platform takes a number (a menu's item), a command id reads
  // as its number.
  seen = seen || NumberOf(item.command) == fromOutside;
#elif PM_REFUSED == 1
  editor.RunCommand(6306, element);  // a bare number
#elif PM_REFUSED == 2
  editor.RunCommand(fromOutside, element);  // a number from outside, unconverted
#elif PM_REFUSED == 3
  editor.RunCommand(pm::uiresources::kCmdFileSave, element);  // the main program's command id
#elif PM_REFUSED == 4
  editor.RunCommand(pm::repochanges::kCmdApply, element);  // the change manager's command id
#elif PM_REFUSED == 5
  editor.RunCommand(pm::uiresources::kStrNoModelActive, element);  // a string id
#elif PM_REFUSED == 6
  editor.RunCommand(pm::uiresources::kHelpAbout, element);  // a help context
#elif PM_REFUSED == 7
  editor.RunCommand(ZQClassIdOfNumber(990), element);  // a class id
#elif PM_REFUSED == 8
  const web::HtmlMenuItem item{6304, "Delete"};  // a bare number in a menu item
  seen = !item.text.empty();
#elif PM_REFUSED == 9
  const UINT copy = web::kCmdDelete;  // a command id taken as a number
  seen = copy != 0;
#elif PM_REFUSED == 10
  seen = web::kCmdInsertComponent == 6308;  // a command id compared with a bare number
#endif
  return seen;
}
