#pragma once
// What the server asks of a user, through one process-wide call table: the
// file chooser, the "File Exists" dialog and message boxes. The engines are
// free of windows; a window part installs its forms here. The headless
// default answers Cancel to both questions (so a client without windows
// never saves over a file it was not allowed to) and shows messages through
// the platform's message box.
#include <string>

#include "xmlexchange_export.h"

namespace xmlexchange {

struct UiCalls {
  // The Open file dialog with a filter ("Name|*.ext|...||") and an initial
  // name; the chosen path, empty when cancelled.
  std::string (*chooseFile)(const std::string& filter, const std::string& initial,
                            bool mustExist) = nullptr;
  // The "File Exists" dialog for name: IDOK with the name to save to (the
  // same or a renamed one) in name, or IDCANCEL.
  int (*fileExists)(std::string& name) = nullptr;
  // A message box with OK only.
  void (*message)(const std::string& text) = nullptr;
};

// Installs a table (entries left null take the headless default) and
// answers the one it replaces.
XMLEXCHANGE_API UiCalls InstallUiCalls(const UiCalls& calls);
XMLEXCHANGE_API const UiCalls& CurrentUiCalls();

XMLEXCHANGE_API std::string ChooseFile(const std::string& filter, const std::string& initial,
                                       bool mustExist);
XMLEXCHANGE_API int ShowFileExists(std::string& name);
XMLEXCHANGE_API void ShowMessage(const std::string& text);

// What "&Rename" of the "File Exists" dialog does with the current name:
// asks ChooseFile with the XML filter and the pattern for a ".xml" name, the
// model file filter and "*.xv1" for any other; answers true and the new
// name when one was chosen that differs from the old (in any case).
XMLEXCHANGE_API bool RenameFromDialog(const std::string& current, std::string& renamed);

// A string of the module's table (empty when missing).
XMLEXCHANGE_API std::string ModuleString(unsigned id);

}  // namespace xmlexchange
