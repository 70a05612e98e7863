/*
 * Draws bitmaps with one colour treated as see-through, using a monochrome mask kept beside the
 * picture. The first DrawTransparent makes the mask through CreateMask, and later calls reuse it
 * until Attach or another CreateMask replaces it. The size is read from the bitmap when first
 * needed and remembered until Attach.
 */
#include "reports/reportnav/shell/core/trans_bitmap.h"

#include "platform/gdi/wingdi.h"

namespace pm::reportnav {

CTransBmp::~CTransBmp() {
  if (mask_ != nullptr) DeleteObject(mask_);
  if (bitmap_ != nullptr && !borrowed_) DeleteObject(bitmap_);
}

void CTransBmp::Attach(HBITMAP bitmap) {
  if (bitmap_ != nullptr && !borrowed_) DeleteObject(bitmap_);
  if (mask_ != nullptr) DeleteObject(mask_);
  bitmap_ = bitmap;
  mask_ = nullptr;
  borrowed_ = FALSE;
  // Zero marks the size as unknown, so ReadSize asks the new bitmap instead of answering with the
  // old one's size.
  width_ = height_ = 0;
}

void CTransBmp::ReadSize() {
  if ((width_ != 0 && height_ != 0) || bitmap_ == nullptr) return;
  BITMAP info{};
  if (GetObject(bitmap_, sizeof info, &info) > 0) {
    width_ = info.bmWidth;
    height_ = info.bmHeight;
  }
}

int CTransBmp::GetWidth() {
  ReadSize();
  return width_;
}

int CTransBmp::GetHeight() {
  ReadSize();
  return height_;
}

void CTransBmp::Draw(HDC dc, int x, int y) {
  if (dc == nullptr || bitmap_ == nullptr) return;
  const HDC source = CreateCompatibleDC(dc);
  const HGDIOBJ old = SelectObject(source, bitmap_);
  BitBlt(dc, x, y, GetWidth(), GetHeight(), source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

void CTransBmp::CreateMask(HDC dc, COLORREF colour) {
  if (bitmap_ == nullptr) return;
  if (mask_ != nullptr) {
    DeleteObject(mask_);
    mask_ = nullptr;
  }
  const int w = GetWidth();
  const int h = GetHeight();
  const HDC image = CreateCompatibleDC(dc);
  const HDC mono = CreateCompatibleDC(dc);
  const HGDIOBJ oldImage = SelectObject(image, bitmap_);
  mask_ = CreateBitmap(w, h, 1, 1, nullptr);
  const HGDIOBJ oldMono = SelectObject(mono, mask_);
  // The pixel can only be read once the bitmap is selected into image.
  if (colour == kTopLeftColour) colour = GetPixel(image, 0, 0);
  // A colour picture copied to a monochrome one: the background colour
  // becomes set, every other colour clear.
  SetBkColor(image, colour);
  BitBlt(mono, 0, 0, w, h, image, 0, 0, SRCCOPY);
  SelectObject(mono, oldMono);
  SelectObject(image, oldImage);
  DeleteDC(mono);
  DeleteDC(image);
}

void CTransBmp::DrawTransparent(HDC dc, int x, int y, COLORREF colour) {
  if (dc == nullptr || bitmap_ == nullptr) return;
  // An existing mask is used whatever colour is passed; for another colour, call CreateMask first.
  if (mask_ == nullptr) CreateMask(dc, colour);
  const int w = GetWidth();
  const int h = GetHeight();
  const HDC image = CreateCompatibleDC(dc);
  const HDC mask = CreateCompatibleDC(dc);
  const HDC work = CreateCompatibleDC(dc);
  const HBITMAP workBitmap = CreateCompatibleBitmap(dc, w, h);
  const HGDIOBJ oldImage = SelectObject(image, bitmap_);
  const HGDIOBJ oldMask = SelectObject(mask, mask_);
  const HGDIOBJ oldWork = SelectObject(work, workBitmap);
  BitBlt(work, 0, 0, w, h, dc, x, y, SRCCOPY);
  SetBkColor(work, RGB(255, 255, 255));
  SetTextColor(work, RGB(0, 0, 0));
  // XOR, AND, XOR: where the mask is set (white) the two XORs cancel out, elsewhere the AND clears
  // to black and the last XOR leaves the picture. With destination 0x0F and picture 0x33 the first
  // gives 0x3C; white keeps it and ends at 0x0F, black makes it 0 and ends at 0x33.
  BitBlt(work, 0, 0, w, h, image, 0, 0, SRCINVERT);
  BitBlt(work, 0, 0, w, h, mask, 0, 0, SRCAND);
  BitBlt(work, 0, 0, w, h, image, 0, 0, SRCINVERT);
  BitBlt(dc, x, y, w, h, work, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while selected into a context, so the old objects go back first.
  SelectObject(work, oldWork);
  SelectObject(mask, oldMask);
  SelectObject(image, oldImage);
  DeleteObject(workBitmap);
  DeleteDC(work);
  DeleteDC(mask);
  DeleteDC(image);
}

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, POINT at, COLORREF colour) {
  CTransBmp lent(bitmap);
  lent.DrawTransparent(dc, at.x, at.y, colour);
}

}  // namespace pm::reportnav
