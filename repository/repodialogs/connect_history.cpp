/*
 * Turns the recent-connection list into profile strings and back, and settles the login rules as
 * plain values, so no window is needed here. A connect dialog reads the history, shows it as list
 * texts, and after a connect hands the same array back to be saved with the new entry in front.
 * That array must be unchanged since the read, because saving relies on slot i having come from
 * key i + 1. The remaining helpers check, copy and wipe connection texts.
 */
#include "repository/repodialogs/connect_history.h"

#include <cstdio>
#include <cstring>

#include "repository/repodialogs/log_archive.h"

namespace pm::repodialogs {
namespace {

constexpr const char* kSection = "ujm";

std::string Key(int n) { return "qn" + std::to_string(n); }

// The Oracle form keeps its closing ";" because the reader takes the server only when it finds a
// second separator.
std::string Joined(const HistoryEntry& e, bool oracle) {
  return oracle ? e.typeName + ";" + e.server + ";" : e.typeName + ";" + e.server + ";" + e.master;
}

}  // namespace

ConnectHistory ReadConnectHistory(const pm::platform::AppProfile& profile) {
  ConnectHistory history;
  const std::string earlier = profile.GetProfileString(kSection, "server", "");
  if (!earlier.empty()) {
    history[0].server = earlier;
    history[0].typeName = profile.GetProfileString(kSection, "servertype", "");
    history[0].master = profile.GetProfileString(kSection, "ujmmaster", "");
    return history;
  }
  for (int i = 0; i < kHistoryEntries; ++i) {
    const std::string value = profile.GetProfileString(kSection, Key(i + 1).c_str(), "");
    if (value.empty()) break;
    const std::size_t first = value.find(';');
    // A value without a separator leaves its slot blank but does not end the reading; the list
    // texts later stop at that slot.
    if (first == std::string::npos) continue;
    history[i].typeName = value.substr(0, first);
    const std::size_t second = value.find(';', first + 1);
    if (second == std::string::npos) continue;
    history[i].server = value.substr(first + 1, second - first - 1);
    history[i].master = value.substr(second + 1);
  }
  return history;
}

std::vector<std::string> HistoryItems(const ConnectHistory& history,
                                      const std::string& withMaster) {
  std::vector<std::string> items;
  for (const HistoryEntry& e : history) {
    // Stopping instead of skipping keeps item n of the list equal to history[n].
    if (e.server.empty()) break;
    if (!e.master.empty())
      items.push_back(FillTexts(withMaster, {e.master, e.server, e.typeName}));
    else
      items.push_back(e.server + " [" + e.typeName + "]");
  }
  return items;
}

void SaveConnectHistory(const pm::platform::AppProfile& profile, const ConnectHistory& asRead,
                        const HistoryEntry& made, bool oracle) {
  if (!profile.GetProfileString(kSection, "server", "").empty()) {
    profile.WriteProfileString(kSection, "server", nullptr);
    profile.WriteProfileString(kSection, "servertype", nullptr);
    profile.WriteProfileString(kSection, "ujmmaster", nullptr);
  }
  profile.WriteProfileString(kSection, "qn1", Joined(made, oracle).c_str());
  for (int i = 0; i < 6; ++i) {
    const std::string key = Key(i + 2);
    const HistoryEntry& e = asRead[i];
    if (e.typeName.empty()) {
      profile.WriteProfileString(kSection, key.c_str(), nullptr);
      continue;
    }
    // Entries past the match already sit under the right key. With A, B, C read and B made, qn1
    // becomes B, qn2 becomes A, and qn3 still holds C.
    if (e == made) break;
    profile.WriteProfileString(kSection, key.c_str(), Joined(e, false).c_str());
  }
}

std::string StatusLine(const std::string& format, const std::string& server,
                       const std::string& typeName) {
  return FillTexts(format, {server, typeName});
}

LoginModes LoginModesOf(WORD dbmsKind, WORD dbmsVersion) {
  if (dbmsKind == kDbmsOdbcSqlite) return LoginModes::kWindowsOnly;
  if (dbmsKind == kDbmsOdbcPostgres) return LoginModes::kBoth;
  if (dbmsKind == kDbmsOracle && dbmsVersion >= 8) return LoginModes::kBoth;
  if (dbmsKind == kDbmsSqlServer && dbmsVersion >= 7) return LoginModes::kBoth;
  // Sybase, Informix, unknown kinds and older versions, such as SQL Server 6, end here.
  return LoginModes::kDatabaseOnly;
}

LoginControls LoginRules(WORD dbmsKind, WORD dbmsVersion, bool windowsChecked,
                         const std::string& login) {
  LoginControls c;
  switch (LoginModesOf(dbmsKind, dbmsVersion)) {
    case LoginModes::kBoth:
      c.windowsRadioEnabled = c.databaseRadioEnabled = true;
      c.windowsChecked = windowsChecked;
      break;
    case LoginModes::kDatabaseOnly:
      c.windowsChecked = false;
      break;
    case LoginModes::kWindowsOnly:
      c.windowsChecked = true;
      break;
  }
  c.loginFieldsEnabled = !c.windowsChecked;
  // An operating-system login needs no name; a database login needs a non-empty one, while an
  // empty password does not block connecting.
  c.connectEnabled = c.windowsChecked || !login.empty();
  return c;
}

bool IsStorableConnectText(const std::string& text) {
  // A ";" inside a text would shift the fields when the joined value is split again.
  return text.size() <= static_cast<std::size_t>(kConnectTextMax) &&
         text.find(';') == std::string::npos;
}

bool CopyMasterName(const std::string& name, char* buffer, int size) {
  // The size is tested before the cast below, which would turn a negative value into a huge one.
  if (buffer == nullptr || size <= 0 || name.empty()) return false;
  if (name.size() + 1 > static_cast<std::size_t>(size)) return false;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return true;
}

void WipeText(std::string& text) {
  // Writing through volatile keeps the compiler from dropping the zeroing as dead stores before
  // the clear.
  volatile char* p = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = '\0';
  text.clear();
}

void WipeText(char* text, std::size_t size) {
  if (text == nullptr) return;
  volatile char* p = text;
  for (std::size_t i = 0; i < size; ++i) p[i] = '\0';
}

}  // namespace pm::repodialogs
