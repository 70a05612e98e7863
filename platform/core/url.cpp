/*
 * Cuts a URL into parts from left to right: the scheme up to the first colon, then, after a double
 * slash, the user data, host and port, and what remains as the object. The parts are gathered in a
 * local value and moved out once every check has passed, so a failure leaves the caller's struct
 * empty. An unknown scheme does not stop the split; it only sets the service type.
 */
#include "platform/core/url.h"

#include <cctype>

#include "platform/core/codepage.h"

namespace pm::platform {
namespace {

bool IsSchemeChar(char c, bool first) {
  unsigned char u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) return true;
  return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

}  // namespace

DWORD ServiceTypeOfScheme(std::string_view scheme) {
  struct Entry {
    const char* name;
    DWORD type;
  };
  static constexpr Entry kSchemes[] = {
      {"ftp", kInetServiceFtp},     {"gopher", kInetServiceGopher}, {"http", kInetServiceHttp},
      {"https", kInetServiceHttps}, {"file", kInetServiceFile},     {"mailto", kInetServiceMailto},
      {"news", kInetServiceNews},   {"nntp", kInetServiceNntp},     {"telnet", kInetServiceTelnet},
  };
  std::string lower = pm::cp1252::ToLower(scheme);
  for (const Entry& e : kSchemes)
    if (lower == e.name) return e.type;
  return kInetServiceUnknown;
}

bool SplitUrl(std::string_view url, UrlParts& parts) {
  parts = UrlParts{};
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (std::size_t i = 0; i < colon; ++i)
    if (!IsSchemeChar(url[i], i == 0)) return false;
  UrlParts out;
  out.scheme = std::string(url.substr(0, colon));
  out.serviceType = ServiceTypeOfScheme(out.scheme);
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    // The last @ ends the user data: a@b:c@host gives user a@b, password c and server host.
    std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
      std::string_view userInfo = authority.substr(0, at);
      std::size_t sep = userInfo.find(':');
      out.user = std::string(userInfo.substr(0, sep));
      if (sep != std::string_view::npos) out.password = std::string(userInfo.substr(sep + 1));
      authority.remove_prefix(at + 1);
    }
    std::size_t portSep = authority.find(':');
    if (portSep != std::string_view::npos) {
      std::string_view digits = authority.substr(portSep + 1);
      // Five digits at most keep the sum from overflowing; 65535 passes and 65536 fails below. A
      // colon with no digits after it fails as well.
      if (digits.empty() || digits.size() > 5) return false;
      unsigned long port = 0;
      for (char c : digits) {
        if (c < '0' || c > '9') return false;
        port = port * 10 + static_cast<unsigned long>(c - '0');
      }
      if (port > 0xFFFF) return false;
      out.port = static_cast<WORD>(port);
      authority = authority.substr(0, portSep);
    }
    out.server = std::string(authority);
  }
  if (rest.empty()) {
    out.object = "/";
  } else if (rest.front() != '/') {
    out.object = "/" + std::string(rest);
  } else {
    out.object = std::string(rest);
  }
  parts = std::move(out);
  return true;
}

}  // namespace pm::platform
