// The plug-in repository and its save family: the first save of a unit, the
// straight save with its review and the security-cancel guard, the full and
// the partial application of a reviewed script, and the mixin that hands
// out the ids of created objects before a script runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/core/diagnostics_folder.h"
#include "platform/core/host_slot.h"
#include "platform/core/services.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/library.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/query_file.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/qn_path.h"
#include "repository/repomodels/ref_resolver.h"
#include "repository/repomodels/save_read_back.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

// Saves a client's model by turning the difference between its stored image and its client image
// into a script and running that on the server. Update picks the way: a first save, a straight
// save, or conflict resolution when the stored unit has changed. The straight save builds the
// script, enforces permissions and holds the review; a script with nothing cancelled is applied in
// full. With cancelled records the partial application undoes them in the client and starts a
// nested straight save, so the two call each other in turn, counted by a recursion counter. The
// review configuration and the recorded update keys are shared along such a chain.
const CString kSaveTimingKey = "Save Timing";
constexpr UINT kIdsNoChangesSinceCheckout = 3286;
constexpr UINT kIdsReviewTitle = 21100;
constexpr UINT kIdsSecurityReversalTrouble = 21776;
constexpr UINT kIdsSaveCouldNotStart = 59318;
constexpr LONG kIdBatch = 1024;
// The counter values of the security-cancel guard: the sixth straight save
// of a chain records, the seventh checks.
constexpr unsigned kRecordAt = 10;

// Uses the same slot as SetPluginSaveHost, so a host set there is the one that receives the
// built-in rows.
pm::repomodels::PluginSaveHost& PluginSave() {
  return pm::platform::SharedHostSlot<pm::repomodels::PluginSaveHost,
                                      pm::repomodels::BuiltPluginSave>()
      .Get();
}

// Rows of texts as the repository's inserts take them: one list, ended by a
// null.
std::vector<const char*> RowTexts(const CQNPluginRepository::PermissionRows& rows) {
  // The list holds pointers into the texts of the rows, so the rows must outlive it unchanged.
  // Example: the four built-in permission types of four texts each give 16 pointers and the
  // closing null, 17 entries.
  std::vector<const char*> list;
  for (const std::vector<std::string>& row : rows)
    for (const std::string& text : row) list.push_back(text.c_str());
  list.push_back(nullptr);
  return list;
}

// The recorded update keys of the security-cancel guard (process-wide).
std::map<std::string, std::string>& RecordedKeys() {
  // Has to outlive a single save: the keys are written by one nested straight save and read by a
  // deeper one.
  static std::map<std::string, std::string> keys;
  return keys;
}

// "%1" to "%9" of a text replaced by the arguments.
std::string Substitute(std::string text, const std::vector<std::string>& args) {
  // The text is walked once and inserted arguments are not searched again, so a name that contains
  // "%1" comes out as it is. A placeholder without an argument disappears: "%1 %3" with two
  // arguments gives the first one and a blank. "%0" and a percent sign at the end are copied.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < args.size()) out += args[n];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The key is the hex form of the object's origin id followed by the low 16 bits of the property id
// as four digits; property 300 gives "012C". The operation is not part of it, so a create and an
// update of the same object and property share a key. A record without an object has the property
// part alone.
std::string MakeUpdateKey(CQNUpdate* update) {
  CQNObject* object = update->GetObjectA();
  std::string key = object != nullptr ? QNOPath::GetHexStr(object->GetOriginIdPtr()) : "";
  char id[16];
  std::snprintf(id, sizeof id, "%04X", update->GetPropertyId() & 0xFFFFu);
  return key + id;
}

// Closes and drops a unit's root object.
void Release(CQNPersistenceUnit* unit) {
  // The unit itself is not deleted and the pointer is passed by value, so callers that must not
  // use the unit again clear their own pointer.
  if (unit == nullptr) return;
  CQNObject* root = unit->GetObjectA();
  if (root == nullptr) return;
  root->Close(0);
  root->Drop();
}

void NewResolver(CQNPersistenceUnit* unit) {
  if (unit == nullptr) return;
  // The unit's references are resolved from its own root. Callers do this before
  // RetrieveFromClient fills the unit.
  unit->SetResolver(new CQNRefResolver(unit->GetObjectA()));
}

// The review display mode for a nested save: never show, or always show
// when "QN_DEV_TOOLS" has bit 2 set.
DWORD NestedReviewMode() {
  // The variable is read as a decimal number and tested for the value 2: "3" shows nested reviews,
  // "4" does not, and a text that does not begin with a number counts as 0.
  const char* tools = std::getenv("QN_DEV_TOOLS");
  if (tools != nullptr && (std::atol(tools) & 2) != 0) return QNOScriptConfiguration::kAlwaysShow;
  return QNOScriptConfiguration::kNeverShow;
}

using FiveToggle = void (*)(void*, void*, void*, void*, void*);

}  // namespace

namespace pm::repomodels {

bool BuiltPluginSave::insertPermissionTypes(CQNPluginRepository& repository,
                                            const CQNPluginRepository::PermissionRows& rows,
                                            int clientId) {
  // The list is kept in a local variable because the insert works on its raw data until it
  // returns. The client id is narrowed to a short for the call.
  std::vector<const char*> list = RowTexts(rows);
  return repository.InsertPermissionTypes(list.data(), static_cast<short>(clientId));
}

bool BuiltPluginSave::insertPermissions(CQNPluginRepository& repository,
                                        const CQNPluginRepository::PermissionRows& rows,
                                        int clientId) {
  std::vector<const char*> list = RowTexts(rows);
  return repository.InsertPermissions(list.data(), static_cast<short>(clientId));
}

PluginSaveHost* SetPluginSaveHost(PluginSaveHost* host) {
  return pm::platform::SharedHostSlot<PluginSaveHost, BuiltPluginSave>().Set(host);
}

}  // namespace pm::repomodels

QNOChangeConsistencyCheckerI::~QNOChangeConsistencyCheckerI() = default;

// Without a callback the answer is -1, which the callers here take like a review the user did not
// confirm, since they go on with 0 alone. The toggle is cast to a pointer type with five arguments
// just to be carried; it has to be cast back to its four-argument type before it is called.
TVRURC PluginReview(DWORD repository, void* displays1, void* displays2, void* script1,
                    void* script2, void* context, const char* title, int single, WORD cancelled,
                    QNToggleCallback toggle, void* configuration) {
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  QNUpdateCallback callback = factory != nullptr ? factory->GetUpdateCallback() : nullptr;
  if (callback == nullptr) return -1;
  // The callback keeps the toggle function as it was registered: a function
  // of four pointers.
  return callback(
      repository, displays1, displays2, script1, script2, context, title, single, cancelled, 0, 0,
      reinterpret_cast<FiveToggle>(reinterpret_cast<void (*)()>(toggle)), configuration);
}

// --- The mixin ---

CQNPluginUpdateScript_Mixin::CQNPluginUpdateScript_Mixin(CQNUpdateScript* script) {
  // The script must outlive the mixin, as the destructor goes through this pointer to undo the
  // link.
  m_pUpdateScript = script;
  if (script != nullptr) script->SetQNClientUpdateScript(this);
}

CQNPluginUpdateScript_Mixin::~CQNPluginUpdateScript_Mixin() {
  // The comparison leaves the link alone when another mixin has since been set on the script.
  if (m_pUpdateScript != nullptr && m_pUpdateScript->GetQNClientUpdateScript() == this)
    m_pUpdateScript->SetQNClientUpdateScript(nullptr);
}

TVRRC CQNPluginUpdateScript_Mixin::PreServerExecute() {
  CQNUpdateScript* script = m_pUpdateScript;
  if (script == nullptr) return 0;
  // Only objects still without an id take one: a script that already had
  // its ids handed out (the save's own step) reserves none a second time.
  std::vector<CQNObject*> created;
  for (POSITION pos = script->GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = script->GetNext(pos);
    // Updates and deletes work on objects that already have a server id; creates are the records
    // that may need one.
    if (r->GetUpdateClass() != CQNRepository::m_nDoCreate) continue;
    CQNObject* o = r->GetObjectA();
    if (o != nullptr && o->GetId() == 0) created.push_back(o);
  }
  std::size_t next = 0;
  auto remaining = static_cast<LONG>(created.size());
  // Example: 2500 new objects are served in three calls of 1024, 1024 and 452 ids. The index into
  // the created objects runs on across the batches, so the ids follow script order.
  while (remaining > 0) {
    LONG batch = remaining < kIdBatch ? remaining : kIdBatch;
    std::vector<LONG> ids(static_cast<std::size_t>(batch), 0);
    const TVRRC rc =
        CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1001u, static_cast<void*>(&batch), 4,
                              0xFFFFA001u, static_cast<void*>(ids.data()), 4);
    // Objects served by earlier batches keep their ids. A further run over the same script skips
    // them, because it collects just those whose id is still 0.
    if (rc != 0) return rc;
    for (LONG i = 0; i < batch && next < created.size(); ++i)
      created[next++]->SetId(static_cast<DWORD>(ids[static_cast<std::size_t>(i)]));
    remaining -= batch;
  }
  return 0;
}

// --- The class ---

CQNPluginRepository::CQNPluginRepository(const char* name, CQNObject* context)
    : CQNRepository(name, context) {}

CQNPluginRepository::~CQNPluginRepository() = default;

// The action column carries the ids of the repository's action list
// (qnAction): 12 "Manage", 2 "Create", 3 "Delete", 11 "Update". The layer's
// action ids and every stored permission use that numbering, so these rows
// are written with it too.
const CQNPluginRepository::PermissionRows& CQNPluginRepository::BuiltinPermissionTypeRows() {
  // Built once, on first use, and handed out by reference; this keeps valid the text pointers
  // RowTexts takes from it.
  static const PermissionRows rows = {{"12", "Quillon", "Quillon", "Manage Quillon"},
                                      {"2", "Quillon", "Library", "Create Library"},
                                      {"3", "Quillon", "Library", "Delete Library"},
                                      {"11", "Quillon", "Library", "Update Library"}};
  return rows;
}

const CQNPluginRepository::PermissionRows& CQNPluginRepository::BuiltinPermissionRows() {
  // Profile 0 gets all four actions; profile 1 gets the same ones except action 12.
  static const PermissionRows rows = {
      {"0", "12", "Quillon", "Quillon", "1"}, {"0", "2", "Quillon", "Library", "1"},
      {"0", "3", "Quillon", "Library", "1"},  {"0", "11", "Quillon", "Library", "1"},
      {"1", "2", "Quillon", "Library", "1"},  {"1", "3", "Quillon", "Library", "1"},
      {"1", "11", "Quillon", "Library", "1"}};
  return rows;
}

bool CQNPluginRepository::_PopulatePermissionTypes() {
  return PluginSave().insertPermissionTypes(*this, BuiltinPermissionTypeRows(), 0);
}

bool CQNPluginRepository::_PopulatePermissions() {
  return PluginSave().insertPermissions(*this, BuiltinPermissionRows(), 0);
}

// --- Update ---

TVRRC CQNPluginRepository::Update(CQNPersistenceUnit* stored, CQNPersistenceUnit*& client,
                                  int review, int refresh, CQNAbstractAppCallback* callback,
                                  CQNPersistenceUnit*& result, int releaseImages,
                                  QNOScriptConfiguration* configuration) {
  QNOStackTimer scope(QNOStackTimer::kStandalone, kSaveTimingKey, "CQNPluginRepository::Update()",
                      true, false);
  CQNPersistenceUnit* saved = nullptr;
  CQNPersistenceUnit* resolved = nullptr;
  TVRRC rc = 0;
  bool releaseClient = false;
  if (stored == nullptr) {
    CQNObject* root = client != nullptr ? client->GetObjectA() : nullptr;
    CQNObject* library = root != nullptr ? root->GetContext() : nullptr;
    // The library's permissions are loaded before InitialSave, whose create calls are checked
    // against them. A client unit without a root or a library ends here with the failure code and
    // the message at the end.
    rc = library != nullptr ? library->LoadPermissions() : kTvrFailure;
    if (rc == 0) rc = InitialSave(client, saved);
  } else if (client == nullptr || stored->GetObjectA() == nullptr) {
    rc = kTvrFailure;
  } else {
    // The profiles the repository holds now decide the save, not those read
    // when the unit was opened: a profile assigned meanwhile counts. The
    // stored root and its contexts (library, repository) are read again.
    for (CQNObject* o = stored->GetObjectA(); o != nullptr; o = o->GetContext())
      o->LoadPermissions();
    // Two facts choose the way from here. Unmodified without refresh is a straight save,
    // unmodified with refresh has nothing to fetch and just says so, and a modified stored unit
    // goes to conflict resolution whatever refresh is.
    int modified = 0;
    rc = stored->GetObjectA()->ServerIsModified(&modified);
    if (rc != 0) {
      releaseClient = true;
    } else {
      // The client image takes the access info of the stored one before either kind of save
      // compares or writes anything.
      client->CopyAccessInfo(stored);
      if (modified == 0 && refresh == 0) {
        rc = StraightSave(stored, client, review, saved, result, releaseImages, configuration);
      } else if (modified == 0) {
        CQNObject* root = stored->GetObjectA();
        const std::string text =
            Substitute(pm::repocore::LayerText(kIdsNoChangesSinceCheckout),
                       {root->GetClassName() != nullptr ? root->GetClassName() : "",
                        root->GetName() != nullptr ? root->GetName() : ""});
        CMessage shown("%s", 0, kSeverityError, text.c_str());
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONSTOP);
        // Not an error for the caller: rc stays 0, but the client image is no longer needed and is
        // given up below.
        releaseClient = true;
      } else {
        rc = ConflictResolution(stored, client, review, refresh, saved, &resolved, configuration);
        if (rc == 0 && saved != nullptr) result = saved;
      }
    }
  }
  // Images are released for the value 1 alone, not for any nonzero value. The client pointer is
  // the caller's own, so clearing it tells the caller that the image is gone.
  if (releaseClient && client != nullptr && releaseImages == 1) {
    Release(client);
    client = nullptr;
  }
  if (rc == 0) {
    if (saved != nullptr && callback != nullptr) {
      callback->Clear(client);
      callback->Display(saved);
    }
    if (refresh != 0 && resolved != nullptr && resolved != saved) {
      if (releaseImages == 1 && saved != nullptr) Release(saved);
      resolved->BindApplication(callback);
    }
  }
  // The one place where this code becomes a message, whichever way it came from. Other codes, such
  // as the 1 of a review that was not confirmed, are left to the caller.
  if (rc == kTvrFailure)
    AfxMessageBox(pm::repocore::LayerText(kIdsSaveCouldNotStart).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
  return rc;
}

// --- First save ---

TVRRC CQNPluginRepository::InitialSave(CQNPersistenceUnit*& client, CQNPersistenceUnit*& result) {
  QNOStackTimer scope(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNPluginRepository::InitialSave()", false, false);
  CQNObject* root = client != nullptr ? client->GetObjectA() : nullptr;
  CQNObject* library = root != nullptr ? root->GetContext() : nullptr;
  // Leaves before anything is opened or a transaction begun, so there is nothing to undo.
  if (library == nullptr) return kTvrFailure;
  pm::platform::WaitCursor wait;
  CQNServerProc* proc = CQNObject::GetServerProc();
  const SHORT kind = proc != nullptr ? proc->GetDbmsType() : 0;
  const SHORT version = proc != nullptr ? proc->GetDbmsVers() : 0;
  // SQLite and PostgreSQL save a new unit in one transaction too, so that
  // the unit's rows and its catalogue rows are written whole or not at all.
  const bool explicitTransaction = kind == kDbmsOracle || (kind == kDbmsSqlServer && version > 7) ||
                                   kind == kDbmsPostgreSql || kind == kDbmsSqlite;
  // A library the repository does not hold yet (a save into a new
  // library) is created in the unit's transaction, after the permission
  // check of a library's create: the unit is then stored in it, and a
  // failure leaves neither. Without it the unit was stored in no library.
  const bool newLibrary = library->GetId() == 0;
  TVRRC rc = 0;
  // The permission checks come first, outside the transaction, so that a refusal needs no
  // rollback. For a new library the unit's own check has to wait until the library exists and is
  // open, and is made further down.
  if (newLibrary) {
    rc = library->SecureServerCreate(1, 1);
  } else {
    library->ServerOpen(6);
    rc = root->SecureServerCreate(0, 1);
  }
  // Remembers that a transaction was really started: a refused check leaves it false, and the end
  // of the method then neither commits nor rolls back.
  bool began = false;
  if (rc == 0 && explicitTransaction) {
    proc->StartTransaction();
    began = true;
  }
  if (rc == 0 && newLibrary) {
    rc = library->SecureServerCreate(1, 0);
    if (rc == 0) {
      library->ServerOpen(6);
      rc = root->SecureServerCreate(0, 1);
    }
  }
  if (rc == 0) {
    // The order matters: the resolver has to be there before the image is filled, and the image
    // has to be filled before Create stores it.
    NewResolver(client);
    if (client->RetrieveFromClient() != 1) {
      rc = kTvrFailure;
    } else {
      wait.Restore();
      rc = client->Create();
      // The root's id is read after Create, for before it a new unit has none to give. A unit
      // saved for the first time is its own master.
      if (rc == 0 && root != nullptr) client->SetMasterId(root->GetId());
      if (rc == 0) rc = client->InitialSave();
    }
  }
  // What the first save stored must read back as the model it was written
  // from before it commits.
  std::vector<pm::repomodels::ReadBackFault> faults;
  // Read back inside the open transaction, while a difference can still be undone by the rollback.
  // Without a transaction the check is left out.
  if (rc == 0 && began) {
    faults = pm::repomodels::ReadBackUnit(root);
    if (!faults.empty()) rc = kTvrReadBackDiffers;
  }
  if (began) {
    if (rc == 0) {
      if (proc->Commit() != kTvrOk) {
        // A commit that fails counts as a failed save: the rollback follows at once, and the new
        // code leads into the cleanup below.
        proc->Rollback();
        rc = kTvrCallFailed;
      }
    } else {
      proc->Rollback();
    }
  }
  // Reported once the transaction is over, so that the report neither holds it open nor is undone
  // with it.
  pm::repomodels::ReportReadBackFaults(faults);
  if (rc == 0) client->PostRetrieveFromClient();
  if (rc == 0) {
    result = client;
    return 0;
  }
  // Every failure after the first check ends here. The client's root is closed and dropped and
  // both pointers are cleared, whatever the caller of Update asked for in releaseImages, which
  // this method does not get.
  library->ServerClose(0);
  // A library created here went with the rollback: it is new again.
  if (newLibrary && began) library->SetId(0);
  root->Close(0);
  root->Drop();
  client = nullptr;
  result = nullptr;
  return rc;
}

// --- Straight save ---

TVRRC CQNPluginRepository::StraightSave(CQNPersistenceUnit* stored, CQNPersistenceUnit*& client,
                                        int review, CQNPersistenceUnit*& saved,
                                        CQNPersistenceUnit*& clientResult, int releaseImages,
                                        QNOScriptConfiguration* configuration) {
  QNOStackTimer scope(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNPluginRepository::StraightSave()", false, false);
  // The stored unit stands as the result until a script has been applied, so an early return names
  // the image that still matches the repository.
  saved = stored;
  {
    QNOStackTimer phase(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNPluginRepository::StraightSave() - locking and copying access info",
                        false, false);
    client->CopyAccessInfo(stored);
  }
  NewResolver(client);
  {
    QNOStackTimer phase(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNPluginRepository::StraightSave() - retrieving from client", false,
                        false);
    // The image is filled from the client's model here; the comparison that follows sees what was
    // retrieved and not the model itself.
    if (client->RetrieveFromClient() == 0) return kTvrFailure;
  }
  TVRRC rc = 0;
  {
    pm::platform::WaitCursor wait;
    rc =
        PerformStraightSave(stored, client, review, 1, saved, clientResult, configuration, nullptr);
  }
  {
    QNOStackTimer phase(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNPluginRepository::StraightSave() - cleaning up model images", false,
                        false);
    // Of the two images one is out of date after the save. On success the result is a client image
    // and the stored one goes; on failure the stored one remains the result and the client's is
    // dropped.
    if (releaseImages == 1 && rc == 0) {
      Release(stored);
    } else if (releaseImages == 1) {
      Release(client);
      client = nullptr;
    }
  }
  QNOStackTimer phase(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNPluginRepository::StraightSave() - unlocking", false, false);
  return rc;
}

TVRRC CQNPluginRepository::PerformStraightSave(CQNPersistenceUnit* stored,
                                               CQNPersistenceUnit* client, int review, int,
                                               CQNPersistenceUnit*& saved,
                                               CQNPersistenceUnit*& clientResult,
                                               QNOScriptConfiguration* configuration,
                                               QNODebugRecursionCounter* parent) {
  QNOStackTimer scope(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNPluginRepository::PerformStraightSave()", false, false);
  // The count grows by two for each nested straight save, because the partial application between
  // them counts as well: 0 for the first, 1 for its partial application, 2 for the second save.
  QNODebugRecursionCounter counter(parent);
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  const bool callback = factory != nullptr && factory->GetUpdateCallback() != nullptr;
  CQNObject* storedRoot = stored->GetObjectA();
  CQNUpdateScript* script = factory != nullptr ? factory->CreateSingleScript(storedRoot)
                                               : new CQNSingleScript(storedRoot);
  script->SetUDPNameMap(client->GetUDPNameMap());
  // The script leads from the stored root to the client's root, so running it on the server brings
  // the stored unit to the client's state.
  TVRRC rc = script->Build(storedRoot, client->GetObjectA(), 0, 0, 0, 0, 0);
  // A failed build ends the save with its code: the stored unit stays.
  if (rc != 0) {
    saved = stored;
    delete script;
    return rc;
  }
  // Each page whose content the save changes is stored above the revision
  // it had.
  pm::repomodels::RaisePageRevisions(script);
  // Permissions are enforced after the page revisions were raised, so the records made for the
  // revisions are checked like the user's own changes.
  WORD cancelled = 0;
  {
    QNOStackTimer phase(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNPluginRepository::PerformStraightSave() - enforcing permissions", false,
                        false);
    cancelled = script->EnforcePermissions();
  }
  bool stopped = false;
  // Undoing what the permissions forbid can itself produce changes that are forbidden again, and
  // the chain would then go on. This guard is what ends it; a save with nothing cancelled passes
  // by.
  if (cancelled != 0) {
    QNOStackTimer phase(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNPluginRepository::PerformStraightSave() - recursion check", false,
                        false);
    // In a chain started by StraightSave the counts are 0, 2, 4, 6, 8 and 10, so the sixth save
    // records its keys and the seventh, with 12, compares its own against them.
    if (counter.Count() == kRecordAt) {
      RecordedKeys().clear();
      for (POSITION pos = script->GetHeadPosition(); pos != nullptr;) {
        const std::string key = MakeUpdateKey(script->GetNext(pos));
        RecordedKeys()[key] = key;
      }
    } else if (counter.Count() > kRecordAt) {
      FILE* log = pm::platform::OpenDiagnosticsStream(pm::repomodels::kSecurityCancelLogName, "w");
      bool unexpected = false;
      for (POSITION pos = script->GetHeadPosition(); pos != nullptr;) {
        CQNUpdate* r = script->GetNext(pos);
        // A record whose key was there one save earlier is one that keeps coming back, and is not
        // news. Any other one is unexpected and leads to the message.
        if (RecordedKeys().count(MakeUpdateKey(r)) != 0) continue;
        unexpected = true;
        // Records that hang under another are left out of the log but have already counted as
        // unexpected; the same holds when the log could not be opened.
        if (r->GetParentCount() != 0 || log == nullptr) continue;
        CQNObject* o = r->GetObjectA();
        std::fprintf(log, "%s %s '%s' property %u key %s\n",
                     r->GetOperationName() != nullptr ? r->GetOperationName() : "",
                     o != nullptr && o->GetClassName() != nullptr ? o->GetClassName() : "",
                     o != nullptr && o->GetName() != nullptr ? o->GetName() : "",
                     r->GetPropertyId(), MakeUpdateKey(r).c_str());
      }
      RecordedKeys().clear();
      if (log != nullptr) std::fclose(log);
      if (unexpected)
        AfxMessageBox(pm::repocore::LayerText(kIdsSecurityReversalTrouble).c_str(),
                      MB_OK | MB_ICONSTOP);
      // Set even if no unexpected record was found: at this depth the chain ends in any case, and
      // the review below can no longer lead to a save.
      stopped = true;
    }
  }
  // Changes cancelled by permissions bring up the review even if the caller asked for none, so the
  // user sees what will not be stored.
  if ((review != 0 || cancelled != 0) && callback) {
    CPtrList* displays = nullptr;
    std::string title;
    QNToggleCallback toggle = nullptr;
    {
      QNOStackTimer phase(
          QNOStackTimer::kAccumulating, kSaveTimingKey,
          "CQNPluginRepository::PerformStraightSave() - setting up for review changes", false,
          false);
      displays = script->GetEnglish();
      title = pm::repocore::LayerText(kIdsReviewTitle);
      // A missing configuration counts as toggling allowed. With a null toggle the review shows
      // the changes but cannot cancel any.
      if (configuration == nullptr || configuration->m_bTogglingAllowed != 0)
        toggle = &CQNUpdateScript::DefaultToggleCallback;
    }
    client->GetToggleConstraints(stored, nullptr, script, nullptr, cancelled != 0);
    const TVRURC answer = PluginReview(GetHandle(), displays, nullptr, script, nullptr, nullptr,
                                       title.c_str(), 1, cancelled, toggle, configuration);
    {
      QNOStackTimer phase(
          QNOStackTimer::kAccumulating, kSaveTimingKey,
          "CQNPluginRepository::PerformStraightSave() - cleaning up from review changes", false,
          false);
      CQNUpdateScript::DeleteDisplay(displays);
    }
    // The answer 0 confirms the review. Any other answer, and a chain stopped by the guard, leaves
    // the stored unit as the result with code 1, on which StraightSave gives up the client image.
    if (answer == 0 && !stopped) {
      // Counted after the review, as the user may have cancelled changes or taken some back in it.
      // Example: of five changes one is cancelled; the partial application undoes that one in the
      // client, and the nested save finds the remaining four.
      if (script->GetCancelCount() == 0) {
        QNOStackTimer phase(
            QNOStackTimer::kAccumulating, kSaveTimingKey,
            "CQNPluginRepository::PerformStraightSave() - applying full script after review", false,
            false);
        rc = ApplyFullScript(script, stored, client, saved);
      } else {
        QNOStackTimer phase(
            QNOStackTimer::kAccumulating, kSaveTimingKey,
            "CQNPluginRepository::PerformStraightSave() - applying partial script after review",
            false, false);
        // Review 0 spares the user a second window for changes already confirmed; the nested save
        // asks again if permissions cancel something anew. The counter is passed on so that the
        // guard sees the depth.
        rc = ApplyPartialScript(script, stored, client, 0, 0, saved, clientResult, configuration,
                                &counter);
      }
    } else {
      saved = stored;
      rc = 1;
    }
  } else {
    QNOStackTimer phase(
        QNOStackTimer::kAccumulating, kSaveTimingKey,
        "CQNPluginRepository::PerformStraightSave() - applying full script without review", false,
        false);
    rc = ApplyFullScript(script, stored, client, saved);
  }
  delete script;
  return rc;
}

// --- Applying the reviewed script ---

TVRRC CQNPluginRepository::ApplyFullScript(CQNUpdateScript* script, CQNPersistenceUnit* stored,
                                           CQNPersistenceUnit* client, CQNPersistenceUnit*& saved) {
  QNOStackTimer scope(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNPluginRepository::ApplyFullScript()", false, false);
  TVRRC rc = 0;
  {
    QNOStackTimer phase(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNPluginRepository::ApplyFullScript() - pre server execute", false,
                        false);
    // The mixin lives for this block alone. Its destructor clears the script's link before the
    // server execution, and by then the created objects carry their ids.
    CQNPluginUpdateScript_Mixin mixin(script);
    rc = mixin.PreServerExecute();
  }
  if (rc == 0) {
    QNOStackTimer phase(QNOStackTimer::kAccumulating, kSaveTimingKey,
                        "CQNPluginRepository::ApplyFullScript() - server execute", false, false);
    rc = script->ServerExecute();
  }
  // The client image becomes the valid one as soon as the script has run; on any failure,
  // including that of the id request, the stored one remains.
  saved = rc == 0 ? client : stored;
  return rc;
}

TVRRC CQNPluginRepository::ApplyPartialScript(CQNUpdateScript* script, CQNPersistenceUnit* stored,
                                              CQNPersistenceUnit* client, int review, int refresh,
                                              CQNPersistenceUnit*& saved,
                                              CQNPersistenceUnit*& clientResult,
                                              QNOScriptConfiguration* configuration,
                                              QNODebugRecursionCounter* parent) {
  QNOStackTimer scope(QNOStackTimer::kAccumulating, kSaveTimingKey,
                      "CQNPluginRepository::ApplyPartialScript()", false, false);
  QNODebugRecursionCounter counter(parent);
  // Takes the cancelled changes back in the client's model. From here on the client image may
  // differ from the model, which is why a fresh one is retrieved below.
  TVRRC rc = script->InverseExecute();
  // The checker is released whether or not the undoing worked. The pointer is cleared because the
  // same configuration goes on to the nested save, which would otherwise meet a released checker.
  if (configuration != nullptr && configuration->m_pConsistencyChecker != nullptr) {
    configuration->m_pConsistencyChecker->Release();
    configuration->m_pConsistencyChecker = nullptr;
  }
  // This code is taken as success of another kind: the client image itself is cleaned up and
  // saved, instead of a new one being retrieved from the model.
  const bool layerUndid = rc == kTvrNotApplied;
  if (layerUndid) rc = 0;
  // A refresh ends here, since it changes the client and stores nothing. The null result tells
  // that no unit was saved.
  if (refresh != 0) {
    if (rc == 0) saved = nullptr;
    return rc;
  }
  CQNPersistenceUnit* toSave = client;
  if (rc == 0 && !layerUndid) {
    CQNObject* root = client->GetObjectA();
    CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
    CQNFactoryContext* context = factory != nullptr ? factory->CreateFactoryContext() : nullptr;
    CQNPersistenceUnit* fresh = nullptr;
    if (context != nullptr && root != nullptr) {
      context->InitializeFromObject(root);
      fresh = factory->CreatePersistenceUnit(context->m_nClass, context, root->GetContext());
    }
    delete context;
    if (fresh == nullptr) {
      rc = kTvrFailure;
    } else {
      // The new image resolves its references from the client's root, since it is filled from the
      // same model; the client's state is copied before the retrieval and its access info after
      // it.
      fresh->SetResolver(new CQNRefResolver(root));
      fresh->CopyState(client);
      if (fresh->RetrieveFromClient() == 0) {
        rc = kTvrFailure;
      } else {
        fresh->CopyAccessInfo(client);
        // Set before the nested save has run, so the caller receives the new image even when that
        // save fails and can release it.
        clientResult = fresh;
        toSave = fresh;
      }
    }
  } else if (rc == 0) {
    client->DestroyUnattachedObjects();
    client->PostPartialUpdate();
  }
  // A merge's result is checked before it is stored: the client's image now
  // holds the other users' changes and the client's that were kept.
  if (rc == 0 && pm::repomodels::MergeCheckDue::Due()) {
    // Lowers the flag for the length of the check alone, so that nothing the check starts asks for
    // another one.
    const pm::repomodels::MergeCheckDue once(false);
    // A merge that does not pass ends with 1, as a review that was not confirmed does, and the
    // stored unit remains the result.
    if (!pm::repomodels::MergedModelPasses(client, stored)) rc = 1;
  }
  if (rc == 0) {
    QNOScriptConfiguration defaults;
    QNOScriptConfiguration* used = configuration != nullptr ? configuration : &defaults;
    const DWORD mode = used->m_nReviewDisplayMode;
    // The display mode is changed in the caller's own configuration, so it is kept aside and put
    // back after the nested save on success and failure alike. Without a configuration a local one
    // with the default values takes its place.
    used->m_nReviewDisplayMode = NestedReviewMode();
    rc = PerformStraightSave(stored, toSave, review, 0, saved, clientResult, used, &counter);
    used->m_nReviewDisplayMode = mode;
  }
  if (rc != 0) saved = stored;
  return rc;
}

// --- Saving against a snapshot ---

TVRRC CQNPluginRepository::UpdateUsingSnapshot(CQNFactoryContext* snapshot,
                                               CQNPersistenceUnit* client, int review, int refresh,
                                               CQNAbstractAppCallback* callback) {
  CQNObject* clientRoot = client != nullptr ? client->GetObjectA() : nullptr;
  if (clientRoot == nullptr) return kTvrFailure;
  CQNFactoryContext built(clientRoot);
  const bool withId = snapshot != nullptr && snapshot->m_nId != 0;
  // A snapshot without an id names nothing that could be opened; the context built from the
  // client's own root is used instead.
  CQNFactoryContext* context = withId ? snapshot : &built;
  auto* library = dynamic_cast<CQNLibrary*>(clientRoot->GetContext());
  CQNPersistenceUnit* image = nullptr;
  // The library is taken from the client's root, so a root whose context is not a library fails
  // here with nothing opened.
  TVRRC rc = library != nullptr ? OpenPersistenceUnit(library, context, 2, image) : kTvrFailure;
  // An image that cannot be opened ends the save: the client unit is never
  // saved as a new unit in its place.
  if (rc != 0 || image == nullptr) return rc != 0 ? rc : kTvrFailure;
  CQNObject* imageRoot = image->GetObjectA();
  if (withId) {
    // The image stands for the unit the snapshot was taken from.
    const DWORD version = imageRoot->GetVersion();
    // The image has to be closed under its own id before it takes the other one. Example: a
    // snapshot with id 57, parent 12 and version 3 is closed as 57, opened as 12 with version 0,
    // and then given version 3 again, so that the save is made against unit 12.
    imageRoot->ServerClose(0);
    imageRoot->MakeParent(clientRoot);
    imageRoot->SetId(snapshot->m_nParentId);
    imageRoot->SetVersion(0);
    imageRoot->ServerOpen(2);
    imageRoot->SetVersion(version);
  }
  CQNPersistenceUnit* result = nullptr;
  CQNPersistenceUnit* clientUnit = client;
  // With releaseImages 1 a failed save may close and drop the client's root. The cleared pointer
  // is the local copy, so the caller has to go by the return code before using its unit again.
  rc = Update(image, clientUnit, review, refresh, callback, result, 1, nullptr);
  // On failure the image is still open and is released here; a straight save that succeeded has
  // already released it as its stored unit.
  if (rc != 0) Release(image);
  return rc;
}

namespace pm::repomodels {

// Tests: the security-cancel guard's recorded update keys are forgotten.
void ForgetRecordedUpdateKeys() { RecordedKeys().clear(); }

}  // namespace pm::repomodels
