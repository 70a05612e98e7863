// The delimited-text table driver: writes tables as comma-delimited rows,
// each table behind its commented CREATE TABLE block, and reads such files
// back field by field into a caller's callback.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/export_positions.h"
#include "platform/core/global_memory.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/strcompare.h"
#include "platform/core/text_stream.h"
#include "platform/core/winfile.h"
#include "repository/drivers/ascii_server.h"
#include "repository/drivers/driver_caption.h"

// Turns column values into text lines and, on import, turns the characters of such a file back
// into fields, one small step per call. An export opens a database with mode 0, creates a table
// file, adds header blocks, then sends columns and closes each row with SendRow. An import opens
// with another mode, puts its stream into the record, ties the record to a connection, installs
// its cells with import_init_globals, and then alternates OpenTable, FetchRow and NextCol.
// Per-database state sits in an ascii_info block, but the import context and the field buffer are
// shared by the whole process, so two imports cannot be interleaved.
#define ASCII_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using pm::platform::TextStream;

// The results the exported calls answer as plain ints, so callers depend on the values. kGoOn
// comes from NextCol alone and means the field is not finished yet.
constexpr int kOk = 0;
constexpr int kNoMore = 1;
constexpr int kFailed = 2;
constexpr int kGoOn = 3;
constexpr std::size_t kBufferStep = 4096;

// pos is the next byte to write and stays below size once data exists, which leaves room for the
// closing zero.
struct FieldBuffer {
  char* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
};

struct DriverState {
  std::string caption = pm::drivers::DriverCaption();
  // Pointers into the loaded resources, not copies; they are shared by all export databases, and
  // each successful load fills the whole table again.
  const char* headerBlocks[kAsciiHeaderBlocks] = {};
  // A copy of the caller's pointers, not of the cells behind them, so those cells must live as
  // long as the reading does.
  import_context context{};
  bool hasContext = false;
  FieldBuffer buffer;
  // The database handle of each connection of the DBMS client.
  std::mutex connectionsLock;
  std::map<ascii_connection, HGLOBAL> connections;
};

DriverState& State() {
  static DriverState state;
  return state;
}

// Made when the library is attached, as the caption is.
[[maybe_unused]] const bool g_attached = (State(), true);

HINSTANCE DriverModule() { return pm::platform::GetOrCreateModule("asciidriver"); }

std::string LoadText(UINT id) {
  return pm::platform::LoadResourceString(DriverModule(), id).value_or("");
}

// The record for the length of a call; only records OpenDatabase made.
class Locked {
 public:
  explicit Locked(HGLOBAL handle) : handle_(handle) {
    // The size is checked before the block is taken for a record; a null or too small handle
    // leaves info_ null, which callers test through operator bool.
    if (handle_ && GlobalSize(handle_) >= sizeof(ascii_info))
      info_ = static_cast<ascii_info*>(GlobalLock(handle_));
  }
  ~Locked() {
    if (info_) GlobalUnlock(handle_);
  }
  // A copy would unlock the same block a second time in its destructor.
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  ascii_info* operator->() const { return info_; }
  ascii_info& operator*() const { return *info_; }
  explicit operator bool() const { return info_ != nullptr; }

 private:
  HGLOBAL handle_;
  ascii_info* info_ = nullptr;
};

// The lock covers the lookup alone; the handle returned is locked separately by Locked, which also
// copes with the null of an unknown connection.
HGLOBAL InfoOf(ascii_connection connection) {
  if (!connection) return nullptr;
  DriverState& s = State();
  std::lock_guard<std::mutex> lock(s.connectionsLock);
  const auto it = s.connections.find(connection);
  return it == s.connections.end() ? nullptr : it->second;
}

// --- Export -----------------------------------------------------------------

// Loads the two header resources into the block table; the handles are
// kept in a block of two resource handles.
HGLOBAL LoadHeaderBlocks() {
  DriverState& s = State();
  HGLOBAL handles[2] = {};
  // Runs on across both resources, so the second one's texts continue the numbering where the
  // first one's stopped.
  int next = 0;
  const int ids[2] = {kAsciiHeaderResource1, kAsciiHeaderResource2};
  for (int r = 0; r < 2; ++r) {
    HMODULE module = DriverModule();
    HRSRC found = FindResource(module, MAKEINTRESOURCE(ids[r]), RT_RCDATA);
    if (!found) return nullptr;
    handles[r] = LoadResource(module, found);
    const auto* text = static_cast<const char*>(LockResource(handles[r]));
    const DWORD size = SizeofResource(module, found);
    if (!text) return nullptr;
    // Zero-terminated texts, the list ended by an empty one.
    DWORD at = 0;
    // With the bytes "ab", 0, "cd", 0, 0 the offset goes 0, 3, 6 and stops at the empty text,
    // having stored two pointers.
    while (at < size && text[at] != '\0' && next < kAsciiHeaderBlocks) {
      const DWORD length = static_cast<DWORD>(strnlen(text + at, size - at));
      if (at + length >= size) break;  // a text without its terminator
      s.headerBlocks[next++] = text + at;
      at += length + 1;
    }
  }
  // All or nothing: with a block too few, the later indexes would name the wrong table's header,
  // so the open fails instead.
  if (next != kAsciiHeaderBlocks) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof handles);
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), handles, sizeof handles);
  GlobalUnlock(block);
  return block;
}

// Clears the handle after freeing it, so a second call does nothing.
void ReleaseHeaderBlocks(ascii_info& info) {
  if (!info.headerBlocks) return;
  if (auto* handles = static_cast<HGLOBAL*>(GlobalLock(info.headerBlocks))) {
    FreeResource(handles[0]);
    FreeResource(handles[1]);
    GlobalUnlock(info.headerBlocks);
  }
  GlobalFree(info.headerBlocks);
  info.headerBlocks = nullptr;
}

// Closes and deletes the stream of an export. An import's stream belongs to the caller, so there
// the pointer is merely dropped.
void CloseExportFile(ascii_info& info) {
  if (info.importMode == 0 && info.file) {
    info.file->Close();
    delete info.file;
  }
  info.file = nullptr;
}

// The comma ahead of a column that is not the row's first.
void ColumnStart(ascii_info& info) {
  if (info.columnNumber != 0) info.file->Put(',');
}

// One column of the current row: the comma ahead of it and, in quotes when
// asked, what the body writes; the column counts even when there is no file.
template <typename Body>
int WriteColumn(HGLOBAL database, bool quote, Body body) {
  // A handle without a record is passed over as a success, as in SendRow and the close calls.
  Locked info(database);
  if (!info) return kOk;
  if (info->file && info->importMode == 0) {
    TextStream& out = *info->file;
    ColumnStart(*info);
    if (quote) out.Put('"');
    body(out);
    if (quote) out.Put('"');
  }
  ++info->columnNumber;
  return kOk;
}

// Double-byte characters of the process's code page (1252 has none).
bool IsDoubleByte(unsigned char first, unsigned char second) {
  return second != 0 && IsDBCSLeadByte(first);
}

// --- Import -----------------------------------------------------------------

bool IsBlank(std::uint16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The next character of the input: a double-byte character with its first
// byte in the high half, kAsciiEndOfFile at the end.
std::uint16_t ReadChar(ascii_info& info) {
  const import_context& cx = State().context;
  if (!info.file) return kAsciiEndOfFile;
  const int first = info.file->Get();
  if (first == TextStream::kEof) return kAsciiEndOfFile;
  const int second = info.file->Get();
  if (second != TextStream::kEof &&
      IsDoubleByte(static_cast<unsigned char>(first), static_cast<unsigned char>(second)))
    return static_cast<std::uint16_t>((first << 8) | second);
  info.file->Unget(second);
  // Line feeds are counted here, at the single place characters are read, so those inside quoted
  // fields and header comments count too.
  if (first == '\n') {
    if (cx.lineNumber) ++*cx.lineNumber;
    if (cx.lineEnded) *cx.lineEnded = 1;
  }
  return static_cast<std::uint16_t>(first);
}

// The current character lives in the caller's cell and carries over from one FetchRow or NextCol
// call to the next.
void SetCurrent(std::uint16_t c) {
  if (std::uint16_t* cell = State().context.currentChar) *cell = c;
}

std::uint16_t Current() {
  const std::uint16_t* cell = State().context.currentChar;
  return cell ? *cell : kAsciiEndOfFile;
}

// Reads the next character that is not blank; with stopAtLineFeed a line
// feed ends the skipping and is kept.
std::uint16_t ReadNonBlank(ascii_info& info, bool stopAtLineFeed) {
  for (;;) {
    const std::uint16_t c = ReadChar(info);
    if (c == kAsciiEndOfFile || !IsBlank(c) || (stopAtLineFeed && c == '\n')) {
      SetCurrent(c);
      return c;
    }
  }
}

// Must follow each change of the buffer's address, or the caller's pointer would be left on freed
// memory.
void Publish() {
  DriverState& s = State();
  if (s.context.fieldText) *s.context.fieldText = s.buffer.data;
}

bool Enlarge() {
  FieldBuffer& b = State().buffer;
  // The result goes to a separate pointer because a failed realloc leaves the old block valid and
  // still owned here. With no buffer yet, realloc allocates the first one.
  auto* grown = static_cast<char*>(std::realloc(b.data, b.size + kBufferStep));
  if (!grown) return false;
  b.data = grown;
  b.size += kBufferStep;
  Publish();
  return true;
}

// One byte into the field buffer, growing it so that a zero always fits
// behind; false when it cannot grow (nothing is written past its end).
bool AppendByte(char byte) {
  FieldBuffer& b = State().buffer;
  // With size 4096 and pos 4095 the test 4096 >= 4096 grows the buffer first, so the byte at 4095
  // still has a place for the zero behind it.
  if ((!b.data || b.pos + 1 >= b.size) && !Enlarge()) return false;
  b.data[b.pos++] = byte;
  return true;
}

bool AppendChar(std::uint16_t c) {
  // High byte first, which restores the byte order of the file: 0x8140 becomes 0x81, 0x40.
  if (c > 0xFF && !AppendByte(static_cast<char>(c >> 8))) return false;
  return AppendByte(static_cast<char>(c & 0xFF));
}

// Leaves pos alone, so a later append overwrites the zero and continues the text.
void TerminateField() {
  FieldBuffer& b = State().buffer;
  if (b.data && b.pos < b.size) b.data[b.pos] = '\0';
}

const char* FieldText() {
  const FieldBuffer& b = State().buffer;
  return b.data ? b.data : "";
}

// A quoted field up to its closing quotation mark; false when the buffer
// cannot grow.
bool ReadQuoted(ascii_info& info) {
  *State().context.quoted = 1;
  // Entered with the opening quotation mark as the current character; blanks, commas and line
  // feeds are kept as text here, unlike outside quotes. The end of the input closes the field as a
  // quotation mark does.
  for (;;) {
    std::uint16_t c = ReadChar(info);
    if (c == kAsciiEndOfFile || c == '"') return true;
    if (c != '\\') {
      if (!AppendChar(c)) return false;
      continue;
    }
    c = ReadChar(info);
    if (c == kAsciiEndOfFile) return true;
    bool ok = true;
    switch (c) {
      case 'n':
        // A backslash and n become two bytes, carriage return and line feed, while the string
        // writers put out no such pair for it: SetStrColumn drops carriage returns.
        ok = AppendByte('\r') && AppendByte('\n');
        break;
      // These two are swallowed together with their backslash and add nothing to the field.
      case 1:
      case '\r':
        break;
      case 't':
        ok = AppendByte(' ');
        break;
      case 'm':
        // The fourth escape letter stands for a zero byte, which ends the
        // field's text as the callback and the getters see it.
        ok = AppendByte('\0');
        break;
      default:
        ok = AppendChar(c);
        break;
    }
    if (!ok) return false;
  }
}

// The cells the reader needs; a context without them cannot be read.
bool ContextReady() {
  // lineNumber, lineEnded, columnId, fieldText and columnCallback may be null, as each is tested
  // where it is used; the cells tested here are dereferenced without a further look.
  const DriverState& s = State();
  const import_context& cx = s.context;
  return s.hasContext && cx.abort && cx.quoted && cx.rowEnded && cx.rowColumnCount &&
         cx.currentChar;
}

}  // namespace

ASCII_EXPORT int ascii_serverInit(int) { return kOk; }

ASCII_EXPORT int ascii_serverCleanup() { return kOk; }

ASCII_EXPORT HGLOBAL ascii_serverOpenDatabase(const char*, const char*, const char*,
                                              std::int16_t mode) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, sizeof(ascii_info));
  if (!h) return nullptr;
  auto* info = static_cast<ascii_info*>(GlobalLock(h));
  *info = ascii_info{};
  info->importMode = mode;
  // Mode 0 is an export; any other value opens an import, which needs no header blocks and gets
  // its stream from the caller later.
  if (mode == 0) {
    info->headerBlocks = LoadHeaderBlocks();
    // Without its header blocks the driver cannot export.
    if (!info->headerBlocks) {
      GlobalUnlock(h);
      GlobalFree(h);
      return nullptr;
    }
  }
  GlobalUnlock(h);
  return h;
}

ASCII_EXPORT int ascii_serverCloseDatabase(HGLOBAL database) {
  {
    // The inner scope ends the lock before the block is freed below.
    Locked info(database);
    if (!info) return kOk;
    ReleaseHeaderBlocks(*info);
    CloseExportFile(*info);
  }
  DriverState& s = State();
  {
    std::lock_guard<std::mutex> lock(s.connectionsLock);
    // Every connection tied to this database is forgotten before the handle is freed, so a later
    // lookup gives null and not a stale handle.
    for (auto it = s.connections.begin(); it != s.connections.end();)
      it = it->second == database ? s.connections.erase(it) : std::next(it);
  }
  GlobalFree(database);
  return kOk;
}

ASCII_EXPORT int ascii_serverCloseTable(HGLOBAL database) {
  Locked info(database);
  if (info) CloseExportFile(*info);
  return kOk;
}

ASCII_EXPORT int ascii_serverCreateTable(HGLOBAL database, const char* path, const void*,
                                         int count) {
  Locked info(database);
  if (!info || !path) return kFailed;
  // A file still open from the table before is finished first, and both counters start afresh for
  // the new one.
  CloseExportFile(*info);
  info->columnCount = count;
  info->columnNumber = 0;
  const std::string caption = State().caption;
  if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
    char text[1200];
    std::snprintf(text, sizeof text, LoadText(800).c_str(), path);
    switch (MessageBox(nullptr, text, caption.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
      case IDYES:
        break;
      // The user keeps the existing file: the call succeeds with no file open, so the column and
      // row calls that follow succeed too and write nothing.
      case IDNO:
        return kOk;
      // Cancel, and a message box that could not be shown, stop the export.
      default:
        return kFailed;
    }
  }
  auto stream = TextStream::Open(path, TextStream::Mode::kWrite);
  if (!stream) {
    char text[1200];
    std::snprintf(text, sizeof text, LoadText(801).c_str(), path);
    MessageBox(nullptr, text, caption.c_str(), MB_OK);
    return kFailed;
  }
  // The record now owns the stream, until CloseTable, CloseDatabase or the next CreateTable
  // deletes it.
  info->file = stream.release();
  return kOk;
}

ASCII_EXPORT int ascii_serverSetNumColumn(HGLOBAL database, std::int32_t value) {
  return WriteColumn(database, false, [&](TextStream& out) { out.Write(std::to_string(value)); });
}

ASCII_EXPORT int ascii_serverSetStrColumn(HGLOBAL database, const char* text, std::int16_t quote) {
  // Drops carriage returns but escapes nothing; text that may hold quotation marks or backslashes
  // needs SetStrReplaceColumn to read back unchanged.
  return WriteColumn(database, quote != 0, [&](TextStream& out) {
    for (const char* p = text; p && *p; ++p)
      if (*p != '\r') out.Put(*p);
  });
}

ASCII_EXPORT int ascii_serverSetLongColumn(HGLOBAL database, const char* text) {
  return ascii_serverSetStrColumn(database, text, 0);
}

ASCII_EXPORT int ascii_serverSendRow(HGLOBAL database) {
  Locked info(database);
  if (!info) return kOk;
  int rc = kOk;
  if (info->file && info->importMode == 0) {
    // With columnCount 3 and two columns written the user gets a message, the row gets no line
    // feed and the call fails. A columnCount of 0 accepts any number.
    if (info->columnCount != 0 && info->columnCount != info->columnNumber) {
      MessageBox(nullptr, LoadText(799).c_str(), nullptr, MB_OK | MB_TASKMODAL | MB_ICONHAND);
      rc = kFailed;
    } else {
      info->file->Put('\n');
    }
  }
  // Reset after a failure as well, so the next row's first column gets no comma ahead of it.
  info->columnNumber = 0;
  return rc;
}

ASCII_EXPORT int ascii_serverAppendExportInit(HGLOBAL database, int index) {
  Locked info(database);
  // Only an export database holds the header blocks, and only these 44.
  if (!info || info->importMode != 0 || index < 0 || index >= kAsciiHeaderBlocks) return kFailed;
  const char* block = State().headerBlocks[index];
  if (info->file && block) {
    // Written without comma or quotes and without touching columnNumber, so a header does not
    // count as a column.
    for (const char* p = block; *p; ++p)
      if (*p != '\r') info->file->Put(*p);
  }
  return kOk;
}

ASCII_EXPORT int ascii_serverSetStrReplaceColumn(HGLOBAL database, const char* text,
                                                 std::int16_t quote, const char* set,
                                                 const char* letters) {
  // set and letters run in parallel: with a line feed in set and n at the same place in letters, a
  // line feed in the text is written as a backslash and n, which keeps the row on one line.
  return WriteColumn(database, quote != 0, [&](TextStream& out) {
    const std::size_t setLength = set ? std::strlen(set) : 0;
    const std::size_t letterCount = letters ? std::strlen(letters) : 0;
    for (const char* p = text; p && *p; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      // A double-byte character is copied whole, since its second byte may equal a backslash (0x83
      // 0x5C in code page 932) and must not be escaped. On the last character p[1] is the closing
      // zero, which never makes a pair.
      if (IsDoubleByte(c, static_cast<unsigned char>(p[1]))) {
        out.Put(p[0]);
        out.Put(p[1]);
        ++p;
        continue;
      }
      // Tested ahead of set, so these two are escaped whatever the caller's table says.
      if (c == '"' || c == '\\') {
        out.Put('\\');
        out.Put(*p);
        continue;
      }
      const char* found =
          setLength ? static_cast<const char*>(std::memchr(set, c, setLength)) : nullptr;
      const std::size_t at = found ? static_cast<std::size_t>(found - set) : 0;
      // A character of set with no partner in a shorter letters is written as it is.
      if (found && at < letterCount) {
        // A backslash and the letter; the byte 1 drops the character.
        if (letters[at] != 1) {
          out.Put('\\');
          out.Put(letters[at]);
        }
        continue;
      }
      out.Put(*p);
    }
  });
}

ASCII_EXPORT int ascii_serverSetNumCurrCol(HGLOBAL database, int column) {
  Locked info(database);
  // Steers both the comma and SendRow's check: after 0 the next column is written without a comma
  // and counts as the first.
  if (info) info->columnNumber = column;
  return kOk;
}

ASCII_EXPORT int ascii_serverOpenTable(ascii_connection connection, const char*, void*,
                                       const std::int32_t* expected) {
  Locked info(InfoOf(connection));
  if (!info || !info->file) return kFailed;
  // The slash that opens the comment was already consumed by the FetchRow that answered kNoMore,
  // so the input must stand on the star.
  if (ReadChar(*info) != '*') return kFailed;
  // Everything up to and including the next "*/".
  bool star = false;
  for (;;) {
    const std::uint16_t c = ReadChar(*info);
    if (c == kAsciiEndOfFile) return kFailed;
    if (star && c == '/') break;
    star = c == '*';
  }
  info->firstRow = 1;
  // Without an expected count the limit is 0, and on import that is a limit: the fetch after a row
  // with columns then fails.
  info->columnCount = expected ? *expected : 0;
  return kOk;
}

ASCII_EXPORT int ascii_serverFetchRow(ascii_connection connection) {
  Locked info(InfoOf(connection));
  if (!info || !ContextReady()) return kFailed;
  const import_context& cx = State().context;
  // The count cell may still hold the previous table's last row, so the first fetch does not judge
  // it. Later fetches check the row just read: with 3 expected, 2 columns pass and 4 fail. Before
  // any OpenTable both counts can be 0, which lets a caller repeat FetchRow to skip ahead to the
  // first slash.
  if (info->firstRow) {
    info->firstRow = 0;
  } else if (*cx.rowColumnCount > info->columnCount || *cx.abort) {
    return kFailed;
  }
  // Line feeds are skipped here too, so empty lines between rows do not matter.
  const std::uint16_t c = ReadNonBlank(*info, false);
  // An unquoted slash at the start of a row is taken for the next table's comment and ends this
  // table.
  if (c == '/' || c == kAsciiEndOfFile) return kNoMore;
  info->newRow = 1;
  *cx.rowColumnCount = 0;
  return kOk;
}

// One step of a small state machine. For the row 12,"a" the calls answer kGoOn, kGoOn, kOk with
// "12", kGoOn, kOk with "a", then kNoMore. Callers repeat it until kNoMore.
ASCII_EXPORT int ascii_serverNextCol(ascii_connection connection) {
  Locked info(InfoOf(connection));
  if (!info || !ContextReady()) return kFailed;
  DriverState& s = State();
  const import_context& cx = s.context;
  // By state.
  if (info->newRow) {
    s.buffer.pos = 0;
    *cx.quoted = 0;
    *cx.rowEnded = 0;
    info->newRow = 0;
  } else if (info->afterDelimiter) {
    // A column is counted by the call after its delimiter, so the last one counts only in the call
    // that answers kNoMore; stopping earlier leaves FetchRow's check one short.
    ++*cx.rowColumnCount;
    *cx.quoted = 0;
    // The line feed was kept as the current character by ReadNonBlank, which is how the end of a
    // row is told from a comma.
    if (Current() == '\n')
      *cx.rowEnded = 1;
    else
      ReadNonBlank(*info, true);
  } else {
    if (Current() == '"') {
      if (!ReadQuoted(*info)) return kFailed;
    } else if (!AppendChar(Current())) {
      return kFailed;
    }
    // Blanks outside quotes vanish even within a field: a b is delivered as "ab". The line feed is
    // kept, as it ends the field.
    ReadNonBlank(*info, true);
  }
  // On the character now current.
  const std::uint16_t c = Current();
  // The end of the input comes before delivery, so a last field reaches the callback only with a
  // comma or line feed behind it.
  if (*cx.rowEnded || c == kAsciiEndOfFile) return kNoMore;
  if (c == ',' || c == '\n') {
    // The buffer always has room for the zero behind the last byte.
    const bool empty = s.buffer.pos == 0 && !*cx.quoted;
    if (s.buffer.data) s.buffer.data[s.buffer.pos] = '\0';
    // Only the position goes back; the text stays in place for the callback and the Get calls
    // until the next field's first byte overwrites it.
    s.buffer.pos = 0;
    // In a,,b the middle column answers kFailed without a callback, yet the row goes on with the
    // next call; a quoted "" is delivered as an empty text instead.
    if (empty) {
      info->afterDelimiter = 1;
      return kFailed;
    }
    if (cx.columnCallback)
      cx.columnCallback(FieldText(), cx.columnId ? *cx.columnId : 0, kAsciiColumnKind);
    // Looked at after the callback, which may have set the cell itself.
    if (*cx.abort) return kFailed;
    info->afterDelimiter = 1;
    return kOk;
  }
  info->afterDelimiter = 0;
  return kGoOn;
}

ASCII_EXPORT int server_set_ascii_info(ascii_connection connection, HGLOBAL database) {
  if (!connection || !database) return kFailed;
  DriverState& s = State();
  std::lock_guard<std::mutex> lock(s.connectionsLock);
  // Tying a connection again replaces its earlier database; the old record is neither closed nor
  // freed.
  s.connections[connection] = database;
  return kOk;
}

ASCII_EXPORT HGLOBAL server_get_ascii_info(ascii_connection connection) {
  return InfoOf(connection);
}

// Converts the field read last, whatever the arguments: "-12" gives -12, "12a" gives 12 and an
// empty text 0.
ASCII_EXPORT std::int32_t ascii_serverGetNumColumn(ascii_connection, int) {
  const char* p = FieldText();
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  std::uint32_t value = 0;
  // Unsigned arithmetic makes too many digits wrap round instead of overflowing: "4294967297"
  // gives 1.
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<std::uint32_t>(*p - '0');
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

ASCII_EXPORT char* ascii_serverGetTevroStrColumn(ascii_connection, int) {
  const char* text = FieldText();
  // The length runs to the first zero byte, so text behind a zero from the m escape is not copied.
  const std::size_t n = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(std::malloc(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

// Comes before import_init_buf, whose new address is published through this context. Null removes
// the context and answers kFailed, after which FetchRow and NextCol fail until another is
// installed.
ASCII_EXPORT int import_init_globals(const import_context* context) {
  DriverState& s = State();
  if (!context) {
    s.context = import_context{};
    s.hasContext = false;
    return kFailed;
  }
  s.context = *context;
  s.hasContext = true;
  return kOk;
}

ASCII_EXPORT int import_append_buf(std::uint16_t character) {
  return AppendChar(character) ? kOk : kFailed;
}

ASCII_EXPORT int import_destroy_buf() {
  FieldBuffer& b = State().buffer;
  std::free(b.data);
  b = FieldBuffer{};
  // Sets the caller's pointer to null, as the text it pointed to is gone.
  Publish();
  return kOk;
}

ASCII_EXPORT int import_enlarge_buf() { return Enlarge() ? kOk : kFailed; }

ASCII_EXPORT int import_init_buf() {
  FieldBuffer& b = State().buffer;
  // An earlier buffer is freed first, so repeated calls do not leak.
  std::free(b.data);
  b = FieldBuffer{};
  b.data = static_cast<char*>(std::malloc(kBufferStep));
  if (b.data) {
    b.size = kBufferStep;
    b.data[0] = '\0';
  }
  Publish();
  return b.data ? kOk : kFailed;
}

ASCII_EXPORT int import_reset_buf() {
  State().buffer.pos = 0;
  return kOk;
}

ASCII_EXPORT int import_terminate_buf() {
  TerminateField();
  return kOk;
}

// Callers bind by number and cast to the type they expect, so these numbers must agree with
// ascii_position in ascii_server.h; a swapped pair would be called with the wrong signature.
PM_EXPORT_POSITIONS({1, "ascii_serverInit"}, {2, "ascii_serverCleanup"},
                    {3, "ascii_serverOpenDatabase"}, {4, "ascii_serverCloseDatabase"},
                    {5, "ascii_serverCloseTable"}, {6, "ascii_serverCreateTable"},
                    {7, "ascii_serverSetNumColumn"}, {8, "ascii_serverSetStrColumn"},
                    {9, "ascii_serverSetLongColumn"}, {10, "ascii_serverSendRow"},
                    {11, "ascii_serverAppendExportInit"}, {12, "ascii_serverSetStrReplaceColumn"},
                    {13, "ascii_serverFetchRow"}, {14, "ascii_serverSetNumCurrCol"},
                    {15, "ascii_serverNextCol"}, {16, "ascii_serverOpenTable"},
                    {17, "server_set_ascii_info"}, {18, "server_get_ascii_info"},
                    {19, "ascii_serverGetNumColumn"}, {20, "ascii_serverGetTevroStrColumn"},
                    {21, "import_init_globals"}, {22, "import_append_buf"},
                    {23, "import_destroy_buf"}, {24, "import_enlarge_buf"}, {25, "import_init_buf"},
                    {26, "import_reset_buf"}, {27, "import_terminate_buf"})
