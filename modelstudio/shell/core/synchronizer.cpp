#include "modelstudio/shell/core/synchronizer.h"

#include "platform/core/process.h"
#include "platform/core/winerror.h"
#include "platform/core/winpath.h"

namespace pm::shell {
namespace {

// A runnable file at exactly that absolute path.
bool Runnable(const std::string& hostPath) {
  return !hostPath.empty() && pm::platform::FindProgram(hostPath) == hostPath;
}

}  // namespace

std::string SynchronizerPath(const std::string& programPath) {
  char drive[_MAX_DRIVE] = {}, dir[_MAX_DIR] = {};
  _splitpath(programPath.c_str(), drive, dir, nullptr, nullptr);
  // "%s%sREPOSYNC.EXE" of the drive and folder; the file installed for that
  // name is "reposync" (any case of the Windows name is found by the resolver).
  const std::string windowsName = std::string(drive) + dir + "REPOSYNC.EXE";
  const std::string host = pm::platform::ResolvePath(windowsName);
  if (Runnable(host)) return host;
  return pm::platform::ResolvePath(std::string(drive) + dir + "reposync");
}

bool SynchronizerPresent(const std::string& programPath) {
  return Runnable(SynchronizerPath(programPath));
}

DWORD StartSynchronizer(const std::string& programPath, const std::vector<std::string>& args,
                        const std::string* input) {
  const std::string path = SynchronizerPath(programPath);
  if (path.empty() || path.front() != '/') return ERROR_FILE_NOT_FOUND;
  if (input != nullptr) return pm::platform::SpawnProgramWithInput(path, args, *input);
  return pm::platform::SpawnProgram(path, args);
}

}  // namespace pm::shell
