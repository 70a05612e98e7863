// The recording connection: scripted answers, raised messages, outputs.
#include "repository/dbaccess/testing/recording_connection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pm::dbtest {

namespace {

std::string ValueText(DWORD flags, const void* value, LONG length) {
  if (value == nullptr || (flags & 0x200) != 0) return "NULL";
  if ((flags & 0xFF) == 0x1) {
    long v = 0;
    if (length == 1) v = *static_cast<const signed char*>(value);
    if (length == 2) v = *static_cast<const short*>(value);
    if (length == 4) v = *static_cast<const int*>(value);
    return std::to_string(v);
  }
  if ((flags & 0xFFFF8000u) != 0) return "OUT";
  if ((flags & 0xFF) == 0x2 || (flags & 0xFF) == 0x20) {
    const auto* text = static_cast<const char*>(value);
    return std::string(text, strnlen(text, length > 0 ? static_cast<std::size_t>(length) : 4096));
  }
  return "?";
}

}  // namespace

TVRRC RecordingConnection::Step(CQNServerProc* proc, const char* name,
                                const std::string& argument) {
  calls.push_back(argument.empty() ? std::string(name) : std::string(name) + ":" + argument);
  auto raised = messages.find(name);
  if (raised != messages.end()) {
    std::vector<RecordedMessage> list = std::move(raised->second);
    messages.erase(raised);
    for (const RecordedMessage& m : list) {
      SqlErrorProc handler = m.toErrorHandler ? errorProc : messageProc;
      std::string detail = m.state.empty() ? std::to_string(m.severity) : m.state;
      if (handler != nullptr)
        handler(proc->m_pConnection, m.text.c_str(), m.number, detail.c_str());
    }
  }
  const std::string step = name;
  auto it = answers.find(name);
  TVRRC rc = kTvrOk;
  if (it != answers.end() && !it->second.empty()) {
    rc = it->second.front();
    it->second.pop_front();
  } else if (step == "FetchRow") {
    rc = kTvrNoMore;
  } else if (step == "GetResults") {
    // One result set after each execution, then no more.
    rc = pendingResults > 0 ? kTvrOk : kTvrNoMore;
  }
  if (step == "GetResults" && pendingResults > 0) --pendingResults;
  if ((step == "CallExecute" || step == "ExecuteCommand") && rc == kTvrOk) pendingResults = 1;
  return rc;
}

TVRRC RecordingConnection::Init(CQNServerProc* proc, SqlErrorProc message, SqlErrorProc error) {
  messageProc = message;
  errorProc = error;
  return Step(proc, "Init", "");
}

TVRRC RecordingConnection::SetParam(CQNServerProc*, int index, DWORD flags, void* value,
                                    LONG length) {
  char head[64];
  std::snprintf(head, sizeof head, "SetParam:%d,0x%lx,%ld,", index,
                static_cast<unsigned long>(flags), static_cast<long>(length));
  calls.push_back(head + ValueText(flags, value, length));
  return kTvrOk;
}

TVRRC RecordingConnection::RetrieveValue(CQNServerProc* proc, int index, DWORD flags, void* buffer,
                                         LONG length) {
  TVRRC rc = Step(proc, "RetrieveValue", std::to_string(index));
  if (rc != 0) return rc;
  auto it = outputs.find(index);
  if (it == outputs.end() || buffer == nullptr) return kTvrOk;
  const std::string& bytes = it->second;
  if ((flags & 0xFF) == 0x2) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), length > 0 ? length - 1 : 0);
    std::memcpy(buffer, bytes.data(), n);
    static_cast<char*>(buffer)[n] = '\0';
  } else {
    std::memcpy(buffer, bytes.data(), std::min<std::size_t>(bytes.size(), length));
  }
  return kTvrOk;
}

TVRRC RecordingConnection::RetrieveTable(CQNServerProc* proc, HRTM* table, const char* name) {
  TVRRC rc = Step(proc, "RetrieveTable", name ? name : "");
  if (rc != 0 || tableRow.empty()) return rc;
  HRTM t = rtm_create(name ? name : "", 1, static_cast<int>(tableRow.size()));
  for (std::size_t c = 0; c < tableRow.size(); ++c) {
    std::string column = c < tableColumns.size() ? tableColumns[c] : "c" + std::to_string(c);
    rtm_col_add(t, tableRow[c].type, column.c_str());
  }
  HRTMROW row = rtm_row_add(t);
  for (std::size_t c = 0; c < tableRow.size(); ++c) {
    const RecordedCell& cell = tableRow[c];
    if (!cell.value) {
      rtm_set_null(t, row, static_cast<int>(c));
    } else if (cell.type == RTM_COL_STRING) {
      rtm_row_set(t, row, static_cast<int>(c), RtmValue::Text(cell.value->c_str()));
    } else {
      rtm_row_set(t, row, static_cast<int>(c), RtmValue::Number(std::atol(cell.value->c_str())));
    }
  }
  *table = t;
  return kTvrOk;
}

std::vector<std::string> RecordingConnection::Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls) {
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  }
  return out;
}

int RecordingConnection::Count(const std::string& call) const {
  int n = 0;
  for (const std::string& c : calls) n += c == call ? 1 : 0;
  return n;
}

std::string RecordingConnection::Number(long value, int size) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  for (int i = 0; i < size; ++i)
    bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace pm::dbtest
