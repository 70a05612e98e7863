/*
 * Offers the repository dialogs as free functions for a host program. An entry typically builds
 * its dialog on the stack, copies the caller's values into it, runs it modally and writes the
 * results back through those pointers that are not null. Where a library and a model are chosen,
 * two factory contexts carry their ids and names between dialog and entry, and they live only as
 * long as the call. Return values differ: some entries pass on the dialog's result, while those
 * that fill a text buffer answer 1 or 0.
 */
#include "repository/repodialogs/callback_entries.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "repository/repodialogs/attach_standards.h"
#include "repository/repodialogs/connection_manager.h"
#include "repository/repodialogs/library_manager.h"
#include "repository/repodialogs/log_dialogs.h"
#include "repository/repodialogs/open_dialogs.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/repository_manager.h"
#include "repository/repodialogs/save_as_dialog.h"
#include "repository/repodialogs/save_dialogs.h"
#include "repository/repodialogs/security_manager.h"
#include "repository/repodialogs/session_manager.h"
#include "repository/repodialogs/version_manager.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

// Strings of the library's table.
constexpr UINT kIdsNoUpdateSecurity = 20440;
constexpr UINT kIdsNotConnectedToBrowse = 58120;
constexpr UINT kIdsCaptionNsm = 58121;
constexpr UINT kIdsCaptionDsm = 58122;

// Changed only by EntryContext, up on creation and down on release, so it is back at its former
// value when an entry returns.
int g_liveContexts = 0;

// A factory context of the layer for the length of an entry.
class EntryContext {
 public:
  // A context that could not be made is left as null and not counted; the destructor tests the
  // same pointer, so the count stays balanced.
  EntryContext() : context_(QNNewFactoryContext()) {
    if (context_ != nullptr) ++g_liveContexts;
  }
  ~EntryContext() {
    if (context_ != nullptr) {
      QNDeleteFactoryContext(context_);
      --g_liveContexts;
    }
  }
  // A copy would hold the same pointer, and the context would be deleted and counted down twice.
  EntryContext(const EntryContext&) = delete;
  EntryContext& operator=(const EntryContext&) = delete;
  // The pointer is only lent: it is valid as long as this object lives.
  CQNFactoryContext* get() const { return context_; }

 private:
  CQNFactoryContext* context_;
};

// Copies the text with its end into the buffer when it fits.
bool CopyFitting(const std::string& text, char* buffer, std::size_t size) {
  // The terminator needs a byte too: a buffer of 8 takes 7 characters, and a text of 8 is refused.
  // On refusal the buffer is left as it was, with no shortened text in it.
  if (buffer == nullptr || text.size() >= size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

namespace pm::repodialogs {
int LiveEntryContexts() { return g_liveContexts; }
}  // namespace pm::repodialogs

INT_PTR QNCllbckDoConnect(CWnd* parent, int flag) {
  return pm::repodialogs::RunConnectionManager(parent, flag);
}

// Lets the user pick, then opens the library and loads the diagram from it. If either step fails
// the answer is IDCANCEL, as if the user had cancelled. When the dialog itself is left without
// IDOK, none of the caller's values are written.
int QNCllbckDoOpenDiagram(DWORD* repository, DWORD* library, DWORD* diagram, WORD* access,
                          WORD* openMode, CString queryName, CWnd* parent) {
  // Declared before the dialog, so they are destroyed after it; the dialog keeps bare pointers to
  // both.
  EntryContext libraryContext;
  EntryContext modelContext;
  CQNOpenMultiDlg dialog(parent);
  dialog.m_pLibraryContext = libraryContext.get();
  dialog.m_pModelContext = modelContext.get();
  dialog.SetQuery(queryName.c_str());
  dialog.SetForTemplatesOnly(0);
  int result = static_cast<int>(dialog.DoModal());
  if (result != IDOK) return result;
  CQNBaseApp* app = QNGetBaseApp();
  // Without an application the handle is 0 as well, so the return below also guards the later use
  // of app.
  const DWORD opened =
      app != nullptr ? app->OpenLibrary(QNFactoryContextGetObjectId(libraryContext.get()), 0) : 0;
  // Written even when opening failed, so the caller then finds 0 rather than an old handle. The
  // other outputs are not touched on that path.
  if (library != nullptr) *library = opened;
  if (opened == 0) return IDCANCEL;
  const DWORD loaded =
      app->LoadDiagram(QNFactoryContextGetObjectId(modelContext.get()), dialog.GetSubmodelIds(),
                       static_cast<int>(dialog.GetSubmodelCount()), opened, dialog.m_nAccess, 1);
  // The library was opened only for this diagram, so it is closed and then dropped when the load
  // fails.
  if (loaded == 0) {
    QNObjectClose(opened);
    QNObjectDrop(opened);
    // The library handle written above is gone.
    if (library != nullptr) *library = 0;
    result = IDCANCEL;
  }
  // Reached after a failed load too: the caller then gets the dialog's repository and access
  // beside a diagram of 0, and has to go by the result.
  if (repository != nullptr) *repository = dialog.m_hRepository;
  if (diagram != nullptr) *diagram = loaded;
  if (access != nullptr) *access = dialog.m_nAccess;
  if (openMode != nullptr) *openMode = dialog.m_nOpenMode;
  return result;
}

void QNCllbckDoLibraryManager(CWnd* parent) { pm::repodialogs::RunLibraryManager(parent); }

// Passes on the manager's code; QNCllbckDoInstallMetaData takes anything but 0 as a reason to
// stop.
TVRRC QNCllbckDoRepositoryMgr(CWnd* parent, int mode) {
  return pm::repodialogs::RunRepositoryManager(parent, mode);
}

// Does nothing unless the application is installing. It runs the repository manager, makes the
// first repository current if none is, and then opens the permissions dialog.
void QNCllbckDoInstallMetaData() {
  CQNBaseApp* app = QNGetBaseApp();
  if (app == nullptr || !app->IsInstalling()) return;
  QNSetIsInstalling(1);
  bool runManager = true;
  // The right is checked against the first repository of the list. With an empty list there is
  // nothing to check, and the manager runs. A user without the right gets a message and skips the
  // manager, but the steps below still follow.
  if (app->m_hRepositoryList != 0 && QNObjectSelect(app->m_hRepositoryList, 0) != 0 &&
      !QNIsUserQuillonAdministrator(QNObjectSelect(app->m_hRepositoryList, 0))) {
    pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
    AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsNoUpdateSecurity).c_str(), MB_OK);
    runManager = false;
  }
  if (runManager && QNCllbckDoRepositoryMgr(app->m_pMainWnd, 1) != 0) return;
  // Looked up again because the manager has run in between and the list may have a first entry
  // only now.
  const DWORD first = app->m_hRepositoryList != 0 ? QNObjectSelect(app->m_hRepositoryList, 0) : 0;
  if (first == 0) return;
  // Stays 0 when a repository is current already, so the permissions dialog opens in that case as
  // well as after a successful change.
  TVRRC changed = 0;
  if (app->GetCurrentRepository() == 0) changed = app->SetCurrentRepository(first, 0);
  if (changed == 0) QNCllbckDoPermissions(nullptr, nullptr);
}

void QNCllbckDoPermissions(CWnd* parent, const char* objectName) {
  QNUIPermissionsDlg dialog(parent, objectName);
  dialog.DoModal();
}

INT_PTR QNCllbckDoConfirmSaveDlg(DWORD object, CWnd* parent) {
  CQNConfirmServerSaveDlg dialog(object, parent);
  return dialog.DoModal();
}

int QNCllbckConfirmSaveCallback(DWORD unit, CWnd* parent) {
  (void)parent;
  // Reduces the dialog's result to two codes: 2 for cancel, 1 for any other answer. The dialog is
  // given no parent window.
  return QNCllbckDoConfirmSaveDlg(QNGetDiagramLibrary(unit), nullptr) == IDCANCEL ? 2 : 1;
}

// The pointers work both ways: they preset the dialog and receive its values afterwards. A null
// pointer presets 0, an empty name or no template, and gets nothing back.
INT_PTR QNCllbckDoSaveServerDgmAs(CWnd* parent, DWORD* repository, DWORD* libraryId, CString* name,
                                  DWORD* modelId, int* templateFlag) {
  EntryContext libraryContext;
  EntryContext modelContext;
  CQNSaveAsDlg dialog(parent, templateFlag != nullptr && *templateFlag != 0);
  // Library id and model name travel in the contexts, not in the dialog's own members, so they
  // have to be set before DoModal.
  QNFactoryContextSetObjectId(libraryContext.get(), libraryId != nullptr ? *libraryId : 0);
  dialog.m_hRepository = repository != nullptr ? *repository : 0;
  dialog.m_pLibraryContext = libraryContext.get();
  dialog.m_pModelContext = modelContext.get();
  QNFactoryContextSetName(modelContext.get(), name != nullptr ? name->c_str() : "");
  const INT_PTR result = dialog.DoModal();
  // Whatever the result, the caller gets the dialog's values back.
  if (repository != nullptr) *repository = dialog.m_hRepository;
  if (libraryId != nullptr) *libraryId = QNFactoryContextGetObjectId(libraryContext.get());
  if (templateFlag != nullptr) *templateFlag = dialog.m_bSaveAsTemplate ? 1 : 0;
  if (name != nullptr) {
    // The text belongs to the context, which goes at the end of this function, so it is copied
    // into the caller's string here.
    const char* chosen = QNFactoryContextGetName(modelContext.get());
    *name = chosen != nullptr ? chosen : "";
  }
  if (modelId != nullptr) *modelId = QNFactoryContextGetObjectId(modelContext.get());
  return result;
}

// Hands the facts about the file and model to the dialog and returns two values beside its result:
// what to do with the model and whether to keep the locks. Both are written whatever the result
// is.
INT_PTR QNCllbckDoDisposition(WORD* disposition, WORD* keepLock, CString fileLabel, DWORD model,
                              CString fileName, int writableFile, int modified, CWnd* parent) {
  CDispositionDlg dialog(parent);
  dialog.m_hModel = model;
  dialog.m_strFileName = fileName;
  dialog.m_strFileLabel = fileLabel;
  dialog.m_bWritableFile = writableFile;
  dialog.m_bModified = modified;
  const INT_PTR result = dialog.DoModal();
  WORD code = dialog.m_nDisposition;
  // Only the low 16 bits count, as the caller's value is a WORD: 0x10001 gives 1.
  const WORD keep = static_cast<WORD>(dialog.m_nKeepLock & 0xFFFF);
  // Closed without saving, its locks kept: the host's "close and keep".
  if (code == kDispositionDiscard && keep != 0) code = kQNDispositionCloseKeepLocks;
  if (disposition != nullptr) *disposition = code;
  if (keepLock != nullptr) *keepLock = keep;
  return result;
}

// Takes the callback as a number and widens it to pointer size before the cast, so the upper half
// is zero where pointers have 64 bits. A caller that holds a real pointer can use
// QNCllbckDoDiffDialogWith directly.
void QNCllbckDoDiffDialog(CWnd* parent, DWORD appCallback, CString queryName) {
  QNCllbckDoDiffDialogWith(
      parent, reinterpret_cast<CQNAbstractAppCallback*>(static_cast<std::uintptr_t>(appCallback)),
      queryName);
}

void QNCllbckDoDiffDialogWith(CWnd* parent, CQNAbstractAppCallback* appCallback,
                              CString queryName) {
  CQNSelectDiffDlg dialog(parent, appCallback, queryName.c_str());
  dialog.DoModal();
}

void QNCllbckDoSessions(CWnd* parent, DWORD repository, CString queryName) {
  pm::repodialogs::RunSessionManager(parent, repository, queryName.c_str());
}

// The buffer is input and output: its text is the dialog's starting path, and the chosen path
// replaces it. The answer 0 covers a cancelled dialog and a path too long for the buffer; in both
// cases the old text stays.
int QNCllbckDoSelectSvrDiagForSyncN(char* path, std::size_t size, CWnd* parent) {
  CSelectDgmDlg dialog(parent);
  if (CQNBaseApp* app = QNGetBaseApp()) dialog.m_hRepository = app->GetCurrentRepository();
  // The search for the terminator stops at the buffer's size, so a buffer filled to its last byte
  // is not read past its end.
  if (path != nullptr) dialog.m_strInitialPath = std::string(path, strnlen(path, size));
  if (dialog.DoModal() != IDOK) return 0;
  return CopyFitting(dialog.m_strResultPath, path, size) ? 1 : 0;
}

// There is no size to pass on, so the caller's buffer must have at least kQNServerPathBuffer
// bytes.
int QNCllbckDoSelectSvrDiagForSync(char* path, CWnd* parent) {
  return QNCllbckDoSelectSvrDiagForSyncN(path, kQNServerPathBuffer, parent);
}

void QNCllbckDoTiming(CWnd* parent) {
  CTimingDlg dialog(parent);
  CQNBaseApp* app = QNGetBaseApp();
  // The dialog starts out showing whether timing runs for the current repository; without an
  // application the question is put for repository 0.
  dialog.m_bStarted = QNSessionTimings(app != nullptr ? app->GetCurrentRepository() : 0);
  dialog.DoModal();
}

void QNCllbckLogDlg(CWnd* parent) {
  CLogDlg dialog(parent);
  dialog.DoModal();
}

void QNCllbckDoEventLog(DWORD firstSerial, DWORD lastSerial, const char* text, CWnd* parent,
                        TVRRC rc) {
  CEventLogDlg dialog(firstSerial, lastSerial, text, parent, rc);
  dialog.DoModal();
}

// Does the same as RunAttachStandards but asks for a connection first and delivers into a
// character buffer. 0 stands for not connected, cancelled or a path that doesn't fit, and only the
// first of these brings a message here.
int QNCllbckGetSTDModelN(CWnd* parent, unsigned long kind, char* name, std::size_t size) {
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  if (!QNIsConnected()) {
    AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsNotConnectedToBrowse).c_str(), MB_OK);
    return 0;
  }
  QNUIStdAttachDlg dialog(parent, static_cast<DWORD>(kind));
  // Kind 4 gets the one caption and every other kind the second; the kind itself is passed on
  // unchecked to the dialog's query.
  dialog.m_strCaption =
      pm::repodialogs::RepoDialogsText(kind == 4 ? kIdsCaptionNsm : kIdsCaptionDsm);
  if (dialog.DoModal() != IDOK) return 0;
  // What arrives in the buffer is the full repository path, not the model's bare name, so the size
  // has to allow for server and library too.
  return CopyFitting(dialog.m_strPath, name, size) ? 1 : 0;
}

// The caller's buffer must have at least kQNModelNameBuffer bytes, as that size is assumed here.
void QNCllbckGetSTDModel(CWnd* parent, unsigned long kind, char* name) {
  QNCllbckGetSTDModelN(parent, kind, name, kQNModelNameBuffer);
}
