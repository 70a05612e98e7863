// The template and report component dialogs' rules: kinds by place, styles
// by kind and place, reports, properties and when OK may be pressed.
#include <gtest/gtest.h>

#include <memory>

#include "reports/reportnav/print/core/tests/print_fixture.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/web/components/core/component_choices.h"
#include "reports/reportnav/web/core/html_source.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::web;

// Parses the text into a page the caller owns; callers check for null before using it.
std::unique_ptr<CWebPage> Page(const std::string& html) {
  CHtmlString source(html);
  return std::unique_ptr<CWebPage>(CWebPage::Parse("page", ReadHtmlSource, &source, false));
}

std::vector<std::string> Texts(const std::vector<ComponentEntry>& entries) {
  std::vector<std::string> texts;
  for (const ComponentEntry& e : entries) texts.push_back(e.text);
  return texts;
}

// Gives each test a page with one result set component, a style table and four report definitions.
class ComponentChoicesTest : public print_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // REPORT is "sales" while the definition is titled "Sales", which exercises the match without
    // case. There is no EXPORTED_RESULTSET, so one property line stays out.
    page_ = Page(
        "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P>text</P>"
        "<!--KW_RESULT_SET_TABLE EXPORT_STYLE=\"Rows\" REPORT=\"sales\" DESCRIPTION=\"d\" "
        "EXPORTED_REPORT=\"Sales\" EXPORT_TIME=\"86400\" EXPORT_USER=\"ann\"-->"
        "<!--/KW_RESULT_SET_TABLE--></BODY></HTML>");
    ASSERT_NE(page_, nullptr);
    styles_ = rtm_create(kStylesTable, 4, 10);
    // The columns are added in the order label, component, head, base; AddStyle writes to
    // positions 0 to 3 and depends on it.
    for (const char* c : {kColLabel}) rtm_col_add(styles_, RTM_COL_STRING, c);
    for (const char* c : {kColComponent, kColHeadElement, kColBaseElement})
      rtm_col_add(styles_, RTM_COL_LONG, c);
    // The result set kind gets two body styles and one head style, and the report title just a
    // head style, so each place should show a different list.
    AddStyle("Rows", kTagKwResultSetTable, 0, kTagTable);
    AddStyle("Head rows", kTagKwResultSetTable, 1, 0);
    AddStyle("Other rows", kTagKwResultSetTable, 0, 0);
    AddStyle("Title", kTagKwReportTitle, 1, 0);
    // The objects are not held here; Open reaches them through ReportDefs(). "beta" comes before
    // "Alpha" to test the sorting, and "Sales" comes twice to test that a title is listed once.
    new CReportDef("b", "beta", "select 1", "");
    new CReportDef("a", "Alpha", "select 1", "");
    new CReportDef("s", "Sales", "select 1", "");
    new CReportDef("s2", "Sales", "select 1", "");
  }
  void TearDown() override {
    rtm_delete(styles_);
    page_.reset();
    PrintTest::TearDown();
  }
  void AddStyle(const char* label, WORD component, LONG head, LONG base) {
    const HRTMROW row = rtm_row_add(styles_);
    rtm_row_set(styles_, row, 0, RtmValue::Text(label));
    rtm_row_set(styles_, row, 1, RtmValue::Number(component));
    rtm_row_set(styles_, row, 2, RtmValue::Number(head));
    rtm_row_set(styles_, row, 3, RtmValue::Number(base));
  }
  CHtmlElement* Component() {
    return page_->FindComponent(kTagKwResultSetTable, nullptr, nullptr, 0);
  }
  std::unique_ptr<CWebPage> page_;
  HRTM styles_ = 0;
};

TEST_F(ComponentChoicesTest, KindsAndStylesFollowThePlace) {
  // The first child of the BODY is a plain P, so this stands for a new component placed next to
  // it.
  CReportComponentChoices body(page_.get(), page_->FindElement(kTagBody, 0)->FirstChild());
  body.Open(styles_);
  EXPECT_TRUE(body.InsideBody());
  EXPECT_EQ(Texts(body.Kinds()),
            (std::vector<std::string>{"Report Title", "Master-detail", "Master lines",
                                      "Detail tables", "Result set table", "Result lines"}));
  // Opening chose kind 0, which has no body style and left label empty, so entry 4 takes its first
  // style, "Rows".
  body.ChooseKind(4);
  EXPECT_EQ(Texts(body.Styles().Entries()), (std::vector<std::string>{"Rows", "Other rows"}));
  EXPECT_EQ(body.label, "Rows");
  EXPECT_EQ(body.Styles().GetBaseElement(0), kTagTable);
  EXPECT_TRUE(body.OkEnabled());
  body.ChooseStyle(1);
  EXPECT_EQ(body.label, "Other rows");
  // An index past the end gives an empty label.
  EXPECT_EQ(body.Styles().GetLabel(7), "");
  EXPECT_EQ(body.Styles().FindLabel("rows"), -1);  // case matters

  // TITLE lies in the HEAD and has no BODY above it, so the head kinds and head styles apply.
  CReportComponentChoices head(page_.get(), page_->FindElement(kTagTitle, 0));
  head.Open(styles_);
  EXPECT_FALSE(head.InsideBody());
  EXPECT_EQ(Texts(head.Kinds()),
            (std::vector<std::string>{"Template", "Web Page Info", "Report Title"}));
  head.ChooseKind(2);
  EXPECT_EQ(Texts(head.Styles().Entries()), (std::vector<std::string>{"Title"}));
  // Head styles are not offered inside the BODY.
  body.ChooseKind(0);
  EXPECT_TRUE(body.Styles().Entries().empty());
  EXPECT_FALSE(body.OkEnabled());  // no style: OK stays off
  // Without a style table the list stays empty.
  CReportComponentChoices bare(page_.get(), nullptr);
  // The kinds are still listed, but Fill stops at table 0, so there is no label and OK stays off.
  bare.Open(0);
  EXPECT_FALSE(bare.OkEnabled());
}

TEST_F(ComponentChoicesTest, AnExistingComponentAndItsReport) {
  CReportComponentChoices c(page_.get(), Component());
  c.Open(styles_);
  EXPECT_TRUE(c.Existing());
  EXPECT_EQ(c.label, "Rows");
  EXPECT_EQ(c.Kinds()[c.kindSelection].text, "Result set table");
  // Open calls ChooseKind, which sets changed, and then resets it.
  EXPECT_FALSE(c.OkEnabled()) << "unchanged";
  // Reports in alphabetical order without regard to case, once each; the
  // component's REPORT found without regard to case.
  EXPECT_EQ(Texts(c.Reports()), (std::vector<std::string>{"[any]", "Alpha", "beta", "Sales"}));
  EXPECT_EQ(c.reportSelection, 3);
  // Properties: description editable, the export's stamp read-only.
  ASSERT_EQ(c.Properties().size(), 4u);
  EXPECT_EQ(c.Properties()[0].label, "Description");
  EXPECT_EQ(c.Properties()[0].value, "d");
  EXPECT_TRUE(c.Properties()[0].editable);
  EXPECT_EQ(c.Properties()[1].value, "Sales");
  EXPECT_EQ(c.Properties()[2].label, "Exported");
  EXPECT_FALSE(c.Properties()[2].editable);
  EXPECT_EQ(c.Properties()[3].value, "ann");
  c.EditDescription("new");
  EXPECT_TRUE(c.OkEnabled());
  EXPECT_EQ(c.Properties()[0].value, "new");
  // "[any]" stores no report; a typed name that matches none is kept.
  c.ChooseReport(0);
  c.Confirm();
  EXPECT_EQ(c.reportName, "");
  // TypeReport sets reportTyped, so Confirm takes the text and ignores the entry chosen before.
  c.TypeReport("Nobody's");
  c.LeaveReport();
  c.Confirm();
  EXPECT_EQ(c.reportName, "Nobody's");
  // Leaving the combo empty selects entry 0 again.
  c.TypeReport("");
  c.LeaveReport();
  EXPECT_EQ(c.reportSelection, 0);
  c.Confirm();
  EXPECT_EQ(c.reportName, "");
  c.ChooseReport(1);
  c.Confirm();
  EXPECT_EQ(c.reportName, "Alpha");
}

TEST_F(ComponentChoicesTest, TemplateHistoryAndStamps) {
  // One set of template attributes and the number of history lines it should give.
  struct Case {
    const char* attributes;
    int lines;  // 0: no history
  };
  // A time of 0 counts as no time and gives no line. In the last case the creation has a user and
  // the update has none.
  for (const Case& k :
       {Case{"", 0}, Case{" CREATE_TIME=\"0\"", 0}, Case{" CREATE_TIME=\"86400\"", 1},
        Case{" CREATE_TIME=\"86400\" CREATE_USER=\"ann\" UPDATE_TIME=\"90000\"", 2}}) {
    auto page = Page(std::string("<BODY><!--KW_TEMPLATE NAME=\"T\"") + k.attributes + "--></BODY>");
    ASSERT_NE(page, nullptr);
    CTemplateChoices t(page->FindElement(kTagKwTemplate, 0));
    EXPECT_EQ(t.name, "T");
    const std::string& h = t.History();
    // An empty history counts 0, otherwise 1 plus 1 when a line break is found, so the fourth case
    // gives 2.
    EXPECT_EQ(h.empty() ? 0 : 1 + static_cast<int>(h.find("\r\n") != std::string::npos), k.lines)
        << k.attributes << " -> " << h;
    if (k.lines == 2) {
      EXPECT_EQ(h.rfind("Created ", 0), 0u);
      EXPECT_NE(h.find(" by ann\r\nUpdated "), std::string::npos) << h;
    }
  }
  // An empty description still becomes an attribute after a change.
  auto page = Page("<BODY><!--KW_TEMPLATE NAME=\"T\"--></BODY>");
  CHtmlElement* element = page->FindElement(kTagKwTemplate, 0);
  CTemplateChoices t(element);
  // Nothing was typed, so the call returns the element without writing or stamping it.
  EXPECT_EQ(t.GetTemplateElement(), element);
  EXPECT_LT(element->FindAttribute("DESCRIPTION"), 0);  // unchanged: untouched
  t.Typed();
  t.name = "New";
  EXPECT_EQ(t.GetTemplateElement(), element);
  EXPECT_GE(element->FindAttribute("DESCRIPTION"), 0);
  EXPECT_STREQ(element->GetAttributeText("NAME"), "New");
  EXPECT_GE(element->FindAttribute("UPDATE_TIME"), 0);
  // Without an element one is made, stamped "CREATE".
  CTemplateChoices fresh(nullptr);
  EXPECT_FALSE(fresh.OkEnabled());
  fresh.name = "F";
  fresh.Typed();
  // The element was made by the call and is in no page, so the test has to delete it.
  std::unique_ptr<CHtmlElement> made(fresh.GetTemplateElement());
  EXPECT_EQ(made->TagId(), kTagKwTemplate);
  EXPECT_GE(made->FindAttribute("CREATE_TIME"), 0);
  EXPECT_STREQ(made->GetAttributeText("NAME"), "F");
}

}  // namespace
