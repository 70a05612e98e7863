// Runs the tab-delimited dictionary import over outside bytes on a model
// with a few activities and arrows; the first byte chooses activities or
// arrows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/basicutil/status_strings.h"
#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/exchange/core/dictionary_text.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/help_ids.h"

namespace {

std::string& Path() {
  static std::string path = [] {
    char dir[MAX_PATH] = {};
    GetTempPath(MAX_PATH, dir);
    return std::string(dir) + "/fuzz_dictionary_text.txt";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte is the choice and the rest the file, so an empty input has nothing to run.
  if (size < 1) return 0;
  if (std::FILE* f = std::fopen(Path().c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  // The import asks its host for the file to open; this one answers with the file just written.
  struct InputFile : pm::exchange::NoCostWindows {
    std::string openFile(HWND, pm::uiresources::StringId) override { return Path(); }
  } input;
  pm::exchange::SetAbcHost(&input);
  // Status texts are the program's: registered, so that they are freed.
  static XVStatusString statuses;
  // The comma expression installs the hooks in the initializer of a static and yields true, so
  // later inputs in the same process skip it.
  static const bool hooked = (pm::procdata::InstallHeapHooks(), true);
  (void)hooked;
  set_global_status_strings(&statuses);
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  for (const char* name : {"Alpha", "Beta"}) {
    const int a = new_activ(m);
    m->acts[a].name = pm::procdata::DupText(name);
    const int c = new_icom(m);
    m->icoms[c].name = pm::procdata::DupText(name);
  }
  // A third activity that gets no name here, next to the two named ones.
  new_activ(m);
  // Bit 0 chooses the dictionary; the help id passed is the same for both choices.
  pm::exchange::import_dictionary_text(nullptr, data[0] & 1,
                                       pm::uiresources::kHelpImportActivitiesText);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  // The status strings are taken away only after the models are freed, and the host last, before
  // input goes out of scope.
  set_global_status_strings(nullptr);
  pm::exchange::SetAbcHost(nullptr);
  return 0;
}
