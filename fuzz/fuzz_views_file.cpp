// Arbitrary bytes as the browser's saved views file: every table read
// becomes a view definition, asks for its base, name, description and
// parameters, and is written back; the file written reads back as the
// same number of tables.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace {

using namespace pm::reportnav;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_views_file: %s\n", why);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  const auto path = pm::fuzz::InputFile("views.eqo", data, size);
  const std::vector<HRTM> tables = ReadViewsFile(path.string());
  for (HRTM table : tables) {
    auto* view = new CViewDef(FindViewBase(table), table);
    (void)view->GetName();
    (void)view->GetTitle();
    (void)view->GetDescription();
    (void)view->GetParameterList();
    (void)view->GetAuthor();
    std::string base;
    view->GetBaseReportPath(base);
    std::string category;
    for (int i = 0; view->GetCategory(i, category) && i < 64; ++i) {
    }
  }
  const auto copy = pm::fuzz::ScratchDir() / "copy.eqo";
  if (!WriteViewsFile(copy.string())) Fail("the views read could not be written");
  const std::vector<HRTM> again = ReadViewsFile(copy.string());
  if (again.size() != tables.size()) Fail("the written views read back differently");
  for (HRTM table : again) rtm_delete(table);
  DeleteAllReportDefs();
  return 0;
}
