// reportbrowser_seed FILE: makes the sample repository in a new SQLite file.
#include <cstdio>
#include <filesystem>
#include <string>

#include "reports/reportnav/host/tests/seed.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"

namespace {
int Quiet(SqlStruct*, const char* text, LONG, const char*) {
  if (text != nullptr) std::fprintf(stderr, "%s\n", text);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: reportbrowser_seed FILE\n");
    return 2;
  }
  if (std::filesystem::exists(argv[1])) {
    std::fprintf(stderr, "%s exists already\n", argv[1]);
    return 1;
  }
  AppServerInfo* type = nullptr;
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == 201) type = t;
  }
  if (type == nullptr) return 1;
  CQNServerProc proc(type);
  if (proc.Init(&Quiet, &Quiet) != kTvrOk || proc.Connect(0, "", "", argv[1]) != kTvrOk) return 1;
  std::string why;
  if (!pm::reportnav::host::SeedRepository(&proc, &why)) {
    std::fprintf(stderr, "failed: %s\n", why.c_str());
    return 1;
  }
  proc.Close();
  return 0;
}
