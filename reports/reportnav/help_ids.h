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
// clang-format on

}  // namespace pm::reportnav
