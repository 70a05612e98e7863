// The dictionary stages of the merge engine: palette, role dictionary and
// data models. Entities, attributes, UDP definitions and fonts are merged
// inside the engine (model_merge.cpp).
#include <cstring>
#include <string>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/role_dict.h"

namespace pm::modelfiles {
namespace {

// On failure the table pointer stays as it was. The new entries are zeroed, so id slots among them
// start as null and can be tested or deleted.
template <typename T>
bool GrowZeroed(T*& table, int from, int to) {
  void* grown = farzrecalloc(table, static_cast<DWORD>(from), static_cast<DWORD>(to), sizeof(T));
  if (!grown) return false;
  table = static_cast<T*>(grown);
  for (int i = from; i < to; ++i) std::memset(static_cast<void*>(&table[i]), 0, sizeof(T));
  return true;
}

// A source without an id leaves the target's alone. An existing id object is overwritten in place,
// so pointers to it stay valid.
void CopyIdInto(PtUCObjectId*& target, const PtUCObjectId* source) {
  if (!source) return;
  if (target)
    *target = *source;
  else
    target = new PtUCObjectId(*source);
}

// Entries start..start+count-1 of the model's palette into its handle.
void SetEntries(const sColr* pal, int start, int count) {
  // A palette without a handle keeps its colours in the model's table only, and nothing is done
  // here.
  if (!pal->hpal || count <= 0) return;
  std::vector<PALETTEENTRY> entries(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const sPalEntry& e = pal->palPalEntry[start + i];
    entries[static_cast<std::size_t>(i)] = {e.peRed, e.peGreen, e.peBlue, e.peFlags};
  }
  SetPaletteEntries(pal->hpal, static_cast<UINT>(start), static_cast<UINT>(count), entries.data());
}

CRDRoleDictionary* SourceDict(sModel* s) { return s ? s->role_dict : nullptr; }
// The target's dictionary is made on first need, so a source without one leaves the target without
// one as well.
CRDRoleDictionary* TargetDict(sModel* t) {
  if (!t->role_dict) t->role_dict = new CRDRoleDictionary();
  return t->role_dict;
}

// Whether a source entry takes part: a real id, and marked in use unless
// every dictionary entry is merged.
template <typename Item>
bool Merges(long id, const Item* item) {
  return id >= 0 && item && (g_mrgdicts || item->GetInUse());
}

// An entry created by the merge: the source's fields through the class's
// assignment, its repository id by the rule for new objects.
template <typename Item>
void AssignNew(Item* made, const Item& source, const ZQIDHashMap& ids) {
  *made = source;
  // The assignment brought the source's id along. It is dropped, and new_repository_id decides
  // whether the new entry gets one; a null answer leaves it without.
  made->DeleteQuillonId();
  if (PtUCObjectId* id = new_repository_id(ids, source.GetQuillonId())) {
    made->SetQuillonId(id);
    delete id;
  }
  made->ResetInUse();
}

template <typename Item>
void TakeIdIfAllowed(Item* target, const Item& source, int overwrite, const ZQIDHashMap& ids) {
  // Works on a copy of the target's id, because copy_repository_id takes the address of the
  // pointer and may set it. The copy is released here in either case.
  PtUCObjectId* id = target->GetQuillonId() ? new PtUCObjectId(*target->GetQuillonId()) : nullptr;
  copy_repository_id(ids, source.GetQuillonId(), &id, overwrite);
  if (id) target->SetQuillonId(id);
  delete id;
}

// Negative numbers and numbers past the end give -1, so an empty map from a stage that had nothing
// to merge is a valid argument.
long Translate(const IndexMap& map, long id) {
  return id >= 0 && id < static_cast<long>(map.size()) ? map[static_cast<std::size_t>(id)] : -1;
}

// The frame shared by role groups and roles.
template <typename List, typename Item, typename Context>
IndexMap MergeNamedEntries(List* sList, List* tList, int overwrite, const IndexMap& bitmaps,
                           const ZQIDHashMap& ids) {
  // The answer maps each source number to its target number. It stays empty when the source has no
  // entries, and holds -1 for entries that were skipped or could not be added.
  IndexMap map;
  if (!sList || sList->GetCount() == 0) return map;
  map.assign(static_cast<std::size_t>(sList->GetCount()), -1);
  for (long id = 0; id < sList->GetCount(); ++id) {
    if (!sList->IsValidIndex(id)) continue;
    const Item* src = sList->GetItemAt(id);
    if (!Merges(id, src)) continue;
    std::string name;
    src->GetName(name);
    long found = -1;
    const int taken = tList->IsNameInList(name, found);
    if (taken && found < 0) continue;  // a nameless entry counts as taken
    if (!taken) {
      Context context;
      context.SetContextName(name);
      long made = -1;
      if (!tList->AddItem(context, made) || made < 0) continue;
      Item* item = tList->GetItemAt(made);
      AssignNew(item, *src, ids);
      // The assignment left the source's bitmap number in the new entry, which means nothing in
      // the target until it is translated.
      if (src->GetBitmapId() >= 0) item->SetBitmapId(Translate(bitmaps, src->GetBitmapId()));
      map[static_cast<std::size_t>(id)] = made;
      continue;
    }
    Item* item = tList->GetItemAt(found);
    std::string described, own;
    src->GetDescription(described);
    item->GetDescription(own);
    // Without overwrite only an empty description is filled in; with it, the source's text
    // replaces the target's even when it is empty itself.
    if (overwrite || own.empty()) item->SetDescription(described);
    // The condition has already settled that the id may change, which is why the call passes 1 in
    // place of the caller's flag.
    if (src->GetQuillonId() && (overwrite || !item->GetQuillonId()))
      TakeIdIfAllowed(item, *src, 1, ids);
    // Importance and shape have no "unset" value to test here, so an existing entry takes them
    // over only with overwrite.
    if (overwrite) {
      item->SetImportance(src->GetImportance());
      item->SetShapeType(src->GetShapeType());
    }
    if (src->GetBitmapId() >= 0 && (overwrite || item->GetBitmapId() < 0))
      item->SetBitmapId(Translate(bitmaps, src->GetBitmapId()));
    map[static_cast<std::size_t>(id)] = found;
  }
  return map;
}

}  // namespace

void merge_palette(sModel* s, sModel* t, int overwrite) {
  if (!s || !t || !s->pal || s->npal == t->npal) return;
  const int sn = s->npal;
  const int tn = t->pal ? t->npal : 0;
  if (!t->pal) {
    t->pal = static_cast<sColr*>(farzcalloc(1, sizeof(sColr)));
    if (!t->pal) return;
    t->pal->palVersion = kPaletteVersion;
  }
  sColr* sp = s->pal;
  sColr* tp = t->pal;
  int n = tn;
  if (tn < sn) {
    if (!GrowZeroed(tp->palPalEntry, tn, sn) || !GrowZeroed(tp->ids, tn, sn)) return;
    // `n` becomes the larger of the two counts. With 16 target and 20 source colours it is 20, and
    // places 16 to 19 are the new ones.
    n = sn;
  }
  if (!overwrite) {
    // Without overwrite a target palette at least as long as the source's gains nothing.
    if (tn >= sn) return;
    if (sp->qnid && !tp->qnid) tp->qnid = new PtUCObjectId(*sp->qnid);
    tp->palNumEntries = static_cast<WORD>(n);
    for (int i = 0; i < sn; ++i) {
      // The target's own colours stay; only the places beyond its old count take the source's. Ids
      // are handled separately and also fill gaps in the old range.
      if (i >= tn) tp->palPalEntry[i] = sp->palPalEntry[i];
      const PtUCObjectId* sid = sp->ids ? sp->ids[i] : nullptr;
      if (sid && (i >= tn || !tp->ids[i])) {
        delete tp->ids[i];
        tp->ids[i] = new PtUCObjectId(*sid);
      }
    }
    t->npal = n;
    // The handle must have the new size before entries are set at its added places.
    if (tp->hpal) ResizePalette(tp->hpal, static_cast<UINT>(n));
    SetEntries(tp, tn, sn - tn);
    return;
  }
  CopyIdInto(tp->qnid, sp->qnid);
  for (int i = 0; i < sn; ++i) {
    tp->palPalEntry[i] = sp->palPalEntry[i];
    if (sp->ids) CopyIdInto(tp->ids[i], sp->ids[i]);
  }
  // When the source is the shorter one, the target's count stays and its further colours survive
  // behind the overwritten ones.
  if (tn < n) {
    t->npal = n;
    tp->palNumEntries = static_cast<WORD>(n);
    if (tp->hpal) ResizePalette(tp->hpal, static_cast<UINT>(n));
  }
  SetEntries(tp, 0, n);
}

IndexMap merge_bitmaps(sModel* s, sModel* t, int overwrite, const ZQIDHashMap& ids) {
  IndexMap map;
  CRDRoleDictionary* sd = SourceDict(s);
  if (!sd || sd->GetBitmapList()->GetCount() == 0) return map;
  CRDBitmapList* sl = sd->GetBitmapList();
  CRDBitmapList* tl = TargetDict(t)->GetBitmapList();
  // Numbers in this map are used later for the bitmaps of role groups and roles, so this stage has
  // to run before theirs.
  map.assign(static_cast<std::size_t>(sl->GetCount()), -1);
  for (long id = 0; id < sl->GetCount(); ++id) {
    if (!sl->IsValidIndex(id)) continue;
    const CRDBitmapImage* src = sl->GetItemAt(id);
    if (!Merges(id, src)) continue;
    long found = -1;
    const int taken = tl->IsNameInList(src->GetBitmapName(), found);
    if (taken && found < 0) continue;  // a nameless entry counts as taken
    if (!taken) {
      long made = -1;
      if (!tl->AddItem(CRDBitmapContext(src->GetBitmapName()), made) || made < 0) continue;
      AssignNew(tl->GetItemAt(made), *src, ids);
      map[static_cast<std::size_t>(id)] = made;
      continue;
    }
    CRDBitmapImage* item = tl->GetItemAt(found);
    // A bitmap that is already there is replaced as a whole, either on overwrite or when it has no
    // id; otherwise it is only mapped.
    if (overwrite || !item->GetQuillonId()) {
      // Saved before the assignment, which would lose the target's id. It is put back first, so
      // that the id rule sees what the target had before.
      PtUCObjectId* kept = item->GetQuillonId() ? new PtUCObjectId(*item->GetQuillonId()) : nullptr;
      *item = *src;
      // The assignment copied the source's id; the id rule decides instead.
      item->DeleteQuillonId();
      if (kept) item->SetQuillonId(kept);
      delete kept;
      TakeIdIfAllowed(item, *src, 1, ids);
      item->ResetInUse();
    }
    map[static_cast<std::size_t>(id)] = found;
  }
  return map;
}

IndexMap merge_role_types(sModel* s, sModel* t, int overwrite, const IndexMap& bitmaps,
                          const ZQIDHashMap& ids) {
  CRDRoleDictionary* sd = SourceDict(s);
  if (!sd) return {};
  // Role groups and roles run through the same frame and differ only in the list, item and context
  // types.
  return MergeNamedEntries<CRDRoleTypeList, CRDRoleType, CRDRoleTypeContext>(
      sd->GetRoleTypeList(), TargetDict(t)->GetRoleTypeList(), overwrite, bitmaps, ids);
}

IndexMap merge_roles(sModel* s, sModel* t, int overwrite, const IndexMap& bitmaps,
                     const ZQIDHashMap& ids) {
  CRDRoleDictionary* sd = SourceDict(s);
  if (!sd) return {};
  return MergeNamedEntries<CRDRoleList, CRDRole, CRDRoleContext>(
      sd->GetRoleList(), TargetDict(t)->GetRoleList(), overwrite, bitmaps, ids);
}

IndexMap merge_resources(sModel* s, sModel* t, int overwrite, const ZQIDHashMap& ids) {
  IndexMap map;
  CRDRoleDictionary* sd = SourceDict(s);
  if (!sd || sd->GetResourceList()->GetCount() == 0) return map;
  CRDResourceList* sl = sd->GetResourceList();
  CRDResourceList* tl = TargetDict(t)->GetResourceList();
  map.assign(static_cast<std::size_t>(sl->GetCount()), -1);
  for (long id = 0; id < sl->GetCount(); ++id) {
    if (!sl->IsValidIndex(id)) continue;
    const CRDResource* src = sl->GetItemAt(id);
    if (!Merges(id, src)) continue;
    std::string name, described;
    src->GetName(name);
    src->GetDescription(described);
    // Resources are matched by name alone; a different description does not make a second entry.
    long found = tl->FindResourceA(name.c_str());
    if (found < 0) {
      long made = -1;
      // If the entry cannot be added, the map keeps -1 and associations with this resource lose
      // the reference.
      if (!tl->AddItem(CRDResourceContext(name.c_str(), described), made) || made < 0) continue;
      AssignNew(tl->GetItemAt(made), *src, ids);
      map[static_cast<std::size_t>(id)] = made;
      continue;
    }
    CRDResource* item = tl->GetItemAt(found);
    std::string own;
    item->GetDescription(own);
    if (overwrite || own.empty()) item->SetDescription(described);
    if (src->GetQuillonId() && (overwrite || !item->GetQuillonId()))
      TakeIdIfAllowed(item, *src, 1, ids);
    map[static_cast<std::size_t>(id)] = found;
  }
  return map;
}

IndexMap merge_role_associations(sModel* s, sModel* t, int overwrite, const IndexMap& roleGroups,
                                 const IndexMap& roles, const IndexMap& resources,
                                 const ZQIDHashMap& ids) {
  IndexMap map;
  CRDRoleDictionary* sd = SourceDict(s);
  if (!sd || sd->GetAssociationList()->GetCount() == 0) return map;
  CRDAssociationList* sl = sd->GetAssociationList();
  // Called for its effect: the dictionary must exist before the lists of `t` are used below.
  TargetDict(t);
  CRDAssociationList finder(t);
  CRDAssociationList* tl = t->role_dict->GetAssociationList();
  map.assign(static_cast<std::size_t>(sl->GetCount()), -1);
  // A negative number passes through unchanged, so "no role" or "no resource" keeps its exact
  // value; plain Translate would turn every negative into -1.
  auto through = [](const IndexMap& m, long id) { return id >= 0 ? Translate(m, id) : id; };
  for (long id = 0; id < sl->GetCount(); ++id) {
    if (!sl->IsValidIndex(id)) continue;
    const CRDAssociation* src = sl->GetItemAt(id);
    if (!Merges(id, src)) continue;
    // All three numbers are brought into the target's numbering before the search, so the role,
    // group and resource stages must have filled their maps by now.
    const long role = through(roles, src->GetRoleID());
    const long group = through(roleGroups, src->GetRoleGroupID());
    const long resource = through(resources, src->GetResourceID());
    long found = finder.FindAssociation(role, group, resource);
    const bool created = found < 0;
    if (created) {
      finder.AddAssociation(role, group, resource);
      // The index of the new association is found by searching again. If adding failed, this stays
      // negative and goes into the map as such.
      found = finder.FindAssociation(role, group, resource);
    }
    if (found >= 0) {
      CRDAssociation* item = tl->GetItemAt(found);
      // A new association gets its id by the rule for new objects; one that existed takes the
      // source's only on overwrite or when it has none.
      if (created) {
        if (PtUCObjectId* fresh = new_repository_id(ids, src->GetQuillonId())) {
          item->SetQuillonId(fresh);
          delete fresh;
        }
      } else if (src->GetQuillonId() && (overwrite || !item->GetQuillonId())) {
        TakeIdIfAllowed(item, *src, 1, ids);
      }
    }
    map[static_cast<std::size_t>(id)] = found;
  }
  return map;
}

void merge_data_models(const ZQIDHashMap& ids, sModel* s, sModel* t, int overwrite,
                       IndexMap* dataModels) {
  (void)ids;  // a data model's object id is its repository id: one field
  if (!s || !t || !s->extrecs || s->nextrecs <= 0) return;
  for (int i = 0; i < s->nextrecs; ++i) {
    const sTVSource& src = s->extrecs[i];
    // Data models are matched by object id and not by name, so one without an id cannot be placed
    // and is skipped.
    if (!src.qnid) continue;
    int found = find_tvmodel(t, *src.qnid);
    if (found < 0) {
      found = find_or_add_tvmodel(t, *src.qnid, CopyStr(src.name), 0);
    } else if ((overwrite || !t->extrecs[found].name) && src.name) {
      farzfree(t->extrecs[found].name);
      t->extrecs[found].name = CopyStr(src.name);
    }
    // The map is sized by the caller, and sources beyond its end are still merged but not
    // recorded.
    if (dataModels && i < static_cast<int>(dataModels->size()))
      (*dataModels)[static_cast<std::size_t>(i)] = found;
  }
  // Display names are rebuilt once, after the whole list has been merged.
  set_FullTVModDisplayNames(t);
}

}  // namespace pm::modelfiles
