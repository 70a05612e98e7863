#pragma once
// Session lists: owner-drawn lists of the repository's open sessions, of
// the whole repository or of one object, one line per session: the lock the
// session holds on the object (object lists), a mark on the user's own
// session, the session number and start date, a small clock of the time
// connected, that time as hours and minutes, and the user's name.
#include <ctime>
#include <string>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repodialogs/std_controls.h"
#include "uikits/uicontrols/kw_itemdata.h"
#include "uikits/uikit/uibitmaps.h"

using CBitmap = pm::uikit::Bitmap;

namespace pm::repodialogs {
// A number or text cell of a result table by column name: 0 or empty for
// a missing column, a null cell or a cell of another kind.
REPODIALOGS_API LONG CellNumber(HRTM table, HRTMROW row, const char* column);
REPODIALOGS_API std::string CellText(HRTM table, HRTMROW row, const char* column);
}  // namespace pm::repodialogs
inline constexpr UINT IDC_STD_SESSION_LIST = 30025;

class REPODIALOGS_API CSessionList : public CListBox, public CItemDataExtension {
 public:
  CSessionList();
  ~CSessionList() override;
  CSessionList(const CSessionList&) = delete;
  CSessionList& operator=(const CSessionList&) = delete;

  void Select(int line);
  void Clear();
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  virtual int IsObjectSessionList() { return 0; }

  // Where the hour hand of a 12-hour clock showing `when` meets the edge
  // of the clock's square.
  static POINT ClockPos(const struct tm& when, const RECT& square);

  DWORD m_hRepository = 0;
  HRTM m_hSessions = 0;
  HRTMROW m_nSelectedRow = 0;
  DWORD m_nSelectedSession = 0;
  int m_bSelectedConnected = 0;
  DWORD m_nOwnSession = 0;
  CBitmap m_bmpOwnSession;
  CBitmap m_bmpOwnSessionMask;
  int m_nClockTop = 1;
  int m_nClockSize = 11;
  int m_bOwnMarkShown = 0;
  // The time the clocks show as now; 0 for the real time.
  std::time_t m_nNow = 0;

 protected:
  // The object whose locks the padlock column shows (object lists).
  virtual DWORD LockObjectId() { return 0; }
  void TakeRow(HRTMROW row);
};

class REPODIALOGS_API CStdSessionList : public CSessionList, public CStdControlBase {
 public:
  CStdSessionList(CWnd* parent, int objectSessionList);
  void Init() override;
  virtual void Load();
  int IsObjectSessionList() override { return m_bObjectSessionList; }
  void SetObjectId(DWORD id) { m_nObjectId = id; }
  DWORD GetObjectId() const { return m_nObjectId; }
  void SetUserId(DWORD id) { m_nUserId = id; }
  DWORD GetUserId() const { return m_nUserId; }

  DWORD m_nObjectId = 0;
  DWORD m_nUserId = 0;
  int m_bObjectSessionList = 0;

 protected:
  DWORD LockObjectId() override { return m_nObjectId; }
};
