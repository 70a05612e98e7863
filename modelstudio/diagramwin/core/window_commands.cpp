/*
 * Translates command ids, hit kinds and box indexes into what the diagram window acts on: a start
 * page, an option byte, a replacement command or the point for a new box. Most functions are
 * lookups without state of their own. ApplyEditingOption writes to the model and fix_label_anchor
 * to a net of the page, while DisplayToggleOption only hands out a pointer into the model and
 * leaves the flip to its caller. The host slots are the one lasting state here: an installer fills
 * a slot through its Set function, and commands reach the host through the matching Current
 * function. Ids without an entry get a neutral answer, not an error.
 */
#include "modelstudio/diagramwin/core/window_commands.h"

#include "modelstudio/drawing/core/invalidation.h"
#include "platform/core/host_slot.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {
namespace {

// One row of a start page table. Page 0 is a valid entry, so a lookup must report a missing id
// with something other than 0.
struct PageCommand {
  CommandId id;
  int page;
};

// Several ids may share a page, as the definition notes do with 503, but an id should stand here
// once: the lookup stops at its first row. The row order is also the order ContextObjectCommands
// hands out.
constexpr PageCommand kContextObjectCommands[] = {{kCmdActivityName, 0},
                                                  {kCmdDataStoreName, 0},
                                                  {kCmdActivityDefinitionNote, 503},
                                                  {kCmdDataStoreDefinitionNote, 503},
                                                  {kCmdActivityFont, 512},
                                                  {kCmdActivityColor, 515},
                                                  {kCmdActivityCosts, 557},
                                                  {kCmdActivityUDP, 514},
                                                  {kCmdActivityUOW, 508},
                                                  {kCmdJunctionType, 554},
                                                  {kCmdActivityBoxStyle, 459},
                                                  {kCmdActivityRoles, 560},
                                                  {kCmdActivityStatus, 505},
                                                  {kCmdICOMDefinitionNote, 503},
                                                  {kCmdICOMFont, 512},
                                                  {kCmdICOMColor, 515},
                                                  {kCmdICOMUDP, 514},
                                                  {kCmdICOMUOW, 508},
                                                  {kCmdICOMName, 0},
                                                  {kCmdICOMStatus, 505},
                                                  {kCmdTextBlockText, 524},
                                                  {kCmdTextBlockFont, 512},
                                                  {kCmdTextBlockColor, 515},
                                                  {kCmdNodeTreeFont, 512},
                                                  {kCmdICOMStyle, 526},
                                                  {kCmdICOMArrowData, 527},
                                                  {kCmdSwimLaneStyle, 526},
                                                  {kCmdSwimLaneFont, 512},
                                                  {kCmdSwimLaneColor, 515},
                                                  {kCmdOrgChartBoxRoleName, 540},
                                                  {kCmdOrgChartBoxEditSubordinateList, 539},
                                                  {kCmdOrgChartBoxColor, 515}};

constexpr PageCommand kBoxExplorerCommands[] = {{kCmdTreeControlName, 501},
                                                {kCmdTreeControlDefinitionNote, 503},
                                                {kCmdTreeControlUDP, 514},
                                                {kCmdTreeControlUOW, 508},
                                                {kCmdTreeControlCosts, 557},
                                                {kCmdTreeControlFont, 512},
                                                {kCmdTreeControlColor, 515},
                                                // Box commands no menu item holds.
                                                {kCmdTreeControlBoxStyle, 459},
                                                {kCmdTreeControlRoles, 560},
                                                {kCmdTreeControlStatus, 505}};

// Scans the rows in order. The array is taken by reference so that N follows the table, and a new
// row needs no count changed. For example, kCmdActivityFont in the context table gives 512, while
// kCmdActivityName gives 0, which differs from the -1 of an unlisted id.
template <std::size_t N>
int PageOf(const PageCommand (&table)[N], CommandId id) {
  for (const PageCommand& c : table)
    if (c.id == id) return c.page;
  return -1;
}

// The border bits of a segment's label byte.
constexpr BYTE kSourceOnBorder = 0x20, kSinkOnBorder = 0x40, kCarriesLabel = 0x01;
// Tested against a net's netflags, not against a segment's label byte, although it has the same
// value as kCarriesLabel.
constexpr BYTE kSquiggle = 0x01;

}  // namespace

namespace {
using pm::platform::HostSlot;
// Each slot pairs a host interface with a default whose methods do nothing, so a command can call
// the current host before its subsystem is installed. The slots don't own the hosts: an installed
// host must outlive its stay in the slot, or be taken out by setting null first.
HostSlot<DataUsageDialogHost, NoDataUsageDialog> g_dataUsage;
HostSlot<BoxCountDialogHost, NoBoxCountDialog> g_boxCount;
HostSlot<DictionaryEditorHost, NoDictionaryEditors> g_dictionaryEditors;
HostSlot<CostCenterEditorHost, NoCostCenterEditor> g_costCenters;
HostSlot<ArrowDataEditorHost, NoArrowDataEditor> g_arrowData;
HostSlot<DiagramWizardHost, NoDiagramWizards> g_wizards;
HostSlot<ChartCommandHost, NoChartCommands> g_chart;
HostSlot<ModelCommandHost, NoModelCommands> g_modelCommands;
}  // namespace

void SetDataUsageDialogHost(DataUsageDialogHost* host) { g_dataUsage.Set(host); }
DataUsageDialogHost& CurrentDataUsageDialogHost() { return g_dataUsage.Get(); }
void SetBoxCountDialogHost(BoxCountDialogHost* host) { g_boxCount.Set(host); }
BoxCountDialogHost& CurrentBoxCountDialogHost() { return g_boxCount.Get(); }
void SetDictionaryEditorHost(DictionaryEditorHost* host) { g_dictionaryEditors.Set(host); }
DictionaryEditorHost& CurrentDictionaryEditorHost() { return g_dictionaryEditors.Get(); }
void SetCostCenterEditorHost(CostCenterEditorHost* host) { g_costCenters.Set(host); }
CostCenterEditorHost& CurrentCostCenterEditorHost() { return g_costCenters.Get(); }
void SetArrowDataEditorHost(ArrowDataEditorHost* host) { g_arrowData.Set(host); }
ArrowDataEditorHost& CurrentArrowDataEditorHost() { return g_arrowData.Get(); }
void SetDiagramWizardHost(DiagramWizardHost* host) { g_wizards.Set(host); }
DiagramWizardHost& CurrentDiagramWizardHost() { return g_wizards.Get(); }
void SetChartCommandHost(ChartCommandHost* host) { g_chart.Set(host); }
ChartCommandHost& CurrentChartCommandHost() { return g_chart.Get(); }
void SetModelCommandHost(ModelCommandHost* host) { g_modelCommands.Set(host); }
ModelCommandHost& CurrentModelCommandHost() { return g_modelCommands.Get(); }

int ContextObjectStartPage(CommandId id) { return PageOf(kContextObjectCommands, id); }
int BoxExplorerStartPage(CommandId id) { return PageOf(kBoxExplorerCommands, id); }

namespace {
template <std::size_t N>
std::vector<CommandId> IdsOf(const PageCommand (&table)[N]) {
  std::vector<CommandId> ids;
  for (const PageCommand& c : table) ids.push_back(c.id);
  return ids;
}
}  // namespace

std::vector<CommandId> ContextObjectCommands() { return IdsOf(kContextObjectCommands); }
std::vector<CommandId> BoxExplorerCommands() { return IdsOf(kBoxExplorerCommands); }

// The result points into the model, so it is valid only as long as the model is. A caller must
// look at the bit too: when it is not 0, other options share the byte, and flipping the whole byte
// would change them as well.
BYTE* DisplayToggleOption(sModel* m, CommandId id, BYTE* bit) {
  // Cleared before the model test, so the caller reads a defined 0 on each path that sets no bit,
  // the null result included.
  if (bit) *bit = 0;
  if (!m) return nullptr;
  switch (id) {
    case kCmdDisplayColors:
      return &m->dispcolors;
    case kCmdDisplayArrowName:
      return &m->showarrnames;
    case kCmdDisplayActivityCost:
      return &m->showactcosts;
    // The three number options share showactnums, one bit each, chosen by the distance of the id
    // from kCmdDisplayActivityNumber. A distance of 0 gives bit 1, 1 gives 2 and 2 gives 4, so the
    // order of these ids decides which bit each one owns.
    case kCmdDisplayActivityNumber:
    case kCmdDisplayDataStoreNumber:
    case kCmdDisplayExternalNumber:
      if (bit) *bit = static_cast<BYTE>(1u << OffsetIn(kCmdDisplayActivityNumber, id));
      return &m->showactnums;
    case kCmdDisplayTunnelSymbol:
      return &m->showtunnel;
    case kCmdDisplayActivityBoxShadows:
      return &m->boxshadows;
    case kCmdDisplayUndecomposedDiagonal:
      return &m->ping;
    case kCmdDisplaySquiggles:
      return &m->squiggles;
    default:
      return nullptr;
  }
}

ToggleRepaint DisplayToggleRepaint(CommandId id) {
  switch (id) {
    case kCmdDisplayActivityBoxShadows:
      return ToggleRepaint::Boxes;
    case kCmdDisplayUndecomposedDiagonal:
      return ToggleRepaint::ActivityBoxes;
    case kCmdDisplaySquiggles:
      return ToggleRepaint::Labels;
    default:
      return ToggleRepaint::Frame;
  }
}

BOOL ApplyEditingOption(sModel* m, CommandId id) {
  if (!m) return FALSE;
  // Treats any nonzero byte as on and writes back exactly 0 or 1, so a stored 5 becomes 0 and then
  // 1.
  auto flip = [](BYTE& b) { b = b ? 0 : 1; };
  switch (id) {
    case kCmdAllowBoxMoveAndDelete:
      flip(m->movable);
      return TRUE;
    case kCmdAllowBoxResize:
      flip(m->growable);
      return TRUE;
    // This option and the next share acttextinbox, so they exclude each other. With the field at
    // 2, this command sets 1 and thereby ends the resizing; a second call sets 0.
    case kCmdFitActivityText:
      m->acttextinbox = m->acttextinbox == 1 ? 0 : 1;
      return TRUE;
    case kCmdResizeBoxesToFit:
      m->acttextinbox = m->acttextinbox == 2 ? 0 : 2;
      return TRUE;
    case kCmdSpreadArrowConnections:
      flip(m->autoadj);
      return TRUE;
    // These three select a value instead of toggling, so repeating a command leaves the setting as
    // it is. The values 0, 1 and 2 must follow the order of the ids, because EditingOptionChecked
    // turns the value back into an id.
    case kCmdNoArrowBreaks:
    case kCmdBreakHorizontalArrows:
    case kCmdBreakVerticalArrows:
      m->icombreak = id == kCmdNoArrowBreaks ? 0 : (id == kCmdBreakHorizontalArrows ? 1 : 2);
      return TRUE;
    case kCmdToggleBlockHighlighting:
      flip(m->hiblock);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL EditingOptionChecked(const sModel* m, CommandId id) {
  if (!m) return FALSE;
  switch (id) {
    case kCmdResizeBoxesToFit:
      return m->acttextinbox == 2;
    case kCmdToggleBlockHighlighting:
      return m->hiblock != 0;
    case kCmdNoArrowBreaks:
    case kCmdBreakHorizontalArrows:
    case kCmdBreakVerticalArrows:
      // Computes the id that belongs to the stored value and compares it, so at most one of the
      // three shows checked. An icombreak of 1 checks kCmdBreakHorizontalArrows.
      return CommandIdAt(kCmdNoArrowBreaks, m->icombreak) == id;
    default:
      return FALSE;
  }
}

// Carries the last object command over to a box of another kind, replacing commands by the
// counterpart for that kind. For example, kCmdActivityName becomes kCmdDataStoreName for kind 1
// and kCmdDFDExternalName for kind 3. A command without a replacement, or a kind outside 0 to 9,
// gives `last` back unchanged.
CommandId BoxObjectCommand(int kind, CommandId last) {
  auto is = [last](std::initializer_list<CommandId> ids) {
    for (CommandId id : ids)
      if (id == last) return true;
    return false;
  };
  if (kind == 0) {
    if (is({kCmdICOMExternalReference, kCmdDFDExternalName})) return kCmdActivityName;
    if (is({kCmdDFDExternalDefinitionNote, kCmdJunctionType})) return kCmdActivityDefinitionNote;
    return last;
  }
  if (kind == 1) {
    if (last == kCmdActivityName) return kCmdDataStoreName;
    if (is({kCmdActivityDefinitionNote, kCmdJunctionType})) return kCmdDataStoreDefinitionNote;
    if (is({kCmdActivityCosts, kCmdActivityDataUsage})) return kCmdActivityDefinitionNote;
    return last;
  }
  if (kind >= 2 && kind <= 4) {
    if (last == kCmdActivityName) return kCmdDFDExternalName;
    if (is({kCmdActivityDefinitionNote, kCmdJunctionType})) return kCmdDFDExternalDefinitionNote;
    if (is({kCmdActivityCosts, kCmdActivityDataUsage})) return kCmdActivityDefinitionNote;
    return last;
  }
  // These kinds keep kCmdActivityName, but font turns into color, and UDP, costs and data usage
  // into the definition note.
  if (kind >= 5 && kind <= 9) {
    if (last == kCmdActivityFont) return kCmdActivityColor;
    if (last == kCmdActivityUDP) return kCmdActivityDefinitionNote;
    if (is({kCmdActivityCosts, kCmdActivityDataUsage})) return kCmdActivityDefinitionNote;
    return last;
  }
  return last;
}

CommandId HitFallbackCommand(int hitKind) {
  switch (hitKind) {
    case 1:
    case 2:
    case 3:
    case 4:
      return kCmdICOMName;
    case 5:
      return kCmdTextBlockText;
    case -1:
    case 8:
      return kCmdDiagramProperties;
    default:
      return CommandId{};
  }
}

BOOL model_has_cut_root(const sModel* m) {
  if (!m || !m->dgrs) return FALSE;
  // The slot is tested for use before its kind counts, so a -5 left in a free slot is ignored.
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == -5) return TRUE;
  return FALSE;
}

BOOL net_has_real_segment(sDiagr* d, int label) {
  sPage* p = d ? d->page : nullptr;
  if (!p || !p->links) return FALSE;
  // A segment counts only if its link index is in range, the link is in use and it belongs to the
  // wanted net. This runs before is_not_a_stub, which is then asked only about segments of the
  // label.
  auto ofLabel = [&](int link) {
    return link >= 0 && link < p->linkslots && p->links[link].inuse && p->links[link].net == label;
  };
  for (int i = 0; i < p->nhsegs; ++i)
    if (ofLabel(p->hsegs[i].lnk) && is_not_a_stub(d, 1, i)) return TRUE;
  for (int i = 0; i < p->nvsegs; ++i)
    if (ofLabel(p->vsegs[i].lnk) && is_not_a_stub(d, 2, i)) return TRUE;
  return FALSE;
}

void fix_label_anchor(HWND window, sPage* p, int kind, int seg) {
  if (!p || !p->links) return;
  BYTE labd = 0;
  int link = -1, trim = 0;
  // Both branches copy the same three values, so the checks below serve either direction. An
  // unknown kind or a segment index out of range changes nothing.
  if (kind == 1 && p->hsegs && seg >= 0 && seg < p->nhsegs) {
    labd = p->hsegs[seg].labd;
    link = p->hsegs[seg].lnk;
    trim = p->hsegs[seg].aux;
  } else if (kind == 2 && p->vsegs && seg >= 0 && seg < p->nvsegs) {
    labd = p->vsegs[seg].labd;
    link = p->vsegs[seg].lnk;
    trim = p->vsegs[seg].aux;
  } else {
    return;
  }
  // A trim of 0 means there is no trim to follow, so the anchor stays.
  if (!(labd & kCarriesLabel) || trim == 0 || link < 0 || link >= p->linkslots) return;
  const int label = p->links[link].net;
  if (!p->nets || label < 0 || label >= p->netslots) return;
  sNet& n = p->nets[label];
  if (!(n.netflags & kSquiggle)) return;
  // A reference, so the assignment below writes into the net. Horizontal segments move the x
  // coordinate, vertical ones the y.
  int& anchor = kind == 1 ? n.zag_ax : n.zag_ay;
  // The source end bounds the anchor from below and the sink end from above. With a trim of 40, an
  // anchor at 30 moves to 40 if the source bit is set, while one at 50 moves only if the sink bit
  // is set.
  const bool move =
      ((labd & kSourceOnBorder) && anchor < trim) || ((labd & kSinkOnBorder) && anchor > trim);
  if (!move) return;
  // Invalidated before and after the change, so that both the old and the new place of the
  // squiggle are repainted. With only the second call the old drawing could remain on screen.
  pm::drawing::invalid_zag(window, label);
  anchor = trim;
  pm::drawing::invalid_zag(window, label);
}

namespace {
bool ActivityBox(const sPage* p, int box) {
  return p && p->dabs && box >= 0 && box < p->ndabs && box < p->dabslots;
}
// Adding both edges of both boxes and dividing by 4 averages the two centres in one step. Edges 10
// and 30 with 50 and 90 give 180 / 4 = 45, midway between the centres 20 and 70.
POINT MeanOfCentres(const sDab& a, const sDab& b) {
  return POINT{(a.rect[0] + a.rect[2] + b.rect[0] + b.rect[2]) / 4,
               (a.rect[1] + a.rect[3] + b.rect[1] + b.rect[3]) / 4};
}
}  // namespace

// The first box has no predecessor, so its point lies halfway between the page origin and the
// box's first corner. On FALSE the point is not written.
BOOL InsertBeforePoint(const sPage* p, int box, POINT* point) {
  if (!ActivityBox(p, box) || !point) return FALSE;
  const sDab& b = p->dabs[box];
  *point = box > 0 ? MeanOfCentres(p->dabs[box - 1], b) : POINT{b.rect[0] / 2, b.rect[1] / 2};
  return TRUE;
}

BOOL InsertAfterPoint(const sPage* p, int box, POINT* point) {
  if (!ActivityBox(p, box) || !point) return FALSE;
  const sDab& b = p->dabs[box];
  // The last box has no successor, so the point lies halfway between its far corner and a limit
  // taken from the page's cells. With xcells 104 the limit is 500, and a right edge at 300 gives x
  // = 400.
  if (box + 1 >= p->ndabs) {
    *point = POINT{(b.rect[2] + (p->xcells - 4) * 5) / 2, (b.rect[3] + (p->ycells - 4) * 5) / 2};
  } else {
    *point = MeanOfCentres(b, p->dabs[box + 1]);
  }
  return TRUE;
}

}  // namespace pm::diagramwin
