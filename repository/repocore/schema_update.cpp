// Creating a repository (its registration in the master, the fixed series
// of schema scripts, the metadata of the client applications) and upgrading
// one by the numbered scripts between the generation and build it records
// and those of the running client.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/format_message.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/message.h"
#include "repository/repocore/metadata_files.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"

namespace {

constexpr LONG kSchemaGeneration = 4415;
// The synchronizer's client id and build (the layer's own build).
constexpr SHORT kSynchronizerClientId = 1;
constexpr LONG kSynchronizerBuild = 4415;
constexpr LONG kRepositoryVersion = 400;
constexpr LONG kInformixIgnored = -350;
constexpr UINT kIdsControlEntry = 21517;
constexpr UINT kIdsTables = 21518;
constexpr UINT kIdsSystemTables = 21519;
constexpr UINT kIdsProcedures = 21520;
constexpr UINT kIdsQueries = 21521;
constexpr UINT kIdsCurrent = 21767;
// Our own: a current repository whose procedures and grants were made again.
constexpr UINT kIdsCurrentRightsRenewed = 33889;
constexpr UINT kIdsSchemaUpgrade = 21768;
constexpr UINT kIdsClientUpgrade = 21769;
constexpr UINT kIdsNewerRepository = 21770;
constexpr UINT kIdsNoClientBuild = 33809;
constexpr UINT kIdsRefusedScriptName = 33810;
constexpr UINT kIdsNeedsCreateRole = 33811;
constexpr UINT kIdsTablesHeld = 33812;

void Status(const std::string& text) { CMessage status("%s", 0, kSeverityInfo, text.c_str()); }

// A name that goes into the scripts: a plain identifier (no quote, ";",
// comment mark, blank or line break). An empty one stands for nothing.
bool ScriptName(const std::string& name, bool mayBeEmpty) {
  if (name.empty()) return mayBeEmpty;
  return pm::dbclient::IsPlainIdentifier(name.c_str());
}

bool BatchFileExists(const std::string& stem) {
  CString path;
  return CQNObject::GetBatchFileName(stem, path);
}

// The arguments of the scripts on one DBMS kind.
struct ScriptArguments {
  WORD dbms;
  std::string repository, tablespace, role, master;

  bool OracleLike() const {
    return dbms == kDbmsOracle || dbms == kDbmsPostgreSql || dbms == kDbmsSqlite;
  }

  // A schema or client upgrade script: its result (a missing file is not
  // run and answers 0).
  TVRRC RunUpgrade(const std::string& stem) const {
    if (!BatchFileExists(stem)) return 0;
    switch (dbms) {
      case kDbmsSqlServer:
        return CQNObject::ServerExecuteBatchFile(stem.c_str(), "@@FETCH_STATUS", "DEALLOCATE");
      case kDbmsSybase:
        return CQNObject::ServerExecuteBatchFile(stem.c_str(), "@@SQLSTATUS", "DEALLOCATE CURSOR");
      case kDbmsInformix: {
        CQNServerProc::Suppress(kInformixIgnored, 1);
        const TVRRC rc = CQNObject::ServerExecuteBatchFile(stem.c_str(), master.c_str());
        CQNServerProc::Unsuppress(kInformixIgnored);
        return rc;
      }
      default:
        return CQNObject::ServerExecuteBatchFile(stem.c_str(), repository.c_str(),
                                                 tablespace.c_str(), role.c_str());
    }
  }
};

// PostgreSQL: whether the connected login owns the repository's procedure
// table (the scripts and the grants are the owner's to run).
bool OwnsRepository() {
  HRTM table = 0;
  const TVRRC rc = CQNObject::ServerExecuteQueryText(
      "SELECT CAST(COUNT(*) AS INTEGER) AS \"Owns\" FROM pg_catalog.pg_class c "
      "WHERE c.oid = to_regclass('qnprocedure') AND pg_catalog.pg_has_role(c.relowner, 'USAGE')",
      "Owns", &table, 1, nullptr, nullptr, nullptr, 0);
  const bool owns = rc == 0 && table != 0 && rtm_get_nrows(table) == 1 &&
                    rtm_row_val(0, rtm_nth_row(table, 0)).AsLong() == 1;
  if (table != 0) rtm_delete(table);
  return owns;
}

// PostgreSQL: whether the connected login may create roles, as the grants
// of a new repository do (qnGrantAccess makes its group, writers' and
// administrators' roles).
bool MayCreateRoles() {
  HRTM table = 0;
  const TVRRC rc = CQNObject::ServerExecuteQueryText(
      "SELECT CAST(COUNT(*) AS INTEGER) AS \"May\" FROM pg_catalog.pg_roles r "
      "WHERE r.rolname = current_user AND (r.rolcreaterole OR r.rolsuper)",
      "May", &table, 1, nullptr, nullptr, nullptr, 0);
  const bool may = rc == 0 && table != 0 && rtm_get_nrows(table) == 1 &&
                   rtm_row_val(0, rtm_nth_row(table, 0)).AsLong() == 1;
  if (table != 0) rtm_delete(table);
  return may;
}

// PostgreSQL: the repository's tables go to its three roles alone (the group
// the settings name, else the repository's own, its writers and its
// administrators) and nothing to PUBLIC; the users' logins join them. The
// names reach the server as bound values.
TVRRC GrantRepositoryAccess(const std::string& role, const std::string& master) {
  if (!BatchFileExists("QuillonGrants")) return 0;
  TVRRC rc = CQNObject::ServerExecuteBatchFile("QuillonGrants");
  if (rc != 0) return rc;
  std::string named = role, schema = master;
  char grantee[129] = {};
  rc = CQNObject::ServerCall("qn_Repository_Grant", nullptr, 3, 0x2,
                             static_cast<void*>(named.data()), static_cast<int>(named.size()), 0x2,
                             static_cast<void*>(schema.data()), static_cast<int>(schema.size()),
                             static_cast<int>(0xFFFF8002u), static_cast<void*>(grantee),
                             static_cast<int>(sizeof grantee - 1));
  return rc;
}

// PostgreSQL: the other connections that hold a table of the repository's
// schema in an open transaction (a client's read counts), as "login
// (application): table, table; ...". An update's ALTER TABLE waits for
// each of them until the server gives up.
std::string TableHolders() {
  HRTM table = 0;
  const TVRRC rc = CQNObject::ServerExecuteQueryText(
      "SELECT DISTINCT CAST(a.usename AS VARCHAR(128)) AS \"Login\", "
      "CAST(COALESCE(a.application_name, '') AS VARCHAR(250)) AS \"Application\", "
      "CAST(c.relname AS VARCHAR(128)) AS \"Table\" "
      "FROM pg_catalog.pg_locks l JOIN pg_catalog.pg_class c ON c.oid = l.relation "
      "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
      "JOIN pg_catalog.pg_stat_activity a ON a.pid = l.pid "
      "WHERE l.granted AND l.pid <> pg_catalog.pg_backend_pid() "
      "AND a.datname = pg_catalog.current_database() AND n.nspname = pg_catalog.current_schema() "
      "ORDER BY 1, 2, 3",
      "Holders", &table, 10, nullptr, nullptr, nullptr, 0);
  std::string said, last;
  if (rc == 0 && table != 0) {
    for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
      const HRTMROW row = rtm_nth_row(table, i);
      auto text = [&](int column) {
        const char* t = rtm_is_null(column, row) ? nullptr : rtm_row_val(column, row).AsText();
        return std::string(t != nullptr ? t : "");
      };
      const std::string application = text(1);
      const std::string who = text(0) + " (" + (application.empty() ? "?" : application) + ")";
      if (who != last) {
        if (!said.empty()) said += "; ";
        said += who + ": ";
        last = who;
      } else {
        said += ", ";
      }
      said += text(2);
    }
  }
  if (table != 0) rtm_delete(table);
  return said;
}

}  // namespace

TVRRC CQNRepository::ServerCreate() {
  const char* master = GetUJMMasterDB();
  CQNMasterInfo* info = ServerGetMasterInfo(master);
  const std::string name = GetName() != nullptr ? GetName() : "";
  // The name goes into the master and into every script: refused before
  // anything is sent.
  if (!HasValidNameParts() || !ScriptName(master != nullptr ? master : "", true)) {
    pm::repocore::ReportString(kIdsRefusedScriptName, kTvrProcedureFailed, kSeverityError,
                               name.c_str());
    return kTvrProcedureFailed;
  }
  CQNServerProc* proc = GetServerProc();
  // PostgreSQL: the grants at the end make the repository's roles. A login
  // that may not is refused before anything is sent, so that no half of a
  // repository stays behind.
  if (proc != nullptr && proc->GetDbmsType() == kDbmsPostgreSql && !MayCreateRoles()) {
    const std::string text = pm::platform::FormatMessageTextF(
        pm::repocore::LayerText(kIdsNeedsCreateRole).c_str(), proc->GetUserName().c_str());
    pm::repocore::ReportMessage("%s", kTvrPermissionRefused, kSeverityError, text.c_str());
    return kTvrPermissionRefused;
  }
  CMessage progress(kIdsControlEntry, 0, kSeverityInfo, name.c_str());
  std::string procedure = "qn_RepositoryCreate";
  if (proc != nullptr && master != nullptr && *master != '\0') {
    procedure = proc->ObjectFullName(master, "qn_RepositoryCreate");
    if (procedure.empty()) procedure = std::string(master) + ".qn_RepositoryCreate";
  }
  std::string text = name;
  LONG version = kRepositoryVersion, generation = kSchemaGeneration;
  // The registration must stand before any script runs.
  const TVRRC rc = ServerCall(procedure.c_str(), nullptr, 3, 0x2, static_cast<void*>(text.data()),
                              static_cast<int>(text.size()), pm::repocore::kParamInteger,
                              static_cast<void*>(&version), 4, pm::repocore::kParamInteger,
                              static_cast<void*>(&generation), 4);
  if (rc != 0) return rc;
  if (info != nullptr) info->Refresh();
  ServerGetMasterInfo(master);
  return UpdateQuillon(true);
}

TVRRC CQNRepository::ServerUpdate() { return UpdateQuillon(false); }

bool CQNRepository::IsInitNeeded(short clientId, CString& displayName, CString& applicationName,
                                 LONG& generation, LONG& build, bool& schemaNeeded,
                                 bool& clientNeeded) {
  const LONG clientBuild = static_cast<LONG>(AppInfo()->ClientBuildNumber());
  char display[129] = {}, application[129] = {};
  SHORT client = clientId;
  generation = 0;
  build = 0;
  ServerCall(
      "qn_Quillon_InitStatus", nullptr, 5, pm::repocore::kParamInteger, static_cast<void*>(&client),
      2, 0x2 | pm::repocore::kParamOutput, static_cast<void*>(display),
      static_cast<int>(sizeof display - 1), 0x2 | pm::repocore::kParamOutput,
      static_cast<void*>(application), static_cast<int>(sizeof application - 1),
      pm::repocore::kParamInteger | pm::repocore::kParamOutput, static_cast<void*>(&generation), 4,
      pm::repocore::kParamInteger | pm::repocore::kParamOutput, static_cast<void*>(&build), 4);
  displayName = display;
  applicationName = application;
  schemaNeeded = generation < kSchemaGeneration;
  clientNeeded = build < clientBuild;
  if (generation > kSchemaGeneration || build > clientBuild) {
    const std::string text = pm::platform::FormatMessageTextF(
        pm::repocore::LayerText(kIdsNewerRepository).c_str(), display, static_cast<int>(build),
        static_cast<int>(generation), display, static_cast<int>(clientBuild),
        static_cast<int>(kSchemaGeneration));
    pm::repocore::ReportMessage("%s", kTvrNotApplied, kSeverityError, text.c_str());
    return true;
  }
  return false;
}

TVRRC CQNRepository::UpdateQuillon(bool create) {
  const LONG clientBuild = static_cast<LONG>(AppInfo()->ClientBuildNumber());
  const char* masterName = GetUJMMasterDB();
  const LONG masterBuild = ServerGetMasterInfo(masterName)->GetFifthValue();
  const std::string name = GetName() != nullptr ? GetName() : "";
  // The client's version file.
  if (MetamodelDump()) {
    pm::repocore::WriteMetadataFile(
        pm::repocore::MetadataWritePath(pm::repocore::MetadataFile::kVersion, m_nClientId),
        pm::repocore::BuildFileBytes(clientBuild != 0 ? clientBuild : masterBuild));
  }
  // The names go into the scripts as identifiers: refused before the first
  // script runs.
  if (!HasValidNameParts() || !ScriptName(masterName != nullptr ? masterName : "", true)) {
    pm::repocore::ReportString(kIdsRefusedScriptName, kTvrProcedureFailed, kSeverityError,
                               name.c_str());
    return kTvrProcedureFailed;
  }
  // An update of a repository in use waits for no one: the connections
  // that hold its tables are named and nothing runs.
  if (!create) {
    CQNServerProc* proc = GetServerProc();
    if (proc != nullptr && proc->GetDbmsType() == kDbmsPostgreSql) {
      UseDB();
      const std::string holders = TableHolders();
      if (!holders.empty()) {
        const std::string text = pm::platform::FormatMessageTextF(
            pm::repocore::LayerText(kIdsTablesHeld).c_str(), holders.c_str());
        pm::repocore::ReportMessage("%s", kTvrProcedureFailed, kSeverityError, text.c_str());
        return kTvrProcedureFailed;
      }
    }
  }
  // The procedures and the queries: every script may run again.
  auto runProcedures = [this](const ScriptArguments& args) -> TVRRC {
    const WORD dbms = args.dbms;
    TVRRC rc = 0;
    Status(pm::repocore::LayerText(kIdsProcedures));
    const char* m = args.master.c_str();
    if (dbms == kDbmsSqlServer) {
      rc = ServerExecuteBatchFile("QuillonStoredProc1", m, "qnObject", "@@fetch_status",
                                  "deallocate");
      if (rc == 0)
        rc = ServerExecuteBatchFile("QuillonMaintenance", m, "qnObject", "@@fetch_status",
                                    "deallocate");
    } else if (dbms == kDbmsSybase) {
      rc =
          ServerExecuteBatchFile("QuillonStoredProc1", m, "o1", "@@sqlstatus", "deallocate cursor");
      if (rc == 0)
        rc = ServerExecuteBatchFile("QuillonMaintenance", m, "o1", "@@sqlstatus",
                                    "deallocate cursor");
    } else if (dbms == kDbmsInformix) {
      rc = ServerExecuteBatchFile("QuillonStoredProc1", m);
      if (rc == 0) rc = ServerExecuteBatchFile("QuillonMaintenance", m);
    } else {
      rc = ServerExecuteBatchFile("QuillonStoredProc1", args.role.c_str());
    }
    if (rc == 0) rc = ServerExecuteBatchFile("QuillonStoredProc", m);
    // The procedure host keeps the security, library, unit and report (with
    // the build check and the user synchronisation) procedures in scripts of
    // their own, run with the others.
    for (const char* own :
         {"QuillonSecurity", "QuillonLibrary", "QuillonUnits", "QuillonReports"}) {
      if (rc != 0 || (dbms != kDbmsPostgreSql && dbms != kDbmsSqlite)) break;
      if (BatchFileExists(own)) rc = ServerExecuteBatchFile(own, m);
    }
    if (rc != 0) return rc;
    Status(pm::repocore::LayerText(kIdsQueries));
    return ServerLoadQueries("QuillonQuery");
  };
  // What the repository records.
  bool schema = true, client = true;
  CString display = name, application;
  LONG storedGeneration = 0, storedBuild = 0;
  if (!create) {
    if (clientBuild == 0) {
      // A client that registered no build cannot be compared: nothing runs.
      pm::repocore::ReportString(kIdsNoClientBuild, kTvrFailure, kSeverityError,
                                 GetApplicationName().c_str(), name.c_str());
      return kTvrFailure;
    }
    if (IsInitNeeded(m_nClientId, display, application, storedGeneration, storedBuild, schema,
                     client))
      return kTvrNotApplied;
    if (!schema && !client) {
      // Nothing to upgrade; on PostgreSQL the procedures, the queries and the
      // grants are made again all the same when the repository's owner asks,
      // so that a repository keeps no rights a former build granted (to
      // PUBLIC among others).
      CQNServerProc* current = GetServerProc();
      bool renewed = false;
      if (current != nullptr && current->GetDbmsType() == kDbmsPostgreSql) {
        UseDB();
        if (OwnsRepository()) {
          const ScriptArguments args{kDbmsPostgreSql, name, m_strIndexTablespace, m_strRoleName,
                                     masterName != nullptr ? masterName : ""};
          TVRRC rc = runProcedures(args);
          if (rc == 0) rc = GrantRepositoryAccess(args.role, args.master);
          if (rc != 0) return rc;
          renewed = true;
        }
      }
      // Said as it is: "no update" only when nothing was made again. A
      // repository that recorded no display name for the client is named
      // by the client's own name.
      if (display.empty()) display = GetApplicationName();
      const std::string text = pm::platform::FormatMessageTextF(
          pm::repocore::LayerText(renewed ? kIdsCurrentRightsRenewed : kIdsCurrent).c_str(),
          display.c_str(), static_cast<int>(storedBuild));
      CMessage message("%s", kTvrCancelled, kSeverityInfo, text.c_str());
      message.Display(m_hWndClient);
      return kTvrCancelled;
    }
  }
  // The repository's database, the master's name and the kind.
  UseDB();
  CQNServerProc* proc = GetServerProc();
  if (proc == nullptr) return kTvrProcedureFailed;
  ScriptArguments args{static_cast<WORD>(proc->GetDbmsType()), name, m_strIndexTablespace,
                       m_strRoleName, masterName != nullptr ? masterName : ""};
  const WORD dbms = args.dbms;
  const bool known =
      dbms == kDbmsSqlServer || dbms == kDbmsSybase || args.OracleLike() || dbms == kDbmsInformix;
  TVRRC rc = 0;
  if (!create) {
    // An upgrade whose scripts this kind has none of would record a
    // generation nothing brought about.
    if (!known) return kTvrNotSupported;
    // Oracle: the index tablespace first.
    if (dbms == kDbmsOracle && (rc = ServerSetIndexTablespace()) != 0) return rc;
    // 5a. The schema.
    if (schema) {
      Status(pm::repocore::LayerText(kIdsSchemaUpgrade));
      for (LONG g = storedGeneration; g <= kSchemaGeneration; ++g) {
        const std::string stem = "QuillonUpdateQN" + std::to_string(g);
        const bool exists = BatchFileExists(stem);
        if ((rc = args.RunUpgrade(stem)) != 0) return rc;
        if (exists && dbms == kDbmsInformix) {
          const std::string upgrade = "QN" + std::to_string(g) + "Upd";
          if ((rc = ServerCall(upgrade.c_str(), nullptr, 0)) != 0) return rc;
        }
      }
    }
    // 5b. The client: from the stored build up to the build the master
    // records (the client's own when the master records none).
    if (client) {
      Status(pm::platform::FormatMessageTextF(pm::repocore::LayerText(kIdsClientUpgrade).c_str(),
                                              display.c_str()));
      if (!ScriptName(application, true)) {
        pm::repocore::ReportString(kIdsRefusedScriptName, kTvrProcedureFailed, kSeverityError,
                                   application.c_str());
        return kTvrProcedureFailed;
      }
      const LONG upTo = masterBuild != 0 ? masterBuild : clientBuild;
      for (LONG b = storedBuild; !application.empty() && b < upTo; ++b) {
        const std::string stem = "QuillonUpdate" + application + std::to_string(b);
        const bool exists = BatchFileExists(stem);
        if ((rc = args.RunUpgrade(stem)) != 0) return rc;
        if (exists && dbms == kDbmsInformix) {
          const std::string upgrade = application + std::to_string(b) + "Upd";
          if ((rc = ServerCall(upgrade.c_str(), nullptr, 0)) != 0) return rc;
        }
      }
    }
  } else {
    // The tables, the system rows and the generation's own additions.
    Status(pm::repocore::LayerText(kIdsTables));
    if (dbms == kDbmsSqlServer) {
      rc = ServerExecuteBatchFile("QuillonSchema", name.c_str(), "CURRENT_TIMESTAMP");
    } else if (dbms == kDbmsSybase) {
      rc = ServerExecuteBatchFile("QuillonSchema", name.c_str(), "GETDATE()");
    } else {
      rc = ServerExecuteBatchFile("QuillonSchema", name.c_str(), args.tablespace.c_str(),
                                  args.role.c_str());
    }
    if (rc != 0) return rc;
    Status(pm::repocore::LayerText(kIdsSystemTables));
    // The system rows are checked too: a repository without them is none.
    if ((rc = ServerExecuteBatchFile("QuillonMetaData")) != 0) return rc;
    const std::string post = "QuillonPostSchemaQN" + std::to_string(kSchemaGeneration);
    if (BatchFileExists(post) &&
        (rc = ServerExecuteBatchFile(post.c_str(), args.master.c_str(), "", name.c_str(), "")) != 0)
      return rc;
  }
  // The procedures and the queries.
  if (schema && (rc = runProcedures(args)) != 0) return rc;
  // The grants cover every table, also those a client script just made.
  if (dbms == kDbmsPostgreSql && (rc = GrantRepositoryAccess(args.role, args.master)) != 0)
    return rc;
  // The other clients' builds, or the new repository's metadata.
  if (!create) {
    for (int id = 1; id <= m_nCreationInfoCount; ++id)
      if (id != m_nClientId) LoadVersionInfo(id);
  } else {
    SHORT zero = 0, own = m_nClientId;
    if ((rc = ServerCall("qn_Quillon_ClearForUpdate", nullptr, 1, pm::repocore::kParamInteger,
                         static_cast<void*>(&zero), 2)) != 0 ||
        (rc = ServerCall("qn_Quillon_ClearForUpdate", nullptr, 1, pm::repocore::kParamInteger,
                         static_cast<void*>(&own), 2)) != 0)
      return rc;
    if ((rc = ServerAddCurrentUser()) != 0) return rc;
    if ((rc = ServerLoadSystemObjects(schema, client)) != 0) return rc;
  }
  // The new tables, and the repository open again.
  const TVRRC loaded = LoadSystemTables(0, 0);
  Open(2, false, nullptr, nullptr, nullptr, nullptr, nullptr);
  // What the repository now is.
  SHORT id = m_nClientId;
  LONG newGeneration = schema ? kSchemaGeneration : 0;
  LONG newBuild = client ? (clientBuild != 0 ? clientBuild : masterBuild) : 0;
  if ((rc = ServerCall("qn_Quillon_SetInitInfo", nullptr, 3, pm::repocore::kParamInteger,
                       static_cast<void*>(&id), 2, pm::repocore::kParamInteger,
                       static_cast<void*>(&newGeneration), 4, pm::repocore::kParamInteger,
                       static_cast<void*>(&newBuild), 4)) != 0 &&
      loaded == 0)
    return rc;
  // The synchronizer that ships with the layer connects as its own client
  // with the layer's build; a repository whose schema this run made or
  // brought up to date accepts it (its build check reads the same rows).
  if (schema && m_nClientId != kSynchronizerClientId) {
    SHORT syncId = kSynchronizerClientId;
    LONG syncGeneration = kSchemaGeneration, syncBuild = kSynchronizerBuild;
    if ((rc = ServerCall("qn_Quillon_SetInitInfo", nullptr, 3, pm::repocore::kParamInteger,
                         static_cast<void*>(&syncId), 2, pm::repocore::kParamInteger,
                         static_cast<void*>(&syncGeneration), 4, pm::repocore::kParamInteger,
                         static_cast<void*>(&syncBuild), 4)) != 0 &&
        loaded == 0)
      return rc;
  }
  return loaded;
}

TVRRC CQNRepository::ServerLoadSystemObjects(bool schema, bool client) {
  StartBulkCopy(0);
  TVRRC rc = LoadSystemTables(1, 0);
  if (rc == 0) rc = ServerPopulateMetadata(schema, client);
  EndBulkCopy();
  CQNServerProc* proc = GetServerProc();
  if (proc != nullptr && proc->GetDbmsType() == kDbmsOracle) proc->Commit();
  return rc;
}
