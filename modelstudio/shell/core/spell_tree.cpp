/*
 * Builds a registry tree name from a string-table format and hands it to the spelling engine.
 */
#include "modelstudio/shell/core/spell_tree.h"

#include <cstdio>

#include "procdata/core/message_strings.h"
#include "procdata/geometry/spell.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

bool NameSpellEngineTree() {
  const char* format = LoadMsgStr(kStrSOFTWAREHalvaneNorvexQuorba);
  if (!format || !*format) return false;
  char key[300];
  std::snprintf(key, sizeof key, format, "4.1");
  char tree[320];
  // The key holds at most 299 characters, so with the five of the suffix it fits into 320 bytes.
  std::snprintf(tree, sizeof tree, "%s\\SSCE", key);
  return SSCE_SetRegTreeName(tree) == SSCE_STATUS_OK;
}
