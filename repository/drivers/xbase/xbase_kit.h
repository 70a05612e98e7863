#pragma once
// The xBase table kit: tables with N, C, D, F, L and M fields in the DBF
// layout, their memo files (.DBT of dBASE III and Clipper, .DBT of dBASE IV
// with its block headers, .FPT of FoxPro) and the tag lists of index files
// (.NDX, .NTX, .MDX, .CDX). It never writes an index.
//
// A context holds the open tables and one error code that stays set (below
// 0) until cleared. Failures show a message box of the kit's own, captioned
// with the context's caption, and set the code.
//
// A created table is written under a temporary name beside its file and put
// in place when it is closed, so a write that fails midway leaves any old
// file as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pm::xbase {

// Which program's files the context reads and writes: memo layout and
// extension, index kind.
enum class Flavour { kFoxPro, kDbase4, kClipper, kDbase3 };

// Error codes (the context's error) and results.
inline constexpr int kSuccess = 0;
inline constexpr int kEof = 3;          // positioning ran past the last record
inline constexpr int kTooWide = 4;      // a number did not fit its field (no error)
inline constexpr int kNoCreate = 60;    // the file could not be created
inline constexpr int kErrCreate = -20;  // creating a table failed (or was cancelled)
inline constexpr int kErrOpen = -30;    // a file could not be opened
inline constexpr int kErrRead = -40;    // a file could not be read
inline constexpr int kErrWrite = -50;   // a file could not be written
inline constexpr int kErrData = -60;    // a table file is not in the DBF layout
inline constexpr int kErrMemo = -70;    // a memo file or memo entry is damaged
inline constexpr int kErrIndex = -80;   // an index file is damaged
inline constexpr int kErrField = -90;   // no such field, or a field definition is bad

struct FieldSpec {
  std::string name;  // at most 10 characters
  char type = 'C';   // N, C, D, F, L, M (others are read, never written)
  int length = 0;
  int decimals = 0;
};

struct TagInfo {
  std::string name;
  std::string key;
  std::string filter;  // empty when the tag has none
  unsigned typeByte = 0;
  unsigned uniqueWord = 0;
  unsigned descendingWord = 0;
};

// What the file creation does with a file that exists.
enum class ReplaceAnswer { kReplace, kSkip, kCancel };
using ReplaceQuestion = std::function<ReplaceAnswer(const std::string& path)>;

class Context;

class Table {
 public:
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  const FieldSpec& Field(int index) const { return fields_[static_cast<std::size_t>(index)]; }
  bool HasField(int index) const { return index >= 0 && index < FieldCount(); }
  const std::string& Path() const { return path_; }
  std::uint32_t RecordCount() const { return records_; }

  // Writing (created tables): a blank record to fill, the assignments, the
  // append of the record. The assignments answer 0 or the error code;
  // AssignLong answers kTooWide for a number its field cannot hold, which
  // it marks with asterisks, and the kit's error stays clear.
  void BlankRecord();
  int AssignLong(int field, long value);
  int Assign(int field, std::string_view text);  // C, D, N, F: the text, cut or padded
  int AssignChar(int field, char c);
  int AssignMemo(int field, std::string_view text);
  int Append();

  // Reading (opened tables): 0 at a record, kEof past the last, or the error.
  int Top();
  int Skip();
  long FieldLong(int field) const;
  std::string FieldText(int field) const;  // the field's bytes as stored
  char FieldChar(int field) const;
  std::string MemoText(int field);  // empty when the memo file is not open
  std::size_t MemoLength(int field);

 private:
  friend class Context;
  struct Writer;
  explicit Table(Context& context);
  int Fail(int code, const std::string& what);
  bool ReadMemo(std::uint32_t block, std::string& out);
  int Commit();
  void Abandon();

  Context& context_;
  std::string path_;
  std::vector<FieldSpec> fields_;
  std::vector<int> offsets_;  // of each field in the record
  std::uint16_t recordLength_ = 1;
  std::uint16_t headerLength_ = 0;
  std::uint32_t records_ = 0;
  std::string record_;  // the record being built or the current one
  // Reading.
  std::string data_;  // the whole table file
  std::string memo_;  // the whole memo file; empty when not opened
  bool memoOpen_ = false;
  bool memoDbase4_ = false;
  std::uint32_t memoBlock_ = 512;
  long current_ = -1;
  // Writing.
  std::unique_ptr<Writer> writer_;
};

class Context {
 public:
  Context(Flavour flavour, std::string caption);
  ~Context();  // closes (and puts in place) every table it holds
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Flavour flavour() const { return flavour_; }
  const std::string& caption() const { return caption_; }
  int Error() const { return error_; }
  void ClearError() { error_ = 0; }

  // Asked before an existing file is replaced; without one files are replaced.
  void SetReplaceQuestion(ReplaceQuestion question) { question_ = std::move(question); }

  // The default extensions: ".DBF", and the memo and index file by flavour.
  std::string TablePath(const std::string& name) const;
  const char* MemoExtension() const;
  const char* IndexExtension() const;

  // Null with the error set when it fails; null without an error when the
  // replace question was answered "skip".
  Table* Create(const std::string& name, const std::vector<FieldSpec>& fields);
  Table* Open(const std::string& name, bool withMemo);
  // Whether the table is one of this context's open tables.
  bool Holds(const Table* table) const;
  // 0, or the error of a failed write (the table is gone either way).
  int Close(Table* table);
  // The tags of an index file of the flavour's kind, in the file's order.
  int ListTags(const std::string& name, std::vector<TagInfo>& tags);

  // Sets the error and shows the message; answers the code.
  int Fail(int code, const std::string& message);

  // The file creation step: kSuccess, kNoCreate (could not create, no
  // message), or 1 when skipped; -20 set when cancelled.
  int ConfirmReplace(const std::string& path);

 private:
  Flavour flavour_;
  std::string caption_;
  int error_ = 0;
  ReplaceQuestion question_;
  std::vector<std::unique_ptr<Table>> tables_;
};

// Helpers of the layouts, shared with tests and the fuzz target.
std::string ExistingFile(const std::string& path);  // the path, or its other-case extension
bool ReadWholeFile(const std::string& path, std::string& out);

}  // namespace pm::xbase
