/*
 * Scans the model's activity, diagram and role association tables and turns them into the plain
 * lists a method tree shows. The three diagram fills walk the activity slots in table order, drop
 * what counts as used under their own rule, and hand the rest back by slot index and cleaned name.
 * CBoxTypeIter supplies the groups that are listed whether used or not, such as data stores and
 * referents. OrgChartGroups does the same job for the role dictionary, and OrgPlacement works on
 * the chart's boxes alone. Nothing here changes the model, so a list holds only until the tables
 * change.
 */
#include "modelstudio/shell/core/method_lists.h"

#include <cstdio>

#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_iters.h"
#include "procdata/geometry/role_lists.h"

namespace {

// Longest object text of a tree item, as the shared text buffer holds it.
constexpr int kItemTextMax = 8192;

// As CopyStringStripCRs, cut to the item text length.
std::string StripCRs(const char* text) {
  std::string s;
  for (const char* p = text ? text : ""; *p && static_cast<int>(s.size()) < kItemTextMax - 1; ++p)
    if (*p == '\n')
      s.push_back(' ');
    else if (*p != '\r')
      s.push_back(*p);
  return s;
}

bool Named(const sActiv& a) { return a.name && *a.name; }

// Looks at box slots from up to but not including to. Slots can be free, so inuse is tested before
// the activity id. A null page or a page without a box table shows nothing.
bool OnPage(const sPage* p, int actid, int from, int to) {
  for (int b = from; p && p->dabs && b < to; ++b)
    if (p->dabs[b].inuse && p->dabs[b].actid == actid) return true;
  return false;
}
bool OnAnyBox(const sPage* p, int actid) { return p && OnPage(p, actid, 0, p->dabslots); }

// Null for a missing model, an index out of range or a free slot, so callers may pass -1 for "no
// diagram".
const sDiagr* Diagram(const sModel* m, int d) {
  if (!m || !m->dgrs || d < 0 || d >= m->dgrslots || !DiagSlotInUse(m->dgrs[d])) return nullptr;
  return &m->dgrs[d];
}

// A negative g_cutpaste holds no activity. The fills that ask this leave a held activity out of
// their list.
bool HeldByCut(int actid) { return g_cutpaste >= 0 && g_cutpaste == actid; }

pm::shell::MethodObject Object(int id, const char* name) { return {id, StripCRs(name)}; }

// Takes the iterator's text at once through Object, because the next call of Next overwrites it.
void AddBoxKind(sModel* m, int boxKind, pm::shell::MethodGroup& group) {
  CBoxTypeIter it(m, boxKind);
  int id = -1;
  while (const char* name = it.Next(&id)) group.objects.push_back(Object(id, name));
}

}  // namespace

// The untitled text is a private copy that the destructor frees. Two iterators sharing the pointer
// would free it twice, which is why copying is deleted.
CBoxTypeIter::CBoxTypeIter(sModel* model, int boxKind)
    : m_pModel(model),
      m_nBoxKind(boxKind),
      m_pUntitled(pm::procdata::DupText(LoadMsgStr(pm::uiresources::kStrUntitledObject))) {}

CBoxTypeIter::~CBoxTypeIter() { farzfree(m_pUntitled); }

void CBoxTypeIter::SetBoxKind(int boxKind) {
  m_nBoxKind = boxKind;
  m_nNext = 0;
}

const char* CBoxTypeIter::Next(int* id) {
  sModel* m = m_pModel;
  // m_nNext survives between calls and is left one past the last hit: after returning slot 5, the
  // next call starts at slot 6.
  for (; m && m->acts && m_nNext < m->actslots; ++m_nNext) {
    const sActiv& a = m->acts[m_nNext];
    // Records whose orig is not -1 are passed over, so only masters are listed.
    if (!a.inuse || a.boxtype != m_nBoxKind || a.orig != -1) continue;
    const char* name = nullptr;
    // The kind decides which table xref indexes. A bad index or a free target leaves the name
    // null, and the object is still listed as untitled; only an unknown kind is skipped.
    if (a.kind == 2 && m->icoms && a.xref >= 0 && a.xref < m->icomslots && m->icoms[a.xref].inuse)
      name = m->icoms[a.xref].name;
    else if (a.kind == 3 && m->ents && a.xref >= 0 && a.xref < m->entslots &&
             SlotInUse(m->ents[a.xref]))
      name = m->ents[a.xref].name;
    else if (a.kind == 4)
      name = a.name;
    else
      continue;
    if (name && *name) {
      // The text is kept in the member because the caller receives a pointer into it.
      m_sName = StripCRs(name);
    } else {
      char buf[64];
      std::snprintf(buf, sizeof buf,
                    m_pUntitled && *m_pUntitled ? m_pUntitled : "Untitled Object %d", m_nNext);
      m_sName = buf;
    }
    if (id) *id = m_nNext;
    ++m_nNext;
    return m_sName.c_str();
  }
  // m_nNext stays at the end of the table, so further calls also answer null until SetBoxKind
  // rewinds.
  if (id) *id = -1;
  return nullptr;
}

namespace pm::shell {

// Kinds 4 to 7 and those above 11 pass through unchanged: 9 gives 7, 3 gives 0, 5 stays 5.
int MethodGroupOfBoxKind(int boxKind) {
  if (boxKind >= 8 && boxKind <= 11) return kGroupJunctions;
  if (boxKind < 4) return kGroupActivities;
  return boxKind;
}

UINT BoxKindBitmap(int boxKind) {
  // The first entry belongs to box kind 1, hence the shift by one: kind 4 reads index 3, 23052.
  // Kinds 1 to 7 repeat the header pictures set in the fills below, so change both together.
  static const UINT kBitmaps[15] = {13036, 13037, 13038, 23052, 23053, 23054, 23055, 23056,
                                    23057, 23058, 23059, 13029, 23081, 23082, 23083};
  return boxKind >= 1 && boxKind <= 15 ? kBitmaps[boxKind - 1] : 0;
}

// The same number means different kinds in different trees: 1 gives 1, 3 or 2, while 4 is known
// only to tree kind 1.
int GroupBoxKind(int treeKind, int number) {
  switch (treeKind) {
    case 0:
      return number == 1 ? 1 : -1;
    case 1:
      return number == 1 ? 3 : number == 4 ? 7 : number == 5 ? 6 : -1;
    case 2:
      return number == 1 ? 2 : number == 6 ? 5 : number == 7 ? 4 : -1;
    default:
      return -1;
  }
}

bool IsFeoDiagram(const sModel* m, int dgrid) {
  const sDiagr* d = Diagram(m, dgrid);
  return d && d->sub != 0 && (d->kind == kDiagContext || d->kind == kDiagDecomposition) &&
         (d->meth == kMethIdef0 || d->meth == kMethDfd);
}

std::vector<MethodGroup> IDEF0Groups(sModel* m, const _sCww* window) {
  std::vector<MethodGroup> groups;
  if (!m) return groups;
  MethodGroup g{kGroupActivities, pm::uiresources::kStrUnusedActivities, 13036, {}};
  // A window on another model says nothing about this one, so its diagram index is ignored and the
  // list is that of unused activities.
  const int dgrid = window && window->model == m ? window->dgrid : -1;
  if (IsFeoDiagram(m, dgrid)) {
    // IsFeoDiagram has already checked the index and the slot, so the table can be read directly.
    const sDiagr& d = m->dgrs[dgrid];
    for (int i = 0; m->acts && i < m->actslots; ++i) {
      const sActiv& a = m->acts[i];
      if (!a.inuse || a.kind != 0 || a.boxtype > 1 || !Named(a)) continue;
      // On a copy diagram only its own activity and its own boxes are excluded; activities used on
      // other diagrams stay on offer.
      if (i == d.actid || OnAnyBox(d.page, i)) continue;
      g.objects.push_back(Object(i, a.name));
    }
  } else {
    // The activities no diagram uses.
    for (int i = 0; m->acts && i < m->actslots; ++i) {
      const sActiv& a = m->acts[i];
      if (!a.inuse || a.kind != 0 || a.boxtype > 1 || !Named(a) || HeldByCut(i)) continue;
      if (actid_in_use(m, i, 0)) continue;
      g.objects.push_back(Object(i, a.name));
    }
  }
  groups.push_back(std::move(g));
  return groups;
}

std::vector<MethodGroup> IDEF3Groups(sModel* m, int dgrid) {
  std::vector<MethodGroup> groups;
  if (!m) return groups;
  MethodGroup acts{kGroupActivities, pm::uiresources::kStrUnusedActivities, 13038, {}};
  const sDiagr* cur = Diagram(m, dgrid);
  // Everything below reads cur, so without a diagram the function ends here with one empty group.
  if (!cur) {
    groups.push_back(std::move(acts));
    return groups;
  }
  // The units of work the diagram may still take: on no box of another
  // diagram, except the IDEF3 diagrams of the same parent activity (its
  // scenarios share their units of work), and not on this diagram.
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse || a.kind != 0 || (a.boxtype != 0 && a.boxtype != 3) || !Named(a) || HeldByCut(i))
      continue;
    bool used = OnAnyBox(cur->page, i);
    for (int di = 0; !used && di < m->dgrslots; ++di) {
      const sDiagr& d = m->dgrs[di];
      if (di == dgrid || !DiagSlotInUse(d) || (d.kind != 0 && d.kind != 1)) continue;
      // With two scenarios of activity 12, a unit of work on one is still offered on the other.
      // The same unit on a diagram of activity 20 is dropped.
      const bool sibling = (d.meth == kMethIdef3 || d.meth == kMethSwimLane) &&
                           d.kind == cur->kind && d.actid == cur->actid;
      if (!sibling && OnAnyBox(d.page, i)) used = true;
    }
    if (!used) acts.objects.push_back(Object(i, a.name));
  }
  groups.push_back(std::move(acts));

  // Junctions that no counted junction box uses.
  MethodGroup juncs{kGroupJunctions, pm::uiresources::kStrUnusedJunctions, 23055, {}};
  // A swim lane counts only its own page. An IDEF3 diagram counts itself and the IDEF3 diagrams of
  // other activities, not its siblings. Other methods count every IDEF3 diagram.
  std::vector<const sPage*> counted;
  if (cur->meth == kMethSwimLane) {
    counted.push_back(cur->page);
  } else {
    for (int di = 0; di < m->dgrslots; ++di) {
      const sDiagr& d = m->dgrs[di];
      if (!DiagSlotInUse(d) || d.meth != kMethIdef3) continue;
      if (cur->meth == kMethIdef3 && di != dgrid && d.actid == cur->actid) continue;
      counted.push_back(d.page);
    }
  }
  const std::string letter = LoadMsgStr(pm::uiresources::kStrJ);
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse || a.boxtype < 7 || a.boxtype > 11) continue;
    bool used = false;
    // The scan starts at ndabs, so a box in a lower slot never marks a junction as used.
    for (const sPage* p : counted)
      if (p && OnPage(p, i, p->ndabs, p->dabslots)) used = true;
    if (used) continue;
    if (Named(a)) {
      juncs.objects.push_back(Object(i, a.name));
    } else {
      char buf[64];
      // An unnamed junction is shown as the loaded prefix followed by its number, not its slot
      // index.
      std::snprintf(buf, sizeof buf, "%s%ld", letter.c_str(), static_cast<long>(a.num));
      juncs.objects.push_back({i, buf});
    }
  }
  groups.push_back(std::move(juncs));

  MethodGroup refs{kGroupReferents, pm::uiresources::kStrReferents, 23054, {}};
  AddBoxKind(m, 6, refs);
  groups.push_back(std::move(refs));
  return groups;
}

std::vector<MethodGroup> DFDGroups(sModel* m, int dgrid) {
  std::vector<MethodGroup> groups;
  if (!m) return groups;
  MethodGroup acts{kGroupActivities, pm::uiresources::kStrUnusedActivities, 13037, {}};
  const bool feo = IsFeoDiagram(m, dgrid);
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse || (a.boxtype != 0 && a.boxtype != 2) || !Named(a) || HeldByCut(i)) continue;
    bool used = false;
    if (feo) {
      // A copy diagram looks only at its own page. Otherwise only DFD diagrams that are not copies
      // count, so use on an IDEF0 diagram does not remove an activity.
      used = OnAnyBox(m->dgrs[dgrid].page, i);
    } else {
      for (int di = 0; !used && di < m->dgrslots; ++di) {
        const sDiagr& d = m->dgrs[di];
        if (DiagSlotInUse(d) && d.sub == 0 && d.meth == kMethDfd && OnAnyBox(d.page, i))
          used = true;
      }
    }
    if (!used) acts.objects.push_back(Object(i, a.name));
  }
  groups.push_back(std::move(acts));
  MethodGroup stores{kGroupDataStores, pm::uiresources::kStrDataStores, 23052, {}};
  AddBoxKind(m, 4, stores);
  groups.push_back(std::move(stores));
  MethodGroup exts{kGroupExternals, pm::uiresources::kStrExternalReferences, 23053, {}};
  AddBoxKind(m, 5, exts);
  groups.push_back(std::move(exts));
  return groups;
}

std::vector<OrgGroup> OrgChartGroups(sModel* m) {
  std::vector<OrgGroup> out;
  CRDRoleDictionary* dict = m ? m->role_dict : nullptr;
  if (!dict) return out;
  CRDRoleTypeList* types = dict->GetRoleTypeList();
  CRDRoleList* roles = dict->GetRoleList();
  CRDResourceList* resources = dict->GetResourceList();
  CRDAssociationList* assocs = dict->GetAssociationList();
  auto assocAt = [&](long i) -> const CRDAssociation* {
    return assocs->IsValidIndex(i) ? assocs->GetItemAt(i) : nullptr;
  };
  for (long t = 0; t < types->GetCount(); ++t) {
    if (!types->IsValidIndex(t)) continue;
    OrgGroup g;
    g.id = t;
    types->GetNameFromId(t, g.name);
    for (long i = 0; i < assocs->GetCount(); ++i) {
      const CRDAssociation* a = assocAt(i);
      // A negative resource id marks the association that stands for the role itself. Those with
      // the same group and role and a resource id of 0 or more become its resources in the inner
      // loop.
      if (!a || a->GetRoleGroupID() != t || a->GetResourceID() >= 0) continue;
      OrgRole r;
      r.association = i;
      roles->GetNameFromId(a->GetRoleID(), r.name);
      for (long j = 0; j < assocs->GetCount(); ++j) {
        const CRDAssociation* b = assocAt(j);
        if (!b || b->GetRoleGroupID() != t || b->GetRoleID() != a->GetRoleID() ||
            b->GetResourceID() < 0)
          continue;
        OrgResource res;
        res.association = j;
        resources->GetNameFromId(b->GetResourceID(), res.name);
        r.resources.push_back(std::move(res));
      }
      g.roles.push_back(std::move(r));
    }
    if (!g.roles.empty()) out.push_back(std::move(g));
  }
  return out;
}

namespace {

// Box 0 is a root whatever its parent field holds, which keeps it from counting as its own child
// when that field is 0.
bool IsRoot(const sNtree* t, int box) { return box == 0 || t->boxes[box].parent < 0; }

// Whether a box with this parent (boxes of that parent, or B itself) shows
// the association.
bool DuplicateUnder(const sNtree* t, int parent, int self, long association) {
  if (association < 0) return false;
  for (int i = 0; i < t->nboxes; ++i) {
    // For a sibling drop the box itself is compared too, since it will stand beside the new one.
    // With self -1 only the children of parent are compared.
    const bool member = self >= 0 ? (i == self || (t->boxes[i].parent == parent && !IsRoot(t, i)))
                                  : (t->boxes[i].parent == parent && !IsRoot(t, i));
    if (member && t->boxes[i].rrgref == association) return true;
  }
  return false;
}

bool HasChildren(const sNtree* t, int box) {
  for (int i = 0; i < t->nboxes; ++i)
    if (i != box && !IsRoot(t, i) && t->boxes[i].parent == box) return true;
  return false;
}

}  // namespace

OrgPlace OrgPlacement(const sNtree* t, int box, long association, POINT pt) {
  if (!t || !t->boxes || box < 0 || box >= t->nboxes) return OrgPlace::kRefused;
  const sNbox& b = t->boxes[box];
  // For a box from (100,50) to (200,90), c is 150 and mid is 70. A drop at (120,60) on a box that
  // is not a root tries kSiblingBefore; one at (170,80) tries the child places first.
  const int c = (b.rect[0] + b.rect[2]) / 2;
  const int mid = (b.rect[1] + b.rect[3]) / 2;
  const bool root = IsRoot(t, box);
  auto sibling = [&](OrgPlace* out) {
    if (root || DuplicateUnder(t, b.parent, box, association)) return false;
    *out = pt.x < c ? OrgPlace::kSiblingBefore : OrgPlace::kSiblingAfter;
    return true;
  };
  auto child = [&](OrgPlace* out) {
    // Without children there is nothing to repeat, so the association need not be compared.
    if (!HasChildren(t, box)) {
      *out = OrgPlace::kOnlyChild;
      return true;
    }
    if (DuplicateUnder(t, box, -1, association)) return false;
    *out = pt.x < c ? OrgPlace::kFirstChild : OrgPlace::kLastChild;
    return true;
  };
  OrgPlace place = OrgPlace::kRefused;
  if (pt.y < mid && !root) {
    if (sibling(&place) || child(&place)) return place;
    return OrgPlace::kRefused;
  }
  if (child(&place)) return place;
  if (!root && sibling(&place)) return place;
  return OrgPlace::kRefused;
}

}  // namespace pm::shell
