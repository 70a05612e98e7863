#pragma once
// Query execution's helpers and partners: keyword substitution, the
// select-list rewriting of Informix, and the calls into parts of the layer
// that query execution needs but does not own (the query connection of a
// repository that is not current, the load of the query catalogue, the
// retrieve functions of the built-in table, the macro relationships and
// the logged-in user's object).
#include <chrono>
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

// A query text refused because it could change data while only reading is
// allowed (our own text), by the program or by the server.
inline constexpr UINT kIdsQueryReadOnlyRefused = 33840;
// The ends of a read-only text that came back without rows (our own
// texts): stopped at the timeout (its seconds), cancelled, or failed on
// the server (its reason, plainly).
inline constexpr UINT kIdsQueryTimedOut = 33870;
inline constexpr UINT kIdsQueryCancelled = 33871;
inline constexpr UINT kIdsQueryNotCompleted = 33872;

namespace pm::repocore {

// The longest a read-only text runs: long enough for a report over a large
// repository, short enough that a forgotten text does not hold its snapshot
// and its table locks (which keep the repository manager's Update waiting)
// for long; the user's Cancel ends it sooner.
inline constexpr std::chrono::milliseconds kReadOnlyQueryTimeout{300000};
// The timeout in force, and a shorter one for tests (a value of 0 or less
// puts the default back); answers the one before.
REPOOBJECTS_API std::chrono::milliseconds ReadOnlyQueryTimeout();
REPOOBJECTS_API std::chrono::milliseconds SetReadOnlyQueryTimeout(
    std::chrono::milliseconds timeout);

// While one lives, the next query text run on a connection (not the queries
// that run inside it) may only read: it must be one statement that starts
// as a reading one (SELECT, WITH, VALUES, TABLE, EXPLAIN, SHOW), else it is
// refused with message 33840 before it reaches the server; and it runs so
// that the server itself refuses any write (PostgreSQL: in a read-only
// transaction rolled back afterwards; SQLite: with the connection in
// query-only mode). Its statements run on a thread of their own, bounded by
// the timeout (PostgreSQL: also the server's statement timeout); meanwhile
// the calling thread asks the query callback on, as a progress call without
// a row count (-1), every 50 ms, and its answer 0 cancels the statement on
// the server. Nothing the server says is shown or logged as it comes: when
// no result comes back, one message says why in the program's words (33840
// for a write the server refused, 33870, 33871 or 33872), logged for the
// caller to show (the browser does, once).
class REPOOBJECTS_API ReadOnlyQuery {
 public:
  ReadOnlyQuery();
  ~ReadOnlyQuery();
  ReadOnlyQuery(const ReadOnlyQuery&) = delete;
  ReadOnlyQuery& operator=(const ReadOnlyQuery&) = delete;

 private:
  bool outer_;
};
// While one lives, the next query text run on a connection (not the queries
// inside it) that may also write (no ReadOnlyQuery) runs as a read-only one
// does, without its bounds: its statements on a thread of their own while
// the calling thread asks the query callback on (a progress call without a
// row count, every 50 ms), whose answer 0 cancels the statement on the
// server (SQLite: interrupts it); no timeout ends it. What the server says
// is held: when no result comes back, one message says why (33871 for a
// cancel, else 33872 with the server's reason), logged for the caller.
class REPOOBJECTS_API CancellableQuery {
 public:
  CancellableQuery();
  ~CancellableQuery();
  CancellableQuery(const CancellableQuery&) = delete;
  CancellableQuery& operator=(const CancellableQuery&) = delete;

 private:
  bool outer_;
};

// Whether a text is one statement that begins as a reading one (comments,
// blanks and opening parentheses before it and a closing ";" after it
// aside).
REPOOBJECTS_API bool IsSingleReadingStatement(const std::string& text);

// The text with each comment outside literals, quoted names and dollar
// quotes replaced by a blank (a line comment by its line's end).
REPOOBJECTS_API std::string WithoutComments(const std::string& text);

// What query execution asks of the repository and of the log reports.
class REPOOBJECTS_API QueryPartnerHost {
 public:
  virtual ~QueryPartnerHost() = default;
  // The query connection of a repository that is not the current one.
  virtual TVRRC connectForQuery(CQNRepository* repository) = 0;
  // Loads the system tables when the repository's catalogue is absent.
  virtual TVRRC loadSystemTables(CQNRepository* repository) = 0;
  // The retrieve functions: the server-log report (rows 0 to 2), the
  // log-archive report (rows 3 to 5) and the library trees (row 6), called
  // as (row, object, repository, table target, callback, 0, filter
  // context).
  virtual TVRRC serverLogReport(unsigned row, unsigned long object, CQNRepository* repository,
                                HRTM* table, QNQueryCallback callback, int zero, void* context) = 0;
  virtual TVRRC logArchiveReport(unsigned row, unsigned long object, CQNRepository* repository,
                                 HRTM* table, QNQueryCallback callback, int zero,
                                 void* context) = 0;
  virtual TVRRC libraryTrees(unsigned row, unsigned long object, CQNRepository* repository,
                             HRTM* table, QNQueryCallback callback, int zero, void* context) = 0;
  virtual unsigned short macroRelationshipId(CQNRepository* repository, const char* name) = 0;
  // The object of the logged-in user.
  virtual CQNObject* userObject(CQNUser* user) = 0;
};
// The repository's ConnectForQuery, LoadSystemTables (0, 0) and
// GetMacroRelationshipId, the log reports' RetrieveTraceLog and
// RetrieveTraceArchive, the library trees of the query asked for (else of
// the row's server query) and the user itself; tests derive their answers
// from it.
class REPOOBJECTS_API BuiltQueryPartners : public QueryPartnerHost {
 public:
  TVRRC connectForQuery(CQNRepository* repository) override;
  TVRRC loadSystemTables(CQNRepository* repository) override;
  TVRRC serverLogReport(unsigned row, unsigned long object, CQNRepository* repository, HRTM* table,
                        QNQueryCallback callback, int zero, void* context) override;
  TVRRC logArchiveReport(unsigned row, unsigned long object, CQNRepository* repository, HRTM* table,
                         QNQueryCallback callback, int zero, void* context) override;
  TVRRC libraryTrees(unsigned row, unsigned long object, CQNRepository* repository, HRTM* table,
                     QNQueryCallback callback, int zero, void* context) override;
  unsigned short macroRelationshipId(CQNRepository* repository, const char* name) override;
  CQNObject* userObject(CQNUser* user) override;
};
// The host is not owned; null puts BuiltQueryPartners back.
REPOOBJECTS_API void SetQueryPartnerHost(QueryPartnerHost* host);
REPOOBJECTS_API QueryPartnerHost& CurrentQueryPartnerHost();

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
