// Arbitrary bytes as a query catalogue file: every section the reader
// gives is split by the header parser, which either refuses the header or
// gives fields that hold no "|" (the class fields and the name) and no
// "]", a non-empty name and a text without "[".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"

namespace {

bool UseScratchQueryFolder() {
  const std::filesystem::path link = pm::fuzz::ScratchDir() / "librepoobjects.so";
  std::error_code ec;
  std::filesystem::create_symlink(pm::platform::LibraryFile("repoobjects"), link, ec);
  pm::platform::SetLibraryFolderForTests(pm::fuzz::ScratchDir().string());
  QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
  return true;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  static const bool ready = UseScratchQueryFolder();
  if (!ready) return 0;
  {
    std::ofstream out(pm::fuzz::ScratchDir() / "Catalogue.SQL", std::ios::binary | std::ios::trunc);
    if (!out) std::abort();
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CQueryFile file("Catalogue.SQL");
  CString section;
  std::size_t calls = 0;
  while (file.Read(&section, "[", 0, 1) != 0) {
    Check(++calls <= size + 2);
    pm::repocore::CatalogueSection parsed;
    const int rc = pm::repocore::ParseCatalogueSection(section, parsed);
    Check(rc >= -1 && rc <= 1);
    if (rc != 1) continue;
    Check(!parsed.name.empty());
    for (const std::string* field :
         {&parsed.className, &parsed.outputClassName, &parsed.name, &parsed.description}) {
      Check(field->find('|') == std::string::npos && field->find(']') == std::string::npos);
    }
    Check(parsed.author.find(']') == std::string::npos);
    Check(parsed.text.find('[') == std::string::npos);
    Check(parsed.text.size() < section.size());
  }
  return 0;
}
