#pragma once
// Physical properties: the DBMS-specific settings of a repository object,
// each a 16-bit property id with an ordered list of values (integer, text
// or reference to another object). CQNDefaultPhysPropHandler keeps all of
// an object's physical properties in one block that grows on demand: three
// entries at a time while small, tripling from 50 entries on.
//
// Also the property records and property iterators that the finders hand
// out: CQNProperty, CQNPhysicalProperty, CQNPropIter, CQNPhysPropIter.
#include <functional>
#include <string>

#include "platform/core/collections.h"
#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/qn_types.h"

class CQNObject;

// A value read from the table: the integer in the low word, a text's
// characters or an object in the pointer.
using RTM_VAL = RtmValue;

// The type of one value.
enum PHYSPROP_TYPE : int {
  PHYSPROP_NONE = 0,
  PHYSPROP_OBJECT = 1,
  PHYSPROP_INTEGER = 2,
  PHYSPROP_TEXT = 3,
};

// Type flags of a value entry.
inline constexpr WORD kPhysPropInteger = 0x1;
inline constexpr WORD kPhysPropText = 0x2;
inline constexpr WORD kPhysPropObject = 0x4;

struct PHYSICAL_PROP_TABLE_HEADER {
  DWORD propCapacity = 0;
  DWORD propsInUse = 0;
  DWORD valueCapacity = 0;
  DWORD valuesInUse = 0;
};

struct PHYSICAL_PROP_MAP_ENTRY {
  DWORD firstValue = 0;  // index into the value entries
  DWORD valueCount = 0;
  WORD propertyId = 0;
};

struct PHYSICAL_PROP {
  WORD propertyId = 0;
  LONG intValue = 0;
  std::string* text = nullptr;  // owned by the entry
  CQNObject* object = nullptr;  // referenced, not owned
  WORD typeFlags = 0;
};

class CQNDefaultPhysPropHandler;
class CQNPropUpdate;

// Base of property records.
class REPOOBJECTS_API CQNProperty {
 public:
  CQNProperty() = default;
  CQNProperty(const CQNProperty&) = default;
  CQNProperty& operator=(const CQNProperty& other) {
    m_bReadOnly = other.m_bReadOnly;
    return *this;
  }
  virtual ~CQNProperty();

  // Writes the values through the writer; the first failing code ends it.
  virtual TVRRC Save(CQNPropUpdate*) { return 0; }
  virtual RTM_VAL GetValue(unsigned) { return RTM_VAL{}; }
  virtual PHYSPROP_TYPE GetType(unsigned) { return PHYSPROP_NONE; }
  virtual CQNObject* GetValueObject(unsigned) { return nullptr; }
  virtual int IsNull() { return 0; }
  // Non-zero when the values differ.
  virtual int CompareValue(CQNProperty*) { return 0; }
  // The record's own value comparison: true when the values are the same.
  bool operator==(CQNProperty& other) { return CompareValue(&other) == 0; }

  int ReadOnly() const { return m_bReadOnly; }
  void SetReadOnly(int on) { m_bReadOnly = on; }

 private:
  int m_bReadOnly = 0;
};

// One property of a handler, by its number in the handler's table; owned by
// whoever asked for it.
class REPOOBJECTS_API CQNPhysicalProperty : public CQNProperty {
 public:
  CQNPhysicalProperty(CQNDefaultPhysPropHandler* handler, int number)
      : m_pHandler(handler), m_nNumber(number) {}
  CQNPhysicalProperty(const CQNPhysicalProperty&) = default;
  CQNPhysicalProperty& operator=(const CQNPhysicalProperty& other) {
    CQNProperty::operator=(other);
    m_pHandler = other.m_pHandler;
    m_nNumber = other.m_nNumber;
    return *this;
  }

  // Each value in index order to the writer's save of its type.
  TVRRC Save(CQNPropUpdate* writer) override;
  RTM_VAL GetValue(unsigned valueIndex) override;
  PHYSPROP_TYPE GetType(unsigned valueIndex) override;
  CQNObject* GetValueObject(unsigned valueIndex) override;
  CQNObject* GetValueObject() { return GetValueObject(0); }
  // No value, or one value that is a missing or empty text.
  int IsNull() override;
  // Different counts, types or values (texts compared exactly, references
  // the same object or identical by CompareIdentity).
  int CompareValue(CQNProperty* other) override;
  // Nonzero when the property ids differ.
  virtual int CompareIdentity(CQNProperty* other);
  // Appends every value to the target with the same id and index; a
  // reference is mapped to the target's side (21504 when it cannot be).
  virtual TVRRC CopyTo(CQNObject* target);
  virtual void GetValueString(CString& text, int valueIndex);
  // 1 unless a referenced object refuses the permission.
  virtual int HasPermission(unsigned short permission);
  virtual void FindAndLinkRelatedUpdates(CQNPropUpdate* writer);
  virtual void RemoveCancelledDeletes(CQNPropUpdate* writer);
  virtual void Clear() {}

  // Virtual, so that records of other kinds of property give their own.
  virtual unsigned GetPropId();
  virtual unsigned GetValueCount();
  CQNDefaultPhysPropHandler* GetHandler() const { return m_pHandler; }
  int GetNumber() const { return m_nNumber; }

 private:
  CQNDefaultPhysPropHandler* m_pHandler;
  int m_nNumber;
};

// Base of property iterators.
class REPOOBJECTS_API CQNPropIter {
 public:
  CQNPropIter() = default;
  virtual ~CQNPropIter();
  // False at the end.
  virtual bool Advance() = 0;
  // A new record of the current property, owned by the caller.
  virtual CQNProperty* GetValue() = 0;
  virtual int Filter() { return 0; }
  virtual void* DumpValue(void* value) { return value; }
  CQNPropIter& operator++() {
    Advance();
    return *this;
  }
};

// Iterates the properties of one handler in their order. Advance moves to
// the next property and is false when there is none: call it before the
// first GetValue.
class REPOOBJECTS_API CQNPhysPropIter : public CQNPropIter {
 public:
  explicit CQNPhysPropIter(CQNDefaultPhysPropHandler* handler) : m_pHandler(handler) {}
  virtual void Initialize() { m_nPosition = 0; }
  bool Advance() override;
  CQNProperty* GetValue() override;

 private:
  CQNDefaultPhysPropHandler* m_pHandler;
  DWORD m_nPosition = 0;
  bool m_bStarted = false;
};

// The writer of property values: one save per value, the links of a
// value's update with the updates it depends on, and the user-cancel of a
// referenced object's delete. The bases do nothing (0).
class REPOOBJECTS_API CQNPropUpdate {
 public:
  virtual TVRRC SaveLong(CQNObject*, unsigned, unsigned long, int) { return 0; }
  virtual TVRRC SaveString(CQNObject*, unsigned, const char*, int) { return 0; }
  virtual TVRRC SaveReference(CQNObject*, unsigned, CQNObject*, int) { return 0; }
  virtual void LinkLongUpdate(CQNObject*, unsigned, unsigned long, int) {}
  virtual void LinkStringUpdate(CQNObject*, unsigned, const char*, int) {}
  virtual void LinkRefUpdate(CQNObject*, unsigned, CQNObject*, int) {}
  virtual void RemoveCancelledDeletes(CQNObject*, CQNObject*) {}
  virtual ~CQNPropUpdate();
};

class REPOOBJECTS_API CQNDefaultPhysPropHandler {
 public:
  CQNDefaultPhysPropHandler() = default;
  CQNDefaultPhysPropHandler(const CQNDefaultPhysPropHandler&) = delete;
  CQNDefaultPhysPropHandler& operator=(const CQNDefaultPhysPropHandler&) = delete;

  // --- The table of operations, in its order ---
  // Frees every value and the block.
  virtual ~CQNDefaultPhysPropHandler();
  virtual CQNObject* GetPhysPropOwner() = 0;
  virtual DWORD GetExpectedPhysicalProps() { return 3; }
  virtual DWORD GetExpectedPhysicalPropValues() { return 3; }
  virtual DWORD GetOverflowPhysicalProps() { return 3; }
  virtual DWORD GetOverflowPhysicalPropValues() { return 3; }

  // Setters: the value at the index of the property, or (append non-zero)
  // a new value at the end of the last property or of a new property; 2
  // when there is no such value or the property is not the last one.
  TVRRC DFLTSetPhysicalProp(unsigned propertyId, DWORD value, int valueIndex, int append);
  TVRRC DFLTSetPhysicalProp(unsigned propertyId, const char* value, int valueIndex, int append);
  // An object value takes a reference through the owner (unless
  // noReference); a null object removes the value.
  TVRRC DFLTSetPhysicalProp(unsigned propertyId, CQNObject* value, int valueIndex, int append,
                            int noReference);

  // The property number of an id, -1 when absent.
  int FindPhysicalProp(unsigned propertyId);
  // By the current repository's physical property name.
  int FindPhysicalProp(const char* propertyName, WORD flag);
  // A new record from the installed class factory (CreateProperty), owned
  // by the caller; null when absent.
  CQNPhysicalProperty* DFLTFindProperty(unsigned propertyId);
  CQNPhysicalProperty* DFLTFindProperty(const char* propertyName);
  unsigned DFLTGetPhysicalPropCount();
  // A new iterator over the properties, owned by the caller.
  CQNPhysPropIter* DFLTGetPropertyIterator();

  // Numbered reads: a number or index out of range is reported as an
  // internal error and answers 0 (none) or -1 for the value.
  unsigned GetPhysicalPropId(int number);
  unsigned GetPhysicalPropValueCount(int number);
  PHYSPROP_TYPE GetPhysicalPropType(int number, WORD valueIndex);
  RTM_VAL GetPhysicalPropValue(int number, WORD valueIndex);
  // The value (index >= 0) or all values joined with ", " as text.
  void GetPhysicalPropString(int number, CString& text, int valueIndex);
  // The first value of the named property as text; null when absent.
  const char* GetPhysicalProp(const char* propertyName, WORD flag);
  void DFLTClearPhysicalProps();

  // The block's header (null without a block), for reports and tests.
  const PHYSICAL_PROP_TABLE_HEADER* GetPhysicalPropTableHeader() const { return m_pTable; }

 private:
  PHYSICAL_PROP* GetPhysicalPropEntry(unsigned propertyId, int valueIndex);
  TVRRC RemovePhysicalPropEntry(unsigned propertyId, int valueIndex);
  void AllocatePhysicalPropTable(DWORD propCapacity, DWORD valueCapacity);
  void ReallocatePhysicalPropTable();
  bool GetPhysicalPropTable(PHYSICAL_PROP_TABLE_HEADER*& header, PHYSICAL_PROP_MAP_ENTRY*& props,
                            PHYSICAL_PROP*& values) const;
  // The value entry of a number and index, or null after reporting.
  PHYSICAL_PROP* CheckedValue(int number, WORD valueIndex);
  bool CheckedNumber(int number);

  // One allocation: the header, then the property entries, then the value
  // entries.
  PHYSICAL_PROP_TABLE_HEADER* m_pTable = nullptr;
};

namespace pm::repocore {

// The object's name as update scripts show it (GetScriptName (text, 0, 1))
// and the catalogue's id of a property name within the object's class
// (GetPropertyId).
class REPOOBJECTS_API ObjectNamingHost {
 public:
  virtual ~ObjectNamingHost() = default;
  // The text comes in empty.
  virtual void scriptName(CQNObject* object, CString& text, int bold, int withClass) = 0;
  virtual unsigned short propertyId(CQNObject* object, const char* propertyName) = 0;
};
// The objects' own GetScriptName and GetPropertyId; tests derive their
// answers from it.
class REPOOBJECTS_API BuiltObjectNaming : public ObjectNamingHost {
 public:
  void scriptName(CQNObject* object, CString& text, int bold, int withClass) override;
  unsigned short propertyId(CQNObject* object, const char* propertyName) override;
};
// The host is not owned; null puts BuiltObjectNaming back.
REPOOBJECTS_API void SetObjectNamingHost(ObjectNamingHost* host);
REPOOBJECTS_API ObjectNamingHost& CurrentObjectNamingHost();
// Through the current host: the text emptied first, nothing asked of a
// null object (or name: 0).
REPOOBJECTS_API void ScriptNameOf(CQNObject* object, CString& text, int bold, int withClass);
REPOOBJECTS_API unsigned short PropertyIdOf(CQNObject* object, const char* propertyName);

}  // namespace pm::repocore
