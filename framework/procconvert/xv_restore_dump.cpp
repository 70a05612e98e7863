/*
 * Writes an object's neighbourhood to a fresh file beside the target and renames it into place
 * once the text is complete, so a failed dump leaves the old file as it was. The text comes from a
 * replaceable call, by default the neighbourhood viewer.
 */
#include "framework/procconvert/xv_restore_dump.h"

#include <filesystem>
#include <system_error>

#include "framework/coremeta/gv_object.h"
#include "framework/procmeta/mb_model_viewer.h"

namespace {

// The object's tree, then the trees its references point to.
void DumpObject(GVObject* object, std::ofstream& stream) {
  MBNeighborhoodViewer().ShowNeighborhood(object, stream);
}

pm::pconv::NeighborhoodDumpCall g_dump = &DumpObject;

}  // namespace

void pm::pconv::SetNeighborhoodDumpCall(NeighborhoodDumpCall call) {
  g_dump = call != nullptr ? call : &DumpObject;
}

bool pm::pconv::WriteRestoreDump(GVObject* object, const std::string& path) {
  namespace fs = std::filesystem;
  if (object == nullptr || path.empty()) return false;
  std::error_code error;
  const fs::path target(path);
  const fs::path folder = target.parent_path();
  if (!folder.empty() && !fs::exists(folder, error)) {
    if (!fs::create_directories(folder, error) || error) return false;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  }
  // The fresh file: whatever has its name goes first (a link is removed,
  // not followed).
  fs::path fresh = target;
  // Appends to the whole name: dump.txt becomes dump.txt.new, in the same folder.
  fresh += ".new";
  fs::remove(fresh, error);
  {
    std::ofstream stream(fresh, std::ios::out | std::ios::trunc);
    if (!stream.good()) return false;
    g_dump(object, stream);
    stream.close();
    // Tested after close, so that an error while the last buffered text is flushed counts as well.
    if (stream.fail()) {
      fs::remove(fresh, error);
      return false;
    }
  }
  fs::rename(fresh, target, error);
  if (error) {
    fs::remove(fresh, error);
    return false;
  }
  return true;
}
