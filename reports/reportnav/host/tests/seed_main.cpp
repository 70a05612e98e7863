// reportbrowser_seed FILE: makes the sample repository, through the
// repository layer, in a new SQLite file.
#include <cstdio>
#include <filesystem>
#include <string>

#include "reports/reportnav/host/tests/layer_seed.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/message.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reportbrowser_seed FILE\n");
    return 2;
  }
  // Checked before any connection is made, so an existing file is left as it was.
  if (std::filesystem::exists(argv[1])) {
    std::fprintf(stderr, "%s exists already\n", argv[1]);
    return 1;
  }
  // Set ahead of the seeding, so the flag is already up when the layer runs.
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  pm::reportnav::host::LayerConnection connection;
  connection.dataSource = argv[1];
  std::string why;
  // The file name without folder and extension: "data/sample.db" gives "sample".
  const std::string name = std::filesystem::path(argv[1]).stem().string();
  if (!pm::reportnav::host::SeedLayerRepository(connection, name, &why)) {
    std::fprintf(stderr, "failed: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
