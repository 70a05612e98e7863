#pragma once
// The other repository operations of the program: opening a stored model by
// name, the close of an attached model, releasing and detaching its
// repository objects, its repository path, the lock toggle, the versions,
// sessions and connection commands, and the queries the command states use.
#include <string>

#include "platform/core/wintypes.h"

class CQNPersistenceUnit;
struct sModel;

namespace pm::repository {

// 1 when the model was found (whether or not it opened), 0 when there is no
// current repository or no such model.
int open_model_by_name(const std::string& library, const std::string& model);
// Asks how to dispose of an attached model being closed and does it: 2
// cancelled (the close flag cleared), 0 when a chosen save failed or the
// code is unknown, else the dialog's result.
int dispose_model_on_close(sModel* model, sModel** saved);
// The block's unit (closed with keepLocks) and library released; the block stays.
void release_repository_objects(sModel* model, int keepLocks);
void release_repository_objects_on_exit(sModel* model);
// Released as above and the block deleted.
void detach_model_from_repository(sModel* model);
// The repository path text of an attached model.
std::string repository_path_of_model(sModel* model);
// The server part of the path: the newest recent connection ("qn1" of
// section "ujm"), only what follows its second ';' when it has two.
std::string RepositoryServerText(const std::string& recent);

// Lock Model on the current window's model.
void toggle_model_lock();
void show_model_versions(HWND frame);
void show_sessions(HWND frame);
// 1 when the application has a current repository after the dialog.
int connect_repository();

// 0 when the model's unit was opened read-only (access mode 1), else 1.
int model_may_be_saved(const sModel* model);
CQNPersistenceUnit* attached_unit_of_model(const sModel* model);
int is_unit_locked_in_session(CQNPersistenceUnit* unit);

}  // namespace pm::repository
