// The repository server types and their built-in command lists, read from
// the library's resources on first use.
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/resources.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient {
namespace {

// Built-in command lists in table order: 20 texts each.
constexpr const char* kCommandResources[] = {
    "SQLUJM_SQLSERVER_BUILT_IN_COMMANDS", "SQLUJM_SQLSERVER2K_BUILT_IN_COMMANDS",
    "SQLUJM_SYBASE_BUILT_IN_COMMANDS",    "SQLUJM_ORACLE_BUILT_IN_COMMANDS",
    "SQLUJM_INFORMIX_BUILT_IN_COMMANDS",  "SQLUJM_POSTGRESQL_BUILT_IN_COMMANDS",
    "SQLUJM_SQLITE_BUILT_IN_COMMANDS"};
// Text i of list n sits in slot n * 20 + i of one flat table, so this number fixes the stride as
// well as the length. GetAppServerCommand checks its index against the same 20.
constexpr int kCommandsPerList = 20;
// The numbers ListOfKind returns are positions in the array above, so reordering its names means
// changing that switch too.
constexpr int kLists = static_cast<int>(std::size(kCommandResources));

// Pairs of a package text and the procedure it belongs to, ended by a null first member.
// GetPackageName walks them two at a time.
const char* const kOraclePackages[] = {"tvr_get_ids.", "tvr_object_get_id", nullptr, nullptr};

// Reads the fields of the connectivity resource, each checked against what
// remains; a short or unterminated field fails the whole table.
class Reader {
 public:
  explicit Reader(std::span<const BYTE> bytes) : bytes_(bytes) {}
  // Hands out a pointer into the resource bytes instead of a copy, so the texts depend on the
  // module's resources staying in memory.
  bool Text(const char** out) {
    // The search covers only the bytes that remain. Each read checks before it moves pos_, so pos_
    // cannot pass the size and the subtraction cannot wrap.
    const void* end = std::memchr(bytes_.data() + pos_, 0, bytes_.size() - pos_);
    if (!end) return false;
    *out = reinterpret_cast<const char*>(bytes_.data() + pos_);
    pos_ = static_cast<std::size_t>(static_cast<const BYTE*>(end) - bytes_.data()) + 1;
    return true;
  }
  // The low byte comes first: the bytes B3 00 give 179.
  bool Word(WORD* out) {
    if (bytes_.size() - pos_ < 2) return false;
    *out = static_cast<WORD>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool Long(LONG* out) {
    if (bytes_.size() - pos_ < 4) return false;
    DWORD v = 0;
    // Goes from the highest byte down, in an unsigned value so that the shifts do not disturb a
    // sign bit. The bytes FE FF FF FF give 0xFFFFFFFE, which the cast turns into -2.
    for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + i];
    *out = static_cast<LONG>(v);
    pos_ += 4;
    return true;
  }

 private:
  std::span<const BYTE> bytes_;
  std::size_t pos_ = 0;
};

// The types point into commands, so the two vectors belong together and commands must not be
// resized once the types are filled. Returning the struct by value keeps the vectors' storage, and
// with it those pointers.
struct Tables {
  bool ok = false;
  std::vector<const char*> commands;  // kLists * 20
  std::vector<AppServerInfo> types;
};

// Turns a DBMS kind into a position in kCommandResources. Kind 174 gives 3, whose texts fill slots
// 60 to 79.
int ListOfKind(WORD kind) {
  switch (kind) {
    case 179:
      return 4;
    case 174:
      return 3;
    case 173:
      return 2;
    case 200:
      return 5;
    case 201:
      return 6;
    default:
      return 0;  // 172 for every version, and any other kind
  }
}

// Loads all or nothing as far as types go: they are read only after every command list was
// complete, and any failure leaves the type list empty, so the lookups below then find nothing.
Tables LoadTables() {
  Tables t;
  HINSTANCE module = LibraryModule();
  // Sized in full before any address in it is taken. The empty texts keep every slot readable if a
  // list breaks off early.
  t.commands.assign(static_cast<std::size_t>(kLists * kCommandsPerList), "");
  for (int list = 0; list < kLists; ++list) {
    std::span<const BYTE> bytes =
        pm::platform::FindResourceBytes(module, kCommandResources[list], RT_RCDATA);
    if (bytes.empty()) return t;
    Reader r(bytes);
    for (int i = 0; i < kCommandsPerList; ++i) {
      if (!r.Text(&t.commands[static_cast<std::size_t>(list * kCommandsPerList + i)])) return t;
    }
  }
  std::span<const BYTE> info =
      pm::platform::FindResourceBytes(module, "SQLUJM_CONNECTIVITY_INFO", RT_RCDATA);
  if (info.empty()) return t;
  Reader r(info);
  WORD countWord = 0;
  if (!r.Word(&countWord)) return t;
  // Only the first byte counts, as a signed number.
  int count = static_cast<signed char>(countWord & 0xFF);
  // A first byte of 0x80 or more reads as negative, for example 0xFF as -1, and gives an empty
  // table. The largest possible count is 127.
  if (count < 0) count = 0;
  // Sized once, because callers hold the addresses of these elements as their server type handles;
  // growing the vector later would invalidate them.
  t.types.resize(static_cast<std::size_t>(count));
  for (AppServerInfo& a : t.types) {
    WORD module16 = 0, required = 0;
    // The order of these reads is the layout of a record in the resource. The first failing read
    // stops the chain, as every later field would start at the wrong place.
    if (!r.Text(&a.Name) || !r.Word(&a.DbmsKind) || !r.Word(&a.DbmsVersion) || !r.Word(&module16) ||
        !r.Text(&a.BatchExtension) || !r.Text(&a.InsertFormat) || !r.Text(&a.CallFormat) ||
        !r.Text(&a.RunCommand) || !r.Text(&a.BlockPrefix) || !r.Text(&a.BlockSuffix) ||
        !r.Long(&a.FirstError) || !r.Long(&a.LastError) || !r.Text(&a.DatabaseLabel) ||
        !r.Text(&a.SizeLabel) || !r.Word(&required)) {
      // Records already read are dropped too, so no caller sees a half-filled table.
      t.types.clear();
      return t;
    }
    a.Module = module16;
    a.DatabaseNameRequired = required ? 1 : 0;
    // Points at the first of the 20 texts of the list: kind 173 gives list 2 and so slot 40.
    a.Commands = &t.commands[static_cast<std::size_t>(ListOfKind(a.DbmsKind) * kCommandsPerList)];
    a.PackageNames = a.DbmsKind == 174 ? kOraclePackages : nullptr;
  }
  t.ok = true;
  return t;
}

// The first call loads the tables and later calls return the same object, so the handles stay
// valid for the life of the process. A failed load is kept as well and is not tried again.
Tables& TheTables() {
  static Tables tables = LoadTables();
  return tables;
}

// Compares the address with the table's own elements and does not read through it, so a null or
// foreign pointer gives null. The getters call this before they touch a field.
const AppServerInfo* Valid(const void* type) { return FindServerTypeByPtr(type); }

}  // namespace

HINSTANCE LibraryModule() {
  static HINSTANCE module = pm::platform::GetOrCreateModule("dbclient");
  return module;
}

// Drops the folder and the last extension, then lowers ASCII letters and raises the first:
// "C:\Tools\MY.APP.EXE" becomes "My.app". Other bytes are left alone.
std::string ApplicationNameOf(const std::string& programPath) {
  std::string name = programPath;
  std::size_t slash = name.find_last_of("/\\");
  // The folder has to go before the dot is searched, or a dot in a folder name would be taken for
  // the start of an extension.
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (!name.empty() && static_cast<unsigned char>(name[0]) < 128 && name[0] >= 'a' &&
      name[0] <= 'z') {
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  }
  return name;
}

const std::string& ApplicationName() {
  static const std::string name = [] {
    char path[4096] = {};
    DWORD n = GetModuleFileName(nullptr, path, sizeof path);
    // A length equal to the buffer size means that the path was cut. It gives an empty name, as
    // does the 0 of a failed call, rather than a name made from part of a path.
    return ApplicationNameOf(std::string(path, n < sizeof path ? n : 0));
  }();
  return name;
}

const char* ServerInsertFormat(const AppServerInfo* type) {
  return Valid(type) ? type->InsertFormat : nullptr;
}
const char* ServerCallFormat(const AppServerInfo* type) {
  return Valid(type) ? type->CallFormat : nullptr;
}
const char* ServerBlockPrefix(const AppServerInfo* type) {
  return Valid(type) ? type->BlockPrefix : nullptr;
}
const char* ServerBlockSuffix(const AppServerInfo* type) {
  return Valid(type) ? type->BlockSuffix : nullptr;
}
// An unknown type gives an empty text here, not null as in the getters above. Module 19 takes a
// bare positional mark, the others a printf format for a text and an unsigned number.
const char* ServerParamMarker(const AppServerInfo* type) {
  if (!Valid(type)) return "";
  return type->Module == 19 ? "?" : ":%s%u";
}

}  // namespace pm::dbclient

using pm::dbclient::TheTables;
using pm::dbclient::Valid;

extern "C" {

WORD GetServerTypeCount() { return static_cast<WORD>(TheTables().types.size()); }

AppServerInfo* FindServerTypeByNdx(WORD index) {
  auto& types = TheTables().types;
  return index < types.size() ? &types[index] : nullptr;
}

// The loop runs to the end, so the last of several equal names wins. An entry without a name
// matches a null or empty request; the comparison is case-sensitive.
AppServerInfo* FindServerTypeByName(const char* name) {
  AppServerInfo* found = nullptr;
  for (AppServerInfo& a : TheTables().types) {
    bool match = a.Name ? (name && std::strcmp(a.Name, name) == 0) : (!name || !*name);
    if (match) found = &a;
  }
  return found;
}

// Looks for the element itself, not for equal contents: the address of a copied record is not
// found.
AppServerInfo* FindServerTypeByPtr(const void* type) {
  for (AppServerInfo& a : TheTables().types) {
    if (&a == type) return &a;
  }
  return nullptr;
}

const char* GetAppServerName(const AppServerInfo* type) {
  return Valid(type) ? type->Name : nullptr;
}
DWORD GetAppServerDBMS(const AppServerInfo* type) { return Valid(type) ? type->DbmsKind : 0; }
DWORD GetAppServerVers(const AppServerInfo* type) { return Valid(type) ? type->DbmsVersion : 0; }
LONG GetAppServerFormat(const AppServerInfo* type) { return Valid(type) ? type->Module : 0; }
const char* GetAppServerBatExt(const AppServerInfo* type) {
  return Valid(type) ? type->BatchExtension : nullptr;
}
// Tells two failures apart: an unknown type gives null, an index outside 0 to 19 gives an empty
// text.
const char* GetAppServerCommand(const AppServerInfo* type, int index) {
  if (!Valid(type)) return nullptr;
  if (index < 0 || index >= 20) return "";
  return type->Commands[index];
}
const char* GetAppServerRunCommand(const AppServerInfo* type) {
  return Valid(type) ? type->RunCommand : nullptr;
}
LONG GetAppServerFirstError(const AppServerInfo* type) {
  return Valid(type) ? type->FirstError : 0;
}
// Both ends of the range count as SQL errors, and an unknown type has none.
SHORT isUjmSqlError(const AppServerInfo* type, LONG error) {
  if (!Valid(type)) return 0;
  return type->FirstError <= error && error <= type->LastError ? 1 : 0;
}
const char* GetAppServerDatabaseString(const AppServerInfo* type) {
  return Valid(type) ? type->DatabaseLabel : nullptr;
}
const char* GetAppServerSizeString(const AppServerInfo* type) {
  return Valid(type) ? type->SizeLabel : nullptr;
}
LONG IsAppDatabaseNameRequired(const AppServerInfo* type) {
  return Valid(type) ? type->DatabaseNameRequired : 0;
}
// Null means that the type has no packages, an empty text that it has some but not for this
// procedure. For kind 174, "tvr_object_get_id" gives "tvr_get_ids.".
const char* GetPackageName(const AppServerInfo* type, const char* procedure) {
  if (!Valid(type) || !type->PackageNames || !type->PackageNames[0]) return nullptr;
  for (const char* const* p = type->PackageNames; p[0]; p += 2) {
    if (procedure && std::strcmp(p[1], procedure) == 0) return p[0];
  }
  return "";
}

}  // extern "C"
