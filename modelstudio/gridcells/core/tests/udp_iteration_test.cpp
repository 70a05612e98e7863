// The object UDP iterators: keyword filters, value records kept in
// definition order, damaged records, definition iteration without an
// object, and the name list of definition slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "procdata/core/ucid.h"

namespace {

using pm::test::GridcellsTest;

// Runs the iterator to its end, so a caller that needs a position afterwards has to Reset it. The
// names come in slot order.
std::vector<std::string> Visited(XVBaseObjectUdpIter& it) {
  std::vector<std::string> names;
  while (it.Next()) {
    std::string n;
    it.GetName(n);
    names.push_back(n);
  }
  return names;
}

struct FilterCase {
  const char* label;
  int slot;  // 0 activities, 1 arrows
  // Modes 0 and 1 pass a definition that has one, or all, of the selected keywords; 2 and 3 do the
  // same but also pass a definition with no keywords at all.
  int mode;
  std::vector<int> keywords;
  std::vector<std::string> expected;
};

class FilterTest : public GridcellsTest, public ::testing::WithParamInterface<FilterCase> {};

// Text {1}, a free slot, Integer {}, Date {2}.
TEST_P(FilterTest, VisitsTheDefinitionsTheFilterPasses) {
  const FilterCase& c = GetParam();
  Def(XVUdpDataType::kText, "Text", {1});
  // A slot of type 0 sits between used ones, so the iterator has to step over a gap rather than
  // stop at it.
  Def(0);
  Def(XVUdpDataType::kInteger, "Integer");
  Def(XVUdpDataType::kDate, "Date", {2});
  SelectKeywords(c.slot, c.mode, c.keywords);
  // The other kind's selection must not matter.
  SelectKeywords(1 - c.slot, 1, {5});
  // By now the other kind holds keyword 5 in mode 1, which none of the definitions has. An
  // iterator reading the wrong selection would visit nothing and fail each case that expects a
  // name.
  XVModel model(m);
  if (c.slot == 0) {
    XVActivityUdpIter it(model, act);
    EXPECT_EQ(Visited(it), c.expected);
  } else {
    XVArrowUdpIter it(model, arrow);
    EXPECT_EQ(Visited(it), c.expected);
  }
}

// In ZeroOrAllOneTwo, Text has only keyword 1 and Date only 2, so neither has the pair, and
// Integer passes because its set is empty. The labels become test name suffixes, so they must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Modes, FilterTest,
                         ::testing::ValuesIn(std::vector<FilterCase>{
                             {"AnyBitOne", 0, 0, {1}, {"Text"}},
                             {"AllBitsOne", 0, 1, {1}, {"Text"}},
                             {"AllBitsOneTwo", 0, 1, {1, 2}, {}},
                             {"ZeroOrAnyOne", 0, 2, {1}, {"Text", "Integer"}},
                             {"ZeroOrAllOneTwo", 0, 3, {1, 2}, {"Integer"}},
                             {"ZeroOrAnyOneTwo", 0, 2, {1, 2}, {"Text", "Integer", "Date"}},
                             {"ArrowAnyBitTwo", 1, 0, {2}, {"Date"}},
                             {"ArrowZeroOrAllTwo", 1, 3, {2}, {"Integer", "Date"}},
                         }),
                         [](const auto& info) { return std::string(info.param.label); });

// 35 lies past the first 32 bits and 35 mod 32 is 3. "Low" has keyword 3, so a filter that wrapped
// its shift at 32 would pass it by mistake.
TEST_F(GridcellsTest, KeywordAboveThirtyOneStillFilters) {
  // Both reallocations read the old count from udpcatslots, so it may change only after the two of
  // them.
  m->udpcat_ids = static_cast<PtUCObjectId**>(
      farzrecalloc(m->udpcat_ids, m->udpcatslots, 40, sizeof(PtUCObjectId*)));
  m->udpcat_names =
      static_cast<char**>(farzrecalloc(m->udpcat_names, m->udpcatslots, 40, sizeof(char*)));
  m->udpcatslots = 40;
  // The loop variable is a reference to the pointer, so the new 40-bit vector lands in the model;
  // a copy would leave the model holding the deleted one.
  for (RWBitVec*& set : m->catsets) {
    delete set;
    set = new RWBitVec(40);
  }
  Def(XVUdpDataType::kText, "Low", {3});
  Def(XVUdpDataType::kText, "High", {35});
  SelectKeywords(0, 0, {35});
  XVActivityUdpIter it{XVModel(m), act};
  EXPECT_EQ(Visited(it), std::vector<std::string>{"High"});
}

TEST_F(GridcellsTest, NextAfterTheEndKeepsAnsweringFalse) {
  Def(XVUdpDataType::kText, "Only");
  XVActivityUdpIter it{XVModel(m), act};
  EXPECT_TRUE(it.Next());
  EXPECT_FALSE(it.Next());
  EXPECT_FALSE(it.Next());
  // Starts non-empty to show that GetName clears its argument when no definition is current.
  std::string name = "x";
  it.GetName(name);
  EXPECT_EQ(name, "");
  EXPECT_EQ(it.GetType(), 0);
  EXPECT_EQ(it.CreateValueRecord(), nullptr);
}

TEST_F(GridcellsTest, ModelWithoutDefinitionsEndsAtOnce) {
  XVActivityUdpIter it{XVModel(m), act};
  // The end state is already set by construction, before a first Next.
  EXPECT_EQ(it.GetState(), XVBaseObjectUdpIter::kEnd);
  EXPECT_FALSE(it.Next());
  XVActivityUdpIter none{XVModel(nullptr), 0};
  EXPECT_FALSE(none.Next());
}

// Positions the iterator on definition d.
void MoveTo(XVBaseObjectUdpIter& it, int d) {
  // Next only runs forward, and the tests go from definition 5 back to 2.
  it.Reset();
  while (it.Next())
    if (it.GetIndex() == d) return;
  // FAIL leaves only this helper; the calling test goes on with the iterator at its end.
  FAIL() << "definition " << d << " not visited";
}

TEST_F(GridcellsTest, CreatedRecordsLieInDefinitionOrder) {
  for (int i = 0; i < 8; ++i) Def(XVUdpDataType::kInteger, "N");
  // One iterator serves all three insertions, so its map has to follow them: definition 5 is first
  // at position 0 and moves to 1 when 2 is put in front of it.
  XVActivityUdpIter it{XVModel(m), act};
  for (int d : {5, 2, 7}) {
    MoveTo(it, d);
    sIudf* r = it.CreateValueRecord();
    ASSERT_NE(r, nullptr);
    r->udf = d;
    r->val.ival = d * 10;
    EXPECT_EQ(it.CreateValueRecord(), nullptr) << "a second record for the same definition";
  }
  // A reference into the model, so the checks after the deletions below read the current count and
  // pointer.
  const sActiv& a = m->acts[act];
  ASSERT_EQ(a.nudis, 3);
  EXPECT_EQ(a.udis[0].udf, 2);
  EXPECT_EQ(a.udis[1].udf, 5);
  EXPECT_EQ(a.udis[2].udf, 7);
  EXPECT_EQ(a.udis[1].val.ival, 50);
  EXPECT_EQ(it.GetMappedPosition(2), 0);
  EXPECT_EQ(it.GetMappedPosition(5), 1);
  EXPECT_EQ(it.GetMappedPosition(7), 2);
  // A fresh iterator maps the same way from the records.
  XVActivityUdpIter again{XVModel(m), act};
  EXPECT_EQ(again.GetMappedPosition(5), 1);
  // Definition 4 exists but has no record, which maps to -1.
  EXPECT_EQ(again.GetMappedPosition(4), -1);

  // From the order 2, 5, 7 this removes the middle record, then the first, then the last one left.
  // That last deletion also has to give up the array, leaving a null pointer and not an empty
  // block.
  for (int d : {5, 2, 7}) {
    MoveTo(it, d);
    it.DeleteCurrentValue();
    EXPECT_FALSE(it.HasValue());
  }
  EXPECT_EQ(a.nudis, 0);
  EXPECT_EQ(a.udis, nullptr);
}

// A deleted record takes its repository ids along (a value read from a
// stored model has them; the leak check at the end of the run sees any left
// behind); the records kept keep theirs.
TEST_F(GridcellsTest, DeletingAMiddleRecordKeepsTheOthersMapped) {
  for (int i = 0; i < 4; ++i) Def(XVUdpDataType::kText, "T");
  XVArrowUdpIter it{XVModel(m), arrow};
  // Copies of the pointers for comparison only; the records own the ids. After the deletion ids[1]
  // points to freed memory and is not looked at again.
  std::vector<PtUCObjectId*> ids;
  for (int d : {0, 1, 3}) {
    MoveTo(it, d);
    sIudf* r = it.CreateValueRecord();
    r->udf = d;
    // The record needs its own copy, as the temporary string ends with this statement.
    r->val.text = pm::procdata::DupText(("v" + std::to_string(d)).c_str());
    r->qnid = new PtUCObjectId();
    r->qnid2 = new PtUCObjectId();
    ids.push_back(r->qnid);
  }
  // Taking out position 1 moves the record of definition 3 from position 2 to 1, so the map must
  // change along with the array.
  MoveTo(it, 1);
  it.DeleteCurrentValue();
  const sIcom& c = m->icoms[arrow];
  ASSERT_EQ(c.nudis, 2);
  EXPECT_STREQ(c.udis[0].val.text, "v0");
  EXPECT_STREQ(c.udis[1].val.text, "v3");
  EXPECT_EQ(c.udis[0].qnid, ids[0]);
  EXPECT_EQ(c.udis[1].qnid, ids[2]);
  MoveTo(it, 3);
  ASSERT_NE(it.GetCurrentValueRecord(), nullptr);
  EXPECT_STREQ(it.GetCurrentValueRecord()->val.text, "v3");
}

// A record naming a definition past the table (a damaged file) is left out
// of the map instead of raising an index error out of the iterator.
TEST_F(GridcellsTest, RecordOfAMissingDefinitionIsSkipped) {
  Def(XVUdpDataType::kInteger, "N");
  sActiv& a = m->acts[act];
  a.udis = static_cast<sIudf*>(farzcalloc(2, sizeof(sIudf)));
  a.nudis = 2;
  // The table has one definition, index 0. The bad record comes first, so the good one at position
  // 1 is found only if mapping goes on past it.
  a.udis[0].udf = 99;
  a.udis[1].udf = 0;
  a.udis[1].val.ival = 7;
  // Made with new so that the construction can stand inside the no-throw check and the iterator
  // still be used after it.
  XVActivityUdpIter* it = nullptr;
  ASSERT_NO_THROW(it = new XVActivityUdpIter(XVModel(m), act));
  ASSERT_TRUE(it->Next());
  ASSERT_TRUE(it->HasValue());
  EXPECT_EQ(it->GetCurrentValueRecord()->val.ival, 7);
  ASSERT_NO_THROW(it->Reset());
  delete it;
}

// The definition iterator has no object: value operations do nothing and
// the first activity's values stay as they were.
TEST_F(GridcellsTest, DefinitionIteratorValueOperationsDoNothing) {
  Def(XVUdpDataType::kText, "T");
  Def(XVUdpDataType::kInteger, "N");
  // Braces matter here: with parentheses this line would declare a function taking a parameter m.
  XVUDPDefinitionIter it{XVModel(m)};
  while (it.Next()) {
    EXPECT_EQ(it.CreateValueRecord(), nullptr);
    it.DeleteValueIfAny();
    // The map has an entry for each definition visited, so the import has a value to take and does
    // nothing only for want of an object.
    it.ImportValue({{"T", "x"}, {"N", "3"}});
    EXPECT_FALSE(it.HasValue());
  }
  for (int i = 0; i < m->actslots; ++i) EXPECT_EQ(m->acts[i].nudis, 0);
}

TEST_F(GridcellsTest, DefinitionIteratorKeepsOneType) {
  Def(XVUdpDataType::kText, "T1");
  TextList({"a"}, false, "L1");
  Def(0);
  Def(XVUdpDataType::kInteger, "N");
  TextList({"b"}, true, "L2");
  // Of the used slots only 1 and 4 are text lists; the type limit leaves out plain text as well as
  // the free slot.
  XVUDPDefinitionIter lists{XVModel(m), XVUdpDataType::kTextList};
  EXPECT_EQ(Visited(lists), (std::vector<std::string>{"L1", "L2"}));
  XVUDPDefinitionIter reals{XVModel(m), XVUdpDataType::kReal};
  EXPECT_FALSE(reals.Next());
  XVUDPDefinitionIter all{XVModel(m)};
  // Five slots less the free one.
  EXPECT_EQ(Visited(all).size(), 4u);
}

TEST_F(GridcellsTest, NameListGivesUsedSlotsWithSlotIndexTags) {
  Def(XVUdpDataType::kText, "First");
  Def(0);
  Def(0);
  Def(XVUdpDataType::kReal, "Fourth");
  Def(XVUdpDataType::kDate, "Fifth");
  CUDPListIter it(m);
  std::vector<std::pair<std::string, DWORD>> got;
  while (++it) got.emplace_back(it.GetCurrent(), it.GetTag());
  // The tag is the slot index and not a running number: two free slots lie between First at 0 and
  // Fourth at 3.
  EXPECT_EQ(
      got, (std::vector<std::pair<std::string, DWORD>>{{"First", 0}, {"Fourth", 3}, {"Fifth", 4}}));
  EXPECT_EQ(++it, 0);
  // The increment must come before the first GetCurrent, after a Reset as well; it answers 1 on an
  // entry and 0 past the end.
  it.Reset();
  EXPECT_EQ(++it, 1);
  EXPECT_STREQ(it.GetCurrent(), "First");
  CUDPListIter none(nullptr);
  EXPECT_EQ(++none, 0);
}

TEST_F(GridcellsTest, MultipleSelectionIsBitSeven) {
  TextList({"a"}, true, "Multi");
  TextList({"a"}, false, "Single");
  XVActivityUdpIter it{XVModel(m), act};
  ASSERT_TRUE(it.Next());
  EXPECT_TRUE(it.IsMultipleSelection());
  ASSERT_TRUE(it.Next());
  EXPECT_FALSE(it.IsMultipleSelection());
}

}  // namespace
