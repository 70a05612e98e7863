// Role bitmap images: the BMP file image in the model file and in text, and
// the checks that keep a damaged header out of every image.
#include "procdata/geometry/role_bitmap.h"

#include "procdata/core/hextext.h"

#include <cstring>

#include "base/basicutil/file_strings.h"
#include "platform/core/codepage.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::procdata {
namespace {

constexpr DWORD kInfoHeaderSize = 40;
constexpr DWORD kFileHeaderSize = 14;
constexpr DWORD kMaxImageBytes = 64u << 20;

DWORD U32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
         (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}
std::int32_t I32(const BYTE* p) { return static_cast<std::int32_t>(U32(p)); }
WORD U16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
void PutU32(BYTE* p, DWORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
  p[2] = static_cast<BYTE>(v >> 16);
  p[3] = static_cast<BYTE>(v >> 24);
}

void ShowCorrupted() {
  AfxMessageBox(LoadMsgStr(pm::uiresources::kStrBitmapCorrupted), MB_ICONEXCLAMATION | MB_OK);
}

// Bytes left between the file position and the end; false when unknown.
bool RemainingBytes(HANDLE file, std::uint64_t& left) {
  DWORD high = 0;
  const DWORD low = GetFileSize(file, &high);
  LONG pos_high = 0;
  const DWORD pos = SetFilePointer(file, 0, &pos_high, FILE_CURRENT);
  if (low == INVALID_FILE_SIZE || pos == INVALID_SET_FILE_POINTER) return false;
  const std::uint64_t size = (static_cast<std::uint64_t>(high) << 32) | low;
  const std::uint64_t at = (static_cast<std::uint64_t>(static_cast<DWORD>(pos_high)) << 32) | pos;
  left = size > at ? size - at : 0;
  return true;
}

// Fills colours used and image size into a checked header.
void CompleteHeader(BYTE* header, const DibLayout& layout) {
  if (U32(header + 32) == 0) PutU32(header + 32, layout.colors);
  if (U32(header + 20) == 0) PutU32(header + 20, layout.image_size);
}

// The file header and the number of block bytes that SaveDIB writes, from a
// picture the image holds (always checked).
bool FileImage(const RDDibBlock& dib, BYTE file_header[14], RDDibBlock& header_copy,
               DWORD& dib_size) {
  DibLayout layout;
  if (dib.size() < kInfoHeaderSize || !CheckDibHeader(dib.data(), layout)) return false;
  header_copy.assign(dib.begin(), dib.begin() + kInfoHeaderSize);
  DWORD image = layout.image_size;
  if (!layout.compressed) {
    image = layout.row_bytes * static_cast<DWORD>(std::abs(I32(dib.data() + 8)));
    PutU32(header_copy.data() + 20, image);
  }
  dib_size = kInfoHeaderSize + layout.table_size + image;
  if (dib_size > dib.size()) return false;
  file_header[0] = 'B';
  file_header[1] = 'M';
  PutU32(file_header + 2, dib_size + kFileHeaderSize);
  PutU32(file_header + 6, 0);
  PutU32(file_header + 10, kFileHeaderSize + kInfoHeaderSize + layout.table_size);
  return true;
}

}  // namespace

bool CheckDibHeader(const BYTE* h, DibLayout& layout) {
  if (U32(h) != kInfoHeaderSize) return false;
  const std::int32_t width = I32(h + 4);
  const std::int32_t height = I32(h + 8);
  if (width <= 0 || width > 32767 || height == 0 || height > 32767 || height < -32767) return false;
  if (U16(h + 12) != 1) return false;
  const WORD bits = U16(h + 14);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  const DWORD compression = U32(h + 16);
  const DWORD stated_image = U32(h + 20);
  const bool rle = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
  if (compression != 0 && !rle) return false;
  if (rle && (stated_image == 0 || height < 0)) return false;
  const DWORD used = U32(h + 32);
  const DWORD max_colors = bits <= 8 ? (1u << bits) : 256u;
  if (used > max_colors) return false;
  layout.colors = used != 0 ? used : (bits <= 8 ? (1u << bits) : 0u);
  layout.table_size = layout.colors * 4;
  layout.row_bytes = ((static_cast<DWORD>(width) * bits + 31) & ~31u) / 8;
  const std::uint64_t rows =
      static_cast<std::uint64_t>(layout.row_bytes) * static_cast<std::uint64_t>(std::abs(height));
  if (rows > kMaxImageBytes || stated_image > kMaxImageBytes) return false;
  layout.compressed = rle;
  if (rle) {
    layout.image_size = stated_image;
  } else {
    // A stated size below what the rows need would let painting read past
    // the block; more is kept (some writers pad).
    if (stated_image != 0 && stated_image < rows) return false;
    layout.image_size = stated_image != 0 ? stated_image : static_cast<DWORD>(rows);
  }
  return true;
}

std::string BytesToHexText(const BYTE* bytes, std::size_t count) {
  std::string s(count * 2 + 1, '\0');
  ConvertByteArrayToString(bytes, static_cast<int>(count), s.data());
  s.pop_back();
  return s;
}

}  // namespace pm::procdata

using namespace pm::procdata;

CRDBitmapImage::CRDBitmapImage(const CRDBitmapImage& other)
    : qid_(other.qid_),
      name_(other.name_),
      dib_(other.dib_ ? std::make_unique<RDDibBlock>(*other.dib_) : nullptr),
      in_use_(other.in_use_) {}

CRDBitmapImage& CRDBitmapImage::operator=(const CRDBitmapImage& other) {
  if (this == &other) return *this;
  try {
    auto copy = other.dib_ ? std::make_unique<RDDibBlock>(*other.dib_) : nullptr;
    RDQuillonIdHolder id(other.qid_);
    dib_ = std::move(copy);
    name_ = other.name_;
    qid_ = id;
    in_use_ = other.in_use_;
  } catch (const std::bad_alloc&) {
    dib_.reset();
    qid_.Delete();
    name_.clear();
    in_use_ = 0;
  }
  return *this;
}

CRDBitmapImage::~CRDBitmapImage() = default;

bool CRDBitmapImage::operator==(const CRDBitmapImage& other) const {
  return pm::cp1252::EqualsNoCase(name_, other.name_);
}

int CRDBitmapImage::SethDib(std::unique_ptr<RDDibBlock> block) {
  if (dib_ || !block || !LoadDIBFromObject(*block)) return 0;
  dib_ = std::move(block);
  return 1;
}

int CRDBitmapImage::GetDIBWidth() const {
  return dib_ && dib_->size() >= kInfoHeaderSize ? I32(dib_->data() + 4) : 0;
}
int CRDBitmapImage::GetDIBHeight() const {
  return dib_ && dib_->size() >= kInfoHeaderSize ? I32(dib_->data() + 8) : 0;
}

int CRDBitmapImage::LoadFromFile(const char* path) {
  auto read = LoadDIBFromBmp(path);
  if (!read) return 0;
  dib_ = std::move(read);
  return 1;
}

std::unique_ptr<RDDibBlock> CRDBitmapImage::LoadDIBFromBmp(const char* path) {
  if (!path) return nullptr;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  std::unique_ptr<RDDibBlock> dib;
  if (file != INVALID_HANDLE_VALUE) {
    dib = ReadDIBFromFile(file, kBmpFile);
    CloseHandle(file);
  }
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return dib;
}

std::unique_ptr<RDDibBlock> CRDBitmapImage::ReadDIBFromFile(HANDLE file, BmpSource source) {
  LONG start_high = 0;
  const DWORD start = SetFilePointer(file, 0, &start_high, FILE_CURRENT);
  BYTE file_header[kFileHeaderSize];
  if (!ReadBufferFromFile(file, file_header, kFileHeaderSize)) return nullptr;
  if (U16(file_header) != 0x4D42) return nullptr;
  BYTE header[kInfoHeaderSize];
  if (!ReadBufferFromFile(file, header, kInfoHeaderSize)) return nullptr;
  DibLayout layout;
  if (!CheckDibHeader(header, layout)) return nullptr;
  CompleteHeader(header, layout);
  std::uint64_t left = 0;
  if (RemainingBytes(file, left) && left < layout.table_size) return nullptr;
  try {
    auto dib =
        std::make_unique<RDDibBlock>(kInfoHeaderSize + layout.table_size + layout.image_size);
    std::memcpy(dib->data(), header, kInfoHeaderSize);
    if (!ReadBufferFromFile(file, dib->data() + kInfoHeaderSize,
                            static_cast<int>(layout.table_size)))
      return nullptr;
    const DWORD offset = U32(file_header + 10);
    if (source == kBmpFile && offset != 0) {
      // Rows inside the headers are refused; a gap after the table is skipped.
      if (offset < kFileHeaderSize + kInfoHeaderSize + layout.table_size) return nullptr;
      if (start_high != 0 || start > 0x7FFFFFFFu - offset) return nullptr;
      if (SetFilePointer(file, static_cast<LONG>(start + offset), nullptr, FILE_BEGIN) ==
          INVALID_SET_FILE_POINTER)
        return nullptr;
    }
    if (RemainingBytes(file, left) && left < layout.image_size) return nullptr;
    if (!ReadBufferFromFile(file, dib->data() + kInfoHeaderSize + layout.table_size,
                            static_cast<int>(layout.image_size)))
      return nullptr;
    return dib;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int CRDBitmapImage::SaveDIB(HANDLE file) const {
  if (!dib_) return 0;
  BYTE file_header[kFileHeaderSize];
  RDDibBlock header;
  DWORD dib_size = 0;
  if (!FileImage(*dib_, file_header, header, dib_size)) return 0;
  return WriteBufferToFile(file, file_header, kFileHeaderSize) &&
                 WriteBufferToFile(file, header.data(), kInfoHeaderSize) &&
                 WriteBufferToFile(file, dib_->data() + kInfoHeaderSize,
                                   static_cast<int>(dib_size - kInfoHeaderSize))
             ? 1
             : 0;
}

char* CRDBitmapImage::ConvertDIBtoString() const {
  if (!dib_) return nullptr;
  BYTE file_header[kFileHeaderSize];
  RDDibBlock header;
  DWORD dib_size = 0;
  if (!FileImage(*dib_, file_header, header, dib_size)) return nullptr;
  const std::string text =
      BytesToHexText(file_header, kFileHeaderSize) +
      BytesToHexText(header.data(), kInfoHeaderSize) +
      BytesToHexText(dib_->data() + kInfoHeaderSize, dib_size - kInfoHeaderSize);
  auto* out = static_cast<char*>(farzmalloc(static_cast<DWORD>(text.size() + 1)));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

std::unique_ptr<RDDibBlock> CRDBitmapImage::ConvertStringtoDIB(const char* text) {
  if (!text) return nullptr;
  const std::size_t len = std::strlen(text);
  const std::size_t n = len / 2;
  if (len % 2 != 0) ShowCorrupted();
  if (n < kFileHeaderSize + kInfoHeaderSize) {
    ShowCorrupted();
    return nullptr;
  }
  try {
    RDDibBlock bytes(n);
    ConvertStringToByteArray(text, static_cast<int>(n), bytes.data());
    if (U16(bytes.data()) != 0x4D42) return nullptr;
    BYTE header[kInfoHeaderSize];
    std::memcpy(header, bytes.data() + kFileHeaderSize, kInfoHeaderSize);
    DibLayout layout;
    if (!CheckDibHeader(header, layout)) return nullptr;
    CompleteHeader(header, layout);
    const std::uint64_t total =
        std::uint64_t{kFileHeaderSize} + kInfoHeaderSize + layout.table_size + layout.image_size;
    if (total != n) ShowCorrupted();
    if (n < total) return nullptr;
    auto dib =
        std::make_unique<RDDibBlock>(kInfoHeaderSize + layout.table_size + layout.image_size);
    std::memcpy(dib->data(), header, kInfoHeaderSize);
    std::memcpy(dib->data() + kInfoHeaderSize, bytes.data() + kFileHeaderSize + kInfoHeaderSize,
                layout.table_size + layout.image_size);
    return dib;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int CRDBitmapImage::LoadDIBFromObject(RDDibBlock& block) {
  if (block.size() < kInfoHeaderSize) return 0;
  DibLayout layout;
  if (!CheckDibHeader(block.data(), layout)) return 0;
  const std::size_t need = kInfoHeaderSize + layout.table_size + layout.image_size;
  // Growing would invent pixel rows; a block that lacks them is refused.
  if (block.size() < need) return 0;
  CompleteHeader(block.data(), layout);
  block.resize(need);
  return 1;
}

int CRDBitmapImage::SaveTo(HANDLE file) const {
  if (!dib_) return 0;
  return WriteCStringToFile(file, name_) && SaveDIB(file) && WriteUCObj(file, qid_.Get()) ? 1 : 0;
}

int CRDBitmapImage::RestoreFrom(HANDLE file, short revision) {
  if (!ReadCStringFromFile(file, name_)) return 0;
  auto dib = ReadDIBFromFile(file, kModelFile);
  if (!dib) return 0;
  dib_ = std::move(dib);
  if (revision >= 72) return ReadRoleQuillonId(file, qid_);
  long skipped = 0;
  return ReadI32(file, skipped);
}

// ---- Device bitmaps and painting ------------------------------------------

namespace {

// Header and colour table of a held picture as the drawing calls take them.
bool InfoOf(const RDDibBlock& dib, BITMAPINFO& info, const BYTE*& bits) {
  DibLayout layout;
  if (dib.size() < kInfoHeaderSize || !CheckDibHeader(dib.data(), layout)) return false;
  if (dib.size() < kInfoHeaderSize + layout.table_size + layout.image_size) return false;
  info = BITMAPINFO{};
  std::memcpy(&info.bmiHeader, dib.data(), kInfoHeaderSize);
  std::memcpy(info.bmiColors, dib.data() + kInfoHeaderSize, layout.table_size);
  bits = dib.data() + kInfoHeaderSize + layout.table_size;
  return true;
}

}  // namespace

CRDBitmapImage::CRDBitmapImage(HBITMAP bitmap, HPALETTE palette, const char* name) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return;
  if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  const int depth = bm.bmPlanes * bm.bmBitsPixel;
  const WORD bits = depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : 24;
  BITMAPINFO info{};
  info.bmiHeader.biSize = kInfoHeaderSize;
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = bm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  HPALETTE old = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  std::unique_ptr<RDDibBlock> block;
  if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, &info, DIB_RGB_COLORS)) {
    DibLayout layout;
    BYTE header[kInfoHeaderSize];
    std::memcpy(header, &info.bmiHeader, kInfoHeaderSize);
    if (CheckDibHeader(header, layout)) {
      try {
        block =
            std::make_unique<RDDibBlock>(kInfoHeaderSize + layout.table_size + layout.image_size);
        BYTE* rows = block->data() + kInfoHeaderSize + layout.table_size;
        if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), rows, &info, DIB_RGB_COLORS) ==
            0) {
          block.reset();
        } else {
          std::memcpy(header, &info.bmiHeader, kInfoHeaderSize);
          DibLayout final_layout;
          if (!CheckDibHeader(header, final_layout) ||
              final_layout.table_size != layout.table_size ||
              final_layout.image_size > layout.image_size) {
            block.reset();
          } else {
            CompleteHeader(header, final_layout);
            std::memcpy(block->data(), header, kInfoHeaderSize);
            std::memcpy(block->data() + kInfoHeaderSize, info.bmiColors, layout.table_size);
          }
        }
      } catch (const std::bad_alloc&) {
        block.reset();
      }
    }
  }
  SelectPalette(dc, old, FALSE);
  RealizePalette(dc);
  DeleteDC(dc);
  if (!block) return;
  dib_ = std::move(block);
  name_ = name ? name : "";
}

int CRDBitmapImage::PaintDIB(HDC dc, const RECT& rect, int keep_aspect, BYTE alignment) const {
  if (!dib_) return 0;
  BITMAPINFO info;
  const BYTE* bits = nullptr;
  if (!InfoOf(*dib_, info, bits)) return 0;
  SetStretchBltMode(dc, COLORONCOLOR);
  const int width = info.bmiHeader.biWidth;
  const int height = std::abs(info.bmiHeader.biHeight);
  int x = rect.left;
  int y = rect.top;
  int w = rect.right - rect.left;
  int h = rect.bottom - rect.top;
  if (keep_aspect) {
    const float ratio = static_cast<float>(height) / static_cast<float>(width);
    const int h2 = static_cast<int>(static_cast<float>(w) * ratio);
    if (h2 <= h) {
      y += (h - h2) / 2;
      h = h2;
    } else {
      const int w2 = static_cast<int>(static_cast<float>(h) / ratio);
      if (w2 < w) {
        if (alignment == 1)
          x += (w - w2) / 2;
        else if (alignment == 2)
          x = rect.right - w2;
      }
      w = w2;
    }
  }
  return StretchDIBits(dc, x, y, w, h, 0, 0, width, height, bits, &info, DIB_RGB_COLORS, SRCCOPY);
}

int CRDBitmapImage::PalEntriesOnDevice(HDC dc) {
  const int depth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  if (depth <= 0) return 1;
  return depth >= 31 ? 0x7FFFFFFF : 1 << depth;
}

extern "C" void fix_null_bmp_list(sModel* model) {
  if (!model || !model->role_dict) return;
  CRDBitmapList* list = model->role_dict->GetBitmapList();
  if (list->IsValidIndex(0)) return;
  pm::platform::ScopedResourceHandle resources(_rcInst);
  HBITMAP bitmap = LoadBitmap(_rcInst, MAKEINTRESOURCE(23006));
  CRDBitmapImage image(bitmap, nullptr, LoadMsgStr(kStrDefaultBitmap));
  if (bitmap) DeleteObject(bitmap);
  // The picture goes through its text form, as converters pass it on.
  if (char* text = image.ConvertDIBtoString()) {
    auto decoded = CRDBitmapImage::ConvertStringtoDIB(text);
    farzfree(text);
    CRDBitmapImage passed;
    passed.SetBitmapName(image.GetBitmapName());
    if (passed.SethDib(std::move(decoded))) image = passed;
  }
  // An image without a picture would fail every later save of the model.
  if (!image.GethDib()) return;
  // Id 0 itself, even when other slots became free before it.
  if (list->AddItemAt(CRDBitmapContext(), 0)) *list->GetItemAt(0) = image;
}
