#pragma once
// The role dictionary of a model (its role_dict field): roles, role types,
// the built-in shapes, bitmaps, associations and resources, the lookups
// across them, the dictionary block of the model file, and the flat
// functions by which converters fill and walk a dictionary.
//
// Dictionary block: the sections (see role_lists.h) of role types, bitmaps,
// roles, associations and resources. Older revisions R: below 65 a second
// bitmap section follows the first (read and dropped), roles carry their
// role group and there are no associations; below 66 no resources.
#include <string>

#include "procdata/core/model.h"
#include "procdata/geometry/role_iters.h"
#include "procdata/geometry/role_lists.h"
#include "procdata_export.h"

class PROCDATA_API CRDRoleDictionary {
 public:
  CRDRoleDictionary();
  CRDRoleDictionary(const CRDRoleDictionary&) = delete;
  CRDRoleDictionary& operator=(const CRDRoleDictionary&) = delete;
  virtual ~CRDRoleDictionary();

  CRDRoleList* GetRoleList() { return &roles_; }
  CRDRoleTypeList* GetRoleTypeList() { return &role_types_; }
  CRDShapeList* GetShapeList() { return &shapes_; }
  CRDBitmapList* GetBitmapList() { return &bitmaps_; }
  CRDAssociationList* GetAssociationList() { return &associations_; }
  CRDResourceList* GetResourceList() { return &resources_; }

  long GetRoleIdFromAssociationID(long association) const;
  // 0 (the default bitmap) unless the role names a stored bitmap.
  long GetBitmapIdFromRoleId(long role) const;
  // The role's bitmap, else its role group's, else 0.
  long GetBitmapIdFromAssociationID(long association) const;
  void GetResourceNameFromAssociationID(long association, std::string& out) const;

  int SaveRoleDictionary(HANDLE file, sModel* model) const;
  // Into a fresh dictionary; throws XVListException when a list has storage.
  int RestoreRoleDictionary(HANDLE file, sModel* model, short revision);

 private:
  int AddLegacyAssociation(long role, long group);

  CRDRoleList roles_;
  CRDRoleTypeList role_types_;
  CRDShapeList shapes_;
  CRDBitmapList bitmaps_;
  CRDAssociationList associations_;
  CRDResourceList resources_;
};

// ---- Flat interface ---------------------------------------------------------
// InitRoleDict makes model current, gives it a dictionary when it has none
// and fills each list with n default items (throws XVListException when a
// list already has storage). The insert functions copy an item into an
// existing slot (XVListException for an id that names no item). A walk
// starts with *position -1 and ends with a null answer; one walk of each kind
// is live at a time, process-wide.
extern "C" {
PROCDATA_API void InitRoleDict(sModel* model, long bitmaps, long role_types, long roles,
                               long resources, long associations);
PROCDATA_API void InsertBitmapDataAt(sModel* model, const CRDBitmapImage* item, long id);
PROCDATA_API void InsertRoleTypeDataAt(sModel* model, const CRDRoleType* item, long id);
PROCDATA_API void InsertRoleDataAt(sModel* model, const CRDRole* item, long id);
PROCDATA_API void InsertResourceDataAt(sModel* model, const CRDResource* item, long id);
PROCDATA_API void InsertRRGAssocAt(sModel* model, const CRDAssociation* item, long id);
PROCDATA_API CRDBitmapImage* GetNextBitmap(sModel* model, long* position);
PROCDATA_API CRDRoleType* GetNextRoleType(sModel* model, long* position);
PROCDATA_API CRDRole* GetNextRole(sModel* model, long* position);
PROCDATA_API CRDResource* GetNextResource(sModel* model, long* position);
PROCDATA_API CRDAssociation* GetNextRRGAssoc(sModel* model, long* position);
PROCDATA_API long GetRoleDictCounts(sModel* model, long* bitmaps, long* role_types, long* roles,
                                    long* resources, long* associations);
}

namespace pm::procdata {
// Ends the five live walks (tests, and before a model that they walk goes).
PROCDATA_API void ResetRoleDictWalks();
// Ends the walks over dict's lists (its destructor calls this).
void ForgetRoleDictWalks(const CRDRoleDictionary* dict);
}  // namespace pm::procdata
