// Permission sets of the narrow interface and the class metadata they climb.
#include "repository/repocore/permission_set.h"

#include <string>
#include <unordered_map>

#include "repository/repocore/qn_repository.h"

namespace {

constexpr unsigned short kParentAction = 5;

LONG Number(HRTMROW row, int col) {
  return rtm_is_null(col, row) ? 0 : rtm_row_val(col, row).AsLong();
}

// The columns each table is read by, in position.
constexpr int kContextColumns = 2;
constexpr int kTypeColumns = 2;
constexpr int kPermissionColumns = 4;

// Runs a query of the current repository into the table (freed first); a
// table without rows, or with fewer columns than are read, is freed.
// Answers the rows kept.
DWORD Load(const char* name, HRTM& table, unsigned long argument, int columns) {
  if (table != 0) rtm_delete(table);
  table = 0;
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr) return 0;
  if (CQNObject::ServerExecuteQuery(name, nullptr, &table, 0, argument, repository, nullptr,
                                    nullptr, nullptr, 0) != 0) {
    if (table != 0) rtm_delete(table);
    table = 0;
    return 0;
  }
  const DWORD rows = table != 0 && rtm_get_ncols(table) >= columns ? rtm_get_nrows(table) : 0;
  if (rows == 0 && table != 0) {
    rtm_delete(table);
    table = 0;
  }
  return rows;
}

class QNOMetadata : public QNOMetadataI {
 public:
  explicit QNOMetadata(CQNRepository* repository) {
    HRTM table = 0;
    if (CQNObject::ServerExecuteQuery("Get Metadata", nullptr, &table, 0, 0, repository, nullptr,
                                      nullptr, nullptr, 0) == 0 &&
        table != 0 && rtm_get_ncols(table) >= 2) {
      for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
        const HRTMROW row = rtm_nth_row(table, r);
        const auto id = static_cast<unsigned short>(Number(row, 0));
        m_Parents.emplace(id, static_cast<unsigned short>(Number(row, 1)));
      }
    }
    if (table != 0) rtm_delete(table);
  }
  void AddReference() override { ++m_nReferences; }
  void RemoveReference() override {
    if (--m_nReferences <= 0) delete this;
  }
  unsigned short ParentClassId(unsigned short classId) const override {
    const auto it = m_Parents.find(classId);
    return it != m_Parents.end() ? it->second : 0;
  }

 private:
  std::unordered_map<unsigned short, unsigned short> m_Parents;
  long m_nReferences = 1;
};

// The kept metadata and the handle of the repository it belongs to.
struct KeptMetadata {
  DWORD repository = 0;
  QNOMetadataI* metadata = nullptr;
};
KeptMetadata& Kept() {
  static KeptMetadata kept;
  return kept;
}

}  // namespace

QNOPermissionSet::QNOPermissionSet(unsigned long user) : m_nUser(user) { Refresh(); }

QNOPermissionSet::QNOPermissionSet(unsigned long user, HRTM containerContexts,
                                   HRTM permissionTypes, HRTM permissions)
    : m_nUser(user) {
  m_nContainerContextRows = Keep(m_hContainerContexts, containerContexts, kContextColumns);
  m_nPermissionTypeRows = Keep(m_hPermissionTypes, permissionTypes, kTypeColumns);
  m_nPermissionRows = Keep(m_hPermissions, permissions, kPermissionColumns);
}

DWORD QNOPermissionSet::Keep(HRTM& field, HRTM table, int columns) {
  field = 0;
  const DWORD rows = table != 0 && rtm_get_ncols(table) >= columns ? rtm_get_nrows(table) : 0;
  if (rows == 0) {
    if (table != 0) rtm_delete(table);
    return 0;
  }
  field = table;
  return rows;
}

QNOPermissionSet::~QNOPermissionSet() { Free(); }

void QNOPermissionSet::Free() {
  for (HRTM* table : {&m_hContainerContexts, &m_hPermissionTypes, &m_hPermissions}) {
    if (*table != 0) rtm_delete(*table);
    *table = 0;
  }
  m_nContainerContextRows = m_nPermissionTypeRows = m_nPermissionRows = 0;
}

void QNOPermissionSet::RemoveReference() {
  if (--m_nReferences <= 0) delete this;
}

void QNOPermissionSet::Refresh() {
  m_nContainerContextRows =
      Load("Object Get Container Contexts", m_hContainerContexts, 0, kContextColumns);
  m_nPermissionTypeRows = Load("Permission Get Type List", m_hPermissionTypes, 0, kTypeColumns);
  CArray<CString> parameters;
  parameters.push_back(std::to_string(static_cast<int>(m_nUser)));
  m_nPermissionRows = Load("Object Get All Permissions", m_hPermissions,
                           reinterpret_cast<unsigned long>(&parameters), kPermissionColumns);
}

bool QNOPermissionSet::IsPermissionTarget(unsigned short classId) const {
  for (DWORD r = 0; r < m_nPermissionTypeRows; ++r) {
    if (Number(rtm_nth_row(m_hPermissionTypes, r), 1) == classId) return true;
  }
  return false;
}

bool QNOPermissionSet::IsPermissible(Action action, unsigned long objectId,
                                     unsigned short classId) const {
  if (m_hContainerContexts == 0 || m_hPermissionTypes == 0 || m_hPermissions == 0) return false;
  unsigned short wanted = action;
  if (!IsPermissionTarget(classId)) {
    QNOMetadataI* metadata = QNOQuillon::Metadata(nullptr);
    if (metadata == nullptr) return false;
    // Climb to the nearest target class; a chain that loops ends as one
    // without a target.
    for (DWORD steps = 0; !IsPermissionTarget(classId); ++steps) {
      classId = metadata->ParentClassId(classId);
      if (classId == 0 || steps > 0xFFFF) return false;
    }
    wanted = kParentAction;
  }
  // Up the container contexts; a chain that loops is outside every chain.
  for (DWORD steps = 0; steps <= m_nContainerContextRows; ++steps) {
    bool concerned = false;
    for (DWORD r = 0; r < m_nPermissionRows; ++r) {
      const HRTMROW row = rtm_nth_row(m_hPermissions, r);
      if (static_cast<unsigned long>(Number(row, 0)) != objectId || Number(row, 2) != classId)
        continue;
      concerned = true;
      if (Number(row, 1) == wanted) return Number(row, 3) != 0;
    }
    if (concerned) return false;
    bool found = false;
    for (DWORD r = 0; r < m_nContainerContextRows; ++r) {
      const HRTMROW row = rtm_nth_row(m_hContainerContexts, r);
      if (static_cast<unsigned long>(Number(row, 0)) == objectId) {
        objectId = static_cast<unsigned long>(Number(row, 1));
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return false;
}

QNOPermissionSetI* QNOQuillon::Permissions(unsigned long user) { return new QNOPermissionSet(user); }

QNOMetadataI* QNOQuillon::Metadata(CQNRepository* repository) {
  if (repository == nullptr) repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr) return nullptr;
  KeptMetadata& kept = Kept();
  if (kept.metadata != nullptr && kept.repository == repository->GetHandle() &&
      CQNObject::Deref(kept.repository, 0xFFFF) == repository)
    return kept.metadata;
  ForgetMetadata();
  kept.metadata = new QNOMetadata(repository);
  kept.repository = repository->GetHandle();
  return kept.metadata;
}

void QNOQuillon::ForgetMetadata() {
  KeptMetadata& kept = Kept();
  if (kept.metadata != nullptr) kept.metadata->RemoveReference();
  kept = KeptMetadata{};
}
