// The saving and version dialogs in the test host program's "Dialogs"
// menu. Each command runs its dialog over the current repository and shows
// what the dialog handed back; a new name chosen in Save As is saved as an
// empty model of the repository's model class, which the host keeps open
// for Close Model.
#include <memory>
#include <string>

#include "platform/core/services.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/library.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/save_as_dialog.h"
#include "repository/repodialogs/save_dialogs.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repodialogs/version_dialogs.h"
#include "repository/repodialogs/version_manager.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_object.h"
#include "repository/repomodels/ref_resolver.h"

namespace {

// The host's model: a unit of the repository's model class without objects
// of its own.
class HostModel : public CQNPluginObject, public CQNPersistenceUnit {
 public:
  HostModel(SHORT classId, CQNFactoryContext* made, const char* name, CQNObject* library)
      : CQNPluginObject(static_cast<unsigned short>(classId), made, name, library, 0),
        CQNPersistenceUnit(made) {}
  CQNObject* Clone() override { return nullptr; }
  std::string GetPluginName() override {
    const char* name = CQNBaseObject::GetName();
    return name != nullptr ? name : "";
  }
  CQNObject* GetObjectA() override { return this; }
  int PostObjectLoad() override { return 1; }
  void PostRetrieveFromServer(CQNFactoryContext*) override {}
  void NotifySaveAsPending() override {}
  int RetrieveFromClient() override {
    SetResolver(new CQNRefResolver(this));
    return 1;
  }
};

// The host program saves; in the test binary's frame the tests save
// through their own client, and the command only shows the choice.
#if defined(PM_REPODIALOGS_HOST_PROGRAM)
constexpr bool kHostSaves = true;
#else
constexpr bool kHostSaves = false;
#endif

// The model the host saved last and keeps open (its library with it).
HostModel* g_model = nullptr;
CQNObject* g_library = nullptr;

// A first save as the plug-in repository runs it: the unit's objects from
// the client, its catalogue rows, its master id, its objects stored.
TVRRC SaveNewModel(const std::string& name, DWORD libraryId, const std::string& libraryName,
                   DWORD* id) {
  *id = 0;
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (repository == nullptr || factory == nullptr) return kTvrNoCurrentRepository;
  CQNObject* library = factory->CreateLibrary(libraryName.c_str(), repository, libraryId);
  if (library == nullptr) return kTvrFailure;
  const SHORT modelClass = QNClassNames::_ModelId();
  CQNFactoryContext made(static_cast<unsigned short>(modelClass), name.c_str(), 0);
  auto* model = new HostModel(modelClass, &made, name.c_str(), library);
  CQNPersistenceUnit* unit = model;
  CQNServerProc* proc = CQNObject::GetServerProc();
  library->ServerOpen(6);
  // The unit's rows and its catalogue rows are written whole or not at all.
  TVRRC rc = model->SecureServerCreate(0, 1);
  if (rc == 0 && proc != nullptr) proc->StartTransaction();
  if (rc == 0) rc = unit->RetrieveFromClient() == 1 ? unit->Create() : kTvrFailure;
  if (rc == 0) {
    unit->SetMasterId(model->GetId());
    rc = unit->InitialSave();
  }
  if (proc != nullptr) {
    if (rc == 0 && proc->Commit() != kTvrOk) rc = kTvrCallFailed;
    if (rc != 0) proc->Rollback();
  }
  repository->EndBulkCopy();
  // The library is open for the save only (an open library keeps the
  // repository from closing at the end).
  library->ServerClose(0);
  if (rc != 0) {
    model->Drop();
    library->Drop();
    return rc;
  }
  *id = model->GetId();
  // The host goes on editing the model it saved: opened for update, with
  // its update lock, as the main program keeps it.
  static_cast<CQNObject*>(model)->SetAccessMode(2);
  DWORD lock = 0;
  QNObjectLock(*id, &lock, 3, 2);
  g_model = model;
  g_library = library;
  return 0;
}

void RunSaveAs(CWnd* parent) {
  CQNBaseApp* app = QNGetBaseApp();
  CQNFactoryContext* library = QNNewFactoryContext();
  CQNFactoryContext* model = QNNewFactoryContext();
  CQNSaveAsDlg dialog(parent, false);
  dialog.m_hRepository = app != nullptr ? app->GetCurrentRepository() : 0;
  dialog.m_pLibraryContext = library;
  dialog.m_pModelContext = model;
  dialog.m_bOfferTemplate = 0;
  if (dialog.DoModal() == IDOK) {
    std::string text = std::string("Save as '") + QNFactoryContextGetName(model) + "' into '" +
                       QNFactoryContextGetName(library) + "' (model id " +
                       std::to_string(QNFactoryContextGetObjectId(model)) + ")";
    // A new name is saved; an existing model would be replaced, which the
    // host leaves to the main program.
    if (kHostSaves && g_model == nullptr && QNFactoryContextGetObjectId(model) == 0) {
      DWORD saved = 0;
      // The dialog's windows are gone after DoModal: the library's name is
      // the one its context hands back.
      const TVRRC rc =
          SaveNewModel(QNFactoryContextGetName(model), QNFactoryContextGetObjectId(library),
                       QNFactoryContextGetName(library), &saved);
      text += rc == 0 ? ": saved with id " + std::to_string(saved)
                      : ": not saved (" + std::to_string(rc) + ")";
    }
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
  }
  QNDeleteFactoryContext(model);
  QNDeleteFactoryContext(library);
}

void RunConfirmSave(CWnd* parent) {
  CQNConfirmServerSaveDlg dialog(0, parent);
  dialog.DoModal();
}

void RunDisposition(CWnd* parent) {
  CDispositionDlg dialog(parent);
  // The model the host saved, when it has one open.
  if (g_model != nullptr) dialog.m_hModel = g_model->GetHandle();
  dialog.m_bModified = 1;
  dialog.m_strFileLabel = ".TV1";
  if (dialog.DoModal() == IDOK) {
    const std::string text = "Disposition " + std::to_string(dialog.m_nDisposition) +
                             ", keep lock " + std::to_string(dialog.m_nKeepLock & 0xFFFF);
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
  }
}

void RunVersionManager(CWnd* parent) {
  CQNSelectDiffDlg dialog(parent, nullptr, CQNSelectDiffDlg::kQuery);
  dialog.DoModal();
}

void RunDebugOptions(CWnd*) {
  QNUIDebugOptionsDlg dialog;
  dialog.DoModal();
}

void RunSplash(CWnd* parent) {
  // The splash lives for its show time; one at a time.
  static std::unique_ptr<QNUISplash> splash;
  splash = std::make_unique<QNUISplash>(false, 0, parent);
}

const bool kRegistered = [] {
  auto& commands = repodialogs_test::HostCommands();
  commands.push_back({40501, "Save As", RunSaveAs});
  commands.push_back({40502, "Confirm Save", RunConfirmSave});
  commands.push_back({40503, "Close Model", RunDisposition});
  commands.push_back({40504, "Version Manager", RunVersionManager});
  commands.push_back({40505, "Debug Options", RunDebugOptions});
  commands.push_back({40506, "Splash", RunSplash});
  return true;
}();

}  // namespace
