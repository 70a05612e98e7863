/*
 * Checks how diagrams are numbered from the tree of decompositions, how free junction, data store
 * and external numbers are found, and how window titles are built from those numbers. Most tests
 * start from BuildTree, where diagram 0 shows the activity top, d1 decomposes top into kids, and
 * d2 decomposes kids[2]; they then change one thing and renumber. Message boxes raised on the way
 * are collected in Boxes(), so a test can demand one message or silence. Titles are observed
 * through model events, and the last tests cover system codes and small helpers.
 */
#include "procdata/core/dgr_numbering.h"

#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "procdata/core/model_events.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/hooks.h"
#include "procdata/tests/diagram_fixture.h"

namespace pm::test {
namespace {

using pm::procdata::DupText;

using NumberingTest = DiagramTest;

TEST_F(NumberingTest, RenumberingGivesDottedNumbersParentsAndOrigins) {
  BuildTree();
  SetText(m->dgrs[d1].dgrno, "junk");
  // Number and parent are both spoiled beforehand, so the expected values can come just from the
  // boxes and decompositions, not from what was stored.
  m->dgrs[d2].parent = -1;
  renum_dgrs(m);
  EXPECT_STREQ(m->dgrs[0].dgrno, "0");
  EXPECT_STREQ(m->dgrs[d1].dgrno, "0.0");
  // A diagram's number is its parent's plus the number of the activity it decomposes: 0.0 for d1,
  // and 3 for the third activity on it.
  EXPECT_STREQ(m->dgrs[d2].dgrno, "0.0.3");
  EXPECT_EQ(m->dgrs[d1].parent, 0);
  EXPECT_EQ(m->dgrs[d2].parent, d1);
  for (int k : kids) EXPECT_EQ(m->acts[k].orig, top);
  // The bits 0xA0 of inuse are working marks and have to be clear again once numbering is done.
  for (int i = 0; i < m->actslots; ++i) EXPECT_EQ(m->acts[i].inuse & 0xA0, 0) << "marks left";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NumberingTest, RenumberActivitiesFlagNumbersChildrenByBoxNumber) {
  BuildTree();
  m->mflags |= kModelRenumberActs;
  // Box numbers count from 0, so 6 becomes 7 in the diagram number. With the flag set it takes the
  // place of the 3 seen in the test above.
  m->dgrs[d1].page->dabs[2].boxnum = 6;
  renum_dgrs(m);
  EXPECT_STREQ(m->dgrs[d2].dgrno, "0.0.7");
}

TEST_F(NumberingTest, TwoDecompositionsOfOneActivityAreReportedOnce) {
  BuildTree();
  const int twin = NewDecomposition(m, kids[0], d1);
  const int again = NewDecomposition(m, kids[0], d1);
  ASSERT_GT(again, twin);
  renum_dgrs(m);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            "Two or more diagrams have the title:\n\nCut\n\nAt least one of them should be "
            "deleted.");
  EXPECT_TRUE(Boxes()[0].type & MB_ICONEXCLAMATION);
}

TEST_F(NumberingTest, ActivityShownTwiceOnAChildlessDiagramIsReplacedAndSegmentsFollow) {
  BuildTree();
  // "Cut" also stands on diagram 2, which has no children.
  const int reused = kids[0];
  Box(m, d2, reused, 300, 100, 400, 150);
  sPage* p = m->dgrs[d2].page;
  // A segment from the first box of the diagram to the added one, there to show whether its sink
  // follows the replacement.
  p->hsegs[0] = sHseg{};
  p->hsegs[0].y = 120;
  p->hsegs[0].x1 = 200;
  p->hsegs[0].x2 = 300;
  p->hsegs[0].src_actid = p->dabs[0].actid;
  p->hsegs[0].snk_actid = reused;
  p->nhsegs = 1;
  renum_dgrs(m);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            "Diagram: Paint\n\nreused activity: Cut\n\nand is being replaced with a new activity.");
  const int fresh = p->dabs[1].actid;
  EXPECT_NE(fresh, reused);
  // Segments refer to activities by index. One that kept the old index would end at an activity
  // this diagram no longer shows.
  EXPECT_EQ(p->hsegs[0].snk_actid, fresh);
  // The new activity becomes a child of kids[2], the activity this diagram decomposes.
  EXPECT_EQ(m->acts[fresh].orig, kids[2]);
  EXPECT_EQ(m->acts[fresh].boxtype, 1);
  EXPECT_EQ(m->dgrs[d1].page->dabs[0].actid, reused) << "the first showing keeps the activity";
}

TEST_F(NumberingTest, CyclicDecompositionsEndTheNumbering) {
  BuildTree();
  // Diagram 2 shows the activity that diagram 1 decomposes: a cycle.
  Box(m, d2, top, 300, 100, 400, 150);
  // From diagram 1 the path leads to diagram 2 and, through the added box, back to diagram 1. That
  // the call returns is the main check: a descent that did not stop at a diagram already on its
  // path would have no end.
  renum_dgrs2(m, m->dgrs, d1);
  EXPECT_EQ(m->dgrs[d2].parent, d1);
}

TEST_F(NumberingTest, Idef3DiagramsOfOneActivityAreNumberedInArrayOrder) {
  BuildTree();
  const int first = NewDecomposition(m, kids[1], d1, 0, kMethIdef3);
  const int second = NewDecomposition(m, kids[1], d1, 0, kMethIdef3);
  m->dgrs[first].sub = 1;  // as if the first had been a later scenario
  m->dgrs[first].page->seq = 7;
  renum_i3dgrs(m);
  // Array order overrides the stored values: the first gets sub 0 and sequence 1, the second sub 1
  // and sequence 2.
  EXPECT_EQ(m->dgrs[first].sub, 0);
  EXPECT_EQ(m->dgrs[first].page->seq, 1);
  EXPECT_EQ(m->dgrs[second].sub, 1);
  EXPECT_EQ(m->dgrs[second].page->seq, 2);
  char* number = mk_idef3_diagrno(m, second);
  EXPECT_STREQ(m->dgrs[second].dgrno, number);
  farzfree(number);
}

TEST_F(NumberingTest, NextJunctionNumberSkipsUsedNumbers) {
  m = NewModel();
  for (int n : {1, 2, 4}) {
    const int j = Activity(m, nullptr, 5);
    m->acts[j].num = n;
  }
  m->nextnum = 1;
  // Starting at 1, the search passes the used 1 and 2, returns 3 and leaves nextnum at 4. As 4 is
  // in use, the next call returns 5.
  EXPECT_EQ(next_valid_junc_num(m), 3);
  EXPECT_EQ(m->nextnum, 4);
  EXPECT_EQ(next_valid_junc_num(m), 5);
  // The refusal shows a message with 1 as first argument. The next test passes 0 to
  // valid_dsext_num and expects no box.
  EXPECT_EQ(valid_junc_num(1, m, 2), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Number is already in use.");
  EXPECT_EQ(valid_junc_num(1, m, -1), 1);
}

TEST_F(NumberingTest, DataStoreAndExternalNumbersHaveSeparateSpaces) {
  m = NewModel();
  const int store = Activity(m, nullptr, 2);
  m->acts[store].boxtype = 4;
  m->acts[store].num = 7;
  const int copy = Activity(m, nullptr, 2);
  m->acts[copy].boxtype = 4;
  m->acts[copy].num = 8;
  m->acts[copy].orig = store;  // a referent holds no number
  EXPECT_EQ(valid_dsext_num(0, m, 4, 7, -1), 0);
  // The last argument names an activity whose own number is no clash, so an activity may keep the
  // number it has.
  EXPECT_EQ(valid_dsext_num(0, m, 4, 7, store), 1);
  EXPECT_EQ(valid_dsext_num(0, m, 4, 8, -1), 1);
  EXPECT_EQ(valid_dsext_num(0, m, 5, 7, -1), 1);
  m->nextdstore = 7;
  // 7 belongs to store. 8 stands just on a referent, so it counts as free, and the counter moves
  // on to 9.
  EXPECT_EQ(next_valid_dsext_num(m, 4), 8);
  EXPECT_EQ(m->nextdstore, 9);
  EXPECT_EQ(next_valid_dsext_num(m, 6), -1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(NumberingTest, LookupsFindDecompositionsAndBoxes) {
  BuildTree();
  EXPECT_EQ(get_context_dgrid(m), 0);
  EXPECT_EQ(tc_get_dgr_of_actid(m, kids[2]), d2);
  EXPECT_EQ(tc_get_dgr_of_actid(m, kids[0]), -1);
  EXPECT_EQ(get_dab_of_actid(&m->dgrs[d1], kids[1]), 1);
  EXPECT_EQ(get_dab_of_actid(&m->dgrs[d1], -1), -1);
  // The diagram the box stands on: through the decomposition's parent, or
  // by the boxes for a leaf.
  EXPECT_EQ(tc_get_actid_dgr(m, kids[2], 0), d1);
  EXPECT_EQ(tc_get_actid_dgr(m, kids[0], 0), d1);
  EXPECT_EQ(tc_get_actid_dgr(m, top, 0), 0);
  const int nowhere = Activity(m, "Nowhere");
  EXPECT_EQ(tc_get_actid_dgr(m, nowhere, 0), -1);
  EXPECT_EQ(actid_in_use(m, kids[1], 0), 1);
  EXPECT_EQ(actid_in_use(m, nowhere, 0), 0);
  // An off-page reference naming the activity counts in mode 2.
  sPage* p = m->dgrs[d2].page;
  const int l = new_link(&m->dgrs[d2], -1);
  p->links[l].lkflags = 1;
  p->links[l].labref = nowhere;
  EXPECT_EQ(actid_in_use(m, nowhere, 2), 1);
  // Mode 0 ignores the reference, so the same activity counts as unused there.
  EXPECT_EQ(actid_in_use(m, nowhere, 0), 0);
}

// Window titles: nonfeo_win_title reports the diagram changed, and the
// title a title bar shows for the report is DiagramWindowTitle's.
class TitleTest : public NumberingTest, public pm::procdata::ModelObserver {
 protected:
  TitleTest() { pm::procdata::AddModelObserver(this); }
  // The observer is registered as a raw pointer and has to go before this object does. Tests below
  // that install a title hook or a version source do not take them out themselves, so this reset
  // is also their clean-up.
  ~TitleTest() override { pm::procdata::ResetHooks(); }
  void OnModelEvent(const pm::procdata::ModelEvent& e) override {
    reports.push_back(e);
    const std::string title = pm::procdata::DiagramWindowTitle(e.model, e.id);
    if (!title.empty()) titles.push_back(title);
  }
  std::string TitleOf(int d) {
    titles.clear();
    reports.clear();
    nonfeo_win_title(m, d);
    EXPECT_EQ(reports.size(), 1u);
    for (const pm::procdata::ModelEvent& e : reports) {
      EXPECT_EQ(e.change, pm::procdata::ModelChange::kChanged);
      EXPECT_EQ(e.kind, pm::procdata::ModelObjectKind::kDiagram);
      EXPECT_EQ(e.model, m);
      EXPECT_EQ(e.id, d);
    }
    return titles.empty() ? "<none>" : titles.back();
  }
  std::vector<pm::procdata::ModelEvent> reports;
  std::vector<std::string> titles;
};

TEST_F(TitleTest, TitlesShowNumberNameModelAndFileName) {
  BuildTree();
  // Titles are built from the diagram numbers, so the tree is numbered first: 0 is shown as A-0,
  // 0.0 as A0 and 0.0.3 as A3.
  renum_dgrs(m);
  struct Case {
    const char* file;
    const char* expected;
  };
  // The path is cut after a backslash, a slash or a drive colon, and a bare name stays as it is.
  for (const Case& c : {Case{"D:\\m\\plant.xv1", "(A-0) Make Widget - Plant  [plant.xv1]"},
                        Case{"/home/m/plant.xv1", "(A-0) Make Widget - Plant  [plant.xv1]"},
                        Case{"plant.xv1", "(A-0) Make Widget - Plant  [plant.xv1]"},
                        Case{"D:plant.xv1", "(A-0) Make Widget - Plant  [plant.xv1]"}}) {
    SCOPED_TRACE(c.file);
    SetText(m->filename, c.file);
    EXPECT_EQ(TitleOf(0), c.expected);
  }
  EXPECT_EQ(TitleOf(d1), "(A0) Make Widget - Plant  [plant.xv1]");
  EXPECT_EQ(TitleOf(d2), "(A3) Paint - Plant  [plant.xv1]");
  m->dgrs[d2].meth = kMethDfd;
  EXPECT_EQ(TitleOf(d2), "(A3D) Paint - Plant  [plant.xv1]");
}

// A title of any length up to 255 characters is shown whole; beyond, the
// first 252 and "..." (a model or box name of megabytes included).
TEST_F(TitleTest, TitlesLongerThan255CharactersEndInAnEllipsis) {
  BuildTree();
  renum_dgrs(m);
  SetText(m->filename, "plant.xv1");
  // The frame has 33 characters. A name of 222 gives 255, shown whole; 223 gives 256, which is cut
  // to 252 plus three dots, so the result is again 255 long.
  const std::string frame = "(A-0) Make Widget -   [plant.xv1]";  // with an empty model name
  struct Case {
    std::size_t nameLength;
    bool whole;
  } cases[] = {
      {10, true}, {255 - frame.size(), true}, {256 - frame.size(), false}, {10u << 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameLength);
    SetText(m->name, std::string(c.nameLength, 'n').c_str());
    const std::string title = TitleOf(0);
    const std::string whole =
        "(A-0) Make Widget - " + std::string(c.nameLength, 'n') + "  [plant.xv1]";
    if (c.whole) {
      EXPECT_EQ(title, whole);
    } else {
      EXPECT_EQ(title, whole.substr(0, 252) + "...");
    }
  }
}

TEST_F(TitleTest, OtherKindsGetNoTitleAndSlotsOutsideTheListNoReport) {
  BuildTree();
  // A diagram of this kind is still reported as changed, as TitleOf demands; just its title is
  // empty.
  m->dgrs[d1].kind = 3;
  EXPECT_EQ(TitleOf(d1), "<none>");
  reports.clear();
  nonfeo_win_title(m, -1);
  nonfeo_win_title(m, m->dgrslots);
  nonfeo_win_title(nullptr, 0);
  EXPECT_TRUE(reports.empty());
}

// The hook receives the title built so far and returns the extended text, which takes the place of
// the bracketed file name.
char* AppendRepository(sModel*, char* text) { return AppendStr(text, " {repo}"); }

TEST_F(TitleTest, ModelWithoutFileNamePassesTheTitleToTheHost) {
  BuildTree();
  renum_dgrs(m);
  utilutils_qnblk1 = &AppendRepository;
  EXPECT_EQ(TitleOf(0), "(A-0) Make Widget - Plant {repo}");
}

bool OldSystem(pm::procdata::OsVersion* v) {
  v->platform = 1;
  v->major = 4;
  v->minor = 10;
  return true;
}

TEST_F(TitleTest, LongTitlesAreCutOnlyOnOldSystems) {
  BuildTree();
  renum_dgrs(m);
  SetText(m->filename, "plant.xv1");
  SetText(m->acts[top].name, std::string(150, 'x').c_str());
  const std::string full = TitleOf(0);
  // The title has 6 + 150 + 3 + 5 + 2 + 11 = 177 characters, which is over the old limit of 127
  // but under 255, so it is whole until the old system is reported.
  EXPECT_GT(full.size(), 127u);
  EXPECT_EQ(full.substr(full.size() - 11), "[plant.xv1]");
  pm::procdata::SetOsVersionSource(&OldSystem);
  EXPECT_EQ(GetOSforArdel(), 2);
  const std::string cut = TitleOf(0);
  EXPECT_EQ(cut.size(), 127u);
  EXPECT_EQ(cut, full.substr(0, 124) + "...");
}

TEST(OsCode, VersionsMapToTheSystemCodes) {
  struct Case {
    DWORD platform, major, minor;
    int code;
  };
  // On platform 1 the minor number decides: 0 gives 1, 10 gives 2, and both 50 and 90 give 3. On
  // platform 2, version 5.0 gives 5 and the later ones here give 6. Pairs that match no system,
  // such as platform 1 with 5.0, give 0.
  for (const Case& c : {Case{0, 5, 0, 0}, Case{1, 4, 0, 1}, Case{1, 4, 10, 2}, Case{1, 4, 90, 3},
                        Case{1, 4, 50, 3}, Case{1, 5, 0, 0}, Case{2, 4, 0, 4}, Case{2, 5, 0, 5},
                        Case{2, 5, 1, 6}, Case{2, 5, 2, 6}, Case{2, 10, 0, 6}}) {
    SCOPED_TRACE(testing::Message() << c.platform << " " << c.major << "." << c.minor);
    EXPECT_EQ(pm::procdata::OsCodeForVersion(c.platform, c.major, c.minor), c.code);
  }
}

TEST(SmallHelpers, LineLengthOrderAndLabelsBackOnThePage) {
  // The length stops at the first CR or LF, so just the first line is counted.
  EXPECT_EQ(get_line_len("ab\rcd"), 2);
  EXPECT_EQ(get_line_len("abc\n"), 3);
  EXPECT_EQ(get_line_len(""), 0);
  LONG a = 5, b = 3;
  long_order(&a, &b);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  sNet net{};
  net.lab_rect[0] = 980;
  net.lab_rect[2] = 1040;
  net.lab_rect[1] = 0;
  net.lab_rect[3] = 20;
  net.zag_tx = 1000;
  net.zag_ty = 10;
  // The rectangle holds left, top, right and bottom. A right edge of 1040 is moved back by 30 to
  // 1010, ten past the page width, and a top of 0 moves down by 10. The zag point shifts by the
  // same amounts, which keeps it in place relative to the label.
  is_lab_off_dgr(&net, 1000, 800);
  EXPECT_EQ(net.lab_rect[2], 1010);
  EXPECT_EQ(net.lab_rect[0], 950);
  EXPECT_EQ(net.zag_tx, 970);
  EXPECT_EQ(net.lab_rect[1], 10);
  EXPECT_EQ(net.zag_ty, 20);
}

}  // namespace
}  // namespace pm::test
