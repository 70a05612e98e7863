#pragma once
// Named bitmap images of the role dictionary. Each image owns its picture as
// a packed device-independent bitmap: a 40-byte information header, the
// colour table and the pixel rows (rows padded to 4 bytes). In the model
// file and in its text form a picture is a BMP file image: the 14-byte file
// header ('BM', u32 DIB size + 14, 0, u32 offset of the rows), then the
// packed bitmap. Every header that comes in is checked before it is used: an
// image only ever holds a picture that it can write back, so an image never
// stops a model save because of its picture.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/geometry/role_items.h"
#include "procdata_export.h"

using RDDibBlock = std::vector<BYTE>;

class PROCDATA_API CRDBitmapImage {
 public:
  enum BmpSource { kBmpFile = 0, kModelFile = 1 };

  CRDBitmapImage() = default;
  // The picture of a device bitmap (1, 4, 8 or 24 bits after the device's
  // depth) in the palette's colours (null: the default palette). On failure
  // the image stays empty and unnamed.
  CRDBitmapImage(HBITMAP bitmap, HPALETTE palette, const char* name);
  CRDBitmapImage(const CRDBitmapImage& other);
  CRDBitmapImage& operator=(const CRDBitmapImage& other);
  virtual ~CRDBitmapImage();

  virtual PtUCObjectId* GetQuillonId() const { return qid_.Get(); }
  virtual void SetQuillonId(const PtUCObjectId* id) { qid_.Set(id); }
  virtual void DeleteQuillonId() { qid_.Delete(); }
  // The record of the model file: name, BMP file image, repository id.
  virtual int RestoreFrom(HANDLE file, short revision);
  // 0 and nothing written for an image without a picture.
  virtual int SaveTo(HANDLE file) const;

  bool operator==(const CRDBitmapImage& other) const;
  void SetBitmapName(const std::string& name) { name_ = name; }
  std::string GetBitmapName() const { return name_; }
  const std::string& Name() const { return name_; }

  // The picture; null for an empty image.
  const RDDibBlock* GethDib() const { return dib_.get(); }
  // Gives an image that has no picture yet the block (completed as
  // LoadDIBFromObject does). 0, with the image unchanged, when the image
  // already has a picture or the block does not count as a usable packed bitmap.
  int SethDib(std::unique_ptr<RDDibBlock> block);
  // Drops the picture (the image is empty afterwards).
  void FreeDib() { dib_.reset(); }
  int GetDIBWidth() const;
  int GetDIBHeight() const;

  // Reads a .bmp file. A file that cannot be read leaves the image as it was.
  int LoadFromFile(const char* path);
  static std::unique_ptr<RDDibBlock> LoadDIBFromBmp(const char* path);

  // The BMP file image as lower-case hexadecimal text from farzmalloc (the
  // caller frees it with farzfree); null without a picture.
  char* ConvertDIBtoString() const;
  // Decodes such a text; null when it holds no usable bitmap. Shows message
  // 11182 when the text's length is odd or does not fit its header.
  static std::unique_ptr<RDDibBlock> ConvertStringtoDIB(const char* text);
  // Completes a packed bitmap in memory (colours used, image size, the block
  // sized to header, table and rows). 0, block unchanged, when the header is
  // refused or the block is too short.
  static int LoadDIBFromObject(RDDibBlock& block);

  // Stretches the picture into rect; with keep_aspect the picture keeps its
  // proportions, centred vertically, or horizontally left (alignment 0),
  // centred (1) or flush right (2). Answers the rows drawn, 0 without picture.
  int PaintDIB(HDC dc, const RECT& rect, int keep_aspect, BYTE alignment) const;
  // 2 to the power of the device's bits per pixel times its planes.
  static int PalEntriesOnDevice(HDC dc);

  void SetInUse() { in_use_ = 1; }
  void ResetInUse() { in_use_ = 0; }
  BYTE GetInUse() const { return in_use_; }

  // Reads a BMP file image at the file's position (a .bmp file honours the
  // row offset of its file header; the model file's copy is read in place).
  static std::unique_ptr<RDDibBlock> ReadDIBFromFile(HANDLE file, BmpSource source);

 private:
  int SaveDIB(HANDLE file) const;

  RDQuillonIdHolder qid_;
  std::string name_;
  std::unique_ptr<RDDibBlock> dib_;
  BYTE in_use_ = 0;
};

struct sModel;
// Gives a dictionary whose bitmap list has no item at id 0 the default
// bitmap there (bitmap 23006 of the resource library, named by message 14412).
extern "C" PROCDATA_API void fix_null_bmp_list(sModel* model);

namespace pm::procdata {

// What a checked header tells about the packed bitmap that follows it.
struct DibLayout {
  DWORD colors = 0;      // colour table entries
  DWORD table_size = 0;  // bytes, entries x 4
  DWORD image_size = 0;  // bytes of pixel rows
  DWORD row_bytes = 0;
  bool compressed = false;
};

// Checks a 40-byte information header: size 40, width 1..32767, height
// non-zero up to 32767 either way, one plane, 1/4/8/16/24/32 bits, no
// compression or run-length coding of 8 (1) or 4 (2) bits with a stated
// image size, no more colours than the bits can index (256 at most), rows
// within 64 MB. On success fills layout (colours used 0 means all the bits
// can index, none for more than 8 bits; image size 0 means rows x height).
PROCDATA_API bool CheckDibHeader(const BYTE* header, DibLayout& layout);

// Lower-case hexadecimal of bytes, two digits per byte, high half first
// (ConvertByteArrayToString as a string).
PROCDATA_API std::string BytesToHexText(const BYTE* bytes, std::size_t count);

}  // namespace pm::procdata
