#pragma once
// What the Purge dialogs work on, without a window: the unused diagram
// objects or arrows of a model with their list texts, deleting the chosen
// ones, and the caller-built candidate list of the dictionary purge.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

namespace pm::shell {

// Object kinds of the older purge.
inline constexpr int kPurgeDiagramObjects = 0;
inline constexpr int kPurgeArrows = 1;

// One line of the purge list: its text and the object's index in the model.
struct PurgeItem {
  std::string text;
  int index = -1;
};

// The kind word of a box type in the list text ("IDEF3 Activity",
// "External Reference", ...); empty for a type without one.
std::string PurgeKindWord(BYTE boxtype);

// The unused objects of the model, in table order. Diagram objects: every
// activity record in use that no diagram uses (actid_in_use mode 2); a data
// store that repeats another record and a record without a name are deleted
// at once instead of being listed. Arrows: every arrow in use that no
// diagram uses.
std::vector<PurgeItem> CollectPurgeItems(sModel* model, int kind);
// Deletes the objects of the indexes (activity records or arrows).
void PurgeObjects(sModel* model, int kind, const std::vector<int>& indexes);

// Whether an arrow is used: a link of it on a live diagram of kind 0, 1, -5
// or -6, or a live record of the activity table named after it (kind 2).
bool ArrowUsedInModel(const sModel* model, int icom);

// The model calls of the purge. The defaults delete in the model only
// (zq_del_activ, zq_free_icom) and test the arrow with ArrowUsedInModel;
// the arrow data code deletes through app_del_activ (which also takes the
// activity out of the explorer's method tree) and app_free_icom, the
// dictionaries test through icom_in_use.
class PurgeHost {
 public:
  virtual ~PurgeHost() = default;
  virtual void delActiv(sModel* model, int actid) = 0;
  virtual void freeIcom(sModel* model, int icom) = 0;
  virtual bool icomInUse(const sModel* model, int icom) = 0;
};
class ModelOnlyPurge : public PurgeHost {
 public:
  void delActiv(sModel* model, int actid) override;
  void freeIcom(sModel* model, int icom) override;
  bool icomInUse(const sModel* model, int icom) override;
};
// The caller keeps the host; null puts ModelOnlyPurge back.
void SetPurgeHost(PurgeHost* host);
PurgeHost& CurrentPurgeHost();
// app_del_activ through the host (by default zq_del_activ).
void AppDelActiv(sModel* model, int actid);
// app_free_icom and icom_in_use through the host.
void AppFreeIcom(sModel* model, int icom);
bool IcomInUse(const sModel* model, int icom);

// A candidate of the dictionary purge, owned by the caller: its name and
// the flag the dialog sets to 1 for a chosen entry. The list is read by
// position.
struct PurgeCandidate {
  char* name = nullptr;
  LONG purge = 0;
  PurgeCandidate* next = nullptr;
};
int PurgeCandidateCount(const PurgeCandidate* list);
// Null outside 0 .. count - 1.
PurgeCandidate* PurgeCandidateAt(PurgeCandidate* list, int position);

}  // namespace pm::shell
