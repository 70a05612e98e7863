/*
 * Shows one owned bitmap in a static control: SetBitmap swaps it and fits the window around the
 * old centre, and OnPaint copies it straight or with its transparent colour left out.
 */
#include "reports/reportnav/controls/picture.h"

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"

namespace pm::reportnav {

namespace {
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}
}  // namespace

RECT PictureRectAround(const RECT& now, SIZE size) {
  // Growing from 100..200 to a width of 105 gives dx = 5, so left moves by 2 to 98 and right by 3
  // to 203, and no pixel is lost.
  const LONG dx = size.cx - (now.right - now.left);
  const LONG dy = size.cy - (now.bottom - now.top);
  // Integer division truncates towards zero, as the edges move.
  return RECT{now.left - dx / 2, now.top - dy / 2, now.right + (dx - dx / 2),
              now.bottom + (dy - dy / 2)};
}

CPicture::~CPicture() {
  if (m_bitmap != nullptr) DeleteObject(m_bitmap);
}

BOOL CPicture::SetBitmap(UINT bitmapId) {
  HBITMAP loaded = LoadBitmap(BrowserModule(), MAKEINTRESOURCE(bitmapId));
  if (loaded == nullptr) return FALSE;
  // The old bitmap is deleted only once the new one has loaded, so a failed load leaves the
  // picture whole.
  if (m_bitmap != nullptr) DeleteObject(m_bitmap);
  m_bitmap = loaded;
  if (m_hWnd == nullptr) return TRUE;
  const SIZE size = BitmapSize(m_bitmap);
  RECT r{};
  GetWindowRect(&r);
  // GetWindowRect answers in screen coordinates, while MoveWindow takes those of the parent.
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
  if (r.right - r.left != size.cx || r.bottom - r.top != size.cy) {
    const RECT moved = PictureRectAround(r, size);
    MoveWindow(moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top);
  }
  InvalidateRect(nullptr);
  return TRUE;
}

void CPicture::OnPaint() {
  CPaintDC dc(this);
  if (m_bitmap == nullptr) return;
  if (m_bTransparent) {
    DrawTransparentBitmap(dc, m_bitmap, POINT{0, 0}, kPictureTransparent);
    return;
  }
  const SIZE size = BitmapSize(m_bitmap);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, m_bitmap);
  BitBlt(dc, 0, 0, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before that goes, as GDI does not delete a selected
  // bitmap.
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace pm::reportnav
