#pragma once
// What the name lists ask of the arrow and dictionary code: the list text
// of a diagram, the arrow data network and the entity name list. The
// program hands its host over at start-up; until then NoNameListSources
// answers. The diagram comparisons go through WrapperEditorHost
// (activity_wrapper_calls.h).
#include <vector>

#include "modelstudio/shell/core/activity_goto.h"
#include "procdata/core/model.h"

class XVBaseNameListIter;

namespace pm::propframework {

class NameListHost {
 public:
  virtual ~NameListHost() = default;
  // mk_dgr_list_name (model, diagram index): a new heap text.
  virtual char* mkDgrListName(sModel* model, int dgrid) = 0;
  // build_arrow_network, flag_network_arrows, clear_network_arrow_flags and
  // free_arrow_network over the current model; false from the build when
  // there is no network.
  virtual bool buildArrowNetwork() = 0;
  virtual void flagNetworkArrows() = 0;
  virtual void clearNetworkArrowFlags() = 0;
  virtual void freeArrowNetwork() = 0;
  // XVEntityListIter (model): a new name list of the entities, owned by the
  // caller; null for an empty list.
  virtual XVBaseNameListIter* makeEntityListIter(sModel* model) = 0;
};

// The diagram's number and mk_dgr_name, "Unnamed" (10169) for none; there
// is no network, so a list of leaf-level arrows only is empty; an empty
// entity list.
class NoNameListSources : public NameListHost {
 public:
  char* mkDgrListName(sModel* model, int dgrid) override;
  bool buildArrowNetwork() override { return false; }
  void flagNetworkArrows() override {}
  void clearNetworkArrowFlags() override {}
  void freeArrowNetwork() override {}
  XVBaseNameListIter* makeEntityListIter(sModel*) override { return nullptr; }
};

// The host is not owned; null puts NoNameListSources back.
void SetNameListHost(NameListHost* host);
NameListHost& CurrentNameListHost();

// Through the host; the caller frees the text with farzfree.
char* MkDgrListName(sModel* model, int dgrid);

// The names and ids of the activities of the all-in-one list between the
// diagram kinds low and high, in the list's order.
std::vector<pm::shell::ActivityName> AllInOneNames(sModel* model, int low, int high);

// Hands the all-in-one activity list to the shell's Go To Activity
// (name_lists_install.cpp).
void InstallNameLists();

}  // namespace pm::propframework
