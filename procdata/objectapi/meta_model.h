#pragma once
// The meta model that the interface shows its clients: three meta classes
// ("Model", "Model Object", "Model Property"), one object type per class and
// per property of a class, and the meta properties (name, id, class name,
// data type) of each object type. Built once per connection from the
// vocabulary.
#include <string>
#include <unordered_map>

#include "platform/core/wintypes.h"
#include "procdata/core/ucid.h"
#include "procdata/objectapi/zq_types.h"
#include "procdata_export.h"

class CMetaClass;
class CObjectType;

class PROCDATA_API CMetaProperty {
 public:
  static constexpr LONG MetaPropCnt = 4;
  static const char* const MetaPropNames[MetaPropCnt];

  CMetaProperty() = default;
  void SetProperty(SHORT metaId, LONG id, SHORT kind);
  LONG GetId() const { return m_lId; }
  SHORT GetMetaId() const { return m_nMetaId; }
  // 1 when it describes a property, 0 when it describes a class.
  SHORT GetObjectType() const { return m_nKind; }
  const char* GetPropertyNameStr() const;
  std::string GetPropertyName() const;
  // The fact the meta property stands for, and its data type.
  DataType::DataType_e GetPropertyValue(uProp& value) const;

 private:
  LONG m_lId = 0;
  SHORT m_nMetaId = 0;
  SHORT m_nKind = 0;
};

class PROCDATA_API CObjectType {
 public:
  CObjectType(LONG id, CMetaClass* metaClass);
  // Deletes its meta properties and its property object types; the child
  // object types belong to their meta class.
  ~CObjectType();
  CObjectType(const CObjectType&) = delete;
  CObjectType& operator=(const CObjectType&) = delete;

  void SetObjectType(LONG id, CMetaClass* metaClass);
  LONG GetId() const { return m_lId; }
  CMetaClass* GetMetaClass() const { return m_pMetaClass; }
  LONG GetNumMetaProperties() const { return m_nMetaProps; }
  CMetaProperty** GetMetaProperties() const { return m_pMetaProps; }
  LONG GetNumProperties() const { return m_nProps; }
  CObjectType** GetPropertyList() const { return m_pProps; }
  LONG GetNumChildren() const { return m_nChildren; }
  CObjectType** GetChildObjects() const { return m_pChildren; }
  // Each takes the element into its array (grown by one); 0 when it cannot
  // grow (the element is then not taken).
  int AddMetaProperty(CMetaProperty* property);
  int AddProperty(CObjectType* property);
  int AddChildObject(CObjectType* child);
  // The class name or property name, by the meta class; null otherwise.
  const char* GetObjectTypeNameStr() const;
  std::string GetObjectTypeName() const;

 private:
  LONG m_lId;
  CMetaClass* m_pMetaClass;
  LONG m_nMetaProps = 0;
  CMetaProperty** m_pMetaProps = nullptr;
  LONG m_nProps = 0;
  CObjectType** m_pProps = nullptr;
  LONG m_nChildren = 0;
  CObjectType** m_pChildren = nullptr;
};

class PROCDATA_API CMetaClass {
 public:
  CMetaClass() = default;
  ~CMetaClass();
  CMetaClass(const CMetaClass&) = delete;
  CMetaClass& operator=(const CMetaClass&) = delete;

  void SetMetaClass(const PtUCClassId& classId, const std::string& name);
  const PtUCClassId& GetClassId() const { return m_classId; }
  std::string GetClassNameA() const { return m_name; }
  LONG GetNumObjectTypes() const { return m_nTypes; }
  CObjectType** GetObjectTypes() const { return m_pTypes; }
  int AddObjectType(CObjectType* type);

 private:
  PtUCClassId m_classId;
  std::string m_name;
  LONG m_nTypes = 0;
  CObjectType** m_pTypes = nullptr;
};

class PROCDATA_API CMetaModel {
 public:
  CMetaModel() = default;
  ~CMetaModel();
  CMetaModel(const CMetaModel&) = delete;
  CMetaModel& operator=(const CMetaModel&) = delete;

  LONG GetNumMetaClass() const { return m_nClasses; }
  CMetaClass** GetMetaClassList() const { return m_pClasses; }
  int AddMetaClass(CMetaClass* metaClass);

 private:
  LONG m_nClasses = 0;
  CMetaClass** m_pClasses = nullptr;
};

// Class id to the class's object type (not owned by the map).
using ZQObjectTypeMap = std::unordered_map<LONG, CObjectType*>;

// The GUID of the three meta classes, {8E8BDE9E-E74E-4D69-8B9E-3A4961446FD0}.
PROCDATA_API PtUCClassId MetaClassId(DWORD number);

// Builds the meta model into an empty CMetaModel and makes the class-id map
// (owned by the caller). 0 when an allocation fails: the map is then null
// and the meta model holds (and owns) what was built.
PROCDATA_API int BuildMetaModel(CMetaModel& metaModel, ZQObjectTypeMap** classMap);
