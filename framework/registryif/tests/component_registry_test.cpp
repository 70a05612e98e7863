/*
 * Checks where and how the component registry stores its active and available lists, and how its
 * state reports a failure. The lists go in through the setters and come back through the getters,
 * while GetRaw and PutRaw look at the stored bytes below the library. Identity() has to run before
 * the first list operation, because without a product identity the operations fail. The fixture
 * drops the singletons around each test, so a failed state does not reach the next one.
 */
#include <string>
#include <vector>

#include "framework/registryif/mil_component_registry.h"
#include "framework/registryif/tests/registryif_test_util.h"

namespace {

using namespace std::string_literals;
using registryif_test::RegistryIfTest;
using registryif_test::Texts;

KWTSList<KWTString> List(std::vector<const char*> texts) {
  KWTSList<KWTString> list;
  for (const char* t : texts) list.append(t);
  return list;
}

TEST_F(RegistryIfTest, AMissingAvailableListFailsForTheRestOfTheProcess) {
  Identity();
  MILComponentRegistry* registry = MILComponentRegistry::GetInstance();
  EXPECT_EQ(MILComponentRegistry::GetInstance(), registry);
  EXPECT_EQ(registry->GetState(), MILComponentRegistry::ok);
  // Opening the section creates its key, but no names are stored below it, so the getter answers
  // null and the state changes from ok to failed.
  EXPECT_EQ(registry->GetAvailableComponentInfo(), nullptr);
  EXPECT_EQ(registry->GetState(), MILComponentRegistry::failed);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\X\\Y\\Z\\Available Add-Ins"))
      << "the key is made empty when it is opened";
  KWTSList<KWTString> active = List({"Demo.AddIn"});
  registry->SetActiveComponentInfo(active);
  EXPECT_EQ(Texts(registry->GetActiveComponentInfo()), std::vector<std::string>{"Demo.AddIn"});
  // The write and the read just before both worked, yet the state stays failed: a later success
  // does not clear it.
  EXPECT_EQ(registry->GetState(), MILComponentRegistry::failed);
}

TEST_F(RegistryIfTest, WithoutIdentityEveryListOperationFails) {
  MILComponentRegistry* registry = MILComponentRegistry::GetInstance();
  KWTSList<KWTString> list = List({"a"});
  // The setter returns nothing, so a failed write shows in the state alone.
  registry->SetActiveComponentInfo(list);
  EXPECT_EQ(registry->GetState(), MILComponentRegistry::failed);
  EXPECT_EQ(registry->GetActiveComponentInfo(), nullptr);
}

TEST_F(RegistryIfTest, ActiveListIsTheUsersAndAvailableTheMachinesInOneSharedList) {
  Identity();
  MILComponentRegistry* registry = MILComponentRegistry::GetInstance();
  const char* entry = "Registered Name: Demo.AddIn; Menu Title: Demo; User Name: Demo Add-In;";
  KWTSList<KWTString> available = List({entry, "Registered Name: B; User Name: Bee;"});
  KWTSList<KWTString> active = List({"Demo.AddIn"});
  registry->SetAvailableComponentInfo(available);
  registry->SetActiveComponentInfo(active);
  EXPECT_EQ(registry->GetState(), MILComponentRegistry::ok);

  DWORD type = 0;
  std::string bytes;
  ASSERT_TRUE(GetRaw(HKEY_CURRENT_USER, "Active Add-Ins", "Names", type, bytes));
  EXPECT_EQ(type, REG_MULTI_SZ);
  // Ten characters, the zero of the string and the closing zero of the list make 12 bytes. The s
  // suffix keeps both zeros, where a plain char pointer would end at the first.
  EXPECT_EQ(bytes, "Demo.AddIn\0\0"s);
  EXPECT_FALSE(GetRaw(HKEY_LOCAL_MACHINE, "Active Add-Ins", "Names", type, bytes));
  ASSERT_TRUE(GetRaw(HKEY_LOCAL_MACHINE, "Available Add-Ins", "Names", type, bytes));
  EXPECT_FALSE(GetRaw(HKEY_CURRENT_USER, "Available Add-Ins", "Names", type, bytes));

  const KWTSList<KWTString>* first = registry->GetActiveComponentInfo();
  EXPECT_EQ(Texts(first), std::vector<std::string>{"Demo.AddIn"});
  const KWTSList<KWTString>* second = registry->GetAvailableComponentInfo();
  // Both getters fill and return one list object, so the pointer from the first call now shows the
  // available entries. Code that needs both lists must copy the first before it asks for the
  // second.
  EXPECT_EQ(second, first);
  EXPECT_EQ(Texts(first), (std::vector<std::string>{entry, "Registered Name: B; User Name: Bee;"}));
  EXPECT_EQ(registry->GetState(), MILComponentRegistry::ok);
}

TEST_F(RegistryIfTest, StoredListsLoseTheirEmptyStringsAndAnEmptyListReadsEmpty) {
  Identity();
  MILComponentRegistry* registry = MILComponentRegistry::GetInstance();
  PutRaw(HKEY_LOCAL_MACHINE, "Available Add-Ins", "Names", REG_MULTI_SZ, "a\0\0b\0\0"s);
  EXPECT_EQ(Texts(registry->GetAvailableComponentInfo()), (std::vector<std::string>{"a", "b"}));
  KWTSList<KWTString> empty;
  registry->SetActiveComponentInfo(empty);
  DWORD type = 0;
  std::string bytes;
  ASSERT_TRUE(GetRaw(HKEY_CURRENT_USER, "Active Add-Ins", "Names", type, bytes));
  EXPECT_EQ(bytes, "\0"s);
  const KWTSList<KWTString>* list = registry->GetActiveComponentInfo();
  // Null stands for a failed read, an empty list for a successful read without names.
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isEmpty());
  EXPECT_EQ(registry->GetState(), MILComponentRegistry::ok);
}

}  // namespace
