#pragma once
// Set-up shared by the fuzz targets of the process model library.
#include "base/basicutil/status_strings.h"
#include "fuzz/fuzz_support.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_file.h"

namespace pm::fuzz {

// The silent message box, the library's heap hooks and a status texts
// object (status texts are freed through it), once per process.
inline void PrepareProcdata() {
  InstallSilentMessageBox();
  static XVStatusString statuses;
  static const bool ready =
      (pm::procdata::InstallHeapHooks(), set_global_status_strings(&statuses), true);
  (void)ready;
}

// Writes the model as a current-revision file; a fuzz run cannot go on when
// the writer refuses a model the reader accepted.
inline void SaveModelOrAbort(sModel* m, const std::filesystem::path& p) {
  HANDLE out = OpenScratch(p, CREATE_ALWAYS);
  static const char header[8] = {'A', 'r', 'd', 'e', 'l', 0, 77, 0};
  DWORD put = 0;
  if (!WriteFile(out, header, 8, &put, nullptr) || wrf_model(out, m, 0, 1) != 1) std::abort();
  CloseHandle(out);
}

}  // namespace pm::fuzz
