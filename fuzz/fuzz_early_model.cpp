// A model file of revisions 0 to 62 is outside input: whatever its bytes,
// the file upgrade program's reader with its repairs answers without reading
// past the file, leaking or crashing, and a model it accepts saves. The
// input is a whole file; its revision word is taken modulo 63.
#include <cstdint>
#include <string>

#include "fuzz/procdata_fuzz.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "tools/fileupgrade/earlyreader/early_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::PrepareProcdata();
  if (size < 8) return 0;
  g_scrnsx = 1024;
  g_scrnsy = 768;
  g_to_para_flg = 6;
  const short revision = static_cast<short>((data[6] | (data[7] << 8)) % 63);
  const auto input = pm::fuzz::InputFile("input.xv1", data, size);
  HANDLE file = pm::fuzz::OpenScratch(input, OPEN_EXISTING);
  SetFilePointer(file, 8, nullptr, FILE_BEGIN);
  auto* m = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
  if (read_early_model(&file, m, revision) == 1)
    pm::fuzz::SaveModelOrAbort(m, pm::fuzz::ScratchDir() / "upgraded.xv1");
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  pm::procdata::UnlinkModel(m);
  free_model(m);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  return 0;
}
