/*
 * Fills and paints owner-drawn lists with one line per row of a session query's result table, and
 * tracks the selected session. CStdSessionList::Load runs the query, adds a blank string per row
 * and ties the row handle to the line as item data, so DrawItem reads the session's values from
 * the table at paint time. The table must therefore outlive the lines, and Load empties the list
 * before deleting it. Select and DrawItem both go through TakeRow, which sets the selected-session
 * fields. The cell helpers at the top turn cells they cannot read into 0, null or false.
 */
#include "repository/repodialogs/session_lists.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/gdi/wingdi.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_extdc.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace {

constexpr UINT kBmpOwnSession = 20708;
constexpr UINT kBmpOwnSessionMask = 20707;
constexpr int kLockColumn = 12;

// Gives -1 for no table or no such column; callers test for a negative index before they touch the
// cell.
int Column(HRTM table, const char* name) {
  return table != 0 && rtm_col_exists(table, name) ? rtm_col_index(table, name) : -1;
}

LONG NumberOf(HRTM table, HRTMROW row, const char* name) {
  return pm::repodialogs::CellNumber(table, row, name);
}

// Null means there is no text cell to read, which callers can tell apart from an empty text.
const char* TextOf(HRTM table, HRTMROW row, const char* name) {
  const int col = Column(table, name);
  if (col < 0 || row == 0 || rtm_is_null(col, row) || rtm_col_type(table, col) != RTM_COL_STRING)
    return nullptr;
  return rtm_row_val(col, row).AsText();
}

// The calendar record of a time cell; false for a null cell or day 0.
bool TimeOf(HRTM table, HRTMROW row, const char* name, struct tm* out) {
  const int col = Column(table, name);
  if (col < 0 || row == 0 || rtm_is_null(col, row) || rtm_col_type(table, col) != RTM_COL_TIME)
    return false;
  const RtmTime* t = rtm_row_val(col, row).AsTime();
  if (t == nullptr || t->tm_mday == 0) return false;
  *out = {};
  out->tm_sec = t->tm_sec;
  out->tm_min = t->tm_min;
  out->tm_hour = t->tm_hour;
  out->tm_mday = t->tm_mday;
  out->tm_mon = t->tm_mon;
  out->tm_year = t->tm_year;
  // Lets mktime work out daylight saving for that date, as the table's time does not say.
  out->tm_isdst = -1;
  return true;
}

HBITMAP Handle(const CBitmap& bitmap) { return bitmap.GetSafeHandle(); }

}  // namespace

namespace pm::repodialogs {
LONG CellNumber(HRTM table, HRTMROW row, const char* column) {
  const int col = Column(table, column);
  if (col < 0 || row == 0 || rtm_is_null(col, row)) return 0;
  const int type = rtm_col_type(table, col);
  // Only whole-number columns are read; a text or time column counts as 0, the same as a null
  // cell.
  if (type != RTM_COL_SHORT && type != RTM_COL_LONG) return 0;
  return rtm_row_val(col, row).AsLong();
}

std::string CellText(HRTM table, HRTMROW row, const char* column) {
  const char* text = TextOf(table, row, column);
  return text != nullptr ? text : "";
}
}  // namespace pm::repodialogs

CSessionList::CSessionList() {
  // With no application or no open repository the number stays 0, which the drawing and loading
  // code reads as "no own session".
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr) {
    const DWORD repository = app->GetCurrentRepository();
    m_nOwnSession = repository != 0 ? QNSessionId(repository) : 0;
  }
  HINSTANCE module = pm::repodialogs::RepoDialogsModule();
  m_bmpOwnSession.LoadBitmap(kBmpOwnSession, module);
  m_bmpOwnSessionMask.LoadBitmap(kBmpOwnSessionMask, module);
}

CSessionList::~CSessionList() {
  // The list owns its result table; Load deletes the previous one in the same way.
  if (m_hSessions != 0) rtm_delete(m_hSessions);
}

// Row 0 changes only m_nSelectedRow, so a caller that wants the other two fields reset must do so
// first, as Select does.
void CSessionList::TakeRow(HRTMROW row) {
  m_nSelectedRow = row;
  if (row == 0) return;
  m_nSelectedSession = static_cast<DWORD>(NumberOf(m_hSessions, row, "Id"));
  struct tm connect {};
  m_bSelectedConnected = TimeOf(m_hSessions, row, "SessionConnect", &connect) ? 1 : 0;
}

// A line out of range clears the selected fields but leaves the list box's own selection as it
// was.
void CSessionList::Select(int line) {
  m_nSelectedRow = 0;
  m_nSelectedSession = 0;
  m_bSelectedConnected = 0;
  if (line < 0 || line > GetCount() - 1) return;
  SetCurSel(line);
  TakeRow(GetItemDataValue(static_cast<INT_PTR>(GetItemData(line))));
}

// The lines and the result table stay. With m_hRepository at 0, a later Load of a repository-wide
// list runs no query.
void CSessionList::Clear() {
  m_hRepository = 0;
  m_nSelectedRow = 0;
  m_nSelectedSession = 0;
  m_bSelectedConnected = 0;
}

void CSessionList::MeasureItem(MEASUREITEMSTRUCT* item) {
  CQNBaseApp* app = QNGetBaseApp();
  if (item != nullptr && app != nullptr && app->m_nTextHeight > 0)
    item->itemHeight = static_cast<UINT>(app->m_nTextHeight);
}

// The angle is in whole degrees clockwise from 12, half a degree per minute: 1:00 gives 60 / 2 =
// 30. In a square from 0,0 to 10,10 the centre is 5,5, so the hand leaves through the top edge at
// x = 5 + trunc(5 * tan 30) = 7, which gives the point 7,0.
POINT CSessionList::ClockPos(const struct tm& when, const RECT& square) {
  const int angle = ((when.tm_hour % 12) * 60 + when.tm_min) / 2;
  const double theta = angle * 3.1415 / 180;
  const double s = std::sin(theta), c = std::cos(theta);
  const LONG cx = (square.left + square.right) / 2, cy = (square.top + square.bottom) / 2;
  POINT p{};
  // Each quarter is cut with the edge it faces, so the divisor, cosine for top and bottom and sine
  // for the sides, stays near 0.7 or above and is never zero.
  if (angle <= 45 || angle >= 315) {
    p.y = square.top;
    p.x = cx - static_cast<LONG>(std::trunc((square.top - cy) * s / c));
  } else if (angle <= 135) {
    p.x = square.right;
    p.y = cy - static_cast<LONG>(std::trunc((square.right - cx) * c / s));
  } else if (angle <= 225) {
    p.y = square.bottom;
    p.x = cx - static_cast<LONG>(std::trunc((square.bottom - cy) * s / c));
  } else {
    p.x = square.left;
    p.y = cy - static_cast<LONG>(std::trunc((square.left - cx) * c / s));
  }
  return p;
}

void CSessionList::DrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr || item->hDC == nullptr || GetItemDataCount() == 0) return;
  const HRTMROW row = GetItemDataValue(static_cast<INT_PTR>(item->itemData));
  if (row == 0) return;
  CQNBaseApp* app = QNGetBaseApp();
  const int half = app != nullptr ? app->m_nHalfCharWidth : 3;
  HDC dc = item->hDC;
  const RECT& rc = item->rcItem;
  const bool own =
      app != nullptr && m_hRepository == app->GetCurrentRepository() && m_nOwnSession != 0;
  // The own-session mark shifts the text of all lines, so when its state changes the lines already
  // painted are out of place and the whole list is redrawn. Storing the new state keeps the next
  // paint from asking again.
  if ((own ? 1 : 0) != m_bOwnMarkShown) {
    if (::IsWindow(GetSafeHwnd())) Invalidate(FALSE);
    m_bOwnMarkShown = own ? 1 : 0;
  }
  SetBkMode(dc, TRANSPARENT);
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  HBRUSH lineBrush = selected ? CKWStdBrush::Brush.m_pHighlight : CKWStdBrush::Brush.m_pWindow;
  if (lineBrush != nullptr) FillRect(dc, &rc, lineBrush);
  // A selection the user makes with mouse or keyboard does not pass through Select; painting the
  // selected line brings the fields up to date.
  if (selected) TakeRow(row);

  const DWORD session = static_cast<DWORD>(NumberOf(m_hSessions, row, "Id"));
  const char* user = TextOf(m_hSessions, row, "UserName");
  struct tm start {
  }, connect{};
  const bool started = TimeOf(m_hSessions, row, "SessionStart", &start);
  const bool connected = TimeOf(m_hSessions, row, "SessionConnect", &connect);
  int x = rc.left;
  CKWExtDC ext(dc);

  if (IsObjectSessionList() != 0 && app != nullptr) {
    CQNRepository* repository = CQNObject::GetCurrentRepository();
    int kind = 0;  // 1 open padlock, 2 closed
    if (repository != nullptr) {
      // One lock of a type other than kLockE settles on the closed padlock and ends the search; a
      // kLockE lock gives the open one only if no such lock follows.
      for (const QNLockInfo& lock : repository->GetLockManager().GetLocks(LockObjectId())) {
        if (lock.sessionId != session) continue;
        if (lock.lockType != kLockE) {
          kind = 2;
          break;
        }
        kind = 1;
      }
    }
    if (kind == 2) {
      const bool mine = repository != nullptr && session == repository->GetSessionId();
      ext.ExtOverlayBitmap(Handle(mine ? app->m_bmpLockedHere : app->m_bmpLockedElsewhere),
                           Handle(app->m_bmpLockMask), x, rc.top);
    } else if (kind == 1) {
      ext.ExtOverlayBitmap(Handle(app->m_bmpInUse), Handle(app->m_bmpInUseMask), x, rc.top);
    }
    // The column is left free even without a padlock, so that the lines stay aligned.
    x += kLockColumn;
  }
  x += half;
  const COLORREF textColour =
      pm::uicontrols::KWSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  SetTextColor(dc, textColour);
  if (session == m_nOwnSession && m_nOwnSession != 0)
    ext.ExtOverlayBitmap(Handle(m_bmpOwnSession), Handle(m_bmpOwnSessionMask), x, rc.top + 1);
  // The room for the mark is kept on every line, not just on the own session's.
  if (own) x += 12 + 2;

  std::string date;
  if (started) KWPrintTime(&date, nullptr, &start, 0);
  char text[160];
  std::snprintf(text, sizeof text, "%ld (%s)", static_cast<long>(session), date.c_str());
  TextOut(dc, x, rc.top, text, static_cast<int>(std::strlen(text)));
  SIZE size{};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
  x += size.cx + 2 * half;

  if (connected) {
    const RECT square{x, rc.top + m_nClockTop, x + m_nClockSize,
                      rc.top + m_nClockTop + m_nClockSize};
    // A non-zero m_nNow replaces the system clock, which makes the drawn clocks and durations
    // repeatable.
    const std::time_t now = m_nNow != 0 ? m_nNow : std::time(nullptr);
    struct tm nowTm {};
    localtime_r(&now, &nowTm);
    // mktime rewrites the record it is given, so it works on a copy and ClockPos still sees the
    // hours as read.
    struct tm connectCopy = connect;
    const std::time_t connectTime = std::mktime(&connectCopy);
    HPEN pen = selected ? CKWStdPen::Pen.m_pHighlightText : CKWStdPen::Pen.m_pWindowText;
    HGDIOBJ oldPen = pen != nullptr ? SelectObject(dc, pen) : nullptr;
    HGDIOBJ oldBrush = lineBrush != nullptr ? SelectObject(dc, lineBrush) : nullptr;
    Ellipse(dc, square.left, square.top, square.right, square.bottom);
    const POINT pNow = ClockPos(nowTm, square);
    const POINT pConnect = ClockPos(connect, square);
    const bool same = pNow.x == pConnect.x && pNow.y == pConnect.y;
    // Pie fills the whole ellipse when both end points are equal. A session connected a moment ago
    // would then look twelve hours old, so the background brush is used and the clock stays empty.
    HBRUSH wedge = same ? lineBrush : CKWStdBrush::Brush.m_pFace;
    if (wedge != nullptr) SelectObject(dc, wedge);
    // Pie runs counter-clockwise from its first point to its second, so going from now to the
    // connect time covers the time passed since connecting.
    Pie(dc, square.left, square.top, square.right, square.bottom, pNow.x, pNow.y, pConnect.x,
        pConnect.y);
    // The old brush and pen go back into the device context, which belongs to the caller.
    if (oldBrush != nullptr) SelectObject(dc, oldBrush);
    if (oldPen != nullptr) SelectObject(dc, oldPen);
    x += m_nClockSize + half;
    // Whole minutes, at least 0 even if the connect time lies ahead of this machine's clock. 5700
    // seconds give 95 minutes, shown as "1:35".
    long minutes = static_cast<long>(std::difftime(now, connectTime)) / 60;
    if (minutes < 0) minutes = 0;
    std::snprintf(text, sizeof text, "%d:%.2d", static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    TextOut(dc, x, rc.top, text, static_cast<int>(std::strlen(text)));
  } else {
    // Same step as after a drawn clock, so the user's name keeps its distance when there is no
    // connect time.
    x += m_nClockSize + half;
  }

  if (IsObjectSessionList() != 0) {
    SIZE wide{};
    GetTextExtentPoint32(dc, "00:00", 5, &wide);
    x += wide.cx + half;
    if (user != nullptr && *user != '\0')
      TextOut(dc, x, rc.top, user, static_cast<int>(std::strlen(user)));
  }
}

// --- The standard control ---

CStdSessionList::CStdSessionList(CWnd* parent, int objectSessionList)
    : CStdControlBase(IDC_STD_SESSION_LIST, this, parent, 0),
      m_bObjectSessionList(objectSessionList) {
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr) m_hRepository = app->GetCurrentRepository();
}

void CStdSessionList::Init() {
  CStdControlBase::Init();
  if (!CStdControlBase::IsWindow()) return;
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr && app->m_nTextHeight > 0)
    KWIntegralHeight(this, app->m_nTextHeight);
}

void CStdSessionList::Load() {
  // Lines and item data refer to rows of the old table, so they go before it is deleted.
  if (CStdControlBase::IsWindow()) ResetContent();
  RemoveAllItemData();
  if (m_hSessions != 0) rtm_delete(m_hSessions);
  // Cleared at once, so that a load that runs no query leaves no deleted handle for the
  // destructor.
  m_hSessions = 0;
  m_nSelectedRow = 0;
  m_nSelectedSession = 0;
  m_bSelectedConnected = 0;
  CQNBaseApp* app = QNGetBaseApp();
  if (IsObjectSessionList() == 0) {
    if (m_hRepository != 0)
      m_hSessions =
          QNQueryExecute(m_hRepository, "Repository Get Active Sessions", nullptr, nullptr, 5);
  } else if (m_nObjectId != 0 && app != nullptr && app->GetCurrentRepository() != 0) {
    // The object's number itself travels in the pointer-typed argument; it is not the address of
    // an array.
    m_hSessions = QNQueryExecute(
        app->GetCurrentRepository(), "Object Get Active Sessions",
        reinterpret_cast<CArray<CString>*>(static_cast<std::uintptr_t>(m_nObjectId)), nullptr, 5);
  }
  // Without a window the table is still loaded and kept, but no lines are made.
  if (m_hSessions == 0 || !CStdControlBase::IsWindow()) return;
  const DWORD rows = rtm_get_nrows(m_hSessions);
  int ownLine = -1;
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(m_hSessions, i);
    // A user id of 0 means no filter, and the sessions of all users are listed.
    if (m_nUserId != 0 && static_cast<DWORD>(NumberOf(m_hSessions, row, "UserId")) != m_nUserId)
      continue;
    const int line = AddString("");
    if (line < 0) continue;
    // The item data is the value AddItemDataValue returns, from which GetItemDataValue finds the
    // row again.
    SetItemData(line, static_cast<DWORD_PTR>(AddItemDataValue(row)));
    if (ownLine < 0 && m_nOwnSession != 0 &&
        static_cast<DWORD>(NumberOf(m_hSessions, row, "Id")) == m_nOwnSession)
      ownLine = line;
  }
  // Starts on the program's own session if it is listed, otherwise on the first line.
  if (GetCount() > 0) Select(ownLine >= 0 ? ownLine : 0);
}
