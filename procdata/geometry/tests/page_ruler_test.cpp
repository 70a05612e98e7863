/*
 * Checks a page ruler: its defaults from model and page, the scaling of typed values to x
 * positions, its colours, flags and label, and its record in a file. The kind of value comes from
 * the UDP that the ruler names in the model's table, so the same union is read as integer, date or
 * real. The fixture owns one temporary file and one handle, which Save closes and Read leaves open
 * for tests that check the position. SaveToFile and ReadFromFile answer 0 for success, whereas
 * FindXPos and the checked setters answer 1.
 */
#include "procdata/geometry/page_ruler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"
#include "procdata/core/heap.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

uUdf Int(LONG v) {
  uUdf u = {};
  u.ival = v;
  return u;
}
uUdf Real(double v) {
  uUdf u = {};
  u.dval = v;
  return u;
}
uUdf Date(WORD y, BYTE m, BYTE d) {
  uUdf u = {};
  u.date = {y, m, d};
  return u;
}

// A model with one UDP of each ruler type and a page 1000 wide.
class PageRulerTest : public pm::test::ProcdataTest {
 protected:
  // The slot number is the UDP id used throughout the tests: 0 integer, 1 date, 2 real, 3 text.
  // With four slots, id 9 lies outside the table.
  PageRulerTest() {
    udfs_[0].type = XVUdpDataType::kInteger;
    udfs_[1].type = XVUdpDataType::kDate;
    udfs_[2].type = XVUdpDataType::kReal;
    udfs_[3].type = XVUdpDataType::kText;
    model_.udfs = udfs_;
    model_.udfslots = 4;
    model_.npal = 16;
    model_.bds_fnt = 5;
    page_.aawdt = 1000;
    page_.aahgt = 600;
  }
  ~PageRulerTest() override {
    if (file_) CloseHandle(file_);
  }

  // The file is opened without sharing, so an earlier handle is closed before the new one is made.
  // A failed ASSERT here leaves only this helper, not the calling test.
  void OpenFile(DWORD disposition) {
    if (file_) CloseHandle(file_);
    file_ = CreateFile(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file_, INVALID_HANDLE_VALUE);
  }
  // Closes the handle at the end so that Contents and WriteTempFile can work on the finished file.
  void Save(CPageRuler& ruler) {
    OpenFile(CREATE_ALWAYS);
    ASSERT_EQ(ruler.SaveToFile(file_), 0);
    CloseHandle(file_);
    file_ = nullptr;
  }
  // Leaves the file open after the read, so that a test can ask where the record ended.
  int Read(CPageRuler& ruler, short revision) {
    OpenFile(OPEN_EXISTING);
    return ruler.ReadFromFile(file_, revision);
  }
  std::string Contents() { return pm::test::ReadFile(path_); }

  sUdf udfs_[4] = {};
  sModel model_ = {};
  sPage page_ = {};
  std::string path_ = (pm::test::TempDir() / "ruler.bin").string();
  HANDLE file_ = nullptr;
};

TEST_F(PageRulerTest, NewRulerTakesModelFontAndPageGeometry) {
  CPageRuler r(&model_, &page_, 2);
  // Starts as a real string so that the null result below shows that the call wrote it.
  const char* label = "x";
  uUdf l, rt, maj, min;
  LONG udp, uf, lf, band, w, h, style;
  BYTE bk, hash, minor, unit, text, flags;
  r.GetDrawData(label, l, rt, maj, min, udp, uf, lf, band, w, h, style, bk, hash, minor, unit, text,
                flags);
  EXPECT_EQ(label, nullptr);
  EXPECT_EQ(udp, 2);
  EXPECT_EQ(uf, 5);
  EXPECT_EQ(lf, 5);
  EXPECT_EQ(band, 18);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(style, 0);
  for (BYTE c : {bk, hash, minor, unit, text}) EXPECT_EQ(c, 255);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(r.GetQuillonId(), nullptr);
  EXPECT_EQ(r.GetRulerUDPType(), XVUdpDataType::kReal);
  EXPECT_EQ(r.IsFontUsed(5), 1);
  EXPECT_EQ(r.IsUdpUsed(2), 1);
  EXPECT_EQ(r.IsUdpUsed(1), 0);
  // A null page and a UDP id of -1 are accepted; the type is then kNone.
  CPageRuler bare(&model_, nullptr, -1);
  EXPECT_EQ(bare.GetRulerUDPType(), XVUdpDataType::kNone);
}

// The position is width * (value - left) / (right - left). For the integer case this is 1000 * (30
// - 20) / (120 - 20) = 100. Dates count in days, so 16 January is 15 of 30 days along, at 500. A
// value left of the range gives a negative x and is not clamped.
TEST_F(PageRulerTest, PositionsScaleBetweenTheEndsForEachType) {
  struct Case {
    const char* name;
    LONG udp;
    uUdf left, right, value;
    double x;
  };
  const Case cases[] = {
      {"real 2.5 of 0..10", 2, Real(0.0), Real(10.0), Real(2.5), 250.0},
      {"real below the range", 2, Real(0.0), Real(10.0), Real(-1.0), -100.0},
      {"integer 30 of 20..120", 0, Int(20), Int(120), Int(30), 100.0},
      {"date 16 Jan of January", 1, Date(2000, 1, 1), Date(2000, 1, 31), Date(2000, 1, 16),
       1000.0 * 15 / 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPageRuler r(&model_, &page_, c.udp);
    r.SetLeftValue(c.left);
    r.SetRightValu(c.right);
    double x = -7;
    EXPECT_EQ(r.FindXPos(c.value, x), 1);
    EXPECT_DOUBLE_EQ(x, c.x);
  }
}

// With equal ends the range is zero and there is nothing to divide by, so FindXPos answers 0. The
// same answer covers types that cannot be scaled and ids that name no UDP.
TEST_F(PageRulerTest, EqualEndsOrOtherTypesGiveNoPosition) {
  struct Case {
    const char* name;
    LONG udp;
    uUdf ends;
  };
  const Case cases[] = {{"integer", 0, Int(4)}, {"date", 1, Date(2000, 1, 1)},
                        {"real", 2, Real(3.0)}, {"text type", 3, Int(1)},
                        {"no UDP", -1, Int(1)}, {"UDP outside the table", 9, Int(1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPageRuler r(&model_, &page_, c.udp);
    r.SetLeftValue(c.ends);
    r.SetRightValu(c.ends);
    double x = 0;
    EXPECT_EQ(r.FindXPos(Int(2), x), 0);
  }
  CPageRuler nan(&model_, &page_, 2);
  nan.SetLeftValue(Real(0.0));
  // A NaN end does not compare equal to the other end, so it needs its own refusal beside the
  // check for equal ends.
  nan.SetRightValu(Real(std::nan("")));
  double x = 0;
  EXPECT_EQ(nan.FindXPos(Real(1.0), x), 0);
}

TEST_F(PageRulerTest, HashAndMinorUnitColourAreOne) {
  CPageRuler r(&model_, &page_, 0);
  EXPECT_EQ(r.SetHashColor(3), 1);
  EXPECT_EQ(r.GetMinorUnitColor(), 3);
  EXPECT_EQ(r.SetMinorUnitColor(5), 1);
  EXPECT_EQ(r.GetHashColor(), 5);
  // The colour is kept as one byte: 0x1FF is accepted and only its low byte 0xFF stays.
  EXPECT_EQ(r.SetLabelTextColor(0x1FF), 1);
  EXPECT_EQ(r.GetLabelTextColor(), 0xFF);
}

TEST_F(PageRulerTest, DisplayFlagsKeepTheOtherBits) {
  CPageRuler r(&model_, &page_, 0);
  r.SetDisplayFlags(BYTE{6});
  // From 6 (binary 110), top 1 sets bit 0 and bottom 0 clears bit 1, while bit 2 stays: binary
  // 101, which is 5.
  r.SetDisplayFlags(1, 0);
  EXPECT_EQ(r.GetDisplayFlags(), 5);
  int top = 0, bottom = 1;
  r.GetDisplayFlags(top, bottom);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 0);
}

TEST_F(PageRulerTest, ClipColorsResetsIndexesBeyondThePalette) {
  CPageRuler r(&model_, &page_, 0);
  // The palette has 16 entries, so 15 is the last index that survives. Hash and minor unit share
  // one colour, and both values given for it are out of range.
  r.SetColors(15, 16, 17, 0, 254);
  r.ClipColors();
  EXPECT_EQ(r.GetBKColor(), 15);
  EXPECT_EQ(r.GetHashColor(), 255);
  EXPECT_EQ(r.GetMinorUnitColor(), 255);
  EXPECT_EQ(r.GetUnitColor(), 0);
  EXPECT_EQ(r.GetLabelTextColor(), 255);
}

TEST_F(PageRulerTest, LabelAndIdentifierCopies) {
  CPageRuler r(&model_, &page_, 0);
  EXPECT_EQ(r.SetLabelStr("Weeks"), 1);
  std::string label;
  r.GetLabelStr(label);
  EXPECT_EQ(label, "Weeks");
  // An empty label is stored as no label, so the getter answers null and not an empty string.
  EXPECT_EQ(r.SetLabelStr(""), 1);
  EXPECT_EQ(r.GetLabelStr(), nullptr);
  const BYTE guid[16] = {1, 2, 3};
  PtUCObjectId a(guid, 4), b(guid, 5);
  // The ruler keeps its own copy, so the caller's object may go away. A second call assigns into
  // that copy, and a pointer obtained earlier stays valid and sees the new number.
  r.SetQuillonId(&a);
  PtUCObjectId* held = r.GetQuillonId();
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, &a);
  r.SetQuillonId(&b);
  EXPECT_EQ(r.GetQuillonId(), held);  // assigned into the existing one
  EXPECT_EQ(held->GetNumber(), 5u);
}

TEST_F(PageRulerTest, RecordRoundTripsWithLabelAndIdentifier) {
  CPageRuler r(&model_, &page_, 1);
  r.SetLeftValue(Date(2001, 2, 3));
  r.SetRightValu(Date(2002, 3, 4));
  r.SetMajorInc(Int(7));
  r.SetMinorInc(Int(1));
  r.SetUnitFont(8);
  r.SetLabelFont(9);
  r.SetStyle(4);
  r.SetColors(1, 2, 3, 4, 5);
  r.SetDisplayFlags(BYTE{3});
  r.SetLabelStr("Time line");
  const BYTE guid[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  PtUCObjectId id(guid, 77);
  r.SetQuillonId(&id);
  Save(r);
  const std::string bytes = Contents();
  ASSERT_GE(bytes.size(), 70u + 24u);
  DWORD presence = 0;
  // The presence word follows 66 bytes of fields; it is copied out because that offset is not
  // aligned for a DWORD.
  std::memcpy(&presence, bytes.data() + 66, 4);
  EXPECT_EQ(presence, 1u);

  // Built with UDP id -1 so that the id 1 found later can only come from the file.
  CPageRuler back(&model_, &page_, -1);
  EXPECT_EQ(Read(back, 77), 0);
  uUdf v = {};
  back.GetLeftValue(v);
  EXPECT_EQ(v.date.year, 2001);
  EXPECT_EQ(v.date.day, 3);
  back.GetMajorInc(v);
  EXPECT_EQ(v.ival, 7);
  EXPECT_EQ(back.GetUdpId(), 1);
  EXPECT_EQ(back.GetUnitFont(), 8);
  EXPECT_EQ(back.GetLabelFont(), 9);
  EXPECT_EQ(back.GetStyle(), 4);
  EXPECT_EQ(back.GetDisplayFlags(), 3);
  EXPECT_EQ(back.GetUnitColor(), 4);
  EXPECT_STREQ(back.GetLabelStr(), "Time line");
  ASSERT_NE(back.GetQuillonId(), nullptr);
  EXPECT_EQ(*back.GetQuillonId(), id);
  // The file's position ends after the record.
  EXPECT_EQ(SetFilePointer(file_, 0, nullptr, FILE_CURRENT), bytes.size());
}

TEST_F(PageRulerTest, WithoutLabelNothingFollowsTheIdentifierRecord) {
  CPageRuler r(&model_, &page_, 0);
  Save(r);
  const std::string bytes = Contents();
  // 66 bytes of fields, 4 of presence word and 4 of empty identifier make 74.
  EXPECT_EQ(bytes.size(), 70u + 4u);  // presence word 0, then the empty identifier record
  EXPECT_EQ(bytes.substr(66), std::string(8, '\0'));
}

TEST_F(PageRulerTest, AnEmptyLabelInAFileReadsAsNoneAndSavesAsARecordWithout) {
  // The record as a file may hold it: presence word 1, then a label of the
  // zero byte alone (count 1), then nothing after the empty identifier.
  CPageRuler r(&model_, &page_, 0);
  Save(r);
  std::string bytes = Contents();
  ASSERT_EQ(bytes.size(), 74u);
  // Sets the low byte of the little-endian presence word.
  bytes[66] = 1;
  bytes += std::string("\x01\0\0\0\0", 5);
  ASSERT_EQ(pm::test::WriteTempFile("ruler.bin", bytes).string(), path_);
  CPageRuler back(&model_, &page_, -1);
  ASSERT_EQ(Read(back, 77), 0);
  EXPECT_EQ(back.GetLabelStr(), nullptr);
  EXPECT_EQ(SetFilePointer(file_, 0, nullptr, FILE_CURRENT), bytes.size());
  CloseHandle(file_);
  file_ = nullptr;
  // Saved again, the record is the one of a ruler without a label, and it
  // reads and saves the same from then on.
  Save(back);
  EXPECT_EQ(Contents().size(), 74u);
  EXPECT_EQ(Contents().substr(66), std::string(8, '\0'));
}

TEST_F(PageRulerTest, RevisionBefore73HasNoIdentifierRecord) {
  // The record as an old file holds it: fields, presence word 1, the label
  // with a two-byte count (revision 58).
  std::string bytes(66, '\0');
  bytes[32] = 2;  // UDP id
  bytes[65] = 1;  // display flags
  bytes += std::string("\x01\0\0\0", 4);
  bytes += std::string("\x03\0ab\0", 5);
  pm::test::WriteTempFile("ruler.bin", bytes);
  CPageRuler r(&model_, &page_, 0);
  EXPECT_EQ(Read(r, 58), 0);
  EXPECT_EQ(r.GetUdpId(), 2);
  EXPECT_EQ(r.GetQuillonId(), nullptr);
  EXPECT_STREQ(r.GetLabelStr(), "ab");
  // Revision 72: four-byte count, still no identifier record.
  bytes.resize(70);
  bytes += std::string("\x03\0\0\0cd\0", 7);
  pm::test::WriteTempFile("ruler.bin", bytes);
  CPageRuler r72(&model_, &page_, 0);
  EXPECT_EQ(Read(r72, 72), 0);
  EXPECT_EQ(r72.GetQuillonId(), nullptr);
  EXPECT_STREQ(r72.GetLabelStr(), "cd");
}

TEST_F(PageRulerTest, CutRecordFailsAtEveryLength) {
  CPageRuler r(&model_, &page_, 1);
  r.SetLabelStr("Label");
  // A non-empty identifier and a label are both present, so the cuts also fall inside these
  // optional parts.
  const BYTE guid[16] = {1};
  PtUCObjectId id(guid, 2);
  r.SetQuillonId(&id);
  Save(r);
  const std::string whole = Contents();
  // Stops one short of the full length, since the whole record is valid.
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    pm::test::WriteTempFile("ruler.bin", whole.substr(0, n));
    CPageRuler back(&model_, &page_, -1);
    EXPECT_EQ(Read(back, 77), 1);
  }
}

}  // namespace
