#include "modelstudio/repository/xv_repository_save.h"

#include <cstdlib>
#include <memory>
#include <string>
#include "platform/core/messages.h"
#include "platform/qt/qt_app.h"

#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procmeta/mb_model.h"
#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "modelstudio/repository/xv_label_layout.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_model_displayer.h"
#include "modelstudio/repository/xv_repository_ui.h"
#include "modelstudio/repository/xv_update_filters.h"
#include "platform/core/private_file.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zqid_hash_map.h"
#include "repository/repobridge/bridge_plugin.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/gv_factory_context.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/library.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/qn_path.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/ref_resolver.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_script.h"
#include "uiresources/string_ids.h"

namespace pm::repository {
namespace {

constexpr UINT kMsgModelBusy = 30193;
constexpr UINT kMsgUserBusy = 30194;
constexpr UINT kMsgLibraryBusy = 30196;
// Our own: the replaced model of a Save As could not be deleted.
constexpr unsigned long kLoadOpenFlags = 0x2002;

std::string Text(const char* t) { return t != nullptr ? t : ""; }

CGVRepository* CurrentBridgeRepository() {
  const DWORD handle = CurrentRepositoryHandle();
  return handle != 0 ? dynamic_cast<CGVRepository*>(CQNObject::Deref(handle, 0xFFFF)) : nullptr;
}

// The current user's record, locked for the call.
bool LockUser(QNLock& lock) {
  const DWORD user = CQNObject::GetCurrentUserId();
  if (user != 0 && lock.Lock(user, kLockS, kIsolationC)) return true;
  ShowLockRefused(user, kMsgUserBusy);
  return false;
}

// Duplicate repository ids: false when the user declines (No). *unique
// tells whether the model had none: ids then holds every id of the model.
bool ClearDuplicateIds(sModel* model, ZQIDHashMap& ids, bool* unique = nullptr) {
  const bool none = ids.VerifyNoDup_qnids() == 0;
  if (unique != nullptr) *unique = none;
  if (none) return true;
  if (ShowBox(LoadMsgStr(pm::uiresources::kStrModelContainsDuplicateQuillon),
              MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  del_all_qnids(model);
  return true;
}

// The unit's repository object closed keeping its locks and dropped.
void CloseKeepingLocks(CQNPersistenceUnit* unit) {
  CQNObject* object = unit != nullptr ? unit->GetObjectA() : nullptr;
  if (object == nullptr) return;
  if (object->IsOpen()) object->Close(1);
  object->Drop();
}

struct Cursor {
  Cursor() { WaitCursorOn(); }
  ~Cursor() { WaitCursorOff(); }
};

// The framework model built for a save, a review or a refresh: the new
// unit of the repository bridge that wraps it, or null (the result then
// says why).
struct BuiltUnit {
  CGVPersistenceUnit* unit = nullptr;
  int result = 0;
};

// The review callback of the class factory, wrapped for one save so that
// the save's displayer hears when a review cancelled a change or edited a
// value: the image the save hands back is then no longer the model's.
CModelDisplayer* g_reviewWatcher = nullptr;
QNUpdateCallback g_watchedReview = nullptr;

TVRURC WatchedReview(DWORD repository, void* displays1, void* displays2, void* script1,
                     void* script2, void* context, const char* title, int single, WORD cancelled,
                     int a, int b, void (*toggle)(void*, void*, void*, void*, void*),
                     void* configuration) {
  const TVRURC answer = g_watchedReview(repository, displays1, displays2, script1, script2, context,
                                        title, single, cancelled, a, b, toggle, configuration);
  if (g_reviewWatcher == nullptr) return answer;
  auto* script = static_cast<CQNUpdateScript*>(script1);
  bool edited =
      script == nullptr || script2 != nullptr || cancelled != 0 || script->GetCancelCount() != 0;
  for (CPtrList* list : {static_cast<CPtrList*>(displays1), static_cast<CPtrList*>(displays2)})
    for (POSITION pos = list != nullptr ? list->GetHeadPosition() : nullptr; pos != nullptr;) {
      const auto* line = static_cast<CQNUpdateDisplay*>(list->GetNext(pos));
      if (line != nullptr && line->GetModifiedValue() != nullptr) edited = true;
    }
  if (edited) g_reviewWatcher->ImageChanged();
  return answer;
}

class ReviewWatch {
 public:
  explicit ReviewWatch(CModelDisplayer& displayer)
      : m_factory(CQNObject::GetCurrentClassFactory()),
        m_watcher(g_reviewWatcher),
        m_watched(g_watchedReview) {
    if (m_factory == nullptr || m_factory->GetUpdateCallback() == nullptr) return;
    m_callback = m_factory->GetUpdateCallback();
    g_reviewWatcher = &displayer;
    g_watchedReview = m_callback;
    m_factory->SetUpdateCallback(&WatchedReview);
  }
  ~ReviewWatch() {
    if (m_callback == nullptr) return;
    m_factory->SetUpdateCallback(m_callback);
    g_reviewWatcher = m_watcher;
    g_watchedReview = m_watched;
  }
  ReviewWatch(const ReviewWatch&) = delete;
  ReviewWatch& operator=(const ReviewWatch&) = delete;

 private:
  CQNClassFactory* m_factory;
  CModelDisplayer* m_watcher;
  QNUpdateCallback m_watched;
  QNUpdateCallback m_callback = nullptr;
};

// The record a deleted page leaves of a data store or external it showed as
// a copy: the page's deletion cuts the copy from its original, which leaves
// a record without a name that no box shows. Stored, each such deletion
// would add a nameless data store or external to the model; it goes before
// the model is extracted.
void DropCutCopies(sModel* m) {
  constexpr BYTE kDataStore = 4, kExternal = 5;
  for (int a = 0; m->acts != nullptr && a < m->actslots; ++a) {
    const sActiv& act = m->acts[a];
    if (!act.inuse || (act.boxtype != kDataStore && act.boxtype != kExternal) || act.orig >= 0 ||
        (act.name != nullptr && act.name[0] != '\0'))
      continue;
    bool used = false;
    for (int k = 0; k < m->actslots && !used; ++k)
      used = k != a && m->acts[k].inuse && m->acts[k].orig == a;
    for (int d = 0; m->dgrs != nullptr && d < m->dgrslots && !used; ++d) {
      const sPage* p = DiagSlotInUse(m->dgrs[d]) ? m->dgrs[d].page : nullptr;
      for (int b = 0; p != nullptr && p->dabs != nullptr && b < p->dabslots && !used; ++b)
        used = p->dabs[b].inuse && p->dabs[b].actid == a;
    }
    if (!used) zq_del_activ(m, a);
  }
}

BuiltUnit BuildUnit(sModel* model, CGVFactoryContext& context, CQNLibrary* library,
                    unsigned long storedRevision, bool firstSave, short classOverride) {
  BuiltUnit built;
  // What the program shows is what is stored: labels a load left to be
  // fitted at their page's next paint are fitted now, and node tree and
  // organization chart pages are laid out as their window's activation lays
  // them out. Without a main window (a program or test without windows)
  // nothing paints or lays them out, and nothing is.
  if (AfxGetMainWnd() != nullptr) {
    LayOutPendingLabels(model);
    LayOutNodeTreePages(model);
  }
  DropCutCopies(model);
  xvDataExtractor extractor(model, kCurrentDataRevision);
  // Diagrams are stamped with the revision the save stores: the one after
  // the stored revision, 1 for a first save (a unit is first stored as
  // revision 1). Stamping a first save 0 left every diagram unstamped (0
  // reads as never stored), and the next save stamped them all again.
  extractor.SetNextQuillonRevision(firstSave ? 0 : storedRevision);
  (void)classOverride;
  if (extractor.BuildModel() != xvDataExtractor::Success) {
    built.result = 1;
    return built;
  }
  extractor.DumpModel(PreSaveDumpPath());
  MBModel* core = extractor.AdoptModel();
  context.SetObject(core);
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  built.unit = dynamic_cast<CGVPersistenceUnit*>(
      factory->CreatePersistenceUnit(context.m_nClass, &context, library));
  if (built.unit == nullptr) {
    // Nobody took the framework model: it goes here.
    if (core != nullptr) core->Expunge(KWTFalse);
    built.result = 1;
  }
  return built;
}

}  // namespace

void KeepModelAsOpened(sModel* model, CQNPersistenceUnit* stored) {
  XVQNModelBlock* block = ModelBlockOf(model);
  if (block == nullptr || stored == nullptr || AfxGetMainWnd() == nullptr) return;
  block->ReleaseOpened();
  CQNObject* storedRoot = stored->GetObjectA();
  auto* library =
      block->library != nullptr
          ? block->library
          : dynamic_cast<CQNLibrary*>(storedRoot != nullptr ? storedRoot->GetContext() : nullptr);
  if (storedRoot == nullptr || library == nullptr) return;
  const int laid = LayOutPendingLabels(model) + LayOutNodeTreePages(model);
  if (laid == 0) return;
  xvDataExtractor extractor(model, kCurrentDataRevision);
  extractor.SetNextQuillonRevision(XVStoredModelRevision(model).GetRevision());
  if (extractor.BuildModel() != xvDataExtractor::Success) return;
  MBModel* core = extractor.AdoptModel();
  CGVFactoryContext context;
  context.InitializeFromObject(storedRoot);
  context.SetObject(core);
  CQNPersistenceUnit* image =
      CGVClassFactory::GetInstance()->CreatePersistenceUnit(context.m_nClass, &context, library);
  if (image == nullptr) {
    if (core != nullptr) core->Expunge(KWTFalse);
    return;
  }
  image->SetMasterId(stored->MasterId());
  image->CopyAccessInfo(stored);
  image->SetResolver(new CQNRefResolver(image->GetObjectA()));
  block->opened = image;
  // An image whose objects cannot be read does not count as a model as opened.
  if (image->RetrieveFromClient() == 0) block->ReleaseOpened();
}

const char* PreSaveDumpPath() {
  static std::string path;
  path = pm::platform::UserTempFolder() + "PreQN.DMP";
  return path.c_str();
}

int save_model_to_repository(HWND frame, sModel* model, sModel** saved, int refresh, int display) {
  if (saved != nullptr) *saved = nullptr;
  if (model == nullptr) return 1;
  QNLock userLock;
  if (!LockUser(userLock)) return 1;

  XVQNModelBlock* block = ModelBlockOf(model);
  // The master id of the stored model.
  DWORD master = 0;
  if (block != nullptr && block->unit != nullptr && block->unit->GetObjectA() != nullptr) {
    master = block->unit->GetObjectA()->GetMasterId();
  } else if (model->qnid2 != nullptr && Quillon() != nullptr) {
    QNOPath path{CString(Text(model->name))};
    QNOPath none;
    QNOQuillonObjectInfo info;
    if (Quillon()->GetPersistenceUnitInfo(path, none, info, 0, 0)) master = info.m_nMasterId;
  }
  QNLock modelLock;
  if (master != 0 && !modelLock.Lock(master, refresh ? kLockS : kLockU, kIsolationC)) {
    ShowLockRefused(master, kMsgModelBusy);
    return 1;
  }
  // The ids the model carries; a plain save's displayer checks the image it
  // hands back against them.
  ZQIDHashMap ids(model);
  bool unique = false;
  if (!ClearDuplicateIds(model, ids, &unique)) return 1;

  CGVRepository* repository = CurrentBridgeRepository();
  CGVFactoryContext context;
  CQNLibrary* library = nullptr;
  bool reattached = false;
  int result = 0;
  if (block != nullptr && block->unit != nullptr && block->unit->GetObjectA() != nullptr) {
    library = block->library;
    context.InitializeFromObject(block->unit->GetObjectA());
  } else if (model->qnid2 == nullptr) {
    result = kNotAttached;
  } else {
    // A model saved to a file from the repository: find its unit again by
    // the names its repository path records.
    const QNOPath path{CString(Text(model->name))};
    const CString libraryName = path.Library(), modelName = path.Model();
    const unsigned long version = std::strtoul(path.Version().c_str(), nullptr, 10);
    if (repository == nullptr) return 1;
    CQNFactoryContext unitContext, libraryContext;
    CQNBaseApp* app = QNGetBaseApp();
    if (app == nullptr || app->FindPunitByName(modelName.c_str(), libraryName.c_str(), &unitContext,
                                               &libraryContext) == 0) {
      result = kNotAttached;
    } else {
      library = CGVClassFactory::GetInstance()->CreateLibrary(
          libraryName.c_str(), repository, QNFactoryContextGetObjectId(&libraryContext));
      if (version == 0)
        ShowBox("Version Missing", MB_OK | MB_ICONSTOP);
      else
        repository->SetVersion(version);
      CQNPersistenceUnit* unit = Quillon() != nullptr ? Quillon()->LoadPersistenceUnit(
                                                            unitContext.MasterId(), kLoadOpenFlags,
                                                            library, version, 0, false)
                                                      : nullptr;
      if (unit == nullptr || unit->GetObjectA() == nullptr) {
        // Nothing to attach to: the model stays as it was.
        if (library != nullptr) {
          library->Close(0);
          library->Drop();
        }
        ShowReady();
        return 1;
      }
      unit->GetObjectA()->SetId(unitContext.MasterId());
      block = AttachModelBlock(model);
      block->library = library;
      block->unit = unit;
      context.InitializeFromObject(unit->GetObjectA());
      reattached = true;
    }
  }
  if (library == nullptr) {
    ShowReady();
    return result;
  }
  if (!refresh) {
    if (CurrentRepositoryDialogHost().confirmSave(library->GetHandle(), frame) == 2) return 1;
  }
  const unsigned long storedRevision = XVStoredModelRevision(model).GetRevision();
  if (prepare_repository_save(model) == 0) return 1;
  // Which window is active does not count as an edit: the stored current diagram stays.
  KeepStoredCurrentDiagram(model);

  if (refresh)
    ShowStatus(LoadMsgStr1(pm::uiresources::kStrCheckingChangesModel, Text(model->name).c_str()));
  else
    ShowStatus(LoadMsgStr2(pm::uiresources::kStrSavingModelLibraryQuillon,
                           Text(model->name).c_str(), library->GetName()));
  Cursor cursor;
  if (reattached) context.m_nClass = block->unit->GetObjectA()->GetClass();
  BuiltUnit built = BuildUnit(model, context, library, storedRevision, false, 0);
  if (built.unit == nullptr) {
    ShowReady();
    return 1;
  }
  CQNPersistenceUnit* newUnit = built.unit;
  CModelDisplayer displayer(model, display, 0);
  // A save that merges and a refresh restore the model: the user stays on
  // the page they are on.
  displayer.StayOnShownPage();

  // An old version saved on top of the current one.
  CQNObject* storedObject = block->unit->GetObjectA();
  const DWORD id = storedObject->Id();
  if (block->unit->MasterId() == 0) block->unit->SetMasterId(id);
  if (id != block->unit->MasterId() &&
      ShowBox(LoadMsgStr(pm::uiresources::kStrYouAttemptingSaveOld),
              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) {
    CQNPersistenceUnit* current = nullptr;
    if (repository != nullptr &&
        repository->LoadCurrentVersion(block->unit, newUnit, false, ZQProperty::kName, current) &&
        current != nullptr) {
      // The version's object is closed: the window shows the current model
      // now, and the version's lock goes unless another window shows it.
      block->unit = current;
      block->UnlockUnlessHeldElsewhere(id);
    }
  }

  if (refresh) {
    QNOModelImagePackage images;
    images.m_pBaseImage = block->unit;
    images.m_pClientImage = newUnit;
    CQNObject* client = newUnit->GetObjectA();
    result = repository != nullptr ? repository->ChangeControl(client, library, images, &displayer,
                                                               CQNPluginRepository::kRefreshClient)
                                   : 1;
    CQNLibrary* remembered = nullptr;
    if (result == 0 && images.m_pCurrentUnit != nullptr) {
      if (CQNObject* old = block->unit->GetObjectA()) {
        old->Close(0);
        old->Drop();
      }
      remembered = block->library;
      displayer.Clear(newUnit);
      displayer.Display(newUnit);
      // The model was restored from the client image; from now on it stands
      // for the current version. The image forgets the displayer first, so
      // that dropping it below leaves the model's block bound to the current
      // unit, which the block owns from here on.
      newUnit->ForgetCallback();
      if (displayer.GetModel() != nullptr) {
        images.m_pCurrentUnit->BindApplication(&displayer);
        // The old block's use of its library goes only when the current unit
        // came with a library of its own; loaded into the one given, the new
        // block holds that use on.
        const XVQNModelBlock* bound = ModelBlockOf(displayer.GetModel());
        if (bound != nullptr && bound->library == remembered) remembered = nullptr;
      } else {
        // The model could not be restored: no block takes the current unit,
        // and the refresh did not succeed.
        if (CQNObject* current = images.m_pCurrentUnit->GetObjectA()) {
          current->Close(0);
          current->Drop();
        }
        result = kTvrFailure;
      }
    }
    // The client image is this call's own on every result (applied,
    // cancelled, nothing to do, failed): nothing else holds it once the call
    // ends.
    if (client != nullptr && client->IsOpen()) client->Close(1);
    if (result == kTvrNothingToDo && client != nullptr)
      ShowBox(LoadMsgStr1(pm::uiresources::kStrThereBeenNoChanges, client->GetName()), MB_OK);
    if (client != nullptr) client->Drop();
    if (remembered != nullptr) remembered->Drop();
    ShowReady();
    return result;
  }

  CQNPersistenceUnit* resultUnit = nullptr;
  // Saved straight, the image handed back is the one extracted from the
  // model here: the displayer may keep the model instead of restoring it.
  displayer.KeepModelFor(newUnit, unique ? &ids : nullptr);
  {
    ReviewWatch watch(displayer);
    result = repository != nullptr ? repository->Update(block->unit, newUnit, ReviewSetting(), 0,
                                                        &displayer, resultUnit, 1, nullptr)
                                   : 1;
  }
  if (result == 0) {
    displayer.Connect(newUnit);
    if (saved != nullptr) *saved = displayer.GetModel();
    ShowReady();
    return 0;
  }
  if (result != kTvrCancelled && result != kTvrFailure && result != kTvrUserBeingChanged &&
      result != kTvrProcedureFailed && newUnit != nullptr)
    CloseKeepingLocks(newUnit);
  ShowReady();
  return result;
}

int save_model_to_repository_as(sModel* model, sModel** saved, int display, HWND frame) {
  (void)frame;
  if (saved != nullptr) *saved = nullptr;
  if (model == nullptr) return 1;
  QNLock userLock;
  if (!LockUser(userLock)) return 1;
  if (check_legacy_tv_links(model, 0) == 0) return 1;
  {
    ZQIDHashMap ids(model);
    if (!ClearDuplicateIds(model, ids)) return 1;
  }

  CQNFactoryContext libraryContext, modelContext;
  // A model kept in a file from the repository is named by its repository
  // path: the name proposed is the stored model's own.
  if (model->name != nullptr)
    modelContext.m_strName = QNOPath::IsQuillonService(model->name)
                                 ? std::string(QNOPath(CString(model->name)).Model().c_str())
                                 : std::string(model->name);
  if (!CurrentRepositoryDialogHost().saveAs(MainWindowHandle(), CurrentRepositoryHandle(),
                                            &libraryContext, &modelContext,
                                            "Repository Map To Persistence Units"))
    return 0;

  const DWORD replaceId = QNFactoryContextGetObjectId(&modelContext);
  const DWORD libraryId = QNFactoryContextGetObjectId(&libraryContext);
  QNLock libraryLock;
  if (replaceId == 0 && libraryId != 0 && !libraryLock.Lock(libraryId, kLockE, kIsolationL)) {
    ShowLockRefused(libraryId, kMsgLibraryBusy);
    return 1;
  }
  CGVRepository* repository = CurrentBridgeRepository();
  if (repository == nullptr) return 1;
  const unsigned short classId = repository->GetClassId("XVModel");
  // The name the model had: a Save As that stores nothing leaves it so (a
  // later save of the model open from the repository would otherwise rename
  // the stored model).
  const std::string nameBefore = Text(model->name);
  const bool renamed = !modelContext.m_strName.empty();
  if (renamed) {
    farzfree(model->name);
    model->name = pm::procdata::DupText(modelContext.m_strName.c_str());
  }
  auto keepTheName = [&] {
    if (!renamed) return;
    farzfree(model->name);
    model->name = pm::procdata::DupText(nameBefore.c_str());
  };
  ShowStatus(LoadMsgStr2(pm::uiresources::kStrSavingModelLibraryQuillon,
                         modelContext.m_strName.c_str(), libraryContext.m_strName.c_str()));
  CQNLibrary* library = CGVClassFactory::GetInstance()->CreateLibrary(
      libraryContext.m_strName.c_str(), repository, libraryId);
  if (prepare_repository_save(model) == 0) {
    keepTheName();
    ShowReady();
    return 1;
  }
  CGVFactoryContext context;
  context.m_nClass = static_cast<SHORT>(repository->GetClassId("XVModel"));
  context.m_strName = modelContext.m_strName;
  (void)classId;
  BuiltUnit built;
  {
    Cursor cursor;
    built = BuildUnit(model, context, library, 0, true, 0);
  }
  if (built.unit == nullptr) {
    // The extraction failed: nothing was saved, and the caller hears so.
    keepTheName();
    ShowReady();
    return 1;
  }
  CQNPersistenceUnit* newUnit = built.unit;
  auto displayer = std::make_unique<CModelDisplayer>(model, display, 1);
  CQNPersistenceUnit* resultUnit = nullptr;
  Cursor cursor;
  const int result =
      repository->Update(nullptr, newUnit, 1, 0, displayer.get(), resultUnit, 1, nullptr);
  ShowReady();
  if (result == 0 && saved != nullptr) *saved = displayer->GetModel();
  if (result != 0 && displayer->GetModel() == model) keepTheName();
  // The stored model is held as a model the session keeps open. A refused
  // or failed save stored none: the model keeps the unit it had (open from
  // the repository, already held), which takes no second lock.
  if (const XVQNModelBlock* block = ModelBlockOf(displayer->GetModel());
      result == 0 && block != nullptr && block->unit != nullptr &&
      block->unit->GetObjectA() != nullptr) {
    DWORD lockId = 0;
    QNObjectLock(block->unit->GetObjectA()->Id(), &lockId, kLockE, kIsolationC);
  }
  if (result == 0 && replaceId != 0) {
    QNLock replaceLock;
    if (!replaceLock.Lock(replaceId, kLockX, kIsolationC)) {
      ShowLockRefused(replaceId, kMsgModelBusy);
      return 1;
    }
    ShowStatus(LoadMsgStr2(pm::uiresources::kStrDeletingModelFromLibrary,
                           modelContext.m_strName.c_str(), library->GetName()));
    DWORD handle = 0;
    QNObjectAllocateClosed(replaceId, library->GetHandle(), &handle);
    const TVRRC deleted = handle != 0 ? QNObjectDelete(handle) : 1;
    if (deleted != 0 && handle != 0) QNObjectDrop(handle);
    ShowReady();
    // The new model is stored either way; the user hears that the old one
    // was not replaced (the layer's own message, when it gave one, first).
    if (deleted != 0)
      ShowBox(LoadMsgStr2(pm::uiresources::kStrModelLibraryReplacedModel,
                          modelContext.m_strName.c_str(), library->GetName()),
              MB_OK | MB_ICONEXCLAMATION);
  }
  return result;
}

void review_model_changes() {
  QNLock userLock;
  if (!LockUser(userLock)) return;
  sModel* model = g_cww != nullptr ? g_cww->model : nullptr;
  XVQNModelBlock* block = ModelBlockOf(model);
  CGVRepository* repository = CurrentBridgeRepository();
  if (block == nullptr || block->unit == nullptr || block->unit->GetObjectA() == nullptr) return;
  CQNLibrary* library = block->library;
  CGVFactoryContext context;
  context.InitializeFromObject(block->unit->GetObjectA());
  const unsigned long storedRevision = XVStoredModelRevision(model).GetRevision();
  if (prepare_repository_save(model) == 0) return;
  KeepStoredCurrentDiagram(model);
  ShowStatus(LoadMsgStr2(pm::uiresources::kStrSavingModelLibraryQuillon, Text(model->name).c_str(),
                         library != nullptr ? library->GetName() : ""));
  BuiltUnit built;
  {
    Cursor cursor;
    built = BuildUnit(model, context, library, storedRevision, false, 0);
  }
  if (built.unit == nullptr) {
    ShowReady();
    return;
  }
  CQNPersistenceUnit* newUnit = built.unit;
  CQNPersistenceUnit* stored = block->unit;
  CModelDisplayer displayer(model, 1, 0);
  QNOModelImagePackage images;
  images.m_pBaseImage = stored;
  images.m_pClientImage = newUnit;
  CQNObject* client = newUnit->GetObjectA();
  int result = 1;
  {
    Cursor cursor;
    if (repository != nullptr)
      result = repository->ChangeControl(client, library, images, &displayer,
                                         CQNPluginRepository::kReviewChanges);
  }
  if (result == 0) {
    displayer.Clear(newUnit);
    displayer.Display(newUnit);
    displayer.Connect(stored);
    ShowReady();
    return;
  }
  ShowReady();
  if (client != nullptr && CQNObject::IsValidObject(client)) {
    if (result == kTvrNothingToDo)
      ShowBox(LoadMsgStr1(pm::uiresources::kStrThereBeenNoChanges, client->GetName()), MB_OK);
    if (client->IsOpen()) client->Close(1);
    client->Drop();
  }
}

}  // namespace pm::repository
