// The DDE client service: the platform's has no DDE; the recording double
// answers from its scripted servers.
#include "platform/core/dde.h"

#include <gtest/gtest.h>

#include "platform/core/services.h"

namespace {

using namespace pm::platform;

TEST(DdeService, ThePlatformHasNoDdeAndTheDoubleAnswersItsScript) {
  std::shared_ptr<DdeService> current = CurrentDdeService();
  // Without a double installed, the current service is NoDde, and its calls report failure or
  // return nothing.
  ASSERT_NE(dynamic_cast<NoDde*>(current.get()), nullptr);
  EXPECT_EQ(current->Initialize(), DMLERR_DLL_NOT_INITIALIZED);
  EXPECT_EQ(current->LastError(), DMLERR_DLL_NOT_INITIALIZED);
  EXPECT_TRUE(current->ConnectList("", "").empty());
  EXPECT_EQ(current->Connect("WinWord", "System"), 0u);

  // Installs the double as the current service for as long as this object lives.
  ScopedService<ScriptedDde> dde(std::make_shared<ScriptedDde>());
  dde->AddServer({"Excel", {"System", "Sheet"}, {{"Topics", "System\tSheet"}}, "", true, {}});
  dde->AddServer({"WinWord", {"System"}, {}, "winword.exe", false, {}});
  EXPECT_TRUE(dde->ConnectList("excel", "").empty());  // not initialised yet
  ASSERT_EQ(dde->Initialize(), DMLERR_NO_ERROR);
  // The name matches without regard to case, and the empty topic matches both of Excel's topics,
  // giving one conversation per topic in listed order.
  const std::vector<DdeConversation> list = dde->ConnectList("excel", "");
  ASSERT_EQ(list.size(), 2u);
  std::string service;
  std::string topic;
  ASSERT_TRUE(dde->QueryNames(list[1], &service, &topic));
  EXPECT_EQ(service + "|" + topic, "Excel|Sheet");
  std::string data;
  EXPECT_TRUE(dde->Request(list[0], "TOPICS", &data));
  EXPECT_EQ(data, "System\tSheet");
  EXPECT_FALSE(dde->Request(list[0], "Other", &data));
  dde->DisconnectList(list);
  EXPECT_EQ(dde->OpenConversations(), 0);

  // A server that is not running is reached only once started.
  EXPECT_TRUE(dde->ConnectList("WinWord", "").empty());
  // Results above 32 mean success, as with WinExec. An unknown program gives 2 and leaves WinWord
  // unreachable.
  EXPECT_EQ(dde->StartServer("other.exe", 2), 2u);
  EXPECT_GT(dde->StartServer("winword.exe", 2), 32u);
  const DdeConversation c = dde->Connect("WinWord", "System");
  ASSERT_NE(c, 0u);
  // The argument counts commands from 1: the first passes and the second is refused. A refused
  // command is still recorded, so Commands lists both.
  dde->RefuseCommand(2);
  EXPECT_TRUE(dde->Execute(c, "[one]"));
  EXPECT_FALSE(dde->Execute(c, "[two]"));
  EXPECT_EQ(dde->LastError(), DMLERR_NOTPROCESSED);
  EXPECT_EQ(dde->Commands(), (std::vector<std::string>{"[one]", "[two]"}));
  dde->Disconnect(c);
  // The handle is dead after Disconnect, so this command fails with a different error from the
  // refused one.
  EXPECT_FALSE(dde->Execute(c, "[three]"));
  EXPECT_EQ(dde->LastError(), DMLERR_NO_CONV_ESTABLISHED);
  dde->Uninitialize();
}

}  // namespace
