// The server road's readers of outside input: the batch-argument
// substitution (a statement of a script with up to nine texts), the name
// shortening, and the message handler over server texts of every kind of
// server. Invariants: substitution replaces exactly the placeholders that
// have a text and nothing else; a shortened name keeps to its limit and a
// short one stays; the handler neither crashes nor reads outside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/server_road.h"

namespace {

// A connection that answers every step with success.
struct Silent : ServerProcRecorder {
  TVRRC Step(CQNServerProc*, const char*, const std::string&) override { return 0; }
  TVRRC Init(CQNServerProc*, SqlErrorProc, SqlErrorProc) override { return 0; }
  TVRRC SetParam(CQNServerProc*, int, DWORD, void*, LONG) override { return 0; }
  TVRRC RetrieveValue(CQNServerProc*, int, DWORD, void*, LONG) override { return 0; }
  TVRRC RetrieveTable(CQNServerProc*, HRTM*, const char*) override { return 0; }
  const char* DefaultDatabase(CQNServerProc*) override { return ""; }
  int IsConnected(CQNServerProc*) override { return 1; }
};

AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

// What the substitution must give, written the plain way.
std::string Expected(const std::string& s, char mark, const std::vector<const char*>& args) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == mark && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '9') {
      const std::size_t n = static_cast<std::size_t>(s[i + 1] - '1');
      if (n < args.size() && args[n] != nullptr) {
        out.append(args[n]);
        ++i;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t control = data[0];
  const std::uint8_t limitByte = data[1];
  const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);

  // Substitution: the texts are cut from the input at 0x01 bytes; the
  // first part is the statement.
  std::vector<std::string> parts;
  std::size_t at = 0;
  for (;;) {
    const std::size_t cut = rest.find('\x01', at);
    parts.push_back(rest.substr(at, cut == std::string::npos ? std::string::npos : cut - at));
    if (cut == std::string::npos || parts.size() == 11) break;
    at = cut + 1;
  }
  std::vector<const char*> args;
  for (std::size_t i = 1; i < parts.size() && args.size() < 9; ++i)
    args.push_back((control & (1u << (i % 8))) != 0 ? nullptr : parts[i].c_str());
  const char mark = (control & 1u) != 0 ? '&' : '%';
  const std::string statement = parts[0];
  if (pm::repocore::SubstituteBatchArguments(statement, mark, args) !=
      Expected(statement, mark, args))
    std::abort();

  // Shortening within the limit, in every mode.
  const int limit = limitByte % 40;
  std::vector<char> target(static_cast<std::size_t>(limit) + 1);
  const std::string name = statement.substr(0, std::min<std::size_t>(statement.size(), 200));
  if (name.find('\0') == std::string::npos) {
    ShortenName(name.c_str(), target.data(), limit, (control & 2u) != 0 ? '-' : '_', control >> 4);
    const std::string shortened(target.data());
    if (shortened.size() > static_cast<std::size_t>(limit)) std::abort();
    if (name.size() <= static_cast<std::size_t>(limit) && shortened != name) std::abort();
  }

  // The message handler over the text, on each kind of server.
  static Silent silent;
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  const int kinds[] = {172, 173, 174, 179, 200};
  CQNServerProc proc(TypeOfKind(kinds[control % 5]));
  proc.SetRecorder(&silent);
  proc.m_strServerName = "srv";
  CQNObject::m_CurrentServer = &proc;
  const LONG number = static_cast<LONG>(limitByte) * 97 - 3000 + (control & 0x0F) * 20000;
  const std::string severity = parts.size() > 1 ? parts[1] : std::string();
  ServerMessageHandler(nullptr, statement.c_str(), number, severity.c_str());
  ServerErrorHandler(nullptr, statement.c_str(), number, severity.c_str());
  ServerMessageHandler(nullptr, statement.c_str(), number, nullptr);
  CQNObject::m_CurrentServer = nullptr;
  CMessage::ClearEventLog();
  return 0;
}
