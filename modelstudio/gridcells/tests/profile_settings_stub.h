#pragma once
// The program's default-section profile settings kept in memory while a
// test runs: the hooks are pointed at a map and given back afterwards.
#include <map>
#include <string>

#include "procdata/geometry/hooks.h"

namespace pm::test {

class InMemoryProfileSettings {
 public:
  InMemoryProfileSettings() {
    Map().clear();
    savedGet_ = get_default_sect_profile_string;
    savedPut_ = write_default_sect_profile_string;
    get_default_sect_profile_string = &Get;
    write_default_sect_profile_string = &Put;
  }
  ~InMemoryProfileSettings() {
    get_default_sect_profile_string = savedGet_;
    write_default_sect_profile_string = savedPut_;
  }
  InMemoryProfileSettings(const InMemoryProfileSettings&) = delete;
  InMemoryProfileSettings& operator=(const InMemoryProfileSettings&) = delete;

  static std::map<std::string, std::string>& Map() {
    static std::map<std::string, std::string> settings;
    return settings;
  }

 private:
  static std::string Get(const char* name, const char* fallback) {
    const auto it = Map().find(name);
    return it == Map().end() ? fallback : it->second;
  }
  static int Put(const char* name, const char* value) {
    Map()[name] = value;
    return 1;
  }
  PFN_get_default_sect_profile_string savedGet_;
  PFN_write_default_sect_profile_string savedPut_;
};

}  // namespace pm::test
