#pragma once
// A virtual Open Client registered as "LIBCT.DLL" and "LIBCS.DLL":
// scripted results (rows, parameters, procedure statuses, failures),
// server messages and failing steps; it records the calls it gets.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "repository/dbaccess/dbclient/ctlib_module.h"

namespace pm::dbtest {

struct CtColumn {
  std::string name;
  LONG datatype = pm::dbclient::ctlib::kChar;
  LONG maxlength = 255;
};

// A cell: text for char and text columns, a decimal number for integer
// columns, the raw bytes for binary and date-time columns; nullopt is a
// null.
using CtCell = std::optional<std::string>;

struct CtResult {
  LONG type = pm::dbclient::ctlib::kRowResult;
  std::vector<CtColumn> columns;
  std::vector<std::vector<CtCell>> rows;
};

struct CtMessage {
  LONG number = 0;
  LONG state = 0;
  LONG severity = 0;
  std::string text;
  LONG length = -1;  // the length the library reports; -1: the text's
};

struct VirtualCtlib {
  std::set<std::string> missing;                     // entries left out of either library
  std::set<std::string> failing;                     // entries that answer failure
  std::vector<CtResult> results;                     // what every sent command answers
  std::vector<CtMessage> messagesOnSend;             // server messages ct_send delivers
  std::size_t pieceSize = 500;                       // ct_get_data hands out at most this much
  LONG lastGetData = pm::dbclient::ctlib::kEndItem;  // ct_get_data's answer at the end
  std::vector<std::string> calls;                    // "name" or "name:arguments"
  int fetched = 0;                                   // rows ct_fetch handed out
  int contextsAlive = 0;                             // allocated and not dropped
  pm::dbclient::ctlib::ClientMessageHandler clientHandler = nullptr;
  pm::dbclient::ctlib::ServerMessageHandler serverHandler = nullptr;
  void* lastContext = nullptr;

  int Count(const std::string& call) const;
  std::vector<std::string> Starting(const std::string& prefix) const;
};

// Registers the double under both library names; the state must outlive
// its use. `withoutLibcs` registers LIBCT.DLL only.
void InstallVirtualCtlib(VirtualCtlib* state, bool withoutLibcs = false);
void RemoveVirtualCtlib();

// An 8-byte date-time cell (days since 1900 and 1/300 seconds).
std::string CtDate(std::int32_t days, std::uint32_t ticks);

}  // namespace pm::dbtest
