#pragma once
// Library trees: a flat result table ("Library Trees") that lists the
// objects of a repository in display order, the repository first, each
// object followed at once by its descendants, every row with its depth and
// the row number of its parent. Built from a named query of the object
// catalogue and the repository's current accesses (locks), or rebuilt in
// tree order from an earlier tree whose rows a caller changed.
#include <string>

#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/qn_types.h"

class CQNRepository;

// Builds a new tree from the named query for the repository; the caller
// owns the table stored into *out (0 on failure).
REPOOBJECTS_API TVRRC LibraryTreesBuild(const char* queryName, CQNRepository* repository,
                                        HRTM* out);
// The catalogue query that the next run of the "Library Trees" row of the
// retrieve table builds from (null or empty: the row's own query). Taken by
// that run, so a nested run uses the row's own query again.
REPOOBJECTS_API void LibraryTreesRequestQuery(const char* queryName);
// Rebuilds the tree order of an old tree into a new table (the old one
// stays the caller's); always 0.
REPOOBJECTS_API TVRRC LibraryTreesUpdate(unsigned long repositoryHandle, HRTM oldTable, HRTM* out);

namespace pm::repocore {

// The query a run of the "Library Trees" row builds from: the one asked for
// (LibraryTreesRequestQuery), else the row's own; the request is used up.
REPOOBJECTS_API std::string LibraryTreesTakeQuery(const char* rowQuery);

// The tree of an input table already read (the catalogue query's rows)
// and the accesses table (0: none); the caller owns the tree. An object
// that is its own ancestor through contexts or containers is placed once
// on each path, never below itself again.
REPOOBJECTS_API HRTM BuildLibraryTree(CQNRepository* repository, HRTM input, HRTM accesses);
// The "Library Trees" table with its 23 columns and no rows; rebuild: the
// later columns that a build fills start null too.
REPOOBJECTS_API HRTM CreateLibraryTreeTable(bool rebuild);

}  // namespace pm::repocore
