#pragma once
// The columns of the role, role group and resource dictionaries: a role's
// role groups, a resource's role / role group associations, importance,
// bitmap, shape and a resource choice. The two list columns keep their
// values in arrays the strategy owns, one per cell set up.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/column_strategies.h"
#include "modelstudio/gridcells/xv_role_cells.h"

class XVBaseObjectIdProp;
class XVBaseRoleTypeProp;
class XVBaseResourceProp;
class XVBaseImportanceProp;
class XVBaseBitmapImageProp;
class XVBaseShapeProp;

class CXVRoleTypeStrategy : public CXVBaseStrategy {
 public:
  CXVRoleTypeStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
  ~CXVRoleTypeStrategy() override;
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override { return TRUE; }

 private:
  XVBaseObjectIdProp* m_pId;
  XVBaseRoleTypeProp* m_pRoleTypes;
  std::vector<std::unique_ptr<XVRoleGroupIdArray>> m_arrays;
};

class CXVRRGAssociationStrategy : public CXVBaseStrategy {
 public:
  CXVRRGAssociationStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
  ~CXVRRGAssociationStrategy() override;
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override { return TRUE; }

 private:
  XVBaseObjectIdProp* m_pId;
  XVBaseResourceProp* m_pResource;
  std::vector<std::unique_ptr<XVRoleAssociationArray>> m_arrays;
};

class CXVImportanceStrategy : public CXVBaseStrategy {
 public:
  CXVImportanceStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override { return TRUE; }

 private:
  XVBaseImportanceProp* m_pImportance;
};

class CXVBitmapStrategy : public CXVBaseStrategy {
 public:
  CXVBitmapStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override { return TRUE; }

 private:
  XVBaseBitmapImageProp* m_pBitmap;
};

class CXVShapeStrategy : public CXVBaseStrategy {
 public:
  CXVShapeStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override { return TRUE; }

 private:
  XVBaseShapeProp* m_pShape;
};

class CXVResourceStrategy : public CXVBaseStrategy {
 public:
  CXVResourceStrategy(CDictionaryCore* core, XVBaseWrapper* wrapper, int kind);
  void SetupCell() override;
  BOOL LoadCell() override;
  BOOL StoreCell() override;
  BOOL ValidateCell() override { return TRUE; }

 private:
  XVBaseResourceProp* m_pResource;
};

namespace pm::dictionaries {
// The strategy of one of the classes above by class name (the resource
// strategy serves two kinds); null for another name.
std::unique_ptr<CXVBaseStrategy> MakeRoleStrategy(const std::string& className, int kind,
                                                  CDictionaryCore* core, XVBaseWrapper* wrapper);
}  // namespace pm::dictionaries
