#pragma once
// What the call set's parts share: slot arguments and binds, the growing
// statement buffer, and the built-in command formatter.
#include <string>
#include <vector>

#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient {

// Kinds whose long ids travel as lower-case hexadecimal text.
bool SendsLongIdsAsHex(const SqlStruct* conn);
std::string LowerHex(const void* bytes, std::size_t length);
bool IsTextFlags(DWORD flags);
bool IsTimeFlags(DWORD flags);

// The statement buffer holds a copy of the last statement built; it grows
// to fit.
void StoreStatement(SqlStruct* conn, const std::string& text);
bool EnsureStatementBuffer(SqlStruct* conn);

// The text of a slot in an argument or value list: a marker, or the value
// as a literal.
std::string ArgumentText(const SqlStruct* conn, const AppServerParam& p, const char* prefix);
int BindSlot(SqlStruct* conn, AppServerParam& p);
int BindAllSlots(SqlStruct* conn);
// Frees what the slots hold and zeroes all of them.
void FreeSlots(SqlStruct* conn);

// A version text "major.minor...": a nonzero minor gives the configured
// version as the major. Answers 1.
int ParseDatabaseVersion(const char* text, int configured, int* major, int* minor);

// A name that may be formatted into a command: letters, digits, "_" and
// "$", 1 to 128 characters.
DBCLIENT_API bool IsPlainIdentifier(const char* name);

// Fills a built-in command: "%s" places in order, else "%1" and "%2".
// Refuses (false) an argument that is not a plain identifier, more "%s"
// than arguments, or a "%" directive other than "%s" and "%%".
DBCLIENT_API bool FormatCommand(const char* text, const std::vector<std::string>& args,
                                std::string* out);

}  // namespace pm::dbclient
