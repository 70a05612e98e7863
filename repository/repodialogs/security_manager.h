#pragma once
// The security manager: which security profile each repository user holds
// on the repository, a library or a model. The object tree across the top
// chooses the object; below it the users and the profiles (with the users
// who hold each on the chosen object). Assignments are made and cleared in
// memory, by drag and drop or the two buttons, with the Guest rules; OK
// rewrites the assignments of the users that changed, under a lock on each
// user and in one transaction, and refuses a user whose assignments another
// administrator changed since the dialog loaded them. Without management
// rights the dialog is read-only.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/qn_dialog.h"
#include "repository/repodialogs/security_lists.h"
#include "repository/repodialogs/std_object_tree.h"

// One assignment: a profile a user holds on an object.
struct QNMGR_1 {
  DWORD userId = 0;
  DWORD objectId = 0;
  DWORD profileId = 0;
  std::string userName;
  std::unique_ptr<QNUIProfileTreeNode> userLine;
  bool removed = false;
};

class QNUIPermissionsDlg;

class REPODIALOGS_API QNUISecurityObjTree : public CStdObjectTree {
 public:
  QNUISecurityObjTree(QNUIPermissionsDlg* owner, CObjectTreeContainer& container);
  void NodeSelected(int line, CKWTreeNode* node, BOOL selected) override;

  QNUIPermissionsDlg* m_pOwner;
  bool m_bLoaded = false;
};

class REPODIALOGS_API QNUIPermissionsDlg : public CQNDialog,
                                           public CObjectTreeContainer,
                                           public CQNReportHandler {
 public:
  enum RemoveKind { kAll, kByProfile, kByProfileOnObject, kByObject };

  QNUIPermissionsDlg(CWnd* parent, const char* queryName);
  ~QNUIPermissionsDlg() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CWnd* GetReportCaller() override { return this; }
  void GetFolderPathString(std::string& path) override;
  void GetReportString(std::string& name) override;
  void GetDefString(std::string& definition) override;
  void GetQueryString(std::string& query) override { query = "Security Report"; }

  // --- What the lists call.
  void AssignProfile(DWORD profileId, DWORD userId, const char* userName,
                     QNUIProfileTreeNode* line);
  void RemoveAssignments(DWORD userId, DWORD key, RemoveKind kind);
  // 0 no profile, 1 a profile other than Guest, 2 Guest only.
  int GetUserState(int userLine);
  void UpdateButtons();
  void RefreshForObject();

  void OnUserSelChange();
  void OnAssign();
  void OnClear();
  void OnProfiles();
  void OnReport();

  bool CanManage() const { return m_bCanManage; }
  DWORD GuestProfileId() const { return m_nGuestProfileId; }
  const std::vector<DWORD>& ModifiedUsers() const { return m_modifiedUsers; }
  // The active assignments of a user as (object, profile), in order.
  std::vector<std::pair<DWORD, DWORD>> ActiveAssignments(DWORD userId) const;

  DWORD m_nGuestProfileId = 0;
  SHORT m_nClientId = 0;
  bool m_bCanManage = false;
  std::map<DWORD, std::vector<QNMGR_1*>> m_byUser;
  std::map<DWORD, std::vector<QNMGR_1*>> m_byProfile;
  std::map<DWORD, QNUIProfileTreeNode*> m_profileLines;
  std::vector<DWORD> m_modifiedUsers;
  QNUISecurityObjTree m_tree;
  QNUIProfileTree m_profileTree;
  QNUIDragUserList m_userList;
  CStatic m_notice;
  CButton m_btnAssign;
  CButton m_btnClear;

 private:
  QNMGR_1* AddAssignment(DWORD userId, DWORD profileId, DWORD objectId, const char* userName);
  void MarkUserModified(DWORD userId);
  void LoadAssignments();
  void LoadProfiles();
  void LoadUsers();
  void ExpandUserProfiles();
  void ClearAssignments();
  DWORD SelectedObject();
  // The server's assignments as (object, profile) per user.
  static std::map<DWORD, std::vector<std::pair<DWORD, DWORD>>> ServerAssignments();
  // Writes the modified users in one transaction; false (with the message
  // shown) when nothing was written.
  bool WriteAssignments();
  void ReloadAssignments();

  DWORD m_hRepository = 0;
  // The assignments of each user as the dialog last read them.
  std::map<DWORD, std::vector<std::pair<DWORD, DWORD>>> m_loaded;
};

namespace pm::repodialogs {
// The security manager run modally over `parent` (the object tree's query
// or null for the default): its result.
REPODIALOGS_API INT_PTR RunSecurityManager(CWnd* parent, const char* queryName);
}  // namespace pm::repodialogs
