/*
 * Declares constants, records and function-pointer types that stand in for the library's own
 * headers, so their values and layouts have to match its binary interface. One macro list of entry
 * points generates the pointer types and can be expanded again wherever the same set is needed.
 * The handles nest: a context is allocated and initialised first, then a connection, then a
 * command, and they are dropped in reverse. Results come back through two channels, the return
 * value of a call and the result type that ct_results writes through its pointer.
 */
#pragma once
// The CT-Library module (server type 10): the Open Client entries it looks
// up in LIBCT.DLL and LIBCS.DLL with the signatures it calls them by, the
// records it exchanges with them, and its module entries for the dispatch.
#include <cstdint>

#include "repository/dbaccess/dbclient/client_entries.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient::ctlib {

using CsContext = void*;
using CsConnection = void*;
using CsCommand = void*;

// Return values and numbers of the library.
inline constexpr LONG kSucceed = 1;
inline constexpr LONG kFail = 0;
// End markers are negative and so non-zero: a loop has to compare with kSucceed, because testing
// for non-zero would take -204, the end of the rows, for another row.
inline constexpr LONG kEndResults = -205;
inline constexpr LONG kEndData = -204;
inline constexpr LONG kEndItem = -206;
inline constexpr LONG kUnused = -99999;
// Passed in place of a length to have the library measure a zero-terminated text itself.
inline constexpr LONG kNullTerm = -9;
inline constexpr LONG kVersion = 112;
inline constexpr LONG kSet = 34;
inline constexpr LONG kServerMessageCallback = 2;
inline constexpr LONG kClientMessageCallback = 3;
inline constexpr LONG kUserName = 9100;
inline constexpr LONG kPassword = 9101;
inline constexpr LONG kAppName = 9102;
inline constexpr LONG kForcedClose = 301;
inline constexpr LONG kCancelAll = 6001;
inline constexpr LONG kNumberOfColumns = 803;
// With a language command the text is SQL; with an RPC command it is the procedure's name, and
// ct_param adds the arguments between ct_command and ct_send.
inline constexpr LONG kLanguageCommand = 148;
inline constexpr LONG kRpcCommand = 149;
inline constexpr LONG kRowResult = 4040;
inline constexpr LONG kParamResult = 4042;
inline constexpr LONG kStatusResult = 4043;
// A result type, not a return value: ct_results can return kSucceed and still report this, so both
// have to be checked.
inline constexpr LONG kCommandFailed = 4048;
inline constexpr LONG kCommandDone = 4046;
inline constexpr LONG kCommandSucceed = 4047;
// Data types.
inline constexpr LONG kChar = 0, kBinary = 1, kText = 4, kTinyInt = 6, kSmallInt = 7, kInt = 8,
                      kDateTime = 12, kDateTime4 = 13;

// The library's data-format record.
struct DataFormat {
  // The library accesses this record by offset, so order and sizes are fixed. With a 4-byte LONG,
  // nine of them follow the 132 name bytes, which puts locale at 132 + 36 = 168 without padding.
  char name[132];
  LONG namelen;
  LONG datatype;
  LONG format;
  LONG maxlength;
  LONG scale;
  LONG precision;
  LONG status;
  // Rows per fetch for an array bind; 0 and 1 both mean a single row.
  LONG count;
  LONG usertype;
  void* locale;
};

struct ClientMessage {
  // Declares the leading fields of a longer library record, so read it through the pointer a
  // handler receives and do not copy it by sizeof.
  LONG severity;
  // Packs four bytes, from the top: layer, origin, severity and number.
  LONG msgnumber;
  char msgstring[1024];
  LONG msgstringlen;
};

struct ServerMessage {
  // Here too only the leading fields are declared. The number comes first, whereas ClientMessage
  // starts with the severity, so the two are not interchangeable.
  LONG msgnumber;
  LONG state;
  LONG severity;
  char text[1024];
  LONG textlen;
};

// cs_dt_crack: month from 0, day of year from 1, weekday Sunday = 0.
struct DateRec {
  // 1 March 2023, a Wednesday, reads month 2, day 1, dayofyear 60, weekday 3.
  std::int32_t year, month, day, dayofyear, weekday, hour, minute, second, millisecond, tzone;
};

using ClientMessageHandler = LONG (*)(CsContext, CsConnection, ClientMessage*);
using ServerMessageHandler = LONG (*)(CsContext, CsConnection, ServerMessage*);

// Entries: library (0 LIBCT, 1 LIBCS), call-set connections only, name,
// result, arguments.
#define PM_CTLIB_ENTRIES(X)                                                         \
  X(0, 0, ct_bind, LONG, (CsCommand, LONG, DataFormat*, void*, LONG*, SHORT*))      \
  X(0, 0, ct_callback, LONG, (CsContext, CsConnection, LONG, LONG, void*))          \
  X(0, 0, ct_cancel, LONG, (CsConnection, CsCommand, LONG))                         \
  X(0, 0, ct_close, LONG, (CsConnection, LONG))                                     \
  X(0, 0, ct_cmd_alloc, LONG, (CsConnection, CsCommand*))                           \
  X(0, 0, ct_cmd_drop, LONG, (CsCommand))                                           \
  X(0, 0, ct_command, LONG, (CsCommand, LONG, const char*, LONG, LONG))             \
  X(0, 0, ct_con_alloc, LONG, (CsContext, CsConnection*))                           \
  X(0, 0, ct_con_drop, LONG, (CsConnection))                                        \
  X(0, 0, ct_con_props, LONG, (CsConnection, LONG, LONG, const void*, LONG, LONG*)) \
  X(0, 0, ct_connect, LONG, (CsConnection, const char*, LONG))                      \
  X(0, 0, ct_exit, LONG, (CsContext, LONG))                                         \
  X(0, 0, ct_fetch, LONG, (CsCommand, LONG, LONG, LONG, LONG*))                     \
  X(0, 0, ct_init, LONG, (CsContext, LONG))                                         \
  X(0, 0, ct_results, LONG, (CsCommand, LONG*))                                     \
  X(0, 0, ct_send, LONG, (CsCommand))                                               \
  X(0, 0, ct_get_data, LONG, (CsCommand, LONG, void*, LONG, LONG*))                 \
  X(1, 0, cs_ctx_alloc, LONG, (LONG, CsContext*))                                   \
  X(1, 0, cs_ctx_drop, LONG, (CsContext))                                           \
  X(0, 1, ct_param, LONG, (CsCommand, DataFormat*, const void*, LONG, SHORT))       \
  X(0, 1, ct_describe, LONG, (CsCommand, LONG, DataFormat*))                        \
  X(0, 1, ct_res_info, LONG, (CsCommand, LONG, void*, LONG, LONG*))                 \
  X(0, 1, ct_data_info, LONG, (CsCommand, LONG, LONG, void*))                       \
  X(1, 1, cs_dt_crack, LONG, (CsContext, LONG, const void*, DateRec*))

// The argument list is parenthesised in the table so that its commas survive as one macro
// argument; ct_send, for instance, becomes ct_send_fn, a pointer to a function taking a CsCommand
// and returning LONG.
#define PM_CTLIB_TYPE(library, appServer, name, result, args) using name##_fn = result(*) args;
PM_CTLIB_ENTRIES(PM_CTLIB_TYPE)
#undef PM_CTLIB_TYPE

// Module entries.
int Init(SqlStruct* conn);
int Cleanup(SqlStruct* conn);
// Four texts of one type in a row: the compiler cannot catch a swap, and ConnectAppServer orders
// its own differently, with no database.
int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         const char* server);
int Close(SqlStruct* conn);
int Command(SqlStruct* conn, const char* text, LONG kind);
int Exec(SqlStruct* conn);
int Results(SqlStruct* conn, SHORT* hasRows);
int FetchRow(SqlStruct* conn);
int CommandEnd(SqlStruct* conn);
// ct_bind takes a 2-byte SHORT indicator while the caller's is 8 bytes wide, so the two cannot
// share storage. Bound addresses are filled by later fetches and have to stay valid until then.
int Bind(SqlStruct* conn, BindKind kind, void* variable, int length, int column,
         SqlIndicator* indicator);
int RetrieveText(SqlStruct* conn, int column, char** text);
// Length precedes value here, the reverse of AppServerSetParam.
int SetParam(SqlStruct* conn, DWORD flags, LONG length, void* value);
int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG size);
int RetColsNum(SqlStruct* conn);
int RowBind(SqlStruct* conn);
const char* RetColName(SqlStruct* conn, int column);
int RetColType(SqlStruct* conn, int column);
int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row);
int Cancel(SqlStruct* conn);
int IsConnected(SqlStruct* conn);

// The broken-down time of a cracked date record.
DBCLIENT_API void CalendarOfDateRec(const DateRec& r, pm::platform::CalendarTime* out);

// Tests: the module-wide values as at start.
DBCLIENT_API void ResetForTests();

}  // namespace pm::dbclient::ctlib
