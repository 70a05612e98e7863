#pragma once
// What the commit storage needs of one dictionary kind (1 to 13): the
// name-list iterator that walks the kind's objects, the dictionary wrapper
// whose property interfaces read and change them, and the sorted name index
// that finds an object by name and takes new names. Each holder owns what
// it holds and builds it over the current model (gp_cm) when it is switched
// to a kind.
#include <memory>

#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/name_list_iter.h"

// The activity index narrowed to one box kind: ids walked and names found
// among the boxes of that kind only (0 counts every activity kind 0 to 3,
// 7 every junction kind 7 to 11).
class CActivityIndex : public CsBaseIndex {
 public:
  explicit CActivityIndex(sModel* model);
  ~CActivityIndex() override;
  LONG GetFirstId() override;
  LONG GetNextId() override;
  LONG GetIdFromLoc(LONG position) override;
  // The name of the current id (null when it has none).
  const char* GetName() override;
  void AddIdx(LONG position, LONG id) override;
  // The id of the box of that name and kind, or -1; position is where the
  // name stands or would be inserted in the name order.
  LONG FindID(const char* name, LONG& position) override;
  void DeleteID(LONG position) override;

 protected:
  CActivityIndex(sModel* model, BYTE boxKind);
  virtual LONG FirstOfKind();
  virtual LONG NextOfKind();

  CsActivIndex m_index;
  BYTE m_nBoxKind;
  LONG m_nCurrentId = -1;
};

class CDatastoreIndex : public CActivityIndex {
 public:
  explicit CDatastoreIndex(sModel* model) : CActivityIndex(model, 4) {}

 protected:
  LONG FirstOfKind() override { return m_index.GetFirstDataStoreId(); }
  LONG NextOfKind() override { return m_index.GetNextDataStoreId(); }
};

class CJunctionIndex : public CActivityIndex {
 public:
  explicit CJunctionIndex(sModel* model) : CActivityIndex(model, 7) {}

 protected:
  LONG FirstOfKind() override { return m_index.GetFirstJunctionId(); }
  LONG NextOfKind() override { return m_index.GetNextJunctionId(); }
};

class CReferentIndex : public CActivityIndex {
 public:
  explicit CReferentIndex(sModel* model) : CActivityIndex(model, 6) {}

 protected:
  LONG FirstOfKind() override { return m_index.GetFirstReferentId(); }
  LONG NextOfKind() override { return m_index.GetNextReferentId(); }
};

class CExternalIndex : public CActivityIndex {
 public:
  explicit CExternalIndex(sModel* model) : CActivityIndex(model, 5) {}

 protected:
  LONG FirstOfKind() override { return m_index.GetFirstExternalId(); }
  LONG NextOfKind() override { return m_index.GetNextExternalId(); }
};

// SetKind, on each holder: the same kind keeps what is held (TRUE);
// otherwise what is held goes, and kinds 1 to 13 build anew over the
// current model (TRUE). A kind below 1, no current model, or another kind
// leaves the holder empty and unbound (kind -1) and answers FALSE.
class CIterator {
 public:
  virtual ~CIterator();
  BOOL SetKind(int kind);
  int GetKind() const { return m_nKind; }
  XVBaseNameListIter* Get() const { return m_pIter.get(); }

 private:
  int m_nKind = -1;
  std::unique_ptr<XVBaseNameListIter> m_pIter;
};

class CWrapper {
 public:
  virtual ~CWrapper();
  BOOL SetKind(int kind);
  int GetKind() const { return m_nKind; }
  XVBaseWrapper* Get() const { return m_pWrapper.get(); }

 private:
  std::unique_ptr<XVBaseWrapper> m_pWrapper;
  int m_nKind = -1;
};

class CIndexes {
 public:
  virtual ~CIndexes();
  BOOL SetKind(int kind);
  int GetKind() const { return m_nKind; }
  CsBaseIndex* Get() const { return m_pIndex.get(); }

 private:
  std::unique_ptr<CsBaseIndex> m_pIndex;
  int m_nKind = -1;
};
