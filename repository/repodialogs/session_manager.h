#pragma once
// The session manager: the repository's users and, for the chosen user,
// the models that user's sessions hold and every open session of the user
// in any application (a client of the user's own login too) with the locks
// it holds; an administrator ends one session or all of the user's, which
// releases their locks.
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repodialogs/qn_dialog.h"
#include "repository/repodialogs/repository_map.h"
#include "uikits/uicontrols/kw_itemdata.h"

// The users of the repository, sorted by name; each line's item data
// indexes the row key of its user.
class REPODIALOGS_API CUserList : public CListBox, public CItemDataExtension {
 public:
  ~CUserList() override;
  HRTM m_hUsers = 0;
};

// The models a user has accessed, each under its library.
class REPODIALOGS_API CAccessedModelList : public CListBox {
 public:
  CAccessedModelList(DWORD& repository, CRepositoryMap& map)
      : m_repository(repository), m_map(map) {}
  void Clear();
  // Lists the map's rows whose ids the result names, under their libraries.
  void Load(HRTM accessed);
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  void DrawItem(DRAWITEMSTRUCT* item) override;

  struct Line {
    std::string name;
    int level = 0;
    LONG id = 0;
  };
  std::vector<Line> m_lines;

 private:
  DWORD& m_repository;
  CRepositoryMap& m_map;
};

class REPODIALOGS_API CSessionsDlg : public CQNDialog {
 public:
  explicit CSessionsDlg(CWnd* parent);
  ~CSessionsDlg() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void OnSelChangeUser();
  void OnTerminate();
  void OnSelChangeSession();
  void OnEndSession();
  // Lists the selected user's open sessions with their locks.
  void LoadSessions();

  DWORD m_hRepository = 0;
  HRTM m_hUsers = 0;
  DWORD m_nUserId = 0;
  std::string m_strUserName;
  DWORD m_nOwnServerUserId = 0;
  CRepositoryMap m_map;
  CAccessedModelList m_listModels;
  CUserList m_listUsers;
  CButton m_btnTerminate;
  // The selected user's open sessions, one line per session and one more
  // per lock it holds; each line's session id and the session's number
  // and application as a question names it.
  CListBox m_listSessions;
  std::vector<DWORD> m_lineSessions;
  std::vector<std::string> m_lineLabels;
  CButton m_btnEndSession;
  int m_bIsAdmin = 0;
  // What ending the sessions answered (0 none yet).
  int m_nTerminateResult = 0;
};

namespace pm::repodialogs {
// The session manager over `parent` on that repository, its map filled by
// the named query.
REPODIALOGS_API INT_PTR RunSessionManager(CWnd* parent, DWORD repository, const char* mapQuery);
}  // namespace pm::repodialogs
