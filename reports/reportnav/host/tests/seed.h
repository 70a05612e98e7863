#pragma once
// A small repository for trying and testing reportbrowser: two libraries
// with a model each, a table of orders (text, number and time columns and
// the library's id) and the named queries "Open Orders" (author "Library
// Reports", filtered on %LibraryId) and "By Customer" (author "Reports",
// parameter %Customer).
#include <string>

class CQNServerProc;

namespace pm::reportnav::host {

// The repository's statements, in order.
const char* const* SeedStatements(int* count);
// Runs them on the connection; false with the failing statement.
bool SeedRepository(CQNServerProc* proc, std::string* why);

}  // namespace pm::reportnav::host
