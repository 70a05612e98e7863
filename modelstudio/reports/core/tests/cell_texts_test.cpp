// The report cell texts: UDP values in each report layout, list values
// joined or cut to one, report-writer dates, UDP column widths, box
// numbers of data stores and junctions, and the arrow report's UDP column.
#include "modelstudio/reports/core/cell_texts/cell_texts.h"

#include <gtest/gtest.h>

#include <string>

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

std::string Take(char* text) {
  std::string s = text ? text : "(none)";
  farzfree(text);
  return s;
}

class CellTextTest : public ScanPageTest {
 protected:
  CellTextTest() { options_ = rptopt_new(0); }
  ~CellTextTest() override {
    g_rptopts = nullptr;
    rptopt_free(options_);
    g_fextelflg = 0;
    g_inrptfn = 0;
  }
  // A UDP definition; list types get the choices.
  int Udf(const char* name, BYTE type, BYTE fmt = 0,
          std::initializer_list<const char*> texts = {}) {
    const int u = m_->udfslots;
    m_->udfs = static_cast<sUdf*>(farzrecalloc(m_->udfs, u, u + 1, sizeof(sUdf)));
    ++m_->udfslots, ++m_->nudfs;
    sUdf& d = m_->udfs[u];
    d.name = pm::procdata::DupText(name);
    d.type = type;
    d.fmt = fmt;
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
  WORD chosen[3] = {2, 0, 1};
  sIudf v{};
  v.udf = Udf("Channels", XVUdpDataType::kTextList, 0x80, {"Phone", "Web", "Mail"});
  v.val.sel.many = chosen;
  v.val.sel.count = 3;
  Layout(kRptComma, kRptRepeatingGroup, 1);
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 1)), "Mail + Phone + Web");
  g_bFileCR = 0;
  Layout(kRptComma, kRptRepeatingGroup, 0);
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 1)), "Mail\r\nPhone\r\nWeb");
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 4)), "Mail\nPhone\nWeb");
  EXPECT_EQ(Take(udp_value_text(m_, &v, 1, 4)), "Mail");
  // A single-selection list gives one choice whatever the record holds.
  m_->udfs[v.udf].fmt = 0;
  EXPECT_EQ(Take(udp_value_text(m_, &v, 0, 1)), "Mail");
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
  EXPECT_EQ(width, 9);
  EXPECT_EQ(type, 9);
  const int cost = Udf("Cost", XVUdpDataType::kInteger);
  Take(udp_column_spec(m_, 15000 + cost, &width, &type));
  EXPECT_EQ(width, 12);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(longest_word_len("  a bb\tccc "), 4);
}

TEST_F(CellTextTest, BoxNumbersOfDataStoresAndJunctions) {
  TopActivity(m_, "Run");
  const int dfd = Child(0, m_->dgrs[0].actid, kMethDfd);
  BoxAt(dfd, Act("P"), 100, 100, 200, 160);
  const int store = BoxAt(dfd, Rec(m_, "Stock", 4, 4, -1, 3), 100, 300, 200, 330, false);
  const int none = BoxAt(dfd, Rec(m_, "Loose", 5, 4, -1, -1), 300, 300, 400, 330, false);
  const int i3 = Child(0, Act("Flow"), kMethIdef3);
  const int junction = BoxAt(i3, Rec(m_, "Either", 11, 9, -1, 4), 100, 100, 120, 160, false);
  m_->showactnums |= 0x10;
  EXPECT_EQ(Take(mk_box_no(m_, dfd, store)), "D3");
  m_->showactnums &= static_cast<BYTE>(~0x10);
  EXPECT_EQ(Take(mk_box_no(m_, dfd, store)), "3");
  EXPECT_EQ(Take(mk_box_no(m_, dfd, none)), "  ");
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
  pm::test::KeptPreviews kept(previews);
  pm::reports::SetReportWindowHost(&kept);
  ScriptedControls d;
  d.onCommand = [&d](int id, int code) { pm::reports::ArrowReportCommand(d, id, code); };
  pm::reports::ArrowReportInit(d);
  ASSERT_EQ(d.ListCount(15000), 1);
  d.ListSelect(15000, 0, true);
  pm::reports::ArrowReportCommand(d, 15000, 1);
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

}  // namespace
}  // namespace pm::test
