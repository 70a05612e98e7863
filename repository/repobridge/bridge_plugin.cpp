/*
 * Describes the bridge to the repository layer by filling the tables and lists that the plug-in
 * base class asks for. The two permission hooks flatten fixed rows into a null-terminated list of
 * texts and pass it to the base class. The two type hooks read the type codes from
 * GVFactoryRegistry and write one table row for each property type, and one for each object type
 * they take up. Object types also need the class factory, which tells the root type from the
 * others. The client id set in the constructor and the one written into the property rows come
 * from the same constant and have to stay equal.
 */
#include "repository/repobridge/bridge_plugin.h"

#include <string>
#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coretools/kwt_vector.h"
#include "procdata/geometry/startup.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repobridge/gv_class_factory.h"

namespace {

// The framework's selectors of the type sets the client declares.
constexpr unsigned long kObjectTypeSet = 13885;
constexpr unsigned long kPropertyTypeSet = 13886;
constexpr short kBridgeClientId = 2;

// A negative column index is skipped, so a table that lacks one of the columns still gets its
// other values.
void SetNumber(HRTM table, HRTMROW row, int column, long value) {
  if (column >= 0) rtm_row_set(table, row, column, RtmValue::Number(value));
}
void SetText(HRTM table, HRTMROW row, int column, const KWTString& text) {
  if (column >= 0) rtm_row_set(table, row, column, RtmValue::Text(text.data()));
}

}  // namespace

CGVRepository::CGVRepository(const char* name, CQNObject* parent, CGVClassFactory* factory)
    : CQNPluginRepository(name, parent), m_pxFactory(factory) {
  // Set in the body because the member belongs to the base class and cannot stand in this class's
  // initializer list.
  m_nClientId = kBridgeClientId;
}

// The factory is borrowed: the pointer is dropped, not deleted.
CGVRepository::~CGVRepository() { m_pxFactory = nullptr; }

// Action ids of the repository's action list (qnAction): 2 "Create",
// 3 "Delete", 11 "Update", as the plug-in repository's own rows.
const CQNPluginRepository::PermissionRows& CGVRepository::BridgePermissionTypeRows() {
  static const CQNPluginRepository::PermissionRows rows = {
      {"2", "Library", "XVModel", "Create Model"},
      {"3", "Library", "XVModel", "Delete Model"},
      {"11", "Library", "XVModel", "Update Model"}};
  return rows;
}

const CQNPluginRepository::PermissionRows& CGVRepository::BridgePermissionRows() {
  // Built once, on the first call, as the product of three profiles and three actions: nine rows,
  // beginning with profile "0" and actions "2", "3" and "11". The action texts have to match the
  // ids in BridgePermissionTypeRows, so a new action belongs in both places.
  static const CQNPluginRepository::PermissionRows rows = [] {
    CQNPluginRepository::PermissionRows out;
    for (const char* profile : {"0", "1", "2"})
      for (const char* action : {"2", "3", "11"})
        out.push_back({profile, action, "Library", "XVModel", "1"});
    return out;
  }();
  return rows;
}

bool CGVRepository::Insert(const CQNPluginRepository::PermissionRows& rows, bool types) {
  // The list borrows the characters of the rows, so the rows must stay unchanged until the insert
  // call returns. The three type rows of four texts give 12 pointers and the closing null; the
  // nine grant rows of five texts give 45 and the null.
  std::vector<const char*> list;
  for (const std::vector<std::string>& row : rows)
    for (const std::string& text : row) list.push_back(text.c_str());
  list.push_back(nullptr);
  return types ? InsertPermissionTypes(list.data(), -1) : InsertPermissions(list.data(), -1);
}

bool CGVRepository::PopulatePermissionTypes() { return Insert(BridgePermissionTypeRows(), true); }
bool CGVRepository::PopulatePermissions() { return Insert(BridgePermissionRows(), false); }

void CGVRepository::PopulateClientPropertyTypes(HRTM table) {
  KWTOrderedVectorT<std::int16_t> types;
  GVFactoryRegistry::GetPropertyTypes(types, kPropertyTypeSet, nullptr);
  // Without a table or without types nothing is written, not even an empty row.
  if (table == 0 || types.entries() == 0) return;
  const int id = rtm_col_index(table, "PropertyId");
  const int name = rtm_col_index(table, "PropertyName");
  const int isString = rtm_col_index(table, "IsString");
  const int isNumber = rtm_col_index(table, "IsNumber");
  const int isObject = rtm_col_index(table, "IsObject");
  const int isList = rtm_col_index(table, "IsList");
  const int client = rtm_col_index(table, "ClientId");
  for (std::size_t i = 0; i < types.entries(); ++i) {
    const std::int16_t code = types[i];
    const HRTMROW row = rtm_row_add(table);
    SetNumber(table, row, id, code);
    SetText(table, row, name, GVFactoryRegistry::Lookup(code, KWTString()));
    SetNumber(table, row, isString, 0);
    SetNumber(table, row, isNumber, 0);
    SetNumber(table, row, isObject, 0);
    // Each property is declared as a list and as neither string, number nor object, whatever its
    // framework type holds.
    SetNumber(table, row, isList, 1);
    SetNumber(table, row, client, kBridgeClientId);
  }
}

void CGVRepository::PopulateClientObjectTypes(HRTM table) {
  KWTOrderedVectorT<std::int16_t> types;
  GVFactoryRegistry::GetObjectTypes(types, kObjectTypeSet);
  if (table == 0 || types.entries() == 0) return;
  const int id = rtm_col_index(table, "ClassId");
  const int name = rtm_col_index(table, "ClassName");
  const int container = rtm_col_index(table, "ContainerClassId");
  const int isContainer = rtm_col_index(table, "IsContainer");
  const int isUnit = rtm_col_index(table, "IsPersistenceUnit");
  const int isLockable = rtm_col_index(table, "IsLockable");
  const int isPhysical = rtm_col_index(table, "IsPhysical");
  const int label = rtm_col_index(table, "ClassLabel");
  // Without a factory no type counts as root, and all types are then added as ordinary classes.
  auto isRoot = [this](std::int16_t code) {
    return m_pxFactory != nullptr && m_pxFactory->IsRootType(code) == KWTTrue;
  };
  auto add = [&](std::int16_t code, bool root) {
    const KWTString typeName = GVFactoryRegistry::Lookup(code, KWTString());
    const HRTMROW row = rtm_row_add(table);
    // The bridge matches framework types and repository classes by name.
    SetNumber(table, row, id, 0);
    SetText(table, row, name, typeName);
    SetNumber(table, row, container, 0);
    SetNumber(table, row, isContainer, root ? 1 : 0);
    SetNumber(table, row, isUnit, root ? 1 : 0);
    SetNumber(table, row, isLockable, root ? 1 : 0);
    SetNumber(table, row, isPhysical, 0);
    SetText(table, row, label, typeName);
  };
  // Two passes put the root row first wherever the registry lists it: for the types A, Root, B the
  // rows come out as Root, A, B. The first pass stops at the first root it finds, and the second
  // takes only types that are not roots.
  for (std::size_t i = 0; i < types.entries(); ++i) {
    if (!isRoot(types[i])) continue;
    add(types[i], true);
    break;
  }
  for (std::size_t i = 0; i < types.entries(); ++i)
    if (!isRoot(types[i])) add(types[i], false);
}

CString CGVRepository::GetAppDataDirectory() {
  const CString application = GetApplicationName();
  std::string path;
  // Zero is the failure answer here; otherwise the path has been filled in through the reference.
  if (GetZQAppDataDirPath(path, application.c_str()) == 0) return CString();
  return CString(path.c_str());
}

CGVPermissionVisitor::~CGVPermissionVisitor() = default;

int CGVPermissionVisitor::VisitReferencedObject(CQNObject* wrapper, int) {
  // A null wrapper counts as a refusal, just like an object that denies the permission.
  return wrapper != nullptr && wrapper->HasPermission(m_nPermission, nullptr) != 0 ? 1 : 0;
}
