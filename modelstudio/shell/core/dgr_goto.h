#pragma once
// The go-to menu of the diagram tree: the other diagrams in use that share
// the parent activity of a reference diagram, in three passes over the
// diagram table (IDEF3 diagrams, other copy diagrams, tree diagrams). Entry
// n of the menu carries the command 25620 + n.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

struct sModel;

namespace pm::shell {

struct GoToEntry {
  int diagram = -1;
  int pass = 0;      // 0, 1, 2
  UINT bitmap = 0;   // 13040, 13041, 13042 by pass
  std::string text;  // number, one blank, name
};
std::vector<GoToEntry> GoToMenuEntries(sModel* model, int reference);

// Whether the diagram's item shows its own title (tree diagrams, copies of
// level kind 0 or 1, IDEF3 context diagrams without parent activity).
bool DiagramShowsOwnTitle(const sModel* model, int diagram);

}  // namespace pm::shell
