#pragma once
// The help context a message box's F1, a dialog's Help button or a command
// asks for. A type of its own that no bare number and no id of another kind
// (a string, a command, a class) turns into, nor that turns into a number by
// itself, so that handing one where a help context is expected, or a number
// where a context is, does not compile. A number that names a context by its
// own number (a dialog template's, a string's, one read from a help file's
// table) becomes one through HelpIdOfNumber only, and a context reads as its
// number, for the help service, through NumberOf only.
#include "platform/core/wintypes.h"

namespace pm::platform {

enum class HelpId : UINT {};

// No particular context: the box asks for none.
inline constexpr HelpId kNoHelp{};
// The string form of the class library's message box: the string's own
// number is the box's help context.
inline constexpr HelpId kHelpOfTheString{0xFFFFFFFFu};

// The help context of a number that names one by its own number: a dialog
// template's, a string's, or a number read from outside the code.
constexpr HelpId HelpIdOfNumber(UINT number) { return HelpId{number}; }
// The number of a help context, for the help service.
constexpr UINT NumberOf(HelpId id) { return static_cast<UINT>(id); }

}  // namespace pm::platform
