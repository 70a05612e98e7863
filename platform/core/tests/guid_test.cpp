/*
 * Tests GUID text, byte images, comparison and creation, largely against one fixed id whose fields
 * differ enough to expose a wrong order. Conversions are checked in both directions, and rejected
 * text is checked for what it does to the output variable. The creation tests collect ids in text
 * form in a set, where a failed insert means a repeat. The last one carries a single set across a
 * fork and several threads, so ids from all these sources are compared with each other.
 */
#include "platform/core/guid.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {
using namespace pm::platform;

// The automation class id of the diagram document, as the registry holds it.
constexpr GUID kDiagramClass = {
    0xD7BD1997, 0x84A4, 0x11D2, {0x92, 0x00, 0x00, 0x00, 0xC0, 0x15, 0xE0, 0xDB}};
// The same id as `kDiagramClass`, in upper case. The two must be changed together, since the tests
// treat each as the expected result of converting the other.
constexpr const char* kDiagramClassText = "{D7BD1997-84A4-11D2-9200-0000C015E0DB}";

TEST(Guid, TextFormIsUpperCaseRegistryFormInFieldOrder) {
  char buf[GUID_STRING_CHARS];
  // The returned count includes the terminating zero: 32 digits, 4 hyphens and 2 braces make 38
  // characters, plus one.
  ASSERT_EQ(StringFromGUID2(kDiagramClass, buf, sizeof buf), GUID_STRING_CHARS);
  EXPECT_STREQ(buf, kDiagramClassText);
  EXPECT_EQ(GuidToString(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

// One character too few gives 0 and an untouched buffer rather than a cut-off text; the `x` fill
// makes even a partial write visible.
TEST(Guid, TextFormIntoShortBufferWritesNothing) {
  char buf[GUID_STRING_CHARS];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(StringFromGUID2(kDiagramClass, buf, GUID_STRING_CHARS - 1), 0);
  EXPECT_EQ(buf[0], 'x');
  EXPECT_EQ(StringFromGUID2(kDiagramClass, nullptr, 100), 0);
}

TEST(Guid, ParserReadsBothCasesAndRoundTrips) {
  GUID g{};
  ASSERT_TRUE(GuidFromString(kDiagramClassText, g));
  EXPECT_EQ(g, kDiagramClass);
  ASSERT_TRUE(GuidFromString("{d7bd1997-84a4-11d2-9200-0000c015e0db}", g));
  EXPECT_EQ(g, kDiagramClass);
  // Random ids add digit patterns that the fixed id lacks, such as nonzero values where it has
  // runs of zeros.
  for (int i = 0; i < 20; ++i) {
    GUID n{};
    ASSERT_EQ(CoCreateGuid(&n), S_OK);
    GUID back{};
    ASSERT_TRUE(GuidFromString(GuidToString(n), back));
    EXPECT_EQ(back, n);
  }
}

TEST(Guid, ParserRejectsMalformedTextAndLeavesGuidAlone) {
  const char* bad[] = {
      "",
      "D7BD1997-84A4-11D2-9200-0000C015E0DB",     // no braces
      "{D7BD1997-84A4-11D2-9200-0000C015E0DB",    // no closing brace
      "{D7BD1997-84A4-11D2-9200-0000C015E0DB}x",  // trailing text
      " {D7BD1997-84A4-11D2-9200-0000C015E0DB}",  // leading space
      "{D7BD1997-84A4-11D2-9200-0000C015E0D}",    // short last group
      "{D7BD1997-84A4-11D2-92000-000C015E0DB}",   // hyphen moved
      "{D7BD1997_84A4-11D2-9200-0000C015E0DB}",   // wrong separator
      "{D7BD199G-84A4-11D2-9200-0000C015E0DB}",   // not hex
      "{D7BD1997-84A4-11D2-9200-0000C015E0D }",   // space as digit
      "{+7BD1997-84A4-11D2-9200-0000C015E0DB}",   // sign
      "{0xBD1997-84A4-11D2-9200-0000C015E0DB}",   // prefix
      "{D7BD1997-84A4-11D2-9200-0000C015E0DB}}",  // doubled brace
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    // Starts from a real id so that both outcomes can be seen. On bad text `GuidFromString` leaves
    // its output as it was, while `CLSIDFromString` clears it to `GUID_NULL`.
    GUID g = kDiagramClass;
    EXPECT_FALSE(GuidFromString(text, g));
    EXPECT_EQ(g, kDiagramClass);
    CLSID c = kDiagramClass;
    EXPECT_EQ(CLSIDFromString(text, &c), CO_E_CLASSSTRING);
    EXPECT_EQ(c, GUID_NULL);
  }
  // Embedded zero: the view is longer than the C string.
  std::string withNul = kDiagramClassText;
  // Index 5 lies inside the first group. The text keeps its full length of 38, so a length check
  // alone would let it through; the zero has to be refused as a digit.
  withNul[5] = '\0';
  GUID g{};
  EXPECT_FALSE(GuidFromString(withNul, g));
  CLSID c{};
  EXPECT_EQ(CLSIDFromString(nullptr, &c), CO_E_CLASSSTRING);
}

TEST(Guid, ByteImageIsLittleEndianFieldByField) {
  // `Data1`, `Data2` and `Data3` are stored low byte first, so 0xD7BD1997 becomes 97 19 BD D7.
  // `Data4` is already a byte array and keeps its order.
  const std::array<BYTE, 16> expected = {0x97, 0x19, 0xBD, 0xD7, 0xA4, 0x84, 0xD2, 0x11,
                                         0x92, 0x00, 0x00, 0x00, 0xC0, 0x15, 0xE0, 0xDB};
  EXPECT_EQ(GuidToBytes(kDiagramClass), expected);
  EXPECT_EQ(GuidFromBytes(expected), kDiagramClass);
}

TEST(Guid, EqualityLooksAtEveryField) {
  // Fields 0 to 2 are `Data1` to `Data3`, and 3 to 10 are the eight bytes of `Data4`. Each pass
  // flips a single bit, so a comparison that skipped that field would report equality.
  for (int field = 0; field < 11; ++field) {
    SCOPED_TRACE(field);
    GUID other = kDiagramClass;
    if (field == 0) other.Data1 ^= 0x80000000u;
    if (field == 1) other.Data2 ^= 1;
    if (field == 2) other.Data3 ^= 0x8000;
    if (field >= 3) other.Data4[field - 3] ^= 0x01;
    EXPECT_FALSE(IsEqualGUID(other, kDiagramClass));
    EXPECT_FALSE(IsEqualGUID(kDiagramClass, other));
    EXPECT_NE(other, kDiagramClass);
  }
  EXPECT_TRUE(IsEqualGUID(kDiagramClass, kDiagramClass));
}

TEST(Guid, NewGuidsAreDistinctVersion4AndNeverNull) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    GUID g{};
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    EXPECT_NE(g, GUID_NULL);
    // The top four bits of `Data3` hold the version, 4 for random ids, and the top two bits of
    // `Data4[0]` hold the variant, binary 10.
    EXPECT_EQ(g.Data3 >> 12, 4) << GuidToString(g);
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80) << GuidToString(g);
    EXPECT_TRUE(seen.insert(GuidToString(g)).second) << "repeated " << GuidToString(g);
  }
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

// New ids come from a buffer of randomness; a forked child and its parent
// must still never hand out the same id, nor two threads.
TEST(Guid, ForkedChildAndThreadsDrawIdsOfTheirOwn) {
  GUID first{};
  ASSERT_EQ(CoCreateGuid(&first), S_OK);  // the buffer is filled before the fork
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    GUID made[4] = {};
    for (GUID& g : made) CoCreateGuid(&g);
    // Four ids take 64 bytes, which a pipe passes in one piece, so the parent can expect them from
    // a single read.
    const ssize_t n = write(fds[1], made, sizeof made);
    _exit(n == static_cast<ssize_t>(sizeof made) ? 0 : 1);
  }
  // With the parent's own write end closed, its read sees end of file if the child dies before
  // writing.
  close(fds[1]);
  GUID fromChild[4] = {};
  ASSERT_EQ(read(fds[0], fromChild, sizeof fromChild), static_cast<ssize_t>(sizeof fromChild));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Begins with the id drawn before the fork and then gathers the child's, the parent's and the
  // threads' ids.
  std::set<std::string> seen{GuidToString(first)};
  for (const GUID& g : fromChild) EXPECT_TRUE(seen.insert(GuidToString(g)).second);
  for (int i = 0; i < 4; ++i) {
    GUID g{};
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    EXPECT_TRUE(seen.insert(GuidToString(g)).second) << "parent repeated the child's id";
  }
  // Threads: each past a buffer's worth, all distinct.
  constexpr int kThreads = 4, kEach = 600;
  // Sized in full before the threads start, so each one fills its own list and no lock is needed.
  // The lists are read only after every thread has been joined.
  std::vector<std::vector<GUID>> made(kThreads, std::vector<GUID>(kEach));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&made, t] {
      for (GUID& g : made[static_cast<std::size_t>(t)]) CoCreateGuid(&g);
    });
  for (std::thread& t : threads) t.join();
  for (const auto& list : made)
    for (const GUID& g : list) {
      // The threads do not check the result of `CoCreateGuid`; an id that was never filled in is
      // still all zero and fails here.
      EXPECT_EQ(g.Data3 >> 12, 4);
      EXPECT_TRUE(seen.insert(GuidToString(g)).second) << "repeated " << GuidToString(g);
    }
}

}  // namespace
