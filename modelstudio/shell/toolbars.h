#pragma once
// The toolbars of the main frame: their button lists, the toolbox palettes
// by diagram kind, the drawing tools with their cursors and the zoom combo's
// text rules. The frame (main_frame.h) applies them to its bars.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

namespace pm::shell {

inline constexpr UINT kToolboxBar = 59407;
inline constexpr UINT kStandardBar = 59408;
inline constexpr UINT kRepositoryBar = 59409;
inline constexpr UINT kDictionaryBar = 59410;
inline constexpr pm::uiresources::CommandId kToolPointer = pm::uiresources::kCmdPointerTool;
inline constexpr pm::uiresources::CommandId kToolArrow = pm::uiresources::kCmdArrowTool;
inline constexpr pm::uiresources::CommandId kZoomComboButton = pm::uiresources::kCmdZoomLevel;
inline constexpr UINT kZoomComboControl = 25750;

// A separator among the buttons of a toolbar (the id of number 0).
inline constexpr pm::uiresources::CommandId kButtonSeparator{};

struct ToolbarDef {
  UINT id;
  pm::uiresources::StringId titleString;
  bool visible;
  std::vector<pm::uiresources::CommandId> buttons;
};
// The four default toolbars, in the order they are defined.
const std::vector<ToolbarDef>& DefaultToolbars();

enum class Palette { Idef0, Dfd, Idef3, SwimLane, OrgChart, Tree };
// The palette of a diagram of `methodology`; `tree` for a diagram of level
// kind 2. An unknown methodology gets the IDEF0 palette.
Palette PaletteFor(int methodology, bool tree);
const std::vector<pm::uiresources::CommandId>& PaletteButtons(Palette palette);
// The numbers of buttons, as the toolbars take them.
std::vector<UINT> ButtonNumbers(const std::vector<pm::uiresources::CommandId>& buttons);
// Whether the palette holds the five arrow-type tools (at positions 2 to 6).
bool HasArrowTypeTools(Palette palette);

// The tool that selecting `id` makes current (the arrow types are one tool).
pm::uiresources::CommandId ToolOf(pm::uiresources::CommandId id);
// The cursor resource of a tool; 0 for the system arrow.
int ToolCursor(pm::uiresources::CommandId id);
// The arrow-type tool shown: the type is the high four bits of `arrtyp`;
// bidirectional shows as precedence on IDEF0, IDEF3 and swim lane diagrams;
// a type above 4 shows the first. Answers 0 to 4.
int ShownArrowType(BYTE arrtyp, int methodology);

// The zoom combo's confirmed text: a percentage of 1 to 1000 from the
// leading decimal number ("75%" and " 75" give 75), else 0.
int ParseZoomText(const std::string& text);
// The three named zooms; 0 none, 1 border, 2 diagram, 3 sheet (by the texts
// of strings 14004 to 14006, case and white space ignored).
int NamedZoom(const std::string& text, const std::string& border, const std::string& diagram,
              const std::string& sheet);
// "%d%%" of a percentage.
std::string ZoomText(int percent);

}  // namespace pm::shell
