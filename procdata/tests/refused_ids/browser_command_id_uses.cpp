// Compiled by refused_ids.cmake once as it stands, where the page editor's
// command run and its element menu's items, the browser frame's, the query
// editor's and the web-site editor's command checks and runs, the report
// servers' commands, a browse node's menu items, the help of a command or
// a tool bar button, the results grid's column menu and the page setup's
// field menu are handed the report browser's command ids, and
// once for each PM_REFUSED case, where one is handed a bare number or an id
// of another kind, or a command id is taken as a number: each such build
// must fail.
#include "procdata/objectapi/zq_class_id.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/frame/core/column_layout.h"
#include "reports/reportnav/frame/editors/query_editor.h"
#include "reports/reportnav/frame/query_output_view.h"
#include "reports/reportnav/frame/queryframe/part_commands.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/dialogs/page_setup.h"
#include "reports/reportnav/report/core/report.h"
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
namespace print = pm::reportnav::print;
using ColumnMenuItem = pm::reportnav::report::CReport::MenuItem;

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
                          queryeditor::CQueryOutputView& grid,
                          pm::reportnav::report::CReport* result, UINT fromOutside) {
  (void)editor;
  (void)element;
  (void)frame;
  (void)query;
  (void)site;
  (void)server;
  (void)grid;
  (void)result;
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
  // The results grid's column menu: its items, its command states and runs.
  const ColumnMenuItem hide{"&Hide", queryeditor::ID_COLUMN_HIDE, false, false};
  seen = seen || grid.OnColumnCommand(hide.command);
  seen = seen || grid.CommandState(browser::CommandIdOfNumber(fromOutside)).enabled;
  seen =
      seen || queryeditor::GetColumnCommandState(result, 0, queryeditor::ID_COLUMN_SORT_UP).checked;
  // The page setup's field menu: a field's command and the field of one.
  const print::CTextPage::Field field{print::FieldMenuCommand(0), "Title", false};
  seen = seen || field.command == print::kFieldMenuFirstCommand;
  seen = seen || print::FieldMenuRow(browser::CommandIdOfNumber(fromOutside)) >= 0;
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
#elif PM_REFUSED == 27
  seen = grid.OnColumnCommand(6430);  // a bare number to the column menu
#elif PM_REFUSED == 28
  seen = grid.OnColumnCommand(fromOutside);  // a routed number, unconverted
#elif PM_REFUSED == 29
  seen = grid.CommandState(pm::uiresources::kCmdFileSave).enabled;  // the main program's command id
#elif PM_REFUSED == 30
  seen = queryeditor::GetColumnCommandState(result, 0, 6448).checked;  // a bare number
#elif PM_REFUSED == 31
  seen = queryeditor::GetColumnCommandState(result, 0, pm::uiresources::kStrNoModelActive)
             .enabled;  // a string id
#elif PM_REFUSED == 32
  const ColumnMenuItem hide{"&Hide", 6430, false, false};  // a bare number in a column menu item
  seen = !hide.text.empty();
#elif PM_REFUSED == 33
  const ColumnMenuItem hide{"&Hide", pm::uiresources::kHelpAbout, false, false};  // a help context
  seen = !hide.text.empty();
#elif PM_REFUSED == 34
  const UINT hide = queryeditor::ID_COLUMN_HIDE;  // a column command taken as a number
  seen = hide != 0;
#elif PM_REFUSED == 35
  seen = print::FieldMenuRow(20000) >= 0;  // a bare number for a field's row
#elif PM_REFUSED == 36
  seen = print::FieldMenuRow(fromOutside) >= 0;  // a routed number, unconverted
#elif PM_REFUSED == 37
  seen = print::FieldMenuRow(pm::repochanges::kCmdApply) >= 0;  // the change manager's command id
#elif PM_REFUSED == 38
  const print::CTextPage::Field field{20000, "Title", false};  // a bare number in a field entry
  seen = field.checked;
#elif PM_REFUSED == 39
  const print::CTextPage::Field field{ZQClassIdOfNumber(990), "Title", false};  // a class id
  seen = field.checked;
#elif PM_REFUSED == 40
  const UINT next = print::kFieldMenuFirstCommand + 1;  // the field range stepped as numbers
  seen = next != 0;
#endif
  return seen;
}
