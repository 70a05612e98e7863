/*
 * Finds what a box or border arrow end refers to and rebinds it when the edit is confirmed.
 * Records are addressed by their index in the model's acts table; orig -1 marks a record with
 * contents of its own, otherwise orig names the record that has them. ApplyExternalReference first
 * reduces the choice to a record to bind, a new name, or an arrow or entity. It then picks the
 * target record, moving out contents that must survive, and last writes the target into the
 * segment's link.
 */
#include "modelstudio/dictionaries/core/external_reference.h"

#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/core/reused_records.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/border_arrows.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::dictionaries {
namespace {

// The kind decides where a name comes from: 2 uses xref as an index into icoms, 3 as an index into
// ents, and 4 has its own name.
constexpr BYTE kKindArrow = 2;
constexpr BYTE kKindEntity = 3;
constexpr BYTE kKindNamed = 4;
constexpr BYTE kLinkKindBits = 3;
constexpr BYTE kLinkExternal = 2;
constexpr BYTE kStartBorder = 0x20;
constexpr BYTE kEndBorder = 0x40;
// Bits 1 and 2 for the start, bits 3 and 4 for the end; setting both bits makes the two-bit field
// 3 whatever it held before.
constexpr BYTE kStartCode3 = 0x06;
constexpr BYTE kEndCode3 = 0x18;

// Guards stored indices: -1, an index past the table and a slot no longer in use all count as no
// record.
bool Live(const sModel* m, int id) {
  return m && m->acts && id >= 0 && id < m->actslots && m->acts[id].inuse;
}

// Returns null when xref lies outside its table, so callers must test the result.
const char* DisplayName(const sModel* m, const sActiv& a) {
  if (a.kind == kKindArrow)
    return a.xref >= 0 && a.xref < m->icomslots ? m->icoms[a.xref].name : nullptr;
  if (a.kind == kKindEntity)
    return a.xref >= 0 && a.xref < m->entslots ? m->ents[a.xref].name : nullptr;
  return a.name;
}

// The segment's flag byte and link, for either table.
struct SegRef {
  BYTE* labd = nullptr;
  int lnk = -1;
};
// labd points into the page itself, so writing through it changes the segment. Another type or a
// bad index gives a null labd and link -1, which Link turns into null.
SegRef Segment(sPage* p, int type, int idx) {
  if (!p || idx < 0) return {};
  if (type == 1 && p->hsegs && idx < p->hsegslots) return {&p->hsegs[idx].labd, p->hsegs[idx].lnk};
  if (type == 2 && p->vsegs && idx < p->vsegslots) return {&p->vsegs[idx].labd, p->vsegs[idx].lnk};
  return {};
}
sNlink* Link(sPage* p, int lnk) {
  return p && p->links && lnk >= 0 && lnk < p->linkslots ? &p->links[lnk] : nullptr;
}

// An owned name goes; the names of arrow and entity records are borrowed.
void DropName(sActiv& a) {
  // Ownership is judged by the current kind, so this must run before kind is overwritten;
  // otherwise a borrowed name could be freed or an owned one lost.
  if (a.kind != kKindArrow && a.kind != kKindEntity) farzfree(a.name);
  a.name = nullptr;
}

// Moves a shared or once-used record's own contents out (into its first
// instance when others use it, else a new record), repoints what used it,
// and leaves the edited box on the emptied record.
void Detach(sModel* m, sPage* page, int editIdx, int a) {
  int to = actrec_used_twice(m, a) ? find_first_instance(m, a) : -1;
  if (to < 0) to = new_activ(m);
  if (to < 0) return;
  // The current model is switched to m for the move only and then put back for the caller.
  sModel* current = gp_cm;
  gp_cm = m;
  move_actrec(m, a, to);
  gp_cm = current;
  repoint_actrec_refs(m, a, to);
  // Comes after the repointing, so that the box ends on record a whatever that step did to it.
  if (page && page->dabs && editIdx >= 0 && editIdx < page->dabslots) page->dabs[editIdx].actid = a;
}

int NewRecord(sModel* m, BYTE kind, int objectType) {
  const int id = new_activ(m);
  if (id >= 0) {
    m->acts[id].kind = kind;
    m->acts[id].boxtype = static_cast<BYTE>(objectType);
  }
  return id;
}

}  // namespace

ExternalReferenceStart StartExternalReference(sModel* m, const sPage* page, int editType,
                                              int editIdx, int actid) {
  ExternalReferenceStart s;
  if (editType == 1 || editType == 2) {
    // The casts only satisfy the shared helpers; the page is just read here.
    const SegRef seg = Segment(const_cast<sPage*>(page), editType, editIdx);
    s.icom = seg.labd ? pm::procdata::SegIcom(page, seg.lnk) : -1;
    const sNlink* link = Link(const_cast<sPage*>(page), seg.lnk);
    // labref is taken as a record only when the low two bits of lkflags are 2 and the record is in
    // use.
    if (link && (link->lkflags & kLinkKindBits) == kLinkExternal && Live(m, link->labref))
      s.referenced = link->labref;
  } else if (Live(m, actid)) {
    // Follows orig one step: record 7 with orig 3 reports 3, and with orig -1 reports 7.
    s.referenced =
        m->acts[actid].orig >= 0 && Live(m, m->acts[actid].orig) ? m->acts[actid].orig : actid;
  }
  s.choice = s.referenced >= 0 ? m->acts[s.referenced].kind : 4;
  return s;
}

ExternalReferenceResult ApplyExternalReference(sModel* m, sPage* page,
                                               const ExternalReferenceEdit& e) {
  ExternalReferenceResult r;
  if (!m || !m->acts) return r;
  const int a = Live(m, e.actid) ? e.actid : -1;
  const int t = e.objectType;
  int k = e.choice;
  // Means an arrow or entity index while k is 2 or 3, but a record index once k is 4.
  int s = -1;
  char* name = nullptr;  // the name still kept, owned

  if (k == kKindArrow || k == kKindEntity) {
    s = e.selected;
    if (s < 0) return r;
    // With entity 5 chosen, a record 12 of the same box type with kind 3, xref 5 and orig -1 turns
    // the edit into k 4 and s 12. The edited record is skipped so that it cannot match itself.
    for (int i = 0; i < m->actslots; ++i) {
      const sActiv& x = m->acts[i];
      if (i == a || !x.inuse || x.kind != k || x.boxtype != t || x.orig != -1 || x.xref != s)
        continue;
      // A reusable reference to this arrow or entity exists: bind to it.
      k = kKindNamed;
      s = i;
      break;
    }
  } else if (k == kKindNamed) {
    s = Live(m, e.selected) ? e.selected : -1;
    int owner = -1;
    std::string typed = e.typed;
    while (!typed.empty() && typed.back() == ' ') typed.pop_back();
    if (typed.empty()) {
      AfxMessageBox(LoadMsgStr(kStrPleaseSpecifyValidName), MB_OK);
      return r;
    }
    if (a != -1) {
      // The name shown belongs to the original when the box is an instance, so that record is the
      // one to compare with.
      owner = m->acts[a].orig >= 0 && Live(m, m->acts[a].orig) ? m->acts[a].orig : a;
      const char* own = m->acts[owner].name;
      if (own && skipwhitecmp(typed.c_str(), own) == 0) {
        r.outcome = ExternalReferenceOutcome::kUnchanged;
        r.choice = k;
        return r;
      }
    }
    const char* shown = s >= 0 ? DisplayName(m, m->acts[s]) : nullptr;
    if (shown && skipwhitecmpi(typed.c_str(), shown) == 0) {
      // The reusable object chosen in the list.
    } else {
      // The typed text outranks the list: once the two differ the selection is dropped and the
      // name is looked up.
      s = -1;
      // The lookup ignores case; the edited object's own record answering
      // to its name in another case is a rename, not a binding to itself.
      const int found = find_actid_by_name(m, typed.c_str(), t);
      if (found >= 0 && found != owner)
        s = found;
      else
        name = pm::procdata::DupText(typed.c_str());
    }
  } else {
    return r;
  }

  const bool box = e.editType == 0;
  int target = -1;
  if (!name && k == kKindNamed && s != -1) {
    // Bind to an existing reusable record.
    if (!box) {
      // An arrow end links straight to the reusable record and needs no instance of its own.
      target = s;
    } else if (a == -1) {
      target = actid_in_use(m, s, 2) ? NewRecord(m, m->acts[s].kind, t) : s;
    } else {
      target = a;
      // A record with its own contents is about to become an instance, so those contents are moved
      // out first.
      if (m->acts[a].orig == -1 && a != s) {
        Detach(m, page, e.editIdx, a);
        m->acts[a].boxtype = static_cast<BYTE>(t);
      }
    }
    if (target < 0) return r;
    sActiv& tg = m->acts[target];
    // A record must not be its own original: target 9 with s 4 gets orig 4, but target 4 with s 4
    // gets -1.
    tg.orig = target == s ? -1 : s;
    k = m->acts[s].kind;
    // When the target is s itself, its name is the one being bound to and has to stay.
    if (target != s) DropName(tg);
    tg.kind = static_cast<BYTE>(k);
    if (box) {
      // A number of -1 means none yet. A reusable record gets one itself; for an instance it is
      // the original that is numbered.
      if (tg.num == -1 && tg.orig == -1) tg.num = next_valid_dsext_num(m, static_cast<BYTE>(t));
      if (tg.orig >= 0 && m->acts[tg.orig].num == -1)
        m->acts[tg.orig].num = next_valid_dsext_num(m, static_cast<BYTE>(t));
    }
  } else if (name || k == kKindArrow || k == kKindEntity) {
    if (a == -1) {
      target = NewRecord(m, static_cast<BYTE>(name ? kKindNamed : k), t);
    } else {
      target = a;
      // An instance can be overwritten as it is. A record with contents of its own is reused in
      // place if nothing else uses it, else its contents move out for the other users.
      if (m->acts[a].orig == -1) {
        if (!actrec_used_twice(m, a)) {
          DropName(m->acts[a]);
        } else {
          Detach(m, page, e.editIdx, a);
          m->acts[a].boxtype = static_cast<BYTE>(t);
        }
      }
    }
    if (target < 0) {
      // No record has taken the name over yet, so it is released here.
      farzfree(name);
      return r;
    }
    sActiv& tg = m->acts[target];
    DropName(tg);
    if (!name) {
      tg.kind = static_cast<BYTE>(k);
      tg.xref = s;
      // Arrow and entity records show the borrowed name of what they stand for.
      tg.name = k == kKindArrow ? m->icoms[s].name : m->ents[s].name;
    } else {
      tg.kind = kKindNamed;
      // The record owns the copied name from here on.
      tg.name = name;
      tg.xref = -1;
      k = kKindNamed;
    }
    // With orig -1 the record counts as reusable, so a later edit can find it and bind to it.
    tg.orig = -1;
    if (tg.num == -1) tg.num = next_valid_dsext_num(m, static_cast<BYTE>(t));
  }

  if (!box && target >= 0) {
    const SegRef seg = Segment(page, e.editType, e.editIdx);
    if (seg.labd) {
      // The start is tested first, so a segment with both border bits gets only the start code.
      if (*seg.labd & kStartBorder)
        *seg.labd |= kStartCode3;
      else if (*seg.labd & kEndBorder)
        *seg.labd |= kEndCode3;
    }
    if (sNlink* link = Link(page, seg.lnk)) {
      // Replaces the two kind bits and keeps the rest: 0x15 becomes 0x16.
      link->lkflags = static_cast<BYTE>((link->lkflags & ~kLinkKindBits) | kLinkExternal);
      link->labref = target;
    }
  }
  r.outcome = ExternalReferenceOutcome::kBound;
  r.choice = k;
  r.target = target;
  return r;
}

}  // namespace pm::dictionaries
