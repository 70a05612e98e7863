/*
 * Checks the texts built for activity and diagram numbers and diagram names, along with palette
 * colours and UDF decimals. The text builders return heap strings that the caller owns, or null
 * when there is nothing to name, so results pass through one helper that copies and frees them.
 * The diagram tests share a fixture whose model points straight into the fixture's own arrays: a
 * test fills slots in place, calls a builder, then changes a field and calls again to show what
 * that field decides.
 */
#include "procdata/core/number_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/tests/procdata_fixture.h"
#include "uiresources/uiresources.h"

namespace {

// Takes ownership of the text, so the pointer passed in is dead afterwards. Null turns into
// "(null)", which makes an unexpected null a readable mismatch instead of a crash.
std::string Take(char* text) {
  std::string s = text ? text : "(null)";
  farzfree(text);
  return s;
}

struct ActNoCase {
  const char* name;
  int box, kind, show_prefix, convention, for_diagram;
  const char* number;
  const char* expected;
};

class ActNoTest : public pm::test::ProcdataTest, public ::testing::WithParamInterface<ActNoCase> {};

TEST_P(ActNoTest, BuildsTheNumberText) {
  const ActNoCase& c = GetParam();
  EXPECT_EQ(Take(mk_actno(c.box, c.kind, static_cast<BYTE>(c.show_prefix), c.convention,
                          c.for_diagram, "A", c.number)),
            c.expected);
}

// The box counts from 0 and is written from 1: box 2 in diagram "0" gives A3, the lone 0 being
// dropped, and box 0 in diagram "3" gives A31, or A3.1 with convention 2. With for_diagram set no
// box is appended; kind 0 then puts a dash before the number, as in A-0.
const ActNoCase kActNoCases[] = {
    {"ContextDiagram", 0, 0, 1, 1, 1, "0", "A-0"},
    {"ContextBox", 0, 0, 1, 1, 0, "0", "A0"},
    {"TopDecomposition", 0, 1, 1, 1, 1, "0", "A0"},
    {"ThirdBoxOfA0", 2, 1, 1, 1, 0, "0", "A3"},
    {"FirstBoxOfA3Plain", 0, 1, 1, 1, 0, "3", "A31"},
    {"FirstBoxOfA3Dotted", 0, 1, 1, 2, 0, "3", "A3.1"},
    {"ContextDiagramNoPrefix", 0, 0, 0, 1, 1, "0", "-0"},
    {"TopDecompositionNoPrefix", 0, 1, 0, 1, 1, "0", "0"},
    {"ThirdBoxNoPrefix", 2, 1, 0, 1, 0, "0", "3"},
    {"DottedBoxNoPrefix", 0, 1, 0, 2, 0, "3", "3.1"},
    {"EmptyNumberGivesPrefix", 4, 1, 1, 1, 0, "", "A"},
    {"BoxNumberAloneForConventionZero", 4, 1, 1, 0, 0, "31", "A5"},
    {"DotsDroppedInPlainDiagramNumber", 0, 1, 1, 1, 1, "3.1", "A31"},
    {"DotsKeptInDottedDiagramNumber", 0, 1, 1, 2, 1, "3.1", "A3.1"},
    {"FeoPartLeftOutOfBoxNumbers", 1, 1, 1, 1, 0, "3F1", "A32"},
    {"FeoPartKeptInDiagramNumber", 0, 1, 1, 1, 1, "3F1", "A3F1"},
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ActNoTest, ::testing::ValuesIn(kActNoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A model with diagrams in the given slots, their pages' boxes and activities.
class DiagramNumberTest : public pm::test::ProcdataTest {
 protected:
  // The model borrows the vectors' storage, so they must not be resized afterwards. Slot 0 is a
  // valid activity and a valid parent, hence -1 for none in both fields.
  DiagramNumberTest() {
    _rcInst = GetRC_Handle();
    model_.actprefix = prefix_;
    model_.diaprefixflg = 1;
    model_.dianumconv = 0;
    model_.dgrs = dgrs_.data();
    model_.dgrslots = static_cast<int>(dgrs_.size());
    model_.acts = acts_.data();
    model_.actslots = static_cast<int>(acts_.size());
    for (sDiagr& d : dgrs_) {
      d.actid = -1;
      d.parent = -1;
      d.model = &model_;
    }
  }
  // The number is stored without a copy, so it must outlive the model. The returned reference lets
  // a test attach a page or title to the slot.
  sDiagr& Add(int slot, int kind, BYTE meth, const char* number, int actid, int parent) {
    sDiagr& d = dgrs_[slot];
    d.inuse = kDiagInUse;
    d.kind = kind;
    d.meth = meth;
    d.dgrno = const_cast<char*>(number);
    d.actid = actid;
    d.parent = parent;
    return d;
  }

  char prefix_[2] = "A";
  sModel model_ = {};
  std::vector<sDiagr> dgrs_ = std::vector<sDiagr>(6);
  std::vector<sActiv> acts_ = std::vector<sActiv>(4);
};

TEST_F(DiagramNumberTest, LabelsFollowTheMethodology) {
  Add(0, kDiagContext, kMethIdef0, "0", 0, 0);
  Add(1, kDiagDecomposition, kMethDfd, "1", 1, 0);
  Add(2, kDiagDecomposition, kMethIdef0, "0", 0, 0);
  // A last argument of 1 adds the methodology's letters, if it has any, and a colon with two
  // spaces; 0 leaves these diagrams with the bare number.
  EXPECT_EQ(Take(mk_dgr_no_str(&model_, 1, 1)), "A1D:  ");
  EXPECT_EQ(Take(mk_dgr_no_str(&model_, 0, 1)), "A-0:  ");
  EXPECT_EQ(Take(mk_dgr_no_str(&model_, 2, 0)), "A0");
  EXPECT_EQ(Take(mk_dgr_no(&model_, 0)), "A-0");
}

TEST_F(DiagramNumberTest, FreeSlotsNullModelsAndOddKindsGiveNoText) {
  Add(0, kDiagContext, kMethIdef0, "0", 0, 0);
  dgrs_[1].inuse = kDiagDrawingChanged | kDiagChanged | kDiagVisited;  // b5-b7 only: free
  Add(2, 7, kMethIdef0, "0", 0, 0);
  EXPECT_EQ(mk_dgr_no_str(nullptr, 0, 1), nullptr);
  EXPECT_EQ(mk_dgr_no_str(&model_, 1, 1), nullptr);
  EXPECT_EQ(mk_dgr_no_str(&model_, 2, 1), nullptr);
  // There are six slots, so 99 and the -1 below test both ends of the range check.
  EXPECT_EQ(mk_dgr_no_str(&model_, 99, 1), nullptr);
  EXPECT_EQ(mk_dgr_no(&model_, -1), nullptr);
}

TEST_F(DiagramNumberTest, NodeTreeTakesTheNumberOfItsActivitysDiagramInItsOwnModel) {
  Add(0, kDiagContext, kMethIdef0, "0", 0, 0);
  Add(1, kDiagDecomposition, kMethIdef0, "2", 2, 0);
  Add(2, kDiagNodeTree, kMethIdef0, nullptr, 2, -1);
  Add(3, kDiagNodeTree, kMethOrgChart, "Org", 3, -1);
  // The current workspace shows another model: the node tree's own model is asked.
  sModel other = {};
  _sCww ww = {};
  ww.model = &other;
  g_cww = &ww;
  EXPECT_EQ(get_dgr_of_actid(2), -1);
  EXPECT_EQ(Take(mk_dgr_no(&model_, 2)), "A2");
  EXPECT_EQ(Take(mk_dgr_no_str(&model_, 2, 1)), "A2N:  ");
  // An organisation chart uses its own number without the prefix, and keeps its label even when
  // the last argument is 0.
  EXPECT_EQ(Take(mk_dgr_no_str(&model_, 3, 0)), "OrgOC:  ");
  ww.model = &model_;
  // Activity 2 resolves to the decomposition in slot 1, not to the node tree in slot 2 that has
  // the same actid. Activity 3 has only a chart, so it has no diagram of its own.
  EXPECT_EQ(get_dgr_of_actid(2), 1);
  EXPECT_EQ(get_dgr_of_actid(3), -1);
}

TEST_F(DiagramNumberTest, Idef3NumbersJoinBoxAndSequence) {
  // Slot 1 stays free but still counts: activity 3 sits in slot 2 and is numbered 3, although it
  // is only the second box in use.
  sDab boxes[3] = {};
  boxes[0].inuse = 1;
  boxes[0].actid = 0;
  boxes[2].inuse = 1;
  boxes[2].actid = 3;
  boxes[2].boxnum = 7;
  sPage parent_page = {};
  parent_page.dabs = boxes;
  parent_page.dabslots = 3;
  sPage page = {};
  page.seq = 2;
  Add(0, kDiagContext, kMethIdef0, "0", 0, 0);
  Add(1, kDiagDecomposition, kMethIdef0, "0", 0, 0).page = &parent_page;
  Add(2, kDiagDecomposition, kMethIdef3, nullptr, 3, 1).page = &page;
  // Slot position 2 of a decomposition parent counts from 1; "A0" loses its last 0.
  EXPECT_EQ(Take(mk_dgr_no(&model_, 2)), "A3.2");
  // Convention 1 puts a dot between the parent's part and the box number.
  model_.dianumconv = 1;
  EXPECT_EQ(Take(mk_dgr_no(&model_, 2)), "A.3.2");
  model_.dianumconv = 0;
  // With this flag the stored boxnum replaces the slot position. It counts from 0 here, so 7 is
  // written as 8.
  model_.mflags = kModelRenumberActs;
  EXPECT_EQ(Take(mk_idef3_diagrno(&model_, 2)), "A8.2");
  // Below an IDEF3 parent the boxnum is written as it stands, without the parent's number in
  // front.
  dgrs_[1].meth = kMethIdef3;
  EXPECT_EQ(Take(mk_idef3_diagrno(&model_, 2)), "7.2");
  dgrs_[2].actid = 1;  // no box of the parent shows it
  // The result is an empty string, not null; Take would show null as "(null)".
  EXPECT_EQ(Take(mk_idef3_diagrno(&model_, 2)), "");
  dgrs_[2].parent = -1;
  // Without a parent only the page sequence is left.
  EXPECT_EQ(Take(mk_idef3_diagrno(&model_, 2)), "2");
}

TEST_F(DiagramNumberTest, NameComesFromTitleOrActivityWithoutLineBreaks) {
  char title[] = "Sub\r\ntitle";
  char name[] = "Make\r\nparts";
  acts_[1].name = name;
  sDiagr& d = Add(1, kDiagDecomposition, kMethIdef0, "1", 1, 0);
  d.title = title;
  // Each CR LF pair becomes a single space. The activity's name wins over the title until sub is
  // set.
  EXPECT_EQ(Take(mk_dgr_name(&d)), "Make parts");
  d.sub = 1;
  EXPECT_EQ(Take(mk_dgr_name(&d)), "Sub title");
  d.sub = 0;
  d.actid = -1;
  EXPECT_EQ(Take(mk_dgr_name(&d)), "Sub title");
  d.title = nullptr;
  EXPECT_EQ(mk_dgr_name(&d), nullptr);
  // The title is still null here, so neither source has a name to give.
  d.actid = 2;  // an activity without a name
  EXPECT_EQ(mk_dgr_name(&d), nullptr);
}

TEST_F(DiagramNumberTest, ColourOfAnIndexOutsideThePaletteIsTheDiagramTextColour) {
  sPalEntry entries[16] = {};
  entries[3] = {10, 20, 30, 0};
  sColr pal = {};
  pal.palVersion = kPaletteVersion;
  pal.palNumEntries = 16;
  pal.palPalEntry = entries;
  g_drtxtcolor = RGB(1, 2, 3);
  EXPECT_EQ(xv_color(nullptr, 255, &pal), RGB(1, 2, 3));
  // With 16 entries the last valid index is 15, so 16 is the first to fall back.
  EXPECT_EQ(xv_color(nullptr, 16, &pal), RGB(1, 2, 3));
  EXPECT_EQ(xv_color(nullptr, 3, &pal), pm::procdata::PaletteRelativeColor(10, 20, 30));
}

TEST_F(DiagramNumberTest, DecimalsAreTheLowSevenBitsOfTheFormat) {
  sUdf udfs[2] = {};
  // 0x83 is the top bit plus 3; masking with 0x7F leaves 3 decimals.
  udfs[1].fmt = 0x83;
  model_.udfs = udfs;
  model_.udfslots = 2;
  EXPECT_EQ(GetUDFDecimals(&model_, 1), 3);
  // Index 2 is one past the last slot and gives 0 decimals.
  EXPECT_EQ(GetUDFDecimals(&model_, 2), 0);
  EXPECT_EQ(GetUDFDecimalsFromByte(0xFF), 127);
}

}  // namespace
