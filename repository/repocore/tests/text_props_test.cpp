// Text properties: storing by type, reading into typed buffers, the
// lookups by name, comparison and the display form.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "repository/repocore/tests/base_fixture.h"

namespace repocore_test {
namespace {

// The catalogue's property ids of a few names.
struct CatalogueIds : pm::repocore::BuiltObjectNaming {
  // Returns 0 for a name the table lacks, and the tests rely on 0 meaning "no such property". The
  // name becomes a std::string key, so it must not be null here.
  unsigned short propertyId(CQNObject*, const char* name) override {
    static const std::map<std::string, unsigned short> ids = {
        {"Description", 781}, {"Definition", 782}, {"Note", 783}};
    auto it = ids.find(name);
    return it != ids.end() ? it->second : 0;
  }
};

class TextPropsTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    // The host is handed over by address. The catalogue is a fixture member, so the pointer stays
    // valid through the test body and TearDown.
    pm::repocore::SetObjectNamingHost(&naming);
    object = new CQNBaseObject(5, "o", nullptr, 1);
    other = new CQNBaseObject(5, "p", nullptr, 2);
  }
  void TearDown() override {
    // The objects go before the base fixture is torn down, the reverse of the order in which SetUp
    // built them.
    Release(object);
    Release(other);
    RepoCoreTest::TearDown();
  }
  // The length passed on counts the terminator: "first" gives 6, an empty text 1 and a null text
  // 0. The cast to WORD limits a text to 65534 characters plus its terminator.
  void SetText(CQNTextPropHandler* h, WORD id, const char* text) {
    h->SetTextProp(id, kTvrTypeText, static_cast<WORD>(text ? std::strlen(text) + 1 : 0), text);
  }

  CatalogueIds naming;
  CQNBaseObject* object = nullptr;
  CQNBaseObject* other = nullptr;
};

// Ids and values live in two arrays matched by index, so a removal has to close the gap in both at
// the same place, or later ids would answer with a neighbour's text.
TEST_F(TextPropsTest, EmptyTextRemovesThePropertyAndShortensBothArrays) {
  SetText(object, 781, "first");
  SetText(object, 782, "second");
  SetText(object, 783, "third");
  ASSERT_EQ(object->GetTextPropIdArraySize(), 3);
  EXPECT_TRUE(object->HasTextProp("Definition"));
  SetText(object, 782, "");
  EXPECT_FALSE(object->HasTextProp("Definition"));
  EXPECT_EQ(object->GetTextPropIdArraySize(), 2);
  EXPECT_EQ(object->GetTextPropValueArraySize(), 2);
  // Before the removal the ids were 781, 782, 783. Taking out index 1 moves 783 and "third" from
  // index 2 to index 1 together.
  EXPECT_EQ(object->GetTextPropIdArray(1), 783);
  EXPECT_EQ(object->GetTextPropValueArray(1), "third");
  // A null text removes too; removing an absent id keeps the arrays.
  object->SetTextProp(783, kTvrTypeReference, 0, nullptr);
  SetText(object, 900, "");
  EXPECT_EQ(object->GetTextPropIdArraySize(), 1);
  EXPECT_EQ(object->GetTextPropValueArraySize(), 1);
  // Setting again replaces the value in place.
  SetText(object, 781, "again");
  // Property 781 is found at index 0 and overwritten there. Appending would have given size 2 and
  // left "first" in front.
  EXPECT_EQ(object->GetTextPropIdArraySize(), 1);
  EXPECT_EQ(object->GetTextPropValueArray(0), "again");
  object->ClearTextProps();
  EXPECT_EQ(object->GetTextPropIdArraySize(), 0);
  EXPECT_EQ(object->GetTextPropValueArraySize(), 0);
}

TEST_F(TextPropsTest, IntegersAreStoredAsTheirDecimalText) {
  struct Case {
    WORD length;
    long value;
    // The length picks the width that is read. In the last case 200 does not fit a signed byte and
    // becomes 200 - 256 = -56, which is the text stored.
    const char* stored;
  } cases[] = {{1, -5, "-5"}, {2, -5, "-5"}, {4, -70000, "-70000"}, {1, 200, "-56"}};
  for (const Case& c : cases) {
    // The value is narrowed into variables of the real widths and the matching one is passed by
    // address, so the bytes read are right whatever the machine's byte order.
    std::int8_t v1 = static_cast<std::int8_t>(c.value);
    std::int16_t v2 = static_cast<std::int16_t>(c.value);
    std::int32_t v4 = static_cast<std::int32_t>(c.value);
    const void* value = c.length == 1   ? static_cast<const void*>(&v1)
                        : c.length == 2 ? static_cast<const void*>(&v2)
                                        : static_cast<const void*>(&v4);
    object->SetTextProp(10, kTvrTypeInteger, c.length, value);
    // Every round writes id 10, so the new text replaces the last one and is found at index 0 each
    // time.
    EXPECT_EQ(object->GetTextPropValueArray(0), c.stored) << c.value;
  }
  std::int16_t minusFive = -5;
  object->SetTextProp(10, kTvrTypeInteger, 2, &minusFive);
  EXPECT_EQ(object->GetTextPropValueArray(0), "-5");
  std::int32_t read = 0;
  // Stored from two bytes but read into four: the value travels as the text "-5", so the sign
  // survives a change of width between store and read.
  EXPECT_EQ(object->GetTextProp(10, kTvrTypeInteger, 4, &read), 1);
  EXPECT_EQ(read, -5);
  std::int16_t read2 = 0;
  EXPECT_EQ(object->GetTextProp(10, kTvrTypeInteger, 2, &read2), 1);
  EXPECT_EQ(read2, -5);
  // A length of no integer size clears the buffer.
  char wide[3] = {1, 2, 3};
  // The result 1 says only that the property exists. It does not promise a converted value, as the
  // zeroed buffer shows.
  EXPECT_EQ(object->GetTextProp(10, kTvrTypeInteger, 3, wide), 1);
  EXPECT_EQ(wide[0] | wide[1] | wide[2], 0);
}

TEST_F(TextPropsTest, TextIntoABufferWithoutRoomForTheTerminatorIsCleared) {
  SetText(object, 781, "abcdef");
  char exact[6];
  std::memset(exact, 'x', sizeof exact);
  // "abcdef" needs 7 bytes with its terminator. With 6 the whole buffer is zeroed instead of
  // receiving a cut text, and the answer is still 1 because the property is there.
  EXPECT_EQ(object->GetTextProp(781, kTvrTypeText, 6, exact), 1);
  EXPECT_EQ(std::string(exact, 6), std::string(6, '\0'));
  char room[7];
  EXPECT_EQ(object->GetTextProp(781, kTvrTypeText, 7, room), 1);
  EXPECT_STREQ(room, "abcdef");
  // Absent: cleared, 0.
  char absent[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(object->GetTextProp(999, kTvrTypeText, 4, absent), 0);
  EXPECT_EQ(std::string(absent, 4), std::string(4, '\0'));
  // No buffer: only whether it is there.
  EXPECT_EQ(object->GetTextProp(781, kTvrTypeText, 4, nullptr), 1);
}

// A reference read gives out a pointer into the stored text, not a copy. Callers may hold it while
// other properties come and go, so growing or shrinking the arrays must not move a text.
TEST_F(TextPropsTest, TypeSixAnswersTheStoredTextsAddressWhileOthersChange) {
  SetText(object, 781, "short");
  const char* address = nullptr;
  EXPECT_EQ(object->GetTextProp(781, kTvrTypeReference, sizeof address, &address), 1);
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address, object->GetTextPropValueArray(0).c_str());
  // More properties and the removal of an earlier one leave it in place.
  for (WORD id = 1; id < 40; ++id) SetText(object, id, "filler");
  SetText(object, 1, "");
  EXPECT_STREQ(address, "short");
  const char* again = nullptr;
  object->GetTextProp(781, kTvrTypeReference, sizeof again, &again);
  EXPECT_EQ(again, address);
}

TEST_F(TextPropsTest, UnknownTypesStoreAndReadNothing) {
  SetText(object, 781, "kept");
  object->SetTextProp(782, 9, 5, "text");
  // The type is judged before an id is added. Otherwise 782 would stand in the id array without a
  // value and the two arrays would fall out of step.
  EXPECT_EQ(object->GetTextPropIdArraySize(), 1);
  EXPECT_EQ(object->GetTextPropValueArraySize(), 1);
  object->SetTextProp(781, 9, 5, "text");
  EXPECT_EQ(object->GetTextPropValueArray(0), "kept") << "an existing value is not touched";
  char buffer[4] = {'a', 'b', 'c', 'd'};
  // Existence and type are separate questions: 781 is present, so the answer is 1, but type 9 has
  // no reading and the buffer is cleared.
  EXPECT_EQ(object->GetTextProp(781, 9, 4, buffer), 1);
  EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
}

TEST_F(TextPropsTest, CompareTextPropTreatsEmptyAsNoneAndIsCaseSensitive) {
  EXPECT_EQ(object->CompareTextProp(other, "Description"), kTvrCompSame) << "both lack it";
  SetText(object, 781, "abc");
  EXPECT_EQ(object->CompareTextProp(other, "Description"), kTvrCompDifferent);
  SetText(other, 781, "Abc");
  EXPECT_EQ(object->CompareTextProp(other, "Description"), kTvrCompDifferent);
  SetText(other, 781, "abc");
  EXPECT_EQ(object->CompareTextProp(other, "Description"), kTvrCompSame);
  // An object without a text property handler differs.
  auto* plain = new TestObject(5, "plain");
  EXPECT_EQ(object->CompareTextProp(plain, "Description"), kTvrCompDifferent);
  EXPECT_EQ(object->CompareTextProp(nullptr, "Description"), kTvrCompDifferent);
  plain->Drop();
}

TEST_F(TextPropsTest, DisplayTextPropEscapesControlsAndCutsAt150Bytes) {
  // Starting from "old" shows that an absent property empties the output string instead of leaving
  // it as it was.
  CString shown = "old";
  EXPECT_EQ(object->DisplayTextProp("Description", shown), 0);
  EXPECT_EQ(shown, "");
  SetText(object, 781, "a\tb\nc\rd\x01\xe9!");
  EXPECT_EQ(object->DisplayTextProp("Description", shown), 1);
  // Tab and 0x01 turn into \x with two hex digits, newline and return into \n and \r. The byte
  // 0xE9 passes unchanged, so bytes above 127 must not be taken for negative control characters.
  EXPECT_EQ(shown, "a\\x09b\\nc\\rd\\x01\xe9!");
  const std::string longText(200, 'z');
  SetText(object, 781, longText.c_str());
  EXPECT_EQ(object->DisplayTextProp("Description", shown), 1);
  // The limit counts text bytes and the dots come on top, so 200 bytes show as 150 + 3 = 153.
  EXPECT_EQ(shown, std::string(150, 'z') + "...");
  const std::string exact(150, 'y');
  SetText(object, 781, exact.c_str());
  object->DisplayTextProp("Description", shown);
  EXPECT_EQ(shown, exact) << "nothing cut, no dots";
}

TEST_F(TextPropsTest, CopiesHoldTheirOwnValues) {
  SetText(object, 781, "one");
  SetText(object, 782, "two");
  CQNTextPropHandler& handler = *object;
  auto* copy = new CQNBaseObject(5, "copy", nullptr, 3);
  // Casting both sides selects the handler's own assignment, so only the text properties are
  // copied and the rest of the target object keeps its state.
  static_cast<CQNTextPropHandler&>(*copy) = handler;
  SetText(object, 781, "changed");
  ASSERT_EQ(copy->GetTextPropIdArraySize(), 2);
  EXPECT_EQ(copy->GetTextPropValueArray(0), "one");
  EXPECT_EQ(copy->GetTextPropValueArray(1), "two");
  Release(copy);
}

TEST_F(TextPropsTest, NamesUnknownToTheCatalogueFindNothing) {
  SetText(object, 781, "text");
  EXPECT_TRUE(object->HasTextProp("Description"));
  EXPECT_FALSE(object->HasTextProp("Unknown"));
  EXPECT_FALSE(object->HasTextProp(nullptr));
  // The text is still stored under 781. Only the step from name to id is gone, which shows that
  // the name is resolved on each call and not remembered from the lookup above.
  pm::repocore::SetObjectNamingHost(nullptr);
  EXPECT_FALSE(object->HasTextProp("Description")) << "no catalogue: no name is known";
}

}  // namespace
}  // namespace repocore_test
