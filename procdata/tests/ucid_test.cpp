/*
 * Checks identifiers made of a 16-byte GUID and a 32-bit number: their comparison and hash, their
 * file records, and their form as a byte array in a VARIANT. The file tests share one handle on a
 * temporary file, which SetUp creates empty and TearDown closes. A test either writes records and
 * rewinds to read them, or replaces the file's bytes and reads from the start.
 */
#include "procdata/core/ucid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"

namespace {

// GUID memory layout: the first three fields are little-endian, so 78 56 34 12 reads as
// 0x12345678, while the last eight bytes stand in printed order.
const BYTE kGuidBytes[16] = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                             0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

class UCIdFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(CREATE_ALWAYS); }
  void TearDown() override { CloseHandle(file_); }
  void Open(DWORD disposition) {
    // The file is opened with share mode 0, so the old handle must be closed before the same path
    // can be opened again.
    if (file_) CloseHandle(file_);
    file_ = CreateFile(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file_, INVALID_HANDLE_VALUE);
  }
  void Bytes(const std::string& bytes) {
    CloseHandle(file_);
    // Cleared so that Open doesn't close the same handle a second time. OPEN_EXISTING then keeps
    // the bytes just written, which CREATE_ALWAYS would discard.
    file_ = nullptr;
    pm::test::WriteTempFile("ids.bin", bytes);
    Open(OPEN_EXISTING);
  }
  std::string Contents() { return pm::test::ReadFile(path_); }
  void Rewind() { SetFilePointer(file_, 0, nullptr, FILE_BEGIN); }

  std::string path_ = (pm::test::TempDir() / "ids.bin").string();
  HANDLE file_ = nullptr;
};

TEST(PtUCIdTest, PartsComparisonAndHash) {
  PtUCObjectId a(kGuidBytes, 7);
  EXPECT_EQ(a.GetGuid().Data1, 0x12345678u);
  EXPECT_EQ(a.GetGuid().Data2, 0x9ABCu);
  EXPECT_EQ(a.GetGuid().Data4[7], 0xEF);
  EXPECT_EQ(pm::procdata::FormatUCId(a), "{12345678-9ABC-DEF0-0123-456789ABCDEF} + 00000007");
  PtUCObjectId b(kGuidBytes, 8);
  EXPECT_NE(a, b);  // differ only in the number
  // The hash is the GUID's first field XOR the number, here 0x1234567F, so ids that differ only in
  // the number hash differently.
  EXPECT_EQ(a.GetHashKey(), 0x12345678u ^ 7u);
  std::unordered_set<PtUCId, PtUCIdHash> set{a, b};
  EXPECT_EQ(set.size(), 2u);
  PtUCId base(a);  // other classes, same bytes
  EXPECT_EQ(base, a);
  const PtUCClassId class_id(kGuidBytes, 7);
  EXPECT_EQ(class_id, a);
  EXPECT_EQ(a, class_id);
  a = a;
  EXPECT_EQ(a.GetNumber(), 7u);
  EXPECT_EQ(PtUCId(), PtUCObjectId());
}

TEST_F(UCIdFileTest, RecordsOfNullDefaultAndFullIdentifiers) {
  PtUCObjectId zero;
  PtUCObjectId full(kGuidBytes, 0x01020304);
  EXPECT_TRUE(WriteUCObj(file_, nullptr));
  EXPECT_TRUE(WriteUCObj(file_, &zero));
  EXPECT_TRUE(WriteUCObj(file_, &full));
  // A record is a 4-byte presence word, followed by 16 GUID bytes and a little-endian number if an
  // id is present. Null takes 4 bytes; an all-zero id still takes 24.
  const std::string expected = std::string(4, '\0') + std::string("\x01\0\0\0", 4) +
                               std::string(20, '\0') + std::string("\x01\0\0\0", 4) +
                               std::string(reinterpret_cast<const char*>(kGuidBytes), 16) +
                               "\x04\x03\x02\x01";
  EXPECT_EQ(Contents(), expected);

  Rewind();
  // A non-null start value shows that the reader itself stores null. A null id returns 1 with a
  // null pointer; a failed read returns 0.
  PtUCObjectId* read = reinterpret_cast<PtUCObjectId*>(1);
  EXPECT_EQ(ReadQNIdObj(file_, &read), 1);
  EXPECT_EQ(read, nullptr);
  EXPECT_EQ(ReadQNIdObj(file_, &read), 1);
  // The reader allocates the object and the caller owns it.
  std::unique_ptr<PtUCObjectId> r1(read);
  ASSERT_NE(r1, nullptr);
  EXPECT_EQ(*r1, zero);
  EXPECT_EQ(ReadQNIdObj(file_, &read), 1);
  std::unique_ptr<PtUCObjectId> r2(read);
  ASSERT_NE(r2, nullptr);
  EXPECT_EQ(*r2, full);
}

TEST_F(UCIdFileTest, AnyNonZeroPresenceWordAndShortRecords) {
  Bytes(std::string("\x07\0\0\0", 4) + std::string(20, '\x11'));
  PtUCObjectId* read = nullptr;
  EXPECT_EQ(ReadQNIdObj(file_, &read), 1);
  std::unique_ptr<PtUCObjectId> owned(read);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned->GetNumber(), 0x11111111u);

  // The lengths 0, 2, 4 and 23 end before the presence word, inside it, right after it, and one
  // byte short of a full record.
  const std::string shorts[] = {"", std::string("\x01\0", 2), std::string("\x01\0\0\0", 4),
                                std::string("\x01\0\0\0", 4) + std::string(19, 'x')};
  for (const auto& bytes : shorts) {
    SCOPED_TRACE(bytes.size());
    Bytes(bytes);
    read = reinterpret_cast<PtUCObjectId*>(1);
    EXPECT_EQ(ReadQNIdObj(file_, &read), 0);
    EXPECT_EQ(read, nullptr);
  }
}

TEST(PtUCIdVariantTest, ByteArrayFormRoundTrip) {
  const PtUCObjectId id(kGuidBytes, 0xA1B2C3D4);
  VARIANT v;
  VariantInit(&v);
  ASSERT_TRUE(id.ToVariant(&v));
  // VT_ARRAY (0x2000) combined with VT_UI1 (0x11).
  EXPECT_EQ(v.vt, 0x2011);
  EXPECT_EQ(SafeArrayGetDim(v.parray), 1u);
  LONG upper = 0;
  SafeArrayGetUBound(v.parray, 1, &upper);
  EXPECT_EQ(upper, 19);
  BYTE* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(v.parray, reinterpret_cast<void**>(&data)), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 16),
            std::string(reinterpret_cast<const char*>(kGuidBytes), 16));
  // The number follows the GUID from byte 16, low byte first: D4 C3 B2 A1.
  EXPECT_EQ(data[16], 0xD4);
  EXPECT_EQ(data[19], 0xA1);
  // Must come before VariantClear, because an array whose data is still being accessed is locked
  // and can't be destroyed.
  SafeArrayUnaccessData(v.parray);
  EXPECT_EQ(PtUCObjectId(v), id);
  VariantClear(&v);
}

TEST(PtUCIdVariantTest, OtherVariantsGiveTheZeroIdentifier) {
  VARIANT i4;
  VariantInit(&i4);
  i4.vt = VT_I4;
  i4.lVal = 5;
  EXPECT_EQ(PtUCId(i4), PtUCId());

  VARIANT small;
  VariantInit(&small);
  small.vt = VT_ARRAY | VT_UI1;
  // Right element type, but 10 bytes where an identifier needs 20.
  small.parray = SafeArrayCreateVector(VT_UI1, 0, 10);  // too short
  EXPECT_EQ(PtUCId(small), PtUCId());
  VariantClear(&small);

  VARIANT none;
  VariantInit(&none);
  none.vt = VT_ARRAY | VT_UI1;
  // The type claims an array but there is none, so the constructor has to check the pointer as
  // well as vt.
  none.parray = nullptr;
  EXPECT_EQ(PtUCId(none), PtUCId());
}

}  // namespace
