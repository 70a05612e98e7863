#pragma once
// A fixture that starts every test with no registryif singletons, a fresh
// registry store (the test environment moves it per test) and helpers that
// read and write the store directly, below the library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/registryif/mil_settings.h"
#include "framework/registryif/registryif_reset.h"
#include "platform/core/registry.h"

namespace registryif_test {

// The identity every test registers: its keys live below Software\X\Y\Z.
inline constexpr const char* kProductPath = "Software\\X\\Y\\Z";

class RegistryIfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::registryif::ResetForTests();
    pm::platform::ResetRegistry();
  }
  void TearDown() override {
    pm::registryif::ResetForTests();
    pm::platform::ResetRegistry();
  }
  static MILProductIdent* Identity() { return MILProductIdent::Initialize("X", "Y", "Z", "1"); }

  // Writes a raw value below root\Software\X\Y\Z\<section>.
  static void PutRaw(HKEY root, const std::string& section, const char* name, DWORD type,
                     const std::string& bytes) {
    HKEY key = nullptr;
    const std::string path = std::string(kProductPath) + "\\" + section;
    ASSERT_EQ(
        RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                            static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Reads a raw value; false when the key or the value is missing.
  static bool GetRaw(HKEY root, const std::string& section, const char* name, DWORD& type,
                     std::string& bytes) {
    HKEY key = nullptr;
    const std::string path = std::string(kProductPath) + (section.empty() ? "" : "\\" + section);
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    bool ok = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
      bytes.assign(size, '\0');
      ok = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()),
                           &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return ok;
  }
  static bool KeyExists(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
};

template <class List>
std::vector<std::string> Texts(const List* list) {
  std::vector<std::string> out;
  if (list != nullptr)
    for (const auto& s : list->items()) out.emplace_back(s.data());
  return out;
}

}  // namespace registryif_test
