#pragma once
// The docking explorer as an observer of the model-change notifier: a model
// added joins its trees, a model changed as a whole repaints it at once, an
// activity or a diagram removed leaves the activity or the diagram tree, an
// activity renamed shows its new name in the activity tree, a diagram
// renamed its label in the diagram tree; an activity added, removed or
// renamed refills the "Objects" tab once the event that reported it is done.
// Without a main frame or explorer, a report does nothing.
#include "procdata/core/model_events.h"

namespace pm::shell {

// The explorer's one observer.
pm::procdata::ModelObserver& ExplorerModelObserver();

// Registers the explorer's observer (once, however often called).
void InstallExplorerObserver();

}  // namespace pm::shell
