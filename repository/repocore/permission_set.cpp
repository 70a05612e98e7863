// Permission sets of the narrow interface and the class metadata they climb.
#include "repository/repocore/permission_set.h"

#include <string>

#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/quillon.h"

namespace {

// Asked for in place of the caller's action when the class itself is no permission target and an
// ancestor decides for it.
constexpr unsigned short kParentAction = 5;

// A null cell reads as 0, so a null in the granted column refuses.
LONG Number(HRTMROW row, int col) {
  return rtm_is_null(col, row) ? 0 : rtm_row_val(col, row).AsLong();
}

// The columns each table is read by, in position.
constexpr int kContextColumns = 2;
// Only column 1, the target class id, is read, but a table needs both columns to be kept.
constexpr int kTypeColumns = 2;
// Object id, action, class id and granted value, in this order.
constexpr int kPermissionColumns = 4;

}  // namespace

// A query that fails here does not fail the construction; its table stays absent and the set then
// refuses everything until a later Refresh succeeds.
QNOPermissionSet::QNOPermissionSet(unsigned long user) : m_nUser(user) { Refresh(); }

QNOPermissionSet::QNOPermissionSet(unsigned long user, HRTM containerContexts, HRTM permissionTypes,
                                   HRTM permissions)
    : m_nUser(user) {
  m_nContainerContextRows = Keep(m_hContainerContexts, containerContexts, kContextColumns);
  m_nPermissionTypeRows = Keep(m_hPermissionTypes, permissionTypes, kTypeColumns);
  m_nPermissionRows = Keep(m_hPermissions, permissions, kPermissionColumns);
}

// Copying runs no query. The tables are shared and never changed once loaded, so a Refresh of one
// set replaces its own pointers and leaves the other set's answers as they were.
QNOPermissionSet::QNOPermissionSet(const QNOPermissionSet& other)
    : QNOPermissionSetI(other),
      m_nUser(other.m_nUser),
      m_hContainerContexts(other.m_hContainerContexts),
      m_hPermissionTypes(other.m_hPermissionTypes),
      m_hPermissions(other.m_hPermissions),
      m_nReferences(other.m_nReferences),
      m_nContainerContextRows(other.m_nContainerContextRows),
      m_nPermissionTypeRows(other.m_nPermissionTypeRows),
      m_nPermissionRows(other.m_nPermissionRows),
      m_nFlag(other.m_nFlag) {}

QNOPermissionSet& QNOPermissionSet::operator=(const QNOPermissionSet& other) {
  if (this == &other) return *this;
  m_nUser = other.m_nUser;
  m_hContainerContexts = other.m_hContainerContexts;
  m_hPermissionTypes = other.m_hPermissionTypes;
  m_hPermissions = other.m_hPermissions;
  m_nReferences = other.m_nReferences;
  m_nContainerContextRows = other.m_nContainerContextRows;
  m_nPermissionTypeRows = other.m_nPermissionTypeRows;
  m_nPermissionRows = other.m_nPermissionRows;
  m_nFlag = other.m_nFlag;
  return *this;
}

// Table cannot be copied, so a handle has one owner and is deleted once.
QNOPermissionSet::Table::~Table() {
  if (handle != 0) rtm_delete(handle);
}

// Takes ownership of the handle on each path: it is either stored or deleted. A field that is not
// null therefore has at least one row and the columns read, which is what IsPermissible relies on
// when it reads cells by position.
DWORD QNOPermissionSet::Keep(SharedTable& field, HRTM table, int columns) {
  field.reset();
  const DWORD rows = table != 0 && rtm_get_ncols(table) >= columns ? rtm_get_nrows(table) : 0;
  if (rows == 0) {
    if (table != 0) rtm_delete(table);
    return 0;
  }
  field = std::make_shared<const Table>(table);
  return rows;
}

DWORD QNOPermissionSet::Load(const char* name, SharedTable& field, unsigned long argument,
                             int columns) {
  // Only this holder lets the old table go; copies keep theirs.
  field.reset();
  // The old table is already gone at this point, so without a repository the field stays empty
  // rather than stale.
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr) return 0;
  HRTM table = 0;
  if (CQNObject::ServerExecuteQuery(name, nullptr, &table, 0, argument, repository, nullptr,
                                    nullptr, nullptr, 0) != 0) {
    // The table handle may have been set although the query failed, and nobody else would free it.
    if (table != 0) rtm_delete(table);
    return 0;
  }
  return Keep(field, table, columns);
}

QNOPermissionSet::~QNOPermissionSet() { Free(); }

void QNOPermissionSet::Free() {
  m_hContainerContexts.reset();
  m_hPermissionTypes.reset();
  m_hPermissions.reset();
  // The counts bound the loops over the tables, so they go to 0 together with the handles.
  m_nContainerContextRows = m_nPermissionTypeRows = m_nPermissionRows = 0;
}

// Deletes the set, so it must have been created with new, and the caller must not touch it after
// giving back the last reference.
void QNOPermissionSet::RemoveReference() {
  if (--m_nReferences <= 0) delete this;
}

// The three loads do not depend on each other; one that fails leaves the others in place.
void QNOPermissionSet::Refresh() {
  m_nContainerContextRows =
      Load("Object Get Container Contexts", m_hContainerContexts, 0, kContextColumns);
  m_nPermissionTypeRows = Load("Permission Get Type List", m_hPermissionTypes, 0, kTypeColumns);
  // The query takes the address of this array as a number, so the array has to live until Load
  // returns. The user id goes in as decimal text.
  CArray<CString> parameters;
  parameters.push_back(std::to_string(static_cast<int>(m_nUser)));
  m_nPermissionRows = Load("Object Get All Permissions", m_hPermissions,
                           reinterpret_cast<unsigned long>(&parameters), kPermissionColumns);
}

bool QNOPermissionSet::IsPermissionTarget(unsigned short classId) const {
  for (DWORD r = 0; r < m_nPermissionTypeRows; ++r) {
    if (Number(rtm_nth_row(Handle(m_hPermissionTypes), r), 1) == classId) return true;
  }
  return false;
}

bool QNOPermissionSet::IsPermissible(Action action, unsigned long objectId,
                                     unsigned short classId) const {
  if (m_hContainerContexts == nullptr || m_hPermissionTypes == nullptr || m_hPermissions == nullptr)
    return false;
  unsigned short wanted = action;
  if (!IsPermissionTarget(classId)) {
    QNOMetadataI* metadata = QNOQuillon::Instance()->Metadata(nullptr);
    if (metadata == nullptr) return false;
    // Climb to the nearest target class; a chain that loops ends as one
    // without a target.
    for (DWORD steps = 0; !IsPermissionTarget(classId); ++steps) {
      // Superclass 0 means the top was passed without a target. Class ids have 16 bits, so a chain
      // without a loop cannot need more than 0xFFFF steps.
      classId = metadata->SuperClassId(classId);
      if (classId == 0 || steps > 0xFFFF) return false;
    }
    // From here on classId is the ancestor found above, and the permission rows are matched
    // against it.
    wanted = kParentAction;
  }
  // Up the container contexts; a chain that loops is outside every chain.
  for (DWORD steps = 0; steps <= m_nContainerContextRows; ++steps) {
    // Each round looks at one object, the first round at the one asked for. With 3 context rows
    // there are at most 4 rounds, enough for a chain that uses all three rows once.
    bool concerned = false;
    for (DWORD r = 0; r < m_nPermissionRows; ++r) {
      const HRTMROW row = rtm_nth_row(Handle(m_hPermissions), r);
      if (static_cast<unsigned long>(Number(row, 0)) != objectId || Number(row, 2) != classId)
        continue;
      concerned = true;
      // The first matching row decides, so a later duplicate with another granted value has no
      // effect.
      if (Number(row, 1) == wanted) return Number(row, 3) != 0;
    }
    // Rows for the class without the wanted action end the search; the container is not asked.
    if (concerned) return false;
    bool found = false;
    for (DWORD r = 0; r < m_nContainerContextRows; ++r) {
      const HRTMROW row = rtm_nth_row(Handle(m_hContainerContexts), r);
      if (static_cast<unsigned long>(Number(row, 0)) == objectId) {
        // The container takes the object's place for the next round. If object 10 has no rows for
        // the class and a context row leads from 10 to 4, the rows of object 4 decide. The first
        // context row of an object is the one used.
        objectId = static_cast<unsigned long>(Number(row, 1));
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return false;
}
