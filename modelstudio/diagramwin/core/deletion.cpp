// Deleting and cutting the selection of the current diagram.
#include "modelstudio/diagramwin/core/deletion.h"

#include <cstring>
#include <vector>

#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/border_icoms.h"
#include "modelstudio/diagramwin/core/box_stretch.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/explorer_refresh.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "modelstudio/diagramwin/core/loop_removal.h"
#include "modelstudio/shell/core/activity_move.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_events.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/linkdel.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {
namespace {

using pm::procdata::ModelChange;
using pm::procdata::ModelObjectKind;
using pm::procdata::NotifyModelChange;

// State values of the `inuse` and `live` bytes: 0 free, 1 normal, 3 marked for deletion, 8
// selected. A test for nonzero therefore also takes marked and selected entries as in use.
constexpr BYTE kSelected = 8;
constexpr BYTE kMarked = 3;
// Both border bits, 0x20 and 0x40, of a segment's labd. A horizontal segment that has both runs
// from border to border, as a lane line does.
constexpr BYTE kBothBorders = 0x60;

NoDeletionWindows g_noWindows;
// Never null, since SetDeletionHost swaps null for g_noWindows; the code below calls it without a
// test.
DeletionHost* g_host = &g_noWindows;

bool IsJunction(BYTE boxtype) { return boxtype >= 7 && boxtype <= 11; }

// The kind word of an activity's object kind.
pm::uiresources::StringId KindWord(BYTE boxtype) {
  if (boxtype == 4) return pm::uiresources::kStrDataStore3;
  if (boxtype == 5) return pm::uiresources::kStrExternal;
  if (boxtype == 6) return pm::uiresources::kStrReferent2;
  if (IsJunction(boxtype)) return pm::uiresources::kStrJunction2;
  return pm::uiresources::kStrActivity2;
}

// Used to take the carriage returns out of a name for a message. A null text gives an empty
// string.
std::string Without(const char* text, char drop) {
  std::string s;
  for (const char* p = text; p && *p; ++p)
    if (*p != drop) s += *p;
  return s;
}

// Takes the pointer by reference and clears it, so a slot that is freed, reused or copied later
// can't delete the same id twice.
void DeleteId(PtUCObjectId*& id) {
  delete id;
  id = nullptr;
}

// The links whose segments start or end at the activity, marked for
// deletion (state 3) together with their segments.
void MarkBoxLinks(HWND window, sPage* page, int box) {
  // hilite_dab_links leaves the links at state 3; the loop hands that state on to their segments.
  // DeleteLinks looks for marked segments and not for links, so without this step the box's arrows
  // would stay.
  hilite_dab_links(window, page, box);
  for (int l = 0; l < page->linkslots; ++l)
    if (page->links[l].inuse == kMarked) {
      for (int i = 0; i < page->nhsegs; ++i)
        if (page->hsegs[i].lnk == l) page->hsegs[i].live = kMarked;
      for (int i = 0; i < page->nvsegs; ++i)
        if (page->vsegs[i].lnk == l) page->vsegs[i].live = kMarked;
    }
}

// The state bytes of links and segments before the marking, put back when
// the user refuses the deletion.
struct Marks {
  std::vector<BYTE> links, hsegs, vsegs;
  int seltyp = 0;
  // Must run before MarkBoxLinks, which overwrites these bytes. The states of boxes, nets and
  // notes are not kept, so a refused deletion leaves them selected.
  void Take(const sPage* p) {
    seltyp = g_seltyp;
    links.assign(p->linkslots, 0);
    hsegs.clear();
    vsegs.clear();
    for (int i = 0; i < p->linkslots; ++i) links[i] = p->links[i].inuse;
    for (int i = 0; i < p->nhsegs; ++i) hsegs.push_back(p->hsegs[i].live);
    for (int i = 0; i < p->nvsegs; ++i) vsegs.push_back(p->vsegs[i].live);
  }
  void Restore(sPage* p) const {
    g_seltyp = seltyp;
    // Bounded by the present count as well as the saved one, because tables can have shrunk
    // between Take and Restore.
    for (int i = 0; i < p->linkslots && i < static_cast<int>(links.size()); ++i)
      p->links[i].inuse = links[i];
    for (int i = 0; i < p->nhsegs && i < static_cast<int>(hsegs.size()); ++i)
      p->hsegs[i].live = hsegs[i];
    for (int i = 0; i < p->nvsegs && i < static_cast<int>(vsegs.size()); ++i)
      p->vsegs[i].live = vsegs[i];
  }
};

int Ask(const char* text, UINT type) { return AfxMessageBox(text, type | MB_ICONQUESTION); }

// The first diagram in use that is a non-FEO IDEF0, DFD or IDEF3
// decomposition of the activity.
int DecompositionOf(const sModel* m, int actid) {
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    // The methodology test relies on the order of the constants: those up to kMethIdef3 count, so
    // a swim lane or org chart diagram is not taken for a decomposition. No match gives -1.
    if (DiagSlotInUse(d) && d.kind == kDiagDecomposition && d.sub == 0 && d.meth <= kMethIdef3 &&
        d.actid == actid)
      return i;
  }
  return -1;
}

// With positional numbering, after the box numbered `removed` left the
// table the boxes behind it lose one from their numbers: the node path of
// every decomposition below box N (removed < N <= count), "<path>.<N>...",
// becomes "<path>.<N - 1>...". One pass over the diagram list.
void RenumberPaths(sModel* m, const sDiagr* cur, int removed, int count) {
  // The trailing dot keeps "A1" from matching "A12.3". With head "A1.", box 2 removed and count 4,
  // "A1.3.2" reads n = 3 and becomes "A1.2.2", while "A1.1" stays.
  const std::string head = std::string(cur->dgrno ? cur->dgrno : "") + ".";
  for (int i = 0; i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.kind != kDiagDecomposition || d.sub != 0 || !d.dgrno) continue;
    const std::string path = d.dgrno;
    if (path.compare(0, head.size(), head) != 0) continue;
    std::string::size_type k = head.size();
    int n = 0;
    // Reading stops once n exceeds count, so a long run of digits can't overflow; such a path is
    // skipped below.
    while (k < path.size() && path[k] >= '0' && path[k] <= '9' && n <= count)
      n = n * 10 + (path[k++] - '0');
    // The number must be there and must fill its whole part of the path: "A1.3b" is left alone.
    if (k == head.size() || (k < path.size() && path[k] != '.')) continue;
    if (n <= removed || n > count) continue;
    std::string renamed = head + std::to_string(n - 1) + path.substr(k);
    // Doubled dots are reduced to one, a dot at a time, until none are left.
    for (std::string::size_type j; (j = renamed.find("..")) != std::string::npos;)
      renamed.erase(j, 1);
    // The old text can be freed here because `path` is a copy. The window title is built from the
    // number and so is renewed afterwards.
    farzfree(d.dgrno);
    d.dgrno = pm::procdata::DupText(renamed.c_str());
    nonfeo_win_title(m, i);
  }
}

// The cut of one activity. Answers false when the user cancelled.
bool OfferCut(_sCww* ww, int box, int mode, int nsel, bool ask, bool* cut) {
  sModel* m = ww->model;
  sDiagr* cur = &ww->dgrs[ww->dgrid];
  const int a = ww->page->dabs[box].actid;
  // No activity behind the box means nothing to keep; true lets the deletion go on.
  if (a < 0 || a >= m->actslots) return true;
  sActiv& act = m->acts[a];
  const int d = DecompositionOf(m, a);
  // With a decomposition the diagram itself is what gets kept for pasting; without one only the
  // activity's name can be kept.
  if (d >= 0) {
    int answer = IDYES;
    if (ask)
      answer = Ask(LoadMsgStr2(pm::uiresources::kStrDecompositionSelectedActivityDecompositions,
                               Without(act.name, '\r').c_str(), m->name),
                   MB_YESNOCANCEL);
    // Cancel stops the whole deletion. No returns true with *cut still false, so the box is
    // deleted in the ordinary way and its child diagrams go with it.
    if (answer == IDCANCEL) return false;
    if (answer != IDYES) return true;
    sDiagr& dd = m->dgrs[d];
    // The notices go out while the diagram record still has its kind and parent, which are
    // overwritten below.
    if (mode == 0 && nsel == 1)
      NotifyModelChange(ModelChange::kRemoved, ModelObjectKind::kActivity, m, a);
    NotifyModelChange(ModelChange::kRemoved, ModelObjectKind::kDiagram, m, d);
    // An activity can have several IDEF3 decompositions, and they are cut together. The loop
    // compares with dd.parent and so has to run before that is set to -1.
    if (dd.meth == kMethIdef3)
      for (int i = 0; i < m->dgrslots; ++i) {
        sDiagr& o = m->dgrs[i];
        if (i != d && DiagSlotInUse(o) && o.meth == kMethIdef3 && o.kind == kDiagDecomposition &&
            o.parent == dd.parent && o.actid == dd.actid) {
          o.parent = -1;
          o.kind = -5;
        }
      }
    dd.kind = -5;
    dd.parent = -1;
    act.orig = -1;
    // -2 says that a cut decomposition is waiting; a value of 0 or more is the index of an
    // activity kept by name. DeleteBox and the questions in delete_selected_objects depend on the
    // outcome.
    g_cutpaste = -2;
    // tunnel_border_arrows works on a workspace. A diagram that has none of its own gets a
    // temporary one made from its page, the model and its index.
    _sCww own{};
    own.page = dd.page, own.model = m, own.dgrs = m->dgrs, own.dgrid = d;
    ::tunnel_border_arrows(dd.ww ? dd.ww : &own);
    // The diagrams below the cut one get -6, so only the top of the cut tree carries -5.
    mark_subtree_pages(m->dgrs, d, m->dgrslots);
    dirty_cdgr();
    *cut = true;
    return true;
  }
  // Without questions the activity is kept right away. Otherwise the user must agree, and an
  // activity without a name is not offered.
  if (!ask) {
    g_cutpaste = a;
  } else if (act.name && *act.name &&
             Ask(LoadMsgStr1(pm::uiresources::kStrMayPreservedPASTINGVia, act.name), MB_YESNO) ==
                 IDYES) {
    g_cutpaste = a;
  }
  (void)cur;
  return true;
}

// For one box; answers true when the routine ends (Move / Rename
// kept the box with a new activity).
bool DeleteBox(HWND window, _sCww* ww, int b, int mode, int nsel, bool cut) {
  sModel* m = ww->model;
  sPage* p = ww->page;
  sDiagr* cur = &ww->dgrs[ww->dgrid];
  sDab& dab = p->dabs[b];
  // The box's area is marked for redraw first, while slot b still holds this box.
  pm::arrows::invalid_dab(m, window, b);
  const int a = dab.actid;
  const bool feo = cur->sub != 0;
  if (b < p->ndabs) {
    // A cut keeps the child diagrams for pasting, so they are deleted only without one. FEO
    // diagrams leave them alone, except in IDEF3.
    if (!cut && (!feo || cur->meth == kMethIdef3) && a >= 0) ::del_child_diagrams(m, a, ww->dgrid);
    // Mode 1 with a single box keeps the box and gives it a fresh activity of the same kind and
    // box type. If no activity can be made, the code goes on and deletes the box.
    if (mode == 1 && nsel == 1) {
      const int n = new_activ(m);
      if (n >= 0) {
        m->acts[n].kind = m->acts[a].kind;
        m->acts[n].boxtype = m->acts[a].boxtype;
        const int saved = g_editidx;
        g_editidx = b;
        // The host works on the box in g_editidx, which is therefore lent to it and put back. When
        // it answers false the new activity is entered directly.
        if (!g_host->replaceBoxActivity(a, n)) p->dabs[b].actid = n;
        g_editidx = saved;
        p->dabs[b].inuse = 1;
        if (!feo && m->acts[a].kind == 0) m->acts[a].orig = -1;
        g_host->rebuildMethodTree();
        reset_unused_activities(m);
        dirty_cdgr();
        return true;
      }
    }
    // Freed before the shift below overwrites the slot. The entries move down with their id
    // pointers, and the last slot is then blanked so that no id has two owners.
    DeleteId(dab.qnid);
    const bool positional = (m->mflags & 0x02) == 0 && cur->meth == kMethIdef0;
    for (int k = b; k + 1 < p->ndabs; ++k) {
      p->dabs[k] = p->dabs[k + 1];
      if (positional) {
        // With positional numbering the number is the index plus one. When box 2 of 4 goes, the
        // old box 3 moves to index 1 and gets number 2.
        p->dabs[k].boxnum = k + 1;
        pm::arrows::invalid_dab(m, window, k);
      }
    }
    // Runs before ndabs drops, because it needs the count from before the removal to tell which
    // numbers were valid.
    if (positional) RenumberPaths(m, cur, b + 1, p->ndabs);
    --p->ndabs;
    p->dabs[p->ndabs] = sDab{};
    if (!feo) NotifyModelChange(ModelChange::kRemoved, ModelObjectKind::kActivity, m, a);
  } else {
    // Entries from ndabs on are not shifted, only freed in place, so the indices of the others
    // stay as they are.
    DeleteId(dab.qnid);
    dab.inuse = 0;
    if (a >= 0 && a < m->actslots) {
      sActiv& act = m->acts[a];
      // The activity record of a data store, external or referent goes along once actid_in_use
      // finds no more use for it.
      if (act.boxtype >= 4 && act.boxtype <= 6 && act.orig >= 0 && !actid_in_use(m, a, 2)) {
        zq_del_activ(m, a);
      }
    }
  }
  dirty_cdgr();
  if (!feo && a >= 0 && a < m->actslots && m->acts[a].kind == 0) m->acts[a].orig = -1;
  return false;
}

// The selected segments' links; false when the user refused.
bool DeleteLinks(HWND window, _sCww* ww, bool* pending) {
  // Deletes the links of the marked segments, horizontal ones first. A refusal can only come at
  // the first question, before anything has been removed here.
  sPage* p = ww->page;
  bool lanes = false;
  const int mode =
      (g_substate == pm::procdata::kSubRelinkStart || g_substate == pm::procdata::kSubRelinkEnd)
          ? g_substate
          : 0;
  // The flag is shared with DeleteNets and DeleteTexts, so one yes covers links, labels and text
  // blocks together.
  auto askOnce = [&] {
    if (!*pending) return true;
    *pending = false;
    return Ask(LoadMsgStr(pm::uiresources::kStrYouSureYouWantDeleteSelectedObjects), MB_YESNO) ==
           IDYES;
  };
  // del_link can remove several segments and move others, so no index is kept: each round searches
  // both tables afresh from the end.
  for (;;) {
    int h = -1;
    for (int i = p->nhsegs - 1; i >= 0; --i)
      if (p->hsegs[i].live == kMarked) {
        h = i;
        break;
      }
    if (h >= 0) {
      if (!askOnce()) return false;
      // Has to be read before del_link, after which index h may stand for another segment or none.
      if ((p->hsegs[h].labd & kBothBorders) == kBothBorders) lanes = true;
      const int link = p->hsegs[h].lnk;
      const int before = p->nhsegs;
      del_link(ww, link, mode);
      // The count shows whether anything went. If not, the mark is taken off, or the loop would
      // find the same segment for ever.
      if (p->nhsegs == before) p->hsegs[h].live = 1;  // nothing deleted: never again
      continue;
    }
    int v = -1;
    for (int i = p->nvsegs - 1; i >= 0; --i)
      if (p->vsegs[i].live == kMarked) {
        v = i;
        break;
      }
    if (v < 0) break;
    if (!askOnce()) return false;
    const int before = p->nvsegs;
    del_link(ww, p->vsegs[v].lnk, mode);
    if (p->nvsegs == before) p->vsegs[v].live = 1;
  }
  if (lanes) pm::arrows::update_swimlane_locs(&ww->dgrs[ww->dgrid]);
  heal_segs(window);
  return true;
}

bool LinkHasSegment(const sPage* p, int link) {
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].lnk == link) return true;
  for (int i = 0; i < p->nvsegs; ++i)
    if (p->vsegs[i].lnk == link) return true;
  return false;
}

// Frees only the net. Links that still name it must have been freed or moved to another net first,
// as both callers do.
void FreeNet(sPage* p, int n) {
  DeleteId(p->nets[n].qnid);
  p->nets[n].inuse = 0;
  --p->nnets;
}

// Frees the selected nets that kept no drawn segment and asks once before
// the others go; false when the user refused. *freed: a net was freed.
bool DeleteNets(HWND window, _sCww* ww, bool* pending, bool* freed) {
  sPage* p = ww->page;
  const bool feo = ww->dgrs[ww->dgrid].sub != 0;
  for (int n = 0; n < p->netslots; ++n) {
    if (p->nets[n].inuse != kSelected) continue;
    bool drawn = false;
    for (int l = 0; l < p->linkslots && !drawn; ++l)
      if (p->links[l].inuse && p->links[l].net == n && LinkHasSegment(p, l)) drawn = true;
    if (!drawn) {
      // Nothing is visible of this net, so it goes without a question. Its leftover links are
      // freed first, since each would otherwise name a free net.
      for (int l = 0; l < p->linkslots; ++l)
        if (p->links[l].inuse && p->links[l].net == n) {
          for (auto*& id : p->links[l].qnids) DeleteId(id);
          p->links[l].inuse = 0;
          --p->nlinks;
        }
      FreeNet(p, n);
      *freed = true;
      continue;
    }
    if (*pending) {
      *pending = false;
      if (Ask(LoadMsgStr(pm::uiresources::kStrYouSureYouWantDeleteSelectedObjects), MB_YESNO) !=
          IDYES)
        return false;
    }
    // The arrows stay when a label is deleted, so they need another label of the same group to
    // belong to.
    const int r = find_replacement_label(n);
    if (r < 0) {
      // The last label of a group must stay in an ordinary diagram, and the net goes back to
      // normal. In an FEO the net also stays, but loses its arrow (icom -1).
      if (!feo) {
        AfxMessageBox(LoadMsgStr(pm::uiresources::kStrCannotDeleteLastLabel),
                      MB_OK | MB_ICONEXCLAMATION);
        p->nets[n].inuse = 1;
        continue;
      }
      p->nets[n].icom = -1;
      p->nets[n].inuse = 1;
      continue;
    }
    // The label flags leave the segment that carried this label.
    bool cleared = false;
    // The carrier is found through its link's net number, so this must come before the links move
    // to r. Clearing 0x81 turns a labd of 0xE1 into 0x60: the border bits survive.
    for (int i = 0; i < p->nhsegs && !cleared; ++i)
      if ((p->hsegs[i].labd & 0x01) && p->links[p->hsegs[i].lnk].net == n)
        p->hsegs[i].labd &= static_cast<BYTE>(~0x81), cleared = true;
    for (int i = 0; i < p->nvsegs && !cleared; ++i)
      if ((p->vsegs[i].labd & 0x01) && p->links[p->vsegs[i].lnk].net == n)
        p->vsegs[i].labd &= static_cast<BYTE>(~0x81), cleared = true;
    for (int l = 0; l < p->linkslots; ++l)
      if (p->links[l].inuse && p->links[l].net == n) p->links[l].net = r;
    // The replacement becomes head of the group, and the nets that had n as their head follow it.
    // A pnet still naming n would point to a freed slot.
    p->nets[r].pnet = r;
    for (int k = 0; k < p->netslots; ++k)
      if (p->nets[k].inuse && p->nets[k].pnet == n) p->nets[k].pnet = r;
    FreeNet(p, n);
    *freed = true;
    heal_segs(window);
  }
  return true;
}

// Deletes the selected text blocks. It is also all that a node tree diagram needs, where boxes and
// links are not touched.
bool DeleteTexts(HWND window, _sCww* ww, bool* pending) {
  sPage* p = ww->page;
  for (int t = 0; t < p->noteslots; ++t) {
    sTxt& n = p->notes[t];
    if (n.inuse != kSelected) continue;
    if (*pending) {
      *pending = false;
      if (Ask(LoadMsgStr(pm::uiresources::kStrYouSureYouWantDeleteSelectedObjects), MB_YESNO) !=
          IDYES)
        return false;
    }
    // Called while the note still has its text and its slot, so the area it covers can still be
    // worked out.
    invalid_txt(window, t);
    // A note that shows a text of the model does not own that text, so only the pointer is
    // dropped.
    if (!NoteShowsModelText(n.text)) farzfree(n.text);
    n.text = nullptr;
    DeleteId(n.qnid);
    n.inuse = 0;
    --p->notesused;
    dirty_cdgr();
  }
  return true;
}

}  // namespace

void SetDeletionHost(DeletionHost* host) { g_host = host ? host : &g_noWindows; }
DeletionHost& CurrentDeletionHost() { return *g_host; }

// The name for the questions: the kind word and the name, or for a junction its letter text and
// number. An empty name gives the unnamed form, an invalid index an empty string.
std::string KindedActDisplayName(sModel* model, int actid) {
  if (!model || actid < 0 || actid >= model->actslots) return {};
  const sActiv& a = model->acts[actid];
  const std::string kind = LoadMsgStr(KindWord(a.boxtype));
  std::string name;
  if (IsJunction(a.boxtype))
    name = std::string(LoadMsgStr(kStrJ)) + std::to_string(a.num);
  else if (a.name && *a.name)
    name = a.name;
  if (name.empty())
    return LoadMsgStr2(kStrSSpaceS, std::string(LoadMsgStr(kStrUnnamed)).c_str(), kind.c_str());
  return LoadMsgStr2(kStrSColonSpaceS, kind.c_str(), name.c_str());
}

// Prefers the group's head. If the net is the head itself, or the head is out of use, the first
// other net with the same pnet is taken; -1 means it is the last label of its group.
int find_replacement_label(int net) {
  sPage* p = pm::procdata::CurrentPage();
  if (!p || net < 0 || net >= p->netslots) return -1;
  const int head = p->nets[net].pnet;
  if (head >= 0 && head != net && head < p->netslots && p->nets[head].inuse) return head;
  for (int k = 0; k < p->netslots; ++k)
    if (k != net && p->nets[k].inuse && p->nets[k].pnet == head) return k;
  return -1;
}

// Works on g_cww in a fixed order: boxes, links, nets, texts. Boxes come first because they mark
// their links, and links before nets because a net left without a segment can then simply be
// freed. The answer is 1 in each case.
int delete_selected_objects(HWND window, int mode, int quiet) {
  _sCww* ww = g_cww;
  if (!ww || !ww->page || !ww->model || !ww->dgrs) return 1;
  // The old path of a link re-routed during a move goes through here; the
  // move's Undo Move copy stays.
  if (g_substate != pm::procdata::kSubRerouting) free_page_snapshot();
  sModel* m = ww->model;
  sPage* p = ww->page;
  sDiagr* cur = &ww->dgrs[ww->dgrid];
  // Relinks delete the old path as part of their own gesture, and `quiet` comes from a caller that
  // wants no question.
  bool ask = g_substate != pm::procdata::kSubRelinkStart &&
             g_substate != pm::procdata::kSubRelinkEnd && quiet == 0;
  // The rerouting state is used up here: it suppresses the questions for this one deletion and
  // goes back to idle.
  if (g_substate == pm::procdata::kSubRerouting) {
    ask = false;
    g_substate = pm::procdata::kSubIdle;
  }
  bool pending = ask;
  if (cur->kind == kDiagNodeTree) {
    DeleteTexts(window, ww, &pending);
    reset_unused_activities(m);
    return 1;
  }
  Marks marks;
  marks.Take(p);
  int nsel = 0, first = -1;
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse == kSelected) {
      g_seltyp = -1;
      MarkBoxLinks(window, p, b);
      if (first < 0) first = b;
      ++nsel;
    }
  bool cut = false;
  // -8 leaves out both the offer to keep the activity and the question about the boxes.
  const bool silent = g_cutpaste == -8;
  // The offer is made for a single box of an ordinary diagram, and only while g_cutpaste is -1 or
  // -3. In other states, such as -2 after an earlier cut, it isn't made.
  if (!silent && nsel == 1 && (g_cutpaste == -1 || g_cutpaste == -3) && cur->sub == 0) {
    const int a = p->dabs[first].actid;
    if (a >= 0 && a < m->actslots && m->acts[a].kind == 0) {
      if (!OfferCut(ww, first, mode, nsel, ask, &cut)) {
        marks.Restore(p);
        return 1;
      }
    }
  }
  // True when OfferCut has just kept this activity by name: the user has already answered, so the
  // question below is skipped. Testing nsel first also protects the access with `first`, which is
  // -1 when no box is selected.
  const bool cutName = nsel == 1 && g_cutpaste >= 0 && g_cutpaste == p->dabs[first].actid;
  if (nsel > 0 && !silent && !cut && !cutName) {
    const char* model = m->name ? m->name : "";
    // Boxes need two answers: the general question, then one that names the object or the count
    // and says whether decompositions go too.
    bool yes = Ask(LoadMsgStr(pm::uiresources::kStrYouSureYouWantDeleteSelectedObjects),
                   MB_YESNO) == IDYES;
    if (yes) {
      const char* text;
      if (nsel == 1) {
        const int a = p->dabs[first].actid;
        const bool own = a >= 0 && a < m->actslots && m->acts[a].kind == 0;
        const std::string kn = KindedActDisplayName(m, a);
        text = LoadMsgStr2(cur->sub == 0 && own ? pm::uiresources::kStrSelectedAnyDecompositionsIf
                                                : pm::uiresources::kStrSelectedDeletedFromModel,
                           kn.c_str(), model);
      } else {
        text = LoadMsgStrds(cur->sub == 0 ? pm::uiresources::kStrSelectedObjectsTheirActivity
                                          : pm::uiresources::kStrSelectedObjectsDeletedFrom,
                            nsel, model);
      }
      yes = Ask(text, MB_YESNO) == IDYES;
    }
    if (!yes) {
      marks.Restore(p);
      return 1;
    }
  }
  if (nsel > 0) {
    // The boxes have been settled by now, so their links, labels and any selected texts go without
    // another question.
    pending = false;
    // DeleteBox shifts the table, so the next selected box is searched from the start each time.
    // The loop ends because each box either leaves the selection or ends the routine.
    for (;;) {
      int b = -1;
      for (int i = 0; i < p->dabslots; ++i)
        if (p->dabs[i].inuse == kSelected) {
          b = i;
          break;
        }
      if (b < 0) break;
      if (DeleteBox(window, ww, b, mode, nsel, cut)) {
        marks.Restore(p);
        return 1;
      }
    }
    g_host->rebuildMethodTree();
    const int large = m->dianumconv;
    ::update_cutpaste_state(ww);
    // If update_cutpaste_state changed dianumconv, the numbers on all activity boxes may look
    // different, so each one is redrawn.
    if (large != m->dianumconv) {
      for (int b = 0; b < p->ndabs; ++b) pm::arrows::invalid_dab(m, window, b);
    }
  }
  if (!DeleteLinks(window, ww, &pending)) {
    marks.Restore(p);
    return 1;
  }
  bool freed = false;
  if (!DeleteNets(window, ww, &pending, &freed)) return 1;
  if (!DeleteTexts(window, ww, &pending)) return 1;
  if (freed) dirty_dgr_graphic(m, ww->dgrid);
  reset_unused_activities(m);
  return 1;
}

// The deletion as a command: it runs the routine above and then brings the segment order, the
// border codes and the edit state up to date.
void delete_command(HWND window, int mode) {
  _sCww* ww = g_cww;
  if (!ww || !ww->page) return;
  // Mode 1 replaces the activity of a box, so it does nothing unless a box is selected.
  if (mode == 1) {
    int n = 0;
    for (int b = 0; b < ww->page->dabslots; ++b)
      if (ww->page->dabs[b].inuse == kSelected) ++n;
    if (n == 0) return;
  }
  delete_selected_objects(window, mode, 0);
  sDiagr* d = &ww->dgrs[ww->dgrid];
  if (d->kind != kDiagNodeTree) {
    sort_hsegs(d);
    sort_vsegs(d);
  }
  // Border codes are set again only if a border arrow changed and the model uses them, and not for
  // context or FEO diagrams. The flag is cleared either way, so it can't affect a later edit.
  if (g_chgborder && ww->model->icomflg == 1 && d->kind == kDiagDecomposition && d->sub == 0)
    set_border_icom_codes(window);
  g_chgborder = 0;
  g_substate = pm::procdata::kSubIdle;
}

void mark_subtree_pages(sDiagr* diagrams, int diagram, int count) {
  if (!diagrams) return;
  for (int i = 0; i < count; ++i) {
    if (i == diagram || !DiagSlotInUse(diagrams[i])) continue;
    // Takes children in use and those already cut (-5). If diagram 3 has child 5 and 5 has child
    // 8, both get -6 while 3 keeps its own kind.
    if ((diagrams[i].kind == kDiagDecomposition && diagrams[i].parent == diagram) ||
        (diagrams[i].kind == -5 && diagrams[i].parent == diagram)) {
      // Set before the recursion: a marked diagram no longer matches the test above, so even a
      // circular parent chain comes to an end.
      diagrams[i].kind = -6;
      mark_subtree_pages(diagrams, i, count);
    }
  }
}

// Acts only when the current workspace shows this diagram's page, because delete_selected_objects
// works on g_cww and not on the diagram passed in.
void cut_box_silently(sModel* m, int dgrid, int box) {
  if (!m || dgrid < 0 || dgrid >= m->dgrslots || !g_cww || g_cww->page != m->dgrs[dgrid].page)
    return;
  sPage* p = g_cww->page;
  if (box < 0 || box >= p->dabslots) return;
  p->dabs[box].inuse = kSelected;
  // With quiet set, OfferCut decides by itself and keeps the decomposition or the activity, which
  // in turn skips the question about the box.
  delete_selected_objects(m->dgrs[dgrid].hwnd, 0, 1);
}

// Moves the marks -5 and -6 on to -7 and -8, so that a later cut, whose marking looks for -5, does
// not pick up these older diagrams.
void park_cut_marks(sDiagr* diagrams, int count) {
  for (int i = 0; diagrams && i < count; ++i) {
    if (!DiagSlotInUse(diagrams[i])) continue;
    if (diagrams[i].kind == -5)
      diagrams[i].kind = -7;
    else if (diagrams[i].kind == -6)
      diagrams[i].kind = -8;
  }
}

}  // namespace pm::diagramwin
