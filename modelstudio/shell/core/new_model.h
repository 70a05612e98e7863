#pragma once
// Creating a new model of a methodology with its context diagram, as File
// New and the model object API's command 27001 do, without windows: the
// context diagram window, the frame's tool and layout and the model
// explorer are reached through the NewModelHost.
#include "platform/core/wintypes.h"

struct sModel;

namespace pm::shell {

class NewModelHost {
 public:
  virtual ~NewModelHost() = default;
  // Opens the context diagram window of the current model (the window's
  // creation makes the diagram from the new-diagram globals) and answers it.
  virtual HWND openContextWindow(sModel* model) = 0;
  // The frame selects the pointer tool, renews its toolbars and layout.
  virtual void frameAfterNewModel() = 0;
  // The model explorer adds the model to both trees and selects and opens
  // its context diagram there.
  virtual void explorerShowModel(sModel* model, int contextDiagram) = 0;
};

// The host without windows: the context diagram is made as its window's
// creation would make it, from the new-diagram globals, with a workspace of
// its own and no window (null), so the model is whole; no frame, no explorer.
class NoNewModelWindows : public NewModelHost {
 public:
  HWND openContextWindow(sModel* model) override;
  void frameAfterNewModel() override {}
  void explorerShowModel(sModel*, int) override {}
};

// The caller keeps the host; null puts the host without windows back.
void SetNewModelHost(NewModelHost* host);
NewModelHost& CurrentNewModelHost();

// CMainFrame::CreateNewModel: a new empty model of the methodology in
// g_extype (0 IDEF0, 1 DFD, 2 IDEF3) named `name` becomes the current model
// with its context diagram "Context" (numbered 1 for IDEF3, otherwise the
// model's context number). Another methodology leaves the empty model in
// the list without a diagram. Answers the new model and the window of its
// context diagram (null without one).
struct NewModel {
  sModel* model = nullptr;
  HWND window = nullptr;
};
NewModel OpenNewModel(const char* name);
// OpenNewModel's model.
sModel* CreateNewModel(const char* name);

}  // namespace pm::shell
