// The plug-in repository's opening of units, the comparison of two stored
// units with the rollback of toggled differences, and the current version
// of a unit opened at an older one.
#include <string>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/library.h"
#include "repository/repocore/message.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/unit_opening.h"
#include "repository/repomodels/update_script.h"

namespace {

// Opens stored units and compares two of them, the older A and the newer B. The open and version
// calls pass straight on to the free functions of pm::repomodels. The public Diff opens both
// units, hands them to the protected Diff and releases them afterwards. That one builds a script
// leading from A to B, has it reviewed, and saves B again if differences were cancelled in the
// review. Both units must stay open until the script is deleted, since it is built on their root
// objects.
constexpr UINT kIdsDifferencesTitle = 21104;
constexpr UINT kIdsComputingDifferences = 21235;
constexpr UINT kIdsIdentical = 21237;

// Keeps a null name from reaching the std::string constructor, where it would be undefined
// behaviour.
const char* Text(const char* text) { return text != nullptr ? text : ""; }

// Whether a library of the repository holds the unit the context names in
// memory (the context's identity comparison answers "the same").
bool AlreadyOpen(CQNRepository* repository, CQNFactoryContext* unit) {
  return repository != nullptr && repository->IsPersistenceUnitAlreadyOpen(unit) != 0;
}

// The name a comparison's message gives one side: its context's, else the
// root object's.
std::string SideName(const CQNFactoryContext* unit, const std::string& rootName) {
  // A null context and a context with an empty name both fall back to the root's name; the
  // protected Diff's unitA defaults to null and then takes this way.
  return unit != nullptr && !unit->m_strName.empty() ? unit->m_strName : rootName;
}

}  // namespace

TVRRC CQNPluginRepository::OpenPersistenceUnit(CQNFactoryContext* library, CQNFactoryContext* unit,
                                               unsigned short accessMode,
                                               CQNPersistenceUnit*& result, int checkAccessed) {
  return pm::repomodels::OpenPersistenceUnit(this, library, unit, accessMode, result,
                                             checkAccessed);
}

TVRRC CQNPluginRepository::OpenPersistenceUnitWithOpenFlags(CQNFactoryContext* library,
                                                            CQNFactoryContext* unit,
                                                            unsigned long openFlags,
                                                            CQNPersistenceUnit*& result) {
  return pm::repomodels::OpenPersistenceUnitWithOpenFlags(this, library, unit, openFlags, result);
}

// This overload takes the library as an object instead of a context, so the repository itself is
// not handed on.
TVRRC CQNPluginRepository::OpenPersistenceUnit(CQNLibrary* library, CQNFactoryContext* unit,
                                               unsigned long openFlags,
                                               CQNPersistenceUnit*& result) {
  return pm::repomodels::OpenPersistenceUnit(library, unit, openFlags, result);
}

CQNPersistenceUnit* CQNPluginRepository::ConstructPersistenceUnitImage(CQNObject* client,
                                                                       CQNLibrary* library) {
  return pm::repomodels::ConstructPersistenceUnitImage(client, library);
}

bool CQNPluginRepository::LoadCurrentVersion(CQNPersistenceUnit* image, CQNPersistenceUnit* client,
                                             bool keepVersion, unsigned short namePropertyId,
                                             CQNPersistenceUnit*& current) {
  return pm::repomodels::LoadCurrentVersion(image, client, keepVersion, namePropertyId, current);
}

TVRRC CQNPluginRepository::Diff(CQNFactoryContext* libraryA, CQNFactoryContext* libraryB,
                                CQNFactoryContext* unitA, CQNFactoryContext* unitB,
                                CQNAbstractAppCallback* callback, void* context) {
  CQNPersistenceUnit* a = nullptr;
  TVRRC rc = OpenPersistenceUnit(libraryA, unitA, 6, a, 1);
  if (rc == 0) {
    // Asked before B is opened below, so that the answer tells of earlier openings and not of this
    // one.
    const int bOpen = AlreadyOpen(this, unitB) ? 1 : 0;
    CQNPersistenceUnit* b = nullptr;
    rc = OpenPersistenceUnit(libraryB, unitB, 6, b, 1);
    if (rc == 0) rc = Diff(a, b, bOpen, context, libraryB, unitB, callback, unitA);
    // Reached whether or not the comparison succeeded; A, opened first, is released last, after
    // the script that worked on both roots is gone.
    pm::repomodels::ReleaseUnitObject(b, true);
  }
  pm::repomodels::ReleaseUnitObject(a, true);
  return rc;
}

TVRRC CQNPluginRepository::Diff(CQNPersistenceUnit* a, CQNPersistenceUnit* b, int bAlreadyOpen,
                                void* context, CQNFactoryContext* libraryB,
                                CQNFactoryContext* unitB, CQNAbstractAppCallback* callback,
                                CQNFactoryContext* unitA) {
  CQNObject* rootA = a != nullptr ? a->GetObjectA() : nullptr;
  CQNObject* rootB = b != nullptr ? b->GetObjectA() : nullptr;
  if (rootA == nullptr || rootB == nullptr) return kTvrFailure;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  // Without an update callback the differences are still computed and an identical pair is still
  // reported, but no review is shown.
  const bool reviewed = factory != nullptr && factory->GetUpdateCallback() != nullptr;
  const std::string title = pm::repocore::LayerText(kIdsDifferencesTitle);
  // Every toggle is refused while B cannot be rolled back.
  QNToggleCallback toggle = nullptr;
  // The order decides which refusal the user meets: a unit that is both open and locked gets the
  // already-open one. A toggle that really works is chosen when none of the three conditions
  // holds, and then the caller's callback goes before the default.
  if (bAlreadyOpen != 0) {
    toggle = &CQNUpdateScript::AlreadyOpenToggleCallback;
  } else if (rootB->GetParentRelId() != 0) {
    toggle = &CQNUpdateScript::SnapshotToggleCallback;
  } else if (rootB->LockedBy(nullptr) != 0) {
    toggle = &CQNUpdateScript::LockedToggleCallback;
  } else {
    toggle = callback != nullptr ? callback->GetToggleCallback(b, a)
                                 : &CQNUpdateScript::DefaultToggleCallback;
  }
  const char* className = Text(rootB->GetClassName());
  const std::string nameB = Text(rootB->GetName());
  const std::string nameA = Text(rootA->GetName());
  // A version opened keeps the model's name: the messages name each side as
  // the caller's context does (the version list's line, "Version 3").
  const std::string shownB = SideName(unitB, nameB);
  const std::string shownA = SideName(unitA, nameA);
  (new CMessage(kIdsComputingDifferences, 0, kSeverityInfo, className, shownB.c_str(),
                shownA.c_str()))
      ->Log();
  CQNUpdateScript* script =
      factory != nullptr ? factory->CreateSingleScript(rootA) : new CQNSingleScript(rootA);
  rootA->MakeParent(nullptr);
  rootB->MakeParent(nullptr);
  // The root's own name and id are not a difference.
  const std::string ownName = nameA;
  // Name and id are saved here because A's root borrows B's for the length of Build; otherwise two
  // versions stored under different ids would differ in their root alone.
  const DWORD ownId = rootA->GetId();
  rootA->SetName(nameB.c_str());
  rootA->SetId(rootB->GetId());
  script->SetUDPNameMap(b->GetUDPNameMap());
  TVRRC rc = script->Build(rootA, rootB, 0, 0, 0, 0, 0);
  // Put back before the result of Build is looked at, so that the early returns below leave A's
  // root as it was too.
  rootA->SetName(ownName.c_str());
  rootA->SetId(ownId);
  if (rc != 0) {
    delete script;
    return rc;
  }
  // An empty script ends the comparison with 0, the same code as a finished review; identical
  // units are no failure.
  if (script->IsEmpty()) {
    pm::repocore::ReportString(kIdsIdentical, kIdsIdentical, kSeverityError, className,
                               shownB.c_str(), shownA.c_str());
    delete script;
    return 0;
  }
  if (reviewed) {
    CPtrList* displays = script->GetEnglish();
    QNOScriptConfiguration local;
    local.m_nFirstFlag = 0;
    local.m_bTogglingAllowed = 0;
    local.m_nReviewDisplayMode = 0;
    local.m_bFourthFlag = 0;
    // One script and one list of displays are shown, hence the two nulls and the 1 for a single
    // side. The count of cancelled records is 0, as no permissions were enforced on this script.
    const TVRURC answer = PluginReview(rootB->GetHandle(), displays, nullptr, script, nullptr,
                                       context, title.c_str(), 1, 0, toggle, &local);
    CQNUpdateScript::DeleteDisplay(displays);
    // A review that is not confirmed changes nothing in the repository and is still reported as
    // success.
    if (answer != 0) {
      delete script;
      return 0;
    }
  }
  // The toggle marks a difference as cancelled, so the count tells whether there is work. Example:
  // of five differences two are toggled; the count is 2, and B is saved without those two. With a
  // count of 0 nothing is stored.
  if (script->GetCancelCount() != 0) {
    // Roll the toggled differences back in B and save B against the
    // version it was opened at.
    CQNPersistenceUnit* rollback = nullptr;
    rc = OpenPersistenceUnitWithOpenFlags(libraryB, unitB, pm::repomodels::kOpenRollback, rollback);
    if (rc == 0) {
      // B takes over the access info of the unit just opened, because the save writes B against
      // that unit and not against A.
      b->CopyAccessInfo(rollback);
      CQNPersistenceUnit* saved = nullptr;
      CQNPersistenceUnit* clientResult = nullptr;
      // Here the rollback unit plays the stored side and B the client side. The review argument 1
      // makes the nested save show its own review when a callback is registered, and refresh 0
      // makes it store the result.
      rc = ApplyPartialScript(script, rollback, b, 1, 0, saved, clientResult, nullptr, nullptr);
      // The partial application may have built a new image of B for the save. It belongs to this
      // call and is released here, while B is left to whoever opened it.
      if (clientResult != nullptr && clientResult != b)
        pm::repomodels::ReleaseUnitObject(clientResult, false);
    }
    pm::repomodels::ReleaseUnitObject(rollback, true);
  }
  delete script;
  return rc;
}
