#pragma once
// The delimited-text driver loaded by name and bound by export position, as
// the DBMS client binds it, with a reader that walks a file through the
// import calls and records what reaches the callback (for the tests, the
// fuzz target and the benchmark).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/dynlib.h"
#include "platform/core/export_positions.h"
#include "platform/core/global_memory.h"
#include "platform/core/text_stream.h"
#include "repository/drivers/ascii_server.h"

namespace pm::ascii::testing {

struct Api {
  ascii_Init_t Init;
  ascii_Cleanup_t Cleanup;
  ascii_OpenDatabase_t OpenDatabase;
  ascii_CloseDatabase_t CloseDatabase;
  ascii_CloseTable_t CloseTable;
  ascii_CreateTable_t CreateTable;
  ascii_SetNumColumn_t SetNumColumn;
  ascii_SetStrColumn_t SetStrColumn;
  ascii_SetLongColumn_t SetLongColumn;
  ascii_SendRow_t SendRow;
  ascii_AppendExportInit_t AppendExportInit;
  ascii_SetStrReplaceColumn_t SetStrReplaceColumn;
  ascii_FetchRow_t FetchRow;
  ascii_SetNumCurrCol_t SetNumCurrCol;
  ascii_NextCol_t NextCol;
  ascii_OpenTable_t OpenTable;
  ascii_SetInfo_t SetInfo;
  ascii_GetInfo_t GetInfo;
  ascii_GetNumColumn_t GetNumColumn;
  ascii_GetTevroStrColumn_t GetTevroStrColumn;
  ascii_import_init_globals_t InitGlobals;
  ascii_import_append_buf_t AppendBuf;
  ascii_import_buf_t DestroyBuf;
  ascii_import_buf_t EnlargeBuf;
  ascii_import_buf_t InitBuf;
  ascii_import_buf_t ResetBuf;
  ascii_import_buf_t TerminateBuf;

  // Loads the library and binds every position; false when one is missing.
  bool Load(HMODULE& module) {
    module = LoadLibrary("asciidriver");
    if (!module) return false;
    bool ok = true;
    auto bind = [&](WORD position, auto& f) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(
          GetProcAddress(module, MAKEINTRESOURCE(position)));
      ok = ok && f != nullptr;
    };
    bind(kAsciiPosInit, Init);
    bind(kAsciiPosCleanup, Cleanup);
    bind(kAsciiPosOpenDatabase, OpenDatabase);
    bind(kAsciiPosCloseDatabase, CloseDatabase);
    bind(kAsciiPosCloseTable, CloseTable);
    bind(kAsciiPosCreateTable, CreateTable);
    bind(kAsciiPosSetNumColumn, SetNumColumn);
    bind(kAsciiPosSetStrColumn, SetStrColumn);
    bind(kAsciiPosSetLongColumn, SetLongColumn);
    bind(kAsciiPosSendRow, SendRow);
    bind(kAsciiPosAppendExportInit, AppendExportInit);
    bind(kAsciiPosSetStrReplaceColumn, SetStrReplaceColumn);
    bind(kAsciiPosFetchRow, FetchRow);
    bind(kAsciiPosSetNumCurrCol, SetNumCurrCol);
    bind(kAsciiPosNextCol, NextCol);
    bind(kAsciiPosOpenTable, OpenTable);
    bind(kAsciiPosSetInfo, SetInfo);
    bind(kAsciiPosGetInfo, GetInfo);
    bind(kAsciiPosGetNumColumn, GetNumColumn);
    bind(kAsciiPosGetTevroStrColumn, GetTevroStrColumn);
    bind(kAsciiPosImportInitGlobals, InitGlobals);
    bind(kAsciiPosImportAppendBuf, AppendBuf);
    bind(kAsciiPosImportDestroyBuf, DestroyBuf);
    bind(kAsciiPosImportEnlargeBuf, EnlargeBuf);
    bind(kAsciiPosImportInitBuf, InitBuf);
    bind(kAsciiPosImportResetBuf, ResetBuf);
    bind(kAsciiPosImportTerminateBuf, TerminateBuf);
    return ok;
  }
};

// What a file read through the import calls gave.
struct ReadResult {
  // Per table (each OpenTable that succeeded), per row, the fields delivered.
  std::vector<std::vector<std::vector<std::string>>> tables;
  std::vector<int> nextColResults;    // every NextCol result but 3, in order
  int openTableResult = -1;           // the OpenTable that ended the walk
  int lastFetch = -1;                 // the FetchRow that ended the last table
  std::vector<std::int32_t> numbers;  // GetNumColumn of every field delivered
  std::int32_t lines = 0;
  std::vector<std::string> problems;  // what went against the call set's rules
};

// Walks a file as the DBMS client does: FetchRow until it passes the first
// "/", then per table OpenTable and FetchRow with NextCol calls.
class Reader {
 public:
  explicit Reader(Api& api) : api_(api) {}
  // Fields are recorded only when asked (the benchmark counts them).
  void RecordFields(bool record) { record_ = record; }
  int Delivered() const { return delivered_; }

  // abortAt: the callback sets the abort flag at this field (counting from
  // 1 over the file); 0 never.
  ReadResult Read(const std::string& path, std::int32_t expected, int abortAt = 0) {
    result_ = ReadResult{};
    abortAt_ = abortAt;
    delivered_ = 0;
    line_ = 0;
    abort_ = lineEnded_ = quoted_ = rowEnded_ = 0;
    rowCount_ = 0;
    current_ = this;
    HGLOBAL db = api_.OpenDatabase(nullptr, nullptr, nullptr, 1);
    auto in = platform::TextStream::Open(path, platform::TextStream::Mode::kRead);
    if (!db || !in) {
      result_.problems.push_back(!db ? "no import database" : "cannot open " + path);
      if (db) api_.CloseDatabase(db);
      return result_;
    }
    static_cast<ascii_info*>(GlobalLock(db))->file = in.get();
    GlobalUnlock(db);
    if (api_.SetInfo(&connection_, db) != 0) result_.problems.push_back("SetInfo refused");
    import_context cx{&line_,     &lineEnded_, &abort_,        &columnId_, &quoted_,
                      &rowEnded_, &rowCount_,  &current_char_, &field_,    &Callback};
    api_.InitGlobals(&cx);
    api_.InitBuf();
    long guard = 0;
    while (api_.FetchRow(&connection_) == 0 && ++guard < kGuard) {
    }
    while (guard < kGuard) {
      result_.openTableResult = api_.OpenTable(&connection_, nullptr, nullptr, &expected);
      if (result_.openTableResult != 0) break;
      if (record_) result_.tables.emplace_back();
      int fetch;
      while ((fetch = api_.FetchRow(&connection_)) == 0 && ++guard < kGuard) {
        if (record_) result_.tables.back().emplace_back();
        int rc;
        while ((rc = api_.NextCol(&connection_)) != 1 && ++guard < kGuard) {
          if (rc != 3 && record_) result_.nextColResults.push_back(rc);
          if (rc == 2 && abort_) break;
        }
      }
      result_.lastFetch = fetch;
      if (fetch == 2) break;
    }
    result_.lines = line_;
    api_.DestroyBuf();
    if (api_.CloseDatabase(db) != 0) result_.problems.push_back("CloseDatabase failed");
    current_ = nullptr;
    return result_;
  }

 private:
  static void Callback(const char* text, std::int16_t id, int kind) {
    Reader* r = current_;
    if (id != 7 || kind != 5)
      r->result_.problems.push_back("callback got id " + std::to_string(id) + ", kind " +
                                    std::to_string(kind));
    if (r->record_) {
      if (!r->result_.tables.empty() && !r->result_.tables.back().empty())
        r->result_.tables.back().back().push_back(text);
      r->result_.numbers.push_back(r->api_.GetNumColumn(nullptr, 0));
    }
    if (++r->delivered_ == r->abortAt_) r->abort_ = 1;
  }

  // Calls at most, so that no input keeps the walk going for ever.
  static constexpr long kGuard = 100000000;
  static inline Reader* current_ = nullptr;
  bool record_ = true;
  Api& api_;
  int connection_ = 0;  // stands for the DBMS client's connection record
  std::int32_t line_ = 0;
  std::int16_t lineEnded_ = 0, abort_ = 0, columnId_ = 7, quoted_ = 0, rowEnded_ = 0;
  std::int32_t rowCount_ = 0;
  std::uint16_t current_char_ = 0;
  char* field_ = nullptr;
  int abortAt_ = 0;
  int delivered_ = 0;
  ReadResult result_;
};

}  // namespace pm::ascii::testing
