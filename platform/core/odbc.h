/*
 * Declares by hand the part of the ODBC interface that a client needs to call a driver manager
 * loaded at run time: the scalar types, the result and length codes, one function pointer type per
 * entry, and the time-stamp buffer. A caller casts a looked-up address to the matching PFN type
 * and calls through it; the cast itself checks nothing, so the signatures here must be right.
 * Handles are all void*, so the compiler cannot tell an environment from a connection or a
 * statement passed in its place.
 */
#pragma once
// The ODBC driver manager as the DBMS client's ODBC module calls it. The
// module loads "ODBC32.DLL" by name (dynlib.h maps it to unixODBC's
// libodbc.so.2, or a virtual library of a test) and looks each entry up by
// its plain name; the types here are the driver manager's own, with 64-bit
// lengths and indicators (SQLLEN), checked against its headers in odbc.cpp,
// the only place those headers are included.
#include <cstdint>

namespace pm::odbc {

using SQLCHAR = unsigned char;
using SQLSMALLINT = short;
using SQLUSMALLINT = unsigned short;
using SQLINTEGER = int;
using SQLUINTEGER = unsigned int;
using SQLLEN = long;
using SQLULEN = unsigned long;
using SQLRETURN = short;
using SQLPOINTER = void*;
using SQLHANDLE = void*;
using SQLHENV = void*;
using SQLHDBC = void*;
using SQLHSTMT = void*;
using SQLHWND = void*;
// long has 8 bytes on 64-bit Linux but 4 on 32-bit targets and on 64-bit Windows, where this stops
// the build.
static_assert(sizeof(SQLLEN) == 8 && sizeof(SQLULEN) == 8, "lengths and indicators are 64-bit");

// Results.
inline constexpr SQLRETURN kSuccess = 0;
// Also a success, with diagnostics waiting to be read through SQLError; a test against kSuccess
// alone would take it for a failure.
inline constexpr SQLRETURN kSuccessWithInfo = 1;
// Positive, so a test for negative results does not catch it: a fetch loop must look for it to see
// the end of the rows.
inline constexpr SQLRETURN kNoData = 100;
// The details are read through SQLError with the handle that failed.
inline constexpr SQLRETURN kError = -1;
// The handle itself was refused, so it has no diagnostics to read.
inline constexpr SQLRETURN kInvalidHandle = -2;
// A length indicator, not a result: it marks a NULL column value. It shares the value -1 with
// kError, and only the place it is read from tells them apart.
inline constexpr SQLLEN kNullData = -1;
// Also an indicator: data is there, but the driver cannot say how much remains. Being negative, it
// must be tested for before the indicator is used as a size.
inline constexpr SQLLEN kNoTotal = -4;
// Passed in place of a length to say that the string ends at its zero byte. The value also fits
// the SQLSMALLINT length parameters.
inline constexpr SQLINTEGER kNts = -3;

// The entries, by the driver manager's signatures.
using PFN_SQLAllocEnv = SQLRETURN (*)(SQLHENV*);
using PFN_SQLAllocConnect = SQLRETURN (*)(SQLHENV, SQLHDBC*);
using PFN_SQLAllocStmt = SQLRETURN (*)(SQLHDBC, SQLHSTMT*);
using PFN_SQLFreeEnv = SQLRETURN (*)(SQLHENV);
using PFN_SQLFreeConnect = SQLRETURN (*)(SQLHDBC);
using PFN_SQLFreeStmt = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT);
using PFN_SQLTransact = SQLRETURN (*)(SQLHENV, SQLHDBC, SQLUSMALLINT);
using PFN_SQLGetInfo = SQLRETURN (*)(SQLHDBC, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*);
using PFN_SQLColAttributes = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER,
                                           SQLSMALLINT, SQLSMALLINT*, SQLLEN*);
using PFN_SQLError = SQLRETURN (*)(SQLHENV, SQLHDBC, SQLHSTMT, SQLCHAR*, SQLINTEGER*, SQLCHAR*,
                                   SQLSMALLINT, SQLSMALLINT*);
using PFN_SQLBindParameter = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT,
                                           SQLSMALLINT, SQLULEN, SQLSMALLINT, SQLPOINTER, SQLLEN,
                                           SQLLEN*);
using PFN_SQLSetParam = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLSMALLINT, SQLULEN,
                                      SQLSMALLINT, SQLPOINTER, SQLLEN*);
using PFN_SQLConnect = SQLRETURN (*)(SQLHDBC, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                     SQLCHAR*, SQLSMALLINT);
using PFN_SQLDriverConnect = SQLRETURN (*)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                                           SQLSMALLINT, SQLSMALLINT*, SQLUSMALLINT);
using PFN_SQLDisconnect = SQLRETURN (*)(SQLHDBC);
using PFN_SQLExecute = SQLRETURN (*)(SQLHSTMT);
using PFN_SQLCancel = SQLRETURN (*)(SQLHSTMT);
using PFN_SQLExecDirect = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
using PFN_SQLFetch = SQLRETURN (*)(SQLHSTMT);
using PFN_SQLPrepare = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLINTEGER);
using PFN_SQLDataSources = SQLRETURN (*)(SQLHENV, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                                         SQLCHAR*, SQLSMALLINT, SQLSMALLINT*);
using PFN_SQLGetData = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN,
                                     SQLLEN*);
using PFN_SQLBindCol = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN,
                                     SQLLEN*);
using PFN_SQLTables = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                    SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT);
using PFN_SQLColumns = PFN_SQLTables;
using PFN_SQLStatistics = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                        SQLCHAR*, SQLSMALLINT, SQLUSMALLINT, SQLUSMALLINT);
using PFN_SQLGetFunctions = SQLRETURN (*)(SQLHDBC, SQLUSMALLINT, SQLUSMALLINT*);
using PFN_SQLPrimaryKeys = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                         SQLCHAR*, SQLSMALLINT);
using PFN_SQLForeignKeys = SQLRETURN (*)(SQLHSTMT, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT,
                                         SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLCHAR*,
                                         SQLSMALLINT, SQLCHAR*, SQLSMALLINT);
using PFN_SQLNumResultCols = SQLRETURN (*)(SQLHSTMT, SQLSMALLINT*);
using PFN_SQLProcedures = PFN_SQLPrimaryKeys;
using PFN_SQLSetConnectOption = SQLRETURN (*)(SQLHDBC, SQLUSMALLINT, SQLULEN);
using PFN_SQLGetTypeInfo = SQLRETURN (*)(SQLHSTMT, SQLSMALLINT);

// The time-stamp record of buffer type 11.
struct TimeStamp {
  // The one signed field. The driver reads and writes this record as raw memory, so the order and
  // widths of the fields are fixed.
  SQLSMALLINT year = 0;
  // Counts from 1, so a default-made record, with month and day 0, is not a calendar date.
  SQLUSMALLINT month = 0;
  SQLUSMALLINT day = 0;
  SQLUSMALLINT hour = 0;
  SQLUSMALLINT minute = 0;
  SQLUSMALLINT second = 0;
  // Billionths of a second: half a second is 500000000, and one millisecond is 1000000.
  SQLUINTEGER fraction = 0;
};
// Six 2-byte fields take 12 bytes, which already aligns the 4-byte fraction, so 12 + 4 = 16 with
// no padding.
static_assert(sizeof(TimeStamp) == 16);

}  // namespace pm::odbc
