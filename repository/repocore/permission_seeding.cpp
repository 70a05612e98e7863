// A client's property associations, permission types and the permissions of
// the initial profiles, written into the repository's tables by bulk copy;
// with the metadata dump switch on the permission texts also go to the
// client's metadata files.
#include <cstdlib>
#include <cstring>
#include <string>

#include "repository/repocore/metadata_copy.h"
#include "repository/repocore/metadata_files.h"
#include "repository/repocore/population.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/quillon_metadata.h"

namespace {

using pm::repocore::BulkTable;

// Both insert methods announce themselves with this message id; the association copy reports no
// status.
constexpr UINT kIdsCreatingPermissions = 21322;
constexpr UINT kIdsBadProfileIndex = 33808;
// Longest permission type name kept, in characters; the row buffer has one more for the
// terminating zero.
constexpr std::size_t kPermissionTypeName = 128;

pm::repocore::BuiltMetadataLookup g_builtLookup;
// Starts at the built lookup and falls back to it when a null host is set, so the code can call
// through it without a null check. A host set here is not owned.
pm::repocore::MetadataLookupHost* g_lookup = &g_builtLookup;

// The class id of the name (0 when unknown).
unsigned short ClassIdOf(CQNRepository* repository, const char* name) {
  // A missing name counts as unknown and never reaches the host.
  if (name == nullptr) return 0;
  return g_lookup->classId(repository, name);
}

// Reads leading digits as atoi does, so "12x" gives 12 and "x" gives 0, then narrows to 16 bits. A
// null text gives 0.
SHORT Decimal(const char* text) {
  return static_cast<SHORT>(text != nullptr ? std::atoi(text) : 0);
}

// The rows are one flat array of texts, one per column, ended by a null pointer. The count is in
// texts, not rows, and a null array counts as empty.
std::size_t TextCount(const char** rows) {
  std::size_t n = 0;
  while (rows != nullptr && rows[n] != nullptr) ++n;
  return n;
}

void Dump(pm::repocore::MetadataFile kind, int clientId, const char** rows) {
  pm::repocore::WriteMetadataFile(pm::repocore::MetadataWritePath(kind, clientId),
                                  pm::repocore::TextsFileBytes(rows));
}

}  // namespace

namespace pm::repocore {

unsigned short BuiltMetadataLookup::classId(CQNRepository* repository, const char* name) {
  QNOMetadataI* metadata = Quillon()->Metadata(repository);
  return metadata != nullptr ? metadata->ClassIdFromName(name) : 0;
}

// The host is kept by pointer, so it must outlive its use here; null brings the built lookup back.
void SetMetadataLookupHost(MetadataLookupHost* host) { g_lookup = host ? host : &g_builtLookup; }
MetadataLookupHost& CurrentMetadataLookupHost() { return *g_lookup; }

}  // namespace pm::repocore

HRTM CQNRepository::CreateMetaPropertyAssociationRTM() {
  const HRTM table = rtm_create("MetaPropertyAssociation", 0, 4);
  // PopulateMetaPropertyAssociations finds the columns by these same names, so a rename has to be
  // made in both places.
  for (const char* name : {"ClassId", "PropertyId", "ClientId", "IsClientMaintained"})
    rtm_col_init_null(table, rtm_col_add(table, RTM_COL_LONG, name));
  return table;
}

// No table gives kTvrNothingToDo and an empty one 0; neither starts a bulk copy.
TVRRC CQNRepository::PopulateMetaPropertyAssociations(HRTM table, int clientId) {
  if (table == 0) return kTvrNothingToDo;
  if (rtm_get_nrows(table) == 0) return 0;
  const int cClass = rtm_col_index(table, "ClassId");
  const int cProperty = rtm_col_index(table, "PropertyId");
  const int cMaintained = rtm_col_index(table, "IsClientMaintained");
  // With client -1 each row brings its own client from the table; otherwise the given client goes
  // into all rows and the column is not looked up.
  const int cClient = clientId == -1 ? rtm_col_index(table, "ClientId") : -1;
  // A column that was not found (negative index) or a null cell reads as 0 instead of failing the
  // copy.
  auto cell = [](int column, HRTMROW row) -> LONG {
    return column < 0 || rtm_is_null(column, row) ? 0 : rtm_row_val(column, row).AsLong();
  };
  // The copy is bound to the addresses of these fields, so one buffer serves all rows: it is
  // filled, sent and filled again. It must stay in place until the copy is done, and the lengths
  // in the Bind calls must match the field types.
  struct {
    LONG classId;
    LONG propertyId;
    SHORT clientId;
    SHORT maintained;
  } row{};
  BulkTable copy(GetServerProc(), GetName() != nullptr ? GetName() : "");
  TVRRC rc = 0;
  // The chain stops at the first call with a nonzero code, and that code is returned.
  if ((rc = copy.Init("qnPropertyAssociation")) != 0 ||
      (rc = copy.Bind(&row.classId, "ClassId", 1, 0x1, 4)) != 0 ||
      (rc = copy.Bind(&row.propertyId, "PropertyId", 2, 0x1, 4)) != 0 ||
      (rc = copy.Bind(&row.clientId, "ClientId", 3, 0x1, 2)) != 0 ||
      (rc = copy.Bind(&row.maintained, "IsClientMaintained", 4, 0x1, 2)) != 0)
    return rc;
  for (HRTMROW r = rtm_nth_row(table, 0); r != 0; r = rtm_row_next(table, r)) {
    row.classId = cell(cClass, r);
    row.propertyId = cell(cProperty, r);
    row.clientId = static_cast<SHORT>(clientId == -1 ? cell(cClient, r) : clientId);
    row.maintained = static_cast<SHORT>(cell(cMaintained, r));
    // The first row that fails ends the copy with its code, unlike the permission inserts, which
    // go on after a refused row.
    if ((rc = copy.Send()) != 0) return rc;
  }
  return copy.Done();
}

// Takes four texts per row: action id, context class name, target class name and permission type
// name. Client -1 stands for the repository's own m_nClientId. The result is true when the
// transaction ends with 0.
bool CQNRepository::InsertPermissionTypes(const char** rows, short clientId) {
  const short client = clientId == -1 ? m_nClientId : clientId;
  // Written before the transaction starts and from the untrimmed texts, so the file does not
  // depend on how the copy goes.
  if (MetamodelDump()) Dump(pm::repocore::MetadataFile::kPermissionTypes, client, rows);
  const char* repository = GetName() != nullptr ? GetName() : "";
  pm::repocore::Status(kIdsCreatingPermissions, repository);
  pm::repocore::PopulationTransaction transaction;
  struct {
    SHORT actionId;
    SHORT contextClassId;
    SHORT targetClassId;
    char name[kPermissionTypeName + 1];
    SHORT clientId;
  } row{};
  row.clientId = client;
  BulkTable copy(GetServerProc(), repository);
  // A table that cannot be opened or bound still has to end the transaction, here with a failure
  // code.
  if (copy.Init("qnPermissionType") != 0 || copy.Bind(&row.actionId, "ActionId", 1, 0x1, 2) != 0 ||
      copy.Bind(&row.contextClassId, "ContextClassId", 2, 0x1, 2) != 0 ||
      copy.Bind(&row.targetClassId, "TargetClassId", 3, 0x1, 2) != 0 ||
      copy.Bind(row.name, "PermissionTypeName", 4, 0x2, sizeof row.name) != 0 ||
      copy.Bind(&row.clientId, "ClientId", 5, 0x1, 2) != 0)
    return transaction.End(kTvrFailure) == 0;
  // Whole rows only: a partial last row is dropped.
  const std::size_t whole = TextCount(rows) / 4 * 4;
  // With 9 texts, 9 / 4 * 4 is 8: two rows are sent and the ninth text is ignored.
  for (std::size_t i = 0; i < whole; i += 4) {
    row.actionId = Decimal(rows[i]);
    // A class name the lookup does not know gives 0, and the row is sent with that 0.
    row.contextClassId = static_cast<SHORT>(ClassIdOf(this, rows[i + 1]));
    row.targetClassId = static_cast<SHORT>(ClassIdOf(this, rows[i + 2]));
    std::memset(row.name, 0, sizeof row.name);
    // strncpy adds no terminator when the name fills the length. A name of 200 characters is cut
    // to 128, and the last byte, zeroed above and not written here, ends it.
    std::strncpy(row.name, rows[i + 3], kPermissionTypeName);
    copy.TrySend();
  }
  // Rows the server refused show as a shortfall (21327): false.
  return transaction.End(copy.Done() == 0 ? 0 : kTvrFailure) == 0;
}

// Takes five texts per row: index of an initial profile, action id, context class name, target
// class name and the granted value. The profile ids are read from m_InitProfiles, so these must be
// filled before the call.
bool CQNRepository::InsertPermissions(const char** rows, short clientId) {
  const short client = clientId == -1 ? m_nClientId : clientId;
  if (MetamodelDump()) Dump(pm::repocore::MetadataFile::kPermissions, client, rows);
  const char* repository = GetName() != nullptr ? GetName() : "";
  pm::repocore::Status(kIdsCreatingPermissions, repository);
  pm::repocore::PopulationTransaction transaction;
  struct {
    LONG profileId;
    SHORT actionId;
    SHORT contextClassId;
    SHORT targetClassId;
    SHORT granted;
    SHORT clientId;
  } row{};
  row.clientId = client;
  BulkTable copy(GetServerProc(), repository);
  if (copy.Init("qnPermission") != 0 || copy.Bind(&row.profileId, "ProfileId", 1, 0x1, 4) != 0 ||
      copy.Bind(&row.actionId, "ActionId", 2, 0x1, 2) != 0 ||
      copy.Bind(&row.contextClassId, "ContextClassId", 3, 0x1, 2) != 0 ||
      copy.Bind(&row.targetClassId, "TargetClassId", 4, 0x1, 2) != 0 ||
      copy.Bind(&row.granted, "Granted", 5, 0x1, 2) != 0 ||
      copy.Bind(&row.clientId, "ClientId", 6, 0x1, 2) != 0)
    return transaction.End(kTvrFailure) == 0;
  // 12 texts give 12 / 5 * 5 = 10, so two rows.
  const std::size_t whole = TextCount(rows) / 5 * 5;
  for (std::size_t i = 0; i < whole; i += 5) {
    // The profile index selects one of the initial profiles; anything else
    // would index past them.
    char* end = nullptr;
    const long index = std::strtol(rows[i], &end, 10);
    // The whole text must be a number: an empty text stops at its start, and "3x" leaves a rest.
    // Such a row, or one with an index outside 0 to kInitProfileCount - 1, is logged as a warning
    // and skipped, and the rows after it are still sent.
    if (end == rows[i] || *end != '\0' || index < 0 || index >= kInitProfileCount) {
      (new CMessage(kIdsBadProfileIndex, kTvrFailure, kSeverityWarning, repository, rows[i]))
          ->Log();
      continue;
    }
    // The text holds a position among the initial profiles; the table gets the id stored at that
    // position.
    row.profileId = static_cast<LONG>(m_InitProfiles[index].profileId);
    row.actionId = Decimal(rows[i + 1]);
    row.contextClassId = static_cast<SHORT>(ClassIdOf(this, rows[i + 2]));
    row.targetClassId = static_cast<SHORT>(ClassIdOf(this, rows[i + 3]));
    row.granted = Decimal(rows[i + 4]);
    copy.TrySend();
  }
  return transaction.End(copy.Done() == 0 ? 0 : kTvrFailure) == 0;
}
