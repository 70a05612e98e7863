#pragma once
// Splitting a URL into its parts as the platform's URL parser does it, with
// no character encoded or decoded: scheme, user and password, host, port,
// and the object (the path with the query and fragment, starting with "/").
#include <string>
#include <string_view>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

namespace pm::platform {

// Service types of the schemes; every other scheme is kInetServiceUnknown.
inline constexpr DWORD kInetServiceFtp = 1;
inline constexpr DWORD kInetServiceGopher = 2;
inline constexpr DWORD kInetServiceHttp = 3;
inline constexpr DWORD kInetServiceUnknown = 0x1000;
inline constexpr DWORD kInetServiceFile = 0x1001;
inline constexpr DWORD kInetServiceMailto = 0x1002;
inline constexpr DWORD kInetServiceNews = 0x1005;
inline constexpr DWORD kInetServiceNntp = 0x1006;
inline constexpr DWORD kInetServiceTelnet = 0x1008;
inline constexpr DWORD kInetServiceHttps = 0x100B;

struct UrlParts {
  DWORD serviceType = kInetServiceUnknown;
  std::string scheme;
  std::string user;
  std::string password;
  std::string server;
  WORD port = 0;  // 0 when the URL names none
  std::string object;
};

// The service type of a scheme (case does not matter).
PLATFORM_CORE_API DWORD ServiceTypeOfScheme(std::string_view scheme);

// Splits "scheme:[//[user[:password]@]host[:port]][object]". False (and
// parts as after construction) when the text has no scheme, or a port that
// is not a decimal number below 65536. The authority ends at the first
// "/", "?" or "#"; an object that does not start with "/" gets one in
// front, an empty one is "/".
PLATFORM_CORE_API bool SplitUrl(std::string_view url, UrlParts& parts);

}  // namespace pm::platform
