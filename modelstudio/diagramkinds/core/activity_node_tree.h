#pragma once
// A node tree diagram: the decomposition hierarchy below its root activity,
// the root in row 0 and each level of decompositions in the next row, down
// to the diagram's level count. The boxes are rebuilt from the model every
// time the diagram is laid out; this class also measures activity boxes
// (name lines, and the node number when numbers are shown) and gives their
// colours.
#include <memory>

#include "modelstudio/diagramkinds/core/node_tree.h"
#include "procdata/core/activity_list.h"

class CActivityNodeTree : public CBaseNodeTree {
 public:
  // Builds the activity index of the workspace's model.
  explicit CActivityNodeTree(_sCww* workspace);
  ~CActivityNodeTree() override;

  // The breadth list from the root activity, (level count - 1) levels deep;
  // its length.
  int CountBreadthActivities();
  long GetFirstBreadthActivity();
  long GetNextBreadthActivity();
  // The activity that the activity's parent diagram decomposes, -1 none.
  long GetParentActivity(long activity);
  long GetParentDiagram(long activity);
  long GetDecompositionDiagram(long activity);
  long GetBoxOnParent(long activity);

  // Refills the record from the breadth list.
  void BuildTree();

  BOOL IsValidNode(long id) override { return id >= 0; }
  void GetNodeTexts(long box, char** primary, char** secondary) override;
  char* GetStackedText(long box) override;
  char* ReleasePrimaryText(char* primary) override { return primary; }
  void MeasureNode(char* primary, char* secondary, long box, BOOL stacked) override;
  void GetNodeColors(long box, BYTE* fill, BYTE* line, BYTE* shape) override;

 private:
  // The activity record of a box, null when it names none.
  sActiv* BoxActivity(long box) const;
  long RootActivity() const;

  std::unique_ptr<CActidToDgridIdx> m_pIndex;
};
