#pragma once
// The object base of the model object interface: every API object stands
// for one record of a process model, keeps the values a client set and has
// not committed yet as property records, and knows its owner in the object
// tree. Objects that own others also derive from ZQChildren (second).
//
// The order of the virtual operations is shared with the automation
// provider, which calls them through the virtual table: never reorder them.
#include <string>
#include <vector>

#include "platform/com/variant.h"
#include "procdata/core/model.h"
#include "procdata/core/ucid.h"
#include "procdata/objectapi/zq_class_id.h"
#include "procdata/objectapi/zq_types.h"
#include "procdata_export.h"

class ZQModel;
class ZQNewModelDefaults;

class PROCDATA_API ZQBase {
 public:
  // Appends the object to the owner's child list when the owner has one.
  // Dirty from birth unless the tree is being generated.
  explicit ZQBase(ZQBase* owner = nullptr, LONG key = -1, PtUCObjectId* originId = nullptr);
  ZQBase(const ZQBase&) = delete;
  ZQBase& operator=(const ZQBase&) = delete;

  // Virtual operations, in slot order.
  virtual ~ZQBase();
  // Assigns the origin identifier when needed and answers it as a VARIANT;
  // nonzero when the VARIANT was filled.
  virtual int GetZQID(VARIANT& id) = 0;
  virtual int PValueIsValid(LONG id, uProp value) = 0;
  virtual int Commit(ZQModel* zqModel, sModel* model);
  virtual bool DeleteThisObject(int bDelete);
  virtual int ToDelete();
  virtual void DeleteArdelObject(sModel* model);
  virtual void CheckDeletes(sModel* model);
  virtual int GetPropertyAsText(LONG id, std::string& text);
  virtual ZQBase* GetOwner();
  virtual ZQModel* GetModel();
  virtual int GetProperty(LONG id, uProp& value, DWORD& flags);
  virtual LONG SetProperty(LONG id, uProp value);
  virtual void RemoveProperties();
  virtual void RemovePropertiesRecurse();
  virtual const LONG* GetValidPropertyTypes() = 0;
  virtual LONG GetValidPropertyCount();
  virtual LONG GetCommitOrder();
  virtual ZQClassId GetObjectType() = 0;
  virtual int IsValid();
  virtual int ClearValidFlags();

  // The property store.
  LONG RemoveProperty(LONG id);

  // Clears the validation mark of the object and of every object below it,
  // so that the next IsValid checks each one again.
  void ClearValidFlagsDeep();

  int IsDirty() const { return (m_dwFlags & ZQ_DIRTY) != 0; }
  void SetDirty() { m_dwFlags |= ZQ_DIRTY; }
  void ResetDirty() { m_dwFlags &= ~ZQ_DIRTY; }
  DWORD GetFlags() const { return m_dwFlags; }
  LONG GetKey() const { return m_lKey; }
  PtUCObjectId* GetOriginId() const { return m_pOriginId; }

  // The property records, allocated and in use (what the store holds).
  const sProp* GetPropRecords() const { return m_pProps; }
  SHORT GetPropCount() const { return m_nPropCount; }
  SHORT GetPropAlloc() const { return m_nPropAlloc; }

  // Assigns and answers the identifier of a record slot: the record's own
  // identifier field, or m_pOriginId for an object not yet committed.
  PtUCObjectId* SetOriginId(PtUCObjectId** slot);
  // Replaces stored identifiers of DT_ref and DT_sRefArray values by the
  // objects of the model that carry them, over the whole subtree.
  void TransGIDs(ZQModel* zqModel);

  // The vocabulary (texts point into static storage).
  static const char* GetObjectName(ZQClassId classId);
  static const char* GetObjectClassName(ZQClassId classId);
  static const char* GetPropertyName(LONG propertyId);
  static DataType::DataType_e GetPropertyDataType(LONG propertyId);
  static const char* GetDataTypeAsText(LONG dataType);
  static const char* GetPropertyDataTypeAsText(LONG propertyId);
  static const ZQClassId* GetValidObjectTypes(ZQClassId classId, LONG& count);
  static const LONG* GetValidPropertyTypes(ZQClassId classId);
  static LONG GetValidPropertyCount(ZQClassId classId);
  // The commit pass of a class, -1 for an unknown class id.
  static LONG GetCommitOrder(ZQClassId classId);

 protected:
  // Marks the object dirty, then each owner up to the first already dirty.
  void MarkDirtyUp();
  // The object's child list, when it has one.
  class ZQChildren* Children();

  PtUCObjectId* m_pOriginId;
  LONG m_lKey;
  ZQBase* m_pOwner;
  sProp* m_pProps;
  SHORT m_nPropCount;
  SHORT m_nPropAlloc;
  DWORD m_dwFlags;

 private:
  // Index of a new record in state PROP_LOADED, -1 when the records cannot
  // be allocated or grown (the store is then as it was).
  LONG AddProperty(LONG id, uProp value);
  void CleanUpMemory(sProp& record);
  void DeleteChildren(sModel* model);
};

// The objects owned by an object, in the order they were added; owned.
class PROCDATA_API ZQChildren {
 public:
  ZQChildren() = default;
  ZQChildren(const ZQChildren&) = delete;
  ZQChildren& operator=(const ZQChildren&) = delete;
  virtual ~ZQChildren();

  std::vector<ZQBase*>& GetChildArray() { return m_children; }
  LONG GetChildCount() const { return static_cast<LONG>(m_children.size()); }

 protected:
  // Deletes every child (each through its virtual destructor) and empties
  // the list.
  void DestroyChildren();

 private:
  std::vector<ZQBase*> m_children;
};

// The object that fails its class's check, deepest first (the one whose
// own check fails, not an owner that fails through it); null when every
// object of the tree passes. Validation marks are left as the checks set
// them.
PROCDATA_API ZQBase* ZQFirstInvalidObject(ZQBase* root);

// An object of the model's tree, outside the target and what it owns and
// not being removed, that refers to the target or to an object it owns (a
// reference or a reference list); null when nothing does.
PROCDATA_API ZQBase* ZQFindUserOf(ZQModel* model, ZQBase* target);

// Shared value checks of the classes' PValueIsValid and IsValid.
PROCDATA_API int IsNullOrFontRef(uProp value);
PROCDATA_API int IsNullOrColorRef(uProp value);
PROCDATA_API int IsNullOrBitmapRef(uProp value);
PROCDATA_API int IsNullOrTevroEntityRef(uProp value);
PROCDATA_API int IsNullOrBaseActivityRef(uProp value);
PROCDATA_API int IsNullOrActivityRef(uProp value);
PROCDATA_API int IsNullOrArrowRef(uProp value);
// Null, or a border whose key is the given key or -1.
PROCDATA_API int IsNullOrBorderRef(uProp value, LONG key);
PROCDATA_API int IsLongInRange(uProp value, LONG min, LONG max);
PROCDATA_API int IsByteInRange(uProp value, BYTE min, BYTE max);
// The low six bits name a draw style whose low three bits are at most 4.
PROCDATA_API int IsDrawStyleByte(uProp value);
PROCDATA_API int IsAlwaysValid(uProp value);
PROCDATA_API int IsPointInPage(uProp value);
PROCDATA_API int IsRectInPage(uProp value);
PROCDATA_API int IsXYInPage(LONG x, LONG y);
// A date value: all zero, or a valid calendar date with a missing day (and
// then a missing month) taken as 1.
PROCDATA_API int IsDateOrNoDate(uProp value);

// Commit helpers for text fields of the records.
PROCDATA_API void MoveText(char** target, char** source);
PROCDATA_API void CommitTextProp(sProp& record, char** field);
PROCDATA_API void ClearTextProp(sProp& record, char** field);

// Status texts of the records: released (a shared status text is not freed)
// and resolved (a text equal to a shared one becomes the shared one).
PROCDATA_API void ZQFreeStatus(char* status);
PROCDATA_API char* ZQResolveStatus(char* status);

// Process-wide state of the interface.
// A new identifier: a new GUID with the number 0.
PROCDATA_API PtUCObjectId ZQNewGuidId();
// The null identifier (all zero) that identifiers are compared with.
PROCDATA_API extern const PtUCObjectId g_nullOriginId;
// Set while a tree is generated from the records.
PROCDATA_API extern int g_bGeneratingZQModel;
// The page limits of the coordinate checks, set from the diagram validated.
PROCDATA_API extern LONG g_lZQPageLimitX;
PROCDATA_API extern LONG g_lZQPageLimitY;

// One deferred deletion of a commit.
struct ZQDeferredDelete {
  LONG key;
  LONG arg;
  BYTE kind;
  BYTE sub;
};
// Appends an entry to the deferred deletion list (made with room for 10
// when missing, grown by 10); 0 when it cannot grow.
PROCDATA_API int AddDeferredDelete(BYTE kind, BYTE sub, LONG key, LONG arg);
// Makes a fresh, empty list with room for 10 (a commit starts with it).
PROCDATA_API int ZQNewDeferredDeletes();
PROCDATA_API const ZQDeferredDelete* ZQGetDeferredDeletes(LONG& count);
PROCDATA_API void ZQFreeDeferredDeletes();

// The new-model defaults object that model objects without a model read
// from; not owned here.
PROCDATA_API void ZQSetNewModelDefaults(ZQNewModelDefaults* defaults);
PROCDATA_API ZQNewModelDefaults* ZQGetNewModelDefaults();

namespace pm::procdata {
// Puts the interface's process-wide state back to its load-time state: the
// generating flag, the deferred list, the page limits, the vocabulary's text
// buffers and the new-model defaults pointer.
PROCDATA_API void ResetObjectApi();
// The text of a value of the data type (what GetPropertyAsText formats);
// 0 for DT_Invalid and codes above 26.
PROCDATA_API int FormatPropertyValue(LONG id, LONG dataType, const uProp& value, std::string& text);
}  // namespace pm::procdata
