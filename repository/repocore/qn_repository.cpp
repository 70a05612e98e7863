/*
 * Gives the repository object its shared statics, its construction and teardown, and the class
 * predicates read from its cached class table. The class ids, action ids and column numbers are
 * static, so all repositories in the process share them, while the tables and lookup maps belong
 * to each object. A predicate finds the class's row through the id map and then reads one column
 * of it; an unknown class or an unset column reads as 0. Freeing the tables empties the maps and
 * takes a new generation number, which tells the kept persistence-unit flags that they are out of
 * date.
 */
#include "repository/repocore/qn_repository.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "repository/repocore/application.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/message.h"

// --- Statics ----------------------------------------------------------------

SHORT CQNRepository::m_nRepositoryClass = 0;
SHORT CQNRepository::m_nLibraryClass = 0;
SHORT CQNRepository::m_nUserClass = 0;
SHORT CQNRepository::m_nPermProfileClass = 0;
SHORT CQNRepository::m_nReportDefClass = 0;
SHORT CQNRepository::m_nAttribute_Class = 0;
SHORT CQNRepository::m_nSubjectAreaClass = 0;
SHORT CQNRepository::m_nEntity_Class = 0;
SHORT CQNRepository::m_nKey_Group_Class = 0;
SHORT CQNRepository::m_nKey_Member_Class = 0;
SHORT CQNRepository::m_nModel_source_Class = 0;
SHORT CQNRepository::m_nRelationship_Class = 0;
SHORT CQNRepository::m_nDiagram_Class = 0;
SHORT CQNRepository::m_nStored_Display_Class = 0;
SHORT CQNRepository::m_nDomain_Class = 0;
SHORT CQNRepository::m_nUDP_Class = 0;

// Needs exactly kClassIdCount entries: with fewer, the rest would hold null pointers, which
// ResetStatics writes through.
const CQNRepository::ClassIdName CQNRepository::c_ClassIdNames[kClassIdCount] = {
    {&m_nRepositoryClass, "Quillon"},
    {&m_nLibraryClass, "Library"},
    {&m_nUserClass, "User"},
    {&m_nPermProfileClass, "Permission Profile"},
    {&m_nReportDefClass, "Report Definition"},
    {&m_nAttribute_Class, "005 Attribute"},
    {&m_nSubjectAreaClass, "038 Subject Area"},
    {&m_nEntity_Class, "003 Entity"},
    {&m_nKey_Group_Class, "009 Key Group"},
    {&m_nKey_Member_Class, "010 Key Group Member"},
    {&m_nModel_source_Class, "069 Model Source"},
    {&m_nRelationship_Class, "040 Relationship"},
    {&m_nDiagram_Class, "002 Model"},
    {&m_nStored_Display_Class, "039 Stored Display"},
    {&m_nDomain_Class, "007 Domain"},
    {&m_nUDP_Class, "046 UDP Definition"},
};

unsigned short CQNRepository::m_nDoNothing = 0;
unsigned short CQNRepository::m_nDoCreate = 0;
unsigned short CQNRepository::m_nDoDelete = 0;
unsigned short CQNRepository::m_nDoAddMember = 0;
unsigned short CQNRepository::m_nDoRemoveMember = 0;
unsigned short CQNRepository::m_nDoSetProperty = 0;
unsigned short CQNRepository::m_nDoSetPhysicalProp = 0;
unsigned short CQNRepository::m_nDoSetFeature = 0;
unsigned short CQNRepository::m_nDoSetPermission = 0;
unsigned short CQNRepository::m_nDoSetProfileAssignment = 0;
unsigned short CQNRepository::m_nDoUpdate = 0;

// Tied to kActionIdCount in the same way as the class names are to their count.
const CQNRepository::ActionIdName CQNRepository::c_ActionIdNames[kActionIdCount] = {
    {&m_nDoNothing, "Nothing"},
    {&m_nDoCreate, "Create"},
    {&m_nDoDelete, "Delete"},
    {&m_nDoAddMember, "Add Member"},
    {&m_nDoRemoveMember, "Remove Member"},
    {&m_nDoSetProperty, "Set Property"},
    {&m_nDoSetPhysicalProp, "Set Physical Property"},
    {&m_nDoSetFeature, "Set Feature"},
    {&m_nDoSetPermission, "Set Permission"},
    {&m_nDoSetProfileAssignment, "Set Profile Assignment"},
    {&m_nDoUpdate, "Update"},
};

// Constants, unlike the action ids above, so ResetStatics leaves them alone.
const unsigned short CQNRepository::m_nLink = 1;
const unsigned short CQNRepository::m_nRename = 2;
const unsigned short CQNRepository::m_nIgnore = 3;

// Column numbers are -1 until a loaded table sets them: a predicate then
// reads no column rather than column 0.
int CQNRepository::c_nColClassId = -1;
int CQNRepository::c_nColContainerClassId = -1;
int CQNRepository::c_nColClassName = -1;
int CQNRepository::c_nColClassLabel = -1;
int CQNRepository::c_nColIsPersistenceUnit = -1;
int CQNRepository::c_nColIsContainer = -1;
int CQNRepository::c_nColIsLockable = -1;
int CQNRepository::c_nColIsPhysical = -1;
int CQNRepository::c_nColIsCountable = -1;
int CQNRepository::c_nColIsIgnoreDefault = -1;
int CQNRepository::c_nColPropertyId = -1;
int CQNRepository::c_nColClientId = -1;
int CQNRepository::c_nColPropertyName = -1;
int CQNRepository::c_nColIsString = -1;
int CQNRepository::c_nColIsNumber = -1;
int CQNRepository::c_nColIsObject = -1;
int CQNRepository::c_nColIsList = -1;
int CQNRepository::c_nColValueObjectClassId = -1;

bool CQNRepository::m_bMerging = false;
bool CQNRepository::m_bUsePhysicalNameCompare = false;

// The texts are the layer's strings 21568 to 21577, name and description
// in turn.
CQNRepository::InitProfile CQNRepository::m_InitProfiles[kInitProfileCount] = {
    {21568, 21569, 0}, {21570, 21571, 0}, {21572, 21573, 0}, {21574, 21575, 0}, {21576, 21577, 0},
};

// Touches the statics only. A live repository keeps its tables and maps, but its column reads
// answer 0 until the column numbers are set again. A new column static has to join the list below
// to be reset.
void CQNRepository::ResetStatics() {
  for (const ClassIdName& c : c_ClassIdNames) *c.classId = 0;
  for (const ActionIdName& a : c_ActionIdNames) *a.actionId = 0;
  for (int* column : {&c_nColClassId, &c_nColContainerClassId, &c_nColClassName, &c_nColClassLabel,
                      &c_nColIsPersistenceUnit, &c_nColIsContainer, &c_nColIsLockable,
                      &c_nColIsPhysical, &c_nColIsCountable, &c_nColIsIgnoreDefault,
                      &c_nColPropertyId, &c_nColClientId, &c_nColPropertyName, &c_nColIsString,
                      &c_nColIsNumber, &c_nColIsObject, &c_nColIsList, &c_nColValueObjectClassId}) {
    *column = -1;
  }
  m_bMerging = false;
  m_bUsePhysicalNameCompare = false;
  // The string numbers are fixed data and stay; only the id given by a server is forgotten.
  for (InitProfile& p : m_InitProfiles) p.profileId = 0;
}

// --- Construction and destruction -------------------------------------------

CQNRepository::CQNRepository(const char* name, CQNObject* context)
    : CQNBaseObject(1, name, context, 0),
      m_strRoleName("PUBLIC"),
      m_pLockManager(std::make_unique<QNLockManager>(this)) {
  // "sales;idx;team" gives the name "sales", the tablespace "idx" and the role "team". "sales;idx"
  // leaves the role at "PUBLIC", and "sales;idx;" makes it empty. Only the first two semicolons
  // split, so "a;b;c;d" gives the role "c;d". A null name counts as empty.
  const std::string whole = name != nullptr ? name : "";
  const std::size_t first = whole.find(';');
  if (first != std::string::npos) {
    // The base constructor was handed the whole text, so the first part has to replace it here.
    SetName(whole.substr(0, first).c_str());
    const std::string rest = whole.substr(first + 1);
    const std::size_t second = rest.find(';');
    if (second == std::string::npos) {
      m_strIndexTablespace = rest;
    } else {
      m_strIndexTablespace = rest.substr(0, second);
      m_strRoleName = rest.substr(second + 1);
    }
  }
  ClearRetrievalStats();
  // Paired with DeleteObject in the destructor, which must pass the same size.
  AddObject(this, sizeof(CQNRepository));
}

CQNRepository::~CQNRepository() {
  if (m_pApplication != nullptr) {
    CQNApplication* application = m_pApplication;
    // Cleared before the call, so that this repository already shows no application while it is
    // being unbound.
    m_pApplication = nullptr;
    application->UnbindRepository(this);
  }
  // Within a destructor a virtual call goes no further down than this class, so an override of
  // Close in a derived class does not run here.
  Close(0);
  // Whatever Close left (it may refuse), the record's tables go with it.
  FreeCachedTables();
  // Another repository may be the current one by now, and it stays so.
  if (m_pCurrentRepository == this) m_pCurrentRepository = nullptr;
  DeleteObject(this, sizeof(CQNRepository));
}

// Entry 0 is also what IsTimingRetrievals tests, so clearing the statistics switches retrieval
// timing off.
void CQNRepository::ClearRetrievalStats() {
  for (DWORD& s : m_RetrievalStats) s = 0;
}

// --- Overrides --------------------------------------------------------------

void CQNRepository::FreeCachedTables() {
  // Each handle is set to 0 once its table is deleted, so a second call, as from the destructor
  // after Close, deletes nothing twice. A new cached table must be added to this list.
  for (HRTM* table : {&m_hClassRTM, &m_hPhysicalProps, &m_hUsers, &m_hPermObjects, &m_hPermProfiles,
                      &m_hQueryList, &m_hMergeOptions, &m_hPermissionTypes, &m_hProperties,
                      &m_hMacroRelationships, &m_hTraceEvents, &m_hLockTypes, &m_hActions,
                      &m_hMetaActions, &m_hReportDefinitions}) {
    if (*table != 0) rtm_delete(*table);
    *table = 0;
  }
  // The maps lead to rows of the tables just deleted and must not outlive them.
  m_ClassIdMap.RemoveAll();
  m_ClassNameMap.RemoveAll();
  m_PhysPropIdMap.RemoveAll();
  m_PhysPropNameMap.RemoveAll();
  m_PropertyIdsByName.Clear();
  // Taken even if no table was loaded; IsPersistenceUnit compares it and drops the flags it kept.
  m_nClassTableGeneration = NextCatalogueGeneration();
  m_nStateFlags &= static_cast<WORD>(~kRepSystemTablesLoaded);
}

// Answers the address of the chain's head pointer, not the head itself, so the caller can change
// the chain through it.
CQNObject** CQNRepository::GetContextChainAnchor(SHORT classId) {
  // The class-id statics are 0 until they are looked up. Without this test, class 0 would match an
  // unset m_nUserClass and get the user chain.
  if (classId != 0) {
    if (classId == m_nUserClass) return &m_pUserChain;
    if (classId == m_nLibraryClass) return &m_pLibraryChain;
    if (classId == m_nPermProfileClass) return &m_pProfileChain;
  }
  return CQNBaseObject::GetContextChainAnchor(classId);
}

CQNIterator* CQNRepository::GetIterator(unsigned short order, long depth) {
  CQNClassFactory* factory = GetCurrentClassFactory();
  return factory != nullptr ? factory->CreateRepositoryIterator(this, order, depth) : nullptr;
}

// --- Added operations -------------------------------------------------------

const char* CQNRepository::GetDefaultExtension() {
  return pm::repocore::DefaultExtensionOf(m_pApplication);
}

CString CQNRepository::GetApplicationName() {
  return pm::repocore::ApplicationNameOf(m_pApplication);
}

// The environment is read on every call, so a change made while the process runs takes effect.
bool CQNRepository::MetamodelDump() const {
  const char* value = std::getenv("QN_DEV_INIT");
  return value != nullptr && std::strcmp(value, "TRUE") == 0;
}

// --- Class predicates -------------------------------------------------------

bool CQNRepository::ClassRow(short classId, HRTMROW& row) const {
  // A found entry with row 0 counts as unknown, so after true the row can be read.
  return m_ClassIdMap.LookupRow(classId, row) != 0 && row != 0;
}

// The answer 0 can mean an unset column, an unknown class, a null value or a stored 0; a caller
// that must tell them apart needs ClassRow.
LONG CQNRepository::ClassColumn(short classId, int column) const {
  HRTMROW row = 0;
  // The order matters: the column is checked before it is used, and ClassRow fills the row that
  // rtm_is_null then reads.
  if (column < 0 || !ClassRow(classId, row) || rtm_is_null(column, row)) return 0;
  return rtm_row_val(column, row).AsLong();
}

bool CQNRepository::IsClassId(short classId) const {
  HRTMROW row = 0;
  return ClassRow(classId, row);
}

bool CQNRepository::IsContainer(short classId) const {
  return ClassColumn(classId, c_nColIsContainer) != 0;
}

bool CQNRepository::IsLockable(short classId) const {
  return ClassColumn(classId, c_nColIsLockable) != 0;
}

namespace {

// The persistence-unit flag of each class id of one load of one class
// table, read from its row once: the comparison of two images asks it of
// every object.
struct UnitFlags {
  // Serves only as part of the key and is never followed.
  const CQNRepository* repository = nullptr;
  // Tells apart two repositories that lived at the same address one after the other, and two loads
  // of one repository.
  DWORD generation = 0;
  int column = -1;
  // Explicitly signed, because plain char may be unsigned and -1 would then never test as below 0.
  std::vector<signed char> flags;  // -1: not read yet
};

}  // namespace

bool CQNRepository::IsPersistenceUnit(short classId) const {
  // One set serves the whole process, so asking a different repository starts it afresh.
  static UnitFlags kept;
  // The column is compared as well because ResetStatics changes it without a new generation. The
  // empty test covers the first call.
  if (kept.repository != this || kept.generation != m_nClassTableGeneration ||
      kept.column != c_nColIsPersistenceUnit || kept.flags.empty()) {
    kept.repository = this;
    kept.generation = m_nClassTableGeneration;
    kept.column = c_nColIsPersistenceUnit;
    // 65536 entries, one for each 16-bit value, so no class id can index outside the vector.
    kept.flags.assign(std::size_t{1} << 16, -1);
  }
  // The cast turns negative ids into valid indexes: -1 becomes 65535 and -4 becomes 65532.
  signed char& flag = kept.flags[static_cast<unsigned short>(classId)];
  // An unknown class is remembered as 0 too, until the key changes.
  if (flag < 0) flag = ClassColumn(classId, c_nColIsPersistenceUnit) != 0 ? 1 : 0;
  return flag == 1;
}

// Also 0 when the container column is unset or null in the row.
short CQNRepository::ClassContainerId(short classId) const {
  return static_cast<short>(ClassColumn(classId, c_nColContainerClassId));
}

// The fixed names for -4 to -1 need no loaded table. The caller does not own the text returned.
const char* CQNRepository::ClassName(short classId) const {
  switch (classId) {
    case -4:
      return "Color";
    case -3:
      return "Font";
    case -2:
      return "Iterator";
    case -1:
      return "List";
    default:
      break;
  }
  // Other negative ids never reach the map: -7 gives "" whether or not a table is loaded.
  if (classId < 0) return "";
  HRTMROW row = 0;
  if (!ClassRow(classId, row)) return nullptr;
  // A known class without a readable name gives "", which keeps null for ids the table does not
  // have.
  if (c_nColClassName < 0 || rtm_is_null(c_nColClassName, row)) return "";
  const char* name = rtm_row_val(c_nColClassName, row).AsText();
  return name != nullptr ? name : "";
}
