/*
 * Five class names are constants here, and their numeric ids are filled in on demand. Each id
 * accessor goes through InitializeIds, which asks the current repository for all five ids in one
 * pass and sets a flag, so that later calls return the stored values. ResetIds clears ids and flag
 * together. The name tests compare text and need no repository.
 */
#include "repository/repocore/class_names.h"

#include <cstring>

#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"

SHORT QNClassNames::m_nQuillonId = 0;
SHORT QNClassNames::m_nLibraryId = 0;
SHORT QNClassNames::m_nModelId = 0;
SHORT QNClassNames::m_nSubjectAreaId = 0;
SHORT QNClassNames::m_nUserId = 0;
bool QNClassNames::m_bIdsLookedUp = false;

namespace {

const std::string kQuillon = "Quillon";
const std::string kLibrary = "Library";
const std::string kModel = "002 Model";
const std::string kSubjectArea = "038 Subject Area";
const std::string kUser = "User";

// The null test comes first because comparing a std::string with a null pointer is undefined; a
// null name matches nothing.
bool Same(const char* text, const std::string& name) { return text != nullptr && name == text; }

SHORT LookUp(const std::string& name) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  // Without a current repository the id is 0.
  return repository != nullptr ? static_cast<SHORT>(repository->GetClassId(name.c_str())) : 0;
}

}  // namespace

const std::string& QNClassNames::_Quillon() { return kQuillon; }
const std::string& QNClassNames::_Library() { return kLibrary; }
const std::string& QNClassNames::_Model() { return kModel; }
const std::string& QNClassNames::_SubjectArea() { return kSubjectArea; }
const std::string& QNClassNames::_User() { return kUser; }

void QNClassNames::InitializeIds() {
  // The flag, not a nonzero id, marks the lookup as done, so an id that came back as 0 is kept
  // until ResetIds.
  if (m_bIdsLookedUp) return;
  m_nQuillonId = LookUp(kQuillon);
  m_nLibraryId = LookUp(kLibrary);
  m_nModelId = LookUp(kModel);
  m_nSubjectAreaId = LookUp(kSubjectArea);
  m_nUserId = LookUp(kUser);
  m_bIdsLookedUp = true;
}

void QNClassNames::ResetIds() {
  m_nQuillonId = m_nLibraryId = m_nModelId = m_nSubjectAreaId = m_nUserId = 0;
  m_bIdsLookedUp = false;
}

SHORT QNClassNames::_QuillonId() {
  InitializeIds();
  return m_nQuillonId;
}
SHORT QNClassNames::_LibraryId() {
  InitializeIds();
  return m_nLibraryId;
}
SHORT QNClassNames::_ModelId() {
  InitializeIds();
  return m_nModelId;
}
SHORT QNClassNames::_SubjectAreaId() {
  InitializeIds();
  return m_nSubjectAreaId;
}
SHORT QNClassNames::_UserId() {
  InitializeIds();
  return m_nUserId;
}

bool QNClassNames::_IsQuillon(const char* className) { return Same(className, kQuillon); }
bool QNClassNames::_IsLibrary(const char* className) { return Same(className, kLibrary); }
bool QNClassNames::_IsModel(const char* className) { return Same(className, kModel); }
bool QNClassNames::_IsSubjectArea(const char* className) { return Same(className, kSubjectArea); }
bool QNClassNames::_IsUser(const char* className) { return Same(className, kUser); }
