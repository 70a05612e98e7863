// The persistence controller, its header and stream format, the factory
// registry's user-defined property types and global section, and the
// environment, over memory streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "framework/coremeta/gv_environment.h"
#include "framework/coremeta/gv_meta_info.h"
#include "framework/coremeta/gv_notification.h"
#include "framework/coremeta/gv_origin_id.h"
#include "framework/coremeta/gv_persistence.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/coremeta/tests/coremeta_test_util.h"
#include "framework/coremeta/tests/gv_unit_types.h"
#include "framework/registryif/mil_settings.h"

namespace {

using coremeta_test::FixedIdContext;
using coremeta_test::kOtherPartType;
using coremeta_test::kPartType;
using coremeta_test::kUnitType;
using coremeta_test::LiveCount;
using coremeta_test::MakeObject;
using R = GVFactoryRegistry;

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned, since a negative char would index in front of the digit table.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Turns the blank-separated text that Hex writes back into bytes. std::stoi throws on a group that
// doesn't start with a hex digit.
std::string Unhex(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  std::string byte;
  while (in >> byte) out += static_cast<char>(std::stoi(byte, nullptr, 16));
  return out;
}

// What TestHeader() writes: the fixed prefix, the major version 3 and minor version 1 with the low
// byte first, then the texts Co, Pm and 1, each behind its length. The 33 bytes also serve as the
// start of the hand-made streams below.
const char* const kHeaderHex =
    "5A 65 6E 74 68 72 61 00 03 00 00 00 01 00 00 00 02 00 00 00 43 6F 02 00 00 00 50 6D 01 00 00 "
    "00 31";

GVPersHeader TestHeader(long major = 3, long minor = 1, const char* company = "Co",
                        const char* product = "Pm") {
  return GVPersHeader(major, minor, KWTString(company), KWTString(product), KWTString("1"));
}

// Registers the unit types on top of the base set-up and removes the tests' objects before the
// base tear-down. roots keeps ids and not pointers, so an object that a test has removed itself
// just no longer resolves and is skipped.
class PersistenceTest : public coremeta_test::CoreMetaTest {
 protected:
  void SetUp() override {
    CoreMetaTest::SetUp();
    coremeta_test::RegisterUnitTypes();
  }
  void TearDown() override {
    for (long id : roots)
      if (GVObject* o = GVObject::ResolveId(id)) o->Expunge(KWTTrue);
    roots.clear();
    CoreMetaTest::TearDown();
  }
  GVObject* Root(std::int16_t type, GVFactoryContext* c = nullptr) {
    GVObject* o = MakeObject(type, nullptr, c);
    if (o != nullptr) roots.push_back(o->GetId());
    return o;
  }
  void Keep(GVObject* o) {
    if (o != nullptr) roots.push_back(o->GetId());
  }
  static void SetName(GVObject* o, const char* name) {
    GVSPropertyAccessorT<KWTString> a{KWTString(name)};
    ASSERT_TRUE(o->SetProperty(147, a, 2));
  }
  template <class T>
  static GVSPropertyT<T>* Single(GVObject* o, std::int16_t type, const T& value) {
    auto* p = dynamic_cast<GVSPropertyT<T>*>(R::CreateItem(type, o, nullptr, nullptr));
    if (p != nullptr) p->SetValue(value);
    return p;
  }
  template <class T>
  static GVVPropertyT<T>* List(GVObject* o, std::int16_t type, std::vector<T> values) {
    auto* p = dynamic_cast<GVVPropertyT<T>*>(R::CreateItem(type, o, nullptr, nullptr));
    if (p != nullptr)
      for (const T& v : values) p->AddValue(v);
    return p;
  }
  static std::string Save(GVObject* start, GVPersHeader header = TestHeader()) {
    std::stringstream bytes;
    GVStream stream(bytes, KWTStream::binary);
    GVPersController controller;
    EXPECT_EQ(controller.SaveTo(stream, start, header), GVPersController::ok);
    return bytes.str();
  }
  GVPersController::result Restore(const std::string& bytes, GVObject*& root,
                                   GVPersHeader header = TestHeader()) {
    std::stringstream in(bytes);
    GVStream stream(in, KWTStream::binary);
    GVPersController controller;
    // Cleared before the read, so a root left over from an earlier call can't pass for a result.
    root = nullptr;
    GVPersController::result r = controller.RestoreFrom(stream, root, header);
    Keep(root);
    return r;
  }
  std::vector<long> roots;
};

TEST_F(PersistenceTest, HeaderBytesAndTheRefusalsOfEachMismatch) {
  std::stringstream bytes;
  GVStream stream(bytes, KWTStream::binary);
  GVPersHeader header = TestHeader();
  ASSERT_EQ(header.SaveTo(stream), GVPersHeader::ok);
  EXPECT_EQ(Hex(bytes.str()), kHeaderHex);

  GVObject* unit = Root(kUnitType);
  struct Case {
    const char* name;
    GVPersHeader written;
    GVPersHeader reader;
    int patchAt;
    GVPersController::result expected;
  };
  // The minor version is compared on its own, whatever the majors say: 3.1 read by 4.0 is refused
  // because 1 is above 0, and 3.7 read by 4.2 because 7 is above 2. A greater major is enough as
  // well: 5.0 read by 4.9 fails although its minor is lower.
  const Case cases[] = {
      {"reader of an older minor", TestHeader(3, 1), TestHeader(4, 0), -1,
       GVPersController::newerMinor},
      {"patched sixth prefix byte", TestHeader(), TestHeader(), 5, GVPersController::badPrefix},
      {"greater major", TestHeader(5, 0), TestHeader(4, 9), -1, GVPersController::newerMajor},
      {"older major, greater minor", TestHeader(3, 7), TestHeader(4, 2), -1,
       GVPersController::newerMinor},
      {"another company", TestHeader(3, 1, "Other"), TestHeader(), -1,
       GVPersController::otherCompany},
      {"another product", TestHeader(3, 1, "Co", "Other"), TestHeader(), -1,
       GVPersController::otherProduct},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string saved = Save(unit, c.written);
    if (c.patchAt >= 0) saved[static_cast<std::size_t>(c.patchAt)] = 'X';
    GVObject* root = nullptr;
    EXPECT_EQ(Restore(saved, root, c.reader), c.expected);
    EXPECT_EQ(root, nullptr);
    // The one live unit is the one that was saved; a refused header must not have made a second.
    EXPECT_EQ(LiveCount(kUnitType), 1u);
  }
}

TEST_F(PersistenceTest, DefaultHeaderNeedsTheProductIdentification) {
  EXPECT_THROW(GVPersHeader(), EXUnexpected);
  MILProductIdent::Initialize(KWTString("Co"), KWTString("Pm"), KWTString("1"), KWTString("3, 1"));
  GVPersHeader running;
  // Ended before the checks, so the identification doesn't reach the tests after this one; the
  // header has its own copy of the values by then.
  MILProductIdent::Terminate();
  EXPECT_EQ(running.GetMajorVersion(), 3);
  EXPECT_EQ(running.GetMinorVersion(), 1);
  EXPECT_EQ(running.GetCompanyCode(), KWTString("Co"));
  EXPECT_EQ(running.GetProductCode(), KWTString("Pm"));
  EXPECT_EQ(running.GetProductVersion(), KWTString("1"));
  // Started at -1 to show that both are written. Blanks around a number and everything after the
  // second number are ignored, so " 2 , 14,9,1,7" gives 2 and 14; text without a number gives 0
  // for both.
  long major = -1, minor = -1;
  GVPersHeader::ParseFormatVersion(KWTString(" 2 , 14,9,1,7"), major, minor);
  EXPECT_EQ(major, 2);
  EXPECT_EQ(minor, 14);
  GVPersHeader::ParseFormatVersion(KWTString("x"), major, minor);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(minor, 0);
}

TEST_F(PersistenceTest, UnitRecordBytes) {
  // A fixed id makes the bytes predictable: it appears in the record's head and again as the value
  // of the id property.
  FixedIdContext seven(7);
  GVObject* unit = Root(kUnitType, &seven);
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->GetId(), 7);
  SetName(unit, "R");
  // Behind the header come 11 15, the global section without entries, then the unit's record: a
  // 13-byte head with type 530 (12 02) and id 7, the 9-byte record of property 132 with the same
  // id, the name under 147 (93 00) with its length 1 and the letter R, and the closing 12.
  EXPECT_EQ(Hex(Save(unit)),
            std::string(kHeaderHex) +
                " 11 15 02 12 02 07 00 00 00 00 00 00 00 00 00 01 84 00 00 00 07 00 00 00 01 93 00 "
                "00 01 01 00 00 00 52 12");
}

TEST_F(PersistenceTest, SaveWithoutUnitThrowsAfterTheHeader) {
  GVObject* loose = Root(kOtherPartType);
  std::stringstream bytes;
  GVStream stream(bytes, KWTStream::binary);
  GVPersController controller;
  GVPersHeader header = TestHeader();
  // The unit is looked for after the header has gone out, so a start object outside any unit
  // leaves a stream with exactly the header in it.
  EXPECT_THROW(controller.SaveTo(stream, loose, header), EXUnexpected);
  EXPECT_EQ(Hex(bytes.str()), kHeaderHex);
}

// A stream buffer that takes a number of bytes and then refuses, as a full
// disk does.
class FullDisk : public std::streambuf {
 public:
  explicit FullDisk(std::size_t room) : m_nRoom(room) {}

 protected:
  // No buffer area is ever set, so every character written arrives here one by one. Accepted ones
  // are counted and dropped; not_eof keeps a character that equals the eof value from reading as a
  // failure.
  int_type overflow(int_type c) override {
    if (m_nRoom == 0) return traits_type::eof();
    --m_nRoom;
    return traits_type::not_eof(c);
  }

 private:
  std::size_t m_nRoom;
};

TEST_F(PersistenceTest, SaveOntoAFullDiskAnswersOne) {
  GVObject* unit = Root(kUnitType);
  SetName(unit, "a name long enough to run past the room");
  // Room 4 ends inside the 33 bytes of the header, 40 inside the head of the unit's record and 60
  // inside the name's record. The answer is headerFailed in all three cases, also when the header
  // itself went out whole.
  for (std::size_t room : {std::size_t{4}, std::size_t{40}, std::size_t{60}}) {
    SCOPED_TRACE(room);
    FullDisk disk(room);
    GVStream stream(disk, KWTStream::binary);
    GVPersController controller;
    GVPersHeader header = TestHeader();
    EXPECT_EQ(controller.SaveTo(stream, unit, header), GVPersController::headerFailed);
  }
}

// Every value class of the framework, a reference up the tree, a reference
// list and a user-defined property.
TEST_F(PersistenceTest, WriteReadCompareRestoresTheTreeWithFreshIds) {
  GVObject* unit = Root(kUnitType);
  GVObject* child = MakeObject(kPartType, unit);
  GVObject* grandchild = MakeObject(kPartType, child);
  ASSERT_NE(grandchild, nullptr);
  SetName(unit, "unit");
  // User-defined property types get negative codes. This one has value type 91, whose values are
  // KWTString, and is then allowed on kPartType, so that the parts below can carry it.
  const std::int16_t udp = R::RegisterUDP(KWTString("Cost code"), 91, unit, KWTTrue);
  ASSERT_LT(udp, 0);
  R::AddPropertyUsage(kPartType, udp, R::kClipRegistry);
  const BYTE guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const PtUCObjectId origin(guid, 99);
  // Both parts get the same values, so each value class is read back at two depths. The lists
  // include a negative float and an empty string, and property 248 holds a null pointer.
  for (GVObject* o : {child, grandchild}) {
    SetName(o, o == child ? "child" : "grandchild");
    Single<double>(o, 1036, 2.5);
    Single<float>(o, 85, 1.25f);
    List<float>(o, 86, {1.5f, -2.0f});
    Single<long>(o, 87, -42);
    List<long>(o, 88, {1, 2, 3});
    List<KWTString>(o, 92, {KWTString("a"), KWTString("")});
    Single<PtUCObjectId>(o, 93, origin);
    Single<tgt_target*>(o, 248, nullptr);
    Single<KWTString>(o, udp, KWTString("CC-7"));
  }
  GVSRefAccessor up(unit);
  // The single reference and the list point at objects that stand earlier in the stream than
  // grandchild, which is saved after its owners.
  ASSERT_TRUE(grandchild->SetProperty(89, up, 2));
  KWTSList<GVObject*> targets;
  targets.append(unit);
  targets.append(child);
  GVVRefAccessor both(&targets);
  ASSERT_TRUE(grandchild->SetProperty(90, both, 2));

  const std::string saved = Save(unit);
  GVObject* root = nullptr;
  ASSERT_EQ(Restore(saved, root), GVPersController::ok);
  ASSERT_NE(root, nullptr);
  // The original tree stays alive during the restore, so its ids are taken and the copies must get
  // fresh ones.
  EXPECT_NE(root, unit);
  EXPECT_EQ(root->GetType(), kUnitType);
  EXPECT_EQ(root->GetOwner(), nullptr);
  ASSERT_EQ(root->GetOwnees().entries(), 1u);
  GVObject* child2 = root->GetOwnees().at(0);
  ASSERT_EQ(child2->GetOwnees().entries(), 1u);
  GVObject* grandchild2 = child2->GetOwnees().at(0);

  const std::map<GVObject*, GVObject*> pairs = {
      {unit, root}, {child, child2}, {grandchild, grandchild2}};
  for (const auto& [original, copy] : pairs) {
    EXPECT_NE(copy->GetId(), original->GetId());
    EXPECT_EQ(GVObject::ResolveId(copy->GetId()), copy);
    for (GVProperty* mine : original->GetPropertySet().GetProperties()) {
      const std::int16_t type = mine->GetType();
      // The id 132 differs by design, and 89 and 90 refer to objects of their own tree, so
      // equality would not hold; the references are checked separately below.
      if (type == 132 || type == 89 || type == 90) continue;
      SCOPED_TRACE(type);
      const GVProperty* theirs = copy->FindProperty(type, KWTFalse);
      ASSERT_NE(theirs, nullptr);
      EXPECT_TRUE(mine->IsEqualTo(theirs, KWTFalse));
    }
    EXPECT_EQ(copy->GetPropertySet().entries(), original->GetPropertySet().entries());
  }
  GVSRefRawAccessor ref;
  ASSERT_TRUE(grandchild2->GetProperty(89, ref));
  EXPECT_EQ(ref.GetValue(), root);
  GVVRefRawAccessor list;
  ASSERT_TRUE(grandchild2->GetProperty(90, list));
  ASSERT_EQ(list.GetValues().entries(), 2u);
  EXPECT_EQ(list.GetValues().at(0), root);
  EXPECT_EQ(list.GetValues().at(1), child2);

  // Saved again, the bytes differ only where an id of the tree stood.
  const std::string again = Save(root);
  ASSERT_EQ(again.size(), saved.size());
  // Reads four bytes as a number, lowest byte first: 07 00 00 00 gives 7.
  auto idAt = [](const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return static_cast<long>(v);
  };
  for (std::size_t i = 0; i < saved.size();) {
    if (saved[i] == again[i]) {
      ++i;
      continue;
    }
    bool explained = false;
    // A differing byte may be any of the four of an id, so the starts i - 3 to i are tried, with
    // the lower end cut at 0 and the id kept inside the text. A match needs the original's id in
    // one and its copy's id in the other, for the same pair; the scan then goes on behind the id.
    for (std::size_t j = i >= 3 ? i - 3 : 0; j <= i && j + 4 <= saved.size() && !explained; ++j)
      for (const auto& [original, copy] : pairs)
        if (idAt(saved, j) == original->GetId() && idAt(again, j) == copy->GetId()) {
          explained = true;
          i = j + 4;
          break;
        }
    ASSERT_TRUE(explained) << "byte " << i << " differs outside an id";
  }
}

TEST_F(PersistenceTest, UserDefinedTypesRegisterPerUnit) {
  GVObject* a = Root(kUnitType);
  GVObject* b = Root(kUnitType);
  GVObject* none = Root(kUnitType);
  EXPECT_EQ(R::RegisterUDP(KWTString("Cost code"), 91, a, KWTTrue), -1);
  // The same name with the same value type gets the same code in another unit, but the
  // registration counts per unit: the third one, which never asked, does not know -1.
  EXPECT_EQ(R::RegisterUDP(KWTString("Cost code"), 91, b, KWTTrue), -1);
  EXPECT_TRUE(R::IsRegistered(-1, b));
  EXPECT_FALSE(R::IsRegistered(-1, none));
  // Answer 0 means refused: Cost code exists with value type 91, Name is the built-in property
  // 147, and kPartType is an object type and no value type.
  EXPECT_EQ(R::RegisterUDP(KWTString("Cost code"), 87, a, KWTTrue), 0);
  EXPECT_EQ(R::RegisterUDP(KWTString("Name"), 91, a, KWTTrue), 0);
  EXPECT_EQ(R::RegisterUDP(KWTString("On an object type"), kPartType, a, KWTTrue), 0);
  EXPECT_EQ(R::RegisterUDP(KWTString("Second"), 87, a, KWTFalse), -2);
  EXPECT_TRUE(R::RemoveUDP(-2, a));
  EXPECT_FALSE(R::IsRegistered(-2, a));
  EXPECT_FALSE(R::RemoveUDP(147, a));
  // Code -2 is not given out again after its removal.
  EXPECT_EQ(R::RegisterUDP(KWTString("Third"), 87, nullptr, KWTFalse), -3);

  std::stringstream bytes;
  GVStream stream(bytes, KWTStream::binary);
  R::GetInstance()->SaveTo(stream, b);
  // One entry: code -1 (FF FF), the name behind its length 9, value type 91 (5B 00), a 1 and a
  // using type count of 0. It stands between 11, which opens the section, and 15, which ends it.
  EXPECT_EQ(Hex(bytes.str()),
            "11 01 FF FF 09 00 00 00 43 6F 73 74 20 63 6F 64 65 5B 00 01 00 00 00 00 00 15");
  std::stringstream empty;
  GVStream emptyStream(empty, KWTStream::binary);
  R::GetInstance()->SaveTo(emptyStream, none);
  EXPECT_EQ(Hex(empty.str()), "11 15");
}

// The section of unit A: "Cost code" under -1 with value type 91, used by
// the unit type.
const char* const kSectionHex =
    "11 01 FF FF 09 00 00 00 43 6F 73 74 20 63 6F 64 65 5B 00 01 00 01 00 00 00 12 02 15";

TEST_F(PersistenceTest, SectionRestoreMapsStoredCodes) {
  struct Case {
    const char* name;
    int registeredBefore;  // names registered before "Cost code" is looked up
    bool costCodeKnown;
    std::int16_t expected;
  };
  const Case cases[] = {
      {"unknown name takes the next free code", 1, false, -2},
      {"known name keeps its code", 2, true, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the codes over, so the expected code depends on this case's registrations alone: one
    // name before gives -2, two names and then Cost code give -3.
    pm::coremeta::ResetForTests();
    coremeta_test::RegisterUnitTypes();
    GVObject* unit = Root(kUnitType);
    for (int i = 0; i < c.registeredBefore; ++i)
      R::RegisterUDP(KWTString(("Other " + std::to_string(i)).c_str()), 87, nullptr, KWTFalse);
    if (c.costCodeKnown) {
      ASSERT_EQ(R::RegisterUDP(KWTString("Cost code"), 91, nullptr, KWTTrue), -3);
    }
    // The leading 11 is cut off, because RestoreFrom starts behind the section's token, which its
    // caller has read.
    std::stringstream in(Unhex(kSectionHex).substr(1));
    GVStream stream(in, KWTStream::binary);
    GVUDPMap map;
    R::GetInstance()->RestoreFrom(stream, &map, nullptr);
    std::int16_t mapped = 0;
    // A known name is mapped during the read, here -1 to -3. An unknown one is kept as an info
    // without a mapping until RegisterUDPs has a unit to register it on and a code to map it to.
    if (c.costCodeKnown) {
      EXPECT_TRUE(map.GetInfos().empty());
      EXPECT_TRUE(map.Find(-1, mapped));
    } else {
      ASSERT_EQ(map.GetInfos().size(), 1u);
      EXPECT_EQ(map.GetInfos()[0], (GVUDPInfo{-1, KWTString("Cost code"), 91, 1, {}}));
      EXPECT_FALSE(map.Find(-1, mapped));
    }
    ASSERT_TRUE(R::RegisterUDPs(*unit, &map));
    ASSERT_TRUE(map.Find(-1, mapped));
    EXPECT_EQ(mapped, c.expected);
    EXPECT_TRUE(R::IsRegistered(mapped, unit));
    KWTOrderedVectorT<std::int16_t> using_;
    ASSERT_TRUE(R::GetUsingObjectTypes(mapped, using_, unit));
    EXPECT_EQ(using_.occurrencesOf(kUnitType), 1u);
    Keep(nullptr);
    // Removed here, as the next pass resets the registry that the unit was made with.
    unit->Expunge(KWTTrue);
    roots.clear();
  }
}

TEST_F(PersistenceTest, SectionRestoreStopsAndRefuses) {
  // 26 bytes from the entry's token to its single using type, with neither the section's token in
  // front nor an end token behind.
  const std::string record = Unhex(kSectionHex).substr(1, 26);  // token 01 .. using type
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t infos;
    std::size_t left;  // bytes the read leaves
    bool throws;
  };
  // Each of these four breaks one rule: the name Name is built in, First is registered below with
  // 91 and not 87, the count asks for 65535 using types where two bytes are left, and the code is
  // 5 where user-defined codes are negative.
  const std::string nameBuiltIn =
      Unhex("01 FF FF 04 00 00 00 4E 61 6D 65 5B 00 01 00 00 00 00 00 15");
  const std::string otherValueType =
      Unhex("01 FF FF 05 00 00 00 46 69 72 73 74 57 00 01 00 00 00 00 00 15");
  const std::string countPastEnd = Unhex("01 FE FF 01 00 00 00 5A 5B 00 01 00 FF FF 00 00 01 00");
  const std::string positiveCode = Unhex("01 05 00 01 00 00 00 5A 5B 00 01 00 00 00 00 00 15");
  // End of stream, 21 and -1 all end the section, and what follows stays unread for the caller:
  // the second record is left whole. A token like 7 or 3 is passed over.
  const Case cases[] = {
      {"end of the stream", record, 1, 0, false},
      {"token 21", record + "\x15" + record, 1, record.size(), false},
      {"token -1", record + "\xFF" + record, 1, record.size(), false},
      {"other tokens skipped", std::string("\x07\x03") + record + "\x15", 1, 0, false},
      {"a built-in name", nameBuiltIn, 0, 0, true},
      {"a user-defined name of another value type", otherValueType, 0, 0, true},
      {"a using type count past the end", countPastEnd, 0, 0, true},
      {"a code not negative", positiveCode, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Registering the same name and value type again answers its existing code, so this can stand
    // in the loop.
    ASSERT_LT(R::RegisterUDP(KWTString("First"), 91, nullptr, KWTFalse), 0);
    std::stringstream in(c.bytes);
    GVStream stream(in, KWTStream::binary);
    GVUDPMap map;
    if (c.throws) {
      EXPECT_THROW(R::GetInstance()->RestoreFrom(stream, &map, nullptr), EXUnexpected);
      continue;
    }
    R::GetInstance()->RestoreFrom(stream, &map, nullptr);
    EXPECT_EQ(map.GetInfos().size(), c.infos);
    EXPECT_EQ(stream.RemainingBytes(), static_cast<long>(c.left));
  }
  std::stringstream none;
  GVStream noneStream(none, KWTStream::binary);
  EXPECT_THROW(R::GetInstance()->RestoreFrom(noneStream, nullptr, nullptr), EXUnexpected);
}

TEST_F(PersistenceTest, InstancesOfADeadTypeAreAnEmptyTable) {
  const pm::coremeta::LiveInstanceSet* table = nullptr;
  // A type has no table until its first object is made; afterwards the table stays, even when it
  // is empty.
  EXPECT_FALSE(R::GetInstances(kOtherPartType, table, nullptr));
  GVObject* loose = MakeObject(kOtherPartType, nullptr);
  loose->Expunge(KWTTrue);
  ASSERT_TRUE(R::GetInstances(kOtherPartType, table, nullptr));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->entries(), 0u);
}

TEST_F(PersistenceTest, MetaModelDumps) {
  std::stringstream bytes;
  GVStream stream(bytes, KWTStream::binary);
  R::GetInstance()->Dump(stream, 4, nullptr);
  std::stringstream in(bytes.str());
  GVStream read(in, KWTStream::binary);
  std::vector<std::string> texts;
  // Stops after seven texts or at the first failed read, so a dump that is too short ends in a
  // failed comparison and not in an endless loop. The last expected text is empty because
  // AbstractObject has no supertype.
  for (KWTString text; texts.size() < 7 && read.fail() == 0;) {
    read >> text;
    texts.emplace_back(text.data());
  }
  const std::vector<std::string> expected = {
      "METAMODEL DUMP", "\r\n", "\r\n", "AbstractObject", "\r\n", "\tSupertype: ", ""};
  EXPECT_EQ(texts, expected);

  std::stringstream other;
  GVStream otherStream(other, KWTStream::binary);
  R::GetInstance()->Dump(otherStream, 3, nullptr);
  EXPECT_TRUE(other.str().empty());
}

// Records the firings of the restore, with what the reference held then.
class RestoreLog : public GVObjectSem {
 public:
  result Fire(mode m, GVObject* object, GVObjectSemContext* context) override {
    GVSRefRawAccessor ref;
    const bool bound = object->GetProperty(89, ref) == KWTTrue && ref.GetValue() != nullptr;
    // O4:1010+ref reads as mode 4 on type 1010 with reference 89 already bound. A context would
    // add !ctx, and no expected entry has one.
    log.push_back("O" + std::to_string(m) + ":" + std::to_string(object->GetType()) +
                  (bound ? "+ref" : "") + (context == nullptr ? "" : "!ctx"));
    return 0;
  }
  // Bits 1, 2 and 4, so creation firings during a restore would show up in the log too.
  unsigned long GetInterests() const override { return 7; }
  std::vector<std::string> log;
};

class PropertyLog : public GVPropertySemantic {
 public:
  explicit PropertyLog(std::vector<std::string>& log) : m_log(log) {}
  result Fire(mode m, GVObject* object, GVProperty* property, GVPropertySemanticContext*) override {
    m_log.push_back("P" + std::to_string(m) + ":" + std::to_string(object->GetType()) + "/" +
                    std::to_string(property->GetType()));
    return 0;
  }
  unsigned long GetInterests() const override { return GVPropertySemantic::kPostCalculateData; }

 private:
  std::vector<std::string>& m_log;
};

TEST_F(PersistenceTest, RestoreFiresCalculateThenPostCalculateAfterResolving) {
  GVObject* unit = Root(kUnitType);
  GVObject* part = MakeObject(kPartType, unit);
  GVSRefAccessor up(unit);
  ASSERT_TRUE(part->SetProperty(89, up, 2));
  const std::string saved = Save(unit);

  // Both recorders write to one list, which shows the order between object and property firings.
  // They are registered after the original tree is made, so the list holds the restore alone.
  RestoreLog objects;
  PropertyLog properties(objects.log);
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(kUnitType, &objects, KWTTrue);
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(kPartType, &objects, KWTTrue);
  GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(kPartType, 89, &properties,
                                                                      KWTTrue);
  GVObject* root = nullptr;
  ASSERT_EQ(Restore(saved, root), GVPersController::ok);
  const std::vector<std::string> expected = {"O4:530", "O4:1010+ref", "P16:1010/89"};
  EXPECT_EQ(objects.log, expected);
  // The recorders are locals of the test, and this one listens for pre-destruction as well; left
  // registered, it would be called when TearDown removes the trees.
  GVObjectSemReg::GetInstance()->Deregister(&objects);
  GVPropertySemanticRegistry::GetInstance()->Deregister(&properties);
}

TEST_F(PersistenceTest, PreFetchValueRecordHoldsOnlyTheFlagWord) {
  R::RegisterAliasProperty(700, KWTString("Fetched"), 91, KWTTrue, KWTFalse, KWTTrue, KWTFalse);
  GVObject* unit = Root(kUnitType);
  GVSPropertyAccessorT<KWTString> a{KWTString("never stored")};
  ASSERT_TRUE(unit->SetProperty(700, a, 2));
  const GVProperty* fetched = unit->FindProperty(700, KWTTrue);
  ASSERT_NE(fetched, nullptr);
  const std::string flags = Hex(std::string{static_cast<char>(fetched->GetFlags() & 0xFF),
                                            static_cast<char>(fetched->GetFlags() >> 8)});
  const std::string saved = Hex(Save(unit));
  // Type 700 is BC 02. The closing 12 directly behind the flags shows that the text set above was
  // not written.
  EXPECT_NE(saved.find("01 BC 02 " + flags + " 12"), std::string::npos) << saved;
  GVObject* root = nullptr;
  ASSERT_EQ(Restore(Unhex(saved), root), GVPersController::ok);
  const GVProperty* back = root->FindProperty(700, KWTTrue);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->GetFlag(GVProperty::kPreFetch));
}

TEST_F(PersistenceTest, StreamEndingAfterTheSectionRestoresNothing) {
  GVObject* root = reinterpret_cast<GVObject*>(1);
  EXPECT_EQ(Restore(Unhex(std::string(kHeaderHex) + " 11 15"), root), GVPersController::ok);
  EXPECT_EQ(root, nullptr);
  // FF ends the reading, so the object token behind it is not looked at.
  EXPECT_EQ(Restore(Unhex(std::string(kHeaderHex) + " 11 15 FF 02 12 02"), root),
            GVPersController::ok);
  EXPECT_EQ(root, nullptr);
}

// A failed restore leaves none of its objects behind.
TEST_F(PersistenceTest, FailedRestoreRemovesWhatItMade) {
  GVObject* unit = Root(kUnitType);
  GVObject* part = MakeObject(kPartType, unit);
  MakeObject(kPartType, part);
  SetName(part, "p");
  const std::string saved = Save(unit);
  const std::size_t units = LiveCount(kUnitType), parts = LiveCount(kPartType);

  const std::string head = Unhex(std::string(kHeaderHex) + " 11 15");
  // The unit's record: its head (13 bytes), its Id record (9) and its end.
  const std::size_t second = head.size() + 13 + 9 + 1;
  ASSERT_EQ(saved[second], '\x02');
  struct Case {
    const char* name;
    std::string bytes;
    GVPersController::result result;  // ok: an exception
  };
  std::string unknownOwner = saved;
  // Bytes 7 to 10 of an object's record hold its owner's id; the new value names no object of the
  // stream.
  for (int i = 0; i < 4; ++i) unknownOwner[second + 7 + i] = '\x7F';
  std::string objectAsProperty = saved;
  // The first property record of the unit: its Id, made an object type.
  const std::size_t firstProperty = head.size() + 1 + 12;
  ASSERT_EQ(objectAsProperty[firstProperty], '\x01');
  objectAsProperty[firstProperty + 1] = static_cast<char>(kPartType & 0xFF);
  objectAsProperty[firstProperty + 2] = static_cast<char>(kPartType >> 8);
  std::string propertyAsObject = saved;
  propertyAsObject[second + 1] = 87;
  propertyAsObject[second + 2] = 0;
  const Case cases[] = {
      {"a token after the objects", saved + "\x07", GVPersController::badToken},
      {"an owner made nowhere before", unknownOwner, GVPersController::badToken},
      {"a property record of an object type", objectAsProperty, GVPersController::ok},
      {"an object record of a property type", propertyAsObject, GVPersController::ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GVObject* root = nullptr;
    // ok marks the cases that throw, which have no result to compare; the checks below the branch
    // hold for both kinds.
    if (c.result == GVPersController::ok) {
      EXPECT_ANY_THROW(Restore(c.bytes, root));
    } else {
      EXPECT_EQ(Restore(c.bytes, root), c.result);
    }
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(LiveCount(kUnitType), units);
    EXPECT_EQ(LiveCount(kPartType), parts);
  }
}

// The objects of a tree in the order a save writes them.
std::vector<GVObject*> Walk(GVObject* start) {
  std::vector<GVObject*> out;
  GVDepthFirstWalker walker(start, nullptr);
  while (walker.Traverse() == KWTTrue) out.push_back(walker.GetValue());
  return out;
}

// A saved unit cut at every length: the restore answers done only where a
// record ends, with the tree of the records before the cut, and otherwise 3
// with none of its objects left behind.
TEST_F(PersistenceTest, CutStreamRestoresOnlyAtARecordBoundaryOrFailsWithNothingLeft) {
  GVObject* unit = Root(kUnitType);
  SetName(unit, "unit");
  GVObject* child = MakeObject(kPartType, unit);
  GVObject* sibling = MakeObject(kPartType, unit);
  GVObject* grandchild = MakeObject(kOtherPartType, sibling);
  ASSERT_NE(sibling, nullptr);
  ASSERT_NE(grandchild, nullptr);
  for (GVObject* o : {child, grandchild, sibling}) {
    SetName(o, "a longer name");
    Single<double>(o, 1036, 2.5);
    List<long>(o, 88, {1, 2, 3});
    List<KWTString>(o, 92, {KWTString("a"), KWTString("")});
  }
  GVSRefAccessor up(unit);
  ASSERT_TRUE(sibling->SetProperty(89, up, 2));
  const std::vector<GVObject*> originals = Walk(unit);
  ASSERT_EQ(originals.size(), 4u);
  const std::string saved = Save(unit);
  const std::size_t units = LiveCount(kUnitType), parts = LiveCount(kPartType),
                    others = LiveCount(kOtherPartType);
  const std::size_t head = Unhex(kHeaderHex).size();
  std::vector<std::size_t> whole;  // the lengths that restored, by object count
  for (std::size_t length = 0; length <= saved.size(); ++length) {
    SCOPED_TRACE(length);
    GVObject* root = nullptr;
    const GVPersController::result r = Restore(saved.substr(0, length), root);
    ASSERT_TRUE(r == GVPersController::ok || r == GVPersController::badToken) << r;
    if (r == GVPersController::badToken) {
      EXPECT_EQ(root, nullptr);
      EXPECT_EQ(LiveCount(kUnitType), units);
      EXPECT_EQ(LiveCount(kPartType), parts);
      EXPECT_EQ(LiveCount(kOtherPartType), others);
      continue;
    }
    // In the order the restore made them, which is the order saved.
    std::vector<GVObject*> restored = root != nullptr ? Walk(root) : std::vector<GVObject*>{};
    // Fresh ids are given in the order of making, so sorting by id lines restored[k] up with
    // originals[k] whatever order the restored ownees stand in.
    std::sort(restored.begin(), restored.end(),
              [](GVObject* a, GVObject* b) { return a->GetId() < b->GetId(); });
    ASSERT_LE(restored.size(), originals.size());
    for (std::size_t k = 0; k < restored.size(); ++k) {
      GVObject* mine = originals[k];
      GVObject* theirs = restored[k];
      ASSERT_EQ(theirs->GetType(), mine->GetType());
      EXPECT_EQ(theirs->GetPropertySet().entries(), mine->GetPropertySet().entries());
      for (GVProperty* p : mine->GetPropertySet().GetProperties()) {
        const std::int16_t type = p->GetType();
        if (type == 132 || type == 89) continue;
        const GVProperty* q = theirs->FindProperty(type, KWTFalse);
        ASSERT_NE(q, nullptr) << type;
        EXPECT_TRUE(p->IsEqualTo(q, KWTFalse)) << type;
      }
    }
    // Saved again, the tree restored from the cut is the cut: it ends
    // where its last record ended.
    if (root != nullptr) {
      EXPECT_EQ(Save(root).size(), length);
    } else {
      // The end of the header and the end of the global section.
      EXPECT_TRUE(length == head || length == head + 2);
    }
    // whole[n] counts the lengths that gave n objects; it grows when a larger tree first appears.
    if (whole.size() <= restored.size()) whole.resize(restored.size() + 1, 0);
    ++whole[restored.size()];
    if (root != nullptr) {
      root->Expunge(KWTTrue);
      // Restore put the id of this root last, so popping takes out just that one.
      roots.pop_back();
    }
  }
  // Each object count restored at exactly one length, the end of its
  // record; no object after the header and after the global section.
  std::vector<std::size_t> expected(originals.size() + 1, 1);
  // Gives 2, 1, 1, 1, 1 for the four objects: the lengths 33 and 35 restore none.
  expected[0] = 2;
  EXPECT_EQ(whole, expected);
  EXPECT_EQ(LiveCount(kUnitType), units);
  EXPECT_EQ(LiveCount(kPartType), parts);
}

// An environment of the tests' own.
class TestEnvironment : public GVEnvironment {
 public:
  // SetSingleton is reached through this derived class, so that a test can install an environment
  // of its own.
  static void Install(GVEnvironment* e) { SetSingleton(e); }
  void SaveGlobals(GVStream& stream, GVObject* root) override {
    ++saves;
    GVEnvironment::SaveGlobals(stream, root);
  }
  void Shutdown() override { GVEnvironment::Shutdown(); }
  int saves = 0;
};

TEST_F(PersistenceTest, EnvironmentIsInstalledOnceAndReadsOnlyItsToken) {
  EXPECT_EQ(GVEnvironment::GetInstance(), nullptr);
  TestEnvironment first, second;
  EXPECT_THROW(TestEnvironment::Install(nullptr), EXUnexpected);
  TestEnvironment::Install(&first);
  EXPECT_THROW(TestEnvironment::Install(&second), EXUnexpected);
  EXPECT_EQ(GVEnvironment::GetInstance(), &first);
  EXPECT_EQ(&pm::coremeta::CurrentEnvironment(), &first);

  GVObject* unit = Root(kUnitType);
  Save(unit);
  EXPECT_EQ(first.saves, 1);

  std::stringstream in(Unhex("01 FF FF 01 00 00 00 5A 5B 00 01 00 00 00 00 00 15"));
  GVStream stream(in, KWTStream::binary);
  GVUDPMap* map = nullptr;
  EXPECT_THROW(first.RestoreGlobalToken(2, stream, &map), EXUnknownToken);
  // Token 17 opens the section, but without a place for the map it throws before reading: all 17
  // bytes are still there.
  EXPECT_THROW(first.RestoreGlobalToken(17, stream, nullptr), EXNoMapPointer);
  EXPECT_EQ(map, nullptr);
  EXPECT_EQ(stream.RemainingBytes(), 17);
  GVUDPMap given;
  map = &given;
  // A map handed in is filled in place. When the pointer is null, as below, the call makes a map,
  // stores it and leaves it to the caller to delete.
  first.RestoreGlobalToken(17, stream, &map);
  EXPECT_EQ(map, &given);
  EXPECT_EQ(given.GetInfos().size(), 1u);
  std::stringstream in2("\x15");
  GVStream stream2(in2, KWTStream::binary);
  GVUDPMap* made = nullptr;
  first.RestoreGlobalToken(17, stream2, &made);
  ASSERT_NE(made, nullptr);
  delete made;
  for (char token : {'\0', '\x11', '\xFF'}) EXPECT_FALSE(first.HandleUnknownToken(token, stream));
}

TEST_F(PersistenceTest, ShutdownEndsTheFrameworkSingletons) {
  ASSERT_NE(GVFactoryRegistry::c_pxSingleton, nullptr);
  TestEnvironment environment;
  // This environment was not installed; NotifyOfShutdown still ends all three singletons.
  environment.NotifyOfShutdown();
  EXPECT_EQ(GVFactoryRegistry::c_pxSingleton, nullptr);
  EXPECT_EQ(GVMetaInfo::c_pxSingleton, nullptr);
  EXPECT_EQ(GVNotificationDirectory::c_pxSingleton, nullptr);
}

}  // namespace
