// Arbitrary bytes as a web-site file: it reads or is refused, and a site
// that reads is built into a table again.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_types.h"
#include "reports/reportnav/web/core/web_site.h"

using namespace pm::reportnav::web;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  pm::reportnav::Browser().flags = KWBR_UNATTENDED;
  const auto path = pm::fuzz::InputFile("site.bsm", data, size);
  CWebSite site;
  if (site.Load(path.c_str())) {
    if (site.modified) std::abort();
    const HRTM table = site.BuildTable();
    rtm_delete(table);
  } else if (site.GetSize() != 0 || !site.name.empty()) {
    std::abort();  // a refused file leaves the site as it was
  }
  return 0;
}
