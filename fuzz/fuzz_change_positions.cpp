// Stored window positions of the change manager (the private profile's
// "update script position", "english filter position" and "object info
// position" texts) of any content: reading never fails, and a rectangle
// is taken only when it is usable on the screen and every one of its four
// numbers is the text's own (none wrapped into a coordinate).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "repository/repochanges/change_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<long> numbers = pm::repochanges::SplitNumbers(text);
  for (const auto& [width, height] :
       {std::pair{1024, 768}, std::pair{1600, 1000}, std::pair{0, 0}}) {
    RECT r{};
    if (!pm::repochanges::UsablePosition(text, width, height, &r)) continue;
    if (numbers.size() < 4) std::abort();
    if (!pm::repochanges::IsUsableRect(r, width, height)) std::abort();
    if (r.left != numbers[0] || r.top != numbers[1] || r.right != numbers[2] ||
        r.bottom != numbers[3])
      std::abort();
  }
  pm::repochanges::JoinNumbers(numbers);
  return 0;
}
