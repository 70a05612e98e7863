// The one place the driver manager's headers are seen: our declarations in
// odbc.h must be exactly its own, or a call through a looked-up entry would
// pass the wrong widths.
#include "platform/core/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <cstddef>
#include <type_traits>

namespace pm::odbc {
namespace {

// Exact identity, not convertibility: long and long long are different types here even where both
// have 8 bytes. The checks run at compile time, so a mismatch stops the build instead of
// corrupting arguments at run time.
template <typename Ours, typename Theirs>
constexpr bool kSame = std::is_same_v<Ours, Theirs>;

// Inside this namespace the plain names are ours from odbc.h; the leading :: picks the driver
// manager's.
static_assert(kSame<SQLLEN, ::SQLLEN> && kSame<SQLULEN, ::SQLULEN>);
static_assert(kSame<SQLINTEGER, ::SQLINTEGER> && kSame<SQLSMALLINT, ::SQLSMALLINT>);
static_assert(kSame<SQLRETURN, ::SQLRETURN> && kSame<SQLCHAR, ::SQLCHAR>);
static_assert(kSame<SQLHANDLE, ::SQLHANDLE> && kSame<SQLHWND, ::SQLHWND>);
// decltype does not evaluate its operand, so naming the entry here makes no call and needs no link
// to the driver manager's library. Each comparison covers the return type and every parameter in
// order.
static_assert(kSame<PFN_SQLAllocEnv, decltype(&::SQLAllocEnv)>);
static_assert(kSame<PFN_SQLAllocConnect, decltype(&::SQLAllocConnect)>);
static_assert(kSame<PFN_SQLAllocStmt, decltype(&::SQLAllocStmt)>);
static_assert(kSame<PFN_SQLFreeEnv, decltype(&::SQLFreeEnv)>);
static_assert(kSame<PFN_SQLFreeConnect, decltype(&::SQLFreeConnect)>);
static_assert(kSame<PFN_SQLFreeStmt, decltype(&::SQLFreeStmt)>);
static_assert(kSame<PFN_SQLTransact, decltype(&::SQLTransact)>);
static_assert(kSame<PFN_SQLGetInfo, decltype(&::SQLGetInfo)>);
static_assert(kSame<PFN_SQLColAttributes, decltype(&::SQLColAttributes)>);
static_assert(kSame<PFN_SQLError, decltype(&::SQLError)>);
static_assert(kSame<PFN_SQLBindParameter, decltype(&::SQLBindParameter)>);
static_assert(kSame<PFN_SQLSetParam, decltype(&::SQLSetParam)>);
static_assert(kSame<PFN_SQLConnect, decltype(&::SQLConnect)>);
static_assert(kSame<PFN_SQLDriverConnect, decltype(&::SQLDriverConnect)>);
static_assert(kSame<PFN_SQLDisconnect, decltype(&::SQLDisconnect)>);
static_assert(kSame<PFN_SQLExecute, decltype(&::SQLExecute)>);
// Statement text takes an SQLINTEGER length, while the names given to SQLConnect take SQLSMALLINT
// ones; these comparisons keep the two from being mixed up.
static_assert(kSame<PFN_SQLExecDirect, decltype(&::SQLExecDirect)>);
static_assert(kSame<PFN_SQLFetch, decltype(&::SQLFetch)>);
static_assert(kSame<PFN_SQLPrepare, decltype(&::SQLPrepare)>);
static_assert(kSame<PFN_SQLDataSources, decltype(&::SQLDataSources)>);
static_assert(kSame<PFN_SQLGetData, decltype(&::SQLGetData)>);
static_assert(kSame<PFN_SQLBindCol, decltype(&::SQLBindCol)>);
static_assert(kSame<PFN_SQLTables, decltype(&::SQLTables)>);
// PFN_SQLColumns is an alias of PFN_SQLTables, so this confirms that the two entries really share
// one signature. PFN_SQLProcedures, an alias of PFN_SQLPrimaryKeys, is confirmed the same way.
static_assert(kSame<PFN_SQLColumns, decltype(&::SQLColumns)>);
static_assert(kSame<PFN_SQLStatistics, decltype(&::SQLStatistics)>);
static_assert(kSame<PFN_SQLGetFunctions, decltype(&::SQLGetFunctions)>);
static_assert(kSame<PFN_SQLPrimaryKeys, decltype(&::SQLPrimaryKeys)>);
static_assert(kSame<PFN_SQLForeignKeys, decltype(&::SQLForeignKeys)>);
static_assert(kSame<PFN_SQLNumResultCols, decltype(&::SQLNumResultCols)>);
static_assert(kSame<PFN_SQLProcedures, decltype(&::SQLProcedures)>);
static_assert(kSame<PFN_SQLSetConnectOption, decltype(&::SQLSetConnectOption)>);
static_assert(kSame<PFN_SQLGetTypeInfo, decltype(&::SQLGetTypeInfo)>);
// The record is a separate struct, so its layout is compared rather than its type.
static_assert(sizeof(TimeStamp) == sizeof(::TIMESTAMP_STRUCT));
// The last field's offset would shift if an earlier one changed width or gained padding.
static_assert(offsetof(TimeStamp, fraction) == offsetof(::TIMESTAMP_STRUCT, fraction));
// Callers compare results with our constants, so the values must equal the header's macros.
static_assert(kSuccess == SQL_SUCCESS && kSuccessWithInfo == SQL_SUCCESS_WITH_INFO);
static_assert(kNoData == SQL_NO_DATA_FOUND && kError == SQL_ERROR);
static_assert(kInvalidHandle == SQL_INVALID_HANDLE && kNullData == SQL_NULL_DATA);
static_assert(kNoTotal == SQL_NO_TOTAL && kNts == SQL_NTS);

}  // namespace
}  // namespace pm::odbc
