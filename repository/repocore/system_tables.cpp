// The repository's metadata tables: loading them from the server or the
// cache file, the static column numbers, class and action ids, the row
// maps over classes and properties, and the work tables.
#include <cstring>
#include <string>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_execution.h"

// Fills the metadata table handles and derives from them what the rest of the repository looks up.
// LoadSystemTables frees the old tables, reads new ones through the server queries or from the
// file, and then runs BuildLookups. That step fixes the column numbers first, then the row maps
// that are read through those columns, then the class and action ids. The maps hold row handles
// into the tables, so tables and maps have to be replaced and cleared together. The Create
// functions make separate, empty work tables through MakeTable.
bool CQNObject::m_bInstalling = false;

namespace {

constexpr UINT kIdsSystemTableLoadError = 21449;
// The property id that the library's "Description" passes over.
constexpr DWORD kLibraryDescriptionSkipped = 781;

// Takes the handle by reference and zeroes it, so a second call on the same handle does nothing.
void DeleteTable(HRTM& table) {
  if (table != 0) rtm_delete(table);
  table = 0;
}

// A table of the given columns, each null-initialised when asked.
struct WorkColumn {
  int type;
  const char* name;
  bool initNull;
};

// The columns come from the list alone; expectedColumns is just passed on to rtm_create. The
// caller gets the handle and with it the table.
HRTM MakeTable(const char* name, int expectedColumns, std::initializer_list<WorkColumn> columns) {
  const HRTM table = rtm_create(name, 0, expectedColumns);
  for (const WorkColumn& c : columns) {
    const int index = rtm_col_add(table, c.type, c.name);
    if (c.initNull) rtm_col_init_null(table, index);
  }
  return table;
}

// A missing column (-1), a missing row and a null cell all give 0, so callers can pass a failed
// lookup straight in. They cannot tell these cases from a stored 0.
LONG RowNumber(int column, HRTMROW row) {
  if (column < 0 || row == 0 || rtm_is_null(column, row)) return 0;
  return rtm_row_val(column, row).AsLong();
}

// Null stands for a missing column, row or value, and the callers differ in what they do with it:
// BuildLookups skips the row, while BuildNameSysLookups files it under an empty name.
const char* RowText(int column, HRTMROW row) {
  if (column < 0 || row == 0 || rtm_is_null(column, row)) return nullptr;
  return rtm_row_val(column, row).AsText();
}

}  // namespace

// Works on the addresses of the members so that each handle is left at 0, which the load functions
// later test to see whether a query produced a table.
void CQNRepository::DeleteSystemTables() {
  for (HRTM* table : {&m_hQueryList, &m_hClassRTM, &m_hMergeOptions, &m_hPermissionTypes,
                      &m_hProperties, &m_hMacroRelationships, &m_hTraceEvents, &m_hLockTypes,
                      &m_hActions, &m_hMetaActions, &m_hUsers}) {
    DeleteTable(*table);
  }
  // This is a copy of the handle, so DeleteTable zeroes just the local one; SetPermissions(0) is
  // what clears the repository's own.
  HRTM own = GetPermissions();
  DeleteTable(own);
  SetPermissions(0);
  // The maps held rows of the freed tables.
  m_ClassIdMap.RemoveAll();
  m_ClassNameMap.RemoveAll();
  m_PhysPropIdMap.RemoveAll();
  m_PhysPropNameMap.RemoveAll();
  m_PropertyIdsByName.Clear();
  // A new number marks the class table as changed here too, not just after a load.
  m_nClassTableGeneration = NextCatalogueGeneration();
}

// Returns the code it reports, so a caller can report and leave in one statement.
TVRRC CQNRepository::SystemTablesLoadError() {
  pm::repocore::ReportString(kIdsSystemTableLoadError, kTvrSystemTableLoad, kSeverityError);
  return kTvrSystemTableLoad;
}

// Runs the queries in list order and stops at the first failure. Tables already filled stay in
// their members until the next DeleteSystemTables.
TVRRC CQNRepository::LoadSystemTablesFromServer() {
  struct Load {
    const char* query;
    HRTM* table;
    DWORD rowHint;
    // A required table whose handle is still 0 after its query ends the load with the general load
    // error. Without the flag a missing table is accepted, but a nonzero return code still ends
    // the load.
    bool required;
  };
  const Load loads[] = {
      {"Class List", &m_hClassRTM, 25, true},
      {"Permission Type List", &m_hPermissionTypes, 25, false},
      {"Physical Property List", &m_hProperties, 2000, true},
      {"Trace Event List", &m_hTraceEvents, 20, true},
      {"Lock Type List", &m_hLockTypes, 4, true},
      {"Action List", &m_hActions, 15, true},
      {"Action Grouping", &m_hMetaActions, 10, true},
  };
  for (const Load& load : loads) {
    // Set again before each query, so a query does not depend on what the one before it left in
    // m_QueryServer.
    if (m_pQueryServer != nullptr) m_QueryServer = m_pQueryServer.get();
    const TVRRC rc = ServerExecuteQuery(load.query, nullptr, load.table, load.rowHint,
                                        reinterpret_cast<unsigned long>(this), this, nullptr,
                                        nullptr, nullptr, 0);
    // Tested before rc, so a missing required table is reported as a load error even when the
    // query also returned a code of its own.
    if (load.required && *load.table == 0) return SystemTablesLoadError();
    if (rc != 0) return rc;
  }
  return 0;
}

// Zero for fromFileOnly means the server. The early returns on that path leave before
// BuildLookups, with the maps still empty from DeleteSystemTables. The file path runs BuildLookups
// even after a failure, but the loaded flag is set just when rc is 0.
TVRRC CQNRepository::LoadSystemTables(int, int fromFileOnly) {
  DeleteSystemTables();
  TVRRC rc = 0;
  if (fromFileOnly == 0) {
    // The repository status (logged-in user, system-table stamp) comes with
    // the sessions; until then there is none and the outputs stay empty.
    m_strLoggedUserName.clear();
    pm::platform::CalendarTime stamp{};
    CQNServerProc* proc = GetServerProc();
    // No server proc and no command text both end as a null command, and so as the load error
    // below.
    const char* command = proc != nullptr ? ExtGetAppServerCommand(proc->GetDbmsSql(), 9) : nullptr;
    if (command == nullptr) return SystemTablesLoadError();
    rc = ServerExecuteQueryText(command, "Query List", &m_hQueryList, 200, nullptr, nullptr,
                                nullptr, 0);
    if (m_hQueryList == 0) return SystemTablesLoadError();
    if (rc != 0) return rc;
    const int name = OptionalColumn(m_hQueryList, "Name");
    const int description = OptionalColumn(m_hQueryList, "Description");
    const int author = OptionalColumn(m_hQueryList, "Author");
    const int text = OptionalColumn(m_hQueryList, "Text");
    // The built-in retrieve functions are appended to the server's query list, so that one table
    // lists both. Their Text is set to null, and a column the server did not deliver is passed
    // over.
    for (unsigned short i = 0; i < m_nRetrieveFunctionCount; ++i) {
      const RETRIEVE_FUNCTION& f = m_RetrieveFunctionTable[i];
      const HRTMROW row = rtm_row_add(m_hQueryList);
      if (name >= 0) rtm_row_set(m_hQueryList, row, name, RtmValue::Text(f.name));
      if (description >= 0) {
        rtm_row_set(m_hQueryList, row, description, RtmValue::Text(f.description));
      }
      if (author >= 0) rtm_row_set(m_hQueryList, row, author, RtmValue::Text(f.author));
      if (text >= 0) rtm_set_null(m_hQueryList, row, text);
    }
    rc = LoadSystemTablesFromServer();
    if (rc != 0) return rc;
    // While installing, the tables are used but not written to the file.
    if (!m_bInstalling) SaveSystemTablesToFile(stamp);
  } else {
    pm::platform::CalendarTime any{};
    rc = LoadSystemTablesFromFile(any);
  }
  BuildLookups();
  if (rc == 0) m_nStateFlags |= kRepSystemTablesLoaded;
  return rc;
}

// The counter is one for the whole process, not one per repository. It starts at 1, so a
// generation of 0 is not handed out before the DWORD wraps.
DWORD CQNRepository::NextCatalogueGeneration() {
  static DWORD changes = 0;
  return ++changes;
}

// The order matters: the column numbers are arguments to the map building, so they must be cached
// first. With a table missing its columns become -1 and its maps end up empty.
void CQNRepository::BuildLookups() {
  m_nClassTableGeneration = NextCatalogueGeneration();
  CacheClassMetaData();
  CachePropertyMetaData();
  // The class table is given no client column (-1), so its names are filed under client 0, where
  // GetNameSysRow looks for clientId -1.
  BuildNameSysLookups(m_hClassRTM, m_ClassIdMap, m_ClassNameMap, c_nColClassId, c_nColClassName, -1,
                      211);
  BuildNameSysLookups(m_hProperties, m_PhysPropIdMap, m_PhysPropNameMap, c_nColPropertyId,
                      c_nColPropertyName, c_nColClientId, 1201);
  // GetPropertyId's answers of each property name, from its rows in table
  // order.
  m_PropertyIdsByName.Clear();
  if (m_hProperties != 0 && c_nColPropertyName >= 0) {
    m_PropertyIdsByName.Reserve(rtm_get_nrows(m_hProperties));
    for (HRTMROW row = rtm_nth_row(m_hProperties, 0); row != 0;
         row = rtm_row_next(m_hProperties, row)) {
      const char* name = RowText(c_nColPropertyName, row);
      if (name == nullptr) continue;
      // Cut to 16 bits because two ids share one value, and a wider id would spill into the upper
      // half.
      const CQNTextIndex::Value id = static_cast<WORD>(RowNumber(c_nColPropertyId, row));
      if (CQNTextIndex::Value* answers = m_PropertyIdsByName.Find(name)) {
        // The low half keeps the id of the name's first row; the high half holds the first id
        // other than 781, if there is one. With rows 781, 900 and 905 of one name, the value
        // starts as 781 and 781, the second row makes the high half 900, and the third changes
        // nothing.
        if ((*answers >> 16) == kLibraryDescriptionSkipped)
          *answers = (*answers & 0xFFFFu) | (id << 16);
      } else {
        m_PropertyIdsByName.Set(name, id | (id << 16));
      }
    }
  }
  CacheClassIds();
  CacheScriptActions();
}

void CQNRepository::CacheClassMetaData() {
  const HRTM t = m_hClassRTM;
  // With no table or no such column the number is -1, which RowNumber and RowText accept.
  auto col = [t](const char* name) { return t != 0 ? OptionalColumn(t, name) : -1; };
  c_nColClassId = col("ClassId");
  c_nColContainerClassId = col("ContainerClassId");
  c_nColClassName = col("ClassName");
  c_nColClassLabel = col("ClassLabel");
  c_nColIsPersistenceUnit = col("IsPersistenceUnit");
  c_nColIsContainer = col("IsContainer");
  c_nColIsLockable = col("IsLockable");
  c_nColIsPhysical = col("IsPhysical");
  c_nColIsCountable = col("IsCountable");
  c_nColIsIgnoreDefault = col("IsIgnoreDefault");
}

void CQNRepository::CachePropertyMetaData() {
  const HRTM t = m_hProperties;
  auto col = [t](const char* name) { return t != 0 ? OptionalColumn(t, name) : -1; };
  c_nColPropertyId = col("PropertyId");
  c_nColClientId = col("ClientId");
  c_nColPropertyName = col("PropertyName");
  c_nColIsString = col("IsString");
  c_nColIsNumber = col("IsNumber");
  c_nColIsObject = col("IsObject");
  c_nColIsList = col("IsList");
  c_nColValueObjectClassId = col("ValueObjectClassId");
}

void CQNRepository::CacheClassIds() {
  // Each entry pairs a class name with the address of the variable that receives its id.
  for (const ClassIdName& c : c_ClassIdNames) {
    *c.classId = static_cast<SHORT>(GetClassId(c.className));
  }
}

void CQNRepository::CacheScriptActions() {
  // An action that is not in the table sets its variable to 0, so ids of an earlier load do not
  // linger.
  for (const ActionIdName& a : c_ActionIdNames) *a.actionId = GetActionId(a.actionName);
}

// Answers 0 for a missing table, name, column or row. The columns are looked up on each call, so
// this does not depend on BuildLookups.
unsigned short CQNRepository::GetActionId(const char* actionName) {
  if (m_hActions == 0 || actionName == nullptr) return 0;
  const int id = OptionalColumn(m_hActions, "ActionId");
  const int name = OptionalColumn(m_hActions, "ActionName");
  if (id < 0 || name < 0) return 0;
  const HRTMROW row = rtm_find_row(m_hActions, name, RtmValue::Text(actionName));
  return static_cast<unsigned short>(RowNumber(id, row));
}

void CQNRepository::BuildNameSysLookups(HRTM& table, CQNMapSysIdToRow& idMap,
                                        CMapStringToRtmRow& nameMap, int idColumn, int nameColumn,
                                        int clientIdColumn, unsigned hashSize) {
  // Emptied before the table is tested, so that no rows of an earlier table survive when there is
  // no new one.
  idMap.RemoveAll();
  nameMap.RemoveAll();
  if (table == 0) return;
  idMap.InitHashTable(hashSize);
  nameMap.InitHashTable(hashSize);
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) {
    const short id = static_cast<short>(RowNumber(idColumn, row));
    const short client =
        clientIdColumn >= 0 ? static_cast<short>(RowNumber(clientIdColumn, row)) : 0;
    idMap.AddRow(id, row);
    const char* name = RowText(nameColumn, row);
    // A row without a name is still entered, under the empty string.
    nameMap.AddRow(client, name != nullptr ? name : "", row);
  }
}

// The table is just tested for presence; the search itself runs in the map. Client -1 is turned
// into 0.
HRTMROW CQNRepository::GetNameSysRow(HRTM table, const CMapStringToRtmRow& nameMap,
                                     const char* name, int clientId) {
  if (table == 0 || name == nullptr) return 0;
  HRTMROW row = 0;
  const short client = clientId == -1 ? 0 : static_cast<short>(clientId);
  return nameMap.LookupRow(client, name, row) != 0 ? row : 0;
}

unsigned short CQNRepository::GetMaxClassId() {
  CQNServerProc* proc = GetServerProc();
  if (proc == nullptr) return 0;
  proc->ResetColmCount();
  proc->ResetError();
  LONG value = 0;
  TVRRC rc = proc->ExecuteCommand("SELECT MAX(ClassId) FROM qnClass", 0, 0);
  if (rc == 0) rc = proc->BindDigit(1, &value, 4);
  // The value was bound to column 1 above, so fetching alone stores it and the loop needs no body.
  if (rc == 0) {
    while (proc->FetchRow() == 0) {
    }
  } else {
    value = 0;
  }
  proc->FlushResults();
  // Keeps the low 16 bits: 70000 would come back as 4464. A failed command and a missing server
  // proc both give 0.
  return static_cast<unsigned short>(value & 0xFFFF);
}

HRTM CQNRepository::CreateClassRTM() {
  return MakeTable("Classes", 8,
                   {{RTM_COL_LONG, "ClassId", true},
                    {RTM_COL_STRING, "ClassName", true},
                    {RTM_COL_LONG, "ContainerClassId", true},
                    {RTM_COL_LONG, "IsContainer", true},
                    {RTM_COL_LONG, "IsLockable", true},
                    {RTM_COL_LONG, "IsPhysical", true},
                    {RTM_COL_STRING, "ClassLabel", true},
                    {RTM_COL_LONG, "IsPersistenceUnit", true},
                    {RTM_COL_LONG, "OrderId", true},
                    {RTM_COL_LONG, "IsCountable", true},
                    {RTM_COL_LONG, "IsIgnoreDefault", true},
                    {RTM_COL_LONG, "ClientId", true}});
}

// The two ids and the name are not null-initialised, unlike the remaining columns.
HRTM CQNRepository::CreateNewMetaPropertyRTM() {
  return MakeTable("Properties", 8,
                   {{RTM_COL_LONG, "PropertyId", false},
                    {RTM_COL_LONG, "ClientId", false},
                    {RTM_COL_STRING, "PropertyName", false},
                    {RTM_COL_SHORT, "IsString", true},
                    {RTM_COL_SHORT, "IsNumber", true},
                    {RTM_COL_SHORT, "IsObject", true},
                    {RTM_COL_SHORT, "IsList", true},
                    {RTM_COL_LONG, "ValueObjectClass", true}});
}

HRTM CQNRepository::CreateClassPropertyRTM() {
  return MakeTable("ClassProperties", 1,
                   {{RTM_COL_STRING, "ClassName", true},
                    {RTM_COL_STRING, "PropertyName", true},
                    {RTM_COL_STRING, "ApplicationName", true}});
}

// One table is made on first use and emptied on each later call, so rows from an earlier call are
// gone after the next. The repository keeps the handle, and a caller that freed it would leave
// m_hPhysicalProps dangling.
HRTM CQNRepository::GetRtmTvrPhysicalProps() {
  if (m_hPhysicalProps == 0) {
    m_hPhysicalProps = MakeTable("Tvr Physical Properties", 7,
                                 {{RTM_COL_STRING, "Name", true},
                                  {RTM_COL_STRING, "System Name", true},
                                  {RTM_COL_LONG, "Number", true},
                                  {RTM_COL_STRING, "String", true},
                                  {RTM_COL_LONG, "Value Object", true},
                                  {RTM_COL_LONG, "Copy", true},
                                  {RTM_COL_LONG, "PropId", true}});
  } else {
    rtm_set_empty(m_hPhysicalProps);
  }
  return m_hPhysicalProps;
}
