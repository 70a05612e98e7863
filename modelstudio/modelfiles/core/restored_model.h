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

// What a save to the repository needs of the exchange subsystem above this
// one (its data usage check is the reports' DataUsageCheck). The exchange
// installer hands its host over at start-up; until then UnpackedCostCentres
// answers.
class RepositorySaveHost {
 public:
  virtual ~RepositorySaveHost() = default;
  // pack_ccents: compacts the cost centres, activity costs following.
  virtual void packCostCentres(sModel* model) = 0;
};

// The cost centre table stays as it is.
class UnpackedCostCentres : public RepositorySaveHost {
 public:
  void packCostCentres(sModel*) override {}
};

// Whether a restored page's boxes keep numbers of their own that must be
// unique (context and decomposition pages but IDEF3 and swim lanes), and
// the open's repair that makes them so: a box whose number an earlier box
// of the page has takes the page's next number.
bool NumbersItsBoxes(const sDiagr& d);
void UniqueBoxNumbers(sPage& p);

// The host is not owned; null puts UnpackedCostCentres back.
void SetRepositorySaveHost(RepositorySaveHost* host);
RepositorySaveHost& CurrentRepositorySaveHost();

}  // namespace pm::modelfiles
