#pragma once
// The help contexts of the change manager: the topics of its help file that
// the Help command opens for the highlighted menu command, else for the
// window open over the frame, else the manager's own topic.
// Header-only: constants, read without linking the library.
#include "platform/core/help_id.h"

namespace pm::repochanges {

using pm::platform::HelpId;
using pm::platform::kNoHelp;
using pm::platform::NumberOf;

// clang-format off
inline constexpr HelpId kHelpChangeManager{5021};  // the change manager itself, no window or command of its own
inline constexpr HelpId kHelpHelpCommand{32197};  // command: Help > Change Control Manager
inline constexpr HelpId kHelpFind{32198};  // command: Find, Find next; the find window
inline constexpr HelpId kHelpSearchText{32199};  // command: Search text; the search text window
inline constexpr HelpId kHelpInfo{32200};  // command: Info window; the information window
inline constexpr HelpId kHelpFilters{32202};  // command: Filters...
inline constexpr HelpId kHelpApply{32206};  // command: Apply to Quillon
inline constexpr HelpId kHelpExit{32207};  // command: Exit, Cancel
inline constexpr HelpId kHelpSaveLocal{32208};  // command: Save local, either file kind
inline constexpr HelpId kHelpReport{32209};  // command: Report...
inline constexpr HelpId kHelpToggle{32210};  // command: Toggle selected changes
inline constexpr HelpId kHelpShowFilters{32211};  // command: Show details, conflicts only, graphical changes
// clang-format on

}  // namespace pm::repochanges
