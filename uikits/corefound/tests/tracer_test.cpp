// The HTML trace log: anchors of nested scopes, which lines each tracing
// level writes, the restriction, where and how the log file is made, and
// that every caller's text is escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"
#include "uikits/corefound/fxexception.h"
#include "uikits/corefound/fxtracer.h"

namespace fs = std::filesystem;
using pm::corefound::TraceLogPath;

namespace {

// Drives the tracer through its public calls and judges it by the text of the log file. A typical
// test sets the level, activates the log, lets scopes open and close in an inner block and then
// calls Log(), which closes the file and reads it; a scope still open at that point has no exit
// line in the text. Level, log, restriction, depth and anchor numbers are shared by all tracers,
// so the fixture resets the library around each test. The enter and exit helpers build the
// expected markup with its anchor numbers, so a wrong link fails as surely as a wrong name.
class TracerTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::corefound::ResetCoreFound(); }
  void TearDown() override { pm::corefound::ResetCoreFound(); }

  static std::string Log() {
    // Nothing written after this reaches the text returned, and activating again starts a new
    // file, so a test calls Log() once, at its end.
    CFXTracer::Activate(false);
    return pm::test::ReadFile(TraceLogPath());
  }
  static int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // The search moves on by one character, so overlapping matches count too.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// The enter and exit bodies, as a browser needs them to jump between lines.
std::string EnterTop(int link, const char* name) {
  // A scope owns two anchors in a row: link marks its enter line and link + 1 its exit line, so
  // the enter line jumps forward to link + 1. Without an enclosing scope the second symbol is
  // white and carries no link.
  return "<a href=\"#" + std::to_string(link + 1) +
         "\"><font face=\"Wingdings\">\xCA</font></a>\n <font color=\"#ffffff\"face=\"Wingdings\">"
         "\xEF</font>\n <a name=\"" +
         std::to_string(link) + "\"></a>\nEnter: " + name + "\n";
}
std::string EnterNested(int link, int parent, const char* name) {
  // parent is the enter anchor of the enclosing scope. For link 3 and parent 1 the line is anchor
  // 3 and points to 4 and 1.
  return "<a href=\"#" + std::to_string(link + 1) +
         "\"><font face=\"Wingdings\">\xCA</font></a>\n <a href=\"#" + std::to_string(parent) +
         "\"><font face=\"Wingdings\">\xEF</font></a>\n <a name=\"" + std::to_string(link) +
         "\"></a>\nEnter: " + name + "\n";
}
std::string ExitTop(int link, const char* name) {
  // link is still the number of the enter line: for link 1 this line is anchor 2 and jumps back to
  // 1.
  return "<a href=\"#" + std::to_string(link) +
         "\"><font face=\"Wingdings\">\xC7</font></a>\n <font color=\"#ffffff\"face=\"Wingdings\">"
         "\xEF</font>\n <a name=\"" +
         std::to_string(link + 1) + "\"></a>\nExit: " + name + "\n";
}
std::string ExitNested(int link, int parent, const char* name) {
  // The second link leads to the enclosing scope's enter line, as it does on the nested enter
  // line.
  return "<a href=\"#" + std::to_string(link) +
         "\"><font face=\"Wingdings\">\xC7</font></a>\n <a href=\"#" + std::to_string(parent) +
         "\"><font face=\"Wingdings\">\xEF</font></a>\n <a name=\"" + std::to_string(link + 1) +
         "\"></a>\nExit: " + name + "\n";
}

TEST_F(TracerTest, NestedScopesLinkToTheirExitAndToTheEnclosingScope) {
  CFXTracer::SetTracingLevel(5);
  CFXTracer::Activate(true);
  ASSERT_TRUE(CFXTracer::IsActive());
  {
    // A takes anchors 1 and 2, B takes 3 and 4. Both numbers of a pair are fixed on entry, so A's
    // exit line is anchor 2 although it is written after B's lines.
    CFXTracer a("A", 5);
    { CFXTracer b("B", 5); }
  }
  const std::string log = Log();
  const auto enter_a = log.find(EnterTop(1, "A"));
  const auto enter_b = log.find(EnterNested(3, 1, "B"));
  const auto exit_b = log.find(ExitNested(3, 1, "B"));
  const auto exit_a = log.find(ExitTop(1, "A"));
  // The order checks below need these first: npos is the largest position, so a missing line would
  // pass as one that comes last.
  ASSERT_NE(enter_a, std::string::npos) << log;
  ASSERT_NE(enter_b, std::string::npos) << log;
  ASSERT_NE(exit_b, std::string::npos) << log;
  ASSERT_NE(exit_a, std::string::npos) << log;
  EXPECT_LT(enter_a, enter_b);
  EXPECT_LT(enter_b, exit_b);
  EXPECT_LT(exit_b, exit_a);
  // Matching enter and exit lines show the same depth.
  EXPECT_EQ(Occurrences(log, "<sup>0</sup>"), 2);
  EXPECT_EQ(Occurrences(log, "<sup>1</sup>"), 2);
}

TEST_F(TracerTest, ElapsedTimeLinesFollowExitLinesOnlyFromLevelFour) {
  for (unsigned short level : {1, 3, 4, 5}) {
    SCOPED_TRACE(level);
    // Clears the level and log of the pass before, as SetUp runs only once for the whole loop.
    pm::corefound::ResetCoreFound();
    CFXTracer::SetTracingLevel(level);
    CFXTracer::Activate(true);
    { CFXTracer scope("Scope", 1); }
    const std::string log = Log();
    // The scope has level 1, the lowest tried, so its exit line appears in each pass and only the
    // elapsed line depends on the level.
    EXPECT_EQ(Occurrences(log, "Exit: Scope"), 1);
    EXPECT_EQ(Occurrences(log, "Elapsed = 0 seconds"), level >= 4 ? 1 : 0);
  }
}

TEST_F(TracerTest, DefaultLevelHidesLibraryScopesButWritesWarningsEventsAndExceptions) {
  // No level is set, so the default after a reset applies. It is below the scope's level 5, which
  // hides the enter and exit lines.
  CFXTracer::Activate(true);
  {
    CFXTracer scope("CommonFoundation\\CFXValue", 5);
    scope.Write("free text");
    scope.WriteParameter("p", 1);
    scope.WriteEvent("an event");
    scope.WriteWarning("source.cpp", 12, "a warning");
    scope.WriteSevereWarning("source.cpp", 13, "a severe warning");
    // The name suggests a throw, but constructing the exception already writes the line.
    CFXException thrown("Domain", 7);
  }
  const std::string log = Log();
  EXPECT_EQ(log.find("Enter:"), std::string::npos);
  EXPECT_EQ(log.find("Exit:"), std::string::npos);
  EXPECT_EQ(log.find("free text"), std::string::npos);
  EXPECT_EQ(log.find("Parameter"), std::string::npos);
  EXPECT_NE(log.find("an event"), std::string::npos);
  // The quotes belong to the tracer's own wording, yet they are escaped with the rest of the
  // warning, so the search uses their escaped form.
  EXPECT_NE(log.find("Warning in &#39;source.cpp&#39; at line &#39;12&#39;: a warning"),
            std::string::npos);
  EXPECT_NE(log.find("a severe warning"), std::string::npos);
  EXPECT_NE(log.find(" Exception thrown: domain = Domain code = 7"), std::string::npos);
}

TEST_F(TracerTest, WarningThresholdsFollowTheLevel) {
  // Level 1 lets severe warnings through but holds back plain warnings and events, which the
  // default level writes.
  CFXTracer::SetTracingLevel(1);
  CFXTracer::Activate(true);
  {
    CFXTracer scope("S", 5);
    scope.WriteWarning("s", 1, "plain");
    scope.WriteSevereWarning("s", 2, "severe");
    scope.WriteEvent("event");
  }
  const std::string log = Log();
  EXPECT_EQ(log.find("plain"), std::string::npos);
  EXPECT_NE(log.find("severe"), std::string::npos);
  EXPECT_EQ(log.find("event"), std::string::npos);
}

TEST_F(TracerTest, HeaderIsWrittenOnceWhenActivatedTwice) {
  // The name goes into the header, which is written on activation, so it has to be set before
  // that.
  pm::platform::SetAppName("Modeller");
  CFXTracer::Activate(false);  // never opened: nothing happens
  EXPECT_FALSE(CFXTracer::IsActive());
  EXPECT_FALSE(fs::exists(TraceLogPath()));
  CFXTracer::Activate(true);
  // The log is open already, so this call must neither start it again nor repeat the header.
  CFXTracer::Activate(true);
  const std::string log = Log();
  // rfind with position 0 can match only at the very start, so the style line must be the first
  // thing in the file.
  EXPECT_EQ(log.rfind("<style> .CFXStyle { margin-bottom: -20 } </style>\n", 0), 0u);
  EXPECT_EQ(Occurrences(log, "CFX Log File\n<br>\n"), 1);
  EXPECT_NE(log.find("Application: Modeller\n<br>\n"), std::string::npos);
  EXPECT_NE(log.find("Log started: "), std::string::npos);
  EXPECT_FALSE(CFXTracer::IsActive());
}

TEST_F(TracerTest, RestrictionKeepsTheFirstTracerAndSilencesTheOthers) {
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  // One answer is scripted for the one box expected when first ends while the restriction still
  // names it.
  box->Answer(IDOK);
  CFXTracer::SetTracingLevel(5);
  CFXTracer::Activate(true);
  CFXTracer outer("Outer", 5);
  {
    CFXTracer first("First", 5);
    CFXTracer second("Second", 5);
    // The restriction is shared: set through first, it also silences outer, which was entered
    // before, and tracers made later.
    first.SetRestrict(&first);
    first.SetRestrict(&second);  // a restriction is set already: kept
    first.Write("from first");
    second.Write("from second");
    outer.Write("from outer");
    { CFXTracer hidden("Hidden", 5); }
    // Null lifts the restriction, even through a tracer other than the one it names.
    second.SetRestrict(nullptr);
    second.Write("after lifting");
    // Set again so that first is destroyed under its own restriction, the case that brings up the
    // box.
    first.SetRestrict(&first);
  }  // second leaves silently, first shows the box and writes no exit line
  // Stops here if no box was shown, since the next lines read the first call.
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Trace suppression not turned off before exiting local block.");
  EXPECT_EQ(box->Calls()[0].type & MB_ICONSTOP, MB_ICONSTOP);
  outer.SetRestrict(nullptr);
  const std::string log = Log();
  EXPECT_NE(log.find("from first"), std::string::npos);
  EXPECT_EQ(log.find("from second"), std::string::npos);
  EXPECT_EQ(log.find("from outer"), std::string::npos);
  EXPECT_EQ(log.find("Hidden"), std::string::npos);
  EXPECT_NE(log.find("after lifting"), std::string::npos);
  EXPECT_EQ(log.find("Exit: First"), std::string::npos);
  EXPECT_EQ(log.find("Exit: Second"), std::string::npos);
}

TEST_F(TracerTest, StringTableHasSixMessagesAndNothingElse) {
  EXPECT_EQ(CFXTracer::String(0), "Exception being thrown");
  EXPECT_EQ(CFXTracer::String(1), "Exception");
  EXPECT_EQ(CFXTracer::String(2), "Assertion Failure");
  // This message uses printf conversions, while 4 and 5 use numbered inserts, so they can't all be
  // expanded by the same routine.
  EXPECT_EQ(CFXTracer::String(3), "Precondition failure in %s at line %d: '%s'");
  EXPECT_EQ(CFXTracer::String(4), "Precondition failure (throwing exception) '%1'");
  EXPECT_EQ(CFXTracer::String(5), "Assertion failure '%1'");
  // Numbers on either side of 0 to 5 give an empty string instead of failing.
  EXPECT_EQ(CFXTracer::String(6), "");
  EXPECT_EQ(CFXTracer::String(7), "");
  EXPECT_EQ(CFXTracer::String(-1), "");
}

TEST_F(TracerTest, MisuseBecomesTraceErrorLines) {
  CFXTracer::SetTracingLevel(5);
  CFXTracer::Activate(true);
  {
    // An empty name counts as misuse and gives the first of the nine errors.
    CFXTracer unnamed("", 5);
    CFXTracer scope("S", 5);
    scope.Write(nullptr);
    scope.WriteEvent(nullptr);
    scope.WriteParameter(nullptr, "v");
    // The casts here and below choose the overload, as a bare nullptr would not say which pointer
    // form is meant.
    scope.WriteParameter("n", static_cast<const char*>(nullptr));
    scope.WriteParameter(nullptr, 1L);
    scope.WriteParameter(nullptr, 1UL);
    scope.WriteParameter(nullptr, static_cast<void*>(nullptr));
    scope.WriteWarning(nullptr, 1, "text");
    scope.WriteWarning("source", 1, nullptr);  // no text: nothing at all
  }
  const std::string log = Log();
  for (const char* op :
       {"c'tor", "Write()", "WriteEvent()", "WriteParameter( signed long )",
        "WriteParameter( unsigned long )", "WriteParameter( void * )", "WriteWarning()"}) {
    SCOPED_TRACE(op);
    // The search ends before the line number, so moving code in the tracer does not break the
    // test.
    EXPECT_NE(log.find(std::string("*** TRACE ERROR IN ") + op + " AT LINE "), std::string::npos);
  }
  // One comes from the missing name and one from the missing text.
  EXPECT_EQ(Occurrences(log, "TRACE ERROR IN WriteParameter( const _TCHAR * )"), 2);
  // Seven operations give one error each and the text parameter gives two, nine in all; the
  // warning without text adds none.
  EXPECT_EQ(Occurrences(log, "TRACE ERROR"), 9);
  EXPECT_EQ(log.find("Warning in"), std::string::npos);
  EXPECT_EQ(Occurrences(log, "color=\"#b40064\""), 9);
}

TEST_F(TracerTest, LineFormsOfTextsAndParameters) {
  CFXTracer::SetTracingLevel(5);
  CFXTracer::Activate(true);
  {
    CFXTracer scope("S", 5);
    // %1!d! gives 2, %2 gives five, %n a carriage return and line feed, and %% a single percent
    // sign: "2 of five", then "100% done" on the next line.
    scope.Write("%1!d! of %2%n100%% %3", 2, "five", "done");
    scope.WriteParameter("text", "value");
    scope.WriteParameter("signed", -4);
    // Above 2,147,483,647, so formatting it as a signed 32-bit number would print a negative
    // value.
    scope.WriteParameter("unsigned", 4000000000UL);
    // The address is only printed, never read; it is padded to eight hexadecimal digits.
    scope.WriteParameter("pointer", reinterpret_cast<void*>(0x1234));
    scope.WriteWarning("src", 9, "count %1!d!", 3);
    // A text that expands to nothing throws. "%0" ends the text where it stands, so it comes to
    // the same as "".
    EXPECT_THROW(scope.Write(""), std::bad_alloc);
    EXPECT_THROW(scope.WriteEvent("%0"), std::bad_alloc);
  }
  const std::string log = Log();
  EXPECT_NE(log.find("<font color=\"#009900\"><p class=\"CFXStyle\" style=\"margin-left: 15\">"
                     "<font face=\"Wingdings\">u</font>\n2 of five\r\n100% done</font></p>\n\n"),
            std::string::npos)
      << log;
  // Parameter lines keep the tracer's own quotes plain, unlike warning lines, where they are
  // escaped.
  EXPECT_NE(log.find("Parameter 'text': \"value\"\n"), std::string::npos);
  EXPECT_NE(log.find("Parameter 'signed': -4\n"), std::string::npos);
  EXPECT_NE(log.find("Parameter 'unsigned': 4000000000\n"), std::string::npos);
  EXPECT_NE(log.find("Parameter 'pointer': 0x00001234\n"), std::string::npos);
  EXPECT_NE(log.find("at line &#39;9&#39;: count 3"), std::string::npos);
  EXPECT_NE(log.find("color=\"#926095\""), std::string::npos);
  EXPECT_NE(log.find("color=\"#ffaa00\""), std::string::npos);
}

// Mended: a '%' in the source path was expanded as an insert and read an
// argument nobody passed.
TEST_F(TracerTest, PercentInTheSourcePathIsNoInsert) {
  CFXTracer::Activate(true);
  CFXTracer scope("S", 5);
  // The one argument belongs to the %1 in the text. The %1 and %2 in the path must come out as
  // written and take no argument.
  scope.WriteWarning("dir%1%2\\file.cpp", 3, "value %1!d!", 42);
  const std::string log = Log();
  EXPECT_NE(log.find("Warning in &#39;dir%1%2\\file.cpp&#39; at line &#39;3&#39;: value 42"),
            std::string::npos)
      << log;
}

// Mended: the log went to a fixed shared path, replacing whatever was there.
TEST_F(TracerTest, LogIsMadeInTheUsersOwnFolder) {
  EXPECT_EQ(TraceLogPath(), pm::platform::AppConfigFolder() + "/CFXLog.html");
  CFXTracer::Activate(true);
  EXPECT_TRUE(fs::is_regular_file(TraceLogPath()));
}

TEST_F(TracerTest, LinkPlantedAtTheLogNameIsNotFollowed) {
  CFXTracer::Activate(true);  // makes the folder
  CFXTracer::Activate(false);
  const fs::path victim = pm::test::WriteTempFile("victim.txt", "keep me");
  // The log has to go first, because a link can't be created under a name that exists.
  fs::remove(TraceLogPath());
  fs::create_symlink(victim, TraceLogPath());
  // Activation must put a new file in place of the link; the exception then writes to that file
  // and the linked one keeps its text.
  CFXTracer::Activate(true);
  { CFXException e("D", 1); }
  CFXTracer::Activate(false);
  EXPECT_EQ(pm::test::ReadFile(victim), "keep me");
  EXPECT_FALSE(fs::is_symlink(TraceLogPath()));
}

TEST_F(TracerTest, ReactivationStartsANewLog) {
  CFXTracer::Activate(true);
  { CFXException e("First", 1); }
  CFXTracer::Activate(false);
  // This replaces the file, so a log worth keeping must be read or copied before the next
  // activation.
  CFXTracer::Activate(true);
  { CFXException e("Second", 2); }
  const std::string log = Log();
  EXPECT_EQ(log.find("First"), std::string::npos);
  EXPECT_NE(log.find("Second"), std::string::npos);
}

TEST_F(TracerTest, LogStaysClosedWhenTheNameIsTaken) {
  fs::create_directories(TraceLogPath());  // a folder can't become the log
  CFXTracer::Activate(true);
  // Activate returns nothing here, so IsActive is how a caller learns that the log did not open.
  EXPECT_FALSE(CFXTracer::IsActive());
  CFXTracer scope("S", 1);
  // No check follows: writing an event and building an exception must simply do nothing harmful
  // without a log.
  scope.WriteEvent("nothing to write to");
  CFXException e("D", 1);
}

// Mended: callers' texts went into the HTML unescaped.
TEST_F(TracerTest, CallersTextsAreEscaped) {
  pm::platform::SetAppName("App<i>");
  CFXTracer::SetTracingLevel(5);
  CFXTracer::Activate(true);
  {
    CFXTracer scope("<script>alert(1)</script>", 5);
    // Markup comes in through both the format and its argument, and both must be escaped.
    scope.Write("<em>%1</em>", "<img src=x>");
    scope.WriteEvent("a & b");
    scope.WriteParameter("<n>", "\"v\"");
    scope.WriteWarning("<src>", 1, "<w>");
    CFXException e("<domain>", 3);
  }
  const std::string log = Log();
  // The raw form of each text must be absent. The tracer puts plain quotes around a parameter
  // value, but the value's own quotes become &quot;, so "v" is not found either.
  for (const char* raw :
       {"<script>", "<em>", "<img", "<n>", "<src>", "<w>", "<domain>", "<i>", "a & b", "\"v\""}) {
    SCOPED_TRACE(raw);
    EXPECT_EQ(log.find(raw), std::string::npos);
  }
  EXPECT_NE(log.find("Enter: &lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(log.find("&lt;em&gt;&lt;img src=x&gt;&lt;/em&gt;"), std::string::npos);
  EXPECT_NE(log.find("a &amp; b"), std::string::npos);
  EXPECT_NE(log.find("Application: App&lt;i&gt;"), std::string::npos);
  EXPECT_NE(log.find("domain = &lt;domain&gt; code = 3"), std::string::npos);
}

// Mended: a scope made while nothing was traced wrote an exit line later,
// taking the depth below zero and reading an anchor that was never set.
TEST_F(TracerTest, ScopeNotEnteredWritesNoExitLine) {
  CFXTracer::SetTracingLevel(5);
  {
    CFXTracer early("Early", 5);  // the log is still closed
    // The log is open at level 5 when early ends, so only its never having been entered keeps the
    // exit line out.
    CFXTracer::Activate(true);
  }
  { CFXTracer later("Later", 5); }
  const std::string log = Log();
  EXPECT_EQ(log.find("Exit: Early"), std::string::npos);
  // later gets anchors 1 and 2 and stands at the top, so early used up no number and no depth.
  EXPECT_NE(log.find(EnterTop(1, "Later")), std::string::npos) << log;
  EXPECT_NE(log.find(ExitTop(1, "Later")), std::string::npos);
  // 65535 is what an unsigned 16-bit depth shows after going one below zero.
  EXPECT_EQ(log.find("<sup>65535</sup>"), std::string::npos);
}

TEST_F(TracerTest, DepthAndAnchorsCarryOverAReopenedLog) {
  CFXTracer::SetTracingLevel(5);
  CFXTracer::Activate(true);
  { CFXTracer first("First", 5); }
  CFXTracer::Activate(false);
  CFXTracer::Activate(true);
  { CFXTracer second("Second", 5); }
  const std::string log = Log();
  // First used anchors 1 and 2, so Second starts at 3: the numbers run on across logs. It is a top
  // scope again, as the depth went back to 0 when First ended.
  EXPECT_NE(log.find(EnterTop(3, "Second")), std::string::npos);
}

}  // namespace
