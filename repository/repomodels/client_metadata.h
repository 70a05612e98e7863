#pragma once
// A client application's metadata in a repository: the client metadata
// files that carry another client's classes, meta-properties, property
// associations, permission texts and build, and the population that writes
// the running client's metadata and that of every client the creation info
// marks when a repository is created or upgraded. The plug-in repository's
// operations of the same names forward here with its own client operations.
#include <functional>

#include "repoobjects_export.h"
#include "repository/repocore/metadata_files.h"
#include "repository/repocore/qn_repository.h"

namespace pm::repomodels {

// --- The files ---
// Write every row of the table, in table order, to the file of the
// repository's own client id (failures are not reported).
REPOOBJECTS_API void DumpMetaObjects(const CQNRepository& repository, HRTM table);
REPOOBJECTS_API void DumpMetaProperties(const CQNRepository& repository, HRTM table);
REPOOBJECTS_API void DumpMetaPropertyAssociations(const CQNRepository& repository, HRTM table);
// Append one row per whole record of the client's file to the table, every
// column (the client id too) from the file; a file that does not open
// leaves the table as it was. Answers the rows added (-1: no file).
REPOOBJECTS_API long LoadMetaObjects(HRTM table, int clientId);
REPOOBJECTS_API long LoadMetaProperties(HRTM table, int clientId);
REPOOBJECTS_API long LoadMetaPropertyAssociations(HRTM table, int clientId);
// The client's _PT file to the first insert, then its _PE file to the
// second; a missing _PT file ends it before the _PE file is read.
using PermissionInsert = std::function<bool(const char** rows, short clientId)>;
REPOOBJECTS_API void LoadPermissionData(int clientId, const PermissionInsert& insertTypes,
                                        const PermissionInsert& insertPermissions);
// The client's _A file recorded in the repository ("qn_Quillon_SetInitInfo"
// with the client, generation 0 and the build read); nothing without the
// file.
REPOOBJECTS_API void LoadVersionInfo(int clientId);

// --- The population ---
// What the running client and its plug-in repository supply.
struct ClientMetadataCalls {
  // The repository's own population (CQNRepository::ServerPopulateMetadata).
  std::function<TVRRC(bool schema, bool client)> repositoryPopulation;
  // Fill empty tables (meta-properties, classes, associations).
  std::function<void(HRTM)> propertyTypes;
  std::function<void(HRTM)> objectTypes;
  std::function<void(HRTM)> associations;
  // The plug-in repository's built-in permission types and permissions
  // (client id 0).
  std::function<bool()> builtinPermissions;
  // The client's own permission types and permissions.
  std::function<bool()> clientPermissionTypes;
  std::function<bool()> clientPermissions;
  PermissionInsert insertPermissionTypes;
  PermissionInsert insertPermissions;
  std::function<void(int)> loadVersionInfo;
  std::function<TVRRC(HRTM)> setupPermissionTypes;
  std::function<TVRRC(HRTM)> setupDefaultPermissions;
  // The load of the system tables between the phases; without it the
  // repository's LoadSystemTables (0, 0).
  std::function<TVRRC()> loadSystemTables;
};
// Writes the running client's meta-properties, classes, property
// associations, permission types and permissions, and those of every client
// the creation info marks (from their files), in that order; the first
// failure ends it. On Oracle the connection is committed after the
// repository's own population and before the classes, the second load of
// the system tables and the permissions. On SQLite and PostgreSQL outside a
// caller's transaction it runs in one transaction: a failure leaves none of
// its rows.
REPOOBJECTS_API TVRRC PopulateClientMetadata(CQNRepository& repository, bool schema, bool client,
                                             const ClientMetadataCalls& calls);

// A "Description" property (id class id x 100, client the class id) for
// every container class of the table other than the library class that has
// none in the repository's properties. 57 (shown) for a failing copy.
REPOOBJECTS_API TVRRC SetupPersistenceUnitsProperties(CQNRepository& repository, HRTM classes);

// "%PersistenceUnitClasses" and "%ContainerClasses" over the repository's
// class table: 1 with the ids joined by commas, else 0 (not supplied here).
REPOOBJECTS_API int EvalClientClassParameter(CQNRepository& repository, int parameter,
                                             CString& text);

}  // namespace pm::repomodels
