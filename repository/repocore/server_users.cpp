// Users on the server and the server reads that belong with them: an
// object's profile assignments, its long description, and the client
// version and build of the master information.
#include <string>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/server_road.h"

namespace {

// The id argument has the lowest bit of kNumber plus the high bits; it marks the one value that
// ServerCreate reads back after the call.
constexpr int kText = 0x2;
constexpr int kNumber = 0x1;
constexpr int kOutNumber = static_cast<int>(0xFFFF8001u);

}  // namespace

// While a display script is being built nothing is sent: a create record goes to AddToScript, the
// answer is 0 and the user's id stays as it was.
TVRRC CQNUser::ServerCreate() {
  TVRRC rc = 0;
  if (m_pDisplayUpdateScript != nullptr) {
    if (CQNClassFactory* factory = GetCurrentClassFactory())
      pm::repocore::AddToScript(
          reinterpret_cast<CQNUpdate*>(factory->CreateDoCreate(this, nullptr)));
  } else {
    BeginServerCreate();
    LONG session = static_cast<LONG>(pm::repocore::CurrentSessionId());
    LONG login = GetServerId();
    std::string name = GetName() != nullptr ? GetName() : "";
    LONG id = 0;
    // The 4 counts the arguments that follow, each given as kind, address and size. The values sit
    // in local variables because the call takes writable addresses.
    rc = ServerCall("qn_User_New", nullptr, 4, kNumber, static_cast<void*>(&session), 4, kNumber,
                    static_cast<void*>(&login), 4, kText, static_cast<void*>(name.data()),
                    static_cast<int>(name.size()), kOutNumber, static_cast<void*>(&id), 4);
    // Id, version and open mark change only after success, so a refused creation leaves the user
    // without a half-set identity.
    if (rc == 0) {
      SetId(static_cast<DWORD>(id));
      SetVersion(1);
      MarkOpen(2);
    }
  }
  EndServerCreate();
  return rc;
}

TVRRC CQNUser::ServerSetProperty(const char* propertyName) {
  return CQNBaseObject::ServerSetProperty(propertyName);
}

TVRRC CQNObject::RetrieveProfileAssignments() {
  HRTM table = 0;
  const TVRRC rc =
      ServerExecuteQuery("Server Get Profile Assignments", nullptr, &table, 5, GetHandle(),
                         m_pCurrentRepository, nullptr, nullptr, nullptr, 0);
  // On success the table passes to SetProfileAssignments and must not be deleted here; on failure
  // the old assignments stay and a table already returned is deleted.
  if (rc == 0) {
    SetProfileAssignments(table);
  } else if (table != 0) {
    rtm_delete(table);
  }
  return rc;
}

// Works on the loaded table only and sends nothing to the server. Rows are blanked rather than
// removed, so row numbers stay valid during the loop, and repeated rows are all caught: handles 7,
// 9, 7 with user 7 become 0, 9, 0.
void CQNObject::RemoveUserFromProfAssignments(DWORD userHandle) {
  const HRTM table = m_hProfileAssignments;
  if (table == 0) return;
  const int col = rtm_col_index(table, "UserHandle");
  if (col < 0) return;
  for (DWORD i = 0; i < rtm_get_nrows(table); ++i) {
    const HRTMROW row = rtm_nth_row(table, i);
    if (!rtm_is_null(col, row) && static_cast<DWORD>(rtm_row_val(col, row).AsLong()) == userHandle)
      rtm_row_set(table, row, col, RtmValue::Number(0));
  }
}

char* CQNObject::ServerGetDescription(char* buffer, int size) {
  HRTM table = 0;
  const TVRRC rc = ServerExecuteQuery("Object Get Description", nullptr, &table, 1, GetHandle(),
                                      m_pCurrentRepository, nullptr, nullptr, nullptr, 0);
  if (rc != 0 || table == 0) {
    if (table != 0) rtm_delete(table);
    return nullptr;
  }
  const int col = rtm_col_index(table, "Value");
  // The text must be fetched before the table is deleted. A missing "Value" column gives null, as
  // a failed query does.
  char* answer = col >= 0 ? rtm_get_text(table, col, buffer, size) : nullptr;
  rtm_delete(table);
  return answer;
}

// The current master row's value, else the previous generation's row's,
// else 0.
namespace {
// The member pointers let both callers share one choice of row. The current row is tested first,
// so it wins when both bits are set.
LONG MasterValue(const char* masterDatabase, LONG (CQNMasterInfo::*current)() const,
                 LONG (CQNMasterInfo::*previous)() const) {
  const CQNMasterInfo* info = CQNObject::ServerGetMasterInfo(masterDatabase);
  if (info == nullptr) return 0;
  if ((info->GetInstallType() & kInstallCurrentRow) != 0) return (info->*current)();
  if ((info->GetInstallType() & kInstallPreviousTables) != 0) return (info->*previous)();
  return 0;
}
}  // namespace

short CQNObject::ServerGetCompatibleClientVersion(const char* masterDatabase) {
  return static_cast<short>(MasterValue(masterDatabase, &CQNMasterInfo::GetThirdValue,
                                        &CQNMasterInfo::GetPreviousThirdValue));
}

void CQNObject::ServerGetClientBuildNumber(const char* masterDatabase) {
  const LONG build = MasterValue(masterDatabase, &CQNMasterInfo::GetFifthValue,
                                 &CQNMasterInfo::GetPreviousFifthValue);
  // Zero becomes an empty string, not "0", so a missing build number reads as no text.
  m_strClientBuildNumber = build != 0 ? std::to_string(build) : std::string();
}
