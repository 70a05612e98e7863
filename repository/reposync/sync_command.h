#pragma once
// The synchronizer's start-up input: the connection fields of its command
// line ("-M" directly followed by server, master database, server-type
// name, Windows-authentication flag and user, comma-separated) and the
// repository password, which comes only as one line on standard input.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/wintypes.h"

namespace pm::reposync {

// Each field is refused beyond these lengths (the connection dialogs' own
// limits: 63 characters, and the layer's 256-byte master-database buffer).
inline constexpr std::size_t kFieldLimit = 63;
inline constexpr std::size_t kMasterLimit = 255;
// The password line, without its line end.
inline constexpr std::size_t kPasswordLimit = 1024;

struct SyncConnection {
  std::string server;
  std::string master;
  std::string serverType;
  std::string user;
  BYTE windowsAuth = 0;
};

// True when the command text starts with the option "-m" (either case).
bool HasConnectionOption(std::string_view commandText);

// Parses the text behind the option. False, leaving `out` as it was, when
// the text is empty, the server or the server-type name is empty after
// trimming, or a field is longer than its limit. Text behind a fifth comma
// is ignored; field 4 sets Windows authentication only when it is "1".
bool ParseConnectionFields(std::string_view fields, SyncConnection& out);

enum class PasswordLine { kNone, kRead, kTooLong, kFailed };

// Reads one line from the descriptor when it is a pipe (anything else:
// kNone, nothing read). The line without "\n" or "\r\n" goes to `password`;
// an empty line or end of file gives kNone. A line longer than
// kPasswordLimit is refused whole (kTooLong, `password` empty). Never reads
// more than the limit and its line end.
PasswordLine ReadPasswordLine(int fd, std::string& password);

// Overwrites the text's bytes before it is emptied.
void WipeText(std::string& text);

}  // namespace pm::reposync
