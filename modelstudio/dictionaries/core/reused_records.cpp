/*
 * Supports activity records used in several places: it tells whether a record is empty or used
 * twice, moves its contents to another slot and redirects references to another id. A move hands
 * pointers over without copying and then clears the source, so the contents keep one owner.
 * move_actrec leaves boxes, links and instances alone; those that name the old id are changed by
 * repoint_actrec_refs. An instance is tied to its master through the index in orig.
 */
#include "modelstudio/dictionaries/core/reused_records.h"

#include "modelstudio/shell/core/box_records.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"

namespace {

constexpr BYTE kLinkRefBits = 0x03;
constexpr BYTE kLinkExternalRef = 0x02;

bool Live(const sModel* m, int id) {
  return m && m->acts && id >= 0 && id < m->actslots && m->acts[id].inuse;
}
// The identity table may be absent, so callers test the slot address before using it.
PtUCObjectId** IdSlot(sModel* m, int id) { return m->act_ids ? &m->act_ids[id] : nullptr; }

// Kinds of the diagrams whose boxes count as uses.
bool CountedKind(int kind) { return kind == 0 || kind == 1 || kind == -5 || kind == -6; }

}  // namespace

int actrec_is_empty(const sModel* m, int id) {
  if (!Live(m, id)) return 0;
  const sActiv& a = m->acts[id];
  // Status, number and xref do not count, so a record holding only these is still empty.
  return !a.name && !a.defn && !a.author && !a.notes && !a.source && !a.costs ? 1 : 0;
}

// Drops the pointers without freeing them, so the contents must have been handed over or released
// before. The slot stays in use.
void clear_actrec(sModel* m, int id) {
  if (!m || !m->acts || id < 0 || id >= m->actslots) return;
  sActiv& a = m->acts[id];
  a.name = a.defn = a.author = a.source = a.status = nullptr;
  a.notes = nullptr;
  a.costs = nullptr;
  a.ncosts = 0;
  a.extra = nullptr;
  a.nextra = 0;
  a.udis = nullptr;
  a.nudis = 0;
  a.orig = a.num = a.xref = -1;
  a.kind = 0;
  a.boxtype = 0;
  if (PtUCObjectId** slot = IdSlot(m, id)) *slot = nullptr;
}

void move_actrec(sModel* m, int from, int to) {
  if (!Live(m, from) || !Live(m, to) || from == to) return;
  sActiv& s = m->acts[from];
  sActiv& t = m->acts[to];
  // The name goes over with set_activ_name, which frees the target's own.
  if (!pm::shell::CurrentActivityNameHost().setActivityName(m, to, s.name)) {
    // Runs when the host did not set the name. It looks at the target's old kind, because kinds 2
    // and 3 show a name owned elsewhere, and so it must come before kind is overwritten below. The
    // pointer test avoids freeing a name both records share.
    if (t.name != s.name && t.kind != 2 && t.kind != 3) farzfree(t.name);
    t.name = s.name;
  }
  t.defn = s.defn;
  t.author = s.author;
  t.notes = s.notes;
  t.source = s.source;
  t.status = s.status;
  t.costs = s.costs;
  t.ncosts = s.ncosts;
  t.extra = s.extra;
  t.nextra = s.nextra;
  t.udis = s.udis;
  t.nudis = s.nudis;
  t.kind = s.kind;
  t.boxtype = s.boxtype;
  t.xref = s.xref;
  t.num = s.num;
  for (int i = 0; i < 3; ++i) t.clr[i] = s.clr[i];
  if (m->act_ids) m->act_ids[to] = m->act_ids[from];
  // Until this call both slots hold the same pointers; clearing the source leaves the target as
  // sole owner.
  clear_actrec(m, from);
  // The source stays typed like the target, so it can become an instance.
  s.kind = t.kind;
  s.boxtype = t.boxtype;
  s.xref = t.xref;
}

void repoint_actrec_refs(sModel* m, int oldId, int newId) {
  if (!m || !m->acts) return;
  for (int i = 0; i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (!a.inuse || a.kind == 0) continue;
    // The new id becomes a master itself. Tested first, since a record that was an instance of
    // oldId would otherwise end up referring to itself.
    if (i == newId)
      a.orig = -1;
    else if (a.orig == oldId)
      a.orig = newId;
  }
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    sDiagr& g = m->dgrs[d];
    if (!DiagSlotInUse(g) || g.kind == kDiagNodeTree || !g.page) continue;
    sPage* p = g.page;
    for (int b = 0; p->dabs && b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].actid == oldId) p->dabs[b].actid = newId;
    for (int l = 0; p->links && l < p->linkslots; ++l) {
      sNlink& k = p->links[l];
      // Only external reference links are redirected; labref of other link kinds stays as it is.
      if (k.inuse && (k.lkflags & kLinkRefBits) == kLinkExternalRef && k.labref == oldId)
        k.labref = newId;
    }
  }
}

int find_first_instance(const sModel* m, int id) { return pm::shell::FirstAlias(m, id); }

int has_instances(const sModel* m, int id) {
  for (int i = 0; m && m->acts && i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].orig == id) return 1;
  return 0;
}

int actrec_used_twice(const sModel* m, int id) {
  if (!Live(m, id)) return 0;
  // One instance is already a second use, so the diagrams need no search.
  if (has_instances(m, id)) return 1;
  const BYTE kind = m->acts[id].kind;
  // Shared by links and boxes over all diagrams, so one link on one page and one box on another
  // make two. The search stops at the second hit.
  int count = 0;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    const sDiagr& g = m->dgrs[d];
    if (!DiagSlotInUse(g) || !CountedKind(g.kind) || !g.page) continue;
    const sPage* p = g.page;
    // Links are looked at only for kinds 2 to 4, and only on diagrams with meth below 2.
    if (g.meth < 2 && kind >= 2 && kind <= 4)
      for (int l = 0; p->links && l < p->linkslots; ++l) {
        const sNlink& k = p->links[l];
        if (k.inuse && (k.lkflags & kLinkRefBits) == kLinkExternalRef && k.labref == id &&
            ++count > 1)
          return 1;
      }
    // The page's leading activity boxes are not counted.
    for (int b = p->ndabs; p->dabs && b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].actid == id && ++count > 1) return 1;
  }
  return 0;
}

// Acts on the diagram of the current workspace within gp_cm, and does nothing when either is
// missing or dgrid is out of range.
void rebind_box_activ(int oldId, int newId, BOOL keepRefs) {
  if (!g_cww || !gp_cm || !gp_cm->dgrs || g_cww->dgrid < 0 || g_cww->dgrid >= gp_cm->dgrslots)
    return;
  pm::shell::ChangeBoxActivity(gp_cm, &gp_cm->dgrs[g_cww->dgrid], oldId, newId, keepRefs,
                               g_editidx);
}

// Each object is duplicated, so both arrays can be released on their own; null entries stay null.
// Earlier entries of the destination are overwritten, so it must not own any.
void copy_ident_array(PtUCObjectId** to, PtUCObjectId* const* from, int count) {
  for (int i = 0; to && from && i < count; ++i)
    to[i] = from[i] ? new PtUCObjectId(*from[i]) : nullptr;
}

// Releases the entries through their addresses; the array itself stays with the caller.
void free_ident_array(PtUCObjectId** ids, int count) {
  for (int i = 0; ids && i < count; ++i) release_qnid(&ids[i]);
}
