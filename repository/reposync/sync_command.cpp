/*
 * Checks and splits the connection text, and reads the password separately from a descriptor.
 * ParseConnectionFields cuts and trims fields through Field and fills the result only after all
 * checks pass.
 */
#include "repository/reposync/sync_command.h"

#include <cstring>

#include "platform/core/process.h"
#include "platform/core/trim.h"

namespace pm::reposync {
namespace {

// Field n (from 1): after the (n-1)-th comma, up to the next comma.
std::string_view Field(std::string_view text, int n) {
  // For "a, b ,c" and n = 2, start is 2 and end is 5, so " b " is cut and trimmed to "b". Too few
  // commas give an empty view.
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const std::size_t end = text.find(',', start);
  return pm::platform::TrimView(
      text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
      pm::platform::kWhiteSpace);
}

}  // namespace

bool HasConnectionOption(std::string_view commandText) {
  return commandText.size() >= 2 && commandText[0] == '-' &&
         (commandText[1] == 'm' || commandText[1] == 'M');
}

bool ParseConnectionFields(std::string_view fields, SyncConnection& out) {
  if (fields.empty()) return false;
  const std::string_view server = Field(fields, 1), master = Field(fields, 2),
                         type = Field(fields, 3), windows = Field(fields, 4),
                         user = Field(fields, 5);
  // Master and user may be empty; the flag field may not, though a value other than "1" just means
  // off.
  if (server.empty() || type.empty() || windows.empty()) return false;
  if (server.size() > kFieldLimit || master.size() > kMasterLimit || type.size() > kFieldLimit ||
      windows.size() > kFieldLimit || user.size() > kFieldLimit)
    return false;
  out.server = server;
  out.master = master;
  out.serverType = type;
  out.user = user;
  out.windowsAuth = windows == "1" ? 1 : 0;
  return true;
}

PasswordLine ReadPasswordLine(int fd, std::string& password) {
  // Wiping first means no outcome can leave an earlier password in the caller's string.
  WipeText(password);
  switch (pm::platform::ReadPipeLine(fd, kPasswordLimit, password)) {
    case pm::platform::PipeLine::kLine:
      if (password.empty()) return PasswordLine::kNone;
      return PasswordLine::kRead;
    case pm::platform::PipeLine::kTooLong:
      return PasswordLine::kTooLong;
    case pm::platform::PipeLine::kFailed:
      return PasswordLine::kFailed;
    default:
      return PasswordLine::kNone;
  }
}

void WipeText(std::string& text) {
  // Through a volatile pointer, so the stores are not dropped as dead.
  volatile char* bytes = text.data();
  // This must run before clear(), which sets the size to 0 and would leave the loop nothing to
  // overwrite.
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
  text.clear();
}

}  // namespace pm::reposync
