// The synchronizer's command text and password line come from outside (the
// starting program, a user's shell): parsing never fails, a parse that
// succeeds keeps every field within its limit with server and server type
// set, and the password line read from a pipe never exceeds its limit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/process.h"
#include "repository/reposync/sync_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  pm::reposync::SyncConnection c;
  if (pm::reposync::HasConnectionOption(text) &&
      pm::reposync::ParseConnectionFields(text.substr(2), c)) {
    if (c.server.empty() || c.serverType.empty()) std::abort();
    if (c.server.size() > pm::reposync::kFieldLimit || c.user.size() > pm::reposync::kFieldLimit ||
        c.serverType.size() > pm::reposync::kFieldLimit ||
        c.master.size() > pm::reposync::kMasterLimit || c.windowsAuth > 1)
      std::abort();
  }
  // The same bytes as standard input (a pipe holds them whole).
  if (size > 60000) return 0;
  const int fd = pm::platform::OpenInputPipe(text);
  if (fd < 0) std::abort();
  std::string password;
  const pm::reposync::PasswordLine r = pm::reposync::ReadPasswordLine(fd, password);
  pm::platform::CloseInput(fd);
  if (password.size() > pm::reposync::kPasswordLimit) std::abort();
  if ((r == pm::reposync::PasswordLine::kRead) == password.empty()) std::abort();
  if (password.find('\n') != std::string::npos) std::abort();
  return 0;
}
