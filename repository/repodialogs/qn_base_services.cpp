// The application base's services on the repository: the repository list,
// libraries, named queries with parameters, look-ups by name, the user's
// locked models, the session's access to an object, and the long-operation
// protocol that routes the layer's status texts to a progress control.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repository_map.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/qn_path.h"

namespace {

constexpr WORD kOpenMembers = 0x42;  // opens a list with its elements

// Compares byte by byte, and the names match only when both strings end at the same step. "Sales"
// against "SalesHistory" leaves the loop with the second pointer on "H", so the answer is false. A
// null on either side matches nothing, not even another null.
bool SameNameNoCase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    // std::tolower is defined only for unsigned char values and EOF. A plain char above 0x7F may
    // be negative, hence the casts.
    const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return *a == '\0' && *b == '\0';
}

// The numeric cell of a column as a 32-bit value; 0 when absent or null.
LONG NumberAt(HRTM table, HRTMROW row, const char* column) {
  // Testing the column first lets callers ask for one that only some catalogues return; they get 0
  // instead of an invalid index.
  if (table == 0 || row == 0 || !rtm_col_exists(table, column)) return 0;
  const int index = rtm_col_index(table, column);
  if (rtm_is_null(index, row)) return 0;
  return static_cast<LONG>(rtm_row_val(index, row).low);
}

// Never answers null: a missing row, column or value becomes an empty string, so callers can pass
// the result straight on.
const char* TextAt(HRTM table, HRTMROW row, const char* column) {
  if (table == 0 || row == 0 || !rtm_col_exists(table, column)) return "";
  const int index = rtm_col_index(table, column);
  if (rtm_is_null(index, row)) return "";
  const char* text = rtm_row_val(index, row).AsText();
  return text != nullptr ? text : "";
}

// "Quillon://<library>/<model>\n" for each model the user's sessions hold
// open, only those of `sessions` when given; a model that several sessions
// hold is listed once. The query of a repository whose catalogue predates
// the session column lists every session's models.
int LockedDiagrams(DWORD repository, const std::vector<DWORD>* sessions, std::string& text) {
  // Cleared before the query, so that a query without a result leaves an empty text and the answer
  // 0 rather than an earlier list.
  text.clear();
  const HRTM table =
      QNQueryExecute(repository, "Plugin Get User Locked Models", nullptr, nullptr, 20);
  if (table != 0) {
    // An empty `sessions` vector still filters: with the column present no row passes and the list
    // stays empty. Only a null pointer asks for every session.
    const bool bySession = sessions != nullptr && rtm_col_exists(table, "SessionId");
    std::set<LONG> listed;
    CRtmIterator* iterator = rtm_iter_create(table);
    // Each rtm_iter_get call hands out the next row and 0 ends the loop. The call sits in the loop
    // header so that both `continue` statements below still advance.
    for (HRTMROW row = iterator != nullptr ? rtm_iter_get(iterator) : 0; row != 0;
         row = rtm_iter_get(iterator)) {
      if (bySession &&
          std::find(sessions->begin(), sessions->end(),
                    static_cast<DWORD>(NumberAt(table, row, "SessionId"))) == sessions->end())
        continue;
      // Has to come after the session filter. If another session's row for model 7 were entered
      // first, the wanted session's row for model 7 would then look like a duplicate and the model
      // would be missing from the list.
      if (!listed.insert(NumberAt(table, row, "DiagramId")).second) continue;
      const QNOPath path("", TextAt(table, row, "LibraryName"), TextAt(table, row, "DiagramName"),
                         "", "", "", nullptr);
      text += path.EmitPath(10);
      text += "\n";
    }
    if (iterator != nullptr) rtm_iter_destroy(iterator);
    rtm_delete(table);
  }
  return text.empty() ? 0 : 1;
}

}  // namespace

// --- The repository list -------------------------------------------------------------------

void CQNBaseApp::RefreshRepositoryList() {
  // The old list goes first, so repeated refreshes do not pile up handles and a failed allocation
  // leaves no list instead of a stale one.
  DropRepositoryList();
  if (QNListObjectAllocate("Quillon", "Repositories", &m_hRepositoryList) != 0) {
    // The other list methods take 0 to mean "no list", so the handle is reset in case the failed
    // call wrote to it.
    m_hRepositoryList = 0;
    return;
  }
  QNObjectOpen(m_hRepositoryList, kOpenMembers);
}

void CQNBaseApp::DropRepositoryList() {
  // Makes the call harmless when no list is held, as on the first refresh or a second drop.
  if (m_hRepositoryList == 0) return;
  QNObjectClose(m_hRepositoryList);
  QNObjectDrop(m_hRepositoryList);
  m_hRepositoryList = 0;
}

DWORD CQNBaseApp::GetRepositoryAt(unsigned index) const {
  // The index counts from 0, as in the loop of FindRepository. Without a list the answer is 0.
  return m_hRepositoryList != 0 ? QNObjectSelect(m_hRepositoryList, static_cast<int>(index)) : 0;
}

DWORD CQNBaseApp::FindRepository(const char* name) const {
  // Whole names: a prefix match would let "Sales" stand for "SalesHistory".
  if (m_hRepositoryList == 0 || name == nullptr) return 0;
  const int size = QNObjectSize(m_hRepositoryList);
  for (int i = 0; i < size; ++i) {
    const DWORD repository = QNObjectSelect(m_hRepositoryList, i);
    if (repository != 0 && SameNameNoCase(name, QNObjectName(repository))) return repository;
  }
  return 0;
}

DWORD CQNBaseApp::OpenLibrary(DWORD libraryId, int unused) {
  (void)unused;
  DWORD library = 0;
  if (QNObjectAllocateClosed(libraryId, GetCurrentRepository(), &library) != 0 || library == 0)
    return 0;
  TVRRC rc = 0;
  {
    // The inner block limits the wait cursor to the open call, the step that loads the library's
    // members.
    pm::platform::WaitCursor wait;
    rc = QNObjectOpen(library, kOpenMembers);
  }
  if (rc != 0) {
    // Allocation already produced a handle, so a failed open has to drop it here; the caller sees
    // only 0. On success nothing here keeps the handle, and releasing it is up to the caller.
    QNObjectDrop(library);
    return 0;
  }
  return library;
}

// --- Named queries -------------------------------------------------------------------------

TVRRC CQNBaseApp::QueryExecute(const char* queryName, HRTM* table, WORD count,
                               const QNQueryParameter* parameters) {
  // The member holds the parameters of one query at a time. QueryParameterResolver gets no context
  // argument and finds them through the application object, which is why they are not a local.
  if (m_hQueryParameters != 0) {
    rtm_delete(m_hQueryParameters);
    m_hQueryParameters = 0;
  }
  if (count != 0 && parameters != nullptr) {
    m_hQueryParameters = rtm_create("Query Parameters", count, 2);
    const int nameColumn = rtm_col_add(m_hQueryParameters, RTM_COL_STRING, "Parameter");
    const int valueColumn = rtm_col_add(m_hQueryParameters, RTM_COL_STRING, "Value");
    for (WORD i = 0; i < count; ++i) {
      const QNQueryParameter& p = parameters[i];
      std::string value;
      // `value` must point to an object of exactly `size` bytes, because it is read through a
      // pointer of that width. The byte 0xFF with size 1 becomes "255", while a short with all
      // bits set and size 2 becomes "-1". A null value gives "0".
      if (p.type == kQNParamNumber) {
        long number = 0;
        if (p.value != nullptr) {
          if (p.size == 1) {
            number = *static_cast<const unsigned char*>(p.value);
          } else if (p.size == 2) {
            number = *static_cast<const short*>(p.value);
          } else if (p.size == 4) {
            number = *static_cast<const int*>(p.value);
          }
        }
        value = std::to_string(number);
      } else if (p.type == kQNParamText && p.value != nullptr) {
        value = static_cast<const char*>(p.value);
      }
      const HRTMROW row = rtm_row_add(m_hQueryParameters);
      rtm_row_set(m_hQueryParameters, row, nameColumn,
                  RtmValue::Text(p.name != nullptr ? p.name : ""));
      rtm_row_set(m_hQueryParameters, row, valueColumn, RtmValue::Text(value.c_str()));
    }
  }
  // The parameter table has to stay in place during this call, since the resolver reads it when
  // the layer asks for a value. It is released straight afterwards.
  const HRTM result = QNQueryExecute(GetCurrentRepository(), queryName, nullptr,
                                     &pm::repodialogs::QueryParameterResolver, 10);
  // The return value is 0 even when the query gave nothing, so callers must test the table handle,
  // as FindDiagram does.
  if (table != nullptr) *table = result;
  if (m_hQueryParameters != 0) {
    rtm_delete(m_hQueryParameters);
    m_hQueryParameters = 0;
  }
  return 0;
}

namespace pm::repodialogs {

int QueryParameterResolver(DWORD repository, const char* name, char* buffer, int size) {
  (void)repository;
  // A null name is answered before the buffer is looked at, so nothing is written in that case.
  if (name == nullptr) return 1;
  CQNBaseApp* app = QNGetBaseApp();
  const HRTM parameters = app != nullptr ? app->m_hQueryParameters : 0;
  if (parameters == 0 || buffer == nullptr) return 0;
  const int nameColumn = rtm_col_index(parameters, "Parameter");
  const int valueColumn = rtm_col_index(parameters, "Value");
  if (nameColumn < 0 || valueColumn < 0) return 0;
  // Names are looked up as QueryExecute stored them, including the leading "%".
  const HRTMROW row = rtm_find_row(parameters, nameColumn, RtmValue::Text(name));
  if (row == 0) return 0;
  const char* value = rtm_is_null(valueColumn, row) ? "" : rtm_row_val(valueColumn, row).AsText();
  if (value == nullptr) value = "";
  // A value that does not fit is refused rather than cut.
  const std::size_t length = std::strlen(value);
  // The terminator needs a byte too: with size 5, "1234" is copied and "12345" is refused.
  if (size <= 0 || length >= static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, value, length + 1);
  return 1;
}

}  // namespace pm::repodialogs

// --- Look-ups ------------------------------------------------------------------------------

DWORD CQNBaseApp::FindDiagram(DWORD library, DWORD parent, const char* name) {
  // The name goes as it is: the layer doubles the apostrophes of a value it
  // pastes into a literal.
  const CString given = name != nullptr ? name : "";
  // The parameters hold only pointers, so both ids and `given` must be locals that live until
  // QueryExecute returns. They are ints to match the size 4 given below.
  const int libraryId = static_cast<int>(QNObjectId(library));
  const int parentId = static_cast<int>(QNObjectId(parent));
  const QNQueryParameter parameters[] = {
      {"%Library_Id", kQNParamNumber, &libraryId, 4},
      {"%Parent_Id", kQNParamNumber, &parentId, 4},
      {"%Diagram_Name", kQNParamText, given.c_str(), 0},
  };
  HRTM table = 0;
  QueryExecute("Library Find Diagram", &table, 3, parameters);
  if (table == 0) return 0;
  // A row handle of 0 or a null Id comes back as 0, the answer for "not found". The id is read
  // before the table is deleted.
  const DWORD id = static_cast<DWORD>(NumberAt(table, rtm_nth_row(table, 0), "Id"));
  rtm_delete(table);
  return id;
}

int CQNBaseApp::IsUserAdmin() {
  const DWORD repository = GetCurrentRepository();
  if (repository == 0) return 0;
  const DWORD user = QNSessionUser(repository);
  if (user == 0) return 0;
  int isDbo = 0, isAdministrator = 0;
  // A property that cannot be read counts as a right the user lacks, so a failed call never grants
  // administrator standing.
  if (QNPropertyGet(user, "Is DBO", 1, 4, &isDbo) != 0) isDbo = 0;
  if (QNPropertyGet(user, "Is Administrator", 1, 4, &isAdministrator) != 0) isAdministrator = 0;
  return isDbo != 0 || isAdministrator != 0 ? 1 : 0;
}

int CQNBaseApp::GetLockedDiagramList(DWORD repository, std::string& text) {
  return LockedDiagrams(repository, nullptr, text);
}

int CQNBaseApp::GetLockedDiagramList(DWORD repository, const std::vector<DWORD>& sessions,
                                     std::string& text) {
  return LockedDiagrams(repository, &sessions, text);
}

int CQNBaseApp::FindPunitByName(const char* unitName, const char* libraryName,
                                CQNFactoryContext* unit, CQNFactoryContext* library) {
  const DWORD repository = GetCurrentRepository();
  if (repository == 0) return 0;
  CRepositoryMap map;
  map.SetQuery("Repository Map To Persistence Units");
  if (map.Attach(repository) == 0) return 0;
  const HRTMROW libraryRow = map.Find(libraryName, 0, 1);
  if (libraryRow == 0 || map.Class(libraryRow) == nullptr ||
      std::strcmp(map.Class(libraryRow), "Library") != 0)
    return 0;
  // Must precede the search for the unit, which takes the library's id from this context. When the
  // unit is then not found, the answer is 0 although `library` has already been filled.
  map.InitializeFactoryContext(library, libraryRow);
  const HRTMROW unitRow =
      map.Find(unitName, static_cast<LONG>(QNFactoryContextGetObjectId(library)), -1);
  if (unitRow == 0) return 0;
  map.InitializeFactoryContext(unit, unitRow);
  return 1;
}

extern "C" int QNGetAccessType(DWORD objectId) {
  CQNBaseApp* app = QNGetBaseApp();
  const DWORD repository = app != nullptr ? app->GetCurrentRepository() : 0;
  const DWORD session = repository != 0 ? QNSessionId(repository) : 0;
  // The layer takes the object id in place of the parameter list.
  const HRTM table = QNQueryExecute(
      repository, "Object Get Active Sessions",
      reinterpret_cast<CArray<CString>*>(static_cast<std::uintptr_t>(objectId)), nullptr, 5);
  // Stays -1 unless a row belongs to the current session. A matching row with a null AccessMode
  // gives 0, so 0 and -1 mean different things.
  int answer = -1;
  if (table != 0) {
    const DWORD rows = rtm_get_nrows(table);
    for (DWORD i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_nth_row(table, static_cast<int>(i));
      if (static_cast<DWORD>(NumberAt(table, row, "Id")) == session) {
        answer = static_cast<int>(NumberAt(table, row, "AccessMode"));
        break;
      }
    }
    rtm_delete(table);
  }
  return answer;
}

// --- Long operations -----------------------------------------------------------------------

void CQNBaseApp::BeginExtendedProcess(CWnd* statusWindow, CProgressCtrl* progress) {
  // Each call needs its EndExtendedProcess, which ends the wait cursor and forgets both windows.
  // The pointers are only borrowed, so the windows must exist until then.
  pm::platform::BeginWaitCursor();
  m_bMessageFilterActive = 1;
  m_pStatusWnd = statusWindow;
  m_pProgressCtrl = progress;
  if (m_pProgressCtrl != nullptr) m_pProgressCtrl->ShowWindow(SW_SHOW);
}

void CQNBaseApp::EndExtendedProcess() {
  // Hidden while the pointer is still set; the lines below clear it, after which MessageFilter no
  // longer reaches either window.
  if (m_pProgressCtrl != nullptr) m_pProgressCtrl->ShowWindow(SW_HIDE);
  m_pProgressCtrl = nullptr;
  m_pStatusWnd = nullptr;
  m_bMessageFilterActive = 0;
  pm::platform::EndWaitCursor();
}

int CQNBaseApp::MessageFilter(const char* text) {
  if (text == nullptr) return 1;
  // With a progress control, "%40" sets position 40 and never shows as status text. Without one,
  // the same text goes to the status window unchanged.
  if (m_pProgressCtrl != nullptr && text[0] == '%') {
    // The control's set position (its message 1026); "%abc" gives 0.
    m_pProgressCtrl->SetPos(std::atoi(text + 1));
  } else if (m_pStatusWnd != nullptr) {
    m_pStatusWnd->SetWindowText(text);
  }
  return 1;
}
