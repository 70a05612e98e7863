// Arbitrary texts as filter expressions, as given and after each of the
// three mode lines: compiling must either give a filter with an empty error
// text or fail with a message, and a filter must answer 0 or 1 for a few
// values of every kind without faults.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/services.h"
#include "reportdata/filterexpr/filterexpr.h"

namespace {

void Check(const std::string& text) {
  char error[64];
  KwFilter* filter = KwFilterCreate(text.c_str(), error, sizeof error);
  if ((filter == nullptr) != (error[0] != 0)) std::abort();
  if (filter == nullptr) return;
  const char* texts[] = {"", "a", "abc", "ABXD", "ab-abxd", "\xE9t\xE9"};
  for (const char* t : texts) {
    RtmValue v = RtmValue::Text(t);
    if (KwFilterApply(filter, &v, error, sizeof error) > 1) std::abort();
  }
  for (LONG n : {0, 1, -1, 7, 2147483647, -2147483647 - 1, 1767225600}) {
    RtmValue v = RtmValue::Number(n);
    if (KwFilterApply(filter, &v, error, sizeof error) > 1) std::abort();
  }
  if (KwFilterApply(filter, nullptr, error, sizeof error) > 1) std::abort();
  KwFilterDestroy(filter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  static const bool clock_set =
      (pm::filterexpr::SetClock([] { return static_cast<std::time_t>(1778754600); }), true);
  (void)clock_set;
  // The text ends at the first zero byte, as a caller's text would.
  std::string text(reinterpret_cast<const char*>(data),
                   strnlen(reinterpret_cast<const char*>(data), size));
  Check(text);
  for (const char* mode : {"$$$string\n", "$$$number\n", "$$$time\n"}) Check(mode + text);
  return 0;
}
