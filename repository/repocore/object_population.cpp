// The first save of a model: object ids reserved in blocks from the server,
// the rows such a save writes counted, and the object rows, subject areas
// and physical properties written by bulk copy.
#include <cstring>
#include <string>
#include <vector>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/message.h"
#include "repository/repocore/population.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/subject_area.h"
#include "repository/repomodels/phys_prop_writers.h"

namespace {

// The most ids asked for in one server call; it also bounds the buffer in ServerAssignIds.
constexpr DWORD kIdBlock = 1024;
constexpr unsigned long kTextRowLength = 250;
constexpr LONG kCharsetMismatch = 2402;
constexpr UINT kIdsWriteObjectTable = 21328;
constexpr UINT kIdsWriteSubjectAreas = 21329;
constexpr UINT kIdsWritePhysicalProps = 21330;
constexpr const char* kAllocationFailed =
    "Error allocating objects in Quillon database. Please retry later";

// Reserves `count` consecutive ids into the buffer (element i: first + i).
TVRRC ReserveIds(LONG count, std::vector<LONG>& ids) {
  // The buffer starts at zero, so an id that is still 0 after the call marks a place the server
  // did not fill. ServerAssignIds depends on this.
  ids.assign(static_cast<std::size_t>(count), 0);
  LONG wanted = count;
  return CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1001, static_cast<void*>(&wanted),
                               4, 0xA001, static_cast<void*>(ids.data()), 4);
}

// Counts what an object adds besides its own row: features, physical properties and the rows its
// texts take. Without a text handler the last part is nothing.
long CountOf(CQNObject* object) {
  long rows = object->GetFeatureCount() + object->GetPhysicalPropCount();
  if (auto* texts = static_cast<CQNTextPropHandler*>(object->GetTextPropHandler()))
    rows += static_cast<long>(texts->GetTextPropRows());
  return rows;
}

// Server message 2402 (character set mismatch of a Sybase bulk copy) is
// kept quiet while the object table is written, and heard again on every
// way out.
class CharsetMismatchQuiet {
 public:
  explicit CharsetMismatchQuiet(bool on) : m_bOn(on) {
    if (m_bOn) CQNServerProc::Suppress(kCharsetMismatch, 0);
  }
  ~CharsetMismatchQuiet() { Lift(); }
  CharsetMismatchQuiet(const CharsetMismatchQuiet&) = delete;
  CharsetMismatchQuiet& operator=(const CharsetMismatchQuiet&) = delete;
  // May be called early and again by the destructor. Clearing the flag keeps each Suppress matched
  // by a single Unsuppress, which is also why the class cannot be copied.
  void Lift() {
    if (m_bOn) CQNServerProc::Unsuppress(kCharsetMismatch);
    m_bOn = false;
  }

 private:
  bool m_bOn;
};

}  // namespace

namespace pm::repocore {

// On SQLite and PostgreSQL a population outside the caller's transaction
// runs in one of its own, so that a failure leaves nothing of it behind;
// the batch commits of the bulk copy are held back inside it.
PopulationTransaction::PopulationTransaction() {
  CQNServerProc* proc = CQNObject::GetServerProc();
  // Inside a caller's transaction m_pProc is left alone, so End hands its code back and leaves
  // commit or rollback to the caller.
  if (proc == nullptr || proc->isTransaction() != 0) return;
  const SHORT kind = proc->GetDbmsType();
  if (kind != 200 && kind != 201) return;
  if (proc->StartTransaction() == kTvrOk) {
    m_pProc = proc;
  } else {
    // No transaction was opened, so the flag is set back to 0. The population goes on, and End has
    // nothing to commit.
    proc->m_bInTransaction = 0;
  }
}

// Rolls back when a function is left without calling End. After End this does nothing, because
// m_pProc is already null.
PopulationTransaction::~PopulationTransaction() { End(kTvrFailure); }

// Meant to wrap the return value: 0 commits, anything else rolls back and comes back unchanged. A
// commit that fails is rolled back and turns a success into kTvrFailure.
TVRRC PopulationTransaction::End(TVRRC rc) {
  if (m_pProc == nullptr) return rc;
  CQNServerProc* proc = m_pProc;
  // Cleared before the commit or rollback, so that a second End or the destructor cannot finish
  // the same transaction twice.
  m_pProc = nullptr;
  if (rc == 0) {
    if (proc->Commit() != kTvrOk) {
      proc->Rollback();
      return kTvrFailure;
    }
    return 0;
  }
  proc->Rollback();
  return rc;
}

}  // namespace pm::repocore

unsigned long CQNTextPropHandler::GetTextPropRows() const {
  unsigned long rows = 0;
  for (int i = 0; i < GetTextPropValueArraySize(); ++i) {
    const unsigned long length = static_cast<unsigned long>(GetTextPropValueArray(i).size());
    // Rounds up to whole rows: 500 bytes take 2 rows, 501 take 3 and an empty text takes none.
    rows += length / kTextRowLength + (length % kTextRowLength != 0 ? 1 : 0);
  }
  return rows;
}

// Reserves a block of one. With a null object the id is still taken from the server, but no object
// receives it.
TVRRC CQNObject::ServerAssignId(CQNObject* object) {
  std::vector<LONG> ids;
  const TVRRC rc = ReserveIds(1, ids);
  if (rc == 0 && object != nullptr) object->SetId(static_cast<DWORD>(ids[0]));
  return rc;
}

// Gives ids in the iterator's order, block by block. For 2500 objects the server is asked for
// 1024, 1024 and then 452 ids. If a later call fails, the objects of earlier blocks keep the ids
// they were given.
TVRRC CQNObject::ServerAssignIds(CQNIterator* iterator) {
  if (iterator == nullptr) return 0;
  unsigned long remaining = iterator->GetCount(0);
  CQNObject* object = iterator->GetFirst(0);
  std::vector<LONG> ids;
  while (remaining != 0 && object != nullptr) {
    const LONG block = static_cast<LONG>(remaining < kIdBlock ? remaining : kIdBlock);
    const TVRRC rc = ReserveIds(block, ids);
    if (rc != 0) return rc;
    LONG given = 0;
    for (; given < block && object != nullptr; ++given) {
      const LONG id = ids[static_cast<std::size_t>(given)];
      // Stops before an id of 0 reaches an object.
      if (id == 0) break;
      object->SetId(static_cast<DWORD>(id));
      object = iterator->GetNext();
    }
    // The loop above also ends early when the iterator runs out before the count is reached. That
    // is no error; the test of the id separates it from an allocation the server did not fill.
    if (given < block && ids[static_cast<std::size_t>(given)] == 0) {
      pm::repocore::ReportMessage(kAllocationFailed, 0, kSeverityInfo);
      return kTvrFailure;
    }
    remaining -= static_cast<unsigned long>(block);
  }
  return 0;
}

// Each object counts 1 for its own row plus its extras, while the container counts its extras
// alone, because ServerPopulate writes no object row for it. Two objects with 3 and 0 extras and a
// container with 2 give 4 + 1 + 2 = 7. The walk moves the iterator, so the caller has to begin
// again with GetFirst.
long CQNObject::ServerCountObjectIds(CQNIterator* iterator) {
  if (iterator == nullptr) return 0;
  CQNObject* container = iterator->GetObject();
  long rows = 0;
  for (CQNObject* object = iterator->GetFirst(0); object != nullptr; object = iterator->GetNext())
    rows += 1 + CountOf(object);
  if (container != nullptr) rows += CountOf(container);
  return rows;
}

namespace {

// A name cut to what the column holds, never inside a character of
// several bytes.
void CopyName(const char* name, char* out, std::size_t size) {
  // Needs a size of at least 1. With size 5, the name "abcé" in UTF-8 has 5 bytes and is first cut
  // to 4. That falls inside the last character, so the cut moves back to 3 and "abc" is stored.
  std::size_t n = name != nullptr ? std::strlen(name) : 0;
  if (n > size - 1) {
    n = size - 1;
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  }
  if (n != 0) std::memcpy(out, name, n);
  out[n] = '\0';
}

}  // namespace

// Writes the object rows first and the physical properties after them, all in one transaction
// where PopulationTransaction opens one. The objects must have their ids by now, since the rows
// take them from GetId. A null iterator counts as 0 rows and returns at once, so the iterator can
// be used below without a test.
TVRRC CQNObject::ServerPopulate(CQNIterator* iterator) {
  const long expected = ServerCountObjectIds(iterator);
  if (expected == 0) return 0;
  CQNRepository* repository = m_pCurrentRepository;
  CQNServerProc* proc = GetServerProc();
  if (repository == nullptr || proc == nullptr) return kTvrBulkStartFailed;
  CQNObject* container = iterator->GetObject();
  pm::repocore::PopulationTransaction transaction;
  repository->StartBulkCopy(static_cast<DWORD>(expected));
  if (proc->BulkCopyInit("qnObject") != kTvrOk) return transaction.End(kTvrBulkStartFailed);

  // The bulk copy is bound to the addresses of these fields, so one row object serves the whole
  // run: it must stay in place, and each send takes what the fields hold at that moment.
  struct ObjectRow {
    LONG containerId = 0;
    LONG contextId = 0;
    SHORT classId = 0;
    LONG startVersion = 0;
    LONG endVersion = 0;
    LONG objectId = 0;
    LONG masterId = 0;
    BYTE originId[QNOLongId::kBufferBytes] = {};
    char name[129] = {};  // the column holds 128 bytes
  } row;
  struct Bind {
    void* value;
    const char* column;
    DWORD type;
    LONG length;
  } const binds[] = {
      {&row.containerId, "ContainerId", 0x1, 4}, {&row.contextId, "ContextId", 0x1, 4},
      {&row.classId, "ClassId", 0x1, 2},         {&row.startVersion, "StartVersion", 0x1, 4},
      {&row.endVersion, "EndVersion", 0x201, 4}, {&row.objectId, "ObjectId", 0x1, 4},
      {&row.masterId, "MasterId", 0x1, 4},
  };
  // The name is written with the row (as a later save's name property
  // writes it), so that the rows of a model stored by Save As carry them.
  if (proc->BulkCopyBind(row.name, 1, "ObjectName", 9, 0x2, sizeof row.name) != kTvrOk) {
    proc->BulkCopyDone();
    return transaction.End(kTvrBindFailed);
  }
  // Columns 1 to 7 follow the order of the binds array, so an entry moved there changes its column
  // number. ObjectName is already bound as 9, and OriginId gets 8 inside the row loop.
  int column = 1;
  for (const Bind& b : binds) {
    if (proc->BulkCopyBind(b.value, 0, b.column, column++, b.type, b.length) != kTvrOk) {
      proc->BulkCopyDone();
      return transaction.End(kTvrBindFailed);
    }
  }

  CQNTimer timer(1, 10);
  CharsetMismatchQuiet quiet(proc->GetDbmsType() == 173);
  row.containerId = container != nullptr ? static_cast<LONG>(container->GetId()) : 0;
  for (CQNObject* object = iterator->GetFirst(0); object != nullptr; object = iterator->GetNext()) {
    // In a first save each object is its own master, so both ids are the same.
    row.objectId = row.masterId = static_cast<LONG>(object->GetId());
    row.classId = object->GetClass();
    const bool noOrigin = object->IsOriginIdNull();
    if (noOrigin) {
      std::memset(row.originId, 0, sizeof row.originId);
    } else {
      QNOLongId(object->GetOriginIdPtr()).GetBuffer(row.originId);
    }
    // Bound anew for each row because the type flags and the length depend on whether this object
    // has an origin id; a null one is sent with length 0.
    if (proc->BulkCopyBind(row.originId, 0, "OriginId", 8, noOrigin ? 0x240 : 0x40,
                           noOrigin ? 0 : QNOLongId::kBufferBytes) != kTvrOk) {
      proc->BulkCopyDone();
      return transaction.End(kTvrBindFailed);
    }
    CQNObject* context = object->GetContext();
    row.contextId = context != nullptr ? static_cast<LONG>(context->GetId()) : 0;
    // The object itself is changed, not just the row: a version of 0 becomes 1 and stays so in
    // memory.
    if (object->GetVersion() == 0) object->SetVersion(1);
    row.startVersion = static_cast<LONG>(object->GetVersion());
    CopyName(object->GetName(), row.name, sizeof row.name);
    const TVRRC rc = repository->BulkCopySendRow();
    if (rc != 0) {
      proc->BulkCopyDone();
      return transaction.End(rc);
    }
  }
  // The object rows must be finished before the property saver starts its own writing on the
  // connection.
  TVRRC rc = repository->FlushBulkCopy();
  if (rc != 0) return transaction.End(rc);
  repository->ShowTiming(timer, nullptr, pm::repocore::LayerText(kIdsWriteObjectTable).c_str(), 1);

  TVRRC saved = 0;
  {
    // The saver reports through saved, both when it is set up and later. The block ends its life
    // before saved is read again below, so a failure noted while it closes still counts.
    CQNPhysPropBulkSave saver(container, &saved);
    if (saved != 0) {
      rc = kTvrBindFailed;
    } else {
      // The owners are gathered first, so saving properties does not depend on the iterator
      // keeping its position. The container comes first, as its properties are part of the count.
      std::vector<CQNObject*> owners;
      if (container != nullptr) owners.push_back(container);
      for (CQNObject* o = iterator->GetFirst(0); o != nullptr; o = iterator->GetNext())
        owners.push_back(o);
      for (CQNObject* owner : owners) {
        CQNPhysPropIter* properties = owner->GetPropertyIterator();
        if (properties == nullptr) continue;
        // The code is tested before Advance, so after a failed save no further property is
        // fetched. Each property and the property iterator are deleted here, on failure too.
        while (rc == 0 && properties->Advance()) {
          CQNProperty* property = properties->GetValue();
          if (property == nullptr) continue;
          rc = property->Save(&saver);
          delete property;
        }
        delete properties;
        if (rc != 0) break;
      }
    }
  }
  if (rc == 0) rc = saved;
  // The message stays quiet through the property rows as well, and is heard again before the
  // transaction ends.
  quiet.Lift();
  if (rc != 0) return transaction.End(rc);
  repository->ShowTiming(timer, nullptr, pm::repocore::LayerText(kIdsWritePhysicalProps).c_str(),
                         1);
  return transaction.End(0);
}

// --- Subject areas ---

void CQNSubjectArea::AddMember(CQNObject* member) {
  // The set rejects duplicates and answers ContainsObject, while the vector keeps the order of
  // adding. Both must hold the same members, so a change to one needs the same change to the
  // other.
  if (member != nullptr && m_MemberSet.insert(member).second) m_Members.push_back(member);
}

void CQNSubjectArea::RemoveMemberAt(int index) {
  if (index < 0 || index >= GetMemberCount()) return;
  // The set entry goes first because its key is read from the vector. Members behind the index
  // move down by one, which matters to a caller removing several by position.
  m_MemberSet.erase(m_Members[static_cast<std::size_t>(index)]);
  m_Members.erase(m_Members.begin() + index);
}

bool CQNSubjectArea::ContainsObject(const CQNObject* member) const {
  return m_MemberSet.count(member) != 0;
}

namespace {

TVRRC WriteSubjectAreas(CQNIterator* iterator, CQNRepository* repository, CQNServerProc* proc);

}  // namespace

TVRRC CQNSubjectArea::ServerPopulate(CQNIterator* iterator) {
  CQNRepository* repository = m_pCurrentRepository;
  CQNServerProc* proc = GetServerProc();
  if (iterator == nullptr) return 0;
  if (repository == nullptr || proc == nullptr) return kTvrBulkStartFailed;
  pm::repocore::PopulationTransaction transaction;
  // WriteSubjectAreas simply returns its code from wherever it stops; End turns that into a commit
  // or a rollback in one place.
  return transaction.End(WriteSubjectAreas(iterator, repository, proc));
}

namespace {

TVRRC WriteSubjectAreas(CQNIterator* iterator, CQNRepository* repository, CQNServerProc* proc) {
  const SHORT areaClass = CQNRepository::m_nSubjectAreaClass;
  CQNObject* container = iterator->GetObject();
  CQNTimer timer(1, 10);
  LONG areaId = 0;
  LONG memberId = 0;
  if (proc->BulkCopyInit("qnSubjectArea") != kTvrOk) return kTvrBulkStartFailed;
  if (proc->BulkCopyBind(&areaId, 0, "SubjectAreaId", 1, 0x1, 4) != kTvrOk) {
    proc->BulkCopyDone();
    return kTvrBindFailed;
  }
  // Areas are remembered during the first pass, so the members can be written later without
  // walking the iterator again. Two areas with 3 and 0 members give 2 rows in the first table and
  // 3 in the second.
  std::vector<CQNSubjectArea*> areas;
  for (CQNObject* o = iterator->GetFirst(areaClass); o != nullptr; o = iterator->GetNext()) {
    // The class is tested again before the cast, because GetNext is not told which class is
    // wanted.
    if (o->GetClass() != areaClass) continue;
    areas.push_back(static_cast<CQNSubjectArea*>(o));
    areaId = static_cast<LONG>(o->GetId());
    const TVRRC rc = repository->BulkCopySendRow();
    if (rc != 0) {
      proc->BulkCopyDone();
      return rc;
    }
  }
  // The first table has to be flushed before BulkCopyInit starts the next one on the same
  // connection.
  TVRRC rc = repository->FlushBulkCopy();
  if (rc != 0) return rc;
  if (proc->BulkCopyInit("tvr_Subject_Area_Member") != kTvrOk) return kTvrBulkStartFailed;
  if (proc->BulkCopyBind(&areaId, 0, "SubjectAreaId", 1, 0x1, 4) != kTvrOk ||
      proc->BulkCopyBind(&memberId, 0, "MemberId", 2, 0x1, 4) != kTvrOk) {
    proc->BulkCopyDone();
    return kTvrBindFailed;
  }
  for (CQNSubjectArea* area : areas) {
    areaId = static_cast<LONG>(area->GetId());
    for (int i = 0; i < area->GetMemberCount(); ++i) {
      CQNObject* member = area->GetMember(i);
      // A container supplies the id to be stored for a member. Without one the member's own id is
      // used, or 0 when the member is null.
      memberId =
          static_cast<LONG>(container != nullptr ? container->GetReferenceId(member)
                                                 : (member != nullptr ? member->GetId() : 0));
      rc = repository->BulkCopySendRow();
      if (rc != 0) {
        proc->BulkCopyDone();
        return rc;
      }
    }
  }
  rc = repository->FlushBulkCopy();
  if (rc == 0)
    repository->ShowTiming(timer, nullptr, pm::repocore::LayerText(kIdsWriteSubjectAreas).c_str(),
                           1);
  return rc;
}

}  // namespace
