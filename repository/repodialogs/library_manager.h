#pragma once
// The library manager: the repository as a tree (root, libraries, their
// models) in which the user creates libraries, renames libraries and
// models, edits their descriptions, deletes them, sees the sessions that
// hold a model and opens the library report. Every change goes through the
// standard object tree; the dialog decides what is allowed, asks, takes
// the locks and reports failures. A brief mode shows the name, the tree
// and the buttons; the detailed mode adds the description, the details and
// the sessions.
#include <string>

#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/qn_dialog.h"
#include "repository/repodialogs/repository_map.h"
#include "repository/repodialogs/session_lists.h"
#include "repository/repodialogs/std_controls.h"
#include "repository/repodialogs/std_object_tree.h"
#include "uikits/uicontrols/kw_dialog.h"

inline constexpr const char* kForbiddenNameCharacters = "/?:&#.|*\\<>";

class REPODIALOGS_API CQNLibraryMgrDlg : public CKWDualModeDialog,
                                         public CObjectTreeContainer,
                                         public CQNReportHandler {
 public:
  explicit CQNLibraryMgrDlg(CWnd* parent);
  ~CQNLibraryMgrDlg() override;

  // IDOK when something was created, updated or deleted, else IDCANCEL.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnAdvanced() override;
  void OnNovice() override;
  virtual void OnSelectObject();
  void ObjectTreeItemSelected() override { OnSelectObject(); }
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CWnd* GetReportCaller() override { return this; }
  void GetFolderPathString(std::string& path) override;
  void GetReportString(std::string& name) override;
  void GetDefString(std::string& definition) override;
  void GetQueryString(std::string& query) override { query = "Plugin Library Manager Report"; }

  void OnNameChange();
  void OnDescriptionChange();
  // The create button (the window base has its own OnCreate).
  void OnCreateLibrary();
  void OnUpdate();
  void OnDelete();
  void OnReport();

  CStdObjectTree m_tree;
  LONG m_nNewLibrary = 0;
  CStdNameEdit m_editName;
  CStdDetailsEdit m_editDetails;
  std::string m_strDetails;
  CStdSessionList m_listSessions;
  CStdCreateButton m_btnCreate;
  CStdUpdateButton m_btnUpdate;
  CStdDeleteButton m_btnDelete;
  CStdDescriptionEdit m_editDescription;
  CButton m_checkArchive;
  DWORD m_hRepository = 0;
  int m_bNameChanged = 0;
  int m_bDescriptionChanged = 0;
  int m_bModified = 0;
  int m_nEditedLine = -1;
  std::string m_strName;
  std::string m_strDescription;
  CRepositoryMap m_countMap;

 private:
  void RefreshControls(int full);
  void CreateLibraryObject(int line);
  void UpdateLibraryObject(int line);
  void InitStatusFlags() { m_bNameChanged = m_bDescriptionChanged = 0; }
  bool Pending() const { return m_bNameChanged != 0 || m_bDescriptionChanged != 0; }
  // Shows 30201 when the name holds a forbidden character.
  bool NameRefused();
  // A read-only session changes nothing, whatever way an edit arrives.
  bool ReadOnly();
  // A shared lock on the current user's object; 30194 with its holder when refused.
  bool LockUser(pm::repodialogs::ScopedObjectLock& lock);
  void Focus(CWnd* control);

  // Texts set by the dialog itself do not count as edits of the user.
  bool m_filling = false;
  bool m_inSelect = false;
  bool m_bEditable = false;
  // What the server lets the user do, read at each full refresh.
  bool m_mayCreate = true;
  bool m_mayDelete = true;
};

namespace pm::repodialogs {
// The library manager run modally over `parent`: its result.
REPODIALOGS_API INT_PTR RunLibraryManager(CWnd* parent);
}  // namespace pm::repodialogs
