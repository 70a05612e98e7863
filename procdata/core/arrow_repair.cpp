/*
 * Reports damaged arrows as text and rebuilds derived data of the current window's page.
 * rpt_damaged_arrow groups its lines under diagram headings, with g_reported_dgr carrying the last
 * heading from call to call. cleanup_cnts works from live segments to links and from links to
 * nets, so its steps depend on their order. fix_priors chains the activities of a diagram in box
 * order.
 */
#include "procdata/core/arrow_repair.h"

#include <string>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/state_internal.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::procdata {
namespace {

// The diagram whose heading the damaged-arrow report wrote last.
int g_reported_dgr = -1;

// Prefers the position in the model's diagram array; a record outside it takes the index from its
// window, or -1 without one.
int DiagramIndex(const sDiagr* d) {
  const sModel* m = d->model;
  if (m && m->dgrs && d >= m->dgrs && d < m->dgrs + m->dgrslots)
    return static_cast<int>(d - m->dgrs);
  return d->ww ? d->ww->dgrid : -1;
}

// Follows link, net and icom in turn; a bad index or an empty name on the way gives the unnamed
// text.
std::string ArrowName(const sDiagr* d, int link) {
  const sPage* p = d->page;
  const sModel* m = d->model;
  if (p && p->links && link >= 0 && link < p->linkslots) {
    const int net = p->links[link].net;
    if (p->nets && net >= 0 && net < p->netslots) {
      const int icom = p->nets[net].icom;
      if (m->icoms && icom >= 0 && icom < m->icomslots && m->icoms[icom].name &&
          *m->icoms[icom].name)
        return m->icoms[icom].name;
    }
  }
  return LoadMsgStr(kStrUnnamed);
}

}  // namespace

void ResetArrowRepairState() { g_reported_dgr = -1; }

}  // namespace pm::procdata

using namespace pm::procdata;

int rpt_damaged_arrow(sDiagr* d, int link, int delete_flag) {
  if (!d || !d->model) return 0;
  // A nonzero flag is handed straight back and nothing is reported.
  if (delete_flag) return delete_flag;
  // Without an open output a new report starts with its title, and the remembered diagram is
  // forgotten so that the first arrow gets a heading.
  if (!gfp_printbase) {
    pr_init();
    pr_append(LoadMsgStr(kStrDamagedArrowsFoundModel));
    g_reported_dgr = -1;
  }
  const int index = DiagramIndex(d);
  // Only a change of diagram writes a heading: arrows on diagrams 3, 3, 5, 3 give headings for 3,
  // 5 and 3.
  if (index != g_reported_dgr) {
    char* number = mk_dgr_no_str(d->model, index, 1);
    char* name = mk_dgr_name(d);
    const std::string no = number && *number ? number : " ";
    const std::string nm = name ? name : "";
    farzfree(number);
    farzfree(name);
    pr_append(LoadMsgStr2(kStrDamagedArrowSDiagram, no.c_str(), nm.c_str()));
  }
  pr_append(LoadMsgStr1(kStrArrow, ArrowName(d, link).c_str()));
  g_reported_dgr = index;
  return 0;
}

void cleanup_cnts() {
  sPage* p = g_cww ? g_cww->page : nullptr;
  if (!p) return;
  auto mark_link = [p](int l) {
    if (p->links && l >= 0 && l < p->linkslots) p->links[l].inuse = 1;
  };
  for (int i = 0; p->links && i < p->linkslots; ++i) p->links[i].inuse = 0;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
    if (p->hsegs[i].live) mark_link(p->hsegs[i].lnk);
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    sVseg& v = p->vsegs[i];
    if (!v.live) continue;
    if (v.src_actid >= 0 && v.snk_actid == -1 && v.src_conn == 5000 && v.snk_conn == 5000)
      v.labd |= 0x40;
    mark_link(v.lnk);
  }
  // This link stays in use even when no live segment names it.
  if (g_relink >= 0) mark_link(g_relink);
  p->nlinks = 0;
  for (int i = 0; p->links && i < p->linkslots; ++i) p->nlinks += p->links[i].inuse ? 1 : 0;
  // A swim lane is a net without links: it stays in use as it was, or every
  // load would drop the page's lanes.
  for (int i = 0; p->nets && i < p->netslots; ++i)
    if (!(p->nets[i].inuse && IsSwimLaneLabel(*p, p->nets[i]))) p->nets[i].inuse = 0;
  for (int i = 0; p->links && i < p->linkslots; ++i) {
    const int net = p->links[i].net;
    if (p->links[i].inuse && p->nets && net >= 0 && net < p->netslots) p->nets[net].inuse = 1;
  }
  // Counted only after the links have marked their nets again, so kept swim lanes are included.
  p->nnets = 0;
  for (int i = 0; p->nets && i < p->netslots; ++i) p->nnets += p->nets[i].inuse ? 1 : 0;
  // Nets whose parent net is gone take the first of them as their parent.
  for (int i = 0; p->nets && i < p->netslots; ++i) {
    if (!p->nets[i].inuse) continue;
    const int old = p->nets[i].pnet;
    if (old >= 0 && old < p->netslots && p->nets[old].inuse) continue;
    // Net i is among the nets changed and becomes its own parent. If nets 2, 5 and 7 name the
    // unused net 1, all three get parent 2 when i is 2; at 5 and 7 the parent is then in use and
    // nothing changes.
    for (int j = 0; j < p->netslots; ++j)
      if (p->nets[j].inuse && p->nets[j].pnet == old) p->nets[j].pnet = i;
  }
}

void fix_priors() {
  if (!g_cww || !g_cww->dgrs || !g_cww->model) return;
  sModel* m = g_cww->model;
  if (g_cww->dgrid < 0 || g_cww->dgrid >= m->dgrslots) return;
  const sDiagr& d = g_cww->dgrs[g_cww->dgrid];
  sPage* p = d.page;
  if (!p || !p->dabs) return;
  const bool chain = d.sub == 0 && d.meth == kMethIdef0;
  int previous = -1;
  // Runs over all slots because the bmp correction also covers those beyond ndabs; the chain stops
  // at ndabs. Boxes showing activities 4, 9 and 2 give them num -1, 4 and 9.
  for (int i = 0; i < p->dabslots; ++i) {
    sDab& box = p->dabs[i];
    if (chain && i < p->ndabs) {
      if (m->acts && box.actid >= 0 && box.actid < m->actslots) m->acts[box.actid].num = previous;
      previous = box.actid;
    }
    if (box.bmp < 0) box.bmp = 0;
  }
}
