// The plug-in repository's share of a repository's creation and upgrade:
// the client's metadata population, its metadata files, its query
// parameters and the generated "Description" properties of container
// classes.
#include <string>
#include <vector>

#include "repository/repomodels/client_metadata.h"
#include "repository/repomodels/plugin_repository.h"

TVRRC CQNPluginRepository::ServerPopulateMetadata(bool schema, bool client) {
  // The client's own operations (a local class reaches the protected ones).
  class Client final : public pm::repomodels::ClientMetadataHost {
   public:
    explicit Client(CQNPluginRepository& repository) : r_(repository) {}
    TVRRC repositoryPopulation(bool s, bool c) override {
      return r_.CQNRepository::ServerPopulateMetadata(s, c);
    }
    void propertyTypes(HRTM table) override { r_.PopulateClientPropertyTypes(table); }
    void objectTypes(HRTM table) override { r_.PopulateClientObjectTypes(table); }
    void associations(HRTM table) override { r_.FillMetaPropertyAssociationRTM(table); }
    bool builtinPermissions() override {
      return r_._PopulatePermissionTypes() && r_._PopulatePermissions();
    }
    bool clientPermissionTypes() override { return r_.PopulatePermissionTypes(); }
    bool clientPermissions() override { return r_.PopulatePermissions(); }
    bool insertPermissionTypes(const char** rows, short id) override {
      return r_.InsertPermissionTypes(rows, id);
    }
    bool insertPermissions(const char** rows, short id) override {
      return r_.InsertPermissions(rows, id);
    }
    void loadVersionInfo(int id) override { r_.LoadVersionInfo(id); }
    TVRRC setupPermissionTypes(HRTM table) override {
      return r_.SetupPersistenceUnitsPermissionTypes(static_cast<int>(table));
    }
    TVRRC setupDefaultPermissions(HRTM table) override {
      return r_.SetupPersistenceUnitDefaultPermissions(static_cast<int>(table));
    }
    TVRRC loadSystemTables(CQNRepository& repository) override {
      return repository.LoadSystemTables(0, 0);
    }

   private:
    CQNPluginRepository& r_;
  } host(*this);
  return pm::repomodels::PopulateClientMetadata(*this, schema, client, host);
}

int CQNPluginRepository::Eval(int parameter, CString& text, unsigned long argument) {
  if (pm::repomodels::EvalClientClassParameter(*this, parameter, text) != 0) return 1;
  return CQNRepository::Eval(parameter, text, argument);
}

void CQNPluginRepository::LoadVersionInfo(int clientId) {
  pm::repomodels::LoadVersionInfo(clientId);
}

TVRRC CQNPluginRepository::SetupPersistenceUnitsProperties(int classTable) {
  return pm::repomodels::SetupPersistenceUnitsProperties(*this, static_cast<HRTM>(classTable));
}

void CQNPluginRepository::DumpMetaObjects(int table) {
  pm::repomodels::DumpMetaObjects(*this, static_cast<HRTM>(table));
}
void CQNPluginRepository::DumpMetaProperties(int table) {
  pm::repomodels::DumpMetaProperties(*this, static_cast<HRTM>(table));
}
void CQNPluginRepository::DumpMetaPropertyAssociations(int table) {
  pm::repomodels::DumpMetaPropertyAssociations(*this, static_cast<HRTM>(table));
}
void CQNPluginRepository::LoadMetaObjects(int table, int clientId) {
  pm::repomodels::LoadMetaObjects(static_cast<HRTM>(table), clientId);
}
void CQNPluginRepository::LoadMetaProperties(int table, int clientId) {
  pm::repomodels::LoadMetaProperties(static_cast<HRTM>(table), clientId);
}
void CQNPluginRepository::LoadMetaPropertyAssociations(int table, int clientId) {
  pm::repomodels::LoadMetaPropertyAssociations(static_cast<HRTM>(table), clientId);
}
void CQNPluginRepository::LoadPermissionData(int clientId) {
  pm::repomodels::LoadPermissionData(
      clientId, [this](const char** rows, short id) { return InsertPermissionTypes(rows, id); },
      [this](const char** rows, short id) { return InsertPermissions(rows, id); });
}
