#pragma once
// Saving and closing whole models for the commands of the main program.
// The repository side, the Save As dialog and the recent-file list are
// reached through ModelUtilCalls until their subsystems exist.
#include "platform/core/wintypes.h"

struct sModel;

namespace pm::shell {

struct ModelUtilCalls {
  // save_model_as_dialog(model, 0): 1 when the dialog saved the model.
  int (*saveAsDialog)(sModel* model) = nullptr;
  // get_repository_model_name: a new heap text (farzfree) or null.
  char* (*repositoryModelName)(sModel* model) = nullptr;
  // detach_model_from_repository.
  void (*detachFromRepository)(sModel* model) = nullptr;
  // close_model_in_repository(model, 0, 0, 2): 2 when the close was cancelled.
  int (*closeInRepository)(sModel* model, int a, int b, int c) = nullptr;
  // The frame's recent-file list.
  void (*addRecentFile)(const char* path) = nullptr;
};
void SetModelUtilCalls(const ModelUtilCalls& calls);
ModelUtilCalls CurrentModelUtilCalls();
void ResetModelUtils();

// Saves the model to its file, or through the Save As dialog when saveAs is
// set or it has no file name. 1 when the model is on the disk; 0 when the
// dialog did not save or the write failed (the writer reported it). Only a
// saved model is added to the recent files and loses its repository binding.
int save_model(sModel* model, int saveAs);

// TRUE for a null model, or when the repository integration closed the
// model and it has really left the list of open models.
BOOL close_model_checked(sModel* model);

// The model of the current window (g_cww), or null without one.
sModel* get_current_model();

// Whether the model is in the list of open models.
bool IsModelOpen(const sModel* model);

}  // namespace pm::shell
