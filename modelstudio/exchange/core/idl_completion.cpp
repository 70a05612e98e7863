// The passes that complete an IDL model after its last statement: the
// hierarchy of diagrams (which activity each one details), the arrows of
// each diagram (box order, parent and sibling activities, unlabelled pieces
// joined to their labelled nets), the tunnel marks of border arrows, and the
// healing of the context diagram's segments.
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/arrows/core/box_order.h"
#include "modelstudio/arrows/core/side_spreading.h"
#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/exchange/core/idl_parse_state.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/netwalk.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::exchange {

namespace {

constexpr UINT kInform = MB_OK | MB_ICONQUESTION;
constexpr BYTE kSrcMarks = 0x02 | 0x04;
constexpr BYTE kSnkMarks = 0x08 | 0x10;
constexpr BYTE kSrcTunnelMark = 0x04;
constexpr BYTE kSnkTunnelMark = 0x10;

bool Has(const char* s) { return s && *s; }

// The box slot a diagram number names: its last component n read as a
// number, slot n - 1 (0 for n = 0).
int SlotOfNumber(const char* number) {
  const std::string s = number ? number : "";
  const std::size_t dot = s.rfind('.');
  const long n = std::strtol(s.c_str() + (dot == std::string::npos ? 0 : dot + 1), nullptr, 10);
  return n > 0 && n <= 0x7FFFFFFF ? static_cast<int>(n - 1) : 0;
}

int BoxActivity(const sDiagr& d, int slot) {
  const sPage* p = d.page;
  if (!p || !p->dabs || slot < 0 || slot >= p->dabslots) return -1;
  return p->dabs[slot].actid;
}

// An activity name as the messages show it: without carriage returns.
std::string Shown(const sModel* m, int act) {
  if (act < 0 || act >= m->actslots || !Has(m->acts[act].name)) return "";
  return IdlTake(CopyStringStripCRs(m->acts[act].name));
}

// Whether `parent` reaches `act` along the parent activities (the new link
// would close a circle, which the model file refuses).
bool ReachesUp(const sModel* m, int parent, int act) {
  for (int steps = 0; parent >= 0 && parent < m->actslots && steps <= m->actslots; ++steps) {
    if (parent == act) return true;
    parent = m->acts[parent].orig;
  }
  return false;
}

// The workspace of a diagram made by the parser current while `step` runs.
template <typename Step>
void OnDiagram(sDiagr& d, Step step) {
  if (!d.ww || !d.page) return;
  ActivateCww(d.ww);
  step();
  ClearCww();
}

}  // namespace

bool IdlParser::Complete() {
  if (!Hierarchy()) {
    SetIdlError(kIdlErrDiagramNumber);
    return false;
  }
  ResolveArrows();
  BorderArrows();
  HealContextDiagrams();
  return true;
}

// Pass 1: parent diagrams and detailed activities; a title names the
// activity, or is reported and dropped. False when the user ends the parse.
bool IdlParser::Hierarchy() {
  Status(LoadMsgStr(kStrEstablishingHierarchyDiagrams));
  // Number text -> the first two diagrams in use with it, in model order.
  std::unordered_map<std::string, std::vector<int>> numbers;
  for (int i = 0; m_->dgrs && i < m_->dgrslots; ++i) {
    const sDiagr& d = m_->dgrs[i];
    if (!DiagSlotInUse(d) || !d.dgrno) continue;
    std::vector<int>& list = numbers[d.dgrno];
    if (list.size() < 2) list.push_back(i);
  }
  auto parentOf = [&](int i) {
    const std::string number = m_->dgrs[i].dgrno;
    const std::size_t dot = number.rfind('.');
    if (dot == std::string::npos) return -1;
    const auto it = numbers.find(number.substr(0, dot));
    if (it == numbers.end()) return -1;
    for (int p : it->second)
      if (p != i) return p;
    return -1;
  };
  for (int i = 0; m_->dgrs && i < m_->dgrslots; ++i) {
    sDiagr& d = m_->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    TurnCursor();
    if (d.kind == kDiagDecomposition && d.sub == 0 && d.dgrno) {
      const int parent = parentOf(i);
      if (parent >= 0) {
        d.parent = parent;
        const int act = BoxActivity(m_->dgrs[parent], SlotOfNumber(d.dgrno));
        if (act >= 0) d.actid = act;
      }
    }
    if (d.sub == 0 && Has(d.title)) {
      LONG at = 0;
      int act = static_cast<int>(acts_->FindID(d.title, 0, at));
      if (act >= 0 && m_->acts[act].kind != 0) act = -1;
      bool keep = false;
      if (act >= 0) {
        d.actid = act;
      } else if (d.kind == kDiagContext) {
        // Without a box 0 nothing takes the title's place: it stays.
        act = BoxActivity(d, 0);
        keep = act < 0;
        if (!keep) {
          d.actid = act;
          idl_message_box(LoadMsgStr2(kStrDiagram0Renamed, d.title, Shown(m_, act).c_str()),
                          kInform);
        }
      } else if (IdlDialect() != 3) {
        const std::string q = LoadMsgStrds(kStrMISSINGYouMayUsing, i, d.title);
        if (idl_message_box(q.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
        keep = true;
      } else {
        act = d.parent >= 0 && d.parent < m_->dgrslots && d.parent != i
                  ? BoxActivity(m_->dgrs[d.parent], SlotOfNumber(d.dgrno))
                  : -1;
        if (act >= 0) d.actid = act;
        const std::string number = d.dgrno ? d.dgrno : "";
        const std::string shown = number.size() == 3  ? number.substr(2)
                                  : number.size() > 4 ? number.substr(4)
                                                      : "";
        const std::string text =
            LoadMsgStr3(kStrDiagramRenamed, shown.c_str(), d.title, Shown(m_, act).c_str());
        idl_message_box(text.c_str(), kInform);
      }
      if (!keep) d.title = static_cast<char*>(farzfree(d.title));
    }
    // The diagram's AUTHOR and STATUS belong to the activity it details,
    // unless the activity has its own.
    if (d.actid >= 0 && d.actid < m_->actslots && i < static_cast<int>(extras_.size())) {
      const IdlDiagramExtras& x = extras_[static_cast<std::size_t>(i)];
      sActiv& a = m_->acts[d.actid];
      if (x.has_author && !Has(a.author)) IdlSetText(a.author, IdlCopy(x.author));
      if (x.has_status && !Has(a.status)) SetStatus(a.status, x.status);
    }
  }
  // An FEO diagram stands beside the graphic diagram of its number (A0F
  // beside A0, A-0F beside A-0): it details that diagram's activity below
  // the same parent. Left without one, the renumbering would give it a new
  // activity and the model's repair would drop the diagram.
  for (int i = 0; m_->dgrs && i < m_->dgrslots; ++i) {
    sDiagr& d = m_->dgrs[i];
    if (!DiagSlotInUse(d) || d.sub == 0 || !d.dgrno) continue;
    const std::string word = d.dgrno;
    const std::size_t f = word.find_first_of("Ff", 1);
    const std::string base = word.substr(0, f);
    std::string number;
    if (base.rfind("A-0", 0) == 0) {
      number = "0";
    } else if (base.size() >= 2 && base[1] >= '0' && base[1] <= '9') {
      int feo = 0, kind = 0;
      NumberText(base, &feo, &number, &kind);
    }
    const auto it = number.empty() ? numbers.end() : numbers.find(number);
    if (it == numbers.end()) continue;
    for (int g : it->second) {
      const sDiagr& graphic = m_->dgrs[g];
      if (g == i || graphic.sub != 0) continue;
      d.actid = graphic.actid;
      d.parent = graphic.kind == kDiagContext ? g : graphic.parent;
      break;
    }
  }
  return true;
}

// Pass 2: per diagram the box order and spreading, the parent and previous
// sibling of each box's activity, the unlabelled nets joined, and the nets
// in use counted again.
void IdlParser::ResolveArrows() {
  Status(LoadMsgStr(kStrResolvingArrows));
  const bool spread = GetDefaultSectProfileInt("idlsort", 0) != 0;
  for (int i = 0; m_->dgrs && i < m_->dgrslots; ++i) {
    sDiagr& d = m_->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    TurnCursor();
    OnDiagram(d, [&] {
      renum_model_dgrs(d.ww);
      sort_hsegs(&d);
      sort_vsegs(&d);
      int previous = -1;
      for (int b = 0; d.page->dabs && b < d.page->dabslots && b < d.page->ndabs; ++b) {
        if (!d.page->dabs[b].inuse) continue;
        if (spread) {
          g_editidx = b;
          g_edittype = 0;
          for (int side = 3; side <= 6; ++side) spread_dab_side(nullptr, b, side, 0);
        }
        const int act = d.page->dabs[b].actid;
        if (d.sub != 0 || act < 0 || act >= m_->actslots) continue;
        // A box never becomes its own ancestor (the context diagram details
        // its own box 0).
        if (!ReachesUp(m_, d.actid, act)) m_->acts[act].orig = d.actid;
        m_->acts[act].num = previous;
        previous = act;
      }
      JoinUnlabelledNets(d);
    });
  }
}

void IdlParser::JoinUnlabelledNets(sDiagr& d) {
  sPage* p = d.page;
  _sCww* ww = d.ww;
  auto netOk = [&](int n) { return n >= 0 && n < p->netslots; };
  auto unlabelled = [&](int n) {
    const int icom = p->nets[n].icom;
    return icom < 0 || icom >= m_->icomslots || !Has(m_->icoms[icom].name);
  };
  // The links of each net, so that a join moves only the links it changes.
  std::vector<std::vector<int>> linksOf(
      static_cast<std::size_t>(p->netslots > 0 ? p->netslots : 0));
  for (int l = 0; p->links && l < p->linkslots; ++l)
    if (p->links[l].inuse && netOk(p->links[l].net))
      linksOf[static_cast<std::size_t>(p->links[l].net)].push_back(l);
  for (bool changed = true; changed;) {
    changed = false;
    for (int l = 0; p->links && l < p->linkslots; ++l) {
      const int net = p->links[l].net;
      if (!p->links[l].inuse || !netOk(net) || !unlabelled(net)) continue;
      const int group = p->nets[net].pnet;
      int kind = 0, seg = -1, code = 0;
      w_getsourceseg(ww, l, &kind, &seg, &code);
      int found = -1;
      if (kind == kSegH || kind == kSegV) {
        reset_cycleflags(p);
        found = backnet(group, net, kind, seg);
        reset_cycleflags(p);
      }
      if (found < 0 || found == net) {
        kind = 0, seg = -1;
        w_getsinkseg(ww, l, &kind, &seg, &code);
        found = -1;
        if (kind == kSegH || kind == kSegV) {
          reset_cycleflags(p);
          found = fwdnet(group, net, kind, seg);
          reset_cycleflags(p);
        }
      }
      if (!netOk(found) || found == net) continue;
      std::vector<int>& from = linksOf[static_cast<std::size_t>(net)];
      std::vector<int>& to = linksOf[static_cast<std::size_t>(found)];
      for (int k : from) p->links[k].net = found;
      to.insert(to.end(), from.begin(), from.end());
      from.clear();
      changed = true;
    }
  }
  // The nets in use are those a link in use refers to.
  for (int n = 0; p->nets && n < p->netslots; ++n) p->nets[n].inuse = 0;
  for (int l = 0; p->links && l < p->linkslots; ++l)
    if (p->links[l].inuse && netOk(p->links[l].net)) p->nets[p->links[l].net].inuse = 1;
  p->nnets = 0;
  for (int n = 0; p->nets && n < p->netslots; ++n) {
    if (!p->nets[n].inuse) continue;
    ++p->nnets;
    if (!text_squiggles_.count({static_cast<int>(&d - m_->dgrs), n})) idl_snap_label_anchor(n);
  }
}

// Pass 3: the pending texts that found no diagram go; the border arrows of
// decompositions take their ICOM codes; ends whose counterpart is missing on
// the other diagram get their tunnel marks.
void IdlParser::BorderArrows() {
  Status(LoadMsgStr(kStrResolvingBorderArrows));
  pending_.clear();
  for (int i = 0; m_->dgrs && i < m_->dgrslots; ++i) {
    sDiagr& d = m_->dgrs[i];
    if (!DiagSlotInUse(d) || d.sub != 0) continue;
    if (d.kind != kDiagContext && d.kind != kDiagDecomposition) continue;
    TurnCursor();
    OnDiagram(d, [&] {
      sPage* p = d.page;
      const bool decomposition = d.kind == kDiagDecomposition;
      if (decomposition) SetBorderIcomCodes(d.ww);
      auto arrowOf = [&](int link) {
        if (link < 0 || link >= p->linkslots || !p->links) return -1;
        const int net = p->links[link].net;
        return net >= 0 && net < p->netslots ? p->nets[net].icom : -1;
      };
      for (int s = 0; p->hsegs && s < p->nhsegs; ++s) {
        sHseg& h = p->hsegs[s];
        const int icom = arrowOf(h.lnk);
        if (!(h.labd & kSrcMarks)) {
          if (decomposition && (h.labd & kLabdSrcBorder)) {
            if (h.auxb[1] == 0) h.labd |= kSrcTunnelMark;
          } else if (h.src_actid >= 0 && icom >= 0 && !chk_child_icom(icom, h.src_actid, 5)) {
            h.labd |= kSrcTunnelMark;
          }
        }
        if (!(h.labd & kSnkMarks)) {
          if (decomposition && (h.labd & kLabdSnkBorder)) {
            if (h.auxb[1] == 0) h.labd |= kSnkTunnelMark;
          } else if (h.snk_actid >= 0 && icom >= 0 && !chk_child_icom(icom, h.snk_actid, 3)) {
            h.labd |= kSnkTunnelMark;
          }
        }
      }
      for (int s = 0; p->vsegs && s < p->nvsegs; ++s) {
        sVseg& v = p->vsegs[s];
        if (decomposition && (v.labd & kLabdSrcBorder) && !(v.labd & kSrcMarks) && v.auxb[1] == 0)
          v.labd |= kSrcTunnelMark;
        const int icom = arrowOf(v.lnk);
        if ((v.labd & kSnkMarks) || v.snk_actid < 0 || icom < 0) continue;
        int side = 4;
        for (int b = 0; p->dabs && b < p->dabslots; ++b) {
          if (!p->dabs[b].inuse || p->dabs[b].actid != v.snk_actid) continue;
          side = p->dabs[b].rect[1] == v.y2 ? 4 : 6;
          break;
        }
        if (!chk_child_icom(icom, v.snk_actid, side)) v.labd |= kSnkTunnelMark;
      }
    });
  }
}

// Pass 4: collinear pieces of the context diagrams' links are joined.
void IdlParser::HealContextDiagrams() {
  for (int i = 0; m_->dgrs && i < m_->dgrslots; ++i) {
    sDiagr& d = m_->dgrs[i];
    if (DiagSlotInUse(d) && d.kind == kDiagContext) OnDiagram(d, [] { heal_segs(nullptr); });
  }
}

}  // namespace pm::exchange
