// The role dictionary: lookups across its lists, its block in the model
// file, and the flat functions that fill and walk it.
#include "procdata/geometry/role_dict.h"

#include <memory>

#include "procdata/core/globals.h"

CRDRoleDictionary::CRDRoleDictionary() = default;
CRDRoleDictionary::~CRDRoleDictionary() { pm::procdata::ForgetRoleDictWalks(this); }

long CRDRoleDictionary::GetRoleIdFromAssociationID(long association) const {
  return associations_.IsValidIndex(association) ? associations_.GetItemAt(association)->GetRoleID()
                                                 : -1;
}

long CRDRoleDictionary::GetBitmapIdFromRoleId(long role) const {
  if (!roles_.IsValidIndex(role)) return 0;
  const long b = roles_.GetItemAt(role)->GetBitmapId();
  return bitmaps_.IsValidIndex(b) ? b : 0;
}

long CRDRoleDictionary::GetBitmapIdFromAssociationID(long association) const {
  if (!associations_.IsValidIndex(association)) return 0;
  const CRDAssociation* a = associations_.GetItemAt(association);
  if (!roles_.IsValidIndex(a->GetRoleID())) return 0;
  long b = roles_.GetItemAt(a->GetRoleID())->GetBitmapId();
  if (bitmaps_.IsValidIndex(b)) return b;
  if (!role_types_.IsValidIndex(a->GetRoleGroupID())) return 0;
  b = role_types_.GetItemAt(a->GetRoleGroupID())->GetBitmapId();
  return bitmaps_.IsValidIndex(b) ? b : 0;
}

void CRDRoleDictionary::GetResourceNameFromAssociationID(long association, std::string& out) const {
  out.clear();
  if (!associations_.IsValidIndex(association)) return;
  const long r = associations_.GetItemAt(association)->GetResourceID();
  if (r >= 0) resources_.GetNameFromId(r, out);
}

int CRDRoleDictionary::SaveRoleDictionary(HANDLE file, sModel* model) const {
  if (!model) return 0;
  return role_types_.SaveList(file) && bitmaps_.SaveList(file) && roles_.SaveList(file) &&
                 associations_.SaveList(file) && resources_.SaveList(file)
             ? 1
             : 0;
}

// Binds a role of an old file to its group in this dictionary's own list,
// whether or not the model holds this dictionary yet.
int CRDRoleDictionary::AddLegacyAssociation(long role, long group) {
  long found = -1;
  if (associations_.FindItem(CRDAssociation(role, group, -1), found)) return 1;
  long id = -1;
  if (!associations_.AddItem(CRDAssociationContext(role, group, -1), id)) return 0;
  CRDAssociation* added = associations_.GetItemAt(id);
  added->SetRoleID(role);
  added->SetRoleGroupID(group);
  return 1;
}

int CRDRoleDictionary::RestoreRoleDictionary(HANDLE file, sModel* model, short revision) {
  if (!model) return 0;
  associations_.SetModel(model);
  if (!role_types_.RestoreList(file, revision) || !bitmaps_.RestoreList(file, revision)) return 0;
  if (revision < 65) {
    CRDBitmapList dropped;
    if (!dropped.RestoreList(file, revision)) return 0;
  }
  if (!roles_.RestoreList(file, revision)) return 0;
  int result = 1;
  if (revision < 65) {
    // Old files keep a role's group in the role; it becomes an association.
    // The walk ends at the first role without a name, as name walks do.
    CRDRoleListIter walk(&roles_, nullptr, -1);
    walk.Reset();
    while (++walk) {
      const long id = walk.GetCurrentIndex();
      CRDRole* role = walk.GetCurrentItem();
      if (id < 0 || role->GetLegacyRoleGroup() < 0) continue;
      if (!AddLegacyAssociation(id, role->GetLegacyRoleGroup())) return 0;
      role->SetLegacyRoleGroup(-1);
    }
  } else {
    result = associations_.RestoreList(file, revision);
  }
  if (revision >= 66 && result) result = resources_.RestoreList(file, revision);
  return result;
}

// ---- Flat interface -------------------------------------------------------

namespace {

// A live walk and the dictionary whose list it walks.
template <class Iter>
struct Walk {
  std::unique_ptr<Iter> iter;
  const CRDRoleDictionary* dict = nullptr;
};

struct Walks {
  Walk<CRDBitmapListIter> bitmaps;
  Walk<CRDRoleTypeListIter> role_types;
  Walk<CRDRoleListIter> roles;
  Walk<CRDResourceListIter> resources;
  Walk<CRDAssociationListIter> associations;
};

Walks& TheWalks() {
  static Walks walks;
  return walks;
}

CRDRoleDictionary* Dict(sModel* model) { return model ? model->role_dict : nullptr; }

template <class List, class Context>
void Fill(List& list, const Context& context, long n) {
  list.CreateStorage();
  if (n > 0) list.AppendItems(context, n);
}

// Steps a walk of plain iterators (Reset / Advance).
template <class Iter, class Item, class Make>
Item* StepPlain(Walk<Iter>& walk, const CRDRoleDictionary* dict, long* position, Make make) {
  std::unique_ptr<Iter>& live = walk.iter;
  if (!live || *position == -1) {
    live = make();
    walk.dict = dict;
    live->Reset();
  }
  *position = -1;
  if (live->Advance()) {
    *position = live->GetCurrentIndex();
    return live->GetCurrentItem();
  }
  live.reset();
  return nullptr;
}

// Steps a walk of name-list iterators (Reset / ++).
template <class Iter, class Item, class Make>
Item* StepNamed(Walk<Iter>& walk, const CRDRoleDictionary* dict, long* position, Make make) {
  std::unique_ptr<Iter>& live = walk.iter;
  if (!live || *position == -1) {
    live = make();
    walk.dict = dict;
    live->Reset();
  }
  *position = -1;
  if (++*live) {
    *position = live->GetCurrentIndex();
    return live->GetCurrentItem();
  }
  live.reset();
  return nullptr;
}

}  // namespace

void pm::procdata::ResetRoleDictWalks() { TheWalks() = Walks{}; }

namespace {
template <class Iter>
void Forget(Walk<Iter>& walk, const CRDRoleDictionary* dict) {
  if (walk.dict == dict) walk = Walk<Iter>{};
}
}  // namespace

// A walk left live over a dictionary that goes would step through freed
// lists when continued; it ends with its dictionary.
void pm::procdata::ForgetRoleDictWalks(const CRDRoleDictionary* dict) {
  Walks& w = TheWalks();
  Forget(w.bitmaps, dict);
  Forget(w.role_types, dict);
  Forget(w.roles, dict);
  Forget(w.resources, dict);
  Forget(w.associations, dict);
}

extern "C" {

void InitRoleDict(sModel* model, long bitmaps, long role_types, long roles, long resources,
                  long associations) {
  gp_cm = model;
  if (!model) return;
  if (!model->role_dict) {
    auto dict = std::make_unique<CRDRoleDictionary>();
    dict->GetAssociationList()->SetModel(model);
    model->role_dict = dict.release();  // the model owns its dictionary
  }
  CRDRoleDictionary* d = model->role_dict;
  Fill(*d->GetBitmapList(), CRDBitmapContext(), bitmaps);
  Fill(*d->GetRoleTypeList(), CRDRoleTypeContext(), role_types);
  Fill(*d->GetRoleList(), CRDRoleContext(), roles);
  Fill(*d->GetResourceList(), CRDResourceContext(), resources);
  Fill(*d->GetAssociationList(), CRDAssociationContext(-1, -1, -1), associations);
}

void InsertBitmapDataAt(sModel* model, const CRDBitmapImage* item, long id) {
  CRDRoleDictionary* d = Dict(model);
  if (!d || !item) throw XVListException();
  *d->GetBitmapList()->GetItemAt(id) = *item;
}
void InsertRoleTypeDataAt(sModel* model, const CRDRoleType* item, long id) {
  CRDRoleDictionary* d = Dict(model);
  if (!d || !item) throw XVListException();
  *d->GetRoleTypeList()->GetItemAt(id) = *item;
}
void InsertRoleDataAt(sModel* model, const CRDRole* item, long id) {
  CRDRoleDictionary* d = Dict(model);
  if (!d || !item) throw XVListException();
  *d->GetRoleList()->GetItemAt(id) = *item;
}
void InsertResourceDataAt(sModel* model, const CRDResource* item, long id) {
  CRDRoleDictionary* d = Dict(model);
  if (!d || !item) throw XVListException();
  *d->GetResourceList()->GetItemAt(id) = *item;
}
void InsertRRGAssocAt(sModel* model, const CRDAssociation* item, long id) {
  CRDRoleDictionary* d = Dict(model);
  if (!d || !item) throw XVListException();
  *d->GetAssociationList()->GetItemAt(id) = *item;
}

CRDBitmapImage* GetNextBitmap(sModel* model, long* position) {
  CRDRoleDictionary* d = Dict(model);
  if (!position) return nullptr;
  if (!d) {
    *position = -1;
    return nullptr;
  }
  return StepPlain<CRDBitmapListIter, CRDBitmapImage>(TheWalks().bitmaps, d, position, [d] {
    return std::make_unique<CRDBitmapListIter>(d->GetBitmapList());
  });
}

CRDRoleType* GetNextRoleType(sModel* model, long* position) {
  CRDRoleDictionary* d = Dict(model);
  if (!position) return nullptr;
  if (!d) {
    *position = -1;
    return nullptr;
  }
  return StepPlain<CRDRoleTypeListIter, CRDRoleType>(TheWalks().role_types, d, position, [d] {
    return std::make_unique<CRDRoleTypeListIter>(d->GetRoleTypeList());
  });
}

CRDRole* GetNextRole(sModel* model, long* position) {
  CRDRoleDictionary* d = Dict(model);
  if (!position) return nullptr;
  if (!d || d->GetRoleList()->GetNumItems() < 1) {
    *position = -1;
    return nullptr;
  }
  return StepNamed<CRDRoleListIter, CRDRole>(TheWalks().roles, d, position, [d] {
    return std::make_unique<CRDRoleListIter>(d->GetRoleList(), nullptr, -1);
  });
}

CRDResource* GetNextResource(sModel* model, long* position) {
  CRDRoleDictionary* d = Dict(model);
  if (!position) return nullptr;
  if (!d || d->GetResourceList()->GetNumItems() < 1) {
    *position = -1;
    return nullptr;
  }
  return StepNamed<CRDResourceListIter, CRDResource>(TheWalks().resources, d, position, [d] {
    return std::make_unique<CRDResourceListIter>(d->GetResourceList());
  });
}

CRDAssociation* GetNextRRGAssoc(sModel* model, long* position) {
  CRDRoleDictionary* d = Dict(model);
  if (!position) return nullptr;
  if (!d || d->GetAssociationList()->GetNumItems() < 1) {
    *position = -1;
    return nullptr;
  }
  return StepNamed<CRDAssociationListIter, CRDAssociation>(
      TheWalks().associations, d, position, [d] {
        return std::make_unique<CRDAssociationListIter>(d->GetAssociationList(),
                                                        AssociationListIter::All, -1);
      });
}

long GetRoleDictCounts(sModel* model, long* bitmaps, long* role_types, long* roles, long* resources,
                       long* associations) {
  CRDRoleDictionary* d = Dict(model);
  auto put = [](long* out, long v) {
    if (out) *out = v;
  };
  if (!d) {
    put(bitmaps, 0), put(role_types, 0), put(roles, 0), put(resources, 0), put(associations, 0);
    return 0;
  }
  put(bitmaps, d->GetBitmapList()->GetCount());
  put(role_types, d->GetRoleTypeList()->GetCount());
  put(roles, d->GetRoleList()->GetCount());
  put(resources, d->GetResourceList()->GetCount());
  put(associations, d->GetAssociationList()->GetCount());
  return d->GetAssociationList()->GetCount();
}

}  // extern "C"
