/*
 * Holds one process-wide DDE service in a mutex-guarded slot and implements the scripted double. A
 * client takes the service from CurrentDdeService, initializes it, connects, and then requests or
 * executes by conversation number. InstallService swaps the service and returns the previous one,
 * so a caller can put it back. The double logs connects, requests and commands before it decides
 * their outcome, so failed ones appear in calls_ too. The mutex covers the slot alone, not the
 * state inside a service.
 */
#include "platform/core/dde.h"

#include <algorithm>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/core/process.h"

namespace pm::platform {
namespace {

std::mutex g_lock;
// A local static is built on first use, so the order of static initialization does not matter.
// Callers hold g_lock while they use the reference.
std::shared_ptr<DdeService>& Slot() {
  static std::shared_ptr<DdeService> slot;
  return slot;
}

bool SameName(const std::string& a, const std::string& b) { return pm::cp1252::EqualsNoCase(a, b); }

}  // namespace

DdeService::~DdeService() = default;

UINT NoDde::StartServer(const std::string& command, UINT show) {
  return ::WinExec(command.c_str(), show);
}

UINT ScriptedDde::Initialize() {
  calls_.push_back({"Initialize", {}, {}, {}, 0});
  // A successful start also clears an older error code. After a scripted failure initialized_
  // stays false, so later connects fail as well.
  lastError_ = initError_;
  initialized_ = initError_ == DMLERR_NO_ERROR;
  return initError_;
}

void ScriptedDde::Uninitialize() {
  calls_.push_back({"Uninitialize", {}, {}, {}, 0});
  initialized_ = false;
}

std::vector<DdeConversation> ScriptedDde::ConnectList(const std::string& service,
                                                      const std::string& topic) {
  calls_.push_back({"ConnectList", service, topic, {}, 0});
  std::vector<DdeConversation> list;
  if (!initialized_) {
    lastError_ = DMLERR_DLL_NOT_INITIALIZED;
    return list;
  }
  // Each matching topic of each running server gets its own conversation. In a fresh double, two
  // servers with two topics and one topic, asked with both names empty, give 1, 2 and 3. Unlisted
  // topics are not reached here, and no match leaves lastError_ as it was.
  for (size_t s = 0; s < servers_.size(); ++s) {
    const Server& server = servers_[s];
    if (!server.running || (!service.empty() && !SameName(server.service, service))) continue;
    for (const std::string& t : server.topics) {
      if (!topic.empty() && !SameName(t, topic)) continue;
      // The server is kept by index, which stays valid when AddServer makes the vector grow.
      open_.push_back({next_, s, t});
      list.push_back(next_++);
    }
  }
  return list;
}

void ScriptedDde::DisconnectList(const std::vector<DdeConversation>& list) {
  calls_.push_back({"DisconnectList", {}, {}, {}, 0});
  for (DdeConversation c : list) {
    std::erase_if(open_, [c](const Open& o) { return o.id == c; });
  }
}

// The pointer goes into open_, so it holds only until the next connect or disconnect changes that
// vector.
const ScriptedDde::Open* ScriptedDde::Find(DdeConversation conversation) const {
  for (const Open& o : open_) {
    if (o.id == conversation) return &o;
  }
  return nullptr;
}

bool ScriptedDde::QueryNames(DdeConversation conversation, std::string* service,
                             std::string* topic) {
  const Open* o = Find(conversation);
  if (!o) {
    lastError_ = DMLERR_NO_CONV_ESTABLISHED;
    return false;
  }
  if (service) *service = servers_[o->server].service;
  if (topic) *topic = o->topic;
  return true;
}

bool ScriptedDde::Request(DdeConversation conversation, const std::string& item,
                          std::string* data) {
  const Open* o = Find(conversation);
  calls_.push_back({"Request", o ? servers_[o->server].service : "", o ? o->topic : "", item, 0});
  if (!o) {
    lastError_ = DMLERR_NO_CONV_ESTABLISHED;
    return false;
  }
  for (const auto& [name, answer] : servers_[o->server].items) {
    if (SameName(name, item)) {
      if (data) *data = answer;
      return true;
    }
  }
  lastError_ = DMLERR_NOTPROCESSED;
  return false;
}

DdeConversation ScriptedDde::Connect(const std::string& service, const std::string& topic) {
  calls_.push_back({"Connect", service, topic, {}, 0});
  if (!initialized_) {
    lastError_ = DMLERR_DLL_NOT_INITIALIZED;
    return 0;
  }
  // With failConnect_ set the loop never runs, and the call ends in the same error as an unknown
  // name.
  for (size_t s = 0; s < servers_.size() && !failConnect_; ++s) {
    const Server& server = servers_[s];
    if (!server.running || !SameName(server.service, service)) continue;
    for (const auto* topics : {&server.topics, &server.unlisted}) {
      for (const std::string& t : *topics) {
        if (SameName(t, topic)) {
          open_.push_back({next_, s, t});
          return next_++;
        }
      }
    }
  }
  lastError_ = DMLERR_NO_CONV_ESTABLISHED;
  return 0;
}

bool ScriptedDde::Execute(DdeConversation conversation, const std::string& command) {
  const Open* o = Find(conversation);
  calls_.push_back(
      {"Execute", o ? servers_[o->server].service : "", o ? o->topic : "", command, 0});
  // Counted before the conversation is checked, so a command on an unknown conversation uses up a
  // number: after one such call, RefuseCommand(2) hits the next command.
  ++executed_;
  if (!o) {
    lastError_ = DMLERR_NO_CONV_ESTABLISHED;
    return false;
  }
  if (std::find(refused_.begin(), refused_.end(), executed_) != refused_.end()) {
    lastError_ = DMLERR_NOTPROCESSED;
    return false;
  }
  return true;
}

void ScriptedDde::Disconnect(DdeConversation conversation) {
  calls_.push_back({"Disconnect", {}, {}, {}, 0});
  std::erase_if(open_, [conversation](const Open& o) { return o.id == conversation; });
}

UINT ScriptedDde::StartServer(const std::string& command, UINT show) {
  calls_.push_back({"StartServer", {}, {}, command, show});
  for (Server& s : servers_) {
    // Running servers are passed over, so repeating a command starts the next stopped server with
    // that program, or returns 2 if there is none.
    if (!s.running && !s.program.empty() && SameName(s.program, command)) {
      s.running = true;
      return 33;
    }
  }
  return 2;  // file not found
}

std::vector<std::string> ScriptedDde::Commands() const {
  std::vector<std::string> out;
  for (const Call& c : calls_) {
    if (c.op == "Execute") out.push_back(c.text);
  }
  return out;
}

std::shared_ptr<DdeService> InstallService(std::shared_ptr<DdeService> service) {
  std::lock_guard<std::mutex> g(g_lock);
  std::shared_ptr<DdeService> previous = Slot();
  // The result is never null. Installing null empties the slot, and the next CurrentDdeService
  // fills it with a NoDde.
  if (!previous) previous = std::make_shared<NoDde>();
  Slot() = std::move(service);
  return previous;
}

std::shared_ptr<DdeService> CurrentDdeService() {
  std::lock_guard<std::mutex> g(g_lock);
  if (!Slot()) Slot() = std::make_shared<NoDde>();
  return Slot();
}

}  // namespace pm::platform
