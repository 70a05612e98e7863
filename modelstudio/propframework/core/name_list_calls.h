#pragma once
// Calls of the name lists into subsystems not built here: the diagram
// comparisons run through the multi-key sort, the list text of a diagram,
// and the arrow data network. Each null call takes the default beside it.
#include "procdata/core/model.h"

namespace pm::propframework {

struct NameListCalls {
  // Sorts the diagram indexes with the diagram comparisons through the
  // multi-key sort: mode 0 by FEO flag, type, methodology, node number and
  // name; mode 1 by display name, FEO flag, type, methodology and node
  // number. Null: the indexes stay in table order.
  void (*sortDiagrams)(sModel* model, int* indexes, int count, int mode) = nullptr;
  // mk_dgr_list_name (model, diagram index): a new heap text. Null: the
  // diagram's number and mk_dgr_name, "Unnamed" (10169) for none.
  char* (*mkDgrListName)(sModel* model, int dgrid) = nullptr;
  // build_arrow_network, flag_network_arrows, clear_network_arrow_flags and
  // free_arrow_network over the current model. Null build: there is no
  // network, so a list of leaf-level arrows only is empty.
  void (*buildArrowNetwork)() = nullptr;
  void (*flagNetworkArrows)() = nullptr;
  void (*clearNetworkArrowFlags)() = nullptr;
  void (*freeArrowNetwork)() = nullptr;
};
void SetNameListCalls(const NameListCalls& calls);
NameListCalls CurrentNameListCalls();
void ResetNameListCalls();

// Through the call or its default; the caller frees the text with farzfree.
char* MkDgrListName(sModel* model, int dgrid);

// Hands the all-in-one activity list to the shell's Go To Activity.
void InstallNameLists();

}  // namespace pm::propframework
