#pragma once
// The drawing toolbox of the controls: a device context with helpers for
// flat and raised rectangles, buttons, bitmaps (opaque, transparent,
// overlaid, greyed) and highlighted text; bitmaps whose marker colours
// become the current system colours; bitmaps drawn with one colour
// transparent; and one process-wide set of pens and brushes in the system
// colours. Everything draws through the device-context layer, so the raster
// backend gives exact pixels.
#include <span>
#include <string>

#include "platform/core/wintypes.h"
#include "platform/gdi/wingdi.h"
#include "uicontrols_export.h"

namespace pm::uicontrols {

// Owns a bitmap handle (or borrows one, see Detach); the class library's
// bitmap object, which the platform layer does not offer.
class UICONTROLS_API OwnedBitmap {
 public:
  OwnedBitmap() = default;
  explicit OwnedBitmap(HBITMAP bitmap) : m_hObject(bitmap) {}
  virtual ~OwnedBitmap();
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;

  HBITMAP GetSafeHandle() const { return m_hObject; }
  operator HBITMAP() const { return m_hObject; }
  void Attach(HBITMAP bitmap);
  HBITMAP Detach();
  void DeleteObject();
  // Width and height of the bitmap; 0 x 0 without one.
  SIZE Size() const;

 protected:
  HBITMAP m_hObject = nullptr;
};

// The drawing state shared by all drawing contexts of the library, made on
// first use.
struct DrawingState {
  bool newLook = true;
  COLORREF face = 0, shadow = 0, highlight = 0, buttonText = 0, frame = 0;
  COLORREF light = RGB(192, 192, 192);
  COLORREF dark = RGB(0, 0, 0);
  HDC colorDC = nullptr;  // sm_CDCTemp
  HDC monoDC = nullptr;   // sm_CDCMono
  HBRUSH halftone = nullptr;
  HBRUSH highlightBrush = nullptr;
  HBRUSH shadowBrush = nullptr;
};
UICONTROLS_API DrawingState& SharedDrawingState();
// Tests: frees the shared state; the next use makes it again with the
// colours of that moment.
UICONTROLS_API void ResetSharedDrawingState();

}  // namespace pm::uicontrols

enum KwState3D { kwState3DRaised = 0, kwState3DPushed = 1, kwState3DSunken = 2 };

// Toolbar button state bits of ExtDrawBitmapButton.
inline constexpr UINT TBBS_CHECKED = 0x10000;
inline constexpr UINT TBBS_PRESSED = 0x20000;
inline constexpr UINT TBBS_DISABLED = 0x40000;
inline constexpr UINT TBBS_INDETERMINATE = 0x100000;

// Flags of ExtDrawText.
inline constexpr UINT KWDT_HIGHLIGHT = 0x01;
inline constexpr UINT KWDT_FRAMED = 0x02;
inline constexpr UINT KWDT_FACE = 0x04;
inline constexpr UINT KWDT_NOFILL = 0x08;
inline constexpr UINT KWDT_GRAYED = 0x10;

struct CKWColorTranslationMap {
  DWORD m_rgb;  // colour-table order: blue in the lowest byte, red in the third
  int m_nSysColor;
};

class UICONTROLS_API CKWExtBitmap : public pm::uicontrols::OwnedBitmap {
 public:
  static CKWColorTranslationMap toolButtonMap[];
  static const int numToolButtonMaps;
  static CKWColorTranslationMap listIconMap[];
  static const int numListIconMaps;
  static CKWColorTranslationMap listSelIconMap[];
  static const int numListSelIconMaps;

  explicit CKWExtBitmap(CKWColorTranslationMap* map = toolButtonMap, int count = 4);
  // Loads the bitmap resource of that name (or MAKEINTRESOURCE number) from
  // the current resource module; nonzero when a bitmap was made.
  BOOL LoadBitmap(LPCSTR name);
  SIZE GetDimensions() const { return SIZE{m_nWidth, m_nHeight}; }
  // Loads the remembered resource again with the colours of now; the old
  // bitmap stays when that fails.
  void OnSysColorChange();

  HINSTANCE m_hInstance = nullptr;
  std::string m_hResource;  // the resource found: its name, or "#n"
  int m_nWidth = 0;
  int m_nHeight = 0;
  CKWColorTranslationMap* m_pMap = nullptr;
  int m_nMapCount = 0;

 private:
  HBITMAP Load(HINSTANCE module, LPCSTR name);
};

class UICONTROLS_API CKWTransBmp : public pm::uicontrols::OwnedBitmap {
 public:
  CKWTransBmp() = default;
  // Borrows a bitmap: it is let go, not deleted, at destruction.
  explicit CKWTransBmp(HBITMAP borrowed);
  ~CKWTransBmp() override;

  int GetWidth();
  int GetHeight();
  void Draw(HDC dc, int x, int y);
  // One colour transparent (-1: the top-left pixel's). The mask is made at
  // the first call; later calls keep it whatever colour they pass. Stretched
  // to w x h when w is not 0.
  void DrawTrans(HDC dc, int x, int y, COLORREF transparent = 0xFFFFFFFF, int w = 0, int h = 0);

  int m_nWidth = 0;
  int m_nHeight = 0;
  HBITMAP m_hMask = nullptr;
  BOOL m_bBorrowed = FALSE;

 private:
  void ReadSize();
};

class UICONTROLS_API CKWExtDC {
 public:
  explicit CKWExtDC(HDC dc);
  ~CKWExtDC() { m_hDC = m_hAttribDC = nullptr; }  // the context itself stays
  CKWExtDC(const CKWExtDC&) = delete;
  CKWExtDC& operator=(const CKWExtDC&) = delete;
  HDC GetSafeHdc() const { return m_hDC; }

  void ExtRect(int x, int y, int w, int h);
  void ExtFrameRect(int x, int y, int w, int h, BOOL noCorners);
  void ExtTopLeftJoin(int x, int y, int w, int h);
  void ExtRightBottomJoin(int x, int y, int w, int h);

  void ExtDrawButtonBase(int x, int y, int w, int h, BOOL frame);
  void ExtDrawRaisedButton(int x, int y, int w, int h, BOOL frame);
  void ExtDrawInset(int x, int y, int w, int h, BOOL frame);
  void ExtDrawDepressedButton(int x, int y, int w, int h);
  void NewExtDrawRaisedButton(int x, int y, int w, int h);
  void NewExtDrawInset(int x, int y, int w, int h);
  void ExtDrawInvertFrame(const RECT& rect);

  void ExtDrawBitmapButton(CKWExtBitmap& bitmap, int x, int y, int w, int h, UINT state);
  void ExtDrawBitmap(CKWExtBitmap& bitmap, int x, int y, int w, int h);
  void ExtDrawGrayedBitmap(CKWExtBitmap& bitmap, int x, int y, int w, int h);
  void ExtDrawBitmap(HBITMAP bitmap, int x, int y, BOOL transparent, COLORREF colour, int w = 0,
                     int h = 0);
  void ExtOverlayBitmap(HBITMAP first, HBITMAP second, int x, int y);
  void ExtDraw3DBox(const RECT& rect, HBITMAP bitmap, KwState3D state, WORD frameWidth,
                    BOOL roundCorners, const char* text, UINT format);

  void ExtText(const char* text, const RECT& rect, int unused);
  int ExtDrawText(const char* text, int length, const RECT* rect, UINT format, UINT flags);
  SIZE ExtGetTextExtent(const char* text, int length, UINT format);

  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;
};

// The standard pens in the system colours, one instance per process.
class UICONTROLS_API CKWStdPen {
 public:
  static CKWStdPen Pen;
  HPEN m_pFrame1 = nullptr, m_pFrame2 = nullptr;
  HPEN m_pShadow1 = nullptr, m_pShadow2 = nullptr;
  HPEN m_pHighlight1 = nullptr, m_pHighlight2 = nullptr;
  HPEN m_pBlue1 = nullptr, m_pBlue2 = nullptr;
  HPEN m_pFace1 = nullptr, m_pFace2 = nullptr;
  HPEN m_pWindowText = nullptr;
  HPEN m_pHighlightText = nullptr;

  // The instance is loaded when the library is loaded and unloaded when it
  // is unloaded; other objects only copy its handles.
  CKWStdPen() = default;
  CKWStdPen(const CKWStdPen&) = default;
  CKWStdPen& operator=(const CKWStdPen&) = default;
  void Load();
  void Unload();
  // After a change of the system colours.
  static void Reload();
};

// The standard brushes in the system colours, one instance per process.
class UICONTROLS_API CKWStdBrush {
 public:
  static CKWStdBrush Brush;
  HBRUSH m_pFrame = nullptr, m_pFace = nullptr, m_pShadow = nullptr, m_pHighlight = nullptr;
  HBRUSH m_pWindow = nullptr, m_pWhite = nullptr, m_pBlack = nullptr, m_pBlue = nullptr;

  CKWStdBrush() = default;
  CKWStdBrush(const CKWStdBrush&) = default;
  CKWStdBrush& operator=(const CKWStdBrush&) = default;
  void Load();
  void Unload();
  static void Reload();
};

namespace pm::uicontrols {
// A bitmap of a packed DIB (40-byte header, colour table, bits) whose marker
// colours among the first 16 table entries become the system colours of the
// map; null for bytes that are no such bitmap. Its size goes to *size.
UICONTROLS_API HBITMAP TranslatedBitmapFromDib(std::span<const BYTE> dib,
                                               const CKWColorTranslationMap* map, int count,
                                               SIZE* size);
}  // namespace pm::uicontrols

// Draws the bitmap at the point with white transparent, in its own size.
extern "C" UICONTROLS_API void KWPaintMaskedBitmap(HDC dc, HBITMAP bitmap, POINT* at);
