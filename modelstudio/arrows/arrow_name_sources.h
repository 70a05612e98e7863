#pragma once
// What the property framework's name lists ask of the arrow code in the
// running program: a diagram's list text, the arrow data network (for the
// lists of leaf-level arrows) and the entity name list.
#include "modelstudio/propframework/core/name_list_calls.h"

namespace pm::arrows {

class ArrowNameSources final : public pm::propframework::NameListHost {
 public:
  char* mkDgrListName(sModel* model, int dgrid) override;
  bool buildArrowNetwork() override;
  void flagNetworkArrows() override;
  void clearNetworkArrowFlags() override;
  void freeArrowNetwork() override;
  XVBaseNameListIter* makeEntityListIter(sModel* model) override;
};

}  // namespace pm::arrows
