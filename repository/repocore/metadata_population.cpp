// A new repository's built-in security objects: the five built-in
// permission profiles with their object rows, the default profile
// assignment, and the default permissions a creating client hands over,
// all written by bulk copy.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/message.h"
#include "repository/repocore/metadata_copy.h"
#include "repository/repocore/population.h"
#include "repository/repocore/qn_repository.h"

namespace {

using pm::repocore::BulkTable;
using pm::repocore::kProduct;
using pm::repocore::Progress;
using pm::repocore::Status;

// Ids of layer texts: this one is looked up with LayerText and its text is the name of the query
// to run, while the four below are handed to Status as the step being reported.
constexpr UINT kIdsPermissionProfilesQuery = 21319;
constexpr UINT kIdsCreatingObjects = 21320;
constexpr UINT kIdsCreatingProfiles = 21321;
constexpr UINT kIdsCreatingPermissions = 21322;
constexpr UINT kIdsCreatingAssignment = 21323;
// A position in m_InitProfiles, not a profile id. It has to follow the order of that table: if the
// entries move, the default assignment goes to another profile.
constexpr int kGuest = 4;
constexpr int kMaxPermissionRows = 65535;

}  // namespace

// Adds the name and id of each stored profile to the map and returns the query's code. With no
// result table, or one without both columns, the map stays as it was.
TVRRC CQNRepository::LoadProfileMap(std::map<CString, DWORD>& profiles) {
  // The query runs on m_pQueryServer when there is one. The former m_QueryServer is put back
  // straight after the call, before the result is looked at, so success and failure leave the
  // member alike.
  CQNServerProc* was = m_QueryServer;
  if (m_pQueryServer != nullptr) m_QueryServer = m_pQueryServer.get();
  HRTM table = 0;
  const std::string name = pm::repocore::LayerText(kIdsPermissionProfilesQuery);
  const TVRRC rc =
      ServerExecuteQuery(name.c_str(), nullptr, &table, 10, 0, this, nullptr, nullptr, nullptr, 0);
  m_QueryServer = was;
  if (rc == 0 && table != 0) {
    const int nameCol = rtm_col_index(table, "ProfileName");
    const int idCol = rtm_col_index(table, "ProfileId");
    for (DWORD r = 0; nameCol >= 0 && idCol >= 0 && r < rtm_get_nrows(table); ++r) {
      const HRTMROW row = rtm_nth_row(table, r);
      if (rtm_is_null(nameCol, row)) continue;
      // A null id is stored as 0, but the name still becomes a key. ServerPopulateMetadata tests
      // only for the name, so such a profile counts as existing.
      profiles[rtm_row_val(nameCol, row).AsText()] =
          rtm_is_null(idCol, row) ? 0 : static_cast<DWORD>(rtm_row_val(idCol, row).AsLong());
    }
  }
  // The table belongs to this method and is freed even when the query failed but still set the
  // handle.
  if (table != 0) rtm_delete(table);
  return rc;
}

// Each step leaves through transaction.End with its code, so the object rows, profile rows and
// assignment end together. The steps share m_InitProfiles[i].profileId: the first block sets it,
// and the later blocks and ServerPopulateDefaultPermissions read it.
TVRRC CQNRepository::ServerPopulateMetadata(bool, bool) {
  CQNServerProc* proc = GetServerProc();
  if (proc == nullptr) return kTvrFailure;
  // This commit must stay ahead of the transaction object and the first write below, so that it
  // takes in nothing of this method's own work.
  if (proc->GetDbmsType() == 174) proc->Commit();
  pm::repocore::PopulationTransaction transaction;
  std::map<CString, DWORD> existing;
  TVRRC rc = LoadProfileMap(existing);
  if (rc != 0) return transaction.End(rc);
  // Five ids in one block.
  std::vector<LONG> ids(kInitProfileCount, 0);
  // The count goes in by address and the ids come back in the vector, which must have room for
  // that many. Ids are fetched for existing profiles too; theirs are simply not used.
  LONG wanted = kInitProfileCount;
  rc = ServerCall("qn_Object_GetId", nullptr, 2, 0x1001, static_cast<void*>(&wanted), 4, 0xA001,
                  static_cast<void*>(ids.data()), 4);
  if (rc != 0) return transaction.End(rc);
  const char* repository = GetName() != nullptr ? GetName() : "";

  // The profiles' object rows.
  Status(kIdsCreatingObjects, repository);
  {
    // Bind receives the addresses of these fields once, and the loop changes the values between
    // Sends. The struct therefore has to outlive the copy, and its fields may not move. Both
    // version pairs keep the zeros from row{}.
    struct {
      LONG containerId;
      SHORT classId;
      LONG startVersion[2];
      LONG endVersion[2];
      LONG objectId;
      LONG masterId;
    } row{};
    row.containerId = static_cast<LONG>(GetId());
    row.classId = m_nPermProfileClass;
    BulkTable copy(proc, repository);
    if ((rc = copy.Init("qnObject")) != 0 ||
        (rc = copy.Bind(&row.containerId, "ContainerId", 1, 0x1, 4)) != 0 ||
        (rc = copy.Bind(&row.classId, "ClassId", 3, 0x1, 2)) != 0 ||
        (rc = copy.Bind(row.startVersion, "StartVersion", 4, 0x101, 4)) != 0 ||
        (rc = copy.Bind(row.endVersion, "EndVersion", 5, 0x101, 5)) != 0 ||
        (rc = copy.Bind(&row.objectId, "ObjectId", 6, 0x1, 4)) != 0 ||
        (rc = copy.Bind(&row.masterId, "MasterId", 7, 0x1, 4)) != 0)
      return transaction.End(rc);
    for (int i = 0; i < kInitProfileCount; ++i) {
      const std::string name = pm::repocore::LayerText(m_InitProfiles[i].nameId);
      if (existing.count(name) != 0) {
        // Zero means "not made in this run". It makes the profile loop, the Guest assignment and
        // the default permissions found by index pass this profile over, so what is stored for it
        // is left alone.
        m_InitProfiles[i].profileId = 0;
        continue;
      }
      // A new profile is its own master, so both columns take the same id.
      row.objectId = row.masterId = ids[static_cast<std::size_t>(i)];
      if ((rc = copy.Send()) != 0) return transaction.End(rc);
      Progress(static_cast<long>(i) * 100 / kInitProfileCount);
      // The id is recorded only once the object row has been sent; from here on the later blocks
      // treat the profile as new.
      m_InitProfiles[i].profileId = static_cast<DWORD>(ids[static_cast<std::size_t>(i)]);
    }
    if ((rc = copy.Done()) != 0) return transaction.End(rc);
  }

  // The profile rows.
  Status(kIdsCreatingProfiles, repository);
  {
    // The text fields hold 128 and 250 characters plus the closing zero. The parent stays 0 for
    // every row.
    struct {
      LONG profileId;
      char name[129];
      char description[251];
      SHORT parent;
    } row{};
    BulkTable copy(proc, repository);
    if ((rc = copy.Init("qnPermissionProfile")) != 0 ||
        (rc = copy.Bind(&row.profileId, "ProfileId", 1, 0x1, 4)) != 0 ||
        (rc = copy.Bind(row.name, "ProfileName", 2, 0x2, sizeof row.name)) != 0 ||
        (rc = copy.Bind(row.description, "ProfileDescription", 3, 0x2, sizeof row.description)) !=
            0 ||
        (rc = copy.Bind(&row.parent, "ParentProfileId", 4, 0x1, 2)) != 0)
      return transaction.End(rc);
    for (int i = 0; i < kInitProfileCount; ++i) {
      if (m_InitProfiles[i].profileId == 0) continue;
      row.profileId = static_cast<LONG>(m_InitProfiles[i].profileId);
      const std::string name = pm::repocore::LayerText(m_InitProfiles[i].nameId);
      const std::string description = pm::repocore::LayerText(m_InitProfiles[i].descriptionId);
      std::memset(row.name, 0, sizeof row.name);
      std::memset(row.description, 0, sizeof row.description);
      // At most size minus one characters are copied, so the last byte stays zero: a name of 200
      // characters is cut to 128 and still ends properly.
      std::strncpy(row.name, name.c_str(), sizeof row.name - 1);
      std::strncpy(row.description, description.c_str(), sizeof row.description - 1);
      if ((rc = copy.Send()) != 0) return transaction.End(rc);
      Progress(static_cast<long>(i) * 100 / kInitProfileCount);
    }
    if ((rc = copy.Done()) != 0) return transaction.End(rc);
  }

  // The default assignment: the Guest profile for every user on every
  // object, when Guest was made now.
  Status(kIdsCreatingAssignment, repository);
  {
    // Only profileId is filled in. The zeros left in userId and objectId are what make the row
    // stand for every user and every object.
    struct {
      LONG profileId;
      LONG userId;
      LONG objectId;
    } row{};
    BulkTable copy(proc, repository);
    if ((rc = copy.Init("qnProfileAssignment")) != 0 ||
        (rc = copy.Bind(&row.profileId, "ProfileId", 1, 0x1, 4)) != 0 ||
        (rc = copy.Bind(&row.userId, "UserId", 2, 0x1, 4)) != 0 ||
        (rc = copy.Bind(&row.objectId, "ObjectId", 3, 0x1, 4)) != 0)
      return transaction.End(rc);
    // If Guest existed already, the copy is opened and finished without a row, and an assignment
    // stored earlier is not doubled.
    if (m_InitProfiles[kGuest].profileId != 0) {
      row.profileId = static_cast<LONG>(m_InitProfiles[kGuest].profileId);
      if ((rc = copy.Send()) != 0) return transaction.End(rc);
    }
    if ((rc = copy.Done()) != 0) return transaction.End(rc);
  }
  return transaction.End(0);
}

// With useProfileIds the rows carry real profile ids. Otherwise ProfileIndex is looked up in
// m_InitProfiles, so ServerPopulateMetadata must have run first on this object. The permissions
// are written in a transaction of their own.
TVRRC CQNRepository::ServerPopulateDefaultPermissions(INITPERMSTRUCT* rows, int count,
                                                      int useProfileIds) {
  const char* repository = GetName() != nullptr ? GetName() : "";
  // Checked before the server or a transaction is touched, so a refused call writes nothing.
  // Exactly 65535 rows are still accepted.
  if (count > kMaxPermissionRows) {
    pm::repocore::ReportMessage("Too many default permissions for %s %s: %d (at most %d)",
                                kTvrFailure, kSeverityError, kProduct, repository, count,
                                kMaxPermissionRows);
    return kTvrFailure;
  }
  CQNServerProc* proc = GetServerProc();
  if (proc == nullptr) return kTvrFailure;
  pm::repocore::PopulationTransaction transaction;
  Status(kIdsCreatingPermissions, repository);
  struct {
    LONG profileId;
    SHORT actionId;
    SHORT contextClassId;
    SHORT targetClassId;
    BYTE granted;
  } row{};
  BulkTable copy(proc, repository);
  TVRRC rc = 0;
  if ((rc = copy.Init("qnPermission")) != 0 ||
      (rc = copy.Bind(&row.profileId, "ProfileId", 1, 0x1, 4)) != 0 ||
      (rc = copy.Bind(&row.actionId, "ActionId", 2, 0x1, 2)) != 0 ||
      (rc = copy.Bind(&row.contextClassId, "ContextClassId", 3, 0x1, 2)) != 0 ||
      (rc = copy.Bind(&row.targetClassId, "TargetClassId", 4, 0x1, 2)) != 0 ||
      (rc = copy.Bind(&row.granted, "Granted", 5, 0x1, 1)) != 0)
    return transaction.End(rc);
  // Null rows or a count of 0 send nothing, yet the copy is still opened and finished. The
  // division by count below is reached only when count is above 0.
  for (int i = 0; rows != nullptr && i < count; ++i) {
    const INITPERMSTRUCT& p = rows[i];
    // Stays 0 for an index at or past kInitProfileCount and for a built-in profile that was not
    // made in this run. Such rows are skipped without an error.
    LONG profile = 0;
    if (useProfileIds != 0) {
      profile = p.ProfileId;
    } else if (p.ProfileIndex < kInitProfileCount) {
      profile = static_cast<LONG>(m_InitProfiles[p.ProfileIndex].profileId);
    }
    if (profile == 0) continue;
    row.profileId = profile;
    row.actionId = static_cast<SHORT>(p.ActionId);
    row.contextClassId = static_cast<SHORT>(p.ContextClassId);
    row.targetClassId = static_cast<SHORT>(p.TargetClassId);
    row.granted = p.Granted;
    if ((rc = copy.Send()) != 0) return transaction.End(rc);
    // Skipped rows report no progress, but their positions count: with three rows the values are
    // 0, 33 and 66.
    Progress(static_cast<long>(i) * 100 / count);
  }
  if ((rc = copy.Done()) != 0) return transaction.End(rc);
  return transaction.End(0);
}
