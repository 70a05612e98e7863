/*
 * Builds a tree of meta classes, object types and meta properties from ZQVocabulary and ZQBase,
 * and answers name and data type queries by going back to ZQBase with the stored number.
 * BuildMetaModel runs BuildClasses, which works in two passes: the first makes the object types of
 * the classes and enters them in the map, the second links children through that map and adds the
 * properties. A container deletes the elements it holds, except that an object type only points to
 * its children. A new element stays in a unique_ptr until the container has taken it.
 */
#include "procdata/objectapi/meta_model.h"

#include <memory>
#include <new>

#include "procdata/core/heap.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_vocabulary.h"

namespace {

// Appends to an array that grows by one element per addition.
template <typename T>
int Append(T**& array, LONG& count, T* element) {
  // The table grows before the count changes, so a failed growth leaves the count as it was and
  // the element still belongs to the caller.
  if (!element || !pm::procdata::GrowTable(array, count, count + 1)) return 0;
  array[count++] = element;
  return 1;
}

}  // namespace

// ----------------------------------------------------------- CMetaProperty

const char* const CMetaProperty::MetaPropNames[MetaPropCnt] = {"Name", "ID", "Class Name",
                                                               "Data Type"};

void CMetaProperty::SetProperty(SHORT metaId, LONG id, SHORT kind) {
  m_nMetaId = metaId;
  m_lId = id;
  m_nKind = kind;
}

const char* CMetaProperty::GetPropertyNameStr() const {
  return m_nMetaId >= 0 && m_nMetaId < MetaPropCnt ? MetaPropNames[m_nMetaId] : nullptr;
}

std::string CMetaProperty::GetPropertyName() const {
  const char* name = GetPropertyNameStr();
  return name ? name : "";
}

DataType::DataType_e CMetaProperty::GetPropertyValue(uProp& value) const {
  switch (m_nMetaId) {
    case 0:
      // For kind 1 the id is a property id, otherwise it is a class number that must first be
      // turned back into a class id. The text is passed on without a copy, so the caller must not
      // write to it or free it.
      value.pszVal =
          const_cast<char*>(m_nKind == 1 ? ZQBase::GetPropertyName(m_lId)
                                         : ZQBase::GetObjectName(ZQClassIdOfNumber(m_lId)));
      return DataType::DT_LPSTR;
    case 1:
      value.lVal = m_lId;
      return DataType::DT_long;
    case 2:
      value.pszVal = const_cast<char*>(ZQBase::GetObjectClassName(ZQClassIdOfNumber(m_lId)));
      return DataType::DT_LPSTR;
    case 3:
      value.lVal = ZQBase::GetPropertyDataType(m_lId);
      return DataType::DT_long;
    default:
      // The value is left untouched here, so a caller must test the returned type before reading
      // the union.
      return DataType::DT_Invalid;
  }
}

// ------------------------------------------------------------- CObjectType

CObjectType::CObjectType(LONG id, CMetaClass* metaClass) : m_lId(id), m_pMetaClass(metaClass) {}

CObjectType::~CObjectType() {
  for (LONG i = 0; i < m_nMetaProps; ++i) delete m_pMetaProps[i];
  for (LONG i = 0; i < m_nProps; ++i) delete m_pProps[i];
  farzfree(m_pMetaProps);
  farzfree(m_pProps);
  // Only the array of children goes; the children are deleted by their meta class, and deleting
  // them here too would free them twice.
  farzfree(m_pChildren);
}

void CObjectType::SetObjectType(LONG id, CMetaClass* metaClass) {
  m_lId = id;
  m_pMetaClass = metaClass;
}

int CObjectType::AddMetaProperty(CMetaProperty* property) {
  return Append(m_pMetaProps, m_nMetaProps, property);
}

int CObjectType::AddProperty(CObjectType* property) { return Append(m_pProps, m_nProps, property); }

int CObjectType::AddChildObject(CObjectType* child) {
  return Append(m_pChildren, m_nChildren, child);
}

const char* CObjectType::GetObjectTypeNameStr() const {
  if (!m_pMetaClass) return nullptr;
  // The kind of lookup hangs on the meta class's name, so these texts must stay equal to kNames in
  // BuildClasses; a name that differs gives null.
  const std::string name = m_pMetaClass->GetClassNameA();
  if (name == "Model Object" || name == "Model")
    return ZQBase::GetObjectClassName(ZQClassIdOfNumber(m_lId));
  if (name == "Model Property") return ZQBase::GetPropertyName(m_lId);
  return nullptr;
}

std::string CObjectType::GetObjectTypeName() const {
  const char* name = GetObjectTypeNameStr();
  return name ? name : "";
}

// -------------------------------------------------------------- CMetaClass

CMetaClass::~CMetaClass() {
  for (LONG i = 0; i < m_nTypes; ++i) delete m_pTypes[i];
  farzfree(m_pTypes);
}

void CMetaClass::SetMetaClass(const PtUCClassId& classId, const std::string& name) {
  m_classId = classId;
  m_name = name;
}

int CMetaClass::AddObjectType(CObjectType* type) { return Append(m_pTypes, m_nTypes, type); }

// -------------------------------------------------------------- CMetaModel

CMetaModel::~CMetaModel() {
  for (LONG i = 0; i < m_nClasses; ++i) delete m_pClasses[i];
  farzfree(m_pClasses);
}

int CMetaModel::AddMetaClass(CMetaClass* metaClass) {
  return Append(m_pClasses, m_nClasses, metaClass);
}

// ---------------------------------------------------------------- building

PtUCClassId MetaClassId(DWORD number) {
  static const BYTE kGuid[16] = {0x9E, 0xDE, 0x8B, 0x8E, 0x4E, 0xE7, 0x69, 0x4D,
                                 0x8B, 0x9E, 0x3A, 0x49, 0x61, 0x44, 0x6F, 0xD0};
  return PtUCClassId(kGuid, number);
}

namespace {

// A new meta property, or null.
CMetaProperty* NewMetaProperty(SHORT metaId, LONG id, SHORT kind) {
  auto* p = new (std::nothrow) CMetaProperty();
  if (p) p->SetProperty(metaId, id, kind);
  return p;
}

// Adds a new meta property to the type; 0 when it cannot be made or added.
int AddMeta(CObjectType* type, SHORT metaId, LONG id, SHORT kind) {
  std::unique_ptr<CMetaProperty> p(NewMetaProperty(metaId, id, kind));
  if (!p || !type->AddMetaProperty(p.get())) return 0;
  p.release();
  return 1;
}

int BuildClasses(CMetaModel& metaModel, ZQObjectTypeMap& map) {
  static const char* const kNames[3] = {"Model", "Model Object", "Model Property"};
  CMetaClass* classes[3] = {};
  for (DWORD n = 0; n < 3; ++n) {
    std::unique_ptr<CMetaClass> c(new (std::nothrow) CMetaClass());
    if (!c) return 0;
    c->SetMetaClass(MetaClassId(n), kNames[n]);
    if (!metaModel.AddMetaClass(c.get())) return 0;
    classes[n] = c.release();
  }
  for (ZQClassId classId : ZQVocabulary::m_nValidObjTypes) {
    // The model's own class goes under "Model", all other classes under "Model Object".
    CMetaClass* owner = classes[classId == ZQModel::kClassId ? 0 : 1];
    std::unique_ptr<CObjectType> type(new (std::nothrow) CObjectType(NumberOf(classId), owner));
    if (!type || !owner->AddObjectType(type.get())) return 0;
    // The release comes before the map insertion, which can throw: a unique_ptr still holding the
    // type would then delete what the meta class also deletes.
    CObjectType* owned = type.release();  // the meta class owns it now
    map[NumberOf(classId)] = owned;
  }
  // A second pass is needed because a child class may stand later in the vocabulary than its
  // parent and would not be in the map yet.
  for (ZQClassId classId : ZQVocabulary::m_nValidObjTypes) {
    CObjectType* type = map[NumberOf(classId)];
    LONG childCount = 0;
    const ZQClassId* children = ZQBase::GetValidObjectTypes(classId, childCount);
    for (LONG i = 0; i < childCount; ++i) {
      // A child class outside the vocabulary is skipped without an error; find also keeps the
      // lookup from adding a null entry.
      const auto it = map.find(NumberOf(children[i]));
      if (it != map.end() && !type->AddChildObject(it->second)) return 0;
    }
    const LONG* props = ZQBase::GetValidPropertyTypes(classId);
    const LONG propCount = ZQBase::GetValidPropertyCount(classId);
    for (LONG i = 0; props && i < propCount; ++i) {
      std::unique_ptr<CObjectType> prop(new (std::nothrow) CObjectType(props[i], classes[2]));
      // A property gets the meta properties 0, 1 and 3 (name, id, data type) with kind 1; a class
      // gets 0, 1 and 2 with kind 0. The property type names "Model Property" as its meta class
      // but is owned by the class type it is added to.
      if (!prop || !AddMeta(prop.get(), 0, props[i], 1) || !AddMeta(prop.get(), 1, props[i], 1) ||
          !AddMeta(prop.get(), 3, props[i], 1) || !type->AddProperty(prop.get()))
        return 0;
      prop.release();
    }
    for (SHORT metaId = 0; metaId < 3; ++metaId)
      if (!AddMeta(type, metaId, NumberOf(classId), 0)) return 0;
  }
  return 1;
}

}  // namespace

int BuildMetaModel(CMetaModel& metaModel, ZQObjectTypeMap** classMap) {
  if (classMap) *classMap = nullptr;
  auto* map = new (std::nothrow) ZQObjectTypeMap();
  if (!map) return 0;
  int ok = 0;
  try {
    // The map's own calls can throw bad_alloc, as can copying the class names, while the elements
    // are made with nothrow; both kinds of failure end as 0.
    map->rehash(41);
    ok = BuildClasses(metaModel, *map);
  } catch (const std::bad_alloc&) {
    ok = 0;
  }
  // Without a classMap the model is still built and the map serves only as a work table, so the
  // result is 1 on success.
  if (!ok || !classMap) {
    delete map;
    return ok;
  }
  *classMap = map;
  return 1;
}
