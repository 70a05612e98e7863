// Compiled by refused_ids.cmake once as it stands, where the page editor's
// command run and its element menu's items, the browser frame's, the query
// editor's and the web-site editor's command checks and runs, the report
// servers' commands, a browse node's menu items and the help of a command
// or a tool bar button are handed the report browser's command ids, and
// once for each PM_REFUSED case, where one is handed a bare number or an id
// of another kind, or a command id is taken as a number: each such build
// must fail.
#include "procdata/objectapi/zq_class_id.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/frame/editors/query_editor.h"
#include "reports/reportnav/frame/queryframe/part_commands.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/servers/core/external_server.h"
#include "reports/reportnav/web/core/html_element.h"
#include "reports/reportnav/web/dialogs/page_edit_dialog.h"
#include "reports/reportnav/web/dialogs/site_editor_frame.h"
#include "repository/repochanges/command_ids.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace browser = pm::reportnav;
namespace web = pm::reportnav::web;
namespace queryframe = pm::reportnav::queryframe;
namespace queryeditor = pm::reportnav::frame;

// A switch over the browser's commands, as its dispatchers have them.
bool IsFolderCommand(browser::CommandId id) {
  switch (id) {
    case queryframe::ID_DELETE:
    case queryframe::ID_RENAME:
#if PM_REFUSED == 22
    case 6014:  // a bare number as a case
#endif
      return true;
    default:
      return false;
  }
}

bool UseBrowserCommandIds(web::CWebPageEditDlg& editor, web::CHtmlElement* element,
                          queryframe::CQueryFrame& frame, queryeditor::CQueryEditFrame& query,
                          web::CWebSiteFrame& site, browser::CExternalServer& server,
                          UINT fromOutside) {
  (void)editor;
  (void)element;
  (void)frame;
  (void)query;
  (void)site;
  (void)server;
  (void)fromOutside;
  bool seen = IsFolderCommand(browser::CommandIdOfNumber(fromOutside));
#if !defined(PM_REFUSED) || PM_REFUSED == 22
  // The dispatchers, each with a command id of its own and one of a number
  // from outside (a routed message), as each turns it once at its entry.
  seen = frame.RunCommand(queryframe::ID_EXECUTE) || frame.IsCommandEnabled(queryframe::ID_FOLDERS);
  seen = seen || frame.IsCommandChecked(browser::CommandIdOfNumber(fromOutside));
  frame.SetHighlightedCommand(queryframe::ID_PREVIEW);
  seen = seen || frame.LastCommand() == queryframe::ID_EXECUTE_NODE;
  seen = seen || queryframe::CommandHelpContext(queryframe::ID_FIND) != browser::kNoHelp;
  queryframe::RegisterPartCommand({queryframe::ID_FIND, nullptr, nullptr});
  query.RunCommand(queryeditor::ID_QUERY_NEW);
  seen = seen || query.IsCommandEnabled(browser::CommandIdOfNumber(fromOutside));
  site.RunCommand(web::ID_SITE_OPEN);
  seen = seen || site.IsCommandEnabled(web::kCmdFirstRecentSite);
  seen = seen || server.RunCommand(browser::kFirstServerCommand);
  seen = seen || server.OwnsCommand(server.FirstCommand());
  seen = seen || browser::ToolBarHelpContext(browser::ID_FOLDER_COLLAPSE) != browser::kNoHelp;
  const browser::NodeMenuItem rename{queryframe::ID_RENAME, "Rename"};
  seen = seen || rename.command == browser::kNoCommand;
#endif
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
#elif PM_REFUSED == 11
  seen = frame.RunCommand(1145);  // a bare number to the frame
#elif PM_REFUSED == 12
  seen = frame.IsCommandEnabled(fromOutside);  // a routed number, unconverted
#elif PM_REFUSED == 13
  seen = frame.IsCommandChecked(pm::uiresources::kCmdFileSave);  // the main program's command id
#elif PM_REFUSED == 14
  frame.SetHighlightedCommand(browser::kHelpBrowser);  // a help context
#elif PM_REFUSED == 15
  seen = queryframe::CommandHelpContext(1145) != browser::kNoHelp;  // a bare number for its help
#elif PM_REFUSED == 16
  const queryframe::PartCommand part{1155, nullptr, nullptr};  // a bare number for a part's command
  queryframe::RegisterPartCommand(part);
#elif PM_REFUSED == 17
  query.RunCommand(1141);  // a bare number to the query editor
#elif PM_REFUSED == 18
  seen = query.IsCommandEnabled(pm::repochanges::kCmdApply);  // the change manager's command id
#elif PM_REFUSED == 19
  site.RunCommand(6265);  // a bare number to the web-site editor
#elif PM_REFUSED == 20
  seen = site.IsCommandEnabled(pm::uiresources::kStrNoModelActive);  // a string id
#elif PM_REFUSED == 21
  seen = server.RunCommand(6600);  // a bare number to a report server
#elif PM_REFUSED == 23
  seen = server.OwnsCommand(ZQClassIdOfNumber(990));  // a class id
#elif PM_REFUSED == 24
  const UINT first = server.FirstCommand();  // a server's command taken as a number
  seen = first != 0;
#elif PM_REFUSED == 25
  seen =
      browser::ToolBarHelpContext(6093) != browser::kNoHelp;  // a bare number for a button's help
#elif PM_REFUSED == 26
  const browser::NodeMenuItem rename{6096, "Rename"};  // a bare number in a node's menu item
  seen = !rename.text.empty();
#endif
  return seen;
}
