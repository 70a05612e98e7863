// The library's life in the process: its resources join the class library's
// resource chain while it is loaded and leave it when it is unloaded.
#include "repository/repodialogs/repodialogs_module.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"

namespace pm::repodialogs {

HINSTANCE RepoDialogsModule() { return pm::platform::GetOrCreateModule("repodialogs"); }

std::string RepoDialogsText(UINT id) {
  return pm::platform::LoadResourceString(RepoDialogsModule(), id).value_or(std::string());
}

std::string GuestProfileName() {
  constexpr UINT kIdsGuestName = 21576;
  const std::string name =
      pm::platform::LoadResourceString(pm::platform::ProgramModule(), kIdsGuestName)
          .value_or(std::string());
  return name.empty() ? "Guest" : name;
}

}  // namespace pm::repodialogs

namespace {

struct RepoDialogsLibrary {
  HINSTANCE handle;
  RepoDialogsLibrary() : handle(pm::repodialogs::RepoDialogsModule()) {
    pm::platform::JoinResourceChain(handle);
  }
  ~RepoDialogsLibrary() { pm::platform::LeaveResourceChain(handle); }
};

[[maybe_unused]] const RepoDialogsLibrary g_library;

}  // namespace
