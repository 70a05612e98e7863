// Arbitrary bytes as a web page, from a string and from a file (through
// the reader's window): a page that reads is written, and the text written
// reads again and is written the same from then on, up to white space.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_types.h"
#include "reports/reportnav/web/core/web_page.h"

using namespace pm::reportnav::web;

namespace {
[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_web_page: %s\n", why);
  std::abort();
}

std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && !(c >= 9 && c <= 13)) out += c;
  return out;
}

std::unique_ptr<CWebPage> FromString(const std::string& text) {
  CHtmlString source(text);
  return std::unique_ptr<CWebPage>(CWebPage::Parse("fuzz", ReadHtmlSource, &source, true));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  pm::reportnav::Browser().flags = KWBR_UNATTENDED;
  const std::string input(reinterpret_cast<const char*>(data), size);
  auto page = FromString(input);
  const auto path = pm::fuzz::InputFile("page.htm", data, size);
  std::unique_ptr<CWebPage> fromFile(CWebPage::LoadFromFile(path.c_str(), true));
  // The file reads as the string does, unless a token does not fit the window.
  if (fromFile != nullptr && page == nullptr) Fail("file read where the string did not");
  if (page == nullptr) return 0;
  std::string once, twice, thrice;
  page->GetHtml(nullptr, once);
  (void)page->GetTitle();
  (void)page->GetName();
  for (CHtmlElement* e = page->Root(); e != nullptr; e = e->GetNext()) {
    std::string text;
    e->GetDisplayText(text);
  }
  auto again = FromString(once);
  if (again == nullptr) {
    std::fwrite(once.data(), 1, once.size(), stderr);
    Fail("written page does not read");
  }
  again->GetHtml(nullptr, twice);
  auto third = FromString(twice);
  if (third == nullptr) Fail("rewritten page does not read");
  third->GetHtml(nullptr, thrice);
  // The writer's line breaks fold into the blanks at the ends of text
  // runs when read; apart from white space the text stays the same.
  if (Squeezed(thrice) != Squeezed(twice)) {
    std::fwrite(twice.data(), 1, twice.size(), stderr);
    std::fputs("\n----\n", stderr);
    std::fwrite(thrice.data(), 1, thrice.size(), stderr);
    Fail("written text not stable");
  }
  return 0;
}
