#pragma once
// The cost centre dictionary's name list and the wrapper of one cost
// centre for the dictionary grids and the purge dialog.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/model.h"
#include "procdata/core/name_list_iter.h"

class CsCcentIndex;

// The model's cost centres in use, in name order; the tag is the index.
class XVCostCenterListIter : public XVBaseNameListIter {
 public:
  explicit XVCostCenterListIter(sModel* model);
  ~XVCostCenterListIter() override;

 protected:
  void Advance() override;
  void ResetImplementation() override;

 private:
  sModel* m_pModel;
  std::unique_ptr<CsCcentIndex> m_pIndex;
  long m_nNext = -1;
};

class XVCostDictionaryWrapper : public XVBaseWrapper,
                                public XVBaseDefinitionProp,
                                public XVBaseNameProp,
                                public XVBaseObjectIdProp,
                                public XVBaseModifyObjectProp {
 public:
  explicit XVCostDictionaryWrapper(sModel* model);
  // Removes the cost centres marked for deletion, from the last to the first.
  ~XVCostDictionaryWrapper() override;
  void UpdateDisplay() override {}

  int GetObjectId() override { return m_nCcent; }
  BOOL SetObjectId(int id) override;

  void GetName(std::string& name) override;
  BOOL SetName(std::string name) override;
  // Case counts in cost centre names.
  int CompareNames(const char* a, const char* b) override;

  void GetDefinition(std::string& text) override;
  BOOL SetDefinition(std::string text) override;

  BOOL CreateObject() override;
  BOOL ConfirmDelete(BOOL ask) override;
  BOOL CanDelete() override;
  BOOL DeleteObject() override;
  int GetObjectCount() override;

  const std::vector<int>& MarkedForDeletion() const { return m_marked; }

 private:
  sCcent* Current() const;
  int m_nCcent = -1;
  std::vector<int> m_marked;
};
