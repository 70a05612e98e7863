// Arbitrary bytes as the Data Browser's folder script: the operations are
// read and replayed on the system folders, and the script is written; that
// file read and written again gives the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_script.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_folder_script: %s\n", why);
  std::abort();
}

std::string Bytes(const std::filesystem::path& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.string().c_str(), "rb")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  Browser().flags = KWBR_UNATTENDED;
  const auto path = pm::fuzz::InputFile("script.efs", data, size);
  CreateSystemFolders();
  CFolderScript* script = CreateFolderScript();
  if (script->Read(path.string())) script->Replay();
  const auto first = pm::fuzz::ScratchDir() / "first.efs";
  const auto second = pm::fuzz::ScratchDir() / "second.efs";
  SaveAndDeleteFolderScript(first.string());
  DestroySystemFolders();
  report::DeleteAllReports();
  CFolderScript again;
  again.Read(first.string());
  if (!again.Write(second.string())) Fail("the script read back could not be written");
  if (Bytes(first) != Bytes(second)) Fail("the script written reads back differently");
  return 0;
}
