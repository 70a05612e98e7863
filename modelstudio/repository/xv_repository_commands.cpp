/*
 * Runs the repository commands on open models by going from the model's block to its unit, and
 * from there to the unit's repository object, whose id, version and access mode drive the locks,
 * paths and queries. Opening finds a stored model by name and has a displayer show it. Closing
 * asks the dialog host for a disposition code, then combines the repository or file save with the
 * shell's close. A null model, a missing block or a block without a unit counts as "not attached"
 * and gives each query a neutral answer.
 */
#include "modelstudio/repository/xv_repository_commands.h"

#include <cstdio>
#include <memory>
#include "platform/core/messages.h"
#include "platform/qt/qt_app.h"

#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_model_displayer.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "modelstudio/repository/xv_repository_ui.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "repository/repobridge/bridge_plugin.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/library.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repodialogs/connection_manager.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/session_manager.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/qn_path.h"
#include "uiresources/string_ids.h"

namespace pm::repository {
namespace {

constexpr UINT kMsgModelBusy = 30193;

// Looked up afresh on each call, so a changed connection is picked up. Null both when no
// repository is current and when the handle's object is not a bridge repository.
CGVRepository* CurrentBridgeRepository() {
  const DWORD handle = CurrentRepositoryHandle();
  return handle != 0 ? dynamic_cast<CGVRepository*>(CQNObject::Deref(handle, 0xFFFF)) : nullptr;
}

// Null if any link is missing: the block, its unit or the unit's object. Callers need only this
// one test.
CQNObject* UnitObject(const sModel* model) {
  const XVQNModelBlock* block = ModelBlockOf(model);
  return block != nullptr && block->unit != nullptr ? block->unit->GetObjectA() : nullptr;
}

}  // namespace

int open_model_by_name(const std::string& libraryName, const std::string& modelName) {
  CQNFactoryContext modelContext, libraryContext;
  CGVRepository* repository = CurrentBridgeRepository();
  CQNBaseApp* app = QNGetBaseApp();
  if (repository == nullptr || app == nullptr) return 0;
  if (app->FindPunitByName(modelName.c_str(), libraryName.c_str(), &modelContext,
                           &libraryContext) == 0)
    return 0;
  ShowStatus(LoadMsgStr2(pm::uiresources::kStrOpeningModelFromLibrary,
                         modelContext.m_strName.c_str(), libraryContext.m_strName.c_str()));
  WaitCursorOn();
  CQNPersistenceUnit* unit = nullptr;
  repository->OpenPersistenceUnit(&libraryContext, &modelContext, 2, unit, 1);
  // The unit stays null when the open yields nothing. The function then shows nothing but still
  // returns 1, because the model was found.
  if (unit != nullptr) {
    CModelDisplayer displayer(nullptr, 1, 0);
    displayer.Display(dynamic_cast<CGVPersistenceUnit*>(unit));
  }
  WaitCursorOff();
  ShowReady();
  return 1;
}

int dispose_model_on_close(sModel* model, sModel** saved) {
  sModel* savedModel = nullptr;
  CQNObject* object = UnitObject(model);
  const DWORD handle = object != nullptr ? object->GetHandle() : 0;
  const std::string name = model != nullptr && model->name != nullptr ? model->name : "";
  // A disposition the dialog leaves untouched stays 0, which closes the model without saving.
  int disposition = 0, flag = 0;
  const int result = CurrentRepositoryDialogHost().disposition(
      &disposition, &flag, ".&XV1", handle, name.c_str(),
      model != nullptr && (model->mflags & kModelChanged) != 0, MainWindowHandle());
  // Cancelling must leave the model open, so the close flag is cleared before any disposition is
  // looked at.
  if (result == 2) {
    g_closemodel = 0;
    return 2;
  }
  HWND frame = MainWindowHandle();
  auto repaint = [] { pm::shell::CurrentMainWindowHost().repaintMainWindow(); };
  switch (disposition) {
    case 0:
      // Nothing to decide (a model opened read only and unchanged): the
      // dialog asked nothing, and the model closes.
      pm::shell::close_model(model, 0);
      break;
    case 1:
      // A nonzero result means the save did not go through, so the model stays open. After a
      // success the close takes savedModel, not model, because the save hands back the displayer's
      // model, which may be a different one.
      if (save_model_to_repository(frame, model, &savedModel, 0, 0) != 0) return 0;
      repaint();
      pm::shell::close_model(savedModel, 0);
      break;
    case 2:
      save_model_to_repository_as(model, &savedModel, 0, frame);
      repaint();
      pm::shell::close_model(savedModel, 0);
      break;
    case 3:
    case 4:
    case 5:
      // Here 0 means failure, the reverse of the repository save above.
      if (pm::shell::save_model(model, 0) == 0) return 0;
      pm::shell::close_model(model, 0);
      break;
    case 6:
    case 7:
      pm::shell::close_model(model, 0);
      break;
    case 8:
      pm::shell::close_model(model, 1);
      break;
    default:
      return 0;
  }
  // Stays null for the dispositions that save nothing to the repository.
  if (saved != nullptr) *saved = savedModel;
  return result;
}

// The unit goes before the library. The block itself survives, so detaching has to delete it
// separately.
void release_repository_objects(sModel* model, int keepLocks) {
  XVQNModelBlock* block = ModelBlockOf(model);
  if (block == nullptr) return;
  block->ReleaseUnit(keepLocks);
  block->ReleaseLibrary();
}

void release_repository_objects_on_exit(sModel* model) { release_repository_objects(model, 0); }

// Release comes first: the unit and library are reached through the block, which must still exist
// at that point.
void detach_model_from_repository(sModel* model) {
  if (ModelBlockOf(model) == nullptr) return;
  release_repository_objects(model, 0);
  DeleteModelBlock(model);
}

// For "a;b;c;d" the separators are at 1 and 3, so the result is "c;d". "a;b" has only one
// separator and comes back whole, and "a;b;" gives an empty text.
std::string RepositoryServerText(const std::string& recent) {
  const std::size_t first = recent.find(';');
  if (first == std::string::npos) return recent;
  const std::size_t second = recent.find(';', first + 1);
  if (second == std::string::npos) return recent;
  return recent.substr(second + 1);
}

// Empty when the model has no library or no unit object. The save code reads library, model and
// version back out of a path of this kind, kept as the model's name, to find the unit again.
std::string repository_path_of_model(sModel* model) {
  CWinApp* app = AfxGetApp();
  const std::string server =
      RepositoryServerText(app != nullptr ? app->GetProfileString("ujm", "qn1", "") : "");
  const XVQNModelBlock* block = ModelBlockOf(model);
  CQNLibrary* library = block != nullptr ? block->library : nullptr;
  CQNObject* unit = UnitObject(model);
  if (library == nullptr || unit == nullptr) return "";
  // Ten digits are enough for a 32-bit version, so 16 characters leave room for the terminator.
  char version[16];
  std::snprintf(version, sizeof version, "%u", static_cast<unsigned>(unit->GetVersion()));
  const QNOPath path(server, library->GetName(), unit->GetName(),
                     QNOPath::GetHexStr(library->GetOriginIdPtr()),
                     QNOPath::GetHexStr(unit->GetOriginIdPtr()), version, nullptr);
  return path.EmitPath(0);
}

void toggle_model_lock() {
  if (CurrentBridgeRepository() == nullptr) return;
  CQNObject* object = UnitObject(g_cww != nullptr ? g_cww->model : nullptr);
  if (object == nullptr) return;
  const DWORD id = object->Id();
  // Only a lock held by this session is released. In every other case the code below tries to take
  // it, and a refusal is reported to the user.
  if (QNObjIsLockedInCurSession(id, kLockU, 0) == 1) {
    QNObjectUnlock(id, kLockU, 0);
    return;
  }
  DWORD lockId = 0;
  WaitCursorOn();
  const int granted = QNObjectLock(id, &lockId, kLockU, kIsolationC);
  WaitCursorOff();
  if (granted == 0) ShowLockRefused(id, kMsgModelBusy);
}

void show_model_versions(HWND frame) {
  // The dialog only borrows the displayer, which is destroyed when this function returns.
  auto displayer = std::make_unique<CModelDisplayer>(nullptr, 1, 0);
  CurrentRepositoryDialogHost().diffDialog(frame, displayer.get(), "Repository Map For Punit Diff");
}

void show_sessions(HWND frame) {
  pm::repodialogs::RunSessionManager(CWnd::FromHandle(frame), CurrentRepositoryHandle(),
                                     "Repository Map To PUnits and Versions");
}

int connect_repository() {
  WaitCursorOn();
  pm::repodialogs::RunConnectionManager(nullptr, 0);
  // Read after the dialog from the application's state, not from the dialog's result, so a
  // connection that was already there and is still current also counts.
  const int connected = CurrentRepositoryHandle() != 0 ? 1 : 0;
  WaitCursorOff();
  return connected;
}

// A model without an attached unit may be saved.
int model_may_be_saved(const sModel* model) {
  CQNObject* object = UnitObject(model);
  return object != nullptr && object->GetAccessMode() == 1 ? 0 : 1;
}

CQNPersistenceUnit* attached_unit_of_model(const sModel* model) {
  const XVQNModelBlock* block = ModelBlockOf(model);
  return block != nullptr ? block->unit : nullptr;
}

// Makes the same test as toggle_model_lock, so a command state based on it matches what the toggle
// will do. A null unit counts as not locked.
int is_unit_locked_in_session(CQNPersistenceUnit* unit) {
  CQNObject* object = unit != nullptr ? unit->GetObjectA() : nullptr;
  return object != nullptr && QNObjIsLockedInCurSession(object->Id(), kLockU, 0) == 1 ? 1 : 0;
}

}  // namespace pm::repository
