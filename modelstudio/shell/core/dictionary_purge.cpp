/*
 * Finds objects of a model that nothing uses and deletes the ones chosen. CollectPurgeItems scans
 * a table and returns texts with slot indexes, and PurgeObjects later takes such indexes back.
 * Deletions and the arrow test pass through the current PurgeHost, which by default works on the
 * model alone. The indexes are plain table positions, so they should be used before the model
 * changes in other ways.
 */
#include "modelstudio/shell/core/dictionary_purge.h"

#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/objects.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {

namespace {

ModelOnlyPurge g_modelOnly;
PurgeHost* g_purge = &g_modelOnly;

void DeleteActivity(sModel* m, int actid) { g_purge->delActiv(m, actid); }
bool ArrowInUse(const sModel* m, int icom) { return g_purge->icomInUse(m, icom); }
void FreeArrow(sModel* m, int icom) { g_purge->freeIcom(m, icom); }

// The name a record is shown under: an arrow referent's arrow, an entity
// referent's entity, else its own.
const char* DisplayName(const sModel* m, const sActiv& a) {
  // For kinds 2 and 3 the record's own name is ignored and xref is an index into the arrow or
  // entity table. An xref outside the table gives null, which CollectPurgeItems treats as having
  // no name.
  if (a.kind == 2) {
    return a.xref >= 0 && a.xref < m->icomslots && m->icoms ? m->icoms[a.xref].name : nullptr;
  }
  if (a.kind == 3) {
    return a.xref >= 0 && a.xref < m->entslots && m->ents ? m->ents[a.xref].name : nullptr;
  }
  return a.name;
}

}  // namespace

void ModelOnlyPurge::delActiv(sModel* model, int actid) { zq_del_activ(model, actid); }
void ModelOnlyPurge::freeIcom(sModel* model, int icom) { zq_free_icom(model, icom); }
// Calls ArrowUsedInModel directly; going through IcomInUse would come back here and recurse
// without end while this host is installed.
bool ModelOnlyPurge::icomInUse(const sModel* model, int icom) {
  return ArrowUsedInModel(model, icom);
}

void SetPurgeHost(PurgeHost* host) { g_purge = host != nullptr ? host : &g_modelOnly; }
PurgeHost& CurrentPurgeHost() { return *g_purge; }
void AppFreeIcom(sModel* model, int icom) { FreeArrow(model, icom); }
bool IcomInUse(const sModel* model, int icom) { return ArrowInUse(model, icom); }
void AppDelActiv(sModel* model, int actid) { DeleteActivity(model, actid); }

std::string PurgeKindWord(BYTE boxtype) {
  switch (boxtype) {
    case 0:
      return MsgText(kStrUndefined) + " " + MsgText(kStrActivity2);
    case 1:
      return MsgText(kStrIDEF0) + " Activity";
    case 2:
      return MsgText(kStrDFD) + " Activity";
    case 3:
      return MsgText(kStrIDEF3) + " Activity";
    case 4:
      return MsgText(kStrDataStore3);
    case 5:
      return MsgText(kStrExternalReference);
    case 6:
      return MsgText(kStrReferent4);
    case 7:
      return MsgText(kStrAsynchronous4);
    case 8:
      return MsgText(kStrSynchronous3);
    case 9:
      return MsgText(kStrAsynchronous3);
    case 10:
      return MsgText(kStrSynchronous4);
    case 11:
      return MsgText(kStrExclusive);
    default:
      return {};
  }
}

// The scan itself can delete activity records, so even a caller that only wants the list may
// change the model. A null model or another kind gives an empty list.
std::vector<PurgeItem> CollectPurgeItems(sModel* m, int kind) {
  std::vector<PurgeItem> items;
  if (!m) return items;
  if (kind == kPurgeDiagramObjects) {
    for (int i = 0; m->acts && i < m->actslots; ++i) {
      const sActiv& a = m->acts[i];
      if (!SlotInUse(a) || actid_in_use(m, i, 2)) continue;
      // An orig of -1 marks a record that repeats no other. The reference a must not be read after
      // the deletion, hence the immediate continue.
      if (a.boxtype == 4 && a.orig != -1) {
        DeleteActivity(m, i);  // a repeat of another data store: nothing to ask
        continue;
      }
      const char* name = DisplayName(m, a);
      if (!name || !*name) {
        DeleteActivity(m, i);
        continue;
      }
      // A record named Ship order with box type 3 is listed as "Ship order (IDEF3 Activity)". The
      // slot index travels with the text because skipped slots make list position and index
      // differ.
      items.push_back({std::string(name) + " (" + PurgeKindWord(a.boxtype) + ")", i});
    }
  } else if (kind == kPurgeArrows) {
    for (int i = 0; m->icoms && i < m->icomslots; ++i) {
      if (!SlotInUse(m->icoms[i]) || ArrowInUse(m, i)) continue;
      // Unlike a diagram object, an arrow without a name is kept and listed with an empty text.
      items.push_back({m->icoms[i].name ? m->icoms[i].name : "", i});
    }
  }
  return items;
}

void PurgeObjects(sModel* m, int kind, const std::vector<int>& indexes) {
  if (!m) return;
  for (int i : indexes) {
    if (kind == kPurgeDiagramObjects) {
      // Bounds and slot state are tested again for each index, because an earlier deletion in the
      // same run may have released the slot. A repeated index is then passed over.
      if (m->acts && i >= 0 && i < m->actslots && SlotInUse(m->acts[i])) DeleteActivity(m, i);
    } else if (kind == kPurgeArrows) {
      if (m->icoms && i >= 0 && i < m->icomslots && SlotInUse(m->icoms[i])) FreeArrow(m, i);
    }
  }
}

// Searches diagram links first, then arrow referents in the activity table, and stops at the first
// hit. A negative index is refused at once, so it cannot match a net or referent that holds a
// negative value.
bool ArrowUsedInModel(const sModel* m, int icom) {
  if (!m || icom < 0) return false;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    if (d.kind != 0 && d.kind != 1 && d.kind != -5 && d.kind != -6) continue;
    const sPage* p = d.page;
    if (!p || !p->links || !p->nets) continue;
    for (int l = 0; l < p->linkslots; ++l) {
      const sNlink& link = p->links[l];
      // A link names its arrow indirectly: link.net picks a net of the same page, and the net
      // holds the arrow index. The range test must come before that lookup.
      if (!link.inuse || link.net < 0 || link.net >= p->netslots) continue;
      if (p->nets[link.net].icom == icom) return true;
    }
  }
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (SlotInUse(a) && a.kind == 2 && a.xref == icom) return true;
  }
  return false;
}

int PurgeCandidateCount(const PurgeCandidate* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

// With two entries, position 1 stops on the second, while position 2 steps past it and returns the
// null that ends the list.
PurgeCandidate* PurgeCandidateAt(PurgeCandidate* list, int position) {
  if (position < 0) return nullptr;
  for (; list && position > 0; list = list->next) --position;
  return list;
}

}  // namespace pm::shell
