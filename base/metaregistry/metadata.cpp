/*
 * Stores descriptions of kinds in a vector indexed by their type number and answers lookups from
 * it. The main program obtains the instance, registers objects and properties, and links them with
 * property uses; the static queries then forward to the instance, or answer 0 or null when there
 * is none. Items should be registered in ascending type order, because an insert below the end
 * moves the later items up one index while lookups go by type number. Objects and properties share
 * the vector and are told apart by dynamic_cast.
 */
#include "base/metaregistry/metadata.h"

#include <new>

#include "platform/core/resources.h"

namespace {
// Counts the terminating zero, which is why a name has at most 127 characters; LoadString cuts
// longer strings to fit.
constexpr int kNameBufferSize = 128;
}  // namespace

CXVMetaItem::CXVMetaItem(XVMetaTypes::MetaType type, UINT name_string_id)
    : name_(LoadName(name_string_id)), meta_type_(type) {}

CXVMetaItem::~CXVMetaItem() = default;

std::string CXVMetaItem::LoadName(UINT string_id) {
  char buffer[kNameBufferSize] = {};
  const int n = LoadString(AfxGetResourceHandle(), string_id, buffer, kNameBufferSize);
  // n is the number of characters copied without the terminator, and 0 when the string cannot be
  // loaded, so a missing resource gives an empty name and no error.
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

CXVMetaObject::CXVMetaObject(XVMetaTypes::MetaType type, UINT name_string_id, int takes_udp,
                             int exportable)
    : CXVMetaItem(type, name_string_id), takes_udp_(takes_udp), exportable_(exportable) {}

CXVMetaObject::~CXVMetaObject() = default;

CXVMetaProperty::CXVMetaProperty(XVMetaTypes::MetaType type, UINT name_string_id,
                                 XVDataTypes::DataType data_type, UINT data_type_string_id,
                                 int exportable, int must_export, BYTE delimited, BYTE sort_as)
    : CXVMetaItem(type, name_string_id),
      data_type_(data_type),
      exportable_(exportable),
      must_export_(must_export),
      delimited_(delimited),
      sort_as_(sort_as) {
  GetDataTypeFromResID(data_type_string_id);
}

CXVMetaProperty::~CXVMetaProperty() = default;

bool CXVMetaProperty::operator==(const CXVMetaProperty& other) const {
  return data_type_name_ == other.data_type_name_ && data_type_ == other.data_type_;
}

void CXVMetaProperty::GetDataTypeFromResID(UINT string_id) {
  data_type_name_ = LoadName(string_id);
}

CXVMetaData* CXVMetaData::m_pxInstance = nullptr;

CXVMetaData::CXVMetaData() = default;

CXVMetaData::~CXVMetaData() { CleanUp(); }

void CXVMetaData::Initialize() { GetInstance(); }

CXVMetaData* CXVMetaData::GetInstance() {
  // If this allocation fails the pointer stays null, so a caller that registers through the result
  // has to check it first.
  if (!m_pxInstance) m_pxInstance = new (std::nothrow) CXVMetaData();
  return m_pxInstance;
}

// Names handed out by GetItemName and the name list dangle after this, while copied objects and
// properties remain usable. A later GetInstance starts again with an empty registry.
void CXVMetaData::Terminate() {
  if (!m_pxInstance) return;
  m_pxInstance->CleanUp();
  delete m_pxInstance;
  m_pxInstance = nullptr;
}

int CXVMetaData::HasUDP(XVMetaTypes::MetaType type) {
  // A query never creates the registry, so 0 can mean either that there is no registry or that the
  // kind takes no UDPs.
  return m_pxInstance ? m_pxInstance->TakesUDP(type) : 0;
}

int CXVMetaData::IsExportable(XVMetaTypes::MetaType type) {
  return m_pxInstance ? m_pxInstance->CanExport(type) : 0;
}

const char* CXVMetaData::GetItemName(XVMetaTypes::MetaType type) {
  return m_pxInstance ? m_pxInstance->RetrieveItemName(type) : nullptr;
}

int CXVMetaData::GetObjectList(std::vector<const char*>& names) {
  return m_pxInstance ? m_pxInstance->RetrieveObjectList(names) : 0;
}

int CXVMetaData::GetObjectList(std::vector<CXVMetaObject>& objects) {
  return m_pxInstance ? m_pxInstance->RetrieveObjectList(objects) : 0;
}

int CXVMetaData::GetPropsForObject(XVMetaTypes::MetaType type,
                                   std::vector<CXVMetaProperty>& props) {
  return m_pxInstance ? m_pxInstance->RetrievePropsForObject(type, props) : 0;
}

int CXVMetaData::RegisterMetaObject(XVMetaTypes::MetaType type, UINT name_string_id, int takes_udp,
                                    int exportable) {
  // Building the item loads its strings and inserting it may grow the vector; running out of
  // memory in either step is reported as 0. The unique_ptr frees an item that was not stored.
  try {
    return InsertMetaItem(
        std::make_unique<CXVMetaObject>(type, name_string_id, takes_udp, exportable));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CXVMetaData::RegisterMetaProperty(XVMetaTypes::MetaType type, UINT name_string_id,
                                      XVDataTypes::DataType data_type, UINT data_type_string_id,
                                      int exportable, int must_export, BYTE delimited,
                                      BYTE sort_as) {
  try {
    return InsertMetaItem(std::make_unique<CXVMetaProperty>(type, name_string_id, data_type,
                                                            data_type_string_id, exportable,
                                                            must_export, delimited, sort_as));
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CXVMetaData::RegisterMetaPropertyUse(XVMetaTypes::MetaType object_type,
                                         XVMetaTypes::MetaType property_type) {
  try {
    // Neither type is checked here, so a use may be registered before its object or property.
    // Registering the same pair twice lists the property twice.
    property_uses_.emplace_back(object_type, property_type);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int CXVMetaData::InsertMetaItem(std::unique_ptr<CXVMetaItem> item) {
  const int type = item->GetMetaType();
  if (type < 0) return 0;  // no index for it
  const auto index = static_cast<std::size_t>(type);
  // Pads with null entries up to the index. In an empty registry, type 1 makes one null and lands
  // at index 1; type 3 then adds a null at index 2 and lands at index 3. When index equals the
  // size no padding is needed.
  if (index > items_.size()) items_.resize(index);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  return 1;
}

const CXVMetaItem* CXVMetaData::ItemAt(int type) const {
  // Gaps between registered types hold null as well, so callers get null both for a number beyond
  // the end and for an unused one.
  if (type < 0 || static_cast<std::size_t>(type) >= items_.size()) return nullptr;
  return items_[static_cast<std::size_t>(type)].get();
}

int CXVMetaData::TakesUDP(int type) const {
  // The cast gives null for a missing item and for a property, so both answer 0.
  const auto* object = dynamic_cast<const CXVMetaObject*>(ItemAt(type));
  return object ? object->TakesUDP() : 0;
}

int CXVMetaData::CanExport(int type) const {
  const auto* object = dynamic_cast<const CXVMetaObject*>(ItemAt(type));
  return object ? object->IsExportable() : 0;
}

const char* CXVMetaData::RetrieveItemName(int type) const {
  const CXVMetaItem* item = ItemAt(type);
  // The text lives in the heap-allocated item, so it stays valid when later registrations grow or
  // shift the vector, which moves only the pointers.
  return item ? item->GetName() : nullptr;
}

int CXVMetaData::RetrieveObjectList(std::vector<const char*>& names) const {
  int appended = 0;
  for (const auto& item : items_) {
    if (dynamic_cast<const CXVMetaObject*>(item.get())) {
      // Names are appended in index order to whatever the vector already holds; the result says
      // only whether at least one was added.
      names.push_back(item->GetName());
      appended = 1;
    }
  }
  return appended;
}

int CXVMetaData::RetrieveObjectList(std::vector<CXVMetaObject>& objects) const {
  int appended = 0;
  for (const auto& item : items_) {
    if (const auto* object = dynamic_cast<const CXVMetaObject*>(item.get())) {
      // Stores a copy, so the caller's list does not depend on the registry afterwards.
      objects.push_back(*object);
      appended = 1;
    }
  }
  return appended;
}

int CXVMetaData::RetrievePropsForObject(int type, std::vector<CXVMetaProperty>& props) const {
  // Scans all uses, so properties come out in the order their uses were registered, not by type
  // number.
  for (const auto& [object_type, property_type] : property_uses_) {
    if (object_type != type) continue;
    // A use whose property is not registered, or whose number belongs to an object, is passed over
    // silently.
    if (const auto* property = dynamic_cast<const CXVMetaProperty*>(ItemAt(property_type))) {
      props.push_back(*property);
    }
  }
  // Answers 1 even when nothing matched, so callers must look at props to see whether the object
  // has properties.
  return 1;
}

// Leaves an empty registry that can be filled again. Terminate calls it and the destructor then
// repeats it, which does nothing on empty vectors.
void CXVMetaData::CleanUp() {
  items_.clear();
  property_uses_.clear();
}

namespace pm::metaregistry {
void ResetMetaRegistry() { CXVMetaData::Terminate(); }
}  // namespace pm::metaregistry
