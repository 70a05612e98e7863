// Arbitrary bytes as a batch script and as a query catalogue file: the
// statement reader and the section reader reach the end of the file in a
// bounded number of calls (a "{go}" followed by text, unbalanced or
// malformed directives included), and the section reader reads every byte.
// The first byte picks the server kind and the reader's mode.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "repository/repocore/query_file.h"

namespace {

// The query folder is the scratch folder: the registered module is the
// repository library seen through a link there.
bool UseScratchQueryFolder() {
  const std::filesystem::path link = pm::fuzz::ScratchDir() / "librepoobjects.so";
  std::error_code ec;
  std::filesystem::create_symlink(pm::platform::LibraryFile("repoobjects"), link, ec);
  pm::platform::SetLibraryFolderForTests(pm::fuzz::ScratchDir().string());
  QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  static const bool ready = UseScratchQueryFolder();
  if (!ready || size == 0) return 0;
  static const struct {
    unsigned short dbms;
    const char* runCommand;
  } kinds[] = {{172, "go"}, {174, "/"}, {179, "{go}"}, {200, "go"}};
  const auto& kind = kinds[data[0] & 3];
  const bool exact = (data[0] & 4) != 0;
  const unsigned short version = static_cast<unsigned short>(data[0] >> 4);
  {
    std::ofstream out(pm::fuzz::ScratchDir() / "script.sql", std::ios::binary | std::ios::trunc);
    if (!out) std::abort();
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  std::size_t lines = 1;
  for (size_t i = 1; i < size; ++i) lines += data[i] == '\n' ? 1 : 0;

  CQueryFile script("script.sql", kind.runCommand, kind.dbms, version);
  CString statement;
  std::size_t calls = 0;
  while (script.Read(statement, exact) != 0) {
    if (++calls > lines) std::abort();  // every delivered statement ends a line
  }
  if (static_cast<std::size_t>(script.GetNumLines()) > lines) std::abort();

  CQueryFile catalogue("script.sql");
  CString section;
  calls = 0;
  while (catalogue.Read(&section, "[", 0, 1) != 0) {
    if (++calls > size + 1) std::abort();
  }
  if (catalogue.GetBytesRead() != static_cast<long>(size - 1)) std::abort();
  return 0;
}
