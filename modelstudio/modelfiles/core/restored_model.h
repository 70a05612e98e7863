#pragma once
// Models that travel through the repository: the repairs and windows of a
// model just restored from it, the repairs and questions before a model is
// saved to it, and the colour clipping both rely on. The repository
// integration calls these.
#include "platform/core/wintypes.h"

struct sModel;
struct sPage;
struct sDiagr;

// Repairs a model just restored (data revision `revision`), links it at
// the head of the model list as the current model and gives its diagrams
// workspaces and, as "winsonload" allows, windows; activates one.
void display_restored_model(sModel* model, short revision);
// The segment tables of a restored diagram in the order the arrow walks
// search them, with the rows and columns that index them (a restore writes
// the segments in link order): the walks of arrows find no segment before.
void index_restored_segments(sDiagr& diagram);
// Repairs the model the way a load would and asks the user about what a
// save would lose. 1 to go on with the save, 0 to stop it.
int prepare_repository_save(sModel* model);
// Asks (11183) whether to run the synchronizer when the model holds
// entities of a data model it no longer references; Yes sends 25253.
void offer_synchronizer_run(sModel* model);
// Colour references not below the palette's size become 255.
void clip_model_colors(sModel* model);
void clip_page_colors(sPage* page);

namespace pm::modelfiles {

// What a save to the repository needs of subsystems above this one.
struct RepositorySaveCalls {
  // pack_ccents: compacts the cost centres, activity costs following.
  // Null: the table stays as it is.
  void (*packCostCentres)(sModel* model) = nullptr;
  // refresh_data_usage: drops the CRUD and IRUN rows whose arrow no longer
  // meets its activity. Null: both tables are packed, no row dropped.
  void (*refreshDataUsage)(sModel* model) = nullptr;
};
void SetRepositorySaveCalls(const RepositorySaveCalls& calls);
const RepositorySaveCalls& CurrentRepositorySaveCalls();

}  // namespace pm::modelfiles
