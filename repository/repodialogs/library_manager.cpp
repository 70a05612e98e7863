/*
 * Runs the modal dialog that creates, renames, describes, deletes and reports on the libraries and
 * models of the current repository. The tree's map holds the current row; a selection passes
 * through OnSelectObject to RefreshControls, which fills the fields and enables the buttons.
 * Typing just marks an edit as pending, and it is written by a button, by the next selection or on
 * closing. Since lookups move the map's position, code that searches the tree's map puts the
 * position back. m_bModified collects whether anything was changed and decides the dialog's
 * result.
 */
#include "repository/repodialogs/library_manager.h"

#include <cstring>

#include "platform/core/format_message.h"
#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "platform/core/warning_box.h"
#include "reportdata/labelmap/labelmap.h"
#include "reports/reportnav/reportnav.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/plugin_repository.h"

namespace {

constexpr UINT kTemplate = 20310;
constexpr int kIdArchive = 58129;
constexpr int kIdReport = 30073;
constexpr int kIdDetailed = 20003;
constexpr int kIdBrief = 20005;

constexpr UINT kIdsUserLocked = 30194;
constexpr UINT kIdsObjectLocked = 30195;
constexpr UINT kIdsCreateLibrary = 30197;
constexpr UINT kIdsInvalidName = 30201;
constexpr UINT kIdsExists = 20754;
constexpr UINT kIdsLibrary = 20839;
constexpr UINT kIdsDeleteModels = 20769;
constexpr UINT kIdsDelete = 20723;
constexpr UINT kIdsUpdate = 20726;
constexpr UINT kIdsReportClass = 20433;
constexpr UINT kIdsReportFolder = 20434;
constexpr UINT kIdsReportName = 20435;
constexpr UINT kIdsReportDefinition = 20436;

constexpr const char* kRootClass = "Quillon";
constexpr const char* kLibraryClass = "Library";
// The kinds of a server call's arguments.
constexpr int kNumber = 0x1;
// The cast keeps the bits and makes the value negative, -32767; its low word is the 0x8001 that
// OnDelete passes for its result arguments.
constexpr int kOutNumber = static_cast<int>(0xFFFF8001u);

std::string Label(const char* className) {
  // Falls back to the class name and then to an empty text, so the string is never built from a
  // null pointer.
  const char* label = KWGetLabelFromName(className != nullptr ? className : "");
  return label != nullptr ? label : (className != nullptr ? className : "");
}

// Whether the server lets the connected user do `action` on objects of the
// class named `className` at the object of `id` (the repository for a new
// library), as a save checks it. A check that fails allows: the change
// itself is checked again.
bool ServerAllows(LONG id, unsigned short action, const char* className) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr || className == nullptr) return true;
  const unsigned short classId = repository->GetClassId(className);
  if (classId == 0) return true;
  pm::repocore::HeldServerErrors quiet;
  LONG zero = 0;
  SHORT act = static_cast<SHORT>(action);
  SHORT cls = static_cast<SHORT>(classId);
  // Starts at 0, so a call that succeeds without granting anything refuses the action, while a
  // call that fails allows it whatever this holds.
  LONG granted = 0;
  // The 5 counts the arguments that follow, each given as kind, address and size. The sizes must
  // match the variables: 4 for a LONG, 2 for a SHORT.
  const TVRRC rc = CQNObject::ServerCall(
      "qn_Permission_Check", nullptr, 5, kNumber, static_cast<void*>(&zero), 4, kNumber,
      static_cast<void*>(&id), 4, kNumber, static_cast<void*>(&act), 2, kNumber,
      static_cast<void*>(&cls), 2, kOutNumber, static_cast<void*>(&granted), 4);
  return rc != 0 || granted != 0;
}

int Ask(const std::string& text) { return AfxMessageBox(text.c_str(), MB_YESNO | MB_ICONQUESTION); }

// Ends the long operation on every way out.
class ExtendedProcess {
 public:
  ExtendedProcess() : app_(QNGetBaseApp()) {
    if (app_ != nullptr) app_->BeginExtendedProcess(nullptr, nullptr);
  }
  ~ExtendedProcess() { End(); }
  // Callers end the operation early, before they move the focus or show the result in the tree.
  // Clearing app_ keeps the destructor from ending it a second time.
  void End() {
    if (app_ != nullptr) app_->EndExtendedProcess();
    app_ = nullptr;
  }

 private:
  CQNBaseApp* app_;
};

}  // namespace

CQNLibraryMgrDlg::CQNLibraryMgrDlg(CWnd* parent)
    : CKWDualModeDialog(kTemplate, parent, 3, TRUE),
      CQNReportHandler(pm::repodialogs::RepoDialogsText(kIdsReportClass).c_str()),
      m_tree(this, *this, 0),
      m_editName(this),
      m_editDetails(this),
      m_listSessions(this, 1),
      m_btnCreate(this),
      m_btnUpdate(this),
      m_btnDelete(this),
      m_editDescription(this) {
  module_ = pm::repodialogs::RepoDialogsModule();
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr) m_hRepository = app->GetCurrentRepository();
  InitStatusFlags();
}

CQNLibraryMgrDlg::~CQNLibraryMgrDlg() { m_countMap.Detach(); }

INT_PTR CQNLibraryMgrDlg::DoModal() {
  pm::platform::ScopedResourceHandle library(pm::repodialogs::RepoDialogsModule());
  CKWDualModeDialog::DoModal();
  // The base's own result is ignored: once something has been changed the answer is IDOK, however
  // the dialog was closed.
  return m_bModified != 0 ? IDOK : IDCANCEL;
}

void CQNLibraryMgrDlg::GetFolderPathString(std::string& path) {
  path = pm::repodialogs::RepoDialogsText(kIdsReportFolder);
}
void CQNLibraryMgrDlg::GetReportString(std::string& name) {
  name = pm::repodialogs::RepoDialogsText(kIdsReportName);
}
void CQNLibraryMgrDlg::GetDefString(std::string& definition) {
  definition = pm::repodialogs::RepoDialogsText(kIdsReportDefinition);
}

void CQNLibraryMgrDlg::Focus(CWnd* control) {
  if (control != nullptr && ::IsWindow(control->GetSafeHwnd())) GotoDlgCtrl(control);
}

BOOL CQNLibraryMgrDlg::OnInitDialog() {
  CKWDualModeDialog::OnInitDialog();
  // While this is set the change and selection handlers return at once, so setting up the controls
  // does not count as an edit by the user.
  m_filling = true;
  m_editName.Init();
  m_editDetails.Init();
  m_listSessions.Init();
  m_btnCreate.Init();
  m_btnUpdate.Init();
  m_btnDelete.Init();
  m_editDescription.Init();
  m_checkArchive.SubclassDlgItem(kIdArchive, this);
  // The base noted the controls of the detailed part before they were taken
  // over here: note the controls themselves, with the states it kept.
  const std::vector<WORD> enabled = m_advancedEnabled;
  GetAdvancedControls();
  // The states are matched to the controls by position, so the earlier ones are put back just when
  // both lists have the same length.
  if (enabled.size() == m_advancedEnabled.size()) m_advancedEnabled = enabled;
  m_filling = false;
  m_tree.Init(m_hRepository);
  RefreshControls(1);
  Focus(&m_editName);
  m_editName.SetReadOnly(FALSE);
  m_editDescription.SetReadOnly(TRUE);
  m_checkArchive.SetCheck(1);
  m_countMap.SetQuery("Diagram Count By Library");
  m_countMap.Attach(m_hRepository);
  // FALSE tells the dialog manager to leave the focus where it was set above.
  return FALSE;
}

bool CQNLibraryMgrDlg::ReadOnly() {
  CQNBaseApp* app = QNGetBaseApp();
  return app != nullptr && app->IsReadOnlySession() != 0;
}

// An answer of true means that the user has already been told and the caller must stop. It tests
// m_strName, not the field, so that member has to be current.
bool CQNLibraryMgrDlg::NameRefused() {
  if (m_strName.find_first_of(kForbiddenNameCharacters) == std::string::npos) return false;
  AfxMessageBox(
      pm::platform::FormatPrintf(pm::repodialogs::RepoDialogsText(kIdsInvalidName).c_str(),
                                 kForbiddenNameCharacters)
          .c_str(),
      MB_OK);
  return true;
}

bool CQNLibraryMgrDlg::LockUser(pm::repodialogs::ScopedObjectLock& lock) {
  const DWORD user = CQNObject::GetCurrentUserId();
  // Without a user id there is nothing to lock and the caller may go on. The lock lives in the
  // caller's object, so it lasts as long as that object does.
  if (user == 0 || lock.Lock(user, 2, 2)) return true;
  pm::repodialogs::WarnLockFailed(lock, pm::repodialogs::RepoDialogsText(kIdsUserLocked), user,
                                  kLockU);
  return false;
}

void CQNLibraryMgrDlg::OnSelectObject() {
  if (m_filling) return;
  CRepositoryMap& map = m_tree.Map();
  // An edit still pending belongs to the line being left, m_nEditedLine, and is saved before the
  // new row is shown. m_inSelect keeps a selection raised during the save from starting another
  // one.
  if (Pending() && !m_inSelect) {
    m_inSelect = true;
    CStdObjectTreeNode* node = nullptr;
    HRTMROW row = 0;
    if (!m_tree.FindItem(m_nEditedLine, &node, &row)) {
      m_inSelect = false;
      return;
    }
    int selected = m_tree.GetSelectedLine();
    if (m_nEditedLine == 0 ||
        (map.Class(row) != nullptr && std::strcmp(map.Class(row), kRootClass) == 0)) {
      CStdObjectTreeNode* now = m_tree.NodeAt(selected);
      if (now != nullptr && std::strcmp(m_strName.c_str(), now->m_strName.c_str()) < 0) ++selected;
      CreateLibraryObject(m_nEditedLine);
    } else {
      UpdateLibraryObject(m_nEditedLine);
    }
    m_tree.SyncWithServer(selected);
    m_inSelect = false;
  }
  const HRTMROW row = map.CurrentPos();
  if (row != 0) {
    m_nEditedLine = m_tree.GetSelectedLine();
    // Putting the row's name into the field raises a change notice; without this flag it would
    // mark the name as edited.
    m_filling = true;
    m_editName.SetWindowText(map.Name(row) != nullptr ? map.Name(row) : "");
    m_editName.SetSel(0, -1);
    m_filling = false;
    InitStatusFlags();
    RefreshControls(1);
  }
  const bool root =
      row != 0 && map.Class(row) != nullptr && std::strcmp(map.Class(row), kRootClass) == 0;
  // The box is an input just for creating a library, which starts from the root, so it is locked
  // on other rows and merely shows their state.
  m_checkArchive.EnableWindow(root);
  if (root) {
    m_editDescription.EnableWindow(FALSE);
    m_editName.SetReadOnly(FALSE);
  } else if (CWnd* detailed = GetDlgItem(kIdDetailed); detailed != nullptr) {
    // A disabled Detailed button is taken as the sign that the detailed part is open.
    m_editDescription.EnableWindow(!detailed->IsWindowEnabled());
  }
}

// With a non-zero argument, as after a selection, the row is read anew, the server is asked for
// the user's rights and the fields are refilled. With 0, as after typing, the rights and
// m_bEditable from the last full pass are reused, so a keystroke costs no server call and does not
// overwrite the text.
void CQNLibraryMgrDlg::RefreshControls(int full) {
  CRepositoryMap& map = m_tree.Map();
  const HRTMROW row = map.CurrentPos();
  if (row == 0) return;
  CQNBaseApp* app = QNGetBaseApp();
  const LONG id = map.Id(row);
  const char* cls = map.Class(row) != nullptr ? map.Class(row) : "";
  const WORD accesses = map.Accesses(row);
  const int readOnly = app != nullptr ? app->IsReadOnlySession() : 0;
  const bool root = std::strcmp(cls, kRootClass) == 0;
  const bool library = std::strcmp(cls, kLibraryClass) == 0;
  const bool model = !root && !library;

  m_strName = pm::platform::Trim(m_editName.GetWindowText(), pm::platform::kLineSpace);
  m_listSessions.EnableWindow(model);
  if (full != 0) {
    // The user's rights at the server, as the saves read them: a new library
    // in the repository, the row's own delete.
    m_mayCreate = readOnly == 0 && ServerAllows(id, CQNRepository::m_nDoCreate, kLibraryClass);
    m_mayDelete = !root && readOnly == 0 && ServerAllows(id, CQNRepository::m_nDoDelete, cls);
  }
  m_btnCreate.EnableWindow(root && !m_strName.empty() && readOnly == 0 && m_mayCreate);
  bool editable;
  if (full != 0) {
    const LONG holder = map.LockedBy(row);
    const DWORD own = app != nullptr ? QNSessionId(app->GetCurrentRepository()) : 0;
    // A lock held by the user's own session does not block editing: with accesses set and holder
    // 12, session 12 may edit and session 15 may not.
    editable = readOnly == 0 && (accesses == 0 || holder == 0 || static_cast<DWORD>(holder) == own);
  } else {
    editable = (m_editDescription.GetStyle() & ES_READONLY) == 0 && m_bEditable;
  }
  m_bEditable = editable;
  m_btnUpdate.EnableWindow(!root && Pending() && editable);
  m_editDescription.SetReadOnly(!editable);
  // On the root the name field stays writable, because the name of a new library is typed there.
  const bool nameReadOnly = !editable && !root;
  m_editName.SetReadOnly(nameReadOnly);
  if (nameReadOnly && ::GetFocus() == m_editName.GetSafeHwnd()) Focus(&m_tree);
  m_btnDelete.EnableWindow(!root && editable && m_mayDelete);
  if (CWnd* report = GetDlgItem(kIdReport)) report->EnableWindow(readOnly == 0);
  m_checkArchive.ShowWindow(root || library ? SW_SHOW : SW_HIDE);
  if (full != 0) {
    std::string info;
    if (map.InfoString(info, FALSE, row) != 0) {
      m_strDetails = info;
      m_editDetails.Update(info);
    }
    // Replaces the text read from the field above with the row's own name, trimmed in the same way
    // as typed names.
    m_strName =
        pm::platform::Trim(map.Name(row) != nullptr ? map.Name(row) : "", pm::platform::kLineSpace);
    m_strDescription = map.Description(row) != nullptr ? map.Description(row) : "";
    m_filling = true;
    m_editDescription.SetWindowText(m_strDescription.c_str());
    m_filling = false;
    if (library) m_checkArchive.SetCheck(map.IsArchive(row) != 0 ? 1 : 0);
    if (root) m_checkArchive.SetCheck(1);
    m_listSessions.SetObjectId(static_cast<DWORD>(id));
    m_listSessions.Load();
  }
}

void CQNLibraryMgrDlg::OnNameChange() {
  if (m_filling) return;
  m_strName = pm::platform::Trim(m_editName.GetWindowText(), pm::platform::kLineSpace);
  // An emptied name field does not count as a change, so a library cannot be renamed to nothing.
  m_bNameChanged = m_strName.empty() ? 0 : 1;
  RefreshControls(0);
}

void CQNLibraryMgrDlg::OnDescriptionChange() {
  if (m_filling) return;
  m_strDescription = m_editDescription.GetWindowText();
  // Unlike the name, an empty description is a change, so a description can be removed.
  m_bDescriptionChanged = 1;
  RefreshControls(0);
}

void CQNLibraryMgrDlg::OnCreateLibrary() {
  ExtendedProcess process;
  pm::repodialogs::ScopedObjectLock user;
  if (!LockUser(user)) {
    process.End();
    Focus(&m_btnCreate);
    return;
  }
  // CreateLibraryObject returns nothing; a non-zero id in this member is how success is
  // recognised, so an id left from an earlier create must be cleared first.
  m_nNewLibrary = 0;
  CreateLibraryObject(0);
  process.End();
  CStdObjectTreeNode* node = nullptr;
  if (m_nNewLibrary != 0 && m_tree.FindObject(m_nNewLibrary, &node, nullptr) && node != nullptr) {
    m_tree.OpenToNode(node);
    m_tree.SelectNode(node);
    m_tree.NodeSelected(node->m_nListIndex, node, TRUE);
    Focus(&m_tree);
  } else {
    // A create that failed keeps the name the user typed: selecting the
    // root would put the root's own name in the field, and a second Create
    // would make a library of that name.
    const std::string typed = m_editName.GetWindowText();
    Focus(&m_editName);
    if (CKWTreeNode* first = m_tree.GetNode(0)) {
      m_tree.SelectNode(first);
      m_tree.NodeSelected(0, first, TRUE);
    }
    // m_filling is not set here, so the change notice reaches OnNameChange, which takes the typed
    // name over again and lets Create be enabled for another try.
    m_editName.SetWindowText(typed.c_str());
  }
}

void CQNLibraryMgrDlg::CreateLibraryObject(int line) {
  // Clearing the flags first means that each early return drops the pending edit. m_strName, the
  // description and the archive box are still read below, so they have to outlast this call.
  InitStatusFlags();
  if (ReadOnly()) return;
  CStdObjectTreeNode* node = nullptr;
  HRTMROW row = 0;
  if (!m_tree.FindItem(line, &node, &row)) return;
  if (NameRefused()) return;
  CRepositoryMap& map = m_tree.Map();
  const int level = map.Level(row) + 1;
  // Find moves the map's position, which is also the tree's current row for RefreshControls, so it
  // is noted here and restored after the search.
  const HRTMROW current = map.CurrentPos();
  bool exists = map.Find(m_strName.c_str(), 0, level) != 0;
  map.Goto(current);
  if (!exists) {
    // The map was read when the dialog opened: another user may have made
    // the library since, so the level is looked up on the server as well.
    CRepositoryMap fresh;
    fresh.SetQuery(map.GetQuery());
    // If the second map cannot be attached, the answer from the tree's own map stands.
    if (fresh.Attach(m_hRepository) != 0) exists = fresh.Find(m_strName.c_str(), 0, level) != 0;
  }
  if (exists) {
    pm::platform::WarningBox(pm::repodialogs::LibraryText(
        kIdsExists, pm::repodialogs::RepoDialogsText(kIdsLibrary).c_str(), m_strName.c_str()));
    return;
  }
  BOOL archive = m_checkArchive.GetCheck() != 0 ? TRUE : FALSE;
  m_nNewLibrary =
      m_tree.CreateObject(m_strName.c_str(), m_strDescription.c_str(), kLibraryClass, archive);
  if (m_nNewLibrary != 0) m_bModified = 1;
  m_tree.SyncWithServer(-1);
}

void CQNLibraryMgrDlg::OnUpdate() {
  ExtendedProcess process;
  const int line = m_tree.GetSelectedLine();
  UpdateLibraryObject(line);
  m_tree.SyncWithServer(line);
  // A refused duplicate name has already put the focus in the name field, where the user can
  // correct it, so it is left there.
  if (::GetFocus() != m_editName.GetSafeHwnd()) Focus(&m_tree);
}

void CQNLibraryMgrDlg::UpdateLibraryObject(int line) {
  // A pending edit reaches here on a selection or on closing too.
  if (ReadOnly()) {
    InitStatusFlags();
    return;
  }
  if (NameRefused()) {
    InitStatusFlags();
    return;
  }
  pm::repodialogs::ScopedObjectLock user;
  // Leaving here keeps the edit pending, whereas the refusals above drop it.
  if (!LockUser(user)) return;
  CStdObjectTreeNode* node = nullptr;
  HRTMROW row = 0;
  if (!m_tree.FindItem(line, &node, &row)) return;
  CRepositoryMap& map = m_tree.Map();
  const std::string rowName = map.Name(row) != nullptr ? map.Name(row) : "";
  const char* cls = map.Class(row) != nullptr ? map.Class(row) : "";
  if (m_bNameChanged != 0 && m_strName != rowName) {
    if (const HRTMROW parent = map.Up(row); parent != 0) {
      const HRTMROW current = map.CurrentPos();
      const HRTMROW same = map.Find(m_strName.c_str(), map.Id(parent), map.Level(row));
      map.Goto(current);
      // Finding the row itself is no clash; the name is taken just when another row beside it has
      // it.
      if (same != 0 && map.Id(same) != map.Id(row)) {
        pm::platform::WarningBox(pm::repodialogs::LibraryText(kIdsExists, cls, m_strName.c_str()));
        InitStatusFlags();
        Focus(&m_editName);
        return;
      }
    }
  }
  if (Ask(pm::repodialogs::LibraryText(kIdsUpdate, Label(cls).c_str(), rowName.c_str())) != IDYES) {
    InitStatusFlags();
    return;
  }
  const DWORD object = m_tree.GetObjectA(line);
  if (object == 0 || QNObjectOpen(object, 2) != 0) return;
  pm::repodialogs::ScopedObjectLock own;
  // The object is locked after the user has agreed, so it is not held while the question is on the
  // screen.
  if (Pending() && !own.Lock(static_cast<DWORD>(map.Id(row)), 3, 1)) {
    pm::repodialogs::WarnLockFailed(own, pm::repodialogs::RepoDialogsText(kIdsObjectLocked),
                                    static_cast<DWORD>(map.Id(row)));
    m_tree.ClearObject(line);
    InitStatusFlags();
    return;
  }
  if (m_bNameChanged != 0) m_tree.RenameObject(line, m_strName.c_str());
  if (m_bDescriptionChanged != 0) m_tree.UpdateObjectDescription(line, m_strDescription.c_str());
  // Lets go of the object fetched with GetObjectA, as the path where the lock fails does too.
  m_tree.ClearObject(line);
  m_bModified = 1;
  InitStatusFlags();
}

void CQNLibraryMgrDlg::OnDelete() {
  pm::repodialogs::ScopedObjectLock user;
  if (!LockUser(user)) {
    Focus(&m_btnDelete);
    return;
  }
  const int line = m_tree.GetSelectedLine();
  CStdObjectTreeNode* node = nullptr;
  HRTMROW row = 0;
  if (!m_tree.FindItem(line, &node, &row)) {
    Focus(&m_btnDelete);
    return;
  }
  CRepositoryMap& map = m_tree.Map();
  map.Goto(row);
  LONG id = map.Id(row);
  const std::string name = map.Name(row) != nullptr ? map.Name(row) : "";
  const char* cls = map.Class(row) != nullptr ? map.Class(row) : "";
  std::string question;
  const HRTMROW counted = m_countMap.Find(id);
  if (counted != 0 && m_countMap.Class(counted) != nullptr &&
      std::strcmp(m_countMap.Class(counted), kLibraryClass) == 0) {
    // The counts start at 0, so a call that fills nothing in leads to the plain delete question
    // further down.
    LONG counts[4] = {};
    CQNObject::ServerCall("qn_CountModelType", nullptr, 5, 1, static_cast<void*>(&id), 4, 0x8001,
                          static_cast<void*>(&counts[0]), 4, 0x8001, static_cast<void*>(&counts[1]),
                          4, 0x8001, static_cast<void*>(&counts[2]), 4, 0x8001,
                          static_cast<void*>(&counts[3]), 4);
    static const char* const kApplications[4] = {
        "Norvex Quorba: ", "Tevro Datatype Standards Editor: ", "Norvex Tevro Data Modeler: ",
        "Tevro Naming Standards Editor: "};
    std::string list;
    long sum = 0;
    // The order of the names must match the order of the counts. Counts of 3, 0, 2 and 0 give two
    // lines and a sum of 5.
    for (int i = 0; i < 4; ++i) {
      if (counts[i] <= 0) continue;
      list += kApplications[i] + std::to_string(counts[i]) + "\n";
      sum += counts[i];
    }
    if (sum > 0)
      question = pm::platform::FormatPrintf(
          pm::repodialogs::RepoDialogsText(kIdsDeleteModels).c_str(), static_cast<int>(sum),
          Label(cls).c_str(), name.c_str(), list.c_str());
  }
  if (question.empty())
    question = pm::repodialogs::LibraryText(kIdsDelete, Label(cls).c_str(), name.c_str());
  if (Ask(question) == IDYES) {
    ExtendedProcess process;
    pm::repodialogs::ScopedObjectLock object;
    // Taken after the user has said yes; if it fails, nothing is deleted and the flags are left as
    // they were.
    if (!object.Lock(static_cast<DWORD>(id), 4, 2)) {
      pm::repodialogs::WarnLockFailed(object, pm::repodialogs::RepoDialogsText(kIdsObjectLocked),
                                      static_cast<DWORD>(id));
      process.End();
      Focus(&m_btnDelete);
      return;
    }
    if (m_tree.DeleteObject(line)) m_bModified = 1;
    process.End();
  }
  // Reached after a No as well, so a pending edit is dropped either way.
  InitStatusFlags();
  Focus(&m_tree);
}

void CQNLibraryMgrDlg::OnReport() {
  std::string folder;
  if (CQNObject::m_pCurrentRepository != nullptr) {
    if (auto* plugin = dynamic_cast<CQNPluginRepository*>(CQNObject::m_pCurrentRepository))
      folder = plugin->GetAppDataDirectory();
  }
  if (KwBrowse(GetSafeHwnd(), &QNDialogReportSession, &QNDialogReportMessage, nullptr, 0, 16,
               folder.c_str()) == 0)
    return;
  KwBrowseRegisterReportServer(GetReportClass().c_str(), 0, nullptr,
                               reinterpret_cast<LONG_PTR>(static_cast<CQNReportHandler*>(this)),
                               &QNDialogReportCallback);
}

void CQNLibraryMgrDlg::OnCancel() {
  if (Pending()) {
    CStdObjectTreeNode* node = nullptr;
    HRTMROW row = 0;
    if (!m_tree.FindItem(m_nEditedLine, &node, &row)) return;
    const char* cls = m_tree.Map().Class(row);
    // UpdateLibraryObject asks the user itself, but CreateLibraryObject does not, so the question
    // for a new library is put here. If the edited line cannot be found, the dialog stays open.
    if (m_nEditedLine != 0 && (cls == nullptr || std::strcmp(cls, kRootClass) != 0)) {
      UpdateLibraryObject(m_nEditedLine);
    } else if (Ask(pm::repodialogs::LibraryText(kIdsCreateLibrary, m_strName.c_str())) == IDYES) {
      CreateLibraryObject(m_nEditedLine);
    }
  }
  EndDialog(m_bModified != 0 ? IDOK : IDCANCEL);
}

void CQNLibraryMgrDlg::OnAdvanced() {
  CKWDualModeDialog::OnAdvanced();
  Focus(GetDlgItem(kIdBrief));
  const HRTMROW row = m_tree.Map().CurrentPos();
  const char* cls = row != 0 ? m_tree.Map().Class(row) : nullptr;
  // The root has no description to edit, so its field stays disabled as in OnSelectObject.
  if (cls != nullptr && std::strcmp(cls, kRootClass) != 0) m_editDescription.EnableWindow(TRUE);
}

void CQNLibraryMgrDlg::OnNovice() {
  CKWDualModeDialog::OnNovice();
  Focus(GetDlgItem(kIdDetailed));
}

const pm::platform::ui::MessageMap* CQNLibraryMgrDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = CQNLibraryMgrDlg;
  // Built once, at the first call, and shared by later dialogs; messages not listed here go on to
  // the base's map.
  static const pm::platform::ui::MessageMap map{
      CKWDualModeDialog::GetMessageMap(),
      {
          OnControlEntry(IDC_STD_NAME, EN_CHANGE, &D::OnNameChange),
          OnControlEntry(IDC_STD_DESCRIPTION, EN_CHANGE, &D::OnDescriptionChange),
          OnControlEntry(IDC_STD_CREATE, BN_CLICKED, &D::OnCreateLibrary),
          OnControlEntry(IDC_STD_UPDATE, BN_CLICKED, &D::OnUpdate),
          OnControlEntry(IDC_STD_DELETE, BN_CLICKED, &D::OnDelete),
          OnControlEntry(kIdReport, BN_CLICKED, &D::OnReport),
      }};
  return &map;
}

namespace pm::repodialogs {
INT_PTR RunLibraryManager(CWnd* parent) {
  CQNLibraryMgrDlg dialog(parent);
  return dialog.DoModal();
}
}  // namespace pm::repodialogs
