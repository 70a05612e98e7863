#pragma once
// Creating a new model of a methodology with its context diagram, as File
// New and the model object API's command 27001 do, without windows: the
// context diagram window, the frame's tool and layout and the model
// explorer are reached through NewModelCalls.
#include "platform/core/wintypes.h"

struct sModel;

namespace pm::shell {

struct NewModelCalls {
  // Opens the context diagram window of the current model (the window's
  // creation makes the diagram from the new-diagram globals) and answers
  // it. Default: the context diagram is made without a window (null), so
  // the model is whole.
  HWND (*openContextWindow)(sModel* model) = nullptr;
  // The frame selects the pointer tool, renews its toolbars and layout.
  void (*frameAfterNewModel)() = nullptr;
  // The model explorer adds the model to both trees and selects and opens
  // its context diagram there. Default: no explorer, nothing.
  void (*explorerShowModel)(sModel* model, int contextDiagram) = nullptr;
};
void SetNewModelCalls(const NewModelCalls& calls);
NewModelCalls CurrentNewModelCalls();
void ResetNewModel();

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
