#pragma once
// Font enumeration by family and character set, and bitmaps loaded with
// some of their colours mapped to others.
//
// EnumFontFamiliesEx reports, for a face (empty: every face) and a
// character set (DEFAULT_CHARSET: every one), each font with its logical
// font, its script name, its text metrics with the style flags (NTM_ITALIC,
// NTM_BOLD, NTM_REGULAR) and its type bits (RASTER_FONTTYPE 1,
// DEVICE_FONTTYPE 2, TRUETYPE_FONTTYPE 4). The fonts come from the
// installed FontCatalogue: none until one is installed; the window layer
// installs the toolkit's, tests a FixedFontCatalogue.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/gdi/wingdi.h"
#include "platform_gdi_export.h"

inline constexpr DWORD RASTER_FONTTYPE = 0x0001;
inline constexpr DWORD DEVICE_FONTTYPE = 0x0002;
inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
inline constexpr DWORD NTM_ITALIC = 0x00000001;
inline constexpr DWORD NTM_BOLD = 0x00000020;
inline constexpr DWORD NTM_REGULAR = 0x00000040;
inline constexpr BYTE SYMBOL_CHARSET = 2;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr BYTE HANGUL_CHARSET = 129;
inline constexpr BYTE GB2312_CHARSET = 134;
inline constexpr BYTE CHINESEBIG5_CHARSET = 136;
inline constexpr BYTE GREEK_CHARSET = 161;
inline constexpr BYTE TURKISH_CHARSET = 162;
inline constexpr BYTE VIETNAMESE_CHARSET = 163;
inline constexpr BYTE HEBREW_CHARSET = 177;
inline constexpr BYTE ARABIC_CHARSET = 178;
inline constexpr BYTE BALTIC_CHARSET = 186;
inline constexpr BYTE RUSSIAN_CHARSET = 204;
inline constexpr BYTE THAI_CHARSET = 222;
inline constexpr BYTE EASTEUROPE_CHARSET = 238;
inline constexpr int LF_FULLFACESIZE = 64;

struct ENUMLOGFONTEX {
  LOGFONT elfLogFont;
  CHAR elfFullName[LF_FULLFACESIZE];
  CHAR elfStyle[LF_FACESIZE];
  CHAR elfScript[LF_FACESIZE];
};

struct NEWTEXTMETRIC {
  TEXTMETRIC tm;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
struct NEWTEXTMETRICEX {
  NEWTEXTMETRIC ntmTm;
};

// Answers non-zero to go on.
using FONTENUMPROC = int (*)(const ENUMLOGFONTEX* font, const NEWTEXTMETRICEX* metrics, DWORD type,
                             LPARAM data);

// Each font of the face and character set of `filter` (lfFaceName empty:
// every face; lfCharSet DEFAULT_CHARSET: every character set) in the
// catalogue's order; answers the last answer of the callback (1 when
// nothing was reported). The context is not used.
PLATFORM_GDI_API int EnumFontFamiliesEx(HDC hdc, const LOGFONT* filter, FONTENUMPROC proc,
                                        LPARAM data, DWORD flags);

// One entry of the colour map of CreateMappedBitmap.
struct COLORMAP {
  COLORREF from;
  COLORREF to;
};
// The bitmap resource with every pixel of a `from` colour of the map in its
// `to` colour; null as LoadBitmap is.
PLATFORM_GDI_API HBITMAP CreateMappedBitmap(HINSTANCE module, LPCSTR name, UINT flags,
                                            const COLORMAP* map, int count);

namespace pm::platform::gdi {

// A font as the catalogue knows it: face, character set, weight, italic,
// type bits, style flags (NTM_*), the name of its script and its pitch.
struct CatalogueFont {
  std::string face;
  BYTE charset = ANSI_CHARSET;
  LONG weight = FW_NORMAL;
  bool italic = false;
  DWORD type = TRUETYPE_FONTTYPE;
  DWORD ntmFlags = NTM_REGULAR;
  std::string script = "Western";
  // Every glyph of one width: reported as FIXED_PITCH, the others as
  // VARIABLE_PITCH.
  bool fixedPitch = false;
};

class PLATFORM_GDI_API FontCatalogue {
 public:
  virtual ~FontCatalogue();
  // Every font of every face in every character set.
  virtual std::vector<CatalogueFont> Fonts() = 0;
};

// A fixed list of fonts (tests).
class PLATFORM_GDI_API FixedFontCatalogue : public FontCatalogue {
 public:
  explicit FixedFontCatalogue(std::vector<CatalogueFont> fonts) : fonts_(std::move(fonts)) {}
  std::vector<CatalogueFont> Fonts() override { return fonts_; }

 private:
  std::vector<CatalogueFont> fonts_;
};

// Installs the catalogue (null: none) and answers the previous one.
PLATFORM_GDI_API std::shared_ptr<FontCatalogue> SetFontCatalogue(
    std::shared_ptr<FontCatalogue> catalogue);
PLATFORM_GDI_API std::shared_ptr<FontCatalogue> CurrentFontCatalogue();

// The script name of a character set ("Western", "Greek", ...), as the
// enumeration reports it.
PLATFORM_GDI_API std::string ScriptOfCharset(BYTE charset);

}  // namespace pm::platform::gdi
