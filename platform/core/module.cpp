/*
 * Keeps the process-wide table of modules: a name is reduced to a key, the key finds or makes one
 * record, and the record's address, cast to HINSTANCE, is the handle callers hold. Records are
 * added but not removed here, so an address goes on naming the same module. One mutex guards the
 * table; it is not recursive, so code that holds it must not call a function that takes it.
 */
#include "platform/core/module.h"

#include <deque>
#include <mutex>

#include "platform/core/codepage.h"

namespace pm::platform {
namespace {

struct ModuleRecord {
  std::string key;
};

struct ModuleTable {
  std::mutex lock;
  std::deque<ModuleRecord> records;  // deque: addresses stay put as it grows
  // Points into records and owns nothing; null until ProgramModule or SetProgramModuleName sets
  // it.
  ModuleRecord* program = nullptr;
};

ModuleTable& Table() {
  static ModuleTable table;
  return table;
}

bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         cp1252::EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

HINSTANCE Handle(ModuleRecord* r) { return reinterpret_cast<HINSTANCE>(r); }

// The caller must hold t.lock. A null result passes through Handle as a null HINSTANCE.
ModuleRecord* FindLocked(ModuleTable& t, const std::string& key) {
  for (auto& r : t.records) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

}  // namespace

std::string ModuleKey(std::string_view name) {
  size_t slash = name.find_last_of("/\\");
  // The folder goes first, so that a ".so." inside a folder name cannot cut the name short.
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  bool so = false;
  // libfoo.so.1.2 -> libfoo.so
  for (size_t pos = name.find(".so."); pos != std::string_view::npos; pos = name.find(".so.")) {
    name = name.substr(0, pos + 3);
  }
  if (EndsWithNoCase(name, ".so")) {
    so = true;
    name.remove_suffix(3);
  } else if (EndsWithNoCase(name, ".dll") || EndsWithNoCase(name, ".exe")) {
    name.remove_suffix(4);
  }
  // "libfoo.so" gives "foo", but "libfoo.dll" stays "libfoo", and "lib.so" stays "lib" rather than
  // becoming empty.
  if (so && name.size() > 3 && name.substr(0, 3) == "lib") name.remove_prefix(3);
  return cp1252::ToLower(name);
}

HINSTANCE GetOrCreateModule(std::string_view name) {
  std::string key = ModuleKey(name);
  auto& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  if (ModuleRecord* r = FindLocked(t, key)) return Handle(r);
  t.records.push_back(ModuleRecord{key});
  return Handle(&t.records.back());
}

HINSTANCE FindModule(std::string_view name) {
  std::string key = ModuleKey(name);
  auto& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  return Handle(FindLocked(t, key));
}

bool IsModule(HINSTANCE module) {
  if (!module) return false;
  auto& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  for (auto& r : t.records) {
    // Compares addresses without reading through the handle, so an arbitrary value can be tested.
    if (Handle(&r) == module) return true;
  }
  return false;
}

std::string ModuleName(HINSTANCE module) {
  if (!IsModule(module)) return {};
  return reinterpret_cast<ModuleRecord*>(module)->key;
}

HINSTANCE ProgramModule() {
  auto& t = Table();
  {
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.program) return Handle(t.program);
  }
  // GetOrCreateModule takes the same mutex, so it runs between the two guarded sections. Another
  // thread may name the program in that gap, hence the second test below.
  HINSTANCE h = GetOrCreateModule("main");
  std::lock_guard<std::mutex> guard(t.lock);
  if (!t.program) t.program = reinterpret_cast<ModuleRecord*>(h);
  return Handle(t.program);
}

void SetProgramModuleName(std::string_view name) {
  HINSTANCE h = GetOrCreateModule(name);
  auto& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  t.program = reinterpret_cast<ModuleRecord*>(h);
}

}  // namespace pm::platform
