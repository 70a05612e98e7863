// One xBase table driver. Built once per table format with XBASE_PREFIX
// (the export prefix, e.g. foxpro_), XBASE_FLAVOUR (the kit's flavour) and
// XBASE_MODULE (the library's module name, for its dialog template).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/export_positions.h"
#include "platform/core/global_memory.h"
#include "platform/core/module.h"
#include "platform/core/overwrite_confirm.h"
#include "platform/core/process.h"
#include "platform/core/services.h"
#include "repository/drivers/driver_caption.h"
#include "repository/drivers/xbase/xbase_kit.h"
#include "repository/drivers/xbase_server.h"

// Reads and writes one xBase table at a time for a client that holds an opaque global memory
// handle per database. serverInit makes the kit context that opening and creating tables need, and
// serverOpenDatabase makes the record behind the handle. Writing goes from serverCreateTable
// through one setter call per column to serverSendRow, and reading from serverOpenTable through
// serverFetchRow to the getters. The context, the overwrite answer and the caption are shared by
// all handles of the library, while the open table and the column counter belong to each record.
#define XB_CAT2(a, b) a##b
// The extra step lets the arguments expand before they are pasted, as ## takes its operands
// unexpanded. With the prefix foxpro_, XB_FN(serverInit) becomes foxpro_serverInit; pasting
// directly would join the word XBASE_PREFIX itself.
#define XB_CAT(a, b) XB_CAT2(a, b)
#define XB_STR2(x) #x
// Expands its argument before quoting it, so the export table holds "foxpro_serverInit" and not
// the text of the macro call.
#define XB_STR(x) XB_STR2(x)
#define XB_FN(name) XB_CAT(XBASE_PREFIX, name)
#define XB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using pm::xbase::Context;
using pm::xbase::FieldSpec;
using pm::xbase::Table;

constexpr int kOk = 0;
// The value 1 is left out because serverFetchRow and serverNextCol answer it for the end of the
// rows or columns.
constexpr int kFailed = 2;

// One instance serves the whole library. The context owns the kit's tables, so a database record
// only borrows its table pointer.
struct DriverState {
  std::unique_ptr<Context> context;
  // Nonzero replaces existing files without asking. It is set by serverInit, serverSetOverwrite or
  // a "yes to all" answer, and serverCleanup puts it back to 0.
  short overwrite = 0;
  int memoSwitch = 1;
  std::string caption = pm::drivers::DriverCaption();
};

DriverState& State() {
  static DriverState state;
  return state;
}

// Made when the library is attached, as the caption is.
[[maybe_unused]] const bool g_attached = (State(), true);

HINSTANCE DriverModule() { return pm::platform::GetOrCreateModule(XBASE_MODULE); }

void DriverMessage(const char* text) {
  MessageBox(nullptr, text, State().caption.c_str(), MB_OK | MB_ICONQUESTION);
}

// Every status is a failure while the kit holds an error.
int Status(int rc) {
  const DriverState& s = State();
  return (rc != kOk || (s.context && s.context->Error() < 0)) ? kFailed : kOk;
}

// The database record for the length of a call.
class Locked {
 public:
  // A null handle, or a block too small to be a database record, leaves db_ null. The object then
  // tests false, and callers must check that before they use the arrow.
  explicit Locked(HGLOBAL handle) : handle_(handle) {
    if (handle_ && GlobalSize(handle_) >= sizeof(server_database))
      db_ = static_cast<server_database*>(GlobalLock(handle_));
    // A table the current context no longer holds (after Cleanup or a new
    // Init) is gone: the record forgets it.
    if (db_ && db_->table && !(State().context && State().context->Holds(db_->table)))
      db_->table = nullptr;
  }
  ~Locked() {
    if (db_) GlobalUnlock(handle_);
  }
  // A copy would unlock the same handle a second time when it is destroyed.
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  server_database* operator->() const { return db_; }
  explicit operator bool() const { return db_ != nullptr; }

 private:
  HGLOBAL handle_;
  server_database* db_ = nullptr;
};

// The caller owns the block. Even an empty text gets one byte for its terminating zero, so a null
// answer means only that the allocation failed.
HGLOBAL CopyText(const std::string& text, UINT flags) {
  HGLOBAL h = GlobalAlloc(flags | GMEM_ZEROINIT, text.size() + 1);
  if (h) {
    std::memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
  }
  return h;
}

// The directory text and the table name. A directory that ends in neither
// separator gets one, so the table lands inside the folder.
std::string TablePath(const server_database& db, const char* name) {
  std::string path;
  if (db.directory) {
    if (auto* text = static_cast<const char*>(GlobalLock(db.directory))) {
      // The block's size bounds the search for the terminating zero, so the read stays inside the
      // block.
      path.assign(text, strnlen(text, GlobalSize(db.directory)));
      GlobalUnlock(db.directory);
    }
  }
  if (!path.empty() && path.back() != '\\' && path.back() != '/') {
    // The added separator follows the directory's own style: C:\data with ORDERS gives
    // C:\data\ORDERS, while /srv/data, a plain data, or a path that mixes both kinds gets a
    // forward slash. An empty directory gets none, which leaves the bare table name.
    const bool backslashes =
        path.find('\\') != std::string::npos && path.find('/') == std::string::npos;
    path += backslashes ? '\\' : '/';
  }
  return path + (name ? name : "");
}

// Used where the record is about to take another table or be freed. The result of the close is not
// passed on here; serverCloseTable is the call that reports it.
void CloseOpenTable(server_database& db) {
  DriverState& s = State();
  if (db.table && s.context) s.context->Close(db.table);
  db.table = nullptr;
}

// The index of a letter is its type code in server_column_desc, so the order is part of the
// interface: N is 0 and L is 5.
constexpr char kTypeLetters[] = {'N', 'C', 'M', 'D', 'F', 'L'};

short TypeCode(char letter) {
  for (short i = 0; i < 6; ++i) {
    if (kTypeLetters[i] == letter) return i;
  }
  return 6;
}

// Any code outside 0 to 5 becomes a character field. A type that TypeCode answered as 6 is
// therefore created as C when its descriptor is handed back to serverCreateTable.
char TypeLetter(int code) { return code >= 0 && code < 6 ? kTypeLetters[code] : 'C'; }

// The kit calls this through the context when a table to be created already exists. Any answer
// other than yes, yes to all or no, such as a closed dialog, counts as cancel.
pm::xbase::ReplaceAnswer AskReplace(const std::string& path) {
  DriverState& s = State();
  if (s.overwrite != 0) return pm::xbase::ReplaceAnswer::kReplace;
  std::string text = "Replace existing " + path + " ?";
  switch (pm::platform::ConfirmFileOverwrite(DriverModule(), text)) {
    case IDYES:
      return pm::xbase::ReplaceAnswer::kReplace;
    case pm::platform::IDYESTOALL:
      // Remembered in the shared state, so later tables on any database handle are replaced
      // without a question.
      s.overwrite = 1;
      return pm::xbase::ReplaceAnswer::kReplace;
    case IDNO:
      return pm::xbase::ReplaceAnswer::kSkip;
    default:
      break;
  }
  return pm::xbase::ReplaceAnswer::kCancel;
}

std::unique_ptr<Context> NewContext() {
  auto context = std::make_unique<Context>(pm::xbase::Flavour::XBASE_FLAVOUR, State().caption);
  context->SetReplaceQuestion(AskReplace);
  return context;
}

// Advances the column for a setter; the table and the field addressed, or
// null when there is no table.
Table* NextSetter(Locked& db, int& field) {
  field = db->columnNumber++;
  return db->table;
}

}  // namespace

XB_EXPORT int XB_FN(serverInit)(int overwrite) {
  DriverState& s = State();
  // The old context is destroyed by this assignment, and its tables go with it. Records that still
  // point to one drop the pointer the next time they are locked.
  s.context = NewContext();
  s.overwrite = static_cast<short>(overwrite);
  return kOk;
}

XB_EXPORT int XB_FN(serverCleanup)() {
  DriverState& s = State();
  s.context.reset();
  s.overwrite = 0;
  return kOk;
}

XB_EXPORT int XB_FN(serverOpenDatabase)(HGLOBAL* database, const char* directory, const char*,
                                        const char*, const char*) {
  if (!database) return kFailed;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(server_database));
  if (!h) return kFailed;
  auto* db = static_cast<server_database*>(GlobalLock(h));
  *db = server_database{};
  // A null directory leaves the field null and an empty one gives a block with an empty string;
  // TablePath treats both as no directory. The handle is handed out only after this copy has
  // succeeded.
  if (directory) {
    db->directory = CopyText(directory, GMEM_MOVEABLE);
    if (!db->directory) {
      GlobalUnlock(h);
      GlobalFree(h);
      return kFailed;
    }
  }
  db->reserved = nullptr;
  GlobalUnlock(h);
  *database = h;
  return kOk;
}

XB_EXPORT int XB_FN(serverCloseDatabase)(HGLOBAL database) {
  {
    // The inner block ends the lock before the record is freed below. Without it the destructor
    // would unlock a handle that no longer exists.
    Locked db(database);
    if (!db) return kFailed;
    CloseOpenTable(*db.operator->());
    GlobalFree(db->directory);
    db->directory = nullptr;
  }
  GlobalFree(database);
  return kOk;
}

// Having no table open counts as success, so a second call does no harm.
XB_EXPORT int XB_FN(serverCloseTable)(HGLOBAL database) {
  DriverState& s = State();
  Locked db(database);
  int rc = kOk;
  if (db && db->table && s.context) {
    // A table that cannot be put in place is a failure, not a success.
    rc = s.context->Close(db->table) < 0 ? kFailed : kOk;
    db->table = nullptr;
  }
  s.memoSwitch = 1;
  return rc;
}

XB_EXPORT int XB_FN(serverOpenTable)(HGLOBAL database, const char* name, HGLOBAL* columns,
                                     int* count) {
  DriverState& s = State();
  Locked db(database);
  if (!db || !s.context || !name) return kFailed;
  // A record holds one table at most. The old one is closed before the new one is opened, so a
  // failed open leaves the record with none.
  CloseOpenTable(*db.operator->());
  s.memoSwitch = columns ? 0 : 1;
  Table* t = s.context->Open(TablePath(*db.operator->(), name), s.memoSwitch == 1);
  if (!t) {
    // Status reports failure as long as the kit holds an error, so one left here would make later
    // calls on other tables fail too.
    s.context->ClearError();
    return kFailed;
  }
  const int n = t->FieldCount();
  if (columns) {
    if (count) *count = n;
    *columns = nullptr;
    // A table without fields answers a null block and a count of 0.
    if (n > 0) {
      HGLOBAL h =
          GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, sizeof(server_column_desc) * n);
      if (!h) {
        s.context->Close(t);
        return kFailed;
      }
      auto* desc = static_cast<server_column_desc*>(GlobalLock(h));
      for (int i = 0; i < n; ++i) {
        const FieldSpec& f = t->Field(i);
        desc[i].type = TypeCode(f.type);
        desc[i].length = static_cast<std::int16_t>(f.length);
        desc[i].decimals = static_cast<std::int16_t>(f.decimals);
        // At most 29 characters are copied into the 30-byte name, and the zero-filled block
        // supplies the terminator.
        std::strncpy(desc[i].name, f.name.c_str(), sizeof desc[i].name - 1);
      }
      GlobalUnlock(h);
      *columns = h;
    }
  }
  db->table = t;
  db->columnNumber = 0;
  db->columnCount = n;
  db->fetchStarted = 0;
  return Status(kOk);
}

XB_EXPORT int XB_FN(serverCreateTable)(HGLOBAL database, const char* name,
                                       const server_column_desc* columns, int count) {
  DriverState& s = State();
  Locked db(database);
  if (!db || !s.context || !name || count < 0 || (count > 0 && !columns)) return kFailed;
  CloseOpenTable(*db.operator->());
  // Set before the file is created, so that the setters and serverSendRow count columns properly
  // even when the user declines and no table results.
  db->columnCount = count;
  db->columnNumber = 0;
  std::vector<FieldSpec> fields;
  for (int i = 0; i < count; ++i) {
    FieldSpec f;
    // The length is bounded by the array, so a name that fills all 30 bytes without a terminating
    // zero is still read correctly.
    f.name.assign(columns[i].name, strnlen(columns[i].name, sizeof columns[i].name));
    f.type = TypeLetter(columns[i].type);
    f.length = columns[i].length;
    f.decimals = columns[i].decimals;
    fields.push_back(f);
  }
  Table* t = s.context->Create(TablePath(*db.operator->(), name), fields);
  if (s.context->Error() < 0) {
    s.context->ClearError();
    return kFailed;
  }
  if (t) t->BlankRecord();
  db->table = t;  // null after No: the row calls then write nothing
  return kOk;
}

XB_EXPORT int XB_FN(serverSetNumColumn)(HGLOBAL database, std::int32_t value) {
  Locked db(database);
  if (!db) return kFailed;
  int field = 0;
  Table* t = NextSetter(db, field);
  if (!t) return Status(kOk);
  if (!t->HasField(field)) return kFailed;
  if (t->Field(field).type != 'N') {
    DriverMessage("Setting non-numeric field");
    return kFailed;
  }
  // A number too wide for its field fails the call; the field shows the
  // overflow mark and the row's other fields are written as set.
  return Status(t->AssignLong(field, value));
}

XB_EXPORT int XB_FN(serverSetStrColumn)(HGLOBAL database, const char* text) {
  Locked db(database);
  if (!db) return kFailed;
  int field = 0;
  Table* t = NextSetter(db, field);
  if (!t) return Status(kOk);
  if (!t->HasField(field)) return kFailed;
  int rc = kOk;
  switch (t->Field(field).type) {
    case 'C':
    case 'D':
      rc = t->Assign(field, text ? text : "");
      break;
    case 'L':
      // A null or empty text leaves a logical field as it is, and a null text does the same for a
      // memo. Character and date fields are instead assigned an empty string.
      if (text && *text) rc = t->AssignChar(field, text[0]);
      break;
    case 'M':
      if (text) rc = t->AssignMemo(field, text);
      break;
    default:
      DriverMessage("Setting non-string/memo field to string");
      return kFailed;
  }
  return Status(rc);
}

XB_EXPORT int XB_FN(serverSetLongColumn)(HGLOBAL database, const char* text) {
  return XB_FN(serverSetStrColumn)(database, text);
}

XB_EXPORT int XB_FN(serverSendRow)(HGLOBAL database) {
  Locked db(database);
  if (!db) return kFailed;
  // Each setter call adds one, so a table of 3 columns needs exactly 3 calls between rows. Two
  // calls leave 2 against 3, and the row is refused.
  if (db->columnNumber != db->columnCount) {
    MessageBox(nullptr, "Wrong # of columns", nullptr, MB_OK | MB_TASKMODAL | MB_ICONERROR);
    db->columnNumber = 0;
    // The half-filled row is dropped, so the next row starts clean.
    if (db->table) db->table->BlankRecord();
    return kFailed;
  }
  db->columnNumber = 0;
  if (!db->table) return Status(kOk);
  return Status(db->table->Append());
}

XB_EXPORT int XB_FN(serverOpenIndex)(const char* index, int, HGLOBAL* tags, int* count) {
  if (!index || !tags) return kFailed;
  // The tags are listed on a context of their own, so a table the driver
  // holds open stays open and its handle valid.
  Context context(pm::xbase::Flavour::XBASE_FLAVOUR, State().caption);
  std::vector<pm::xbase::TagInfo> list;
  if (context.ListTags(index, list) != pm::xbase::kSuccess) return kFailed;
  *tags = nullptr;
  // An index without tags is a success with a null block, and the count is not written, so the
  // caller must look at the block first.
  if (list.empty()) return kOk;
  HGLOBAL h =
      GlobalAlloc(GMEM_FIXED | GMEM_SHARE | GMEM_ZEROINIT, sizeof(server_index_tag) * list.size());
  if (!h) return kFailed;
  auto* entry = static_cast<server_index_tag*>(GlobalLock(h));
  for (std::size_t i = 0; i < list.size(); ++i) {
    const pm::xbase::TagInfo& tag = list[i];
    server_index_tag e{};
#if defined(XBASE_CDX)
    // The masked bit keeps its place, so a set flag is stored as 32 and not as 1; it has to be
    // tested against zero.
    e.tagFlag = static_cast<std::int16_t>(tag.typeByte & 0x20);
    e.unique = static_cast<std::int16_t>(tag.typeByte & 0x01);
    e.descending = static_cast<std::int16_t>(tag.descendingWord);
#elif defined(XBASE_MDX)
    e.tagFlag = 1;
    e.unique = static_cast<std::int16_t>(tag.uniqueWord);
    e.descending = static_cast<std::int16_t>(tag.typeByte & 0x08);
#else
    e.tagFlag = 1;
    e.unique = static_cast<std::int16_t>(tag.uniqueWord);
    e.descending = 0;
#endif
    std::strncpy(e.name, tag.name.c_str(), sizeof e.name - 1);
    e.keyExpression = CopyText(tag.key, GMEM_MOVEABLE | GMEM_SHARE);
    e.filterExpression =
        tag.filter.empty() ? nullptr : CopyText(tag.filter, GMEM_MOVEABLE | GMEM_SHARE);
    std::memcpy(&entry[i], &e, sizeof e);
  }
  GlobalUnlock(h);
  *tags = h;
  if (count) *count = static_cast<int>(list.size());
  return kOk;
}

XB_EXPORT int XB_FN(serverFetchRow)(HGLOBAL database) {
  DriverState& s = State();
  Locked db(database);
  if (!db) return kFailed;
  if (!db->table) return kOk;
  // The first fetch after serverOpenTable goes to the top of the table and later ones move on by
  // one record.
  int rc = db->fetchStarted ? db->table->Skip() : db->table->Top();
  db->fetchStarted = 1;
  // The end of the table is answered as 1, apart from the failure value 2, so a reading loop can
  // tell the two apart.
  if (rc == pm::xbase::kEof) return 1;
  if (rc < 0 || (s.context && s.context->Error() < 0)) return kFailed;
  db->columnNumber = 0;
  return kOk;
}

XB_EXPORT int XB_FN(serverNextCol)(HGLOBAL database) {
  Locked db(database);
  if (!db || !db->table) return kFailed;
  // With 2 columns the calls after a fetch answer 0, 0 and then 1. The getters take their column
  // number as an argument and do not use this counter.
  int rc = db->columnNumber < db->columnCount ? 0 : 1;
  ++db->columnNumber;
  return rc;
}

XB_EXPORT std::int32_t XB_FN(serverGetNumColumn)(HGLOBAL database, int column) {
  Locked db(database);
  if (!db || !db->table || !db->table->HasField(column)) return -1;
  if (db->table->Field(column).type != 'N') {
    DriverMessage("Getting non-numeric field");
    return -1;
  }
  return static_cast<std::int32_t>(db->table->FieldLong(column));
}

XB_EXPORT int XB_FN(serverGetStrColumn)(HGLOBAL database, int column, char* destination, int size) {
  Locked db(database);
  if (!db || !db->table || !db->table->HasField(column) || !destination) return kFailed;
  Table* t = db->table;
  std::string text;
  switch (t->Field(column).type) {
    case 'C':
      text = t->FieldText(column);
      break;
    case 'M':
      text = t->MemoText(column);
      break;
    case 'L':
      text.assign(1, t->FieldChar(column));
      break;
    default:
      DriverMessage("Getting non-string/memo field to string");
      return kFailed;
  }
  // Trailing blanks are field padding in text, but a logical field's single blank is its value and
  // must stay.
  if (t->Field(column).type != 'L') {
    while (!text.empty() && text.back() == ' ') text.pop_back();
  }
  // The size, when given, bounds the copy and its terminating zero.
  std::size_t n = text.size();
  // With a size of 5, ABCDEFG is cut to ABCD and the zero goes into the fifth byte. A size of 0 or
  // less sets no bound, so the destination must then hold the whole text and its zero.
  if (size > 0) n = std::min(n, static_cast<std::size_t>(size - 1));
  std::memcpy(destination, text.data(), n);
  destination[n] = '\0';
  return Status(kOk);
}

XB_EXPORT int XB_FN(serverGetColumnSize)(HGLOBAL database, int column) {
  Locked db(database);
  if (!db || !db->table || !db->table->HasField(column)) return -1;
  // A memo's size is the length of its content, while other fields answer their declared width.
  if (db->table->Field(column).type == 'M') return static_cast<int>(db->table->MemoLength(column));
  return db->table->Field(column).length;
}

// The handle is ignored because the setting belongs to the library, and the answer is the flag
// itself rather than a status.
XB_EXPORT int XB_FN(serverSetOverwrite)(HGLOBAL, int flag) {
  State().overwrite = static_cast<short>(flag);
  return flag;
}

// The numbers must agree with server_position in xbase_server.h, including the gap at 13.
PM_EXPORT_POSITIONS({1, XB_STR(XB_FN(serverInit))}, {2, XB_STR(XB_FN(serverCleanup))},
                    {3, XB_STR(XB_FN(serverOpenDatabase))}, {4, XB_STR(XB_FN(serverCloseDatabase))},
                    {5, XB_STR(XB_FN(serverCloseTable))}, {6, XB_STR(XB_FN(serverCreateTable))},
                    {7, XB_STR(XB_FN(serverSetNumColumn))}, {8, XB_STR(XB_FN(serverSetStrColumn))},
                    {9, XB_STR(XB_FN(serverSetLongColumn))}, {10, XB_STR(XB_FN(serverSendRow))},
                    {11, XB_STR(XB_FN(serverOpenIndex))}, {12, XB_STR(XB_FN(serverOpenTable))},
                    {14, XB_STR(XB_FN(serverFetchRow))}, {15, XB_STR(XB_FN(serverGetNumColumn))},
                    {16, XB_STR(XB_FN(serverGetStrColumn))},
                    {17, XB_STR(XB_FN(serverGetColumnSize))}, {18, XB_STR(XB_FN(serverNextCol))},
                    {19, XB_STR(XB_FN(serverSetOverwrite))})
