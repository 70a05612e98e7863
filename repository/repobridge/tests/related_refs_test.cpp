// Identifying references read from a target description.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/dbtarget/tgt_injector.h"
#include "repository/repobridge/gv_related_refs.h"
#include "repository/repobridge/tests/bridge_fixture.h"

namespace bridge_test {
namespace {

// An element as the description compiler's reduce actions leave it.
struct Element : tgt_stack_element {
  // The lexeme must be set first, since SetIdentifierFromLexeme() takes the identifier from it.
  // The default empty identifier serves elements that only carry a resource list and need no name.
  explicit Element(const char* identifier = "") {
    setLexeme(new SSLexLexeme(4, identifier, 1, 0));
    SetIdentifierFromLexeme();
  }
};

// A target description whose "IdentifyingReferences" section holds the
// entries (key, components), and a section of another name.
std::unique_ptr<tgt_target> TargetWith(
    const std::vector<std::pair<const char*, std::vector<const char*>>>& entries) {
  // The section's name and its entries travel in two separate elements, which
  // NewGeneralResSection() joins. The finished target is handed to the caller as a unique_ptr and
  // outlives the local injector.
  std::ostringstream errors;
  tgt_injector injector(errors);
  injector.NewTarget();
  Element section("IdentifyingReferences");
  Element list;
  for (const auto& [key, components] : entries) {
    tgt_string_list values;
    for (const char* c : components) values.push_back(KWTString(c));
    list.InsertResourceStringList(KWTString(key), values);
  }
  injector.NewGeneralResSection(section, list);
  // Entries must be read by section name: TheFactoryBuildsItsMapsOnce expects no list for
  // kModelType, and this TestModel entry would produce one if it were taken from here.
  Element other("OtherSection");
  Element otherList;
  otherList.InsertResourceStringList(KWTString("TestModel"), tgt_string_list{KWTString("Count")});
  injector.NewGeneralResSection(other, otherList);
  return injector.GetTarget();
}

// The database target state is reset on both sides of a test, so a description built in one test
// does not reach the next.
class RelatedRefsTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    pm::dbtarget::ResetDbTarget();
    tgt_injector::Instantiate();
  }
  void TearDown() override {
    BridgeTest::TearDown();
    pm::dbtarget::ResetDbTarget();
  }
  // Gives an empty vector for a null list as well as for an empty one, so a test that must tell
  // them apart has to check the pointer too.
  static std::vector<std::int16_t> Codes(const KWTOrderedVectorT<std::int16_t>* list) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; list != nullptr && i < list->entries(); ++i) out.push_back((*list)[i]);
    return out;
  }
};

TEST_F(RelatedRefsTest, EntriesBecomeListsOfRegisteredPropertyTypes) {
  auto target = TargetWith({
      {"TestItem", {"Target", "NoSuchProperty", "Members"}},
      {"NoSuchType", {"Target", "Members"}},
      {"TestModel", {"Nothing", "Either"}},
      {"TestContainer", {"Members"}},
  });
  CGVRelatedRefs refs(*target, KWTString("IdentifyingReferences"));
  // A later entry of a type already in the map (from another description,
  // since one section holds each key once) is ignored.
  auto later = TargetWith({{"TestContainer", {"Target"}}});
  // Accept() reports KWTTrue even though the entry changes nothing: TestContainer keeps {kMembers}
  // from the first description and does not gain kTarget.
  CGVGenResAcceptor acceptor(&refs);
  EXPECT_EQ(acceptor.Accept(*later, KWTString("IdentifyingReferences"), KWTString("TestContainer")),
            KWTTrue);
  struct Case {
    const char* what;
    std::int16_t type;
    bool present;
    std::vector<std::int16_t> codes;
  } cases[] = {
      {"an unregistered component is skipped", kItemType, true, {kTarget, kMembers}},
      {"no registered component: an empty list", kModelType, true, {}},
      {"of two entries of one type the first wins", kContainerType, true, {kMembers}},
      {"a type without entry", kCount, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KWTOrderedVectorT<std::int16_t>* list = refs.Lookup(c.type);
    // Checked apart from the codes because kModelType has a list that is empty, while kCount, a
    // property code used here as a type, has no list at all.
    EXPECT_EQ(list != nullptr, c.present);
    EXPECT_EQ(Codes(list), c.codes);
  }
  // TestItem, TestModel and TestContainer count; TestModel does so although neither of its
  // components is registered.
  EXPECT_EQ(refs.entries(), 3u);  // the unknown key is ignored
}

TEST_F(RelatedRefsTest, TheFactoryBuildsItsMapsOnce) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  EXPECT_EQ(f->GetCreateDeletePropogation(kItemType), nullptr);
  // A null target is refused without marking the maps as built, so the call with a real target
  // below can still succeed.
  EXPECT_EQ(f->InitPropogationMaps(nullptr), KWTFalse);
  EXPECT_EQ(f->HavePropogationMaps(), KWTFalse);
  auto first = TargetWith({{"TestItem", {"Target"}}});
  auto second = TargetWith({{"TestItem", {"Members"}}, {"TestModel", {"Members"}}});
  EXPECT_EQ(f->InitPropogationMaps(first.get()), KWTTrue);
  EXPECT_EQ(f->HavePropogationMaps(), KWTTrue);
  const KWTOrderedVectorT<std::int16_t>* list = f->GetCreateDeletePropogation(kItemType);
  EXPECT_EQ(Codes(list), std::vector<std::int16_t>{kTarget});
  // Had the second description been merged or replaced the first, kItemType would list kMembers
  // and kModelType would have an entry. The pointer comparison below also shows that the list
  // handed out earlier stays in place.
  EXPECT_EQ(f->InitPropogationMaps(second.get()), KWTFalse);
  EXPECT_EQ(f->InitPropogationMaps(nullptr), KWTFalse);
  EXPECT_EQ(f->GetCreateDeletePropogation(kItemType), list);
  EXPECT_EQ(f->GetCreateDeletePropogation(kModelType), nullptr);
  EXPECT_EQ(f->GetCreateDeletePropogation(0), nullptr);
  // A description without the section gives an empty map.
  std::ostringstream errors;
  tgt_injector injector(errors);
  injector.NewTarget();
  auto bare = injector.GetTarget();
  CGVRelatedRefs none(*bare, KWTString("IdentifyingReferences"));
  EXPECT_EQ(none.entries(), 0u);
}

}  // namespace
}  // namespace bridge_test
