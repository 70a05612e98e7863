// Settings are read many times at start-up: opening a key and querying a
// value in a store of a few thousand keys, with the parsed tree cached (warm)
// and parsed again from the file (cold); and a lookup in an INI file.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/profile.h"
#include "platform/core/registry.h"
#include "platform/core/testing/program_folder.h"
#include "platform/core/winfile.h"

namespace {

// A private configuration folder with a user tree of about 3000 keys.
struct Store {
  // Owned by this object: the constructor fills the folder, the destructor removes it with all it
  // holds.
  std::string folder;
  Store() {
    folder = pm::test::ProgramFolder("bench_registry");
    // The last argument replaces a value already in the environment. This comes before the store
    // path and the Windows folder are asked for below, so the lookup can follow it.
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    pm::platform::RegKey root;
    pm::platform::RegKey software{"Software", {}, {}};
    // 30 companies of 100 applications give 3000 application keys with 15,000 values. The names
    // start at 100, so c = 17 and a = 50 make "Company117\App150", the key that QueryOnce opens; a
    // smaller loop bound could remove it.
    for (int c = 0; c < 30; ++c) {
      pm::platform::RegKey company{"Company" + std::to_string(100 + c), {}, {}};
      for (int a = 0; a < 100; ++a) {
        pm::platform::RegKey app{"App" + std::to_string(100 + a), {}, {}};
        for (int v = 0; v < 5; ++v)
          app.values.push_back({"value" + std::to_string(v), REG_SZ, "some setting text"});
        company.subkeys.push_back(std::move(app));
      }
      software.subkeys.push_back(std::move(company));
    }
    root.subkeys.push_back(std::move(software));
    std::string path = pm::platform::RegistryStorePath(HKEY_CURRENT_USER);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    pm::platform::WriteStoreFile(path, pm::platform::SerializeRegistryStore(root));

    std::string ini;
    // 20 sections of 30 keys give 600 entries. The key names repeat in each section, so "key25"
    // alone is ambiguous and a lookup must match "Section17" as well.
    for (int s = 0; s < 20; ++s) {
      ini += "[Section" + std::to_string(s) + "]\r\n";
      for (int k = 0; k < 30; ++k)
        ini += "key" + std::to_string(k) + "=value " + std::to_string(k) + "\r\n";
    }
    std::filesystem::create_directories(pm::platform::WindowsFolder());
    pm::platform::WriteStoreFile(pm::platform::WindowsFolder() + "/bench.ini", ini);
  }
  ~Store() { std::filesystem::remove_all(folder); }
};

Store& TheStore() {
  // Built on the first call and kept until exit, so whichever benchmark runs first writes the
  // files and the others reuse them.
  static Store store;
  return store;
}

void QueryOnce(benchmark::State& state) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Company117\\App150", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    state.SkipWithError("open failed");
    return;
  }
  char buf[64];
  // Capacity on the way in, stored length on the way out; the 17 characters of the text fit
  // easily. A failed query still reaches the close below, while a failed open has returned with no
  // key to close.
  DWORD size = sizeof buf;
  if (RegQueryValueEx(key, "value3", nullptr, nullptr, reinterpret_cast<LPBYTE>(buf), &size) !=
      ERROR_SUCCESS)
    state.SkipWithError("query failed");
  RegCloseKey(key);
  benchmark::DoNotOptimize(buf);
}

void BM_RegistryOpenQueryWarm(benchmark::State& state) {
  TheStore();
  // Reset once, ahead of the loop: the first iteration pays for the parse and the later ones find
  // the tree cached.
  pm::platform::ResetRegistry();
  for (auto _ : state) QueryOnce(state);
}
BENCHMARK(BM_RegistryOpenQueryWarm);

void BM_RegistryOpenQueryCold(benchmark::State& state) {
  TheStore();
  for (auto _ : state) {
    pm::platform::ResetRegistry();  // parse the whole file again
    QueryOnce(state);
  }
}
BENCHMARK(BM_RegistryOpenQueryCold);

void BM_IniLookupWarm(benchmark::State& state) {
  TheStore();
  pm::platform::ResetProfileCache();
  char buf[64];
  for (auto _ : state)
    benchmark::DoNotOptimize(
        GetPrivateProfileString("Section17", "key25", "", buf, sizeof buf, "bench.ini"));
}
BENCHMARK(BM_IniLookupWarm);

void BM_IniLookupCold(benchmark::State& state) {
  TheStore();
  char buf[64];
  for (auto _ : state) {
    // Inside the timed loop, so dropping the cache and reading the file again count in each
    // iteration.
    pm::platform::ResetProfileCache();
    benchmark::DoNotOptimize(
        GetPrivateProfileString("Section17", "key25", "", buf, sizeof buf, "bench.ini"));
  }
}
BENCHMARK(BM_IniLookupCold);

}  // namespace
