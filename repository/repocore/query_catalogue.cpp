// The repository's named queries: loading a catalogue file into qnQuery,
// writing one query row, and keeping the in-memory catalogue in step.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_execution.h"
#include "repository/repocore/query_file.h"

using pm::repocore::ReportString;

namespace {

// Message ids: a malformed catalogue section, then the three stages at which writing a row can
// fail (starting the bulk copy, binding the columns, sending the row).
constexpr UINT kIdsQueryFileSyntax = 21443;
constexpr UINT kIdsQueryBulkInit = 21444;
constexpr UINT kIdsQueryBulkBind = 21445;
constexpr UINT kIdsQueryBulkSend = 21446;

// The system mark of a query is derived from its author alone. The match is exact and minds case,
// and a null author is no system author.
bool IsSystemAuthor(const char* author) {
  return author != nullptr && std::strcmp(author, "System Queries") == 0;
}

// Kinds whose connection keeps a whole catalogue load in one transaction.
bool LoadsInOneTransaction(SHORT kind) { return kind == 200 || kind == 201; }

}  // namespace

// Inserts one row and removes none, so a caller that replaces a query must delete the old row
// first. The strings come by non-const reference because their buffers are bound directly.
TVRRC CQNRepository::ServerWriteQuery(CString& name, CString& text, CString& description,
                                      CString& author, unsigned short classId,
                                      unsigned short outputClassId) {
  BYTE isSystem = IsSystemAuthor(author.c_str()) ? 1 : 0;
  CQNServerProc* proc = GetServerProc();
  const char* repository = GetName();
  if (proc == nullptr) {
    ReportString(kIdsQueryBulkInit, kTvrQueryLoad, kSeverityError, repository);
    return kTvrQueryLoad;
  }
  // When a bulk copy is already under way the row joins it, and whoever started it must end it.
  // Only a copy begun here is closed here.
  const bool own = !IsBulkCopy();
  if (own && proc->BulkCopyInit("qnQuery") != kTvrOk) {
    ReportString(kIdsQueryBulkInit, kTvrQueryLoad, kSeverityError, repository);
    return kTvrQueryLoad;
  }
  // The columns take two signed bytes. An id above 32767 keeps its bits but shows as negative:
  // 40000 is written as -25536.
  SHORT ids[2] = {static_cast<SHORT>(classId), static_cast<SHORT>(outputClassId)};
  // Columns are bound by position, 1 to 7, and the first failure skips the rest. Text lengths
  // count the closing zero. BulkCopySend is given no values, so the strings, ids and isSystem must
  // stay in place until it has run.
  const bool bound = proc->BulkCopyBind(name.data(), 1, "Name", 1, 0x2,
                                        static_cast<LONG>(name.size() + 1)) == kTvrOk &&
                     proc->BulkCopyBind(text.data(), 1, "Text", 2, 0x20,
                                        static_cast<LONG>(text.size() + 1)) == kTvrOk &&
                     proc->BulkCopyBind(description.data(), 1, "Description", 3, 0x2,
                                        static_cast<LONG>(description.size() + 1)) == kTvrOk &&
                     proc->BulkCopyBind(&ids[0], 0, "ClassId", 4, 0x1, 2) == kTvrOk &&
                     proc->BulkCopyBind(&ids[1], 0, "OutputClassId", 5, 0x1, 2) == kTvrOk &&
                     proc->BulkCopyBind(&isSystem, 0, "IsSystem", 6, 0x1, 1) == kTvrOk &&
                     proc->BulkCopyBind(author.data(), 1, "Author", 7, 0x2,
                                        static_cast<LONG>(author.size() + 1)) == kTvrOk;
  if (!bound) {
    // A copy started here is ended on this path too, so that the next write does not find it still
    // open.
    if (own) proc->BulkCopyDone();
    ReportString(kIdsQueryBulkBind, kTvrQueryLoad, kSeverityError, repository);
    return kTvrQueryLoad;
  }
  // Inside a caller's transaction the rows count only at its commit, so
  // the bulk copy's count says nothing there.
  const bool outer = proc->isTransaction() != 0;
  bool sent = proc->BulkCopySend() == kTvrOk;
  // The order of the tests matters: BulkCopyDone must run for an own copy even when the send
  // failed or a transaction is open. Outside a transaction, a count of 0 means the row did not
  // arrive.
  if (own && proc->BulkCopyDone() == 0 && !outer) sent = false;
  if (!sent) {
    ReportString(kIdsQueryBulkSend, kTvrQueryLoad, kSeverityError, repository);
    return kTvrQueryLoad;
  }
  // This kind commits each row at once; QueryUpdate in turn opens no transaction for it.
  if (proc->GetDbmsType() == 174) {
    proc->m_bInTransaction = 0;
    proc->Commit();
  }
  return 0;
}

// Replaces the query of that name. Null texts are stored as empty ones, and the local copies give
// the calls below writable buffers.
TVRRC CQNRepository::QueryUpdate(const char* name, const char* text, const char* description,
                                 const char* author, unsigned short classId,
                                 unsigned short outputClassId) {
  CString n = name != nullptr ? name : "";
  CString t = text != nullptr ? text : "";
  CString d = description != nullptr ? description : "";
  CString a = author != nullptr ? author : "";
  // The delete and the insert go together: a failed insert keeps the old
  // query.
  CQNServerProc* proc = GetServerProc();
  // A transaction is opened only when none is running. During a catalogue load that runs in one
  // transaction this is false, so a single query neither commits nor rolls back the whole load.
  const bool own = proc != nullptr && proc->isTransaction() == 0 && proc->GetDbmsType() != 174;
  if (own && proc->StartTransaction() != kTvrOk) {
    // The flag is cleared after a failed start so that later calls do not take a transaction for
    // open.
    proc->m_bInTransaction = 0;
    return kTvrQueryLoad;
  }
  int result = 0;
  TVRRC rc =
      ServerCall("qn_Query_Delete", &result, 1, 0x2, n.data(), static_cast<int>(n.size() + 1));
  // Only the outcome of the delete call decides whether to go on; the value it puts in result is
  // not looked at.
  if (rc == 0) rc = ServerWriteQuery(n, t, d, a, classId, outputClassId);
  if (own) {
    if (rc == 0) {
      // The query counts as stored only once the commit succeeds. In a caller's transaction the
      // error is just handed up, and the rollback is the caller's.
      if (proc->Commit() != kTvrOk) rc = kTvrQueryLoad;
    } else {
      proc->Rollback();
    }
  }
  return rc;
}

// The arguments choose the action: a row with a name rewrites the query, a row without a name
// deletes it, a name without a row adds one, and neither does nothing. The server is always
// changed before the list, so a failed call leaves the list as it was.
TVRRC CQNRepository::QueryListUpdate(HRTMROW* row, const char* name, const char* text,
                                     const char* description, const char* author) {
  const HRTM list = m_hQueryList;
  const int nameColumn = list != 0 ? OptionalColumn(list, "Name") : -1;
  HRTMROW given = row != nullptr ? *row : 0;
  if (given == 0 && name == nullptr) return 0;
  if (given != 0) {
    // Without a new name the row's stored name is the one deleted.
    CString stored;
    if (name != nullptr) {
      stored = name;
    } else if (nameColumn >= 0 && !rtm_is_null(nameColumn, given)) {
      stored = rtm_row_val(nameColumn, given).AsText();
    }
    int result = 0;
    const TVRRC rc = ServerCall("qn_Query_Delete", &result, 1, 0x2, stored.data(),
                                static_cast<int>(stored.size() + 1));
    if (rc != 0) return rc;
    if (name == nullptr) {
      // The row stays in the list with a null name; it is not removed.
      if (nameColumn >= 0) rtm_set_null(list, given, nameColumn);
      return 0;
    }
  }
  CString n = name, t = text != nullptr ? text : "", d = description != nullptr ? description : "",
          a = author != nullptr ? author : "";
  // Queries written this way carry no class: both ids are 0.
  const TVRRC rc = ServerWriteQuery(n, t, d, a, 0, 0);
  // Without a loaded list there is nothing to keep in step, and the server's answer is final.
  if (rc != 0 || list == 0) return rc;
  const bool isNew = given == 0;
  if (isNew) {
    given = rtm_row_add(list);
    // The caller receives the new row's handle, so its next call with it edits this query instead
    // of adding another.
    if (row != nullptr) *row = given;
  }
  auto set = [&](const char* column, const char* value) {
    // A column the list does not have is passed over, not treated as an error.
    const int c = OptionalColumn(list, column);
    if (c >= 0) rtm_row_set(list, given, c, RtmValue::Text(value));
  };
  set("Name", n.c_str());
  set("Text", t.c_str());
  set("Description", d.c_str());
  if (isNew) {
    set("Author", a.c_str());
    const int c = OptionalColumn(list, "IsSystem");
    // The same test as in ServerWriteQuery, so the new list row and the stored row agree on the
    // mark.
    if (c >= 0) rtm_row_set(list, given, c, RtmValue::Number(IsSystemAuthor(author) ? 1 : 0));
  }
  return 0;
}

// Answers -1 without any "[", 0 for a malformed header and 1 for a good one. "[A|B|N|D|W]SELECT 1"
// has its bars at 2, 4, 6 and 8 and its "]" at 10, giving class A, output class B, name N,
// description D, author W and the text "SELECT 1".
int pm::repocore::ParseCatalogueSection(const std::string& section, CatalogueSection& out) {
  const std::size_t open = section.find('[');
  if (open == std::string::npos) return -1;
  const std::size_t close = section.find(']', open);
  if (close == std::string::npos) return 0;
  std::size_t bars[4];
  std::size_t from = open + 1;
  for (std::size_t& bar : bars) {
    bar = section.find('|', from);
    // All four bars must come before the "]". Fields may be empty, but their bars may not be left
    // out.
    if (bar == std::string::npos || bar > close) return 0;
    from = bar + 1;
  }
  // Every "|" lies before the "]".
  if (section.find('|', bars[3] + 1) < close) return 0;
  out.className = section.substr(open + 1, bars[0] - open - 1);
  out.outputClassName = section.substr(bars[0] + 1, bars[1] - bars[0] - 1);
  out.name = section.substr(bars[1] + 1, bars[2] - bars[1] - 1);
  out.description = section.substr(bars[2] + 1, bars[3] - bars[2] - 1);
  out.author = section.substr(bars[3] + 1, close - bars[3] - 1);
  // Only the name is required. The header fields of out are already overwritten here, so out is of
  // use only after the answer 1.
  if (out.name.empty()) return 0;
  // The text ends at the next "[", so a query in a catalogue file cannot contain that character.
  const std::size_t end = section.find('[', close + 1);
  out.text =
      section.substr(close + 1, end == std::string::npos ? std::string::npos : end - close - 1);
  return 1;
}

// Loads every section of a catalogue file, replacing queries of the same name. It stops at the
// first error; whether earlier queries then remain depends on the transaction below.
TVRRC CQNRepository::ServerLoadQueries(const char* name) {
  CQNServerProc* proc = GetServerProc();
  if (proc == nullptr || name == nullptr) return kTvrQueryFileMissing;
  CString base = name;
  CQueryFile::BuildFullPath(base);
  std::string path = base;
  std::replace(path.begin(), path.end(), '\\', '/');
  const char* batExt = proc->GetBatExt();
  std::error_code ec;
  std::string chosen;
  // A file with the extension of the connected DBMS is preferred to the general .SQL one. The
  // error_code form makes a failed lookup count as a missing file instead of throwing.
  if (batExt != nullptr && *batExt != 0 && std::filesystem::is_regular_file(path + batExt, ec)) {
    chosen = path + batExt;
  } else if (std::filesystem::is_regular_file(path + ".SQL", ec)) {
    chosen = path + ".SQL";
  } else {
    return kTvrQueryFileMissing;
  }
  CQueryFile file(chosen.c_str());
  const unsigned long length = file.GetLength();
  HRTM classes = 0;
  const char* command = ExtGetAppServerCommand(proc->GetDbmsSql(), 8);
  // The table of classes is fetched once, before the load, so that the class names in the headers
  // can be turned into ids.
  TVRRC rc = ServerExecuteQueryText(command != nullptr ? command : "", nullptr, &classes, 25,
                                    nullptr, nullptr, nullptr, 0);
  if (rc != 0) {
    if (classes != 0) rtm_delete(classes);
    return rc;
  }
  const int classNameColumn = classes != 0 ? OptionalColumn(classes, "ClassName") : -1;
  const int classIdColumn = classes != 0 ? OptionalColumn(classes, "ClassId") : -1;
  const SHORT kind = proc->GetDbmsType();
  const bool oneLine = kind == 174 || kind == 179;
  // With this transaction a bad section undoes the whole load. For the other kinds, the queries
  // stored before it stay unless the caller's own transaction is rolled back.
  const bool transaction = LoadsInOneTransaction(kind) && proc->isTransaction() == 0;
  if (transaction && proc->StartTransaction() != kTvrOk) {
    proc->m_bInTransaction = 0;
    if (classes != 0) rtm_delete(classes);
    return kTvrQueryLoad;
  }
  auto classId = [&](const std::string& className, unsigned short& id) {
    id = 0;
    // An empty class name is valid and means id 0; a name that is not in the table makes the
    // section an error.
    if (className.empty()) return true;
    if (classNameColumn < 0 || classIdColumn < 0) return false;
    const HRTMROW r = rtm_find_row(classes, classNameColumn, RtmValue::Text(className.c_str()));
    if (r == 0) return false;
    id = static_cast<unsigned short>(rtm_row_val(classIdColumn, r).AsLong());
    return true;
  };
  CString section;
  // What the first read returns is dropped; parsing begins with the second.
  if (file.Read(&section, "[", 0, 1) != 0) {
    while (rc == 0 && file.Read(&section, "[", 0, 1) != 0) {
      pm::repocore::CatalogueSection parsed;
      const int header = pm::repocore::ParseCatalogueSection(section, parsed);
      if (header < 0) break;  // no "[": the load ends
      unsigned short id = 0, outputId = 0;
      // The class names are looked up only after a good header, since parsed is not filled
      // otherwise.
      const bool ok =
          header > 0 && classId(parsed.className, id) && classId(parsed.outputClassName, outputId);
      if (!ok) {
        ReportString(kIdsQueryFileSyntax, kTvrQueryLoad, kSeverityError, GetName(),
                     file.GetFullPath(), static_cast<long>(file.GetNumLines()));
        rc = kTvrQueryLoad;
        break;
      }
      const std::string& queryName = parsed.name;
      const std::string& description = parsed.description;
      const std::string& author = parsed.author;
      std::string& text = parsed.text;
      // For these kinds each line break character becomes a blank, so a CR LF pair leaves two and
      // the text keeps its length.
      if (oneLine) {
        for (char& c : text) {
          if (c == '\r' || c == '\n') c = ' ';
        }
      }
      rc = QueryUpdate(queryName.c_str(), text.c_str(), description.c_str(), author.c_str(), id,
                       outputId);
      // An empty length would divide by zero. The product is taken in 64 bits because 50,000,000
      // bytes times 100 no longer fits in 32; 1500 of 6000 bytes gives 25.
      if (rc == 0 && length != 0) {
        const unsigned percent = static_cast<unsigned>(
            static_cast<unsigned long long>(file.GetBytesRead()) * 100 / length);
        CMessage progress("%%%d", 0, kSeverityInfo, percent);
      }
    }
  }
  // Only a transaction opened here is ended here. Running out of sections leaves rc at 0 and
  // commits what was loaded.
  if (transaction) {
    if (rc == 0) {
      if (proc->Commit() != kTvrOk) rc = kTvrQueryLoad;
    } else {
      proc->Rollback();
    }
  }
  if (classes != 0) rtm_delete(classes);
  return rc;
}
