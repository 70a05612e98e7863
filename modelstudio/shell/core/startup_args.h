#pragma once
// The start-up argument of the main program: "-m" and eight fields naming a
// stored model of the repository, or a file opened by its extension. The
// repository and the file readers are reached through the hosts their parts
// install.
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

// The openers the argument and the frame's opened files reach, one host per
// part that opens them. Each answers whether it opened something; the model
// file opener answers what it opened. The caller keeps a host; null puts
// its default back.

// The repository: connects (empty password) and opens the stored model.
class StoredModelOpenHost {
 public:
  virtual ~StoredModelOpenHost() = default;
  virtual bool openStored(const StoredModelArgument& argument) = 0;
};
// Without a repository nothing opens.
class NoStoredModels : public StoredModelOpenHost {
 public:
  bool openStored(const StoredModelArgument&) override { return false; }
};
void SetStoredModelOpenHost(StoredModelOpenHost* host);
StoredModelOpenHost& CurrentStoredModelOpenHost();

// The model file reader.
class ModelFileOpenHost {
 public:
  virtual ~ModelFileOpenHost() = default;
  virtual OpenedModel openModel(const std::string& argument) = 0;
};
// The model file's load sequence: the model joins the open models as the
// current one, without a diagram window.
class BuiltModelFileOpen : public ModelFileOpenHost {
 public:
  OpenedModel openModel(const std::string& argument) override;
};
void SetModelFileOpenHost(ModelFileOpenHost* host);
ModelFileOpenHost& CurrentModelFileOpenHost();

// The IDL import.
class IdlOpenHost {
 public:
  virtual ~IdlOpenHost() = default;
  virtual bool openIdl(const std::string& path) = 0;
};
class NoIdlImport : public IdlOpenHost {
 public:
  bool openIdl(const std::string&) override { return false; }
};
void SetIdlOpenHost(IdlOpenHost* host);
IdlOpenHost& CurrentIdlOpenHost();

// The XML model reader.
class XmlOpenHost {
 public:
  virtual ~XmlOpenHost() = default;
  virtual bool openXml(const std::string& path) = 0;
};
class NoXmlImport : public XmlOpenHost {
 public:
  bool openXml(const std::string&) override { return false; }
};
void SetXmlOpenHost(XmlOpenHost* host);
XmlOpenHost& CurrentXmlOpenHost();

// Handles the command-line argument once the main frame is up (a model file,
// an XML document, or the installation run); answers the opened flag.
bool HandleStartupArgument(const std::string& commandLine);
// Only exactly "INIT" is the installation run.
inline bool IsInstallRun(const std::string& commandLine) { return commandLine == "INIT"; }

// The ids of the program's own string table.
enum class ProgramStringId : UINT {
  kProgramTitle = 57344,
  kStartupArgumentNotParsed = 14159,
};
// The texts of the program's own string table.
std::string ProgramString(ProgramStringId id);

void ResetStartupArgs();

}  // namespace pm::shell
