// Arbitrary bytes as a page template expanded by a print job: a text
// without "%" comes out unchanged, and every expansion ends with the text
// after the last field it replaced.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav::print;
using pm::reportnav::report::CReport;
using pm::reportnav::report::CReportRowSet;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_page_templates: %s\n", why);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  pm::reportnav::Browser().flags = KWBR_UNATTENDED | KWBR_READ_ONLY_RESULTS;
  static CReport* report = [] {
    const HRTM t = rtm_create("Orders", 4, 1);
    rtm_col_add(t, RTM_COL_STRING, "Name");
    rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Text("a"));
    return new CReport(nullptr, new CReportRowSet(t));  // kept for every run
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  CPrintJob job(report, nullptr);
  job.SetPageNumber(static_cast<int>(size));
  job.SetRowsOnPage(size > 0 ? data[0] : 0, 300);
  std::string out;
  const bool expanded = job.ExpandTemplate(text, out);
  if (expanded != !text.empty()) Fail("an expansion answered wrongly");
  if (text.find('%') == std::string::npos && out != text) Fail("a text without fields changed");
  const size_t last = text.rfind('%');
  if (last != std::string::npos) {
    // Whatever the last "%" starts, the text after its name is kept.
    size_t end = last + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                 text[end] == '_' || static_cast<unsigned char>(text[end]) >= 0x80))
      ++end;
    const std::string tail = text.substr(end);
    if (out.size() < tail.size() || out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
      Fail("the text after the last field was lost");
  }
  return 0;
}
