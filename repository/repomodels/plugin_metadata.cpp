// The plug-in repository's share of a repository's creation and upgrade:
// the client's metadata population, its metadata files, its query
// parameters and the generated "Description" properties of container
// classes.
#include <string>
#include <vector>

#include "repository/repomodels/client_metadata.h"
#include "repository/repomodels/plugin_repository.h"

TVRRC CQNPluginRepository::ServerPopulateMetadata(bool schema, bool client) {
  pm::repomodels::ClientMetadataCalls calls;
  calls.repositoryPopulation = [this](bool s, bool c) {
    return CQNRepository::ServerPopulateMetadata(s, c);
  };
  calls.propertyTypes = [this](HRTM table) { PopulateClientPropertyTypes(table); };
  calls.objectTypes = [this](HRTM table) { PopulateClientObjectTypes(table); };
  calls.associations = [this](HRTM table) { FillMetaPropertyAssociationRTM(table); };
  calls.builtinPermissions = [this] { return _PopulatePermissionTypes() && _PopulatePermissions(); };
  calls.clientPermissionTypes = [this] { return PopulatePermissionTypes(); };
  calls.clientPermissions = [this] { return PopulatePermissions(); };
  calls.insertPermissionTypes = [this](const char** rows, short id) {
    return InsertPermissionTypes(rows, id);
  };
  calls.insertPermissions = [this](const char** rows, short id) {
    return InsertPermissions(rows, id);
  };
  calls.loadVersionInfo = [this](int id) { LoadVersionInfo(id); };
  calls.setupPermissionTypes = [this](HRTM table) {
    return SetupPersistenceUnitsPermissionTypes(static_cast<int>(table));
  };
  calls.setupDefaultPermissions = [this](HRTM table) {
    return SetupPersistenceUnitDefaultPermissions(static_cast<int>(table));
  };
  return pm::repomodels::PopulateClientMetadata(*this, schema, client, calls);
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

bool CQNPluginRepository::InsertPermissionRows(const PermissionRows& rows, bool types) {
  std::vector<const char*> list;
  for (const std::vector<std::string>& row : rows)
    for (const std::string& text : row) list.push_back(text.c_str());
  list.push_back(nullptr);
  return types ? InsertPermissionTypes(list.data(), 0) : InsertPermissions(list.data(), 0);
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
