// Member lists and their builders, list selections, the import and export
// of values by UDP name, and the launchers of the UDP value dialog.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/gridcells/core/udp_value_iter.h"
#include "procdata/core/globals.h"
#include "uiresources/help_ids.h"

namespace {

using pm::test::GridcellsTest;

// Gives the texts in the list's sorted order, which in general is not the order of the members in
// the definition.
std::vector<std::string> Texts(const XVUdpMultiValueList& list) {
  std::vector<std::string> out;
  XVUdpMultiValueListIter it(&list);
  while (it.Next()) out.push_back(it.Current()->GetText());
  return out;
}

std::vector<std::string> Selected(const XVUdpMultiValueList& list) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.entries(); ++i)
    if (list[i]->IsSelected()) out.push_back(list[i]->GetText());
  return out;
}

// The first definition of the model, positioned.
class ListTest : public GridcellsTest {
 protected:
  // The list is registered with holder, so the tests do not delete it. The answer is null if
  // definition d is not visited.
  XVUdpMultiValueList* Build(int d) {
    // A new iterator for each call, so a second Build in the same test starts again at the first
    // definition and sees those added since.
    iter = std::make_unique<XVUDPDefinitionIter>(XVModel(m));
    while (iter->Next())
      if (iter->GetIndex() == d) return iter->MakeMultiValueList(iter->GetType(), &holder);
    return nullptr;
  }
  std::unique_ptr<XVUDPDefinitionIter> iter;
  UDPDisplayListHolder holder;
};

TEST_F(ListTest, TextMembersSortIgnoringCaseThenExactly) {
  XVUdpMultiValueList* list = Build(TextList({"beta", "Alpha", "alpha", "abc", "ABC"}));
  ASSERT_NE(list, nullptr);
  // Ignoring case, abc ties with ABC and alpha with Alpha. The exact comparison then puts capitals
  // first, so ABC, member 4, comes before abc, member 3, although it was defined later.
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"ABC", "abc", "Alpha", "alpha", "beta"}));
  // Each entry keeps its member position.
  EXPECT_EQ((*list)[0]->GetPosition(), 4);
  EXPECT_EQ((*list)[4]->GetPosition(), 0);
  EXPECT_EQ(holder.ListCount(), 1u);
}

TEST_F(ListTest, EqualMembersKeepTheDefinitionOrder) {
  XVUdpMultiValueList* list = Build(TextList({"same", "other", "same"}));
  ASSERT_EQ(list->entries(), 3u);
  // The two equal texts are members 0 and 2; "other" sorts before them, so they stand at list
  // indexes 1 and 2 in their defined order.
  EXPECT_EQ((*list)[1]->GetPosition(), 0);
  EXPECT_EQ((*list)[2]->GetPosition(), 2);
}

TEST_F(ListTest, DateMembersSortByDate) {
  XVUdpMultiValueList* list =
      Build(ValueList<uDate>(XVUdpDataType::kDateList, {uDate{1999, 1, 5}, uDate{1998, 12, 31}}));
  ASSERT_EQ(list->entries(), 2u);
  EXPECT_EQ((*list)[0]->GetPosition(), 1);
  // A date is held as one number, year * 10000 + month * 100 + day: 1998 * 10000 + 1200 + 31 =
  // 19981231. That is less than 19990105 for the other date, so comparing the numbers sorts by
  // date.
  EXPECT_EQ(dynamic_cast<XVIntUdpMultiValue*>((*list)[0])->GetValue(), 19981231);
  EXPECT_EQ((*list)[0]->GetText(), "12/31/1998");
}

TEST_F(ListTest, NumberMembersSortByValueAndShowWithDecimals) {
  // As texts, "1234567" would come before "30"; by value the order is -4, 30, 1234567.
  XVUdpMultiValueList* ints =
      Build(ValueList<LONG>(XVUdpDataType::kIntegerList, {30, -4, 1234567}));
  ASSERT_EQ(ints->entries(), 3u);
  EXPECT_EQ(dynamic_cast<XVIntUdpMultiValue*>((*ints)[0])->GetValue(), -4);
  // Numbers are shown right-aligned in 15 characters, here six blanks and the nine of 1,234,567.
  EXPECT_EQ((*ints)[2]->GetText(), "      1,234,567");
  XVUdpMultiValueList* reals =
      Build(ValueList<double>(XVUdpDataType::kRealList, {2.5, 0.126}, false, "R", 2));
  ASSERT_EQ(reals->entries(), 2u);
  // The last argument of the list above, 2, is the number of decimals, so 0.126 shows as 0.13 and
  // 2.5 as 2.50. Sorting goes by the stored value.
  EXPECT_EQ((*reals)[0]->GetText(), "           0.13");
  EXPECT_EQ((*reals)[1]->GetText(), "           2.50");
}

TEST_F(ListTest, CharacterMembersAreOneCharacterTexts) {
  XVUdpMultiValueList* list = Build(ValueList<BYTE>(XVUdpDataType::kCharacterList, {'z', 'B'}));
  EXPECT_EQ(Texts(*list), (std::vector<std::string>{"B", "z"}));
}

TEST_F(ListTest, DefinitionWithoutMembersGivesAnEmptyHeldList) {
  // Def makes the definition without a member list, a different case from a list with no members
  // in it.
  const int d = Def(XVUdpDataType::kTextList, "Empty");
  XVUdpMultiValueList* list = Build(d);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->entries(), 0u);
  EXPECT_EQ(holder.ListCount(), 1u);
  XVUdpValueIter values(&m->udfs[d], nullptr);
  EXPECT_FALSE(values.Next());
  // A missing list has its own state, so a caller can tell it from a list that was read to the
  // end.
  EXPECT_EQ(values.GetState(), XVUdpValueIter::kNoList);
}

TEST_F(ListTest, ValueReadersAnswerOnlyForTheirType) {
  const int d = ValueList<LONG>(XVUdpDataType::kIntegerList, {42});
  XVUdpValueIter values(&m->udfs[d], m->udfs[d].list);
  ASSERT_TRUE(values.Next());
  EXPECT_EQ(values.GetInteger(), 42);
  // The current member is an integer, so the readers for other types answer zero instead of
  // reinterpreting its bytes.
  EXPECT_EQ(values.GetReal(), 0.0);
  EXPECT_EQ(values.GetCharacter(), 0);
  uDate date{7, 7, 7};
  values.GetDate(date);
  // A reader with an output argument differs by type: the date is left as it was, while the text
  // below is emptied.
  EXPECT_EQ(date.year, 7);
  std::string text = "x";
  values.GetText(text, XVUdpDataType::kTextList);
  EXPECT_EQ(text, "");
  EXPECT_FALSE(values.Next());
  EXPECT_EQ(values.GetState(), XVUdpValueIter::kEnd);
  // Past the end the reader of the matching type answers zero as well.
  EXPECT_EQ(values.GetInteger(), 0);
}

TEST_F(ListTest, SetSelectionSkipsIndexesOutsideTheList) {
  XVUdpMultiValueList* list = Build(TextList({"c", "a", "b"}));
  // The indexes are member positions, not places in the sorted list. The list reads a (1), b (2),
  // c (0), so 1 selects "a"; taken as a list index it would select "b". 7 and -1 lie outside the
  // three entries and are passed over.
  const short indexes[] = {1, 7, -1};
  auto bits = list->SetSelection(3, indexes, TRUE);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(Selected(*list), std::vector<std::string>{"a"});
  // The returned bits are numbered by member position too.
  EXPECT_TRUE(bits->testBit(1));
  EXPECT_FALSE(bits->testBit(0));
  EXPECT_EQ(list->CountSelected(), 1);
  // The last argument asks for the bit vector; with FALSE there is nothing to return.
  EXPECT_EQ(list->SetSelection(3, indexes, FALSE), nullptr);
}

TEST_F(ListTest, SetSelectionWithNoCountLeavesTheFlags) {
  XVUdpMultiValueList* list = Build(TextList({"c", "a", "b"}));
  // Select takes a list index, unlike SetSelection: 0 is "a", the first in sorted order, and not
  // member 0, which is "c".
  list->Select(0);
  EXPECT_EQ(list->SetSelection(0, nullptr, FALSE), nullptr);
  auto bits = list->SetSelection(0, nullptr, TRUE);
  ASSERT_NE(bits, nullptr);
  // The vector is sized to the entries but describes only the indexes passed in, so its bits are
  // clear although "a" is selected.
  EXPECT_EQ(bits->length(), 3u);
  EXPECT_FALSE(bits->testBit(0));
  const short four[] = {0, 1, 2, 0};
  EXPECT_NE(list->SetSelection(4, four, TRUE), nullptr);  // count above the entries
  // The four indexes name each member, so "a" alone shows that the whole call was ignored as a
  // selection, even though it still gave back a vector.
  EXPECT_EQ(Selected(*list), std::vector<std::string>{"a"});
  // Indexes outside 0 to 2 are ignored by Select, whereas operator[] throws on them, as the last
  // check shows.
  list->Select(3);
  list->Select(-1);
  EXPECT_EQ(list->CountSelected(), 1);
  list->ClearSelection();
  EXPECT_EQ(list->CountSelected(), 0);
  EXPECT_THROW((*list)[3], RWBoundsErr);
}

// --- import and export ---

class ImportTest : public GridcellsTest {
 protected:
  // An activity iterator positioned on definition d.
  XVActivityUdpIter& At(int d) {
    // The new iterator reads the records from the model, so it also finds a value stored through
    // an earlier one. It replaces iter, which ends the life of the iterator an earlier call
    // returned. If d is not visited, the one returned stands at its end.
    iter = std::make_unique<XVActivityUdpIter>(XVModel(m), act);
    while (iter->Next())
      if (iter->GetIndex() == d) break;
    return *iter;
  }
  std::unique_ptr<XVActivityUdpIter> iter;
};

TEST_F(ImportTest, DatesParseWithTheSettings) {
  const int d = Def(XVUdpDataType::kDate, "Due");
  struct Case {
    const char* text;
    uDate want;
  };
  // The dates are read as month/day/year. A text that is no date still makes a record, with day 0
  // of January 1900. The second case imports over the value of the first, so an existing record is
  // overwritten.
  for (const Case& c : {Case{"10/15/1998", {1998, 10, 15}}, Case{"abc", {1900, 1, 0}}}) {
    SCOPED_TRACE(c.text);
    At(d).ImportValue({{"Due", c.text}});
    const sIudf* r = iter->GetCurrentValueRecord();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->val.date.year, c.want.year);
    EXPECT_EQ(r->val.date.month, c.want.month);
    EXPECT_EQ(r->val.date.day, c.want.day);
    // The import fills in the definition index itself; the test has not set it.
    EXPECT_EQ(r->udf, d);
  }
}

TEST_F(ImportTest, SimpleTypesTakeTheirText) {
  const int text = Def(XVUdpDataType::kText, "T");
  const int para = Def(XVUdpDataType::kParagraph, "P");
  const int num = Def(XVUdpDataType::kInteger, "N");
  const int ch = Def(XVUdpDataType::kCharacter, "C");
  const int real = Def(XVUdpDataType::kReal, "R");
  const int none = Def(XVUdpDataType::kInteger, "Zero");
  const std::map<std::string, std::string> values{
      {"T", "plain"}, {"P", "a\nb\r\nc"}, {"N", "-42x"}, {"C", "xyz"}, {"R", "2.5"}, {"Zero", "x"}};
  At(text).ImportValue(values);
  EXPECT_STREQ(iter->GetCurrentValueRecord()->val.text, "plain");
  At(para).ImportValue(values);
  // A lone line feed becomes a carriage return and line feed; the pair already there stays as it
  // is and does not gain a second carriage return.
  EXPECT_STREQ(iter->GetCurrentValueRecord()->val.text, "a\r\nb\r\nc");
  At(num).ImportValue(values);
  // Reading stops at the first character that is no digit, so "-42x" gives -42. In the same way a
  // character definition takes the first letter of "xyz".
  EXPECT_EQ(iter->GetCurrentValueRecord()->val.ival, -42);
  At(ch).ImportValue(values);
  EXPECT_EQ(iter->GetCurrentValueRecord()->val.cval, 'x');
  At(real).ImportValue(values);
  EXPECT_EQ(iter->GetCurrentValueRecord()->val.dval, 2.5);
  At(none).ImportValue(values);
  // A text with no number in it, "x", is stored as 0 and not refused.
  EXPECT_EQ(iter->GetCurrentValueRecord()->val.ival, 0);
  // No entry or an empty one: nothing happens.
  const int other = Def(XVUdpDataType::kText, "Other");
  At(other).ImportValue({{"Other", ""}});
  EXPECT_FALSE(iter->HasValue());
  At(other).ImportValue(values);
  EXPECT_FALSE(iter->HasValue());
}

TEST_F(ImportTest, MultipleSelectionSelectsEveryMatchingMember) {
  const int d = TextList({"Green", "Red", "Blue"}, true);
  // The text names the members one to a line.
  At(d).ImportValue({{"Colours", "Red\nBlue"}});
  const sIudf* r = iter->GetCurrentValueRecord();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->val.sel.count, 2);
  // List order is the sorted order: Blue (2), then Red (1).
  EXPECT_EQ(r->val.sel.many[0], 2);
  EXPECT_EQ(r->val.sel.many[1], 1);

  std::map<std::string, std::string> out;
  At(d).ExportValue(out);
  // The export puts "UDP: " before the name, while the import looks up the bare name. The lines
  // follow the sorted list, so "Red\nBlue" comes back as "Blue\nRed".
  EXPECT_EQ(out, (std::map<std::string, std::string>{{"UDP: Colours", "Blue\nRed"}}));

  // In a multiple-selection list a text that matches nothing clears the selection, and a value
  // with nothing selected is removed as a record. A single-selection list keeps its old value in
  // this case.
  At(d).ImportValue({{"Colours", "Purple"}});
  EXPECT_FALSE(iter->HasValue());
  EXPECT_EQ(m->acts[act].nudis, 0);
}

// A single-selection import that matches nothing leaves no record behind
// (it would show as the first member); an existing value stays.
TEST_F(ImportTest, SingleSelectionWithoutMatch) {
  const int d = TextList({"Low", "High"});
  At(d).ImportValue({{"Colours", "Medium"}});
  EXPECT_FALSE(iter->HasValue());
  EXPECT_EQ(m->acts[act].nudis, 0);

  At(d).ImportValue({{"Colours", "High"}});
  ASSERT_TRUE(iter->HasValue());
  // A single selection is stored in sel.one with a count of 1; "High" is member 1.
  EXPECT_EQ(iter->GetCurrentValueRecord()->val.sel.one, 1);
  EXPECT_EQ(iter->GetCurrentValueRecord()->val.sel.count, 1);
  At(d).ImportValue({{"Colours", "Medium"}});
  ASSERT_TRUE(iter->HasValue());
  EXPECT_EQ(iter->GetCurrentValueRecord()->val.sel.one, 1);

  std::map<std::string, std::string> out;
  At(d).ExportValue(out);
  EXPECT_EQ(out["UDP: Colours"], "High");
}

TEST_F(ImportTest, ExportWritesEachTypeAndSkipsMissingValues) {
  const int num = Def(XVUdpDataType::kInteger, "N");
  const int date = Def(XVUdpDataType::kDate, "D");
  const int real = Def(XVUdpDataType::kReal, "R", {}, 1);
  const int list = TextList({"a", "b"}, false, "L");
  std::map<std::string, std::string> out;
  At(num).ExportValue(out);
  At(list).ExportValue(out);
  // A missing number writes no entry at all, but a list without a value writes an empty one.
  EXPECT_EQ(out, (std::map<std::string, std::string>{{"UDP: L", ""}}));
  At(num).ImportValue({{"N", "17"}});
  At(date).ImportValue({{"D", "1/2/2003"}});
  At(real).ImportValue({{"R", "3.26"}});
  out.clear();
  for (int d : {num, date, real}) At(d).ExportValue(out);
  // A real is exported as the value it holds, not rounded to the places the
  // grid shows nor padded: an export and import keeps it.
  EXPECT_EQ(out, (std::map<std::string, std::string>{
                     {"UDP: N", "17"}, {"UDP: D", "1/2/2003"}, {"UDP: R", "3.26"}}));
}

TEST_F(ImportTest, ListSelectionStoresPositionsAndDeletesOnNone) {
  const int d = TextList({"x", "y", "z"}, true);
  At(d);
  UDPDisplayListHolder holder;
  XVUdpMultiValueList* list = iter->BuildMemberList(&holder);
  // The selection is written into the current record, so the test makes the record and gives it
  // its definition index first.
  sIudf* r = iter->CreateValueRecord();
  r->udf = d;
  RWBitVec bits(3);
  bits.setBit(0);
  bits.setBit(2);
  // The bits are member positions: bits 0 and 2 stand for "x" and "z" and are stored as a count of
  // 2 with those two numbers.
  iter->SetListSelection(list, XVUdpSelection::Bits(&bits));
  ASSERT_EQ(r->val.sel.count, 2);
  EXPECT_EQ(r->val.sel.many[0], 0);
  EXPECT_EQ(r->val.sel.many[1], 2);
  // The useful result is on the list, whose entries are flagged from the record; the returned
  // pointer is null here.
  auto back = iter->MakeSelection(list, nullptr);
  EXPECT_EQ(back, nullptr);
  EXPECT_EQ(Selected(*list), (std::vector<std::string>{"x", "z"}));
  iter->SetListSelection(list, XVUdpSelection::Bits(&bits));
  // A vector with no bit set deletes the record instead of storing a count of 0.
  RWBitVec none(3);
  iter->SetListSelection(list, XVUdpSelection::Bits(&none));
  EXPECT_FALSE(iter->HasValue());
}

// --- launchers ---

class LauncherTest : public GridcellsTest {
 protected:
  LauncherTest() {
    pm::gridcells::SetUdpValueDialogCall([this](const pm::gridcells::UdpValueDialogRequest& r) {
      seen = r;
      help = g_helpid;
      auto* prop = dynamic_cast<XVBaseUdpListProp*>(r.wrapper);
      iterFound = prop && prop->GetUdpIter() != nullptr;
      // The launchers hand this result on to their caller.
      return 1;
    });
  }
  // The installed function captures this object, so it has to go before the object does.
  ~LauncherTest() override { pm::gridcells::ResetGridcellsCalls(); }
  pm::gridcells::UdpValueDialogRequest seen;
  pm::platform::HelpId help{};
  bool iterFound = false;
};

TEST_F(LauncherTest, ActivityLauncherRunsTheDialogWithTheUdpValuesHelp) {
  g_helpid = pm::platform::HelpIdOfNumber(77);
  // Kind 5 decides the label message expected below, 14273.
  m->acts[act].kind = 5;
  EXPECT_EQ(edit_activity_udps(XVModel(m), act, nullptr), 1);
  EXPECT_EQ(help, pm::uiresources::kHelpUdpValues);
  // 77 was set before the call, so finding it again shows that the launcher restored the help id.
  EXPECT_EQ(g_helpid, pm::platform::HelpIdOfNumber(77));
  EXPECT_TRUE(seen.hasName);
  EXPECT_EQ(seen.name, "Drill");
  EXPECT_EQ(seen.labelMessage, 14273);
  EXPECT_TRUE(iterFound);
}

TEST_F(LauncherTest, ArrowLauncherUsesTheArrowName) {
  g_helpid = pm::platform::HelpIdOfNumber(5);
  EXPECT_EQ(edit_arrow_udps(XVModel(m), arrow, nullptr), 1);
  EXPECT_EQ(help, pm::uiresources::kHelpArrowUdpValues);
  EXPECT_EQ(g_helpid, pm::platform::HelpIdOfNumber(5));
  EXPECT_EQ(seen.name, "Parts");
  EXPECT_EQ(seen.labelMessage, 14188);
  // An index outside the arrow table still opens the dialog, only without a name.
  edit_arrow_udps(XVModel(m), 9999, nullptr);
  EXPECT_FALSE(seen.hasName);
}

TEST_F(LauncherTest, UnnamedActivityShowsUnnamed) {
  const int blank = Activity(m, nullptr);
  edit_activity_udps(XVModel(m), blank, nullptr);
  EXPECT_EQ(seen.name, "Unnamed");
  // With no such activity the label falls back to 14234, the same number ActivityLabelMessage
  // gives for a null pointer.
  edit_activity_udps(XVModel(m), -3, nullptr);
  EXPECT_FALSE(seen.hasName);
  EXPECT_EQ(seen.labelMessage, 14234);
}

TEST(LauncherLabels, ByBoxKindAndSubKind) {
  struct Case {
    BYTE kind, sub;
    int want;
  };
  // Kinds 1 and 2 share a label, as do 3 and 4, and 5 and 9; kind 10 gets the label of a missing
  // activity.
  for (const Case& c :
       {Case{0, 0, 13078}, Case{1, 0, 14214}, Case{2, 4, 14214}, Case{3, 1, 14230},
        Case{4, 0, 14230}, Case{5, 0, 14273}, Case{9, 0, 14273}, Case{10, 0, 14234}}) {
    // The casts make the bytes print as numbers; streamed as they are they would appear as
    // characters.
    SCOPED_TRACE(testing::Message() << int(c.kind) << "/" << int(c.sub));
    sActiv a{};
    a.kind = c.kind;
    a.boxtype = c.sub;
    EXPECT_EQ(pm::gridcells::ActivityLabelMessage(&a), c.want);
  }
  EXPECT_EQ(pm::gridcells::ActivityLabelMessage(nullptr), 14234);
}

// Notes the current activity and arrow at the moment of the call. The two functions return
// different answers, so a test can see that the handler passes the dialog's own answer on.
class RecordingDialog : public XVAbstractUdpValueDialog {
 public:
  BOOL OnFilter() override {
    seen = {g_activid, g_icomid};
    return TRUE;
  }
  BOOL OnDictionary() override {
    seen = {g_activid, g_icomid};
    return FALSE;
  }
  std::pair<int, int> seen{};
};

TEST_F(GridcellsTest, EventHandlersMakeTheirObjectCurrentWhileTheDialogRuns) {
  g_activid = 3;
  g_icomid = 4;
  RecordingDialog dialog;
  XVActivityUdpEventHandler activity(12);
  EXPECT_TRUE(activity.OnFilter(&dialog));
  // The handler sets its own object and puts -1 in the other global, so just one kind of object is
  // current during the call.
  EXPECT_EQ(dialog.seen, std::make_pair(12, -1));
  XVArrowUdpEventHandler arrowHandler(8);
  EXPECT_FALSE(arrowHandler.OnDictionary(&dialog));
  EXPECT_EQ(dialog.seen, std::make_pair(-1, 8));
  // Both handlers are still alive here, so the old values came back when the calls returned and
  // not in a destructor.
  EXPECT_EQ(g_activid, 3);
  EXPECT_EQ(g_icomid, 4);
}

}  // namespace

namespace {

TEST(MultiValueList, InsertingManyGivesTheOneByOneOrder) {
  auto make = [](const char* t, int p) { return std::make_unique<XVStringUdpMultiValue>(t, p, 0); };
  XVUdpMultiValueList one, many;
  const std::vector<std::pair<const char*, int>> items = {{"b", 0}, {"A", 1}, {"b", 2}, {"a", 3},
                                                          {"B", 4}, {"b", 5}, {"c", 6}};
  std::vector<std::unique_ptr<XVBaseUdpMultiValue>> batch;
  // Each list starts with an equal "b" at position 9, to show where new entries go relative to one
  // already there.
  one.insert(make("b", 9));
  many.insert(make("b", 9));
  for (auto [t, p] : items) {
    one.insert(make(t, p));
    batch.push_back(make(t, p));
  }
  // The expected order is A 1, a 3, B 4, b 9, b 0, b 2, b 5, c 6: case is ignored first, capitals
  // win a tie, and equal texts keep the order in which they arrived. The batch gives up its
  // entries, so it must not be used afterwards.
  many.insertAll(std::move(batch));
  ASSERT_EQ(one.entries(), many.entries());
  for (std::size_t i = 0; i < one.entries(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(one[i]->GetText(), many[i]->GetText());
    EXPECT_EQ(one[i]->GetPosition(), many[i]->GetPosition());
  }
  EXPECT_EQ(many[3]->GetPosition(), 9) << "an old equal entry stays before the new ones";
}

}  // namespace
