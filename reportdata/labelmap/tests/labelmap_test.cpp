/*
 * Checks the translation between names and labels in both directions, first on known pairs, then
 * on texts that must come back unchanged, and last on every pair in the resource. The last test
 * reads the resource on its own, so it can notice pairs that the library's loader dropped.
 */
#include "reportdata/labelmap/labelmap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/module.h"
#include "platform/core/resources.h"

namespace {

TEST(LabelMap, NameAndLabelTranslateBothWays) {
  EXPECT_STREQ(KWGetLabelFromName("003 Entity"), "Entity");
  EXPECT_STREQ(KWGetNameFromLabel("Entity"), "003 Entity");
  EXPECT_STREQ(KWGetLabelFromName("053 Table Denormalization Roll Down"),
               "Table Denormalization Roll Down");
  EXPECT_STREQ(KWGetNameFromLabel("Summary Table"), "125 Summary Table");
  EXPECT_STREQ(KWGetLabelFromName("002 Model"), "Model");
}

TEST(LabelMap, UnknownWrongCaseAndNullComeBackAsTheSamePointer) {
  // EXPECT_EQ on char pointers compares addresses, so an equal copy of the text would fail.
  const char* texts[] = {"entity", "Entity", "003 entity", "003 Entity ", "", "068 Missing"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // "Entity" is a real label and would translate to "003 Entity"; as a name it is unknown.
    if (std::string(text) != "Entity") {
      EXPECT_EQ(KWGetNameFromLabel(text), text);
    }
    EXPECT_EQ(KWGetLabelFromName(text), text);
  }
  EXPECT_EQ(KWGetLabelFromName(nullptr), nullptr);
  EXPECT_EQ(KWGetNameFromLabel(nullptr), nullptr);
}

// Every pair of the resource is a code, a blank and the label; a pair lost
// or cut while reading would show as a count other than 90 or a bad label.
TEST(LabelMap, ResourceHoldsNinetyPairsThatAllTranslate) {
  HMODULE module = pm::platform::GetOrCreateModule("labelmap");
  HRSRC found = FindResource(module, "STRING_TRANSLATION_TABLE", RT_RCDATA);
  ASSERT_NE(found, nullptr);
  const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
  DWORD size = SizeofResource(module, found);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(data[size - 1], 0);
  int pairs = 0;
  std::size_t at = 0;
  while (at < size && data[at] != 0) {
    std::string name = data + at;
    at += name.size() + 1;
    ASSERT_LT(at, size);
    std::string label = data + at;
    at += label.size() + 1;
    SCOPED_TRACE(name);
    // Guards the substr and the index below, which need a three-character code, a blank and a
    // label.
    ASSERT_GT(name.size(), 4u);
    EXPECT_EQ(name.substr(4), label);
    EXPECT_EQ(name[3], ' ');
    EXPECT_EQ(std::string(KWGetLabelFromName(name.c_str())), label);
    EXPECT_EQ(std::string(KWGetNameFromLabel(label.c_str())), name);
    ++pairs;
  }
  EXPECT_EQ(pairs, 90);
  // The walk stops on the closing empty text, so just its one zero byte may remain.
  EXPECT_EQ(at + 1, size);
}

}  // namespace
