#pragma once
// The model-change notifier: the model's code reports an object added,
// removed, renamed or changed (its kind, its model and its id), and the
// views that show the model (the explorer's trees, the dictionaries, the
// title bars) observe it instead of being called by name.
//
// An observer is told synchronously, in the order observers registered. An
// observer may register or unregister others (or itself) while it is told:
// one unregistered is not told again, one registered is told from the next
// report on. An observer unregisters itself when it is destroyed.
#include "procdata_export.h"

struct sModel;

namespace pm::procdata {

enum class ModelChange { kAdded, kRemoved, kRenamed, kChanged };

// kModel: the model as a whole (id -1); kActivity: an activity record (id
// its slot); kDiagram: a diagram of the model's list (id its slot). A
// diagram renamed has a new name (its own title or its activity's name); a
// diagram changed may show its number or title differently (renumbered, the
// model renamed or saved under another file name).
enum class ModelObjectKind { kModel, kActivity, kDiagram };

struct ModelEvent {
  ModelChange change = ModelChange::kChanged;
  ModelObjectKind kind = ModelObjectKind::kModel;
  sModel* model = nullptr;
  int id = -1;
};

class PROCDATA_API ModelObserver {
 public:
  ModelObserver() = default;
  ModelObserver(const ModelObserver&) = delete;
  ModelObserver& operator=(const ModelObserver&) = delete;
  virtual ~ModelObserver();
  virtual void OnModelEvent(const ModelEvent& event) = 0;
};

// Registering twice registers once; unregistering one not registered does
// nothing. The notifier never owns an observer.
PROCDATA_API void AddModelObserver(ModelObserver* observer);
PROCDATA_API void RemoveModelObserver(ModelObserver* observer);

PROCDATA_API void NotifyModelChange(const ModelEvent& event);
PROCDATA_API void NotifyModelChange(ModelChange change, ModelObjectKind kind, sModel* model,
                                    int id = -1);

}  // namespace pm::procdata
