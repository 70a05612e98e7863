// Window placements and option numbers come from the user's profile: any
// text must read without overflow, a placement kept on the desktop must keep
// a size no window exceeds, and what is written reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "uikits/uikit/uiresizeinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  WINDOWPLACEMENT placement;
  pm::uikit::ParseWindowCoord(text, placement);
  const RECT kept = pm::uikit::KeepOnDesktop(placement.rcNormalPosition, RECT{0, 0, 1024, 768});
  if (kept.right < kept.left || kept.bottom < kept.top) std::abort();
  const std::string written =
      pm::uikit::FormatWindowCoord(placement.rcNormalPosition, placement.showCmd, placement.flags);
  WINDOWPLACEMENT again;
  pm::uikit::ParseWindowCoord(written, again);
  if (pm::uikit::FormatWindowCoord(again.rcNormalPosition, again.showCmd, again.flags) != written)
    std::abort();
  int value = 0;
  pm::uikit::ParseProfileInt(text, value);
  return 0;
}
