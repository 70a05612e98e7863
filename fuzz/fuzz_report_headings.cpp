// Arbitrary bytes as a column heading, parsed for its control codes and
// title both for reading and for building edit operations (with calls that
// make an operation and items): the title, when there is one, lies inside
// the heading.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav::report;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_report_headings: %s\n", why);
  std::abort();
}

int g_operation = 0;
int g_item = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  pm::reportnav::Browser().flags = KWBR_UNATTENDED | KWBR_READ_ONLY_RESULTS;
  static bool installed = false;
  if (!installed) {
    installed = true;
    // Every heading declares into one operation and one item.
    struct OneOperation final : NoEditOperations {
      void* editOperation(CReport*, WORD, WORD) override { return &g_operation; }
      void* editItem(void*, int, LONG) override { return &g_item; }
    };
    static OneOperation operations;
    SetEditOperationHost(&operations);
  }
  // The heading ends at the first zero byte, as a stored text does.
  const std::string heading(reinterpret_cast<const char*>(data), size);
  const char* text = heading.c_str();
  const char* end = text + std::strlen(text);
  const HRTM t = rtm_create("T", 1, 2);
  rtm_col_add(t, RTM_COL_STRING, "A");
  rtm_col_add(t, RTM_COL_LONG, "B");
  auto* report = new CReport(nullptr, new CReportRowSet(t));
  for (BOOL build : {FALSE, TRUE}) {
    WORD flags = 0;
    WORD number = 0;
    LONG linked = -1;
    std::string keyword;
    const char* title =
        report->ParseColumnHeading(text, 1, &flags, &number, &linked, build, &keyword);
    if (title != nullptr && (title < text || title > end))
      Fail("the title lies outside the heading");
    if (flags & 0xF800) Fail("a flag beyond the codes");
  }
  std::string codes;
  if (report->GetColumnControlCodes(text, 1, codes) && codes.size() > heading.size())
    Fail("the codes are longer than the heading");
  delete report;
  return 0;
}
