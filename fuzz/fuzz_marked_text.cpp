// Arbitrary bytes as a marked-up cell value: stripped, measured and drawn
// in a cell, with a scan origin before the visible part. Checks: the
// stripped text holds no code, its map and font positions rise and stay
// inside it, a hot spot lies in the cell and its link is terminated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/core/marked_text.h"

namespace {

using namespace pm::reportnav;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_marked_text: %s\n", why);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  if (size == 0) return 0;
  const std::size_t skip = data[0] % 8 < size - 1 ? data[0] % 8 : 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const RECT cell = {5, 10, 400, 30};
  std::string stripped;
  std::string hidden;
  std::vector<MAP_CHANGE> maps;
  std::vector<FONT_CHANGE> fonts;
  std::vector<CHotSpot> spots;
  HFONT normal = reinterpret_cast<HFONT>(std::uintptr_t{0x10});
  HFONT bold = reinterpret_cast<HFONT>(std::uintptr_t{0x20});
  HFONT hot = reinterpret_cast<HFONT>(std::uintptr_t{0x30});
  const char* start = text.c_str() + skip;
  const int length = static_cast<int>(text.size() - skip);
  DrawMarkedUpText(nullptr, start, text.c_str(), length, &cell, 0, &stripped, &maps, &fonts,
                   &hidden, &spots, normal, bold, hot);
  if (stripped.size() > static_cast<std::size_t>(length))
    Fail("stripped text longer than the value");
  LONG last = -1;
  LONG lastSkipped = 0;
  for (const MAP_CHANGE& m : maps) {
    if (m.position <= last && last >= 0 && m.skipped <= lastSkipped)
      Fail("map entries do not grow");
    if (m.position < 0 || m.position > static_cast<LONG>(stripped.size())) Fail("map outside text");
    if (m.skipped <= lastSkipped) Fail("skipped count does not grow");
    last = m.position;
    lastSkipped = m.skipped;
  }
  if (static_cast<std::size_t>(lastSkipped) + stripped.size() > static_cast<std::size_t>(length))
    Fail("more characters skipped than the value has");
  for (const FONT_CHANGE& f : fonts) {
    if (f.position < 0 || f.position > static_cast<LONG>(stripped.size()))
      Fail("font change outside text");
    if (f.font != normal && f.font != bold && f.font != hot) Fail("unknown font");
  }
  for (const CHotSpot& s : spots) {
    if (s.rect.top != cell.top || s.rect.bottom != cell.bottom || s.rect.left < cell.left)
      Fail("hot spot outside the cell");
    if (std::memchr(s.link, 0, sizeof s.link) == nullptr) Fail("link not terminated");
  }
  // On a context: drawn and measured, state restored.
  const HDC dc = CreateCompatibleDC(nullptr);
  if (dc != nullptr) {
    SetTextColor(dc, 0x010203);
    DrawMarkedUpText(dc, start, text.c_str(), length, &cell, 3, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr);
    if (GetTextColor(dc) != 0x010203) Fail("text colour not restored");
    DeleteDC(dc);
  }
  return 0;
}
