#pragma once
// The security profile manager: the repository's security profiles and, for
// each profile and object class, the permissions it grants. Profiles are
// created, renamed and deleted and permissions toggled in memory; OK sends
// the changes in one transaction and keeps the dialog open with the
// failure shown when the server refuses one. The Guest and Administrator
// profiles and a user without management rights see the checks read-only.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/qn_dialog.h"
#include "uikits/uicontrols/kw_picturelist.h"
#include "uikits/uicontrols/kw_tree.h"

struct QNUIProfileData {
  DWORD id = 0;
  std::string loadedName;
  std::string name;
  std::string description;
  // Made in the dialog: its id is the server's only once OK created it.
  bool created = false;
};

// One permission of one profile on one object class.
struct QNMGR_2 {
  DWORD profileId = 0;
  QNUIProfileData* profile = nullptr;
  std::string permissionName;
  bool granted = false;
  DWORD actionId = 0;
  DWORD contextId = 0;
  std::string contextName;
  DWORD contextContextId = 0;
  DWORD targetId = 0;
  std::string targetName;
};

class QNUIProfilesDlg;

class REPODIALOGS_API QNUIProfileList : public CKWBitmapList {
 public:
  QNUIProfileList();
};

class REPODIALOGS_API QNUIObjectClassTreeNode : public CKWTreeNode {
 public:
  QNUIObjectClassTreeNode(const char* label, DWORD classId, DWORD parentClassId)
      : CKWTreeNode(label, 0, 1), m_nClassId(classId), m_nParentClassId(parentClassId) {}
  HBITMAP GetBitmap() override;
  DWORD m_nClassId;
  DWORD m_nParentClassId;
  SHORT m_nDepth = -1;
};

class REPODIALOGS_API QNUIObjectClassTree : public CKWTree {
 public:
  explicit QNUIObjectClassTree(QNUIProfilesDlg* owner) : m_pOwner(owner) {}
  void NodeSelected(int line, CKWTreeNode* node, BOOL selected) override;
  QNUIProfilesDlg* m_pOwner;
  DWORD m_nCurrentClass = 1;
};

class REPODIALOGS_API QNUIPermissionList : public CKWCheckList {
 public:
  explicit QNUIPermissionList(QNUIProfilesDlg* owner) : m_pOwner(owner) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  QNUIProfilesDlg* m_pOwner;
};

class REPODIALOGS_API QNUIProfileNameDlg : public CDialog {
 public:
  QNUIProfileNameDlg(CWnd* parent, const std::string& name, const std::string& description);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnNameChange();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  std::string GetName() const { return m_strName; }
  std::string GetDescription() const { return m_strDescription; }

  std::string m_strName;
  std::string m_strDescription;
  CEdit m_editName;
  CEdit m_editDescription;
  CButton m_btnOK;
};

class REPODIALOGS_API QNUIProfilesDlg : public CQNDialog {
 public:
  QNUIProfilesDlg(CWnd* parent, LONG clientId, bool canManage);
  ~QNUIProfilesDlg() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  void FillPermissionList();
  void TogglePermission();
  void OnNew();
  void OnEditProfile();
  void OnDelete();
  void UpdateControls();

  // Reading the changes after OK.
  void BeginChanges();
  bool NextDeletedProfile(DWORD& id, std::string& name);
  bool NextRenamedProfile(DWORD& id, std::string& oldName, std::string& newName);
  bool NextNewProfile(DWORD& id, std::string& name);

  bool CanEdit() const { return m_bCanManage && m_bEditable; }
  QNUIProfileData* SelectedProfile();

  bool m_bModified = false;
  DWORD m_nGuestProfileId = 0;
  DWORD m_nAdministratorProfileId = 0;
  LONG m_nClientId = 0;
  std::map<DWORD, std::vector<QNMGR_2*>> m_permissionsByClass;
  bool m_bCanManage = false;
  bool m_bEditable = true;
  std::vector<std::unique_ptr<QNUIProfileData>> m_profiles;
  std::vector<QNUIProfileData*> m_deletedProfiles;
  std::vector<QNUIProfileData*> m_renamedProfiles;
  std::vector<QNUIProfileData*> m_newProfiles;
  std::vector<QNMGR_2*> m_changedPermissions;
  QNUIProfileList m_listProfiles;
  QNUIObjectClassTree m_treeClasses;
  QNUIPermissionList m_listPermissions;
  CEdit m_editDescription;
  CButton m_btnNew, m_btnEdit, m_btnDelete;

 private:
  void LoadProfiles();
  void LoadPermissions();
  void CopyPermissions(QNUIProfileData* profile);
  bool WriteChanges();
  QNUIObjectClassTreeNode* m_pFirstClass = nullptr;
  std::size_t m_nDeletedPos = 0;
  std::size_t m_nRenamedPos = 0;
  std::size_t m_nNewPos = 0;
};
