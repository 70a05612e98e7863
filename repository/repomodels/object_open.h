#pragma once
// Opening objects and loading their physical properties: the work area of
// one retrieval and the row callback that turns each row of a property
// query into one value on the right in-memory object. Rows that do not fit
// the metadata are data errors in the outside error log (LOG_ERROR).
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/collections.h"
#include "repoobjects_export.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/qn_object.h"

class CQNRefResolver;
class CQNSubjectArea;

// The work area of one object retrieval, zeroed before each query.
struct OBJECT_OPEN_WORKAREA {
  CQNObject* object = nullptr;
  HRTM table = 0;
  CQNObject* currentObject = nullptr;
  std::map<DWORD, CQNObject*>* objectMap = nullptr;
  // Column positions fixed at the first row (-1: missing). The object
  // callback uses seven: ObjectId, ClassId, MasterId, StartVersion,
  // ContextId, OriginId, EndVersion; the property callback the first six.
  int column[7] = {-1, -1, -1, -1, -1, -1, -1};
  int furtherColumn[3] = {-1, -1, -1};
  DWORD resolvedForId = 0;
  DWORD lastObjectId = 0;
  // Set once the object callback has read the unit's own row.
  bool unitRowRead = false;
  // Set when the first row lacked a required column: every later row is
  // dropped unread.
  int columnsMissing = 0;
  // The subject-area rows' state (the current id is resolvedForId): the
  // version read last and the container of the subject area being built.
  int subjectAreaState[4] = {};
  CQNSubjectArea* newSubjectArea = nullptr;
  CQNSubjectArea* existingSubjectArea = nullptr;
  int modeFlag = 0;
  CQNRefResolver* resolver = nullptr;
  // The origin ids the object rows of a unit gave so far, and the first
  // row whose origin id an earlier row already gave (a stored version that
  // holds one object twice; 0: none).
  std::unordered_set<std::string> origins;
  DWORD twiceObjectId = 0;
  SHORT twiceClassId = 0;
};

class REPOOBJECTS_API CQNPhysicalPropCallback : public CKWAbstractQueryCallback {
 public:
  CQNPhysicalPropCallback();
  // The context is the work area; always 0 (no row is kept).
  LONG Filter(DWORD rowLow, DWORD rowHigh, void* context) override;
  int FilterRow(HRTMROW row, OBJECT_OPEN_WORKAREA* area);

 private:
  virtual void SetObjectName(CQNObject* object, unsigned short propertyId, const char* text,
                             DWORD number);
  // Class name to the property that names its objects (case-sensitive).
  std::map<std::string, std::string> m_NameProperties;
  // True when the property names the objects of some class of the table.
  bool NamesSomeClass(const std::string& property) const;
  // The names of the properties met so far: every value row asks for one.
  std::unordered_map<unsigned short, std::string> m_propertyNames;
};

namespace pm::repomodels {

// The data-error formats of the property load, as stored.
inline constexpr const char* kDataErrorInvalidObject =
    "Data Error: Attempt to load Property '%s' (%i) for invalid object (%i)";
inline constexpr const char* kDataErrorReferenceMissing =
    "Data Error: Reference property '%s' (%i) for %s with QN id = %i is invalid. Referenced "
    "object with QN id = %i does not belong to a model";
inline constexpr const char* kDataErrorReferenceSet =
    "Data Error: Coudn't set reference property '%s' (%i) for %s with QN id = %i. Property Value "
    "is %i";
inline constexpr const char* kDataErrorNullString =
    "Data Error: Null string property '%s' (%i) for %s with QN id = %i";
inline constexpr const char* kDataErrorStringSet =
    "Data Error: Coudn't set string property '%s' (%i) for %s with QN id = %i. Property Value is "
    "'%s'";
inline constexpr const char* kDataErrorIntegerSet =
    "Data Error: Coudn't set integer property '%s' (%i) for Object (%i). Property Value is '%s'";

}  // namespace pm::repomodels
