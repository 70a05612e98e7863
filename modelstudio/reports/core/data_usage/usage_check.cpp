/*
 * Drops data usage entries whose arrow no longer reaches their activity on the recorded side, and
 * takes single arrow associations out of their table. validate_usage_against_arrows drives the
 * check: it clears old marks, builds an ArrowSides index from the diagrams, marks the CRUD and
 * IRUN entries that the index supports, then frees the rest and packs the tables. The mark is one
 * bit in each entry's flag byte, so clearing, marking and deleting must run in that order.
 * delete_association works apart from this, on the association table.
 */
#include "modelstudio/reports/core/data_usage/usage_check.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/services.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"

namespace {

constexpr int kCursorEntries = 500;
// Drops bit 0x80 before the side letter is compared, so 0xC9 reads as 'I' (0x49) just as 0x49
// does.
constexpr BYTE kSideMask = 0x7F;
// The sides an arrow may meet an activity on, as bits of one byte.
constexpr BYTE kSideInput = 0x01, kSideControl = 0x02, kSideOutput = 0x04, kSideMechanism = 0x08;

bool InRange(int i, int n) { return i >= 0 && i < n; }

BYTE SideBit(BYTE side) {
  switch (side & kSideMask) {
    case 'I':
      return kSideInput;
    case 'C':
      return kSideControl;
    case 'O':
      return kSideOutput;
    case 'M':
      return kSideMechanism;
    default:
      return 0;
  }
}

// A diagram whose boxes place activities: in use, context or
// decomposition, not an FEO.
bool PlacingDiagram(const sDiagr& d) {
  return DiagSlotInUse(d) && (d.kind == kDiagContext || d.kind == kDiagDecomposition) &&
         d.sub == 0 && d.page != nullptr;
}

// Packs both numbers into one map key, arrow in the high half: arrow 2 and activity 5 give
// 0x0000000200000005. Going through uint32 first keeps a negative number from sign-extending over
// the other half.
std::uint64_t Key(int icom, int act) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(icom)) << 32) |
         static_cast<std::uint32_t>(act);
}

// Where each activity stands, and the sides on which each arrow meets each
// placed activity on that activity's diagram. Built once per check from
// every segment of the placing diagrams, so that each entry is one lookup.
class ArrowSides {
 public:
  explicit ArrowSides(const sModel* m) {
    const int acts = m->acts ? m->actslots : 0;
    // -1 stands for not placed, and IsPlaced relies on it. With no activity table both vectors are
    // empty and no activity counts as placed.
    diagramOf_.assign(static_cast<size_t>(std::max(0, acts)), -1);
    boxOf_.assign(static_cast<size_t>(std::max(0, acts)), -1);
    for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
      const sDiagr& dg = m->dgrs[d];
      if (!PlacingDiagram(dg)) continue;
      const sPage* p = dg.page;
      for (int b = 0; p->dabs && b < p->dabslots; ++b) {
        if (!p->dabs[b].inuse || !InRange(p->dabs[b].actid, acts)) continue;
        // If several boxes name the same activity, the last one in this scan wins; diagram and box
        // are written as a pair.
        diagramOf_[static_cast<size_t>(p->dabs[b].actid)] = d;
        boxOf_[static_cast<size_t>(p->dabs[b].actid)] = b;
      }
    }
    // A second pass, because the diagram of an activity is settled only once all boxes have been
    // seen.
    for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
      const sDiagr& dg = m->dgrs[d];
      if (!PlacingDiagram(dg)) continue;
      const sPage* p = dg.page;
      const bool anyEnd = dg.meth != kMethIdef0;
      for (int i = 0; p->hsegs && i < p->nhsegs && i < p->hsegslots; ++i) {
        const sHseg& s = p->hsegs[i];
        const int icom = ArrowOf(p, s.lnk);
        if (icom < 0) continue;
        // A horizontal segment can serve both ends: its sink activity gains an input and its
        // source activity an output, each only if placed on this very diagram.
        if (Placed(s.snk_actid, d)) Add(icom, s.snk_actid, kSideInput);
        if (Placed(s.src_actid, d)) Add(icom, s.src_actid, kSideOutput);
      }
      for (int i = 0; p->vsegs && i < p->nvsegs && i < p->vsegslots; ++i) {
        const sVseg& s = p->vsegs[i];
        const int icom = ArrowOf(p, s.lnk);
        if (icom < 0) continue;
        if (Placed(s.snk_actid, d)) {
          const int* r = p->dabs[boxOf_[static_cast<size_t>(s.snk_actid)]].rect;
          BYTE sides = anyEnd ? kSideInput : 0;
          // The end height picks the side: with rect[1] = 20 and rect[3] = 40, an end at 20 is a
          // control, at 40 a mechanism, and at 30 nothing on an IDEF0 diagram but still an input
          // under other methods.
          if (s.y2 == r[1]) sides |= kSideControl;
          if (s.y2 == r[3]) sides |= kSideMechanism;
          if (sides) Add(icom, s.snk_actid, sides);
        }
        if (anyEnd && Placed(s.src_actid, d)) Add(icom, s.src_actid, kSideOutput);
      }
    }
  }

  bool IsPlaced(int act) const {
    return InRange(act, static_cast<int>(diagramOf_.size())) &&
           diagramOf_[static_cast<size_t>(act)] >= 0;
  }
  bool Meets(int icom, int act, BYTE side) const {
    // A side letter other than I, C, O or M has no bit, so its entry gets no keep mark and is
    // later deleted.
    const BYTE bit = SideBit(side);
    if (!bit) return false;
    const auto it = sides_.find(Key(icom, act));
    return it != sides_.end() && (it->second & bit) != 0;
  }

 private:
  // The model arrow a segment's link leads to through its page arrow, -1
  // for none (or a broken index).
  static int ArrowOf(const sPage* p, int lnk) {
    if (!p->links || !InRange(lnk, p->linkslots)) return -1;
    const int net = p->links[lnk].net;
    if (!p->nets || !InRange(net, p->netslots)) return -1;
    return p->nets[net].icom;
  }
  bool Placed(int act, int d) const {
    return IsPlaced(act) && diagramOf_[static_cast<size_t>(act)] == d;
  }
  void Add(int icom, int act, BYTE sides) { sides_[Key(icom, act)] |= sides; }

  std::vector<int> diagramOf_;
  std::vector<int> boxOf_;
  std::unordered_map<std::uint64_t, BYTE> sides_;
};

bool ArrowInUse(const sModel* m, int icom) {
  return m->icoms && InRange(icom, m->icomslots) && (m->icoms[icom].inuse & 0x01) != 0;
}
bool ActivityInUse(const sModel* m, int act) {
  return m->acts && InRange(act, m->actslots) && (m->acts[act].inuse & 0x3F) != 0;
}
bool EntityInUse(const sModel* m, int ent) {
  return m->ents && InRange(ent, m->entslots) && m->ents[ent].eflags != 0;
}
bool AttributeInUse(const sModel* m, int att) {
  return m->atts && InRange(att, m->attslots) && m->atts[att].eflags != 0;
}

// Marks the entries of one table that their arrow still supports.
template <typename Entry, typename KeyInUse>
void MarkSupported(const sModel* m, Entry* rows, int slots, const ArrowSides& sides,
                   KeyInUse keyInUse, int& tested, int& cursor) {
  for (int i = 0; rows && i < slots; ++i) {
    Entry& e = rows[i];
    if (e.icom == kFreeDataUsageSlot || !ArrowInUse(m, e.icom)) continue;
    if (e.act == -1 || !ActivityInUse(m, e.act)) continue;
    if (e.key3 == -1 || !keyInUse(e.key3)) continue;
    if (!sides.IsPlaced(e.act)) continue;
    // The counter runs on through both tables, so the cursor changes at the 500th, 1000th and so
    // on tested entry, not per table.
    if (++tested % kCursorEntries == 0) cursor = toggle_cursor(cursor);
    if (sides.Meets(e.icom, e.act, e.arrtype)) e.cflags |= kUsageKeepMark;
  }
}

template <typename Entry>
void DeleteUnmarked(Entry* rows, PtUCObjectId** ids, int slots, int& count, int& handled,
                    int& cursor) {
  for (int i = 0; rows && i < slots; ++i) {
    Entry& e = rows[i];
    if (e.icom == kFreeDataUsageSlot) continue;
    if (++handled % kCursorEntries == 0) cursor = toggle_cursor(cursor);
    if (e.cflags & kUsageKeepMark) {
      e.cflags &= static_cast<BYTE>(~kUsageKeepMark);
      continue;
    }
    // The slot stays where it is and becomes free; closing the gaps is left to pack_crud_irun,
    // which validate_usage_against_arrows calls last.
    e.icom = kFreeDataUsageSlot;
    if (ids) release_qnid(&ids[i]);
    if (count > 0) --count;
  }
}

}  // namespace

void clear_usage_marks(sModel* m) {
  if (!m) return;
  for (int i = 0; m->cruds && i < m->crudslots; ++i)
    m->cruds[i].cflags &= static_cast<BYTE>(~kUsageKeepMark);
  for (int i = 0; m->iruns && i < m->irunslots; ++i)
    m->iruns[i].cflags &= static_cast<BYTE>(~kUsageKeepMark);
}

// Without a marking pass before it, this frees every entry in use.
void delete_unmarked_usage(sModel* m) {
  if (!m) return;
  int handled = 0, cursor = 1;
  DeleteUnmarked(m->cruds, m->crud_ids, m->crudslots, m->ncruds, handled, cursor);
  DeleteUnmarked(m->iruns, m->irun_ids, m->irunslots, m->nirun, handled, cursor);
}

void validate_usage_against_arrows(sModel* m) {
  if (!m) return;
  // A mark left over from earlier would keep an unsupported entry alive.
  clear_usage_marks(m);
  int cursor = toggle_cursor(1);  // the busy cursor, state 1 alternated once
  {
    const ArrowSides sides(m);
    int tested = 0;
    MarkSupported(
        m, m->cruds, m->crudslots, sides, [m](int ent) { return EntityInUse(m, ent); }, tested,
        cursor);
    MarkSupported(
        m, m->iruns, m->irunslots, sides, [m](int att) { return AttributeInUse(m, att); }, tested,
        cursor);
  }
  delete_unmarked_usage(m);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  pack_crud_irun(m);
}

void delete_association(sModel* m, int position) {
  if (!m || !m->assocs || !InRange(position, m->assocslots)) return;
  sAssoc& a = m->assocs[position];
  // A free entry is not counted; taking it again would spoil the count.
  if (a.icom == kFreeDataUsageSlot) return;
  // The flag moves on before the entry is freed, since the search compares against its arrow and
  // entity. If entry 2 is flagged, 4 matches with attribute 7 and 6 matches with attribute -1,
  // then entry 6 gets the flag; without entry 6 it would be 4.
  if (a.aflags & 0x01) {
    if (a.icom == -2) return;
    int heir = -1, entityLevel = -1;
    for (int i = 0; i < m->assocslots && entityLevel < 0; ++i) {
      const sAssoc& o = m->assocs[i];
      if (i == position || o.icom != a.icom || o.ent != a.ent) continue;
      if (heir < 0) heir = i;
      if (o.att == -1 || o.att == -2) entityLevel = i;
    }
    if (entityLevel >= 0) heir = entityLevel;
    if (heir >= 0) m->assocs[heir].aflags |= 0x01;
  }
  a.icom = kFreeDataUsageSlot;
  a.aflags = 0;
  if (m->assoc_ids) release_qnid(&m->assoc_ids[position]);
  if (m->nassocs > 0) --m->nassocs;
}
