/*
 * Rebuilds the metadata held on the server for the running client and for each marked client, and
 * carries the same data to and from metadata files. PopulateClientMetadata drives the work in a
 * fixed order: the repository's own population, the system tables, clearing the marked clients,
 * then meta-properties, classes, property associations and permissions. The running client's rows
 * come from the host, those of marked clients from their files. Result codes of 0 mean success,
 * and the first other code ends the run through the transaction. The last two functions stand
 * apart: one adds missing Description properties, the other lists class ids as text.
 */
#include "repository/repomodels/client_metadata.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/metadata_copy.h"
#include "repository/repocore/population.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"

namespace pm::repomodels {
namespace {

using pm::repocore::MetadataFile;

// The path comes from the repository's own client id, so a dump is filed under that client
// whatever rows the table holds.
void Dump(const CQNRepository& repository, HRTM table, MetadataFile kind) {
  pm::repocore::WriteMetadataFile(pm::repocore::MetadataWritePath(kind, repository.ClientId()),
                                  pm::repocore::TableFileBytes(table, kind));
}

// Returns -1 when the file cannot be read and leaves the table untouched; otherwise the parser's
// result. PopulateClientMetadata does not look at it, so a marked client without a file is
// populated from the table as it was created.
long Load(HRTM table, int clientId, MetadataFile kind) {
  std::string bytes;
  if (!pm::repocore::ReadMetadataFile(pm::repocore::MetadataReadPath(kind, clientId), bytes))
    return -1;
  return pm::repocore::ParseTableFileBytes(bytes, table, kind);
}

// The texts of a _PT or _PE file as a list ended by a null; false without
// the file.
bool LoadTexts(int clientId, MetadataFile kind, std::vector<std::string>& texts,
               std::vector<const char*>& list) {
  std::string bytes;
  if (!pm::repocore::ReadMetadataFile(pm::repocore::MetadataReadPath(kind, clientId), bytes) ||
      !pm::repocore::ParseTextsFileBytes(bytes, texts))
    return false;
  list.clear();
  // The list borrows the characters of texts: it is valid only while texts is alive and unchanged.
  // That is why the caller owns both vectors.
  for (const std::string& t : texts) list.push_back(t.c_str());
  list.push_back(nullptr);
  return true;
}

// An owned result table.
struct Table {
  // Deletes its handle at the end of the scope and takes 0 as nothing to delete. Copying is ruled
  // out because two owners would delete the same table twice.
  explicit Table(HRTM t) : handle(t) {}
  ~Table() {
    if (handle != 0) rtm_delete(handle);
  }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  HRTM handle;
};

// Does nothing for other databases or when there is no server connection object.
void CommitOnOracle() {
  CQNServerProc* proc = CQNObject::GetServerProc();
  if (proc != nullptr && proc->GetDbmsType() == kDbmsOracle) proc->Commit();
}

TVRRC ClearClient(const char* procedure, int clientId) {
  LONG id = clientId;
  return CQNObject::ServerCall(procedure, nullptr, 1, pm::repocore::kParamInteger,
                               static_cast<void*>(&id), 4);
}

}  // namespace

void DumpMetaObjects(const CQNRepository& repository, HRTM table) {
  Dump(repository, table, MetadataFile::kClasses);
}
void DumpMetaProperties(const CQNRepository& repository, HRTM table) {
  Dump(repository, table, MetadataFile::kProperties);
}
void DumpMetaPropertyAssociations(const CQNRepository& repository, HRTM table) {
  Dump(repository, table, MetadataFile::kAssociations);
}
long LoadMetaObjects(HRTM table, int clientId) {
  return Load(table, clientId, MetadataFile::kClasses);
}
long LoadMetaProperties(HRTM table, int clientId) {
  return Load(table, clientId, MetadataFile::kProperties);
}
long LoadMetaPropertyAssociations(HRTM table, int clientId) {
  return Load(table, clientId, MetadataFile::kAssociations);
}

// Types go before permissions, and a missing or unparsable types file ends the load, so
// permissions are then not read even if their file exists. An empty inserter is skipped. The
// inserters' results are dropped here; a caller who needs them must record them inside the
// inserter, as PopulateClientMetadata does.
void LoadPermissionData(int clientId, const PermissionInsert& insertTypes,
                        const PermissionInsert& insertPermissions) {
  std::vector<std::string> texts;
  std::vector<const char*> list;
  if (!LoadTexts(clientId, MetadataFile::kPermissionTypes, texts, list)) return;
  if (insertTypes) insertTypes(list.data(), static_cast<short>(clientId));
  if (!LoadTexts(clientId, MetadataFile::kPermissions, texts, list)) return;
  if (insertPermissions) insertPermissions(list.data(), static_cast<short>(clientId));
}

// The server is called only when the file was read and a build number parsed from it; the
// generation sent with it is always 0.
void LoadVersionInfo(int clientId) {
  std::string bytes;
  LONG build = 0;
  if (!pm::repocore::ReadMetadataFile(
          pm::repocore::MetadataReadPath(MetadataFile::kVersion, clientId), bytes) ||
      !pm::repocore::ParseBuildFileBytes(bytes, build))
    return;
  LONG id = clientId, generation = 0;
  CQNObject::ServerCall("qn_Quillon_SetInitInfo", nullptr, 3, pm::repocore::kParamInteger,
                        static_cast<void*>(&id), 4, pm::repocore::kParamInteger,
                        static_cast<void*>(&generation), 4, pm::repocore::kParamInteger,
                        static_cast<void*>(&build), 4);
}

TVRRC PopulateClientMetadata(CQNRepository& repository, bool schema, bool client,
                             ClientMetadataHost& host) {
  // Every return below passes its code through End, so a new early exit must do the same.
  pm::repocore::PopulationTransaction transaction;
  // The repository's own.
  TVRRC rc = host.repositoryPopulation(schema, client);
  if (rc != 0) return transaction.End(rc);
  CommitOnOracle();
  if ((rc = host.loadSystemTables(repository)) != 0) return transaction.End(rc);
  // The marked clients' rows go before they are written again.
  std::vector<int> marked;
  // Client ids count from 1 up to and including the creation info count: with a count of 3, ids 1,
  // 2 and 3 are tested.
  for (int id = 1; id <= repository.CreationInfoCount(); ++id)
    if (repository.IsMarkedClient(id)) marked.push_back(id);
  for (int id : marked) {
    // The second procedure runs only if the first returned 0, and the version info is loaded only
    // after both have succeeded.
    if ((rc = ClearClient("qn_Quillon_ClearForUpdate", id)) != 0 ||
        (rc = ClearClient("qn_Quillon_ClearForUpdate2", id)) != 0)
      return transaction.End(rc);
    host.loadVersionInfo(id);
  }
  const bool dump = repository.MetamodelDump();
  // Meta-properties: the running client's, then each marked client's.
  {
    Table own(CQNRepository::CreateNewMetaPropertyRTM());
    host.propertyTypes(own.handle);
    if (dump) DumpMetaProperties(repository, own.handle);
    // The id -1 selects the running client; marked clients are passed by their own id. Only the
    // running client's table is dumped, since the others are read from files already.
    rc = repository.PopulateMetaProperties(own.handle, -1);
  }
  // The test of rc in the loop condition skips all marked clients if the running client failed and
  // stops at the first one that fails, so the single check after the loop covers both.
  for (std::size_t i = 0; i < marked.size() && rc == 0; ++i) {
    Table other(CQNRepository::CreateNewMetaPropertyRTM());
    LoadMetaProperties(other.handle, marked[i]);
    rc = repository.PopulateMetaProperties(other.handle, marked[i]);
  }
  if (rc != 0) return transaction.End(rc);
  // 5a. Classes.
  CommitOnOracle();
  {
    Table own(CQNRepository::CreateClassRTM());
    host.objectTypes(own.handle);
    if (dump) DumpMetaObjects(repository, own.handle);
    rc = repository.PopulateClasses(own.handle, -1);
    // A client without classes of its own has nothing to add.
    if (rc == kTvrNothingToDo) rc = 0;
  }
  for (std::size_t i = 0; i < marked.size() && rc == 0; ++i) {
    Table other(CQNRepository::CreateClassRTM());
    LoadMetaObjects(other.handle, marked[i]);
    rc = repository.PopulateClasses(other.handle, marked[i]);
    // Without this reset, a marked client with no classes to add would end the loop and fail the
    // whole population.
    if (rc == kTvrNothingToDo) rc = 0;
  }
  if (rc != 0) return transaction.End(rc);
  // 5b. The new classes are needed for the associations.
  CommitOnOracle();
  if ((rc = host.loadSystemTables(repository)) != 0) return transaction.End(rc);
  // 5c. Property associations.
  HRTM lastAssociations = 0;
  {
    Table own(CQNRepository::CreateMetaPropertyAssociationRTM());
    host.associations(own.handle);
    if (dump) DumpMetaPropertyAssociations(repository, own.handle);
    rc = repository.PopulateMetaPropertyAssociations(own.handle, -1);
    lastAssociations = own.handle;
  }
  for (std::size_t i = 0; i < marked.size() && rc == 0; ++i) {
    Table other(CQNRepository::CreateMetaPropertyAssociationRTM());
    LoadMetaPropertyAssociations(other.handle, marked[i]);
    rc = repository.PopulateMetaPropertyAssociations(other.handle, marked[i]);
    // Overwritten on each round: with marked clients 2 and 5 the value left is the handle for 5,
    // with none marked it is the running client's.
    lastAssociations = other.handle;
  }
  if (rc != 0) return transaction.End(rc);
  // 5d.
  CommitOnOracle();
  // 5e, 5f. A permission row the server refused (a shortfall of the copy)
  // could cost the administrator a right: the population stops there.
  const TVRRC refused = kTvrMetadataSave;
  // The two flags act separately: built-in permissions need schema, while the client's own and the
  // marked clients' permissions need client. The steps for properties, classes and associations
  // above run regardless of either.
  if (schema && !host.builtinPermissions()) return transaction.End(refused);
  if (client) {
    if (!host.clientPermissionTypes()) return transaction.End(refused);
    if (!host.clientPermissions()) return transaction.End(refused);
    bool accepted = true;
    using Insert = bool (ClientMetadataHost::*)(const char**, short);
    // Wraps a host method so that its result survives LoadPermissionData. A refusal sticks: if the
    // types are refused and the permissions accepted, accepted goes to false and stays there. The
    // permissions are still tried in that case, and the run stops after that client.
    auto checked = [&accepted, &host](Insert insert) -> PermissionInsert {
      return [&accepted, &host, insert](const char** rows, short id) {
        const bool ok = (host.*insert)(rows, id);
        accepted = accepted && ok;
        return ok;
      };
    };
    for (int id : marked) {
      LoadPermissionData(id, checked(&ClientMetadataHost::insertPermissionTypes),
                         checked(&ClientMetadataHost::insertPermissions));
      if (!accepted) return transaction.End(refused);
    }
  }
  // 5g. The hooks get the last association table's handle, which is
  // released already; they must not read it.
  if ((rc = host.setupPermissionTypes(lastAssociations)) == 0)
    rc = host.setupDefaultPermissions(lastAssociations);
  // The default permissions are set up only if the permission types returned 0, so rc is the code
  // of the last hook that ran.
  return transaction.End(rc);
}

// Sends one Description row for each container class, other than the library class, that has none
// in the property table. In these rows, and in the search for existing ones, the ClientId column
// carries the class id.
TVRRC SetupPersistenceUnitsProperties(CQNRepository& repository, HRTM classes) {
  const char* name = repository.GetName() != nullptr ? repository.GetName() : "";
  struct {
    LONG propertyId;
    LONG clientId;
    char propertyName[129];
    SHORT isString;
    LONG isNumber;
    LONG isObject;
    LONG isList;
  } row{};
  pm::repocore::BulkTable copy(CQNObject::GetServerProc(), name);
  TVRRC rc = 0;
  // Each column is bound once to the address of a field in row. Send takes no arguments, so the
  // fields must be filled before each call and row must outlive the copy. The chain stops at the
  // first code other than 0.
  if ((rc = copy.Init("qnProperty")) != 0 ||
      (rc = copy.Bind(&row.propertyId, "PropertyId", 1, 0x1, 4)) != 0 ||
      (rc = copy.Bind(&row.clientId, "ClientId", 2, 0x1, 4)) != 0 ||
      (rc = copy.Bind(row.propertyName, "PropertyName", 3, 0x2, sizeof row.propertyName)) != 0 ||
      (rc = copy.Bind(&row.isString, "IsString", 4, 0x1, 2)) != 0 ||
      (rc = copy.Bind(&row.isNumber, "IsNumber", 5, 0x1, 4)) != 0 ||
      (rc = copy.Bind(&row.isObject, "IsObject", 6, 0x1, 4)) != 0 ||
      (rc = copy.Bind(&row.isList, "IsList", 7, 0x1, 4)) != 0)
    return rc;
  const int cId = rtm_col_index(classes, "ClassId");
  const int cContainer = rtm_col_index(classes, "IsContainer");
  const HRTM properties = repository.GetPropertyTable();
  const int pClient = properties != 0 ? rtm_col_index(properties, "ClientId") : -1;
  const int pName = properties != 0 ? rtm_col_index(properties, "PropertyName") : -1;
  // A missing column or a null cell reads as 0. Without an IsContainer column, therefore, every
  // class is skipped.
  auto cell = [](int c, HRTMROW r) -> LONG {
    return c < 0 || rtm_is_null(c, r) ? 0 : rtm_row_val(c, r).AsLong();
  };
  for (HRTMROW r = classes != 0 ? rtm_nth_row(classes, 0) : 0; r != 0;
       r = rtm_row_next(classes, r)) {
    const LONG classId = cell(cId, r);
    if (cell(cContainer, r) == 0 || classId == CQNRepository::m_nLibraryClass) continue;
    bool found = false;
    for (HRTMROW p = properties != 0 ? rtm_nth_row(properties, 0) : 0; p != 0 && !found;
         p = rtm_row_next(properties, p)) {
      const char* text =
          pName >= 0 && !rtm_is_null(pName, p) ? rtm_row_val(pName, p).AsText() : nullptr;
      // The name must match exactly, including case. With no property table the loop never runs,
      // and each eligible class gets a row.
      found =
          cell(pClient, p) == classId && text != nullptr && std::strcmp(text, "Description") == 0;
    }
    if (found) continue;
    // Class 12 gets property id 1200.
    row.propertyId = classId * 100;
    row.clientId = classId;
    // The full 129 bytes are bound, so the buffer is cleared first and nothing but zeros follows
    // the text.
    std::memset(row.propertyName, 0, sizeof row.propertyName);
    std::strcpy(row.propertyName, "Description");
    row.isString = 2;
    row.isNumber = 1;
    row.isObject = 0;
    row.isList = 0;
    if ((rc = copy.Send()) != 0) return rc;
  }
  // The copy's count is not checked here: 0 once it has ended.
  copy.Done();
  return 0;
}

// Returns 0 and leaves text alone for any parameter other than the two handled. Otherwise returns
// 1 with the ids joined by commas, such as 12,15; the text is empty if there is no class table or
// no class qualifies.
int EvalClientClassParameter(CQNRepository& repository, int parameter, CString& text) {
  const bool units = parameter == CQNObject::PersistenceUnitClasses;
  if (!units && parameter != CQNObject::ContainerClasses) return 0;
  const HRTM classes = repository.ClassRTM();
  const int cId = classes != 0 ? rtm_col_index(classes, "ClassId") : -1;
  const int cContainer = classes != 0 ? rtm_col_index(classes, "IsContainer") : -1;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  text.clear();
  for (HRTMROW r = classes != 0 ? rtm_nth_row(classes, 0) : 0; r != 0 && cId >= 0;
       r = rtm_row_next(classes, r)) {
    const LONG id = rtm_is_null(cId, r) ? 0 : rtm_row_val(cId, r).AsLong();
    bool take = false;
    if (units) {
      // Without a class factory no class counts as a persistence unit, so the list stays empty.
      take = factory != nullptr && factory->IsPersistenceUnit(&repository, static_cast<SHORT>(id));
    } else {
      take = cContainer >= 0 && !rtm_is_null(cContainer, r) &&
             rtm_row_val(cContainer, r).AsLong() != 0;
    }
    if (!take) continue;
    if (!text.empty()) text += ",";
    // Ids are written as unsigned 16-bit numbers: -1 appears as 65535.
    text += std::to_string(static_cast<unsigned long>(static_cast<unsigned short>(id)));
  }
  return 1;
}

}  // namespace pm::repomodels
