/*
 * Plain functions turn what a page's controls hold into values to store, without touching a
 * window. The font functions share the size list: a text is matched against it first, and only
 * then read as a number. CJXRLogoChoice keeps the logo flags, path and link consistent from click
 * to click, and the path helpers at the end work on the text alone, except for the current folder.
 */
#include "reports/rptdesigner/core/page_values.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "reports/rptdesigner/core/gen_target.h"

namespace pm::rptdesigner {

int FontSizeIndex(int size) {
  for (int i = 0; i < kFontSizeCount; ++i) {
    if (kFontSizes[i] == size) return i;
  }
  return -1;
}

// Compares texts, not numbers: "8" is found, "08" and " 8" are not.
int FontSizeEntry(const CString& text) {
  for (int i = 0; i < kFontSizeCount; ++i) {
    if (std::to_string(kFontSizes[i]) == text) return i;
  }
  return -1;
}

namespace {
bool HasLetter(const CString& text) {
  // isalpha is undefined for negative values, which a plain char above 127 can have; hence the
  // cast.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}
bool IsTrueType(DWORD fontType) { return (fontType & kTrueTypeFontType) != 0; }
}  // namespace

// With a face that is not TrueType, "12" is kept and "15" makes the size 10. A TrueType face never
// resets it.
bool FaceChoiceResetsSize(DWORD fontType, const CString& sizeText) {
  return !IsTrueType(fontType) && FontSizeEntry(sizeText) < 0;
}

// For a TrueType face "15" gives 15 and "12.5" gives 12, while "15pt" has letters and falls back
// to the current size. For other faces "15" falls back too.
int TypedFontSize(const CString& text, DWORD fontType, int currentSize) {
  const int entry = FontSizeEntry(text);
  if (entry >= 0) return kFontSizes[entry];
  if (IsTrueType(fontType) && !HasLetter(text)) {
    const long n = std::strtol(text.c_str(), nullptr, 10);
    // strtol saturates on huge numbers, so they fail the upper bound instead of wrapping in the
    // cast.
    if (n > 0 && n <= 0x7FFF) return static_cast<int>(n);
  }
  // A current size of 15 is usable with a TrueType face only; with another face it is not in the
  // list and 10 is taken.
  const bool usable = (IsTrueType(fontType) && currentSize > 0) || FontSizeIndex(currentSize) >= 0;
  return usable ? currentSize : kFallbackFontSize;
}

LOGFONT PreviewFont(const LOGFONT& font) {
  LOGFONT f = font;
  // Windows reads a negative lfHeight as character height and a positive one as cell height. A
  // stored 10 becomes -13.
  f.lfHeight = -(font.lfHeight + 3);
  return f;
}

BOOL GeneratedFileName(int type, const CString& folder, const CString& title, int delimiterKind,
                       CString& path) {
  const char* ext = nullptr;
  switch (type) {
    case JXR_OUTPUT_HTML:
      ext = ".htm";
      break;
    case JXR_OUTPUT_RTF:
      ext = ".rtf";
      break;
    case JXR_OUTPUT_TEXT:
      ext = delimiterKind == JXR_DELIMIT_COMMA ? ".csv" : ".txt";
      break;
    default:
      // The path is left unchanged for an unknown type.
      return FALSE;
  }
  path = JoinPath(folder, title + ext);
  return TRUE;
}

void ChooseDelimiter(CJXRExportSettings& settings, int kind, const CString& otherText) {
  settings.m_nDelimiterKind = kind;
  switch (kind) {
    case JXR_DELIMIT_COMMA:
      settings.m_sDelimiter = ",";
      break;
    case JXR_DELIMIT_TAB:
      settings.m_sDelimiter = "\t";
      break;
    case JXR_DELIMIT_SPACE:
      settings.m_sDelimiter = " ";
      break;
    default:
      // An unknown kind is stored as the "other" kind, overriding the value set above.
      settings.m_nDelimiterKind = JXR_DELIMIT_OTHER;
      settings.m_sDelimiter = otherText;
      break;
  }
}

BOOL TypedColumnWidth(const CString& text, int& width) {
  if (text.empty()) return FALSE;
  const long n = std::strtol(text.c_str(), nullptr, 10);
  // long may be wider than int, so the number is clamped before the cast. "12px" gives 12 and
  // "abc" gives 0.
  width = static_cast<int>(std::clamp<long>(n, -0x7FFFFFFFL, 0x7FFFFFFFL));
  return TRUE;
}

LogoImageKind LogoImageKindOf(const CString& path) {
  const CString ext = GetExtension(path);
  if (ext == "jpeg" || ext == "jpg") return LogoImageKind::Jpeg;
  if (ext == "bmp") return LogoImageKind::Bmp;
  if (ext == "gif") return LogoImageKind::Gif;
  return LogoImageKind::None;
}

namespace {
constexpr const char* kInternal = "Internal";
}

LogoPreview CJXRLogoChoice::Loaded() const {
  // The built-in logo wins when both flags are set.
  if (internal != 0) return LogoPreview::Internal;
  if (logo != 0) return LogoPreview::File;
  return LogoPreview::Unavailable;
}

LogoPreview CJXRLogoChoice::ToggleNoLogo() {
  logo = logo != 0 ? 0 : 1;
  if (logo != 0) {
    // Turning the logo off clears the internal flag but not the path, so the path alone tells
    // which logo comes back.
    internal = path == kInternal ? 1 : 0;
    return internal != 0 ? LogoPreview::Internal : LogoPreview::File;
  }
  internal = 0;
  return LogoPreview::Unavailable;
}

bool CJXRLogoChoice::ToggleInternal(const CString& defaultLink) {
  internal = internal != 0 ? 0 : 1;
  const bool now = internal != 0;
  if (now) {
    // Link and path are overwritten here, and switching off again does not bring the earlier ones
    // back.
    link = defaultLink;
    path = kInternal;
  }
  // Turning the built-in logo off keeps a logo, with link and path as they are.
  logo = 1;
  return now;
}

// The link stays as it was.
void CJXRLogoChoice::PictureChosen(const CString& chosen) {
  path = chosen;
  internal = 0;
  logo = 1;
}

// Paths of this system use '/', those of stored templates and preferences
// may use '\': both separate.
namespace {
std::size_t LastSeparator(const CString& path) { return path.find_last_of("\\/"); }
}  // namespace

CString GetFolderOfPath(const CString& path) {
  const std::size_t at = LastSeparator(path);
  if (at != CString::npos) return path.substr(0, at + 1);
  // With an error code the call reports failure through it instead of throwing.
  std::error_code error;
  const std::filesystem::path cwd = std::filesystem::current_path(error);
  if (error || cwd.empty()) return ".";
  return cwd.string();
}

CString GetFileNameOfPath(const CString& path) {
  const std::size_t at = LastSeparator(path);
  return at == CString::npos ? path : path.substr(at + 1);
}

// Only the last extension goes: "a.b.txt" becomes "a.b".
CString RemoveExtension(const CString& path) {
  const std::size_t at = path.rfind('.');
  return at == CString::npos ? path : path.substr(0, at);
}

// The dot is not part of the result: "logo.gif" gives "gif", the form LogoImageKindOf compares
// with.
CString GetExtension(const CString& path) {
  const std::size_t at = path.rfind('.');
  return at == CString::npos ? CString() : path.substr(at + 1);
}

}  // namespace pm::rptdesigner
