// Object-level property visits, property text, the default comparison's
// treatment of references and the stream dumps of an object tree.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "framework/coremeta/gv_converter.h"
#include "framework/coremeta/gv_dumpable.h"
#include "framework/coremeta/tests/gv_value_fixture.h"

using namespace coremeta_test;

namespace {

// Reference types registered for the default comparison, so that only
// their being references can keep them out of it.
constexpr std::int16_t kLink = 151, kLinks = 152;

// Adds two aliases, of the single reference type and of the reference list type, to what the base
// fixture registers.
class AccessTest : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    R::RegisterAliasProperty(kLink, "Link", kReference, KWTTrue, KWTFalse, KWTFalse, KWTFalse);
    R::RegisterAliasProperty(kLinks, "Links", kReferenceList, KWTTrue, KWTFalse, KWTFalse,
                             KWTFalse);
  }
  // A null name leaves the name property unset instead of setting it to empty text; the dump test
  // relies on this to get "<unknown>".
  GVObject* Named(std::int16_t type, GVObject* owner, const char* name) {
    GVObject* o = Make(type, owner);
    if (name != nullptr) SetString(o, kName, name);
    return o;
  }
};

// Sees the integer properties it is shown.
class IntegerVisitor : public GVPropertyVisitorT<long> {
 public:
  // Keeps the property's address, so a test can tell that the very property held by the object was
  // shown and not a copy. Declaring Visit here would hide the base's other overloads, which is why
  // the using-declaration below brings them back.
  void Visit(GVVPropertyT<long>* p) override { seen.push_back(p); }
  void Visit(GVSPropertyT<long>* p) override { seen.push_back(p); }
  using GVPropertyVisitorT<long>::Visit;
  std::vector<GVProperty*> seen;
};

// A plain visit to a missing property neither calls the visitor nor adds anything.
// CreateAndVisitProperty adds the property first and then shows it.
TEST_F(AccessTest, VisitsReachHeldPropertiesOfTheVisitorsValueClassAndCreateOnlyWhenAsked) {
  GVObject* o = Make(kT1);
  IntegerVisitor v;
  o->VisitProperty(kInteger, &v);
  EXPECT_TRUE(v.seen.empty());
  EXPECT_EQ(o->FindProperty(kInteger, KWTTrue), nullptr) << "a plain visit makes nothing";

  o->CreateAndVisitProperty(kInteger, &v);
  const GVProperty* made = o->FindProperty(kInteger, KWTTrue);
  ASSERT_NE(made, nullptr);
  // The new property has been given no value yet and carries just the flag 0x0008; the next visit
  // shows that this state does not hide it.
  EXPECT_EQ(made->GetFlags(), 0x0008);
  EXPECT_EQ(v.seen, std::vector<GVProperty*>{const_cast<GVProperty*>(made)});

  // Nulled ones and the embedded identifier are visited too.
  v.seen.clear();
  o->VisitProperty(kInteger, &v);
  // The fixture registers 132 as a single long, so it matches this visitor's value class.
  o->VisitProperty(132, &v);
  EXPECT_EQ(v.seen,
            (std::vector<GVProperty*>{const_cast<GVProperty*>(made),
                                      const_cast<GVProperty*>(o->FindProperty(132, KWTTrue))}));

  // A property of another value class is made but ignores the visitor; a
  // type the registry cannot make leaves nothing.
  v.seen.clear();
  // The name alias holds a string, so the property is added to the set while a visitor for long
  // sees nothing.
  o->CreateAndVisitProperty(kName, &v);
  EXPECT_NE(o->FindProperty(kName, KWTTrue), nullptr);
  o->CreateAndVisitProperty(999, &v);
  // A null visitor is accepted and has no effect.
  o->VisitProperty(kInteger, nullptr);
  EXPECT_TRUE(v.seen.empty());
  // The three are the identifier 132, the integer and the name; the failed request for 999 added
  // none.
  EXPECT_EQ(o->GetPropertySet().entries(), 3u);
}

// A converter for floats that has no text face.
class NoTextConverter : public GVPropertyConverter {
 public:
  // Says it supports 91, the string type, but defines nothing that produces text. The float case
  // therefore fails for want of text and not for want of a registered converter.
  NoTextConverter() : GVPropertyConverter(kFloat) {}
  KWTBoolean Supports(std::int16_t target) const override { return ToKWTBoolean(target == 91); }
};

// A string property gives its text directly, and other value types need a converter registered for
// them. When there is no text the call answers false and leaves the caller's string alone.
TEST_F(AccessTest, PropertyTextComesFromStringsAndTextConvertersOfTheValueType) {
  GVPropertyConverterRegistry::Register(new GVFromIntegerConverter);
  GVPropertyConverterRegistry::Register(new GVFromStringListConverter);
  GVPropertyConverterRegistry::Register(new NoTextConverter);
  GVObject* o = Make(kT1);
  SetString(o, kName, "A1");
  SetString(o, kString, "plain");
  // Seven goes into the clone id, an alias of the integer type, and five into the integer itself,
  // so the two integer cases cannot be mistaken for each other.
  GVSPropertyAccessorT<long> seven(7), five(5);
  o->SetProperty(kCloneId, seven, 2);
  o->SetProperty(kInteger, five, 2);
  KWTSList<KWTString> words;
  words.append("a");
  words.append("b");
  GVVPropertyAccessorT<KWTString> list(words);
  o->SetProperty(kStringList, list, 2);
  GVSPropertyAccessorT<double> half(0.5);
  o->SetProperty(kDouble, half, 2);
  GVSPropertyAccessorT<float> quarter(0.25f);
  o->SetProperty(kFloat, quarter, 2);
  // Creating the item without setting it gives the nulled case, as distinct from the integer list,
  // which the object does not hold at all.
  R::CreateItem(kKeepName, o, nullptr, nullptr);  // present, never given a value

  // For a case that is not found, text is the filler put into the output beforehand, so a call
  // that fails but still writes is caught.
  struct Case {
    const char* what;
    std::int16_t type;
    bool found;
    const char* text;
  };
  for (const Case& c : {
           Case{"string alias", kName, true, "A1"},
           Case{"the string type itself", kString, true, "plain"},
           Case{"integer alias by converter", kCloneId, true, "7"},
           Case{"the integer type itself", kInteger, true, "5"},
           Case{"string list", kStringList, true, "a, b"},
           Case{"no converter for the value type", kDouble, false, "untouched"},
           Case{"converter without a text face", kFloat, false, "untouched"},
           Case{"nulled", kKeepName, false, "untouched"},
           Case{"absent", kIntegerList, false, "untouched"},
       }) {
    SCOPED_TRACE(c.what);
    KWTString out("untouched");
    EXPECT_EQ(o->GetPropertyString(c.type, out) == KWTTrue, c.found);
    EXPECT_STREQ(out.data(), c.text);
  }
  // A string value type asks for a string property.
  KWTString out;
  // The value type is passed explicitly here. The integer property has text through its converter,
  // as the case above shows, but under value type 91 the call refuses it.
  EXPECT_FALSE(o->GetPropertyString_(kInteger, 91, o->FindProperty(kInteger, KWTFalse), out));
}

// Fills a pre-fetch string when it is read.
class FetchingSem : public GVPropertySemantic {
 public:
  // Writes straight into the property it was handed, through a raw accessor, instead of going back
  // through the object's SetProperty. The mode is noted first, so the test can count the firings
  // as well as check the fetched text.
  result Fire(mode m, GVObject* object, GVProperty* property, GVPropertySemanticContext*) override {
    modes.push_back(m);
    GVSPropertyRawAccessorT<KWTString> fill(KWTString("fetched"));
    fill.SetPropertyValue(property, object, 2);
    return 0;
  }
  unsigned long GetInterests() const override { return kRead; }
  std::vector<unsigned long> modes;
};

// The property exists but has no value when it is read, so the text can only come from the
// semantic. Just one firing, with mode 0x20, is expected for the whole call.
TEST_F(AccessTest, PropertyTextOfAPreFetchPropertyIsFetchedFirst) {
  FetchingSem fetch;
  // Registered for the kT1 level before the object is made, so it is in place by the time of the
  // read.
  GVPropertySemanticRegistry::Register(kT1, nullptr, kPreFetchName, &fetch, KWTFalse, KWTTrue);
  GVObject* o = Make(kT1);
  ASSERT_NE(R::CreateItem(kPreFetchName, o, nullptr, nullptr), nullptr);
  KWTString out;
  ASSERT_TRUE(o->GetPropertyString(kPreFetchName, out));
  EXPECT_STREQ(out.data(), "fetched");
  EXPECT_EQ(fetch.modes, std::vector<unsigned long>{0x20});
}

// Differing targets, a reference on one side only and differing lists all leave the default
// comparison true. The name is what it goes by here: "same" on both sides compares equal, and
// "other" on one side does not.
TEST_F(AccessTest, TwoObjectsDifferingOnlyInReferencesCompareEqualByDefault) {
  GVObject* t1 = Make(kT1);
  GVObject* t2 = Make(kT1);
  // An empty vector means the property is not set on that object at all, which differs from
  // holding an empty list.
  struct Case {
    const char* what;
    std::vector<GVObject*> aSingle, bSingle, aList, bList;
  };
  for (const Case& c : {
           Case{"single targets differ", {t1}, {t2}, {}, {}},
           Case{"one holds a single reference", {t1}, {}, {}, {}},
           Case{"lists differ", {}, {}, {t1, t2}, {t2}},
           Case{"one holds a list", {}, {}, {}, {t1}},
       }) {
    SCOPED_TRACE(c.what);
    // New objects for each case, so references and the changed name do not carry over to the next
    // one.
    GVObject* a = Named(kT2, nullptr, "same");
    GVObject* b = Named(kT2, nullptr, "same");
    auto hold = [](GVObject* o, const std::vector<GVObject*>& single,
                   const std::vector<GVObject*>& targets) {
      if (!single.empty()) {
        GVSRefAccessor ref(single.front());
        EXPECT_TRUE(o->SetProperty(kLink, ref, 2));
      }
      if (!targets.empty()) {
        KWTSList<GVObject*> held;
        for (GVObject* t : targets) held.append(t);
        // The accessor takes the address of the local list, so the SetProperty call has to happen
        // inside this block while the list is alive.
        GVVRefAccessor refs(&held);
        EXPECT_TRUE(o->SetProperty(kLinks, refs, 2));
      }
    };
    hold(a, c.aSingle, c.aList);
    hold(b, c.bSingle, c.bList);
    // Both directions are compared because in two of the cases only one side holds a reference,
    // and the outcome could depend on which object is asked.
    EXPECT_TRUE(a->IsEqualTo(b, nullptr, nullptr));
    EXPECT_TRUE(b->IsEqualTo(a, nullptr, nullptr));
    // The values still decide once they differ.
    SetString(b, kName, "other");
    EXPECT_FALSE(a->IsEqualTo(b, nullptr, nullptr));
  }
}

// The kinds with which subscriber is subscribed to subject; 0 for none.
unsigned KindsOf(GVObject* subject, GVSubscriber* subscriber) {
  // An entry whose reference count has dropped to 0 is passed over, so a subscription that has
  // ended but is still listed counts as none.
  for (GVSubscriberReference* r : subject->GetSubscriberList().items())
    if (r->GetSubscriber() == subscriber && r->GetReferenceCount() > 0)
      return r->GetSubscriberType();
  return 0;
}

// Owner and reference share one subscription as bits of a mask: ownership alone gives 1, and
// setting a reference to the same object gives 5, that is 1 + 4. Nulling the reference must leave
// the owner bit, or the owner would no longer hear of the ownee's removal.
TEST_F(AccessTest, NullingAReferenceToAnOwneeKeepsTheOwnerSubscribedAsOwner) {
  GVObject* owner = Make(kT1);
  GVObject* ownee = Make(kT1, owner);
  ASSERT_EQ(KindsOf(ownee, owner), 1u);
  // Both passes use the same pair of objects, so the second starts from whatever subscription the
  // first left behind.
  for (std::int16_t type : {kReference, kReferenceList}) {
    SCOPED_TRACE(type);
    KWTSList<GVObject*> one;
    one.append(ownee);
    GVSRefAccessor single(ownee);
    GVVRefAccessor list(&one);
    // Both accessors are built and one is picked. The cast gives the conditional a common base
    // type, which two different derived classes would not have by themselves.
    GVPropertyAccessor& set = type == kReference ? static_cast<GVPropertyAccessor&>(single) : list;
    ASSERT_TRUE(owner->SetProperty(type, set, 2));
    EXPECT_EQ(KindsOf(ownee, owner), 5u);
    ASSERT_TRUE(
        owner->NullProperty(const_cast<GVProperty*>(owner->FindProperty(type, KWTTrue)), nullptr));
    // Only the owner bit is compared; whether the reference bit is still set is left open.
    EXPECT_EQ(KindsOf(ownee, owner) & GVSubject::kOwner, GVSubject::kOwner);
  }
  // Still the owner's: removing the ownee tells it and leaves its list.
  ownee->Expunge(KWTTrue);
  EXPECT_EQ(owner->GetOwnees().entries(), 0u);
}

// The values of a stream dump, in the order the dump writes them.
using DumpValue = std::variant<const char*, std::string, long>;

// Builds the expected bytes with the same stream class and mode as the dump, so the tests list
// values and need not know how the portable format encodes them.
std::string Portable(const std::vector<DumpValue>& values) {
  std::stringstream bytes;
  {
    // The stream lives in an inner block, so it is flushed and gone before the bytes are read.
    GVStream out(bytes, KWTStream::portable);
    for (const DumpValue& v : values) {
      // Both text alternatives reach the stream as a C string, so it makes no difference which one
      // holds a name. Numbers go out as long, the type the ids are listed with.
      if (auto* text = std::get_if<const char*>(&v)) out << *text;
      if (auto* text = std::get_if<std::string>(&v)) out << text->c_str();
      if (auto* number = std::get_if<long>(&v)) out << *number;
    }
    out.flush();
  }
  return bytes.str();
}

// Captures one dump in the same way as Portable, so that the two strings can be compared byte for
// byte.
std::string Dumped(GVObject* o, long level, GVDumpableParameter* parameter) {
  std::stringstream bytes;
  {
    GVStream out(bytes, KWTStream::portable);
    o->Dump(out, level, parameter);
    out.flush();
  }
  return bytes.str();
}

// Level 1 writes a full record for the object and then for what it owns, level 2 an indented tree
// with one line per object, and levels 0 and 3 nothing.
TEST_F(AccessTest, StreamDumpsWriteTheRecordsAndTheIndentedTree) {
  // Top owns A1 and C, and A1 owns an object without a name. A1 is made before C, and the trees
  // below list them in that order.
  GVObject* top = Named(kT1, nullptr, "Top");
  GVObject* a = Named(kT2, top, "A1");
  GVObject* b = Named(kT3, a, nullptr);
  GVObject* c = Named(kT1, top, "C");
  const std::string t1 = "coremeta_test::T1Object", t2 = "coremeta_test::T2Object",
                    t3 = "coremeta_test::T3Object";

  GVDumpableParameter parameter;
  // Two records are expected, A1's own and then that of the object it owns, each naming its direct
  // owner.
  EXPECT_EQ(Dumped(a, 1, &parameter), Portable({t2,
                                                ": ",
                                                "A1",
                                                " [Id=",
                                                a->GetId(),
                                                "]\n",  //
                                                "\tOwner=",
                                                t1,
                                                ": ",
                                                "Top",
                                                " [Id=",
                                                top->GetId(),
                                                "]\n",
                                                "\n\n",
                                                "\t***PROPERTIES***",
                                                "\n\n",  //
                                                t3,
                                                ": ",
                                                "<unknown>",
                                                " [Id=",
                                                b->GetId(),
                                                "]\n",  //
                                                "\tOwner=",
                                                t2,
                                                ": ",
                                                "A1",
                                                " [Id=",
                                                a->GetId(),
                                                "]\n",  //
                                                "\n\n",
                                                "\t***PROPERTIES***",
                                                "\n\n"}));
  // C owns nothing, so its dump is a single record; a null parameter is accepted.
  EXPECT_EQ(Dumped(c, 1, nullptr),
            Portable({t1, ": ", "C", " [Id=", c->GetId(), "]\n", "\tOwner=", t1, ": ", "Top",
                      " [Id=", top->GetId(), "]\n", "\n\n", "\t***PROPERTIES***", "\n\n"}));
  // An object without an owner gets "<no owner>" in place of the owner line, with no line end of
  // its own before the blank lines.
  const std::string rootRecord = Portable({t1, ": ", "Top", " [Id=", top->GetId(), "]\n",
                                           "\t<no owner>", "\n\n", "\t***PROPERTIES***", "\n\n"});
  // Searching backwards from position 0 can match only at the start, so this asks whether the dump
  // begins with Top's record. The records after it are not compared.
  EXPECT_EQ(Dumped(top, 1, nullptr).rfind(rootRecord, 0), 0u);

  // Each step down the tree adds one tab, so A1 has one and the object it owns has two.
  const std::vector<DumpValue> fromTop = {
      t1,   ": ", "Top", " [Id=", top->GetId(), "]\n",                          //
      "\t", t2,   ": ",  "A1",    " [Id=",      a->GetId(), "]\n",              //
      "\t", "\t", t3,    ": ",    "<unknown>",  " [Id=",    b->GetId(), "]\n",  //
      "\t", t1,   ": ",  "C",     " [Id=",      c->GetId(), "]\n"};
  // The same tree for a parameter that starts at depth 1: one more tab on each line, Top's
  // included.
  const std::vector<DumpValue> fromOneIn = {
      "\t", t1,   ": ", "Top", " [Id=", top->GetId(), "]\n",                          //
      "\t", "\t", t2,   ": ",  "A1",    " [Id=",      a->GetId(), "]\n",              //
      "\t", "\t", "\t", t3,    ": ",    "<unknown>",  " [Id=",    b->GetId(), "]\n",  //
      "\t", "\t", t1,   ": ",  "C",     " [Id=",      c->GetId(), "]\n"};
  GVDumpableParameter one(1);
  struct Case {
    const char* what;
    GVDumpableParameter* parameter;
    const std::vector<DumpValue>& values;
  };
  for (const Case& k : {Case{"depth 0", &parameter, fromTop}, Case{"depth 1", &one, fromOneIn},
                        Case{"no parameter", nullptr, fromTop}}) {
    SCOPED_TRACE(k.what);
    // The parameter is handed to several dumps, so a depth left changed by one would shift the
    // indentation of the next.
    const std::int32_t before = k.parameter != nullptr ? k.parameter->GetDepth() : 0;
    EXPECT_EQ(Dumped(top, 2, k.parameter), Portable(k.values));
    if (k.parameter != nullptr) {
      EXPECT_EQ(k.parameter->GetDepth(), before) << "the depth comes back as it was";
    }
  }
  for (long level : {0L, 3L}) EXPECT_EQ(Dumped(top, level, &parameter), "") << level;
}

}  // namespace
