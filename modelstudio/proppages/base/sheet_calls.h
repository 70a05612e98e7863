#pragma once
// What the sheets and name pages ask of the dictionary editors, which sit
// above them: centring a window on the work area, the arrow of a name, and
// the tree item of a name. The program hands the editors' host over at
// start-up; until then NoDictionaryEditors answers.
#include <string>

#include "platform/core/wintypes.h"

class CWnd;
class CSftTree;
struct sModel;

namespace pm::proppages {

class SheetHost {
 public:
  virtual ~SheetHost() = default;
  // center_window (window).
  virtual void centerWindow(CWnd* window) = 0;
  // find_icom_by_name (model, name, 0): the arrow of that name, case
  // ignored; -1 for none.
  virtual int findIcomByName(sModel* model, const char* name) = 0;
  // find_tree_item_by_name (tree, name): the first item of that text, case
  // ignored; -1 for none.
  virtual int findTreeItemByName(CSftTree* tree, const char* name) = 0;
};

// The sheet stays where the platform puts it, no arrow is found, and a tree
// item is found by the tree's own texts.
class NoDictionaryEditors : public SheetHost {
 public:
  void centerWindow(CWnd*) override {}
  int findIcomByName(sModel*, const char*) override { return -1; }
  int findTreeItemByName(CSftTree* tree, const char* name) override;
};

// The first item of that text, case ignored: the tree's find-string; -1 for
// none.
int FindTreeText(const CSftTree& tree, const std::string& text);

// The host is not owned; null puts NoDictionaryEditors back.
void SetSheetHost(SheetHost* host);
SheetHost& CurrentSheetHost();

}  // namespace pm::proppages
