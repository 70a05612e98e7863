#pragma once
// Puts the repository integration into the program's call tables: the
// model block hooks, the repository commands of the main frame, the close
// and save of attached models, the start-up's stored-model argument and the
// releases when the main frame closes.
namespace pm::repository {
void InstallRepositoryCommands();
}  // namespace pm::repository
