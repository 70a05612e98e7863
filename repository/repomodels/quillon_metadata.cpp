// The narrow interface's class metadata and the metadata file qualifier.
#include "repository/repomodels/quillon_metadata.h"

#include <algorithm>
#include <cstring>

#include "platform/core/process.h"
#include "repository/repocore/qn_repository.h"

namespace {

// A null cell reads as 0, so it cannot be told from a stored 0.
LONG Number(HRTMROW row, int col) {
  return rtm_is_null(col, row) ? 0 : rtm_row_val(col, row).AsLong();
}

std::uint64_t AssociationKey(unsigned long classId, unsigned short propertyId,
                             unsigned short clientId) {
  // The three numbers take separate bits: class from bit 32, property from bit 16, client below.
  // Class 2, property 3 and client 4 give 0x0000000200030004. The mask matters where unsigned long
  // has 64 bits.
  return (static_cast<std::uint64_t>(classId & 0xFFFFFFFFu) << 32) |
         (static_cast<std::uint64_t>(propertyId) << 16) | clientId;
}

// Runs the named query on the repository; the table when it has rows and at
// least the columns read (else none: the table is freed).
HRTM Query(const char* name, CQNRepository* repository, int columns) {
  HRTM table = 0;
  // The table is tested for 0 before its rows and columns are read. A table that is returned
  // belongs to the caller, who frees it with rtm_delete; a failed query and an empty result both
  // give 0.
  if (CQNObject::ServerExecuteQuery(name, nullptr, &table, 0, 0, repository, nullptr, nullptr,
                                    nullptr, 0) != 0 ||
      table == 0 || rtm_get_nrows(table) == 0 || rtm_get_ncols(table) < columns) {
    if (table != 0) rtm_delete(table);
    return 0;
  }
  return table;
}

}  // namespace

QNOMetadataI::~QNOMetadataI() = default;

QNOMetadata::QNOMetadata(CQNRepository* repository) {
  if (repository == nullptr) repository = CQNObject::GetCurrentRepository();
  // What is thrown is a plain int, so a handler for std::exception does not catch it.
  if (repository == nullptr) throw 666;
  // The handle is kept rather than the pointer, so later calls can find out whether the repository
  // still exists.
  m_nRepository = repository->GetHandle();
  Load(repository);
}

QNOMetadata::~QNOMetadata() = default;

void QNOMetadata::RemoveReference() {
  // The object may be gone after this call, so the caller must not use its pointer again.
  if (--m_nReferences <= 0) delete this;
}

void QNOMetadata::Load(CQNRepository* repository) {
  // Noted before the queries run: if the class table changes while they do, the next Refresh sees
  // another generation and loads again.
  m_nGeneration = repository->ClassTableGeneration();
  // Load also serves Refresh, so entries of the earlier generation must go first. A query that
  // gives no table leaves its map empty and its row count 0. The bypass set is not touched.
  m_SuperClasses.clear();
  m_ClassIds.clear();
  m_ClientMaintained.clear();
  m_nClassRows = m_nAssociationRows = 0;
  // Class table: 0 class id, 1 superclass id, 2 name (a table of two
  // columns gives no names).
  if (HRTM classes = Query("Get Metadata", repository, 2)) {
    m_nClassRows = rtm_get_nrows(classes);
    const bool names = rtm_get_ncols(classes) >= 3;
    m_SuperClasses.reserve(m_nClassRows);
    for (DWORD r = 0; r < m_nClassRows; ++r) {
      const HRTMROW row = rtm_nth_row(classes, r);
      const auto id = static_cast<unsigned short>(Number(row, 0));
      m_SuperClasses.emplace(id, static_cast<unsigned short>(Number(row, 1)));
      if (names && !rtm_is_null(2, row)) m_ClassIds.emplace(rtm_row_val(2, row).AsText(), id);
    }
    rtm_delete(classes);
  }
  // Associations: 0 class, 1 property, 2 client, 3 flag.
  if (HRTM associations = Query("Get MetaProperty Associations", repository, 4)) {
    m_nAssociationRows = rtm_get_nrows(associations);
    m_ClientMaintained.reserve(m_nAssociationRows);
    for (DWORD r = 0; r < m_nAssociationRows; ++r) {
      const HRTMROW row = rtm_nth_row(associations, r);
      m_ClientMaintained.emplace(AssociationKey(static_cast<unsigned long>(Number(row, 0)),
                                                static_cast<unsigned short>(Number(row, 1)),
                                                static_cast<unsigned short>(Number(row, 2))),
                                 Number(row, 3) != 0);
    }
    rtm_delete(associations);
  }
}

void QNOMetadata::Refresh() {
  auto* repository = dynamic_cast<CQNRepository*>(CQNObject::Deref(m_nRepository, 0xFFFF));
  // If the handle no longer resolves, the tables already loaded stay in use.
  if (repository != nullptr && repository->ClassTableGeneration() != m_nGeneration)
    Load(repository);
}

unsigned short QNOMetadata::SuperClassId(unsigned short classId) {
  Refresh();
  const auto it = m_SuperClasses.find(classId);
  // 0 stands both for an unknown class and for a class whose superclass cell is null or 0.
  return it != m_SuperClasses.end() ? it->second : 0;
}

unsigned short QNOMetadata::ClassIdFromName(const CString& name) {
  Refresh();
  const auto it = m_ClassIds.find(name);
  return it != m_ClassIds.end() ? it->second : 0;
}

bool QNOMetadata::IsClientMaintained(unsigned long classId, unsigned short propertyId,
                                     unsigned short clientId) {
  Refresh();
  const auto it = m_ClientMaintained.find(AssociationKey(classId, propertyId, clientId));
  // A combination without a row counts as not client maintained.
  return it != m_ClientMaintained.end() && it->second;
}

bool QNOMetadata::IsNotBypassed(unsigned long value, unsigned short key) {
  if (!m_bBypassLoaded) {
    // Marked first: the repository's filling calls AddBypass on this object.
    m_bBypassLoaded = true;
    auto* repository = dynamic_cast<CQNRepository*>(CQNObject::Deref(m_nRepository, 0xFFFF));
    // The set is filled once per object, from its own repository or, if that is gone, from the
    // current one. Refresh does not renew it.
    if (repository == nullptr) repository = CQNObject::GetCurrentRepository();
    if (repository != nullptr) repository->PopulateBypassSet();
  }
  // Values are kept per key: after AddBypass(7, 3) only value 7 under key 3 answers false, while
  // value 8 under key 3 and value 7 under key 4 answer true.
  const auto it = m_Bypass.find(key);
  return it == m_Bypass.end() ||
         std::find(it->second.begin(), it->second.end(), value) == it->second.end();
}

void QNOMetadata::AddBypass(unsigned long value, unsigned short key) {
  std::vector<unsigned long>& values = m_Bypass[key];
  // Repeated additions are ignored, so the lists do not grow when the same pair comes again.
  if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

QNOMetadataFileQualifier::QNOMetadataFileQualifier() {
  char path[4096] = {};
  const DWORD length = GetModuleFileName(nullptr, path, sizeof path);
  // A length of 0 means failure, and one that reaches the buffer size means the path was cut off;
  // both leave the prefix empty.
  if (length == 0 || length >= sizeof path) return;
  *this = QNOMetadataFileQualifier(path);
}

QNOMetadataFileQualifier::QNOMetadataFileQualifier(const char* programPath) {
  // This test also makes the search from the second character valid, as it ensures there is a
  // first one.
  if (programPath == nullptr || programPath[0] == '\0') return;
  // The folder up to and including the last separator after the first
  // character; none: no prefix.
  const char* last = std::strrchr(programPath + 1, '/');
  if (last == nullptr) return;
  // The added 1 keeps the separator: "/opt/tool" has its last one at index 4, so 5 characters,
  // "/opt/", are taken. For "/tool" the search finds none and the prefix stays empty.
  m_strPrefix.assign(programPath, static_cast<std::size_t>(last - programPath) + 1);
}

QNOMetadataFileQualifier::~QNOMetadataFileQualifier() = default;
