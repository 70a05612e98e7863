#pragma once
// Sorted search indexes of the main program: per kind of model object, the
// ids of one model's objects in key order, found by key with a binary
// search. An index is a snapshot: its owner keeps it in step with AddIdx at
// the location FindID reported, and DeleteID, or builds a new one.
//
// Keys and their comparisons:
//   CsIcomIndex       arrows in use; the name, or "Untitled Arrow %d" (10271)
//                     with the index for an unnamed one; without case
//   CsCcentIndex      cost centres in use; the name
//   CsERModelIndex    data models that have an identifier; the name and
//                     " { GUID } number" (GetName gives the name alone)
//   CsEntityIndex     entities in use; the name, ties by data model (none
//                     first, then by the data model's display name)
//   CsEAIndex         attributes in use; the shown name ("prefix.name" or
//                     "name"), ties by the owning entity's name
//   CsUdfIndex        UDP definitions in use; the name
//   CsRoleGroupIndex, CsRoleIndex, CsResourceIndex: the role dictionary's
//                     role groups, roles and resources; the name
// All but CsIcomIndex compare with case (bstrcmp).
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/role_dict_iters.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/model.h"
#include "procdata/geometry/role_dict.h"

namespace pm::diagramkinds {

// What the nine indexes share: building, the binary search, adding and
// deleting. A derived index says which ids it holds and what their keys are.
class CsKeyedIndex : public CsBaseIndex {
 public:
  void AddIdx(LONG location, LONG id) override;
  // The id whose key equals key and its location; -1 with the location at
  // which such an object would be inserted (0 for an empty index).
  LONG FindID(const char* key, LONG& location) override;
  void DeleteID(LONG location) override;

  // The key of id: its stored text, or scratch filled with a composed one.
  virtual const char* KeyText(LONG id, std::string& scratch) const = 0;
  // Order of a searched key against an id of the index.
  virtual int CompareKeyWithId(const char* key, LONG id) const;

 protected:
  explicit CsKeyedIndex(sModel* model) : CsBaseIndex(model) {}
  // Sorts ids by CompareIds and keeps them.
  void Build(std::vector<LONG> ids);
  virtual int CompareKeys(const char* a, const char* b) const;
  // Order of two ids whose keys are ka and kb.
  virtual int CompareIds(LONG a, const char* ka, LONG b, const char* kb) const;
  // The id at the cursor, -1 when the cursor is not on one.
  LONG CursorId() const { return GetIdAt(m_nCursor); }
  LONG GetIdAt(LONG location) const {
    return location >= 0 && location < m_nCount ? m_ids[location] : -1;
  }
};

}  // namespace pm::diagramkinds

class CsIcomIndex : public pm::diagramkinds::CsKeyedIndex {
 public:
  explicit CsIcomIndex(sModel* model);
  ~CsIcomIndex() override;
  // The stored name (null or empty for an unnamed arrow).
  const char* GetName() override;
  const char* KeyText(LONG id, std::string& scratch) const override;

 protected:
  int CompareKeys(const char* a, const char* b) const override;
};

class CsCcentIndex : public pm::diagramkinds::CsKeyedIndex {
 public:
  explicit CsCcentIndex(sModel* model);
  ~CsCcentIndex() override;
  const char* GetName() override;
  const char* KeyText(LONG id, std::string& scratch) const override;
};

class CsERModelIndex : public pm::diagramkinds::CsKeyedIndex {
 public:
  explicit CsERModelIndex(sModel* model);
  ~CsERModelIndex() override;
  // The name alone.
  const char* GetName() override;
  // The name followed by " { %08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X } %ld".
  const char* KeyText(LONG id, std::string& scratch) const override;
};

class CsEntityIndex : public pm::diagramkinds::CsKeyedIndex {
 public:
  explicit CsEntityIndex(sModel* model);
  ~CsEntityIndex() override;
  const char* GetName() override;
  const char* KeyText(LONG id, std::string& scratch) const override;

 protected:
  int CompareIds(LONG a, const char* ka, LONG b, const char* kb) const override;

 public:
  // An entity of a data model sorts after a key equal to its name, so a
  // search finds only the entity of no data model.
  int CompareKeyWithId(const char* key, LONG id) const override;

 private:
  const char* DataModelName(LONG id) const;
  int DataModel(LONG id) const;
};

class CsEAIndex : public pm::diagramkinds::CsKeyedIndex {
 public:
  explicit CsEAIndex(sModel* model);
  ~CsEAIndex() override;
  // A new heap copy of the shown name at the cursor; the caller frees it
  // with farzfree. Null when the cursor is on none.
  const char* GetName() override;
  // A new heap copy of the shown name at a location; null outside the index.
  char* GetNameAtLoc(LONG location) const;
  LONG FindID(const char* key, LONG& location) override;
  // The attribute of that shown name that belongs to entity (-1: any).
  LONG FindID(const char* key, LONG entity, LONG& location);
  const char* KeyText(LONG id, std::string& scratch) const override;

 protected:
  int CompareIds(LONG a, const char* ka, LONG b, const char* kb) const override;

 private:
  const char* EntityName(LONG entity) const;
  LONG Entity(LONG id) const;
};

class CsUdfIndex : public pm::diagramkinds::CsKeyedIndex {
 public:
  explicit CsUdfIndex(sModel* model);
  ~CsUdfIndex() override;
  const char* GetName() override;
  const char* KeyText(LONG id, std::string& scratch) const override;
};

namespace pm::diagramkinds {

// The role dictionary indexes: the entries of one list of the model's
// dictionary, taken in the order of its name-list iterator. GetName answers
// a text that stays valid until the next GetName of the same index.
template <class List, class Iter, List* (CRDRoleDictionary::*Get)()>
class RoleDictionaryIndexT : public CsKeyedIndex {
 public:
  explicit RoleDictionaryIndexT(sModel* model) : CsKeyedIndex(model) {
    if (!model || !model->role_dict) return;
    Iter iter((model->role_dict->*Get)());
    std::vector<LONG> ids;
    iter.Reset();
    while (++iter) ids.push_back(static_cast<LONG>(iter.GetTag()));
    Build(std::move(ids));
  }
  const char* GetName() override {
    return CursorId() == -1 ? nullptr : KeyText(CursorId(), m_name);
  }
  const char* KeyText(LONG id, std::string& scratch) const override {
    scratch.clear();
    if (m_pModel && m_pModel->role_dict) (m_pModel->role_dict->*Get)()->GetNameFromId(id, scratch);
    return scratch.c_str();
  }

 private:
  std::string m_name;
};

}  // namespace pm::diagramkinds

class CsRoleGroupIndex
    : public pm::diagramkinds::RoleDictionaryIndexT<CRDRoleTypeList, RoleTypeDictionaryListIter,
                                                    &CRDRoleDictionary::GetRoleTypeList> {
 public:
  using RoleDictionaryIndexT::RoleDictionaryIndexT;
};

class CsRoleIndex
    : public pm::diagramkinds::RoleDictionaryIndexT<CRDRoleList, CXVRoleDictionaryListIter,
                                                    &CRDRoleDictionary::GetRoleList> {
 public:
  using RoleDictionaryIndexT::RoleDictionaryIndexT;
};

class CsResourceIndex
    : public pm::diagramkinds::RoleDictionaryIndexT<CRDResourceList, CXVResourceDictionaryIter,
                                                    &CRDRoleDictionary::GetResourceList> {
 public:
  using RoleDictionaryIndexT::RoleDictionaryIndexT;
};
