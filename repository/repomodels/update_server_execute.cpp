// Carrying an update script out on the server: the script is announced, the
// stored unit's version incremented and every record that is not cancelled
// executed in list order, all in one transaction of the connection the
// records' calls use; then the objects of both images take the new version.
#include <unordered_set>
#include <vector>

#include "platform/core/collections.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/server_road.h"
#include "repository/repomodels/client_update_script.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/save_read_back.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

const CString kSaveTimingKey = "Save Timing";
// DBMS messages a script run does not report: a transaction that is
// already open (266) or not open (3902).
constexpr LONG kTransactionCountMessage = 266;
constexpr LONG kNoTransactionMessage = 3902;
constexpr DWORD kIn = pm::repocore::kParamInteger;
constexpr DWORD kOut = pm::repocore::kParamInteger | pm::repocore::kParamOutput;

LONG SessionId() {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  return static_cast<LONG>(repository != nullptr ? repository->GetSessionId()
                                                 : pm::repocore::CurrentSessionId());
}

TVRRC CallWithSession(const char* procedure) {
  LONG session = SessionId();
  return CQNObject::ServerCall(procedure, nullptr, 1, kIn, static_cast<void*>(&session), 4);
}

// The three procedures of a library script: (0, script object, script id).
TVRRC CallLegacy(const char* procedure, LONG object, LONG scriptId) {
  LONG zero = 0;
  return CQNObject::ServerCall(procedure, nullptr, 3, kIn, static_cast<void*>(&zero), 4, kIn,
                               static_cast<void*>(&object), 4, kIn, static_cast<void*>(&scriptId),
                               4);
}

}  // namespace

CQNClientUpdateScript::~CQNClientUpdateScript() = default;

CQNUpdateScript* CQNClientUpdateScript::GetQNUpdateScript() {
  if (m_pUpdateScript != nullptr) return m_pUpdateScript;
  return dynamic_cast<CQNUpdateScript*>(this);
}

CQNClientUpdateScript* CQNUpdateScript::GetQNClientUpdateScript() {
  if (m_pClientUpdateScript != nullptr) return m_pClientUpdateScript;
  return dynamic_cast<CQNClientUpdateScript*>(this);
}

CQNClientUpdateScript* CQNClassFactory::CreateClientUpdateScript() {
  return new CQNClientUpdateScript();
}

void CQNUpdateScript::ShowExecutionProgress() {
  const DWORD n = m_nExecuteCount;
  const auto t = static_cast<DWORD>(GetCount());
  if (n + 1 == t) CMessage progress("%%100", 0, kSeverityInfo);
  if (n == t) CMessage progress("%%0", 0, kSeverityInfo);
  if (t != 0 && n % 16 == 0)
    CMessage progress("%%%ld", 0, kSeverityInfo, static_cast<long>(n * 100 / t));
}

TVRRC CQNUpdateScript::SetObjectVersions() {
  if (m_pObject == nullptr) return 0;
  m_pObject->UpdateVersion();
  const DWORD version = m_pObject->GetVersion();
  if (m_pObject == m_pPreImage && m_pPostImage != nullptr) m_pPostImage->SetVersion(version);
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    if (r->IsCancelled()) continue;
    CQNObject* o = r->GetObjectA();
    if (o == nullptr) continue;
    o->SetVersion(version);
    if (o->GetImage() != nullptr) o->GetImage()->SetVersion(version);
  }
  return 0;
}

// In a library that keeps versions the version the increment made holds,
// of the unit's objects, those the script is about to change or delete as
// they stand (a deleted one with what its context holds): one call per
// object, the first of which tells whether the unit keeps versions at all.
TVRRC CQNUpdateScript::KeepChangedObjects(LONG unit, LONG session) {
  std::unordered_set<DWORD> seen;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    if (r->IsCancelled()) continue;
    CQNObject* o = r->GetObjectA();
    const TVRUPDATE op = r->GetOperation();
    if (o == nullptr || op == kTvrUpdateCreate || o->GetId() == 0 ||
        static_cast<LONG>(o->GetId()) == unit)
      continue;
    if (!seen.insert(o->GetId()).second && op != kTvrUpdateDelete) continue;
    LONG s = session;
    LONG u = unit;
    LONG object = static_cast<LONG>(o->GetId());
    LONG contents = op == kTvrUpdateDelete ? 1 : 0;
    SHORT kept = 0;
    const TVRRC rc =
        CQNObject::ServerCall("qn_PU_KeepObject", nullptr, 5, kIn, static_cast<void*>(&s), 4, kIn,
                              static_cast<void*>(&u), 4, kIn, static_cast<void*>(&object), 4, kIn,
                              static_cast<void*>(&contents), 4, kOut, static_cast<void*>(&kept), 2);
    if (rc != 0) return rc;
    if (kept == 0) return 0;
  }
  return 0;
}

TVRRC CQNUpdateScript::ServerExecute() {
  QNOStackTimer whole(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNUpdateScript::ServerExecute()", false, false);
  if (static_cast<DWORD>(GetCount()) - GetCancelCount() == 0) return 0;
  CQNPluginUpdateScript_Mixin mixin(this);
  const LONG session = SessionId();

  {
    QNOStackTimer stage(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNUpdateScript::ServerExecute() -- prepare id cache", false, false);
    std::unordered_set<CQNObject*> createdOrDeleted;
    std::unordered_set<CQNObject*> changed;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
      CQNUpdate* r = GetNext(pos);
      CQNObject* o = r->GetObjectA();
      if (o == nullptr) continue;
      const TVRUPDATE op = r->GetOperation();
      if (op == kTvrUpdateCreate || op == kTvrUpdateDelete) {
        createdOrDeleted.insert(o);
      } else if (createdOrDeleted.count(o) == 0) {
        changed.insert(o);
      }
    }
    LONG count = static_cast<LONG>(changed.size());
    if (count != 0) {
      LONG s = session;
      CQNObject::ServerCall("qn_InitCachedId", nullptr, 2, kIn, static_cast<void*>(&s), 4, kIn,
                            static_cast<void*>(&count), 4);
    }
  }

  {
    QNOStackTimer stage(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNUpdateScript::ServerExecute() - setup", false, false);
    CMessage::SetInScriptExecution(1);
    CMessage::SetDoIDisplay(1);
    CQNServerProc::Suppress(kTransactionCountMessage, 0);
    CQNServerProc::Suppress(kNoTransactionMessage, 0);
  }
  {
    QNOStackTimer stage(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNUpdateScript::ServerExecute() - pre server execute", false, false);
    mixin.PreServerExecute();
  }

  CQNRepository* repository = CQNObject::GetCurrentRepository();
  const bool legacy =
      m_pObject != nullptr &&
      m_pObject->GetClass() == static_cast<unsigned short>(CQNRepository::m_nLibraryClass) &&
      repository != nullptr && repository->IsFastLibraryCreates();
  const LONG scriptObject = m_pObject != nullptr ? static_cast<LONG>(m_pObject->GetId()) : 0;
  CQNServerProc* proc = CQNObject::GetServerProc();
  TVRRC rc = 0;
  bool committed = false;

  {
    QNOStackTimer stage(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNUpdateScript::ServerExecute() - start a transaction", false, false);
    if (legacy) {
      LONG zero = 0;
      LONG object = scriptObject;
      LONG scriptId = 0;
      LONG second = 0;
      CQNObject::ServerCall("tvr4_start_script", nullptr, 4, kIn, static_cast<void*>(&zero), 4, kIn,
                            static_cast<void*>(&object), 4, kOut, static_cast<void*>(&scriptId), 4,
                            kOut, static_cast<void*>(&second), 4);
      m_nLegacyScriptId = scriptId;
    } else {
      // Refused when another connection ended this session: nothing is
      // written under a session that no longer holds its locks.
      rc = pm::repocore::CallUnderSession(static_cast<DWORD>(session),
                                          [] { return CallWithSession("qn_Script_Start"); });
    }
    if (rc == 0 && (proc == nullptr || proc->StartTransaction() != kTvrOk)) rc = kTvrCallFailed;
  }

  if (rc == 0 && m_pPreImage != nullptr) {
    QNOStackTimer stage(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNUpdateScript::ServerExecute() - increment version", false, false);
    rc = m_pPreImage->IncrementVersion(m_pPostImage);
    if (rc == 0) rc = KeepChangedObjects(static_cast<LONG>(m_pPreImage->GetId()), session);
  }

  if (rc == 0) {
    QNOStackTimer stage(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNUpdateScript::ServerExecute() - execute script", false, false);
    // A record's operation that must never be reached throws; it ends the
    // run like a failing record, never escaping the transaction.
    for (m_posCurrent = GetHeadPosition(); m_posCurrent != nullptr;) {
      POSITION at = m_posCurrent;
      CQNUpdate* r = GetAt(at);
      if (!r->IsCancelled()) {
        CQNObject::m_pCurrentUpdate = r;
        try {
          rc = r->ServerExecute();
        } catch (...) {
          CQNObject::m_pCurrentUpdate = nullptr;
          auto* message = new CMessage(
              "Internal error executing the update of %s '%s': the operation is not "
              "offered here",
              kTvrFailure, kSeverityError,
              r->GetObjectA() != nullptr ? r->GetObjectA()->GetClassName() : "",
              r->GetObjectA() != nullptr ? r->GetObjectA()->GetName() : "");
          message->Log();
          rc = kTvrFailure;
        }
        CQNObject::m_pCurrentUpdate = nullptr;
        if (rc != 0) break;
        ++m_nExecuteCount;
        ShowExecutionProgress();
      }
      GetNext(m_posCurrent);
    }
  }

  // A unit's save is read back before it commits: what it stored must read
  // as the model it was written from, else nothing of it is stored.
  std::vector<pm::repomodels::ReadBackFault> faults;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (rc == 0 && m_pPreImage != nullptr && factory != nullptr &&
      factory->IsPersistenceUnit(m_pPreImage)) {
    faults = pm::repomodels::ReadBackScript(this);
    if (!faults.empty()) rc = kTvrReadBackDiffers;
  }

  if (rc == 0) {
    QNOStackTimer stage(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNUpdateScript::ServerExecute() - commit", false, false);
    if (proc->Commit() != kTvrOk) {
      rc = kTvrCallFailed;
    } else {
      committed = true;
      // After the commit the run has succeeded: a failing close is logged
      // (by the call), never turned into a rollback of what is written.
      if (legacy) {
        CallLegacy("tvr4_commit_script", scriptObject, m_nLegacyScriptId);
      } else {
        CallWithSession("qn_Script_Close");
      }
      QNOStackTimer versions(QNOStackTimer::kAccumulating, kSaveTimingKey,
                             "CQNUpdateScript::ServerExecute() - set object versions", false,
                             false);
      SetObjectVersions();
    }
  }

  if (rc != 0 && !committed) {
    QNOStackTimer stage(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNUpdateScript::ServerExecute() - rollback", false, false);
    if (proc != nullptr) proc->Rollback();
    if (legacy) {
      CallLegacy("tvr4_rollback_script", scriptObject, m_nLegacyScriptId);
    } else {
      CallWithSession("qn_Script_Close");
    }
  }

  QNOStackTimer stage(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNUpdateScript::ServerExecute() - cleanup", false, false);
  CQNServerProc::Unsuppress(kTransactionCountMessage);
  CQNServerProc::Unsuppress(kNoTransactionMessage);
  CMessage::SetInScriptExecution(0);
  CMessage::SetDoIDisplay(1);
  m_posCurrent = nullptr;
  pm::repomodels::ReportReadBackFaults(faults);
  const TVRRC cleared = CallWithSession("qn_ClearCachedId");
  return rc != 0 ? rc : cleared;
}
