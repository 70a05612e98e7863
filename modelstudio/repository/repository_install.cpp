#include "modelstudio/repository/repository_install.h"

#include <memory>
#include "platform/core/messages.h"
#include "platform/qt/qt_app.h"

#include "framework/procmeta/mb_base_object.h"
#include "modelstudio/repository/xv_merge_check.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_model_displayer.h"
#include "modelstudio/repository/xv_registration.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "modelstudio/repository/xv_repository_ui.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/main_frame.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/hooks.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/ref_visitors.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/server_road.h"
#include "repository/repodialogs/callback_entries.h"
#include "repository/repodialogs/model_browser.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/save_as_dialog.h"
#include "repository/repodialogs/save_dialogs.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_repository.h"

namespace pm::repository {
namespace {

// The locks the open command takes on the user record, one per object.
std::unique_ptr<QNLock> g_userLock;

bool LockObject(int id, int type, int isolation) {
  g_userLock = std::make_unique<QNLock>();
  return g_userLock->Lock(static_cast<DWORD>(id), static_cast<LockType_e>(type),
                          static_cast<IsolationLevel_e>(isolation));
}

void UnlockObject(int) { g_userLock.reset(); }

// Displays a unit through its callback, or through a displayer of its own
// for the call when none is bound. That displayer's end makes the unit
// forget it without disconnecting: the model keeps its block.
void DisplayUnit(void* unit) {
  auto* u = static_cast<CQNPersistenceUnit*>(unit);
  if (u == nullptr) return;
  CModelDisplayer fallback(nullptr, 1, 0);
  if (u->GetCallback() == nullptr) u->BindApplication(&fallback);
  u->Display();
}

// The model browser over the main window; the chosen unit is displayed
// while the browser still holds the callback it bound to it.
bool RunModelBrowser(void** chosen) {
  if (chosen != nullptr) *chosen = nullptr;
  CQNModelDialog dialog(AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return false;
  CQNPersistenceUnit* unit = dialog.GetPersistenceUnit();
  if (unit == nullptr) return true;
  DisplayUnit(unit);
  return true;
}

bool OpenStoredArgument(const pm::shell::StoredModelArgument& a) {
  CQNBaseApp* app = QNGetBaseApp();
  if (app == nullptr) return false;
  std::string server = a.server;
  char masterDb[256] = {};
  const std::string database = a.database.substr(0, sizeof masterDb - 1);
  std::copy(database.begin(), database.end(), masterDb);
  AppServerInfo* type = ExtFindServerTypeByName(a.serverType.c_str());
  if (type == nullptr) return false;
  if (app->ConnectToQN(server.data(), a.windowsAuthentication, a.user.c_str(), "", masterDb,
                       type) != 0)
    return false;
  return pm::shell::OpenStoredModel(a.library, a.model) != 0;
}

// The "-m" argument of a stored model.
class StoredArgumentOpener final : public pm::shell::StoredModelOpenHost {
 public:
  bool openStored(const pm::shell::StoredModelArgument& a) override {
    return OpenStoredArgument(a);
  }
};

int ConfirmSave(DWORD library, HWND parent) {
  CQNConfirmServerSaveDlg dialog(library, parent != nullptr ? CWnd::FromHandle(parent) : nullptr);
  return static_cast<int>(dialog.DoModal());
}

bool SaveAsDialog(HWND parent, DWORD repository, CQNFactoryContext* library,
                  CQNFactoryContext* model, const char* query) {
  CQNSaveAsDlg dialog(parent != nullptr ? CWnd::FromHandle(parent) : nullptr, false);
  dialog.m_hRepository = repository;
  dialog.m_pLibraryContext = library;
  dialog.m_pModelContext = model;
  dialog.SetQuery(query);
  return dialog.DoModal() == IDOK;
}

// The close dialog: its codes, with "close without saving" and the lock
// kept as 8.
int Disposition(int* disposition, int* keepLock, const char* fileType, DWORD unit, const char* name,
                int modified, HWND parent) {
  CDispositionDlg dialog(parent != nullptr ? CWnd::FromHandle(parent) : nullptr);
  dialog.m_hModel = unit;
  dialog.m_strFileName = name != nullptr ? name : "";
  dialog.m_strFileLabel = fileType != nullptr ? fileType : "";
  dialog.m_bWritableFile = 1;
  // The close of the model releases its locks, and only once no other
  // window shows the object: the dialog leaves them.
  dialog.m_bHostReleasesLocks = true;
  // The dialog tells "There are unsaved changes." only of a model that has them.
  dialog.m_bModified = modified != 0 ? 1 : 0;
  const int result = static_cast<int>(dialog.DoModal());
  const int keep = static_cast<int>(dialog.m_nKeepLock & 0xFFFF);
  int code = dialog.m_nDisposition;
  if (code == kDispositionDiscard && keep != 0) code = 8;
  if (disposition != nullptr) *disposition = code;
  if (keepLock != nullptr) *keepLock = keep;
  return result;
}

// The version manager over the frame; a version opened from it is shown
// through the caller's callback.
void DiffDialog(HWND parent, CQNAbstractAppCallback* callback, const char* query) {
  QNCllbckDoDiffDialogWith(parent != nullptr ? CWnd::FromHandle(parent) : nullptr, callback,
                           query != nullptr ? query : "");
}

}  // namespace

int RepositoryDialogs::confirmSave(DWORD library, HWND parent) {
  return ConfirmSave(library, parent);
}

bool RepositoryDialogs::saveAs(HWND parent, DWORD repository, CQNFactoryContext* library,
                               CQNFactoryContext* model, const char* query) {
  return SaveAsDialog(parent, repository, library, model, query);
}

int RepositoryDialogs::disposition(int* disposition, int* flag, const char* fileType, DWORD unit,
                                   const char* name, int modified, HWND parent) {
  return Disposition(disposition, flag, fileType, unit, name, modified, parent);
}

void RepositoryDialogs::diffDialog(HWND parent, CQNAbstractAppCallback* callback,
                                   const char* query) {
  DiffDialog(parent, callback, query);
}

bool RepositoryCommands::connectRepository() { return connect_repository() != 0; }
int RepositoryCommands::currentUserId() { return static_cast<int>(CQNObject::GetCurrentUserId()); }
bool RepositoryCommands::lockObject(int id, int type, int isolation) {
  return LockObject(id, type, isolation);
}
void RepositoryCommands::unlockObject(int id) { UnlockObject(id); }
bool RepositoryCommands::runModelDialog(void** unit) { return RunModelBrowser(unit); }
void RepositoryCommands::displayUnit(void* unit) { DisplayUnit(unit); }
int RepositoryCommands::saveModel(sModel* model, int, int refresh, int display) {
  return save_model_to_repository(MainWindowHandle(), model, nullptr, refresh, display);
}
int RepositoryCommands::saveModelAs(sModel* model, int, int display) {
  return save_model_to_repository_as(model, nullptr, display, MainWindowHandle());
}
bool RepositoryCommands::isStoredModel(const sModel* model) {
  return attached_unit_of_model(model) != nullptr && model_may_be_saved(model) != 0;
}
void* RepositoryCommands::modelUnit(const sModel* model) { return attached_unit_of_model(model); }
bool RepositoryCommands::unitLockedInSession(void* unit) {
  // Asked by the idle updates: a server error is logged, not shown (a box
  // would run the updates again); a lost connection is still told once.
  pm::repocore::HeldServerErrors logged;
  return is_unit_locked_in_session(static_cast<CQNPersistenceUnit*>(unit)) != 0;
}
bool RepositoryCommands::connectionLost() { return pm::repocore::ConnectionLost(); }
void RepositoryCommands::toggleLock() { toggle_model_lock(); }
void RepositoryCommands::showVersions(HWND frame) { show_model_versions(frame); }
void RepositoryCommands::reviewChanges() { review_model_changes(); }
void RepositoryCommands::showSessions() { show_sessions(MainWindowHandle()); }
pm::shell::RepositoryConnection RepositoryCommands::connectionValues(void*) {
  pm::shell::RepositoryConnection v;
  auto text = [](const char* t) { return std::string(t != nullptr ? t : ""); };
  v.server = text(QNGetCurrentServer());
  v.masterDatabase = text(QNGetUJMMasterDB());
  v.serverType = text(QNGetCurrentAppServer());
  v.windowsAuthentication = text(QNGetCurrentWinAuth());
  v.user = text(QNGetCurrentUser());
  return v;
}
void RepositoryCommands::connectionPassword(void*, std::string& out) {
  const char* password = QNGetCurrentPassword();
  out = password != nullptr ? password : "";
}
int RepositoryCommands::openStoredModel(const char* library, const char* model) {
  return open_model_by_name(library != nullptr ? library : "", model != nullptr ? model : "");
}
CModelDisplayer* RepositoryCommands::createModelDisplayer() {
  return new CModelDisplayer(nullptr, 1, 0);
}
CQNAbstractAppCallback* RepositoryCommands::createAppCallback() {
  return new CModelDisplayer(nullptr, 1, 0);
}

char* RepositoryModels::repositoryModelName(sModel* model) {
  const std::string path = repository_path_of_model(model);
  return path.empty() ? nullptr : pm::procdata::DupText(path.c_str());
}

void RepositoryModels::detachFromRepository(sModel* model) { detach_model_from_repository(model); }
void RepositoryModels::releaseRepository(sModel* model, int flag) {
  release_repository_objects(model, flag);
}

int RepositoryModels::closeInRepository(sModel* model) {
  // A model without a block closes as a file model.
  if (ModelBlockOf(model) == nullptr) return pm::shell::CloseFileModel(model);
  return dispose_model_on_close(model, nullptr);
}

void InstallRepositoryCommands() {
  static RepositoryDialogs dialogs;
  SetRepositoryDialogHost(&dialogs);

  InstallModelBlockHooks();

  static RepositoryModels models;
  pm::shell::SetModelRepositoryHost(&models);

  static RepositoryCommands commands;
  pm::shell::SetRepositoryCommandHost(&commands);

  static StoredArgumentOpener stored;
  pm::shell::SetStoredModelOpenHost(&stored);
}

void InstallModelBlockHooks() {
  utilmoddata_qnblk1 = utilmoddata_qnblk1_impl;
  utilutils_qnblk1 = utilutils_qnblk1_impl;
  // The repository layer checks a merged model with the program's check.
  pm::repomodels::SetMergedModelCheck(&CheckMergedUnit);
  // A merge compares against the model as the program opened it: the
  // image its block keeps of it when the program recomputed values at open.
  pm::repomodels::SetOpenedImageSource([](CQNPersistenceUnit* base) -> CQNObject* {
    for (sModel* m = gp_modelhead; m != nullptr && base != nullptr; m = m->next) {
      const XVQNModelBlock* block = ModelBlockOf(m);
      if (block != nullptr && block->unit == base)
        return block->opened != nullptr ? block->opened->GetObjectA() : nullptr;
    }
    return nullptr;
  });
  // The groups of changes kept or cancelled together read the references
  // of the program's objects through the bridge.
  pm::repomodels::SetReferenceLister(&ReferencedWrappers);
  // A page's revision is raised in the save that stores a change of its
  // content, whichever edit made it: the save writes it into the page of
  // the model it stores, which the program then keeps.
  pm::repomodels::SetPageRevisions(
      {"XVVersion", {"XVDiagram", "XVNodeTree"}, [](CQNObject* page, long revision) {
         auto* wrapper = dynamic_cast<CGVBaseObject*>(page);
         GVObject* core = wrapper != nullptr ? wrapper->GetCoreObject() : nullptr;
         if (core == nullptr) return false;
         pm::pmeta::WriteInteger(core, ZQProperty::kVersion, revision);
         return true;
       }});
}

}  // namespace pm::repository

void InstallRepositoryIntegration() {
  static RepositoryStartup startup;
  startup.chain(pm::shell::SetStartupHost(&startup));
  static RepositoryIntegrationBase base;
  pm::shell::SetRepositoryBaseHost(&base);
}
