#pragma once
// What the connection manager keeps and decides without its window: the
// history of recent connections in the profile, the status line, and the
// enabling rules of the login controls. The dialog (connection_manager.h)
// applies them to its controls.
#include <array>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/wintypes.h"
#include "repodialogs_export.h"

struct AppServerInfo;

namespace pm::repodialogs {

// Logins, passwords, server and master names: 63 characters and the end.
inline constexpr int kConnectTextMax = 63;
inline constexpr int kHistoryEntries = 8;

// DBMS kinds the connect dialogs tell apart.
inline constexpr WORD kDbmsSqlServer = 172;
inline constexpr WORD kDbmsSybase = 173;
inline constexpr WORD kDbmsOracle = 174;
inline constexpr WORD kDbmsInformix = 179;
inline constexpr WORD kDbmsOdbcPostgres = 200;
inline constexpr WORD kDbmsOdbcSqlite = 201;

struct HistoryEntry {
  std::string server;
  std::string master;
  std::string typeName;
  bool operator==(const HistoryEntry&) const = default;
};
using ConnectHistory = std::array<HistoryEntry, kHistoryEntries>;

// Reads section "ujm": the earlier single entry ("server", "servertype",
// "ujmmaster") when "server" is set, else "qn1" to "qn8" up to the first
// missing or empty value.
REPODIALOGS_API ConnectHistory ReadConnectHistory(const pm::platform::AppProfile& profile);
// The texts of the history list, up to the first entry without a server:
// `withMaster` (string 30154, "%s on %s [%s]": master, server, type) or
// "%s [%s]" (server, type).
REPODIALOGS_API std::vector<std::string> HistoryItems(const ConnectHistory& history,
                                                      const std::string& withMaster);
// After a connect: drops the earlier single entry, writes the connection
// made as "qn1" ("%s;%s;" for Oracle, without the master), then moves the
// entries read at set-up down one key until the one equal to the
// connection made (keys 2 to 7; "qn8" is never written).
REPODIALOGS_API void SaveConnectHistory(const pm::platform::AppProfile& profile,
                                        const ConnectHistory& asRead, const HistoryEntry& made,
                                        bool oracle);

// String 20714 filled with the server name and the host DBMS name.
REPODIALOGS_API std::string StatusLine(const std::string& format, const std::string& server,
                                       const std::string& typeName);

// The state of the login controls that the enabling rules give.
struct LoginControls {
  bool windowsRadioEnabled = false;
  bool databaseRadioEnabled = false;
  // The radio buttons' checks after the rules ran.
  bool windowsChecked = false;
  // Group box, labels and both edits.
  bool loginFieldsEnabled = true;
  bool connectEnabled = false;
};
// Which login modes a server kind offers: both, database login only, or
// the operating-system login only (the embedded file belongs to the user).
enum class LoginModes { kBoth, kDatabaseOnly, kWindowsOnly };
REPODIALOGS_API LoginModes LoginModesOf(WORD dbmsKind, WORD dbmsVersion);
// The rules for the server type's kind and version (0: no type, which
// offers the database login only), the current check of the Windows radio
// and the login typed.
REPODIALOGS_API LoginControls LoginRules(WORD dbmsKind, WORD dbmsVersion, bool windowsChecked,
                                         const std::string& login);

// A DBMS connection text the history format can hold: at most 63
// characters, no ";". Answers false for a text that does not fit.
REPODIALOGS_API bool IsStorableConnectText(const std::string& text);

// Copies a chosen master database name into the layer's buffer of `size`
// bytes (the terminator included). False, leaving the buffer as it was,
// when the name is empty or does not fit.
REPODIALOGS_API bool CopyMasterName(const std::string& name, char* buffer, int size);

// Overwrites a text before it is let go (password copies).
REPODIALOGS_API void WipeText(std::string& text);
REPODIALOGS_API void WipeText(char* text, std::size_t size);

}  // namespace pm::repodialogs
