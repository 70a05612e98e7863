// What the repository models fill in the layer's core: the persistence
// unit's side of the application callback, of allocation and of a library's
// Close, and the update scripts' calls. Both are filled when the library is
// loaded, before any repository object exists.
#include "repository/repomodels/repomodels_install.h"

#include "repository/repocore/application.h"
#include "repository/repocore/library.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace pm::repomodels {
namespace {

// The persistence units' side of the core: the model object a unit the
// class factory made stands for, and that of an open unit on a closing
// library's chain (closed and dropped by the library); a destroyed
// callback's unit forgets it, and the default toggle handler runs the
// update scripts' default toggle rule.
class PersistenceUnitSide final : public pm::repocore::AllocationHost,
                                  public pm::repocore::LibraryUnitHost,
                                  public pm::repocore::AppCallbackUnitHost {
 public:
  CQNObject* unitObject(CQNPersistenceUnit* u) override {
    return u != nullptr ? u->GetObjectA() : nullptr;
  }
  CQNObject* unitModelObject(CQNObject* member) override {
    return unitObject(dynamic_cast<CQNPersistenceUnit*>(member));
  }
  void clearUnitCallback(CQNPersistenceUnit* u) override {
    if (u != nullptr) u->ForgetCallback();
  }
  void toggle(void* first, void* second, void* third, void* fourth) override {
    CQNUpdateScript::DefaultToggleCallback(first, second, third, fourth);
  }
};

PersistenceUnitSide g_units;

// Describing mode: a record goes to the display list of the object it
// changes (a record without object is dropped).
class ScriptDisplay final : public pm::repocore::UpdateDisplayHost {
 public:
  CQNUpdate* addToScript(CQNUpdate* update) override {
    if (update == nullptr) return nullptr;
    CQNObject* object = update->GetObjectA();
    if (object == nullptr) {
      delete update;
      return nullptr;
    }
    CQNUpdateDisplay* line = object->AddToScript(update);
    return line != nullptr ? line->EffectiveUpdate() : nullptr;
  }
};

ScriptDisplay g_display;

}  // namespace

void InstallPersistenceUnitCalls() {
  pm::repocore::SetAppCallbackUnitHost(&g_units);
  pm::repocore::SetAllocationHost(&g_units);
  pm::repocore::SetLibraryUnitHost(&g_units);
}

// The server operations' describing mode hands its records to the object
// they change.
void InstallScriptCalls() { pm::repocore::SetUpdateDisplayHost(&g_display); }

namespace {
const bool kUnitCallsInstalled = (InstallPersistenceUnitCalls(), true);
const bool kDescribingModeInstalled = (InstallScriptCalls(), true);
}  // namespace

}  // namespace pm::repomodels
