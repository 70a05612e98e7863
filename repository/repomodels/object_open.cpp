// Opening an object: its physical properties from the property query, one
// row per value, with the names that name-bearing properties give.
#include "repository/repomodels/object_open.h"

#include <cstring>
#include <string>

#include "platform/core/errlog.h"
#include "repository/repocore/debug_dump.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repomodels/ref_resolver.h"

namespace {

constexpr UINT kIdsLoadObjectPhysProps = 21353;
constexpr UINT kIdsPhysPropColumnsMissing = 21355;
constexpr DWORD kMissingColumns = 42;
constexpr int kDataErrorCategory = 2;

// The enumerators index both kColumnNames and the work area's column array, so the three must keep
// the same order.
enum Column { kObjectId, kPropertyId, kIntValue, kStringValue, kValueObjectId, kSequence };
const char* const kColumnNames[] = {"ObjectId",     "PropertyId",    "IntValue",
                                    "+StringValue", "ValueObjectId", "SequenceNumber"};

// A column the query did not deliver (-1) reads as 0.
LONG Number(int column, HRTMROW row) { return column >= 0 ? rtm_row_val(column, row).AsLong() : 0; }

// Tells a null cell from a stored 0, which the value alone does not show.
bool Present(int column, HRTMROW row) { return column >= 0 && rtm_is_null(column, row) == 0; }

// A text cell's text; null for a null cell or a column of another kind.
const char* Text(HRTM table, int column, HRTMROW row) {
  if (!Present(column, row) || rtm_col_type(table, column) != RTM_COL_STRING) return nullptr;
  return rtm_row_val(column, row).AsText();
}

std::string PropertyName(unsigned short propertyId) {
  return CQNObject::GetPropertyName(propertyId);
}

// Gives an empty text instead of null, because the result goes into %s formats and into a
// std::string lookup.
const char* ClassNameOf(CQNObject* object) {
  const char* name = object != nullptr ? object->GetClassName() : nullptr;
  return name != nullptr ? name : "";
}

// The metadata flags of a property (all 0 without a row).
void MetadataFlags(unsigned short propertyId, int& isNumber, int& isString, int& isObject) {
  // Cleared first, so the early returns below leave the caller with "kind unknown".
  isNumber = isString = isObject = 0;
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr) return;
  const HRTMROW row = repository->GetPhysicalPropRow(static_cast<unsigned>(propertyId));
  if (row == 0) return;
  auto flag = [row](int column) {
    return column >= 0 && rtm_is_null(column, row) == 0 ? rtm_row_val(column, row).AsLong() : 0;
  };
  isNumber = flag(CQNRepository::c_nColIsNumber) != 0;
  isString = flag(CQNRepository::c_nColIsString) != 0;
  isObject = flag(CQNRepository::c_nColIsObject) != 0;
}

std::string PhysPropsLap() {
  std::string text;
  pm::repocore::LoadLayerString(kIdsLoadObjectPhysProps, text);
  return text;
}

}  // namespace

CQNPhysicalPropCallback::CQNPhysicalPropCallback() {
  // SetObjectName compares both sides exactly: the key with the object's class name, the value
  // with the property's name.
  m_NameProperties = {{"007 Domain", "Domain Name"},
                      {"009 Key Group", "Key Group Type"},
                      {"010 Key Group Member", "Key Group Position"},
                      {"032 Bitmap", "Bitmap Filename"},
                      {"100 Drawing Object Entity", "DO Text"},
                      {"101 Drawing Object Relationship", "DO Text"},
                      {"102 Drawing Object Rectangle", "DO Text"},
                      {"073 Default Trigger Template", "Template Purpose Text"}};
}

LONG CQNPhysicalPropCallback::Filter(DWORD rowLow, DWORD rowHigh, void* context) {
  // The row handle arrives in two halves. The high half is widened before the shift, since
  // shifting a 32-bit value by 32 is undefined; high 1 and low 2 give 0x100000002.
  const HRTMROW row = (static_cast<HRTMROW>(rowHigh) << 32) | rowLow;
  if (row == 0 || context == nullptr) return 0;
  return FilterRow(row, static_cast<OBJECT_OPEN_WORKAREA*>(context));
}

// Handles one value row in four steps: fix the column positions, find the object the row belongs
// to, decide whether the value is a reference, a text or a number, and set it. The answer is 0 on
// each path, so a dropped row looks to the caller like a loaded one; the difference shows only in
// the error log and the dump.
int CQNPhysicalPropCallback::FilterRow(HRTMROW row, OBJECT_OPEN_WORKAREA* area) {
  CQNObject* opened = area->object;
  if (opened == nullptr || area->columnsMissing != 0) return 0;
  // Load tracing: the trace lines below go to the dump of the opened object.
  QNODebugDumpControllerI* dump = ATActivated() ? DebugDumpController() : nullptr;
  if (dump != nullptr) dump->SetDumpName(opened->GetName(), true);
  // A table of 0 marks the first row of the retrieval. The positions found here serve the later
  // rows, so a work area must be reset before it is used with a query of another column layout.
  if (area->table == 0) {
    area->table = rtm_get_hrtm(row);
    bool missing = false;
    for (int i = 0; i < 6; ++i) {
      area->column[i] = rtm_col_exists(area->table, kColumnNames[i]) != 0
                            ? rtm_col_index(area->table, kColumnNames[i])
                            : -1;
      missing = missing || area->column[i] < 0;
    }
    if (missing) {
      // The flag makes the test at the top turn later rows away, so the message comes once per
      // retrieval and not once per row.
      area->columnsMissing = 1;
      pm::repocore::ReportString(kIdsPhysPropColumnsMissing, kMissingColumns, kSeverityError,
                                 ClassNameOf(opened), opened->GetName());
      return 0;
    }
    area->resolvedForId = 0;
  }
  const HRTM table = area->table;
  const int* col = area->column;
  const DWORD objectId = static_cast<DWORD>(Number(col[kObjectId], row));
  const auto propertyId = static_cast<unsigned short>(Number(col[kPropertyId], row));
  const int sequence = static_cast<int>(Number(col[kSequence], row));

  const DWORD openedId = opened->GetId();
  CQNObject* current = nullptr;
  // Neighbouring rows of one object share a single lookup: object ids 5, 5, 7 are resolved twice,
  // not three times. Rows that alternate between objects are still right, only slower.
  if (area->currentObject != nullptr && area->currentObject->GetId() == objectId) {
    // The remembered object counts only for the opened object it was resolved under; under another
    // id the row is dropped without an error.
    if (area->resolvedForId != openedId) return 0;
    current = area->currentObject;
  } else {
    // The opened object is taken directly, so it need not be in the object map or known to the
    // resolver.
    current = openedId == objectId ? opened : opened->ResolveReference(objectId, area);
    if (current == nullptr) {
      if (dump != nullptr)
        dump->DumpPrintf("%8i    %6i    %8i  !!!Object MISSED!!!\n", static_cast<int>(objectId),
                         static_cast<int>(propertyId), sequence);
      // The remembered object is left as it was, so each further row of the missing object is
      // looked up and reported again.
      opened->HandleMissingObject();
      LOG_ERROR(7, kDataErrorCategory, pm::repomodels::kDataErrorInvalidObject,
                PropertyName(propertyId).c_str(), static_cast<int>(propertyId),
                static_cast<int>(objectId));
      return 0;
    }
    area->currentObject = current;
    area->resolvedForId = openedId;
  }

  const LONG intValue = Number(col[kIntValue], row);
  const char* text = Text(table, col[kStringValue], row);
  const DWORD valueObjectId = static_cast<DWORD>(Number(col[kValueObjectId], row));
  // These three say what the row carries. A present IntValue of 0 counts as a number and an empty
  // text as a text, but a ValueObjectId of 0 does not count as a reference.
  int hasNumber = Present(col[kIntValue], row) ? 1 : 0;
  int hasText = text != nullptr ? 1 : 0;
  int hasReference = Present(col[kValueObjectId], row) && valueObjectId != 0 ? 1 : 0;
  int mdNumber = 0;
  int mdString = 0;
  int mdObject = 0;
  // Exactly one value settles the kind without the metadata. With none or several, the first
  // meaningful one wins, in the order nonzero reference, non-empty text, nonzero number. With
  // IntValue 0, text "abc" and no reference the sum is 2, the text branch is taken and hasNumber
  // is cleared.
  if (hasNumber + hasText + hasReference != 1) {
    if (valueObjectId != 0 && hasReference != 0) {
      hasText = hasNumber = 0;
    } else if (text != nullptr && *text != '\0') {
      hasReference = hasNumber = 0;
    } else if (hasNumber != 0 && intValue != 0) {
      hasReference = hasText = 0;
    } else {
      // Only nulls, zeros and empty text are left, so the property's metadata joins in. The flags
      // found above stay set, and the branches below test both kinds.
      MetadataFlags(propertyId, mdNumber, mdString, mdObject);
    }
  }
  if (dump != nullptr)
    dump->DumpPrintf("%1i%1i%1i%1i%1i%1i %8i   %8i   %8i  ", hasNumber, mdNumber, hasText, mdString,
                     hasReference, mdObject, static_cast<int>(objectId),
                     static_cast<int>(propertyId), sequence);

  // The order of the branches matters when several flags are set. For IntValue 0, an empty text
  // and ValueObjectId 0 on a property marked as object, this branch comes first and sets a null
  // reference, although hasNumber and hasText are both 1.
  if (hasReference != 0 || mdObject != 0) {
    if (hasReference != 0) {
      // The target is sought in the retrieval's own objects first; only if it is not there is the
      // owner of the value asked to find it by id.
      CQNObject* target = opened->ResolveReference(valueObjectId, area);
      if (target == nullptr) {
        const DWORD handle = current->ReferenceObjFromId(valueObjectId);
        if (handle != 0) target = CQNObject::Deref(handle, kAnyClass);
      }
      if (target == nullptr) {
        opened->HandleMissingObject();
        if (dump != nullptr)
          dump->DumpPrintf("#:%i -- [MISSED!]\n", static_cast<int>(valueObjectId));
        LOG_ERROR(3, kDataErrorCategory, pm::repomodels::kDataErrorReferenceMissing,
                  PropertyName(propertyId).c_str(), static_cast<int>(propertyId),
                  ClassNameOf(current), static_cast<int>(objectId),
                  static_cast<int>(valueObjectId));
        // The property is not set at all here, unlike the null reference below, which is stored as
        // a value.
        return 0;
      }
      const TVRRC rc = current->SetPhysicalProp(propertyId, target, sequence, 1, 0);
      if (dump != nullptr)
        dump->DumpPrintf("#: %i%s\n", static_cast<int>(valueObjectId),
                         rc != 0 ? " -- [FAILED!]" : "");
      if (rc != 0)
        LOG_ERROR(4, kDataErrorCategory, pm::repomodels::kDataErrorReferenceSet,
                  PropertyName(propertyId).c_str(), static_cast<int>(propertyId),
                  ClassNameOf(current), static_cast<int>(objectId),
                  static_cast<int>(valueObjectId));
    } else {
      // Reached only through the metadata: the property holds references but the row names none.
      // The cast selects the object overload for the null.
      const TVRRC rc =
          current->SetPhysicalProp(propertyId, static_cast<CQNObject*>(nullptr), sequence, 1, 1);
      if (dump != nullptr) dump->DumpPrintf("#: %i%s\n", 0, rc != 0 ? " -- [FAILED!]" : "");
      if (rc != 0)
        LOG_ERROR(4, kDataErrorCategory, pm::repomodels::kDataErrorReferenceSet,
                  PropertyName(propertyId).c_str(), static_cast<int>(propertyId),
                  ClassNameOf(current), static_cast<int>(objectId), 0);
    }
  } else if (hasText != 0 || mdString != 0) {
    // A null text gets here only because the metadata calls the property a string. It is a data
    // error except for these three property ids, which store an empty text instead; an empty but
    // non-null text is accepted for every property.
    if (text == nullptr && propertyId != 487 && propertyId != 3 && propertyId != 706) {
      if (dump != nullptr) dump->DumpPrintf("[NULL STRING VALUE!]\n");
      LOG_ERROR(2, kDataErrorCategory, pm::repomodels::kDataErrorNullString,
                PropertyName(propertyId).c_str(), static_cast<int>(propertyId),
                ClassNameOf(current), static_cast<int>(objectId));
      return 0;
    }
    const char* value = text != nullptr ? text : "";
    const TVRRC rc = current->SetPhysicalProp(propertyId, value, sequence, 1);
    if (dump != nullptr) dump->DumpPrintf("%s%s\n", rc != 0 ? "[STR FAILED!] : " : "", value);
    SetObjectName(current, propertyId, value, 0);
    if (rc != 0)
      LOG_ERROR(5, kDataErrorCategory, pm::repomodels::kDataErrorStringSet,
                PropertyName(propertyId).c_str(), static_cast<int>(propertyId),
                ClassNameOf(current), static_cast<int>(objectId), value);
  } else if (hasNumber != 0 || mdNumber != 0) {
    CQNRepository* repository = CQNObject::GetCurrentRepository();
    TVRRC rc = 0;
    // For a property that IsUDP accepts, the text overload is called with null; the number itself
    // goes only to the dump, the error text and SetObjectName.
    if (repository != nullptr && repository->IsUDP(propertyId)) {
      rc = current->SetPhysicalProp(propertyId, static_cast<const char*>(nullptr), sequence, 1);
      if (dump != nullptr)
        dump->DumpPrintf("%i %s%s\n", static_cast<int>(intValue),
                         hasNumber == 0 ? "(TYPE UNDEFINED; ASSUMED STRING (UDP))" : "",
                         rc != 0 ? " [STR FAILED!]" : "");
    } else {
      // The cast selects the integer overload; a negative IntValue travels as its unsigned
      // equivalent.
      rc = current->SetPhysicalProp(propertyId, static_cast<DWORD>(intValue), sequence, 1);
      if (dump != nullptr)
        dump->DumpPrintf("%i %s%s\n", static_cast<int>(intValue),
                         hasNumber == 0 ? "(TYPE UNDEFINED; ASSUMED INT)" : "",
                         rc != 0 ? " [INT FAILED!]" : "");
    }
    if (rc != 0)
      LOG_ERROR(6, kDataErrorCategory, pm::repomodels::kDataErrorIntegerSet,
                PropertyName(propertyId).c_str(), static_cast<int>(propertyId),
                static_cast<int>(objectId), std::to_string(intValue).c_str());
    // No text is passed, so a property that names the object through the class table yields the
    // number in decimal.
    SetObjectName(current, propertyId, nullptr, static_cast<DWORD>(intValue));
  }
  return 0;
}

// Lets a value just loaded also name its object. "Name" overwrites whatever name is there, while
// the physical names and the class table only fill an empty one. A non-empty "Name" therefore wins
// whether its row comes before or after the others.
void CQNPhysicalPropCallback::SetObjectName(CQNObject* object, unsigned short propertyId,
                                            const char* text, DWORD number) {
  if (object == nullptr) return;
  // The property name is fetched once per id and then kept for the life of the callback, which is
  // one query.
  auto known = m_propertyNames.find(propertyId);
  if (known == m_propertyNames.end())
    known = m_propertyNames.emplace(propertyId, PropertyName(propertyId)).first;
  const std::string& property = known->second;
  if (property == "Name") {
    object->SetName(text != nullptr ? text : "");
    return;
  }
  const bool physical = property == "Physical Name" || property == "Physical Domain Name";
  // A property that names no class's objects changes no name: most rows end
  // here, before the object's name is read.
  if (!physical && !NamesSomeClass(property)) return;
  const char* name = object->GetName();
  // An existing name is kept, so among the lesser sources the first row to give a non-empty name
  // decides.
  if (name != nullptr && *name != '\0') return;
  if (physical) {
    object->SetName(text != nullptr ? text : "");
    return;
  }
  // The property must be the one listed for this very class: "Bitmap Filename" names a nameless
  // "032 Bitmap" but leaves a nameless "007 Domain" as it is.
  const auto entry = m_NameProperties.find(ClassNameOf(object));
  if (entry == m_NameProperties.end() || entry->second != property) return;
  if (text != nullptr && *text != '\0') {
    object->SetName(text);
  } else {
    // The cast back to int restores the sign, so an IntValue of -1 gives "-1" and not 4294967295.
    // An empty text arrives with number 0 and gives the name "0".
    object->SetName(std::to_string(static_cast<int>(number)).c_str());
  }
}

bool CQNPhysicalPropCallback::NamesSomeClass(const std::string& property) const {
  for (const auto& [className, naming] : m_NameProperties)
    if (naming == property) return true;
  return false;
}

// --- The object's side ---

TVRRC CQNObject::LoadPhysicalProps(std::map<DWORD, CQNObject*>* objectMap, int) {
  // The area lives only for this call and borrows the map. With no resolver set, references are
  // looked up in the map if there is one and through ObjectFromId otherwise; modeFlag stays 0,
  // which selects the "Old Object" queries.
  OBJECT_OPEN_WORKAREA area;
  area.object = this;
  area.objectMap = objectMap;
  return QueryPhysicalProps(&area);
}

TVRRC CQNObject::QueryPhysicalProps(OBJECT_OPEN_WORKAREA* area) {
  if (area->modeFlag != 0)
    return QueryPhysicalProps(area, "Object Get Modified Physical Properties Using Plus",
                              "Object Get Modified Member Physical Properties Using Plus");
  return QueryPhysicalProps(area, "Old Object Get Physical Properties Using Plus",
                            "Old Object Get Member Physical Properties Using Plus");
}

// The member query is named but not run: for a library object the class
// table is walked (the saved work area put back and "%RepositoryClassId"
// set for each class) and no per-class query follows.
TVRRC CQNObject::QueryPhysicalProps(OBJECT_OPEN_WORKAREA* area, const char* objectQuery,
                                    const char* /*memberQuery*/) {
  CQNPhysicalPropCallback callback;
  CQNRepository* repository = GetCurrentRepository();
  // Copied before the query, because the callback writes the table, the column positions and the
  // current object into the area. The pointers are copied, not what they point to.
  const OBJECT_OPEN_WORKAREA saved = *area;
  CQNTimer timer(1, 10);
  const bool isLibrary = GetClass() == CQNRepository::m_nLibraryClass;
  const TVRRC rc = ServerExecuteQuery(objectQuery, nullptr, nullptr, 0, GetHandle(), repository,
                                      nullptr, &callback, area, 0);
  // Only the load with modeFlag 0 is timed for display.
  if (area->modeFlag == 0 && repository != nullptr)
    repository->ShowTiming(timer, this, PhysPropsLap().c_str(), 1, 0, 1);
  // After a walk over at least one class the caller gets the area back as it was before the query,
  // with columnsMissing and the column positions reset too, and the repository's current class id
  // is that of the last class row.
  if (isLibrary && repository != nullptr && repository->ClassRTM() != 0) {
    const HRTM classes = repository->ClassRTM();
    const DWORD rows = rtm_get_nrows(classes);
    for (DWORD i = 0; i < rows; ++i) {
      *area = saved;
      const HRTMROW row = rtm_nth_row(classes, i);
      if (CQNRepository::c_nColClassId >= 0)
        repository->SetCurrentClassId(
            static_cast<unsigned short>(rtm_row_val(CQNRepository::c_nColClassId, row).AsLong()));
    }
  }
  // The result of the object query alone; values the callback could not set are not reported
  // through it by this function.
  return rc;
}

// One source decides, in the order resolver, map, ObjectFromId. A miss in the chosen source is
// final: an id the resolver does not know is not sought in the map. Null means not found, and
// callers must test for it.
CQNObject* CQNObject::ResolveReference(DWORD id, OBJECT_OPEN_WORKAREA* area) {
  if (area != nullptr && area->resolver != nullptr) {
    // Preset to null, so a lookup that leaves it untouched counts as a miss.
    CQNObject* found = nullptr;
    area->resolver->LookupObject(id, found);
    return found;
  }
  if (area != nullptr && area->objectMap != nullptr) {
    const auto found = area->objectMap->find(id);
    return found != area->objectMap->end() ? found->second : nullptr;
  }
  // A handle of 0 means no such object and is not dereferenced.
  const DWORD handle = ObjectFromId(nullptr, id, this);
  return handle != 0 ? Deref(handle, kAnyClass) : nullptr;
}
