#pragma once
// The rules of the model explorer's diagram tree that need no window: the
// item key of a diagram, the five groups of diagrams outside the
// decomposition hierarchy and who belongs to them, where a new diagram goes,
// the label a diagram item shows and the order of diagram numbers.
//
// Item keys: an ordinary diagram (not a tree diagram, not a copy, neither
// swim lane nor organization chart) is keyed by its index in the model's
// diagram table; every other diagram by -10 minus its index. -2 to -6 are
// the group headers, -1 none.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

class CActidToDgridIdx;

namespace pm::shell {

inline constexpr LONG kNoDiagramKey = -1;
inline constexpr LONG kSwimLaneGroup = -2;
inline constexpr LONG kOrgChartGroup = -3;
inline constexpr LONG kNodeTreeGroup = -4;
inline constexpr LONG kFeoGroup = -5;
inline constexpr LONG kScenarioGroup = -6;
inline constexpr UINT kModelItemBitmap = 13039;
inline constexpr pm::uiresources::StringId kUnnamedModelText = pm::uiresources::kStrUnnamed;
inline constexpr pm::uiresources::StringId kUntitledDiagramText = pm::uiresources::kStrUntitled;

struct DiagramGroup {
  LONG code;
  pm::uiresources::StringId caption;   // message of the header's text
  UINT bitmap;                         // header bitmap (and members', but for FEO diagrams)
  pm::uiresources::StringId addText;   // message of the Add menu entry
  pm::uiresources::CommandId command;  // the command that creates such a diagram
};
// The groups in the order in which they follow a model's hierarchy.
inline constexpr DiagramGroup kDiagramGroups[5] = {
    {kSwimLaneGroup, pm::uiresources::kStrSwimLaneDiagrams, 13058,
     pm::uiresources::kStrAddSwimLaneDiagram, pm::uiresources::kCmdDiagramAddSwimLaneDiagram},
    {kOrgChartGroup, pm::uiresources::kStrOrganizationCharts, 13059,
     pm::uiresources::kStrAddOrganizationChart, pm::uiresources::kCmdDiagramAddOrganizationChart},
    {kNodeTreeGroup, pm::uiresources::kStrNodeTreeDiagrams, 13060, pm::uiresources::kStrAddNodeTree,
     pm::uiresources::kCmdDiagramAddNodeTree},
    {kFeoGroup, pm::uiresources::kStrFEODiagrams, 13061, pm::uiresources::kStrAddFEODiagram,
     pm::uiresources::kCmdDiagramAddFEODiagram},
    {kScenarioGroup, pm::uiresources::kStrIDEF3ScenarioDiagrams, 13062,
     pm::uiresources::kStrAddIDEF3Scenario, pm::uiresources::kCmdDiagramAddIDEF3Scenario}};
// The group of a code, null when it is none.
const DiagramGroup* FindDiagramGroup(LONG code);

// The diagram of an index, null for a bad index or a free slot.
const sDiagr* ExplorerDiagram(const sModel* model, int index);

bool IsOrdinaryDiagram(const sDiagr& d);
// The item key of the diagram (by the diagram's own methodology).
LONG DiagramItemKey(const sModel* model, int index);
// The diagram index a key stands for: the key itself when it is 0 or more,
// -10 minus the key below -9, else -1 (groups and none).
int DiagramIndexOfKey(LONG key);
// The key under which a removed diagram is looked for: -10 minus the index
// for a tree diagram, a copy diagram or any diagram of a swim lane model
// (the model's base methodology), else the index.
LONG RemovalItemKey(const sModel* model, int index);

// Whether the diagram (in use) files under the group when a model is filled.
// The node tree group needs the activity-to-diagram map of the model: a
// node tree belongs to it while its root activity has a decomposition.
bool IsGroupMember(const sModel* model, int index, LONG group, const CActidToDgridIdx& map);
// Whether a node tree's root activity still has a decomposition of level
// kind 1 or more (a node tree whose root lost it leaves the group).
bool NodeTreeHasRoot(const sModel* model, int index, const CActidToDgridIdx& map);

// Where a new diagram's item goes: the group code for a tree diagram
// (organization charts -3, node trees -4), a swim lane child (-2) and a
// copy diagram of level kind 0 or 1 (-5 for IDEF0 and DFD, -6 for IDEF3);
// for every other diagram its parent diagram's index (-1 when it has none).
LONG NewDiagramParentKey(const sModel* model, int index);

// Bitmaps of diagram items by methodology (IDEF0 13063, DFD 13064, IDEF3
// 13065); 0 for the others. A new item also knows swim lanes (13058) and
// tree diagrams (13059 organization chart, 13060 node tree).
UINT MethodologyDiagramBitmap(BYTE meth);
UINT NewDiagramItemBitmap(const sDiagr& d);
// The bitmap of a member of a group filled with the model.
UINT GroupMemberBitmap(LONG group, const sDiagr& d);

// The label of a diagram item: its own name for a tree diagram, a copy of
// level kind 0 or 1 and an IDEF3 context diagram without parent activity;
// otherwise the parent activity's name with carriage returns removed (with
// `pipes`, line breaks shown as "|"); "Untitled %d" (10150) with the index
// when neither exists.
std::string DiagramLabel(const sModel* model, int index, bool pipes);
// The text of a model item: its name, "Unnamed" (10169) without one.
std::string ModelItemText(const sModel* model);

// The diagram-number order: negative, 0 or positive as diagram a sorts
// before, with or after diagram b. An IDEF3 diagram's number is prefixed by
// the numbers of its IDEF3 parent diagrams joined with "."; at the first difference a
// "." against "F" or "f" puts the FEO-style number after; numbers that both
// have "." second are ordered by whether their fourth is "." (that one
// first); otherwise the texts compare alphanumerically (runs of digits by
// their value).
int CompareDiagramNumbers(const sModel* model, int a, int b);
// The number text the order compares (tests).
std::string DiagramOrderNumber(const sModel* model, int index);

}  // namespace pm::shell
