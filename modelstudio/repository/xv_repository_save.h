#pragma once
// Saving a process model to the repository: the save into the unit the
// model came from (also the refresh from the repository), and the save as a
// new unit under a library and name the user picks.
//
// Results: 0 success; 1 failed or cancelled (after a message where there is
// one); 36 the model is not attached and no stored unit was found for it
// (the caller offers the save as); any other value is the repository
// layer's result passed through.
#include "platform/core/wintypes.h"

struct sModel;
class CQNPersistenceUnit;

namespace pm::repository {

inline constexpr int kNotAttached = 36;
// The data revision the extraction writes (the model file's).
inline constexpr short kCurrentDataRevision = 77;

// saved, when given, is null at the start and after any failure; after a
// success it is the model the displayer now stands for.
int save_model_to_repository(HWND frame, sModel* model, sModel** saved, int refresh, int display);
int save_model_to_repository_as(sModel* model, sModel** saved, int display, HWND frame);

// At open, after the model was restored from the stored unit: what the
// program recomputes at a page's paint or a node tree window's activation
// (labels left to be laid out, node tree levels) is computed now, and when
// anything was, the model as opened is kept in its block as an image that
// a merge compares against (XVQNModelBlock::opened). Nothing without a
// main window, where nothing paints either.
void KeepModelAsOpened(sModel* model, CQNPersistenceUnit* stored);

// Where the debug dump of a built framework model goes: PreQN.DMP in the
// user's temporary folder.
const char* PreSaveDumpPath();

}  // namespace pm::repository

namespace pm::repository {
// Review Changes on the model of the current diagram window: the changes
// against its stored unit in the change manager; nothing for a model that
// is not attached.
void review_model_changes();
}  // namespace pm::repository
