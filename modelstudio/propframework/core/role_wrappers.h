#pragma once
// The dictionary-row wrappers of the role dictionary's roles, role groups
// (role types) and resources: positioned on a position of their list, they
// read and write the item for the grid columns and the commit of imported
// rows, create, confirm and delete items (with the associations that name
// them) and keep the role-group memberships of a role and the associations
// of a resource. Beside them the role association table, the sorted list of
// role-in-role-group associations the resource grid offers, and the
// resource association index of the commit of imported rows.
#include <optional>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/string_ids.h"

namespace pm::propframework {

// What the three rows share: the item at the current position of one list
// of the model's role dictionary.
template <class Item, class List, class Context>
class RoleDictionaryRow : public XVBaseWrapper,
                          public XVBaseDefinitionProp,
                          public XVBaseNameProp,
                          public XVBaseModifyObjectProp,
                          public XVBaseObjectIdProp {
 public:
  void UpdateDisplay() override {}

  int GetObjectId() override;
  BOOL SetObjectId(int index) override;
  void GetName(std::string& name) override;
  BOOL SetName(std::string name) override;
  void GetDefinition(std::string& text) override;
  BOOL SetDefinition(std::string text) override;
  BOOL CreateObject() override;
  BOOL ConfirmDelete(BOOL ask) override;
  BOOL CanDelete() override;
  // Removes the item and every association that names it.
  BOOL DeleteObject() override;
  int GetObjectCount() override;

 protected:
  using ListOf = List* (CRDRoleDictionary::*)();
  using AssocId = long (CRDAssociation::*)() const;
  RoleDictionaryRow(sModel* model, ListOf listOf, AssocId assocId,
                    pm::uiresources::StringId deleteQuestion);

  CRDRoleDictionary* Dictionary() const;

  List* m_pList = nullptr;
  Item* m_pItem = nullptr;
  int m_nIndex = -1;

 private:
  AssocId m_assocId;
  pm::uiresources::StringId m_nDeleteQuestion;
};

// The stores of a role's role groups and a resource's associations over an
// association list (the model dictionary's; tests hand their own). Each
// answers FALSE when a removal is refused or an addition fails, keeping
// what was done before it.
long StoreRoleTypes(CRDAssociationList& associations, long role, const std::vector<int>& groups);
long StoreRoleAssociations(CRDAssociationList& associations, long resource,
                           const std::vector<CRDAssociation>& entries);

}  // namespace pm::propframework

class XVRoleDTWrapper
    : public pm::propframework::RoleDictionaryRow<CRDRole, CRDRoleList, CRDRoleContext>,
      public XVBaseShapeProp,
      public XVBaseBitmapImageProp,
      public XVBaseRoleTypeProp,
      public XVBaseImportanceProp,
      public XVBaseRfrnceNmbrProp {
 public:
  explicit XVRoleDTWrapper(sModel* model);

  int GetShape() override;
  BOOL SetShape(int shape) override;
  CRDBitmapList* GetBitmapList() override;
  int GetBitmapIndex() override;
  BOOL SetBitmapIndex(int index) override;
  int GetImportance() override;
  BOOL SetImportance(int importance) override;
  void RoleTypeReserved1(int, int) override {}
  // The role group of every association of the role, in list order.
  void GetRoleTypeList(int role, std::vector<int>& roleTypes) override;
  int RoleTypeReserved2(int, int) override { return 1; }
  // Makes the role's plain memberships those of the groups: a membership
  // kept stays, one dropped goes with the role's resource associations in
  // that group, a new group gets a plain membership.
  long SetRoleTypes(int role, std::vector<int> roleTypes) override;
  // Roles carry no reference number.
  void GetReferenceNumber(int& number) override { number = -1; }
  BOOL SetReferenceNumber(int) override { return m_pItem ? TRUE : FALSE; }
  void FindNextFreeNumber(int& number) override { number = -1; }
  BOOL IsNumberAvailable(int) override { return TRUE; }
};

class XVRoleTypeDTWrapper
    : public pm::propframework::RoleDictionaryRow<CRDRoleType, CRDRoleTypeList, CRDRoleTypeContext>,
      public XVBaseShapeProp,
      public XVBaseBitmapImageProp,
      public XVBaseImportanceProp {
 public:
  explicit XVRoleTypeDTWrapper(sModel* model);

  int GetShape() override;
  BOOL SetShape(int shape) override;
  CRDBitmapList* GetBitmapList() override;
  int GetBitmapIndex() override;
  BOOL SetBitmapIndex(int index) override;
  int GetImportance() override;
  BOOL SetImportance(int importance) override;
};

class XVResourceDTWrapper
    : public pm::propframework::RoleDictionaryRow<CRDResource, CRDResourceList, CRDResourceContext>,
      public XVBaseResourceProp {
 public:
  // Frees the role association table.
  explicit XVResourceDTWrapper(sModel* model);
  ~XVResourceDTWrapper() override;

  int GetResourceValue() override { return m_nResourceValue; }
  void SetResourceValue(int value) override { m_nResourceValue = value; }
  // Copies of the resource's associations, in list order.
  void GetRoleAssociations(int resource, std::vector<CRDAssociation>& associations) override;
  // Makes the resource's associations those of the entries (role group and
  // role of each).
  long SetRoleAssociations(int resource, std::vector<CRDAssociation> associations) override;

 private:
  int m_nResourceValue = -1;
};

// One entry of the role association table: a plain membership and its text
// "role group / role".
struct sRoleAssocEntry {
  long id = -1;
  std::string text;
};

// The process-wide role association table.
int GetRoleAssociationCount();
// Null when the table is empty or not built.
const sRoleAssocEntry* GetRoleAssociationTable();
// Builds the table from the current model (gp_cm): every association
// without resource whose role and role group both have names, sorted by
// text; the previous table is freed first. Nothing without a current model
// or role dictionary.
void BuildRoleAssociationTable();
// Frees the table.
void FreeRoleAssociationTable();

// The associations of every resource of a model, for the commit of imported
// rows. Holds references into the association list, which must not change
// while it lives.
class ResourceAssocs {
 public:
  explicit ResourceAssocs(sModel* model);
  virtual ~ResourceAssocs();
  ResourceAssocs(const ResourceAssocs&) = delete;
  ResourceAssocs& operator=(const ResourceAssocs&) = delete;

  // For each association of the resource, in list order, the role group's
  // name and then the role's name (empty for ids that name no item);
  // nothing for a resource without a collection.
  void GetAssociationTexts(long resource, std::vector<std::string>& texts) const;

 private:
  CRDRoleTypeList* m_pRoleTypes = nullptr;
  CRDRoleList* m_pRoles = nullptr;
  CRDResourceList* m_pResources = nullptr;
  CRDAssociationList* m_pAssociations = nullptr;
  std::vector<std::optional<std::vector<CRDAssociation*>>> m_table;
};
