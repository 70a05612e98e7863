/*
 * Turns DBF tables and their memo files into records in memory and back again. An opened table is
 * read whole into a string once its header has been checked, and positioning then slices records
 * out of that string. A created table works the other way round: assignments fill one record,
 * appending moves it to a buffer, and full buffers go to pending files whose headers are completed
 * at close, when the record count and next memo block are known. The context owns the tables and
 * the shared error code, so a table pointer is valid until it is closed or the context goes. A
 * table is either written or read: positioning fails while it has a writer.
 */
#include "repository/drivers/xbase/xbase_kit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/core/binio.h"
#include "platform/core/file_paths.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "platform/core/winfile.h"

namespace pm::xbase {

namespace {

// Create refuses a longer list and Open takes one as damage. At this limit the header is 32 + 32 *
// 255 + 1 = 8193 bytes, which fits its 16-bit length field.
constexpr std::size_t kMaxFields = 255;
constexpr std::size_t kFlushAt = 1 << 16;

// The caller must make sure that both bytes exist. The casts to unsigned char keep a byte of 0x80
// or more from being sign-extended into the high bits. Bytes 34 12 give 0x1234.
std::uint16_t Le16(const std::string& s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                    (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::uint32_t Le32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(s, at)) |
         (static_cast<std::uint32_t>(Le16(s, at + 2)) << 16);
}
// High byte first, as FoxPro memo files store their numbers; the DBF header uses the
// low-byte-first readers.
std::uint32_t Be32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}
// Overwrites bytes in place, so the string must already reach past them. Bits above the low 16 are
// dropped.
void PutLe16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutLe32(std::string& s, std::size_t at, std::uint32_t v) {
  PutLe16(s, at, v & 0xFFFF);
  PutLe16(s, at + 2, v >> 16);
}
void PutBe32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) {
    s[at + i] = static_cast<char>(v & 0xFF);
    v >>= 8;
  }
}

// A dot counts if it comes after the last slash, so "data.v1/cust" has no extension and gets one
// appended instead of losing part of its directory name.
bool HasExtension(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::size_t dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

std::string WithExtension(const std::string& name, const char* ext) {
  return HasExtension(name) ? name : name + ext;
}

std::string StripExtension(const std::string& path) {
  return HasExtension(path) ? path.substr(0, path.find_last_of('.')) : path;
}

// Writes from the current file position. Chunks are capped at 1 GiB so that the size fits a DWORD,
// and a short write counts as a failure even when the call itself succeeds.
bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written != chunk)
      return false;
    done += chunk;
  }
  return true;
}

// Moves the file position, so anything that belongs at the end must be written first. Commit uses
// it with offset 0 to lay the final header over the placeholder.
bool WriteAt(HANDLE file, std::uint32_t offset, const std::string& bytes) {
  if (SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN) ==
          INVALID_SET_FILE_POINTER &&
      offset != INVALID_SET_FILE_POINTER)
    return false;
  return WriteAll(file, bytes);
}

// A field's end is padded with blanks or zero bytes, its start with blanks.
constexpr std::string_view kFieldEndPadding{" \0", 2};

}  // namespace

// Changes the case of the extension alone: for "Cust.Dbf" it tries that, then "Cust.DBF", then
// "Cust.dbf". If none exists the path comes back as given, so the failed open names what the
// caller asked for.
std::string ExistingFile(const std::string& path) {
  if (pm::platform::PathExists(path) || !HasExtension(path)) return path;
  std::size_t dot = path.find_last_of('.');
  std::string upper = path, lower = path;
  for (std::size_t i = dot; i < path.size(); ++i) {
    upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(path[i])));
    lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(path[i])));
  }
  if (pm::platform::PathExists(upper)) return upper;
  if (pm::platform::PathExists(lower)) return lower;
  return path;
}

// Sharing for reading and writing lets the file be read while another program holds it open. A
// file of 4 GiB or more is refused, because its size has a high part. An empty file succeeds with
// an empty string, so callers check the minimum size themselves.
bool ReadWholeFile(const std::string& path, std::string& out) {
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0;
  DWORD size = GetFileSize(file, &high);
  bool ok = size != INVALID_FILE_SIZE && high == 0;
  if (ok) {
    out.assign(size, '\0');
    std::size_t done = 0;
    while (ok && done < out.size()) {
      DWORD got = 0;
      DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1u << 30));
      ok = ReadFile(file, out.data() + done, want, &got, nullptr) && got == want;
      done += got;
    }
  }
  CloseHandle(file);
  return ok;
}

// --- Writing ---

// The files of a table being created and what has to go into their
// headers when it is closed.
struct Table::Writer {
  platform::AtomicFile dbf;
  platform::AtomicFile memo;
  bool hasMemo = false;
  // Bytes not yet written out, starting with the header placeholder. The file receives them in the
  // order they were added.
  std::string dbfBuffer;
  std::string memoBuffer;
  std::uint32_t nextBlock = 1;  // the memo file's first free block
  std::uint32_t memoBlockSize = 512;
  bool failed = false;
};

Table::Table(Context& context) : context_(context) {}
// Without a Commit before this point, the files being created are given up.
Table::~Table() { Abandon(); }

int Table::Fail(int code, const std::string& what) {
  return context_.Fail(code, what + "\n" + path_);
}

// The first byte is the DBF deletion flag, where a blank means the record is not deleted; the
// fields start at offset 1.
void Table::BlankRecord() { record_.assign(recordLength_, ' '); }

// Needs a full-sized record in place, so it fails after reading has run past the end. Text longer
// than the field keeps its beginning. In an N field of length 5, "42" is stored as three blanks
// and "42", while a C field of that length has the blanks after it.
int Table::Assign(int field, std::string_view text) {
  if (!HasField(field) || record_.size() != recordLength_)
    return Fail(kErrField, "Field number out of range");
  const FieldSpec& f = Field(field);
  std::string value(text.substr(0, std::min<std::size_t>(text.size(), f.length)));
  if ((f.type == 'N' || f.type == 'F') && value.size() < static_cast<std::size_t>(f.length))
    value.insert(0, f.length - value.size(), ' ');  // numbers stand right
  value.resize(f.length, ' ');
  record_.replace(offsets_[field], f.length, value);
  return kSuccess;
}

// Formats to the field's width and decimals: 12 in a field of length 8 with 2 decimals becomes
// "12.00" behind three blanks. The width is a minimum for the formatting, so 1234567 in a field of
// length 5 comes out 7 characters long and is caught by the size check below.
int Table::AssignLong(int field, long value) {
  if (!HasField(field)) return Fail(kErrField, "Field number out of range");
  const FieldSpec& f = Field(field);
  char text[64];
  if (f.decimals > 0)
    std::snprintf(text, sizeof text, "%*.*f", f.length, f.decimals, static_cast<double>(value));
  else
    std::snprintf(text, sizeof text, "%*ld", f.length, value);
  std::string s(text);
  // A number wider than its field is stored as asterisks, the layout's
  // mark of an overflow, rather than cut to a wrong value; the caller learns
  // that the value was not stored.
  if (s.size() > static_cast<std::size_t>(f.length)) {
    s.assign(f.length, '*');
    const int rc = Assign(field, s);
    return rc != kSuccess ? rc : kTooWide;
  }
  return Assign(field, s);
}

int Table::AssignChar(int field, char c) { return Assign(field, std::string_view(&c, 1)); }

// Adds the text to the memo buffer as a run of whole blocks and stores the number of the first one
// in the record's field, as digits.
int Table::AssignMemo(int field, std::string_view text) {
  if (!HasField(field) || !writer_ || !writer_->hasMemo)
    return Fail(kErrField, "Field number out of range");
  // Empty text takes no block; the field stays blank, which MemoText reads as no memo.
  if (text.empty()) return Assign(field, "");
  Writer& w = *writer_;
  std::uint32_t block = w.nextBlock;
  std::string entry;
  if (context_.flavour() == Flavour::kFoxPro) {
    entry.assign(8, '\0');
    PutBe32(entry, 0, 1);  // text
    PutBe32(entry, 4, static_cast<std::uint32_t>(text.size()));
    entry.append(text);
  } else if (context_.flavour() == Flavour::kDbase4) {
    entry.assign(8, '\0');
    // ReadMemo looks for these four bytes to tell an entry with a length word from plain text
    // ended by 0x1A.
    entry[0] = '\xFF';
    entry[1] = '\xFF';
    entry[2] = '\x08';
    entry[3] = '\x00';
    // The length word counts the memo's bytes, not this block header.
    PutLe32(entry, 4, static_cast<std::uint32_t>(text.size()));
    entry.append(text);
  } else {
    // This layout has no length word, so the end is marked in the text itself; ReadMemo stops at
    // the first 0x1A.
    entry.assign(text);
    entry.append("\x1A\x1A");
  }
  // Rounds up to whole blocks. A FoxPro text of 100 bytes makes an entry of 108, and (108 + 63) /
  // 64 gives 2 blocks. The padding below keeps the next entry at its block number times the block
  // size.
  std::size_t blocks = (entry.size() + w.memoBlockSize - 1) / w.memoBlockSize;
  entry.resize(blocks * w.memoBlockSize, '\0');
  w.memoBuffer += entry;
  w.nextBlock += static_cast<std::uint32_t>(blocks);
  if (w.memoBuffer.size() >= kFlushAt) {
    if (!WriteAll(w.memo.handle(), w.memoBuffer))
      return Fail(kErrWrite, "Error writing the memo file");
    w.memoBuffer.clear();
  }
  char number[16];
  // Ten characters is the length Create gives a memo field, and the largest 32-bit number has ten
  // digits.
  std::snprintf(number, sizeof number, "%10u", block);
  return Assign(field, number);
}

// Copies the record into the buffer and counts it, then blanks it so that no value carries over
// into the next one.
int Table::Append() {
  if (!writer_ || record_.size() != recordLength_)
    return Fail(kErrWrite, "The table is not open for appending");
  if (records_ == 0xFFFFFFFFu) return Fail(kErrWrite, "The table is full");
  writer_->dbfBuffer += record_;
  ++records_;
  if (writer_->dbfBuffer.size() >= kFlushAt) {
    if (!WriteAll(writer_->dbf.handle(), writer_->dbfBuffer))
      return Fail(kErrWrite, "Error writing the table file");
    writer_->dbfBuffer.clear();
  }
  BlankRecord();
  return kSuccess;
}

// Finishes a created table; an opened one has no writer and succeeds at once. The writer is gone
// afterwards whatever the result, so a second call does nothing.
int Table::Commit() {
  if (!writer_) return kSuccess;
  Writer& w = *writer_;
  int rc = kSuccess;
  std::string header(32, '\0');
  bool memo = w.hasMemo;
  // The header's first byte tells readers of the file whether a memo file belongs to the table,
  // and of which kind.
  unsigned char version = 0x03;
  if (memo) {
    switch (context_.flavour()) {
      case Flavour::kFoxPro:
        version = 0xF5;
        break;
      case Flavour::kDbase4:
        version = 0x8B;
        break;
      default:
        version = 0x83;
        break;
    }
  }
  // The date of last change is taken in UTC.
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  header[0] = static_cast<char>(version);
  // The C library counts years from 1900, so 2024 is stored as 124.
  header[1] = static_cast<char>(tm.tm_year % 256);
  header[2] = static_cast<char>(tm.tm_mon + 1);
  header[3] = static_cast<char>(tm.tm_mday);
  PutLe32(header, 4, records_);
  PutLe16(header, 8, headerLength_);
  PutLe16(header, 10, recordLength_);
  // The rest of the buffer and the end mark 0x1A must go out before the header, since WriteAt
  // moves the file position back to the start.
  bool ok = WriteAll(w.dbf.handle(), w.dbfBuffer + "\x1A") && WriteAt(w.dbf.handle(), 0, header);
  if (ok && memo) {
    std::string mh(512, '\0');
    if (context_.flavour() == Flavour::kFoxPro) {
      PutBe32(mh, 0, w.nextBlock);
      // The block size stands high byte first at bytes 6 and 7, where Open reads it: 64 is stored
      // as 00 40.
      mh[6] = static_cast<char>((w.memoBlockSize >> 8) & 0xFF);
      mh[7] = static_cast<char>(w.memoBlockSize & 0xFF);
    } else {
      PutLe32(mh, 0, w.nextBlock);
      if (context_.flavour() == Flavour::kDbase4) {
        std::string base = StripExtension(path_);
        std::size_t slash = base.find_last_of("/\\");
        // The name field holds the file name without directory or extension, cut to 8 characters.
        base = base.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 8);
        mh.replace(8, base.size(), base);
        PutLe16(mh, 20, w.memoBlockSize);
      }
    }
    ok = WriteAll(w.memo.handle(), w.memoBuffer) && WriteAt(w.memo.handle(), 0, mh);
  }
  if (!ok) {
    rc = Fail(kErrWrite, "Error writing the table file");
  } else if (!w.dbf.Commit() || (memo && !w.memo.Commit())) {
    rc = Fail(kErrWrite, "Error replacing the table file");
  }
  writer_.reset();  // abandons what was not committed
  return rc;
}

void Table::Abandon() { writer_.reset(); }

// --- Reading ---

int Table::Top() {
  if (writer_) return Fail(kErrRead, "The table is open for appending");
  // Skip moves forward before it loads, so starting at -1 yields record 0, or kEof for an empty
  // table.
  current_ = -1;
  return Skip();
}

// Past the last record the position stays at the record count and the record is emptied, so field
// reads give nothing and further calls answer kEof again. The deletion flag is not looked at:
// records marked deleted are returned like the others.
int Table::Skip() {
  if (writer_) return Fail(kErrRead, "The table is open for appending");
  if (current_ + 1 >= static_cast<long>(records_)) {
    current_ = static_cast<long>(records_);
    record_.clear();
    return kEof;
  }
  ++current_;
  // With a header of 97 bytes and records of 20, record 2 starts at 97 + 2 * 20 = 137. Open has
  // checked that the file holds as many records as the header claims, so the slice is complete.
  record_ = data_.substr(headerLength_ + static_cast<std::size_t>(current_) * recordLength_,
                         recordLength_);
  return kSuccess;
}

// Returns an empty string for an unknown field or when there is no current record. Padding is
// kept; callers trim it.
std::string Table::FieldText(int field) const {
  if (!HasField(field) || record_.size() != recordLength_) return std::string();
  return record_.substr(offsets_[field], Field(field).length);
}

char Table::FieldChar(int field) const {
  std::string t = FieldText(field);
  return t.empty() ? ' ' : t[0];
}

// Reads " -12.75" as -12. A blank field, or one filled with asterisks, gives 0 without an error.
long Table::FieldLong(int field) const {
  std::string t = pm::platform::TrimLeft(
      pm::platform::TrimRightView(FieldText(field), kFieldEndPadding), pm::platform::kBlanks);
  // Leading sign and digits only; what follows (decimals) is dropped, and a
  // value beyond 32 bits is held at its limit.
  long long v = 0;
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) {
    v = v * 10 + (t[i] - '0');
    // Capping at every digit keeps a long run of digits from overflowing. The cap is one above the
    // positive limit so that -2147483648 can still be reached; the clamp below brings a positive
    // value down to 2147483647.
    if (v > 2147483648LL) v = 2147483648LL;
  }
  if (negative) v = -v;
  v = std::clamp<long long>(v, -2147483648LL, 2147483647LL);
  return static_cast<long>(v);
}

// Finds the entry at its block number times the block size. It answers false when the block lies
// outside the file or a stored length runs past its end, and leaves the reporting to MemoText.
bool Table::ReadMemo(std::uint32_t block, std::string& out) {
  out.clear();
  // Multiplied in 64 bits, because a large block number from a damaged field would wrap in 32 and
  // point at some other entry.
  const std::uint64_t at = static_cast<std::uint64_t>(block) * memoBlock_;
  if (block == 0 || at >= memo_.size()) return false;
  const std::size_t start = static_cast<std::size_t>(at);
  if (context_.flavour() == Flavour::kFoxPro) {
    if (memo_.size() - start < 8) return false;
    std::uint32_t length = Be32(memo_, start + 4);
    // The 8 header bytes were checked above, so this subtraction cannot wrap; adding the length to
    // the start instead could overflow where sizes are 32 bits wide.
    if (length > memo_.size() - start - 8) return false;
    out = memo_.substr(start + 8, length);
    return true;
  }
  // A dBASE IV entry without the signature falls through to the search for 0x1A below.
  if (memoDbase4_ && memo_.size() - start >= 8 &&
      memo_.compare(start, 4, "\xFF\xFF\x08\x00", 4) == 0) {
    std::uint32_t length = Le32(memo_, start + 4);
    if (length > memo_.size() - start - 8) return false;
    out = memo_.substr(start + 8, length);
    return true;
  }
  // If the end mark is missing, the text runs to the end of the file.
  std::size_t end = memo_.find('\x1A', start);
  out = memo_.substr(start, (end == std::string::npos ? memo_.size() : end) - start);
  return true;
}

// Empty text can mean no memo, a memo file that was not opened, or a damaged entry; the last of
// these also sets the context's error and shows a message.
std::string Table::MemoText(int field) {
  if (!HasField(field) || !memoOpen_) return std::string();
  std::string raw = FieldText(field);
  std::uint32_t block = 0;
  // A memo field four bytes long holds the block number in binary, low byte first, not as digits.
  if (Field(field).length == 4 && raw.size() == 4) {
    block = Le32(raw, 0);
  } else {
    // The number stands right in its field, so blanks are trimmed on both sides. Nothing left
    // means no memo; a character other than a digit means damage.
    std::string digits = pm::platform::TrimLeft(pm::platform::TrimRightView(raw, kFieldEndPadding),
                                                pm::platform::kBlanks);
    if (digits.empty()) return std::string();
    for (char c : digits) {
      if (!std::isdigit(static_cast<unsigned char>(c)) || block > 429496729u) {
        Fail(kErrMemo, "Memo entry is damaged");
        return std::string();
      }
      block = block * 10 + static_cast<std::uint32_t>(c - '0');
    }
  }
  if (block == 0) return std::string();
  std::string out;
  if (!ReadMemo(block, out)) {
    Fail(kErrMemo, "Memo entry is damaged");
    return std::string();
  }
  return out;
}

// Fetches the whole memo to measure it, so it costs as much as MemoText and reports damage in the
// same way.
std::size_t Table::MemoLength(int field) { return MemoText(field).size(); }

// --- Context ---

Context::Context(Flavour flavour, std::string caption)
    : flavour_(flavour), caption_(std::move(caption)) {}

// The tables refer back to this context for flavour and messages, so they are committed here while
// its members still exist. The results are dropped, but a failure still shows its message.
Context::~Context() {
  for (auto& t : tables_) t->Commit();
}

const char* Context::MemoExtension() const {
  return flavour_ == Flavour::kFoxPro ? ".FPT" : ".DBT";
}

const char* Context::IndexExtension() const {
  switch (flavour_) {
    case Flavour::kFoxPro:
      return ".CDX";
    case Flavour::kDbase4:
      return ".MDX";
    case Flavour::kClipper:
      return ".NTX";
    case Flavour::kDbase3:
      break;
  }
  return ".NDX";
}

// A name that already has an extension is kept: "cust" becomes "cust.DBF", "cust.tmp" stays.
std::string Context::TablePath(const std::string& name) const {
  return WithExtension(name, ".DBF");
}

// A later failure replaces the code of an earlier one. The call returns once the user has
// dismissed the message box.
int Context::Fail(int code, const std::string& message) {
  error_ = code;
  MessageBox(nullptr, message.c_str(), caption_.c_str(), MB_OK | MB_ICONSTOP);
  return code;
}

int Context::ConfirmReplace(const std::string& path) {
  if (!pm::platform::PathExists(path) || !question_) return kSuccess;
  switch (question_(path)) {
    case ReplaceAnswer::kReplace:
      return kSuccess;
    case ReplaceAnswer::kSkip:
      return 1;
    case ReplaceAnswer::kCancel:
      break;
  }
  error_ = kErrCreate;  // the user's choice: no message
  return kErrCreate;
}

// Checks the fields, asks about existing files and opens the new ones, in that order, so a bad
// definition or a refusal touches no file. The table joins the context's list at the very end; an
// earlier return destroys it.
Table* Context::Create(const std::string& name, const std::vector<FieldSpec>& fields) {
  std::unique_ptr<Table> t(new Table(*this));
  t->path_ = TablePath(name);
  if (fields.size() > kMaxFields) {
    Fail(kErrField, "Too many fields\n" + t->path_);
    return nullptr;
  }
  // Offset 0 is the deletion flag, which is why the first field starts at 1 and the final offset
  // equals the record length.
  int offset = 1;
  bool hasMemo = false;
  for (const FieldSpec& f : fields) {
    FieldSpec s = f;
    s.type = static_cast<char>(std::toupper(static_cast<unsigned char>(s.type)));
    // Memo, date and logical fields have fixed widths, so the caller's length is overridden before
    // the range check.
    if (s.type == 'M') s.length = 10;
    if (s.type == 'D') s.length = 8;
    if (s.type == 'L') s.length = 1;
    if (s.type != 'N' && s.type != 'F') s.decimals = 0;
    // Names stop at 10 characters because the slot in the header has 11 bytes and keeps a closing
    // zero.
    if (s.name.empty() || s.name.size() > 10 || s.length < 1 || s.length > 254 || s.decimals < 0 ||
        s.decimals > 15 || std::string_view("NCDFLM").find(s.type) == std::string_view::npos) {
      Fail(kErrField, "Bad field definition: " + s.name + "\n" + t->path_);
      return nullptr;
    }
    for (char& c : s.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    hasMemo = hasMemo || s.type == 'M';
    t->offsets_.push_back(offset);
    offset += s.length;
    t->fields_.push_back(s);
  }
  // The header stores the record length in 16 bits.
  if (offset > 0xFFFF) {
    Fail(kErrField, "The record is too long\n" + t->path_);
    return nullptr;
  }
  t->recordLength_ = static_cast<std::uint16_t>(offset);
  // 32 bytes of table header, 32 for each field and the closing 0x0D: three fields give 129.
  t->headerLength_ = static_cast<std::uint16_t>(32 + 32 * fields.size() + 1);

  int answer = ConfirmReplace(t->path_);
  if (answer == 1) return nullptr;
  if (answer == kErrCreate) return nullptr;
  std::string memoPath = StripExtension(t->path_) + MemoExtension();
  if (hasMemo) {
    // Skipping or cancelling here drops the whole table, not just its memo file.
    answer = ConfirmReplace(memoPath);
    if (answer == 1) return nullptr;
    if (answer == kErrCreate) return nullptr;
  }
  auto w = std::make_unique<Table::Writer>();
  w->hasMemo = hasMemo;
  w->memoBlockSize = flavour_ == Flavour::kFoxPro ? 64 : 512;
  // The memo header takes the first 512 bytes, so text starts at block 8 with FoxPro's 64-byte
  // blocks and at block 1 with 512-byte ones.
  w->nextBlock = 512 / w->memoBlockSize;
  if (!w->dbf.Open(t->path_) || (hasMemo && !w->memo.Open(memoPath))) {
    // The file creation's "cannot create" has no message of its own; the
    // table creation reports it.
    Fail(kErrCreate, "Cannot create the file\n" + t->path_);
    return nullptr;
  }
  std::string header(t->headerLength_, '\0');
  for (std::size_t i = 0; i < t->fields_.size(); ++i) {
    const FieldSpec& f = t->fields_[i];
    std::size_t at = 32 + 32 * i;
    header.replace(at, f.name.size(), f.name);
    header[at + 11] = f.type;
    header[at + 16] = static_cast<char>(f.length);
    header[at + 17] = static_cast<char>(f.decimals);
  }
  header[t->headerLength_ - 1] = '\x0D';
  // The first 32 bytes are written again at close, with the record count.
  w->dbfBuffer = header;
  // Reserves the header's space so that block numbers match file positions from the first entry
  // on; Commit fills it in.
  if (hasMemo) w->memoBuffer.assign(512, '\0');
  t->writer_ = std::move(w);
  t->BlankRecord();
  // The list holds pointers, so the address returned stays valid when more tables are added.
  tables_.push_back(std::move(t));
  return tables_.back().get();
}

// Loads and checks everything up front, so that reading records later needs no file access. A
// table that fails a check is destroyed on return and never joins the list.
Table* Context::Open(const std::string& name, bool withMemo) {
  std::unique_ptr<Table> t(new Table(*this));
  t->path_ = ExistingFile(TablePath(name));
  std::string& d = t->data_;
  if (!ReadWholeFile(t->path_, d)) {
    Fail(kErrOpen, "Cannot open the file\n" + t->path_);
    return nullptr;
  }
  if (d.size() < 32) {
    t->Fail(kErrData, "The table file is too short");
    return nullptr;
  }
  t->records_ = Le32(d, 4);
  t->headerLength_ = Le16(d, 8);
  t->recordLength_ = Le16(d, 10);
  // 33 bytes is the 32-byte header plus the mark that ends the field list.
  if (t->headerLength_ < 33 || t->headerLength_ > d.size() || t->recordLength_ < 1) {
    t->Fail(kErrData, "The table file's header is damaged");
    return nullptr;
  }
  int offset = 1;
  bool hasMemo = false;
  // The field list ends at 0x0D or at the header's end, whichever comes first; a slot that would
  // cross the end is damage.
  for (std::size_t at = 32; at < t->headerLength_ && d[at] != '\x0D'; at += 32) {
    if (at + 32 > t->headerLength_ || t->fields_.size() >= kMaxFields) {
      t->Fail(kErrData, "The table file's field list is damaged");
      return nullptr;
    }
    FieldSpec f;
    f.name = d.substr(at, 11);
    // The name ends at its first zero byte, or fills all 11 bytes if there is none.
    f.name = f.name.substr(0, f.name.find('\0'));
    f.type = d[at + 11];
    f.length = static_cast<unsigned char>(d[at + 16]);
    f.decimals = static_cast<unsigned char>(d[at + 17]);
    hasMemo = hasMemo || f.type == 'M';
    t->offsets_.push_back(offset);
    offset += f.length;
    t->fields_.push_back(f);
  }
  // Records may be longer than their fields add up to, but not shorter. The product is taken in 64
  // bits, and the subtraction cannot wrap because the header length was checked against the file
  // size.
  if (offset > t->recordLength_ ||
      static_cast<std::uint64_t>(t->records_) * t->recordLength_ > d.size() - t->headerLength_) {
    t->Fail(kErrData, "The table file's records are damaged");
    return nullptr;
  }
  if (withMemo && hasMemo) {
    std::string memoPath = ExistingFile(StripExtension(t->path_) + MemoExtension());
    if (!ReadWholeFile(memoPath, t->memo_)) {
      Fail(kErrOpen, "Cannot open the memo file\n" + memoPath);
      return nullptr;
    }
    // Eight bytes are the least that holds the FoxPro block size, read just below.
    if (t->memo_.size() < 8) {
      Fail(kErrMemo, "The memo file is damaged\n" + memoPath);
      return nullptr;
    }
    if (flavour_ == Flavour::kFoxPro) {
      t->memoBlock_ =
          (static_cast<unsigned char>(t->memo_[6]) << 8) | static_cast<unsigned char>(t->memo_[7]);
    } else if (flavour_ == Flavour::kDbase4 && t->memo_.size() >= 22) {
      t->memoDbase4_ = true;
      t->memoBlock_ = Le16(t->memo_, 20);
      // A dBASE IV memo file that gives no block size is read with 512-byte blocks.
      if (t->memoBlock_ == 0) t->memoBlock_ = 512;
    } else {
      t->memoBlock_ = 512;
    }
    // Can be true for FoxPro alone, as the other branches leave a nonzero size. With zero, every
    // block number would lead to the start of the file.
    if (t->memoBlock_ == 0) {
      Fail(kErrMemo, "The memo file is damaged\n" + memoPath);
      return nullptr;
    }
    t->memoOpen_ = true;
  }
  tables_.push_back(std::move(t));
  return tables_.back().get();
}

// Compares addresses without looking into the table.
bool Context::Holds(const Table* table) const {
  return std::any_of(tables_.begin(), tables_.end(),
                     [table](const auto& t) { return t.get() == table; });
}

// The table leaves the list before it is committed, and is destroyed on return even if that fails.
// A pointer that is not in the list is ignored and answers kSuccess.
int Context::Close(Table* table) {
  for (auto it = tables_.begin(); it != tables_.end(); ++it) {
    if (it->get() == table) {
      std::unique_ptr<Table> t = std::move(*it);
      tables_.erase(it);
      return t->Commit();
    }
  }
  return kSuccess;
}

}  // namespace pm::xbase
