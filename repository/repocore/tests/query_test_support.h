#pragma once
// The query folder of the tests: the registered module is the repository
// library seen through a link in the test's temporary folder, so the query
// files of each test lie in a folder of its own.
#include <filesystem>
#include <string>

#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/testing/test_env.h"
#include "repository/repocore/query_file.h"

namespace repocore_test {

class ScopedQueryFolder {
 public:
  ScopedQueryFolder() : folder_(pm::test::TempDir() / "queries") {
    std::filesystem::create_directories(folder_);
    const std::string library = pm::platform::LibraryFile("repoobjects");
    std::filesystem::create_symlink(library, folder_ / "librepoobjects.so");
    pm::platform::SetLibraryFolderForTests(folder_.string());
    QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
  }
  ~ScopedQueryFolder() {
    pm::platform::SetLibraryFolderForTests("");
    QNSetAppInstance(nullptr);
  }
  ScopedQueryFolder(const ScopedQueryFolder&) = delete;
  ScopedQueryFolder& operator=(const ScopedQueryFolder&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // Writes a file into the folder (bytes as given) and answers its name.
  std::string Write(const std::string& name, const std::string& bytes) const {
    pm::test::WriteTempFile("queries/" + name, bytes);
    return name;
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace repocore_test
