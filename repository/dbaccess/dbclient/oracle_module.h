#pragma once
// The Oracle server type (13): the OCI 8 module when the client offers its
// call set and the DBMS version is above 7, else the OCI 7 module. The
// entry types are the ones this library calls the client through; test
// doubles of the client implement them.
#include <cstddef>
#include <cstdint>

#include "platform/core/calendar.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/host_calls.h"

namespace pm::dbclient {

// A statement has at most this many result columns and parameters.
inline constexpr int kOracleColumns = 40;
// Long columns and long retrieval end before this many characters.
inline constexpr std::size_t kOracleLongLimit = 63999;
inline constexpr std::size_t kOraclePiece = 300;
inline constexpr std::size_t kOracleColumnCap = 10240;

// Shared by both modules ------------------------------------------------------

// The caller's 64-bit indicator of a column bind holds the returned length
// (low 16 bits) and the column's return code (the next 16); 1405 is null.
inline std::uint16_t* ReturnedLengthOf(SqlIndicator* indicator) {
  return reinterpret_cast<std::uint16_t*>(indicator);
}
inline std::uint16_t* ReturnCodeOf(SqlIndicator* indicator) {
  return reinterpret_cast<std::uint16_t*>(indicator) + 1;
}
inline bool OracleNull(SqlIndicator indicator) {
  return ((static_cast<std::uint64_t>(indicator) >> 16) & 0xFFFF) == 1405;
}

// The 7-byte Oracle date into a calendar record (cleared when the hour byte
// is 0), normalised as local time.
DBCLIENT_API void OracleDateToCalendar(const BYTE* date, pm::platform::CalendarTime* out);
// Define type and size of a described column (sizes capped at 10240).
void OracleDefineOf(int serverType, LONG describedSize, short* defineType, LONG* size);
// The result-table column type of a define type.
int OracleColumnType(int defineType);
// A server text to the connection's error callback, or shown captioned
// "ORACLE Error".
void OracleReport(SqlStruct* conn, const char* text, LONG code);
// Refuses a statement beyond the module's 40 columns or parameters: the
// message goes the way of an error report; answers 2.
int OracleRefuseTooMany(SqlStruct* conn);
// Stores a cell only into a result-table column of the value's own kind.
void OracleStore(HRTM table, HRTMROW row, int column, int kind, RtmValue value);
void OracleStoreSized(HRTM table, HRTMROW row, int column, int kind, RtmValue value, DWORD size);
// The set-from-bound entries of both modules.
int OracleSetFromBoundInt(SHORT bound, SqlIndicator indicator, SHORT* variable);
int OracleSetFromBoundLong(LONG bound, SqlIndicator indicator, LONG* variable);
int OracleSetFromBoundChar(char bound, SqlIndicator indicator, char* variable);
int OracleSetFromBoundString(const char* bound, int size, SqlIndicator indicator, char** text);
// The external type of an array bind by its flags.
short OracleArrayType(DWORD flags);

// Whether the OCI 8 client is there: "oci.dll" with "OCIEnvCreate", probed
// once per process.
bool OciClientAvailable();
DBCLIENT_API void ResetOciProbeForTests();

// The OCI 8 module ----------------------------------------------------------------
namespace oci8 {
using sword = std::int32_t;
using ub4 = std::uint32_t;
using sb4 = std::int32_t;
using ub2 = std::uint16_t;
using sb2 = std::int16_t;
using ub1 = std::uint8_t;

inline constexpr sword kSuccess = 0;
inline constexpr sword kSuccessWithInfo = 1;
inline constexpr sword kNeedData = 99;
inline constexpr sword kNoData = 100;
inline constexpr sword kError = -1;

// Handle types, attributes and modes the module uses.
inline constexpr ub4 kHtypeEnv = 1, kHtypeError = 2, kHtypeSvcCtx = 3, kHtypeStmt = 4,
                     kHtypeDefine = 6, kHtypeServer = 8, kHtypeSession = 9, kDtypeParam = 53;
inline constexpr ub4 kAttrDataSize = 1, kAttrDataType = 2, kAttrName = 4, kAttrServer = 6,
                     kAttrSession = 7, kAttrPrefetchRows = 11, kAttrPrefetchMemory = 13,
                     kAttrParamCount = 18, kAttrUsername = 22, kAttrPassword = 23,
                     kAttrStmtType = 24;
inline constexpr ub4 kModeDynamicFetch = 2;

using OCIAttrGet_t = sword (*)(const void* handle, ub4 type, void* attribute, ub4* size,
                               ub4 attributeType, void* error);
using OCIAttrSet_t = sword (*)(void* handle, ub4 type, void* attribute, ub4 size, ub4 attributeType,
                               void* error);
using OCIBindByName_t = sword (*)(void* statement, void** bind, void* error, const char* name,
                                  sb4 nameLength, void* value, sb4 size, ub2 type, void* indicator,
                                  ub2* lengths, ub2* returnCodes, ub4 maxArray, ub4* current,
                                  ub4 mode);
using OCIBindByPos_t = sword (*)(void* statement, void** bind, void* error, ub4 position,
                                 void* value, sb4 size, ub2 type, void* indicator, ub2* lengths,
                                 ub2* returnCodes, ub4 maxArray, ub4* current, ub4 mode);
using OCIBreak_t = sword (*)(void* handle, void* error);
using OCIDefineByPos_t = sword (*)(void* statement, void** define, void* error, ub4 position,
                                   void* value, sb4 size, ub2 type, void* indicator,
                                   ub2* returnedLength, ub2* returnCode, ub4 mode);
using OCIEnvCreate_t = sword (*)(void** environment, ub4 mode, void* context, void* allocate,
                                 void* reallocate, void* release, std::size_t extra, void** user);
using OCIErrorGet_t = sword (*)(void* handle, ub4 record, char* state, sb4* code, char* text,
                                ub4 size, ub4 type);
using OCIHandleAlloc_t = sword (*)(const void* parent, void** handle, ub4 type, std::size_t extra,
                                   void** user);
using OCIHandleFree_t = sword (*)(void* handle, ub4 type);
using OCIParamGet_t = sword (*)(const void* handle, ub4 type, void* error, void** parameter,
                                ub4 position);
using OCIServerAttach_t = sword (*)(void* server, void* error, const char* database, sb4 length,
                                    ub4 mode);
using OCIServerDetach_t = sword (*)(void* server, void* error, ub4 mode);
using OCIServerVersion_t = sword (*)(void* handle, void* error, char* buffer, ub4 size,
                                     ub1 handleType);
using OCISessionBegin_t = sword (*)(void* service, void* error, void* session, ub4 credentials,
                                    ub4 mode);
using OCISessionEnd_t = sword (*)(void* service, void* error, void* session, ub4 mode);
using OCIStmtExecute_t = sword (*)(void* service, void* statement, void* error, ub4 iterations,
                                   ub4 offset, const void* snapIn, void* snapOut, ub4 mode);
using OCIStmtFetch_t = sword (*)(void* statement, void* error, ub4 rows, ub2 orientation, ub4 mode);
using OCIStmtGetPieceInfo_t = sword (*)(void* statement, void* error, void** handle, ub4* type,
                                        ub1* direction, ub4* iteration, ub4* index, ub1* piece);
using OCIStmtPrepare_t = sword (*)(void* statement, void* error, const char* text, ub4 length,
                                   ub4 language, ub4 mode);
using OCIStmtSetPieceInfo_t = sword (*)(void* handle, ub4 type, void* error, const void* buffer,
                                        ub4* length, ub1 piece, const void* indicator,
                                        ub2* returnCode);
using OCITransCommit_t = sword (*)(void* service, void* error, ub4 flags);
using OCITransRollback_t = sword (*)(void* service, void* error, ub4 flags);

int Init(SqlStruct* conn);
int Cleanup(SqlStruct* conn);
int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         int integrated);
int Close(SqlStruct* conn);
int Prepare(SqlStruct* conn, const char* sql);
int Exec(SqlStruct* conn);
int FetchRow(SqlStruct* conn);
int CommandEnd(SqlStruct* conn);
int Params(SqlStruct* conn, const OracleParamItem* items, int count);
int DefineColumn(SqlStruct* conn, int position, void* variable, LONG size, short type,
                 SqlIndicator* indicator);
int RetrieveText(SqlStruct* conn, int column, char** text);
int BindParam(SqlStruct* conn, int position, void* value, LONG size, short type);
int BindArray(SqlStruct* conn, void* data, int position, int elementSize, DWORD flags, int count,
              SHORT* indicators, USHORT* lengths, const char* prefix);
int Transact(SqlStruct* conn, int rollback);
int IsConnected(SqlStruct* conn);
int Cancel(SqlStruct* conn);
int ResetColumns(SqlStruct* conn);
int ProcessColumnDefinitions(SqlStruct* conn);
int ColumnCount(SqlStruct* conn);
int ColumnType(SqlStruct* conn, int column);
const char* ColumnName(SqlStruct* conn, int column);
int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row);
}  // namespace oci8

// The OCI 7 module ----------------------------------------------------------------
namespace oci7 {
// The cursor data area: 68 bytes; the module reads the return code and the
// rows processed after every call.
struct Cursor {
  SHORT ReturnCode;
  SHORT FunctionType;
  DWORD RowsProcessed;
  BYTE Rest[60];
};
static_assert(sizeof(Cursor) == 68);
inline constexpr SHORT kNoData = 1403;
inline constexpr SHORT kNullValue = 1405;
inline constexpr SHORT kNotInSelectList = 1007;
inline constexpr int kFetchArray = 16383;

// The entries; the logon and host areas are 256-byte blocks.
using orlon_t = int (*)(void* logon, void* host, const char* user, int userLength,
                        const char* password, int passwordLength, int audit);
using oopen_t = int (*)(Cursor* cursor, void* logon, const char* database, int databaseLength,
                        int areaSize, const char* user, int userLength);
using oexec_t = int (*)(Cursor* cursor);
using ofetch_t = int (*)(Cursor* cursor);
using ologof_t = int (*)(void* logon);
using oclose_t = int (*)(Cursor* cursor);
using odefin_t = int (*)(Cursor* cursor, int position, void* buffer, int bufferLength, int type,
                         int scale, SHORT* indicators, const char* format, int formatLength,
                         int formatType, USHORT* returnedLengths, USHORT* returnCodes);
using ocom_t = int (*)(void* logon);
using oerhms_t = int (*)(void* logon, SHORT code, char* buffer, int size);
using olon_t = int (*)(void* logon, const char* user, int userLength, const char* password,
                       int passwordLength, int audit);
using osql3_t = int (*)(Cursor* cursor, const char* sql, int length);
using obndrn_t = int (*)(Cursor* cursor, int position, void* value, int length, int type, int scale,
                         SHORT* indicator, const char* format, int formatLength, int formatType);
using ocof_t = int (*)(void* logon);
using orol_t = int (*)(void* logon);
using obndrv_t = int (*)(Cursor* cursor, const char* name, int nameLength, void* value, int length,
                         int type, int scale, SHORT* indicator, const char* format,
                         int formatLength, int formatType);
using ofen_t = int (*)(Cursor* cursor, int rows);
using oflng_t = int (*)(Cursor* cursor, int position, void* buffer, long size, int type,
                        unsigned long* returned, long offset);
using oparse_t = int (*)(Cursor* cursor, const char* sql, long length, int deferred,
                         unsigned long language);
using obreak_t = int (*)(void* logon);
using odescr_t = int (*)(Cursor* cursor, int position, int* size, SHORT* type, char* name,
                         int* nameLength, int* displaySize, SHORT* precision, SHORT* scale,
                         SHORT* nullable);
using obndra_t = int (*)(Cursor* cursor, const char* name, int nameLength, void* value, int length,
                         int type, int scale, SHORT* indicators, USHORT* lengths,
                         USHORT* returnCodes, unsigned maxSize, unsigned* currentSize,
                         const char* format, int formatLength, int formatType);
using oexn_t = int (*)(Cursor* cursor, int iterations, int offset);
using oexfet_t = int (*)(Cursor* cursor, unsigned rows, int cancel, int exact);

int Init(SqlStruct* conn);
int Cleanup(SqlStruct* conn);
int Open(SqlStruct* conn, const char* database, const char* user, const char* password);
int Close(SqlStruct* conn);
int Command(SqlStruct* conn, const char* sql);
int Exec(SqlStruct* conn);
int FetchRow(SqlStruct* conn);
int CommandEnd(SqlStruct* conn);
int Params(SqlStruct* conn, const OracleParamItem* items, int count);
// Exported for the tests of the array sizes.
DBCLIENT_API int DefineColumn(SqlStruct* conn, int position, void* variable, int elementLength,
                              int type, SqlIndicator* indicator);
int RetrieveText(SqlStruct* conn, int column, char** text);
int BindParam(SqlStruct* conn, int position, void* value, LONG length, int type);
int BindArray(SqlStruct* conn, void* data, int position, int elementSize, DWORD flags, int count,
              SHORT* indicators, USHORT* lengths, const char* prefix);
int Begin(SqlStruct* conn);
int Transact(SqlStruct* conn, int rollback);
int IsConnected(SqlStruct* conn);
int Cancel(SqlStruct* conn);
int ResetColumns(SqlStruct* conn);
int ColumnCount(SqlStruct* conn);
int ColumnType(SqlStruct* conn, int column);
const char* ColumnName(SqlStruct* conn, int column);
int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row);
}  // namespace oci7

// The Oracle entries of the dispatch: each goes to OCI 8 or OCI 7 by the
// connection's UseOci8.
namespace oracle {
int Init(SqlStruct* conn);
int Cleanup(SqlStruct* conn);
int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         int integrated);
int Close(SqlStruct* conn);
int Command(SqlStruct* conn, const char* sql);
int Exec(SqlStruct* conn);
int FetchRow(SqlStruct* conn);
int CommandEnd(SqlStruct* conn);
int Params(SqlStruct* conn, const void* items, int count);
// Column binds by the generic kind: size and type per module.
enum class Kind { kTiny, kInt, kLong, kChar, kString };
int BindColumn(SqlStruct* conn, Kind kind, void* variable, int size, int column,
               SqlIndicator* indicator);
int RetrieveText(SqlStruct* conn, int column, char** text);
enum class ParamKind { kString, kText, kInt, kShort, kTiny, kDate };
int BindParam(SqlStruct* conn, ParamKind kind, void* value, int size, int index);
int BindArray(SqlStruct* conn, void* data, int position, int elementSize, DWORD flags, int count,
              SHORT* indicators, USHORT* lengths, const char* prefix);
int Begin(SqlStruct* conn);
int Transact(SqlStruct* conn, int rollback);
int IsConnected(SqlStruct* conn);
int Cancel(SqlStruct* conn);
int ResetColumns(SqlStruct* conn);
int ProcessColumnDefinitions(SqlStruct* conn);
int ColumnCount(SqlStruct* conn);
int ColumnType(SqlStruct* conn, int column);
const char* ColumnName(SqlStruct* conn, int column);
int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row);
// A date-time output of a call (flag 0x4): the slot's 7-byte date into the
// caller's calendar record.
int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer);
// The initial date of the generic date parameter: 1900-01-01 00:00:00.
int InitialDate(BYTE* buffer);
}  // namespace oracle

}  // namespace pm::dbclient
