#pragma once
// The command ids of the change manager's review frame: the items of its
// menu (resource 8005 of resources/repochanges.rc) and its toolbar buttons,
// each with the number the resource script gives it.
// Header-only: constants, read without linking the library.
#include "platform/core/wintypes.h"

namespace pm::repochanges {

// A command id of the review frame: a type of its own that no bare number
// and no id of another kind (a string, a help context, a class, a command
// of another program) turns into, nor that turns into a number by itself,
// so that handing one where the frame's dispatcher takes a command does not
// compile. A number from outside the code (a message's id, a menu item's or
// toolbar button's) becomes one through CommandIdOfNumber only, and a
// command id reads as its number, where the platform takes numbers (the
// toolbar's button table, a button's lookup), through NumberOf only.
enum class CommandId : UINT {};

// No command (no menu item highlighted).
inline constexpr CommandId kNoCommand{};

// The command id of a number from outside the code.
constexpr CommandId CommandIdOfNumber(UINT number) { return static_cast<CommandId>(number); }
// The number of a command id, where the platform takes numbers.
constexpr UINT NumberOf(CommandId id) { return static_cast<UINT>(id); }

// clang-format off
inline constexpr CommandId kCmdInfo{8009};  // menu: View > Info window...
inline constexpr CommandId kCmdToggle{8034};  // menu: Edit > Toggle selected changes
inline constexpr CommandId kCmdApply{8035};  // menu: File > Apply to Quillon
inline constexpr CommandId kCmdSaveLocal{8036};  // menu: File > Save local... (a TV1 file)
inline constexpr CommandId kCmdFind{8039};  // menu: Edit > Find...
inline constexpr CommandId kCmdFindNext{8040};  // menu: Edit > Find next
inline constexpr CommandId kCmdShowDetails{8042};  // button: Show details
inline constexpr CommandId kCmdConflictsOnly{8043};  // button: Show conflicts only
inline constexpr CommandId kCmdReport{8044};  // menu: File > Report...
inline constexpr CommandId kCmdExit{8045};  // menu: File > Exit
inline constexpr CommandId kCmdShowGraphical{8049};  // button: Show graphical changes
inline constexpr CommandId kCmdCancel{8109};  // button: Cancel
inline constexpr CommandId kCmdSearchText{8110};  // menu: View > Search text...
inline constexpr CommandId kCmdHelp{8122};  // menu: Help > Change Control Manager
inline constexpr CommandId kCmdToggleAll{8140};  // menu: Edit > Toggle all changes > Toggle all
inline constexpr CommandId kCmdCancelAll{8141};  // menu: Edit > Toggle all changes > Cancel all
inline constexpr CommandId kCmdRetainAll{8142};  // menu: Edit > Toggle all changes > Retain all
inline constexpr CommandId kCmdSaveLocalXv1{9009};  // button: Save updated model in XV1 file
inline constexpr CommandId kCmdAbout{40005};  // menu: Help > About ...
inline constexpr CommandId kCmdFilters{40007};  // menu: View > Filters...
// clang-format on

}  // namespace pm::repochanges
