#pragma once
// The values the element and preference pages decide, apart from their
// windows: font sizes typed or chosen, bold and weight, the preview font,
// the file a run generates, the delimiter choices, the column width typed,
// the logo choices of the general page, and the path helpers the pages and
// the template browser share.
#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "reports/rptdesigner/core/preferences.h"
#include "rptdesigner_core_export.h"

namespace pm::rptdesigner {

// The sizes of a size box, in list order.
inline constexpr int kFontSizes[] = {6,  8,  9,  10, 11, 12, 13, 14, 16, 18, 20,
                                     22, 24, 26, 28, 30, 36, 42, 48, 60, 72};
inline constexpr int kFontSizeCount = static_cast<int>(sizeof kFontSizes / sizeof kFontSizes[0]);
// The size's position in the list, -1 when it is not one of them.
RPTDESIGNER_CORE_API int FontSizeIndex(int size);
// The position of the list entry the text equals ("%d" of a size), else -1.
RPTDESIGNER_CORE_API int FontSizeEntry(const CString& text);

inline constexpr int kFallbackFontSize = 10;
inline constexpr DWORD kTrueTypeFontType = 0x0004;

// Choosing a face: a face that is not TrueType takes size 10 unless the size
// box shows an entry of the list. True when the size changes to 10.
RPTDESIGNER_CORE_API bool FaceChoiceResetsSize(DWORD fontType, const CString& sizeText);
// The size a typed text gives when the size box loses the focus: a list
// entry as it is; for a TrueType face a text without letters whose leading
// digits are a positive number; else the current size when it is usable (a
// TrueType face with a positive size, or a size of the list), else 10.
RPTDESIGNER_CORE_API int TypedFontSize(const CString& text, DWORD fontType, int currentSize);

inline constexpr LONG kBoldWeight = 700;
inline constexpr LONG kNormalWeight = 400;
inline bool IsBoldWeight(LONG weight) { return weight == kBoldWeight; }
inline LONG WeightOf(bool bold) { return bold ? kBoldWeight : kNormalWeight; }
// The font the preview shows: the record with the character height size + 3.
RPTDESIGNER_CORE_API LOGFONT PreviewFont(const LOGFONT& font);

// Output types.
inline constexpr int JXR_OUTPUT_HTML = 1;
inline constexpr int JXR_OUTPUT_RTF = 2;
inline constexpr int JXR_OUTPUT_TEXT = 3;
// The file a run writes for the type ("<folder>/<title>.htm", ".rtf", ".csv"
// for comma-delimited text, else ".txt"); FALSE for another type.
RPTDESIGNER_CORE_API BOOL GeneratedFileName(int type, const CString& folder, const CString& title,
                                            int delimiterKind, CString& path);

// Delimiter kinds.
inline constexpr int JXR_DELIMIT_COMMA = 0;
inline constexpr int JXR_DELIMIT_TAB = 1;
inline constexpr int JXR_DELIMIT_SPACE = 2;
inline constexpr int JXR_DELIMIT_OTHER = 3;
// A delimiter button chosen: its kind and text (the other one takes the
// edit's text).
RPTDESIGNER_CORE_API void ChooseDelimiter(CJXRExportSettings& settings, int kind,
                                          const CString& otherText);
// The width typed: FALSE (nothing to store) for an empty text, else its
// leading number, 0 when it has none.
RPTDESIGNER_CORE_API BOOL TypedColumnWidth(const CString& text, int& width);

// Picture kinds of a logo file by its extension (exact, lower case).
enum class LogoImageKind { None, Jpeg, Bmp, Gif };
RPTDESIGNER_CORE_API LogoImageKind LogoImageKindOf(const CString& path);

// What the logo preview shows.
enum class LogoPreview { Internal, File, Unavailable };

// The logo values of the general page and what its three controls do to them.
struct RPTDESIGNER_CORE_API CJXRLogoChoice {
  CString path;
  CString link;
  int logo = 0;      // nonzero: the component list shows a logo
  int internal = 0;  // nonzero: the built-in logo

  // What the page shows when it is loaded.
  LogoPreview Loaded() const;
  // "No Logo" clicked: the flag turns over; answers what the preview shows.
  LogoPreview ToggleNoLogo();
  // "Use Internal" clicked; the link a built-in logo leads to.
  // Answers whether the preview changes to the built-in logo.
  bool ToggleInternal(const CString& defaultLink);
  // A picture file that was shown: it becomes the logo.
  void PictureChosen(const CString& chosen);
};

// The path up to and including its last separator; without one, the
// current working folder (without a separator at its end), "." when it
// cannot be read.
RPTDESIGNER_CORE_API CString GetFolderOfPath(const CString& path);
// The text after the last separator, or the whole path.
RPTDESIGNER_CORE_API CString GetFileNameOfPath(const CString& path);
// The text before the last dot, or the whole path.
RPTDESIGNER_CORE_API CString RemoveExtension(const CString& path);
// The text after the last dot, or "".
RPTDESIGNER_CORE_API CString GetExtension(const CString& path);

}  // namespace pm::rptdesigner
