/*
 * Reports the installed fonts to a callback and recolours bitmap resources. The catalogue sits in
 * one static shared pointer that SetFontCatalogue swaps and EnumFontFamiliesEx reads. An
 * enumeration filters that catalogue by face and character set, builds a fresh pair of structures
 * for each match and stops when the callback answers zero. CreateMappedBitmap is independent of
 * the fonts: it copies the pixels of a loaded bitmap, replaces colours in the copy and wraps that
 * in a new handle.
 */
#include "platform/gdi/font_enum.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/gdi_device.h"

namespace pm::platform::gdi {

FontCatalogue::~FontCatalogue() = default;

namespace {
std::shared_ptr<FontCatalogue>& Installed() {
  static std::shared_ptr<FontCatalogue> catalogue;
  return catalogue;
}

// Folds only A to Z, so bytes outside ASCII must match exactly.
bool SameFace(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Cuts text to room - 1 characters and ends it with a zero; room must be at least 1, or the
// subtraction wraps.
void CopyText(CHAR* out, size_t room, const std::string& text) {
  const size_t n = std::min(room - 1, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}
}  // namespace

std::shared_ptr<FontCatalogue> SetFontCatalogue(std::shared_ptr<FontCatalogue> catalogue) {
  return std::exchange(Installed(), std::move(catalogue));
}

std::shared_ptr<FontCatalogue> CurrentFontCatalogue() { return Installed(); }

std::string ScriptOfCharset(BYTE charset) {
  switch (charset) {
    case ANSI_CHARSET:
      return "Western";
    case SYMBOL_CHARSET:
      return "Symbol";
    case SHIFTJIS_CHARSET:
      return "Japanese";
    case HANGUL_CHARSET:
      return "Hangul";
    case GB2312_CHARSET:
      return "CHINESE_GB2312";
    case CHINESEBIG5_CHARSET:
      return "CHINESE_BIG5";
    case GREEK_CHARSET:
      return "Greek";
    case TURKISH_CHARSET:
      return "Turkish";
    case VIETNAMESE_CHARSET:
      return "Vietnamese";
    case HEBREW_CHARSET:
      return "Hebrew";
    case ARABIC_CHARSET:
      return "Arabic";
    case BALTIC_CHARSET:
      return "Baltic";
    case RUSSIAN_CHARSET:
      return "Cyrillic";
    case THAI_CHARSET:
      return "Thai";
    case EASTEUROPE_CHARSET:
      return "Central European";
    default:
      return "OEM/DOS";
  }
}

}  // namespace pm::platform::gdi

int EnumFontFamiliesEx(HDC, const LOGFONT* filter, FONTENUMPROC proc, LPARAM data, DWORD) {
  using namespace pm::platform::gdi;
  if (proc == nullptr) return 0;
  // This local reference keeps the catalogue alive even if the callback installs another one
  // during the loop.
  std::shared_ptr<FontCatalogue> catalogue = CurrentFontCatalogue();
  if (catalogue == nullptr) return 1;
  char face[LF_FACESIZE] = {};
  BYTE charset = DEFAULT_CHARSET;
  if (filter != nullptr) {
    // The last byte of the zeroed buffer is left alone, so the face is terminated even when
    // lfFaceName is full.
    std::memcpy(face, filter->lfFaceName, LF_FACESIZE - 1);
    charset = filter->lfCharSet;
  }
  int answer = 1;
  for (const CatalogueFont& f : catalogue->Fonts()) {
    if (face[0] != '\0' && !SameFace(f.face, face)) continue;
    if (charset != DEFAULT_CHARSET && f.charset != charset) continue;
    ENUMLOGFONTEX font{};
    font.elfLogFont.lfHeight = 16;
    font.elfLogFont.lfWeight = f.weight;
    font.elfLogFont.lfItalic = f.italic ? 1 : 0;
    font.elfLogFont.lfCharSet = f.charset;
    // FIXED_PITCH | FF_MODERN, or VARIABLE_PITCH: a list of fixed fonts
    // only picks the faces by these bits.
    font.elfLogFont.lfPitchAndFamily = f.fixedPitch ? 0x31 : 0x02;
    CopyText(font.elfLogFont.lfFaceName, LF_FACESIZE, f.face);
    CopyText(font.elfFullName, LF_FULLFACESIZE, f.face);
    CopyText(font.elfScript, LF_FACESIZE, f.script);
    NEWTEXTMETRICEX metrics{};
    metrics.ntmTm.tm.tmHeight = 16;
    metrics.ntmTm.tm.tmWeight = f.weight;
    metrics.ntmTm.tm.tmItalic = f.italic ? 1 : 0;
    metrics.ntmTm.tm.tmCharSet = f.charset;
    metrics.ntmTm.ntmFlags = f.ntmFlags;
    answer = proc(&font, &metrics, f.type, data);
    if (answer == 0) break;
  }
  return answer;
}

HBITMAP CreateMappedBitmap(HINSTANCE module, LPCSTR name, UINT, const COLORMAP* map, int count) {
  using namespace pm::platform::gdi;
  HBITMAP loaded = LoadBitmap(module, name);
  if (loaded == nullptr || map == nullptr || count <= 0) return loaded;
  const Pixmap* source = PixmapOf(loaded);
  if (source == nullptr) return loaded;
  // The copy must come before DeleteObject, because source points into the bitmap being deleted.
  Pixmap mapped = *source;
  DeleteObject(loaded);
  // Mapped colours need not be black or white, so the result is marked as a colour bitmap.
  mapped.mono = false;
  for (std::uint32_t& pixel : mapped.pixels) {
    for (int i = 0; i < count; ++i) {
      if (ColorFromPixel(pixel) == (map[i].from & 0xFFFFFF)) {
        pixel = PixelFromColor(map[i].to);
        // Stopping at the first match keeps a new colour from being mapped again: a map of red to
        // blue and blue to red swaps the two.
        break;
      }
    }
  }
  return CreateBitmapFromPixmap(std::move(mapped));
}
