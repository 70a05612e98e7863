#pragma once
// The help contexts of the report browser: the topics its help stack holds
// while the browser, a dialog or a page of one is open, and the ones its
// commands and toolbar buttons open (the tables of CommandHelpContext and
// ToolBarHelpContext).
// Header-only: constants, read without linking the library.
#include "platform/core/help_id.h"

namespace pm::reportnav {

using pm::platform::HelpId;
using pm::platform::HelpIdOfNumber;
using pm::platform::kNoHelp;
using pm::platform::NumberOf;

// clang-format off
inline constexpr HelpId kHelpBrowser{30582};  // the browser itself, at the bottom of its help stack
inline constexpr HelpId kColumnPageHelp{30573};  // the display options' column page
inline constexpr HelpId kSortPageHelp{30574};  // the display options' sort page
inline constexpr HelpId kLayoutHelp{32188};  // the page setup's layout page
inline constexpr HelpId kFontsHelp{32189};  // the page setup's fonts page
inline constexpr HelpId kTextHelp{32190};  // the page setup's text page
inline constexpr HelpId kPreviewHelpContext{32191};  // the print preview
inline constexpr HelpId kExportHelpContext{32192};  // the export dialog
inline constexpr HelpId kPrintHelpContext{30437};  // the print dialog
inline constexpr HelpId kExecuteHelp{30294};  // running the report of the results list
inline constexpr HelpId kAvailableReportsHelp{31239};  // the reports available for a row
inline constexpr HelpId kHistoryHelp{30930};  // the result set history
inline constexpr HelpId kSaveChangesHelp{30212};  // saving the changes made to a result
inline constexpr HelpId kExitHelp{30264};  // leaving the browser
inline constexpr HelpId kFolderItemsHelp{30388};  // working with folders and their items
inline constexpr HelpId kFolderViewHelp{30379};  // the folders by category or by object
inline constexpr HelpId kReportFormatHelp{30141};  // the display options of a result
inline constexpr HelpId kFindHelp{30280};  // finding in a result
inline constexpr HelpId kSaveViewHelp{30507};  // saving a result as a view
inline constexpr HelpId kIconsHelp{30028};  // the icons of a column
inline constexpr HelpId kFolderPaneHelp{30627};  // the folder pane and the results list
inline constexpr HelpId kNewObjectHelp{30126};  // the New Object dialog
// clang-format on

}  // namespace pm::reportnav
