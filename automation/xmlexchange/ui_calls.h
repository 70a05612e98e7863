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

// What the server asks of a window part. The window part hands its host
// over when the program starts; without one HeadlessUi answers.
class XMLEXCHANGE_API UiHost {
 public:
  virtual ~UiHost() = default;
  // The Open file dialog with a filter ("Name|*.ext|...||") and an initial
  // name; the chosen path, empty when cancelled.
  virtual std::string chooseFile(const std::string& filter, const std::string& initial,
                                 bool mustExist) = 0;
  // The "File Exists" dialog for name: IDOK with the name to save to (the
  // same or a renamed one) in name, or IDCANCEL.
  virtual int fileExists(std::string& name) = 0;
  // A message box with OK only.
  virtual void message(const std::string& text) = 0;
};

// No chooser (cancelled), "File Exists" cancelled, the platform's message
// box.
class XMLEXCHANGE_API HeadlessUi : public UiHost {
 public:
  std::string chooseFile(const std::string&, const std::string&, bool) override { return {}; }
  int fileExists(std::string& name) override;
  void message(const std::string& text) override;
};

// Installs the host (not owned; null: HeadlessUi) and answers the one it
// replaces.
XMLEXCHANGE_API UiHost* SetUiHost(UiHost* host);
XMLEXCHANGE_API UiHost& CurrentUiHost();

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
