// Arbitrary bytes as the Data Browser's output archive: the archive is read,
// every row is placed as an archived result and rebuilt, and the results are
// written again; what is written reads back with as many rows as were
// rebuilt.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_output_archive: %s\n", why);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  Browser().flags = KWBR_UNATTENDED;
  const auto path = pm::fuzz::InputFile("archive.ebo", data, size);
  CreateSystemFolders();
  DWORD rebuilt = 0;
  if (ReadOutputArchive(path.string()) && OutputArchiveTable() != 0) {
    const HRTM archive = OutputArchiveTable();
    for (DWORD i = 0; i < rtm_get_nrows(archive) && i < 64; ++i) {
      const HRTMROW row = FindArchiveRow(std::string(), static_cast<LONG>(i));
      if (row == 0) continue;
      COutputArchiveBrowseNode* node = PlaceArchivedResult(row, Folders().display);
      if (node->GetReport() != nullptr) {
        ++rebuilt;
        (void)node->GetName();
      }
    }
  }
  const auto copy = pm::fuzz::ScratchDir() / "copy.ebo";
  std::remove(copy.string().c_str());
  COutputArchiveBrowseNode::SaveArchive(copy.string());
  DestroySystemFolders();
  DeleteOutputArchiveTable();
  report::DeleteAllReports();
  if (rebuilt > 0) {
    if (!ReadOutputArchive(copy.string()) || OutputArchiveTable() == 0)
      Fail("the archive written does not read back");
    if (rtm_get_nrows(OutputArchiveTable()) != rebuilt) Fail("the archive lost rows");
    DeleteOutputArchiveTable();
  }
  return 0;
}
