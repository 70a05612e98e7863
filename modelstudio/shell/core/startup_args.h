#pragma once
// The start-up argument of the main program: "-m" and eight fields naming a
// stored model of the repository, or a file opened by its extension. The
// calls into the repository and the file readers go through call tables.
#include <optional>
#include <string>

#include "platform/core/wintypes.h"

struct sModel;

namespace pm::shell {

struct StoredModelArgument {
  std::string server, database, serverType;
  bool windowsAuthentication = false;
  std::string user, library, model;
};
// Empty when a required field (1, 3, 4, 7, 8) is empty or missing.
std::optional<StoredModelArgument> ParseStoredModelArgument(const std::string& afterM);

// The file kind of a plain argument: by its last three characters, or the
// three before a closing double quote.
enum class FileKind { Idl, Xv1, Xml, Other };
FileKind FileKindOf(const std::string& argument);
std::string StripQuotes(const std::string& text);

// What opening a model file made: the model (null: the open failed and the
// user was told why) and the diagram window it shows in (null: none).
struct OpenedModel {
  sModel* model = nullptr;
  HWND window = nullptr;
};

// The call tables the argument reaches. Each answers whether it opened something;
// the model opener answers what it opened.
struct StartupOpeners {
  // Connects (empty password) and opens the stored model; default: no repository.
  bool (*openStored)(const StoredModelArgument&) = nullptr;
  bool (*openIdl)(const std::string& path) = nullptr;
  // Default: the model file's load sequence, the model joins the open
  // models as the current one.
  OpenedModel (*openModel)(const std::string& argument) = nullptr;
  bool (*openXml)(const std::string& path) = nullptr;
};
void SetStartupOpeners(const StartupOpeners& openers);
StartupOpeners CurrentStartupOpeners();

// Handles the argument (step 35 of the start-up); answers the opened flag.
bool HandleStartupArgument(const std::string& commandLine);
// Only exactly "INIT" is the installation run.
inline bool IsInstallRun(const std::string& commandLine) { return commandLine == "INIT"; }

// The texts of the program's own string table (57344, 14159).
std::string ProgramString(UINT id);

void ResetStartupArgs();

}  // namespace pm::shell
