/*
 * Checks list-valued properties and the converters that turn property values into text. ListTest
 * sends edits through SetProperty and watches three results: the stored values, the log of a
 * property semantic and the hint codes a subscriber receives. The remaining list tests work
 * directly on properties, raw accessors, iterators and a stream. ConverterTest fills the converter
 * registry itself and fetches converters by a pair of type codes.
 */
#include "framework/coremeta/gv_vproperty.h"

#include <gtest/gtest.h>

#include "framework/coremeta/gv_converter.h"
#include "framework/coremeta/tests/gv_value_fixture.h"

using namespace coremeta_test;

namespace {

class ListTest : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    object = Make(kT1);
    object->AddSubscriber(&watcher, 1);
    // The semantic writes into r, which is declared before sem and therefore destroyed after it.
    sem = std::make_unique<RecordingPropertySem>(r, "P", 0xFFFFFFFF, 0);
    GVPropertySemanticRegistry::Register(kT1, nullptr, kIntegerList, sem.get(), KWTFalse, KWTTrue);
  }
  void TearDown() override {
    // The watcher is a member of the fixture, so it is unsubscribed before the base tear-down and
    // before its own destruction.
    object->RemoveSubscriber(&watcher, 0xFFFF);
    ValueTest::TearDown();
  }
  // The flags choose the edit: the tests use 1 to add, 4 to remove and 2 to replace the whole
  // list.
  KWTBoolean Edit(std::vector<long> held, long flags) {
    KWTSList<long> values;
    for (long v : held) values.append(v);
    GVVPropertyAccessorT<long> accessor(values);
    return object->SetProperty(kIntegerList, accessor, flags);
  }
  // Answers an empty vector both for a missing property and for an empty list; a test that must
  // tell them apart has to look at the property itself.
  std::vector<long> Values() {
    auto* p = dynamic_cast<const GVVPropertyT<long>*>(object->FindProperty(kIntegerList, KWTTrue));
    std::vector<long> out;
    if (p == nullptr) return out;
    const KWTSList<long> values = p->GetValues();
    for (long v : values.items()) out.push_back(v);
    return out;
  }
  GVObject* object = nullptr;
  RecordingSubscriber watcher;
  Recorder r;
  std::unique_ptr<RecordingPropertySem> sem;
};

TEST_F(ListTest, EditsAddRemoveAndReplaceByTheirFlags) {
  ASSERT_TRUE(Edit({5, 5}, 1));
  EXPECT_EQ(Values(), (std::vector<long>{5, 5}));
  // Removal takes one occurrence per given value: {5, 5} less {5} leaves {5}.
  ASSERT_TRUE(Edit({5}, 4));
  EXPECT_EQ(Values(), (std::vector<long>{5}));
  // Drops what the first two edits recorded, so that the expectations below cover the next edit
  // alone.
  r.log.clear();
  watcher.Clear();
  // A value that is not there: the edit still fires and tells.
  ASSERT_TRUE(Edit({9}, 4));
  EXPECT_EQ(Values(), (std::vector<long>{5}));
  const std::string id = std::to_string(object->GetId());
  EXPECT_EQ(r.log, (std::vector<std::string>{"P:1@" + id, "P:2@" + id}));
  EXPECT_EQ(watcher.hintCodes, (std::vector<long>{2}));
  // Replacing by nothing empties the list, which then holds a value.
  auto* p = const_cast<GVProperty*>(object->FindProperty(kIntegerList, KWTTrue));
  // p was fetched before this edit and is read after it, so the edit must keep the same property
  // object.
  ASSERT_TRUE(Edit({}, 2));
  EXPECT_TRUE(Values().empty());
  EXPECT_EQ(p->GetFlag(GVProperty::kNulled), KWTFalse);
  // A replacement is told with code 3, where the removal above was told with code 2.
  EXPECT_EQ(watcher.hintCodes.back(), 3);
}

TEST_F(ListTest, ListsCompareInOrder) {
  GVObject* other = Make(kT1);
  auto* mine = New<GVVPropertyT<long>>(object, kIntegerList);
  auto* theirs = New<GVVPropertyT<long>>(other, kIntegerList);
  // Two lists without values are equal.
  EXPECT_EQ(mine->IsEqualTo(theirs, KWTFalse), KWTTrue);
  mine->AddValue(1);
  mine->AddValue(2);
  theirs->AddValue(2);
  theirs->AddValue(1);
  // Both lists hold 1 and 2, but {1, 2} against {2, 1} differs by position.
  EXPECT_EQ(mine->IsEqualTo(theirs, KWTFalse), KWTFalse);
}

TEST_F(ListTest, ARecordReadIntoARawAccessorIsDropped_TheStreamPassesIt) {
  auto* strings = New<GVVPropertyT<KWTString>>(object, kStringList);
  for (const char* s : {"a", "bc", "d"}) strings->AddValue(KWTString(s));
  std::stringstream memory;
  GVStream out(memory, KWTStream::binary);
  strings->SaveTo(out);
  // A marker right behind the record. Reading it back shows that RestoreFrom consumed the whole
  // record of three strings, and nothing more.
  out << 'Z';
  // Both streams share one buffer, so the writer is flushed before the reader starts.
  out.flush();
  GVStream in(memory, KWTStream::binary);
  GVVPropertyRawAccessorT<KWTString> raw;
  strings->RestoreFrom(in, raw);
  char after = 0;
  in >> after;
  EXPECT_EQ(after, 'Z');
  EXPECT_EQ(raw.GetValueList().entries(), 0u);
}

TEST_F(ListTest, ApplyValueModes) {
  GVVPropertyRawAccessorT<long> a;
  for (long v : {1, 2, 3}) a.ApplyValue(v, 1);
  // Mode 1 built {1, 2, 3}; mode 4 takes out 2 and leaves {1, 3}. Mode 2 below then replaces both
  // by {8}.
  a.ApplyValue(2, 4);
  EXPECT_EQ(a.GetValueList().entries(), 2u);
  a.ApplyValue(8, 2);
  long first = 0;
  EXPECT_EQ(a.HasSingleValue(), KWTTrue);
  EXPECT_EQ(a.GetFirstValue(first), KWTTrue);
  EXPECT_EQ(first, 8);
}

TEST_F(ListTest, IteratorsOverEmptyMissingAndSortedLists) {
  KWTSList<long> empty;
  GVVPropertyIterT<long> overEmpty(&empty, nullptr, nullptr, KWTFalse);
  EXPECT_EQ(overEmpty.GetCount(), 0);
  EXPECT_EQ(++overEmpty, KWTFalse);
  // Made while the object has no such property: it counts 0 and throws when asked for a value.
  GVVPropertyIterT<long> unbound(object, kIntegerList, nullptr, nullptr, KWTFalse);
  EXPECT_EQ(unbound.GetCount(), 0);
  EXPECT_THROW(unbound.GetValue(), EXInvalidIter);
  // Found once the property exists.
  ASSERT_TRUE(Edit({3, 1, 2}, 2));
  struct Ascending : KWTSorter<long> {
    void Sort(long* values, long n) override { std::sort(values, values + n); }
  } ascending;
  GVVPropertyIterT<long> sorted(object, kIntegerList, nullptr, &ascending, KWTFalse);
  std::vector<long> seen;
  while (++sorted == KWTTrue) seen.push_back(sorted.GetValue());
  EXPECT_EQ(seen, (std::vector<long>{1, 2, 3}));
  // The iterator made before the property existed now counts 3, so it looks the property up again
  // rather than settling the matter at construction.
  EXPECT_EQ(unbound.GetCount(), 3);
}

// --- converters -----------------------------------------------------------------

class ConverterTest : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    GVPropertyConverterRegistry::Register(new GVFromStringConverter);
    GVPropertyConverterRegistry::Register(new GVFromIntegerConverter);
    GVPropertyConverterRegistry::Register(new GVFromStringListConverter);
  }
  // Fetches the converter from the given type to 91, the string type, as the interface that offers
  // AsString; null when there is no such converter.
  static const GVToStringConverter* Text(std::int16_t type) {
    return dynamic_cast<const GVToStringConverter*>(
        GVPropertyConverterRegistry::GetConverter(type, 91));
  }
};

TEST_F(ConverterTest, LookUpGoesThroughTheAliasesValueType) {
  // 147 is an alias whose value type is 91, so the converter found is the one registered from 91.
  EXPECT_EQ(GVPropertyConverterRegistry::GetConverter(147, 91)->GetFromType(), 91);
  EXPECT_EQ(GVPropertyConverterRegistry::GetConverter(87, 92), nullptr);
}

TEST_F(ConverterTest, ValuesBecomeText) {
  GVObject* o = Make(kT1);
  auto* list = New<GVVPropertyT<KWTString>>(o, kStringList);
  KWTString out("");
  for (const char* s : {"a", "b", "c"}) list->AddValue(KWTString(s));
  ASSERT_EQ(Text(kStringList)->AsString(list, out), KWTTrue);
  EXPECT_STREQ(out.data(), "a, b, c");
  auto* one = New<GVVPropertyT<KWTString>>(Make(kT1), kStringList);
  one->AddValue(KWTString("only"));
  // The text is replaced, not appended to: out still held "a, b, c". A single value gets no
  // separator.
  Text(kStringList)->AsString(one, out);
  EXPECT_STREQ(out.data(), "only");
  auto* integer = New<GVSPropertyT<long>>(o, kInteger);
  integer->SetValue(-42);
  ASSERT_EQ(Text(kInteger)->AsString(integer, out), KWTTrue);
  EXPECT_STREQ(out.data(), "-42");
  auto* text = New<GVSPropertyT<KWTString>>(o, kString);
  text->SetValue(KWTString("x"));
  // The integer converter refuses a string property and leaves out as it was, still "-42".
  EXPECT_EQ(Text(kInteger)->AsString(text, out), KWTFalse);
  EXPECT_STREQ(out.data(), "-42");
}

}  // namespace
