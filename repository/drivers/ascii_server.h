#pragma once
// The call set of the delimited-text table driver (asciidriver, server
// type 5 of the DBMS client): comma-delimited rows, each table introduced
// by a commented CREATE TABLE block. Exported under the prefix ascii_ and
// bound by export position, as the xBase drivers are.
#include <cstdint>

#include "platform/core/wintypes.h"

namespace pm::platform {
class TextStream;
}

// The database record: a moveable, shareable, zero-filled global memory
// block whose handle is the database handle.
struct ascii_info {
  // Export: the output file of CreateTable, null when none. Import: the
  // input stream the caller opened and put here (the caller closes it).
  pm::platform::TextStream* file;
  std::int32_t columnNumber;  // export: columns written in the current row
  std::int32_t columnCount;   // columns per row; 0: no check on export
  HGLOBAL headerBlocks;       // export: the two header block resources
  std::int16_t firstRow;      // import: the next FetchRow skips its checks
  std::int16_t importMode;    // 0 export, anything else import
  std::int16_t afterDelimiter;
  std::int16_t newRow;
};

// The caller's cells the reader works on, installed by import_init_globals
// (which copies the ten words).
using ascii_column_callback = void (*)(const char* text, std::int16_t columnId, int kind);
struct import_context {
  std::int32_t* lineNumber;      // 1 added per line feed read
  std::int16_t* lineEnded;       // set to 1 at each line feed read
  std::int16_t* abort;           // non-zero stops the reading
  std::int16_t* columnId;        // passed to the callback
  std::int16_t* quoted;          // the current field was quoted
  std::int16_t* rowEnded;        // the current row's line end was reached
  std::int32_t* rowColumnCount;  // columns of the current row
  std::uint16_t* currentChar;    // the character read last; kAsciiEndOfFile at the end
  char** fieldText;              // the caller's pointer to the field buffer
  ascii_column_callback columnCallback;
};

// The end of the file in the currentChar cell: no byte and no double-byte
// character reads as it.
inline constexpr std::uint16_t kAsciiEndOfFile = 0xFFFF;
// The kind passed to the callback with every column.
inline constexpr int kAsciiColumnKind = 5;
inline constexpr int kServerAscii = 5;
// The header blocks by index; 12014 holds 0 to 15, 12015 holds 16 to 43.
inline constexpr int kAsciiHeaderBlocks = 44;
inline constexpr int kAsciiHeaderResource1 = 12014;
inline constexpr int kAsciiHeaderResource2 = 12015;

// The DBMS client's connection record, opaque to the driver.
using ascii_connection = void*;

using ascii_Init_t = int (*)(int ignored);
using ascii_Cleanup_t = int (*)();
using ascii_OpenDatabase_t = HGLOBAL (*)(const char*, const char*, const char*, std::int16_t mode);
using ascii_CloseDatabase_t = int (*)(HGLOBAL database);
using ascii_CloseTable_t = int (*)(HGLOBAL database);
using ascii_CreateTable_t = int (*)(HGLOBAL database, const char* path, const void* ignored,
                                    int count);
using ascii_SetNumColumn_t = int (*)(HGLOBAL database, std::int32_t value);
using ascii_SetStrColumn_t = int (*)(HGLOBAL database, const char* text, std::int16_t quote);
using ascii_SetLongColumn_t = int (*)(HGLOBAL database, const char* text);
using ascii_SendRow_t = int (*)(HGLOBAL database);
using ascii_AppendExportInit_t = int (*)(HGLOBAL database, int index);
using ascii_SetStrReplaceColumn_t = int (*)(HGLOBAL database, const char* text, std::int16_t quote,
                                            const char* set, const char* letters);
using ascii_FetchRow_t = int (*)(ascii_connection connection);
using ascii_SetNumCurrCol_t = int (*)(HGLOBAL database, int column);
using ascii_NextCol_t = int (*)(ascii_connection connection);
using ascii_OpenTable_t = int (*)(ascii_connection connection, const char* ignored1, void* ignored2,
                                  const std::int32_t* expected);
using ascii_SetInfo_t = int (*)(ascii_connection connection, HGLOBAL database);
using ascii_GetInfo_t = HGLOBAL (*)(ascii_connection connection);
using ascii_GetNumColumn_t = std::int32_t (*)(ascii_connection ignored1, int ignored2);
// The copy is the caller's, freed with free().
using ascii_GetTevroStrColumn_t = char* (*)(ascii_connection ignored1, int ignored2);
using ascii_import_init_globals_t = int (*)(const import_context* context);
using ascii_import_append_buf_t = int (*)(std::uint16_t character);
using ascii_import_buf_t = int (*)();

enum ascii_position : WORD {
  kAsciiPosInit = 1,
  kAsciiPosCleanup = 2,
  kAsciiPosOpenDatabase = 3,
  kAsciiPosCloseDatabase = 4,
  kAsciiPosCloseTable = 5,
  kAsciiPosCreateTable = 6,
  kAsciiPosSetNumColumn = 7,
  kAsciiPosSetStrColumn = 8,
  kAsciiPosSetLongColumn = 9,
  kAsciiPosSendRow = 10,
  kAsciiPosAppendExportInit = 11,
  kAsciiPosSetStrReplaceColumn = 12,
  kAsciiPosFetchRow = 13,
  kAsciiPosSetNumCurrCol = 14,
  kAsciiPosNextCol = 15,
  kAsciiPosOpenTable = 16,
  kAsciiPosSetInfo = 17,
  kAsciiPosGetInfo = 18,
  kAsciiPosGetNumColumn = 19,
  kAsciiPosGetTevroStrColumn = 20,
  kAsciiPosImportInitGlobals = 21,
  kAsciiPosImportAppendBuf = 22,
  kAsciiPosImportDestroyBuf = 23,
  kAsciiPosImportEnlargeBuf = 24,
  kAsciiPosImportInitBuf = 25,
  kAsciiPosImportResetBuf = 26,
  kAsciiPosImportTerminateBuf = 27,
};
