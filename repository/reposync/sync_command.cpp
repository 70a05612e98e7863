#include "repository/reposync/sync_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pm::reposync {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Field n (from 1): after the (n-1)-th comma, up to the next comma.
std::string_view Field(std::string_view text, int n) {
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const std::size_t end = text.find(',', start);
  return Trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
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
  WipeText(password);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return PasswordLine::kNone;
  // Byte by byte, so nothing behind the line is taken from the pipe.
  char line[kPasswordLimit + 2];
  std::size_t length = 0;
  bool ended = false;
  while (length < sizeof line) {
    char c = 0;
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      explicit_bzero(line, sizeof line);
      return PasswordLine::kFailed;
    }
    if (n == 0) break;
    if (c == '\n') {
      ended = true;
      break;
    }
    line[length++] = c;
  }
  if (length > 0 && line[length - 1] == '\r' && ended) --length;
  PasswordLine result = PasswordLine::kNone;
  if (length > kPasswordLimit || (!ended && length == sizeof line)) {
    result = PasswordLine::kTooLong;
  } else if (length > 0) {
    password.assign(line, length);
    result = PasswordLine::kRead;
  }
  explicit_bzero(line, sizeof line);
  return result;
}

void WipeText(std::string& text) {
  if (!text.empty()) explicit_bzero(text.data(), text.size());
  text.clear();
}

}  // namespace pm::reposync
