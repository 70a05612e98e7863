// Questions about the repository's metadata answered from the loaded
// system tables and their row maps; none of them calls the server.
#include <cstring>

#include "repository/repocore/qn_repository.h"

namespace {

// An absent column, a row of 0 and a null cell all read as 0, which lets the lookups below chain a
// search and a read without testing in between. Callers can't tell such a 0 from a stored 0. The
// column and row tests come first so that rtm_is_null is never called with either one missing.
LONG RowNumber(int column, HRTMROW row) {
  if (column < 0 || row == 0 || rtm_is_null(column, row)) return 0;
  return rtm_row_val(column, row).AsLong();
}

// The text counterpart of RowNumber: null stands for a missing column, row or value. The pointer
// is passed on as AsText gives it; no copy is made here.
const char* RowText(int column, HRTMROW row) {
  if (column < 0 || row == 0 || rtm_is_null(column, row)) return nullptr;
  return rtm_row_val(column, row).AsText();
}

// A table that is not there gives -1, the same "no column" answer the helpers test for with a
// check below zero.
int Column(HRTM table, const char* name) { return table != 0 ? OptionalColumn(table, name) : -1; }

// The row whose number column holds the value (0 when absent).
HRTMROW RowByNumber(HRTM table, const char* column, LONG value) {
  // Without the column the search is skipped and the row is 0, which RowNumber and RowText then
  // turn into 0 or null.
  const int c = Column(table, column);
  return c >= 0 ? rtm_find_row(table, c, RtmValue::Number(value)) : 0;
}

// A null value finds nothing and is turned away before a text value is built from it.
HRTMROW RowByText(HRTM table, const char* column, const char* value, bool ignoreCase = false) {
  const int c = Column(table, column);
  if (c < 0 || value == nullptr) return 0;
  return ignoreCase ? rtm_find_row_no_case(table, c, RtmValue::Text(value))
                    : rtm_find_row(table, c, RtmValue::Text(value));
}

}  // namespace

// The row comes from the name map, not from a search by column. A row of 0 ends as class id 0
// through RowNumber.
unsigned short CQNRepository::GetClassId(const char* className) {
  const HRTMROW row = GetNameSysRow(m_hClassRTM, m_ClassNameMap, className, 0);
  return static_cast<unsigned short>(RowNumber(c_nColClassId, row));
}

// The flag is matched as a whole value and not as a mask: 0x4 asks for container and persistence
// unit together, while 0x3, the two single bits combined, reaches the default and answers false. A
// class without a row has no flag set.
bool CQNRepository::IsClassFlagSet(short classId, unsigned long flag, short) {
  HRTMROW row = 0;
  if (!ClassRow(classId, row)) return false;
  // Only a stored 1 counts as set; a null cell reads as 0 and so means not set.
  auto on = [row](int column) { return RowNumber(column, row) == 1; };
  switch (flag) {
    case 0x1:
      return on(c_nColIsPersistenceUnit);
    case 0x2:
      return on(c_nColIsContainer);
    case 0x4:
      return on(c_nColIsContainer) && on(c_nColIsPersistenceUnit);
    case 0x8:
      return on(c_nColIsIgnoreDefault);
    case 0x80:
      return on(c_nColIsLockable);
    case 0x100:
      return on(c_nColIsPhysical);
    case 0x200:
      return on(c_nColIsCountable);
    default:
      return false;
  }
}

// The columns of this small table are found by name on each call, unlike the physical property
// lookups, which use the c_nCol numbers.
unsigned short CQNRepository::GetMacroRelationshipId(const char* name) {
  const HRTMROW row = RowByText(m_hMacroRelationships, "MacroRelationshipName", name);
  return static_cast<unsigned short>(
      RowNumber(Column(m_hMacroRelationships, "MacroRelationshipId"), row));
}

// The id is searched as an unsigned number from 0 to 65535; null when no row holds it.
const char* CQNRepository::GetMacroRelationshipName(unsigned short id) {
  const HRTMROW row = RowByNumber(m_hMacroRelationships, "MacroRelationshipId", id);
  return RowText(Column(m_hMacroRelationships, "MacroRelationshipName"), row);
}

const char* CQNRepository::GetLockTypeName(unsigned short id) {
  const HRTMROW row = RowByNumber(m_hLockTypes, "LockTypeId", id);
  return RowText(Column(m_hLockTypes, "LockTypeName"), row);
}

// This is the one lookup here that asks for the search ignoring case.
unsigned short CQNRepository::GetLockTypeId(const char* name) {
  const HRTMROW row = RowByText(m_hLockTypes, "LockTypeName", name, true);
  return static_cast<unsigned short>(RowNumber(Column(m_hLockTypes, "LockTypeId"), row));
}

const char* CQNRepository::GetTraceEventName(unsigned short id) {
  const HRTMROW row = RowByNumber(m_hTraceEvents, "EventId", id);
  return RowText(Column(m_hTraceEvents, "EventName"), row);
}

// The id is searched as a signed 16-bit number, so 40000 is looked for as -25536. Dropping the
// cast would miss rows stored with negative ids. An unknown id answers 0, as a property that is
// not text does.
int CQNRepository::IsTextProperty(unsigned short propertyId) {
  const HRTMROW row = RowByNumber(m_hProperties, "PropertyId", static_cast<short>(propertyId));
  return static_cast<int>(RowNumber(Column(m_hProperties, "IsString"), row));
}

// Name and client id pick the row together; the lookups by name below all go through here, except
// GetPropertyId and GetPropertyIdByNameOnly.
HRTMROW CQNRepository::GetPhysicalPropRow(const char* name, int clientId) {
  return GetNameSysRow(m_hProperties, m_PhysPropNameMap, name, clientId);
}

// Only the low 16 bits of the id count, read as signed: 0x10005 finds the same row as 5. The row
// is used only when the map reports a hit.
HRTMROW CQNRepository::GetPhysicalPropRow(unsigned propertyId) {
  HRTMROW row = 0;
  if (m_hProperties == 0) return 0;
  return m_PhysPropIdMap.LookupRow(static_cast<short>(propertyId), row) != 0 ? row : 0;
}

// A negative stored id comes back sign-extended: -25536 becomes 0xFFFF9C40. Its low 16 bits are
// still 40000, so the result can be passed back to the lookups by id.
unsigned CQNRepository::GetPhysicalPropId(const char* name, int clientId) {
  return static_cast<unsigned>(RowNumber(c_nColPropertyId, GetPhysicalPropRow(name, clientId)));
}

const char* CQNRepository::GetPhysicalPropName(unsigned propertyId) {
  return RowText(c_nColPropertyName, GetPhysicalPropRow(propertyId));
}

unsigned short CQNRepository::GetPhysicalPropSystemId(unsigned propertyId) {
  return static_cast<unsigned short>(RowNumber(c_nColClientId, GetPhysicalPropRow(propertyId)));
}

// Each output pointer may be null, and then that value is skipped. When there is no row the answer
// is 0 and the outputs keep what the caller had in them, so they must not be read without checking
// the result.
int CQNRepository::GetPhysicalPropInfo(const char* name, int clientId, unsigned short* propertyId,
                                       int* isNumber, int* isString, int* isObject,
                                       unsigned short* valueObjectClassId, unsigned short*) {
  const HRTMROW row = GetPhysicalPropRow(name, clientId);
  if (row == 0) return 0;
  if (propertyId != nullptr)
    *propertyId = static_cast<unsigned short>(RowNumber(c_nColPropertyId, row));
  if (isNumber != nullptr) *isNumber = static_cast<int>(RowNumber(c_nColIsNumber, row));
  if (isString != nullptr) *isString = static_cast<int>(RowNumber(c_nColIsString, row));
  if (isObject != nullptr) *isObject = static_cast<int>(RowNumber(c_nColIsObject, row));
  if (valueObjectClassId != nullptr) {
    *valueObjectClassId = static_cast<unsigned short>(RowNumber(c_nColValueObjectClassId, row));
  }
  return 1;
}

// The same contract as the form by name. The name is handed out as a pointer from RowText and can
// be null even when the answer is 1, if the cell is null.
int CQNRepository::GetPhysicalPropInfo(unsigned propertyId, const char** name,
                                       unsigned short* clientId, int* isNumber, int* isString,
                                       int* isObject, unsigned short* valueObjectClassId,
                                       unsigned short*) {
  const HRTMROW row = GetPhysicalPropRow(propertyId);
  if (row == 0) return 0;
  if (name != nullptr) *name = RowText(c_nColPropertyName, row);
  if (clientId != nullptr) *clientId = static_cast<unsigned short>(RowNumber(c_nColClientId, row));
  if (isNumber != nullptr) *isNumber = static_cast<int>(RowNumber(c_nColIsNumber, row));
  if (isString != nullptr) *isString = static_cast<int>(RowNumber(c_nColIsString, row));
  if (isObject != nullptr) *isObject = static_cast<int>(RowNumber(c_nColIsObject, row));
  if (valueObjectClassId != nullptr) {
    *valueObjectClassId = static_cast<unsigned short>(RowNumber(c_nColValueObjectClassId, row));
  }
  return 1;
}

// The last value has no stored counterpart (the info lookups never fill
// it), so only the four attributes are compared.
int CQNRepository::IsPhysicalPropChanged(const char* name, int clientId, int isString, int isNumber,
                                         int isObject, unsigned short valueObjectClassId,
                                         unsigned short) {
  unsigned short id = 0, valueClass = 0;
  int number = 0, string = 0, object = 0;
  if (GetPhysicalPropInfo(name, clientId, &id, &number, &string, &object, &valueClass) == 0) {
    // A property that is not in the table counts as changed.
    return 1;
  }
  // The attributes are compared as plain numbers, so a caller's 2 against a stored 1 is a change
  // although both mean true.
  return string == isString && number == isNumber && object == isObject &&
                 valueClass == valueObjectClassId
             ? 0
             : 1;
}

// The index keeps two ids in one value: the low 16 bits are the ordinary answer, the high 16 bits
// the one for the library's "Description". A value of 0x0312030D gives 781 in general and 786 for
// the library. The class id matters for that single name only.
unsigned short CQNRepository::GetPropertyId(unsigned short classId, const char* name) {
  if (name == nullptr || c_nColPropertyId < 0) return 0;
  const CQNTextIndex::Value* answers = m_PropertyIdsByName.Find(name);
  if (answers == nullptr) return 0;
  // The library's "Description" passes over an id of 781 to a later row.
  const bool libraryDescription = classId == static_cast<unsigned short>(m_nLibraryClass) &&
                                  std::strcmp(name, "Description") == 0;
  return static_cast<unsigned short>(libraryDescription ? *answers >> 16 : *answers & 0xFFFFu);
}

// Goes to the table itself with neither class nor client id, so when several rows share the name
// the row that rtm_find_row returns decides.
unsigned short CQNRepository::GetPropertyIdByNameOnly(const char* name) {
  const HRTMROW row = RowByText(m_hProperties, "PropertyName", name);
  return static_cast<unsigned short>(RowNumber(Column(m_hProperties, "PropertyId"), row));
}
