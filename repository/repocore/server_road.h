#pragma once
// The server road of the repository layer: the stored-procedure gate
// behind CQNObject::ServerCall, the batch runner, the connection's message
// handlers, and the calls into parts of the layer that come later (the
// describing mode's update records, the server's master information).
#include <string>
#include <vector>

#include "repoobjects_export.h"
#include "repository/dbaccess/dbclient/dbclient.h"
#include "repository/repocore/qn_object.h"

class CMessage;

class CQNUpdate;

// String numbers of the server road.
inline constexpr UINT kIdsDeletingRepository = 21225;
inline constexpr UINT kIdsNoMasterDatabase = 21307;
inline constexpr UINT kIdsUserTwoIds = 21467;
inline constexpr UINT kIdsUserBadType = 21468;
inline constexpr UINT kIdsUserBufferTooSmall = 21469;
inline constexpr UINT kIdsUserBadSetType = 21470;
inline constexpr UINT kIdsServerError = 21471;
inline constexpr UINT kIdsConnectingToServer = 21473;
inline constexpr UINT kIdsInvalidScalarProperty = 21474;
inline constexpr UINT kIdsStoredProcedureFailed = 21475;
inline constexpr UINT kIdsPhysPropNotMapped = 21504;
inline constexpr UINT kIdsMayNotCreate = 21507;
inline constexpr UINT kIdsDatabaseMissing = 21514;
inline constexpr UINT kIdsMayNotDelete = 21515;
inline constexpr UINT kIdsMayNotRename = 21516;
inline constexpr UINT kIdsOdbcServerError = 21557;
inline constexpr UINT kIdsBatchFileMissing = 21560;
inline constexpr UINT kIdsNoServer = 21758;
inline constexpr UINT kIdsConnectError = 21759;
inline constexpr UINT kIdsLogonFailed = 21760;
inline constexpr UINT kIdsSelectIntoOff = 21772;
inline constexpr UINT kIdsNoProfile = 21775;
// Our own: a batch argument or procedure name that is not a plain name.
inline constexpr UINT kIdsRefusedName = 33803;
// Our own: a repository deletion without master information.
inline constexpr UINT kIdsDeleteWithoutMaster = 33804;
// Our own: a procedure's refusal, with the reason it gave.
inline constexpr UINT kIdsRepositoryRefused = 33820;
// Our own: a connect that failed, with the server's or the file's reason.
inline constexpr UINT kIdsLogonFailedBecause = 33841;
inline constexpr UINT kIdsRepositoryFileFailed = 33842;
// Our own: the login reaches the server but not the repository's tables.
inline constexpr UINT kIdsNoRepositoryAccess = 33843;
// Our own: a SQLite repository file that is not there.
inline constexpr UINT kIdsNoRepositoryFile = 33844;
// Our own: the connection to the server was lost, with the server's words.
inline constexpr UINT kIdsConnectionLost = 33873;
// Our own: what a class of the server's refusals means for the user (the
// server's own words go to the event log only).
inline constexpr UINT kIdsServerBusy = 33885;
inline constexpr UINT kIdsServerValueOutOfRange = 33886;
inline constexpr UINT kIdsServerRightsRefused = 33887;
inline constexpr UINT kIdsServerConflict = 33888;
// Our own: a refusal past a login's bound for a day, with the reason.
inline constexpr UINT kIdsDailyBoundRefused = 33890;

// The connection's two handlers (server_connection.cpp).
REPOOBJECTS_API int ServerMessageHandler(SqlStruct* conn, const char* text, LONG number,
                                         const char* severity);
REPOOBJECTS_API int ServerErrorHandler(SqlStruct* conn, const char* text, LONG number,
                                       const char* severity);

namespace pm::repocore {

// Whether an ODBC state says that an open connection is gone: a broken
// link, or a server that ended the session (shut down, crashed). A refused
// logon is not one.
REPOOBJECTS_API bool IsConnectionLossState(const char* state);

// The reason of a lost connection as its message says it, from the
// driver's text: the driver joins the server's words and its own with ";"
// and a line break and may say a line twice; each line is said once,
// without the driver's bracketed prefixes.
REPOOBJECTS_API std::string LossReason(const std::string& text);

// A repository function's refusal ("Refused: reason") in the program's
// words, kIdsDailyBoundRefused for a login's bound for a day.
REPOOBJECTS_API CMessage* RefusalMessage(std::string reason, DWORD number);

// The program's own message for a server refusal of a known class, by its
// SQL state; null for any other state. The class: the repository busy (a
// lock or statement timeout, a deadlock, a serialization failure, an
// object in use), a number out of range or beyond a limit, the login's
// rights, a conflict with stored data. A refusal the repository's own
// functions word for the user ("Refused: ...") keeps its words.
REPOOBJECTS_API CMessage* ServerStateMessage(const std::string& state, const std::string& text,
                                             LONG number);
// Whether a held server error says the call waited out another
// connection's lock (its state, or a driver that gives only the text).
REPOOBJECTS_API bool WaitedOutALock(const std::string& state, const std::string& text);
// The connect's message for that: the repository named is busy.
REPOOBJECTS_API CMessage* RepositoryBusyMessage(const char* name, DWORD number);

// The two forms of the gate (server_gate.cpp).
// A server message that names the rights-refusal constraint: the call
// under way was refused for the caller's rights (its answer becomes 47).
REPOOBJECTS_API void NoteServerRefusalText(const char* text);
REPOOBJECTS_API TVRRC GateCall(const char* procedure, std::vector<ServerCallParam>& params);
REPOOBJECTS_API TVRRC GateCallTable(const char* procedure, HRTM arguments);

// Replaces "%1" to "%9" (the placeholder character given) in a statement
// with the texts; a placeholder not followed by a digit, or followed by 0
// or a digit without a text, stays as it stands.
REPOOBJECTS_API std::string SubstituteBatchArguments(const std::string& statement, char placeholder,
                                                     const std::vector<const char*>& args);

// The describing mode's hand-over of an update record to the display list
// being built (CQNObject::AddToScript), which the update scripts supply.
class REPOOBJECTS_API UpdateDisplayHost {
 public:
  virtual ~UpdateDisplayHost() = default;
  // The record the display list keeps for it, or null.
  virtual CQNUpdate* addToScript(CQNUpdate* update) = 0;
};
// Until then a record is not kept and the answer is null.
class REPOOBJECTS_API NoUpdateDisplay : public UpdateDisplayHost {
 public:
  CQNUpdate* addToScript(CQNUpdate*) override { return nullptr; }
};
// The host is not owned; null puts NoUpdateDisplay back.
REPOOBJECTS_API void SetUpdateDisplayHost(UpdateDisplayHost* host);
REPOOBJECTS_API UpdateDisplayHost& CurrentUpdateDisplayHost();
REPOOBJECTS_API CQNUpdate* AddToScript(CQNUpdate* update);

// The server's master information (the master table of the repository
// server) as the connection and the repository's deletion read it.
class REPOOBJECTS_API MasterInfoHost {
 public:
  virtual ~MasterInfoHost() = default;
  // Whether the database exists on the server.
  virtual bool findDB(const char* name) = 0;
  // Whether the current generation's procedures apply: false only when the
  // master information holds the previous generation without a current row.
  virtual bool hasCurrentMasterRow() = 0;
  // The server name the cached master information was loaded for ("" when
  // none is loaded), and the second column of the master row.
  virtual std::string loadedServerName() = 0;
  virtual std::string masterRowValue() = 0;
  // Empties the cached server name (loaded afresh next time).
  virtual void forgetServerName() = 0;
  // Discards the cached master information.
  virtual void clear() = 0;
  // Records the installation's build number for the master database.
  virtual void readClientBuildNumber() = 0;
};
// The cached CQNMasterInfo's answers; tests derive theirs from it. Only the
// cached instance is read where none may be loaded yet (status, deletion),
// so those members send nothing to the server.
class REPOOBJECTS_API BuiltMasterInfo : public MasterInfoHost {
 public:
  bool findDB(const char* name) override;
  bool hasCurrentMasterRow() override;
  std::string loadedServerName() override;
  std::string masterRowValue() override;
  void forgetServerName() override;
  void clear() override;
  void readClientBuildNumber() override;
};
// The host is not owned; null puts BuiltMasterInfo back.
REPOOBJECTS_API void SetMasterInfoHost(MasterInfoHost* host);
REPOOBJECTS_API MasterInfoHost& CurrentMasterInfoHost();

// While one lives, a procedure's refusal is kept here instead of being
// shown: the caller may have better words for it (a session that another
// connection ended) and shows one message. Holders nest; the innermost
// keeps the refusal.
class REPOOBJECTS_API HeldRefusal {
 public:
  HeldRefusal();
  ~HeldRefusal();
  HeldRefusal(const HeldRefusal&) = delete;
  HeldRefusal& operator=(const HeldRefusal&) = delete;

  // Stops holding: later refusals are shown as they come.
  void Release();
  // Shows and logs the kept refusal, if there is one, as the handler would
  // have shown it.
  void Show();
  // The handler's hand-over: true when a live holder kept the reason.
  static bool Keep(const std::string& reason, LONG number);

 private:
  HeldRefusal* m_pOuter = nullptr;
  bool m_bHolding = true;
  bool m_bKept = false;
  std::string m_strReason;
  LONG m_nNumber = 0;
};

// While one lives, the server's errors are not shown (they are still
// logged): the first one's words are kept, for one message of the caller's
// that says what failed and why. Holders nest; the innermost keeps them.
class REPOOBJECTS_API HeldServerErrors {
 public:
  // kept false: the errors are not logged either (the close of a
  // connection that never opened).
  explicit HeldServerErrors(bool logged = true);
  ~HeldServerErrors();
  HeldServerErrors(const HeldServerErrors&) = delete;
  HeldServerErrors& operator=(const HeldServerErrors&) = delete;

  bool Any() const { return !m_strFirst.empty(); }
  // The first error's text without the driver's bracketed prefixes, its
  // SQL state (ODBC clients; else empty) and its number.
  const std::string& First() const { return m_strFirst; }
  const std::string& FirstState() const { return m_strFirstState; }
  LONG FirstNumber() const { return m_nFirstNumber; }
  // The handlers' hand-over: true when a live holder took the error.
  static bool Take(const std::string& text, const std::string& state = {}, LONG number = 0);
  // Whether the live holder keeps the errors out of the log.
  static bool Unlogged();

 private:
  HeldServerErrors* m_pOuter = nullptr;
  bool m_bLogged = true;
  std::string m_strFirst, m_strFirstState;
  LONG m_nFirstNumber = 0;
};

}  // namespace pm::repocore
