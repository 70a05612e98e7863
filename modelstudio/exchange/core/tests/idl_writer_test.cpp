// The IDL writer on small models built through the library: whole files
// against a golden fixture, the numbering style and its question, the
// coordinate formats, quoting and the column limit, the arrow ends, the
// glossary forms, the object tables and the failures of the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/exchange/core/idl_stream.h"
#include "modelstudio/exchange/core/tests/idl_fixture.h"
#include "procdata/core/udp.h"

namespace {

using pm::test::AllLinesEndInCrLf;
using pm::test::DataFile;
using pm::test::IdlTest;
using pm::test::ReadFile;
using pm::test::WriteTempFile;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class IdlWriterTest : public IdlTest {
 protected:
  // The one-box model of the interchange examples.
  void OneBox() {
    NewModel();
    m_->acts[top_].defn = pm::procdata::DupText("Turn orders into parts.");
    m_->acts[top_].aval1 = 1.0;
    OrdersAndParts();
  }
  // A0 below the context diagram with boxes for n activities; answers the
  // diagram. The context diagram's number text is "0", A0's "0.0".
  int A0WithBoxes(int n, std::vector<int>* acts = nullptr) {
    const int d = Decomposition(top_, 0);
    SetNumber(0, "0");
    SetNumber(d, "0.0");
    for (int i = 0; i < n; ++i) {
      const int a = Activity(("Step " + std::to_string(i + 1)).c_str());
      Box(d, a, 100 + 80 * (i % 10), 100 + 100 * (i / 10), 160 + 80 * (i % 10),
          160 + 100 * (i / 10));
      if (acts) acts->push_back(a);
    }
    return d;
  }
  void SetNumber(int d, const char* number) {
    farzfree(m_->dgrs[d].dgrno);
    m_->dgrs[d].dgrno = pm::procdata::DupText(number);
  }
  void SetIntl(const char* decimal, const char* list) {
    farzfree(g_intl.sdecimal);
    farzfree(g_intl.slist);
    g_intl.sdecimal = pm::procdata::DupText(decimal);
    g_intl.slist = pm::procdata::DupText(list);
  }
  // The horizontal segment of a link (its first one).
  sHseg* HOf(int d, int link) {
    sPage* p = m_->dgrs[d].page;
    for (int i = 0; i < p->nhsegs; ++i)
      if (p->hsegs[i].lnk == link) return &p->hsegs[i];
    return nullptr;
  }
};

// The whole file of the one-box model, byte for byte; it is kept as the
// golden fixture that the readers are tested on.
TEST_F(IdlWriterTest, OneBoxModelIsWrittenAsTheGoldenFile) {
  OneBox();
  int result = 0;
  const std::string file = Save("plant.idl", &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(file, ReadFile(DataFile("one_box.idl")));
  EXPECT_TRUE(AllLinesEndInCrLf(file));
  for (const char* line :
       {"KIT ;", "  IDL VERSION 1.2.8 ;", "  CREATION DATE 7/3/2004 ;", "      100 'Arial'",
        "    R 77", "    M 0  }", "      BOX 0 ;",
        "        BOX COORDINATES (0.25000,0.60000) (0.75000,0.40000)  ;", "        SINK BOX 0I1 ;",
        "        LABEL COORDINATES (0.12000,0.47000) ;", "    DIAGRAM GLOSSARY A0G {KWI A "}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Contains(file, std::string("\r\n") + line + "\r\n") || file.rfind(line, 0) == 0);
  }
  EXPECT_FALSE(Contains(file, "WARNING"));
  EXPECT_FALSE(std::filesystem::exists(Path("plant.idT")));
  EXPECT_TRUE(Shown().empty());
}

// A context diagram and A0 with the diagram statements, a note and a text
// page, written as the format gives them, line by line.
TEST_F(IdlWriterTest, DecompositionWithNoteAndTextPageIsWrittenWhole) {
  NewModel();
  const int d = Decomposition(top_, 0);
  SetNumber(0, "0");
  SetNumber(d, "0.0");
  sDiagr& a0 = m_->dgrs[d];
  a0.created = uDate{2005, 2, 1};
  for (auto [field, text] : {std::pair{&a0.cnumber, "C12 draft one"},
                             {&a0.usedat, "Plant<1>"},
                             {&a0.pageno, "3"},
                             {&a0.status, "WORKING"},
                             {&a0.text, "Line one\r\nLine two"}}) {
    farzfree(*field);
    *field = pm::procdata::DupText(text);
  }
  Box(d, Activity("Cut"), 100, 200, 300, 300);
  const int note = new_txt(&a0);
  sTxt& t = a0.page->notes[note];
  t.text = pm::procdata::DupText("Watch {this}");
  t.rect[0] = 500;
  t.rect[1] = 600;
  t.fnt = 0;
  t.clr = 3;
  a0.page->dgrn_fnt = a0.page->dgrt_fnt = 0;
  const std::string expected =
      "KIT ;\r\n"
      "  IDL VERSION 1.2.8 ;\r\n"
      "  TITLE 'Make Parts' ;\r\n"
      "  AUTHOR 'Kim' ;\r\n"
      "  CREATION DATE 7/3/2004 ;\r\n"
      "  PROJECT NAME 'Plant' ;\r\n"
      "\r\n"
      "  MODEL 'Plant'\r\n"
      "    {KWI\r\n"
      "    F 0 -13 0 0 0 400\r\n"
      "      0 0 0 0 3 2 1 34\r\n"
      "      100 'Arial'\r\n"
      "    F 1 -13 0 900 900 400\r\n"
      "      0 0 0 0 3 2 1 34\r\n"
      "      100 'Arial'\r\n"
      "    D 0 0 0 0 0 0 0 0 0\r\n"
      "    G 0 0\r\n"
      "    R 77\r\n"
      "    M 0  }\r\n"
      " ;\r\n"
      "    AUTHOR 'Kim' ;\r\n"
      "    PROJECT NAME 'Plant' ;\r\n"
      "\r\n"
      "    DIAGRAM GRAPHIC A-0 ;\r\n"
      "      TITLE 'Make Parts' ;\r\n"
      "\r\n"
      "      BOX 0 ;\r\n"
      "        NAME '{KWI I 0 0 0 0}Make Parts' ;\r\n"
      "        BOX COORDINATES (0.25000,0.60000) (0.75000,0.40000) ;\r\n"
      "        DETAIL REFERENCE N A0 ;\r\n"
      "      ENDBOX ;\r\n"
      "\r\n"
      "    ENDDIAGRAM ;\r\n"
      "\r\n"
      "    DIAGRAM GRAPHIC A0 ;\r\n"
      "      CREATION DATE 1/2/2005 ;\r\n"
      "      TITLE 'Make Parts' ;\r\n"
      "      C-NUMBER C12 {KWI ' draft one' } ;\r\n"
      "      USED AT 'Plant\\<1>' ;\r\n"
      "      PAGE NUMBER '3' ;\r\n"
      "      STATUS WORKING ;\r\n"
      "\r\n"
      "      BOX 1 ;\r\n"
      "        NAME '{KWI I 0 0 0 0}Cut' ;\r\n"
      "        BOX COORDINATES (0.10000,0.37500) (0.30000,0.25000)  ;\r\n"
      "      ENDBOX ;\r\n"
      "\r\n"
      "      NOTE MODEL 1 ;\r\n"
      "        NOTE COORDINATES (0.50000,0.77000) ;\r\n"
      "        NOTE TEXT '{KWI I 0 3}Watch \\{this\\}' ;\r\n"
      "      ENDNOTE ;\r\n"
      "\r\n"
      "    ENDDIAGRAM ;\r\n"
      "\r\n"
      "    DIAGRAM TEXT A0T {KWI I 0 } ;\r\n"
      "      MESSAGE ; \r\n"
      "'{KWI I 0 }Line one<CR>Line two' ;\r\n"
      "      ENDMESSAGE ;\r\n"
      "\r\n"
      "    ENDDIAGRAM ;\r\n"
      "\r\n"
      "    DIAGRAM GLOSSARY A0G {KWI A \r\n"
      "      TERM 'Make Parts'\r\n"
      "      ''\r\n"
      "      C 255 255 255\r\n"
      "      F 1.000000\r\n"  // the library's default frequency
      "      TERM 'Cut'\r\n"
      "      ''\r\n"
      "      C 255 255 255\r\n"
      "      F 1.000000\r\n"
      "     ENDGLOSS } ;\r\n"
      "     GLOSSARY ;\r\n"
      "     ENDGLOSS ;\r\n"
      "    ENDDIAGRAM ;\r\n"
      "  ENDMODEL ;\r\n"
      "\r\n"
      "ENDKIT ;\r\n";
  EXPECT_EQ(Save(), expected);
  // Without the program's status texts the library frees no status.
  m_->dgrs[d].status = static_cast<char*>(farzfree(m_->dgrs[d].status));
}

// Coordinates: the user's decimal and list separators; boxes and paths are
// clamped into the active area, note points are not.
TEST_F(IdlWriterTest, CoordinatesUseRegionalSeparatorsAndClampAllButNotes) {
  NewModel();
  m_->dgrs[0].page->dabs[0].rect[2] = 1200;  // beyond the active area
  const int note = new_txt(&m_->dgrs[0]);
  sTxt& t = m_->dgrs[0].page->notes[note];
  t.text = pm::procdata::DupText("Beyond");
  t.rect[0] = 1200;
  t.rect[1] = 384;  // plus the height of "H" (16): 0.5
  std::string file = Save();
  EXPECT_TRUE(Contains(file, "BOX COORDINATES (0.25000,0.60000) (1.00000,0.40000)  ;\r\n"));
  EXPECT_TRUE(Contains(file, "NOTE COORDINATES (1.20000,0.50000) ;\r\n"));
  EXPECT_TRUE(Contains(file, "NOTE TEXT '{KWI I 0 255}Beyond' ;\r\n"));

  SetIntl(",", ";");
  m_->dgrs[0].page->dabs[0].rect[2] = 750;
  file = Save();
  EXPECT_TRUE(Contains(file, "BOX COORDINATES (0,25000;0,60000) (0,75000;0,40000)  ;\r\n"));
}

// The numbering style: up to 9 boxes no question and no periods; 10 boxes
// ask 13141, Yes writes the WARNING after the version line and keeps the
// periods, No leaves the target as it was.
TEST_F(IdlWriterTest, MoreThanNineBoxesAskAndSwitchToDottedNumbers) {
  struct Case {
    const char* name;
    int boxes;
    int answer;  // 0: no question expected
    bool written;
    const char* child;
  } cases[] = {
      {"nine boxes", 9, 0, true, "DIAGRAM GRAPHIC A12 ;"},
      {"ten boxes, Yes", 10, IDYES, true, "DIAGRAM GRAPHIC A1.10 ;"},
      {"ten boxes, No", 10, IDNO, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    pm::exchange::ResetIdlWriter();
    NewModel();
    std::vector<int> acts;
    const int a0 = A0WithBoxes(9, &acts);
    // A1 holds `boxes` boxes; the decomposition of its second (nine) or
    // tenth (ten) box is A12 or A1.10.
    const int a1 = Decomposition(acts[0], a0);
    SetNumber(a1, "0.0.1");
    int decomposed = -1;
    for (int i = 0; i < c.boxes; ++i) {
      const int a = Activity("Inner");
      Box(a1, a, 50 + 90 * i, 300, 120 + 90 * i, 360);
      if (i == (c.boxes == 9 ? 1 : 9)) decomposed = a;
    }
    const int child = Decomposition(decomposed, a1);
    SetNumber(child, c.boxes == 9 ? "0.0.1.2" : "0.0.1.10");
    Box(child, Activity("Leaf"), 100, 100, 200, 160);
    const std::filesystem::path old = WriteTempFile("plant.idl", "old contents");
    const std::size_t shown = boxes_->Calls().size();
    if (c.answer) boxes_->Answer(c.answer);
    int result = 0;
    const std::string file = Save("plant.idl", &result);
    EXPECT_EQ(result, 1);
    if (c.answer) {
      ASSERT_EQ(boxes_->Calls().size(), shown + 1);
      EXPECT_EQ(boxes_->Calls().back().text, LoadMsgStr(pm::uiresources::kStrDiagramSModelMore));
    } else {
      EXPECT_EQ(boxes_->Calls().size(), shown);
    }
    if (!c.written) {
      EXPECT_EQ(file, "old contents");
      EXPECT_FALSE(std::filesystem::exists(Path("plant.idT")));
      continue;
    }
    EXPECT_EQ(file.find("KIT ;\r\n  IDL VERSION 1.2.8 ;\r\n") == 0, true);
    const bool warned = Contains(file,
                                 "  IDL VERSION 1.2.8 ;\r\n  WARNING 'NON-STANDARD IDL, More than "
                                 "9 Boxes per diagram.' ;\r\n");
    EXPECT_EQ(warned, c.boxes > 9);
    EXPECT_TRUE(Contains(file, c.child)) << file;
    EXPECT_TRUE(Contains(file, "DIAGRAM GRAPHIC A-0 ;"));
    EXPECT_TRUE(Contains(file, "DIAGRAM GRAPHIC A0 ;"));
    EXPECT_TRUE(Contains(file, "DIAGRAM GRAPHIC A1 ;"));
    EXPECT_TRUE(Contains(file, "DETAIL REFERENCE N A1 ;"));
  }
}

// A model whose context diagram is not IDEF0 is refused with 13140 and
// answers 1; nothing is written.
TEST_F(IdlWriterTest, NonIdef0ContextShowsTheMessageAndWritesNothing) {
  for (BYTE meth : {kMethDfd, kMethIdef3}) {
    SCOPED_TRACE(static_cast<int>(meth));
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    NewModel("Top", meth);
    const std::size_t shown = boxes_->Calls().size();
    int result = 0;
    EXPECT_EQ(Save("dfd.idl", &result), "");
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes_->Calls().size(), shown + 1);
    EXPECT_EQ(boxes_->Calls().back().text, LoadMsgStr(pm::uiresources::kStrOnlyIDEF0DiagramsMay));
    EXPECT_FALSE(std::filesystem::exists(Path("dfd.idT")));
  }
}

TEST_F(IdlWriterTest, FeoNodeNumbersFollowTheirWord) {
  NewModel();
  const struct {
    const char* word;
    const char* node;
  } cases[] = {{"A-1", "A-1F"}, {"A21F3", "A21F3"}, {"A-0f", "A-0F"},
               {"A12", "A12F"}, {"A21F", "A21F"},   {nullptr, "A"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word ? c.word : "(none)");
    const int d = Decomposition(top_, 0, 1);
    farzfree(m_->dgrs[d].dgrno);
    m_->dgrs[d].dgrno = c.word ? pm::procdata::DupText(c.word) : nullptr;
    char* node = pm::exchange::IdlNodeNumber(m_, d, 1);
    EXPECT_STREQ(node, c.node);
    farzfree(node);
  }
}

// The box name with every character that needs quoting, a name longer than
// the line, and a CR without LF (warning 10366).
TEST_F(IdlWriterTest, BoxNamesAreEscapedQuotedAndBrokenAtTheColumnLimit) {
  NewModel("a<b'c{d}e\\f\r\ng");
  std::string file = Save();
  EXPECT_TRUE(Contains(file, "NAME '{KWI I 0 0 0 0}a\\<b\\'c\\{d\\}e\\\\f<CR>g' ;\r\n")) << file;
  EXPECT_TRUE(Contains(file, "TITLE 'a<b\\'c\\{d\\}e\\\\f g' ;\r\n"));
  EXPECT_TRUE(Shown().empty());

  farzfree(m_->acts[top_].name);
  m_->acts[top_].name = pm::procdata::DupText(std::string(100, 'x').c_str());
  file = Save();
  const std::string head = "        NAME '{KWI I 0 0 0 0}";
  EXPECT_TRUE(Contains(file, "\r\n" + head + std::string(78 - head.size(), 'x') + "\r\n" +
                                 std::string(100 - (78 - head.size()), 'x') + "' ;\r\n"));

  farzfree(m_->acts[top_].name);
  m_->acts[top_].name = pm::procdata::DupText("a\rbc");
  file = Save();
  EXPECT_TRUE(Contains(file, "}a<CR>c' ;\r\n"));
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(), "CR with no following LF");
}

// The text escape builds its text as it grows: a text full of characters
// that expand is never cut (the fixed computed length is gone).
TEST_F(IdlWriterTest, TextEscapeNeverCutsAGrowingText) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "<\r\n";
  char* e = idl_escape_text(text.c_str());
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += "\\<<CR>";
  EXPECT_EQ(std::string(e), expected);
  farzfree(e);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(idl_escape_text(nullptr), nullptr);
}

// The ends of arrow segments on A0: a first input from the left border, a
// split into two branches, a join of two outputs to the right border, a
// call arrow, and an unnamed activity.
TEST_F(IdlWriterTest, ArrowEndsNameBordersBoxesBranchesJoinsAndCalls) {
  NewModel();
  const int d = Decomposition(top_, 0);
  SetNumber(0, "0");
  SetNumber(d, "0.0");
  const int a1 = Activity("First");
  const int a2 = Activity("Second");
  const int a3 = Activity(nullptr);
  Box(d, a1, 500, 100, 600, 160);
  Box(d, a2, 500, 400, 600, 460);
  Box(d, a3, 700, 600, 800, 660);
  int net = -1;
  const int in0 = Arrow(d, "Input", 20, 110, &net);
  const int in1 = Link(d, net);
  const int in2 = Link(d, net);
  H(d, 130, 0, 300, in0, kConnOpen, kConnNode, -1, -1, kLabdSrcBorder);
  H(d, 130, 300, 500, in1, kConnNode, kConnInLeft, -1, a1);
  V(d, 300, 130, 430, in2, kConnNode, kConnBend, -1, -1);
  H(d, 430, 300, 500, in2, kConnBend, kConnInLeft, -1, a2);
  HOf(d, in0)->auxb[0] = 3;
  HOf(d, in0)->auxb[1] = 1;
  int out_net = -1;
  const int out0 = Arrow(d, "Output", 820, 280, &out_net);
  const int out1 = Link(d, out_net);
  const int out2 = Link(d, out_net);
  H(d, 130, 600, 800, out0, kConnOutRight, kConnBend, a1, -1);
  V(d, 800, 130, 300, out0, kConnBend, kConnNode, -1, -1);
  H(d, 430, 600, 800, out1, kConnOutRight, kConnBend, a2, -1);
  V(d, 800, 430, 300, out1, kConnBend, kConnNode, -1, -1);
  H(d, 300, 800, 1000, out2, kConnNode, kConnOpen, -1, -1, kLabdSnkBorder);
  HOf(d, out2)->auxb[0] = 5;
  HOf(d, out2)->auxb[1] = 1;
  const int call = Arrow(d, "Call");
  V(d, 550, 460, 780, call, kConnOutBottom, kConnOpen, a2, -1);
  struct CountedBorders : pm::exchange::EditorlessWorkspaces {
    int calls = 0;
    void setBorderIcomCodes(_sCww*) override { ++calls; }
  } borders;
  pm::exchange::SetExchangeWindowHost(&borders);
  int& border_calls = borders.calls;

  const std::string file = Save();
  auto seg = [&](int link) {
    const std::string head = "      ARROWSEG " + std::to_string(link + 1) + " ;\r\n";
    const std::size_t at = file.find(head, file.find("DIAGRAM GRAPHIC A0 ;"));
    return at == std::string::npos ? std::string() : file.substr(at, file.find("ENDSEG", at) - at);
  };
  auto n = [](int link) { return std::to_string(link + 1); };
  EXPECT_TRUE(Contains(seg(in0), "SOURCE BORDER I1 (0.00000,0.16875) ;\r\n")) << seg(in0);
  EXPECT_TRUE(Contains(seg(in0), "SINK BRANCH " + n(in1) + " " + n(in2) + " ;\r\n")) << seg(in0);
  EXPECT_TRUE(Contains(seg(in1), "SOURCE BRANCH " + n(in0) + " ;\r\n"));
  EXPECT_TRUE(Contains(seg(in1), "SINK BOX 1I1 ;\r\n"));
  EXPECT_TRUE(Contains(seg(in2), "SOURCE BRANCH " + n(in0) + " ;\r\n"));
  EXPECT_TRUE(Contains(seg(in2), "PATH (0.30000,0.16250) (0.30000,0.53750) (0.50000,0.53750) ;"));
  EXPECT_TRUE(Contains(seg(in2), "SINK BOX 2I1 ;\r\n"));
  EXPECT_TRUE(Contains(seg(out0), "SOURCE BOX 1O1 ;\r\n"));
  EXPECT_TRUE(Contains(seg(out0), "SINK JOIN " + n(out2) + " ;\r\n"));
  EXPECT_TRUE(Contains(seg(out1), "SINK JOIN " + n(out2) + " ;\r\n"));
  EXPECT_TRUE(Contains(seg(out2), "SOURCE JOIN " + n(out0) + " " + n(out1) + " ;\r\n") ||
              Contains(seg(out2), "SOURCE JOIN " + n(out1) + " " + n(out0) + " ;\r\n"))
      << seg(out2);
  EXPECT_TRUE(Contains(seg(out2), "SINK BORDER O1 (1.00000,0.38125) ;\r\n")) << seg(out2);
  EXPECT_TRUE(Contains(seg(call), "SOURCE BOX 2M1 ;\r\n")) << seg(call);
  EXPECT_TRUE(Contains(seg(call), "SINK CALL ;\r\n"));
  // The unnamed activity: its box says "Activity n"; the glossary leaves it out.
  EXPECT_TRUE(Contains(file, "NAME '{KWI I 0 0 0 0}Activity " + std::to_string(a3) + "' ;"));
  EXPECT_FALSE(Contains(file.substr(file.find("GLOSSARY")), "Activity " + std::to_string(a3)));
  EXPECT_TRUE(Contains(file, "TERM 'First'"));
  // The ICOM codes of the one decomposition were refreshed through the call table.
  EXPECT_EQ(border_calls, 1);
  // Not labelled: the plain name.
  EXPECT_TRUE(Contains(seg(call), "LABEL 'Call' ;\r\n"));
}

// With any export option the model tool block carries the object tables
// and the glossary plain TERM entries; without, the {KWI A block.
TEST_F(IdlWriterTest, ExportOptionsWriteTheTablesAndPlainTerms) {
  OneBox();
  sModel* m = m_;
  // A cost centre with a cost, a UDP definition with a value, an entity with
  // an attribute and one row of each data usage table (one of them stale).
  m->costctrs = static_cast<sCcent*>(farzrecalloc(m->costctrs, m->costctrslots, 1, sizeof(sCcent)));
  m->costctrslots = 1;
  m->ncostctrs = 1;
  m->costctrs[0].inuse = 1;
  m->costctrs[0].name = pm::procdata::DupText("Labour");
  set_actcost(m, top_, 0, 12.5);
  m->udfs = static_cast<sUdf*>(farzrecalloc(m->udfs, m->udfslots, 1, sizeof(sUdf)));
  m->udfslots = 1;
  m->nudfs = 1;
  m->udfs[0].type = XVUdpDataType::kInteger;
  m->udfs[0].name = pm::procdata::DupText("Weight");
  sIudf value{};
  value.udf = 0;
  value.val.ival = 42;
  add_audf(m, top_, &value, 0);
  m->ents = static_cast<sEnt*>(farzrecalloc(m->ents, m->entslots, m->entslots + 1, sizeof(sEnt)));
  const int ent = m->entslots++;
  m->ents[ent].name = pm::procdata::DupText("Order");
  m->ents[ent].eflags = kEntityInUse;
  m->ents[ent].tvsrc = -1;
  ++m->nents;
  int orders = -1;
  for (int i = 0; i < m->icomslots && orders < 0; ++i)
    if (m->icoms[i].inuse && std::string(m->icoms[i].name) == "Orders") orders = i;
  m->atts = static_cast<sEA*>(farzrecalloc(m->atts, m->attslots, m->attslots + 1, sizeof(sEA)));
  m->att_ids = static_cast<PtUCObjectId**>(
      farzrecalloc(m->att_ids, m->attslots, m->attslots + 1, sizeof(PtUCObjectId*)));
  const int att = m->attslots++;
  m->atts[att].name = pm::procdata::DupText("Number");
  m->atts[att].ent = ent;
  m->atts[att].eflags = kEntityInUse;
  ++m->natts;
  auto row = [](auto*& rows, int& slots, int& n, void (*extend)(sModel*), sModel* model) {
    int r = -1;
    for (int i = 0; rows && i < slots && r < 0; ++i)
      if (rows[i].icom == kFreeDataUsageSlot) r = i;
    if (r < 0) {
      extend(model);
      for (int i = 0; i < slots && r < 0; ++i)
        if (rows[i].icom == kFreeDataUsageSlot) r = i;
    }
    ++n;
    return r;
  };
  int r = row(m->assocs, m->assocslots, m->nassocs, &extend_assoc_table, m);
  m->assocs[r] = {orders, ent, -1, 0};
  r = row(m->assocs, m->assocslots, m->nassocs, &extend_assoc_table, m);
  m->assocs[r] = {orders, ent, att, 0};
  // A row of an entity that is gone: compacted away before the tables.
  r = row(m->cruds, m->crudslots, m->ncruds, &extend_crud_table, m);
  m->cruds[r] = {orders, top_, 99, 1, 'I'};
  r = row(m->cruds, m->crudslots, m->ncruds, &extend_crud_table, m);
  m->cruds[r] = {orders, top_, ent, 2, 'I'};
  r = row(m->iruns, m->irunslots, m->nirun, &extend_irun_table, m);
  m->iruns[r] = {orders, top_, att, 4, 'I'};
  g_idloutflgs = 1 | 2 | 4;
  const std::string file = Save();
  for (const char* table :
       {"    B 1 ", "    B 2 ", "    B 3 ", "    B 4 ", "    W 32\r\n", "    B 5 ", "    B 6 ",
        "    B 8 ", "    B 9 ", "    B 10 ", "    B 11 ", "    B 12 "}) {
    SCOPED_TRACE(table);
    EXPECT_TRUE(Contains(file, std::string("\r\n") + table));
  }
  // The cost's flag byte: a cost entered is in use (1).
  EXPECT_TRUE(
      Contains(file, "    B 4 2 2\r\n      0 1 0 " + std::to_string(top_) + " 12.500000\r\n"));
  EXPECT_TRUE(Contains(file, "    B 11 1 1\r\n      0 " + std::to_string(orders) + " " +
                                 std::to_string(top_) + " " + std::to_string(ent) + " 73 2\r\n"))
      << file;
  EXPECT_TRUE(Contains(file, "    B 12 1 1\r\n      0 " + std::to_string(orders) + " " +
                                 std::to_string(top_) + " " + std::to_string(att) + " 73 4\r\n"));
  EXPECT_FALSE(Contains(file, "{KWI A"));
  EXPECT_TRUE(Contains(file, "    DIAGRAM GLOSSARY A0G ;\r\n     GLOSSARY ;\r\n"));
  EXPECT_TRUE(Contains(file, "      TERM 'Orders'\r\n      '' ;\r\n"));
  EXPECT_TRUE(AllLinesEndInCrLf(file));

  g_idloutflgs = 0;
  const std::string plain = Save();
  EXPECT_FALSE(Contains(plain, "    B 1 "));
  EXPECT_TRUE(Contains(plain, "{KWI A \r\n"));
}

// The save's failures: a failed write (a full disk) keeps the old target,
// removes the partial temporary file and answers 0 with 13059 naming the
// chosen file; a failed rename keeps the whole temporary file; a temporary
// file that cannot be opened is named as the chosen file.
TEST_F(IdlWriterTest, AFailedWriteKeepsTheTargetAndRemovesThePartialFile) {
  OneBox();
  WriteTempFile("plant.idl", "old contents");
  pm::exchange::SetCrLfWriteFault(100);
  int result = -1;
  EXPECT_EQ(Save("plant.idl", &result), "old contents");
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(),
            LoadMsgStr1(pm::uiresources::kStrUnableWriteExportAborted, Path("plant.idl").c_str()));
  EXPECT_FALSE(std::filesystem::exists(Path("plant.idT")));
  pm::exchange::SetCrLfWriteFault(-1);

  // A target that cannot be replaced (a folder of that name): the rename
  // fails, the temporary file stays, 14472.
  std::filesystem::create_directory(Path("folder.idl"));
  std::filesystem::create_directory(Path("folder.idl") + "/inner");
  const std::size_t shown = boxes_->Calls().size();
  EXPECT_EQ(save_idl_file(m_, Path("folder.idl").c_str()), 0);
  EXPECT_GT(boxes_->Calls().size(), shown);
  EXPECT_EQ(Shown().back(), LoadMsgStr(pm::uiresources::kStrIDLFileCreated));
  EXPECT_TRUE(std::filesystem::is_directory(Path("folder.idl")));

  // The temporary file cannot be opened: 13069 with the chosen file's name.
  EXPECT_EQ(save_idl_file(m_, (Path("missing") + "/plant.idl").c_str()), 0);
  EXPECT_EQ(Shown().back(), LoadMsgStr1(pm::uiresources::kStrUnableOpenFileModelSaved,
                                        (Path("missing") + "/plant.idl").c_str()));
}

// The window state: the exported model is current while it is written;
// afterwards the remembered workspace (of another model) is current again.
TEST_F(IdlWriterTest, TheRememberedWorkspaceIsCurrentAgainAfterwards) {
  NewModel("Other");
  sModel* other = m_;
  _sCww* other_ww = other->dgrs[0].ww;
  gp_cww = g_cww = other_ww;
  OneBox();
  sModel* plant = m_;
  gp_cm = other;
  struct SeenWorkspaces : pm::exchange::EditorlessWorkspaces {
    std::vector<sModel*> models;
    void activateCww(_sCww* ww) override {
      models.push_back(ww ? ww->model : nullptr);
      g_cww = ww;
      gp_cm = ww->model;
    }
  } seen;
  pm::exchange::SetExchangeWindowHost(&seen);
  const std::vector<sModel*>& models = seen.models;
  const std::string file = Save();
  EXPECT_TRUE(Contains(file, "MODEL 'Plant'"));
  EXPECT_FALSE(Contains(file, "'Other'"));
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0], plant);
  EXPECT_EQ(models[1], other);
  EXPECT_EQ(gp_cww, other_ww);
  EXPECT_EQ(g_cww, other_ww);
  EXPECT_EQ(gp_cm, other);
}

}  // namespace
