/*
 * Runs SpellEngine on a small dictionary written to the temporary folder. Words go in and
 * suggestions come out in code page 1252 although the files are UTF-8, and a folder or language
 * that cannot be used gives a null engine.
 */
#include "platform/core/spellengine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/testing/test_env.h"

namespace {

using pm::platform::SpellEngine;

// A dictionary of its own in UTF-8, as the installed ones are.
std::string SmallDictionary() {
  pm::test::WriteTempFile("d/xx_YY.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkw\n");
  // The first line of a .dic file is its word count, so it has to change with the list.
  pm::test::WriteTempFile("d/xx_YY.dic", "3\nprocess\ncaf\xC3\xA9\nmodel\n");
  return (pm::test::TempDir() / "d").string();
}

TEST(SpellEngine, WordsOfCodePage1252AreCheckedAgainstAUtf8Dictionary) {
  auto engine = SpellEngine::Open(SmallDictionary(), "xx_YY");
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(engine->Check("process"));
  EXPECT_TRUE(engine->Check("caf\xE9"));  // é as one 1252 byte
  EXPECT_FALSE(engine->Check("procces"));
  const auto sug = engine->Suggest("cafe");
  EXPECT_NE(std::find(sug.begin(), sug.end(), "caf\xE9"), sug.end());
}

TEST(SpellEngine, MissingFilesOrALanguageThatIsAPathOpenNothing) {
  const std::string folder = SmallDictionary();
  EXPECT_EQ(SpellEngine::Open(folder, "zz_ZZ"), nullptr);
  // This path would lead to existing files, so the refusal comes from the form of the language
  // name.
  EXPECT_EQ(SpellEngine::Open(folder, "../d/xx_YY"), nullptr);
  EXPECT_EQ(SpellEngine::Open(folder, ""), nullptr);
  EXPECT_EQ(SpellEngine::Open("", "xx_YY"), nullptr);
  EXPECT_EQ(SpellEngine::Open(folder + "/xx_YY.dic", "xx_YY"), nullptr);
}

}  // namespace
