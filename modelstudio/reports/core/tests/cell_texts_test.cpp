// The report cell texts: UDP values in each report layout, list values
// joined or cut to one, report-writer dates, UDP column widths, box
// numbers of data stores and junctions, and the arrow report's UDP column.
#include "modelstudio/reports/core/cell_texts/cell_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "modelstudio/reports/core/diagram_scans/arrow_report.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_output.h"
#include "modelstudio/reports/core/tests/kept_previews.h"
#include "modelstudio/reports/core/tests/scan_fixture.h"
#include "modelstudio/reports/core/tests/scripted_controls.h"
#include "procdata/core/globals.h"
#include "procdata/core/text_output.h"

namespace pm::test {
namespace {

// Frees the returned buffer and turns null into "(none)", so a missing text can be told from an
// empty one.
std::string Take(char* text) {
  std::string s = text ? text : "(none)";
  farzfree(text);
  return s;
}

// Adds UDP definitions and report options to the scan fixture. The options take effect only once
// Layout has put them in the globals.
class CellTextTest : public ScanPageTest {
 protected:
  CellTextTest() { options_ = rptopt_new(0); }
  ~CellTextTest() override {
    // The global is cleared first, so it never points at freed options.
    g_rptopts = nullptr;
    rptopt_free(options_);
    g_fextelflg = 0;
    g_inrptfn = 0;
  }
  // A UDP definition; list types get the choices.
  int Udf(const char* name, BYTE type, BYTE fmt = 0,
          std::initializer_list<const char*> texts = {}) {
    // The old slot count becomes the index of the new definition. The array may move when it
    // grows, so references into udfs taken before this call must not be used after it.
    const int u = m_->udfslots;
    m_->udfs = static_cast<sUdf*>(farzrecalloc(m_->udfs, u, u + 1, sizeof(sUdf)));
    ++m_->udfslots, ++m_->nudfs;
    sUdf& d = m_->udfs[u];
    d.name = pm::procdata::DupText(name);
    d.type = type;
    d.fmt = fmt;
    // Types from 8 up get a list record with its count, but only type 8 gets strings; without
    // choices vals is not allocated.
    if (type >= 8) {
      d.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
      const int n = static_cast<int>(texts.size());
      d.list->n = n;
      if (n > 0) d.list->vals = farzcalloc(static_cast<DWORD>(n), sizeof(char*));
      if (type == 8) {
        int i = 0;
        for (const char* t : texts)
          static_cast<char**>(d.list->vals)[i++] = pm::procdata::DupText(t);
        d.list->nstr = n;
      }
    }
    return u;
  }
  void Layout(int format, int multivalue, int strip) {
    rptopt_set_format(options_, format);
    rptopt_set_multivalue(options_, multivalue);
    rptopt_set_strip(options_, strip);
    g_rptopts = options_;
    g_inrptfn = 1;
  }
  sRptOpts* options_ = nullptr;
};

// The same value is padded on the left in the fixed-column layout and bare in the labeled one. A
// width of 0 in format_long_width adds no padding.
TEST_F(CellTextTest, IntegersPadOnlyWhereTheLayoutLinesThemUp) {
  sIudf v{};
  v.udf = Udf("Cost", XVUdpDataType::kInteger);
  v.val.ival = 42;
  Layout(kRptFixedColumn, kRptFilled, 1);
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, g_inrptfn)), "         42");
  Layout(kRptLabeled, kRptFilled, 1);
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, g_inrptfn)), "42");
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 4)), "42");
  EXPECT_EQ(Take(format_long_width(0, -7)), "-7");
}

TEST_F(CellTextTest, ListValuesJoinedCutToOneOrNone) {
  // Indexes into the choices; the record only points at this array. The order 2, 0, 1 gives Mail,
  // Phone, Web, so the texts follow the record, not the list.
  WORD chosen[3] = {2, 0, 1};
  sIudf v{};
  v.udf = Udf("Channels", XVUdpDataType::kTextList, 0x80, {"Phone", "Web", "Mail"});
  v.val.sel.many = chosen;
  v.val.sel.count = 3;
  Layout(kRptComma, kRptRepeatingGroup, 1);
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 1)), "Mail + Phone + Web");
  // With strip off, line breaks replace " + ": CR LF for a last argument of 1, a bare LF for 4. A
  // third argument of 1 cuts the list to its first choice.
  g_bFileCR = 0;
  Layout(kRptComma, kRptRepeatingGroup, 0);
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 1)), "Mail\r\nPhone\r\nWeb");
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 4)), "Mail\nPhone\nWeb");
  EXPECT_EQ(Take(udp_value_text(m_, &v, 1, 4)), "Mail");
  // A single-selection list gives one choice whatever the record holds.
  m_->udfs[v.udf].fmt = 0;
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 1)), "Mail");
  // A negative count yields no text. The list without choices below yields none either, although
  // its record claims one selection.
  v.val.sel.count = -1;
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 1)), "(none)");
  sIudf empty{};
  empty.udf = Udf("Nothing to choose", XVUdpDataType::kTextList, 0x80, {});
  empty.val.sel.count = 1;
  EXPECT_EQ(Take(udp_value_text(m_, &empty, 0, 1)), "(none)");
}

TEST_F(CellTextTest, ReportWriterDatesAndColumnWidths) {
  sIudf v{};
  v.udf = Udf("Due", XVUdpDataType::kDate);
  v.val.date = uDate{2024, 3, 5};
  g_fextelflg = 1;
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 1)), "20240305");
  g_fextelflg = 0;
  int width = 0, type = 0;
  const int priority = Udf("Priority Code", XVUdpDataType::kCharacter);
  EXPECT_EQ(Take(udp_column_spec(m_, 15000 + priority, &width, &type)), "Priority Code");
  // The width is one more than the eight letters of Priority, the longest word of the name. Cost
  // has four letters but gets 12, so the name alone does not decide the width.
  EXPECT_EQ(width, 9);
  EXPECT_EQ(type, 9);
  const int cost = Udf("Cost", XVUdpDataType::kInteger);
  Take(udp_column_spec(m_, 15000 + cost, &width, &type));
  EXPECT_EQ(width, 12);
  EXPECT_EQ(type, 3);
  // The longest word, ccc, has three letters and the answer is one more; a tab ends a word as a
  // space does.
  EXPECT_EQ(longest_word_len("  a bb\tccc "), 4);
}

TEST_F(CellTextTest, BoxNumbersOfDataStoresAndJunctions) {
  TopActivity(m_, "Run");
  const int dfd = Child(0, m_->dgrs[0].actid, kMethDfd);
  BoxAt(dfd, Act("P"), 100, 100, 200, 160);
  // The last argument of Rec is the number behind the box text: 3, 2 and 4 come back below as D3,
  // E2 and J4, and -1 gives two spaces.
  const int store = BoxAt(dfd, Rec(m_, "Stock", 4, 4, -1, 3), 100, 300, 200, 330, false);
  const int none = BoxAt(dfd, Rec(m_, "Loose", 5, 4, -1, -1), 300, 300, 400, 330, false);
  const int i3 = Child(0, Act("Flow"), kMethIdef3);
  const int junction = BoxAt(i3, Rec(m_, "Either", 11, 9, -1, 4), 100, 100, 120, 160, false);
  const int outside = BoxAt(dfd, Rec(m_, "Bank", 5, 4, -1, 2), 300, 100, 400, 160, false);
  // Each prefix under its own display option, as the page draws them:
  // "Show prefix on Data Stores" 0x08, "Show prefix on Externals" 0x10.
  for (const auto& [flags, storeNo, externalNo] :
       {std::tuple{0x00, "3", "2"}, std::tuple{0x08, "D3", "2"}, std::tuple{0x10, "3", "E2"},
        std::tuple{0x18, "D3", "E2"}}) {
    // Replaces just the two prefix bits and keeps the other display options. With 0x08 the store
    // reads D3 and the external a plain 2.
    m_->showactnums = static_cast<BYTE>((m_->showactnums & ~0x18) | flags);
    EXPECT_EQ(Take(mk_box_no(m_, dfd, store)), storeNo) << flags;
    EXPECT_EQ(Take(mk_box_no(m_, dfd, outside)), externalNo) << flags;
    EXPECT_EQ(Take(mk_box_no(m_, dfd, none)), "  ") << flags;
  }
  EXPECT_EQ(Take(mk_box_no(m_, i3, junction)), "J4");
}

TEST_F(CellTextTest, TheArrowReportShowsAnArrowsUdpValue) {
  TopActivity(m_, "Run");
  MakeCurrent(m_, 0);
  const int owner = Udf("Owner", XVUdpDataType::kText);
  const int a = Arrow("Order");
  m_->icoms[a].udis = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
  m_->icoms[a].nudis = 1;
  m_->icoms[a].udis[0].udf = owner;
  m_->icoms[a].udis[0].val.text = pm::procdata::DupText("Sales desk");
  pm::reports::ResetArrowReport();
  std::vector<std::string> previews;
  // The global host points at kept, which collects into previews, so the host is cleared at the
  // end of the test before both go out of scope.
  pm::test::KeptPreviews kept(previews);
  pm::reports::SetReportWindowHost(&kept);
  ScriptedControls d;
  d.onCommand = [&d](int id, int code) { pm::reports::ArrowReportCommand(d, id, code); };
  pm::reports::ArrowReportInit(d);
  ASSERT_EQ(d.ListCount(15000), 1);
  d.ListSelect(15000, 0, true);
  pm::reports::ArrowReportCommand(d, 15000, 1);
  // Order is drawn on no page, and with Diagram Arrows ticked the report would leave it out.
  d.SetCheck(pm::reports::kDiagramArrowsBox, false);
  pm::reports::ArrowReportCommand(d, pm::reports::kDiagramArrowsBox);
  pm::reports::ArrowReportCommand(d, pm::reports::kArrowPreview);
  ASSERT_EQ(previews.size(), 1u);
  const std::string& preview = previews[0];
  EXPECT_NE(preview.find("Arrow Name: Order\r\nOwner: Sales desk"), std::string::npos) << preview;
  pm::reports::ArrowReportCommand(d, IDCANCEL);
  pm::reports::ResetArrowReport();
  pm::reports::SetReportWindowHost(nullptr);
}

// The Arrow Report over a model with every kind of end: box sides on the
// context and on a decomposition (ends at boxes with a child page among
// them), the context border, a tunnel, a junction on an IDEF3 page, and a
// branch at a node; Header format with the end and branch columns.
TEST_F(CellTextTest, TheArrowReportListsEveryKindOfEnd) {
  const int top = TopActivity(m_, "Run");
  MakeCurrent(m_, 0);
  const int order = Arrow("Order"), bare = Arrow("Bare"), policy = Arrow("Policy"),
            staff = Arrow("Staff"), control = Arrow("Control"), checked = Arrow("Checked"),
            cooked = Arrow("Cooked"), left = Arrow("Left"), right = Arrow("Right");
  Arrow("Only listed");  // in the dictionary, on no page
  // For an end at a box the connection number is the side: by the texts expected below, 3 is
  // Input, 4 Control, 5 Output and 6 Mechanism. Open ends carry -1 in place of an activity.
  H(0, LinkOf(0, order), 130, 20, 100, kConnOpen, 3, -1, top, 0x20);
  const int trunk = LinkOf(0, cooked);
  H(0, trunk, 250, 20, 300, kConnOpen, kConnNode, -1, -1, 0x20);
  // Cooked ends at 300, 250, the point where both Left and Right begin. Each names trunk in LinkOf
  // and starts with kConnNode, which makes it a branch.
  H(0, LinkOf(0, left, trunk), 250, 300, 500, kConnNode, kConnOpen, -1, -1, 0x40);
  V(0, LinkOf(0, right, trunk), 300, 250, 400, kConnNode, kConnOpen, -1, -1, 0x40);
  const int d = Child(0, top);
  const int a1 = Act("Take"), a2 = Act("Check");
  BoxAt(d, a1, 100, 100, 200, 160);
  BoxAt(d, a2, 300, 100, 400, 160);
  H(d, LinkOf(d, bare), 120, 200, 300, 5, 3, a1, a2);
  // Starts at an open end as Order does, but the added 0x02 makes the expected source Tunnel
  // instead of Border.
  H(d, LinkOf(d, policy), 150, 20, 100, kConnOpen, 3, -1, a1, 0x20 | 0x02);
  V(d, LinkOf(d, staff), 150, 300, 160, kConnOpen, 6, -1, a1, 0x20);
  V(d, LinkOf(d, control), 350, 20, 100, kConnOpen, 4, -1, a2, 0x20);
  // Check gets its child page after Bare and Control were drawn to it; both must still list Check
  // as their destination.
  const int i3 = Child(d, a2, kMethIdef3);
  const int first = Act("Look");
  BoxAt(i3, first, 100, 100, 200, 160);
  const int either = Rec(m_, "Either", 11, 9, -1, 4);
  BoxAt(i3, either, 300, 100, 320, 160, false);
  // The end code is 3 as for an input, yet the expected type is Junction, because this box holds
  // the junction record.
  H(i3, LinkOf(i3, checked), 130, 200, 300, 5, 3, first, either);

  pm::reports::ResetArrowReport();
  std::vector<std::string> previews;
  pm::test::KeptPreviews kept(previews);
  pm::reports::SetReportWindowHost(&kept);
  ScriptedControls c;
  c.onCommand = [&c](int id, int code) { pm::reports::ArrowReportCommand(c, id, code); };
  pm::reports::ArrowReportInit(c);
  // Header format; Source, its type, Destination Name, its type, Branch
  // Into and Branch From.
  c.SetCheck(675, true);
  pm::reports::ArrowReportCommand(c, 675);
  for (int id : {606, 513, 629, 704, 627, 706}) {
    c.SetCheck(id, true);
    pm::reports::ArrowReportCommand(c, id);
  }
  pm::reports::ArrowReportCommand(c, pm::reports::kArrowPreview);
  ASSERT_EQ(previews.size(), 1u);
  const std::string& text = previews[0];
  // Searches for one unbroken piece of the preview, so a match also proves that no other line
  // stands in between.
  const auto has = [&](const std::string& lines) {
    EXPECT_NE(text.find(lines), std::string::npos) << lines << "\n--- in ---\n" << text;
  };
  has("Arrow Name: Order\r\nArrow Source: { Border }\r\nArrow Source Type: Input\r\n"
      "Arrow Dest.: Run\r\nArrow Dest. Type: Input");
  // An end at a box with a child page is listed as any other.
  has("Arrow Name: Bare\r\nArrow Source: Take\r\nArrow Source Type: Output\r\n"
      "Arrow Dest.: Check\r\nArrow Dest. Type: Input");
  has("Arrow Name: Policy\r\nArrow Source: { Tunnel }\r\nArrow Source Type: Input\r\n"
      "Arrow Dest.: Take\r\nArrow Dest. Type: Input");
  // No source line may stand between name and destination: the open starts of the vertical arrows
  // Staff and Control are not listed, nor is the open end of Right further down.
  has("Arrow Name: Staff\r\nArrow Dest.: Take\r\nArrow Dest. Type: Mechanism");
  has("Arrow Name: Control\r\nArrow Dest.: Check\r\nArrow Dest. Type: Control");
  has("Arrow Name: Checked\r\nArrow Source: Look\r\nArrow Source Type: Output\r\n"
      "Arrow Dest.: Either\r\nArrow Dest. Type: Junction");
  has("Branches Into: Left");
  has("Branches Into: Right");
  has("Arrow Name: Left\r\nArrow Dest.: { Border }\r\nArrow Dest. Type: Output\r\n"
      "Branches From: Cooked");
  has("Arrow Name: Right\r\nBranches From: Cooked");
  EXPECT_EQ(text.find("Only listed"), std::string::npos) << "Diagram Arrows leaves it out";
  pm::reports::ArrowReportCommand(c, IDCANCEL);
  pm::reports::ResetArrowReport();
  pm::reports::SetReportWindowHost(nullptr);
}

}  // namespace
}  // namespace pm::test
