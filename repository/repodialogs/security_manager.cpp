/*
 * Builds the dialog that assigns profiles to users on a chosen object and writes the result back
 * to the server. LoadAssignments turns server rows into records that two maps share, one keyed by
 * user and one by profile, and keeps a sorted copy of the rows in m_loaded. Selecting an object
 * runs RefreshForObject, which moves the matching records' user lines into the profile tree. Edits
 * go through AssignProfile and RemoveAssignments, which change records in memory and note the user
 * in m_modifiedUsers. OnOK hands those users to WriteAssignments, which compares m_loaded with the
 * server before it replaces any rows.
 */
#include "repository/repodialogs/security_manager.h"

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/reportnav.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repodialogs/profile_manager.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/plugin_repository.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace {

constexpr UINT kTemplate = 20312;
// The control ids must match the dialog template: OnInitDialog attaches the member controls by
// them, and GetMessageMap routes notifications by them.
constexpr int kIdUsers = 30022;
constexpr int kIdAssign = 30077;
constexpr int kIdClear = 30078;
constexpr int kIdProfiles = 30079;
constexpr int kIdProfileButton = 30027;
constexpr int kIdReport = 30073;
constexpr int kIdNotice = 30041;

constexpr UINT kIdsGuestOnlyAtTop = 30153;
constexpr UINT kIdsNoticeManage = 30156;
constexpr UINT kIdsNoticeReadOnly = 30157;
constexpr UINT kIdsHasOtherProfiles = 30159;
constexpr UINT kIdsIsGuest = 30160;
constexpr UINT kIdsUserLocked = 30194;
constexpr UINT kIdsUnsaved = 58110;
constexpr UINT kIdsReportClass = 20428;
constexpr UINT kIdsReportFolder = 20429;
constexpr UINT kIdsReportName = 20430;
constexpr UINT kIdsReportDefinition = 20431;
// Our own: a write that failed, and users another administrator changed.
constexpr UINT kIdsWriteFailed = 30161;
constexpr UINT kIdsChangedElsewhere = 30162;

// The one object on which AssignProfile accepts the Guest profile.
constexpr DWORD kQuillonId = 0;
// A COLORREF holds red in its lowest byte, so this is red 128, green 0, blue 64.
constexpr COLORREF kReadOnlyColour = 0x400080;

// A result table read by column names and deleted with the reader.
class Rows {
 public:
  // Takes ownership of the table. A zero handle is allowed and reads as a table with no rows, so
  // callers loop without testing the query first.
  explicit Rows(HRTM table) : table_(table) {}
  ~Rows() {
    if (table_ != 0) rtm_delete(table_);
  }
  // Copying is ruled out because two readers of one handle would both delete it.
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;
  DWORD Count() const { return table_ != 0 ? rtm_get_nrows(table_) : 0; }
  int Column(const char* name) const { return table_ != 0 ? rtm_col_index(table_, name) : -1; }
  // A null cell, or a negative column such as Column gives when there is no table, reads as 0, so
  // 0 can also mean that no value was there.
  LONG Number(DWORD row, int column) const {
    if (column < 0) return 0;
    const HRTMROW r = rtm_nth_row(table_, row);
    return rtm_is_null(column, r) ? 0 : rtm_row_val(column, r).AsLong();
  }
  // Returns its own copy of the text, which therefore outlives the table. A null cell, null text
  // or negative column gives an empty string.
  std::string Text(DWORD row, int column) const {
    if (column < 0) return {};
    const HRTMROW r = rtm_nth_row(table_, row);
    if (rtm_is_null(column, r)) return {};
    const char* text = rtm_row_val(column, r).AsText();
    return text != nullptr ? text : "";
  }

 private:
  HRTM table_;
};

// The caller owns the returned table; the code here hands it straight to a Rows.
HRTM Query(DWORD repository, const char* name, DWORD rows) {
  return QNQueryExecute(repository, name, nullptr, nullptr, rows);
}

int Box(const std::string& text, UINT type) { return AfxMessageBox(text.c_str(), type); }

}  // namespace

QNUISecurityObjTree::QNUISecurityObjTree(QNUIPermissionsDlg* owner, CObjectTreeContainer& container)
    : CStdObjectTree(owner, container, 0), m_pOwner(owner) {}

// The base class handles the selection first. The refresh waits for m_bLoaded because OnInitDialog
// fills this tree before the profile tree is attached and loaded, and selections made during that
// time must not reach it.
void QNUISecurityObjTree::NodeSelected(int line, CKWTreeNode* node, BOOL selected) {
  CStdObjectTree::NodeSelected(line, node, selected);
  if (m_pOwner != nullptr && m_bLoaded) m_pOwner->RefreshForObject();
}

// Settles the management right once, for the life of the dialog: an administrator of the
// application or of the open repository has it, and without an application object nobody does.
// UpdateButtons and the notice depend on the same flag.
QNUIPermissionsDlg::QNUIPermissionsDlg(CWnd* parent, const char* queryName)
    : CQNDialog(kTemplate, parent, 3),
      CQNReportHandler(pm::repodialogs::RepoDialogsText(kIdsReportClass).c_str()),
      m_tree(this, *this),
      m_profileTree(this),
      m_userList(this) {
  module_ = pm::repodialogs::RepoDialogsModule();
  if (CQNObject::m_pCurrentRepository != nullptr)
    m_nClientId = CQNObject::m_pCurrentRepository->ClientId();
  CQNBaseApp* app = QNGetBaseApp();
  if (app != nullptr) m_hRepository = app->GetCurrentRepository();
  m_bCanManage =
      app != nullptr && (app->IsUserAdmin() != 0 ||
                         (m_hRepository != 0 && QNIsUserQuillonAdministrator(m_hRepository) != 0));
  m_tree.Map().SetQuery(queryName != nullptr ? queryName : "Repository Map To Containers");
  // Dragging would bypass the disabled buttons, so a read-only user has it switched off in both
  // lists as well.
  if (!m_bCanManage) {
    m_profileTree.DisableDragDrop(TRUE);
    m_userList.DisableDragDrop(TRUE);
  }
}

// Runs in the destructor body, while m_profileTree still exists, because the records' lines have
// to be taken out of the tree before they are destroyed.
QNUIPermissionsDlg::~QNUIPermissionsDlg() { ClearAssignments(); }

// Frees the records through m_byUser alone. m_byProfile holds the same pointers, so deleting
// through it too would free each record twice; both maps are emptied together so that neither
// keeps a dead pointer.
void QNUIPermissionsDlg::ClearAssignments() {
  for (auto& [user, records] : m_byUser) {
    for (QNMGR_1* record : records) {
      // The record owns its line while the tree merely links to it, so the line leaves the tree
      // before the record goes.
      if (record->userLine != nullptr && record->userLine->m_pTree != nullptr)
        m_profileTree.Remove(record->userLine.get());
      delete record;
    }
  }
  m_byUser.clear();
  m_byProfile.clear();
}

INT_PTR QNUIPermissionsDlg::DoModal() {
  // The handle lives until the modal run has returned, so the module's resources stay selected
  // while the dialog is created and used.
  pm::platform::ScopedResourceHandle library(pm::repodialogs::RepoDialogsModule());
  return CQNDialog::DoModal();
}

void QNUIPermissionsDlg::GetFolderPathString(std::string& path) {
  path = pm::repodialogs::RepoDialogsText(kIdsReportFolder);
}
void QNUIPermissionsDlg::GetReportString(std::string& name) {
  name = pm::repodialogs::RepoDialogsText(kIdsReportName);
}
void QNUIPermissionsDlg::GetDefString(std::string& definition) {
  definition = pm::repodialogs::RepoDialogsText(kIdsReportDefinition);
}

// The order matters. Users are synchronised before any query reads them, assignments are loaded
// before profiles because LoadProfiles builds user lines from m_byProfile, and RefreshForObject
// comes after both trees and the user list are filled.
BOOL QNUIPermissionsDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  if (m_hRepository != 0) QNSyncUsers(m_hRepository);
  m_btnAssign.SubclassDlgItem(kIdAssign, this);
  m_btnClear.SubclassDlgItem(kIdClear, this);
  LoadAssignments();
  // Holds back NodeSelected's refresh while Init fills the tree; the explicit RefreshForObject
  // further down does that work once.
  m_tree.m_bLoaded = false;
  m_tree.Init(m_hRepository);
  m_tree.m_bLoaded = true;
  m_profileTree.SubclassDlgItem(kIdProfiles, this);
  m_profileTree.UseWindowLines();
  m_profileTree.Start();
  LoadProfiles();
  m_userList.SubclassDlgItem(kIdUsers, this);
  m_userList.Start();
  LoadUsers();
  RefreshForObject();
  m_notice.SubclassDlgItem(kIdNotice, this);
  CQNBaseApp* app = QNGetBaseApp();
  if (m_bCanManage) {
    m_notice.SetWindowText(pm::repodialogs::RepoDialogsText(kIdsNoticeManage).c_str());
  } else {
    m_notice.SetWindowText(pm::repodialogs::RepoDialogsText(kIdsNoticeReadOnly).c_str());
    if (app != nullptr && app->m_fontBold != nullptr) m_notice.SetFont(app->m_fontBold);
    // The notice of a read-only user is drawn in its own colour.
    if (QWidget* widget = m_notice.GetWidget(); widget != nullptr) {
      QPalette palette = widget->palette();
      palette.setColor(QPalette::WindowText,
                       QColor(GetRValue(kReadOnlyColour), GetGValue(kReadOnlyColour),
                              GetBValue(kReadOnlyColour)));
      widget->setPalette(palette);
    }
  }
  UpdateButtons();
  return TRUE;
}

// Puts one record into both maps, which must stay in step. The record starts without a tree line;
// the caller or a later refresh gives it one. A null name is stored as empty.
QNMGR_1* QNUIPermissionsDlg::AddAssignment(DWORD userId, DWORD profileId, DWORD objectId,
                                           const char* userName) {
  auto* record = new QNMGR_1;
  record->userId = userId;
  record->profileId = profileId;
  record->objectId = objectId;
  record->userName = userName != nullptr ? userName : "";
  m_byUser[userId].push_back(record);
  m_byProfile[profileId].push_back(record);
  return record;
}

// Reads the current server state for the comparison in WriteAssignments and leaves the dialog's
// records alone. A user without assignments has no entry in the result.
std::map<DWORD, std::vector<std::pair<DWORD, DWORD>>> QNUIPermissionsDlg::ServerAssignments() {
  CQNBaseApp* app = QNGetBaseApp();
  Rows rows(
      Query(app != nullptr ? app->GetCurrentRepository() : 0, "Get Profile Assignments", 1000));
  const int profile = rows.Column("Profile Id"), user = rows.Column("User Id"),
            object = rows.Column("Object Id");
  std::map<DWORD, std::vector<std::pair<DWORD, DWORD>>> out;
  for (DWORD r = 0; r < rows.Count(); ++r)
    out[static_cast<DWORD>(rows.Number(r, user))].emplace_back(
        static_cast<DWORD>(rows.Number(r, object)), static_cast<DWORD>(rows.Number(r, profile)));
  // Sorted by object and then profile, as m_loaded is, so that two lists with the same rows
  // compare equal whatever order the server returned them in.
  for (auto& [id, list] : out) std::sort(list.begin(), list.end());
  return out;
}

// Fills the records and m_loaded from the same rows. Later edits touch the records but not
// m_loaded, which stays as the baseline for spotting changes made elsewhere. Existing records are
// not freed here, so a reload must call ClearAssignments first.
void QNUIPermissionsDlg::LoadAssignments() {
  Rows rows(Query(m_hRepository, "Get Profile Assignments", 1000));
  const int profile = rows.Column("Profile Id"), user = rows.Column("User Id"),
            object = rows.Column("Object Id"), name = rows.Column("User Name");
  m_loaded.clear();
  for (DWORD r = 0; r < rows.Count(); ++r) {
    const DWORD u = static_cast<DWORD>(rows.Number(r, user));
    const DWORD p = static_cast<DWORD>(rows.Number(r, profile));
    const DWORD o = static_cast<DWORD>(rows.Number(r, object));
    AddAssignment(u, p, o, rows.Text(r, name).c_str());
    m_loaded[u].emplace_back(o, p);
  }
  for (auto& [id, list] : m_loaded) std::sort(list.begin(), list.end());
}

// Rebuilds the profile lines and finds the Guest profile again. m_byProfile must already be
// loaded, and no user line may still hang in the tree when it is reset, since those lines belong
// to the records.
void QNUIPermissionsDlg::LoadProfiles() {
  CQNBaseApp* app = QNGetBaseApp();
  if (app != nullptr && app->m_fontNormal != nullptr) m_profileTree.SetFont(app->m_fontNormal);
  if (app != nullptr && app->m_nTextHeight > 0)
    KWIntegralHeight(&m_profileTree, app->m_nTextHeight);
  const std::string guest = pm::repodialogs::GuestProfileName();
  m_profileTree.Reset(TRUE);
  // Reset discards the old profile lines, so the pointers kept in this map have to go with them.
  m_profileLines.clear();
  // Zero stands for no Guest profile found; AssignProfile and GetUserState then treat every held
  // profile as an ordinary one.
  m_nGuestProfileId = 0;
  Rows rows(Query(m_hRepository, "Get Profiles", 25));
  const int idColumn = rows.Column("Profile Id"), nameColumn = rows.Column("Name");
  for (DWORD r = 0; r < rows.Count(); ++r) {
    const DWORD id = static_cast<DWORD>(rows.Number(r, idColumn));
    const std::string name = rows.Text(r, nameColumn);
    // Guest is recognised by its name, since the query gives no other mark for it.
    if (name == guest) m_nGuestProfileId = id;
    auto* line = new QNUIProfileTreeNode(id, QNUIProfileTreeNode::kProfile, name.c_str());
    m_profileTree.Add(1, line);
    m_profileLines[id] = line;
    // Prepares the user lines without putting them in the tree; RefreshForObject adds those that
    // belong to the selected object. For a profile nobody holds, the lookup creates an empty list.
    for (QNMGR_1* record : m_byProfile[id]) {
      if (!record->removed && record->userLine == nullptr)
        record->userLine = std::make_unique<QNUIProfileTreeNode>(
            record->userId, QNUIProfileTreeNode::kUser, record->userName.c_str());
    }
  }
  m_profileTree.Update();
}

void QNUIPermissionsDlg::LoadUsers() {
  CQNBaseApp* app = QNGetBaseApp();
  if (app != nullptr && app->m_fontNormal != nullptr) m_userList.SetFont(app->m_fontNormal);
  // A text height of 13 gives lines of 18 pixels below, while a height of 22 gives 22.
  if (app != nullptr && app->m_nTextHeight > 0) KWIntegralHeight(&m_userList, app->m_nTextHeight);
  // Lines as high as the 16-pixel pictures and the text.
  m_userList.SetLineHeight(
      0, static_cast<UINT>(std::max(18, app != nullptr ? app->m_nTextHeight : 0)));
  m_userList.ResetContent();
  Rows rows(Query(m_hRepository, "Repository Get Users", 1000));
  const int idColumn = rows.Column("UserId"), nameColumn = rows.Column("ObjectName");
  for (DWORD r = 0; r < rows.Count(); ++r) {
    const int line = m_userList.AddString(rows.Text(r, nameColumn).c_str());
    // The user id travels as item data, so a list line can be turned back into a user without
    // relying on its name or position.
    if (line >= 0) m_userList.SetItemData(line, static_cast<DWORD_PTR>(rows.Number(r, idColumn)));
  }
}

DWORD QNUIPermissionsDlg::SelectedObject() {
  return static_cast<DWORD>(m_tree.GetObjectId(m_tree.GetSelectedLine()));
}

// Shows the holders of each profile on the selected object. It first takes out the lines of the
// previous object and then adds the matching ones, reusing the line objects the records own.
// Server data is not read, so unsaved edits survive a change of object.
void QNUIPermissionsDlg::RefreshForObject() {
  m_profileTree.OpenAll(FALSE);
  for (auto& [user, records] : m_byUser) {
    for (QNMGR_1* record : records) {
      // Profile lines are added at level 1 and user lines at level 2, so this picks lines that are
      // really placed under a profile.
      if (record->userLine != nullptr && record->userLine->m_pTree != nullptr &&
          record->userLine->m_nLevel >= 2)
        m_profileTree.Remove(record->userLine.get());
    }
  }
  const DWORD object = SelectedObject();
  for (auto& [user, records] : m_byUser) {
    for (QNMGR_1* record : records) {
      if (record->removed || record->objectId != object) continue;
      if (record->userLine == nullptr)
        record->userLine = std::make_unique<QNUIProfileTreeNode>(
            record->userId, QNUIProfileTreeNode::kUser, record->userName.c_str());
      auto found = m_profileLines.find(record->profileId);
      m_profileTree.Add(2, record->userLine.get(),
                        found != m_profileLines.end() ? found->second : nullptr);
      // One line per user is enough, because AssignProfile removes the user's earlier assignment
      // on an object before it adds another.
      break;
    }
  }
  m_profileTree.Update();
}

// Applies the Guest rules and then adds the new record. Guest excludes other profiles and is held
// at the top object; any other profile replaces what the user holds on the selected object and
// leaves other objects alone. The questions come before the removals, so answering No leaves
// everything as it was.
void QNUIPermissionsDlg::AssignProfile(DWORD profileId, DWORD userId, const char* userName,
                                       QNUIProfileTreeNode* line) {
  const bool assigningGuest = profileId == m_nGuestProfileId;
  bool isGuest = false, hasOthers = false;
  for (QNMGR_1* record : m_byUser[userId]) {
    if (record->removed) continue;
    if (m_nGuestProfileId != 0 && record->profileId == m_nGuestProfileId) {
      isGuest = true;
    } else {
      hasOthers = true;
    }
    // The first active record decides: as Guest and other profiles exclude each other, it tells
    // which of the two cases the user is in.
    break;
  }
  const DWORD object = SelectedObject();
  if (!assigningGuest) {
    if (isGuest) {
      if (Box(pm::repodialogs::RepoDialogsText(kIdsIsGuest),
              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
      RemoveAssignments(userId, m_nGuestProfileId, kByProfile);
    }
    // For example, a user with profile 3 on object 12 who is given profile 4 there ends with the
    // old record marked removed and a new one for (12, 4); a profile held on object 15 stays.
    RemoveAssignments(userId, object, kByObject);
  } else {
    if (object != kQuillonId) {
      Box(pm::repodialogs::RepoDialogsText(kIdsGuestOnlyAtTop), MB_OK);
      m_btnAssign.EnableWindow(FALSE);
      return;
    }
    if (hasOthers) {
      if (Box(pm::repodialogs::RepoDialogsText(kIdsHasOtherProfiles),
              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
      // The key is ignored for kAll, which clears the user's assignments on all objects.
      RemoveAssignments(userId, 0, kAll);
    }
    // Assigning Guest to a user who already has it replaces the record, so no duplicate row is
    // written later.
    if (isGuest) RemoveAssignments(userId, object, kByObject);
  }
  QNMGR_1* record = AddAssignment(userId, profileId, object, userName);
  record->userLine =
      std::make_unique<QNUIProfileTreeNode>(userId, QNUIProfileTreeNode::kUser, userName);
  // Without a profile line the assignment still counts and will be written; the record keeps its
  // line ready for a later refresh to place.
  if (line != nullptr) m_profileTree.Add(2, record->userLine.get(), line);
  MarkUserModified(userId);
  m_profileTree.Update();
}

// The meaning of key follows kind: a profile id for the two profile kinds, an object id for
// kByObject, unused for kAll. An unknown user or a lack of matches leaves the data unchanged.
void QNUIPermissionsDlg::RemoveAssignments(DWORD userId, DWORD key, RemoveKind kind) {
  auto found = m_byUser.find(userId);
  if (found == m_byUser.end()) return;
  const DWORD object = kind == kByProfileOnObject ? SelectedObject() : 0;
  for (QNMGR_1* record : found->second) {
    if (record->removed) continue;
    bool match = false;
    switch (kind) {
      case kAll:
        match = true;
        break;
      case kByProfile:
        match = record->profileId == key;
        break;
      case kByProfileOnObject:
        match = record->profileId == key && record->objectId == object;
        break;
      case kByObject:
        match = record->objectId == key;
        break;
    }
    if (!match) continue;
    // The record is marked and kept, because both maps still point to it and callers may be
    // walking them. GetUserState, ActiveAssignments and RefreshForObject skip marked records;
    // ClearAssignments frees them.
    record->removed = true;
    if (record->userLine != nullptr && record->userLine->m_pTree != nullptr &&
        record->userLine->m_nLevel >= 2)
      m_profileTree.Remove(record->userLine.get());
    MarkUserModified(userId);
    // Apart from kAll, a call removes one record, the first active match.
    if (kind != kAll) break;
  }
  m_profileTree.Update();
}

// Keeps each user once, so that saving locks and writes a user a single time. Repainting the list
// updates the user's state picture.
void QNUIPermissionsDlg::MarkUserModified(DWORD userId) {
  if (std::find(m_modifiedUsers.begin(), m_modifiedUsers.end(), userId) == m_modifiedUsers.end())
    m_modifiedUsers.push_back(userId);
  m_userList.Invalidate();
}

// One active profile other than Guest settles the answer at once. With Guest as profile 3, a user
// holding 3 gets 2, one holding 3 and 5 gets 1, and one whose records are all removed gets 0.
int QNUIPermissionsDlg::GetUserState(int userLine) {
  if (userLine < 0 || userLine >= m_userList.GetCount()) return 0;
  const DWORD user = static_cast<DWORD>(m_userList.GetItemData(userLine));
  auto found = m_byUser.find(user);
  if (found == m_byUser.end()) return 0;
  int state = 0;
  for (QNMGR_1* record : found->second) {
    if (record->removed) continue;
    if (m_nGuestProfileId == 0 || record->profileId != m_nGuestProfileId) return 1;
    state = 2;
  }
  return state;
}

// Gives the pairs in the order the records were added, not sorted, so they cannot be compared
// directly with m_loaded.
std::vector<std::pair<DWORD, DWORD>> QNUIPermissionsDlg::ActiveAssignments(DWORD userId) const {
  std::vector<std::pair<DWORD, DWORD>> out;
  auto found = m_byUser.find(userId);
  if (found == m_byUser.end()) return out;
  for (const QNMGR_1* record : found->second)
    if (!record->removed) out.emplace_back(record->objectId, record->profileId);
  return out;
}

void QNUIPermissionsDlg::OnAssign() {
  QNUIProfileTreeNode* profile =
      QNUIProfileTree::Line(m_profileTree.GetNode(m_profileTree.GetCurSel()));
  const int user = m_userList.GetCurSel();
  // The kind is checked because m_nId is a profile id on a profile line but a user id on a user
  // line; mixing them would assign a profile that does not exist.
  if (profile == nullptr || profile->m_nKind == QNUIProfileTreeNode::kUser || user < 0) return;
  std::string name;
  m_userList.GetText(user, name);
  AssignProfile(profile->m_nId, static_cast<DWORD>(m_userList.GetItemData(user)), name.c_str(),
                profile);
}

void QNUIPermissionsDlg::OnClear() {
  CKWTreeNode* node = m_profileTree.GetNode(m_profileTree.GetCurSel());
  QNUIProfileTreeNode* line = QNUIProfileTree::Line(node);
  QNUIProfileTreeNode* parent = node != nullptr ? QNUIProfileTree::Line(node->m_pParent) : nullptr;
  // A user line has a profile line as its parent. Where the parent is no such line, as with
  // nothing selected, there is no assignment to clear.
  if (line == nullptr || parent == nullptr) return;
  RemoveAssignments(line->m_nId, parent->m_nId, kByProfileOnObject);
  UpdateButtons();
}

void QNUIPermissionsDlg::OnUserSelChange() {
  ExpandUserProfiles();
  UpdateButtons();
}

// Opens the closed profiles that have the selected user among their lines, so the user's
// assignment on the current object comes into view. Profiles already open are skipped, since
// toggling would close them.
void QNUIPermissionsDlg::ExpandUserProfiles() {
  const int user = m_userList.GetCurSel();
  if (user < 0) return;
  std::string name;
  m_userList.GetText(user, name);
  // Walk the profile lines (each may open and move the lines after it).
  for (auto& [id, profile] : m_profileLines) {
    if (profile->m_bOpen) continue;
    bool holds = false;
    for (CKWTreeNode* child = profile->m_pFirstChild; child != nullptr && !holds;
         child = child->m_pNext)
      holds = child->m_strName == name;
    // The index is read right before use, because opening an earlier branch shifts the lines below
    // it.
    if (holds && profile->m_nListIndex >= 0) m_profileTree.ToggleBranch(profile->m_nListIndex);
  }
}

// Can run before the controls exist, hence the window checks. Assign needs a selected user and a
// profile line; Clear needs a user line, so the two are not enabled together.
void QNUIPermissionsDlg::UpdateButtons() {
  if (!::IsWindow(m_btnAssign.GetSafeHwnd())) return;
  if (!m_bCanManage) {
    m_btnAssign.EnableWindow(FALSE);
    m_btnClear.EnableWindow(FALSE);
    return;
  }
  QNUIProfileTreeNode* line =
      ::IsWindow(m_profileTree.GetSafeHwnd())
          ? QNUIProfileTree::Line(m_profileTree.GetNode(m_profileTree.GetCurSel()))
          : nullptr;
  const bool userSelected = ::IsWindow(m_userList.GetSafeHwnd()) && m_userList.GetCurSel() >= 0;
  m_btnAssign.EnableWindow(userSelected && line != nullptr &&
                           line->m_nKind != QNUIProfileTreeNode::kUser);
  m_btnClear.EnableWindow(line != nullptr && line->m_nKind == QNUIProfileTreeNode::kUser);
}

// Carries the profile manager's changes into the tree without reloading, so unsaved assignments
// are kept. Lines are looked up by name, so deletions come first, then renames, then additions: a
// deleted profile and a new one of the same name would otherwise be confused.
void QNUIPermissionsDlg::OnProfiles() {
  QNUIProfilesDlg profiles(this, m_nClientId, m_bCanManage);
  if (profiles.DoModal() != IDOK) return;
  profiles.BeginChanges();
  DWORD id = 0;
  std::string name, newName;
  while (profiles.NextDeletedProfile(id, name)) {
    CKWTreeNode* line = m_profileTree.Find(name.c_str(), nullptr, TRUE);
    if (line != nullptr) {
      for (auto it = m_profileLines.begin(); it != m_profileLines.end(); ++it) {
        if (it->second == line) {
          // Drops the pointer before the line leaves the tree, since RefreshForObject and
          // ExpandUserProfiles follow what this map holds. The erased iterator is not used again,
          // so the loop ends here.
          m_profileLines.erase(it);
          break;
        }
      }
      // The users' lines under it are the records' own: take them out first.
      for (QNMGR_1* record : m_byProfile[id]) {
        if (record->userLine != nullptr && record->userLine->m_pTree != nullptr &&
            record->userLine->m_nLevel >= 2)
          m_profileTree.Remove(record->userLine.get());
      }
      m_profileTree.Remove(line);
    }
    for (QNMGR_1* record : m_byProfile[id]) record->removed = true;
  }
  while (profiles.NextRenamedProfile(id, name, newName)) {
    if (CKWTreeNode* line = m_profileTree.Find(name.c_str(), nullptr, TRUE); line != nullptr)
      m_profileTree.SetName(line, newName.c_str());
  }
  while (profiles.NextNewProfile(id, name)) {
    auto* line = new QNUIProfileTreeNode(id, QNUIProfileTreeNode::kProfile, name.c_str());
    m_profileTree.Add(1, line);
    m_profileLines[id] = line;
  }
  m_profileTree.Update();
}

void QNUIPermissionsDlg::OnReport() {
  std::string folder;
  // A repository of another kind leaves the folder empty.
  if (auto* plugin = dynamic_cast<CQNPluginRepository*>(CQNObject::m_pCurrentRepository);
      plugin != nullptr)
    folder = plugin->GetAppDataDirectory();
  if (KwBrowse(GetSafeHwnd(), &QNDialogReportSession, &QNDialogReportMessage, nullptr, 0, 16,
               folder.c_str()) == 0)
    return;
  // The cast to CQNReportHandler comes before the conversion to an integer: with several base
  // classes that part of the dialog can lie at another address, and an integer carries no type
  // from which to correct it later.
  KwBrowseRegisterReportServer(GetReportClass().c_str(), 0, nullptr,
                               reinterpret_cast<LONG_PTR>(static_cast<CQNReportHandler*>(this)),
                               &QNDialogReportCallback);
}

// Works in four steps: lock the modified users, compare their rows with m_loaded, replace the rows
// of the unchanged users in a transaction, then unlock and report. A false result keeps the dialog
// open.
bool QNUIPermissionsDlg::WriteAssignments() {
  // Every modified user locked first; a refused lock ends with nothing written.
  std::vector<DWORD> groups;
  // Releases in the reverse order of locking and empties the list, so a second call would do
  // nothing.
  auto unlock = [&groups] {
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) QNLockGroupUnlock(*it);
    groups.clear();
  };
  for (DWORD user : m_modifiedUsers) {
    DWORD group = 0;
    if (QNObjectLock(user, &group, 3, 2) == 0) {
      Box(pm::repodialogs::LockFailText(pm::repodialogs::RepoDialogsText(kIdsUserLocked), user,
                                        kLockU),
          MB_OK);
      unlock();
      return false;
    }
    if (group != 0) groups.push_back(group);
  }
  // Under the locks: a user whose server rows are no longer those the
  // dialog loaded was changed by somebody else meanwhile and is left alone.
  const auto server = ServerAssignments();
  std::vector<DWORD> refused, written;
  for (DWORD user : m_modifiedUsers) {
    auto now = server.find(user);
    auto then = m_loaded.find(user);
    // Stands in for a user absent from either map, so having no rows on both sides counts as
    // unchanged. Loaded rows of (0, 3) against server rows of (0, 3) and (12, 5) differ, and that
    // user is refused.
    const std::vector<std::pair<DWORD, DWORD>> empty;
    if ((now != server.end() ? now->second : empty) !=
        (then != m_loaded.end() ? then->second : empty)) {
      refused.push_back(user);
    } else {
      written.push_back(user);
    }
  }
  CQNServerProc* proc = CQNObject::GetServerProc();
  // A transaction already open belongs to somebody further up; in that case this code neither
  // begins, commits nor rolls back.
  const bool own = proc != nullptr && proc->isTransaction() == 0;
  bool ok = proc != nullptr;
  if (ok && own) ok = proc->BeginTransaction() == 0;
  for (DWORD user : written) {
    if (!ok) break;
    LONG id = static_cast<LONG>(user);
    // Replaces instead of merging: the user's rows are removed first and the active assignments
    // then added again. A user left with none gets just the removal.
    ok = CQNObject::ServerCall("qn_User_RemoveProfiles", nullptr, 1, 1, static_cast<void*>(&id),
                               4) == 0;
    for (const auto& [object, profile] : ActiveAssignments(user)) {
      if (!ok) break;
      LONG o = static_cast<LONG>(object), p = static_cast<LONG>(profile);
      ok = CQNObject::ServerCall("qn_User_AssignProfile", nullptr, 3, 1, static_cast<void*>(&id), 4,
                                 1, static_cast<void*>(&o), 4, 1, static_cast<void*>(&p), 4) == 0;
    }
  }
  if (own && proc != nullptr) {
    if (ok) ok = proc->Commit() == 0;
    if (!ok) proc->Rollback();
  }
  // Comes after the commit or rollback, so others cannot lock these users halfway through, and
  // before the messages, so no lock is held while a box waits for an answer.
  unlock();
  // The records and m_modifiedUsers are untouched on this path, so pressing OK again retries the
  // same changes.
  if (!ok) {
    Box(pm::repodialogs::RepoDialogsText(kIdsWriteFailed), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // By now the other users' changes are committed. The reload discards the refused users' edits
  // and takes the server's rows as the new baseline, and false keeps the dialog open to show them.
  if (!refused.empty()) {
    std::string names;
    for (DWORD user : refused) {
      for (int line = 0; line < m_userList.GetCount(); ++line) {
        if (static_cast<DWORD>(m_userList.GetItemData(line)) != user) continue;
        std::string name;
        m_userList.GetText(line, name);
        // Two refused users A and B give "A, B".
        names += (names.empty() ? "" : ", ") + name;
      }
    }
    Box(pm::platform::FormatMessageTextF(
            pm::repodialogs::RepoDialogsText(kIdsChangedElsewhere).c_str(), names.c_str(), ""),
        MB_OK | MB_ICONEXCLAMATION);
    ReloadAssignments();
    return false;
  }
  return true;
}

// ClearAssignments must come first: it takes the user lines out before LoadProfiles resets the
// tree, and it empties the maps that LoadAssignments appends to.
void QNUIPermissionsDlg::ReloadAssignments() {
  ClearAssignments();
  m_modifiedUsers.clear();
  LoadAssignments();
  LoadProfiles();
  RefreshForObject();
  m_userList.Invalidate();
  UpdateButtons();
}

void QNUIPermissionsDlg::OnOK() {
  // With nothing modified the server is not contacted and the dialog closes at once.
  if (!m_modifiedUsers.empty() && !WriteAssignments()) return;
  EndDialog(IDOK);
}

// Yes saves through OnOK, so a failed or refused save leaves the dialog open; No drops the edits,
// and Cancel goes back to them. The second button, No, is the default.
void QNUIPermissionsDlg::OnCancel() {
  if (m_modifiedUsers.empty()) {
    EndDialog(IDCANCEL);
    return;
  }
  switch (Box(pm::repodialogs::RepoDialogsText(kIdsUnsaved),
              MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2)) {
    case IDCANCEL:
      return;
    case IDYES:
      OnOK();
      return;
    default:
      EndDialog(IDCANCEL);
  }
}

const pm::platform::ui::MessageMap* QNUIPermissionsDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = QNUIPermissionsDlg;
  // Static because the caller receives its address, which must stay valid after the return.
  // Notifications not listed here fall to the CQNDialog map named first.
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(kIdUsers, LBN_SELCHANGE, &D::OnUserSelChange),
          OnControlEntry(kIdProfileButton, BN_CLICKED, &D::OnProfiles),
          OnControlEntry(kIdReport, BN_CLICKED, &D::OnReport),
          OnControlEntry(kIdAssign, BN_CLICKED, &D::OnAssign),
          OnControlEntry(kIdClear, BN_CLICKED, &D::OnClear),
      }};
  return &map;
}

namespace pm::repodialogs {
// The dialog lives on the stack, so its records are freed on return and just the result code
// reaches the caller.
INT_PTR RunSecurityManager(CWnd* parent, const char* queryName) {
  QNUIPermissionsDlg dialog(parent, queryName);
  return dialog.DoModal();
}
}  // namespace pm::repodialogs
