// Runs the IDL parser over outside bytes into a new model: the first byte
// chooses the answers to its questions (bit 0: Yes, else the default
// button), the dialect (bits 1-2) and whether the completion spreads the
// arrow ends of boxes (bit 3, the setting "idlsort"); the rest is the file.
// Every model is freed again, so a leak of the parse shows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/basicutil/status_strings.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/idl_scanner.h"
#include "platform/core/services.h"
#include "platform/core/testing/program_folder.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/startup.h"
#include "uiresources/uiresources.h"

namespace {

int g_answer = IDOK;

class Box : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall& call) override {
    return (call.type & 0x0F) == MB_YESNO ? g_answer : IDOK;
  }
  void Beep(UINT) override {}
};

void Prepare() {
  static XVStatusString statuses;
  static const bool ready = [] {
    // The settings live in a folder of the run.
    pm::test::UseProgramSettings("fuzz_idl_parser");
    pm::platform::InstallService(
        std::shared_ptr<pm::platform::MessageBoxService>(std::make_shared<Box>()));
    pm::procdata::InstallHeapHooks();
    set_global_status_strings(&statuses);
    _rcInst = GetRC_Handle();
    for (char** text : {&g_fa10, &g_fa18, &g_fc8, &g_fa10r})
      if (!*text) *text = pm::procdata::DupText("-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Arial");
    g_aawdt = 1000;
    g_aahgt = 800;
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Prepare();
  g_answer = (data[0] & 1) ? IDYES : IDNO;
  const int dialect = (data[0] >> 1) & 3;
  g_metawiz = dialect == 0 ? 64 : dialect;
  static int spread = -1;
  if (spread != ((data[0] >> 3) & 1)) {
    spread = (data[0] >> 3) & 1;
    WriteDefaultSectProfileInt("idlsort", spread);
  }
  static const std::string path = pm::test::ProgramFolder("fuzz_idl_parser") + "/input.idl";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  new_base_model(1, 0, 0);
  parse_idl_file(file);
  CloseHandle(file);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  pm::exchange::ResetIdlReader();
  return 0;
}
