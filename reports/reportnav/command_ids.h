#pragma once
// The command ids of the report browser's own menus that its resource
// script does not hold: the page editor's context menu of an element, which
// the editor builds as it opens.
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
// clang-format on

}  // namespace pm::reportnav::web
