/*
 * Runs a dialog that edits profiles and their permissions: a profile list, a tree of object
 * classes and a check list for the chosen profile and class. Profiles are loaded before
 * permissions, because each permission record points to its profile. Edits change only these
 * objects and are noted as new, deleted, renamed or changed; OnOK then writes them in one
 * transaction. The list lines carry plain pointers to profiles and records, so the objects have to
 * live as long as the lines. BeginChanges and the Next methods hand out what was changed.
 */
#include "repository/repodialogs/profile_manager.h"

#include <algorithm>

#include "platform/core/collections.h"
#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "platform/core/warning_box.h"
#include "reportdata/labelmap/labelmap.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/qn_object.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

constexpr UINT kTemplate = 20309;
constexpr UINT kNameTemplate = 30173;
constexpr int kIdProfiles = 30037;
constexpr int kIdDescription = 30219;
constexpr int kIdClasses = 30039;
constexpr int kIdPermissions = 30076;
constexpr int kIdNew = 30214;
constexpr int kIdEdit = 30216;
constexpr int kIdDelete = 30217;
constexpr int kIdName = 30212;
constexpr int kIdNameDescription = 30218;

constexpr UINT kIdsAdministratorName = 58114;
constexpr UINT kIdsExists = 20738;
constexpr UINT kIdsInvalidName = 20740;
constexpr UINT kIdsInvalidStructure = 58112;
constexpr UINT kIdsConfirmDelete = 58115;
constexpr UINT kIdsUnsaved = 58110;
// Our own: the server refused one of the changes.
constexpr UINT kIdsWriteFailed = 30163;

// A name without a label is shown as it is.
std::string Label(const std::string& name) {
  const char* label = KWGetLabelFromName(name.c_str());
  return label != nullptr ? label : name;
}

// A negative column index, as for a column that was not found, and a null value both read as 0, so
// the loaders need no checks of their own.
LONG NumberAt(HRTM table, DWORD row, int column) {
  if (column < 0) return 0;
  const HRTMROW r = rtm_nth_row(table, row);
  return rtm_is_null(column, r) ? 0 : rtm_row_val(column, r).AsLong();
}

// As NumberAt, with an empty string in place of 0.
std::string TextAt(HRTM table, DWORD row, int column) {
  if (column < 0) return {};
  const HRTMROW r = rtm_nth_row(table, row);
  if (rtm_is_null(column, r)) return {};
  const char* text = rtm_row_val(column, r).AsText();
  return text != nullptr ? text : "";
}

}  // namespace

QNUIProfileList::QNUIProfileList() { SetDefaultBitmap(static_cast<UINT>(20704)); }

// The application object owns the lookup; without it, or without a bitmap for the class, the node
// gets none.
HBITMAP QNUIObjectClassTreeNode::GetBitmap() {
  CQNBaseApp* app = QNGetBaseApp();
  CBitmap* bitmap = app != nullptr ? app->Bitmap(m_nClassId, btObjectClass) : nullptr;
  return bitmap != nullptr ? bitmap->GetSafeHandle() : nullptr;
}

void QNUIObjectClassTree::NodeSelected(int line, CKWTreeNode* node, BOOL selected) {
  CKWTree::NodeSelected(line, node, selected);
  if (auto* cls = dynamic_cast<QNUIObjectClassTreeNode*>(node); cls != nullptr && selected) {
    // The class has to be set before the list is filled, since FillPermissionList reads it.
    // Deselecting a node changes nothing, so the last class stays current until another is
    // selected.
    m_nCurrentClass = cls->m_nClassId;
    if (m_pOwner != nullptr) m_pOwner->FillPermissionList();
  }
}

// Swallows clicks and keys while the dialog does not allow editing. Other messages, painting among
// them, go through, so the permissions can still be looked at.
LRESULT QNUIPermissionList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool input = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK ||
                     message == WM_KEYDOWN || message == WM_CHAR;
  if (input && (m_pOwner == nullptr || !m_pOwner->CanEdit())) return 0;
  return CKWCheckList::WindowProc(message, wParam, lParam);
}

QNUIProfileNameDlg::QNUIProfileNameDlg(CWnd* parent, const std::string& name,
                                       const std::string& description)
    : CDialog(kNameTemplate, parent), m_strName(name), m_strDescription(description) {
  module_ = pm::repodialogs::RepoDialogsModule();
}

BOOL QNUIProfileNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_editName.SubclassDlgItem(kIdName, this);
  m_editDescription.SubclassDlgItem(kIdNameDescription, this);
  m_btnOK.SubclassDlgItem(IDOK, this);
  m_editName.SetWindowText(m_strName.c_str());
  m_editDescription.SetWindowText(m_strDescription.c_str());
  // Sets the OK button for the starting text: for a new profile the name is empty and OK starts
  // disabled.
  OnNameChange();
  return TRUE;
}

void QNUIProfileNameDlg::OnNameChange() {
  // The edit can report a change before the OK button is attached, hence the window test. The text
  // is not trimmed here, so blanks alone enable OK; OnOK is what refuses them.
  if (::IsWindow(m_btnOK.GetSafeHwnd())) m_btnOK.EnableWindow(!m_editName.GetWindowText().empty());
}

void QNUIProfileNameDlg::OnOK() {
  // The name loses its outer blanks, so "  Sales " becomes "Sales"; the description is taken as
  // typed. An empty name keeps the dialog open.
  const std::string name = pm::platform::Trim(m_editName.GetWindowText(), pm::platform::kBlanks);
  if (name.empty()) {
    pm::platform::WarningBox(pm::repodialogs::RepoDialogsText(kIdsInvalidName));
    return;
  }
  m_strName = name;
  m_strDescription = m_editDescription.GetWindowText();
  EndDialog(IDOK);
}

const pm::platform::ui::MessageMap* QNUIProfileNameDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(kIdName, EN_CHANGE, &QNUIProfileNameDlg::OnNameChange)}};
  return &map;
}

// The tree and the check list get the dialog as their owner: the tree calls FillPermissionList on
// it, the list asks it CanEdit.
QNUIProfilesDlg::QNUIProfilesDlg(CWnd* parent, LONG clientId, bool canManage)
    : CQNDialog(kTemplate, parent, 3),
      m_nClientId(clientId),
      m_bCanManage(canManage),
      m_treeClasses(this),
      m_listPermissions(this) {
  module_ = pm::repodialogs::RepoDialogsModule();
}

// The map by class owns the permission records, copies for new profiles included. The list of
// changed permissions and the list lines only borrow them, and the profiles belong to m_profiles.
QNUIProfilesDlg::~QNUIProfilesDlg() {
  for (auto& [cls, records] : m_permissionsByClass)
    for (QNMGR_2* record : records) delete record;
}

INT_PTR QNUIProfilesDlg::DoModal() {
  // Held in a local variable so that it lasts for the whole modal loop and ends with it.
  pm::platform::ScopedResourceHandle library(pm::repodialogs::RepoDialogsModule());
  return CQNDialog::DoModal();
}

// Gives null as long as the list is not attached and when no line is selected, so it may be called
// while the dialog is still being set up.
QNUIProfileData* QNUIProfilesDlg::SelectedProfile() {
  if (!::IsWindow(m_listProfiles.GetSafeHwnd())) return nullptr;
  const int line = m_listProfiles.GetCurSel();
  return line >= 0 ? reinterpret_cast<QNUIProfileData*>(m_listProfiles.GetItemData(line)) : nullptr;
}

BOOL QNUIProfilesDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  m_listProfiles.SubclassDlgItem(kIdProfiles, this);
  // Must come before LoadPermissions, which ties each record to a profile loaded here.
  LoadProfiles();
  QNUIProfileData* selected = SelectedProfile();
  m_bEditable = selected == nullptr ||
                (selected->id != m_nGuestProfileId && selected->id != m_nAdministratorProfileId) ||
                selected->created;
  m_treeClasses.SubclassDlgItem(kIdClasses, this);
  m_treeClasses.UseWindowLines();
  LoadPermissions();
  m_listPermissions.SubclassDlgItem(kIdPermissions, this);
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr) {
    if (app->m_fontNormal != nullptr) m_listPermissions.SetFont(app->m_fontNormal);
    m_listPermissions.SetLineHeight(0, static_cast<UINT>(std::max(18, app->m_nTextHeight)));
  }
  m_editDescription.SubclassDlgItem(kIdDescription, this);
  m_btnNew.SubclassDlgItem(kIdNew, this);
  m_btnEdit.SubclassDlgItem(kIdEdit, this);
  m_btnDelete.SubclassDlgItem(kIdDelete, this);
  // Done after the list and the buttons are attached, because selecting a class makes the tree
  // call FillPermissionList.
  if (m_pFirstClass != nullptr) m_treeClasses.SelectNode(m_pFirstClass);
  // Needed even if no class was found: it also sets the buttons and the description for the
  // selected profile.
  FillPermissionList();
  return TRUE;
}

void QNUIProfilesDlg::LoadProfiles() {
  CQNBaseApp* app = QNGetBaseApp();
  if (app != nullptr && app->m_fontNormal != nullptr) m_listProfiles.SetFont(app->m_fontNormal);
  const std::string guest = pm::repodialogs::GuestProfileName();
  const std::string administrator = pm::repodialogs::RepoDialogsText(kIdsAdministratorName);
  const UINT height = static_cast<UINT>(std::max(18, app != nullptr ? app->m_nTextHeight : 0));
  m_listProfiles.SetLineHeight(0, height);
  m_listProfiles.ResetContent();
  const HRTM table = QNQueryExecute(app != nullptr ? app->GetCurrentRepository() : 0,
                                    "Get Profiles", nullptr, nullptr, 25);
  // If the query gives no table, the profile list stays empty and the dialog opens without a
  // selection.
  if (table == 0) return;
  const int idColumn = rtm_col_index(table, "Profile Id"),
            nameColumn = rtm_col_index(table, "Name"),
            descriptionColumn = rtm_col_index(table, "Description");
  for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
    auto profile = std::make_unique<QNUIProfileData>();
    profile->id = static_cast<DWORD>(NumberAt(table, r, idColumn));
    // loadedName keeps the name known to the server, while name follows the user's edits; the
    // change lists later report both.
    profile->loadedName = profile->name = TextAt(table, r, nameColumn);
    profile->description = TextAt(table, r, descriptionColumn);
    // The two built-in profiles are recognised by their names; afterwards their ids decide whether
    // a profile may be edited.
    if (profile->name == guest) m_nGuestProfileId = profile->id;
    if (profile->name == administrator) m_nAdministratorProfileId = profile->id;
    const int line = m_listProfiles.AddString(profile->name.c_str());
    // The plain pointer stays good after the move below: the vector may relocate its unique_ptrs
    // as it grows, but not the profiles they point to.
    if (line >= 0) m_listProfiles.SetItemData(line, reinterpret_cast<DWORD_PTR>(profile.get()));
    m_profiles.push_back(std::move(profile));
  }
  rtm_delete(table);
  if (m_listProfiles.GetCount() > 0) m_listProfiles.SetCurSel(0);
}

void QNUIProfilesDlg::LoadPermissions() {
  m_treeClasses.Reset(TRUE);
  m_pFirstClass = nullptr;
  CArray<CString> parameters{CString(std::to_string(m_nClientId).c_str())};
  CQNBaseApp* app = QNGetBaseApp();
  const HRTM table = QNQueryExecute(app != nullptr ? app->GetCurrentRepository() : 0,
                                    "Get Permissions", &parameters, nullptr, 0);
  if (table == 0) {
    m_treeClasses.Update();
    return;
  }
  std::map<DWORD, QNUIProfileData*> byId;
  for (auto& profile : m_profiles) byId[profile->id] = profile.get();
  const int cProfile = rtm_col_index(table, "Profile Id"),
            cName = rtm_col_index(table, "Permission Name"),
            cGranted = rtm_col_index(table, "Granted"), cAction = rtm_col_index(table, "Action Id"),
            cContext = rtm_col_index(table, "Context Id"),
            cContextName = rtm_col_index(table, "Context Name"),
            cParent = rtm_col_index(table, "Context Context Id"),
            cTarget = rtm_col_index(table, "Target Id"),
            cTargetName = rtm_col_index(table, "Target Name");
  std::map<DWORD, QNUIObjectClassTreeNode*> classes;
  for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
    auto* record = new QNMGR_2;
    record->profileId = static_cast<DWORD>(NumberAt(table, r, cProfile));
    auto owner = byId.find(record->profileId);
    // A record whose profile is not in the list gets null. FillPermissionList then never shows it,
    // and WriteChanges passes over it.
    record->profile = owner != byId.end() ? owner->second : nullptr;
    record->permissionName = TextAt(table, r, cName);
    record->granted = NumberAt(table, r, cGranted) != 0;
    record->actionId = static_cast<DWORD>(NumberAt(table, r, cAction));
    record->contextId = static_cast<DWORD>(NumberAt(table, r, cContext));
    record->contextName = TextAt(table, r, cContextName);
    record->contextContextId = static_cast<DWORD>(NumberAt(table, r, cParent));
    record->targetId = static_cast<DWORD>(NumberAt(table, r, cTarget));
    record->targetName = TextAt(table, r, cTargetName);
    // One tree node per class id, made from the first row that names the class; later rows only
    // add their records to it.
    if (classes.find(record->contextId) == classes.end())
      classes[record->contextId] = new QNUIObjectClassTreeNode(
          Label(record->contextName).c_str(), record->contextId, record->contextContextId);
    m_permissionsByClass[record->contextId].push_back(record);
  }
  rtm_delete(table);
  // Places nodes in repeated passes, as a node can go in only after its parent. A negative depth
  // means not placed yet. If class 5 lies under 9 and 9 is at the top, the first pass skips 5 and
  // places 9 at depth 0, the second places 5 at depth 1, which is tree level 2.
  std::size_t remaining = classes.size(), last = 0;
  while (remaining != 0) {
    // A pass that placed nothing means that the rest name a parent that does not exist or form a
    // ring; without this stop the loop would never end. last starts at 0, which cannot equal
    // remaining on the first pass.
    if (remaining == last) {
      pm::platform::WarningBox(pm::repodialogs::RepoDialogsText(kIdsInvalidStructure));
      break;
    }
    last = remaining;
    for (auto& [id, node] : classes) {
      if (node->m_nDepth >= 0) continue;
      if (node->m_nParentClassId == 0) {
        // The tree holds one line at its top level: top classes go one
        // level below a hidden root, so that there can be several.
        node->m_nDepth = 0;
        m_treeClasses.Add(1, node);
        if (m_pFirstClass == nullptr) m_pFirstClass = node;
        --remaining;
        continue;
      }
      auto parent = classes.find(node->m_nParentClassId);
      if (parent == classes.end() || parent->second->m_nDepth < 0) continue;
      node->m_nDepth = static_cast<SHORT>(parent->second->m_nDepth + 1);
      m_treeClasses.Add(node->m_nDepth + 1, node, parent->second);
      --remaining;
    }
  }
  // Lines never placed belong to nobody: the tree owns only what it holds.
  for (auto& [id, node] : classes)
    if (node->m_nDepth < 0) delete node;
  m_treeClasses.OpenAll(TRUE);
  m_treeClasses.Update();
}

// Rebuilds the check list for the selected profile and the current class; it runs when either of
// them changes and after a profile is added or deleted. The records hold the state, so nothing has
// to be saved from the old lines.
void QNUIProfilesDlg::FillPermissionList() {
  if (!::IsWindow(m_listPermissions.GetSafeHwnd())) return;
  m_listPermissions.ResetContent();
  QNUIProfileData* profile = SelectedProfile();
  if (profile == nullptr) {
    UpdateControls();
    return;
  }
  // The guest and administrator profiles are fixed. A profile made in this session has no server
  // id yet, so its id is not compared.
  m_bEditable = profile->created ||
                (profile->id != m_nGuestProfileId && profile->id != m_nAdministratorProfileId);
  // A class id without records gets an empty entry in the map here, which is why CopyPermissions
  // has to pass over empty ones.
  for (QNMGR_2* record : m_permissionsByClass[m_treeClasses.m_nCurrentClass]) {
    if (record->profile != profile) continue;
    const int line = m_listPermissions.AddString(Label(record->permissionName).c_str());
    if (line < 0) continue;
    m_listPermissions.SetItemData(line, reinterpret_cast<DWORD_PTR>(record));
    // The check mark is the line's selection state, which is why SetSel sets it and a selection
    // change reports a click.
    m_listPermissions.SetSel(line, record->granted ? TRUE : FALSE);
  }
  m_listPermissions.SetTopIndex(0);
  UpdateControls();
}

void QNUIProfilesDlg::UpdateControls() {
  // The buttons are attached last in OnInitDialog; until then there is nothing to set.
  if (!::IsWindow(m_btnNew.GetSafeHwnd())) return;
  // Without the right to manage profiles the three buttons stay off whichever profile is selected.
  if (!m_bCanManage) {
    m_btnNew.EnableWindow(FALSE);
    m_btnEdit.EnableWindow(FALSE);
    m_btnDelete.EnableWindow(FALSE);
  } else {
    m_btnNew.EnableWindow(TRUE);
    m_btnEdit.EnableWindow(m_bEditable);
    m_btnDelete.EnableWindow(m_bEditable);
    m_listPermissions.EnableWindow(TRUE);
  }
  QNUIProfileData* profile = SelectedProfile();
  m_editDescription.SetWindowText(profile != nullptr ? profile->description.c_str() : "");
}

void QNUIProfilesDlg::TogglePermission() {
  if (!CanEdit()) {
    // A click that reached the list anyway: the checks stay the records'.
    for (int line = 0; line < m_listPermissions.GetCount(); ++line) {
      auto* record = reinterpret_cast<QNMGR_2*>(m_listPermissions.GetItemData(line));
      if (record != nullptr) m_listPermissions.SetSel(line, record->granted ? TRUE : FALSE);
    }
    return;
  }
  // Several lines can be selected at once, one per granted permission, so the caret and not the
  // selection tells which line was clicked.
  const int line = m_listPermissions.GetCaretIndex();
  if (line < 0) return;
  auto* record = reinterpret_cast<QNMGR_2*>(m_listPermissions.GetItemData(line));
  if (record == nullptr) return;
  record->granted = !record->granted;
  // The line is set from the record, so the two agree whatever the list did with the click itself.
  m_listPermissions.SetSel(line, record->granted ? TRUE : FALSE);
  m_bModified = true;
  // Each record is noted once. One that is toggled back stays noted and is written with its final
  // value.
  if (std::find(m_changedPermissions.begin(), m_changedPermissions.end(), record) ==
      m_changedPermissions.end())
    m_changedPermissions.push_back(record);
}

// Gives a new profile a full set of permissions, none granted, by copying in each class the
// records of the profile that comes first there. If a class holds 3 records each for two profiles,
// it has 9 afterwards. The copies are not noted as changed, so only those the user then toggles
// are sent.
void QNUIProfilesDlg::CopyPermissions(QNUIProfileData* profile) {
  for (auto& [cls, records] : m_permissionsByClass) {
    if (records.empty()) continue;
    QNUIProfileData* model = records.front()->profile;
    // The count is taken before the loop because the copies go to the end of the same vector.
    // Indexes are used since push_back can move the elements and would invalidate iterators.
    const std::size_t count = records.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (records[i]->profile != model) continue;
      auto* copy = new QNMGR_2(*records[i]);
      copy->profile = profile;
      copy->profileId = profile->id;
      copy->granted = false;
      records.push_back(copy);
    }
  }
}

void QNUIProfilesDlg::OnNew() {
  QNUIProfileNameDlg editor(this, "", "");
  if (editor.DoModal() != IDOK) return;
  const std::string name = pm::platform::Trim(editor.GetName(), pm::platform::kBlanks);
  // Compares with the lines in the list, so the name of a profile deleted in this session is free
  // again.
  if (m_listProfiles.FindStringExact(-1, name.c_str()) >= 0) {
    pm::platform::WarningBox(pm::platform::FormatMessageTextF(
        pm::repodialogs::RepoDialogsText(kIdsExists).c_str(), name.c_str(), ""));
    return;
  }
  auto profile = std::make_unique<QNUIProfileData>();
  profile->created = true;
  profile->loadedName = profile->name = name;
  profile->description = editor.GetDescription();
  const int line = m_listProfiles.AddString(name.c_str());
  m_listProfiles.SetItemData(line, reinterpret_cast<DWORD_PTR>(profile.get()));
  m_listProfiles.SetCurSel(line);
  m_newProfiles.push_back(profile.get());
  // The copies must exist before FillPermissionList runs below, or the new profile would show no
  // permissions.
  CopyPermissions(profile.get());
  m_profiles.push_back(std::move(profile));
  m_bModified = true;
  FillPermissionList();
}

void QNUIProfilesDlg::OnEditProfile() {
  QNUIProfileData* profile = SelectedProfile();
  if (profile == nullptr || !CanEdit()) return;
  QNUIProfileNameDlg editor(this, profile->name, profile->description);
  if (editor.DoModal() != IDOK) return;
  const std::string name = editor.GetName();
  // An unchanged name is let through, as it would find its own line; this is how the description
  // alone is edited.
  if (name != profile->name && m_listProfiles.FindStringExact(-1, name.c_str()) >= 0) {
    pm::platform::WarningBox(pm::platform::FormatMessageTextF(
        pm::repodialogs::RepoDialogsText(kIdsExists).c_str(), name.c_str(), ""));
    return;
  }
  profile->name = name;
  profile->description = editor.GetDescription();
  // The line is removed and added again to change its text. The new one may land elsewhere, so its
  // item data and the selection are set from the line AddString answers.
  m_listProfiles.DeleteString(static_cast<UINT>(m_listProfiles.GetCurSel()));
  const int line = m_listProfiles.AddString(name.c_str());
  m_listProfiles.SetItemData(line, reinterpret_cast<DWORD_PTR>(profile));
  m_listProfiles.SetCurSel(line);
  // A profile made in this session is not noted as renamed, because it is created on the server
  // with its latest name and description.
  if (!profile->created && std::find(m_renamedProfiles.begin(), m_renamedProfiles.end(), profile) ==
                               m_renamedProfiles.end())
    m_renamedProfiles.push_back(profile);
  m_bModified = true;
  UpdateControls();
}

void QNUIProfilesDlg::OnDelete() {
  QNUIProfileData* profile = SelectedProfile();
  if (profile == nullptr || !CanEdit()) return;
  if (AfxMessageBox(pm::platform::FormatMessageTextF(
                        pm::repodialogs::RepoDialogsText(kIdsConfirmDelete).c_str(),
                        profile->name.c_str(), "")
                        .c_str(),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  m_bModified = true;
  // The server does not know a profile made in this session, so it is just dropped from the new
  // ones. In both cases the object itself stays in m_profiles, as its permission records still
  // point to it.
  if (profile->created) {
    m_newProfiles.erase(std::remove(m_newProfiles.begin(), m_newProfiles.end(), profile),
                        m_newProfiles.end());
  } else {
    m_deletedProfiles.push_back(profile);
    // A deleted profile must not be renamed as well: the deletions are written first, and the
    // rename would meet an id that is gone.
    m_renamedProfiles.erase(
        std::remove(m_renamedProfiles.begin(), m_renamedProfiles.end(), profile),
        m_renamedProfiles.end());
  }
  // Its permission changes go with it.
  m_changedPermissions.erase(
      std::remove_if(m_changedPermissions.begin(), m_changedPermissions.end(),
                     [profile](QNMGR_2* r) { return r->profile == profile; }),
      m_changedPermissions.end());
  m_listProfiles.DeleteString(static_cast<UINT>(m_listProfiles.GetCurSel()));
  if (m_listProfiles.GetCount() > 0) m_listProfiles.SetCurSel(0);
  FillPermissionList();
  UpdateControls();
}

// Sends the changes in a fixed order: deletions, new profiles, renames, permissions. Deletions go
// first, as a new profile may bear the name of a deleted one; permissions go last, as they need
// the ids of the new profiles. The first failure stops everything that follows.
bool QNUIProfilesDlg::WriteChanges() {
  CQNServerProc* proc = CQNObject::GetServerProc();
  if (proc == nullptr) return false;
  // If a transaction is already open, this joins it and leaves commit and rollback to whoever
  // began it.
  const bool own = proc->isTransaction() == 0;
  bool ok = !own || proc->BeginTransaction() == 0;
  for (QNUIProfileData* profile : m_deletedProfiles) {
    if (!ok) break;
    // The calls take addresses and byte lengths, so the values are copied to locals of the
    // matching size.
    LONG id = static_cast<LONG>(profile->id);
    ok =
        CQNObject::ServerCall("qn_Profile_Delete2", nullptr, 1, 1, static_cast<void*>(&id), 4) == 0;
  }
  // Server ids of the new profiles, kept apart until everything is written.
  std::map<QNUIProfileData*, DWORD> created;
  // Goes by the lines of the list, so a profile that was made and deleted again is not sent.
  for (int line = 0; ok && line < m_listProfiles.GetCount(); ++line) {
    auto* profile = reinterpret_cast<QNUIProfileData*>(m_listProfiles.GetItemData(line));
    if (profile == nullptr || !profile->created) continue;
    BYTE buffer[QNOLongId::kBufferBytes] = {};
    QNOLongId(true).GetBuffer(buffer);
    // The call fills in the id. A call that succeeds but leaves 0 still counts as failed, since
    // the permissions could not be tied to the profile.
    LONG id = 0;
    std::string name = profile->name, description = profile->description;
    ok = CQNObject::ServerCall(
             "qn_Profile_New2", nullptr, 4, 2, static_cast<void*>(name.data()),
             static_cast<int>(name.size()), 2, static_cast<void*>(description.data()),
             static_cast<int>(description.size()), 0x40, static_cast<void*>(buffer),
             QNOLongId::kBufferBytes, 0x8001, static_cast<void*>(&id), 4) == 0 &&
         id > 0;
    if (ok) created[profile] = static_cast<DWORD>(id);
  }
  for (QNUIProfileData* profile : m_renamedProfiles) {
    if (!ok) break;
    LONG id = static_cast<LONG>(profile->id);
    std::string name = profile->name, description = profile->description;
    ok = CQNObject::ServerCall("qn_Profile_Rename2", nullptr, 3, 1, static_cast<void*>(&id), 4, 2,
                               static_cast<void*>(name.data()), static_cast<int>(name.size()), 2,
                               static_cast<void*>(description.data()),
                               static_cast<int>(description.size())) == 0;
  }
  for (QNMGR_2* record : m_changedPermissions) {
    if (!ok) break;
    if (record->profile == nullptr) continue;
    const bool isNew = record->profile->created;
    if (isNew && created.find(record->profile) == created.end()) continue;  // deleted again
    // The objects do not have the new ids yet, so for a new profile the id comes from the map.
    LONG id = static_cast<LONG>(isNew ? created[record->profile] : record->profile->id);
    LONG action = static_cast<LONG>(record->actionId),
         context = static_cast<LONG>(record->contextId),
         target = static_cast<LONG>(record->targetId), client = m_nClientId;
    SHORT granted = record->granted ? 1 : 0;
    ok = CQNObject::ServerCall("qn_Profile_Edit2", nullptr, 6, 1, static_cast<void*>(&id), 4, 1,
                               static_cast<void*>(&action), 4, 1, static_cast<void*>(&context), 4,
                               1, static_cast<void*>(&target), 4, 1, static_cast<void*>(&granted),
                               2, 1, static_cast<void*>(&client), 4) == 0;
  }
  if (own) {
    // A failed commit is treated like a failed call and is rolled back on the next line.
    if (ok) ok = proc->Commit() == 0;
    if (!ok) proc->Rollback();
  }
  // Up to here no profile or record has been changed, so after a failure the dialog still has the
  // whole set of changes and OK can be tried again.
  if (!ok) {
    pm::platform::WarningBox(pm::repodialogs::RepoDialogsText(kIdsWriteFailed));
    return false;
  }
  // Written: the new profiles take their server ids, and so do their records.
  for (auto& [profile, id] : created) {
    profile->id = id;
    profile->created = false;
  }
  // Copies made for a new profile took their id before the server gave one; now they get the real
  // one through their profile.
  for (auto& [cls, records] : m_permissionsByClass)
    for (QNMGR_2* record : records)
      if (record->profile != nullptr) record->profileId = record->profile->id;
  return true;
}

void QNUIProfilesDlg::OnOK() {
  // If writing fails, the dialog stays open with the changes in it.
  if (!WriteChanges()) return;
  EndDialog(IDOK);
}

void QNUIProfilesDlg::OnCancel() {
  if (!m_bModified) {
    EndDialog(IDCANCEL);
    return;
  }
  // No is the default answer and closes without writing, Cancel returns to the dialog, and Yes
  // does the same as OK, so a failed write keeps the dialog open here too.
  switch (AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsUnsaved).c_str(),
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

// Rewinds the three readers. Each has its own position, so they can be read in any order or
// interleaved.
void QNUIProfilesDlg::BeginChanges() { m_nDeletedPos = m_nRenamedPos = m_nNewPos = 0; }

bool QNUIProfilesDlg::NextDeletedProfile(DWORD& id, std::string& name) {
  if (m_nDeletedPos >= m_deletedProfiles.size()) return false;
  QNUIProfileData* profile = m_deletedProfiles[m_nDeletedPos++];
  id = profile->id;
  // Gives the name the server knew, even if the profile was renamed here before it was deleted.
  name = profile->loadedName;
  return true;
}

// Profiles whose description alone was edited are listed as well; for them the old and the new
// name are equal.
bool QNUIProfilesDlg::NextRenamedProfile(DWORD& id, std::string& oldName, std::string& newName) {
  if (m_nRenamedPos >= m_renamedProfiles.size()) return false;
  QNUIProfileData* profile = m_renamedProfiles[m_nRenamedPos++];
  id = profile->id;
  oldName = profile->loadedName;
  newName = profile->name;
  return true;
}

// The id is the server's only after WriteChanges has succeeded.
bool QNUIProfilesDlg::NextNewProfile(DWORD& id, std::string& name) {
  if (m_nNewPos >= m_newProfiles.size()) return false;
  QNUIProfileData* profile = m_newProfiles[m_nNewPos++];
  id = profile->id;
  name = profile->name;
  return true;
}

// The map is built at the first call and shared by all dialogs of this class, so it holds only
// member function pointers and nothing of a single dialog.
const pm::platform::ui::MessageMap* QNUIProfilesDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = QNUIProfilesDlg;
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(kIdProfiles, LBN_SELCHANGE, &D::FillPermissionList),
          OnControlEntry(kIdPermissions, LBN_SELCHANGE, &D::TogglePermission),
          OnControlEntry(kIdNew, BN_CLICKED, &D::OnNew),
          OnControlEntry(kIdEdit, BN_CLICKED, &D::OnEditProfile),
          OnControlEntry(kIdDelete, BN_CLICKED, &D::OnDelete),
      }};
  return &map;
}
