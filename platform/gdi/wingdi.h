/*
 * Declares the constants, plain structs and free functions through which drawing code works on a
 * device context. A caller obtains an HDC, selects objects into it, sets its mapping and
 * attributes, and then draws; the DC carries that state from call to call. Attribute setters hand
 * back the former value so that a routine can restore it, as DrawText does with the text
 * alignment, while SaveDC and RestoreDC bracket larger changes. Objects made by the Create calls
 * belong to the caller until deleted.
 */
#pragma once
// The device-context layer: GDI calls with GDI semantics over our own device
// contexts (raster bitmaps, printers, recordings, measuring contexts). Handles
// are the opaque ones of wintypes.h; coordinates are 32-bit logical units.
// Failing calls answer 0 (or FALSE / null) and set the last error. As in
// the programs that use them, all calls belong to the user-interface thread.
#include "platform/core/wintypes.h"
#include "platform_gdi_export.h"

// Map modes.
inline constexpr int MM_TEXT = 1;
// Window and viewport extents shape the mapping in these two modes. The isotropic one keeps a unit
// equally long on both axes; the anisotropic one lets each axis scale freely.
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
// These numbers are indexes for GetStockObject, not handles, and cannot be passed to SelectObject
// themselves.
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int DEFAULT_PALETTE = 15;

// Object types of GetObjectType.
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_PAL = 5;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
// A memory DC has its own type, so code asking whether a handle is a DC must accept both this and
// OBJ_DC.
inline constexpr DWORD OBJ_MEMDC = 10;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;
// Styles are numbers, not flags: PS_DASHDOT (3) has the same bits as PS_DASH and PS_DOT together.
// Mask first, then compare for equality.
inline constexpr int PS_STYLE_MASK = 0x0F;

// Brush styles.
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_PATTERN = 3;

// Binary raster operations (pen and brush mix modes).
inline constexpr int R2_BLACK = 1;
// Each code less one is a four-bit truth table, indexed by 2 * pen + destination. R2_COPYPEN is
// 13, and 12 is binary 1100, set exactly where the pen bit is 1; R2_XORPEN is 7, and 6 is 0110,
// set where the two differ.
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Ternary raster operations of the blits; any other ternary code works too.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 are a truth table indexed by 4 * pattern + 2 * source + destination. For SRCAND
// that byte is 0x88, with bits 7 and 3 set: the cases where source and destination are both 1.
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
// The table byte 0xF0 gives the same result for either source bit, so no source is needed. The
// same holds for PATINVERT, DSTINVERT, BLACKNESS and WHITENESS, but not for PATPAINT; PatBlt has
// no source to offer.
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Background modes.
inline constexpr int TRANSPARENT = 1;
// Controls the background behind the characters themselves. ExtTextOut's ETO_OPAQUE fills its
// rectangle whatever this mode is.
inline constexpr int OPAQUE = 2;

// Polygon fill modes.
inline constexpr int ALTERNATE = 1;
// The modes differ where an outline crosses itself: a five-pointed star drawn in one stroke keeps
// a hollow centre with ALTERNATE and is filled throughout with WINDING.
inline constexpr int WINDING = 2;

// Stretch modes.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// Text alignment.
inline constexpr UINT TA_NOUPDATECP = 0;
inline constexpr UINT TA_UPDATECP = 1;
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_RIGHT = 2;
// Alignment is two small fields, not single flags. This value contains TA_RIGHT's bit and also
// serves as the mask of the horizontal field, as TA_BASELINE does for the vertical one; mask, then
// compare. The zero values cannot be tested with & at all.
inline constexpr UINT TA_CENTER = 6;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BOTTOM = 8;
inline constexpr UINT TA_BASELINE = 24;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFF;
// Black is 0 and a valid colour, so a call that answers a COLORREF needs a different value for
// failure.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
// May be combined with ETO_OPAQUE. ExtTextOut writes the option bits as a number into recordings,
// so changing a value changes what existing recordings mean.
inline constexpr UINT ETO_CLIPPED = 0x0004;

// DrawText formats.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
// DrawText moves the text vertically only together with DT_SINGLELINE; if DT_BOTTOM is set as
// well, it wins.
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
// Has no effect together with DT_SINGLELINE, where the text stays on one line whatever its width.
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_TABSTOP = 0x0080;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_EXTERNALLEADING = 0x0200;
// DrawText then draws nothing and fits the rectangle to the text. The rectangle's width on entry
// still sets the wrapping limit.
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;
// With DT_WORDBREAK: a word wider than the rectangle is broken between
// characters, as a multi-line edit control breaks it.
inline constexpr UINT DT_EDITCONTROL = 0x2000;

// Region results and combine modes.
inline constexpr int ERROR = 0;
// An empty region is a success and differs from ERROR, so a result of 1 must not be handled as a
// failure.
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
// The first source less the second, so here the order of the sources matters.
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Device capabilities.
inline constexpr int HORZSIZE = 4;
// The SIZE pair is in millimetres, while HORZRES and VERTRES are in pixels.
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
// Distance from the paper's edge to the printable area, in device pixels: at 600 pixels an inch,
// 150 means a quarter of an inch. Subtract it when placing output relative to the sheet.
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
// These four are answers to the TECHNOLOGY query and only share a prefix with the DrawText
// formats. DT_RASPRINTER and DT_RIGHT are both 2, so a mix-up compiles silently.
inline constexpr int DT_PLOTTER = 0;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int DT_METAFILE = 5;
// The RC values are bits of the RASTERCAPS answer and are tested with &.
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_PALETTE = 0x0100;
inline constexpr int RC_STRETCHBLT = 0x0800;

// Font weights and character sets.
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;

// Device-independent bitmaps.
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
// The colour table then holds 16-bit indexes into the DC's palette in place of RGBQUAD entries.
inline constexpr UINT DIB_PAL_COLORS = 1;

// Printing.
inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;

struct LOGPEN {
  UINT lopnStyle;
  // In GDI only x counts as the pen width; y is ignored.
  POINT lopnWidth;
  COLORREF lopnColor;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  // Wide enough for a handle, because a BS_PATTERN brush carries its bitmap here.
  ULONG_PTR lbHatch;
};

struct TEXTMETRIC {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  // Not part of tmHeight, which is why DrawText adds it for DT_EXTERNALLEADING; tmInternalLeading
  // is already included in the height.
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
using TEXTMETRICA = TEXTMETRIC;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Step from row to row by this value, not by a width computed from the pixels, since rows may
  // end in padding.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

// Blue comes first in memory, whereas a COLORREF has red in its lowest byte and PALETTEENTRY
// starts with red. Convert field by field; a cast swaps red and blue.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Positive for rows stored bottom-up, negative for top-down, so take the absolute value before
  // computing sizes. Rows are padded to four bytes: 5 pixels of 24 bits need 15 bytes and take 16.
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // For bitmaps of up to 8 bits per pixel, 0 stands for the full table, such as 256 entries at 8
  // bits.
  DWORD biClrUsed;
  DWORD biClrImportant;
};

// Room for a full colour table of 256 entries, so that callers need no
// variable-length allocation; biClrUsed (or the bit count) says how many count.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Because of the fixed array, sizeof does not tell where pixels start in a packed bitmap. With
  // 16 colours they follow 40 + 16 * 4 = 104 bytes in, not 1064.
  RGBQUAD bmiColors[256];
};

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

// palNumEntries entries follow in palPalEntry; our fixed array holds 256.
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  // palNumEntries must not exceed 256, or a reader trusting it would run off the array.
  PALETTEENTRY palPalEntry[256];
};

using ABORTPROC = BOOL (*)(HDC, int);

struct DOCINFO {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
};

// The top byte tells the kinds of colour apart: 0 for plain RGB, 1 for an index, 2 for PALETTERGB.
// Index 5 becomes 0x01000005.
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }

// Objects.
PLATFORM_GDI_API HGDIOBJ GetStockObject(int index);
// Keep the returned object and select it back before deleting the new one; an object must not be
// deleted while a DC still uses it.
PLATFORM_GDI_API HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
PLATFORM_GDI_API BOOL DeleteObject(HGDIOBJ obj);
PLATFORM_GDI_API DWORD GetObjectType(HGDIOBJ obj);
PLATFORM_GDI_API int GetObject(HGDIOBJ obj, int size, LPVOID out);
PLATFORM_GDI_API HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
PLATFORM_GDI_API HPEN CreatePen(int style, int width, COLORREF color);
PLATFORM_GDI_API HPEN CreatePenIndirect(const LOGPEN* lp);
PLATFORM_GDI_API HBRUSH CreateSolidBrush(COLORREF color);
PLATFORM_GDI_API HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
PLATFORM_GDI_API HBRUSH CreatePatternBrush(HBITMAP bitmap);
PLATFORM_GDI_API HFONT CreateFontIndirect(const LOGFONT* lf);
PLATFORM_GDI_API HFONT CreateFont(int height, int width, int escapement, int orientation,
                                  int weight, DWORD italic, DWORD underline, DWORD strikeOut,
                                  DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                                  DWORD quality, DWORD pitchAndFamily, LPCSTR face);
PLATFORM_GDI_API HPALETTE CreatePalette(const LOGPALETTE* lp);
// Palettes have their own selection call, and RealizePalette must follow for the selected entries
// to take effect.
PLATFORM_GDI_API HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground);
PLATFORM_GDI_API UINT RealizePalette(HDC hdc);
PLATFORM_GDI_API UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out);
// Stores entries start to start + count - 1, as far as the palette has
// them; answers how many were stored (0 when start is past the end).
PLATFORM_GDI_API UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count,
                                        const PALETTEENTRY* in);
// Gives the palette 1 to 256 entries; added entries are black with flags 0.
PLATFORM_GDI_API BOOL ResizePalette(HPALETTE pal, UINT entries);
PLATFORM_GDI_API UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color);

// Device contexts.
PLATFORM_GDI_API HDC CreateCompatibleDC(HDC hdc);
PLATFORM_GDI_API BOOL DeleteDC(HDC hdc);
PLATFORM_GDI_API int SaveDC(HDC hdc);
// Takes the level that SaveDC answered and also drops any states saved after it. DrawText calls it
// only for a nonzero level, since 0 means nothing was saved.
PLATFORM_GDI_API BOOL RestoreDC(HDC hdc, int saved);
PLATFORM_GDI_API int GetDeviceCaps(HDC hdc, int index);

// Mapping.
PLATFORM_GDI_API int SetMapMode(HDC hdc, int mode);
PLATFORM_GDI_API int GetMapMode(HDC hdc);
// Device x is (x - window origin) * viewport extent / window extent + viewport origin. With both
// origins 0 and extents of 1000 and 500, logical 200 lands on pixel 100.
PLATFORM_GDI_API BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE prev);
PLATFORM_GDI_API BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE prev);
PLATFORM_GDI_API BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT prev);
PLATFORM_GDI_API BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT prev);
PLATFORM_GDI_API BOOL GetWindowExtEx(HDC hdc, LPSIZE out);
PLATFORM_GDI_API BOOL GetViewportExtEx(HDC hdc, LPSIZE out);
PLATFORM_GDI_API BOOL GetWindowOrgEx(HDC hdc, LPPOINT out);
PLATFORM_GDI_API BOOL GetViewportOrgEx(HDC hdc, LPPOINT out);
// Converts the points in place, so copy them first if the logical values are still needed.
PLATFORM_GDI_API BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
PLATFORM_GDI_API BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);

// Attributes.
PLATFORM_GDI_API int SetROP2(HDC hdc, int rop);
PLATFORM_GDI_API int GetROP2(HDC hdc);
PLATFORM_GDI_API int SetBkMode(HDC hdc, int mode);
PLATFORM_GDI_API int GetBkMode(HDC hdc);
PLATFORM_GDI_API COLORREF SetBkColor(HDC hdc, COLORREF color);
PLATFORM_GDI_API COLORREF GetBkColor(HDC hdc);
PLATFORM_GDI_API COLORREF SetTextColor(HDC hdc, COLORREF color);
PLATFORM_GDI_API COLORREF GetTextColor(HDC hdc);
PLATFORM_GDI_API UINT SetTextAlign(HDC hdc, UINT align);
PLATFORM_GDI_API UINT GetTextAlign(HDC hdc);
PLATFORM_GDI_API int SetTextCharacterExtra(HDC hdc, int extra);
PLATFORM_GDI_API int GetTextCharacterExtra(HDC hdc);
PLATFORM_GDI_API int SetPolyFillMode(HDC hdc, int mode);
PLATFORM_GDI_API int SetStretchBltMode(HDC hdc, int mode);
PLATFORM_GDI_API BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT prev);

// Lines and shapes.
PLATFORM_GDI_API BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT prev);
PLATFORM_GDI_API BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out);
PLATFORM_GDI_API BOOL LineTo(HDC hdc, int x, int y);
PLATFORM_GDI_API BOOL Polyline(HDC hdc, const POINT* pts, int count);
PLATFORM_GDI_API BOOL Polygon(HDC hdc, const POINT* pts, int count);
PLATFORM_GDI_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_GDI_API BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width,
                                int height);
PLATFORM_GDI_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_GDI_API BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                          int y2);
// The wedge of the ellipse in the box from the radial through (x1, y1)
// counter-clockwise to the radial through (x2, y2), outlined with the pen
// and filled with the brush; drawn (and recorded) as one polygon.
PLATFORM_GDI_API BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                          int y2);
PLATFORM_GDI_API int FillRect(HDC hdc, const RECT* rc, HBRUSH brush);
PLATFORM_GDI_API int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush);
PLATFORM_GDI_API BOOL InvertRect(HDC hdc, const RECT* rc);
// Drawn by inversion, so a second call with the same rectangle removes it; calls must be paired.
PLATFORM_GDI_API BOOL DrawFocusRect(HDC hdc, const RECT* rc);
PLATFORM_GDI_API BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);

// Regions (coordinates are those of the device for clipping, as in GDI).
PLATFORM_GDI_API HRGN CreateRectRgn(int left, int top, int right, int bottom);
PLATFORM_GDI_API HRGN CreateRectRgnIndirect(const RECT* rc);
PLATFORM_GDI_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
PLATFORM_GDI_API HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width,
                                         int height);
PLATFORM_GDI_API HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode);
// dest must already be a valid region, for its contents are replaced rather than a new handle
// made. It may also be one of the sources.
PLATFORM_GDI_API int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
PLATFORM_GDI_API int OffsetRgn(HRGN rgn, int dx, int dy);
PLATFORM_GDI_API int GetRgnBox(HRGN rgn, LPRECT out);
PLATFORM_GDI_API BOOL PtInRegion(HRGN rgn, int x, int y);
PLATFORM_GDI_API BOOL EqualRgn(HRGN a, HRGN b);
PLATFORM_GDI_API BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
PLATFORM_GDI_API BOOL PaintRgn(HDC hdc, HRGN rgn);
PLATFORM_GDI_API BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
PLATFORM_GDI_API BOOL InvertRgn(HDC hdc, HRGN rgn);
// The DC takes a copy, so the caller still owns and deletes rgn. A null region removes the
// clipping.
PLATFORM_GDI_API int SelectClipRgn(HDC hdc, HRGN rgn);
// Can only shrink the clip area; wrap it in SaveDC and RestoreDC, as DrawText does, to get the
// former one back.
PLATFORM_GDI_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
PLATFORM_GDI_API int GetClipBox(HDC hdc, LPRECT out);

// Text.
PLATFORM_GDI_API BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
PLATFORM_GDI_API BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR text,
                                 UINT count, const int* dx);
// rc is written to only with DT_CALCRECT, and a negative count means that text is zero-terminated.
PLATFORM_GDI_API int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rc, UINT format);
PLATFORM_GDI_API BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE out);
PLATFORM_GDI_API BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out);
PLATFORM_GDI_API int GetTextFace(HDC hdc, int size, LPSTR out);

// Bitmaps and pixels.
PLATFORM_GDI_API HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
PLATFORM_GDI_API HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                                      const void* bits);
PLATFORM_GDI_API HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init,
                                        const void* bits, const BITMAPINFO* info, UINT usage);
// Without this flag CreateDIBitmap leaves the pixels unset and does not use the bits passed to it.
inline constexpr DWORD CBM_INIT = 4;
PLATFORM_GDI_API BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy,
                             DWORD rop);
PLATFORM_GDI_API BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy,
                                 int sw, int sh, DWORD rop);
PLATFORM_GDI_API int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw,
                                   int sh, const void* bits, const BITMAPINFO* info, UINT usage,
                                   DWORD rop);
PLATFORM_GDI_API int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy,
                                       UINT startScan, UINT lines, const void* bits,
                                       const BITMAPINFO* info, UINT usage);
PLATFORM_GDI_API int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                               BITMAPINFO* info, UINT usage);
PLATFORM_GDI_API COLORREF GetPixel(HDC hdc, int x, int y);
PLATFORM_GDI_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);

// Printing.
PLATFORM_GDI_API int SetAbortProc(HDC hdc, ABORTPROC proc);
// Opens the job; each page then goes between StartPage and EndPage, and EndDoc finishes it.
// AbortDoc takes the place of EndDoc when the job is to be dropped.
PLATFORM_GDI_API int StartDoc(HDC hdc, const DOCINFO* di);
PLATFORM_GDI_API int EndDoc(HDC hdc);
PLATFORM_GDI_API int AbortDoc(HDC hdc);
PLATFORM_GDI_API int StartPage(HDC hdc);
PLATFORM_GDI_API int EndPage(HDC hdc);
