// Page templates: fields replaced by their values, names read to their end,
// and the rest of a template after an unknown field left as written.
#include <cstdlib>

#include "platform/core/liveness_lock.h"
#include "platform/core/services.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"

namespace print_test {
namespace {

class TemplateTest : public PrintTest {
 protected:
  // Out starts as "stale" so that an expansion which never writes its result shows up in the
  // comparison. The return value is dropped here; the empty-template check calls the job directly
  // to see it.
  std::string Expand(CPrintJob& job, const std::string& text) {
    std::string out = "stale";
    job.ExpandTemplate(text, out);
    return out;
  }
};

TEST_F(TemplateTest, FieldsTakeTheirValuesAndUnknownFieldsEndTheExpansion) {
  HRTM table = MakeTable({"A"}, {{"x"}});
  rtm_rename(table, "Orders");
  Node* root = MakeNode("Root", nullptr);
  Node* sales = MakeNode("Sales", root);
  // The report's node hangs under "Sales", which is why %Folder expands to that name and not to
  // "Root" or the report's own name.
  CReport* report = MakeReport(table, MakeNode("r", sales));
  CPrintJob job(report, nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  std::string caption, details;
  report->GetCaption(caption, 0);
  report->GetCaption(details, 0x5F);
  ASSERT_FALSE(caption.empty());
  job.SetPageNumber(3);
  job.SetRowsOnPage(21, 40);
  struct Case {
    const char* text;
    std::string expected;
  };
  // Expansion works from left to right and stops at the first unknown name. In "%title %PageNo"
  // the lower-case name is unknown, so the valid %PageNo after it is left as text too.
  const Case cases[] = {
      {"Rows %FirstRow to %LastRow", "Rows 21 to 40"},
      {"Page %PageNo", "Page 3"},
      {"%Title%TitleDetails", caption + details},
      {"%Titles and more", "%Titles and more"},
      {"%title %PageNo", "%title %PageNo"},
      {"100% done by %User", "100% done by %User"},
      {"Page %PageNo of %Folder", "Page 3 of Sales"},
      {"by %User", "by " + pm::platform::ProcessUserName()},
      {"trailing %", "trailing %"},
      {"no fields", "no fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Expand(job, c.text), c.expected);
  }
  std::string out = "stale";
  // An empty template is the failing case: the call returns false and still clears the output.
  EXPECT_FALSE(job.ExpandTemplate("", out));
  EXPECT_EQ(out, "");
  // Row numbers of zero expand to nothing, not to "0", so both fields vanish and the text around
  // them stays.
  job.SetRowsOnPage(0, 0);
  EXPECT_EQ(Expand(job, "Rows %FirstRow to %LastRow"), "Rows  to ");
  // The first comma must come directly before the first space, so the date opens with one word and
  // a comma.
  EXPECT_EQ(Expand(job, "%Date").find(','), Expand(job, "%Date").find(' ') - 1);
  EXPECT_EQ(Expand(job, "%Time").size(), 8u);
  EXPECT_EQ(job.GetTitleText(), caption);
  std::string value;
  EXPECT_FALSE(job.GetFieldValue(0, value));
  EXPECT_FALSE(job.GetFieldValue(11, value));
}

TEST_F(TemplateTest, APartNumbersItsPagesUnderSpanNotUnderWrap) {
  // Ten columns of 36 characters at 96 dpi are too wide for one page, which forces the split into
  // parts asserted below.
  const std::string text(36, 't');
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrap" : "span");
    Printer().Setup().dpi = 96;
    CPrintJob job(MakeReport(MakeTable({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
                                       {std::vector<const char*>(10, text.c_str())})),
                  nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    job.SetOption(kOptWrapParts, wrap);
    ASSERT_TRUE(job.LayoutPages(kOptTabular));
    ASSERT_GE(job.SubJobs().size(), 2u);
    // Index 1 is the second part. Its page 3 reads "3.2" when parts span, and plain "3" when they
    // wrap.
    CPrintJob& part = *job.SubJobs()[1];
    part.SetPageNumber(3);
    job.SetPageNumber(3);
    EXPECT_EQ(Expand(part, "Page %PageNo"), wrap ? "Page 3" : "Page 3.2");
  }
}

TEST_F(TemplateTest, TheObjectFieldIsOfferedOnlyWithAnObjectName) {
  CPrintJob job(MakeReport(MakeTable({"A"}, {{"x"}})), nullptr);
  for (int row = 0; row < kTemplateFieldCount; ++row) {
    SCOPED_TRACE(kTemplateFields[row].name);
    // Code 9 is the object field, the one row whose availability depends on the row set having a
    // caption.
    const bool object = kTemplateFields[row].code == 9;
    EXPECT_EQ(job.IsFieldAvailable(row), !object || !job.Report()->RowSet()->CaptionText().empty());
  }
  // The row count itself and -1 are the nearest indexes outside the table, and both must be
  // refused.
  EXPECT_FALSE(job.IsFieldAvailable(kTemplateFieldCount));
  EXPECT_FALSE(job.IsFieldAvailable(-1));
}

TEST_F(TemplateTest, AFieldGoesToTheClipboardAsText) {
  pm::platform::ScopedService<pm::platform::ScriptedClipboard> clipboard;
  CopyTextToClipboard("%PageNo");
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::string text;
  EXPECT_TRUE(pm::platform::GetClipboardText(text));
  CloseClipboard();
  EXPECT_EQ(text, "%PageNo");
  CopyTextToClipboard("");  // nothing happens
  // A second read finds the earlier text, so copying an empty string does not clear the clipboard.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(pm::platform::GetClipboardText(text));
  CloseClipboard();
  EXPECT_EQ(text, "%PageNo");
}

}  // namespace
}  // namespace print_test
