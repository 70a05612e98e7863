// Copies of diagrams: the merge's copy into the target model and the copy
// of a page inside its model.
#include "modelstudio/modelfiles/core/diagram_copy.h"

#include <cstring>
#include <set>
#include <string>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/page_ruler.h"

namespace pm::modelfiles {
namespace {

// The two diagram kinds copy_merged_diagrams takes from a source model; a diagram of another kind
// is passed over and its entry in the diagram map stays -1.
constexpr int kCutTop = -5;
constexpr int kCutBelow = -6;
// Bits that clear_merge_marks strips again. Each shares its byte with other data of the row, so it
// has to be masked out and the byte must not be set to zero.
constexpr BYTE kAssocMergeMark = 0x02;
constexpr BYTE kRowMergeMark = 0x80;
constexpr BYTE kArrowMergeMark = 0x20;

// A number outside the map answers -1, so an empty map translates everything to "none" and callers
// need no size check of their own.
long At(const IndexMap& map, long i) {
  return i >= 0 && i < static_cast<long>(map.size()) ? map[static_cast<std::size_t>(i)] : -1;
}
// With a map of {4, -1, 7}, 2 becomes 7, while 1 (not merged) and 3 (past the end) both become -1.
// A -1 that already meant "none" stays -1.
int Translate(const IndexMap& map, int i) { return i == -1 ? -1 : static_cast<int>(At(map, i)); }

// Copies the slots byte for byte, so pointers inside the rows still lead to the source's objects
// until the caller replaces them. Null stands both for an absent table and for a failed
// allocation; callers zero their slot counts on it so that later loops do not run over a missing
// table.
template <typename T>
T* CopyTable(const T* table, int slots) {
  if (!table || slots <= 0) return nullptr;
  auto* out = static_cast<T*>(farzcalloc(static_cast<DWORD>(slots), sizeof(T)));
  if (out) std::memcpy(static_cast<void*>(out), table, sizeof(T) * static_cast<std::size_t>(slots));
  return out;
}

// How a copy treats the repository ids of its objects: the merge gives a
// new object a copy of the source id unless the target carries it; the
// copy inside a model gives none.
struct IdRule {
  // Null selects the rule of the copy inside a model, under which New answers null for every
  // object.
  const ZQIDHashMap* ids = nullptr;
  PtUCObjectId* New(const PtUCObjectId* source) const {
    return ids ? new_repository_id(*ids, source) : nullptr;
  }
};

// The ids and the list of several values are cleared because the struct copy took over the
// source's pointers; freeing them with the copy would pull them from under the source page.
sIudf* CopyLaneRecord(const sIudf* in) {
  auto* out = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
  if (!out) return nullptr;
  *out = *in;
  out->qnid = out->qnid2 = nullptr;
  out->val.sel.many = nullptr;
  return out;
}

// Boxes and rows get tables of their own. With `associations` null the association numbers stay as
// they are, which fits a copy within the same model; the merge passes its map and gets the
// target's numbers. A table that could not be copied leaves counts of zero.
sNtree* CopyTree(const sNtree* in, const IdRule& rule, const IndexMap* associations) {
  if (!in) return nullptr;
  auto* out = static_cast<sNtree*>(farzcalloc(1, sizeof(sNtree)));
  if (!out) return nullptr;
  *out = *in;
  out->boxes = CopyTable(in->boxes, in->boxslots);
  out->rows = CopyTable(in->rows, in->rowslots);
  if (!out->boxes) out->boxslots = out->nboxes = 0;
  if (!out->rows) out->rowslots = out->nrows = 0;
  for (int b = 0; out->boxes && b < out->boxslots; ++b) {
    sNbox& box = out->boxes[b];
    box.qnid = rule.New(in->boxes[b].qnid);
    if (associations) box.rrgref = Translate(*associations, box.rrgref);
  }
  for (int r = 0; out->rows && r < out->rowslots; ++r)
    out->rows[r].qnid = rule.New(in->rows[r].qnid);
  return out;
}

// The page's tables copied, each object with its id by the rule; nothing
// of the copy is shared with the source page.
sPage* CopyPage(const sPage* in, const IdRule& rule) {
  auto* p = static_cast<sPage*>(farzcalloc(1, sizeof(sPage)));
  if (!p) return nullptr;
  *p = *in;
  p->qnid = rule.New(in->qnid);
  for (int i = 0; i < 4; ++i) p->qnids[i] = rule.New(in->qnids[i]);
  // The struct copy left the source's tree and ruler here. They are cleared at once, since
  // DiscardEntry would otherwise free the source's; the callers attach copies afterwards, because
  // only they know the model and the maps.
  p->ntree = nullptr;
  p->ruler = nullptr;
  p->scenario = pm::procdata::DupText(in->scenario);
  p->dabs = CopyTable(in->dabs, in->dabslots);
  if (!p->dabs) p->dabslots = p->ndabs = 0;
  // A free slot gets a null id, so no pointer to an object of the source page survives in the
  // copied table.
  for (int b = 0; p->dabs && b < p->dabslots; ++b)
    p->dabs[b].qnid = p->dabs[b].inuse ? rule.New(in->dabs[b].qnid) : nullptr;
  p->notes = CopyTable(in->notes, in->noteslots);
  if (!p->notes) p->noteslots = p->notesused = 0;
  for (int t = 0; p->notes && t < p->noteslots; ++t) {
    sTxt& note = p->notes[t];
    const bool used = SlotInUse(in->notes[t]);
    note.qnid = used ? rule.New(in->notes[t].qnid) : nullptr;
    // A text that belongs to the model stays shared and keeps its pointer. Any other text is
    // duplicated, and DiscardEntry makes the same test before it frees one.
    if (!NoteShowsModelText(note.text))
      note.text = used ? pm::procdata::DupText(note.text) : nullptr;
  }
  p->nets = CopyTable(in->nets, in->netslots);
  if (!p->nets) p->netslots = p->nnets = 0;
  for (int n = 0; p->nets && n < p->netslots; ++n) {
    sNet& net = p->nets[n];
    net.qnid = net.inuse ? rule.New(in->nets[n].qnid) : nullptr;
    net.lane_udi = net.inuse && net.lane_udi ? CopyLaneRecord(net.lane_udi) : nullptr;
  }
  p->hsegs = CopyTable(in->hsegs, in->hsegslots);
  if (!p->hsegs) p->hsegslots = p->nhsegs = 0;
  p->vsegs = CopyTable(in->vsegs, in->vsegslots);
  if (!p->vsegs) p->vsegslots = p->nvsegs = 0;
  p->links = CopyTable(in->links, in->linkslots);
  if (!p->links) p->linkslots = p->nlinks = 0;
  for (int l = 0; p->links && l < p->linkslots; ++l)
    for (int k = 0; k < 3; ++k)
      p->links[l].qnids[k] = p->links[l].inuse ? rule.New(in->links[l].qnids[k]) : nullptr;
  p->hrow = CopyTable(in->hrow, in->ycells);
  p->vcol = CopyTable(in->vcol, in->xcells);
  return p;
}

// A new ruler like the source's on the copied page, in the target's fonts
// and UDPs (maps null: the same numbering).
void CopyRuler(sModel* model, sPage* page, CPageRuler* in, const MergeMaps* maps) {
  if (!in) return;
  // The UDP number is needed by the constructor, so it is translated before the ruler is made. The
  // fonts follow the same pattern further down, and a font or UDP the merge did not carry over
  // ends as -1.
  LONG udp = in->GetUdpId();
  if (maps) udp = Translate(maps->udps, static_cast<int>(udp));
  auto* r = new CPageRuler(model, page, udp);
  std::string label;
  in->GetLabelStr(label);
  r->SetLabelStr(label);
  uUdf v;
  in->GetLeftValue(v);
  r->SetLeftValue(v);
  in->GetRightValue(v);
  r->SetRightValu(v);
  in->GetMajorInc(v);
  r->SetMajorInc(v);
  in->GetMinorInc(v);
  r->SetMinorInc(v);
  LONG unit = in->GetUnitFont(), labelFont = in->GetLabelFont();
  if (maps) {
    unit = Translate(maps->fonts, static_cast<int>(unit));
    labelFont = Translate(maps->fonts, static_cast<int>(labelFont));
  }
  r->SetUnitFont(unit);
  r->SetLabelFont(labelFont);
  r->SetStyle(in->GetStyle());
  r->SetDisplayFlags(in->GetDisplayFlags());
  r->SetColors(in->GetBKColor(), static_cast<BYTE>(in->GetHashColor()), in->GetMinorUnitColor(),
               static_cast<BYTE>(in->GetUnitColor()), static_cast<BYTE>(in->GetLabelTextColor()));
  r->SetBBoxes();
  page->ruler = r;
}

// The diagram entry's own texts copied; the status resolved again.
void CopyEntryTexts(sDiagr& d, const sDiagr& in) {
  // `d` starts as a struct copy of `in`, so until these lines have run its text pointers are the
  // source's own. Both callers run this before anything can discard the entry.
  d.cnumber = pm::procdata::DupText(in.cnumber);
  d.pageno = pm::procdata::DupText(in.pageno);
  d.usedat = pm::procdata::DupText(in.usedat);
  d.title = pm::procdata::DupText(in.title);
  d.dgrno = pm::procdata::DupText(in.dgrno);
  d.text = pm::procdata::DupText(in.text);
  d.status = CopyStr(in.status);
  resolve_status(d.status);
}

// The model's diagram table grown by four slots when it is full; every
// workspace of the model follows the new table.
bool MakeRoom(sModel* m) {
  // Callers rely on a free slot after true. On a failed allocation the model's table pointer and
  // slot count are left untouched.
  if (m->dgrs && m->ndgrs < m->dgrslots) return true;
  auto* grown =
      static_cast<sDiagr*>(farzrecalloc(m->dgrs, static_cast<DWORD>(m->dgrslots),
                                        static_cast<DWORD>(m->dgrslots + 4), sizeof(sDiagr)));
  if (!grown) return false;
  m->dgrs = grown;
  m->dgrslots += 4;
  // Growing may move the table, and each workspace holds a direct pointer to it. The two global
  // workspaces are set separately since they need not be among those of the table's entries.
  for (int d = 0; d < m->dgrslots; ++d)
    if (DiagSlotInUse(grown[d]) && grown[d].ww) grown[d].ww->dgrs = grown;
  for (_sCww* ww : {gp_cww, g_cww})
    if (ww && ww->model == m) ww->dgrs = grown;
  return true;
}

// The entry stored in the first free slot with a workspace like `like`.
int Store(sModel* m, sDiagr& entry, const _sCww* like) {
  // Room is made first, because both the slot number and the table pointer put into the workspace
  // must belong to the table after any growth. On -1 the entry still belongs to the caller, who
  // has to discard it; on success the slot owns everything the entry points to.
  if (!MakeRoom(m)) return -1;
  const int slot = FirstFreeSlot(m->dgrs, m->dgrslots);
  if (slot < 0) return -1;
  auto* ww = static_cast<_sCww*>(farzcalloc(1, sizeof(_sCww)));
  if (!ww) return -1;
  // The copied workspace supplies the view settings only; page, model, table and diagram number
  // are replaced right after, or the new diagram's workspace would lead back to the source.
  if (like) *ww = *like;
  ww->page = entry.page;
  ww->model = m;
  ww->dgrs = m->dgrs;
  ww->dgrid = slot;
  entry.ww = ww;
  m->dgrs[slot] = entry;
  ++m->ndgrs;
  return slot;
}

// Releases an entry that never reached a diagram table. It counts on CopyPage having replaced the
// source's pointers, and takes the ids first, while the tables that lead to them still exist. The
// entry is empty afterwards.
void DiscardEntry(sDiagr& d) {
  if (d.page) {
    del_dgr_qnids(d.page);
    if (d.page->ntree) {
      farzfree(d.page->ntree->boxes);
      farzfree(d.page->ntree->rows);
      farzfree(d.page->ntree);
    }
    for (int t = 0; d.page->notes && t < d.page->noteslots; ++t)
      if (!NoteShowsModelText(d.page->notes[t].text)) farzfree(d.page->notes[t].text);
    farzfree(d.page->notes);
    for (int n = 0; d.page->nets && n < d.page->netslots; ++n)
      if (sIudf* lane = d.page->nets[n].lane_udi) {
        delete lane->qnid;
        delete lane->qnid2;
        farzfree(lane);
      }
    farzfree(d.page->nets);
    for (void* t : {static_cast<void*>(d.page->links), static_cast<void*>(d.page->hsegs),
                    static_cast<void*>(d.page->vsegs), static_cast<void*>(d.page->dabs),
                    static_cast<void*>(d.page->hrow), static_cast<void*>(d.page->vcol),
                    static_cast<void*>(d.page->scenario)})
      farzfree(t);
    delete d.page->ruler;
    farzfree(d.page);
  }
  for (char* t : {d.cnumber, d.pageno, d.usedat, d.title, d.dgrno, d.text}) farzfree(t);
  free_status(d.status);
  d = {};
}

// The lane reference of a lane net in the target's numbering: a role
// through the role map, a lane UDP's selection by value; -1 and no record
// when neither finds one.
void TranslateLane(sModel* t, sModel* s, const sPage& in, sNet& net, const MergeMaps& maps) {
  // The page's lane mode says what a lane net refers to: with 2 `icom` is a role number, with 1
  // the lane is a value of a UDP kept in the lane record.
  if (in.lanes_by_udf == 2) {
    net.icom = Translate(maps.roles, net.icom);
    return;
  }
  if (in.lanes_by_udf != 1 || !net.lane_udi) return;
  const int su = net.lane_udi->udf;
  const int tu = Translate(maps.udps, su);
  const sUdfList* sl = su >= 0 && su < s->udfslots ? s->udfs[su].list : nullptr;
  const sUdfList* tl = tu >= 0 && tu < t->udfslots ? t->udfs[tu].list : nullptr;
  // The selection is mapped into a working copy, so the net's record stays whole until it is clear
  // that the lane survives.
  sIudf out = *net.lane_udi;
  if (tu >= 0 && sl && tl) map_udp_selection(tl, sl, &out, net.lane_udi, s->udfs[su].type);
  // A lane stands for exactly one value. If the UDP was not merged, or the mapping leaves no value
  // or several, the record is released and the net refers to no lane.
  if (tu < 0 || out.val.sel.count != 1) {
    if (out.val.sel.many) farzfree(out.val.sel.many);
    delete net.lane_udi->qnid;
    delete net.lane_udi->qnid2;
    net.lane_udi = static_cast<sIudf*>(farzfree(net.lane_udi));
    net.icom = -1;
    return;
  }
  net.lane_udi->val.sel.many = nullptr;
  net.lane_udi->val.sel.one = out.val.sel.one;
  net.lane_udi->val.sel.count = 1;
  net.lane_udi->udf = tu;
}

}  // namespace

// ---- Box numbers ------------------------------------------------------

BoxNumberIndex::BoxNumberIndex(const sModel* m) {
  // A null model gives an empty index, which merge_copy_diagram uses to avoid a scan when the
  // caller already supplies one.
  for (int d = 0; m && m->dgrs && d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d])) AddPage(m->dgrs[d]);
}

void BoxNumberIndex::AddPage(const sDiagr& dg) {
  if (!dg.page || (dg.meth != kMethIdef3 && dg.meth != kMethSwimLane)) return;
  const sPage* p = dg.page;
  for (int b = 0; p->dabs && b < p->dabslots; ++b) {
    if (!p->dabs[b].inuse) continue;
    // Counts are kept per number and activity: two boxes numbered 3 that both show activity 5 give
    // shown_[3] = {5: 2}. Only IDEF3 pages also enter idef3_, the one table AdjustNext looks at.
    ++shown_[p->dabs[b].boxnum][p->dabs[b].actid];
    if (dg.meth == kMethIdef3) ++idef3_[p->dabs[b].boxnum];
  }
}

// Boxes of the same activity may share a number. With shown_[3] = {5: 2}, number 3 is free for
// activity 5 but in use for activity 8.
bool BoxNumberIndex::InUse(int number, int activity) const {
  const auto it = shown_.find(number);
  if (it == shown_.end()) return false;
  for (const auto& [act, count] : it->second)
    if (act != activity && count > 0) return true;
  return false;
}

// The map is ordered, so the walk ends at the first gap: with a next number of 4 and boxes
// numbered 4, 5 and 7 it goes to 5, then 6, and stops at 6.
void BoxNumberIndex::AdjustNext(sModel* m) const {
  int next = m->nextuow;
  for (auto it = idef3_.lower_bound(next); it != idef3_.end() && it->first == next; ++it) ++next;
  m->nextuow = next;
}

// ---- The merge's copy -------------------------------------------------

long merge_copy_diagram(sModel* t, sModel* s, int di, const MergeMaps& maps, const ZQIDHashMap& ids,
                        BoxNumberIndex* numbers) {
  if (!t || !s || !s->dgrs || di < 0 || di >= s->dgrslots || !s->dgrs[di].page) return -1;
  // One index serves a whole merge when passed in; a single call without one pays for a scan of
  // the target.
  BoxNumberIndex own(numbers ? nullptr : t);
  BoxNumberIndex& index = numbers ? *numbers : own;
  const sDiagr& src = s->dgrs[di];
  const sPage* in = src.page;
  const IdRule rule{&ids};
  sPage* p = CopyPage(in, rule);
  if (!p) return -1;
  for (int b = 0; p->dabs && b < p->dabslots; ++b) {
    sDab& box = p->dabs[b];
    if (!box.inuse) continue;
    box.fnt = Translate(maps.fonts, box.fnt);
    // This must come before the renumbering below, as the index compares activities by the
    // target's numbers.
    box.actid = Translate(maps.activities, box.actid);
    box.bmp = box.bmp >= 0 ? Translate(maps.bitmaps, box.bmp) : 0;
  }
  if (src.meth == kMethIdef3) {
    // The numbers the page's boxes carry now: a renumbered box takes none
    // of them, so no two boxes of the page share a number.
    std::multiset<int> onPage;
    for (int b = 0; p->dabs && b < p->dabslots; ++b)
      if (p->dabs[b].inuse) onPage.insert(p->dabs[b].boxnum);
    for (int b = 0; p->dabs && b < p->dabslots && b < p->ndabs; ++b) {
      sDab& box = p->dabs[b];
      // The index does not hold this page yet, so a hit means that a page already in the target
      // shows another activity under the number.
      if (!box.inuse || !index.InUse(box.boxnum, box.actid)) continue;
      // Say the next number is 7 and the page carries 3 and 7, with 3 taken elsewhere. 7 is on the
      // page, so the counter moves to 8; if no other box has it, the box becomes 8 and the counter
      // goes on to 9.
      while (onPage.count(t->nextuow) || index.InUse(t->nextuow, box.actid)) {
        ++t->nextuow;
        index.AdjustNext(t);
      }
      // Erasing through the iterator removes one occurrence. Erasing by value would also forget
      // other boxes of the page that carry the same number.
      onPage.erase(onPage.find(box.boxnum));
      box.boxnum = t->nextuow;
      onPage.insert(box.boxnum);
      ++t->nextuow;
      index.AdjustNext(t);
    }
  }
  for (int x = 0; p->notes && x < p->noteslots; ++x)
    if (SlotInUse(p->notes[x])) p->notes[x].fnt = Translate(maps.fonts, p->notes[x].fnt);
  const bool lanes = src.meth == kMethSwimLane && PageHasLanes(*in);
  for (int n = 0; p->nets && n < p->netslots; ++n) {
    sNet& net = p->nets[n];
    if (!net.inuse) continue;
    net.fnt = Translate(maps.fonts, net.fnt);
    // On a page with lanes, the nets that label a lane hold a lane reference where other nets hold
    // an arrow number, so the two need different maps.
    if (lanes && (net.labflags & kNetLabelSwimLane))
      TranslateLane(t, s, *in, net, maps);
    else
      net.icom = Translate(maps.arrows, net.icom);
  }
  for (int h = 0; p->hsegs && h < p->hsegslots; ++h) {
    p->hsegs[h].src_actid = Translate(maps.activities, p->hsegs[h].src_actid);
    p->hsegs[h].snk_actid = Translate(maps.activities, p->hsegs[h].snk_actid);
  }
  for (int v = 0; p->vsegs && v < p->vsegslots; ++v) {
    p->vsegs[v].src_actid = Translate(maps.activities, p->vsegs[v].src_actid);
    p->vsegs[v].snk_actid = Translate(maps.activities, p->vsegs[v].snk_actid);
  }
  // Only links with one of these two bits have an activity number in `labref`; for the others the
  // value is left alone.
  for (int l = 0; p->links && l < p->linkslots; ++l)
    if (p->links[l].inuse && (p->links[l].lkflags & 0x03))
      p->links[l].labref = Translate(maps.activities, p->links[l].labref);
  for (int* f : {&p->lab_fnt, &p->box_fnt, &p->note_fnt, &p->bds_fnt, &p->bdu_fnt, &p->dgrt_fnt,
                 &p->dgrn_fnt})
    *f = Translate(maps.fonts, *f);
  if (in->ntree) p->ntree = CopyTree(in->ntree, rule, &maps.associations);
  // The page's lane source is a role group or a UDP depending on the same mode TranslateLane
  // reads, hence the choice of map.
  if (src.meth == kMethSwimLane && p->lane_udf >= 0) {
    if (in->lanes_by_udf == 2) p->lane_udf = Translate(maps.roleGroups, p->lane_udf);
    if (in->lanes_by_udf == 1) p->lane_udf = Translate(maps.udps, p->lane_udf);
  }
  CopyRuler(t, p, in->ruler, &maps);
  // The struct copy brings over the plain settings. Page, workspace, texts, model and window
  // handle are then replaced, so that DiscardEntry can release the entry without touching the
  // source.
  sDiagr entry = src;
  entry.page = p;
  entry.ww = nullptr;
  CopyEntryTexts(entry, src);
  entry.model = t;
  entry.hwnd = nullptr;
  entry.inuse = kDiagInUse;
  entry.actid = Translate(maps.activities, src.actid);
  const int slot = Store(t, entry, src.ww);
  if (slot < 0) {
    DiscardEntry(entry);
    return -1;
  }
  // Added only after the page is stored, so that the page is not checked against itself while
  // later pages of the merge see its numbers.
  index.AddPage(t->dgrs[slot]);
  return slot;
}

long copy_merged_diagrams(sModel* t, sModel* s, long, MergeMaps& maps, ZQIDHashMap& ids) {
  // Every source slot starts at -1, so skipped diagrams and failed copies read the same to whoever
  // uses the map.
  maps.diagrams.assign(static_cast<std::size_t>(s->dgrslots > 0 ? s->dgrslots : 0), -1);
  BoxNumberIndex numbers(t);
  long result = -1;
  for (int d = 0; s->dgrs && d < s->dgrslots; ++d) {
    const sDiagr& dg = s->dgrs[d];
    if (!DiagSlotInUse(dg) || (dg.kind != kCutTop && dg.kind != kCutBelow)) continue;
    const long copy = merge_copy_diagram(t, s, d, maps, ids, &numbers);
    maps.diagrams[static_cast<std::size_t>(d)] = copy;
    // A failed copy never becomes the answer, and if several top diagrams qualify the last one
    // copied does.
    if (copy >= 0 && dg.kind == kCutTop && dg.sub == 0) result = copy;
  }
  // With no top diagram copied, the current activity number still belongs to the source's
  // numbering; one that was not merged becomes -1.
  if (result < 0 && g_activid >= 0) g_activid = Translate(maps.activities, g_activid);
  return result;
}

// ---- The copy inside a model -----------------------------------------

int copy_diagram_page(sModel* m, int pi, const char* name) {
  if (!m || !m->dgrs || pi < 0 || pi >= m->dgrslots || !DiagSlotInUse(m->dgrs[pi]) ||
      !m->dgrs[pi].page)
    return -1;
  // Taken by value, so the original's fields stay readable whatever happens to the diagram table.
  const sDiagr src = m->dgrs[pi];
  sPage* p = CopyPage(src.page, IdRule{});
  if (!p) return -1;
  if (src.page->ntree) p->ntree = CopyTree(src.page->ntree, IdRule{}, nullptr);
  CopyRuler(m, p, src.page->ruler, nullptr);
  del_dgr_qnids(p);
  // Each diagram with `sub` set counts, across the whole model. With two of them present the new
  // one is number 3, and the text mk_actno makes of it gets an "F" at the end.
  int feos = 0;
  for (int d = 0; d < m->dgrslots; ++d)
    if (DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].sub) ++feos;
  sDiagr entry = src;
  entry.page = p;
  entry.ww = nullptr;
  entry.hwnd = nullptr;
  CopyEntryTexts(entry, src);
  // CopyEntryTexts duplicated the title and number; those duplicates are freed before being
  // replaced. mk_actno reads the number from `src`, whose text is untouched.
  farzfree(entry.title);
  entry.title = pm::procdata::DupText(name);
  farzfree(entry.dgrno);
  char* number =
      mk_actno(feos + 1, src.kind, m->diaprefixflg, m->dianumconv + 1, 1, m->actprefix, src.dgrno);
  entry.dgrno = pm::procdata::DupText((std::string(number ? number : "") + "F").c_str());
  farzfree(number);
  entry.sub = 1;
  if (src.meth == kMethIdef3) {
    // Scenarios are numbered per activity from 1, and the lowest gap is filled: with 1, 2 and 4
    // taken the copy becomes 3. Pages whose number is not positive do not count.
    std::set<int> taken;
    for (int d = 0; d < m->dgrslots; ++d) {
      const sDiagr& o = m->dgrs[d];
      if (DiagSlotInUse(o) && o.actid == src.actid && o.page && o.page->seq > 0)
        taken.insert(o.page->seq);
    }
    int scenario = 1;
    while (taken.count(scenario)) ++scenario;
    p->seq = scenario;
  } else {
    p->seq = 0;
  }
  const int slot = add_base_diagr(m, &entry);
  if (slot < 0) {
    DiscardEntry(entry);
    return -1;
  }
  // Looked up again through the model after adding, since these changes must reach the stored
  // entry and not the local one, whose contents the table now holds.
  sDiagr& stored = m->dgrs[slot];
  if (stored.meth == kMethIdef3) pm::procdata::GiveUniqueIdef3Number(m, slot);
  // In this mode the copy stands alone, without parent or activity. It happens before the explorer
  // entry is added, so that entry is made from the final values.
  if (g_extype == kMethSwimLane) {
    stored.meth = kMethSwimLane;
    stored.kind = 1;
    stored.parent = -1;
    stored.actid = -1;
  }
  pm::arrows::AddExplorerDiagram(m, slot);
  return slot;
}

void clear_merge_marks(sModel* m) {
  if (!m) return;
  m->mflags &= ~kModelMergeMaster;
  // A model still marked as a sub model keeps its row marks and loses only the master bit.
  if (m->mflags & kModelMergeSub) return;
  for (int i = 0; m->assocs && i < m->assocslots; ++i) m->assocs[i].aflags &= ~kAssocMergeMark;
  for (int i = 0; m->cruds && i < m->crudslots; ++i) m->cruds[i].arrtype &= ~kRowMergeMark;
  for (int i = 0; m->iruns && i < m->irunslots; ++i) m->iruns[i].arrtype &= ~kRowMergeMark;
  for (int i = 0; m->icoms && i < m->icomslots; ++i) m->icoms[i].inuse &= ~kArrowMergeMark;
}

long MergedDiagramsAndUsage::copyDiagrams(sModel* target, sModel* source, long activity,
                                          MergeMaps& maps, ZQIDHashMap& ids) {
  return copy_merged_diagrams(target, source, activity, maps, ids);
}

void MergedDiagramsAndUsage::mergeDataUsage(sModel* target, sModel* source, MergeMaps& maps,
                                            ZQIDHashMap& ids) {
  merge_data_usage(target, source, maps, ids);
}

}  // namespace pm::modelfiles
