#include "modelstudio/diagramwin/core/node_siblings.h"

namespace {

// Whether a node of the run around `node` with parent `parent` passes the
// test: leftward from the node while the index stays above 0, then
// rightward from it while within the table.
template <typename Test>
bool RunHas(const sNtree& t, int node, int parent, Test test) {
  for (int i = node; i > 0 && t.boxes[i].parent == parent; --i) {
    if (test(i)) return true;
  }
  for (int i = node; i < t.nboxes && t.boxes[i].parent == parent; ++i) {
    if (test(i)) return true;
  }
  return false;
}

}  // namespace

BOOL siblings_hold_activity(const sNtree* table, int node, int excluded, int activity, int,
                            BOOL excludeNothing) {
  if (activity < 0 || table == nullptr || table->boxes == nullptr) return FALSE;
  if (node < 0 || node >= table->nboxes || table->nboxes > table->boxslots) return FALSE;
  const sNtree& t = *table;
  const int parent = t.boxes[node].parent;
  if (!RunHas(t, node, parent, [&](int i) { return t.boxes[i].rrgref >= 0; })) return FALSE;
  if (excludeNothing) excluded = -1;
  return RunHas(t, node, parent,
                [&](int i) { return i != excluded && t.boxes[i].rrgref == activity; })
             ? TRUE
             : FALSE;
}
