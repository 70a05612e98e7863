// URL splitting as the repository's paths use it: the parts, user and
// password split off, ports, service types, and texts that are no URL.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/url.h"

namespace {

using pm::platform::SplitUrl;
using pm::platform::UrlParts;

// The scheme keeps its case, and escapes such as %20 stay as written, as do the query and the
// fragment.
TEST(SplitUrl, SplitsEveryPartWithoutDecodingAnything) {
  struct Case {
    const char* url;
    DWORD type;
    const char* scheme;
    const char* user;
    const char* password;
    const char* server;
    WORD port;
    const char* object;
  };
  const Case cases[] = {
      {"Quillon://srv/Lib/Mod?lid=1&mid=2", 0x1000, "Quillon", "", "", "srv", 0,
       "/Lib/Mod?lid=1&mid=2"},
      {"http://u:p@host:8080/a%20b/c?x=%41#frag", 3, "http", "u", "p", "host", 8080,
       "/a%20b/c?x=%41#frag"},
      {"https://host", 0x100B, "https", "", "", "host", 0, "/"},
      {"FTP://me@files/pub", 1, "FTP", "me", "", "files", 0, "/pub"},
      {"file:///tmp/x", 0x1001, "file", "", "", "", 0, "/tmp/x"},
      {"mailto:someone@host", 0x1002, "mailto", "", "", "", 0, "/someone@host"},
      {"Quillon://srv?lid=1", 0x1000, "Quillon", "", "", "srv", 0, "/?lid=1"},
      {"Quillon:/x", 0x1000, "Quillon", "", "", "", 0, "/x"},
      {"Quillon://a@b@srv:0/x", 0x1000, "Quillon", "a@b", "", "srv", 0, "/x"},
      {"gopher://h:65535/", 2, "gopher", "", "", "h", 65535, "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    UrlParts parts;
    ASSERT_TRUE(SplitUrl(c.url, parts));
    EXPECT_EQ(parts.serviceType, c.type);
    EXPECT_EQ(parts.scheme, c.scheme);
    EXPECT_EQ(parts.user, c.user);
    EXPECT_EQ(parts.password, c.password);
    EXPECT_EQ(parts.server, c.server);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.object, c.object);
  }
}

TEST(SplitUrl, TextsThatAreNoUrlLeaveEmptyParts) {
  // A colon after the host must be followed by a number that fits 16 bits: 65535 passes in the
  // test above, 65536 fails here. "a:b:80" has no @, so its first colon can't belong to a
  // password.
  const char* cases[] = {"",
                         "no scheme here",
                         ":x",
                         "1http://h/",
                         "ht tp://h",
                         "http://h:x/",
                         "http://h:/",
                         "http://h:65536/",
                         "http://h:123456/",
                         "http://a:b:80/"};
  for (const char* url : cases) {
    SCOPED_TRACE(url);
    UrlParts parts;
    // The old value shows that a failed split clears the parts instead of leaving them as they
    // were.
    parts.server = "stale";
    EXPECT_FALSE(SplitUrl(url, parts));
    EXPECT_EQ(parts.serviceType, pm::platform::kInetServiceUnknown);
    EXPECT_EQ(parts.server, "");
    EXPECT_EQ(parts.object, "");
    EXPECT_EQ(parts.port, 0);
  }
}

TEST(SplitUrl, OnlyTheStandardSchemesHaveAServiceType) {
  EXPECT_EQ(pm::platform::ServiceTypeOfScheme("HTTP"), 3u);
  EXPECT_EQ(pm::platform::ServiceTypeOfScheme("telnet"), 0x1008u);
  EXPECT_EQ(pm::platform::ServiceTypeOfScheme("news"), 0x1005u);
  EXPECT_EQ(pm::platform::ServiceTypeOfScheme("quillon"), 0x1000u);
  // The whole scheme must match, in either case; a known scheme as a mere prefix gets the same
  // type as an unknown one.
  EXPECT_EQ(pm::platform::ServiceTypeOfScheme("httpx"), 0x1000u);
  EXPECT_EQ(pm::platform::ServiceTypeOfScheme(""), 0x1000u);
}

}  // namespace
