/*
 * Checks bitmap images kept as packed blocks: an info header of 40 bytes, then the colour table,
 * then the rows. Synthetic .bmp bytes from MakeBmp go in through file, model file, hex text or a
 * ready block, and the tests compare the resulting block byte for byte. Headers out of range must
 * be refused on each of these ways in, without harm to a picture already held. Later tests paint
 * images into a memory device context, build one from a device bitmap, and check the default
 * picture in slot 0 of a role dictionary's list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi/wingdi.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/role_bitmap.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/tests/role_test_util.h"
#include "procdata/tests/procdata_fixture.h"
#include "uiresources/uiresources.h"

namespace {

using pm::test::Bytes;
using pm::test::RoleFile;

// The defaults describe a valid uncompressed picture of 5 by 3 pixels with 8 bits each, so a test
// changes just the field it is about.
struct BmpShape {
  int bits = 8;
  long width = 5;
  long height = 3;
  long header_size = 40;
  long planes = 1;
  long compression = 0;
  long image_size = 0;  // 0: left for the reader
  long colors_used = 0;
  int gap = 0;  // bytes between the colour table and the rows
};

// A count of zero in the header means a full table: 2, 16 or 256 entries for 1, 4 or 8 bits, and
// none for 24 bits.
long TableEntries(const BmpShape& s) {
  if (s.colors_used) return s.colors_used;
  return s.bits <= 8 ? 1L << s.bits : 0;
}
// Rows are padded to a multiple of four bytes. Five pixels of 8 bits are 40 bits, which round up
// to 64, so a row takes 8 bytes; at 24 bits, 120 becomes 128 and a row takes 16.
long RowBytes(const BmpShape& s) { return ((s.width * s.bits + 31) & ~31L) / 8; }

// A .bmp file with a patterned colour table and rows.
std::string MakeBmp(const BmpShape& s) {
  const long table = TableEntries(s) * 4;
  const long rows = RowBytes(s) * (s.height < 0 ? -s.height : s.height);
  Bytes b;
  // The file header has 14 bytes: the mark, the file size, a reserved word and the offset of the
  // rows, which includes the gap.
  b.Raw("BM").I32(14 + 40 + table + s.gap + rows).I32(0).I32(14 + 40 + table + s.gap);
  b.I32(s.header_size).I32(s.width).I32(s.height);
  // Planes and bit count are two 16-bit fields, written as four little-endian bytes.
  b.Raw(std::string{static_cast<char>(s.planes), 0, static_cast<char>(s.bits), 0});
  b.I32(s.compression).I32(s.image_size).I32(2835).I32(2835).I32(s.colors_used).I32(0);
  // Neighbouring bytes differ in the table and in the rows, so a copy that is shifted by even one
  // byte fails the comparison.
  for (long i = 0; i < table; ++i) b.s += static_cast<char>(i * 7 + 1);
  b.s += std::string(static_cast<std::size_t>(s.gap), '\x55');
  // Rows of a size beyond any picture are left out: the header alone is refused.
  for (long i = 0; i < std::min(rows, 1L << 16); ++i) b.s += static_cast<char>(i * 13 + 3);
  return b.s;
}

std::uint32_t U32At(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  // Reads little-endian from the top byte down; the cast to unsigned char keeps bytes above 127
  // from being sign-extended.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}
std::uint32_t U32At(const RDDibBlock& b, std::size_t at) {
  return U32At(std::string(b.begin(), b.end()), at);
}

class RoleBitmapTest : public pm::test::ProcdataTest {
 protected:
  CRDBitmapImage Load(const BmpShape& shape) {
    const auto path = pm::test::WriteTempFile("in.bmp", MakeBmp(shape)).string();
    CRDBitmapImage image;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(image.LoadFromFile(path.c_str()), 1);
    return image;
  }
};

class RoleBitmapBits : public RoleBitmapTest, public ::testing::WithParamInterface<int> {};

TEST_P(RoleBitmapBits, BmpFileImageRoundTripsThroughTheModelFileAndText) {
  BmpShape shape;
  shape.bits = GetParam();
  const std::string source = MakeBmp(shape);
  CRDBitmapImage image = Load(shape);
  ASSERT_NE(image.GethDib(), nullptr);
  const RDDibBlock& dib = *image.GethDib();
  const std::uint32_t table = static_cast<std::uint32_t>(TableEntries(shape) * 4);
  const std::uint32_t rows = static_cast<std::uint32_t>(RowBytes(shape) * shape.height);
  // The block is the file without its 14-byte header. At 8 bits it has 40 + 1024 + 24 = 1088
  // bytes.
  ASSERT_EQ(dib.size(), 40 + table + rows);
  // The source header holds 0 for both fields, so these values were filled in by the loader.
  EXPECT_EQ(U32At(dib, 32), static_cast<std::uint32_t>(TableEntries(shape)));  // colours used
  EXPECT_EQ(U32At(dib, 20), rows);                                             // image size
  EXPECT_EQ(std::memcmp(dib.data() + 40, source.data() + 54, table + rows), 0);
  EXPECT_EQ(image.GetDIBWidth(), 5);
  EXPECT_EQ(image.GetDIBHeight(), 3);

  image.SetBitmapName("pic");
  RoleFile model("model.bin");
  ASSERT_EQ(image.SaveTo(model.get()), 1);
  const std::string written = model.Contents();
  // A four-byte count comes first, then three letters and the closing zero.
  const std::size_t at = 4 + 4;  // the name's count and "pic\0"
  EXPECT_EQ(written.substr(at, 2), "BM");
  EXPECT_EQ(U32At(written, at + 2), dib.size() + 14);
  // The saved form has a file header again, so the offset of the rows is 14 + 40 plus the table.
  EXPECT_EQ(U32At(written, at + 10), 54 + table);
  model.Rewind();
  CRDBitmapImage back;
  ASSERT_EQ(back.RestoreFrom(model.get(), 77), 1);
  EXPECT_EQ(back.GetBitmapName(), "pic");
  ASSERT_NE(back.GethDib(), nullptr);
  EXPECT_EQ(*back.GethDib(), dib);

  char* text = image.ConvertDIBtoString();
  ASSERT_NE(text, nullptr);
  // Each byte becomes two hex digits, and the 14 bytes of the file header add 28.
  EXPECT_EQ(std::strlen(text), 28 + 2 * dib.size());
  EXPECT_EQ(std::string(text, 4), "424d");
  auto decoded = CRDBitmapImage::ConvertStringtoDIB(text);
  // The text belongs to the caller and is released with farzfree, not with delete.
  farzfree(text);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(*decoded, dib);
  EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Bits, RoleBitmapBits, ::testing::Values(1, 4, 8, 24));

TEST_F(RoleBitmapTest, TruncatedTextShowsTheMessageTwiceAndGivesNoBitmap) {
  CRDBitmapImage image = Load(BmpShape{});
  char* text = image.ConvertDIBtoString();
  ASSERT_NE(text, nullptr);
  // Removes one digit, which leaves half a byte at the end. The single conversion that follows
  // shows two message boxes, so two answers are prepared.
  text[std::strlen(text) - 1] = '\0';
  AnswerBoxes(2);
  EXPECT_EQ(CRDBitmapImage::ConvertStringtoDIB(text), nullptr);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text, "Bitmap is corrupted.");
  EXPECT_EQ(Boxes()[0].requestedType, static_cast<UINT>(MB_ICONEXCLAMATION | MB_OK));
  // Upper-case digits are not read as the same bytes.
  text[std::strlen(text) - 1] = '\0';
  for (char* p = text; *p; ++p) *p = static_cast<char>(std::toupper(*p));
  EXPECT_EQ(CRDBitmapImage::ConvertStringtoDIB(text), nullptr);
  farzfree(text);
  AnswerBoxes(1);
  // Three bytes are too few even for the file header.
  EXPECT_EQ(CRDBitmapImage::ConvertStringtoDIB("424d00"), nullptr);
}

TEST_F(RoleBitmapTest, RowOffsetOfABmpFileIsHonoured) {
  BmpShape shape;
  shape.gap = 6;
  CRDBitmapImage image = Load(shape);
  ASSERT_NE(image.GethDib(), nullptr);
  const std::string source = MakeBmp(shape);
  // In the file the rows start after the 6 gap bytes, at 1084; in the block they follow the table
  // directly, at 40 + 1024.
  const std::size_t rows_at = 54 + 256 * 4 + 6;
  EXPECT_EQ(std::memcmp(image.GethDib()->data() + 40 + 1024, source.data() + rows_at,
                        static_cast<std::size_t>(RowBytes(shape) * shape.height)),
            0);
}

TEST_F(RoleBitmapTest, HeadersOutOfRangeAreRefusedAndTheImageKeepsItsPicture) {
  struct Case {
    const char* name;
    BmpShape shape;
  };
  // Applies one change to a valid shape, so a refusal can be put down to that field alone.
  auto with = [](auto change) {
    BmpShape s;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"core header", with([](BmpShape& s) { s.header_size = 12; })},
      {"larger header", with([](BmpShape& s) { s.header_size = 108; })},
      {"no width", with([](BmpShape& s) { s.width = 0; })},
      {"negative width", with([](BmpShape& s) { s.width = -4; })},
      {"no height", with([](BmpShape& s) { s.height = 0; })},
      {"huge", with([](BmpShape& s) { s.width = 30000, s.height = 30000; })},
      {"two planes", with([](BmpShape& s) { s.planes = 2; })},
      {"three bits", with([](BmpShape& s) { s.bits = 3; })},
      {"bit fields", with([](BmpShape& s) { s.compression = 3; })},
      {"run-length of the wrong depth", with([](BmpShape& s) { s.compression = 2; })},
      {"more colours than 8 bits", with([](BmpShape& s) { s.colors_used = 300; })},
      {"more colours than 1 bit", with([](BmpShape& s) { s.bits = 1, s.colors_used = 3; })},
      {"image size below the rows", with([](BmpShape& s) { s.image_size = 4; })},
  };
  CRDBitmapImage image = Load(BmpShape{});
  image.SetBitmapName("kept");
  // A copy of the bytes, not a pointer, so that a change to the held picture would be noticed.
  const RDDibBlock before = *image.GethDib();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = MakeBmp(c.shape);
    const auto path = pm::test::WriteTempFile("bad.bmp", bytes).string();
    // A failed load must leave the old picture as it was; the new data may replace it only after
    // the checks have passed.
    EXPECT_EQ(image.LoadFromFile(path.c_str()), 0);
    ASSERT_NE(image.GethDib(), nullptr);
    EXPECT_EQ(*image.GethDib(), before);
    // The same bytes are then offered as a model file, as hex text and as a ready block, so that
    // no way in skips the checks.
    RoleFile bmp("bad-model.bin", bytes);
    EXPECT_EQ(CRDBitmapImage::ReadDIBFromFile(bmp.get(), CRDBitmapImage::kModelFile), nullptr);
    const std::string hex =
        pm::procdata::BytesToHexText(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    AnswerBoxes(1);
    EXPECT_EQ(CRDBitmapImage::ConvertStringtoDIB(hex.c_str()), nullptr);
    CRDBitmapImage empty;
    // Skips the file header, since SethDib expects a block that begins with the info header.
    auto block = std::make_unique<RDDibBlock>(bytes.begin() + 14, bytes.end());
    EXPECT_EQ(empty.SethDib(std::move(block)), 0);
    EXPECT_EQ(empty.GethDib(), nullptr);
  }
  // A refused load never leaves an image that the model save cannot write.
  RoleFile model("model.bin");
  EXPECT_EQ(image.SaveTo(model.get()), 1);
}

// Without a picture SaveTo answers 0 and writes nothing at all, not even the name, so the model
// file holds no half-written record.
TEST_F(RoleBitmapTest, ImageWithoutPictureWritesNothingAndTruncatedFilesFail) {
  CRDBitmapImage empty;
  RoleFile model("model.bin");
  EXPECT_EQ(empty.SaveTo(model.get()), 0);
  EXPECT_EQ(model.Contents(), "");
  EXPECT_EQ(empty.ConvertDIBtoString(), nullptr);
  EXPECT_EQ(empty.LoadFromFile((pm::test::TempDir() / "missing.bmp").string().c_str()), 0);

  const std::string full = MakeBmp(BmpShape{});
  // The cuts fall in the file header (14 bytes), in the info header (up to 54), in the colour
  // table (up to 1078) and just before the last byte of the rows.
  for (std::size_t cut : {std::size_t{10}, std::size_t{40}, std::size_t{300}, full.size() - 1}) {
    SCOPED_TRACE(cut);
    RoleFile bmp("cut.bmp", full.substr(0, cut));
    EXPECT_EQ(CRDBitmapImage::ReadDIBFromFile(bmp.get(), CRDBitmapImage::kBmpFile), nullptr);
  }
}

TEST_F(RoleBitmapTest, CopiesOwnTheirPictureAndTakeTheInUseMark) {
  CRDBitmapImage image = Load(BmpShape{});
  image.SetBitmapName("x");
  image.SetInUse();
  CRDBitmapImage target;
  target = image;
  ASSERT_NE(target.GethDib(), nullptr);
  // Different addresses with equal contents: each image owns its block, so one can be destroyed
  // without affecting the other.
  EXPECT_NE(target.GethDib(), image.GethDib());
  EXPECT_EQ(*target.GethDib(), *image.GethDib());
  EXPECT_EQ(target.GetInUse(), 1);
  EXPECT_TRUE(target == image);
  CRDBitmapImage copy(image);
  EXPECT_EQ(copy.GetInUse(), 1);
  // A block with a picture already keeps it.
  auto block = std::make_unique<RDDibBlock>(*image.GethDib());
  // SethDib fills only an image that has no picture yet; here it answers 0.
  EXPECT_EQ(copy.SethDib(std::move(block)), 0);
}

}  // namespace

namespace {

// A packed 24-bit bitmap of one colour (blue, green, red bytes).
std::unique_ptr<RDDibBlock> SolidDib(long width, long height, BYTE b, BYTE g, BYTE r) {
  Bytes h;
  h.I32(40).I32(width).I32(height).Raw(std::string{1, 0, 24, 0}).I32(0).I32(0).I32(0).I32(0);
  h.I32(0).I32(0);
  // The same padding as in RowBytes: at 100 pixels a row has exactly 300 bytes and no padding is
  // added.
  const long row = ((width * 24 + 31) & ~31L) / 8;
  auto dib = std::make_unique<RDDibBlock>(h.s.begin(), h.s.end());
  for (long y = 0; y < height; ++y) {
    for (long x = 0; x < width; ++x) dib->insert(dib->end(), {b, g, r});
    dib->insert(dib->end(), static_cast<std::size_t>(row - 3 * width), BYTE{0});
  }
  return dib;
}

class RoleBitmapPaintTest : public RoleBitmapTest {
 protected:
  RoleBitmapPaintTest() {
    dc_ = CreateCompatibleDC(nullptr);
    target_ = CreateBitmap(200, 100, 1, 32, nullptr);
    old_ = SelectObject(dc_, target_);
  }
  // The first bitmap is selected back before the target is deleted, because GDI does not delete a
  // bitmap that is still selected into a device context.
  ~RoleBitmapPaintTest() override {
    SelectObject(dc_, old_);
    DeleteObject(target_);
    DeleteDC(dc_);
  }
  bool Red(int x, int y) const { return GetPixel(dc_, x, y) == RGB(255, 0, 0); }
  HDC dc_ = nullptr;
  HBITMAP target_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(RoleBitmapPaintTest, KeepingTheAspectCentresVerticallyOrAlignsRight) {
  CRDBitmapImage image;
  ASSERT_EQ(image.SethDib(SolidDib(100, 50, 0, 0, 255)), 1);
  // A picture of 100 by 50 fits the width at full size, so its height is 50, which is also the
  // return value. Centred in 100, it covers y 25 to 74; the probes at 20 and 80 lie just outside.
  EXPECT_EQ(image.PaintDIB(dc_, RECT{0, 0, 100, 100}, 1, 0), 50);
  EXPECT_FALSE(Red(50, 20));
  EXPECT_TRUE(Red(50, 30));
  EXPECT_TRUE(Red(50, 70));
  EXPECT_FALSE(Red(50, 80));
  EXPECT_FALSE(Red(150, 50));

  CRDBitmapList list;
  long id = -1;
  list.AddItem(CRDBitmapContext("red"), id);
  *list.GetItemAt(id) = image;
  // An id that is not in the list draws nothing and answers 0.
  EXPECT_EQ(list.DrawBitmap(dc_, 5, RECT{0, 0, 200, 50}, 1, 2), 0);
  EXPECT_FALSE(Red(150, 10));
  // The height of 50 allows 100 of the 200 pixels in width, so alignment 2 puts the picture at x
  // 100 to 199. The probes use y 10, which the first painting did not touch, so its red cannot be
  // mistaken for this one.
  EXPECT_EQ(list.DrawBitmap(dc_, id, RECT{0, 0, 200, 50}, 1, 2), 50);
  EXPECT_TRUE(Red(150, 10));
  EXPECT_TRUE(Red(199, 10));
  EXPECT_FALSE(Red(90, 10));
  EXPECT_EQ(CRDBitmapImage().PaintDIB(dc_, RECT{0, 0, 10, 10}, 0, 0), 0);
}

TEST_F(RoleBitmapPaintTest, DeviceBitmapBecomesAPackedBitmapOfItsDepth) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT all{0, 0, 200, 100};
  FillRect(dc_, &all, red);
  DeleteObject(red);
  // GDI reads the bits of a bitmap reliably only while it is not selected into a device context,
  // so it is taken out first and put back for the destructor.
  SelectObject(dc_, old_);
  CRDBitmapImage image(target_, nullptr, "shot");
  old_ = SelectObject(dc_, target_);
  ASSERT_NE(image.GethDib(), nullptr);
  EXPECT_EQ(image.GetBitmapName(), "shot");
  EXPECT_EQ(image.GetDIBWidth(), 200);
  EXPECT_EQ(image.GetDIBHeight(), 100);
  const RDDibBlock& dib = *image.GethDib();
  // The target has 32 bits per pixel, but the packed block has 24: 200 * 3 = 600 bytes a row, with
  // no padding.
  EXPECT_EQ(dib[14], 24);  // bit count
  EXPECT_EQ(dib.size(), 40u + 600u * 100u);
  EXPECT_EQ(dib[40], 0);  // blue, green, red of the first pixel
  EXPECT_EQ(dib[42], 255);
  CRDBitmapImage none(nullptr, nullptr, "none");
  EXPECT_EQ(none.GethDib(), nullptr);
  // Without a bitmap the given name is not kept either.
  EXPECT_EQ(none.GetBitmapName(), "");
}

TEST_F(RoleBitmapTest, DefaultBitmapGoesToIdZeroOnly) {
  // The default picture is loaded as a resource, so the module that holds it must be set first.
  _rcInst = GetRC_Handle();
  sModel model = {};
  CRDRoleDictionary dict;
  model.role_dict = &dict;
  fix_null_bmp_list(&model);
  CRDBitmapList& list = *dict.GetBitmapList();
  ASSERT_TRUE(list.IsValidIndex(0));
  EXPECT_EQ(list.GetItemAt(0)->GetBitmapName(), "Default Bitmap");
  EXPECT_EQ(list.GetItemAt(0)->GetDIBWidth(), 20);
  EXPECT_EQ(list.GetItemAt(0)->GetDIBHeight(), 16);

  // Slot 0 freed after slot 1: the default still goes to 0.
  long id = -1;
  list.AddItem(CRDBitmapContext("a"), id);
  // Both slots are free now, and the one freed last is 0. The default must go to id 0 whatever the
  // order in which slots were freed.
  list.RemoveItem(1);
  list.RemoveItem(0);
  fix_null_bmp_list(&model);
  EXPECT_TRUE(list.IsValidIndex(0));
  EXPECT_FALSE(list.IsValidIndex(1));
  EXPECT_EQ(list.GetNumItems(), 1);
  // With slot 0 in use, a repeated call adds nothing.
  fix_null_bmp_list(&model);
  EXPECT_EQ(list.GetNumItems(), 1);
  RoleFile file("dict.bin");
  EXPECT_EQ(dict.SaveRoleDictionary(file.get(), &model), 1);
  // The dictionary is declared after the model and so is destroyed first; the model must not keep
  // a pointer to it.
  model.role_dict = nullptr;
}

TEST_F(RoleBitmapTest, WithoutTheDefaultPictureNoEmptyImageIsAdded) {
  // The test strings module holds no bitmap 23006.
  sModel model = {};
  CRDRoleDictionary dict;
  model.role_dict = &dict;
  fix_null_bmp_list(&model);
  // An image without a picture cannot be saved, so slot 0 stays unused and the dictionary below
  // still saves.
  EXPECT_FALSE(dict.GetBitmapList()->IsValidIndex(0));
  RoleFile file("dict.bin");
  EXPECT_EQ(dict.SaveRoleDictionary(file.get(), &model), 1);
  model.role_dict = nullptr;
}

}  // namespace
