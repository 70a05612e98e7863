// The exception, resource selection, the reference guard and the registry
// key strings.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "uikits/corefound/fxexception.h"
#include "uikits/corefound/fxtracer.h"

namespace {

// Checks exceptions, selectors and the guard by what they leave behind: log text, the resource
// handle in force and a count of releases. The tracing level and the log are shared state, so the
// fixture resets the library around each test, and the selector tests compare with the handle read
// at their start. The two selection functions read g_library_a and g_library_b when called, so a
// test sets both before it builds a selector.
class ExceptionTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::corefound::ResetCoreFound(); }
  void TearDown() override { pm::corefound::ResetCoreFound(); }
};

TEST_F(ExceptionTest, KeepsDomainAndTypeWithTheLogClosed) {
  CFXException e("CommonFoundation\\CFXValue", 2);
  CFXException copy = e;
  EXPECT_EQ(copy.Domain(), "CommonFoundation\\CFXValue");
  EXPECT_EQ(copy.Type(), 2);
  EXPECT_FALSE(CFXTracer::IsActive());
}

TEST_F(ExceptionTest, WritesItsLineOnlyFromLevelOne) {
  for (unsigned short level : {0, 1}) {
    SCOPED_TRACE(level);
    // SetUp runs once for both passes, so the level and log of the first pass are cleared here.
    pm::corefound::ResetCoreFound();
    CFXTracer::SetTracingLevel(level);
    // Building the exception is enough to write its line; nothing is thrown.
    CFXTracer::Activate(true);
    { CFXException e("Dom", 5); }
    CFXTracer::Activate(false);
    const std::string log = pm::test::ReadFile(pm::corefound::TraceLogPath());
    const std::string line =
        "\n<font color=\"#ff0000\">\n<p class=\"CFXStyle\" style=\"margin-left: 15\">\n<font "
        "face=\"Wingdings\">u</font> Exception thrown: domain = Dom code = 5\n</font>\n</p>";
    // Presence must equal the condition: absent at level 0, present at level 1.
    EXPECT_EQ(log.find(line) != std::string::npos, level >= 1);
  }
}

// Selection functions of two made-up libraries, recording their calls.
HINSTANCE g_library_a = nullptr;
HINSTANCE g_library_b = nullptr;
std::vector<bool> g_calls;
// Follows the contract the selector relies on: a selecting call returns the handle it replaced,
// and the restoring call gets it back as previous. With B inside A, selecting B returns A's
// handle, so restoring B brings A back.
HINSTANCE Select(HINSTANCE own, bool select, HINSTANCE previous) {
  g_calls.push_back(select);
  if (select) {
    HINSTANCE replaced = AfxGetResourceHandle();
    AfxSetResourceHandle(own);
    return replaced;
  }
  AfxSetResourceHandle(previous);
  return nullptr;
}
HINSTANCE SelectA(bool select, HINSTANCE previous) { return Select(g_library_a, select, previous); }
HINSTANCE SelectB(bool select, HINSTANCE previous) { return Select(g_library_b, select, previous); }

TEST_F(ExceptionTest, NestedSelectorsRestoreTheHandleBeforeTheOuterOne) {
  g_library_a = pm::platform::GetOrCreateModule("selector_a");
  g_library_b = pm::platform::GetOrCreateModule("selector_b");
  g_calls.clear();
  const HINSTANCE before = AfxGetResourceHandle();
  {
    CFXResourceSelector outer(&SelectA);
    EXPECT_EQ(AfxGetResourceHandle(), g_library_a);
    {
      CFXResourceSelector inner(&SelectB);
      EXPECT_EQ(AfxGetResourceHandle(), g_library_b);
    }
    EXPECT_EQ(AfxGetResourceHandle(), g_library_a);
  }
  EXPECT_EQ(AfxGetResourceHandle(), before);
  EXPECT_EQ(g_calls, (std::vector<bool>{true, true, false, false}));
  g_calls.clear();
  { CFXResourceSelector none(nullptr); }
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(AfxGetResourceHandle(), before);
}

TEST_F(ExceptionTest, CoreFoundSelectionReachesItsOwnStringTable) {
  const HINSTANCE before = AfxGetResourceHandle();
  {
    CFXResourceSelector selector(&CFXSelectCoreFoundResources);
    EXPECT_EQ(AfxGetResourceHandle(), pm::corefound::ModuleHandle());
    // The longest of the four strings has 46 characters, so none is cut off.
    char text[64];
    // LoadString returns 0 for a missing string; stopping there keeps the comparison from reading
    // an unset buffer.
    ASSERT_GT(LoadString(AfxGetResourceHandle(), 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "Parameter %1!d!: %2 (Error code=%3!d!)");
    ASSERT_GT(LoadString(AfxGetResourceHandle(), 2, text, sizeof text), 0);
    EXPECT_STREQ(text, "Parameter %1!d!: Type=%2!d! (Error code=%3!d!)");
    ASSERT_GT(LoadString(AfxGetResourceHandle(), 3, text, sizeof text), 0);
    EXPECT_STREQ(text, "Error = %1!d!");
    ASSERT_GT(LoadString(AfxGetResourceHandle(), 4, text, sizeof text), 0);
    EXPECT_STREQ(text, ",");
  }
  EXPECT_EQ(AfxGetResourceHandle(), before);
}

TEST_F(ExceptionTest, LibraryJoinsTheResourceChain) {
  // Found through the chain without selecting corefound: only the chain
  // holds string 1 in this test program.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1), RT_STRING), pm::corefound::ModuleHandle());
}

struct Counted : CFXReferenceCountedI {
  int removed = 0;
  void AddReference() override {}
  void RemoveReference() override { ++removed; }
};

TEST_F(ExceptionTest, GuardReleasesExactlyOnceAndNotAfterDetach) {
  // Declared outside the blocks so that they outlive the guards that release them.
  Counted a, b;
  {
    CFXReferenceCountedSafety guard;
    // SetObject tells whether it released a former object: nothing before a, then a when b
    // replaces it.
    EXPECT_FALSE(guard.SetObject(&a));
    EXPECT_EQ(a.removed, 0);
    EXPECT_TRUE(guard.SetObject(&b));
    EXPECT_EQ(a.removed, 1);
    EXPECT_EQ(guard.Object(), &b);
  }
  EXPECT_EQ(b.removed, 1);
  {
    CFXReferenceCountedSafety guard(&a);
    // After Detach the guard owes no release, so a stays at the 1 from the first block.
    guard.Detach();
    EXPECT_EQ(guard.Object(), nullptr);
  }
  EXPECT_EQ(a.removed, 1);
}

TEST_F(ExceptionTest, RegistryKeyIsPartAThenPartB) {
  EXPECT_EQ(g_sCFXHalvaneRegKeyPartA, "Software");
  EXPECT_EQ(g_sCFXHalvaneRegKeyPartB, "Halvane");
  EXPECT_EQ(g_sCFXHalvaneRegKeyFull, g_sCFXHalvaneRegKeyPartA + "\\" + g_sCFXHalvaneRegKeyPartB);
}

}  // namespace
