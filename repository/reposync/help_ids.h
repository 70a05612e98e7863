#pragma once
// The help topics of the synchronizer: the only contexts it passes on to
// the help viewer, after the window layer's offsets are taken off.
// Header-only: constants, read without linking the program.
#include "platform/core/help_id.h"

namespace pm::reposync {

using pm::platform::HelpId;

// clang-format off
inline constexpr HelpId kHelpSyncDialog{102};  // the main dialog (dialog 102)
inline constexpr HelpId kHelpSyncFurtherTopic{131};  // the help file's further topic of the program
inline constexpr HelpId kHelpConnectionManager{20307};  // the connection manager (dialog 20307)
inline constexpr HelpId kHelpModelSelection{20890};  // the model selection (dialog 20890)
// clang-format on

}  // namespace pm::reposync
