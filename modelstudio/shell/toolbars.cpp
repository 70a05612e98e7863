/*
 * Holds the button tables of the main frame's toolbars and the rules for choosing from them. A
 * diagram's methodology and level give a palette, the palette gives an ordered command list, and
 * that list is turned into the plain numbers a bar takes. Arrow types count as one tool when a
 * cursor is chosen but as separate buttons when one has to be shown. The zoom functions translate
 * between the combo's text and numbers. Apart from constant tables built on first use, no state is
 * kept.
 */
#include "modelstudio/shell/toolbars.h"

#include <cctype>
#include <cstdio>

#include "base/basicutil/string_functions.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace pm::shell {

const std::vector<ToolbarDef>& DefaultToolbars() {
  // Built once on the first call, so the returned reference stays valid for later callers. The
  // toolbox starts with the same buttons as the IDEF0 palette; a change to one list usually
  // belongs in the other too.
  static const std::vector<ToolbarDef> bars{
      {kToolboxBar,
       kStrArdelToolbox,
       true,
       {kCmdPointerTool, kCmdActivityBoxTool, kCmdPrecedenceArrowTool, kCmdRelationalArrowTool,
        kCmdObjectFlowArrowTool, kCmdBidirectionalArrowTool, kCmdReferentArrowTool,
        kCmdSquiggleTool, kCmdTextTool, kCmdDiagramDictionaryEditor, kCmdGoToSiblingDiagram,
        kCmdGoToParentDiagram, kCmdGoToChildDiagram}},
      {kStandardBar,
       kStrStandard,
       true,
       {kCmdFileNew, kCmdFileOpen, kCmdFileSave, kButtonSeparator, kCmdFilePrint, kButtonSeparator,
        kCmdToolsReportBuilder, kButtonSeparator, kCmdZoomLevel, kButtonSeparator, kCmdZoomToBorder,
        kCmdZoomToRectangle, kButtonSeparator, kCmdToolsSpelling, kButtonSeparator,
        kCmdViewModelExplorer, kButtonSeparator, kCmdQuillonToolbarButton}},
      {kRepositoryBar,
       kStrQuillon,
       true,
       {kCmdQuillonOpen, kCmdQuillonSave, kButtonSeparator, kCmdQuillonLockModel, kButtonSeparator,
        kCmdQuillonLibraryManager, kButtonSeparator, kCmdQuillonRefresh, kCmdQuillonReviewChanges,
        kCmdQuillonVersions, kButtonSeparator, kCmdQuillonConnection, kCmdQuillonSecurityManager,
        kButtonSeparator, kCmdQuillonSynchronizer}},
      {kDictionaryBar,
       kStrDictionary2,
       false,
       {kCmdDictionarySave, kCmdDictionaryPrintPreview, kCmdDictionaryPrint, kCmdDictionaryExport,
        kCmdDictionaryImport, kCmdDictionaryEditPurge}},
  };
  return bars;
}

Palette PaletteFor(int methodology, bool tree) {
  // The tree palette applies only to methodologies 0 to 3. With `tree` set, 4 still gets the
  // organization chart palette and an unknown number the IDEF0 one.
  if (tree && methodology >= 0 && methodology <= 3) return Palette::Tree;
  switch (methodology) {
    case 1:
      return Palette::Dfd;
    case 2:
      return Palette::Idef3;
    case 3:
      return Palette::SwimLane;
    case 4:
      return Palette::OrgChart;
    default:
      return Palette::Idef0;
  }
}

// The order is part of the contract. In the four palettes with arrow types those tools stand at
// positions 2 to 6, in the order of the type numbers 0 to 4, so type 3 (bidirectional) is at
// position 5. A button inserted before them would break that relation.
const std::vector<CommandId>& PaletteButtons(Palette palette) {
  static const std::vector<CommandId> idef0{kCmdPointerTool,
                                            kCmdActivityBoxTool,
                                            kCmdPrecedenceArrowTool,
                                            kCmdRelationalArrowTool,
                                            kCmdObjectFlowArrowTool,
                                            kCmdBidirectionalArrowTool,
                                            kCmdReferentArrowTool,
                                            kCmdSquiggleTool,
                                            kCmdTextTool,
                                            kCmdDiagramDictionaryEditor,
                                            kCmdGoToSiblingDiagram,
                                            kCmdGoToParentDiagram,
                                            kCmdGoToChildDiagram};
  static const std::vector<CommandId> dfd{kCmdPointerTool,
                                          kCmdActivityBoxTool2,
                                          kCmdPrecedenceArrowTool,
                                          kCmdRelationalArrowTool,
                                          kCmdObjectFlowArrowTool,
                                          kCmdBidirectionalArrowTool,
                                          kCmdReferentArrowTool,
                                          kCmdSquiggleTool,
                                          kCmdExternalReferenceTool,
                                          kCmdDataStoreTool,
                                          kCmdTextTool,
                                          kCmdDiagramDictionaryEditor,
                                          kCmdGoToSiblingDiagram,
                                          kCmdGoToParentDiagram,
                                          kCmdGoToChildDiagram};
  static const std::vector<CommandId> idef3{kCmdPointerTool,
                                            kCmdActivityBoxTool3,
                                            kCmdPrecedenceArrowTool,
                                            kCmdRelationalArrowTool,
                                            kCmdObjectFlowArrowTool,
                                            kCmdBidirectionalArrowTool,
                                            kCmdReferentArrowTool,
                                            kCmdSquiggleTool,
                                            kCmdJunctionTool,
                                            kCmdReferentTool,
                                            kCmdTextTool,
                                            kCmdDiagramDictionaryEditor,
                                            kCmdGoToSiblingDiagram,
                                            kCmdGoToParentDiagram,
                                            kCmdGoToChildDiagram};
  // Like the IDEF3 list, but without the three commands that go to another diagram.
  static const std::vector<CommandId> swim{kCmdPointerTool,
                                           kCmdActivityBoxTool3,
                                           kCmdPrecedenceArrowTool,
                                           kCmdRelationalArrowTool,
                                           kCmdObjectFlowArrowTool,
                                           kCmdBidirectionalArrowTool,
                                           kCmdReferentArrowTool,
                                           kCmdSquiggleTool,
                                           kCmdJunctionTool,
                                           kCmdReferentTool,
                                           kCmdTextTool,
                                           kCmdDiagramDictionaryEditor};
  static const std::vector<CommandId> org{kCmdPointerTool, kCmdTextTool,
                                          kCmdDiagramDictionaryEditor};
  static const std::vector<CommandId> tree{kCmdPointerTool, kCmdTextTool,
                                           kCmdDiagramDictionaryEditor, kCmdGoToSiblingDiagram};
  switch (palette) {
    case Palette::Dfd:
      return dfd;
    case Palette::Idef3:
      return idef3;
    case Palette::SwimLane:
      return swim;
    case Palette::OrgChart:
      return org;
    case Palette::Tree:
      return tree;
    default:
      return idef0;
  }
}

// Keeps order and length, so a position in the palette is also the position in the result. A
// separator stays in the list as number 0.
std::vector<UINT> ButtonNumbers(const std::vector<CommandId>& buttons) {
  std::vector<UINT> numbers;
  numbers.reserve(buttons.size());
  for (const CommandId id : buttons) numbers.push_back(NumberOf(id));
  return numbers;
}

bool HasArrowTypeTools(Palette palette) {
  // Has to agree with the lists in PaletteButtons: a new palette without arrow types must be
  // excluded here as well.
  return palette != Palette::OrgChart && palette != Palette::Tree;
}

CommandId ToolOf(CommandId id) {
  // Depends on the command numbers: every id from kCmdArrowTool to kCmdReferentArrowTool is taken
  // for an arrow. A command numbered into that range would become the arrow tool.
  return id >= kCmdArrowTool && id <= kCmdReferentArrowTool ? kToolArrow : id;
}

int ToolCursor(CommandId id) {
  // Switches on the folded tool, so all arrow types share cursor 307 and a case for a single type
  // would never be reached. Commands without a case, such as the pointer, get 0.
  switch (ToolOf(id)) {
    case kCmdActivityBoxTool:
      return 305;
    case kToolArrow:
      return 307;
    case kCmdTunnelTool:
      return 308;
    case kCmdSquiggleTool:
      return 309;
    case kCmdTextTool:
      return 310;
    case kCmdActivityBoxTool2:
      return 317;
    case kCmdDataStoreTool:
      return 313;
    case kCmdJunctionTool:
      return 315;
    case kCmdExternalReferenceTool:
      return 314;
    case kCmdOffPageReferenceTool:
      return 316;
    case kCmdReferentTool:
      return 312;
    case kCmdActivityBoxTool3:
      return 318;
    case kCmdGoToChildDiagram:
      return 311;
    default:
      return 0;
  }
}

int ShownArrowType(BYTE arrtyp, int methodology) {
  // Only the high half of the byte counts: 0x32 gives type 3, whatever the low four bits hold.
  int type = (arrtyp >> 4) & 0x0F;
  // With methodology 1, 0x30 stays 3; with 0, 2 or 3 it becomes 0, the precedence arrow. The limit
  // in the next line then turns a value such as 5 into 0, so the result can be used as an offset
  // into the five arrow buttons.
  if (type == 3 && (methodology == 0 || methodology == 2 || methodology == 3)) type = 0;
  return type > 4 ? 0 : type;
}

// Reads blanks, an optional sign and digits, and ignores what follows: "+75" and "75.9%" give 75,
// while "%75" and an empty text give 0. Zero can stand for "no percentage" because it is itself
// outside the range.
int ParseZoomText(const std::string& text) {
  // The cast in the loop below matters for characters above 127, as isspace and isdigit must not
  // be given a negative value.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  bool any = false;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    any = true;
    value = value * 10 + (text[i] - '0');
    // Tested after each digit, so value never exceeds 10009 before the function returns. "1001"
    // gives 0; it is not cut down to 1000.
    if (value > 1000) return 0;  // out of range, and no overflow on long digit runs
  }
  // Catches what the loop lets through: no digit at all, a minus sign, and zero, as in "000".
  if (!any || negative || value < 1) return 0;
  return static_cast<int>(value);
}

int NamedZoom(const std::string& text, const std::string& border, const std::string& diagram,
              const std::string& sheet) {
  // The first match wins, so if two of the names were the same text the earlier one would be
  // answered.
  if (skipwhitecmpi(text.c_str(), border.c_str()) == 0) return 1;
  if (skipwhitecmpi(text.c_str(), diagram.c_str()) == 0) return 2;
  if (skipwhitecmpi(text.c_str(), sheet.c_str()) == 0) return 3;
  return 0;
}

std::string ZoomText(int percent) {
  char buffer[32];
  // ParseZoomText reads the result back, as it stops at the percent sign: 100 becomes "100%" and
  // then 100 again. The longest int needs far less than the buffer.
  std::snprintf(buffer, sizeof buffer, "%d%%", percent);
  return buffer;
}

}  // namespace pm::shell
