#pragma once
// The command ids of the report browser, each named once: the frame's menu,
// tool bar and accelerators, the folder pane's tool bar, the query editor's
// and the web-site editor's commands, the commands handed to report
// servers, and those of menus the resource script does not hold (the page
// editor's context menu of an element, which the editor builds as it
// opens, the results grid's column menu, the page setup's field menu, and
// the items the frame and the site editor add at run time).
// Header-only: constants, read without linking the library.
#include "platform/core/wintypes.h"

namespace pm::reportnav {

// A command id of the report browser: a type of its own that no bare number
// and no id of another kind (a string, a help context, a class, a command
// of another program) turns into, nor that turns into a number by itself,
// so that handing one where a dispatcher of the browser takes a command
// does not compile. A number from outside the code (the item a popup menu
// answers) becomes one through CommandIdOfNumber only, and a command id
// reads as its number, where the platform takes numbers (a menu's item),
// through NumberOf only.
enum class CommandId : UINT {};

// No command (a popup menu closed without a choice).
inline constexpr CommandId kNoCommand{};

// The first of the commands handed to report servers as they register (a
// server's menu items, its New and Edit report items), the next ones after.
inline constexpr CommandId kFirstServerCommand{6600};

// The folder pane's own tool bar commands; its other commands are the
// frame's (Edit Format, Execute, Rename, Delete, Available Reports).
// clang-format off
inline constexpr CommandId ID_FOLDER_EDIT_PROPERTIES{6093};
inline constexpr CommandId ID_FOLDER_COLLAPSE{6013};
inline constexpr CommandId ID_FOLDER_ROOT_SELECTED{6068};
inline constexpr CommandId ID_FOLDER_ROOT_PARENT{6069};
// clang-format on

// The command id of a number from outside the code.
constexpr CommandId CommandIdOfNumber(UINT number) { return static_cast<CommandId>(number); }
// The number of a command id, where the platform takes numbers.
constexpr UINT NumberOf(CommandId id) { return static_cast<UINT>(id); }

}  // namespace pm::reportnav

namespace pm::reportnav::web {

using pm::reportnav::CommandId;

// clang-format off
inline constexpr CommandId kCmdDelete{6304};  // page editor's element menu: Delete
inline constexpr CommandId kCmdEditHtml{6306};  // page editor's element menu: Edit HTML
inline constexpr CommandId kCmdInsertComponent{6308};  // page editor's element menu: Insert or Edit Component
// The web-site editor's menu (6123) and tool bar.
inline constexpr CommandId ID_SITE_NEW{6265};
inline constexpr CommandId ID_SITE_OPEN{6259};
inline constexpr CommandId ID_SITE_SAVE{6282};
inline constexpr CommandId ID_SITE_REBUILD{6261};
inline constexpr CommandId ID_SITE_CLOSE{6289};
inline constexpr CommandId ID_SITE_DELETE{6263};
inline constexpr CommandId ID_SITE_INSERT_PAGE{6262};
inline constexpr CommandId ID_SITE_REMOVE_PAGE{6264};
inline constexpr CommandId ID_SITE_EXIT{6260};
inline constexpr CommandId ID_SITE_EDIT_PAGE{6328};
// The web-site editor's recent sites in its File menu: this one and the
// next ones, one for each site listed.
inline constexpr CommandId kCmdFirstRecentSite{7000};
// clang-format on

}  // namespace pm::reportnav::web

namespace pm::reportnav::queryframe {

using pm::reportnav::CommandId;

// The browser frame's commands: its menu (6063), tool bar and accelerators
// (2086), the results combo (3125) and the "New SQL Query..." item the
// frame adds to the File menu as it opens.
// clang-format off
inline constexpr CommandId ID_NEW{6097};
inline constexpr CommandId ID_NEW_SQL_QUERY{6083};
inline constexpr CommandId ID_EDIT_QUERY{1144};
inline constexpr CommandId ID_EDIT_FORMAT{6102};
inline constexpr CommandId ID_EXECUTE_NODE{6103};
inline constexpr CommandId ID_EXECUTE{1145};
inline constexpr CommandId ID_SAVE_CHANGES{6051};
inline constexpr CommandId ID_NEW_FOLDER{6072};
inline constexpr CommandId ID_SAVE_VIEW{2204};
inline constexpr CommandId ID_PRINT{1150};
inline constexpr CommandId ID_PRINT_NODE{6099};
inline constexpr CommandId ID_FILE_PRINT{57607};
inline constexpr CommandId ID_PREVIEW{6174};
inline constexpr CommandId ID_EXPORT{6204};
inline constexpr CommandId ID_IMPORT{6441};
inline constexpr CommandId ID_EXIT{6064};
inline constexpr CommandId ID_REPORT_FORMAT{1154};
inline constexpr CommandId ID_WEB_SITE{6258};
inline constexpr CommandId ID_WEB_PAGE{6328};
inline constexpr CommandId ID_ICONS{6078};
inline constexpr CommandId ID_COPY{1151};
inline constexpr CommandId ID_PASTE{6147};
inline constexpr CommandId ID_DELETE{6010};
inline constexpr CommandId ID_RENAME{6096};
inline constexpr CommandId ID_FIND{1155};
inline constexpr CommandId ID_FIND_NEXT{1157};
inline constexpr CommandId ID_FIND_PREVIOUS{1158};
inline constexpr CommandId ID_AVAILABLE_REPORTS{6014};
inline constexpr CommandId ID_FOLDERS{6008};
inline constexpr CommandId ID_BY_CATEGORY{6065};
inline constexpr CommandId ID_BY_OBJECT{6066};
inline constexpr CommandId ID_HISTORY{1149};
inline constexpr CommandId ID_PREVIOUS_REPORT{6439};
inline constexpr CommandId ID_NEXT_REPORT{6440};
inline constexpr CommandId ID_CYCLE_BACK{1162};
inline constexpr CommandId ID_HELP_CONTENTS{6352};
inline constexpr CommandId ID_HELP{57670};
inline constexpr CommandId ID_CONTEXT_HELP{57669};
inline constexpr CommandId ID_ABOUT{6146};
inline constexpr CommandId ID_RESULT_COMBO{3125};
// clang-format on

}  // namespace pm::reportnav::queryframe

namespace pm::reportnav::frame {

using pm::reportnav::CommandId;

// The query editor's commands: its tool bar and its menu.
// clang-format off
inline constexpr CommandId ID_QUERY_NEW{1141};
inline constexpr CommandId ID_QUERY_LOAD{1142};
inline constexpr CommandId ID_QUERY_SAVE{1143};
inline constexpr CommandId ID_QUERY_SAVE_FILE{1147};
inline constexpr CommandId ID_QUERY_EXECUTE{1152};
inline constexpr CommandId ID_QUERY_CUT{6148};
inline constexpr CommandId ID_QUERY_COPY{6149};
inline constexpr CommandId ID_QUERY_PASTE{6150};
// The results grid's column menu, opened on a column's heading.
inline constexpr CommandId ID_COLUMN_HIDE{6430};
inline constexpr CommandId ID_COLUMN_COLLAPSE{6432};
inline constexpr CommandId ID_COLUMN_RENAME{6434};
inline constexpr CommandId ID_COLUMN_FIND{6436};
inline constexpr CommandId ID_COLUMN_SORT_UP{6448};
inline constexpr CommandId ID_COLUMN_SORT_DOWN{6449};
// clang-format on

}  // namespace pm::reportnav::frame

namespace pm::reportnav::print {

using pm::reportnav::CommandId;

// The page setup's field menu: this command for the first field of the page
// templates, the next ones for the next fields, one for each field.
inline constexpr CommandId kFieldMenuFirstCommand{20000};

}  // namespace pm::reportnav::print
