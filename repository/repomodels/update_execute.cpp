// Around the execution of an update script: carrying its records out in the
// client window, taking cancelled changes back out of the client model,
// bringing the pre-image to what is stored and releasing updated objects.
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "repository/repocore/base_object.h"
#include "repository/repocore/client_object.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

// CQNDoSetPhysicalProp::WindowExecute does not clear this property id before setting it; a record
// without a target still clears it.
constexpr unsigned kSetOnlyPhysProp = 392;
constexpr UINT kIdsRestoreWithoutContext = 33831;
// As m_nClearArg or m_nSetArg this value marks the half of a clear-and-set that is to be left out.
// It differs from the -1 that WindowSetPhysicalProp is given as a fixed argument.
constexpr int kNoArgument = -2;

// Null for a null object as well, since dynamic_cast of a null pointer yields null, and for an
// object that is not a CQNBaseObject. Callers therefore test only the result.
CQNClientObject* ClientOf(CQNObject* object) {
  auto* base = dynamic_cast<CQNBaseObject*>(object);
  return base != nullptr ? base->GetClientObject() : nullptr;
}

bool HasClient(CQNObject* object) {
  return object != nullptr && object->IsClientObjectAttached() != 0;
}

// The collected objects in an order in which each comes after those of its
// containers that are collected too.
std::vector<CQNObject*> ContainersFirst(const std::vector<CQNObject*>& collected) {
  const std::unordered_set<CQNObject*> set(collected.begin(), collected.end());
  std::unordered_set<CQNObject*> placed;
  std::vector<CQNObject*> order;
  // The index `at` stays fixed while the context chain is climbed, so each outer container pushes
  // the nearer ones to the right. For collected {column, table, schema}, the column lands at 0,
  // then the table and the schema are each inserted at 0, giving schema, table, column; the later
  // turns for table and schema find them placed. Contexts that were not collected are stepped over
  // without ending the climb, and duplicates are dropped.
  for (CQNObject* o : collected) {
    if (!placed.insert(o).second) continue;
    order.push_back(o);
    std::size_t at = order.size() - 1;
    for (CQNObject* c = o->GetContext(); c != nullptr; c = c->GetContext()) {
      if (set.count(c) == 0 || placed.count(c) != 0) continue;
      placed.insert(c);
      order.insert(order.begin() + static_cast<long>(at), c);
    }
  }
  return order;
}

bool IsPropertyRecord(CQNUpdate* r) {
  const unsigned short cls = r->GetUpdateClass();
  return cls == CQNRepository::m_nDoSetPhysicalProp || cls == CQNRepository::m_nDoSetProperty;
}

}  // namespace

// --- Window execution of the record kinds ---

TVRRC CQNDBMSDoCreate::WindowExecute(HWND window, int) {
  // A record whose object has no client object answers 0, which the script's loop counts as
  // carried out. The other window methods below treat a missing client object the same way.
  CQNClientObject* client = ClientOf(GetObjectA());
  return client != nullptr ? client->WindowCreateFromDBMS(window) : 0;
}

TVRRC CQNDoDelete::WindowExecute(HWND window, int) {
  CQNClientObject* client = ClientOf(GetObjectA());
  return client != nullptr ? client->WindowDelete(window) : 0;
}

TVRRC CQNDBMSDoDelete::WindowExecute(HWND window, int) {
  CQNClientObject* client = ClientOf(GetObjectA());
  return client != nullptr ? client->WindowDeleteFromDBMS(window) : 0;
}

TVRRC CQNDoAddMember::WindowExecute(HWND window, int) {
  // The call goes to the client object of the container; the member is only an argument, so its
  // own client object is not asked for here.
  CQNClientObject* client = ClientOf(Container());
  return client != nullptr ? client->WindowAddMember(window, m_pMember) : 0;
}

TVRRC CQNDoRemoveMember::WindowExecute(HWND window, int) {
  CQNClientObject* client = ClientOf(Container());
  return client != nullptr ? client->WindowRemoveMember(window, m_pMember) : 0;
}

TVRRC CQNDoSetProperty::WindowExecute(HWND window, int flag) {
  // The record's object supplies the value and the client object of m_pTo receives it, so both
  // ends are checked before the call.
  if (dynamic_cast<CQNBaseObject*>(GetObjectA()) == nullptr) return 0;
  CQNClientObject* client = ClientOf(m_pTo);
  return client != nullptr
             ? client->WindowSetProperty(window, GetObjectA(), m_strPropertyName.c_str(), flag)
             : 0;
}

TVRRC CQNDoSetPhysicalProp::WindowExecute(HWND window, int) {
  if (dynamic_cast<CQNBaseObject*>(GetObjectA()) == nullptr) return 0;
  CQNClientObject* mine = ClientOf(GetObjectA());
  TVRRC rc = 0;
  // Without a target the record is a pure clear, and m_nClearArg is passed on whatever it holds,
  // kNoArgument included.
  if (m_pTo == nullptr)
    return mine != nullptr ? mine->WindowClearPhysicalProp(window, m_nPropId, m_nClearArg) : 0;
  // With a target, the old value is cleared through this object's client and the new one is set
  // through the target's. A failed clear suppresses the set; a skipped clear leaves rc at 0, so
  // the set goes ahead.
  if (m_nClearArg != kNoArgument && m_nPropId != kSetOnlyPhysProp && mine != nullptr)
    rc = mine->WindowClearPhysicalProp(window, m_nPropId, m_nClearArg);
  CQNClientObject* theirs = ClientOf(m_pTo);
  if (rc == 0 && m_nSetArg != kNoArgument && theirs != nullptr)
    rc = theirs->WindowSetPhysicalProp(window, m_nPropId, -1, m_nSetArg);
  return rc;
}

// --- The script in the window ---

TVRRC CQNUpdateScript::WindowExecute(HWND window, int flag) {
  m_nExecuteCount = 0;
  // These are static settings that outlive the call. Both loops below leave with break rather than
  // return, so that the resets at the end run on failure too.
  CMessage::SetInScriptExecution(1);
  CMessage::SetDoIDisplay(1);
  TVRRC rc = 0;
  bool stopped = false;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    if (r->IsCancelled()) continue;
    rc = r->WindowExecute(window, flag);
    // A refusal cancels this record and lets the loop go on; records that this call cancels
    // further down the list are skipped by the IsCancelled test above. Another nonzero answer ends
    // the run and suppresses the second pass.
    if (rc == kTvrClientRefused) {
      r->CancelWithChildren(nullptr, kUpdUserCancel);
    } else if (rc != 0) {
      stopped = true;
      break;
    }
    ++m_nExecuteCount;
  }
  // Creates get a second call once the whole list has been gone through, and creates cancelled
  // during the first pass are left out. The count goes up again here: one create and one delete
  // that both succeed give 2 after the first pass and 3 after this one.
  if (!stopped) {
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
      CQNUpdate* r = GetNext(pos);
      if (r->GetOperation() != kTvrUpdateCreate || r->IsCancelled()) continue;
      if (CQNClientObject* client = ClientOf(r->GetObjectA()))
        rc = client->PostWindowCreate(window);
      if (rc != 0) break;
      ++m_nExecuteCount;
    }
  }
  CMessage::SetInScriptExecution(0);
  CMessage::SetDoIDisplay(1);
  return rc;
}

// --- Reversal of cancelled changes ---

TVRRC CQNDoSetProperty::InverseExecute() {
  // The object still carries the name from before the change, so that name is written over the one
  // of its image, provided the image has a client object.
  CQNObject* object = GetObjectA();
  CQNObject* image = object != nullptr ? object->GetImage() : nullptr;
  if (HasClient(image)) image->SetName(object->GetName());
  return 0;
}

TVRRC CQNDoSetPhysicalProp::InverseExecute() {
  CQNObject* object = GetObjectA();
  if (object == nullptr) return 0;
  CQNObject* reference = object->GetImage();
  CQNUpdateScript* script = GetScript();
  // The root images may have no image of their own, so each root takes the other as its
  // counterpart. CQNUpdateScript::InverseExecute relies on this, because it undoes its temporary
  // pairing of the roots before it calls the property records.
  if (reference == nullptr && script != nullptr) {
    if (object == script->GetPreImage())
      reference = script->GetPostImage();
    else if (object == script->GetPostImage())
      reference = script->GetPreImage();
  }
  // The properties found are owned here and freed on return. The target's value is cleared before
  // the old one is copied: if m_pTo and the reference are the same object, the opposite order
  // would wipe the restored value. When the object has no such property, the clear is the whole
  // reversal.
  std::unique_ptr<CQNPhysicalProperty> mine(object->FindProperty(m_nPropId));
  if (m_pTo != nullptr && HasClient(m_pTo)) {
    std::unique_ptr<CQNPhysicalProperty> theirs(m_pTo->FindProperty(m_nPropId));
    if (theirs != nullptr) theirs->Clear();
  }
  if (mine != nullptr && HasClient(reference)) mine->CopyTo(reference);
  return 0;
}

TVRRC CQNUpdateScript::InverseExecute() {
  // With no cancelled record, an empty list or a first record without an object, nothing is
  // touched and the answer is 0.
  if (GetCancelCount() == 0) return 0;
  CQNUpdate* first = IsEmpty() ? nullptr : GetAt(GetHeadPosition());
  CQNObject* firstObject = first != nullptr ? first->GetObjectA() : nullptr;
  if (firstObject == nullptr) return 0;
  // The first record's object decides for the whole script which of the two ways is taken. The
  // interface belongs to this method, which deletes it after EndUpdate.
  auto* incremental =
      static_cast<QNOIncrementalUpdateI*>(firstObject->CreateIncrementalUpdateInterface());
  // Records are visited from the last to the first.
  std::vector<CQNUpdate*> backwards;
  for (POSITION pos = GetTailPosition(); pos != nullptr;) backwards.push_back(GetPrev(pos));
  // Objects come out in backward record order and may repeat when several records name the same
  // one; ContainersFirst removes the repeats where it is applied.
  auto cancelledOf = [&](TVRUPDATE op, bool withClient) {
    std::vector<CQNObject*> out;
    for (CQNUpdate* r : backwards)
      if (r->IsCancelled() && r->GetOperation() == op && r->GetObjectA() != nullptr &&
          (!withClient || HasClient(r->GetObjectA())))
        out.push_back(r->GetObjectA());
    return out;
  };

  if (incremental != nullptr) {
    incremental->BeginUpdate();
    // Deleted objects are recreated before properties are restored, so a property record can refer
    // to an object that has just come back. Containers go first for the same reason.
    for (CQNObject* o : ContainersFirst(cancelledOf(kTvrUpdateDelete, false))) {
      // The first four characters of the class name are cut off: "ABCDTable" is passed as "Table".
      // A missing name, or one of four characters or fewer, is passed as an empty string.
      const std::string cls = o->GetClassName() != nullptr ? o->GetClassName() : "";
      incremental->RecreateObject(o->GetOriginIdPtr(), o,
                                  CString(cls.size() > 4 ? cls.substr(4) : ""));
    }
    for (CQNUpdate* r : backwards)
      if (r->IsCancelled() && IsPropertyRecord(r) && r->GetObjectA() != nullptr)
        incremental->RestoreProperty(r->GetObjectA()->GetOriginIdPtr(), r->GetObjectA(),
                                     r->GetPropertyId());
    // Only the outermost created objects are removed. For a cancelled new table with a new column,
    // RemoveObject is called for the table alone, leaving the column to go with its container. An
    // object without a context is passed over.
    const std::vector<CQNObject*> created = cancelledOf(kTvrUpdateCreate, false);
    const std::unordered_set<CQNObject*> set(created.begin(), created.end());
    for (CQNObject* o : created)
      if (o->GetContext() != nullptr && set.count(o->GetContext()) == 0)
        incremental->RemoveObject(o->GetOriginIdPtr());
    incremental->EndUpdate();
    delete incremental;
    return 0;
  }

  const std::vector<CQNObject*> order = ContainersFirst(cancelledOf(kTvrUpdateDelete, true));
  // A restored object goes into the client's image of its context: the
  // roots of the two images stand for each other while the copies are made
  // and filled (an object of the model itself, a deleted arrow for one,
  // has the root as its context).
  CQNObject* pre = GetPreImage();
  CQNObject* post = GetPostImage();
  // Pairing the roots can displace the image that the post-image had, so it is remembered here and
  // put back by unpairRoots. Each way out after the pairing has to call that lambda, or the roots
  // stay linked.
  CQNObject* postWas = post != nullptr ? post->GetImage() : nullptr;
  const bool pairRoots =
      pre != nullptr && post != nullptr && pre != post && pre->GetImage() == nullptr;
  if (pairRoots) pre->SetImage(post);
  auto unpairRoots = [&] {
    if (!pairRoots) return;
    pre->SetImage(nullptr);
    if (postWas != nullptr) post->SetImage(postWas);
  };
  for (CQNObject* o : order) {
    if (!HasClient(o)) continue;
    // A context the client does not hold (its own delete kept while this
    // one is cancelled) would take the copy into the stored image, which
    // goes with the save: the cancel cannot be carried out, and nothing is
    // stored.
    CQNObject* context = o->GetContext();
    // A restored container passes this test because an earlier turn of the loop linked it to its
    // copy, which is why the order has containers first. The pre-image root passes through the
    // temporary pairing.
    if (context != nullptr && context != post && context->GetImage() == nullptr) {
      pm::repocore::ReportString(kIdsRestoreWithoutContext, kIdsRestoreWithoutContext,
                                 kSeverityError, o->GetClassName(),
                                 o->GetName() != nullptr ? o->GetName() : "");
      unpairRoots();
      return kTvrFailure;
    }
    // Cloning has two stages, and the link to the original and both ids are set between them, so
    // that Clone2 already works on an identified copy. An object that cannot be cloned is skipped
    // here and, having no image, in the fill loop below as well.
    CQNObject* copy = o->Clone1();
    if (copy == nullptr) continue;
    copy->SetImage(o);
    copy->SetId(o->GetId());
    copy->SetOriginId(o->GetOriginIdPtr());
    copy->Clone2();
  }
  // Filling waits until all copies exist, so that a copy can be matched with others restored in
  // the same run. TransformTo changes the object it is called on to match its argument.
  for (CQNObject* o : order)
    if (HasClient(o->GetImage())) o->GetImage()->TransformTo(o, nullptr, nullptr);
  unpairRoots();
  // The first failed reversal is kept: a later success must not hide it.
  TVRRC rc = 0;
  // Every cancelled property record is tried even after one has failed. A failure then returns
  // before the created client objects are destroyed.
  for (CQNUpdate* r : backwards)
    if (r->IsCancelled() && IsPropertyRecord(r)) {
      const TVRRC one = r->InverseExecute();
      if (rc == 0) rc = one;
    }
  if (rc != 0) return rc;
  // Client objects of cancelled creates go last, since the property reversals test for an attached
  // client object. A completed run of this path answers kTvrNotApplied, whereas the incremental
  // path answers 0.
  for (CQNObject* o : cancelledOf(kTvrUpdateCreate, true)) o->DestroyClientObject();
  return kTvrNotApplied;
}

// --- The pre-image after a successful execution ---

TVRRC CQNUpdateScript::UpdatePreImage() {
  std::vector<CQNObject*> copies;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    CQNObject* o = r->GetObjectA();
    if (r->IsCancelled() || o == nullptr) continue;
    switch (r->GetOperation()) {
      case kTvrUpdateCreate: {
        // A new object is copied into the stored counterpart of its context, or into the pre-image
        // root when there is none. For a new table with a new column, the table's record has to
        // come first: its copy, linked by SetImage, is then the container for the column's copy.
        CQNObject* context = o->GetContext();
        CQNObject* container = context != nullptr && context->GetImage() != nullptr
                                   ? context->GetImage()
                                   : m_pPreImage;
        CQNObject* copy = o->Copy(container, 4);
        if (copy == nullptr) break;
        copy->SetImage(o);
        copy->SetClientHandle(o->GetClientHandle());
        copies.push_back(copy);
        break;
      }
      case kTvrUpdateDelete:
        o->Close(0);
        o->Drop();
        break;
      case kTvrUpdateOther: {
        // The stored object is changed to match the record's target, or its own image when the
        // record names no target; with neither, it stays as it is.
        CQNObject* to = r->GetTo() != nullptr ? r->GetTo() : o->GetImage();
        if (to != nullptr) o->TransformTo(to, nullptr, nullptr);
        break;
      }
      default:
        break;
    }
  }
  // Every copy exists before the first one is filled.
  for (CQNObject* copy : copies)
    if (copy->GetImage() != nullptr) copy->TransformTo(copy->GetImage(), nullptr, nullptr);
  // The links serve only this update. They are cut in a loop of their own, after all copies are
  // filled, because filling reads them.
  for (CQNObject* copy : copies) copy->SetImage(nullptr);
  return 0;
}

TVRRC CQNUpdateScript::UnlockUpdatedObjects() {
  std::vector<CQNObject*> held;
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = GetNext(pos);
    CQNObject* o = r->GetObjectA();
    if (o == nullptr) continue;
    const TVRUPDATE op = r->GetOperation();
    // Deletes that were carried out are left out, as UpdatePreImage closes and drops those objects
    // itself. Creates are taken whether cancelled or not.
    if (op == kTvrUpdateCreate || op == kTvrUpdateOther ||
        (op == kTvrUpdateDelete && r->IsCancelled())) {
      // Use is called once per record, so an object named by three records is held three times and
      // closed and dropped three times below. All holds are taken before the first Close, and each
      // is matched by one Drop.
      o->Use();
      held.push_back(o);
    }
  }
  for (CQNObject* o : held) {
    o->Close(0);
    o->Drop();
  }
  return 0;
}

// --- Client handles and the user-interface hook ---

namespace {
// Null until SetUserInterface is called. The pointer is not owned: replacing it deletes nothing,
// so whoever sets it must keep the object alive until another one or null is set.
QNOUserInterfaceI* g_userInterface = nullptr;
}  // namespace

QNOUserInterfaceI::~QNOUserInterfaceI() = default;
QNOIncrementalUpdateI::~QNOIncrementalUpdateI() = default;

void SetUserInterface(QNOUserInterfaceI* ui) { g_userInterface = ui; }
QNOUserInterfaceI* UserInterface() { return g_userInterface; }
