/*
 * Works out for the arrows of a model where they come from, where they go, and which other arrows
 * they join, branch into or are renamed to. collect_arrow_relations makes one record per arrow
 * slot and sends the segments of each counted diagram through a Collector, which treats the source
 * end and the destination end of a segment separately. An end at an activity or border adds an
 * entry directly, while an end at a node is compared with the other segments meeting at that
 * point. The lists are kept sorted and without duplicates by name, so the naming functions decide
 * both order and sameness. The caller gives the array back through destroy_arrow_relations_array.
 */
#include "modelstudio/reports/core/results/arrow_relations.h"

#include <algorithm>
#include <string>

#include "base/basicutil/string_functions.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

const sActiv* Act(const sModel* m, int a) {
  if (!m || !m->acts || a < 0 || a >= m->actslots) return nullptr;
  return &m->acts[a];
}

// Null for an id out of range; a slot without a name may give null too, so callers test the
// result.
const char* ArrowText(const sModel* m, int icom) {
  if (!m || !m->icoms || icom < 0 || icom >= m->icomslots) return nullptr;
  return m->icoms[icom].name;
}

std::string Formatted(pm::uiresources::StringId id, int value) {
  const char* text = LoadMsgStr1d(id, value);
  return text ? text : "";
}

// Names for the negative codes that stand for borders, tunnels and an unnamed activity. An unknown
// code gives an empty id, which relation_object_name turns into the untitled text.
pm::uiresources::StringId FixedNameId(int object) {
  switch (object) {
    case kRelMechanismTunnel:
      return kStrMechanismTunnel;
    case kRelOutputTunnel:
      return kStrOutputTunnel;
    case kRelControlTunnel:
      return kStrControlTunnel;
    case kRelInputTunnel:
      return kStrInputTunnel;
    case kRelMechanismBorder:
      return kStrMechanismBorder;
    case kRelOutputBorder:
      return kStrOutputBorder;
    case kRelControlBorder:
      return kStrControlBorder;
    case kRelInputBorder:
      return kStrInputBorder;
    case kRelUnnamedActivity:
      return kStrUnnamedActivity2;
    default:
      return {};
  }
}

// The list must already be sorted by the same comparison. With "Ink" and "Order" in it, "Mail"
// goes between them, while a second "Ink" compares as 0 and is refused with false.
template <typename T, typename Cmp>
bool InsertSorted(std::vector<T>* list, const T& value, Cmp cmp) {
  auto at = std::lower_bound(list->begin(), list->end(), value,
                             [&](const T& a, const T& b) { return cmp(a, b) < 0; });
  if (at != list->end() && cmp(*at, value) == 0) return false;
  list->insert(at, value);
  return true;
}

}  // namespace

// An activity of kind 2 takes the name of the arrow in xref, kind 3 that of the entity in xref,
// and others their own name.
std::string relation_object_name(const sModel* m, int object) {
  std::string name;
  if (object < 0) {
    if (const pm::uiresources::StringId id = FixedNameId(object);
        id != pm::uiresources::StringId{}) {
      const char* text = LoadMsgStr(id);
      name = text ? text : "";
    }
  } else if (const sActiv* a = Act(m, object)) {
    if (a->kind == 2) {
      const char* text = ArrowText(m, a->xref);
      name = text ? text : "";
    } else if (a->kind == 3) {
      if (m->ents && a->xref >= 0 && a->xref < m->entslots) {
        // The full name is a heap string, so it is copied before it is freed.
        char* full = mk_FullEntityDisplayName(const_cast<sModel*>(m), a->xref);
        name = full ? full : "";
        farzfree(full);
      }
    } else if (a->name) {
      name = a->name;
    }
  }
  // Catches everything that gave no name: an empty name, an id out of range, a bad xref or an
  // unknown code. The id goes into the text.
  if (name.empty()) name = Formatted(kStrUntitledObject, object);
  return name;
}

// Negative ids share a single "unnamed" text and so merge into one list entry, while a real arrow
// without a name gets a text made with its number.
std::string relation_arrow_name(const sModel* m, int arrow) {
  if (arrow < 0) {
    const char* text = LoadMsgStr(kStrUnnamedArrow2);
    return text ? text : "";
  }
  const char* text = ArrowText(m, arrow);
  if (text && *text) return text;
  return Formatted(kStrUntitledArrow, arrow);
}

// Sorts borders and other fixed objects before activities, then by name, then by kind. A result of
// 0 means duplicate to InsertSorted: activity "Pack" as input and as control gives two entries,
// but a second activity named "Pack" as input adds none.
int compare_relation_entries(const sModel* m, const sRelationEntry& a, const sRelationEntry& b) {
  if ((a.object < 0) != (b.object < 0)) return a.object < 0 ? -1 : 1;
  const std::string na = relation_object_name(m, a.object);
  const std::string nb = relation_object_name(m, b.object);
  if (const int c = skipwhitecmpi(na.c_str(), nb.c_str())) return c < 0 ? -1 : 1;
  return a.kind < b.kind ? -1 : (a.kind > b.kind ? 1 : 0);
}

// Ids play no part: two arrows whose names compare equal count as the same entry in a relation
// list.
int compare_arrow_names(const sModel* m, int a, int b) {
  const std::string na = relation_arrow_name(m, a);
  const std::string nb = relation_arrow_name(m, b);
  const int c = bstrcmpi(na.c_str(), nb.c_str());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

namespace {

// Leads an activity of box type 4 to 7 to the one it refers to: activity 20 of type 5 with orig 8
// becomes 8. It goes one step only, and an orig out of range leaves the object as it is.
int MasterOf(const sModel* m, int object) {
  const sActiv* a = Act(m, object);
  if (a && a->orig >= 0 && a->orig < m->actslots && a->boxtype >= 4 && a->boxtype <= 7)
    return a->orig;
  return object;
}

// The reference is resolved before comparing, so several boxes that stand for one activity end up
// as one entry.
void AddEntry(const sModel* m, std::vector<sRelationEntry>* list, int object, int kind) {
  const sRelationEntry e{MasterOf(m, object), kind};
  InsertSorted(list, e, [m](const sRelationEntry& x, const sRelationEntry& y) {
    return compare_relation_entries(m, x, y);
  });
}

}  // namespace

void add_relation_source(const sModel* m, sArrowRelations* r, int object, int kind) {
  if (r) AddEntry(m, &r->sources, object, kind);
}
void add_relation_destination(const sModel* m, sArrowRelations* r, int object, int kind) {
  if (r) AddEntry(m, &r->destinations, object, kind);
}
// Also used by the nested arrow tables, which rely on the same order and removal of duplicates.
void add_relation_arrow(const sModel* m, std::vector<int>* list, int arrow) {
  if (list) InsertSorted(list, arrow, [m](int x, int y) { return compare_arrow_names(m, x, y); });
}

namespace {

// One view over both kinds of segment.
struct Seg {
  // fixed is the coordinate shared by the whole segment, y for a horizontal one and x for a
  // vertical one. start is the source end and end the destination end.
  int fixed, start, end, lnk, src_conn, snk_conn, src_actid, snk_actid;
  BYTE labd;
};
Seg View(const sHseg& s) {
  return {s.y, s.x1, s.x2, s.lnk, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, s.labd};
}
Seg View(const sVseg& s) {
  return {s.x, s.y1, s.y2, s.lnk, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, s.labd};
}

// Works on one page. The records array belongs to the caller and is indexed by arrow number.
struct Collector {
  sModel* m;
  const sPage* p;
  bool idef0;
  sArrowRelations** records;

  // The check against icomslots makes the result a valid index into records, which has one entry
  // per slot.
  int ArrowOf(int link) const {
    if (!p->links || link < 0 || link >= p->linkslots) return -1;
    const int net = p->links[link].net;
    if (!p->nets || net < 0 || net >= p->netslots) return -1;
    const int icom = p->nets[net].icom;
    return icom >= 0 && icom < m->icomslots ? icom : -1;
  }
  const sDab* BoxOf(int actid) const {
    for (int i = 0; p->dabs && i < p->dabslots; ++i)
      if (p->dabs[i].inuse && p->dabs[i].actid == actid) return &p->dabs[i];
    return nullptr;
  }
  // The low two bits of the flags; a link out of range gives 0, which matches neither reference
  // kind tested in Segment.
  int RefKind(int link) const {
    return p->links && link >= 0 && link < p->linkslots ? (p->links[link].lkflags & 0x03) : 0;
  }
  int RefId(int link) const {
    return p->links && link >= 0 && link < p->linkslots ? p->links[link].labref : -1;
  }

  // The first index of the sorted segments whose fixed coordinate is c,
  // found through the row (column) start table; count when there is none.
  static int FirstAt(const int* table, int cells, int count, int c, int (*fixed)(const sPage*, int),
                     const sPage* p) {
    // Needs the segments sorted upwards by their fixed coordinate. A table cell covers five units,
    // so c = 37 starts at cell 7, and values off the page use the nearest cell. The result is the
    // first index at or above c, or count, so callers must still test for equality.
    if (count <= 0) return count;
    int i = 0;
    if (table && cells > 0) {
      const int cell = std::clamp(c / 5, 0, cells - 1);
      i = table[cell];
      // A table entry outside the array falls back to a scan from the start.
      if (i < 0 || i > count) i = 0;
      // The table may name a later row; step back to the row's first.
      while (i > 0 && fixed(p, i - 1) >= c) --i;
    }
    while (i < count && fixed(p, i) < c) ++i;
    return i;
  }
  static int HFixed(const sPage* p, int i) { return p->hsegs[i].y; }
  static int VFixed(const sPage* p, int i) { return p->vsegs[i].x; }

  // Calls visit(horizontal, index, segment) for the segments of the group
  // that end (atEnd) or start at (x, y), horizontal first.
  template <typename Visit>
  void EachAt(int x, int y, int group, bool atEnd, Visit visit) const {
    if (p->hsegs) {
      for (int i = FirstAt(p->hrow, p->ycells, p->nhsegs, y, HFixed, p);
           i < p->nhsegs && p->hsegs[i].y == y; ++i) {
        const sHseg& s = p->hsegs[i];
        if ((atEnd ? s.x2 : s.x1) != x) continue;
        // Segments of another group may pass through the same point without being connected to
        // this one.
        if (pm::procdata::LinkGroup(p, s.lnk) != group) continue;
        visit(true, i, View(s));
      }
    }
    if (p->vsegs) {
      for (int i = FirstAt(p->vcol, p->xcells, p->nvsegs, x, VFixed, p);
           i < p->nvsegs && p->vsegs[i].x == x; ++i) {
        const sVseg& s = p->vsegs[i];
        if ((atEnd ? s.y2 : s.y1) != y) continue;
        if (pm::procdata::LinkGroup(p, s.lnk) != group) continue;
        visit(false, i, View(s));
      }
    }
  }

  // The point rule at (x, y) for arrow a of segment (horizontal, index).
  void PointRule(const Seg& s, bool horizontal, int index, int a, int x, int y, bool source) {
    // Compares arrow a with the other arrows meeting at the point and records how they relate. The
    // counts take in the segment itself, whereas others holds just the segments on the opposite
    // side that carry a different arrow.
    const int group = pm::procdata::LinkGroup(p, s.lnk);
    std::vector<int> others;
    int ends = 0, starts = 0;
    // Both passes have to finish before a relation is chosen, because the rules below use the
    // number of ends and of starts together.
    for (int pass = 0; pass < 2; ++pass) {
      const bool atEnd = pass == 0;
      EachAt(x, y, group, atEnd, [&](bool h, int i, const Seg& t) {
        // A segment of length zero is not counted, though its arrow can still be added to others.
        if (t.start != t.end) ++(atEnd ? ends : starts);
        if (atEnd != source) return;  // source: others ending at P; destination: starting
        // Horizontal and vertical segments are numbered separately, so the index alone would not
        // identify the segment.
        if (h == horizontal && i == index) return;
        const int b = ArrowOf(t.lnk);
        if (b >= 0 && b != a) others.push_back(b);
      });
    }
    // Nothing is recorded where the same arrow simply goes on.
    if (others.empty()) return;
    sArrowRelations* r = records[a];
    if (source) {
      // If B ends at the point and A and C start there, then ends = 1 and starts = 2, and A
      // branches from B. If only A starts, it is B renamed. If B and C both end there, A is joined
      // from both.
      if (others.size() >= 2 || ends >= 2) {
        for (int b : others) add_relation_arrow(m, &r->joinedFrom, b);
      } else if (starts != 1) {
        add_relation_arrow(m, &r->branchesFrom, others[0]);
      } else {
        add_relation_arrow(m, &r->renamedFrom, others[0]);
      }
    } else {
      // The mirror case: A ending where B and C start branches into both. If A and C end and only
      // B starts, A is joined into B; if A alone ends, it is renamed to B.
      if (others.size() >= 2 || starts >= 2) {
        for (int b : others) add_relation_arrow(m, &r->branchesInto, b);
      } else if (starts == 1) {
        add_relation_arrow(m, ends == 1 ? &r->renamedTo : &r->joinedInto, others[0]);
      }
    }
  }

  // Files both ends of one segment under its arrow. A positive connection means an activity or
  // border, kConnNode a meeting point, and other values add nothing.
  void Segment(const Seg& s, bool horizontal, int index) {
    const int a = ArrowOf(s.lnk);
    if (a < 0) return;
    if (s.src_conn == 0 && s.snk_conn == 0) return;
    // Bit 0x20 marks a border at the source and 0x40 one at the destination. A horizontal segment
    // with both has no activity to report.
    if (horizontal && (s.labd & 0x60) == 0x60) return;
    sArrowRelations* r = records[a];
    // Source side.
    if (s.src_conn > 0) {
      // An activity takes precedence over the border bits. Without one, labd decides: 0x26 in full
      // is a reference, 0x22 or 0x24 a tunnel, and 0x20 alone a plain border.
      if (s.src_actid >= 0) {
        add_relation_source(m, r, s.src_actid, kRelKindSource);
      } else if ((s.labd & 0x26) == 0x26) {
        const int kind = RefKind(s.lnk), id = RefId(s.lnk);
        // Reference kind 2 names an activity that counts as an ordinary source, and kind 1 is
        // listed as a reference. A negative id or another kind adds nothing.
        if (id >= 0 && kind == 2) add_relation_source(m, r, id, kRelKindSource);
        if (id >= 0 && kind == 1) add_relation_source(m, r, id, kRelKindFromReference);
      } else if (s.labd & 0x20) {
        const bool tunnel = (s.labd & 0x06) != 0;
        int object = tunnel ? kRelInputTunnel : kRelInputBorder;
        // In IDEF0 a vertical segment from the border is a control when it starts at y = 20, the
        // top, and a mechanism otherwise.
        if (!horizontal && idef0) {
          const bool top = s.start == 20;
          object = tunnel ? (top ? kRelControlTunnel : kRelMechanismTunnel)
                          : (top ? kRelControlBorder : kRelMechanismBorder);
        }
        add_relation_source(m, r, object, kRelKindSource);
      }
    } else if (s.src_conn == kConnNode) {
      // The meeting point is rebuilt from the view: the varying coordinate is x for a horizontal
      // segment and y for a vertical one.
      PointRule(s, horizontal, index, a, horizontal ? s.start : s.fixed,
                horizontal ? s.fixed : s.start, true);
    }
    // Destination side.
    if (s.snk_conn > 0) {
      if (s.snk_actid >= 0) {
        // Input holds unless a vertical IDEF0 segment ends exactly on the box's top edge, rect[1],
        // or bottom edge, rect[3].
        int kind = kRelKindInput;
        if (!horizontal && idef0) {
          if (const sDab* b = BoxOf(s.snk_actid)) {
            if (s.end == b->rect[1])
              kind = kRelKindControl;
            else if (s.end == b->rect[3])
              kind = kRelKindMechanism;
          }
        }
        add_relation_destination(m, r, s.snk_actid, kind);
      } else if ((s.labd & 0x58) == 0x58) {
        const int kind = RefKind(s.lnk), id = RefId(s.lnk);
        if (id >= 0 && kind == 2) add_relation_destination(m, r, id, kRelKindInput);
        if (id >= 0 && kind == 1) add_relation_destination(m, r, id, kRelKindToReference);
      } else if (s.labd & 0x40) {
        const bool tunnel = (s.labd & 0x18) != 0;
        int object = tunnel ? kRelOutputTunnel : kRelOutputBorder;
        if (!horizontal && idef0) object = tunnel ? kRelControlTunnel : kRelControlBorder;
        add_relation_destination(m, r, object, object);
      }
    } else if (s.snk_conn == kConnNode) {
      PointRule(s, horizontal, index, a, horizontal ? s.end : s.fixed, horizontal ? s.fixed : s.end,
                false);
    }
  }
};

// A chosen report diagram is taken whatever its method or sub value. Without one, diagrams with
// sub 0 and a method up to kMethIdef3 count. Either way the diagram must be in use, have a page
// and be no higher than a decomposition in kind.
bool DiagramCounts(const sDiagr& d, int index, int reportDiagram) {
  if (!DiagSlotInUse(d) || d.kind > kDiagDecomposition || !d.page) return false;
  if (reportDiagram >= 0) return index == reportDiagram;
  return d.sub == 0 && d.meth <= kMethIdef3;
}

}  // namespace

// Gives one record per arrow slot, including arrows without relations, so callers can index by
// arrow number. Null means no model or no memory.
sArrowRelations** collect_arrow_relations(sModel* m, int reportDiagram) {
  if (!m) return nullptr;
  const int count = m->icomslots > 0 ? m->icomslots : 0;
  // At least one pointer is allocated, so a model without arrows still gives an array and is not
  // mistaken for a failure.
  auto** records = static_cast<sArrowRelations**>(
      farzmalloc(static_cast<DWORD>(sizeof(sArrowRelations*) * (count > 0 ? count : 1))));
  if (!records) return nullptr;
  for (int i = 0; i < count; ++i) records[i] = new sArrowRelations;
  for (int di = 0; m->dgrs && di < m->dgrslots; ++di) {
    const sDiagr& d = m->dgrs[di];
    if (!DiagramCounts(d, di, reportDiagram)) continue;
    Collector c{m, d.page, d.meth == kMethIdef0, records};
    const sPage* p = d.page;
    // The index passed along is the position in the page's own array, which PointRule needs to
    // leave the segment itself out.
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) c.Segment(View(p->hsegs[i]), true, i);
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i) c.Segment(View(p->vsegs[i]), false, i);
  }
  return records;
}

void destroy_arrow_relations(sArrowRelations* record) { delete record; }

// The records were made with new and the array with farzmalloc, hence the two ways of freeing.
// count must be the icomslots value from the time of collecting: a smaller one leaks records, a
// larger one reads past the array.
void destroy_arrow_relations_array(sArrowRelations** records, int count) {
  if (!records) return;
  for (int i = 0; i < count; ++i) destroy_arrow_relations(records[i]);
  farzfree(records);
}
