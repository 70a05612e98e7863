/*
 * Holds GDI bitmaps, draws them with one colour left out, and hands out a counted set of thirteen
 * preloaded pictures. Loads go through Attach, which frees the handle held before, so one object
 * owns at most one handle. The picture control loads its bitmap on construction and leaves the
 * masking to DrawBitmap at paint time. The provider starts with one reference and deletes itself
 * when the last is given back, taking its bitmaps with it.
 */
#include "uikits/uikit/uibitmaps.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <new>

#include "platform/core/resources.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"
#include "uikits/uikit/uikit_module.h"

namespace pm::uikit {

Bitmap::~Bitmap() { DeleteObject(); }

BOOL Bitmap::LoadBitmap(UINT id, HINSTANCE module) {
  LPCSTR name = MAKEINTRESOURCE(id & 0xFFFF);
  if (module == nullptr) module = AfxFindResourceHandle(name, RT_BITMAP);
  return Attach(::LoadBitmap(module, name));
}

BOOL Bitmap::LoadBitmap(LPCSTR name) {
  // A null name returns before Attach, so the bitmap already held survives; a failed load of a
  // real name drops it.
  if (name == nullptr) return FALSE;
  return Attach(::LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name));
}

BOOL Bitmap::Attach(HBITMAP bitmap) {
  DeleteObject();
  m_hBitmap = bitmap;
  return bitmap != nullptr;
}

// The caller owns the returned handle from here on; clearing the member keeps the destructor from
// deleting it.
HBITMAP Bitmap::Detach() {
  const HBITMAP b = m_hBitmap;
  m_hBitmap = nullptr;
  return b;
}

BOOL Bitmap::DeleteObject() {
  if (m_hBitmap == nullptr) return FALSE;
  ::DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  return TRUE;
}

SIZE Bitmap::GetSize() const {
  BITMAP info{};
  if (m_hBitmap == nullptr || ::GetObject(m_hBitmap, sizeof info, &info) == 0) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

namespace {

int g_liveProviders = 0;

class CUIBitmapProvider : public CUIBitmapProviderI {
 public:
  CUIBitmapProvider() {
    ++g_liveProviders;
    // The selector has to be in place before the loop reads AfxGetResourceHandle, which names the
    // module the pictures are loaded from.
    CFXResourceSelector selector(&SelectUiKitResources);
    for (int i = 0; i < 13; ++i)
      m_bitmaps[i].LoadBitmap(kProviderBitmaps[i], AfxGetResourceHandle());
  }
  ~CUIBitmapProvider() override { --g_liveProviders; }

  void AddReference() override { ++m_nCount; }
  void RemoveReference() override {
    if (--m_nCount > 0) return;
    m_nCount = 0xBABE;  // marks the object as given up
    delete this;        // the last holder is gone: the object owns itself
  }
  // A picture that failed to load still yields a non-null Bitmap here, with a null handle and a
  // size of 0 by 0.
  Bitmap* GetBitmap(unsigned short index) override {
    return index < 13 ? &m_bitmaps[index] : nullptr;
  }

 private:
  // Wider than the 16 bits of old, so that many holders cannot wrap it.
  long m_nCount = 1;
  Bitmap m_bitmaps[13];
};

}  // namespace

int LiveBitmapProviders() { return g_liveProviders; }

}  // namespace pm::uikit

void CUITransparentBitmap::DrawBitmap(HDC dc, int x, int y, COLORREF transparent,
                                      bool useTopLeft) const {
  const HBITMAP bitmap = GetSafeHandle();
  if (dc == nullptr || bitmap == nullptr) return;
  const SIZE size = GetSize();
  // GDI expands a monochrome source with the target's colours: 1 bits take the background colour,
  // 0 bits the text colour. White and black turn the mask into all ones or all zeros for the
  // SRCAND step.
  const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const HDC picture = CreateCompatibleDC(dc);
  const HDC maskDC = CreateCompatibleDC(dc);
  const HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
  if (picture && maskDC && mask) {
    const HGDIOBJ oldPicture = SelectObject(picture, bitmap);
    const HGDIOBJ oldMask = SelectObject(maskDC, mask);
    if (useTopLeft) transparent = GetPixel(picture, 0, 0);
    // White in the mask where the picture has the transparent colour.
    SetBkColor(picture, transparent);
    BitBlt(maskDC, 0, 0, size.cx, size.cy, picture, 0, 0, SRCCOPY);
    // XOR, AND, XOR: with target 0x0F and picture 0xF0 the first step gives 0xFF. Where the mask
    // is white it stays 0xFF and the last XOR restores 0x0F; where it is black it becomes 0 and
    // the last XOR leaves 0xF0.
    BitBlt(dc, x, y, size.cx, size.cy, picture, 0, 0, SRCINVERT);
    BitBlt(dc, x, y, size.cx, size.cy, maskDC, 0, 0, SRCAND);
    BitBlt(dc, x, y, size.cx, size.cy, picture, 0, 0, SRCINVERT);
    // A bitmap still selected into a DC cannot be deleted, so the old objects go back first.
    SelectObject(maskDC, oldMask);
    SelectObject(picture, oldPicture);
  }
  if (mask) ::DeleteObject(mask);
  if (maskDC) DeleteDC(maskDC);
  if (picture) DeleteDC(picture);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
}

CUITransparentPictureControl::CUITransparentPictureControl(int bitmapNumber) {
  m_bitmap.LoadBitmap(static_cast<UINT>(bitmapNumber) & 0xFFFF);
}

CUITransparentPictureControl::CUITransparentPictureControl(int bitmapNumber, COLORREF transparent)
    : m_clrTransparent(transparent), m_bUseTopLeft(false) {
  m_bitmap.LoadBitmap(static_cast<UINT>(bitmapNumber) & 0xFFFF);
}

CUITransparentPictureControl::~CUITransparentPictureControl() = default;

void CUITransparentPictureControl::OnPaint() {
  QWidget* w = GetWidget();
  if (w == nullptr) return;
  // The picture goes over the control's own background.
  const HDC dc = GetDC();
  if (dc != nullptr) {
    const QColor back = w->palette().color(w->backgroundRole());
    const HBRUSH brush = CreateSolidBrush(RGB(back.red(), back.green(), back.blue()));
    RECT client{};
    GetClientRect(&client);
    FillRect(dc, &client, brush);
    ::DeleteObject(brush);
    m_bitmap.DrawBitmap(dc, 0, 0, m_clrTransparent, m_bUseTopLeft);
  }
  CWnd::OnPaint();
}

CUIBitmapProviderI::~CUIBitmapProviderI() = default;

CUIBitmapProviderI* CUI::CreateBitmapProvider() {
  return new (std::nothrow) pm::uikit::CUIBitmapProvider();
}
