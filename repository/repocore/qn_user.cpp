// A repository user filled from the users table and the server's rights.
#include "repository/repocore/qn_user.h"

#include <cstring>
#include <string>

#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/sys_row_maps.h"

namespace {

void ShowAndLog(CMessage* message) {
  message->Display(CQNObject::m_hWndClient);
  message->Log();
}

// A number of 1, 2 or 4 bytes.
void PutIntValue(void* target, WORD size, LONG value) {
  // The value is cut to the width asked for, so 300 stored in one byte reads back as 44. A size of
  // 0 or 3 writes nothing.
  if (size == 1) {
    *static_cast<signed char*>(target) = static_cast<signed char>(value);
  } else if (size == 2) {
    // Copied bytewise, since the caller's buffer need not be aligned for a SHORT.
    const SHORT v = static_cast<SHORT>(value);
    std::memcpy(target, &v, 2);
  } else if (size >= 4) {
    const std::int32_t v = value;
    std::memcpy(target, &v, 4);
  }
}

// Widths 1, 2 and 4 keep their sign: a single byte 0xFF reads as -1, which as a server id means
// unknown. A size of 0 gives 0.
LONG GetIntValue(const void* source, WORD size) {
  if (size == 1) return *static_cast<const signed char*>(source);
  if (size == 2) {
    SHORT v;
    std::memcpy(&v, source, 2);
    return v;
  }
  std::int32_t v = 0;
  std::memcpy(&v, source, size >= 4 ? 4 : size);
  return v;
}

// A missing column (-1) and a null cell both read as the empty text, so callers can pass what
// OptionalColumn answers without testing it.
const char* Text(HRTM, int column, HRTMROW row) {
  if (column < 0 || rtm_is_null(column, row)) return "";
  const char* t = rtm_row_val(column, row).AsText();
  return t != nullptr ? t : "";
}

LONG Number(HRTM, int column, HRTMROW row) {
  if (column < 0 || rtm_is_null(column, row)) return 0;
  return rtm_row_val(column, row).AsLong();
}

}  // namespace

// The class id is read from the static m_nUserClass at construction, so the repository's classes
// must be known before a user is made. AddObject here and DeleteObject in the destructor must be
// given the same size.
CQNUser::CQNUser(const char* name, CQNObject* owner, DWORD id)
    : CQNBaseObject(static_cast<unsigned short>(CQNRepository::m_nUserClass), name,
                    owner != nullptr ? owner : GetCurrentRepository(), id) {
  AddObject(this, sizeof(CQNUser));
}

CQNUser::~CQNUser() {
  Close(0);
  DeleteObject(this, sizeof(CQNUser));
}

// A failure can leave the fields partly filled, as each step writes its results at once: first the
// server id and name, then the id, and last the rights.
TVRRC CQNUser::PostAllocate() {
  CQNRepository* repository = GetCurrentRepository();
  if (repository == nullptr) return kTvrNoProfile;
  // The users table belongs to the repository and is loaded by the first user that needs it; later
  // ones find it there.
  if (repository->GetUsers() == 0) {
    const TVRRC rc = repository->LoadUsers(1);
    if (rc != 0) return rc;
  }
  const HRTM users = repository->GetUsers();
  // Asked again after the load, because LoadUsers can answer 0 and still leave no table.
  if (users == 0) {
    ShowAndLog(new CMessage("No Quillon Users exists; re-run INIT", 0, kSeverityError));
    return kTvrNoProfile;
  }
  const int nameCol = OptionalColumn(users, "ObjectName");
  const int idCol = OptionalColumn(users, "UserId");
  const int serverIdCol = OptionalColumn(users, "ServerUserId");
  const int serverNameCol = OptionalColumn(users, "ServerName");
  HRTMROW found = 0;
  // Names are compared with case, and the first matching row wins. Row handle 0 stands for "not
  // found", which also ends the loop.
  for (DWORD r = 0; r < rtm_get_nrows(users) && found == 0; ++r) {
    const HRTMROW row = rtm_nth_row(users, r);
    if (std::strcmp(Text(users, nameCol, row), GetName()) == 0) found = row;
  }
  if (found == 0) return 0;
  m_nServerId = Number(users, serverIdCol, found);
  m_strServerName = Text(users, serverNameCol, found);
  const DWORD rowId = static_cast<DWORD>(Number(users, idCol, found));
  // An id of 0 is not yet assigned and takes the table's. An object opened as 7 whose row says 9
  // is refused, so one name never stands for two identities.
  if (GetId() != 0 && GetId() != rowId) {
    ShowAndLog(new CMessage(kIdsUserTwoIds, 0, kSeverityError, GetName(), static_cast<long>(rowId),
                            static_cast<long>(GetId())));
    return kTvrFailure;
  }
  SetId(rowId);
  LONG id = static_cast<LONG>(rowId);
  // The call hands back one byte for each right, while the members are ints, so bytes stand in for
  // them. They start with the present values.
  BYTE flags[3] = {static_cast<BYTE>(m_bDbo), static_cast<BYTE>(m_bAdmin),
                   static_cast<BYTE>(m_bNavigator)};
  const int out = static_cast<int>(0xFFFF8001u);
  // The 4 counts the parameters; each follows as a kind, an address and a size in bytes, and the
  // count must change with the list.
  const TVRRC rc = ServerCall("qn_User_GetType", nullptr, 4, 0x1, static_cast<void*>(&id), 4, out,
                              static_cast<void*>(&flags[0]), 1, out, static_cast<void*>(&flags[1]),
                              1, out, static_cast<void*>(&flags[2]), 1);
  // The rights are taken over only from a call that succeeded; otherwise the earlier ones stay.
  if (rc == 0) {
    m_bDbo = static_cast<signed char>(flags[0]);
    m_bAdmin = static_cast<signed char>(flags[1]);
    m_bNavigator = static_cast<signed char>(flags[2]);
  }
  return rc;
}

TVRRC CQNUser::TransformTo(CQNObject* target, const char*, CQNUpdateScript* script) {
  auto* user = dynamic_cast<CQNUser*>(target);
  // A target that is null or no CQNUser is left alone, and the answer is still 0.
  if (script == nullptr && user != nullptr) {
    user->m_strServerName = m_strServerName;
    user->m_nServerId = m_nServerId;
    user->m_bDbo = m_bDbo;
    user->m_bAdmin = m_bAdmin;
  }
  return 0;
}

unsigned CQNUser::Use() { return CQNObject::Use(); }

int CQNUser::IsModified(CQNObject* other) {
  auto* user = dynamic_cast<CQNUser*>(other);
  if (user == nullptr) return 1;
  if (m_strServerName != user->m_strServerName) return 1;
  // An id of -1 is unknown and agrees with any other: 5 against -1 is no change, 5 against 6 is
  // one. The rights are not compared.
  if (m_nServerId != -1 && user->m_nServerId != -1 && m_nServerId != user->m_nServerId) return 1;
  return 0;
}

// The name first selects a number or the text; the checks of type and buffer then follow once for
// all five properties. Other names go to the base class before the value is looked at.
TVRRC CQNUser::GetProperty(const char* name, TVR_DATATYPE type, WORD size, void* value) {
  const std::string property = name != nullptr ? name : "";
  LONG number = 0;
  bool text = false;
  if (property == "Server Id") {
    number = m_nServerId;
  } else if (property == "Server Name") {
    text = true;
  } else if (property == "Is DBO") {
    number = m_bDbo;
  } else if (property == "Is Administrator") {
    number = m_bAdmin;
  } else if (property == "Is Navigator") {
    number = m_bNavigator;
  } else {
    return CQNBaseObject::GetProperty(name, type, size, value);
  }
  // Type 1 is a number and type 2 a text. Asking for "Is DBO" with type 2 fails, and the buffer is
  // zeroed so that the caller reads no stale value.
  if (value == nullptr || type != (text ? 2 : 1)) {
    ShowAndLog(new CMessage(kIdsUserBadType, kTvrBadDataType, kSeverityError, property.c_str(),
                            GetName()));
    if (value != nullptr) std::memset(value, 0, size);
    return kTvrBadDataType;
  }
  if (!text) {
    PutIntValue(value, size, number);
    return 0;
  }
  // The size must also hold the closing zero: a server name of 5 characters needs 6 bytes and is
  // refused at 5.
  if (m_strServerName.size() >= size) {
    ShowAndLog(new CMessage(kIdsUserBufferTooSmall, kTvrBufferTooSmall, kSeverityError,
                            property.c_str(), GetName()));
    std::memset(value, 0, size);
    return kTvrBufferTooSmall;
  }
  std::memcpy(value, m_strServerName.c_str(), m_strServerName.size() + 1);
  return 0;
}

TVRRC CQNUser::SetProperty(const char* name, TVR_DATATYPE type, WORD size, const void* value) {
  const std::string property = name != nullptr ? name : "";
  // The three rights cannot be set here, as the server computes them; their names go on to the
  // base class.
  if (property != "Server Id" && property != "Server Name")
    return CQNBaseObject::SetProperty(name, type, size, value);
  const bool text = property == "Server Name";
  if (value == nullptr || type != (text ? 2 : 1)) {
    ShowAndLog(new CMessage(kIdsUserBadSetType, kTvrBadDataType, kSeverityError, property.c_str()));
    return kTvrBadDataType;
  }
  if (text) {
    // The text is read up to its closing zero and the size is not consulted, so the caller must
    // terminate it.
    m_strServerName = static_cast<const char*>(value);
  } else {
    m_nServerId = GetIntValue(value, size);
  }
  return 0;
}

// The table is reloaded before PostAllocate, which reads the user's row from it. The result of the
// load is not returned from here, but PostAllocate loads again when it finds no table.
TVRRC CQNUser::Refresh(HWND, QNUpdateCallbackProc, int) {
  if (CQNRepository* repository = GetCurrentRepository()) {
    repository->UnloadUsers();
    repository->LoadUsers(1);
  }
  Close(0);
  const TVRRC rc = Open(2);
  if (rc == 0) return PostAllocate();
  return rc;
}
