#pragma once
// The drawing resources that every result of the browser shares: the
// normal, bold, underlined link and fixed fonts, the find-mark arrow, the
// tree buttons, the checkered patterns and their brushes, the edit and
// hand cursors, and the metrics taken from the normal font. Made once per
// process by InitReportGraphics, freed by FreeReportGraphics.
#include <string>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"

namespace pm::reportnav::report {

inline constexpr UINT kBmpFindMark = 6050;
inline constexpr UINT kBmpPlusBox = 2082;
inline constexpr UINT kBmpMinusBox = 2083;
inline constexpr UINT kBmpCheckered = 6030;
inline constexpr UINT kBmpGrayCheckered = 6430;
inline constexpr UINT kCurEdit = 3126;
inline constexpr UINT kCurHand = 6433;

struct ReportGraphics {
  bool made = false;
  HFONT normal = nullptr;
  HFONT bold = nullptr;
  HFONT link = nullptr;
  HFONT fixed = nullptr;
  HBITMAP findMark = nullptr;
  HBITMAP plusBox = nullptr;
  HBITMAP minusBox = nullptr;
  HBITMAP checkered = nullptr;
  HBITMAP grayCheckered = nullptr;
  HBRUSH checkeredBrush = nullptr;
  HBRUSH grayCheckeredBrush = nullptr;
  HCURSOR editCursor = nullptr;
  HCURSOR handCursor = nullptr;
  SIZE findMarkSize{0, 0};
  // Half the average character width of the normal font.
  int gap = 0;
  // Character height minus internal leading.
  int defaultLineHeight = 0;
  int iconMargin = 2;
  int smallBoxWidth = 12;
  int smallBoxHeight = 12;
  // The default line height, at least the small box plus 2; also the item
  // height of the browser's lists and combo boxes.
  int minRowHeight = 0;
  // The colour that bitmaps mark transparent.
  COLORREF transparent = 0x00FF00FF;
  std::string caption;
  // The face of the fixed font (by the system language).
  std::string fixedFace;
};

const ReportGraphics& Graphics();
// Makes the shared resources once; metrics come from the window's context
// (null: the measuring context of the result grid host).
void InitReportGraphics(HWND window);
// Frees them and allows a new InitReportGraphics.
void FreeReportGraphics();
// The shell's resource, font, row-height and result-deletion calls go to
// the results.
void InstallResults();
// The find-mark column: the arrow width plus two gaps.
int FindMarkColumnWidth();

}  // namespace pm::reportnav::report

namespace pm::reportnav::report {

// The process-wide icons table ("Icons"): one row per bitmap, in order;
// icon number = row position, 0 meaning none. 0 before LoadIcons.
HRTM IconsTable();
// Makes the icons table with the built-in bitmaps (a table found by its name
// is taken over), and frees it.
void LoadIcons();
void FreeIcons();
// Appends a row for the bitmap resource unless one has that number.
void AddIconResource(UINT resource);
// The bitmap of an icon value map row's icon: none for a missing row or
// table, a null "Value", icon 0 or a bitmap that did not load.
HBITMAP GetIconBitmap(HRTMROW mapRow, HRTM icons);
// The bitmap of an icon number (none for 0 or out of range).
HBITMAP IconBitmap(LONG icon);

}  // namespace pm::reportnav::report
