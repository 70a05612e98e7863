/*
 * Draws classic 3D buttons, bevels, text and bitmaps with GDI, in the current system colours.
 * Bitmap resources have their marker colours replaced before decoding, and a colour change repeats
 * that from the remembered resource name. The drawing calls share one lazily built set of colours,
 * brushes and two memory DCs, so a call that selects something into those DCs must select the old
 * object back. Separate standard pens and brushes are created at library load and serve the box
 * and text routines. Most shapes are built from plain rectangles filled with the DC's background
 * colour, so the colour is set just before each shape.
 */
#include "uikits/uicontrols/kw_extdc.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <memory>
#include "platform/core/resources.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/gdi_device.h"
#include "uikits/uicontrols/kw_syscolors.h"

using pm::uicontrols::KWSysColor;

namespace pm::uicontrols {

OwnedBitmap::~OwnedBitmap() { DeleteObject(); }

// Takes ownership of the handle. The bitmap held so far is deleted first, so the argument must not
// be the handle already held.
void OwnedBitmap::Attach(HBITMAP bitmap) {
  DeleteObject();
  m_hObject = bitmap;
}

// Gives ownership to the caller: with the handle cleared, the destructor has nothing left to
// delete. Borrowed bitmaps depend on this.
HBITMAP OwnedBitmap::Detach() {
  HBITMAP h = m_hObject;
  m_hObject = nullptr;
  return h;
}

void OwnedBitmap::DeleteObject() {
  if (m_hObject != nullptr) ::DeleteObject(m_hObject);
  m_hObject = nullptr;
}

// Answers 0 x 0 both for an empty holder and when GDI cannot describe the handle, so callers need
// no separate error check.
SIZE OwnedBitmap::Size() const {
  BITMAP bm{};
  if (m_hObject == nullptr || GetObject(m_hObject, sizeof bm, &bm) == 0) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

namespace {

struct StateHolder {
  std::unique_ptr<DrawingState> state;
  ~StateHolder() { Free(); }
  // Deletes the GDI objects by hand, because DrawingState is released here as plain handles. The
  // pointer ends up null, which makes a second call harmless and lets SharedDrawingState build a
  // new set.
  void Free() {
    if (!state) return;
    if (state->colorDC) DeleteDC(state->colorDC);
    if (state->monoDC) DeleteDC(state->monoDC);
    for (HBRUSH b : {state->halftone, state->highlightBrush, state->shadowBrush}) {
      if (b) ::DeleteObject(b);
    }
    state.reset();
  }
};

// A function-local static is built on first use, so constructors of static objects elsewhere can
// already reach it.
StateHolder& Holder() {
  static StateHolder holder;
  return holder;
}

// An 8 x 8 checkerboard of two colours as a pattern brush.
HBRUSH MakeHalftone(COLORREF a, COLORREF b) {
  pm::platform::gdi::Pixmap px;
  px.width = px.height = 8;
  px.pixels.resize(64);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      px.pixels[static_cast<size_t>(y * 8 + x)] =
          pm::platform::gdi::PixelFromColor((x + y) % 2 == 0 ? a : b);
    }
  }
  HBITMAP bitmap = pm::platform::gdi::CreateBitmapFromPixmap(std::move(px));
  HBRUSH brush = bitmap ? CreatePatternBrush(bitmap) : nullptr;
  // A pattern brush does not need its bitmap after creation, so the bitmap is deleted here whether
  // or not the brush could be made.
  if (bitmap) ::DeleteObject(bitmap);
  return brush;
}

}  // namespace

// Builds the set on the first call and returns the same object afterwards. The colours are those
// of the moment it was built; the reference is valid until ResetSharedDrawingState frees the
// object.
DrawingState& SharedDrawingState() {
  StateHolder& h = Holder();
  if (!h.state) {
    auto s = std::make_unique<DrawingState>();
    s->newLook = kPlatformVersion > 777;
    s->face = KWSysColor(COLOR_BTNFACE);
    s->shadow = KWSysColor(COLOR_BTNSHADOW);
    s->highlight = s->newLook ? KWSysColor(COLOR_BTNHIGHLIGHT) : RGB(255, 255, 255);
    s->buttonText = KWSysColor(COLOR_BTNTEXT);
    s->frame = KWSysColor(COLOR_WINDOWFRAME);
    s->colorDC = CreateCompatibleDC(nullptr);
    s->monoDC = CreateCompatibleDC(nullptr);
    s->halftone = MakeHalftone(s->face, s->highlight);
    s->highlightBrush = CreateSolidBrush(KWSysColor(COLOR_BTNHIGHLIGHT));
    s->shadowBrush = CreateSolidBrush(KWSysColor(COLOR_BTNSHADOW));
    // A part that could not be made leaves its drawing calls failing one by
    // one (they check for null) instead of stopping the program.
    h.state = std::move(s);
  }
  return *h.state;
}

// Makes the next SharedDrawingState call read the system colours afresh. References obtained
// earlier dangle after this, so fetch the state again in each drawing call instead of keeping it.
void ResetSharedDrawingState() { Holder().Free(); }

}  // namespace pm::uicontrols

using pm::uicontrols::SharedDrawingState;

// --- System-colour bitmaps ---

CKWColorTranslationMap CKWExtBitmap::toolButtonMap[] = {
    {0x000000, COLOR_BTNTEXT},
    {0x808080, COLOR_BTNSHADOW},
    {0xC0C0C0, COLOR_BTNFACE},
    {0xFFFFFF, COLOR_BTNHIGHLIGHT},
};
// Must equal the number of rows above. The white row has to stay last, because the constructor
// leaves it out by shortening the count to 3.
const int CKWExtBitmap::numToolButtonMaps = 4;
// Keys are written 0xRRGGBB, the reverse of a COLORREF, to match how the colour table is read
// below. 0xFFFF00 is therefore yellow, not cyan.
CKWColorTranslationMap CKWExtBitmap::listIconMap[] = {{0xFFFF00, COLOR_WINDOW}};
const int CKWExtBitmap::numListIconMaps = 1;
CKWColorTranslationMap CKWExtBitmap::listSelIconMap[] = {{0xFFFF00, COLOR_HIGHLIGHT}};
const int CKWExtBitmap::numListSelIconMaps = 1;

// Keeps a pointer to the map, so the table must outlive the bitmap. A negative count becomes 0,
// which means no translation. With the tool button map cut to 3 rows, white pixels stay white
// instead of taking the system highlight colour.
CKWExtBitmap::CKWExtBitmap(CKWColorTranslationMap* map, int count)
    : m_pMap(map), m_nMapCount(std::max(0, count)) {
  const pm::uicontrols::DrawingState& st = SharedDrawingState();
  // The old look has no highlight colour of its own for tool buttons.
  if (map == toolButtonMap && count == 4 && !st.newLook) m_nMapCount = 3;
}

namespace pm::uicontrols {

// Expects a packed DIB: header, colour table, then pixels, without a file header. It patches a
// private copy, so the resource keeps its marker colours and can be translated again after the
// system colours change. The caller owns the returned bitmap; null means a malformed or
// undecodable DIB.
HBITMAP TranslatedBitmapFromDib(std::span<const BYTE> res, const CKWColorTranslationMap* map,
                                int count, SIZE* size) {
  if (res.size() < sizeof(BITMAPINFOHEADER)) return nullptr;
  std::vector<BYTE> dib(res.begin(), res.end());
  DWORD headerSize = 0;
  WORD bitCount = 0;
  DWORD used = 0;
  // The fields are copied out byte by byte because the buffer promises no alignment. Offsets 14
  // and 32 are the bit count and the number of colours used in a BITMAPINFOHEADER.
  std::memcpy(&headerSize, dib.data(), 4);
  std::memcpy(&bitCount, dib.data() + 14, 2);
  std::memcpy(&used, dib.data() + 32, 4);
  if (headerSize != 40) return nullptr;
  // The colour table: the colours used, or all the bit count can index.
  const size_t entries =
      bitCount <= 8 ? (used != 0 ? size_t{used} : (size_t{1} << bitCount)) : size_t{used};
  // Guards the patch loop against reading past the buffer. A 4-bit image with a used count of 0
  // has 16 entries, so it needs at least 40 + 64 = 104 bytes.
  if (entries > 256 || 40 + entries * 4 > dib.size()) return nullptr;
  // Marker colours of the first 16 table entries become the system colours.
  const size_t patched = std::min<size_t>(entries, 16);
  for (size_t i = 0; i < patched; ++i) {
    BYTE* e = dib.data() + 40 + i * 4;
    // Table entries are stored blue, green, red. Bytes 00 FF FF thus give 0xFFFF00, which matches
    // the yellow key of the list icon maps.
    const DWORD rgb = DWORD(e[0]) | (DWORD(e[1]) << 8) | (DWORD(e[2]) << 16);
    for (int m = 0; m < count && map; ++m) {
      if (map[m].m_rgb != rgb) continue;
      const COLORREF c = KWSysColor(map[m].m_nSysColor);
      e[0] = GetBValue(c);
      e[1] = GetGValue(c);
      e[2] = GetRValue(c);
      // The first matching row wins. Stopping here also keeps the new colour from being taken for
      // another marker and translated twice.
      break;
    }
  }
  pm::platform::gdi::Pixmap px;
  if (pm::platform::gdi::DecodeDib(dib.data(), dib.size(), px) != pm::platform::gdi::DibError::None)
    return nullptr;
  if (size) *size = SIZE{px.width, px.height};
  return pm::platform::gdi::CreateBitmapFromPixmap(std::move(px));
}

}  // namespace pm::uicontrols

// Returns the new bitmap without storing it, so the caller decides when the old one goes. The
// recorded width and height change only on success.
HBITMAP CKWExtBitmap::Load(HINSTANCE module, LPCSTR name) {
  SIZE size{0, 0};
  HBITMAP b = pm::uicontrols::TranslatedBitmapFromDib(
      pm::platform::FindResourceBytes(module, name, RT_BITMAP), m_pMap, m_nMapCount, &size);
  if (b) {
    m_nWidth = size.cx;
    m_nHeight = size.cy;
  }
  return b;
}

// The old bitmap is dropped before anything else, so a failed load leaves the object empty rather
// than showing the previous picture.
BOOL CKWExtBitmap::LoadBitmap(LPCSTR name) {
  DeleteObject();
  if (name == nullptr) return FALSE;
  m_hInstance = AfxGetResourceHandle();
  // The name is kept as a string of its own, so the caller's buffer may go away. An integer id
  // such as 130 becomes "#130", the Win32 text form of a numeric resource id, and can be passed as
  // a name again on reload.
  m_hResource = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name))
                                     : std::string(name);
  HBITMAP bitmap = Load(m_hInstance, name);
  if (bitmap == nullptr) {
    m_hResource.clear();
    return FALSE;
  }
  m_hObject = bitmap;
  return TRUE;
}

// Reloads the resource so that its markers pick up the new system colours. The old bitmap is
// replaced only once the new one exists, so on failure the previous picture stays usable. Without
// a remembered resource name nothing happens.
void CKWExtBitmap::OnSysColorChange() {
  if (m_hResource.empty()) return;
  const int w = m_nWidth, h = m_nHeight;
  HBITMAP bitmap = Load(m_hInstance, m_hResource.c_str());
  if (bitmap == nullptr) {
    m_nWidth = w;
    m_nHeight = h;
    return;
  }
  Attach(bitmap);
}

// --- Transparent bitmaps ---

CKWTransBmp::CKWTransBmp(HBITMAP borrowed) : OwnedBitmap(borrowed), m_bBorrowed(TRUE) {}

// The mask is always this object's own, while the bitmap may be the caller's. A borrowed handle
// must be detached here, because the base destructor runs next and deletes whatever is still held.
CKWTransBmp::~CKWTransBmp() {
  if (m_hMask) ::DeleteObject(m_hMask);
  if (m_bBorrowed) Detach();
}

// Measures once and keeps the result; a size of 0 x 0 stands for not yet measured.
void CKWTransBmp::ReadSize() {
  if (m_nWidth == 0 && m_nHeight == 0) {
    const SIZE s = Size();
    m_nWidth = s.cx;
    m_nHeight = s.cy;
  }
}

int CKWTransBmp::GetWidth() {
  ReadSize();
  return m_nWidth;
}

int CKWTransBmp::GetHeight() {
  ReadSize();
  return m_nHeight;
}

void CKWTransBmp::Draw(HDC dc, int x, int y) {
  if (m_hObject == nullptr || dc == nullptr) return;
  ReadSize();
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, m_hObject);
  BitBlt(dc, x, y, m_nWidth, m_nHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

// Draws the bitmap while leaving the target visible wherever the mask is white. The result is
// composed in an off-screen copy of the target and copied back in one step, so the intermediate
// XOR stages never show on the target. A width of 0 means natural size; any other width stretches
// to w by h.
void CKWTransBmp::DrawTrans(HDC dc, int x, int y, COLORREF transparent, int w, int h) {
  if (m_hObject == nullptr || dc == nullptr) return;
  ReadSize();
  const int bw = m_nWidth, bh = m_nHeight;
  if (bw <= 0 || bh <= 0) return;
  HDC image = CreateCompatibleDC(dc);
  HGDIOBJ oldImage = SelectObject(image, m_hObject);
  // The mask is made on the first call and reused, so the transparent colour counts only then. The
  // value 0xFFFFFFFF asks for the colour of the top left pixel.
  if (m_hMask == nullptr) {
    // Colour-to-monochrome copy: pixels of the background colour turn white.
    if (transparent == 0xFFFFFFFF) transparent = GetPixel(image, 0, 0);
    m_hMask = CreateBitmap(bw, bh, 1, 1, nullptr);
    HDC mono = CreateCompatibleDC(dc);
    HGDIOBJ oldMono = SelectObject(mono, m_hMask);
    // GDI compares pixels with the background colour of the source DC in this conversion, so it is
    // set on the image DC and not on the monochrome one.
    const COLORREF oldBk = SetBkColor(image, transparent);
    BitBlt(mono, 0, 0, bw, bh, image, 0, 0, SRCCOPY);
    SetBkColor(image, oldBk);
    SelectObject(mono, oldMono);
    DeleteDC(mono);
  }
  HDC work = CreateCompatibleDC(dc);
  HBITMAP workBitmap = CreateBitmap(bw, bh, 1, 32, nullptr);
  HGDIOBJ oldWork = SelectObject(work, workBitmap);
  BitBlt(work, 0, 0, bw, bh, dc, x, y, SRCCOPY);
  HDC mask = CreateCompatibleDC(dc);
  HGDIOBJ oldMask = SelectObject(mask, m_hMask);
  // The mask's white bits must be all ones and its black bits all zeros.
  SetTextColor(work, RGB(0, 0, 0));
  SetBkColor(work, RGB(255, 255, 255));
  // XOR, AND, XOR selects per pixel. With target 0x0F and image 0x33 the first step gives 0x3C.
  // Under a white mask bit it stays 0x3C and the last XOR returns 0x0F, the target; under a black
  // one it becomes 0 and the last XOR gives 0x33, the image.
  BitBlt(work, 0, 0, bw, bh, image, 0, 0, SRCINVERT);
  BitBlt(work, 0, 0, bw, bh, mask, 0, 0, SRCAND);
  BitBlt(work, 0, 0, bw, bh, image, 0, 0, SRCINVERT);
  if (w != 0) {
    StretchBlt(dc, x, y, w, h, work, 0, 0, bw, bh, SRCCOPY);
  } else {
    BitBlt(dc, x, y, bw, bh, work, 0, 0, SRCCOPY);
  }
  // The mask is deselected but not deleted, since it is kept for the next call and a bitmap can be
  // selected into only one DC at a time. The work bitmap has to leave its DC before it can be
  // deleted.
  SelectObject(mask, oldMask);
  DeleteDC(mask);
  SelectObject(work, oldWork);
  DeleteDC(work);
  ::DeleteObject(workBitmap);
  SelectObject(image, oldImage);
  DeleteDC(image);
}

// Treats white as transparent. The temporary wrapper only borrows the caller's bitmap, and the
// mask is built anew on each call.
extern "C" void KWPaintMaskedBitmap(HDC dc, HBITMAP bitmap, POINT* at) {
  if (dc == nullptr || bitmap == nullptr || at == nullptr) return;
  CKWTransBmp trans(bitmap);
  trans.DrawTrans(dc, at->x, at->y, RGB(255, 255, 255), 0, 0);
}

// --- The drawing context ---

CKWExtDC::CKWExtDC(HDC dc) : m_hDC(dc), m_hAttribDC(dc) { SharedDrawingState(); }

// Fills the rectangle with the DC's current background colour by drawing zero characters with
// ETO_OPAQUE. No brush is involved, so callers choose the colour with SetBkColor beforehand.
void CKWExtDC::ExtRect(int x, int y, int w, int h) {
  const RECT r{x, y, x + w, y + h};
  ExtTextOut(m_hDC, x, y, ETO_OPAQUE, &r, "", 0, nullptr);
}

// The frame lies one pixel outside the given rectangle. With corners, each side is one pixel
// longer and covers a different corner: top takes top left, bottom takes bottom right, left takes
// bottom left and right takes top right.
void CKWExtDC::ExtFrameRect(int x, int y, int w, int h, BOOL noCorners) {
  const int c = noCorners ? 0 : 1;
  ExtRect(x - c, y - 1, w + c, 1);
  ExtRect(x, y + h, w + c, 1);
  ExtRect(x - 1, y, 1, h + c);
  ExtRect(x + w, y - c, 1, h + c);
}

void CKWExtDC::ExtTopLeftJoin(int x, int y, int w, int h) {
  ExtRect(x, y, 1, h);
  ExtRect(x, y, w, 1);
}

// Stays inside the rectangle: with x = 10 and w = 20 the vertical line is column 29.
void CKWExtDC::ExtRightBottomJoin(int x, int y, int w, int h) {
  ExtRect(x + w - 1, y, 1, h);
  ExtRect(x, y + h - 1, w, 1);
}

// Fills the face that the bevels are then drawn over, so it must come first. The optional frame
// falls outside the rectangle, and the DC is left with the face colour as its background.
void CKWExtDC::ExtDrawButtonBase(int x, int y, int w, int h, BOOL frame) {
  const auto& st = SharedDrawingState();
  if (frame) {
    SetBkColor(m_hDC, st.frame);
    ExtFrameRect(x, y, w, h, TRUE);
  }
  SetBkColor(m_hDC, st.face);
  ExtRect(x, y, w, h);
}

void CKWExtDC::ExtDrawRaisedButton(int x, int y, int w, int h, BOOL frame) {
  const auto& st = SharedDrawingState();
  ExtDrawButtonBase(x, y, w, h, frame);
  SetBkColor(m_hDC, st.highlight);
  // One pixel shorter than the button, so the highlight stops before the right column and bottom
  // row. On a 20 x 20 button at 0,0 it covers 0 to 18, while the shadow takes column and row 19
  // and then, one pixel further in, 18.
  ExtTopLeftJoin(x, y, w - 1, h - 1);
  SetBkColor(m_hDC, st.shadow);
  ExtRightBottomJoin(x, y, w, h);
  ExtRightBottomJoin(x + 1, y + 1, w - 2, h - 2);
}

void CKWExtDC::ExtDrawInset(int x, int y, int w, int h, BOOL frame) {
  const auto& st = SharedDrawingState();
  ExtDrawButtonBase(x, y, w, h, frame);
  SetBkColor(m_hDC, st.shadow);
  ExtTopLeftJoin(x, y, w - 1, h - 1);
  SetBkColor(m_hDC, st.highlight);
  ExtRightBottomJoin(x, y, w, h);
}

// Has no right or bottom edge, so the shadow runs the full width and height. The frame is always
// drawn.
void CKWExtDC::ExtDrawDepressedButton(int x, int y, int w, int h) {
  const auto& st = SharedDrawingState();
  ExtDrawButtonBase(x, y, w, h, TRUE);
  SetBkColor(m_hDC, st.shadow);
  ExtTopLeftJoin(x, y, w, h);
}

void CKWExtDC::NewExtDrawRaisedButton(int x, int y, int w, int h) {
  const auto& st = SharedDrawingState();
  ExtDrawButtonBase(x, y, w, h, FALSE);
  SetBkColor(m_hDC, st.light);
  ExtRightBottomJoin(x, y, w, h);
  SetBkColor(m_hDC, st.highlight);
  ExtTopLeftJoin(x + 1, y + 1, w - 1, h - 1);
  SetBkColor(m_hDC, st.shadow);
  ExtRightBottomJoin(x + 1, y + 1, w - 2, h - 2);
  SetBkColor(m_hDC, st.dark);
  ExtRightBottomJoin(x + 1, y + 1, w - 1, h - 1);
}

// A two-pixel bevel without a frame: shadow and highlight outside, dark and light inside. The
// order settles shared pixels: on a 20 x 20 area at 0,0 the light line is drawn after the dark one
// and takes (18,1) and (1,18).
void CKWExtDC::NewExtDrawInset(int x, int y, int w, int h) {
  const auto& st = SharedDrawingState();
  ExtDrawButtonBase(x, y, w, h, FALSE);
  SetBkColor(m_hDC, st.shadow);
  ExtTopLeftJoin(x, y, w - 1, h - 1);
  SetBkColor(m_hDC, st.dark);
  ExtTopLeftJoin(x + 1, y + 1, w - 2, h - 2);
  SetBkColor(m_hDC, st.light);
  ExtRightBottomJoin(x + 1, y + 1, w - 2, h - 2);
  SetBkColor(m_hDC, st.highlight);
  ExtRightBottomJoin(x, y, w, h);
}

// Inverting twice restores the target, so the same call draws and removes the frame. The sides
// must not overlap, or a shared pixel would be inverted twice and vanish.
void CKWExtDC::ExtDrawInvertFrame(const RECT& rect) {
  // The four one-pixel sides of ExtFrameRect without corners, inverted.
  const int x = rect.left, y = rect.top, w = rect.right - rect.left, h = rect.bottom - rect.top;
  const RECT sides[] = {{x, y - 1, x + w, y},
                        {x, y + h, x + w, y + h + 1},
                        {x - 1, y, x, y + h},
                        {x + w, y, x + w + 1, y + h}};
  for (const RECT& r : sides)
    PatBlt(m_hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
}

void CKWExtDC::ExtDrawBitmap(CKWExtBitmap& bitmap, int x, int y, int w, int h) {
  const auto& st = SharedDrawingState();
  if (bitmap.GetSafeHandle() == nullptr || st.colorDC == nullptr) return;
  HGDIOBJ old = SelectObject(st.colorDC, bitmap.GetSafeHandle());
  BitBlt(m_hDC, x, y, w, h, st.colorDC, 0, 0, SRCCOPY);
  // The DC is shared, and a bitmap left selected in it could be neither deleted nor selected
  // elsewhere.
  SelectObject(st.colorDC, old);
}

// Gives the embossed look of a disabled picture: the parts that are neither face nor highlight
// colour are painted in the highlight colour, then again in shadow one pixel up and left. The
// picture sits 2 pixels inside the mask, so its pixel (0,0) lands at x + 2, y + 2 in shadow and at
// x + 3, y + 3 in highlight.
void CKWExtDC::ExtDrawGrayedBitmap(CKWExtBitmap& bitmap, int x, int y, int w, int h) {
  const auto& st = SharedDrawingState();
  if (bitmap.GetSafeHandle() == nullptr || st.colorDC == nullptr || st.monoDC == nullptr) return;
  HBITMAP maskBitmap = CreateBitmap(w + 4, h + 4, 1, 1, nullptr);
  if (maskBitmap == nullptr) return;
  HGDIOBJ oldMono = SelectObject(st.monoDC, maskBitmap);
  HGDIOBJ oldColor = SelectObject(st.colorDC, bitmap.GetSafeHandle());
  // White where the bitmap shows the face or the highlight colour.
  PatBlt(st.monoDC, 0, 0, w + 4, h + 4, WHITENESS);
  const COLORREF oldBk = SetBkColor(st.colorDC, st.face);
  BitBlt(st.monoDC, 2, 2, w, h, st.colorDC, 0, 0, SRCCOPY);
  // The second pass ORs into the mask, adding the highlight-coloured pixels to the face-coloured
  // ones already white.
  SetBkColor(st.colorDC, st.highlight);
  BitBlt(st.monoDC, 2, 2, w, h, st.colorDC, 0, 0, SRCPAINT);
  SetBkColor(st.colorDC, oldBk);
  SelectObject(st.colorDC, oldColor);

  // A monochrome source takes its colours from the target DC's text and background colours. Black
  // and white make mask bits arrive as all zeros and all ones, which the raster operation relies
  // on.
  const COLORREF oldText = SetTextColor(m_hDC, RGB(0, 0, 0));
  const COLORREF oldDcBk = SetBkColor(m_hDC, RGB(255, 255, 255));
  constexpr DWORD kPaintMaskBlack = 0x00B8074A;  // brush where the mask is 0, else the target
  HGDIOBJ oldBrush = SelectObject(m_hDC, st.highlightBrush);
  BitBlt(m_hDC, x + 1, y + 1, w + 4, h + 4, st.monoDC, 0, 0, kPaintMaskBlack);
  SelectObject(m_hDC, st.shadowBrush);
  BitBlt(m_hDC, x, y, w + 4, h + 4, st.monoDC, 0, 0, kPaintMaskBlack);
  SelectObject(m_hDC, oldBrush);
  SetTextColor(m_hDC, oldText);
  SetBkColor(m_hDC, oldDcBk);
  SelectObject(st.monoDC, oldMono);
  ::DeleteObject(maskBitmap);
}

// Centres the picture inside the one-pixel border. For a 24 x 22 button and a 16 x 15 picture, dx
// = 5 >> 1 = 2 and dy = 5 >> 1 = 2, so it starts at x + 3, y + 3. Checked or pressed moves it one
// pixel right and down.
void CKWExtDC::ExtDrawBitmapButton(CKWExtBitmap& bitmap, int x, int y, int w, int h, UINT state) {
  const SIZE size = bitmap.GetDimensions();
  int dx = (w - 2 - size.cx - 1) >> 1;
  int dy = (h - 2 - size.cy) >> 1;
  if (state & (TBBS_CHECKED | TBBS_PRESSED)) {
    ExtDrawDepressedButton(x + 1, y + 1, w - 2, h - 2);
    ++dx;
    ++dy;
  } else {
    ExtDrawRaisedButton(x + 1, y + 1, w - 2, h - 2, TRUE);
  }
  // Pressed takes precedence over disabled and shows the normal picture. Disabled alone gets only
  // the grayed picture, while indeterminate gets the normal one with the grayed one drawn over it.
  if ((state & TBBS_PRESSED) || !(state & TBBS_DISABLED)) {
    ExtDrawBitmap(bitmap, x + 1 + dx, y + 1 + dy, size.cx, size.cy);
  }
  if (state & TBBS_PRESSED) return;
  if (state & (TBBS_DISABLED | TBBS_INDETERMINATE)) {
    ExtDrawGrayedBitmap(bitmap, x + 1, y + 1, size.cx, size.cy);
  }
}

// The colour, width and height matter only for transparent drawing; the opaque path copies the
// bitmap at its own size.
void CKWExtDC::ExtDrawBitmap(HBITMAP bitmap, int x, int y, BOOL transparent, COLORREF colour, int w,
                             int h) {
  if (bitmap == nullptr) return;
  if (transparent) {
    CKWTransBmp trans(bitmap);
    trans.DrawTrans(m_hDC, x, y, colour, w, h);
    return;
  }
  BITMAP bm{};
  if (GetObject(bitmap, sizeof bm, &bm) == 0) return;
  HDC mem = CreateCompatibleDC(m_hDC);
  SetMapMode(mem, GetMapMode(m_hDC));
  HGDIOBJ old = SelectObject(mem, bitmap);
  POINT size{bm.bmWidth, bm.bmHeight};
  DPtoLP(m_hDC, &size, 1);
  // Sizes convert as the difference of two points, which cancels the DC's origin offset. If one
  // logical unit spans two pixels, a 32 x 32 bitmap becomes 16 x 16 units.
  POINT origin{0, 0};
  DPtoLP(m_hDC, &origin, 1);
  const int lw = size.x - origin.x, lh = size.y - origin.y;
  BitBlt(m_hDC, x, y, lw, lh, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

// Uses the second bitmap as a mask for the first: where it is black the first shows, where it is
// white the DC's currently selected brush shows. The caller must select that brush beforehand, and
// the second bitmap sets the size.
void CKWExtDC::ExtOverlayBitmap(HBITMAP first, HBITMAP second, int x, int y) {
  BITMAP bm{};
  if (first == nullptr || second == nullptr || GetObject(second, sizeof bm, &bm) == 0) return;
  HDC mem = CreateCompatibleDC(m_hDC);
  HGDIOBJ old = SelectObject(mem, second);
  BitBlt(m_hDC, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  SelectObject(mem, first);
  constexpr DWORD kBrushWhereDest = 0x00E40748;  // the brush where D is 1, the source elsewhere
  BitBlt(m_hDC, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, kBrushWhereDest);
  SelectObject(mem, old);
  DeleteDC(mem);
}

namespace {
// LineTo leaves out the end point, so a line to r.right stops at column r.right - 1. The box
// drawing below counts on this.
void Line(HDC dc, HPEN pen, int x1, int y1, int x2, int y2) {
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
}
}  // namespace

// Works inwards: frame, bevel, face, then contents, shrinking r after each edge. For a 50 x 20 box
// at 0,0 with a frame of 1, r becomes 1,1,49,19, and when raised 2,2,47,17, since the shadow pen
// is two pixels wide. A state other than raised or pushed gets a sunken edge.
void CKWExtDC::ExtDraw3DBox(const RECT& rect, HBITMAP bitmap, KwState3D state, WORD frameWidth,
                            BOOL roundCorners, const char* text, UINT format) {
  const CKWStdPen& pens = CKWStdPen::Pen;
  const CKWStdBrush& brushes = CKWStdBrush::Brush;
  RECT r = rect;
  if (frameWidth > 0) {
    const int c = roundCorners ? 1 : 0;
    Line(m_hDC, pens.m_pFrame1, r.left + c, r.top, r.right - c, r.top);
    Line(m_hDC, pens.m_pFrame1, r.left + c, r.bottom - 1, r.right - c, r.bottom - 1);
    Line(m_hDC, pens.m_pFrame1, r.left, r.top + c, r.left, r.bottom - c);
    Line(m_hDC, pens.m_pFrame1, r.right - 1, r.top + c, r.right - 1, r.bottom - c);
    for (int i = 1; i < frameWidth; ++i) {
      const RECT f{r.left + i, r.top + i, r.right - i, r.bottom - i};
      FrameRect(m_hDC, &f, brushes.m_pFrame);
    }
    r = RECT{r.left + frameWidth, r.top + frameWidth, r.right - frameWidth, r.bottom - frameWidth};
  }
  int move = 0;
  if (state == kwState3DRaised) {
    Line(m_hDC, pens.m_pShadow2, r.right - 1, r.top, r.right - 1, r.bottom);
    Line(m_hDC, pens.m_pShadow2, r.left, r.bottom - 1, r.right, r.bottom - 1);
    Line(m_hDC, pens.m_pHighlight1, r.left, r.top, r.left, r.bottom - 1);
    Line(m_hDC, pens.m_pHighlight1, r.left, r.top, r.right - 1, r.top);
    r = RECT{r.left + 1, r.top + 1, r.right - 2, r.bottom - 2};
  } else if (state == kwState3DPushed) {
    move = 1;
  } else {
    Line(m_hDC, pens.m_pShadow1, r.left, r.top, r.left, r.bottom);
    Line(m_hDC, pens.m_pShadow1, r.left, r.top, r.right, r.top);
    r = RECT{r.left + 1, r.top + 1, r.right, r.bottom};
    move = 1;
  }
  FillRect(m_hDC, &r, brushes.m_pFace);
  // The bitmap is placed from the outer rectangle, so the frame width does not move it. It starts
  // 3 pixels in, or 4 when the box is not raised.
  if (bitmap) ExtDrawBitmap(bitmap, rect.left + 3 + move, rect.top + 3 + move, FALSE, 0);
  if (text) ExtDrawText(text, -1, &r, format, KWDT_FACE);
}

// Only the top left corner of the rectangle is used; the text is neither clipped nor aligned to
// it.
void CKWExtDC::ExtText(const char* text, const RECT& rect, int) {
  if (text == nullptr) return;
  ExtTextOut(m_hDC, rect.left, rect.top, 0, nullptr, text, static_cast<UINT>(std::strlen(text)),
             nullptr);
}

// Measures with the attribute DC, and limits the length to the string's end. Without DT_EXPANDTABS
// the text counts as one line; with it, the lines are measured separately, giving the widest width
// and the summed height.
SIZE CKWExtDC::ExtGetTextExtent(const char* text, int length, UINT format) {
  SIZE out{0, 0};
  if (text == nullptr) return out;
  const int total = static_cast<int>(std::strlen(text));
  const int n = length < 0 ? total : std::min(length, total);
  if (!(format & DT_EXPANDTABS)) {
    GetTextExtentPoint32(m_hAttribDC, text, n, &out);
    return out;
  }
  // DT_CALCRECT measures without drawing. Word breaking is removed because the rectangle starts
  // with zero width and would force a wrap.
  const UINT calc = (format | DT_CALCRECT) & ~(DT_WORDBREAK);
  auto measure = [&](const char* p, int count) {
    RECT r{0, 0, 0, 0};
    const int height = DrawText(m_hAttribDC, p, count, &r, calc);
    out.cx = std::max<LONG>(out.cx, r.right - r.left);
    out.cy += height;
  };
  if (format & DT_SINGLELINE) {
    measure(text, n);
    return out;
  }
  int start = 0;
  // Runs to n inclusive so that the last line is measured too. For "ab", CR, LF, "cd" the CR at 2
  // measures "ab", the LF is skipped so the pair counts once, and i = 6 measures "cd".
  for (int i = 0; i <= n; ++i) {
    if (i == n || text[i] == '\r' || text[i] == '\n') {
      measure(text + start, i - start);
      if (i + 1 < n && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return out;
}

// Without a rectangle the DC's clip box is used. Returns the height from DrawText, or 0 for null
// text.
int CKWExtDC::ExtDrawText(const char* text, int length, const RECT* rect, UINT format, UINT flags) {
  if (text == nullptr) return 0;
  RECT r{};
  if (rect) {
    r = *rect;
  } else {
    GetClipBox(m_hDC, &r);
  }
  const SIZE extent = ExtGetTextExtent(text, static_cast<int>(std::strlen(text)), format);
  RECT textRect{r.left, r.top, r.left + extent.cx, r.bottom};
  RECT frameRect = textRect;
  auto clip = [&](RECT& x) {
    x.left = std::max(x.left, r.left);
    x.top = std::max(x.top, r.top);
    x.right = std::min(x.right, r.right);
    x.bottom = std::min(x.bottom, r.bottom);
  };
  // Leaves 2 pixels between frame and text. With a rectangle of 100 x 20 at 0,0 and text 40 wide,
  // the frame spans 0 to 44 and the text 2 to 42, both limited to the rectangle.
  if (flags & KWDT_FRAMED) {
    frameRect.right += 4;
    textRect = RECT{textRect.left + 2, textRect.top + 2, textRect.right + 2, textRect.bottom - 2};
    clip(frameRect);
    clip(textRect);
  }
  const int saved = SaveDC(m_hDC);
  const CKWStdBrush& brushes = CKWStdBrush::Brush;
  // Highlight wins over face, and the window background applies when neither is set. Highlight and
  // window fill the whole rectangle, face only the area around the text.
  if (flags & KWDT_HIGHLIGHT) {
    SetTextColor(m_hDC, KWSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(m_hDC, KWSysColor(COLOR_HIGHLIGHT));
    if (!(flags & KWDT_NOFILL)) FillRect(m_hDC, &r, brushes.m_pHighlight);
    if (flags & KWDT_FRAMED) FrameRect(m_hDC, &frameRect, brushes.m_pFrame);
  } else if (flags & KWDT_FACE) {
    SetBkColor(m_hDC, KWSysColor(COLOR_BTNFACE));
    if (!(flags & KWDT_NOFILL)) FillRect(m_hDC, &frameRect, brushes.m_pFace);
  } else if (!(flags & KWDT_NOFILL)) {
    FillRect(m_hDC, &r, brushes.m_pWindow);
  }
  // Comes after the background choice so that gray replaces the highlight text colour when both
  // flags are set.
  if (flags & KWDT_GRAYED) SetTextColor(m_hDC, KWSysColor(COLOR_GRAYTEXT));
  const int n = length < 0 ? -1 : length;
  const int height = DrawText(m_hDC, text, n, &textRect, format);
  RestoreDC(m_hDC, saved);
  return height;
}

// --- Standard pens and brushes ---

CKWStdPen CKWStdPen::Pen;
CKWStdBrush CKWStdBrush::Brush;

// Fills only empty slots, so a repeated call leaks nothing but does not pick up new colours
// either. That is why Reload unloads first.
void CKWStdPen::Load() {
  auto make = [](HPEN& slot, int width, COLORREF c) {
    if (slot == nullptr) slot = CreatePen(PS_SOLID, width, c);
  };
  make(m_pFrame1, 1, KWSysColor(COLOR_WINDOWFRAME));
  make(m_pFrame2, 2, KWSysColor(COLOR_WINDOWFRAME));
  make(m_pShadow1, 1, KWSysColor(COLOR_BTNSHADOW));
  make(m_pShadow2, 2, KWSysColor(COLOR_BTNSHADOW));
  make(m_pHighlight1, 1, KWSysColor(COLOR_BTNHIGHLIGHT));
  make(m_pHighlight2, 2, KWSysColor(COLOR_BTNHIGHLIGHT));
  make(m_pBlue1, 1, RGB(0, 0, 255));
  make(m_pBlue2, 2, RGB(0, 0, 255));
  make(m_pFace1, 1, KWSysColor(COLOR_BTNFACE));
  make(m_pFace2, 2, KWSysColor(COLOR_BTNFACE));
  make(m_pWindowText, 1, KWSysColor(COLOR_WINDOWTEXT));
  make(m_pHighlightText, 1, KWSysColor(COLOR_HIGHLIGHTTEXT));
}

void CKWStdPen::Unload() {
  // This list must name each pen that Load creates; a pen missing here would leak and keep its old
  // colour through a reload.
  for (HPEN* p : {&m_pFrame1, &m_pFrame2, &m_pShadow1, &m_pShadow2, &m_pHighlight1, &m_pHighlight2,
                  &m_pBlue1, &m_pBlue2, &m_pFace1, &m_pFace2, &m_pWindowText, &m_pHighlightText}) {
    if (*p) ::DeleteObject(*p);
    *p = nullptr;
  }
}

// The old handles are deleted, so code must read the pens again after this and not keep copies.
// None may be selected into a DC at that moment.
void CKWStdPen::Reload() {
  Pen.Unload();
  Pen.Load();
}

void CKWStdBrush::Load() {
  auto make = [](HBRUSH& slot, COLORREF c) {
    if (slot == nullptr) slot = CreateSolidBrush(c);
  };
  make(m_pFrame, KWSysColor(COLOR_WINDOWFRAME));
  make(m_pFace, KWSysColor(COLOR_BTNFACE));
  make(m_pShadow, KWSysColor(COLOR_BTNSHADOW));
  // This is the selection colour, unlike the highlight pens, which use the light edge colour of
  // buttons.
  make(m_pHighlight, KWSysColor(COLOR_HIGHLIGHT));
  make(m_pWindow, KWSysColor(COLOR_WINDOW));
  make(m_pWhite, RGB(255, 255, 255));
  make(m_pBlack, RGB(0, 0, 0));
  make(m_pBlue, RGB(0, 0, 255));
}

void CKWStdBrush::Unload() {
  for (HBRUSH* b : {&m_pFrame, &m_pFace, &m_pShadow, &m_pHighlight, &m_pWindow, &m_pWhite,
                    &m_pBlack, &m_pBlue}) {
    if (*b) ::DeleteObject(*b);
    *b = nullptr;
  }
}

void CKWStdBrush::Reload() {
  Brush.Unload();
  Brush.Load();
}

namespace {
// Loaded with the library, unloaded with it (constructed after the two
// instances above, so destroyed before them).
struct StandardObjects {
  // Reads the system colours once at load time; later changes reach these objects through Reload.
  StandardObjects() {
    CKWStdPen::Pen.Load();
    CKWStdBrush::Brush.Load();
  }
  ~StandardObjects() {
    CKWStdPen::Pen.Unload();
    CKWStdBrush::Brush.Unload();
  }
} g_standardObjects;
}  // namespace
