/*
 * Runs a modal dialog that shows a repository's users, the models the selected user has accessed
 * and that user's open sessions with their locks, and lets an administrator end one session or all
 * of them. RunSessionManager sets up the dialog, OnInitDialog reads the users, and OnSelChangeUser
 * refreshes everything below the user list. LoadSessions keeps m_lineSessions and m_lineLabels
 * parallel to the lines of the session list, and the button handlers look up the selected line
 * there. After ending sessions, both handlers read the data again and judge the outcome by what is
 * still listed.
 */
#include "repository/repodialogs/session_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "repository/repocore/message.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/session_lists.h"
#include "repository/repodialogs/std_object_tree.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_extdc.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace {

constexpr UINT kTemplate = 20316;
constexpr int kIdUsers = 30022;
constexpr int kIdModels = 30016;
constexpr int kIdTerminate = 30026;
constexpr int kIdSessions = 30300;
constexpr int kIdEndSession = 30301;
constexpr UINT kIdsTerminate = 20700;
constexpr UINT kIdsTerminated = 20730;
constexpr UINT kIdsTerminateRefused = 20731;
constexpr UINT kIdsEndSession = 20732;
constexpr UINT kIdsSessionNotEnded = 20733;

LONG Number(HRTM table, HRTMROW row, const char* name) {
  return pm::repodialogs::CellNumber(table, row, name);
}
std::string Text(HRTM table, HRTMROW row, const char* name) {
  return pm::repodialogs::CellText(table, row, name);
}

// "2027-01-03 08:15" of a time cell, empty for a null one.
std::string TimeText(HRTM table, HRTMROW row, const char* name) {
  const int col = table != 0 && rtm_col_exists(table, name) ? rtm_col_index(table, name) : -1;
  if (col < 0 || row == 0 || rtm_is_null(col, row) || rtm_col_type(table, col) != RTM_COL_TIME)
    return "";
  // Years count from 1900 and months from 0: a cell with year 127, month 0, day 3, 8 hours and 15
  // minutes prints as "2027-01-03 08:15". Day 0 marks a cell without a time.
  const RtmTime* t = rtm_row_val(col, row).AsTime();
  if (t == nullptr || t->tm_mday == 0) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld %02ld:%02ld",
                static_cast<long>(t->tm_year) + 1900, static_cast<long>(t->tm_mon) + 1,
                static_cast<long>(t->tm_mday), static_cast<long>(t->tm_hour),
                static_cast<long>(t->tm_min));
  return text;
}

// "17 (held by psql)": a session's number and its application's name.
std::string SessionLabel(HRTM table, HRTMROW row) {
  // Only the brackets are added here; words such as "held by" come from the Application cell
  // itself. An empty cell gives "17 ()".
  return std::to_string(Number(table, row, "Id")) + " (" + Text(table, row, "Application") + ")";
}

// A session's line: its number, its application's name (what a client
// other than the program called its session) and its start.
std::string SessionLine(HRTM table, HRTMROW row, bool own) {
  // With all parts present: "Session 17 (held by psql), since 2027-01-03 08:15 (this program)".
  std::string line = "Session " + SessionLabel(table, row);
  const std::string since = TimeText(table, row, "SessionStart");
  if (!since.empty()) line += ", since " + since;
  if (own) line += " (this program)";
  return line;
}

// A lock's line: its type and what its id names. Users and objects are
// numbered apart, so one id may name both an object and a user.
std::string LockLine(HRTM table, HRTMROW row) {
  // CellText gives an empty string for a null cell, so emptiness tells which of the two names the
  // query found. If it found neither, the line shows the bare id.
  const std::string object = Text(table, row, "ObjectName");
  const std::string user = Text(table, row, "LockedUser");
  const std::string id = std::to_string(Number(table, row, "ObjectId"));
  std::string line = "    " + Text(table, row, "LockType") + " lock on ";
  if (!object.empty() && !user.empty())
    line += "id " + id + ": '" + object + "', user '" + user + "'";
  else if (!object.empty())
    line += "'" + object + "' (id " + id + ")";
  else if (!user.empty())
    line += "user '" + user + "' (id " + id + ")";
  else
    line += "id " + id;
  return line;
}

// Tied to scope, so the normal cursor comes back on each return path, including early ones.
struct CWaitCursor {
  CWaitCursor() { pm::platform::BeginWaitCursor(); }
  ~CWaitCursor() { pm::platform::EndWaitCursor(); }
};

// Swaps in this library's resources for the length of a handler.
struct LibraryResources {
  pm::platform::ScopedResourceHandle scope{pm::repodialogs::RepoDialogsModule()};
};

}  // namespace

// OnInitDialog hands the users table over to this list, which deletes it; the dialog merely uses
// the same handle.
CUserList::~CUserList() {
  if (m_hUsers != 0) rtm_delete(m_hUsers);
}

// --- The accessed models ---

void CAccessedModelList::Clear() {
  // DrawItem checks its index against m_lines, so a paint that arrives before the list box is
  // emptied draws nothing.
  m_lines.clear();
  if (::IsWindow(GetSafeHwnd())) ResetContent();
}

// Walks the model map rather than the query's rows, so the lines follow the map's order and an id
// that occurs twice is listed once. If models 7 and 9 of library 3 were accessed, the lines are
// library 3 at level 0, then 7 and 9 at level 1. Names are stored in m_lines, so the caller may
// delete the table afterwards.
void CAccessedModelList::Load(HRTM accessed) {
  Clear();
  if (accessed == 0) return;
  std::unordered_set<LONG> ids;
  const DWORD rows = rtm_get_nrows(accessed);
  for (DWORD i = 0; i < rows; ++i) ids.insert(Number(accessed, rtm_nth_row(accessed, i), "Id"));
  // Libraries that hold an accessed model, then their accessed models, in
  // map order.
  LONG library = -1;
  for (HRTMROW row = m_map.Start(); row != 0; row = m_map.Next()) {
    const LONG id = m_map.Id(row);
    // Rows above level 2 of the map are skipped even if their id was accessed; a library appears
    // only as the heading of its models.
    if (ids.count(id) == 0 || m_map.Level(row) < 2) continue;
    const LONG container = m_map.Container(row);
    // A heading is added whenever the container changes, which relies on the map giving the models
    // of one library one after another.
    if (container != library) {
      library = container;
      const HRTMROW lib = m_map.Find(container);
      m_lines.push_back(
          {lib != 0 && m_map.Name(lib) != nullptr ? m_map.Name(lib) : "", 0, container});
      // Looking up the library can move the map's current row, and Next continues from there, so
      // the walk is put back on the model.
      m_map.Goto(row);
    }
    m_lines.push_back({m_map.Name(row) != nullptr ? m_map.Name(row) : "", 1, id});
  }
  m_map.Goto(0);
  if (!::IsWindow(GetSafeHwnd())) return;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const int line = AddString(m_lines[i].name.c_str());
    // The item data is the index into m_lines, so drawing does not depend on where the list box
    // placed the string.
    if (line >= 0) SetItemData(line, i);
  }
}

void CAccessedModelList::MeasureItem(MEASUREITEMSTRUCT* item) {
  CQNBaseApp* app = QNGetBaseApp();
  if (item != nullptr && app != nullptr && app->m_nTextHeight > 0)
    item->itemHeight = static_cast<UINT>(app->m_nTextHeight);
}

void CAccessedModelList::DrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->hDC == nullptr || item->itemData >= m_lines.size()) return;
  const Line& line = m_lines[item->itemData];
  CQNBaseApp* app = QNGetBaseApp();
  HDC dc = item->hDC;
  // The background is the same for each line; the item's selected state is not shown.
  if (CKWStdBrush::Brush.m_pWindow != nullptr)
    FillRect(dc, &item->rcItem, CKWStdBrush::Brush.m_pWindow);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, pm::uicontrols::KWSysColor(COLOR_WINDOWTEXT));
  // Level 0 starts 2 pixels in and level 1 at 18. A picture moves the text 18 further, to 36 for a
  // model; without one the text takes the picture's place.
  int x = item->rcItem.left + 2 + line.level * 16;
  CBitmap* picture = nullptr;
  if (app != nullptr) picture = line.level == 0 ? &app->m_bmpLibrary : &app->m_bmpDiagram;
  if (picture != nullptr && picture->GetSafeHandle() != nullptr) {
    CKWExtDC ext(dc);
    ext.ExtDrawBitmap(picture->GetSafeHandle(), x, item->rcItem.top, TRUE, 0xFFFFFFFF, 0, 0);
    x += 18;
  }
  TextOut(dc, x, item->rcItem.top, line.name.c_str(), static_cast<int>(line.name.size()));
}

// --- The dialog ---

CSessionsDlg::CSessionsDlg(CWnd* parent)
    : CQNDialog(kTemplate, parent, 3), m_listModels(m_hRepository, m_map) {
  module_ = pm::repodialogs::RepoDialogsModule();
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr) {
    // The default repository; RunSessionManager may replace it before the dialog opens.
    m_hRepository = app->GetCurrentRepository();
    m_bIsAdmin = app->IsUserAdmin();
  }
}

CSessionsDlg::~CSessionsDlg() {
  m_map.Detach();
  // The users list owns the users table.
  m_hUsers = 0;
}

BOOL CSessionsDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  m_listModels.SubclassDlgItem(kIdModels, this);
  m_listUsers.SubclassDlgItem(kIdUsers, this);
  m_btnTerminate.SubclassDlgItem(kIdTerminate, this);
  m_listSessions.SubclassDlgItem(kIdSessions, this);
  m_btnEndSession.SubclassDlgItem(kIdEndSession, this);
  CQNBaseApp* app = QNGetBaseApp();
  if (app != nullptr) {
    if (app->m_nTextHeight > 0) KWIntegralHeight(&m_listModels, app->m_nTextHeight);
    if (app->m_fontNormal != nullptr) {
      m_listUsers.SetFont(app->m_fontNormal);
      m_listModels.SetFont(app->m_fontNormal);
      m_listSessions.SetFont(app->m_fontNormal);
    }
  }
  CWaitCursor wait;
  // The map must be attached before OnSelChangeUser runs at the end, because the model list walks
  // it.
  m_map.Attach(m_hRepository);
  m_hUsers = QNQueryExecute(m_hRepository, "Repository Get Users", nullptr, nullptr, 25);
  // Ownership passes before the connection check, so the early return below does not leak the
  // table.
  m_listUsers.m_hUsers = m_hUsers;
  if (pm::repocore::ConnectionLost()) {
    // The read failed because the connection is gone (the layer said so
    // once, with how to connect again): no list that looks as if no one
    // were connected.
    EndDialog(IDCANCEL);
    return FALSE;
  }
  const LONG login = QNSessionLoginId();
  if (m_hUsers != 0) {
    const DWORD rows = rtm_get_nrows(m_hUsers);
    for (DWORD i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_nth_row(m_hUsers, i);
      // Groups are in the same table but are not listed.
      if (Number(m_hUsers, row, "IsGroup") != 0) continue;
      const int line = m_listUsers.AddString(Text(m_hUsers, row, "ObjectName").c_str());
      if (line < 0) continue;
      m_listUsers.SetItemData(line, static_cast<DWORD_PTR>(m_listUsers.AddItemDataValue(row)));
      // A login of 0 means it is unknown; without that test it would match users whose
      // ServerUserId cell is null, since those read as 0 too.
      if (login != 0 && Number(m_hUsers, row, "ServerUserId") == login)
        m_nOwnServerUserId = static_cast<DWORD>(login);
    }
  }
  int select = m_listUsers.GetCount() > 0 ? 0 : -1;
  // The own user is looked up once all lines are in, because in a sorted list later additions can
  // shift the line numbers AddString returned earlier.
  if (m_nOwnServerUserId != 0) {
    for (int line = 0; line < m_listUsers.GetCount(); ++line) {
      const HRTMROW row =
          m_listUsers.GetItemDataValue(static_cast<INT_PTR>(m_listUsers.GetItemData(line)));
      if (static_cast<DWORD>(Number(m_hUsers, row, "ServerUserId")) == m_nOwnServerUserId) {
        select = line;
        break;
      }
    }
  }
  if (select >= 0) m_listUsers.SetCurSel(select);
  // SetCurSel sends no selection message, so the handler is called directly to fill the other
  // lists and set the buttons. It also copes with an empty user list.
  OnSelChangeUser();
  return TRUE;
}

void CSessionsDlg::OnCancel() { EndDialog(IDCANCEL); }

// Besides answering a new selection, this is the refresh that OnEndSession and OnTerminate call
// after their work. With no line selected, the user id stays 0 and the lists below stay empty.
void CSessionsDlg::OnSelChangeUser() {
  m_listModels.Clear();
  m_nUserId = 0;
  m_strUserName.clear();
  const int line = m_listUsers.GetCurSel();
  if (line >= 0) {
    const HRTMROW row =
        m_listUsers.GetItemDataValue(static_cast<INT_PTR>(m_listUsers.GetItemData(line)));
    m_nUserId = static_cast<DWORD>(Number(m_hUsers, row, "UserId"));
    m_strUserName = Text(m_hUsers, row, "ObjectName");
    if (m_nUserId != 0) {
      // The user's number itself is passed in the pointer-typed argument, as it is for the session
      // query in LoadSessions.
      HRTM accessed = QNQueryExecute(
          m_hRepository, "User Get Accessed",
          reinterpret_cast<CArray<CString>*>(static_cast<std::uintptr_t>(m_nUserId)), nullptr, 10);
      if (accessed != 0) {
        if (rtm_get_nrows(accessed) > 0) m_listModels.Load(accessed);
        // This table is needed only while the model list loads, unlike the users table, whose rows
        // the user list keeps referring to.
        rtm_delete(accessed);
      }
    }
  }
  m_btnTerminate.EnableWindow(m_bIsAdmin != 0);
  LoadSessions();
}

// The query returns a session once per lock, so a session line is written when the id changes and
// a lock line for each row with a LockId. Rows 17 with lock 5, 17 with lock 6 and 18 without a
// lock give four lines, and m_lineSessions holds 17, 17, 17, 18. The rows of one session must be
// adjacent, or its heading would be repeated.
void CSessionsDlg::LoadSessions() {
  // Entry i of both vectors belongs to line i of the list, so the three must be filled in the same
  // order and the list must not sort.
  m_lineSessions.clear();
  m_lineLabels.clear();
  const bool shown = ::IsWindow(m_listSessions.GetSafeHwnd()) != 0;
  if (shown) m_listSessions.ResetContent();
  HRTM sessions = m_nUserId == 0 ? 0
                                 : QNQueryExecute(m_hRepository, "User Get Open Sessions",
                                                  reinterpret_cast<CArray<CString>*>(
                                                      static_cast<std::uintptr_t>(m_nUserId)),
                                                  nullptr, 25);
  const DWORD own = m_hRepository != 0 ? QNSessionId(m_hRepository) : 0;
  std::vector<std::string> lines;
  if (sessions != 0) {
    DWORD last = 0;
    const DWORD rows = rtm_get_nrows(sessions);
    for (DWORD i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_nth_row(sessions, i);
      const auto id = static_cast<DWORD>(Number(sessions, row, "Id"));
      if (id == 0) continue;
      if (id != last) {
        lines.push_back(SessionLine(sessions, row, id == own));
        m_lineSessions.push_back(id);
        m_lineLabels.push_back(SessionLabel(sessions, row));
        last = id;
      }
      if (Number(sessions, row, "LockId") != 0) {
        lines.push_back(LockLine(sessions, row));
        // A lock line carries its session's number too, so choosing it and pressing the end button
        // ends the session that holds the lock.
        m_lineSessions.push_back(id);
        m_lineLabels.push_back(SessionLabel(sessions, row));
      }
    }
    rtm_delete(sessions);
  }
  // The vectors are filled even without a window; only the visible part depends on it.
  if (shown) {
    std::size_t widest = 0;
    for (const std::string& line : lines) {
      m_listSessions.AddString(line.c_str());
      widest = std::max(widest, line.size());
    }
    // Long lines scroll sideways.
    CQNBaseApp* app = QNGetBaseApp();
    // A rough width of half the text height per character, or 7 pixels if the height is unknown.
    // With a height of 16, a longest line of 60 characters gives 60 * 8 + 8 = 488 pixels.
    const int character = app != nullptr && app->m_nTextHeight > 0 ? app->m_nTextHeight / 2 : 7;
    m_listSessions.SetHorizontalExtent(static_cast<int>(widest) * character + 8);
  }
  // Refilling drops the selection, so the end button's state is worked out afresh.
  OnSelChangeSession();
}

void CSessionsDlg::OnSelChangeSession() {
  if (!::IsWindow(m_btnEndSession.GetSafeHwnd())) return;
  // GetCurSel is negative without a selection, which leads to session 0 and a disabled button.
  const int line = m_listSessions.GetCurSel();
  const DWORD session = line >= 0 && static_cast<std::size_t>(line) < m_lineSessions.size()
                            ? m_lineSessions[line]
                            : 0;
  // The program's own session ends with Terminate, which lets the program
  // give up the repository first.
  const DWORD own = m_hRepository != 0 ? QNSessionId(m_hRepository) : 0;
  m_btnEndSession.EnableWindow(m_bIsAdmin != 0 && session != 0 && session != own);
}

void CSessionsDlg::OnEndSession() {
  LibraryResources resources;
  const int line = m_listSessions.GetCurSel();
  // Repeats the conditions of the button's state, because the handler indexes m_lineSessions with
  // the line.
  if (m_bIsAdmin == 0 || line < 0 || static_cast<std::size_t>(line) >= m_lineSessions.size())
    return;
  // Copied by value: the refresh below rebuilds both vectors, and the number is still needed for
  // the check after it.
  const DWORD session = m_lineSessions[line];
  if (session == 0 || session == QNSessionId(m_hRepository)) return;
  const std::string what = m_lineLabels[line];
  if (AfxMessageBox(
          pm::repodialogs::LibraryText(kIdsEndSession, what.c_str(), m_strUserName.c_str()).c_str(),
          MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  {
    CWaitCursor wait;
    QNSessionEnd(m_hRepository, session);
  }
  m_map.Attach(m_hRepository);
  OnSelChangeUser();
  // Success is judged by the list just read again, not by a result of QNSessionEnd: if the session
  // is still there, the user is told.
  if (std::find(m_lineSessions.begin(), m_lineSessions.end(), session) != m_lineSessions.end())
    AfxMessageBox(pm::repodialogs::LibraryText(kIdsSessionNotEnded, std::to_string(session).c_str(),
                                               m_strUserName.c_str())
                      .c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
}

void CSessionsDlg::OnTerminate() {
  LibraryResources resources;
  if (m_nUserId == 0) return;
  if (AfxMessageBox(pm::repodialogs::LibraryText(kIdsTerminate, m_strUserName.c_str()).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  CQNBaseApp* app = QNGetBaseApp();
  const bool current = app != nullptr && m_hRepository == app->GetCurrentRepository();
  const DWORD sessionUser = current ? QNSessionUser(m_hRepository) : 0;
  // True if the selected user is the one this program is logged in as, in the application's
  // current repository. It implies that app is not null, which the calls through app below rely
  // on.
  const bool own = current && sessionUser != 0 && QNObjectId(sessionUser) == m_nUserId;
  // The user's sessions of other applications (a client of the user's
  // login, another program), as listed now.
  std::vector<DWORD> others;
  // Taken before anything is ended, since the refresh replaces m_lineSessions. Lock lines repeat
  // their session, so 17, 17, 17, 18 becomes 17, 18.
  for (const DWORD session : m_lineSessions)
    if (session != 0 && std::find(others.begin(), others.end(), session) == others.end())
      others.push_back(session);
  {
    CWaitCursor wait;
    // The application must give up the repository before its own user's sessions are ended. A
    // non-zero result means that it refused, and the handler stops with nothing ended.
    if (own && app->SetCurrentRepository(0, 0) != 0) {
      // The host keeps models of the repository open: its sessions are
      // not ended under them.
      m_nTerminateResult = -1;
      AfxMessageBox(
          pm::repodialogs::LibraryText(kIdsTerminateRefused, m_strUserName.c_str()).c_str(),
          MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    m_nTerminateResult = QNEndAllSessions(m_hRepository, m_nUserId);
    // Hands the repository back to the application, which gave it up above.
    if (own) app->SetCurrentRepository(m_hRepository, 0);
    // Then each one still open but the program's own.
    const DWORD ownSession = QNSessionId(m_hRepository);
    for (const DWORD session : others)
      if (session != ownSession) QNSessionEnd(m_hRepository, session);
  }
  // The map and lists are read again to show the state after the sessions were ended.
  m_map.Attach(m_hRepository);
  OnSelChangeUser();
  const DWORD ownSession = QNSessionId(m_hRepository);
  const bool left = std::any_of(m_lineSessions.begin(), m_lineSessions.end(),
                                [&](DWORD session) { return session != ownSession; });
  // The result is 0 if no session but the program's own is left, -1 if the application refused,
  // and -2 if sessions are still listed although QNEndAllSessions returned 0. Its other results
  // are kept as they are.
  if (m_nTerminateResult == 0 && left) m_nTerminateResult = -2;
  if (m_nTerminateResult != 0)
    AfxMessageBox(pm::repodialogs::LibraryText(kIdsTerminated, m_strUserName.c_str()).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
}

const pm::platform::ui::MessageMap* CSessionsDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  // Built at the first call and then shared by all instances; CQNDialog's map is included, so
  // messages not listed here can still reach the base class.
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(kIdUsers, LBN_SELCHANGE, &CSessionsDlg::OnSelChangeUser),
          OnControlEntry(kIdTerminate, BN_CLICKED, &CSessionsDlg::OnTerminate),
          OnControlEntry(kIdSessions, LBN_SELCHANGE, &CSessionsDlg::OnSelChangeSession),
          OnControlEntry(kIdEndSession, BN_CLICKED, &CSessionsDlg::OnEndSession),
      }};
  return &map;
}

namespace pm::repodialogs {
// Repository and map query must be set before DoModal, as OnInitDialog uses both. A repository of
// 0 keeps the application's current one, and a null mapQuery keeps the map's own query. The
// library's resources stay switched in until the dialog closes. Closing it and losing the
// connection during setup both return IDCANCEL.
INT_PTR RunSessionManager(CWnd* parent, DWORD repository, const char* mapQuery) {
  LibraryResources resources;
  CSessionsDlg dialog(parent);
  if (repository != 0) dialog.m_hRepository = repository;
  if (mapQuery != nullptr) dialog.m_map.SetQuery(mapQuery);
  return dialog.DoModal();
}
}  // namespace pm::repodialogs
