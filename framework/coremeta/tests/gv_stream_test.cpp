/*
 * Checks how property values and linked records go to a GVStream over a string buffer and come
 * back. Most property tests follow one path: make a property by type code, write or hand-build its
 * record, restore it into a property, then look at the value and at what is left in the stream. A
 * binary record starts with a two-byte flag word, low byte first, and the value follows. The later
 * tests drive GVRecMgr, which moves between records in the same stream through links kept in small
 * headers. Both sides share one buffer, so output is flushed before it is read.
 */
#include "framework/coremeta/gv_stream.h"

#include <gtest/gtest.h>

#include <functional>

#include "framework/coremeta/tests/gv_value_fixture.h"

using namespace coremeta_test;

namespace {

class StreamTest : public ValueTest {};

// One row of the round-trip table. A null bytes pointer means only the round trip is checked, not
// the exact record.
struct ValueCase {
  const char* name;
  std::int16_t type;
  // Gives the property its value (targets come from the fixture's objects).
  std::function<void(GVProperty*, GVObject* a, GVObject* b)> fill;
  // The binary record, when the case pins it down.
  const char* bytes;
};

// Bytes A0 to AF followed by 0x01020304, all different, so a swapped or shifted byte shows up in
// the record. The number is written low byte first, as 04 03 02 01.
PtUCObjectId SomeId() {
  BYTE g[16];
  for (int i = 0; i < 16; ++i) g[i] = static_cast<BYTE>(0xA0 + i);
  return PtUCObjectId(g, 0x01020304);
}

// In the binary records a list is a four-byte count and then its elements. For the integers 1 and
// -1 that gives flags 00 00, count 02 00 00 00, then 01 00 00 00 and FF FF FF FF.
const std::vector<ValueCase>& Cases() {
  static const std::vector<ValueCase> cases = {
      {"Double", kDouble,
       [](GVProperty* p, GVObject*, GVObject*) {
         // -1.25 has an exact binary form, so both the bytes and the value read back can be
         // compared without a tolerance.
         static_cast<GVSPropertyT<double>*>(p)->SetValue(-1.25);
       },
       "00 00 00 00 00 00 00 00 F4 BF"},
      {"Float", kFloat,
       [](GVProperty* p, GVObject*, GVObject*) {
         static_cast<GVSPropertyT<float>*>(p)->SetValue(2.5f);
       },
       "00 00 00 00 20 40"},
      {"FloatList", kFloatList,
       [](GVProperty* p, GVObject*, GVObject*) {
         auto* l = static_cast<GVVPropertyT<float>*>(p);
         l->AddValue(1.0f);
         l->AddValue(-3.0f);
       },
       nullptr},
      {"Integer", kInteger,
       [](GVProperty* p, GVObject*, GVObject*) {
         // A long takes four bytes in the record: -2 becomes FE FF FF FF.
         static_cast<GVSPropertyT<long>*>(p)->SetValue(-2);
       },
       "00 00 FE FF FF FF"},
      {"IntegerList", kIntegerList,
       [](GVProperty* p, GVObject*, GVObject*) {
         auto* l = static_cast<GVVPropertyT<long>*>(p);
         l->AddValue(1);
         l->AddValue(-1);
       },
       "00 00 02 00 00 00 01 00 00 00 FF FF FF FF"},
      {"Reference without target", kReference,
       [](GVProperty* p, GVObject*, GVObject*) { static_cast<GVSRef*>(p)->SetValue(nullptr); },
       "00 00 00 00 00 00"},
      {"Reference", kReference,
       [](GVProperty* p, GVObject* a, GVObject*) { static_cast<GVSRef*>(p)->SetValue(a); },
       nullptr},
      {"ReferenceList", kReferenceList,
       [](GVProperty* p, GVObject* a, GVObject* b) {
         // The null between two real targets covers an empty entry in the middle of a list, and b
         // before a reverses the order they were made in.
         auto* l = static_cast<GVVRef*>(p);
         l->AddValue(b);
         l->AddValue(nullptr);
         l->AddValue(a);
       },
       nullptr},
      {"String", kString,
       [](GVProperty* p, GVObject*, GVObject*) {
         static_cast<GVSPropertyT<KWTString>*>(p)->SetValue(KWTString("ab"));
       },
       "00 00 02 00 00 00 61 62"},
      {"StringList", kStringList,
       [](GVProperty* p, GVObject*, GVObject*) {
         auto* l = static_cast<GVVPropertyT<KWTString>*>(p);
         l->AddValue(KWTString("x"));
         // An empty string still takes its four-byte length of zero, so it counts as an element
         // and is not dropped.
         l->AddValue(KWTString(""));
       },
       "00 00 02 00 00 00 01 00 00 00 78 00 00 00 00"},
      // Written as the placeholder its restore gives back.
      {"pre-fetch StringList", kFetchedList,
       [](GVProperty* p, GVObject*, GVObject*) {
         // The flag word here is 0x0090. It includes the 0x10 bit that a pre-fetch integer writes
         // further down, yet this record goes on with a list of one empty string.
         static_cast<GVVPropertyT<KWTString>*>(p)->AddValue(KWTString(""));
       },
       "90 00 01 00 00 00 00 00 00 00"},
      {"OriginId", kOriginId,
       [](GVProperty* p, GVObject*, GVObject*) {
         static_cast<GVSPropertyT<PtUCObjectId>*>(p)->SetValue(SomeId());
       },
       "00 00 A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF 04 03 02 01 00 00 00 00"},
      {"TargetReference", kTargetReference,
       [](GVProperty* p, GVObject*, GVObject*) {
         static_cast<GVSPropertyT<tgt_target*>*>(p)->SetValue(nullptr);
       },
       "00 00 00 00 00 00"},
  };
  return cases;
}

TEST_F(StreamTest, EveryValueClassReadsBackWhatItWroteInBothKinds) {
  // The two targets outlive every round, while the objects holding the properties are made anew
  // for each case and kind.
  GVObject* a = Make(kT1);
  GVObject* b = Make(kT1);
  for (const ValueCase& c : Cases()) {
    for (auto kind : {KWTStream::binary, KWTStream::portable}) {
      SCOPED_TRACE(std::string(c.name) + (kind == KWTStream::binary ? " binary" : " portable"));
      GVObject* from = Make(kT1);
      GVObject* to = Make(kT1);
      GVProperty* written = New(from, c.type);
      ASSERT_NE(written, nullptr);
      c.fill(written, a, b);
      std::stringstream memory;
      GVStream out(memory, kind);
      written->SaveTo(out);
      // The marker shows that the restore consumed exactly one record: reading a byte too few or
      // too many would make the next character something other than Z.
      out << 'Z';
      out.flush();
      if (kind == KWTStream::binary && c.bytes != nullptr) {
        std::string record = memory.str();
        // The last byte is the marker, which is not part of the record. Portable output has no
        // expected bytes and is checked by reading it back only.
        EXPECT_EQ(Hex(record.substr(0, record.size() - 1)), c.bytes);
      }
      GVStream in(memory, kind);
      GVProperty* read = New(to, c.type);
      read->RestoreFrom(in);
      char after = 0;
      in >> after;
      EXPECT_EQ(in.fail(), 0);
      EXPECT_EQ(after, 'Z');
      EXPECT_TRUE(read->IsEqualTo(written, KWTFalse));
      // The referring objects go before their targets.
      for (GVObject* o : {from, to}) {
        Forget(o);
        o->Expunge(KWTTrue);
      }
    }
  }
}

TEST_F(StreamTest, OriginIdReadingSkipsWhateverTheLastFourBytesHold) {
  // The length is passed explicitly because a string built from the bare literal would stop at its
  // first zero byte and be empty.
  std::string record("\x00\x00", 2);
  for (int i = 0; i < 16; ++i) record += static_cast<char>(0xA0 + i);
  // Arbitrary letters stand where the writer puts four zero bytes. They must be consumed, or Z
  // would not come next, but must not affect the id.
  record += std::string("\x04\x03\x02\x01", 4) + "wxyz" + "Z";
  std::stringstream memory(record);
  GVStream in(memory, KWTStream::binary);
  auto* id = New<GVSPropertyT<PtUCObjectId>>(Make(kT1), kOriginId);
  id->RestoreFrom(in);
  char after = 0;
  in >> after;
  EXPECT_EQ(after, 'Z');
  EXPECT_TRUE(id->GetValue() == SomeId());
}

TEST_F(StreamTest, PreFetchPropertiesStoreOnlyTheirFlagWord) {
  GVObject* o = Make(kT1);
  auto* integer = New<GVSPropertyT<long>>(o, kInteger);
  integer->SetValue(7);
  {
    // A pre-fetch record is its flag word alone, and reads back as one.
    integer->SetFlag(GVProperty::kPreFetch, KWTTrue);
    std::stringstream memory;
    GVStream out(memory, KWTStream::binary);
    integer->SaveTo(out);
    out.flush();
    EXPECT_EQ(Hex(memory.str()), "10 00");
  }
  // A record of a plain property: flag word 0, value 9, then a marker.
  const std::string plain("\x00\x00\x09\x00\x00\x00Z", 7);
  {
    std::stringstream memory(plain);
    GVStream in(memory, KWTStream::binary);
    // Starting at 0 tells an untouched accessor apart from the 9 in the record and the 7 set on
    // the property.
    GVSPropertyAccessorT<long> accessor(0);
    integer->RestoreFrom(in, accessor);
    // The receiving property is pre-fetch: only the flag word is read.
    EXPECT_EQ(in.tellg(), 2);
    EXPECT_EQ(accessor.GetValue(), 0);
  }
  {
    std::stringstream memory(plain);
    GVStream in(memory, KWTStream::binary);
    // Without an accessor the record's own flag word decides: 0 clears kPreFetch, so the value is
    // read too. Two flag bytes and four value bytes leave the position at 6, just before the
    // marker.
    integer->RestoreFrom(in);
    EXPECT_EQ(integer->GetFlag(GVProperty::kPreFetch), KWTFalse);
    EXPECT_EQ(integer->GetValue(), 9);
    EXPECT_EQ(in.tellg(), 6);
  }
}

TEST_F(StreamTest, ObjectPointersHaveNoStreamForm) {
  std::stringstream memory;
  GVStream stream(memory, KWTStream::binary);
  GVObject* object = Make(kT1);
  try {
    stream << object;
    FAIL() << "no exception";
  } catch (const EXUnexpected& e) {
    EXPECT_STREQ(e.GetUnit().data(), "GVStreams");
  }
  EXPECT_THROW(stream >> object, EXUnexpected);
}

TEST_F(StreamTest, AnUnknownTargetNameRestoresToNoTarget) {
  std::stringstream memory;
  {
    GVStream out(memory, KWTStream::binary);
    // The variable's type sets the width written: an unsigned short gives the two bytes a flag
    // word needs.
    unsigned short flags = 0;
    out << flags << KWTString("no such target");
    out.flush();
  }
  GVStream in(memory, KWTStream::binary);
  auto* target = New<GVSPropertyT<tgt_target*>>(Make(kT1), kTargetReference);
  target->RestoreFrom(in);
  // A name that matches no target is not a stream error. The record is well formed, so only the
  // resulting pointer is null.
  EXPECT_EQ(in.fail(), 0);
  EXPECT_EQ(target->GetValue(), nullptr);
}

// Damaged records: a short read stores nothing, and a count that cannot
// be there fails at once instead of driving a long loop.
TEST_F(StreamTest, DamagedRecordsFailWithoutStoring) {
  struct Damaged {
    const char* name;
    std::int16_t type;
    std::string bytes;
  };
  // The counts are 0x7FFFFFFF, -2 and 0x40000000, with at most one element behind them; the string
  // claims nine bytes and has two. Its literal is split before "ab" because those letters are hex
  // digits and would be taken into the \x00 escape.
  const std::vector<Damaged> cases = {
      {"Integer cut short", kInteger, std::string("\x00\x00\xFE\xFF", 4)},
      {"String longer than the stream", kString,
       std::string("\x00\x00\x09\x00\x00\x00"
                   "ab",
                   8)},
      {"IntegerList with a huge count", kIntegerList,
       std::string("\x00\x00\xFF\xFF\xFF\x7F\x01\x00\x00\x00", 10)},
      {"IntegerList with a negative count", kIntegerList,
       std::string("\x00\x00\xFE\xFF\xFF\xFF", 6)},
      {"ReferenceList with a huge count", kReferenceList,
       std::string("\x00\x00\x00\x00\x00\x40\x05\x00\x00\x00", 10)},
      {"Flag word cut short", kString, std::string("\x00", 1)},
  };
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.name);
    GVObject* o = Make(kT1);
    GVProperty* p = New(o, c.type);
    const std::uint16_t flags = p->GetFlags();
    std::stringstream memory(c.bytes);
    GVStream in(memory, KWTStream::binary);
    // A value other than the default shows that a failed read leaves the old one in place. The
    // casts pick the checks that fit the property's class, and the others are skipped.
    if (auto* integer = dynamic_cast<GVSPropertyT<long>*>(p)) integer->SetValue(3);
    p->RestoreFrom(in);
    EXPECT_NE(in.fail(), 0);
    if (auto* integer = dynamic_cast<GVSPropertyT<long>*>(p)) {
      EXPECT_EQ(integer->GetValue(), 3);
    }
    if (auto* s = dynamic_cast<GVSPropertyT<KWTString>*>(p)) {
      EXPECT_STREQ(s->GetValue().data(), "");
    }
    if (auto* l = dynamic_cast<GVVPropertyT<long>*>(p)) {
      // Zero also means that the one complete element behind the huge count was not kept.
      EXPECT_EQ(l->GetCount(), 0);
    }
    if (auto* r = dynamic_cast<GVVRef*>(p)) {
      EXPECT_TRUE(r->GetStoredIds().empty());
    }
    // Flags are compared only when the flag word itself was cut short; in the longer records it
    // could be read in full.
    if (c.bytes.size() < 2) {
      EXPECT_EQ(p->GetFlags(), flags);
    }
  }
}

TEST_F(StreamTest, PendingTokenAndUserDefinedTypeMap) {
  std::stringstream memory;
  GVStream stream(memory, KWTStream::binary);
  EXPECT_EQ(stream.HasPendingToken(), KWTFalse);
  // There is room for one token: a second is refused and the first stays, until GetPendingToken
  // returns it and empties the slot.
  EXPECT_EQ(stream.SetPendingToken(1), KWTTrue);
  EXPECT_EQ(stream.SetPendingToken(2), KWTFalse);
  EXPECT_EQ(stream.HasPendingToken(), KWTTrue);
  EXPECT_EQ(stream.GetPendingToken(), 1);
  EXPECT_EQ(stream.HasPendingToken(), KWTFalse);

  EXPECT_EQ(stream.TranslateUDPType(-5), -5);
  auto* map = new GVUDPMap;
  map->Insert(-5, -9);
  stream.AdoptUDPMap(map);
  EXPECT_EQ(stream.TranslateUDPType(-5), -9);
  // A type the map does not list translates to itself, just as without a map.
  EXPECT_EQ(stream.TranslateUDPType(-6), -6);
}

// --- record manager ---------------------------------------------------------------

class RecMgrTest : public ::testing::Test {
 protected:
  // Must stay declared before stream, which is built on it: members are constructed in this order
  // and destroyed in reverse.
  std::stringstream memory;
  GVStream stream{memory, KWTStream::binary};
};

TEST_F(RecMgrTest, AnEmptyStreamHasNoRecordsUntilOneIsWritten) {
  GVRecMgr records(stream);
  EXPECT_EQ(records.MoveFirst(), GVRecMgr::beforeFirst);
  EXPECT_EQ(records.MoveNext(), GVRecMgr::noNext);
  EXPECT_EQ(records.WriteRec(), GVRecMgr::ok);
  // A header is nine bytes: 04, then the previous and next links of four bytes each, where -1
  // means no neighbour.
  EXPECT_EQ(ValueTest::Hex(memory.str()), "04 FF FF FF FF FF FF FF FF");
  EXPECT_EQ(records.GetCurrRecId(), 0);
  EXPECT_TRUE(records.bof());
  EXPECT_TRUE(records.eof());
}

TEST_F(RecMgrTest, RecordsLinkBothWaysAndAForeignPositionIsRefused) {
  {
    GVRecMgr records(stream);
    ASSERT_EQ(records.WriteRec(), GVRecMgr::ok);
    stream << 111L;
    ASSERT_EQ(records.WriteRec(), GVRecMgr::ok);
    stream << 222L;
    stream.flush();
  }
  // A second manager over the same stream has to find the records from their headers alone.
  GVRecMgr records(stream);
  ASSERT_EQ(records.MoveFirst(), GVRecMgr::ok);
  EXPECT_EQ(records.GetCurrRecId(), 0);
  long body = 0;
  stream >> body;
  EXPECT_EQ(body, 111);
  ASSERT_EQ(records.MoveNext(), GVRecMgr::ok);
  // A record's id is the position of its header: nine header bytes and a four-byte body put the
  // second record at 13.
  EXPECT_EQ(records.GetCurrRecId(), 13);
  EXPECT_TRUE(records.eof());
  stream >> body;
  EXPECT_EQ(body, 222);
  EXPECT_EQ(records.MoveNext(), GVRecMgr::noNext);
  ASSERT_EQ(records.MovePrev(), GVRecMgr::ok);
  EXPECT_EQ(records.GetCurrRecId(), 0);
  // Inside the first header, where no record begins.
  EXPECT_EQ(records.MoveToRecId(5), GVRecMgr::noHeader);
  // A refused move leaves the current record as it was.
  EXPECT_EQ(records.GetCurrRecId(), 0);
  EXPECT_EQ(records.MoveLast(), GVRecMgr::ok);
  EXPECT_EQ(records.GetCurrRecId(), 13);
}

TEST_F(RecMgrTest, AChainThatLoopsBackEndsWhereItWasRead) {
  // Two records whose next links point at each other.
  stream << static_cast<char>(4) << -1L << 9L << static_cast<char>(4) << 0L << 0L;
  stream.flush();
  GVRecMgr records(stream);
  // The record at 0 links on to 9, and the one at 9 links back to 0. MoveLast must stop at 9,
  // since following that link would go round for ever.
  EXPECT_EQ(records.MoveLast(), GVRecMgr::ok);
  EXPECT_EQ(records.GetCurrRecId(), 9);
  EXPECT_EQ(records.MoveFirst(), GVRecMgr::ok);
  EXPECT_EQ(records.GetCurrRecId(), 0);
}

}  // namespace
