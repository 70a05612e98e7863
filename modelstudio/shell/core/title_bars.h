#pragma once
// The title bars of the diagram windows as an observer of the model-change
// notifier: a diagram reported changed or renamed shows its title
// (pm::procdata::DiagramWindowTitle) in its window's title bar. A diagram
// without a window, or one that gets no title, is left alone.
#include "procdata/core/model_events.h"

namespace pm::shell {

class TitleBars : public pm::procdata::ModelObserver {
 public:
  void OnModelEvent(const pm::procdata::ModelEvent& event) override;
};

// Registers the program's title bars (once, however often called).
void InstallTitleBarObserver();

}  // namespace pm::shell
