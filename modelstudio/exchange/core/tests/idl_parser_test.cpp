// The IDL parser on small hand-written files with scripted message boxes:
// the header and the grammar, diagrams, boxes and notes, arrow segments and
// the model tool block, asserting on the model's tables; the tool block also
// by writing a model with every export option and reading it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/exchange/core/idl_parse_state.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/tests/idl_fixture.h"
#include "platform/core/winfile.h"
#include "procdata/core/udp.h"

namespace {

using pm::test::IdlTest;

constexpr const char* kHead = "KIT ;\n IDL VERSION 1.2.8 ;\n";
constexpr const char* kWarning = "  WARNING 'NON-STANDARD IDL, More than 9 Boxes per diagram.' ;\n";

// Each check goes through Parse, which leaves the model just read in m_. The helpers below search
// that model's slot tables, where rows not in use can lie between used ones, so they test the use
// mark before reading a row.
class IdlParserTest : public IdlTest {
 protected:
  // The members are constructed before this body runs, so the address registered here is already
  // that of a finished object.
  IdlParserTest() { set_global_status_strings(&statuses_); }
  // A test may parse several files, so the model list is emptied until its head is null. The
  // status strings are unregistered here because statuses_ is destroyed right after this body.
  ~IdlParserTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The current model was among those just freed, so the global must not keep its address for
    // the next test.
    gp_cm = nullptr;
    set_global_status_strings(nullptr);
  }
  XVStatusString statuses_;
  // Parses text into a new empty current model; answers the result. The
  // answers are queued for the message boxes in order.
  int Parse(const std::string& text, std::vector<int> answers = {}) {
    // The answers must be queued before the parse starts, since the boxes come up while
    // parse_idl_file runs.
    for (int a : answers) boxes_->Answer(a);
    const std::string path = pm::test::WriteTempFile("input.idl", text).string();
    HANDLE f = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(f, INVALID_HANDLE_VALUE);
    // The parser fills the current model, so a new one is made first. m_ moves to it, and pointers
    // taken from m_ before this call still belong to the earlier model.
    new_base_model(2, kMethIdef0, 0);
    m_ = gp_cm;
    // The tests below expect 0 for a file that was read, even if boxes were shown on the way, and
    // 1 for a file refused with a syntax error.
    const int result = parse_idl_file(f);
    CloseHandle(f);
    // An answer left in the queue means that an expected box did not appear. It would otherwise be
    // taken by the first box of the next Parse in the same test.
    EXPECT_EQ(boxes_->Pending(), 0u) << "answers left over";
    return result;
  }
  // A model with one diagram around the body.
  static std::string WithDiagram(const std::string& body, const std::string& number = "A-0",
                                 const std::string& extra = "") {
    return std::string(kHead) + extra + "MODEL 'M' ;\n DIAGRAM GRAPHIC " + number + " ;\n" + body +
           " ENDDIAGRAM ;\nENDMODEL ;\nENDKIT ;\n";
  }
  // Looks up the number text the model stores, not the one in the file: the diagram written as A-0
  // is found as "0" and A0 as "0.0". Answers the slot index, or -1 if no used slot has that text.
  int Diagram(const char* number) const {
    for (int i = 0; i < m_->dgrslots; ++i)
      if (DiagSlotInUse(m_->dgrs[i]) && m_->dgrs[i].dgrno &&
          std::string(m_->dgrs[i].dgrno) == number)
        return i;
    return -1;
  }
  // Answers the lowest used slot with exactly this name, or -1. Where two arrows share a name, the
  // later one is seen by ArrowsNamed alone.
  int ArrowNamed(const char* name) const {
    for (int i = 0; i < m_->icomslots; ++i)
      if (m_->icoms[i].inuse && m_->icoms[i].name && std::string(m_->icoms[i].name) == name)
        return i;
    return -1;
  }
  int ArrowsNamed(const char* name) const {
    int n = 0;
    // The comparison chain gives true or false, which adds 1 or 0 to the count. The tests on use
    // and on a null name come first, so a string is not built from a null pointer.
    for (int i = 0; i < m_->icomslots; ++i)
      n += m_->icoms[i].inuse && m_->icoms[i].name && std::string(m_->icoms[i].name) == name;
    return n;
  }
  sPage* Page(int d = 0) const { return m_->dgrs[d].page; }
  // Rectangles are in page units with y growing downward, so top is the smaller y. File
  // coordinates map as x * 1000 and y * 800: the height 0.6 becomes 480.
  static void ExpectRect(const sDab& b, int left, int top, int right, int bottom) {
    EXPECT_EQ(b.rect[0], left);
    EXPECT_EQ(b.rect[1], top);
    EXPECT_EQ(b.rect[2], right);
    EXPECT_EQ(b.rect[3], bottom);
  }
  int LinksInUse(int d = 0) const {
    int n = 0;
    // linkslots is the size of the table, not the number of links, so unused slots have to be
    // passed over.
    for (int i = 0; i < Page(d)->linkslots; ++i) n += Page(d)->links[i].inuse != 0;
    return n;
  }
  // The horizontal and vertical segments of a link, in page order.
  std::vector<sHseg> H(int link, int d = 0) const {
    std::vector<sHseg> out;
    // Segments of all links share one page table and carry their link's index in lnk. The matches
    // are copied out, so the result does not depend on the page afterwards.
    for (int i = 0; i < Page(d)->nhsegs; ++i)
      if (Page(d)->hsegs[i].lnk == link) out.push_back(Page(d)->hsegs[i]);
    return out;
  }
  std::vector<sVseg> V(int link, int d = 0) const {
    std::vector<sVseg> out;
    for (int i = 0; i < Page(d)->nvsegs; ++i)
      if (Page(d)->vsegs[i].lnk == link) out.push_back(Page(d)->vsegs[i]);
    return out;
  }
};

// The writer's one-box file: the header, the tool block and the context
// diagram with its box and two labelled arrows.
TEST_F(IdlParserTest, GoldenFileBuildsTheModelAndItsContextDiagram) {
  ASSERT_EQ(Parse(pm::test::ReadFile(pm::test::DataFile("one_box.idl"))), 0);
  EXPECT_TRUE(Shown().empty());
  EXPECT_STREQ(m_->name, "Plant");
  EXPECT_EQ(m_->project, nullptr) << "a project name equal to the model's is none of its own";
  EXPECT_STREQ(m_->author, "Kim");
  EXPECT_EQ(m_->created.day, 7);
  EXPECT_EQ(m_->created.month, 3);
  EXPECT_EQ(m_->created.year, 2004);
  EXPECT_EQ(m_->bds90_fnt, 1);
  const int d = Diagram("0");
  // The slot index itself is checked here: the context diagram of a file with a single diagram
  // takes slot 0.
  ASSERT_EQ(d, 0);
  EXPECT_EQ(m_->dgrs[d].kind, kDiagContext);
  const sPage* p = Page(d);
  ASSERT_EQ(p->ndabs, 1);
  const sDab& box = p->dabs[0];
  ExpectRect(box, 250, 320, 750, 480);
  // A negative index means no activity, so this has to hold before actid is used to index acts
  // below.
  ASSERT_GE(box.actid, 0);
  // The title named the activity the diagram details, and went.
  EXPECT_EQ(m_->dgrs[d].title, nullptr);
  EXPECT_EQ(m_->dgrs[d].actid, box.actid);
  EXPECT_STREQ(m_->acts[box.actid].name, "Make Parts");
  ASSERT_EQ(LinksInUse(d), 2);
  const int orders = ArrowNamed("Orders"), parts = ArrowNamed("Parts");
  ASSERT_GE(orders, 0);
  ASSERT_GE(parts, 0);
  // Link 0 is the arrow into the box and link 1 the arrow out of it. Each is one straight
  // horizontal segment, at y 400, halfway between the box's top 320 and bottom 480 for the first.
  const std::vector<sHseg> in = H(0, d), out = H(1, d);
  ASSERT_EQ(in.size(), 1u);
  ASSERT_EQ(out.size(), 1u);
  // A link holds no name of its own. The way to it runs from the link to its net, and from the
  // net's icom to the row in the arrow table.
  EXPECT_EQ(p->nets[p->links[0].net].icom, orders);
  EXPECT_EQ(p->nets[p->links[1].net].icom, parts);
  EXPECT_EQ(in[0].y, 400);
  // The arrow ends where the box begins, on its left edge at 250, and the outgoing one starts on
  // its right edge at 750.
  EXPECT_EQ(in[0].x2, 250);
  EXPECT_EQ(in[0].snk_actid, box.actid);
  // The mask picks out the two bits under test, so other bits in labd may be set without failing
  // the check.
  EXPECT_EQ(in[0].labd & (kLabdSrcBorder | kLabdLabel), kLabdSrcBorder | kLabdLabel);
  EXPECT_EQ(out[0].x1, 750);
  EXPECT_EQ(out[0].src_actid, box.actid);
  EXPECT_EQ(out[0].labd & kLabdSnkBorder, kLabdSnkBorder);
  // The label keeps its place: flags 0x40.
  EXPECT_EQ(p->nets[p->links[0].net].netflags, 0x40);
}

// --- header and grammar ---

TEST_F(IdlParserTest, KeywordNumbersAreThoseOfTheTable) {
  using namespace pm::exchange;
  // The constants index the parser's keyword table. A keyword inserted or moved without the
  // constants following would shift the texts after it, and this sample, spread over the table,
  // would show it.
  const std::pair<int, const char*> cases[] = {{kKwArrowseg, "ARROWSEG"},
                                               {kKwAt, "AT"},
                                               {kKwCNumber, "C-NUMBER"},
                                               {kKwEndreviewer, "ENDREVIEWER"},
                                               {kKwKit, "KIT"},
                                               {kKwMessage, "MESSAGE"},
                                               {kKwReviewers, "REVIEWERS"},
                                               {kKwSquiggle, "SQUIGGLE"},
                                               {kKwWarning, "WARNING"},
                                               {kKwViewpoint, "VIEWPOINT"},
                                               {kKwUsed, "USED"},
                                               {kKwTunnel, "TUNNEL"}};
  // The texts are compared by content, so an entry has to match to the letter, including the
  // hyphen of C-NUMBER.
  for (const auto& [n, text] : cases) EXPECT_STREQ(IdlKeywordText(n), text);
}

// Shown keeps the box texts of every Parse in the test, so the later checks index past the earlier
// messages or look at the last one.
TEST_F(IdlParserTest, HeaderMustBeKitAndIdlVersion) {
  // Keywords are matched with their case, so "Kit" is not the opening KIT and the file is refused
  // on its first line.
  EXPECT_EQ(Parse("Kit ;\n IDL VERSION 1.2.8 ;\n", {IDOK}), 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Syntax error 101 encountered in line 1"});

  // Another version asks; Yes parses on as if it were 1.2.8.
  EXPECT_EQ(Parse("KIT ;\n IDL VERSION 1.3 ;\n AUTHOR 'Kim' ;\nENDKIT ;\n", {IDYES}), 0);
  // One text is left from the refused file above and one is the version question. No error follows
  // the Yes.
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_NE(Shown()[1].find("Expecting Version:  1.2.8"), std::string::npos);
  EXPECT_STREQ(m_->author, "Kim");

  // No to the version question refuses the file, and the syntax error then shows a second box,
  // which takes the IDOK.
  EXPECT_EQ(Parse("KIT ;\n IDL VERSION 1.3 ;\n", {IDNO, IDOK}), 1);
  EXPECT_EQ(Shown().back(), "Syntax error 102 encountered in line 2");
}

TEST_F(IdlParserTest, SecondModelIsCutAtTheLineBeforeIt) {
  const std::string text = std::string(kHead) +
                           "MODEL 'First' ;\nENDMODEL ;\n"
                           "MODEL 'Second' ;\nENDMODEL ;\nENDKIT ;\n";
  EXPECT_EQ(Parse(text, {IDOK}), 0);
  EXPECT_EQ(Shown(), std::vector<std::string>{
                         "IDL file contains more than one model. Truncating at line 4."});
  EXPECT_STREQ(m_->name, "First");
}

TEST_F(IdlParserTest, ArrowsegInsideArrowsegIsASectionError) {
  const std::string text = WithDiagram(" ARROWSEG 1 ;\n SOURCE BORDER ;\n ARROWSEG 2 ;\n");
  EXPECT_EQ(Parse(text, {IDOK, IDOK}), 1);
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Starting a section without ending previous section.",
                                      "Syntax error 108 encountered in line 7"}));
}

// These statements have to be read over without a box and without a change to the model. The FAST
// line holds semicolons inside quotes and inside parentheses, and neither may end the statement
// early.
TEST_F(IdlParserTest, ReviewerSectionsAndUnknownStatementsLeaveNoTrace) {
  const std::string text = std::string(kHead) +
                           "  REVIEWER COMMENTER 'Bob' ;\n"
                           "  COMMENTS TO LIBRARY 1/2/2003 ;\n"
                           "  KIT TO REVIEWERS 1/2/2003 ;\n"
                           "  RESPONSES TO COMMENTER 1/2/2003 ;\n"
                           "  ENDREVIEWER ;\n"
                           "  TITLE 'T' ; SYSTEM 'S' ; COMMENTS 'C' ;\n"
                           "  FAST 'a ; b' (c ; d) x ;\n"
                           "  AUTHOR 'Kim' ;\n"
                           "  AUTHOR 'Lee' ;\n"
                           "  MODEL 'M' ;\n"
                           "  AUTHOR 'Max' ;\n";
  // Without ENDKIT the text was cut short: refused, naming its last line.
  EXPECT_EQ(Parse(text, {IDOK}), 1);
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(), "Syntax error 105 encountered in line 13");
  // The messages of the refused parse stay in the list, so its length is kept to show that the
  // complete file adds none.
  const std::size_t shown = Shown().size();
  EXPECT_EQ(Parse(text + "ENDKIT ;\n"), 0);
  EXPECT_EQ(Shown().size(), shown);
  // In context KIT an author fills only an empty one; in MODEL it replaces.
  EXPECT_STREQ(m_->author, "Max");
  EXPECT_STREQ(m_->name, "M");
  EXPECT_EQ(m_->project, nullptr);
}

TEST_F(IdlParserTest, MisspelledKeywordIsTheSyntaxErrorOfItsLine) {
  const std::string text = std::string(kHead) + "MODEL 'M' ;\n AUTHR 'x' ;\n AUTHOR 'Kim' ;\n";
  EXPECT_EQ(Parse(text, {IDOK}), 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Syntax error 101 encountered in line 4"}));
  // Reading stops at the error, so the AUTHOR statement after it has no effect. The check rules
  // out that one value and accepts a null author or any other that the new model may have.
  EXPECT_FALSE(m_->author && std::string(m_->author) == "Kim");
}

// --- diagrams ---

struct NumberCase {
  // Becomes the last part of the test's name, which googletest limits to letters, digits and
  // underscores.
  const char* name;
  // Puts kWarning before MODEL, so that a run of digits counts as one component.
  bool warning;
  // Numbers are separated by single spaces and written to the file in this order. A leading f
  // makes a FEO statement and is not part of the number.
  const char* numbers;  // DIAGRAM statements
  // This is the text the model stores, so A-0 is expected as "0" and an FEO keeps its letter form,
  // as in "A12F".
  const char* last;     // number text of the last diagram
  int kind;
  // Compared with the diagram's sub field, which is 1 for an FEO, including one made from a bad
  // dash number.
  int feo;
  // An empty text asks for parent -1 on a decomposition. For a diagram of another kind the parent
  // is then left unchecked.
  const char* parent;  // number text of its parent, "" none
};

// Derives from the parser fixture, so each case gets its own fixture object, with Parse and the
// lookups at hand.
class IdlDiagramNumberTest : public IdlParserTest,
                             public ::testing::WithParamInterface<NumberCase> {};

TEST_P(IdlDiagramNumberTest, DiagramNumberGivesNumberTextKindAndParent) {
  const NumberCase& c = GetParam();
  std::string text = std::string(kHead) + (c.warning ? kWarning : "") + "MODEL 'M' ;\n";
  std::string numbers = c.numbers;
  // Walks the list one number at a time. For "A-0 A0" the first space is at 3, giving "A-0" and a
  // restart at 4; there no space is found, substr stops at the end of the text, and at is set to
  // the size to leave the loop.
  for (std::size_t at = 0; at < numbers.size();) {
    const std::size_t end = numbers.find(' ', at);
    const std::string one = numbers.substr(at, end - at);
    const bool feo = one[0] == 'f';
    // Drops the marker letter: "fA12" becomes DIAGRAM FEO A12, while "A12" becomes DIAGRAM GRAPHIC
    // A12.
    text += std::string(" DIAGRAM ") + (feo ? "FEO " : "GRAPHIC ") + one.substr(feo ? 1 : 0) +
            " ;\n ENDDIAGRAM ;\n";
    at = end == std::string::npos ? numbers.size() : end + 1;
  }
  std::vector<int> answers;
  // The converted dash number is the one case that shows a box. An answer queued for the others
  // would be left over and fail in Parse.
  if (std::string(c.last) == "A-1F") answers.push_back(IDOK);
  ASSERT_EQ(Parse(text + "ENDMODEL ;\nENDKIT ;\n", answers), 0);
  const int d = Diagram(c.last);
  ASSERT_GE(d, 0) << c.last;
  EXPECT_EQ(m_->dgrs[d].kind, c.kind);
  EXPECT_EQ(m_->dgrs[d].sub, c.feo);
  EXPECT_EQ(m_->dgrs[d].meth, kMethIdef0);
  if (*c.parent) {
    // The parent is stored as a slot index, so the expected number text is first looked up in the
    // same model.
    EXPECT_EQ(m_->dgrs[d].parent, Diagram(c.parent));
  } else if (c.kind == kDiagDecomposition) {
    EXPECT_EQ(m_->dgrs[d].parent, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdlDiagramNumberTest,
    ::testing::Values(NumberCase{"Context", false, "A-0", "0", 0, 0, ""},
                      NumberCase{"Top", false, "A-0 A0", "0.0", 1, 0, "0"},
                      NumberCase{"Child", false, "A-0 A0 A2 A21", "0.0.2.1", 1, 0, "0.0.2"},
                      NumberCase{"BadDash", false, "A-1", "A-1F", 0, 1, ""},
                      NumberCase{"Feo", false, "A-0 A0 A1 fA12", "A12F", 1, 1, "0.0.1"},
                      NumberCase{"SingleDigits", false, "A12", "0.0.1.2", 1, 0, ""},
                      NumberCase{"MultiDigit", true, "A12", "0.0.12", 1, 0, ""},
                      // A last component of two digits finds its parent
                      // only once all diagrams are read.
                      NumberCase{"DottedPlain", false, "A1 A1.12", "0.0.1.12", 1, 0, "0.0.1"},
                      NumberCase{"DottedMulti", true, "A1 A1.12", "0.0.1.12", 1, 0, "0.0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A dash number other than A-0 is converted and the file is still read, so one box is enough. A
// number without the A shows its own message and then the syntax error, which takes two answers.
TEST_F(IdlParserTest, DashNumberWarnsAndNumberWithoutAIsError1) {
  EXPECT_EQ(Parse(WithDiagram("", "A-1"), {IDOK}), 0);
  EXPECT_EQ(Shown(),
            std::vector<std::string>{"Bad diagram number A-1.\nWill be converted to an FEO."});
  EXPECT_EQ(Parse(WithDiagram("", "B1"), {IDOK, IDOK}), 1);
  // Index 0 still holds the message of the first parse, so the two texts of this one are at 1 and
  // 2.
  EXPECT_EQ(Shown()[1], "Invalid diagram number B1 on line 4.");
  EXPECT_EQ(Shown()[2], "Syntax error 1 encountered in line 4");
}

TEST_F(IdlParserTest, ProgressTextsReachTheStatusPane) {
  // Collects the texts in the order they arrive, so the comparison at the end also checks the
  // sequence of the passes.
  struct StatusTexts : pm::exchange::IdlParseHost {
    std::vector<std::string> texts;
    void statusText(const std::string& t) override { texts.push_back(t); }
  } pane;
  pm::exchange::SetIdlParseHost(&pane);
  const std::vector<std::string>& texts = pane.texts;
  const std::string text = std::string(kHead) +
                           "MODEL 'M' ;\n DIAGRAM GRAPHIC A-0 ;\n ENDDIAGRAM ;\n"
                           " DIAGRAM GRAPHIC A0 ;\n ENDDIAGRAM ;\nENDMODEL ;\nENDKIT ;\n";
  // An EXPECT lets the test go on after a failure, so the line below is still reached and the host
  // is unregistered.
  EXPECT_EQ(Parse(text), 0);
  // The host is a local object, and a registered pointer to it would dangle once this test
  // returns.
  pm::exchange::SetIdlParseHost(nullptr);
  // The first two texts come while the file is read. The hierarchy, the arrows and the border
  // arrows follow once all diagrams are in, because they link one diagram to another.
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Processing IDL diagram number A-0, count 0",
                                      "Processing IDL diagram number A0, count 0",
                                      "Establishing hierarchy of diagrams", "Resolving arrows",
                                      "Resolving border arrows", "Ready"}));
}

// The title stays on this diagram, which has no box, whereas in the golden file it passed to the
// context box's activity and was cleared.
TEST_F(IdlParserTest, DiagramStatementsFillTheDiagram) {
  const std::string body =
      "  AUTHOR 'Ann' ;\n  CREATION DATE 7/3/2004 ;\n  REVISION DATE 8/4/2005 ;\n"
      "  TITLE 'Make Parts' ;\n  C-NUMBER C12 {KWI ' draft one' } ;\n"
      "  USED AT 'Plant\\<1>' ;\n  PAGE NUMBER '3' ;\n  STATUS WORKING ;\n"
      "  NOTES USED 2 ;\n  MODEL NAME 'Named' ;\n";
  ASSERT_EQ(Parse(WithDiagram(body)), 0);
  const sDiagr& d = m_->dgrs[Diagram("0")];
  EXPECT_STREQ(d.title, "Make Parts");
  // The number and the text of the tag are joined as they stand. The space between them comes from
  // inside the quotes of ' draft one'.
  EXPECT_STREQ(d.cnumber, "C12 draft one");
  // The file holds a backslash before the angle bracket. It marks the next character as plain text
  // and is dropped.
  EXPECT_STREQ(d.usedat, "Plant<1>");
  EXPECT_STREQ(d.pageno, "3");
  EXPECT_STREQ(d.status, "WORKING");
  // A diagram's STATUS also reaches the model, and MODEL NAME inside the diagram replaces the name
  // 'M' given at MODEL.
  EXPECT_STREQ(m_->status, "WORKING");
  EXPECT_EQ(d.created.year, 2004);
  // Dates are day, month, year: 8/4/2005 has month 4.
  EXPECT_EQ(d.revised.month, 4);
  EXPECT_STREQ(m_->name, "Named");
}

// --- boxes and notes ---

TEST_F(IdlParserTest, BoxNumbersAreCheckedBeforeTheTableGrows) {
  // The number picks a slot in the box table, so a huge one must be refused before the table is
  // grown to hold it. A negative number is refused with code 2 even in a context diagram, without
  // the message that 0 gets elsewhere.
  struct Case {
    const char* body;
    const char* number;
    int code;
    bool asks;
  } cases[] = {{" BOX 0 ;\n", "A1", 2, true},
               {" BOX 50 ;\n", "A-0", 115, false},
               {" BOX 2000000000 ;\n", "A-0", 115, false},
               {" BOX -1 ;\n", "A-0", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::vector<int> answers{IDOK};
    // Zero on a diagram other than a context one shows its own message before the syntax error, so
    // two boxes need answers.
    if (c.asks) answers.push_back(IDOK);
    EXPECT_EQ(Parse(WithDiagram(c.body, c.number), answers), 1);
    if (c.asks) {
      // The message comes just before the syntax error, which makes it the last text but one.
      EXPECT_EQ(Shown()[Shown().size() - 2], "Box number 0 is valid only in context diagrams.");
    }
    // Searching backward from position 0 can match at the start alone, so this is a prefix test.
    // The space after the code keeps code 2 from matching a longer number such as 222.
    EXPECT_EQ(Shown().back().rfind("Syntax error " + std::to_string(c.code) + " ", 0), 0u)
        << Shown().back();
    // A refused number must leave the table as it was, with at most one slot.
    EXPECT_LE(Page(0)->dabslots, 1);
  }
}

// Box n goes to slot n - 1 whatever the order in the file: box 3 is read first and lands in slot
// 2, box 1 in slot 0. Slot 1 stays empty, so ndabs is 2 although the used slots reach to index 2.
TEST_F(IdlParserTest, BoxWithoutCoordinatesTakesItsSlotRectangleAndKeepsItsName) {
  const std::string body =
      " BOX 3 ;\n  NAME 'Make Parts' ;\n ENDBOX ;\n"
      " BOX 1 ;\n  BOX COORDINATES (0.10000,0.60000) (0.30000,0.40000) ;\n ENDBOX ;\n";
  ASSERT_EQ(Parse(WithDiagram(body, "A0")), 0);
  const sPage* p = Page(0);
  EXPECT_EQ(p->ndabs, 2);
  const sDab& b = p->dabs[2];
  // No coordinates were given, so this rectangle, 50 wide and 40 high, is the default that belongs
  // to the third slot.
  ExpectRect(b, 195, 130, 245, 170);
  ASSERT_GE(b.actid, 0);
  // The box wraps the name where it draws it; the activity keeps it whole.
  EXPECT_STREQ(m_->acts[b.actid].name, "Make Parts");
  EXPECT_EQ(b.txtclr, 255);
  // BOX COORDINATES: left and bottom, then right and top, on the grid.
  const sDab& a = p->dabs[0];
  // The y values swap places on the way in: the first point's 0.6 * 800 = 480 is the bottom and
  // the second point's 0.4 * 800 = 320 the top.
  ExpectRect(a, 100, 320, 300, 480);
  ASSERT_GE(a.actid, 0);
  EXPECT_EQ(m_->acts[a.actid].name, nullptr) << "a box without NAME gets an unnamed activity";
  EXPECT_NE(a.actid, b.actid);
}

// The tag gives font 3, text colour 1, background 2 and title colour 4, and is cut from the name.
// Both boxes must share one activity, which ends up with the spelling read last.
TEST_F(IdlParserTest, BoxNameFindsTheActivityAndTakesTheTag) {
  const std::string body =
      " BOX 1 ;\n  NAME '{KWI I 3 1 2 4}Cut' ;\n ENDBOX ;\n"
      " BOX 2 ;\n  NAME 'cut' ;\n ENDBOX ;\n";
  // The two revisions sit on either side of the limit. At 30 the font is taken but the colours
  // stay at 255, and at 31 both are taken.
  for (const int rev : {30, 31}) {
    SCOPED_TRACE(rev);
    const std::string text = std::string(kHead) + "MODEL 'M' {KWI R " + std::to_string(rev) +
                             " M 0 } ;\n DIAGRAM GRAPHIC A0 ;\n" + body +
                             " ENDDIAGRAM ;\nENDMODEL ;\nENDKIT ;\n";
    ASSERT_EQ(Parse(text), 0);
    const sDab& a = Page(0)->dabs[0];
    const sDab& b = Page(0)->dabs[1];
    EXPECT_EQ(a.fnt, 3);
    EXPECT_EQ(a.txtclr, rev > 30 ? 1 : 255);
    EXPECT_EQ(a.bkclr, rev > 30 ? 2 : 255);
    EXPECT_EQ(a.titleclr, rev > 30 ? 4 : 255);
    EXPECT_EQ(a.actid, b.actid) << "names compare without case";
    EXPECT_STREQ(m_->acts[a.actid].name, "cut");
  }
}

// Note 1 has no coordinates and falls back on the point read before it, the box's first corner at
// 0.1 * 1000 = 100. Note 3 has no text and adds no entry, which leaves two.
TEST_F(IdlParserTest, NoteLandsAtTheFirstPointReadLast) {
  const std::string body =
      " BOX 1 ;\n  BOX COORDINATES (0.10000,0.60000) (0.30000,0.40000) ;\n ENDBOX ;\n"
      " NOTE MODEL 1 ;\n  NOTE TEXT '{KWI I 0 7}Watch' ;\n ENDNOTE ;\n"
      " NOTE MODEL 2 ;\n  NOTE COORDINATES (0.50000,0.75000) ;\n  NOTE TEXT 'Here' ;\n"
      " ENDNOTE ;\n NOTE MODEL 3 ;\n ENDNOTE ;\n";
  ASSERT_EQ(Parse(WithDiagram(body, "A0", "")), 0);
  const sPage* p = Page(0);
  ASSERT_EQ(p->notesused, 2);
  EXPECT_STREQ(p->notes[0].text, "Watch");
  EXPECT_EQ(p->notes[0].rect[0], 100);  // the box's first corner
  EXPECT_EQ(p->notes[0].fnt, 0);
  EXPECT_STREQ(p->notes[1].text, "Here");
  EXPECT_EQ(p->notes[1].rect[0], 500);
  // Without a tag the note takes the page's note font and the colour 255, while the tag on note 1
  // sets font 0.
  EXPECT_EQ(p->notes[1].fnt, p->note_fnt);
  EXPECT_EQ(p->notes[1].clr, 255);
}

// The first PURPOSE fixes the model's text, and the second does not replace it but still places a
// block on the page.
TEST_F(IdlParserTest, PurposeStatementsGiveTheModelTextAndBlocksThatShowIt) {
  const std::string body =
      " PURPOSE (0.10000,0.10000) 'First' ;\n PURPOSE (0.20000,0.20000) 'Second' ;\n"
      " VIEWPOINT 'Seen' ;\n";
  ASSERT_EQ(Parse(WithDiagram(body)), 0);
  EXPECT_STREQ(m_->purpose, "First");
  EXPECT_STREQ(m_->viewpoint, "Seen");
  const sPage* p = Page(0);
  ASSERT_EQ(p->notesused, 2) << "a text without coordinates adds no block";
  // The pointer itself is compared, not the characters. Such a block holds the marker kNotePurpose
  // in place of a text of its own, so both blocks stand for the model's purpose.
  EXPECT_EQ(p->notes[0].text, kNotePurpose);
  EXPECT_EQ(p->notes[1].text, kNotePurpose);
  EXPECT_EQ(p->notes[1].rect[0], 200);
}

// --- arrow segments ---

constexpr const char* kTwoBoxes =
    " BOX 1 ;\n  NAME 'Cut' ;\n  BOX COORDINATES (0.10000,0.60000) (0.30000,0.40000) ;\n"
    " ENDBOX ;\n"
    " BOX 2 ;\n  NAME 'Drill' ;\n  BOX COORDINATES (0.60000,0.60000) (0.80000,0.40000) ;\n"
    " ENDBOX ;\n";

// Segment 1 runs from the border to (50,400) and splits there. Segment 2 goes on to box 1 without
// a label, and segment 3 has a label and turns up to y 160, right to x 700 and down to box 2. The
// label decides whether a branch gets a net of its own.
TEST_F(IdlParserTest, BranchWithoutLabelContinuesTheNetAndWithALabelRootsTheGroup) {
  const std::string body = std::string(kTwoBoxes) +
                           " ARROWSEG 1 ;\n SOURCE BORDER ;\n PATH (0.00000,0.50000) "
                           "(0.05000,0.50000) ;\n LABEL 'Orders' ;\n LABEL COORDINATES "
                           "(0.01000,0.45000) ;\n SINK BRANCH 2 3 ;\n ENDSEG ;\n"
                           " ARROWSEG 2 ;\n SOURCE BRANCH 1 ;\n PATH (0.05000,0.50000) "
                           "(0.10000,0.50000) ;\n SINK BOX 1I1 ;\n ENDSEG ;\n"
                           " ARROWSEG 3 ;\n SOURCE BRANCH 1 ;\n PATH (0.05000,0.50000) "
                           "(0.05000,0.20000) (0.70000,0.20000) (0.70000,0.40000) ;\n"
                           " LABEL 'Rush orders' ;\n"
                           " LABEL COORDINATES (0.30000,0.15000) ;\n SINK BOX 2C1 ;\n ENDSEG ;\n";
  ASSERT_EQ(Parse(WithDiagram(body, "A0")), 0);
  const sPage* p = Page(0);
  ASSERT_EQ(LinksInUse(), 3);
  const int n1 = p->links[0].net, n2 = p->links[1].net, n3 = p->links[2].net;
  EXPECT_EQ(n1, n2) << "an unlabelled branch continues its net";
  EXPECT_NE(n3, n1);
  EXPECT_EQ(p->nets[n3].pnet, n3) << "the labelled branch is the group's root";
  EXPECT_EQ(p->nets[n1].pnet, n3);
  EXPECT_EQ(p->nets[n1].icom, ArrowNamed("Orders"));
  EXPECT_EQ(p->nets[n3].icom, ArrowNamed("Rush orders"));
  // Sink at box 1's left side, at box 2's top.
  const std::vector<sHseg> h2 = H(1);
  ASSERT_EQ(h2.size(), 1u);
  // A start at a branch point holds -1, since it meets another segment there and no box.
  EXPECT_EQ(h2[0].src_conn, -1);
  EXPECT_EQ(h2[0].snk_conn, kConnInLeft) << "the side the sink letter names";
  EXPECT_EQ(h2[0].x2, 100);
  const std::vector<sVseg> v3 = V(2);
  // The path of segment 3 has four points and so three pieces: down the page from the junction,
  // across, and down again. Two are vertical, and the second ends on box 2's top edge at 0.4 * 800
  // = 320.
  ASSERT_EQ(v3.size(), 2u);
  EXPECT_EQ(v3[1].y2, 320);
  EXPECT_EQ(v3[1].snk_conn, kConnInTop);
  EXPECT_EQ(v3[1].snk_actid, p->dabs[1].actid);
}

// Sections written out of their number order take back the link slots
// their ARROWSEG numbers give, and the nets the order of their links; with
// a number given twice the links stay in reading order.
TEST_F(IdlParserTest, LinksTakeThePlacesOfTheirArrowsegNumbers) {
  // Writes one complete section with its ends ahead of the path. The two sections can then be put
  // in the file in one fixed order while their numbers vary.
  const auto section = [](int number, const char* name, const char* path, const char* ends) {
    return " ARROWSEG " + std::to_string(number) + " ;\n" + ends + " PATH " + path +
           " ;\n LABEL '" + name + "' ;\n ENDSEG ;\n";
  };
  struct Case {
    // The ARROWSEG numbers given to the two arrows; Scrap is written first in both cases.
    int scrap, orders;
    bool reordered;
  };
  // With 7 and 2 the links are sorted by number, so Orders (2) moves to link 0 and Scrap (7) to
  // link 1, without gaps for the missing numbers. With 2 and 2 the numbers give no order, and
  // Scrap stays first.
  for (const Case c : {Case{7, 2, true}, Case{2, 2, false}}) {
    SCOPED_TRACE(c.scrap);
    const std::string body = std::string(kTwoBoxes) +
                             section(c.scrap, "Scrap", "(0.80000,0.50000) (1.00000,0.50000)",
                                     " SOURCE BOX 2O1 ;\n SINK BORDER ;\n") +
                             section(c.orders, "Orders", "(0.00000,0.50000) (0.10000,0.50000)",
                                     " SOURCE BORDER ;\n SINK BOX 1I1 ;\n");
    ASSERT_EQ(Parse(WithDiagram(body, "A0")), 0);
    const sPage* p = Page(0);
    ASSERT_EQ(LinksInUse(), 2);
    const int first = c.reordered ? ArrowNamed("Orders") : ArrowNamed("Scrap");
    const int second = c.reordered ? ArrowNamed("Scrap") : ArrowNamed("Orders");
    EXPECT_EQ(p->nets[p->links[0].net].icom, first);
    EXPECT_EQ(p->nets[p->links[1].net].icom, second);
    // Nets are renumbered along with the links, so the lower link has the lower net in both cases.
    EXPECT_LT(p->links[0].net, p->links[1].net);
    ASSERT_EQ(H(0).size(), 1u);
    // Orders starts at 0.0 * 1000 = 0 and Scrap at 0.8 * 1000 = 800, the right edge of box 2. The
    // start point therefore tells whose segments link 0 has after the move.
    EXPECT_EQ(H(0)[0].x1, c.reordered ? 0 : 800) << "the segments follow their link";
    EXPECT_EQ(H(0)[0].src_conn, c.reordered ? kConnOpen : kConnOutRight);
  }
}

// The label position that the piece gives (tx, ty) is placed by the
// completion onto the nearer edges of the label rectangle (the one that
// LABEL COORDINATES measure, the empty one at the origin without them).
TEST_F(IdlParserTest, LabelPlacementFollowsItsCoordinates) {
  // The three cases are no coordinates, coordinates at the origin, and coordinates elsewhere. The
  // last puts the rectangle at (400,240), and the position becomes 400 + 9 = 409 and 240 + 1 =
  // 241. The place flag 0x40 is set in that case alone.
  struct Case {
    const char* label;
    int tx, ty;
    BYTE flags;
  } cases[] = {{" LABEL 'A' ;\n", 0, 0, 0},
               {" LABEL 'A' ;\n LABEL COORDINATES (0.00000,0.00000) ;\n", 9, 1, 0},
               {" LABEL 'A' ;\n LABEL COORDINATES (0.40000,0.30000) ;\n", 409, 241, 0x40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string body = std::string(
                                 " ARROWSEG 1 ;\n SOURCE BORDER ;\n PATH (0.40000,0.50000) "
                                 "(0.60000,0.50000) ;\n") +
                             c.label + " SINK BORDER ;\n ENDSEG ;\n";
    ASSERT_EQ(Parse(WithDiagram(body)), 0);
    const sNet& n = Page(0)->nets[Page(0)->links[0].net];
    // The anchor comes from the path and not from the label, so it is the same in all cases: (400
    // + 600) / 2 = 500, at y 0.5 * 800 = 400.
    EXPECT_EQ(n.zag_ax, 500);  // the first segment's midpoint
    EXPECT_EQ(n.zag_ay, 400);
    EXPECT_EQ(n.zag_tx, c.tx);
    EXPECT_EQ(n.zag_ty, c.ty);
    EXPECT_EQ(n.netflags, c.flags);
  }
}

// The second point is 400 across and 16 down from the first, so the larger leg wins and it is
// pulled back to y 400. A second PATH statement starts a new step, which is split into two pieces
// instead of squared.
TEST_F(IdlParserTest, DiagonalStepInOnePathIsSquaredAndBetweenPathsSplit) {
  const std::string body =
      " ARROWSEG 1 ;\n SOURCE BORDER ;\n PATH (0.10000,0.50000) (0.50000,0.52000) ;\n"
      " PATH (0.60000,0.70000) ;\n SINK BORDER ;\n ENDSEG ;\n";
  // On a decomposition: the context diagram's collinear pieces are healed.
  ASSERT_EQ(Parse(WithDiagram(body, "A0")), 0);
  // (100,400) (500,416->400): squared by the larger leg; the step to
  // (600,560) is split, horizontal first since dx (100) is not above dy
  // (160). The border source runs from the left border line (20).
  const std::vector<sHseg> h = H(0);
  const std::vector<sVseg> v = V(0);
  ASSERT_EQ(h.size(), 2u);
  ASSERT_EQ(v.size(), 1u);
  // Two horizontal segments are expected and their order in the page table is not part of the
  // rule, so they are sorted by x1 first.
  const sHseg& a = h[0].x1 < h[1].x1 ? h[0] : h[1];
  const sHseg& b = h[0].x1 < h[1].x1 ? h[1] : h[0];
  EXPECT_EQ(a.y, 400);
  EXPECT_EQ(a.x1, 20);
  // The segment is drawn from the border line at 20, and aux keeps the start the file gave, 0.1 *
  // 1000 = 100.
  EXPECT_EQ(a.aux, 100);
  EXPECT_EQ(a.x2, 500);
  EXPECT_EQ(b.y, 400);
  EXPECT_EQ(b.x1, 500);
  EXPECT_EQ(b.x2, 600);
  EXPECT_EQ(v[0].x, 600);
  EXPECT_EQ(v[0].y1, 400);
  EXPECT_EQ(v[0].y2, 560);
  // The border sink belongs to the last piece of the path, here the vertical one.
  EXPECT_EQ(v[0].labd & kLabdSnkBorder, kLabdSnkBorder);
}

// The box's arrow starts at its bottom edge, 0.6 * 800 = 480. The source connection is open, yet
// src_actid still names the box's activity.
TEST_F(IdlParserTest, SinkCallGivesFreeEndsAndABoxSourceRunsToTheBottomBorder) {
  const std::string body = std::string(kTwoBoxes) +
                           " ARROWSEG 1 ;\n SOURCE BOX 1M1 ;\n PATH (0.20000,0.60000) "
                           "(0.20000,0.80000) ;\n SINK CALL ;\n ENDSEG ;\n";
  ASSERT_EQ(Parse(WithDiagram(body, "A0")), 0);
  const std::vector<sVseg> v = V(0);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].src_conn, kConnOpen);
  EXPECT_EQ(v[0].snk_conn, kConnOpen);
  EXPECT_EQ(v[0].src_actid, Page(0)->dabs[0].actid);
  EXPECT_EQ(v[0].y1, 480);
  // The end in the file is 0.8 * 800 = 640. If the bottom border line lies below it, the segment
  // is drawn to the line and aux keeps 640; otherwise neither value is checked.
  if (640 < g_yborder) {
    EXPECT_EQ(v[0].y2, g_yborder);
    EXPECT_EQ(v[0].aux, 640);
  }
}

// There is no LABEL here, so the arrow named Orders comes from the source's tag. The first tag is
// written up against BORDER and the second with a space, and both must be read.
TEST_F(IdlParserTest, TunnelTagMakesTheReferentAndTheArrow) {
  const std::string body =
      " ARROWSEG 1 ;\n SOURCE TUNNEL {KWI Q22'Orders'}BORDER ;\n PATH (0.10000,0.50000) "
      "(0.40000,0.50000) ;\n SINK TUNNEL {KWI Q10'Ship'} BORDER ;\n ENDSEG ;\n";
  ASSERT_EQ(Parse(WithDiagram(body)), 0);
  const int orders = ArrowNamed("Orders");
  ASSERT_GE(orders, 0);
  const sNlink& l = Page(0)->links[0];
  // The sink's tag comes last and names the link's reference.
  ASSERT_GE(l.labref, 0);
  EXPECT_EQ(l.lkflags, 1);
  EXPECT_STREQ(m_->acts[l.labref].name, "Ship");
  int referent = -1;
  // The referent's slot is not fixed, so it is searched for by its kind among the activities in
  // use.
  for (int i = 0; i < m_->actslots; ++i)
    if (m_->acts[i].inuse && m_->acts[i].kind == 2) referent = i;
  ASSERT_GE(referent, 0);
  EXPECT_EQ(m_->acts[referent].boxtype, 5);
  // xref holds the index of the arrow the referent stands for, so the two rows are tied by slot
  // number.
  EXPECT_EQ(m_->acts[referent].xref, orders);
  // Equal addresses are asked for, not equal texts. One string serves both rows, so releasing it
  // through each of them would free it twice.
  EXPECT_EQ(m_->acts[referent].name, m_->icoms[orders].name) << "a referent borrows the name";
  const std::vector<sHseg> h = H(0);
  ASSERT_EQ(h.size(), 1u);
  // Free at both ends with both tunnel styles: the source style and both
  // border bits stay (0x06 | 0x20 | 0x40 | 0x18 -> 0x06 | 0x21).
  EXPECT_EQ(h[0].labd, 0x27);
}

// The same tag is read under three revisions. Its font 0 counts at any of them, but the colours 7
// and 9 are taken at 31 and left at 255 at 0 and 30.
TEST_F(IdlParserTest, LabelColoursNeedAToolRevisionAbove30) {
  for (const int rev : {0, 30, 31}) {
    SCOPED_TRACE(rev);
    const std::string text = std::string(kHead) + "MODEL 'M' {KWI R " + std::to_string(rev) +
                             " M 0 } ;\n DIAGRAM GRAPHIC A-0 ;\n ARROWSEG 1 ;\n SOURCE BORDER ;\n"
                             " PATH (0.10000,0.50000) (0.40000,0.50000) ;\n"
                             " LABEL '{KWI I 0 7 9 }A' ;\n LABEL COORDINATES (0.2,0.4) ;\n"
                             " SINK BORDER ;\n ENDSEG ;\n ENDDIAGRAM ;\nENDMODEL ;\nENDKIT ;\n";
    ASSERT_EQ(Parse(text), 0);
    const sNet& n = Page(0)->nets[Page(0)->links[0].net];
    EXPECT_EQ(n.clr[0], rev > 30 ? 7 : 255);
    EXPECT_EQ(n.clr[1], rev > 30 ? 9 : 255);
    EXPECT_EQ(n.fnt, 0);
  }
}

// Segment numbers index a map of fixed size: 19999 is accepted and 20000 is refused with code 3. A
// BRANCH or JOIN number outside the map is no error, and the segment still becomes one link.
TEST_F(IdlParserTest, SegmentNumbersAndReferencesStayInsideTheMap) {
  EXPECT_EQ(Parse(WithDiagram(" ARROWSEG 20000 ;\n"), {IDOK}), 1);
  EXPECT_EQ(Shown().back().rfind("Syntax error 3 ", 0), 0u);
  const std::string body =
      " ARROWSEG 19999 ;\n SOURCE BRANCH 99999 ;\n PATH (0.10000,0.50000) "
      "(0.40000,0.50000) ;\n SINK JOIN -5 ;\n ENDSEG ;\n";
  EXPECT_EQ(Parse(WithDiagram(body)), 0);
  EXPECT_EQ(LinksInUse(), 1) << "a reference outside the map is one not seen yet";
}

TEST_F(IdlParserTest, UnlabelledNetJoinsTheLabelledNetAtEndDiagram) {
  // The first piece names the arrow without a label and joins a piece not
  // built yet: its own net has no label rectangle until ENDDIAGRAM.
  const std::string body =
      " ARROWSEG 1 ;\n SOURCE BORDER ;\n PATH (0.10000,0.50000) (0.30000,0.50000) ;\n"
      " LABEL 'Orders' ;\n SINK JOIN 2 ;\n ENDSEG ;\n"
      " ARROWSEG 2 ;\n SOURCE JOIN 1 ;\n PATH (0.30000,0.50000) (0.60000,0.50000) ;\n"
      " LABEL 'Orders' ;\n LABEL COORDINATES (0.40000,0.45000) ;\n SINK BORDER ;\n ENDSEG ;\n";
  // Both pieces must end in one net under the arrow Orders, although they started as separate
  // nets, the first without a place for its label.
  ASSERT_EQ(Parse(WithDiagram(body)), 0);
  const sPage* p = Page(0);
  EXPECT_EQ(p->links[0].net, p->links[1].net);
  EXPECT_EQ(p->nets[p->links[0].net].icom, ArrowNamed("Orders"));
}

// The first piece with code I1 builds a stub from the border to its first point. The second piece
// has the same code, so it joins that stub and its own label is ignored.
TEST_F(IdlParserTest, Dialect2BorderCodesBuildAStubThatLaterPiecesContinue) {
  g_metawiz = 2;
  const std::string body =
      " ARROWSEG 1 ;\n SOURCE BORDER I1 ;\n PATH (0.20000,0.50000) (0.40000,0.50000) ;\n"
      " LABEL 'Orders' ;\n SINK BORDER ;\n ENDSEG ;\n"
      " ARROWSEG 2 ;\n SOURCE BORDER I1 ;\n PATH (0.25000,0.50000) (0.25000,0.70000) ;\n"
      " LABEL 'Dropped' ;\n SINK BORDER ;\n ENDSEG ;\n";
  // On a decomposition, which is not healed: the stub stays in two pieces.
  const int result = Parse(WithDiagram(body, "A0"));
  // The dialect is a global, so it is put back before the result is asserted. A failing ASSERT
  // leaves the test at once and would leave dialect 2 set for the tests that follow.
  g_metawiz = 64;
  ASSERT_EQ(result, 0);
  const sPage* p = Page(0);
  // The inset drawing area: x = 950 f + 25, y = 750 f + 25.
  const std::vector<sHseg> stub = H(0);
  ASSERT_EQ(stub.size(), 1u);
  // In the inset area 0.5 gives 750 * 0.5 + 25 = 400 and 0.2 gives 950 * 0.2 + 25 = 215, so the
  // stub runs from the border line at 20 to the junction at (215,400).
  EXPECT_EQ(stub[0].y, 400);
  EXPECT_EQ(stub[0].x1, 20);
  EXPECT_EQ(stub[0].x2, 215);
  EXPECT_EQ(stub[0].aux, 200);
  // The border source matches no parent box arrow: tunnelled (0x04).
  EXPECT_EQ(stub[0].labd, kLabdSrcBorder | kLabdLabel | 0x04);
  EXPECT_EQ(stub[0].src_conn, kConnOpen);
  // The stub's far end is a junction with other pieces and holds -1, while its border end is open.
  EXPECT_EQ(stub[0].snk_conn, -1);
  const int net = p->links[0].net;
  EXPECT_EQ(p->nets[net].icom, ArrowNamed("Orders"));
  EXPECT_EQ(ArrowNamed("Dropped"), -1) << "a known code's label text is dropped";
  // The number of links the two pieces are cut into is left open, but each link in use has to
  // belong to the stub's net.
  for (int l = 0; l < p->linkslots; ++l) {
    if (p->links[l].inuse) {
      EXPECT_EQ(p->links[l].net, net) << l;
    }
  }
  // The second piece starts at the junction of the code's stub.
  bool from_junction = false;
  // Link 0 is the stub itself, so the search for a segment starting at its far end begins with
  // link 1.
  for (int l = 1; l < p->linkslots; ++l)
    for (const sHseg& h : H(l)) from_junction = from_junction || (h.x1 == 215 && h.y == 400);
  EXPECT_TRUE(from_junction);
}

// --- the model tool block ---

std::string Block(const std::string& lines) {
  return std::string(kHead) + "MODEL 'M'\n {KWI\n" + lines + "\n M 0 }\n ;\nENDMODEL ;\nENDKIT ;\n";
}

// A font line gives the table position, the thirteen numbers of a LOGFONT in their order, the
// point size and the face name. In the first, 700 is the weight and the 1 after it the italic
// flag.
TEST_F(IdlParserTest, ToolBlockLinesRestoreTheModelSettings) {
  ASSERT_EQ(Parse(Block(" F 0 -13 0 0 0 700\n 1 0 0 0 3 2 1 34\n 120 'Courier'\n"
                        " F 1 -13 0 900 900 400\n 0 0 0 0 3 2 1 34\n 100 'Arial'\n"
                        " D 1 0 1 0 1 0 1 0 1\n G 1 0\n"
                        " E 'First' E 'Second' T 'WORKING' R 77")),
            0);
  EXPECT_EQ(m_->fonts[0].logfont.lfWeight, 700);
  EXPECT_EQ(m_->fonts[0].logfont.lfItalic, 1);
  EXPECT_EQ(m_->fonts[0].ptsize, 120);
  EXPECT_STREQ(m_->fonts[0].logfont.lfFaceName, "Courier");
  // The second font has an escapement of 900. Windows counts it in tenths of a degree, so this
  // text is turned by 90 degrees.
  EXPECT_EQ(m_->bds90_fnt, 1) << "a vertical font is the border system font";
  EXPECT_EQ(m_->cda_fnt, 1);
  EXPECT_EQ(m_->cdi_fnt, 0);
  EXPECT_EQ(m_->dgrt_fnt, 1);
  EXPECT_STREQ(m_->descr, "First") << "an existing description stays";
  EXPECT_STREQ(m_->status, "WORKING");
  // The revision stays in the reader after the parse. While a block is being read it decides how
  // the lines after it are taken.
  EXPECT_EQ(pm::exchange::IdlReader().tool_revision, 77);
  // The time frame is stored as 0 or 1, so any other number, such as 7, becomes 1.
  for (const auto& [line, frame] : {std::pair{" M 0 ", 0}, {" M 7 ", 1}}) {
    const std::string text =
        std::string(kHead) + "MODEL 'M' {KWI" + line + "} ;\nENDMODEL ;\nENDKIT ;\n";
    ASSERT_EQ(Parse(text), 0);
    EXPECT_EQ(m_->timeframe, frame) << line;
  }
}

TEST_F(IdlParserTest, ToolBlockRefusesPositionsOutsideItsTables) {
  // A font two or more past the table, after the row question.
  const int slots = [&] {
    // Asks a fresh model for the size of its font table, so the test does not depend on that
    // number. The model is freed before the first Parse makes its own.
    new_base_model(3, kMethIdef0, 0);
    const int n = gp_cm->fontslots;
    gp_modelhead = free_model(gp_cm);
    return n;
  }();
  // Yes to the row question does not make the position valid: it still lies beyond the table, and
  // the parse ends with code 222.
  EXPECT_EQ(Parse(Block(" F " + std::to_string(slots + 2) + " 1 1 1 1 1 1 1 1 1 1 1 1 1 1 'X'"),
                  {IDYES, IDOK}),
            1);
  EXPECT_EQ(Shown().back().rfind("Syntax error 222 ", 0), 0u);
  // A face name is cut at 31 characters.
  ASSERT_EQ(Parse(Block(" F 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1 '" + std::string(40, 'f') + "'")), 0);
  // lfFaceName has room for 32 characters including the closing null, which leaves 31 for the
  // name.
  EXPECT_EQ(std::string(m_->fonts[0].logfont.lfFaceName), std::string(31, 'f'));
  // A row number the user accepts but that lies outside the table.
  EXPECT_EQ(Parse(Block(" R 77 B 3 1 1\n 50 1 1 0 'A'"), {IDYES, IDOK}), 1);
  EXPECT_EQ(Shown().back().rfind("Syntax error 222 ", 0), 0u);
  // More rows than the file has bytes.
  EXPECT_EQ(Parse(Block(" R 77 B 1 2000000000 1\n"), {IDOK}), 1);
  EXPECT_EQ(Shown().back().rfind("Syntax error 222 ", 0), 0u);
  // The refused count of two thousand million must not have grown the activity table.
  EXPECT_LT(m_->actslots, 1000);
  // The end of input ends the block.
  EXPECT_EQ(Parse(std::string(kHead) + "MODEL 'M' {KWI R 77 E 'Kept'", {IDOK}), 1);
  EXPECT_STREQ(m_->descr, "Kept");
}

TEST_F(IdlParserTest, ToolBlockTableRules) {
  // The tables come in an order that matters: definitions before the values that refer to them,
  // and R 60 just before the entities, because a table is read by the revision in force at that
  // point.
  const std::string block =
      " R 77\n W 32\n 0 0 0 0\n 0 0 0 0\n 0 0 0 0\n 0 0 0 0\n"
      " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
      // Arrows: two of one name, one not in use.
      " B 2 3 2\n"
      " 0 1 0 1 0 0 0\n 255 255\n 'Orders'\n"
      " 1 1 0 1 0 0 0\n 255 255\n 'Orders'\n"
      " 2 0 0 1 0 0 0\n 255 255\n 'Parts'\n"
      // A free definition row reads no category words.
      " B 5 2 1\n 0 0 0 0 0\n 1 3    0\n 1 0\n 0\n 'Weight'\n"
      // A value row without definition, then a value: row numbers stay right.
      " B 1 1 1\n 0 1 0 1 0 0 0 0 0 0.0 0.0\n 255 255 255 0 -1 0 -1 0\n 'Cut'\n"
      " B 6 2 2\n 0 0 -1 '0 0'\n 1 0 1 2a 0\n"
      // Entities below revision 69 come from the writer of old files.
      " R 60 B 8 1 1\n 0 16 c0000000 0 0 1 0\n 'Order'\n";
  std::string fixed = block;
  // The entity's old word is read as a long: write its decimal value.
  fixed.replace(fixed.find("c0000000"), 8, std::to_string(static_cast<LONG>(0xC0000000u)));
  // The diagram's labels look up arrows by name, which shows what the block put into the name
  // index.
  const std::string text =
      std::string(kHead) + "MODEL 'M'\n {KWI\n" + fixed +
      " M 0 }\n ;\n DIAGRAM GRAPHIC A-0 ;\n ARROWSEG 1 ;\n SOURCE BORDER ;\n"
      " PATH (0.1,0.5) (0.4,0.5) ;\n LABEL 'Orders' ;\n SINK BORDER ;\n"
      " ENDSEG ;\n ARROWSEG 2 ;\n SOURCE BORDER ;\n PATH (0.1,0.6) (0.4,0.6) ;\n"
      " LABEL 'Parts' ;\n SINK BORDER ;\n ENDSEG ;\n ENDDIAGRAM ;\nENDMODEL ;\nENDKIT ;\n";
  ASSERT_EQ(Parse(text), 0) << (Shown().empty() ? "" : Shown().back());
  EXPECT_TRUE(Shown().empty());
  const sPage* p = Page(0);
  // The index holds the first "Orders" only and no arrow not in use.
  EXPECT_EQ(p->nets[p->links[0].net].icom, 0);
  // Both rows of that name stay in the table, and the label still finds the first.
  EXPECT_EQ(ArrowsNamed("Orders"), 2);
  const int parts = p->nets[p->links[1].net].icom;
  ASSERT_GE(parts, 0);
  EXPECT_NE(m_->icoms[parts].inuse, 0) << "an arrow not in use is not found by name";
  // Definition 1 is an integer; the activity's value is 0x2a.
  EXPECT_EQ(m_->udfs[0].type, 0);
  EXPECT_EQ(m_->udfs[1].type, XVUdpDataType::kInteger);
  EXPECT_STREQ(m_->udfs[1].name, "Weight");
  // The value row whose definition is -1 is read over and adds nothing, so the activity has the
  // second row's value alone.
  ASSERT_EQ(m_->acts[0].nudis, 1);
  EXPECT_EQ(m_->acts[0].udis[0].udf, 1);
  // Values are written in hexadecimal: 2a is 2 * 16 + 10 = 42.
  EXPECT_EQ(m_->acts[0].udis[0].val.ival, 42);
  // The old entity row: a zero class with the row position, both flags.
  const sEnt& e = m_->ents[0];
  // The old row gets an identifier object although its class is zero, so it must be there before
  // its parts are read.
  ASSERT_NE(e.qnid, nullptr);
  EXPECT_EQ(e.qnid->GetNumber(), 0u);
  EXPECT_EQ(e.qnid->GetGuid().Data1, 0u);
  EXPECT_EQ(e.xvonly, 1);
  EXPECT_EQ(e.generated, 1);
  EXPECT_EQ(e.tvsrc, -1);
  EXPECT_STREQ(e.name, "Order");
}

// A model with every kind of table, written with all export options and
// read back: written again, its tool block is the same text.
TEST_F(IdlParserTest, ToolBlockOfAllExportOptionsReadsBackIntoAnEqualModel) {
  NewModel();
  OrdersAndParts();
  sModel* m = m_;
  // The text holds a line break, which has to come back as the same two characters.
  m->acts[top_].defn = pm::procdata::DupText("Turn orders\r\ninto parts.");
  m->acts[top_].aval1 = 1.0;
  m->acts[top_].clr[0] = 4;
  // Braces also open and close the tool block, so a text that contains them must not end the block
  // when it is read back.
  m->descr = pm::procdata::DupText("A {small} plant");
  m->timeframe = 1;
  m->costctrs[0].inuse = 1;
  m->costctrs[0].name = pm::procdata::DupText("Labour");
  m->ncostctrs = 1;
  set_actcost(m, top_, 0, 12.5);
  // The rows are filled by hand, so the slot count and the number of definitions are set here to
  // match the three rows. An integer, a text and a list of texts cover three ways to store a
  // value.
  m->udfs = static_cast<sUdf*>(farzrecalloc(m->udfs, m->udfslots, 3, sizeof(sUdf)));
  m->udfslots = 3;
  m->nudfs = 3;
  m->udfs[0].type = XVUdpDataType::kInteger;
  m->udfs[0].name = pm::procdata::DupText("Weight");
  m->udfs[1].type = XVUdpDataType::kText;
  m->udfs[1].name = pm::procdata::DupText("Note");
  m->udfs[2].type = XVUdpDataType::kTextList;
  m->udfs[2].fmt = 0x80;
  m->udfs[2].name = pm::procdata::DupText("Sizes");
  auto* list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
  // vals and ids run side by side with one entry for each choice, so both have two places.
  list->n = list->nstr = 2;
  list->vals = farzmalloc(2 * sizeof(char*));
  list->ids = static_cast<PtUCObjectId**>(farzmalloc(2 * sizeof(PtUCObjectId*)));
  static_cast<char**>(list->vals)[0] = pm::procdata::DupText("S");
  static_cast<char**>(list->vals)[1] = pm::procdata::DupText("L");
  m->udfs[2].list = list;
  // Position 3 is marked in every category set and gets its name on the next line, since a set
  // refers to a category by its position.
  for (RWBitVec* set : m->catsets) set->setBit(3);
  m->udpcat_names[3] = pm::procdata::DupText("Shop");
  sIudf v{};
  v.udf = 0;
  v.val.ival = 42;
  add_audf(m, top_, &v, 0);
  // A fresh value clears what the previous one held, so its fields do not leak into the next row.
  v = sIudf{};
  v.udf = 1;
  v.val.text = pm::procdata::DupText("heavy");
  add_audf(m, top_, &v, 0);
  v = sIudf{};
  v.udf = 2;
  v.val.sel.count = 2;
  v.val.sel.many = static_cast<WORD*>(farzmalloc(2 * sizeof(WORD)));
  // The choices are picked in the order 1, 0, that is L before S. A reader or writer that sorted
  // them would change the second text.
  v.val.sel.many[0] = 1;
  v.val.sel.many[1] = 0;
  add_iudf(m, 0, &v, 0);
  m->ents = static_cast<sEnt*>(farzrecalloc(m->ents, m->entslots, m->entslots + 1, sizeof(sEnt)));
  // The old slot count is the index of the row just added, and the count goes up in the same step.
  const int ent = m->entslots++;
  m->ents[ent].name = pm::procdata::DupText("Order");
  m->ents[ent].eflags = kEntityInUse;
  m->ents[ent].tvsrc = -1;
  const BYTE guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  m->ents[ent].qnid = new PtUCObjectId(guid, 77);
  ++m->nents;
  // Sets all three option bits for both saves. They are global, so they are cleared again after
  // the second one.
  g_idloutflgs = 1 | 2 | 4;
  const std::string first = Save("first.idl");
  // Cuts out the text from the opening of the tool block to its closing brace. The header and the
  // diagrams are left out of the comparison.
  auto block = [](const std::string& file) {
    const std::size_t a = file.find("    {KWI");
    const std::size_t b = file.find("  }\r\n", a);
    return file.substr(a, b - a);
  };
  // From here m_ is the model read back, and m still points to the one that was built by hand.
  ASSERT_EQ(Parse(first), 0) << (Shown().empty() ? "" : Shown().back());
  EXPECT_TRUE(Shown().empty());
  EXPECT_STREQ(m_->acts[top_].defn, "Turn orders\r\ninto parts.");
  EXPECT_EQ(m_->timeframe, 1);
  ASSERT_NE(m_->ents[ent].qnid, nullptr);
  // The number given next to the sixteen bytes when the identifier was made has to come back too.
  EXPECT_EQ(m_->ents[ent].qnid->GetNumber(), 77u);
  EXPECT_EQ(m_->icoms[0].nudis, 1);
  ASSERT_EQ(m_->acts[top_].ncosts, 1);
  // 12.5 has an exact binary form, so the cost can be compared without a tolerance.
  EXPECT_EQ(m_->acts[top_].costs[0].cost, 12.5);
  // The completion passes give the context diagram its activity; without
  // it the save's orphan repair would make one.
  m_->dgrs[0].actid = top_;
  const std::string second = Save("second.idl");
  g_idloutflgs = 0;
  EXPECT_EQ(block(second), block(first));
}

}  // namespace
