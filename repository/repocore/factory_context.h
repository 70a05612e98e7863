#pragma once
// Factory contexts: the record that travels with a request to make a
// repository object and says which object is meant, so that the class
// factory and the code that opens stored models can build a new object or
// recognise an existing one.
#include <string>

#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"

class CQNObject;
class CQNDefaultPhysPropHandler;

class REPOOBJECTS_API CQNFactoryContext {
 public:
  CQNFactoryContext();
  CQNFactoryContext(unsigned short classId, const char* name, DWORD objectId);
  explicit CQNFactoryContext(CQNObject* object);
  CQNFactoryContext(const CQNFactoryContext&) = default;
  CQNFactoryContext& operator=(const CQNFactoryContext&) = default;
  virtual ~CQNFactoryContext() = default;

  // Hands the question to the object's own CompareIdentity.
  virtual TVRCOMP CompareIdentity(CQNObject* object);

  // Class, name, ids, sub-object id, archive flag and parent from the
  // object; the origin id, the copying flag, the second identifier and the
  // word stay as they were.
  void InitializeFromObject(CQNObject* object);

  DWORD MasterId() const { return m_nMasterId; }
  void SetMasterId(DWORD id) { m_nMasterId = id; }
  BYTE* OriginId() { return m_OriginId; }
  const BYTE* OriginId() const { return m_OriginId; }
  // Copies exactly 20 bytes (null clears the origin id).
  void SetOriginId(const BYTE* id);
  bool CopyingFromTemplate() const { return m_bCopyingFromTemplate; }
  void SetCopyingFromTemplate(bool on) { m_bCopyingFromTemplate = on; }

  // The fields the flat function set reads and writes one by one.
  std::string m_strName;
  SHORT m_nClass = 0;
  DWORD m_nId = 0;
  DWORD m_nSubObjectId = 0;
  int m_bArchive = 0;
  DWORD m_nParentId = 0;
  WORD m_nParentRelId = 0;
  // Kept for a client layer: cleared at construction and copied, never
  // read here.
  BYTE m_SecondId[20] = {};
  WORD m_nWord = 0;

 private:
  DWORD m_nMasterId = 0;
  BYTE m_OriginId[20] = {};
  bool m_bCopyingFromTemplate = false;
};

// The same record with an identity test of its own: the object ids.
class REPOOBJECTS_API CQNSimpleFactoryContext : public CQNFactoryContext {
 public:
  using CQNFactoryContext::CQNFactoryContext;
  TVRCOMP CompareIdentity(CQNObject* object) override;
};

// Empty bases of a client layer's own contexts.
class REPOOBJECTS_API CQNClassFactoryContext {
 public:
  CQNClassFactoryContext() = default;
  CQNClassFactoryContext(const CQNClassFactoryContext&) = default;
  CQNClassFactoryContext& operator=(const CQNClassFactoryContext&) { return *this; }
  virtual ~CQNClassFactoryContext() = default;
};

class REPOOBJECTS_API CQNPropFactoryContext {
 public:
  CQNPropFactoryContext() = default;
  CQNPropFactoryContext(const CQNPropFactoryContext&) = default;
  CQNPropFactoryContext& operator=(const CQNPropFactoryContext&) { return *this; }
  virtual ~CQNPropFactoryContext() = default;
};

// The context with which physical property records are made: the handler
// (not owned) and the property's index in its table.
class REPOOBJECTS_API CQNPhysPropFactCtx : public CQNPropFactoryContext {
 public:
  CQNPhysPropFactCtx(CQNDefaultPhysPropHandler* handler, int value)
      : m_pHandler(handler), m_nValue(value) {}
  CQNPhysPropFactCtx(const CQNPhysPropFactCtx&) = default;
  CQNPhysPropFactCtx& operator=(const CQNPhysPropFactCtx& other) {
    m_pHandler = other.m_pHandler;
    m_nValue = other.m_nValue;
    return *this;
  }

  CQNDefaultPhysPropHandler* m_pHandler;
  int m_nValue;
};
