// Arbitrary bytes through the web page tokenizer: every token is read to
// the end of the source or the first syntax error, and freed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_types.h"
#include "reports/reportnav/web/core/html_element.h"
#include "reports/reportnav/web/core/html_source.h"

using namespace pm::reportnav::web;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  pm::reportnav::Browser().flags = KWBR_UNATTENDED;
  CHtmlString source(std::string(reinterpret_cast<const char*>(data), size));
  for (int i = 0; i < 1 << 20; ++i) {
    WORD tag = 0;
    CHtmlElement* element = nullptr;
    const WORD code = ReadHtmlToken(ReadHtmlSource, &source, tag, element);
    delete element;
    if (code == kTokenSyntaxError || code == kTokenEnd) break;
    if (source.position > source.length) std::abort();
  }
  return 0;
}
