// Constant, meta-data and category choice lists as a name-list user walks
// them.
#include "modelstudio/dictionaries/core/choice_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "procdata/core/intl.h"

namespace pm::test {
namespace {

using Entries = std::vector<std::pair<DWORD, std::string>>;

// Walks each choice list from start to end and compares the tags and texts that come out with
// literal values. Walk rewinds the iterator first, so one object can be walked again, and it steps
// before it reads, because an entry is current only after a step. The metadata case fills a
// registry that outlives the test, which is why the fixture's destructor resets it. The category
// case differs in that its iterator reads a vector the test owns and changes between walks.
Entries Walk(XVBaseNameListIter& it) {
  Entries out;
  it.Reset();
  while (++it) out.emplace_back(it.GetTag(), it.GetCurrent());
  return out;
}

class ChoiceListsTest : public DictionariesTest {
 protected:
  ~ChoiceListsTest() override { pm::metaregistry::ResetMetaRegistry(); }
};

TEST_F(ChoiceListsTest, ImportanceAndJunctionTypesComeOutByTag) {
  XVImportanceIterator importance;
  EXPECT_EQ(Walk(importance), (Entries{{0, "Low"}, {1, "Medium"}, {2, "High"}}));
  XVBaseJunctionTypeList junctions;
  EXPECT_EQ(Walk(junctions), (Entries{{5, "Asynchronous AND"},
                                      {6, "Synchronous AND"},
                                      {7, "Asynchronous OR"},
                                      {8, "Synchronous OR"},
                                      {9, "Exclusive OR"}}));
  EXPECT_EQ(Walk(junctions).size(), 5u) << "a second walk after Reset";
}

TEST_F(ChoiceListsTest, UdpTypesSkipTheUnusedTagAndCarryTheDatePicture) {
  // The date entries take their picture from this setting: M/d/yy comes out as mm/dd/yy(yy) in the
  // texts checked below.
  g_intl.sshortdate = pm::procdata::DupText("M/d/yy");
  XVUDPTypeIter types;
  const Entries e = Walk(types);
  ASSERT_EQ(e.size(), 18u);
  std::vector<DWORD> tags;
  for (const auto& [tag, text] : e) {
    tags.push_back(tag);
    EXPECT_FALSE(text.empty()) << tag;
  }
  EXPECT_EQ(tags,
            (std::vector<DWORD>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19}));
  // Index and tag part company at the gap: index 5 holds tag 6 and index 13 tag 14, but with 16
  // left out index 15 holds tag 17 and index 17 tag 19.
  EXPECT_EQ(e[5].second, "Date:  mm/dd/yy(yy)");
  EXPECT_EQ(e[10].second, "Date List:  mm/dd/yy(yy) (Single selection)");
  EXPECT_EQ(e[13].second, "Text List (Multiple selections)");
  EXPECT_EQ(e[15].second, "Date List:  mm/dd/yy(yy) (Multiple selections)");
  EXPECT_EQ(e[17].second, "Character List (Multiple selections)");
}

TEST_F(ChoiceListsTest, MetaDataListsPropertiesByTypeAndUdpLast) {
  // The registry loads its names from the resource module of the moment.
  const pm::platform::ScopedResourceHandle resources(GetRC_Handle());
  ASSERT_EQ(pm::shell::RegisterDictionaryMetaData(), 1);
  struct Case {
    int kind;
    std::vector<DWORD> tags;
  };
  // Tag 0 leads each list and the property tags follow in rising order. Of the three kinds only
  // the activity ends with 10000, the entry for user properties.
  for (const Case& c :
       {Case{XVMetaTypes::Activity, {0, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 10000}},
        Case{XVMetaTypes::Entity, {0, 23, 39, 54}}, Case{XVMetaTypes::Undefined, {0}}}) {
    SCOPED_TRACE(c.kind);
    XVMetaDataIterator it(c.kind);
    const Entries e = Walk(it);
    std::vector<DWORD> tags;
    for (const auto& entry : e) tags.push_back(entry.first);
    EXPECT_EQ(tags, c.tags);
    EXPECT_EQ(e.front().second, "Undefined");
    // Starts at 1 because the entry with tag 0 was checked just above.
    for (std::size_t i = 1; i < e.size(); ++i)
      EXPECT_STREQ(e[i].second.c_str(),
                   e[i].first == 10000
                       ? "UDP: "
                       : CXVMetaData::GetItemName(static_cast<XVMetaTypes::MetaType>(e[i].first)));
  }
}

TEST_F(ChoiceListsTest, CategoriesSkipEmptyNamesAndTagTheirBits) {
  NewModel();
  std::vector<std::string> names{"A", "", "B"};
  CCategoryIterator categories(names);
  EXPECT_EQ(Walk(categories), (Entries{{0, "A"}, {0, "B"}}));
  // Bits are counted by position in the vector, the empty name included: "B" is the second entry
  // to come out but sits at index 2, so bit 2 is the one that tags it with 1.
  categories.Bits().setBit(2);
  names.push_back("C");  // read live at each step
  EXPECT_EQ(Walk(categories), (Entries{{0, "A"}, {1, "B"}, {0, "C"}}));
}

}  // namespace
}  // namespace pm::test
