#include "modelstudio/shell/core/spell_tree.h"

#include <gtest/gtest.h>

#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/registry.h"
#include "procdata/geometry/spell.h"

namespace {

using SpellTreeTest = pm::test::ShellModelTest;

TEST_F(SpellTreeTest, StartUpNamesTheEngineTreeUnderTheProductKey) {
  ASSERT_TRUE(NameSpellEngineTree());
  ASSERT_EQ(SSCE_SetMainLexFiles("Sscebr.tlx,sscebr2.clx"), SSCE_STATUS_OK);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Halvane\\Norvex Quorba\\4.1\\SSCE", 0,
                         KEY_READ, &key),
            ERROR_SUCCESS);
  char value[64] = {};
  DWORD type = 0, size = sizeof value;
  EXPECT_EQ(
      RegQueryValueEx(key, "MainLexFiles", nullptr, &type, reinterpret_cast<BYTE*>(value), &size),
      ERROR_SUCCESS);
  EXPECT_STREQ(value, "Sscebr.tlx,sscebr2.clx");
  RegCloseKey(key);
}

}  // namespace
