#pragma once
// What an explorer tree shows, item by item, for comparing a tree kept in
// step by the editing code with the same tree rebuilt.
#include <cstdint>
#include <string>
#include <vector>

namespace pm::test {

// Each item's level, data (but a model item's key, which a rebuild makes
// anew), text and picture.
template <class Tree>
std::vector<std::string> Items(const Tree* tree) {
  std::vector<std::string> out;
  for (int i = 0; tree && i < tree->GetCount(); ++i) {
    const int level = tree->GetItemLevel(i);
    out.push_back(std::to_string(level) + " " +
                  (level > 0 ? std::to_string(tree->GetItemData(i)) : std::string("model")) + " " +
                  tree->GetItemText(i) + " " +
                  std::to_string(reinterpret_cast<std::uintptr_t>(tree->GetItemPicture(i))));
  }
  return out;
}

}  // namespace pm::test
