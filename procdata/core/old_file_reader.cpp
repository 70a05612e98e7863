/*
 * Loads the rest of an old file, from the current position to the end, into memory and parses it
 * from there. Reads advance pos_ through Take, and the first failure clears ok_ for good, so
 * callers may check once after several reads. Code that must read the file itself gets the handle
 * from FileAtPosition and hands control back through Resume.
 */
#include "procdata/core/old_file_reader.h"

#include <cstring>

#include "base/basicutil/file_strings.h"
#include "base/basicutil/status_strings.h"
#include "platform/core/winfile.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/stored_fields.h"

namespace pm::procdata {

OldFileReader::OldFileReader(HANDLE file, short revision, bool strict_texts)
    : file_(file), revision_(revision), strict_(strict_texts) {
  LONG high = 0;
  const DWORD low = SetFilePointer(file, 0, &high, FILE_CURRENT);
  base_ =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32) | low);
  DWORD size_high = 0;
  const DWORD size_low = GetFileSize(file, &size_high);
  const std::int64_t size =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(size_high) << 32) | size_low);
  // The remainder must fit an int, the size type of the read below.
  if (size_low == INVALID_FILE_SIZE || size < base_ || size - base_ > INT32_MAX) {
    ok_ = false;
    return;
  }
  data_.resize(static_cast<size_t>(size - base_));
  if (!data_.empty() && !ReadBufferFromFile(file, data_.data(), static_cast<int>(data_.size())))
    ok_ = false;
}

// Leaves the file pointer behind the last byte taken, not at the end of what was loaded.
OldFileReader::~OldFileReader() { PutFileAt(); }

// The bytes stay inside data_, so the pointer is valid only while the reader lives.
const BYTE* OldFileReader::Take(std::int64_t n) {
  if (!ok_ || n < 0 || n > Left()) {
    ok_ = false;
    return nullptr;
  }
  const BYTE* p = data_.data() + pos_;
  pos_ += static_cast<size_t>(n);
  return p;
}

// Meant to be asked before allocating for a stored count: 1000 records of 12 bytes need 12000
// bytes left.
bool OldFileReader::Fits(std::int64_t count, std::int64_t size) {
  if (!ok_ || count < 0 || count > INT32_MAX || count * size > Left()) return Fail();
  return true;
}

bool OldFileReader::Text(bool present, char*& text, size_t* count) {
  text = nullptr;
  if (count) *count = 0;
  if (!ok_) return false;
  if (!present) return true;
  const int width = Has(kFirstRevisionWithLongCounts) ? 4 : 2;
  const BYTE* c = Take(width);
  if (!c) return false;
  // Counts are signed, as basicutil's reader takes them: a negative one fails.
  const std::int64_t n = Le(c, width);
  if (n < 0) return Fail();
  if (n == 0) return true;
  const BYTE* b = Take(n);
  if (!b) return false;
  if (strict_ && b[n - 1] != 0) return Fail();
  // One byte more than stored, so the text ends even without a stored terminator. A count of 3 for
  // "AB" and its zero allocates 4 bytes and reports 3.
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (!t) return Fail();
  std::memcpy(t, b, static_cast<size_t>(n));
  t[n] = '\0';
  text = t;
  if (count) *count = static_cast<size_t>(n);
  return true;
}

bool OldFileReader::Status(bool present, char*& status) {
  if (!Text(present, status)) return false;
  if (status) status = qn_resolve_status(status);
  return true;
}

HANDLE OldFileReader::FileAtPosition() {
  PutFileAt();
  return file_;
}

bool OldFileReader::Resume() {
  LONG high = 0;
  const DWORD low = SetFilePointer(file_, 0, &high, FILE_CURRENT);
  const std::int64_t at =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(high)) << 32) | low);
  // The other code may have moved either way, but must stop within the loaded part.
  if (at < base_ || at - base_ > static_cast<std::int64_t>(data_.size())) return Fail();
  pos_ = static_cast<size_t>(at - base_);
  return ok_;
}

void OldFileReader::PutFileAt() {
  const std::int64_t at = base_ + static_cast<std::int64_t>(pos_);
  // Position 0x100000010 splits into high 1 and low 0x10.
  LONG high = static_cast<LONG>(at >> 32);
  SetFilePointer(file_, static_cast<LONG>(at & 0xFFFFFFFF), &high, FILE_BEGIN);
}

// Words 1 and 2 consume no bytes and yield shared sentinels, which FreePageNotes clears instead of
// freeing.
bool NoteText(OldFileReader& in, DWORD word, char*& text) {
  if (word == 1) {
    text = kNoteViewpoint;
    return true;
  }
  if (word == 2) {
    text = kNotePurpose;
    return true;
  }
  return in.Text(word != 0, text);
}

void StoredListValues(int type, const BYTE* v, int capacity, void* values) {
  for (int i = 0; v && values && i < capacity; ++i) {
    switch (type) {
      case XVUdpDataType::kDateList: {
        // Packed as day, month, year from the top: 0x1F0C07CF is 31 December 1999.
        const DWORD d = U32At(v, 4 * i);
        uDate& out = static_cast<uDate*>(values)[i];
        out.year = static_cast<WORD>(d & 0xFFFF);
        out.month = static_cast<BYTE>((d >> 16) & 0xFF);
        out.day = static_cast<BYTE>(d >> 24);
        break;
      }
      case XVUdpDataType::kRealList:
        static_cast<double*>(values)[i] = F64At(v, 8 * i);
        break;
      case XVUdpDataType::kCharacterList:
        static_cast<BYTE*>(values)[i] = v[i];
        break;
      default:
        static_cast<LONG*>(values)[i] = I32At(v, 4 * i);
        break;
    }
  }
}

}  // namespace pm::procdata
