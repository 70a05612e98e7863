// Texts and pictures the controls take from outside: number lists kept in
// profiles, window rectangles read back from them, and bitmaps whose colour
// tables are patched with the system colours. Any bytes are read without
// crashing; a number list written and read back is unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "uikits/uicontrols/kw_extdc.h"
#include "uikits/uicontrols/kw_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<DWORD> values;
  KWIntArrayFromString(values, text.c_str());
  if (values.empty()) std::abort();
  std::string written;
  KWIntArrayToString(values, written);
  std::vector<DWORD> back;
  KWIntArrayFromString(back, written.c_str());
  if (back != values) std::abort();

  if (size >= 16) {
    RECT r;
    std::memcpy(&r, data, sizeof r);
    (void)pm::uicontrols::IsValidWindowRect(&r, SIZE{1024, 768});
  }

  CKWColorTranslationMap* maps[] = {CKWExtBitmap::toolButtonMap, CKWExtBitmap::listIconMap};
  const int counts[] = {CKWExtBitmap::numToolButtonMaps, CKWExtBitmap::numListIconMaps};
  const int which = size > 0 ? data[0] % 2 : 0;
  SIZE s{0, 0};
  HBITMAP b = pm::uicontrols::TranslatedBitmapFromDib(std::span<const BYTE>(data, size),
                                                      maps[which], counts[which], &s);
  if (b) {
    if (s.cx <= 0 || s.cy == 0) std::abort();
    DeleteObject(b);
  }
  return 0;
}
