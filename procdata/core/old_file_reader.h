#pragma once
// The rest of an old model file after its revision, taken into memory once
// and read from there: every take is checked against what is left, and a
// failed take leaves the reader failed. The role dictionary and the page
// rulers read themselves from the file at the matching position
// (FileAtPosition, Resume).
#include <cstdint>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata_export.h"

namespace pm::procdata {

class PROCDATA_API OldFileReader {
 public:
  // strict_texts: a counted string must end in its zero (else the read
  // fails); otherwise one is added.
  OldFileReader(HANDLE file, short revision, bool strict_texts = false);
  ~OldFileReader();
  OldFileReader(const OldFileReader&) = delete;
  OldFileReader& operator=(const OldFileReader&) = delete;

  short revision() const { return revision_; }
  bool Has(short from) const { return revision_ >= from; }
  bool ok() const { return ok_; }
  bool Fail() {
    ok_ = false;
    return false;
  }
  std::int64_t Left() const { return static_cast<std::int64_t>(data_.size() - pos_); }

  // n bytes at the position; the position moves past them. Null (and the
  // reader failed) when fewer are left.
  const BYTE* Take(std::int64_t n);
  bool Skip(std::int64_t n) { return Take(n) != nullptr; }
  // count records of size bytes each fit what is left (and count >= 0).
  bool Fits(std::int64_t count, std::int64_t size);
  // A text under a presence: count (16-bit below 59, 32-bit from then on,
  // the zero byte included), then that many bytes. 0 leaves null; *count,
  // when given, gets the stored count.
  bool Text(bool present, char*& text, size_t* count = nullptr);
  // Text, then the model's own copy of the status text.
  bool Status(bool present, char*& status);

  // The file positioned at the reader's position, for the readers that
  // read themselves; Resume takes the position back from the file.
  HANDLE FileAtPosition();
  bool Resume();

 private:
  void PutFileAt();

  HANDLE file_;
  short revision_;
  bool strict_;
  std::int64_t base_ = 0;
  std::vector<BYTE> data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// The text of a text block under its stored word: 1 and 2 show the model's
// viewpoint and purpose (no text of its own), any other non-zero word is a
// presence of a counted string. False on a failed read.
PROCDATA_API bool NoteText(OldFileReader& in, DWORD word, char*& text);

// The members of a value list of a non-text list type (9, 11, 12, 13) from
// their stored block (4 bytes each, 8 for reals, 1 for characters) into an
// array of capacity values of the type's width.
PROCDATA_API void StoredListValues(int type, const BYTE* stored, int capacity, void* values);

}  // namespace pm::procdata
