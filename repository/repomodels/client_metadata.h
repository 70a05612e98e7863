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
class ClientMetadataHost {
 public:
  virtual ~ClientMetadataHost() = default;
  // The repository's own population (CQNRepository::ServerPopulateMetadata).
  virtual TVRRC repositoryPopulation(bool schema, bool client) = 0;
  // Fill empty tables (meta-properties, classes, associations).
  virtual void propertyTypes(HRTM table) = 0;
  virtual void objectTypes(HRTM table) = 0;
  virtual void associations(HRTM table) = 0;
  // The plug-in repository's built-in permission types and permissions
  // (client id 0).
  virtual bool builtinPermissions() = 0;
  // The client's own permission types and permissions.
  virtual bool clientPermissionTypes() = 0;
  virtual bool clientPermissions() = 0;
  // Another client's rows from its files; false: the server refused them.
  virtual bool insertPermissionTypes(const char** rows, short clientId) = 0;
  virtual bool insertPermissions(const char** rows, short clientId) = 0;
  virtual void loadVersionInfo(int clientId) = 0;
  virtual TVRRC setupPermissionTypes(HRTM table) = 0;
  virtual TVRRC setupDefaultPermissions(HRTM table) = 0;
  // The load of the system tables between the phases.
  virtual TVRRC loadSystemTables(CQNRepository& repository) = 0;
};

// A client that adds nothing: no population of its own, empty tables,
// every permission row accepted, the repository's LoadSystemTables (0, 0).
class NoClientMetadata : public ClientMetadataHost {
 public:
  TVRRC repositoryPopulation(bool, bool) override { return 0; }
  void propertyTypes(HRTM) override {}
  void objectTypes(HRTM) override {}
  void associations(HRTM) override {}
  bool builtinPermissions() override { return true; }
  bool clientPermissionTypes() override { return true; }
  bool clientPermissions() override { return true; }
  bool insertPermissionTypes(const char**, short) override { return true; }
  bool insertPermissions(const char**, short) override { return true; }
  void loadVersionInfo(int) override {}
  TVRRC setupPermissionTypes(HRTM) override { return 0; }
  TVRRC setupDefaultPermissions(HRTM) override { return 0; }
  TVRRC loadSystemTables(CQNRepository& repository) override {
    return repository.LoadSystemTables(0, 0);
  }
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
                                             ClientMetadataHost& host);

// A "Description" property (id class id x 100, client the class id) for
// every container class of the table other than the library class that has
// none in the repository's properties. 57 (shown) for a failing copy.
REPOOBJECTS_API TVRRC SetupPersistenceUnitsProperties(CQNRepository& repository, HRTM classes);

// "%PersistenceUnitClasses" and "%ContainerClasses" over the repository's
// class table: 1 with the ids joined by commas, else 0 (not supplied here).
REPOOBJECTS_API int EvalClientClassParameter(CQNRepository& repository, int parameter,
                                             CString& text);

}  // namespace pm::repomodels
