// The right press of the diagram window (the context menu of the object
// under the pointer, its items set for that object, or the end of an arrow
// being drawn) and the double click that activates an object.
#include <string>

#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/core/mouse_parts.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/object_kinds.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/command_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {

using namespace mouse;

namespace {

// Menus and items.
constexpr UINT kActivityMenu = 25116, kExternalMenu = 25117, kDataStoreMenu = 25118,
               kJunctionMenu = 25119, kIcomMenu = 25120, kTextMenu = 25121, kCallMenu = 25122,
               kNodeMenu = 25124, kLaneMenu = 25125, kDiagramMenu = 25126, kNodeTreeMenu = 25127,
               kLaneDiagramMenu = 25128, kOrgChartMenu = 25129, kOrgBoxMenu = 25130;
// Short names for the menu items that the helpers below switch on and off. kTunnel and
// kRemoveExternal share one place in kIcomMenu, where Replace swaps one for the other.
constexpr CommandId kOffPage = kCmdICOMOffPageReference, kExternalRef = kCmdICOMExternalReference,
                    kExternalDef = kCmdDFDExternalDefinitionNote, kGoToRef = kCmdICOMGoToReference;
constexpr CommandId kTunnel = kCmdICOMArrowTunnel, kRemoveExternal = kCmdRemoveExternalReference,
                    kTrim = kCmdICOMTrim, kSquiggleItem = kCmdICOMSquiggle;
constexpr CommandId kCosts = kCmdActivityCosts, kDataUsage = kCmdActivityDataUsage,
                    kMerge = kCmdActivityMergeModel, kSplit = kCmdActivitySplitModel;
constexpr CommandId kUndoMove = kCmdActivityUndoMove;
constexpr CommandId kAddSubordinates = kCmdOrgChartBoxAddSubordinates,
                    kDeleteSubtree = kCmdOrgChartBoxDeleteBoxAndSubtree,
                    kSiblingLeft = kCmdOrgChartBoxAddSiblingOnLeft,
                    kSiblingRight = kCmdOrgChartBoxAddSiblingOnRight;
// Items of kIcomMenu that need an arrow behind the net: OnRButtonDown enables them as a group when
// the net's icom is not -1. kCallItems does the same for kCallMenu, without the arrow data item.
constexpr CommandId kArrowItems[] = {
    kCmdICOMDefinitionNote, kCmdICOMFont,   kCmdICOMColor, kCmdICOMUDP,
    kCmdICOMArrowData,      kCmdICOMStatus, kCmdICOMUOW};
constexpr CommandId kCallItems[] = {
    kCmdICOMDefinitionNote, kCmdICOMFont, kCmdICOMColor, kCmdICOMUDP, kCmdICOMStatus, kCmdICOMUOW};

bool MergeFlag() {
  const sModel* m = Model();
  return m != nullptr && (m->mflags & kModelMergeMaster) != 0;
}

// The mark kinds of a segment's start and end (0 none, 1 and 2 tunnels, 3
// an off-page reference).
int StartMark(BYTE flags) { return (flags >> 1) & 3; }
// The end's mark sits in bits 3 and 4, the start's in bits 1 and 2. With flags 0x10, EndMark gives
// (0x10 >> 3) & 3 = 2 and StartMark gives (0x10 >> 1) & 3 = 0.
int EndMark(BYTE flags) { return (flags >> 3) & 3; }

// The link's off-page kind (1 a decomposition reference, 2 an external one).
int OffPageKind(int link) {
  // A missing link answers 0, the same as a link without a reference, so callers need no separate
  // test.
  const sNlink* l = Link(link);
  return l ? l->lkflags & 3 : 0;
}

// What stays the same during one right press, handed to the menu helpers. Window, menus and
// diagram entry are held by reference, so a Situation must not outlive the handler call that built
// it.
struct Situation {
  MouseWindow& w;
  ContextMenus& menus;
  POINT screen;
  const sDiagr& entry;
  // IDEF3 and swim lane diagrams: there each box may get the activity menu whatever its index, and
  // the tunnel and reference items of arrows stay off.
  bool FlowKind() const { return entry.meth == kMethIdef3 || entry.meth == kMethSwimLane; }
  void Show(UINT menu) const { menus.Show(menu, entry.meth, MergeFlag(), screen); }
};

// Chooses the menu by the box's place in the table and its activity record, and leaves the box in
// g_editidx with g_edittype 0 before the menu shows. A box that isn't found gets no menu.
void BoxMenu(const Situation& s, int box) {
  const sPage* page = Page();
  const sDab* b = Box(box);
  if (b == nullptr) return;
  const HWND window = s.w.Handle();
  // The first ndabs entries of the box table are activity boxes; the entries behind them are data
  // stores, externals, junctions and the like, except in the flow kinds.
  const bool activityBox = box < page->ndabs || s.FlowKind();
  unhilite_dabs(window, box, 1);
  g_editidx = box;
  g_edittype = 0;
  const sActiv* a = Activity(b->actid);
  const int reference = a ? a->kind : -1;
  if (!activityBox || reference != 0) {
    // Box type 4 is tested before the reference kind, so a data store whose kind is 2 to 4 still
    // gets the data store menu. What matches neither test gets the junction menu.
    UINT menu = kJunctionMenu;
    if (a != nullptr && a->boxtype == 4)
      menu = kDataStoreMenu;
    else if (reference >= 2 && reference <= 4)
      menu = kExternalMenu;
    if (menu != kExternalMenu) {
      for (CommandId item : {kCosts, kDataUsage, kMerge, kSplit}) s.menus.Enable(menu, item, false);
    }
    s.Show(menu);
    return;
  }
  // Merge and Split need a decomposition diagram that is neither IDEF3 nor an FEO. Merge also
  // wants an activity without a decomposition of its own, as get_dgr_of_actid below 0 tells.
  const bool splitting =
      s.entry.kind == kDiagDecomposition && s.entry.meth != kMethIdef3 && s.entry.sub == 0;
  s.menus.Enable(kActivityMenu, kMerge, splitting && get_dgr_of_actid(b->actid) < 0);
  s.menus.Enable(kActivityMenu, kSplit, splitting);
  s.menus.Enable(kActivityMenu, kCosts, actid_in_use(Model(), b->actid, 0) != 0);
  s.menus.Enable(kActivityMenu, kDataUsage, s.entry.sub == 0);
  // Undo Move is offered only while this workspace still has the page copy taken for a move;
  // delete_selected_objects, for one, normally drops that copy.
  s.menus.Enable(kActivityMenu, kUndoMove, page_snapshot_of(s.w.Workspace()));
  s.Show(kActivityMenu);
}

// What SegmentOrLabelMenu and SegmentItems find out about the arrow and ArrowMenus turns into menu
// items. The defaults fit a label: no external code and Trim unchecked.
struct ArrowFacts {
  int net = -1;
  bool call = false;
  int externalCode = 0;  // 21 or 22
  bool trimChecked = false;
  bool extraArrowhead = false;
  bool label = false;
};

// Its end, the reference items and the Trim item.
void SegmentItems(const Situation& s, int kind, const SegView& v, POINT p, ArrowFacts* f) {
  // -1 stands for no end. E keeps the zone the pointer is in, while g_editend is the end handed on
  // to the commands and may be withdrawn again below.
  g_editend = -1;
  int E = -1;
  if (v.srcConn > 0 || v.snkConn > 0) {
    // The zone is measured along the segment, so a horizontal one (kind 1) takes the pointer's x
    // and a vertical one its y. Only connected ends can be chosen.
    E = EndZone(v.x1, v.x2, kind == 1 ? p.x : p.y, v.srcConn > 0, v.snkConn > 0);
    g_editend = E;
    // Outside FEO diagrams an end without a tunnel or reference mark is withdrawn, which also
    // turns the Tunnel item off. E is left alone, because the border test further down still needs
    // it.
    if (s.entry.sub == 0) {
      const bool marked = (E == 0 && StartMark(v.flags) != 0) || (E == 1 && EndMark(v.flags) != 0);
      if (!marked) g_editend = -1;
    }
  }
  // An earlier press may have left Remove External in this place, see ArrowMenus, so the Tunnel
  // item is put back before it is enabled or disabled.
  s.menus.Replace(kIcomMenu, kRemoveExternal, kTunnel, MsgText(kStrArrowTUnnel));
  s.menus.Enable(kIcomMenu, kTunnel, g_editend != -1 && !s.FlowKind());
  // K is the mark of the chosen end, counted only when that end lies on the border. A tunnel in
  // the middle of the diagram thus leaves K at 0 and opens no reference items.
  int K = 0;
  if (g_editend == 0 && (v.flags & kStartOnBorder)) K = StartMark(v.flags);
  if (g_editend == 1 && (v.flags & kEndOnBorder)) K = EndMark(v.flags);
  if (!s.FlowKind()) {
    const int offPage = OffPageKind(v.link);
    if (K == 0) {
      // An unmarked border end can become an external reference, but only in a context diagram and
      // on a link that has no off-page kind yet. The start of a vertical segment counts only when
      // its x2 is above 100.
      const bool borderEnd = (E == 0 && (v.flags & kStartOnBorder) && (kind == 1 || v.x2 > 100)) ||
                             (E == 1 && (v.flags & kEndOnBorder));
      if (s.entry.kind == kDiagContext && borderEnd && offPage == 0)
        s.menus.Enable(kIcomMenu, kExternalRef, true);
    } else if (K == 1 || K == 2) {
      // A tunnelled border end can be turned into either kind of reference. With mark 3 the link's
      // off-page kind decides instead: 1 offers the jump to the reference, 2 the external items.
      s.menus.Enable(kIcomMenu, kOffPage, true);
      s.menus.Enable(kIcomMenu, kExternalRef, true);
    } else if (offPage == 1) {
      s.menus.Enable(kIcomMenu, kGoToRef, true);
    } else if (offPage == 2) {
      s.menus.Enable(kIcomMenu, kExternalRef, true);
      s.menus.Enable(kIcomMenu, kExternalDef, true);
      // Nonzero only in a context diagram. It makes ArrowMenus show Remove External in place of
      // Tunnel and pass the code on in g_more.
      if (s.entry.kind == kDiagContext) f->externalCode = kind == 1 ? 21 : 22;
    }
  }
  f->trimChecked = v.aux != 0;
  const bool noBorderEnd = (v.flags & kSeparator) == 0;
  // With no border bit set, the Trim item is worded as the extra arrowhead. A vertical segment
  // whose sink connection is 5000 keeps the Trim wording.
  f->extraArrowhead = noBorderEnd && !(kind == 2 && v.snkConn == 5000);
}

// Finishes both arrow menus from the collected facts and shows one of them. Items are set in both,
// since a state set for an earlier press would otherwise stay in the menu that is shown now.
void ArrowMenus(const Situation& s, int kind, int index, POINT p, ArrowFacts f) {
  const HWND window = s.w.Handle();
  const std::string trim = MsgText(f.extraArrowhead ? kStrExtraArrowhead : kStrTrim);
  for (UINT menu : {kIcomMenu, kCallMenu}) {
    s.menus.Replace(menu, kTrim, kTrim, trim);
    s.menus.Enable(menu, kTrim, !f.label);
    s.menus.Check(menu, kTrim, !f.label && f.trimChecked);
  }
  // The object and the model point of the press are stored before any menu shows, because the
  // command picked there has only these globals to tell it what was hit.
  g_editidx = index;
  g_edittype = kind;
  g_lbd_mx = p.x;
  g_lbd_my = p.y;
  const sNet* n = Net(f.net);
  // No net, as for a label whose net is not in use: there is nothing to draw a squiggle for. A net
  // with icom -1 ends up the same way through `on` below.
  if (n == nullptr) {
    s.menus.Enable(kIcomMenu, kSquiggleItem, false);
    s.menus.Enable(kCallMenu, kSquiggleItem, false);
  } else if (IsLaneNet(n)) {
    // A net that belongs to a swim lane is edited as a lane, so the arrow menus are left aside.
    unhilite_nets(window, -1, 1);
    s.Show(kLaneMenu);
    return;
  } else {
    const bool on = n->icom != -1;
    for (UINT menu : {kIcomMenu, kCallMenu}) {
      s.menus.Enable(menu, kSquiggleItem, on);
      s.menus.Check(menu, kSquiggleItem, on && (n->netflags & kSquiggle) != 0);
    }
  }
  unhilite_nets(window, -1, 1);
  const bool noArrow = n == nullptr || n->icom == -1;
  if (!f.call) {
    // A label has no end to tunnel. SegmentItems did not run for it, so the item is put back here
    // in case an earlier press had swapped it.
    if (f.label) {
      s.menus.Replace(kIcomMenu, kRemoveExternal, kTunnel, MsgText(kStrArrowTUnnel));
      s.menus.Enable(kIcomMenu, kTunnel, false);
    } else if (f.externalCode != 0 && !s.FlowKind()) {
      g_more = f.externalCode;
      s.menus.Replace(kIcomMenu, kTunnel, kRemoveExternal, MsgText(kStrRemoveExternal));
    }
    s.Show(kIcomMenu);
    return;
  }
  // For a label `index` is a net and not a segment, so no box can be looked up from it and Merge
  // and Split stay off along with Tunnel and Trim.
  if (f.label) {
    for (CommandId item : {kTunnel, kTrim, kMerge, kSplit}) s.menus.Enable(kCallMenu, item, false);
  } else {
    SegView v;
    ViewSegment(kind, index, &v);
    // A call arrow starts at the box it belongs to, and the decomposition of that box's activity
    // decides. With none (-1) Merge is on and Split off; with an IDEF0 decomposition it is the
    // reverse; with an IDEF3 one both are off.
    const int start = v.srcAct;
    const int decomposition = get_dgr_of_actid(start);
    const bool plain = s.entry.meth != kMethIdef3 && s.entry.sub == 0;
    s.menus.Enable(kCallMenu, kMerge, !noArrow && plain && decomposition < 0);
    bool split = false;
    if (!noArrow && plain && s.entry.kind == kDiagDecomposition) {
      // Without a decomposition there is nothing to split off.
      const sModel* m = Model();
      const bool idef3 = decomposition >= 0 && m && decomposition < m->dgrslots &&
                         m->dgrs[decomposition].meth == kMethIdef3;
      split = decomposition >= 0 && !idef3 && s.entry.meth != kMethSwimLane;
    }
    s.menus.Enable(kCallMenu, kSplit, split);
  }
  s.Show(kCallMenu);
}

// `index` is a net number for a label and a segment number otherwise. Both branches fill the same
// ArrowFacts, so ArrowMenus needs to look at the difference only through f.label.
void SegmentOrLabelMenu(const Situation& s, int kind, int index, POINT p) {
  ArrowFacts f;
  if (kind == kHitLabel) {
    f.net = Net(index) && Net(index)->inuse ? index : -1;
    f.label = true;
    f.extraArrowhead = false;
    // Whether the label stands for a call arrow: the first vertical segment
    // of the first link of its net.
    const sPage* page = Page();
    // Only vertical segments can be call arrows, so a label that doesn't sit on one skips the
    // search. The search takes the net's first link in use and looks no further, even if that link
    // has no vertical segment.
    const bool onVertical = f.net >= 0 && (Net(index)->labflags & 3) == 2;
    for (int l = 0; onVertical && l < page->linkslots; ++l) {
      if (!page->links[l].inuse || page->links[l].net != index) continue;
      for (int i = 0; i < page->nvsegs; ++i) {
        if (page->vsegs[i].lnk == l) {
          f.call = is_box_call_arrow(Model(), page, i) != 0;
          break;
        }
      }
      break;
    }
  } else {
    SegView v;
    if (!ViewSegment(kind, index, &v)) return;
    f.net = NetOfSegment(kind, index);
    // In a swim lane diagram a horizontal segment with all the kSeparator bits set is the line
    // between two lanes, and the press concerns the lane.
    if (kind == kHitHseg && s.entry.meth == kMethSwimLane && (v.flags & kSeparator) == kSeparator) {
      s.Show(kLaneMenu);
      return;
    }
    // Call-arrow commands only for the arrow that leaves the bottom side of
    // its box, as Split Model and the reports take it.
    f.call = kind == kHitVseg && is_box_call_arrow(Model(), Page(), index) != 0;
    if (f.call) {
      // A call arrow skips SegmentItems, so the chosen end is cleared here; an end left from an
      // earlier press would otherwise reach the command.
      g_editend = -1;
      f.trimChecked = v.aux != 0;
      f.extraArrowhead = (v.flags & kSeparator) == 0 && v.snkConn != 5000;
    } else {
      SegmentItems(s, kind, v, p, &f);
    }
  }
  ArrowMenus(s, kind, index, p, f);
}

void OrgBoxMenu(const Situation& s, int box) {
  const sPage* page = Page();
  const sNtree* chart = page ? page->ntree : nullptr;
  // Without a chart, or with an index outside it, this stays false and Add Subordinates remains
  // enabled.
  const bool children =
      chart && chart->boxes && box >= 0 && box < chart->nboxes && chart->boxes[box].hasparent != 0;
  s.menus.Enable(kOrgBoxMenu, kAddSubordinates, !children);
  // Box 0 is the top of the chart: it can have no siblings, and its subtree would be the whole
  // chart.
  for (CommandId item : {kDeleteSubtree, kSiblingLeft, kSiblingRight})
    s.menus.Enable(kOrgBoxMenu, item, box != 0);
  g_editidx = box;
  s.Show(kOrgBoxMenu);
}

}  // namespace

// Order matters here: the window is activated, the point converted, an arrow being drawn is
// dropped, and only then does the hit test choose the menu. Each early return before the hit test
// shows no menu.
void OnRButtonDown(MouseWindow& w, ContextMenus& menus, UINT, POINT client) {
  w.SetContextPoint(client);
  const pm::uiresources::CommandId tool = current_drawing_tool();
  if (!w.IsActiveChild() && !w.Activate()) return;
  const sDiagr* entry = LiveEntry(w);
  if (entry == nullptr) return;
  POINT p0{}, p{};
  if (!Convert(w, true, client, &p0, &p)) return;
  // Only ArrowMenus sets this again, to 21 or 22; a value from an earlier press would make a later
  // command take the arrow for an external reference.
  g_more = 0;
  const HWND window = w.Handle();
  const bool digitising = tool == kCmdArrowTool || tool == kCmdPointerTool ||
                          tool == kCmdTunnelTool || tool == kCmdTextTool ||
                          tool == kCmdOffPageReferenceTool;
  // While points of an arrow are being placed, the right button ends the gesture and does nothing
  // else. The rubber band is dealt with before g_digcnt and the relink globals go back to their
  // idle values.
  if (digitising && g_digcnt > 0) {
    pm::drawing::rubber_band_line(window, p.x, p.y, 2);
    g_digcnt = 0;
    g_substate = pm::procdata::kSubIdle;
    g_sourceidx = g_sourcestate = g_relink = g_relink_saved = g_renetid = g_lklabel = -1;
    g_reslabd = g_reklabd = g_svlabd = 0;
    return;
  }
  int kind = -1;
  RECT node{};
  const int hit = get_hit(0, p.x, p.y, 1, 1, 1, 1, 1, 0, &kind, &node);
  const Situation s{w, menus, w.ClientToScreen(client), *entry};
  // Tells the command handlers that the command comes from a context menu. The squiggle, org box
  // and default branches that show no menu set it back to 0 themselves.
  g_fromrbut = 1;
  // The reference items start disabled on each press, because SegmentItems only ever turns them
  // on.
  for (CommandId item : {kOffPage, kExternalRef, kExternalDef, kGoToRef})
    menus.Enable(kIcomMenu, item, false);
  if (kind == kHitHseg || kind == kHitVseg || kind == kHitLabel) {
    const int net =
        kind == kHitLabel ? (Net(hit) && Net(hit)->inuse ? hit : -1) : NetOfSegment(kind, hit);
    const bool on = net >= 0 && Net(net)->icom != -1;
    for (CommandId item : kArrowItems) menus.Enable(kIcomMenu, item, on);
    // A horizontal segment never opens the call menu, so its items need setting only for vertical
    // segments and labels.
    if (kind != kHitHseg)
      for (CommandId item : kCallItems) menus.Enable(kCallMenu, item, on);
  }
  switch (kind) {
    case kHitBox:
      BoxMenu(s, hit);
      return;
    case kHitHseg:
    case kHitVseg:
    case kHitLabel:
      SegmentOrLabelMenu(s, kind, hit, p);
      return;
    case kHitSquiggle: {
      g_editidx = hit;
      g_edittype = 4;
      g_lbd_mx = p.x;
      g_lbd_my = p.y;
      const sNet* n = Net(hit);
      if (IsLaneNet(n)) {
        s.Show(kLaneMenu);
      } else {
        unhilite_nets(window, -1, 1);
        g_fromrbut = 0;  // no menu, no command to reset it
      }
      return;
    }
    case kHitNote:
      g_editidx = hit;
      g_edittype = 5;
      unhilite_txts(window, -1, 1);
      s.Show(kTextMenu);
      return;
    case kHitTreeNode:
      g_editidx = hit;
      g_edittype = 6;
      hilite_rect(window, 0, nullptr);
      s.Show(kNodeMenu);
      return;
    case kHitLane:
      s.Show(kLaneMenu);
      return;
    case kHitOrgNode:
      if (entry->meth == kMethOrgChart)
        OrgBoxMenu(s, hit);
      else
        g_fromrbut = 0;
      return;
    case kHitNone:
      // Empty ground gets the menu of the diagram itself, chosen first by node tree or not, then
      // by methodology.
      if (entry->kind == kDiagNodeTree)
        s.Show(entry->meth == kMethOrgChart ? kOrgChartMenu : kNodeTreeMenu);
      else
        s.Show(entry->meth == kMethSwimLane ? kLaneDiagramMenu : kDiagramMenu);
      return;
    default:
      g_fromrbut = 0;
      return;
  }
}

// Clears the selection, ends a gesture that may be ended, and hands the point to ActivateObjectAt.
// An inactive window ignores the double click.
void OnLButtonDblClk(MouseWindow& w, UINT, POINT client) {
  if (!w.IsActiveChild() || LiveEntry(w) == nullptr) return;
  POINT p0{}, p{};
  if (!Convert(w, true, client, &p0, &p)) return;
  const HWND window = w.Handle();
  pm::drawing::unhilite_selection(window);
  g_seltyp = -1;
  bool activate = g_substate == pm::procdata::kSubIdle;
  // A relink is given up first. `activate` was read before this and is still false, so the test
  // that follows judges the state by the new idle value and clears the highlights and the rubber
  // band too.
  if (g_substate == pm::procdata::kSubRelinkStart || g_substate == pm::procdata::kSubRelinkEnd) {
    g_substate = pm::procdata::kSubIdle;
    g_sourceidx = g_relink = g_relink_saved = g_renetid = g_lklabel = -1;
    g_reslabd = g_reklabd = g_svlabd = 0;
  }
  if (g_substate <= pm::procdata::kSubBox && !activate) {
    reset_hilites(window, -1, -1, 1);
    if (g_digcnt > 0) {
      pm::drawing::rubber_band_line(window, p.x, p.y, 2);
      g_digcnt = 0;
    }
    activate = true;
  }
  // In the arrow states the double click does nothing.
  if (activate) ActivateObjectAt(w, p.x, p.y, 0);
}

// The methodology object kind of a hit: the diagram background (or a node
// tree), a box by its activity record's box kind and reference kind, the
// arrow parts, text blocks, node-tree activities, lanes and chart boxes.
int HitObjectKind(MouseWindow& w, int kind, int hit) {
  switch (kind) {
    case kHitNone: {
      const sDiagr* entry = Entry(w.Workspace());
      return entry && entry->kind == kDiagNodeTree && entry->meth != kMethOrgChart
                 ? pm::procdata::kObjNodeTree
                 : pm::procdata::kObjDiagram;
    }
    case kHitBox: {
      const sDab* box = Box(hit);
      const sActiv* a = box ? Activity(box->actid) : nullptr;
      using namespace pm::procdata;
      // A box without an activity record is treated as diagram background.
      if (!a) return kObjDiagram;
      // Referent boxes come in three variants (activity kinds 2 to 4); each
      // box type has its own group of three object kinds.
      const bool referent = a->kind >= 2 && a->kind <= 4;
      // Kinds 2, 3 and 4 become offsets 0, 1 and 2 into the group of the box type. An external box
      // (type 5) of kind 3 gives kObjDfdExternal1 + 1.
      const int variant = a->kind - 2;
      switch (a->boxtype) {
        case 1:
        case 2:
        case 3:
          return kObjActivity;
        case 4:
          return referent ? kObjDfdDataStore1 + variant : kObjDiagram;
        case 5:
          return referent ? kObjDfdExternal1 + variant : kObjDiagram;
        case 6:
          return referent ? kObjIdef3Referent1 + variant : kObjDiagram;
        default:
          return a->boxtype >= 7 && a->boxtype <= 11 ? kObjIdef3Junction : kObjDiagram;
      }
    }
    case kHitHseg:
      return pm::procdata::kObjHorizontalSegment;
    case kHitVseg:
      return pm::procdata::kObjVerticalSegment;
    case kHitLabel:
      return pm::procdata::kObjArrowLabel;
    case kHitSquiggle:
      return pm::procdata::kObjArrowSquiggle;
    case kHitNote:
      return pm::procdata::kObjTextBlock;
    case kHitTreeNode:
      // The lookup also has an effect here and for chart boxes: it calls hilite_rect, so it
      // shouldn't be used as a mere query.
      hilite_rect(w.Handle(), 0, nullptr);
      return pm::procdata::kObjNodeTreeActivity;
    case kHitLane:
      return pm::procdata::kObjSwimLane;
    case kHitOrgNode:
      hilite_rect(w.Handle(), 0, nullptr);
      return pm::procdata::kObjOrgChartBox;
    default:
      return -1;
  }
}

// Hit-tests the point again, stores the object in the edit globals and offers it to the
// methodology's handlers before the built-in command gets its turn.
void ActivateObjectAt(MouseWindow& w, int x, int y, int code) {
  const sDiagr* entry = Entry(w.Workspace());
  if (entry == nullptr || Page() == nullptr) return;
  const int meth = entry->meth;
  int kind = -1;
  int hit = get_hit(0, x, y, 1, 1, 1, 1, 1, 0, &kind, nullptr);
  // Lane lines and lane labels are ordinary segments and labels to the hit test and are turned
  // into lane hits here. This comes before the edit globals are set, so they hold the lane.
  if (meth == kMethSwimLane) {
    const sPage* page = Page();
    if (kind == kHitHseg) {
      const int net = NetOfSegment(kind, hit);
      if (net >= 0 && IsLaneNet(Net(net))) kind = kHitLane;
    } else if (kind == kHitLabel && IsLaneNet(Net(hit))) {
      // A lane hit carries a horizontal segment's index, while a label hit carries a net. The
      // net's links are searched for the first one with a horizontal segment; if none has one, the
      // hit stays a label.
      for (int l = 0; l < page->linkslots; ++l) {
        if (!page->links[l].inuse || page->links[l].net != hit) continue;
        int first = -1;
        for (int i = 0; i < page->nhsegs && first < 0; ++i)
          if (page->hsegs[i].lnk == l) first = i;
        if (first >= 0) {
          kind = kHitLane;
          hit = first;
          break;
        }
      }
    }
  }
  g_edittype = kind;
  g_editidx = hit;
  MouseHost& host = CurrentMouseHost();
  const int objectKind = host.hitObjectKind(w, kind, hit);
  // A press on the box's UDP marker replaces the caller's code, so the handlers can tell it from a
  // press on the box.
  if (kind == kHitBox && OnUdpMarker(hit, x, y)) code = 514;
  // Any answer but 0 means the hit was dealt with; only 0 lets the host run its own command for
  // the object.
  if (w.DispatchHit(meth, objectKind, code, hit, POINT{x, y}) == 0)
    host.runObjectCommand(w, x, y, kind, hit);
}

}  // namespace pm::diagramwin
