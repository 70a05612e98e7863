/*
 * Checks the registry access classes from the product key down to single values. A registry
 * accepts an accessor that names a root and puts the opened key into it; that key then accepts
 * getters and setters as visitors, which read or write one value and answer whether it worked.
 * PutRaw prepares values that the setters would not write, and GetRaw shows the exact bytes that
 * they do write. Tests that use Section call Identity() first, since the section is opened for the
 * registered product.
 */
#include <memory>
#include <string>

#include "framework/registryif/mil_registry.h"
#include "framework/registryif/tests/registryif_test_util.h"

namespace {

using namespace std::string_literals;
using registryif_test::RegistryIfTest;
using registryif_test::Texts;

// The section key "Sec" below the product key of a root, opened the way
// every registry of the library opens it.
std::unique_ptr<MILRegistryKey> Section(const KWTString& root = MILRegistry::ms_zLocalMachine) {
  // The caller owns the returned key.
  return pm::registryif::OpenProductSection(MILProductIdent::GetProductIdent(), root, "Sec");
}

TEST_F(RegistryIfTest, OnlyTheFourRootNamesAsWrittenOpenTheProductKey) {
  MILRegistry registry(*Identity());
  EXPECT_STREQ(registry.GetProductPath().data(), "Software\\X\\Y\\Z");
  // Names are compared exactly: other letter case, a blank, the system's own root name and an
  // empty name are all refused, and the accessor then holds no key.
  for (const char* refused :
       {"HKEY_LOCAL_MACHINE", "localmachine", "LOCALMACHINE", "Local Machine", "currentuser", ""}) {
    SCOPED_TRACE(refused);
    MILRegKeyAccessor accessor(refused);
    EXPECT_FALSE(registry.AcceptKeyAccessor(accessor));
    EXPECT_EQ(accessor.TakeRegistryKey(), nullptr);
  }
  const struct {
    const char* name;
    HKEY root;
  } roots[] = {{"LocalMachine", HKEY_LOCAL_MACHINE},
               {"CurrentUser", HKEY_CURRENT_USER},
               {"ClassesRoot", HKEY_CLASSES_ROOT},
               {"Users", HKEY_USERS}};
  for (const auto& r : roots) {
    SCOPED_TRACE(r.name);
    // The product key is missing before the visit and present after it, so accepting an accessor
    // creates the key.
    EXPECT_FALSE(KeyExists(r.root, registryif_test::kProductPath));
    MILRegKeyAccessor accessor(r.name);
    EXPECT_TRUE(registry.AcceptKeyAccessor(accessor));
    // Taking the key passes its ownership on, so the test must free it. The accessor gives it up
    // at once, and a second call gets null instead of a key that would be freed twice.
    std::unique_ptr<MILRegistryKey> key(accessor.TakeRegistryKey());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(accessor.TakeRegistryKey(), nullptr) << "the key was handed on once";
    EXPECT_TRUE(KeyExists(r.root, registryif_test::kProductPath));
  }
}

TEST_F(RegistryIfTest, AKeyWithoutHolderTakesNoVisitor) {
  MILRegistryKey empty(nullptr);
  MILRegStringGetter getter("x");
  EXPECT_FALSE(empty.AcceptVisitor(getter));
}

TEST_F(RegistryIfTest, StringsAreStoredWithoutTheirZeroAndReadUpToTheFirstZero) {
  Identity();
  auto key = Section();
  ASSERT_NE(key, nullptr);
  MILRegStringSetter setter("Name", "abc");
  EXPECT_TRUE(key->AcceptVisitor(setter));
  DWORD type = 0;
  std::string bytes;
  ASSERT_TRUE(GetRaw(HKEY_LOCAL_MACHINE, "Sec", "Name", type, bytes));
  EXPECT_EQ(type, REG_SZ);
  // Three bytes, without a closing zero. Other readers of the value cannot count on one.
  EXPECT_EQ(bytes, "abc"s);

  const struct {
    const char* name;
    DWORD type;
    std::string stored;
    bool read;
    const char* value;
  } cases[] = {
      {"mine", REG_SZ, "abc", true, "abc"},
      {"with zero", REG_SZ, "abc\0"s, true, "abc"},
      {"inner zero", REG_SZ, "ab\0cd"s, true, "ab"},
      {"empty", REG_SZ, "", true, ""},
      {"expand", REG_EXPAND_SZ, "abc\0"s, false, "before"},
      {"dword", REG_DWORD, "\1\0\0\0"s, false, "before"},
      {"multi", REG_MULTI_SZ, "abc\0\0"s, false, "before"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The getter read "before" first; a refused value leaves it so.
    MILRegStringGetter getter(c.name);
    // The same getter reads twice: first "before", then the value of the case. A refused type such
    // as REG_DWORD must leave "before" in place, while the empty REG_SZ value is a successful read
    // and replaces it.
    PutRaw(HKEY_LOCAL_MACHINE, "Sec", c.name, REG_SZ, "before");
    ASSERT_TRUE(key->AcceptVisitor(getter));
    PutRaw(HKEY_LOCAL_MACHINE, "Sec", c.name, c.type, c.stored);
    EXPECT_EQ(bool(key->AcceptVisitor(getter)), c.read);
    EXPECT_STREQ(getter.GetValue().data(), c.value);
  }
  MILRegStringGetter missing("missing");
  EXPECT_FALSE(key->AcceptVisitor(missing));
  EXPECT_STREQ(missing.GetValue().data(), "");
}

TEST_F(RegistryIfTest, MultiStringsDropEmptyStringsAndAnEmptyListIsOneZero) {
  Identity();
  auto key = Section();
  ASSERT_NE(key, nullptr);
  const struct {
    // The reader is lenient about the form. In "no final zero" the three bytes a, zero, b still
    // give two strings, and a value without data is an empty list, not a failure.
    const char* name;
    std::string raw;
    std::vector<std::string> list;
  } cases[] = {
      {"two", "a\0\0b\0\0"s, {"a", "b"}},
      {"plain", "one\0two\0\0"s, {"one", "two"}},
      {"one zero", "\0"s, {}},
      {"no data", "", {}},
      {"no final zero", "a\0b"s, {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutRaw(HKEY_LOCAL_MACHINE, "Sec", "Names", REG_MULTI_SZ, c.raw);
    MILRegMultiStringGetter getter("Names");
    ASSERT_TRUE(key->AcceptVisitor(getter));
    const KWTSList<KWTString>* list = getter.GetStringList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Texts(list), c.list);
  }

  const struct {
    const char* name;
    std::vector<const char*> list;
    // Each string with its zero, then one zero for the list: "x" and "yy" take 2 + 3 + 1 = 6
    // bytes. The empty list is that last zero alone.
    std::string stored;
  } writes[] = {
      {"empty", {}, "\0"s},
      {"one", {"Demo.AddIn"}, "Demo.AddIn\0\0"s},
      {"two", {"x", "yy"}, "x\0yy\0\0"s},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.name);
    KWTSList<KWTString> list;
    for (const char* s : w.list) list.append(s);
    MILRegMultiStringSetter setter("Out");
    setter.SetStringList(list);
    EXPECT_TRUE(key->AcceptVisitor(setter));
    DWORD type = 0;
    std::string bytes;
    ASSERT_TRUE(GetRaw(HKEY_LOCAL_MACHINE, "Sec", "Out", type, bytes));
    EXPECT_EQ(type, REG_MULTI_SZ);
    EXPECT_EQ(bytes, w.stored);
    MILRegMultiStringGetter getter("Out");
    ASSERT_TRUE(key->AcceptVisitor(getter));
    std::vector<std::string> expected(w.list.begin(), w.list.end());
    EXPECT_EQ(Texts(getter.GetStringList()), expected);
  }

  // These bytes would be a valid list of one string, but the stored type decides and REG_SZ is
  // refused.
  PutRaw(HKEY_LOCAL_MACHINE, "Sec", "Text", REG_SZ, "a\0\0"s);
  MILRegMultiStringGetter wrongType("Text");
  EXPECT_FALSE(key->AcceptVisitor(wrongType));
  EXPECT_TRUE(Texts(wrongType.GetStringList()).empty());
}

TEST_F(RegistryIfTest, IndexedGetterWalksOnlyStringValuesAndEndsOnce) {
  Identity();
  auto key = Section();
  ASSERT_NE(key, nullptr);
  PutRaw(HKEY_LOCAL_MACHINE, "Sec", "x", REG_DWORD, "\7\0\0\0"s);
  PutRaw(HKEY_LOCAL_MACHINE, "Sec", "y", REG_SZ, "why");
  MILRegIndexedStringGetter getter;
  // One visit passes over the number "x" and stops at "y", so a caller sees no failed visit for
  // values of other types.
  ASSERT_TRUE(key->AcceptVisitor(getter));
  EXPECT_STREQ(getter.GetName().data(), "y");
  EXPECT_STREQ(getter.GetValue().data(), "why");
  EXPECT_FALSE(getter.IsAtEnd());
  // The end is noticed by the visit that finds nothing more, not by the one that reads the last
  // value. IsValid stays true, which tells the end from an error.
  EXPECT_FALSE(key->AcceptVisitor(getter));
  EXPECT_TRUE(getter.IsAtEnd());
  EXPECT_TRUE(getter.IsValid());
  EXPECT_FALSE(key->AcceptVisitor(getter)) << "an ended walk stays ended";

  // Values in their enumeration order, other types passed over, and a
  // reset starts again from the first.
  PutRaw(HKEY_LOCAL_MACHINE, "Sec", "z", REG_MULTI_SZ, "m\0\0"s);
  PutRaw(HKEY_LOCAL_MACHINE, "Sec", "a long value name", REG_SZ, std::string(300, 'v'));
  PutRaw(HKEY_LOCAL_MACHINE, "Sec", "b", REG_SZ, "bee\0"s);
  // Without the reset the walk would stay at its end and the new values would not be seen.
  getter.Reset();
  std::vector<std::pair<std::string, std::string>> seen;
  while (key->AcceptVisitor(getter))
    seen.emplace_back(getter.GetName().data(), getter.GetValue().data());
  // The values come in the order they were stored, not sorted by name. "x" and "z" are left out
  // for their types, the 300 characters arrive uncut, and "bee" has lost its stored zero.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"y", "why"}, {"a long value name", std::string(300, 'v')}, {"b", "bee"}};
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(getter.IsAtEnd());

  MILRegValueCountGetter count;
  EXPECT_TRUE(key->AcceptVisitor(count));
  // The count covers values of every type, so it is 5 although the walk gave three. It cannot
  // serve as the number of strings to expect.
  EXPECT_EQ(count.GetValueCount(), 5);
}

}  // namespace
