#pragma once
// Query execution's helpers and partners: keyword substitution, the
// select-list rewriting of Informix, and the calls into parts of the layer
// that query execution needs but does not own (the query connection of a
// repository that is not current, the load of the query catalogue, the
// retrieve functions of the built-in table, the macro relationships and
// the logged-in user's object).
#include <functional>
#include <string>
#include <vector>

#include "repoobjects_export.h"
#include "repository/repocore/qn_object.h"

class CQNUser;

// Messages of query execution.
inline constexpr UINT kIdsIntegerQueryNotNumeric = 21441;
inline constexpr UINT kIdsQueryWithoutRepository = 21442;
inline constexpr UINT kIdsUnknownQuery = 21554;
// A caller's value that would change what the query does (our own text).
inline constexpr UINT kIdsQueryValueRefused = 33802;

namespace pm::repocore {

struct QueryPartnerCalls {
  // The query connection of a repository that is not the current one: the
  // repository's ConnectForQuery.
  std::function<TVRRC(CQNRepository*)> connectForQuery;
  // LoadSystemTables (0, 0) when the repository's catalogue is absent;
  // until built 26.
  std::function<TVRRC(CQNRepository*)> loadSystemTables;
  // The retrieve functions: the server-log report (rows 0 to 2), the
  // log-archive report (rows 3 to 5) and the library trees (row 6), called
  // as (row, object, repository, table target, callback, 0, filter
  // context); tests put doubles in.
  std::function<TVRRC(unsigned, unsigned long, CQNRepository*, HRTM*, QNQueryCallback, int, void*)>
      serverLogReport;
  std::function<TVRRC(unsigned, unsigned long, CQNRepository*, HRTM*, QNQueryCallback, int, void*)>
      logArchiveReport;
  std::function<TVRRC(unsigned, unsigned long, CQNRepository*, HRTM*, QNQueryCallback, int, void*)>
      libraryTrees;
  // GetMacroRelationshipId (name) of the repository; until built 0.
  std::function<unsigned short(CQNRepository*, const char*)> macroRelationshipId;
  // The object of the logged-in user: by default the user itself.
  std::function<CQNObject*(CQNUser*)> userObject;
};
// Installs the calls (empty members keep their defaults) and answers the
// ones it replaces.
REPOOBJECTS_API QueryPartnerCalls SetQueryPartnerCalls(QueryPartnerCalls calls);
// The calls in place (every member set).
REPOOBJECTS_API const QueryPartnerCalls& QueryPartners();

// The keywords of the text replaced left to right: "%$n title$" becomes
// "cn" (the alias text kept in aliases), a keyword of the table takes what
// the object or the repository supplies, else what the callback gives. A
// keyword nobody supplies stays. Answers 0, 1 when the callback refused a
// keyword, or 20 (after message 33802) when a caller's text would stand
// outside a quoted literal without being a list of numbers.
REPOOBJECTS_API TVRRC SubstituteKeywords(const char* name, const std::string& text,
                                         unsigned long object, CQNRepository* repository,
                                         QNQueryCallback callback, std::string& sql,
                                         std::vector<std::string>& aliases);

// Informix: each select item that carries a column name gets the alias
// " C<n>" in its place; the names go into the empty entries of
// columnNames (which grows as needed).
REPOOBJECTS_API std::string RewriteSelectList(const std::string& text,
                                              std::vector<std::string>& columnNames);

}  // namespace pm::repocore
