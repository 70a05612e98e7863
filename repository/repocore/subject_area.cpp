/*
 * Keeps a subject area's member list in step with another version of the area and with the
 * repository server. TransformTo matches members by CompareIdentity and either changes the list at
 * once or writes add and remove records into a script. The server methods look first at the static
 * display script: while it is set they hand over update records, otherwise they call stored
 * procedures by id, so an area and its member need ids before they can be enrolled. The edit
 * variant runs the same create and delete with its context set aside, and loads permissions of its
 * own.
 */
#include "repository/repocore/subject_area.h"

#include <cstdio>
#include <string>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repomodels/update_records.h"

namespace {

constexpr DWORD kIn = pm::repocore::kParamInteger;
// The layer's internal-error exception: an operation that is not offered.
constexpr int kNotReached = 666;

const char* const kAreaNotCreated =
    "Attempt to add member %s to subject area %s in diagram %s before the subject area has  been "
    "created in the repository \n    \n    ";
const char* const kMemberNotCreated =
    "Attempt to add member %s to subject area %s in diagram %s before the member has been created "
    "in the repository \n    \n    ";
const char* const kMemberNotInDiagram =
    "Internal error attempting to add member %s to subject area %s in diagram %s. The member "
    "doesn't occur in the diagram\n    \n    ";

// The script pointer is a static member, so the describing mode holds for all objects at once, not
// for a single area.
bool Describing() { return CQNObject::m_pDisplayUpdateScript != nullptr; }
CQNClassFactory* Factory() { return CQNObject::GetCurrentClassFactory(); }

void Describe(CQNUpdate* record) {
  if (record != nullptr) pm::repocore::AddToScript(record);
}

void ShowAndLog(CMessage* message) {
  message->Display(CQNObject::m_hWndClient);
  message->Log();
}

// Gives "" for a null object or a null name, so the message formats and the name comparison can
// use the result unchecked.
const char* NameOf(CQNObject* object) {
  const char* name = object != nullptr ? object->GetName() : nullptr;
  return name != nullptr ? name : "";
}

// Reads the fields as local time. mktime normalizes the structure it is given, so it works on a
// copy and the caller's value stays unchanged. A null pointer and a time that cannot be
// represented both give 0.
std::time_t TimeOf(const std::tm* time) {
  if (time == nullptr) return 0;
  std::tm copy = *time;
  const std::time_t t = std::mktime(&copy);
  return t == static_cast<std::time_t>(-1) ? 0 : t;
}

// Takes the context pointer away for the life of the object (the context's
// use count stays as it was) and puts it back.
class ContextAside {
 public:
  explicit ContextAside(CQNObject* object) : m_pObject(object), m_pContext(object->GetContext()) {
    // The extra use is taken before the pointer is cleared, so the context stays alive even if
    // clearing it gives up the object's own use.
    if (m_pContext != nullptr) m_pContext->Use();
    m_pObject->SetContext(nullptr);
  }
  // Undoes the constructor in reverse: the object gets its context back before the extra use is
  // dropped. Being a destructor, it also runs when ServerCreate leaves by its exception.
  ~ContextAside() {
    m_pObject->SetContext(m_pContext);
    if (m_pContext != nullptr) m_pContext->Drop();
  }
  // A copy would restore the context and drop the use a second time.
  ContextAside(const ContextAside&) = delete;
  ContextAside& operator=(const ContextAside&) = delete;

 private:
  CQNObject* m_pObject;
  CQNObject* m_pContext;
};

}  // namespace

CQNSubjectArea::CQNSubjectArea(const char* name, CQNObject* context, DWORD id)
    : CQNBaseObject(static_cast<unsigned short>(CQNRepository::m_nSubjectAreaClass), name, context,
                    id) {
  // The size is that of CQNSubjectArea here and in the destructor, so the two calls match for the
  // edit variant as well.
  AddObject(this, sizeof(CQNSubjectArea));
}

CQNSubjectArea::~CQNSubjectArea() { DeleteObject(this, sizeof(CQNSubjectArea)); }

// Goes by pointer, not by identity, and stops after the first hit, since a removal shifts the
// later indexes. An object that is not a member is ignored.
void CQNSubjectArea::RemoveMember(CQNObject* member) {
  for (int i = 0; i < GetMemberCount(); ++i) {
    if (GetMember(i) == member) {
      RemoveMemberAt(i);
      return;
    }
  }
}

void CQNSubjectArea::ClearMembers() {
  m_Members.clear();
  m_MemberSet.clear();
}

// An index past the end gives the last member instead of null. With three members, 5 gives the
// third and -1 gives null; an empty area gives null for any index.
CQNObject* CQNSubjectArea::GetMemberByNumber(int index) const {
  if (index < 0 || m_Members.empty()) return nullptr;
  if (static_cast<std::size_t>(index) >= m_Members.size()) return m_Members.back();
  return m_Members[static_cast<std::size_t>(index)];
}

void CQNSubjectArea::SetCreated(const std::tm* time) { m_tCreated = TimeOf(time); }
void CQNSubjectArea::SetUpdated(const std::tm* time) { m_tUpdated = TimeOf(time); }

// The names count only when the base comparison cannot decide. They are compared exactly, and two
// areas without a name come out as the same.
TVRCOMP CQNSubjectArea::CompareIdentity(CQNObject* other) {
  const TVRCOMP base = CQNBaseObject::CompareIdentity(other);
  if (base != kTvrCompUndetermined) return base;
  const std::string mine = NameOf(this);
  return mine == NameOf(other) ? kTvrCompSame : kTvrCompDifferent;
}

int CQNSubjectArea::IsModified(CQNObject* other) {
  if (CQNBaseObject::IsModified(other) != 0) return 1;
  auto* theirs = dynamic_cast<CQNSubjectArea*>(other);
  if (theirs == nullptr) return 1;
  // With equal counts, it is enough to look for a counterpart of each own member on the other
  // side.
  if (theirs->GetMemberCount() != GetMemberCount()) return 1;
  for (CQNObject* m : m_Members) {
    // A member found directly, or through its image, spares the slower search by identity below.
    if (theirs->ContainsObject(m) || theirs->ContainsObject(m->GetImage())) continue;
    bool matched = false;
    for (CQNObject* x : theirs->m_Members) {
      // An undetermined comparison counts as a match here; only a member that differs from all of
      // theirs makes the area modified.
      if (m->CompareIdentity(x) != kTvrCompDifferent) {
        matched = true;
        break;
      }
    }
    if (!matched) return 1;
  }
  return 0;
}

// Answers 1 when the server counts at least one area of this name in the context, and 0 otherwise,
// a failed call included. An area without a context asks with context id 0.
TVRRC CQNSubjectArea::CheckForDuplicateName() {
  CString name = NameOf(this);
  LONG context = GetContext() != nullptr ? static_cast<LONG>(GetContext()->GetId()) : 0;
  SHORT count = 0;
  const TVRRC rc = ServerCall(
      "tvr_subject_area_is_duplicate", nullptr, 3, 0x0002, static_cast<void*>(name.data()),
      static_cast<int>(name.size()), kIn, static_cast<void*>(&context), 4,
      pm::repocore::kParamInteger | pm::repocore::kParamOutput, static_cast<void*>(&count), 2);
  return rc == 0 && count > 0 ? 1 : 0;
}

// With a script the member list stays untouched and the differences are recorded; without one they
// are applied to this area directly. The base class then handles the rest of the transformation,
// unless an addition has failed.
TVRRC CQNSubjectArea::TransformTo(CQNObject* target, const char* propertyName,
                                  CQNUpdateScript* script) {
  auto* theirs = dynamic_cast<CQNSubjectArea*>(target);
  CQNClassFactory* factory = Factory();
  if (theirs != nullptr) {
    // Removals: members without a counterpart in the target.
    const std::vector<CQNObject*> mine = m_Members;
    // The loop runs over a copy because RemoveMember changes m_Members, which would invalidate the
    // iteration.
    for (CQNObject* m : mine) {
      bool found = false;
      for (CQNObject* x : theirs->m_Members) {
        if (m->CompareIdentity(x) != kTvrCompDifferent) {
          found = true;
          break;
        }
      }
      if (found) continue;
      if (script == nullptr) {
        RemoveMember(m);
      } else if (factory != nullptr) {
        factory->CreateDoRemoveMember(this, dynamic_cast<CQNBaseObject*>(m), script);
      }
    }
    // Additions: target members with an id and an image but no identical
    // member here.
    for (CQNObject* x : theirs->m_Members) {
      bool found = false;
      for (CQNObject* m : m_Members) {
        // Stricter than the removal test above: only a definite match counts, so a target member
        // whose comparison is undetermined remains a candidate for adding.
        if (m->CompareIdentity(x) == kTvrCompSame) {
          found = true;
          break;
        }
      }
      // Target members without an id or an image are passed over silently, with or without a
      // script.
      if (found || x->GetId() == 0 || x->GetImage() == nullptr) continue;
      if (script != nullptr) {
        if (factory != nullptr)
          factory->CreateDoAddMember(this, dynamic_cast<CQNBaseObject*>(x), script);
        continue;
      }
      // A direct addition requires that the diagram, this area's context, holds an object of the
      // same class and identity. Without a context the search does not run and the addition fails.
      CQNObject* inDiagram = nullptr;
      if (GetContext() != nullptr) {
        CQNIterator* it = GetContext()->GetIterator(static_cast<unsigned short>(0), -1);
        for (CQNObject* o = pm::repocore::IteratorFirst(it, x->GetClass()); o != nullptr;
             o = pm::repocore::IteratorNext(it)) {
          if (dynamic_cast<CQNBaseObject*>(o) != nullptr && o->CompareIdentity(x) == kTvrCompSame) {
            inDiagram = o;
            break;
          }
        }
        // Placed after the loop so that the iterator is released on a hit as well as at the end of
        // the list.
        pm::repocore::DestroyIterator(it);
      }
      if (inDiagram == nullptr) {
        ShowAndLog(new CMessage(kMemberNotInDiagram, kTvrFailure, kSeverityError, NameOf(x),
                                NameOf(this), NameOf(GetContext())));
        // Ends the whole transformation: removals and additions made so far stay in place, and the
        // base class part is not run.
        return kTvrFailure;
      }
      AddMember(x);
    }
  }
  return CQNBaseObject::TransformTo(target, propertyName, script);
}

TVRRC CQNSubjectArea::ServerCreate() {
  // Creation exists only as a description. Outside that mode this throws an int before any record
  // is made, so a caller must be ready for an exception and not just a result code.
  if (!Describing()) throw kNotReached;
  CQNClassFactory* factory = Factory();
  if (factory != nullptr) Describe(factory->CreateDoCreate(this, nullptr));
  TVRRC rc = 0;
  // The members follow the area's own create record, and the properties follow the members. The
  // first result other than 0 skips all later steps, but EndServerCreate is still reached.
  for (CQNObject* m : m_Members) {
    if (m->GetImage() == nullptr) continue;
    rc = ServerAddMember(m);
    if (rc != 0) break;
  }
  if (rc == 0 && HasTextProp("Definition")) rc = ServerSetProperty("Definition");
  if (rc == 0 && HasTextProp("Author")) rc = ServerSetProperty("Author");
  // Only properties the subject area has: the scalar property write
  // refuses every name it does not know.
  if (rc == 0 && HasTextProp("Flag")) rc = ServerSetProperty("Flag");
  if (rc == 0 && HasTextProp("Ardel Index")) rc = ServerSetProperty("Ardel Index");
  EndServerCreate();
  return rc;
}

// Describing comes before the id check, so a delete record is made even for an area without an id.
// On the server road, id 0 means there is nothing stored to delete, which counts as success.
TVRRC CQNSubjectArea::ServerDelete() {
  if (Describing()) {
    if (Factory() != nullptr) Describe(Factory()->CreateDoDelete(this, nullptr));
    return 0;
  }
  if (GetId() == 0) return 0;
  LONG zero = 0;
  LONG id = static_cast<LONG>(GetId());
  LONG kind = DeleteKind();
  return ServerCall("tvr_subject_area_delete", nullptr, 3, kIn, static_cast<void*>(&zero), 4, kIn,
                    static_cast<void*>(&id), 4, kIn, static_cast<void*>(&kind), 4);
}

// Answers 0 for an update that is neither an add nor a remove of a member. A member whose script
// name is CUSTOMER gives "Add CUSTOMER" or "Remove CUSTOMER"; snprintf cuts a longer text to the
// script buffer's size.
int CQNSubjectArea::DescribeAction(CQNUpdate* update, char* buffer, int size) {
  auto* member = dynamic_cast<CQNMemberUpdate*>(update);
  if (member == nullptr) return 0;
  const unsigned short cls = update->GetUpdateClass();
  const char* format = cls == CQNRepository::m_nDoAddMember      ? "Add %s"
                       : cls == CQNRepository::m_nDoRemoveMember ? "Remove %s"
                                                                 : nullptr;
  if (format == nullptr) return 0;
  CString name;
  if (member->GetMember() != nullptr) member->GetMember()->GetScriptName(name, 1, 1);
  std::snprintf(m_pScriptTextBuf, kScriptTextBytes, format, name.c_str());
  return ReturnUpdateInfo(buffer, size);
}

// Describing needs no ids, since only a record is made. The server call needs the ids of both
// sides, so area and member must have been created first.
TVRRC CQNSubjectArea::ServerAddMember(CQNObject* member) {
  if (Describing()) {
    if (Factory() != nullptr)
      Describe(Factory()->CreateDoAddMember(this, dynamic_cast<CQNBaseObject*>(member), nullptr));
    return 0;
  }
  if (GetId() == 0 || member == nullptr || member->GetId() == 0) {
    // When both ids are missing, the message names the area. A null member also ends here and
    // appears with an empty name.
    ShowAndLog(new CMessage(GetId() == 0 ? kAreaNotCreated : kMemberNotCreated,
                            kTvrEnrolledTooEarly, kSeverityError, NameOf(member), NameOf(this),
                            NameOf(GetContext())));
    return kTvrEnrolledTooEarly;
  }
  LONG zero = 0;
  LONG id = static_cast<LONG>(GetId());
  LONG memberId = static_cast<LONG>(member->GetId());
  CQNObject* context = member->GetContext();
  // The flag is 1 when the member's context has class -1 or when EnrolsAsListMember says so; a
  // member without a context depends on the second test alone.
  LONG flag =
      (context != nullptr && context->GetClass() == -1) || EnrolsAsListMember() != 0 ? 1 : 0;
  return ServerCall("tvr_subject_area_enroll", nullptr, 4, kIn, static_cast<void*>(&zero), 4, kIn,
                    static_cast<void*>(&id), 4, kIn, static_cast<void*>(&memberId), 4, kIn,
                    static_cast<void*>(&flag), 4);
}

TVRRC CQNSubjectArea::ServerRemoveMember(CQNObject* member) {
  if (Describing()) {
    if (Factory() != nullptr)
      Describe(
          Factory()->CreateDoRemoveMember(this, dynamic_cast<CQNBaseObject*>(member), nullptr));
    return 0;
  }
  // Unlike adding, a missing id is no error here: something without an id cannot have been
  // enrolled, so there is nothing to remove.
  if (GetId() == 0 || member == nullptr || member->GetId() == 0) return 0;
  LONG zero = 0;
  LONG id = static_cast<LONG>(GetId());
  LONG memberId = static_cast<LONG>(member->GetId());
  return ServerCall("tvr_subject_area_remove", nullptr, 3, kIn, static_cast<void*>(&zero), 4, kIn,
                    static_cast<void*>(&id), 4, kIn, static_cast<void*>(&memberId), 4);
}

// --- The edit variant ---

CQNEditSubjectArea::CQNEditSubjectArea(const char* name, CQNObject* context, DWORD id)
    : CQNSubjectArea(name, context, id) {}

CQNEditSubjectArea::~CQNEditSubjectArea() = default;

// The area's own permissions, once loaded, decide alone, even when they refuse the action. The
// repository's are asked only if the area has none, and without either the answer is 0.
int CQNEditSubjectArea::HasPermission(unsigned short action, CQNUpdate*) {
  if (HasPermissions()) return GetPermission(static_cast<unsigned short>(GetClass()), action);
  CQNRepository* repository = GetCurrentRepository();
  if (repository != nullptr && repository->HasPermissions())
    return repository->GetPermission(static_cast<unsigned short>(GetClass()), action);
  return 0;
}

TVRRC CQNEditSubjectArea::LoadPermissions() {
  // The old table is deleted and its handle cleared before the server is asked, so a failed load
  // leaves no permissions rather than outdated ones.
  if (GetPermissions() != 0) {
    rtm_delete(GetPermissions());
    SetPermissions(0);
  }
  SetHasProfile(0);
  CQNRepository* repository = GetCurrentRepository();
  SetIsPermissionClass(repository != nullptr && repository->IsPermissionContextClass(
                                                    static_cast<unsigned short>(GetClass())));
  LONG count = 0;
  TVRRC rc = ServerExecuteIntegerQuery("Object Has Permissions", nullptr, &count, GetHandle(),
                                       repository, nullptr);
  HRTM table = 0;
  // The table is fetched only when the server counts some rows. A count of 0 is a success that
  // leaves the area without permissions and without a profile.
  if (rc == 0 && count > 0)
    rc = ServerExecuteQuery("Object Get Permissions", nullptr, &table, static_cast<DWORD>(count),
                            GetHandle(), repository, nullptr, nullptr, nullptr, 0);
  if (rc == 0) {
    // The rows are appended to a new table, which the area keeps; the fetched one is deleted below
    // on every path. An empty result is stored as 0, so a handle other than 0 means there are
    // rows.
    HRTM permissions = table != 0 ? rtm_append(0, table) : 0;
    if (permissions != 0 && rtm_get_nrows(permissions) == 0) {
      rtm_delete(permissions);
      permissions = 0;
    }
    SetPermissions(permissions);
    // Follows the server's count, not the table: a count of 2 sets the profile mark even if the
    // fetched table turns out empty.
    SetHasProfile(count >= 1 ? 1 : 0);
  }
  if (table != 0) rtm_delete(table);
  return rc;
}

TVRRC CQNEditSubjectArea::ServerCreate() {
  // The create record and the member records are made while the area has no context; it comes back
  // when this object goes out of scope, after the return value is set.
  ContextAside aside(this);
  const TVRRC rc = CQNSubjectArea::ServerCreate();
  EndServerCreate();
  return rc;
}

TVRRC CQNEditSubjectArea::ServerDelete() {
  ContextAside aside(this);
  return CQNSubjectArea::ServerDelete();
}

// --- The factory's creators ---

CQNSubjectArea* CQNClassFactory::CreateSubjectArea(const char* name, CQNObject* context, DWORD id) {
  return new CQNSubjectArea(name, context, id);
}

CQNEditSubjectArea* CQNClassFactory::CreateEditSubjectArea(const char* name, CQNObject* context,
                                                           DWORD id) {
  return new CQNEditSubjectArea(name, context, id);
}

int CQNSubjectArea::IsInSubjectArea(CQNObject* subjectArea) {
  // An area counts as lying within itself and within its own image. Anything else, null included,
  // is left to the base class.
  if (subjectArea != nullptr && (subjectArea == this || subjectArea == GetImage())) return 1;
  return CQNObject::IsInSubjectArea(subjectArea);
}
