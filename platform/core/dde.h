#pragma once
// The DDE client service: conversations with the word processors and
// spreadsheets that offer a service and topics, requests of items and
// execute transactions of macro commands. No DDE exists on this platform:
// the platform's service fails at Initialize with DMLERR_DLL_NOT_INITIALIZED
// and has nothing to connect to. Tests install a recording double with
// scripted servers, topics and answers.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// DDE error codes.
inline constexpr UINT DMLERR_NO_ERROR = 0;
inline constexpr UINT DMLERR_ADVACKTIMEOUT = 0x4000;
inline constexpr UINT DMLERR_BUSY = 0x4001;
inline constexpr UINT DMLERR_DATAACKTIMEOUT = 0x4002;
inline constexpr UINT DMLERR_DLL_NOT_INITIALIZED = 0x4003;
inline constexpr UINT DMLERR_DLL_USAGE = 0x4004;
inline constexpr UINT DMLERR_EXECACKTIMEOUT = 0x4005;
inline constexpr UINT DMLERR_INVALIDPARAMETER = 0x4006;
inline constexpr UINT DMLERR_LOW_MEMORY = 0x4007;
inline constexpr UINT DMLERR_MEMORY_ERROR = 0x4008;
inline constexpr UINT DMLERR_NOTPROCESSED = 0x4009;
inline constexpr UINT DMLERR_NO_CONV_ESTABLISHED = 0x400A;
inline constexpr UINT DMLERR_POKEACKTIMEOUT = 0x400B;
inline constexpr UINT DMLERR_POSTMSG_FAILED = 0x400C;
inline constexpr UINT DMLERR_REENTRANCY = 0x400D;
inline constexpr UINT DMLERR_SERVER_DIED = 0x400E;
inline constexpr UINT DMLERR_SYS_ERROR = 0x400F;
inline constexpr UINT DMLERR_UNADVACKTIMEOUT = 0x4010;

namespace pm::platform {

// A conversation; 0 is none.
using DdeConversation = DWORD;

class PLATFORM_CORE_API DdeService {
 public:
  virtual ~DdeService();
  // A client instance (DMLERR_NO_ERROR) or the error code.
  virtual UINT Initialize() = 0;
  virtual void Uninitialize() = 0;
  // The code of the last failed call.
  virtual UINT LastError() = 0;
  // One conversation with every server of the service (every service when
  // empty) on the topic (every topic it offers when empty).
  virtual std::vector<DdeConversation> ConnectList(const std::string& service,
                                                   const std::string& topic) = 0;
  virtual void DisconnectList(const std::vector<DdeConversation>& list) = 0;
  // The partner's service and topic names of a conversation.
  virtual bool QueryNames(DdeConversation conversation, std::string* service,
                          std::string* topic) = 0;
  // A request of an item as text; false without data.
  virtual bool Request(DdeConversation conversation, const std::string& item,
                       std::string* data) = 0;
  virtual DdeConversation Connect(const std::string& service, const std::string& topic) = 0;
  // An execute transaction of a command; true when the server accepted it.
  virtual bool Execute(DdeConversation conversation, const std::string& command) = 0;
  virtual void Disconnect(DdeConversation conversation) = 0;
  // Starts a server program from a command line with a window state; the
  // answer of WinExec (above 31: started).
  virtual UINT StartServer(const std::string& command, UINT show) = 0;
};

// The platform's service: no DDE. Initialize and everything after it fail
// with DMLERR_DLL_NOT_INITIALIZED; StartServer is WinExec.
class PLATFORM_CORE_API NoDde : public DdeService {
 public:
  UINT Initialize() override { return DMLERR_DLL_NOT_INITIALIZED; }
  void Uninitialize() override {}
  UINT LastError() override { return DMLERR_DLL_NOT_INITIALIZED; }
  std::vector<DdeConversation> ConnectList(const std::string&, const std::string&) override {
    return {};
  }
  void DisconnectList(const std::vector<DdeConversation>&) override {}
  bool QueryNames(DdeConversation, std::string*, std::string*) override { return false; }
  bool Request(DdeConversation, const std::string&, std::string*) override { return false; }
  DdeConversation Connect(const std::string&, const std::string&) override { return 0; }
  bool Execute(DdeConversation, const std::string&) override { return false; }
  void Disconnect(DdeConversation) override {}
  UINT StartServer(const std::string& command, UINT show) override;
};

// Scripted servers: each has a service name, the topics it offers and the
// answers of its items; commands are accepted unless their number (counted
// over all conversations, from 1) is refused. Every call is recorded.
class PLATFORM_CORE_API ScriptedDde : public DdeService {
 public:
  struct Server {
    std::string service;
    std::vector<std::string> topics;
    std::vector<std::pair<std::string, std::string>> items;  // item, answer
    std::string program;  // the command that starts it (when not running)
    bool running = true;
    // Topics a connection by name reaches that the server does not list
    // (the spreadsheet's sheets, which it names in its "Topics" item).
    std::vector<std::string> unlisted;
  };
  struct Call {
    std::string op;  // "Initialize", "ConnectList", "Connect", "Execute", "Request",
                     // "Disconnect", "DisconnectList", "Uninitialize", "StartServer"
    std::string service, topic, text;
    UINT show = 0;
  };
  void AddServer(Server server) { servers_.push_back(std::move(server)); }
  void FailInitialize(UINT code) { initError_ = code; }
  void RefuseCommand(int number) { refused_.push_back(number); }
  void FailConnect() { failConnect_ = true; }

  UINT Initialize() override;
  void Uninitialize() override;
  UINT LastError() override { return lastError_; }
  std::vector<DdeConversation> ConnectList(const std::string& service,
                                           const std::string& topic) override;
  void DisconnectList(const std::vector<DdeConversation>& list) override;
  bool QueryNames(DdeConversation conversation, std::string* service, std::string* topic) override;
  bool Request(DdeConversation conversation, const std::string& item, std::string* data) override;
  DdeConversation Connect(const std::string& service, const std::string& topic) override;
  bool Execute(DdeConversation conversation, const std::string& command) override;
  void Disconnect(DdeConversation conversation) override;
  UINT StartServer(const std::string& command, UINT show) override;

  const std::vector<Call>& Calls() const { return calls_; }
  // The commands executed (accepted or not), in order.
  std::vector<std::string> Commands() const;
  int OpenConversations() const { return static_cast<int>(open_.size()); }
  bool Initialized() const { return initialized_; }

 private:
  struct Open {
    DdeConversation id;
    size_t server;
    std::string topic;
  };
  const Open* Find(DdeConversation conversation) const;
  std::vector<Server> servers_;
  std::vector<Open> open_;
  std::vector<Call> calls_;
  std::vector<int> refused_;
  UINT initError_ = DMLERR_NO_ERROR;
  UINT lastError_ = DMLERR_NO_ERROR;
  bool failConnect_ = false;
  bool initialized_ = false;
  int executed_ = 0;
  DdeConversation next_ = 1;
};

PLATFORM_CORE_API std::shared_ptr<DdeService> InstallService(std::shared_ptr<DdeService> service);
PLATFORM_CORE_API std::shared_ptr<DdeService> CurrentDdeService();

}  // namespace pm::platform
