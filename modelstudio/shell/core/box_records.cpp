#include "modelstudio/shell/core/box_records.h"

#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/model_utils.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/text_output.h"

namespace pm::shell {
namespace {

NoExplorerTrees g_noTrees;
ExplorerTreeHost* g_trees = &g_noTrees;
NoActivityRenames g_noRenames;
ActivityNameHost* g_names = &g_noRenames;
NoBoxTextWrap g_noWrap;
BoxTextWrapHost* g_wrap = &g_noWrap;

// Referent kinds of an activity-table record.
constexpr BYTE kRefPlain = 0;
constexpr BYTE kRefAlias = 1;
constexpr BYTE kRefArrow = 2;
constexpr BYTE kRefEntity = 3;
constexpr BYTE kRefNamed = 4;

// Kind bits of a referent entry (a link's lkflags b0-1) and the value that
// marks a data box's referent.
constexpr BYTE kLinkRefBits = 0x03;
constexpr BYTE kLinkRefDataBox = 0x02;

bool ValidRecord(const sModel* m, int id) {
  return m && m->acts && id >= 0 && id < m->actslots && m->acts[id].inuse;
}
bool BorrowsName(BYTE kind) { return kind == kRefArrow || kind == kRefEntity; }
bool IsDataBoxKind(BYTE kind) { return kind >= kRefArrow && kind <= kRefNamed; }
int DiagramIndex(const sModel* m, const sDiagr* d) {
  if (!m || !d || !m->dgrs || d < m->dgrs || d >= m->dgrs + m->dgrslots) return -1;
  return static_cast<int>(d - m->dgrs);
}

// The name of the arrow or entity a referent of kind 2 or 3 stands for.
char* ReferentName(sModel* m, BYTE kind, int index) {
  if (kind == kRefArrow && m->icoms && index >= 0 && index < m->icomslots && m->icoms[index].inuse)
    return m->icoms[index].name;
  if (kind == kRefEntity && m->ents && index >= 0 && index < m->entslots &&
      SlotInUse(m->ents[index]))
    return m->ents[index].name;
  return nullptr;
}

// Replaces a record's name, freeing the old one only when the record owns it.
void ReplaceName(sActiv& a, char* owned) {
  if (!BorrowsName(a.kind)) farzfree(a.name);
  a.name = owned;
}

// Gives a record a referent kind; kinds 2 and 3 borrow their referent's name,
// the others own theirs (a copy of the borrowed one when the kind changes).
void SetReferent(sModel* m, sActiv& a, BYTE kind, int index) {
  const bool was = BorrowsName(a.kind);
  if (BorrowsName(kind)) {
    if (!was) farzfree(a.name);
    a.kind = kind;
    a.xref = index;
    a.name = ReferentName(m, kind, index);
    return;
  }
  if (was) a.name = nullptr;  // borrowed: not ours to free, not ours to keep
  a.kind = kind;
  a.xref = index;
}

void DefaultSetActivityName(sModel* m, int actid, char* owned) {
  if (!ValidRecord(m, actid) || BorrowsName(m->acts[actid].kind)) {
    // The name of an arrow or entity referent belongs to its arrow or entity.
    farzfree(owned);
    return;
  }
  ReplaceName(m->acts[actid], owned);
}

template <typename Fn>
void ForEachSegmentEnd(sPage* p, Fn fn) {
  for (int i = 0; p && p->hsegs && i < p->nhsegs; ++i) {
    fn(p->hsegs[i].src_actid);
    fn(p->hsegs[i].snk_actid);
  }
  for (int i = 0; p && p->vsegs && i < p->nvsegs; ++i) {
    fn(p->vsegs[i].src_actid);
    fn(p->vsegs[i].snk_actid);
  }
}

bool HasDiagramUse(const sModel* m, int actid) { return actid_in_use(m, actid, 2) != 0; }

// Whether anything besides the record's own box (box of page) or arrow end
// (link `ownLink` of page) shows or names the record: an alias of it, a
// referent entry, or a data box.
bool UsedByOthers(const sModel* m, int record, const sPage* page, int box, int ownLink) {
  for (int i = 0; i < m->actslots; ++i)
    if (i != record && m->acts[i].inuse && m->acts[i].kind != kRefPlain &&
        m->acts[i].orig == record)
      return true;
  for (int di = 0; m->dgrs && di < m->dgrslots; ++di) {
    const sDiagr& d = m->dgrs[di];
    if (!DiagSlotInUse(d) || !d.page) continue;
    if (d.kind != 0 && d.kind != 1 && d.kind != -5 && d.kind != -6) continue;
    const sPage* p = d.page;
    for (int l = 0; p->links && l < p->linkslots; ++l) {
      const sNlink& k = p->links[l];
      if (p == page && l == ownLink) continue;
      if (k.inuse && (k.lkflags & kLinkRefBits) != 0 && k.labref == record) return true;
    }
    for (int b = p->ndabs; p->dabs && b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].actid == record && !(p == page && b == box)) return true;
  }
  return false;
}

// A new record with a box kind and a referent kind, -1 when the table is full.
int NewDataRecord(sModel* m, int boxKind, BYTE referentKind) {
  const int id = new_activ(m);
  if (id < 0) return -1;
  sActiv& a = m->acts[id];
  a.boxtype = static_cast<BYTE>(boxKind);
  a.kind = referentKind == kRefAlias ? kRefNamed : referentKind;
  a.orig = -1;
  a.num = -1;
  a.xref = -1;
  return id;
}

// The current record's identity (its contents and every reference to it but
// the calling box or arrow end) moves to another record: its first alias, or
// a new record when it has none or nothing else uses it. The caller keeps the
// current record. Answers the taker, -1 when no record could be made.
int MoveIdentity(sModel* m, int current, const sPage* page, int box, int ownLink) {
  const bool used = UsedByOthers(m, current, page, box, ownLink);
  int taker = used ? FirstAlias(m, current) : -1;
  if (taker < 0) {
    taker = NewDataRecord(m, m->acts[current].boxtype, kRefNamed);
    if (taker < 0) return -1;
  }
  sActiv& cur = m->acts[current];
  sActiv& t = m->acts[taker];
  // The records trade contents: the taker gets the current identity, the
  // current record what the taker had (nothing, or an alias's few texts),
  // so no text changes hands twice and nothing needs freeing here.
  std::swap(t, cur);
  t.orig = -1;
  cur.inuse = t.inuse;
  cur.boxtype = t.boxtype;
  cur.orig = -1;
  cur.num = -1;
  if (BorrowsName(t.kind)) {
    if (!BorrowsName(cur.kind)) farzfree(cur.name);
    cur.name = t.name;
  } else {
    if (BorrowsName(cur.kind)) cur.name = nullptr;
    if (!cur.name) cur.name = pm::procdata::DupText(t.name);
  }
  cur.kind = t.kind;
  cur.xref = t.xref;
  for (int i = 0; i < m->actslots; ++i)
    if (i != taker && i != current && m->acts[i].inuse && m->acts[i].kind != kRefPlain &&
        m->acts[i].orig == current)
      m->acts[i].orig = taker;
  for (int di = 0; m->dgrs && di < m->dgrslots; ++di) {
    sPage* p = m->dgrs[di].page;
    if (!DiagSlotInUse(m->dgrs[di]) || !p) continue;
    for (int l = 0; p->links && l < p->linkslots; ++l) {
      sNlink& k = p->links[l];
      if (k.inuse && (k.lkflags & kLinkRefBits) != 0 && k.labref == current &&
          !(p == page && l == ownLink))
        k.labref = taker;
    }
    bool moved = false;
    for (int b = p->ndabs; p->dabs && b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].actid == current && !(p == page && b == box)) {
        p->dabs[b].actid = taker;
        moved = true;
      }
    // The arrows of a page whose box moved to the taker end at the taker.
    if (moved && p != page)
      ForEachSegmentEnd(p, [&](int& end) {
        if (end == current) end = taker;
      });
  }
  return taker;
}

// Points an arrow-end entry's referent entry at the record (link mode 1: a
// horizontal segment, 2: a vertical one) and marks the end that touches it.
void PointArrowEnd(sPage* p, int mode, int entry, int record) {
  if (!p) return;
  int lnk = -1;
  BYTE* labd = nullptr;
  if (mode == 1 && p->hsegs && entry >= 0 && entry < p->nhsegs) {
    lnk = p->hsegs[entry].lnk;
    labd = &p->hsegs[entry].labd;
  } else if (mode == 2 && p->vsegs && entry >= 0 && entry < p->nvsegs) {
    lnk = p->vsegs[entry].lnk;
    labd = &p->vsegs[entry].labd;
  }
  if (!labd) return;
  if (p->links && lnk >= 0 && lnk < p->linkslots) {
    sNlink& k = p->links[lnk];
    k.labref = record;
    k.lkflags = static_cast<BYTE>((k.lkflags & ~kLinkRefBits) | kLinkRefDataBox);
  }
  if ((*labd & 0x40) && !(*labd & 0x20))
    *labd |= 0x18;
  else if (*labd & 0x20)
    *labd |= 0x06;
}

int OwnLinkOf(const sPage* p, int mode, int entry) {
  if (!p) return -1;
  if (mode == 1 && p->hsegs && entry >= 0 && entry < p->nhsegs) return p->hsegs[entry].lnk;
  if (mode == 2 && p->vsegs && entry >= 0 && entry < p->nvsegs) return p->vsegs[entry].lnk;
  return -1;
}

void ShowOnBox(sPage* p, int box, int record) {
  if (p && p->dabs && box >= 0 && box < p->dabslots) p->dabs[box].actid = record;
}

// The next data store or external number; other box kinds have none.
void AssignNumber(sModel* m, sActiv& a, int boxKind, BOOL* assigned) {
  const int n = next_valid_dsext_num(m, static_cast<BYTE>(boxKind));
  if (n < 0) return;
  a.num = n;
  if (assigned) *assigned = TRUE;
}

void RefreshMethodTree() { g_trees->refreshMethodTree(); }

// The name through the model utilities, else stored in the record here.
void StoreActivityName(sModel* m, int actid, char* owned) {
  if (!g_names->setActivityName(m, actid, owned)) DefaultSetActivityName(m, actid, owned);
}

}  // namespace

int FirstAlias(const sModel* m, int master) {
  for (int i = 0; m && m->acts && i < m->actslots; ++i)
    if (i != master && m->acts[i].inuse && m->acts[i].kind != kRefPlain &&
        m->acts[i].orig == master)
      return i;
  return -1;
}

void SetExplorerTreeHost(ExplorerTreeHost* host) { g_trees = host ? host : &g_noTrees; }
ExplorerTreeHost& CurrentExplorerTreeHost() { return *g_trees; }
void SetActivityNameHost(ActivityNameHost* host) { g_names = host ? host : &g_noRenames; }
ActivityNameHost& CurrentActivityNameHost() { return *g_names; }
void SetBoxTextWrapHost(BoxTextWrapHost* host) { g_wrap = host ? host : &g_noWrap; }
BoxTextWrapHost& CurrentBoxTextWrapHost() { return *g_wrap; }
void ResetBoxRecordHosts() {
  SetExplorerTreeHost(nullptr);
  SetActivityNameHost(nullptr);
  SetBoxTextWrapHost(nullptr);
}

bool SameNameIgnoringBlanks(const char* a, const char* b, bool caseless) {
  if (!a) a = "";
  if (!b) b = "";
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  for (;;) {
    while (blank(*a)) ++a;
    while (blank(*b)) ++b;
    if (!*a || !*b) return !*a && !*b;
    const int ca = static_cast<unsigned char>(*a);
    const int cb = static_cast<unsigned char>(*b);
    if (caseless ? std::tolower(ca) != std::tolower(cb) : ca != cb) return false;
    ++a;
    ++b;
  }
}

int FindRecordByName(const sModel* m, const char* name, int boxKind) {
  if (!m || !m->acts || !name) return -1;
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse || !a.name) continue;
    if (boxKind < 0) {
      if (a.kind != kRefPlain || a.boxtype > 3) continue;
    } else if (a.boxtype != boxKind || (a.kind != kRefPlain && a.orig != -1)) {
      continue;
    }
    if (SameNameIgnoringBlanks(a.name, name, true)) return i;
  }
  return -1;
}

void ChangeBoxActivity(sModel* m, sDiagr* d, int oldRec, int newRec, BOOL keepRefs, int box) {
  if (oldRec < 0 || !ValidRecord(m, oldRec) || !ValidRecord(m, newRec) || !d) return;
  const int dgrid = DiagramIndex(m, d);
  ExplorerTreeHost& c = *g_trees;
  const BYTE oldKind = m->acts[oldRec].boxtype;
  // The new record is put to use; the old one may become free again.
  c.removeFromMethodTree(m->acts[newRec].boxtype, newRec);
  if (oldRec != newRec) c.addToMethodTree(oldKind, m->acts[oldRec].name, oldRec);

  // The explorer items of the old activity and of the diagram it decomposes.
  const bool mainDiagram =
      (d->kind == kDiagContext || d->kind == kDiagDecomposition) && d->sub == 0;
  const bool oldPlain = m->acts[oldRec].kind == kRefPlain;
  int actPos = -1, actLevel = -1, dgrPos = -1, dgrLevel = -1, dgrItemOf = -1;
  if (mainDiagram && oldPlain && c.hasActivityTree()) {
    actPos = c.findActivityItem(m, oldRec);
    if (actPos >= 0) {
      actLevel = c.itemLevel(0, actPos);
      c.removeActivityItem(m, oldRec);
    }
  }
  if (mainDiagram && oldPlain && d->kind == kDiagDecomposition && c.hasDiagramTree()) {
    const int item = c.findDiagramItem(m, dgrid);
    if (item >= 0) {
      dgrLevel = c.itemLevel(1, item);
      dgrPos = c.removeDiagramItem(m, dgrid);
      dgrItemOf = dgrid;
    }
  }

  // Arrow ends at the box.
  ForEachSegmentEnd(d->page, [&](int& end) {
    if (end == oldRec) end = newRec;
  });
  // The box shows the new record.
  sPage* page = d->page;
  if (page && page->dabs && box >= 0 && box < page->dabslots) {
    page->dabs[box].actid = newRec;
    SetBoxType(d, &m->acts[newRec], m->acts[newRec].boxtype == 4);
  }

  // References to the old record follow it.
  if (!keepRefs && oldRec != newRec) {
    if (d->actid == oldRec) d->actid = newRec;
    for (int di = 0; m->dgrs && di < m->dgrslots; ++di) {
      sDiagr& g = m->dgrs[di];
      if (!DiagSlotInUse(g)) continue;
      for (int l = 0; g.page && g.page->links && l < g.page->linkslots; ++l) {
        sNlink& k = g.page->links[l];
        if (k.inuse && (k.lkflags & kLinkRefBits) != 0 && k.labref == oldRec) k.labref = newRec;
      }
      if (g.kind >= 0 && g.actid == oldRec) {
        g.actid = newRec;
        if (m->acts[newRec].kind == kRefPlain) {
          dirty_dgr(m, di);
          nonfeo_win_title(m, di);
        }
      }
    }
    m->acts[newRec].orig = m->acts[oldRec].orig;
    for (int i = 0; i < m->actslots; ++i) {
      sActiv& a = m->acts[i];
      if (!a.inuse || a.kind != kRefPlain || i == newRec) continue;
      if (a.orig == oldRec) a.orig = newRec;
      if (a.num == oldRec) a.num = newRec;
    }
    const char* oldName = m->acts[oldRec].name;
    if (!HasDiagramUse(m, oldRec) && (!oldName || !*oldName)) {
      for (int i = 0; m->cruds && i < m->crudslots; ++i)
        if (SlotInUse(m->cruds[i]) && m->cruds[i].act == oldRec) m->cruds[i].act = newRec;
      for (int i = 0; m->iruns && i < m->irunslots; ++i)
        if (SlotInUse(m->iruns[i]) && m->iruns[i].act == oldRec) m->iruns[i].act = newRec;
      bool linked = false;
      for (int i = 0; i < m->actslots && !linked; ++i) {
        const sActiv& a = m->acts[i];
        linked = i != oldRec && a.inuse &&
                 (a.orig == oldRec || (a.kind == kRefPlain && a.num == oldRec));
      }
      if (!linked) {
        // Unnamed and unused: the activity goes, and with it its method tree item.
        c.removeFromMethodTree(oldKind, oldRec);
        AppDelActiv(m, oldRec);
      }
    }
  }

  // The trees get the new record where the old one was.
  if (!mainDiagram || !CurrentModelExplorerHost().explorerExists()) return;
  const sActiv& nr = m->acts[newRec];
  if (actPos >= 0 && nr.kind == kRefPlain && c.hasActivityTree()) {
    const int decomp = tc_get_dgr_of_actid(m, newRec);
    c.setActivityItem(m, actPos, actLevel, dgrid, newRec, decomp);
    c.selectActivityItem(actPos);
    if (decomp >= 0) {
      c.insertChildActivities(m, actPos + 1, actLevel + 1, decomp);
      c.selectActivityItem(actPos);
    }
  }
  if (dgrPos >= 0 && c.hasDiagramTree())
    c.insertChildDiagrams(m, dgrPos, dgrLevel, dgrItemOf, FALSE);
}

void RenameActivityRecord(sModel* m, sDiagr* d, int record, const char* name) {
  if (!ValidRecord(m, record)) return;
  int target = record;
  if (m->acts[record].kind == kRefAlias && ValidRecord(m, m->acts[record].orig))
    target = m->acts[record].orig;
  StoreActivityName(m, target, pm::procdata::DupText(name));

  sActiv& a = m->acts[target];
  if (a.kind == kRefPlain) {
    if (d && d->actid == a.orig && m->acttextinbox == 1 && d->page && d->page->dabs) {
      int last = -1;
      for (int b = 0; b < d->page->dabslots; ++b)
        if (d->page->dabs[b].inuse && d->page->dabs[b].actid == record) last = b;
      if (last >= 0) {
        char* plain = CopyStringStripCRs(a.name);
        char* wrapped =
            g_wrap->wrapTextToBox(plain, d->page->dabs[last].rect, d->page->dabs[last].fnt);
        farzfree(plain);
        if (wrapped) StoreActivityName(m, target, wrapped);
      }
    }
    for (int di = 0; m->dgrs && di < m->dgrslots; ++di)
      if (DiagSlotInUse(m->dgrs[di]) && m->dgrs[di].actid == target) {
        dirty_dgr(m, di);
        nonfeo_win_title(m, di);
      }
    CurrentExplorerCommandHost().refreshTrees();
  } else if (a.kind == kRefNamed && a.name) {
    // Kinds 2 and 3 show their arrow's or entity's name, which is not theirs.
    ReplaceName(a, CopyStringStripCRs(a.name));
  }
  dirty_cdgr();
}

bool IsRecordUsedElsewhere(const sModel* m, int record, const sPage* page, int box) {
  if (!ValidRecord(m, record)) return false;
  const BYTE kind = m->acts[record].kind;
  for (int di = 0; m->dgrs && di < m->dgrslots; ++di) {
    const sDiagr& d = m->dgrs[di];
    if (!DiagSlotInUse(d) || !d.page) continue;
    if (d.kind != 0 && d.kind != 1 && d.kind != -5 && d.kind != -6) continue;
    const sPage* p = d.page;
    if ((d.meth == kMethIdef0 || d.meth == kMethDfd) && IsDataBoxKind(kind))
      for (int l = 0; p->links && l < p->linkslots; ++l)
        if (p->links[l].inuse && (p->links[l].lkflags & kLinkRefBits) == kLinkRefDataBox &&
            p->links[l].labref == record)
          return true;
    for (int b = p->ndabs; p->dabs && b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].actid == record && !(p == page && b == box)) return true;
  }
  return false;
}

int SetDataBoxReferent(sModel* m, int rk, int ri, const char* name, int current, int mode, int link,
                       sPage* page, BOOL* numberAssigned, int boxKind) {
  if (!m || !m->acts) return -1;
  if (numberAssigned) *numberAssigned = FALSE;
  if (current >= 0 && !ValidRecord(m, current)) return -1;
  if (current >= 0) boxKind = m->acts[current].boxtype;
  if (boxKind < 0) return -1;  // a new box must say what it is
  const int ownBox = mode == 0 ? link : -1;
  const int ownLink = mode == 0 ? -1 : OwnLinkOf(page, mode, link);
  const int master =
      current >= 0 && m->acts[current].orig >= 0 && m->acts[current].kind != kRefPlain
          ? m->acts[current].orig
          : current;
  std::string text = name ? name : "";
  // Only a call of kind 4 names the box; kinds 2 and 3 show their referent.
  bool hasName = rk == kRefNamed && !text.empty();

  // An arrow or entity that another master of this box kind already shows
  // is shown through that master.
  if (rk == kRefArrow || rk == kRefEntity) {
    for (int i = 0; i < m->actslots; ++i) {
      const sActiv& a = m->acts[i];
      if (i != current && a.inuse && a.kind == rk && a.boxtype == boxKind && a.orig == -1 &&
          a.xref == ri) {
        rk = kRefNamed;
        ri = i;
        hasName = false;
        break;
      }
    }
  } else if (rk == kRefNamed) {
    // A name, perhaps with an existing record as its reference.
    std::string refName;
    if (ValidRecord(m, ri) && BorrowsName(m->acts[ri].kind)) {
      const char* rn = m->acts[ri].name;
      refName = rn ? rn : "";
      if (ri == current || ri == master) {
        // The referent's own name again: the box still shows its arrow or
        // entity. Another name makes it a named data box owning that name
        // (a name of kind 2 or 3 always belongs to the arrow or entity).
        if (!hasName || SameNameIgnoringBlanks(refName.c_str(), text.c_str(), true)) {
          RefreshMethodTree();
          return ri;
        }
        ReplaceName(m->acts[ri], nullptr);
        SetReferent(m, m->acts[ri], kRefNamed, -1);
        m->acts[ri].name = pm::procdata::DupText(text.c_str());
        RefreshMethodTree();
        return ri;
      }
    } else if (!ValidRecord(m, ri)) {
      ri = -1;
    }
    if (current >= 0 && hasName &&
        SameNameIgnoringBlanks(m->acts[master].name, text.c_str(), false))
      return -1;
    if (ri >= 0 && hasName && !refName.empty() &&
        SameNameIgnoringBlanks(refName.c_str(), text.c_str(), true))
      hasName = false;
    else if (hasName)
      ri = -1;
    if (hasName) {
      const int found = FindRecordByName(m, text.c_str(), boxKind);
      if (found >= 0) {
        if (found == current) return -1;
        ri = found;
        hasName = false;
      }
    }
  }

  int record = current;
  if (rk == kRefNamed && ri >= 0 && !hasName) {
    // Reuse the existing record R as this box's master.
    const int R = ri;
    if (mode == 0 && current < 0) {
      record = NewDataRecord(m, boxKind, kRefNamed);
      if (record < 0) return -1;
    } else if (mode == 0 && m->acts[current].orig == -1) {
      if (R == current) {
        RefreshMethodTree();
        return R;
      }
      if (MoveIdentity(m, current, page, ownBox, ownLink) < 0) return -1;
    } else if (mode == 0 && IsRecordUsedElsewhere(m, current, page, ownBox)) {
      record = NewDataRecord(m, boxKind, kRefNamed);
      if (record < 0) return -1;
    } else if (mode != 0) {
      record = R;
    }
    dirty_cdgr();
    sActiv& x = m->acts[record];
    if (record != R) {
      const sActiv& r = m->acts[R];
      if (BorrowsName(r.kind)) {
        SetReferent(m, x, r.kind, r.xref);
      } else {
        SetReferent(m, x, r.kind, r.xref);
        ReplaceName(x, pm::procdata::DupText(r.name));
      }
      x.orig = R;
    } else {
      x.orig = -1;
    }
    if (mode == 0) {
      if (x.num == -1 && x.orig == -1) AssignNumber(m, x, boxKind, numberAssigned);
      ShowOnBox(page, link, record);
      g_activid = record;
    } else {
      PointArrowEnd(page, mode, link, record);
    }
    RefreshMethodTree();
    return record;
  }

  // A new referent: the record itself takes it.
  if (record < 0) {
    record = NewDataRecord(m, boxKind, static_cast<BYTE>(rk));
    if (record < 0) return -1;
    if (mode == 0) ShowOnBox(page, link, record);
  } else if (m->acts[record].orig == -1 || m->acts[record].kind == kRefPlain) {
    if (UsedByOthers(m, record, page, ownBox, ownLink)) {
      if (MoveIdentity(m, record, page, ownBox, ownLink) < 0) return -1;
    } else {
      ReplaceName(m->acts[record], nullptr);
    }
  } else if (IsRecordUsedElsewhere(m, record, page, ownBox)) {
    record = NewDataRecord(m, boxKind, static_cast<BYTE>(rk));
    if (record < 0) return -1;
    if (mode == 0) ShowOnBox(page, link, record);
  }
  sActiv& x = m->acts[record];
  if (hasName) {
    SetReferent(m, x, kRefNamed, -1);
    ReplaceName(x, pm::procdata::DupText(text.c_str()));
  } else {
    SetReferent(m, x, static_cast<BYTE>(rk), ri);
  }
  x.orig = -1;
  if (x.num == -1) AssignNumber(m, x, boxKind, numberAssigned);
  if (mode != 0 && record != current) PointArrowEnd(page, mode, link, record);
  RefreshMethodTree();
  return record;
}

}  // namespace pm::shell
