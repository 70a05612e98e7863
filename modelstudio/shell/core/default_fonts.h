#pragma once
// The Model menu's default fonts and default arrow types. A font command
// lets the user pick one of the model's default fonts with the program's
// font dialog, stores the index in the model, writes it as the setting for
// new models and hands it to the pages that draw with it. The arrow-type
// commands choose the type new arrows get (high four bits of g_arrtyp).
#include "platform/core/wintypes.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

struct sModel;
struct sPage;

namespace pm::shell {

enum class FontPages { None, Context, Child, All };

struct FontCommand {
  pm::uiresources::CommandId id;
  UINT caption;  // string of the dialog's caption
  int sModel::*field;
  const char* key;        // setting of the default for new models; null: none
  FontPages pages;        // which in-use diagrams get the index
  int sPage::*pageField;  // the page font they get (null with FontPages::None)
};
// The entry of a command of 25422-25432 and 25368; null for others.
const FontCommand* FindFontCommand(pm::uiresources::CommandId id);

// choose_model_font (frame, index, command): the font dialog over the
// model's font table; the new index, -1 when cancelled.
using ChooseModelFontCall = int (*)(HWND frame, int index, pm::uiresources::CommandId command);
void SetChooseModelFontCall(ChooseModelFontCall call);
// Runs the call installed (-1 without one). The diagram window's 25511 and
// 25512 pass their own ids (captions 10170 and 10171).
int ChooseModelFont(HWND frame, int index, pm::uiresources::CommandId command);

// Runs font command `id` for the model of the current window (g_cww); a
// command without a window does nothing. Answers TRUE (the report font
// commands are extended entries). The Tools menu's report font (25368)
// changes the model only: the setting "rpttpid" is written by 25432 alone.
BOOL RunFontCommand(pm::uiresources::CommandId id, HWND frame);

// Arrow-type commands 25933-25937.
inline constexpr pm::uiresources::CommandId kArrowPrecedence =
    pm::uiresources::kCmdModelDefaultArrowTypesPrecedence;
inline constexpr pm::uiresources::CommandId kArrowObjectFlow =
    pm::uiresources::kCmdModelDefaultArrowTypesObject;
inline constexpr pm::uiresources::CommandId kArrowRelational =
    pm::uiresources::kCmdModelDefaultArrowTypesRelational;
inline constexpr pm::uiresources::CommandId kArrowBidirectional =
    pm::uiresources::kCmdModelDefaultArrowTypesBidirectional;
inline constexpr pm::uiresources::CommandId kArrowReferent =
    pm::uiresources::kCmdModelDefaultArrowTypesReferent;
// The type of a command (0 precedence, 1 relational, 2 object flow,
// 3 bidirectional, 4 referent); -1 for others.
int ArrowTypeOfCommand(pm::uiresources::CommandId id);
// The command checked in the menu for a type on a diagram of `methodology`
// (-1: none known): bidirectional only on a DFD, referent only on IDEF3 and
// swim lanes, else precedence.
pm::uiresources::CommandId CheckedArrowCommand(int type, int methodology);
// Whether the menu holds the item of `id` on a diagram of `methodology`:
// 25936 only on a DFD, 25937 only on IDEF3 and swim lanes, the others always.
bool ArrowItemShown(pm::uiresources::CommandId id, int methodology);
// The picture (bitmap) and text (string) of an arrow-type item.
UINT ArrowTypeBitmap(pm::uiresources::CommandId id);
pm::uiresources::StringId ArrowTypeString(pm::uiresources::CommandId id);

void ResetDefaultFonts();

}  // namespace pm::shell
