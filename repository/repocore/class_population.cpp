// A client application's classes, meta-properties and the create, update
// and delete permission types of its persistence-unit classes, written into
// the repository's metadata tables by bulk copy; and whether a persistence
// unit is open already.
#include <algorithm>
#include <cstring>
#include <string>

#include "repository/repocore/factory_context.h"
#include "repository/repocore/library.h"
#include "repository/repocore/metadata_copy.h"
#include "repository/repocore/qn_repository.h"

namespace {

using pm::repocore::BulkTable;

constexpr UINT kIdsCreatingClasses = 21460;
constexpr UINT kIdsCreatingProperties = 21461;
constexpr std::size_t kNameColumn = 255;
constexpr std::size_t kPermissionNameColumn = 50;

// A column the table lacks (negative index) and a null cell both read as 0, so callers can treat
// columns as optional.
LONG Cell(int column, HRTMROW row) {
  if (column < 0 || rtm_is_null(column, row)) return 0;
  return rtm_row_val(column, row).AsLong();
}

// Tells an empty cell from a stored 0, which Cell cannot do.
bool IsNullCell(int column, HRTMROW row) { return column < 0 || rtm_is_null(column, row); }

// A text cell copied into a bound buffer of `size` bytes, cut to fit.
void CopyText(int column, HRTMROW row, char* buffer, std::size_t size) {
  // The buffer is reused from row to row, so it is cleared first; otherwise an empty cell would
  // send the previous row's text. Copying at most size - 1 bytes leaves the last zero as
  // terminator: a 300-byte name in a 256-byte buffer keeps its first 255 bytes.
  std::memset(buffer, 0, size);
  if (IsNullCell(column, row)) return;
  const char* text = rtm_row_val(column, row).AsText();
  if (text != nullptr) std::strncpy(buffer, text, size - 1);
}

// The percentage of a row, posted only when it changes (every row would
// give the status display the same text many times over).
class RowProgress {
 public:
  explicit RowProgress(DWORD rows) : m_nRows(rows) {}
  void Post(DWORD index) {
    // The product is taken in 64 bits because index * 100 can exceed a DWORD, and a row count of 0
    // is raised to 1 to avoid dividing by zero. With 400 rows, indexes 0 to 3 give 0 and post
    // once, and index 4 gives 1. The index starts at 0, so the last row gives 99.
    const long percent = static_cast<long>(static_cast<unsigned long long>(index) * 100ull /
                                           std::max<DWORD>(m_nRows, 1));
    if (percent == m_nLast) return;
    m_nLast = percent;
    pm::repocore::Progress(percent);
  }

 private:
  DWORD m_nRows;
  // Starts at a value no percentage takes, so that the first row's 0 is posted.
  long m_nLast = -1;
};

// The bound row of the dynamic permission types.
struct DynamicPermissionRow {
  SHORT actionId = 0;
  SHORT contextClassId = 0;
  SHORT targetClassId = 0;
  char name[kPermissionNameColumn + 1] = {};
};

// These point at local variables of PopulateDynamicClassPermissions while its loop runs and are
// null otherwise. Through them PopulateDynamicClassPerm reaches the bound row and the open copy,
// which its parameters do not carry. Being shared by the whole module, they allow one such run at
// a time.
DynamicPermissionRow* g_pDynamicRow = nullptr;
BulkTable* g_pDynamicCopy = nullptr;

}  // namespace

// Writes the classes the repository does not know yet and leaves the id of each class, old or new,
// in the caller's table, provided it has a ClassId column. An empty table is reported as
// kTvrNothingToDo before any status text is shown.
TVRRC CQNRepository::PopulateClasses(HRTM table, int clientId) {
  if (table == 0 || rtm_get_nrows(table) == 0) return kTvrNothingToDo;
  const char* repository = GetName() != nullptr ? GetName() : "";
  pm::repocore::Status(kIdsCreatingClasses, repository);
  const int cId = rtm_col_index(table, "ClassId");
  const int cName = rtm_col_index(table, "ClassName");
  const int cContainer = rtm_col_index(table, "ContainerClassId");
  const int cIsContainer = rtm_col_index(table, "IsContainer");
  const int cLockable = rtm_col_index(table, "IsLockable");
  const int cPhysical = rtm_col_index(table, "IsPhysical");
  const int cLabel = rtm_col_index(table, "ClassLabel");
  const int cUnit = rtm_col_index(table, "IsPersistenceUnit");
  const int cOrder = rtm_col_index(table, "OrderId");
  const int cCountable = rtm_col_index(table, "IsCountable");
  const int cIgnore = rtm_col_index(table, "IsIgnoreDefault");
  // New ids continue after the highest one in use: with a maximum of 40 the first new class gets
  // 41.
  unsigned short nextId = static_cast<unsigned short>(GetMaxClassId() + 1);
  const unsigned short library = GetClassId("Library");
  // Until a persistence unit turns up in the table, classes without a container are put under
  // Library.
  unsigned short currentUnit = library;

  // Send takes no arguments: the row travels through these fields, bound by address below. They
  // must therefore stay in place until the copy is finished, and each must keep the size given in
  // its Bind call.
  struct {
    SHORT classId;
    char name[kNameColumn + 1];
    SHORT container;
    BYTE isContainer, isLockable, isPhysical;
    char label[kNameColumn + 1];
    BYTE isUnit;
    LONG orderId;
    BYTE isCountable, isIgnoreDefault;
    SHORT clientId;
  } row{};
  // A client id of -1 stands for the repository's own client.
  row.clientId = static_cast<SHORT>(clientId == -1 ? m_nClientId : clientId);
  BulkTable copy(GetServerProc(), repository);
  TVRRC rc = 0;
  // The chain stops at the first call that fails and leaves that call's code in rc.
  if ((rc = copy.Init("qnClass")) != 0 ||
      (rc = copy.Bind(&row.classId, "ClassId", 1, 0x1, 2)) != 0 ||
      (rc = copy.Bind(row.name, "ClassName", 2, 0x2, sizeof row.name)) != 0 ||
      (rc = copy.Bind(&row.container, "ContainerClassId", 3, 0x1, 2)) != 0 ||
      (rc = copy.Bind(&row.isContainer, "IsContainer", 4, 0x1, 1)) != 0 ||
      (rc = copy.Bind(&row.isLockable, "IsLockable", 5, 0x1, 1)) != 0 ||
      (rc = copy.Bind(&row.isPhysical, "IsPhysical", 6, 0x1, 1)) != 0 ||
      (rc = copy.Bind(row.label, "ClassLabel", 7, 0x2, sizeof row.label)) != 0 ||
      (rc = copy.Bind(&row.isUnit, "IsPersistenceUnit", 8, 0x1, 1)) != 0 ||
      (rc = copy.Bind(&row.orderId, "OrderId", 9, 0x1, 4)) != 0 ||
      (rc = copy.Bind(&row.isCountable, "IsCountable", 10, 0x1, 1)) != 0 ||
      (rc = copy.Bind(&row.isIgnoreDefault, "IsIgnoreDefault", 11, 0x1, 1)) != 0 ||
      (rc = copy.Bind(&row.clientId, "ClientId", 12, 0x1, 2)) != 0)
    return rc;
  const DWORD rows = rtm_get_nrows(table);
  RowProgress progress(rows);
  DWORD index = 0;
  for (HRTMROW r = rtm_nth_row(table, 0); r != 0; r = rtm_row_next(table, r), ++index) {
    const char* name = IsNullCell(cName, r) ? "" : rtm_row_val(cName, r).AsText();
    const unsigned short known = GetClassId(name != nullptr ? name : "");
    // A class known by name is not sent again; its existing id is written back to the table. The
    // loop header still advances index, so progress counts skipped rows too.
    if (known != 0) {
      if (cId >= 0) rtm_row_set(table, r, cId, RtmValue::Number(known));
      continue;
    }
    CopyText(cName, r, row.name, sizeof row.name);
    CopyText(cLabel, r, row.label, sizeof row.label);
    row.container = static_cast<SHORT>(Cell(cContainer, r));
    row.isContainer = static_cast<BYTE>(Cell(cIsContainer, r));
    row.isLockable = static_cast<BYTE>(Cell(cLockable, r));
    row.isPhysical = static_cast<BYTE>(Cell(cPhysical, r));
    row.isUnit = static_cast<BYTE>(Cell(cUnit, r));
    row.isCountable = static_cast<BYTE>(Cell(cCountable, r));
    row.isIgnoreDefault = static_cast<BYTE>(Cell(cIgnore, r));
    row.orderId = Cell(cOrder, r);
    row.classId = static_cast<SHORT>(nextId);
    if (cId >= 0) rtm_row_set(table, r, cId, RtmValue::Number(nextId));
    // A persistence unit goes under Library whatever container the table names, and it becomes the
    // default container for the rows after it. Row order therefore matters: if a unit gets id 41
    // and the next row has container 0, that row is stored with container 41.
    if (row.isUnit != 0) {
      row.container = static_cast<SHORT>(library);
      currentUnit = nextId;
    }
    if (row.container == 0) row.container = static_cast<SHORT>(currentUnit);
    if ((rc = copy.Send()) != 0) return rc;
    // Advanced just for rows that were sent, so known classes leave no gaps in the new ids.
    ++nextId;
    progress.Post(index);
  }
  return copy.Done();
}

// Writes properties under the ids the table supplies; unlike PopulateClasses it allots none. An
// empty table counts as success here, and the status text is shown even then.
TVRRC CQNRepository::PopulateMetaProperties(HRTM table, int clientId) {
  const char* repository = GetName() != nullptr ? GetName() : "";
  pm::repocore::Status(kIdsCreatingProperties, repository);
  if (table == 0 || rtm_get_nrows(table) == 0) return 0;
  const int cId = rtm_col_index(table, "PropertyId");
  const int cName = rtm_col_index(table, "PropertyName");
  const int cString = rtm_col_index(table, "IsString");
  const int cNumber = rtm_col_index(table, "IsNumber");
  const int cObject = rtm_col_index(table, "IsObject");
  const int cList = rtm_col_index(table, "IsList");
  const int cValueClass = rtm_col_index(table, "ValueObjectClass");
  struct {
    LONG propertyId;
    SHORT clientId;
    char name[kNameColumn + 1];
    BYTE isString, isNumber, isObject, isList;
    SHORT valueClass;
  } row{};
  row.clientId = static_cast<SHORT>(clientId == -1 ? m_nClientId : clientId);
  BulkTable copy(GetServerProc(), repository);
  TVRRC rc = 0;
  if ((rc = copy.Init("qnProperty")) != 0 ||
      (rc = copy.Bind(&row.propertyId, "PropertyId", 1, 0x1, 4)) != 0 ||
      (rc = copy.Bind(&row.clientId, "ClientId", 2, 0x1, 2)) != 0 ||
      (rc = copy.Bind(row.name, "PropertyName", 3, 0x2, sizeof row.name)) != 0 ||
      (rc = copy.Bind(&row.isString, "IsString", 4, 0x1, 1)) != 0 ||
      (rc = copy.Bind(&row.isNumber, "IsNumber", 5, 0x1, 1)) != 0 ||
      (rc = copy.Bind(&row.isObject, "IsObject", 6, 0x1, 1)) != 0 ||
      (rc = copy.Bind(&row.isList, "IsList", 7, 0x1, 1)) != 0 ||
      (rc = copy.Bind(&row.valueClass, "ValueObjectClassId", 8, 0x1, 2)) != 0)
    return rc;
  RowProgress progress(rtm_get_nrows(table));
  DWORD index = 0;
  std::string name;
  for (HRTMROW r = rtm_nth_row(table, 0); r != 0; r = rtm_row_next(table, r), ++index) {
    const char* text = IsNullCell(cName, r) ? "" : rtm_row_val(cName, r).AsText();
    name = text != nullptr ? text : "";
    // Trailing blanks are removed before the name is looked up or stored, so that a padded name
    // matches its stored form. A name of nothing but blanks gives npos and is erased from position
    // 0, leaving an empty string.
    const std::size_t end = name.find_last_not_of(" \t\r\n");
    name.erase(end == std::string::npos ? 0 : end + 1);
    const LONG propertyId = Cell(cId, r);
    // Rows without an id are passed over, as are names this client already has, so a repeated run
    // does not send known properties again.
    if (propertyId == 0 || GetPhysicalPropId(name.c_str(), row.clientId) != 0) continue;
    std::memset(row.name, 0, sizeof row.name);
    std::strncpy(row.name, name.c_str(), sizeof row.name - 1);
    row.propertyId = propertyId;
    row.isString = static_cast<BYTE>(Cell(cString, r));
    row.isNumber = static_cast<BYTE>(Cell(cNumber, r));
    row.isList = static_cast<BYTE>(Cell(cList, r));
    // The object flag and the value class are taken as a pair: if either cell is empty, both are
    // stored as 0. The else branch is needed because the row still holds the previous property's
    // values.
    if (!IsNullCell(cObject, r) && !IsNullCell(cValueClass, r)) {
      row.isObject = static_cast<BYTE>(Cell(cObject, r));
      row.valueClass = static_cast<SHORT>(Cell(cValueClass, r));
    } else {
      row.isObject = 0;
      row.valueClass = 0;
    }
    if ((rc = copy.Send()) != 0) return rc;
    progress.Post(index);
  }
  return copy.Done();
}

// Walks the loaded class table and passes each class directly under Library to
// PopulateDynamicClassPerm, once each for create, update and delete. Rows go out through a single
// bulk copy, which Done ends if no call failed.
TVRRC CQNRepository::PopulateDynamicClassPermissions() {
  const char* repository = GetName() != nullptr ? GetName() : "";
  DynamicPermissionRow row;
  BulkTable copy(GetServerProc(), repository);
  TVRRC rc = 0;
  if ((rc = copy.Init("qnPermissionType")) != 0 ||
      (rc = copy.Bind(&row.actionId, "ActionId", 1, 0x1, 2)) != 0 ||
      (rc = copy.Bind(&row.contextClassId, "ContextClassId", 2, 0x1, 2)) != 0 ||
      (rc = copy.Bind(&row.targetClassId, "TargetClassId", 3, 0x1, 2)) != 0 ||
      (rc = copy.Bind(row.name, "PermissionTypeName", 4, 0x2, sizeof row.name)) != 0)
    return rc;
  // Set after binding has succeeded, so the early return above leaves both pointers null.
  g_pDynamicRow = &row;
  g_pDynamicCopy = &copy;
  LONG counter = 0;
  const HRTM classes = m_hClassRTM;
  for (HRTMROW r = classes != 0 ? rtm_nth_row(classes, 0) : 0; r != 0 && rc == 0;
       r = rtm_row_next(classes, r)) {
    if (Cell(c_nColContainerClassId, r) != m_nLibraryClass) continue;
    const SHORT classId = static_cast<SHORT>(Cell(c_nColClassId, r));
    for (unsigned short action : {m_nDoCreate, m_nDoUpdate, m_nDoDelete}) {
      // The break leaves just the inner loop; the rc == 0 test in the outer loop's condition then
      // ends the walk.
      if ((rc = PopulateDynamicClassPerm(row.name, action, classId, counter)) != 0) break;
    }
  }
  // Cleared ahead of both returns, because row and copy cease to exist when this method ends.
  g_pDynamicRow = nullptr;
  g_pDynamicCopy = nullptr;
  if (rc != 0) return rc;
  return copy.Done();
}

// Sends one permission type, or nothing if the class and action already have one, which also
// counts as success. Outside a PopulateDynamicClassPermissions run the shared pointers are null
// and the result is kTvrFailure.
TVRRC CQNRepository::PopulateDynamicClassPerm(char* name, unsigned short action, SHORT classId,
                                              LONG& counter) {
  if (g_pDynamicRow == nullptr || g_pDynamicCopy == nullptr) return kTvrFailure;
  if (FindPermissionType(static_cast<unsigned short>(classId), action) != 0) return 0;
  const char* actionName = GetActionName(action);
  const char* className = ClassName(classId);
  std::string text = std::string(actionName != nullptr ? actionName : "") + " " +
                     (className != nullptr ? className : "");
  // The caller passes the bound row's own name buffer, which is why its size is used here.
  // Clearing it removes the previous name, and copying at most 50 of its 51 bytes keeps a
  // terminator. An action named "Create" and a class named "Model" give "Create Model".
  std::memset(name, 0, sizeof g_pDynamicRow->name);
  std::strncpy(name, text.c_str(), kPermissionNameColumn);
  g_pDynamicRow->actionId = static_cast<SHORT>(action);
  g_pDynamicRow->contextClassId = m_nLibraryClass;
  g_pDynamicRow->targetClassId = classId;
  const TVRRC rc = g_pDynamicCopy->Send();
  if (rc == 0) ++counter;
  return rc;
}

// Adds one row to a class table of the layout PopulateClasses reads. Columns the table lacks are
// skipped, and a null text is stored as an empty string.
void CQNRepository::AddClassToClassRTM(HRTM table, const char* name, unsigned short container,
                                       int isContainer, int isUnit, const char* label) {
  if (table == 0) return;
  const HRTMROW row = rtm_row_add(table);
  auto number = [&](const char* column, LONG value) {
    const int c = rtm_col_index(table, column);
    if (c >= 0) rtm_row_set(table, row, c, RtmValue::Number(value));
  };
  auto text = [&](const char* column, const char* value) {
    const int c = rtm_col_index(table, column);
    if (c >= 0) rtm_row_set(table, row, c, RtmValue::Text(value != nullptr ? value : ""));
  };
  // The id stays 0 until PopulateClasses writes the real one into this column.
  number("ClassId", 0);
  text("ClassName", name);
  number("ContainerClassId", container);
  number("IsContainer", isContainer);
  number("IsPersistenceUnit", isUnit);
  text("ClassLabel", label);
  number("IsLockable", 0);
  number("IsPhysical", 0);
}

// Asks each library on the repository's chain in turn and stops at the first that holds the unit.
// The cast passes over chain members that are not libraries.
int CQNRepository::IsPersistenceUnitAlreadyOpen(CQNFactoryContext* context) {
  if (context == nullptr) return 0;
  for (CQNObject* library = m_pLibraryChain; library != nullptr;
       library = library->GetNextInContext()) {
    auto* lib = dynamic_cast<CQNLibrary*>(library);
    if (lib != nullptr && lib->IsPersistenceUnitAlreadyOpen(context) != 0) return 1;
  }
  return 0;
}

int CQNLibrary::IsPersistenceUnitAlreadyOpen(CQNFactoryContext* context) {
  if (context == nullptr) return 0;
  // The chain searched is the one for the context's own class; a library without such a chain has
  // no match.
  CQNObject** anchor = GetContextChainAnchor(context->m_nClass);
  for (CQNObject* unit = anchor != nullptr ? *anchor : nullptr; unit != nullptr;
       unit = unit->GetNextInContext()) {
    // Just the result 3 counts as the same unit; with another result the search goes on.
    if (context->CompareIdentity(unit) == 3) return 1;
  }
  return 0;
}
