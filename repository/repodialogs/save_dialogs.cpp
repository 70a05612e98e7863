// The confirm-save question and the disposition of a closed model.
#include "repository/repodialogs/save_dialogs.h"

#include <cstring>
#include <string>

#include "platform/core/resources.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace {

constexpr UINT kIdsDefaultFileLabel = 20414, kIdsFromServer = 20415, kIdsLocked = 20416,
               kIdsUnlocked = 20417, kIdsReadOnly = 20418, kIdsNew = 20419, kIdsFromFile = 20420,
               kIdsFileReadOnly = 20421, kIdsUnsaved = 20422, kIdsUpToDate = 20423,
               kIdsKeepInAFile = 20424, kIdsEndedKeepInAFile = 20425, kIdsUnnamedDiagram = 20828;

// Whether the server refuses the connected user changes to the model (its
// profile grants no Set Property there). A check that fails refuses
// nothing: the save itself is checked again.
bool ProfileRefusesChanges(DWORD model) {
  CQNObject* object = CQNObject::Deref(model, 0xFFFF);
  if (object == nullptr || CQNObject::GetCurrentRepository() == nullptr) return false;
  pm::repocore::HeldServerErrors quiet;
  return object->ServerHasPermission(CQNRepository::m_nDoSetProperty,
                                     static_cast<unsigned short>(object->GetClass())) == 1;
}

// Whether the server refuses the connected user new models of the
// client's kind at the repository (no profile there grants their Create).
// The library is chosen only at the save: a profile given on a library may
// still allow it there. A check that fails refuses nothing.
bool ProfileRefusesNewModels(DWORD repository) {
  CQNRepository* r = CQNObject::GetCurrentRepository();
  if (r == nullptr || repository == 0) return false;
  pm::repocore::HeldServerErrors quiet;
  CArray<CString> list;
  list.push_back(std::to_string(r->ClientId()));
  const HRTM table = QNQueryExecute(repository, "Get Persistence Unit Class", &list, nullptr, 1);
  if (table == 0) return false;
  // The repository's metadata lists the library class as a unit class too.
  const char* library = r->ClassName(static_cast<short>(CQNRepository::m_nLibraryClass));
  unsigned short unitClass = 0;
  for (DWORD i = 0; i < rtm_get_nrows(table) && unitClass == 0; ++i) {
    const HRTMROW row = rtm_nth_row(table, static_cast<int>(i));
    const char* name = row != 0 && !rtm_is_null(0, row) ? rtm_row_val(0, row).AsText() : nullptr;
    if (name == nullptr || *name == '\0') continue;
    if (library != nullptr && std::strcmp(name, library) == 0) continue;
    unitClass = r->GetClassId(name);
  }
  rtm_delete(table);
  return unitClass != 0 && r->ServerHasPermission(CQNRepository::m_nDoCreate, unitClass) == 1;
}

const pm::platform::AppProfile* Profile() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? &app->Profile() : nullptr;
}

}  // namespace

// --- Confirm save ----------------------------------------------------------------------------

BOOL CQNConfirmServerSaveDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  const pm::platform::AppProfile* profile = Profile();
  const UINT review = profile != nullptr ? profile->GetProfileInt(kSection, kEntry, 0) : 0;
  CheckDlgButton(kReview, review != 0 ? 1 : 0);
  return TRUE;
}

void CQNConfirmServerSaveDlg::OnOk() {
  const bool review = IsDlgButtonChecked(kReview) != 0;
  if (CQNBaseApp* app = QNGetBaseApp()) app->m_bReviewChanges = review ? 1 : 0;
  if (const pm::platform::AppProfile* profile = Profile())
    profile->WriteProfileInt(kSection, kEntry, review ? 1 : 0);
  EndDialog(IDOK);
}

const pm::platform::ui::MessageMap* CQNConfirmServerSaveDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = CQNConfirmServerSaveDlg;
  static const pm::platform::ui::MessageMap map{CQNDialog::GetMessageMap(),
                                                {OnControlEntry(IDOK, BN_CLICKED, &D::OnOk)}};
  return &map;
}

// --- Disposition -----------------------------------------------------------------------------

CDispositionDlg::~CDispositionDlg() {
  // A confirmed close that keeps no lock gives the model's locks up; a
  // save to the repository leaves that to the host, after the save.
  if (!m_bHostReleasesLocks && m_bConfirmed == 1 && m_nKeepLock == 0 && m_hModel != 0 &&
      m_nModelObjectId != 0 && m_nDisposition != kDispositionSaveToRepository)
    QNObjectUnlockAll(m_nModelObjectId);
}

namespace {
// Whether the server recorded the repository's own session of this program
// ended: the last call found it so, or the session's row says so.
bool OwnSessionEnded(DWORD repository) {
  if (pm::repocore::LastCallFoundSessionEnded()) return true;
  CQNRepository* current = CQNObject::GetCurrentRepository();
  return current != nullptr && current->GetHandle() == repository &&
         current->SessionRecordedEnded();
}
}  // namespace

BOOL CDispositionDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  if (m_strFileLabel.empty())
    m_strFileLabel = pm::repodialogs::RepoDialogsText(kIdsDefaultFileLabel);
  if (CWnd* file = GetDlgItem(kFile))
    file->SetWindowText(
        KWReplaceSubstring(file->GetWindowText(), "[FileExt]", m_strFileLabel).c_str());
  if (m_hContext == 0 && m_hModel != 0)
    m_hContext = QNObjectAssociation(m_hModel, "Context", nullptr);
  if (m_hModel != 0) {
    m_nAccessMode = QNObjectAccessMode(m_hModel) == 1 ? 1 : 2;
    m_nEffectiveAccess = m_nAccessMode;
    m_nModelObjectId = QNObjectId(m_hModel);
    // A model the user may not change is not offered for saving back, as
    // one opened read-only.
    m_bMayNotSave = m_nAccessMode == 2 && ProfileRefusesChanges(m_hModel) ? 1 : 0;
  }
  CQNBaseApp* base = QNGetBaseApp();
  const DWORD current = base != nullptr ? base->GetCurrentRepository() : 0;
  // A changed model new to the repository is not proposed for saving there
  // when the user may make no models in it.
  if (m_hModel == 0 && m_bModified && current != 0)
    m_bMayNotCreate = ProfileRefusesNewModels(current) ? 1 : 0;
  m_bSessionEnded = current != 0 && !pm::repocore::ConnectionLost() && OwnSessionEnded(current);
  m_nKeepLock = 0;
  const bool locked = m_hModel != 0 && QNObjIsLockedInCurSession(m_nModelObjectId, 3, 0) == 1;
  if (CWnd* keep = GetDlgItem(kKeepLock)) keep->EnableWindow(locked);
  CheckDlgButton(kKeepLock, 0);

  const char* kind = QNGetCurrentPersistenceUnitName();
  SetDlgItemText(kKindLabel, (std::string(kind != nullptr ? kind : "") + ":").c_str());
  std::string model;
  if (m_hModel != 0) {
    const char* library = m_hContext != 0 ? QNObjectName(m_hContext) : nullptr;
    SetDlgItemText(kLibraryName, library != nullptr ? library : "");
    const char* name = QNObjectName(m_hModel);
    model = name != nullptr ? name : "";
  } else {
    SetDlgItemText(kLibraryLabel, "");
    SetDlgItemText(kLibraryName, "");
    model = m_strFileName;
  }
  if (model.empty()) model = pm::repodialogs::RepoDialogsText(kIdsUnnamedDiagram);
  SetDlgItemText(kModelName, model.c_str());
  CQNBaseApp* app = QNGetBaseApp();
  if (CWnd* status = GetDlgItem(kStatus);
      status != nullptr && app != nullptr && app->m_fontNormal != nullptr)
    status->SetFont(app->m_fontNormal);
  RefreshOptions();
  if (m_nDisposition == kDispositionNone) EndDialog(IDOK);
  return TRUE;
}

void CDispositionDlg::RefreshOptions() {
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  m_nRepositoryCode = m_nFileCode = m_nDiscardCode = 0;
  CQNBaseApp* app = QNGetBaseApp();
  // A connection the server cut stores nothing: the model's changes can
  // only go to a file (a save offered there did nothing and asked again).
  const bool lost = pm::repocore::ConnectionLost();
  const bool ended = !lost && m_bSessionEnded != 0;
  const bool current = app != nullptr && app->GetCurrentRepository() != 0 && !lost && !ended;
  WORD fallback = 0;
  std::string status;
  if (m_hModel != 0) {
    status = pm::repodialogs::RepoDialogsText(kIdsFromServer);
    if (m_nAccessMode == 2)
      status += pm::repodialogs::RepoDialogsText(
          QNObjIsLockedInCurSession(m_nModelObjectId, 3, 0) == 1 ? kIdsLocked : kIdsUnlocked);
    else if (m_nAccessMode == 1)
      status += pm::repodialogs::RepoDialogsText(kIdsReadOnly);
    const bool mayChange = current && m_bMayNotSave == 0;
    if (m_nEffectiveAccess == 2 && m_bModified) {
      if (mayChange) m_nRepositoryCode = kDispositionSaveToRepository;
      m_nFileCode = kDispositionSaveAsFile;
      m_nDiscardCode = kDispositionDiscard;
      fallback = mayChange ? kDispositionSaveToRepository : kDispositionSaveAsFile;
    } else if (m_nEffectiveAccess == 2) {
      m_nFileCode = kDispositionSaveAsFile;
      m_nDiscardCode = kDispositionDiscard;
      fallback = kDispositionDiscard;
    } else if (m_bModified) {
      m_nFileCode = kDispositionSaveAsFile;
      m_nDiscardCode = kDispositionDiscard;
      fallback = kDispositionSaveAsFile;
    }
  } else if (m_strFileName.empty()) {
    status = pm::repodialogs::RepoDialogsText(kIdsNew);
    if (m_bModified) {
      if (current) m_nRepositoryCode = kDispositionSaveNewToRepository;
      m_nFileCode = kDispositionSaveAsFile;
      m_nDiscardCode = kDispositionDiscard;
    }
  } else {
    status = pm::repodialogs::RepoDialogsText(kIdsFromFile);
    if (!m_bWritableFile) status += pm::repodialogs::RepoDialogsText(kIdsFileReadOnly);
    if (m_bModified) {
      if (current) m_nRepositoryCode = kDispositionSaveNewToRepository;
      m_nFileCode = m_bWritableFile ? kDispositionSaveToOwnFile : kDispositionSaveAsFile;
      m_nDiscardCode = kDispositionDiscard;
    }
  }
  // The file, not the repository, is proposed to a user who may make no
  // models there; the repository stays a choice (a library's profile may
  // allow it).
  if (m_hModel == 0 && m_nRepositoryCode != 0 && m_bMayNotCreate != 0) fallback = m_nFileCode;
  status += pm::repodialogs::RepoDialogsText(m_bModified ? kIdsUnsaved : kIdsUpToDate);
  if ((lost || ended) && m_bModified)
    status += pm::repodialogs::RepoDialogsText(lost ? kIdsKeepInAFile : kIdsEndedKeepInAFile);
  m_strStatus = status;
  SetDlgItemText(kStatus, status.c_str());

  const std::pair<int, WORD> radios[] = {
      {kRepository, m_nRepositoryCode}, {kFile, m_nFileCode}, {kDiscard, m_nDiscardCode}};
  int remembered = 0;
  for (const auto& [id, code] : radios) {
    if (IsDlgButtonChecked(id) != 0) remembered = id;
    CheckDlgButton(id, 0);
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(code != 0);
  }
  int chosen = 0;
  WORD chosenCode = 0;
  for (const auto& [id, code] : radios)
    if (id == remembered && code != 0) chosen = id, chosenCode = code;
  if (chosen == 0 && fallback != 0) {
    for (const auto& [id, code] : radios)
      if (chosen == 0 && code == fallback) chosen = id, chosenCode = code;
  }
  if (chosen == 0) {
    for (const auto& [id, code] : radios)
      if (chosen == 0 && code != 0) chosen = id, chosenCode = code;
  }
  m_nDisposition = chosenCode;
  if (chosen != 0) CheckDlgButton(chosen, 1);
}

void CDispositionDlg::OnKeepLock() {
  m_nKeepLock = IsDlgButtonChecked(kKeepLock) != 0 ? 1 : 0;
  m_nEffectiveAccess = 2;
  RefreshOptions();
}

void CDispositionDlg::OnOk() {
  m_bConfirmed = 1;
  EndDialog(IDOK);
}

void CDispositionDlg::OnCancel() {
  m_bConfirmed = 0;
  EndDialog(IDCANCEL);
}

const pm::platform::ui::MessageMap* CDispositionDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = CDispositionDlg;
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(IDOK, BN_CLICKED, &D::OnOk),
          OnControlEntry(kRepository, BN_CLICKED, &D::RefreshOptions),
          OnControlEntry(kFile, BN_CLICKED, &D::RefreshOptions),
          OnControlEntry(kDiscard, BN_CLICKED, &D::RefreshOptions),
          OnControlEntry(kKeepLock, BN_CLICKED, &D::OnKeepLock),
      }};
  return &map;
}
