/*
 * Turns one start-up argument into an open model. An argument beginning with "-m" carries either
 * the comma-separated fields of a stored model or a single model file; others are sorted by their
 * last three characters and opened as files. The opening itself goes through four replaceable
 * hosts held in static pointers, so a host has to be set before the argument is handled.
 */
#include "modelstudio/shell/core/startup_args.h"

#include "modelstudio/shell/core/model_files.h"

#include <cstdio>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_open.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {

NoStoredModels g_noStored;
// The four host pointers are never null: each starts at a built-in default, and passing null to
// its setter restores that default, so callers use them without a check. A host is not owned here
// and must outlive its use.
StoredModelOpenHost* g_stored = &g_noStored;
BuiltModelFileOpen g_builtModelFile;
ModelFileOpenHost* g_modelFile = &g_builtModelFile;
NoIdlImport g_noIdl;
IdlOpenHost* g_idl = &g_noIdl;
NoXmlImport g_noXml;
XmlOpenHost* g_xml = &g_noXml;

// Replaces only the first "%s" and by plain text, so percent signs inside the argument stay as
// they are; a format without "%s" comes back unchanged.
std::string Format1(const std::string& format, const std::string& arg) {
  std::string out;
  const size_t at = format.find("%s");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + arg + format.substr(at + 2);
}

}  // namespace

// The program's own string table (the resource library holds the rest).
std::string ProgramString(ProgramStringId id) {
  switch (id) {
    case ProgramStringId::kProgramTitle:
      return "Norvex Quorba";
    case ProgramStringId::kStartupArgumentNotParsed:
      return "The start-up argument %s could not be parsed.\n\nExpected: -m server,database,"
             "server type,Windows authentication (1 or 0),user,,library,model";
    default:
      return {};
  }
}

std::optional<StoredModelArgument> ParseStoredModelArgument(const std::string& afterM) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = afterM.find(',', start);
    fields.push_back(pm::platform::Trim(
        afterM.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
        pm::platform::kLineSpace));
    // Splitting stops at the eighth field, so text after a further comma is dropped:
    // "s,d,t,1,u,,lib,mod,x" gives the model "mod".
    if (comma == std::string::npos || fields.size() == 8) break;
    start = comma + 1;
  }
  // Missing trailing fields become empty ones, which makes the indexing below valid for short
  // input and lets the required check reject it. Database, user and the reserved field may be
  // empty, as in "srv,,t,0,,,lib,mod".
  fields.resize(8);
  for (int required : {0, 2, 3, 6, 7})
    if (fields[static_cast<size_t>(required)].empty()) return std::nullopt;
  StoredModelArgument a;
  a.server = fields[0];
  a.database = fields[1];
  a.serverType = fields[2];
  // Only "1" turns this on; any other text that is not empty counts as off.
  a.windowsAuthentication = fields[3] == "1";
  a.user = fields[4];
  // Field 6 is reserved and never read: no password travels on a command line.
  a.library = fields[6];
  a.model = fields[7];
  return a;
}

namespace {

// A file named on the command line, relative to the folder the program was
// started in, as the absolute name of that file: it is the file wherever
// the program later looks (the recent-file list, another folder), and a '\'
// in it stays part of the name.
std::string AbsoluteFileName(const std::string& name) {
  // A leading slash or backslash, or a colon as second character, marks the name as already
  // absolute.
  if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':'))
    return name;
  char folder[4096] = {};
  const DWORD n = GetCurrentDirectory(sizeof folder, folder);
  // Zero means the call failed, and a count of the buffer size or more means the folder did not
  // fit; the name then stays relative.
  if (n == 0 || n >= sizeof folder) return name;
  std::string out = folder;
  if (out.back() != '/') out += '/';
  return out + name;
}

}  // namespace

std::string StripQuotes(const std::string& text) {
  std::string t = text;
  // Each end is tested separately, so an unpaired quote is removed too, and a lone quote leaves an
  // empty string.
  if (!t.empty() && t.front() == '"') t.erase(0, 1);
  if (!t.empty() && t.back() == '"') t.pop_back();
  return t;
}

FileKind FileKindOf(const std::string& argument) {
  std::string ext;
  // With a closing quote the extension is the three characters before it, so a quoted name and a
  // bare one get the same kind.
  if (!argument.empty() && argument.back() == '"') {
    if (argument.size() >= 4) ext = argument.substr(argument.size() - 4, 3);
  } else if (argument.size() >= 3) {
    ext = argument.substr(argument.size() - 3);
  }
  if (bstrcmpi(ext.c_str(), "IDL") == 0) return FileKind::Idl;
  if (bstrcmpi(ext.c_str(), "XV1") == 0) return FileKind::Xv1;
  if (bstrcmpi(ext.c_str(), "XML") == 0) return FileKind::Xml;
  return FileKind::Other;
}

OpenedModel BuiltModelFileOpen::openModel(const std::string& argument) {
  // The library call answers only success or failure, so the opened model is taken from the global
  // gp_cm.
  return {OpenModelFileByLibrary(argument.c_str()) ? gp_cm : nullptr, nullptr};
}

void SetStoredModelOpenHost(StoredModelOpenHost* host) { g_stored = host ? host : &g_noStored; }
StoredModelOpenHost& CurrentStoredModelOpenHost() { return *g_stored; }
void SetModelFileOpenHost(ModelFileOpenHost* host) {
  g_modelFile = host ? host : &g_builtModelFile;
}
ModelFileOpenHost& CurrentModelFileOpenHost() { return *g_modelFile; }
void SetIdlOpenHost(IdlOpenHost* host) { g_idl = host ? host : &g_noIdl; }
IdlOpenHost& CurrentIdlOpenHost() { return *g_idl; }
void SetXmlOpenHost(XmlOpenHost* host) { g_xml = host ? host : &g_noXml; }
XmlOpenHost& CurrentXmlOpenHost() { return *g_xml; }

// True means the argument was dealt with, even if nothing was opened; false comes from one that is
// too short or cannot be parsed, or from the stored-model host.
bool HandleStartupArgument(const std::string& arg) {
  if (arg.size() <= 4) return false;
  if (bstrncmpi(arg.c_str(), "-m", 2) == 0) {
    // "-m" and one model file (no field separators) opens that file, so
    // that a model file can be named the way a stored model is.
    const std::string rest = pm::platform::Trim(arg.substr(2), pm::platform::kLineSpace);
    // The file goes through this function again without its "-m"; a name of four characters or
    // fewer is passed as empty, which the length check above answers with false.
    if (rest.find(',') == std::string::npos && FileKindOf(rest) != FileKind::Other)
      return HandleStartupArgument(rest.size() > 4 ? rest : std::string());
    const auto stored = ParseStoredModelArgument(arg.substr(2));
    if (!stored) {
      AfxMessageBox(Format1(ProgramString(ProgramStringId::kStartupArgumentNotParsed), arg).c_str(),
                    MB_OK | MB_ICONINFORMATION);
      return false;
    }
    return g_stored->openStored(*stored);
  }
  const FileKind kind = FileKindOf(arg);
  // An argument of unknown kind keeps its quotes and relative form, so the message shows it as it
  // was given.
  const std::string file = kind == FileKind::Other ? arg : AbsoluteFileName(StripQuotes(arg));
  if (kind != FileKind::Other && !NamedFileFound(file)) return true;
  switch (kind) {
    case FileKind::Idl:
      g_idl->openIdl(file);
      break;
    case FileKind::Xv1:
      g_modelFile->openModel(file);
      break;
    case FileKind::Xml:
      g_bAppRunning = 1;
      g_xml->openXml(file);
      break;
    case FileKind::Other:
      AfxMessageBox(Format1(MsgText(kStrArdelFileFormatModel), arg).c_str(),
                    MB_OK | MB_ICONWARNING);
      break;
  }
  return true;
}

// Puts all four hosts back to their defaults at once.
void ResetStartupArgs() {
  g_stored = &g_noStored;
  g_modelFile = &g_builtModelFile;
  g_idl = &g_noIdl;
  g_xml = &g_noXml;
}

}  // namespace pm::shell
