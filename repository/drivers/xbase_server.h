#pragma once
// The call set of the xBase table drivers (foxdriver, dbase4driver,
// clipperdriver, dbase3driver), as the DBMS client binds it: the records it
// exchanges with them, the function types and their export positions. The
// four libraries export the same functions under the prefixes foxpro_,
// dbase4_, clipper_ and dbase3_ (foxpro_serverInit ... ).
#include <cstdint>

#include "platform/core/wintypes.h"

namespace pm::xbase {
class Table;
}

// A column of a table: given by the caller to CreateTable, answered by
// OpenTable in a global memory block of `count` descriptors.
struct server_column_desc {
  std::int16_t reserved1;  // neither read nor written (0 in answered arrays)
  std::int16_t type;       // 0 N, 1 C, 2 M, 3 D, 4 F, 5 L; 6 for any other field type
  std::int16_t reserved2;  // neither read nor written (0 in answered arrays)
  std::int16_t length;
  std::int16_t decimals;
  char name[30];  // zero-terminated
};

// One tag of an index file, in the block OpenIndex answers. The two
// expressions are global memory blocks of their own, which the caller frees.
#pragma pack(push, 1)
struct server_index_tag {
  std::int16_t tagFlag;
  std::int16_t unique;
  std::int16_t descending;
  char name[11];
  HGLOBAL keyExpression;
  HGLOBAL filterExpression;  // null when the tag has no filter
};
#pragma pack(pop)

// The database record: a moveable, zero-filled global memory block whose
// handle is the caller's database handle. The DBMS client reads
// `directory` (the fourth field) and keeps the index file name of its
// current table in `reserved` (the sixth), which the driver sets to null.
struct server_database {
  pm::xbase::Table* table;  // the open or created table; null when none
  std::int32_t columnNumber;
  std::int32_t columnCount;
  HGLOBAL directory;  // copy of the directory text; null when none was given
  std::int32_t fetchStarted;
  const char* reserved;
};

// Server types of the DBMS client.
inline constexpr int kServerDbase3 = 1;
inline constexpr int kServerDbase4 = 2;
inline constexpr int kServerFoxPro = 3;
inline constexpr int kServerClipper = 4;

using server_Init_t = int (*)(int overwrite);
using server_Cleanup_t = int (*)();
using server_OpenDatabase_t = int (*)(HGLOBAL* database, const char* directory, const char* user,
                                      const char* password, const char* server);
using server_CloseDatabase_t = int (*)(HGLOBAL database);
using server_CloseTable_t = int (*)(HGLOBAL database);
using server_CreateTable_t = int (*)(HGLOBAL database, const char* table,
                                     const server_column_desc* columns, int count);
using server_SetNumColumn_t = int (*)(HGLOBAL database, std::int32_t value);
using server_SetStrColumn_t = int (*)(HGLOBAL database, const char* text);
using server_SetLongColumn_t = int (*)(HGLOBAL database, const char* text);
using server_SendRow_t = int (*)(HGLOBAL database);
using server_OpenIndex_t = int (*)(const char* index, int ignored, HGLOBAL* tags, int* count);
using server_OpenTable_t = int (*)(HGLOBAL database, const char* table, HGLOBAL* columns,
                                   int* count);
using server_FetchRow_t = int (*)(HGLOBAL database);
using server_GetNumColumn_t = std::int32_t (*)(HGLOBAL database, int column);
// `size` is the destination's size in bytes (0: it holds the column size + 1).
using server_GetStrColumn_t = int (*)(HGLOBAL database, int column, char* destination, int size);
using server_GetColumnSize_t = int (*)(HGLOBAL database, int column);
using server_NextCol_t = int (*)(HGLOBAL database);
using server_SetOverwrite_t = int (*)(HGLOBAL database, int flag);

// Export positions (13 is empty).
enum server_position : WORD {
  kPosInit = 1,
  kPosCleanup = 2,
  kPosOpenDatabase = 3,
  kPosCloseDatabase = 4,
  kPosCloseTable = 5,
  kPosCreateTable = 6,
  kPosSetNumColumn = 7,
  kPosSetStrColumn = 8,
  kPosSetLongColumn = 9,
  kPosSendRow = 10,
  kPosOpenIndex = 11,
  kPosOpenTable = 12,
  kPosFetchRow = 14,
  kPosGetNumColumn = 15,
  kPosGetStrColumn = 16,
  kPosGetColumnSize = 17,
  kPosNextCol = 18,
  kPosSetOverwrite = 19,
};
