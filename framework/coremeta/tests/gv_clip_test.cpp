// The clipboard of framework objects: what a copy collects, the bytes of
// its buffer, and the paste under one or more targets, on small models of
// the tests' own types.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/coremeta/gv_clip.h"
#include "framework/coremeta/gv_copy_stream.h"
#include "framework/coremeta/gv_meta_info.h"
#include "framework/coremeta/gv_paste_stream.h"
#include "framework/coremeta/tests/coremeta_test_util.h"
#include "framework/coremeta/tests/gv_unit_types.h"

namespace {

using coremeta_test::kOtherPartType;
using coremeta_test::kPartType;
using coremeta_test::kUnitType;
using coremeta_test::LiveCount;
using coremeta_test::MakeObject;
using R = GVFactoryRegistry;

// Reference properties by how a copy follows them.
constexpr std::int16_t kAlong = 700, kDepends = 701, kAlongUnknown = 702, kNotFollowed = 703,
                       kUnregistered = 704, kAlongList = 705, kFetchedRef = 706, kFetchedList = 707,
                       kInherited = 708, kCount = 709;

// Spells bytes as uppercase hex pairs parted by single spaces, so a mismatch in a byte comparison
// can be read in the test output. The loop variable is unsigned char because a negative char would
// index before the digit table: 0xF2 gives digits[15] and digits[2], "F2".
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The low four bytes of a number as hex, lowest first: 1010 is 0x03F2 and gives "F2 03 00 00".
// Shifting the unsigned form keeps negative numbers well defined, and a wider long loses its upper
// bytes.
std::string Le32(long v) {
  std::string out;
  for (int i = 0; i < 4; ++i)
    out += static_cast<char>((static_cast<unsigned long>(v) >> (8 * i)) & 0xFF);
  return Hex(out);
}

// One entry of a buffer, read back by the test's own parser.
struct Entry {
  // 0x21 in the entries compared byte by byte below; the leading-entries test patches in 0x23.
  char kind = 0;
  // 0 for an object given to the copy, otherwise the number of steps by which it was reached.
  int level = 0;
  long id = 0;
  int flag = 0;
  std::string name;
  int type = 0;
  long ownerId = 0;
  // Property type → the numbers of its value, in record order (a property
  // written twice shows twice).
  std::vector<std::pair<int, std::vector<long>>> properties;
};

// The header and entries of one buffer. The flag ended is set only by the closing 0x25, so a parse
// that ran out of bytes can be told from a complete one.
struct Buffer {
  long modelId = 0;
  unsigned long token = 0;
  bool marker = false;
  std::vector<Entry> entries;
  bool ended = false;
};

// Reads a plain header, then one kind byte per round until 0x25 or a stream failure. The
// expectations here do not stop the parse, so a wrong byte is reported and reading goes on.
Buffer Parse(const std::string& bytes) {
  std::stringstream in(bytes);
  GVStream s(in, KWTStream::binary);
  Buffer b;
  char c = 0;
  s >> c;
  EXPECT_EQ(c, 0x20);
  s >> b.modelId >> b.token;
  s >> c;
  EXPECT_EQ(c, 0x11);
  s >> c;
  EXPECT_EQ(c, 0x15);
  for (s >> c; s.fail() == 0; s >> c) {
    // The marker has no data of its own; continue still runs the loop's read of the next kind
    // byte.
    if (c == 0x24) {
      b.marker = true;
      continue;
    }
    if (c == 0x25) {
      b.ended = true;
      break;
    }
    Entry e;
    e.kind = c;
    // Level and types take two bytes in the buffer and the flag one, so they are read into locals
    // of that width and widened into the entry afterwards.
    short level = 0, type = 0, rtype = 0;
    char flag = 0, token = 0;
    KWTString name;
    long rid = 0;
    unsigned short flags = 0;
    // rtype and rid are read only to keep the position right; in the byte test below they repeat
    // the entry's own type and id.
    s >> level >> e.id >> flag >> name >> type >> token >> rtype >> rid >> e.ownerId >> flags;
    e.level = level;
    e.flag = flag;
    e.name = name.data();
    e.type = type;
    EXPECT_EQ(token, 2);
    // A 1 announces each property record, and any other byte ends the list.
    for (s >> c; c == 1 && s.fail() == 0; s >> c) {
      short ptype = 0;
      unsigned short pflags = 0;
      s >> ptype >> pflags;
      std::vector<long> values;
      // A record carries no length, so the value type behind the alias decides how much to read.
      // kAlongList is registered over 90 and reads a count and that many numbers; kAlong, over 89,
      // reads one number. A new alias over another value type needs its own branch, or every later
      // read is shifted.
      const std::int16_t value = R::Translate(ptype, KWTTrue);
      // Text is read to move past it but not kept, so a text property shows up with an empty list
      // of numbers.
      if (value == 91) {
        KWTString text;
        s >> text;
      } else if (value == 90 || value == 88) {
        long n = 0;
        s >> n;
        for (long i = 0; i < n; ++i) {
          long v = 0;
          s >> v;
          values.push_back(v);
        }
      } else {
        long v = 0;
        s >> v;
        values.push_back(v);
      }
      e.properties.emplace_back(ptype, values);
    }
    // The byte that ended the property list must be the entry's closing 0x12.
    EXPECT_EQ(c, 0x12);
    b.entries.push_back(e);
  }
  return b;
}

// A converter scripted by the test: known holds the answers, while asked and registered record the
// calls. An id missing from known is answered with 0, which stands for "not known".
class Converter : public GVClipIdConverter {
 public:
  long ConvertId(long id) override {
    asked.push_back(id);
    auto at = known.find(id);
    return at == known.end() ? 0 : at->second;
  }
  // Assignment overwrites, so if one copied id is created several times the last created id stays.
  void RegisterConversion(long copied, long created) override { registered[copied] = created; }
  std::map<long, long> known;
  std::vector<long> asked;
  std::map<long, long> registered;
};

// Gives each test two units, source and target, and helpers that build parts, copy them to a byte
// string and paste such a string. Copying and pasting are separate steps so that tests can inspect
// or alter the bytes in between.
class ClipTest : public coremeta_test::CoreMetaTest {
 protected:
  // The part types come first, since the usages below are added to them.
  void SetUp() override {
    CoreMetaTest::SetUp();
    coremeta_test::RegisterUnitTypes();
    // The aliases stand over 89 for a single reference, 90 for a reference list and 87 for a
    // number. The third of the four switches is on only for kFetchedRef and kFetchedList, the two
    // pre-fetch cases.
    R::RegisterAliasProperty(kAlong, "Along", 89, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
    R::RegisterAliasProperty(kDepends, "Depends", 89, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
    R::RegisterAliasProperty(kAlongUnknown, "AlongUnknown", 89, KWTTrue, KWTFalse, KWTFalse,
                             KWTFalse);
    R::RegisterAliasProperty(kNotFollowed, "NotFollowed", 89, KWTTrue, KWTFalse, KWTFalse,
                             KWTFalse);
    R::RegisterAliasProperty(kUnregistered, "Unregistered", 89, KWTTrue, KWTFalse, KWTFalse,
                             KWTFalse);
    R::RegisterAliasProperty(kAlongList, "AlongList", 90, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
    R::RegisterAliasProperty(kFetchedRef, "FetchedRef", 89, KWTTrue, KWTFalse, KWTTrue, KWTFalse);
    R::RegisterAliasProperty(kFetchedList, "FetchedList", 90, KWTTrue, KWTFalse, KWTTrue, KWTFalse);
    R::RegisterAliasProperty(kInherited, "Inherited", 87, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
    R::RegisterAliasProperty(kCount, "Count", 87, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
    for (std::int16_t type : {kPartType, kOtherPartType}) {
      // Pairs of property and usage: 1 copies the target along, 2 makes the object depend on it, 4
      // copies it along if a converter does not know it, and 0 does not follow it. kUnregistered
      // is left out because one test needs a reference without a usage. The 9 passed below counts
      // pairs, not array items.
      const std::int16_t usages[] = {kAlong,       1, kDepends,   2, kAlongUnknown, 4,
                                     kNotFollowed, 0, kAlongList, 1, kFetchedRef,   1,
                                     kFetchedList, 1, 152,        0, kInherited,    0};
      R::AddPropertyUsages(type, usages, 9);
    }
    // Registered for kPartType alone, so the inheritance test must build its parent and child from
    // that type.
    GVMetaInfo::RegisterPropertyInheritance(kPartType, kInherited);
    source = Root(kUnitType);
    target = Root(kUnitType);
    // Drops messages shown during set-up, so tests count only their own.
    shown.clear();
  }
  // Roots are kept by id rather than pointer, so one that a test has already removed resolves to
  // null and is skipped. They go before the base class tears down.
  void TearDown() override {
    for (long id : roots)
      if (GVObject* o = GVObject::ResolveId(id)) o->Expunge(KWTTrue);
    roots.clear();
    CoreMetaTest::TearDown();
  }
  // Makes an object without an owner and notes it for TearDown, which would otherwise not find it.
  GVObject* Root(std::int16_t type) {
    GVObject* o = MakeObject(type, nullptr);
    roots.push_back(o->GetId());
    return o;
  }
  // A part needs no note of its own, because it goes when its root is expunged. With a null name
  // property 147 is not set at all.
  static GVObject* Part(GVObject* owner, const char* name = nullptr,
                        std::int16_t type = kPartType) {
    GVObject* o = MakeObject(type, owner);
    if (name != nullptr) {
      GVSPropertyAccessorT<KWTString> a{KWTString(name)};
      o->SetProperty(147, a, 2);
    }
    return o;
  }
  // The target may be null, which stores an empty reference. A failed ASSERT leaves only this
  // helper, and the calling test runs on.
  static void Ref(GVObject* from, std::int16_t type, GVObject* to) {
    GVSRefAccessor a(to);
    ASSERT_TRUE(from->SetProperty(type, a, 2));
  }
  static void RefList(GVObject* from, std::int16_t type, std::vector<GVObject*> to) {
    KWTSList<GVObject*> list;
    for (GVObject* o : to) list.append(o);
    GVVRefAccessor a(&list);
    ASSERT_TRUE(from->SetProperty(type, a, 2));
  }
  static void SetCount(GVObject* o, std::int16_t type, long v) {
    GVSPropertyAccessorT<long> a(v);
    ASSERT_TRUE(o->SetProperty(type, a, 2));
  }
  // Answers -1 when the property is absent, so tests should not store -1 as a value.
  static long GetCount(GVObject* o, std::int16_t type) {
    GVSPropertyRawAccessorT<long> a;
    return o->GetProperty(type, a) == KWTTrue ? a.GetValue() : -1;
  }
  // A null answer covers both an absent property and a reference to nothing.
  static GVObject* GetRef(GVObject* o, std::int16_t type) {
    GVSRefRawAccessor a;
    return o->GetProperty(type, a) == KWTTrue ? a.GetValue() : nullptr;
  }
  static std::string NameOf(GVObject* o) {
    GVSPropertyRawAccessorT<KWTString> a;
    return o->GetProperty(147, a) == KWTTrue ? a.GetValue().data() : "";
  }
  // Copies with source as the model unless another is given; passing a converter also switches the
  // mode from plain to converted.
  std::string Copy(std::vector<GVObject*> objects, GVClipIdConverter* converter = nullptr,
                   GVObject* model = nullptr) {
    KWTSList<GVObject*> list;
    for (GVObject* o : objects) list.append(o);
    GVClipList copy(list, model != nullptr ? *model : *source,
                    converter != nullptr ? GVClipList::converted : GVClipList::plain, converter);
    // The string is sized first and filled in place, because the buffer holds zero bytes that a C
    // string would stop at.
    std::string bytes(static_cast<std::size_t>(copy.GetBufferSize()), '\0');
    copy.CopyBuffer(bytes.data());
    return bytes;
  }
  // Pastes and answers the error flag.
  bool Paste(const std::string& bytes, std::vector<GVObject*> targets, GVObject* model,
             KWTOrderedVectorT<long>* ids = nullptr, GVClipIdConverter* converter = nullptr) {
    KWTSList<GVObject*> list;
    for (GVObject* o : targets) list.append(o);
    // The paste takes a writable pointer, so it works on a local copy and the caller's bytes can
    // be pasted again.
    std::string memory = bytes;
    GVClipList paste(list, *model, memory.data(), static_cast<int>(memory.size()), ids, converter);
    // True means an error here, whereas GVClip::CopyTo answers true for success.
    return paste.GetPasteError() == KWTTrue;
  }
  // Keyed by id, so a repeated entry is hidden, and looking up a missing id with [] yields a blank
  // entry at level 0. Check the size first where that matters.
  static std::map<long, Entry> ById(const Buffer& b) {
    std::map<long, Entry> out;
    for (const Entry& e : b.entries) out[e.id] = e;
    return out;
  }
  GVObject* source = nullptr;
  GVObject* target = nullptr;
  std::vector<long> roots;
};

// Pins the layout byte by byte, so a change of format fails here even if writer and reader still
// agree with each other.
TEST_F(ClipTest, BufferBytesWithoutAndWithAnEntry) {
  const std::string head =
      "20 " + Le32(source->GetId()) + " " + Le32(pm::coremeta::ModelToken(*source)) + " 11 15";
  // With nothing to copy, the 24 marker is missing too and 25 follows the header directly.
  EXPECT_EQ(Hex(Copy({})), head + " 25");
  GVObject* p = Part(source, "P");
  p->SetFlag(GVObject::kOwnedOnly, KWTTrue);
  const std::string id = Le32(p->GetId());
  // After the marker: kind 21, level 0 in two bytes, the id, flag 01, the name as a four-byte
  // length and its letter, type F2 03 (1010), token 02, type and id again, the owner's id and
  // flags 01 00. Then property 84 00 (132) holds the id and 93 00 (147) the name; 12 closes the
  // entry and 25 the buffer.
  EXPECT_EQ(Hex(Copy({p})), head + " 24 21 00 00 " + id + " 01 01 00 00 00 50 F2 03 02 F2 03 " +
                                id + " " + Le32(source->GetId()) + " 01 00 01 84 00 00 00 " + id +
                                " 01 93 00 00 01 01 00 00 00 50 12 25");
}

// The list is empty, so the throw comes from the model argument: loose is a root that is not a
// unit.
TEST_F(ClipTest, CopyWithoutUnitThrows) {
  GVObject* loose = Root(kOtherPartType);
  KWTSList<GVObject*> list;
  EXPECT_THROW(GVClipList(list, *loose, GVClipList::plain, nullptr), EXUnexpected);
}

TEST_F(ClipTest, GivenTwiceOrWithItsOwnerGivesOneEntryAtLevelZero) {
  GVObject* p = Part(source);
  GVObject* q = Part(p);
  // q is also found as p's ownee, so both orders are tried: found before it is given, and given
  // before it is found.
  const std::vector<std::vector<GVObject*>> cases = {{q, q}, {p, q}, {q, p}};
  for (const auto& given : cases) {
    SCOPED_TRACE(given.size());
    const Buffer b = Parse(Copy(given));
    // Counted over the raw entries, since ById would fold a duplicate into one.
    int seen = 0;
    for (const Entry& e : b.entries)
      if (e.id == q->GetId()) {
        ++seen;
        EXPECT_EQ(e.level, 0);
      }
    EXPECT_EQ(seen, 1);
  }
}

TEST_F(ClipTest, ReferencesFollowTheirUsage) {
  GVObject* a = Part(source, "a");
  GVObject* b = Part(source, "b");
  Ref(a, kAlong, b);
  // Closes a circle of references; the copy must still end and write each object once.
  Ref(b, kAlong, a);
  auto entries = ById(Parse(Copy({a})));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[b->GetId()].level, 1);
  // Carried along through a reference, b's record names a as its owner.
  EXPECT_EQ(entries[b->GetId()].ownerId, a->GetId());

  GVObject* c = Part(source, "c");
  // The expected entries include x itself, so 1 means c stayed behind and 2 means it came along.
  struct Case {
    const char* name;
    std::int16_t property;
    bool list;
    bool nulled;
    std::size_t entries;
  };
  const Case cases[] = {
      {"not followed", kNotFollowed, false, false, 1},
      {"copy along", kAlong, false, false, 2},
      {"copy along, nulled", kAlong, false, true, 1},
      {"copy-along list", kAlongList, true, false, 2},
      {"pre-fetch single reference", kFetchedRef, false, false, 1},
      {"pre-fetch reference list", kFetchedList, true, false, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GVObject* x = Part(source);
    if (k.list)
      RefList(x, k.property, {c});
    else
      Ref(x, k.property, c);
    // Sets the nulled flag while c is still the stored value, which shows that the flag and not an
    // empty value stops the copy from following.
    if (k.nulled) {
      GVProperty* p = const_cast<GVProperty*>(x->FindProperty(k.property, KWTFalse));
      GVSRefRawAccessor flags(c);
      flags.SetFlags(static_cast<std::uint16_t>(p->GetFlags() | GVProperty::kNulled));
      flags.SetPropertyValue(p, x, GVPropertyAccessor::kOwnFlags);
      ASSERT_TRUE(p->GetFlag(GVProperty::kNulled));
    }
    EXPECT_EQ(Parse(Copy({x})).entries.size(), k.entries);
    x->Expunge(KWTTrue);
  }
  // A reference to nothing has a usage that follows it, yet adds no entry.
  GVObject* empty = Part(source);
  Ref(empty, kAlong, nullptr);
  EXPECT_EQ(Parse(Copy({empty})).entries.size(), 1u);
}

TEST_F(ClipTest, UnregisteredReferenceReportsAndIsCopiedAlong) {
  GVObject* a = Part(source);
  GVObject* b = Part(source);
  Ref(a, kUnregistered, b);
  // Cleared again after the set-up of the reference, so that the one message counted below comes
  // from the copy.
  shown.clear();
  EXPECT_EQ(Parse(Copy({a})).entries.size(), 2u);
  ASSERT_EQ(shown.size(), 1u);
  // The message names the type of the referring object and the property, 704; the reference is
  // then treated as if its usage were 1.
  EXPECT_EQ(shown[0].interfaceId, 1);
  EXPECT_EQ(shown[0].number, 607);
  EXPECT_EQ(shown[0].texts, (std::vector<std::string>{std::to_string(kPartType), "704"}));
  EXPECT_EQ(shown[0].style, 48);
}

// x depends on y and y on z, but z is not given. z is unknown to the converter, so y is dropped;
// that leaves x without its provider and it goes in the next pass.
TEST_F(ClipTest, UnresolvedDependenciesArePurgedInPasses) {
  GVObject* x = Part(source);
  GVObject* y = Part(source);
  GVObject* z = Part(source);
  Ref(x, kDepends, y);
  Ref(y, kDepends, z);
  for (bool xFirst : {true, false}) {
    SCOPED_TRACE(xFirst);
    Converter converter;
    const Buffer b =
        Parse(Copy(xFirst ? std::vector<GVObject*>{x, y} : std::vector{y, x}, &converter));
    EXPECT_TRUE(b.entries.empty());
    // Asked only for providers without an entry: first z, then y once it
    // went.
    EXPECT_EQ(converter.asked, (std::vector<long>{z->GetId(), y->GetId()}));
  }
  // Knowing z is enough for both: y keeps its provider, and x therefore keeps y, for which no
  // answer is needed.
  Converter knowsZ;
  knowsZ.known[z->GetId()] = 99;
  EXPECT_EQ(Parse(Copy({x, y}, &knowsZ)).entries.size(), 2u);
  // Copied along when the converter does not know the target.
  GVObject* w = Part(source);
  // With usage 4 the converter decides: z stays behind if known and comes along if unknown.
  // Without a converter, as in the last check, it is not followed.
  Ref(w, kAlongUnknown, z);
  EXPECT_EQ(Parse(Copy({w}, &knowsZ)).entries.size(), 1u);
  Converter knowsNothing;
  EXPECT_EQ(Parse(Copy({w}, &knowsNothing)).entries.size(), 2u);
  EXPECT_EQ(Parse(Copy({w})).entries.size(), 1u);
}

// In the chain a, b, c, d both a and c are given. c drops from level 2 to 0, but d keeps 3, its
// distance from a, and does not become 1.
TEST_F(ClipTest, LevelLoweredByAGivenObjectDoesNotSpread) {
  GVObject* a = Part(source);
  GVObject* b = Part(a);
  GVObject* c = Part(b);
  GVObject* d = Part(c);
  const Buffer buffer = Parse(Copy({a, c}));
  auto entries = ById(buffer);
  EXPECT_EQ(entries[a->GetId()].level, 0);
  EXPECT_EQ(entries[b->GetId()].level, 1);
  EXPECT_EQ(entries[c->GetId()].level, 0);
  EXPECT_EQ(entries[d->GetId()].level, 3);
  ASSERT_TRUE(buffer.marker);
  // Entries must be written in rising level order, whatever order they were found in.
  for (std::size_t i = 1; i < buffer.entries.size(); ++i)
    EXPECT_LE(buffer.entries[i - 1].level, buffer.entries[i].level);
}

// Property 152 links the child to its parent. A child copied alone must bring the parent's 5 in
// its own entry; with the parent copied too, that value is left out.
TEST_F(ClipTest, InheritedValuesTravelWithTheChild) {
  GVObject* parent = Part(source, "parent");
  GVObject* child = Part(source, "child");
  Ref(child, 152, parent);
  SetCount(parent, kInherited, 5);
  auto inherited = [&](const Entry& e) {
    std::vector<long> values;
    for (const auto& [type, v] : e.properties)
      if (type == kInherited) values.push_back(v.at(0));
    return values;
  };
  EXPECT_EQ(inherited(ById(Parse(Copy({child})))[child->GetId()]), std::vector<long>{5});
  EXPECT_TRUE(inherited(ById(Parse(Copy({child, parent})))[child->GetId()]).empty());
  // With a value of its own the child's entry holds the property twice, its own 8 before the
  // inherited 5.
  SetCount(child, kInherited, 8);
  EXPECT_EQ(inherited(ById(Parse(Copy({child})))[child->GetId()]), (std::vector<long>{8, 5}));
}

TEST_F(ClipTest, EmptyBuffersAndTargetListsPasteNothing) {
  const std::size_t parts = LiveCount(kPartType);
  KWTOrderedVectorT<long> ids;
  // A leftover id, to show that a paste which makes nothing still empties the list.
  ids.append(77);
  // A buffer without entries counts as an error, while an empty target list, tried next, does not.
  EXPECT_TRUE(Paste(Copy({}), {target}, target, &ids));
  EXPECT_EQ(ids.entries(), 0u);
  GVObject* p = Part(source);
  EXPECT_FALSE(Paste(Copy({p}), {}, target, &ids));
  EXPECT_EQ(ids.entries(), 0u);
  // The one extra part is p itself, made after the count was taken.
  EXPECT_EQ(LiveCount(kPartType), parts + 1);

  KWTSList<GVObject*> none, targets, sources;
  targets.append(target);
  // CopyTo answers false if either list is empty, and true only in the last call, where both have
  // an object.
  EXPECT_FALSE(GVClip::CopyTo(none, *source, targets, *target, nullptr, nullptr));
  sources.append(p);
  EXPECT_FALSE(GVClip::CopyTo(sources, *source, none, *target, nullptr, nullptr));
  EXPECT_TRUE(GVClip::CopyTo(sources, *source, targets, *target, nullptr, nullptr));
}

TEST_F(ClipTest, TwoTargetsMakeTheGivenObjectsTwiceAndSharedOnesOnce) {
  GVObject* p = Part(source, "p");
  GVObject* pChild = Part(p, "p child");
  GVObject* q = Part(p, "q");  // given with its owner
  GVObject* shared = Part(source, "shared", kOtherPartType);
  // Both p and its child refer to the shared object, so the single copy must be found from two
  // depths and in both passes.
  Ref(p, kAlong, shared);
  Ref(pChild, kAlong, shared);
  GVObject* t1 = Part(target, "t1");
  GVObject* t2 = Part(target, "t2");
  KWTOrderedVectorT<long> ids;
  EXPECT_FALSE(Paste(Copy({p, q, shared}), {t1, t2}, target, &ids));
  // t1 and t2 each own one copy of p; q, whose owner was given, is made
  // once under the first copy; the shared object, which no part may own,
  // once under the model.
  ASSERT_EQ(t1->GetOwnees().entries(), 1u);
  ASSERT_EQ(t2->GetOwnees().entries(), 1u);
  GVObject* p1 = t1->GetOwnees().at(0);
  GVObject* p2 = t2->GetOwnees().at(0);
  EXPECT_EQ(NameOf(p1), "p");
  EXPECT_EQ(NameOf(p2), "p");
  // The first copy owns "p child" and q, the second only "p child".
  EXPECT_EQ(p1->GetOwnees().entries(), 2u);
  EXPECT_EQ(p2->GetOwnees().entries(), 1u);
  std::vector<GVObject*> sharedCopies;
  for (GVObject* o : target->GetOwnees().items())
    if (o->GetType() == kOtherPartType) sharedCopies.push_back(o);
  // Filtered by type because t1 and t2 are ownees of target as well.
  ASSERT_EQ(sharedCopies.size(), 1u);
  EXPECT_EQ(GetRef(p1, kAlong), sharedCopies[0]);
  EXPECT_EQ(GetRef(p2, kAlong), sharedCopies[0]);
  // Each pass's owned copies reach their own pass's objects.
  GVObject* child2 = p2->GetOwnees().at(0);
  EXPECT_EQ(NameOf(child2), "p child");
  EXPECT_EQ(GetRef(child2, kAlong), sharedCopies[0]);
  // Level-0 ids: both copies of p and the ones of q and the shared object.
  EXPECT_EQ(ids.entries(), 4u);
}

TEST_F(ClipTest, ByNameEntriesReuseAnInstanceUnderTheModel) {
  GVObject* named = Part(source, "Shared", kOtherPartType);
  named->SetFlag(GVObject::kOwnedOnly, KWTTrue);
  GVObject* p = Part(source, "p");
  Ref(p, kAlong, named);
  // The order of the list matters: here the named object comes before p, which refers to it;
  // further down p comes first and the new object gets another owner.
  const std::string bytes = Copy({named, p});
  GVObject* t1 = Part(target, "t1");
  GVObject* t2 = Part(target, "t2");
  // Counted with the original already there, so each rise below is a pasted copy.
  const std::size_t others = LiveCount(kOtherPartType);
  EXPECT_FALSE(Paste(bytes, {t1, t2}, target));
  // Without an instance: made once, directly under the model.
  EXPECT_EQ(LiveCount(kOtherPartType), others + 1);
  GVObject* made = GetRef(t1->GetOwnees().at(0), kAlong);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetOwner(), target);
  EXPECT_EQ(GetRef(t2->GetOwnees().at(0), kAlong), made);
  // With one of that name under the model: reused.
  GVObject* t3 = Part(target, "t3");
  EXPECT_FALSE(Paste(bytes, {t3}, target));
  EXPECT_EQ(LiveCount(kOtherPartType), others + 1);
  EXPECT_EQ(GetRef(t3->GetOwnees().at(0), kAlong), made);
  // Reached first through p, it is made once under p's first copy.
  GVObject* t4 = Part(target, "t4");
  GVObject* t5 = Part(target, "t5");
  // The new name keeps the "Shared" object already under target from being reused, so the paste
  // has to make one.
  named->SetProperty(147, *std::make_unique<GVSPropertyAccessorT<KWTString>>(KWTString("Other")),
                     2);
  EXPECT_FALSE(Paste(Copy({p, named}), {t4, t5}, target));
  EXPECT_EQ(LiveCount(kOtherPartType), others + 2);
  GVObject* underCopy = GetRef(t4->GetOwnees().at(0), kAlong);
  ASSERT_NE(underCopy, nullptr);
  EXPECT_EQ(underCopy->GetOwner(), t4->GetOwnees().at(0));
  EXPECT_EQ(GetRef(t5->GetOwnees().at(0), kAlong), underCopy);
}

TEST_F(ClipTest, PasteIntoTheSourceModelMapsLeadingEntriesToTheirObjects) {
  GVObject* existing = Part(source, "existing");
  GVObject* holder = Part(source, "holder");
  Ref(holder, kAlong, existing);
  // The writer makes no leading entries: the copy's first entry (existing,
  // at level 1) is moved before the marker as kind 0x23.
  std::string bytes = Copy({holder});
  // The header is 11 bytes: the 0x20, four for the model id, four for the token, and 0x11 0x15.
  // The marker therefore sits at index 11.
  const std::string head = bytes.substr(0, 1 + 4 + 4 + 2);
  ASSERT_EQ(bytes[head.size()], 0x24);
  const std::string body = bytes.substr(head.size() + 1);
  const Buffer parsed = Parse(bytes);
  ASSERT_EQ(parsed.entries.size(), 2u);
  // Entry lengths from the parse: holder's entry comes first (level 0).
  std::stringstream probe(body);
  GVStream s(probe, KWTStream::binary);
  std::size_t split = 0;
  {
    // Find where the second entry starts: its kind, level 1 and id.
    const std::string second = std::string("\x21\x01\x00", 3) +
                               std::string(reinterpret_cast<const char*>(&parsed.entries[1].id), 4);
    // Finds the entry by its opening bytes, kind 0x21, level 1 and id. The explicit length 3 keeps
    // the literal's zero byte, and taking the id's first four bytes from memory relies on
    // low-byte-first order.
    split = body.find(second);
    ASSERT_NE(split, std::string::npos);
  }
  // Takes the second entry up to but not including the closing 0x25, which is put back at the end
  // of the rebuilt buffer.
  std::string leading = body.substr(split, body.size() - 1 - split);
  leading[0] = 0x23;
  const std::string rebuilt = head + leading + "\x24" + body.substr(0, split) + "\x25";
  const std::size_t parts = LiveCount(kPartType);
  EXPECT_FALSE(Paste(rebuilt, {source}, source));
  // Only the holder is made again; its reference is the existing object.
  EXPECT_EQ(LiveCount(kPartType), parts + 1);
  // The new copy is the last ownee, after existing and holder.
  GVObject* copy = source->GetOwnees().at(source->GetOwnees().entries() - 1);
  EXPECT_EQ(NameOf(copy), "holder");
  EXPECT_EQ(GetRef(copy, kAlong), existing);
}

// Mapping p to an object in target turns the paste into an update: the number of parts stays the
// same and the count of 5 arrives in the existing object.
TEST_F(ClipTest, ConverterUpdatesKnownObjectsInPlace) {
  GVObject* p = Part(source, "p");
  SetCount(p, kCount, 5);
  GVObject* existing = Part(target, "old name");
  SetCount(existing, kInherited, 3);
  Converter converter;
  converter.known[p->GetId()] = existing->GetId();
  KWTOrderedVectorT<long> ids;
  const std::size_t parts = LiveCount(kPartType);
  EXPECT_FALSE(Paste(Copy({p}, &converter), {target}, target, &ids, &converter));
  EXPECT_EQ(LiveCount(kPartType), parts);
  EXPECT_EQ(GetCount(existing, kCount), 5);
  // Missing from the record: nulled, but the Name (kept on paste) stays.
  EXPECT_EQ(existing->FindProperty(kInherited, KWTFalse), nullptr);
  EXPECT_EQ(NameOf(existing), "old name");
  // An object updated in place is listed among the ids just like a created one.
  ASSERT_EQ(ids.entries(), 1u);
  EXPECT_EQ(ids[0], existing->GetId());

  // A created object is told to the converter.
  Converter learns;
  GVObject* q = Part(source, "q");
  KWTSList<GVObject*> sources, targets;
  sources.append(q);
  targets.append(target);
  EXPECT_TRUE(GVClip::CopyTo(sources, *source, targets, *target, &learns, &ids));
  // Asserted before the lookup, because [] on a missing key would add a 0 and resolve that.
  ASSERT_EQ(learns.registered.count(q->GetId()), 1u);
  EXPECT_EQ(GVObject::ResolveId(learns.registered[q->GetId()])->GetOwner(), target);
}

// Cuts the buffer at each length from 0 to one byte short of the end, so even a missing final 0x25
// must raise the error flag.
TEST_F(ClipTest, MalformedBuffersStopWithTheErrorFlag) {
  GVObject* p = Part(source, "p");
  GVObject* q = Part(p, "q");
  // The reference back to the owner puts a reference record among the places where the buffer is
  // cut.
  Ref(q, kAlong, p);
  const std::string good = Copy({p});
  const std::size_t parts = LiveCount(kPartType);
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    GVObject* into = Part(target);
    EXPECT_TRUE(Paste(good.substr(0, cut), {into}, target));
    // Whatever was made before the cut may hang under into. Once that is removed the count must be
    // back at parts, so nothing was left elsewhere.
    into->Expunge(KWTTrue);
    EXPECT_EQ(LiveCount(kPartType), parts);
  }
  std::string badHeader = good;
  // The first byte must be 0x20; with any other nothing may be made, which is checked without
  // removing the target.
  badHeader[0] = 0x21;
  EXPECT_TRUE(Paste(badHeader, {target}, target));
  EXPECT_EQ(LiveCount(kPartType), parts);
}

}  // namespace
