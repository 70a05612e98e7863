// Where the shell's Go To Activity gets the all-in-one activity list.
#include "modelstudio/propframework/core/name_list_calls.h"
#include "modelstudio/shell/core/activity_goto.h"

namespace pm::propframework {

void InstallNameLists() { pm::shell::SetActivityNameLister(&AllInOneNames); }

}  // namespace pm::propframework
