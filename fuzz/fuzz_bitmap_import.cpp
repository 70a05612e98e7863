// A ".bmp" file imported into a model's bitmap dictionary comes from
// anywhere. Whatever its bytes, the reader answers without reading past the
// file, and a picture it accepts has a size, paints, and writes back to a
// text that reads to a picture of that size.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/role_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  const auto path = pm::fuzz::InputFile("import.bmp", data, size);
  CRDBitmapImage image;
  if (!image.LoadFromFile(path.string().c_str())) {
    if (image.GethDib()) std::abort();  // a refused file leaves the image empty
    return 0;
  }
  if (!image.GethDib() || image.GetDIBWidth() <= 0 || image.GetDIBHeight() == 0) std::abort();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(40, 40, 1, 32, nullptr);
  HGDIOBJ before = SelectObject(dc, bitmap);
  image.PaintDIB(dc, RECT{0, 0, 40, 40}, 0, 1);
  image.PaintDIB(dc, RECT{2, 2, 30, 12}, 1, 2);
  SelectObject(dc, before);
  DeleteObject(bitmap);
  DeleteDC(dc);
  char* text = image.ConvertDIBtoString();
  if (!text) std::abort();
  std::unique_ptr<RDDibBlock> again = CRDBitmapImage::ConvertStringtoDIB(text);
  farzfree(text);
  // The text gives a picture of the same size (its header fields may be
  // completed differently from the file's).
  CRDBitmapImage copy;
  if (!again || !copy.SethDib(std::move(again))) std::abort();
  if (copy.GetDIBWidth() != image.GetDIBWidth() || copy.GetDIBHeight() != image.GetDIBHeight())
    std::abort();
  return 0;
}
