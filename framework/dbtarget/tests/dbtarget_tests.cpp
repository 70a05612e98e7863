#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/dbtarget/tgt_injector.h"
#include "platform/core/testing/test_env.h"

namespace {

class TargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::dbtarget::ResetDbTarget();
    tgt_injector::Instantiate();
  }
  void TearDown() override { pm::dbtarget::ResetDbTarget(); }
};

// An element as the compiler's reduce actions leave it.
struct Element : tgt_stack_element {
  explicit Element(const char* identifier = "") { SetIdentifierFromLexeme(identifier); }
  using tgt_stack_element::SetIdentifierFromLexeme;
  void SetIdentifierFromLexeme(const char* text) {
    Lexeme(text);
    tgt_stack_element::SetIdentifierFromLexeme();
  }
  Element& Lexeme(const char* text) {
    setLexeme(new SSLexLexeme(4, text, 1, 0));
    return *this;
  }
  Element& Int(long v) {
    Element number;
    number.Lexeme(std::to_string(v).c_str()).SetIntFromLexeme();
    CopyInt(number);
    return *this;
  }
  Element& String(const char* quoted) {
    Element literal;
    literal.Lexeme(quoted).tgt_stack_element::SetStringFromLexeme();
    CopyString(literal);
    return *this;
  }
  Element& Row(std::vector<long> values) {
    Element row;
    for (long v : values) {
      Element value;
      value.Int(v);
      row.AppendIntToList(value);
    }
    AppendValueList(row);
    return *this;
  }
  Element& Dimensions(long x, long y) {
    Element ex, ey;
    ex.Int(x);
    ey.Int(y);
    SetXDimensionFromInt(ex);
    SetYDimensionFromInt(ey);
    return *this;
  }
  Element& Strings(std::vector<const char*> texts) {
    for (const char* t : texts) {
      Element s;
      s.String(t);
      AppendStringToList(s);
    }
    return *this;
  }
};

struct Built {
  std::ostringstream errors;
  tgt_injector injector{errors};
  Built() { injector.NewTarget(); }
};

TEST_F(TargetTest, BuilderFindsNamesInAnyCaseAndReportsUnknownOnes) {
  Built b;
  b.injector.NewStringCapability(Element("TARGETIDENTIFIER").String("'Ardel'"));
  b.injector.NewIntegerCapability(Element("NoSuchThing").Int(3));
  b.injector.NewIntegerCapability(Element("TargetType").Int(3));  // a string capability
  EXPECT_EQ(b.errors.str(),
            "Error: undefined capability NoSuchThing\n"
            "Error: invalid data format for capability TargetType\n");
  EXPECT_EQ(b.injector.GetErrorCount(), 2);
  auto target = b.injector.GetTarget();
  EXPECT_STREQ(target->GetString(2L).data(), "Ardel");
  EXPECT_FALSE(target->ContainsCapability(3L));
  // By name the lower-case names are found, as the builder keeps them.
  EXPECT_STREQ(target->GetString(KWTString("targetidentifier")).data(), "Ardel");
  EXPECT_EQ(target->GetIdFromKeyWord("targetidentifier"), 2);
  EXPECT_EQ(target->GetIdFromKeyWord("targettype"), 1);
}

TEST_F(TargetTest, TableRowsMustMatchTheDimensions) {
  struct {
    std::vector<std::vector<long>> rows;
    bool accepted;
  } cases[] = {
      {{{1, 2, 3}, {4, 5}}, false},
      {{{1, 2}, {3, 4, 5}}, false},
      {{{1, 2, 3}}, false},
      {{{1, 2, 3}, {4, 5, 6}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows.size());
    Built b;
    Element e("TypeCodes");
    e.Dimensions(2, 3);
    for (const auto& row : c.rows) e.Row(row);
    EXPECT_EQ(bool(e.ValidateTable()), c.accepted);
    b.injector.NewTableCapability(e);
    auto target = b.injector.GetTarget();
    EXPECT_EQ(bool(target->ContainsCapability(261L)), c.accepted);
    EXPECT_EQ(b.injector.GetErrorCount(), c.accepted ? 0 : 1);
    if (c.accepted) {
      EXPECT_EQ(target->GetTableValue(261L, 1, 2), 6);
      EXPECT_TRUE(target->HasTableValue(261L, 1, 2));
      EXPECT_FALSE(target->HasTableValue(261L, 2, 0));
    }
  }
}

TEST_F(TargetTest, LiteralsAndNumbersFromLexemes) {
  struct {
    const char* literal;
    const char* text;
  } literals[] = {{"'it''s'", "it's"}, {"''", ""}, {"x'abc'", "abc"}};
  for (const auto& c : literals) {
    SCOPED_TRACE(c.literal);
    Element e;
    e.String(c.literal);
    EXPECT_STREQ(e.GetStringValue().data(), c.text);
  }
  Element continued;
  continued.String("'ab'");
  Element more;
  more.String("'cd'");
  continued.AppendStringValue(more);
  EXPECT_STREQ(continued.GetStringValue().data(), "abcd");

  Element token;
  EXPECT_TRUE(token.Lexeme("4294967296").SetTokenNumberFromLexeme());
  EXPECT_FALSE(token.Lexeme("4294967295").SetTokenNumberFromLexeme());
  EXPECT_EQ(token.GetTokenNumber(), 4294967295UL);
  Element number;
  EXPECT_THROW(number.Lexeme("4294967296").SetIntFromLexeme(), SSException);
  tgt_stack_element bare;
  EXPECT_THROW(bare.SetIntFromLexeme(), SSException);
  EXPECT_STREQ(bare.GetLexemeString().data(), "");
}

TEST_F(TargetTest, CopiedElementsShareOneResourceListFreedOnce) {
  auto* original = new Element;
  original->InsertResourceString("k", "v");
  Element copy(*original);
  EXPECT_EQ(copy.GetResourceStringList(), original->GetResourceStringList());
  delete original;  // the copy still holds the list
  EXPECT_STREQ(copy.GetResourceStringList()->GetResourceValue("k", 0).data(), "v");
  Element assigned;
  assigned = copy;
  std::unique_ptr<tgt_resource_string_list> taken = assigned.TakeResourceStringList();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(copy.GetResourceStringList(), nullptr);
}

TEST_F(TargetTest, BuilderBeforeInstantiateWritesTwoLinesAndThrows) {
  pm::dbtarget::ResetDbTarget();
  std::ostringstream errors;
  try {
    tgt_injector injector(errors);
    FAIL() << "no exception";
  } catch (const tgt_exception& e) {
    EXPECT_STREQ(e.GetMessage().data(), "tgt_injector class uninstantiated.");
    EXPECT_STREQ(e.GetFunction().data(), "tgt_injector :: tgt_injector()");
  }
  EXPECT_EQ(errors.str(),
            "Internal error: target injector class not instantiated.\n"
            "Kindly report this error to Kalvoro.\n");
  // Without the dictionaries no name is found.
  tgt_target target;
  EXPECT_EQ(target.GetIdFromKeyWord("targetidentifier"), 1);
}

TEST_F(TargetTest, StaticTablesHoldTheNamedRows) {
  const tgt_capability_data* row = tgt_injector::SupportedCapability("pnysnatlvarchar");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->id, 202);
  EXPECT_STREQ(row->name, "PnysNatlVarchar");
  EXPECT_EQ(row->format, tgt_capability::datatype_format);
  EXPECT_EQ(tgt_injector::SupportedCapabilityCount(), 271u);
  Built b;
  struct {
    const char* name;
    unsigned long token;
  } tokens[] = {{"CREATE", 101}, {"current", 103}, {"ZONE", 281}, {"PARM", 3}};
  for (const auto& t : tokens) {
    SCOPED_TRACE(t.name);
    Element e(t.name);
    const tgt_token_data* found = b.injector.FindToken(e);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->token, t.token);
  }
  Element misspelt("SETION");
  EXPECT_NE(b.injector.FindToken(misspelt), nullptr);
  Element section("SECTION");
  EXPECT_EQ(b.injector.FindToken(section), nullptr);
  EXPECT_EQ(b.errors.str(), "Error: undefined token type SECTION\n");
  EXPECT_STREQ(tgt_opcode(320).GetName(), "allignment");
  EXPECT_STREQ(tgt_opcode(355).GetName(), "highest_operation");
  EXPECT_EQ(tgt_opcode(356).GetName(), nullptr);
  // The builder spells a few operations its own way and lacks three.
  b.injector.NewEmitterTemplate(Element("using").String("'U'"));
  b.injector.NewEmitterTemplate(Element("using_").String("'X'"));
  b.injector.NewEmitterTemplate(Element("delete_rule").String("'X'"));
  auto target = b.injector.GetTarget();
  EXPECT_STREQ(target->GetEmitterTemplate(90).data(), "U");
  EXPECT_FALSE(target->ContainsEmitterTemplate(231));
  EXPECT_NE(b.errors.str().find("Error: unrecognized operation using_\n"), std::string::npos);
}

TEST_F(TargetTest, CapabilityClassesRefuseValuesTheyDoNotHold) {
  try {
    tgt_capability::MakeOne(5);
    FAIL() << "no exception";
  } catch (const tgt_exception& e) {
    EXPECT_STREQ(e.GetMessage().data(), "Invalid format");
    EXPECT_STREQ(e.GetFunction().data(), "MakeOne()");
  }
  tgt_int_capability number(9, 1);
  try {
    number.SetString("x");
    FAIL() << "no exception";
  } catch (const tgt_exception& e) {
    std::ostringstream out;
    out << e;
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("Target exception thrown in SetString(),  file ", 0), 0u) << text;
    EXPECT_NE(text.find(", line "), std::string::npos);
    EXPECT_NE(text.find("\nError condition: Not supported\n"), std::string::npos) << text;
  }
  EXPECT_THROW(number.SetMaxWidth(1), tgt_exception);
  tgt_table_string_capability strings(16, 3);
  EXPECT_EQ(strings.GetMaxXDim(), 1);
  EXPECT_EQ(strings.GetMaxYDim(), 3);
  EXPECT_FALSE(strings.HasStringIndex(3));
}

TEST_F(TargetTest, InjectingAnIdAgainKeepsOnlyTheNewCapability) {
  Built b;
  b.injector.NewIntegerCapability(Element("DistinctCols").Int(1));
  b.injector.NewIntegerCapability(Element("distinctcols").Int(7));
  auto target = b.injector.GetTarget();
  EXPECT_EQ(target->GetCapabilities().entries(), 1u);
  EXPECT_EQ(target->GetInteger(9L), 7);
}

// Type code tables: rows of (code, index into 262).
std::unique_ptr<tgt_target> TypeCodeTarget(bool withTable) {
  std::ostringstream errors;
  tgt_injector injector(errors);
  injector.NewTarget();
  if (withTable) {
    Element table("TypeCodes");
    table.Dimensions(3, 2).Row({4, 0}).Row({5, 1}).Row({4, 2});
    injector.NewTableCapability(table);
  }
  Element names("TypeCodeNames");
  names.Dimensions(3, 0).Strings({"'first'", "'five'", "'second'"});
  injector.NewStringTableCapability(names);
  return injector.GetTarget();
}

TEST_F(TargetTest, TypeCodeNamesNeedBothCapabilitiesAndTheFirstRowWins) {
  KWTString name = "unchanged";
  EXPECT_FALSE(TypeCodeTarget(false)->GetTypeCodeName(4, name));
  EXPECT_STREQ(name.data(), "unchanged");
  auto target = TypeCodeTarget(true);
  EXPECT_TRUE(target->GetTypeCodeName(4, name));
  EXPECT_STREQ(name.data(), "first");
  EXPECT_TRUE(target->GetTypeCodeName(5, name));
  EXPECT_STREQ(name.data(), "five");
  EXPECT_FALSE(target->GetTypeCodeName(6, name));
}

TEST_F(TargetTest, PropertyValuesTranslateByTheFirstRowOfPropertyAndValue) {
  std::ostringstream errors;
  tgt_injector injector(errors);
  injector.NewTarget();
  Element rows("PropertyIntValues");
  rows.Dimensions(3, 3).Row({7, 1, 1}).Row({7, 2, 0}).Row({7, 2, 1});
  injector.NewTableCapability(rows);
  auto without = injector.GetTarget();
  KWTString text = "unchanged";
  EXPECT_FALSE(without->TranslatePropertyValue(7, 2, text));
  injector.NewTarget();
  injector.NewTableCapability(rows);
  Element names("PropertyStrValues");
  names.Dimensions(2, 0).Strings({"'zero'", "'one'"});
  injector.NewStringTableCapability(names);
  auto target = injector.GetTarget();
  EXPECT_TRUE(target->TranslatePropertyValue(7, 2, text));
  EXPECT_STREQ(text.data(), "zero");
  EXPECT_FALSE(target->TranslatePropertyValue(2, 7, text));
  KWTString dll;
  EXPECT_FALSE(target->GetConnectionDLL(dll));
}

TEST_F(TargetTest, KeywordCaseSensitivityIsFixedByTheFirstKeyword) {
  tgt_keyword_table table;
  EXPECT_TRUE(table.AddKeyword("Select", 1));
  EXPECT_FALSE(table.AddKeyword("SELECT", 2));
  EXPECT_EQ(table.entries(), 1u);
  EXPECT_FALSE(table.SetCaseSensitivity(KWTTrue));
  EXPECT_FALSE(table.IsCaseSensitive());
  unsigned long token = 0;
  EXPECT_TRUE(table.GetTokenNumber("select", token));
  EXPECT_EQ(token, 2u);
  tgt_keyword_table exact;
  EXPECT_TRUE(exact.SetCaseSensitivity(KWTTrue));
  exact.AddKeyword("Select", 1);
  EXPECT_FALSE(exact.GetTokenNumber("SELECT", token));
}

// A target with something in every section.
std::unique_ptr<tgt_target> FullTarget() {
  std::ostringstream errors;
  tgt_injector injector(errors);
  injector.NewTarget();
  injector.NewStringCapability(Element("TargetIdentifier").String("'ID'"));
  injector.NewStringCapability(Element("TargetUserRemark").String("'remark'"));
  injector.NewStringCapability(Element("TargetVersionString").String("'8.0'"));
  injector.NewStringCapability(Element("TargetResourceDLL").String("'res.dll'"));
  injector.NewIntegerCapability(Element("DistinctCols").Int(12));
  Element type("PhysVarchar");
  for (long v : {1, 2000, 30, 4, 5}) type.AppendIntToList(Element().Int(v));
  injector.NewDatatypeCapability(type);
  Element table("TypeCodes");
  table.Dimensions(2, 2).Row({4, 0}).Row({5, 1});
  injector.NewTableCapability(table);
  Element names("TypeCodeNames");
  names.Dimensions(2, 0).Strings({"'four'", "'five'"});
  injector.NewStringTableCapability(names);
  Element keyword;
  keyword.String("'SELECT'");
  keyword.SetTokenNumber(230);
  injector.NewKeyword(keyword);
  Element resources;
  resources.InsertResourceStringList("colors", {"red", "green"});
  injector.NewResource(resources);
  injector.NewEmitterTemplate(Element("select").String("'SELECT %s'"));
  Element section("Tree");
  Element list;
  list.InsertResourceStringList("node", {"a", "b", "c"});
  injector.NewGeneralResSection(section, list);
  return injector.GetTarget();
}

std::string Saved(const tgt_target& target) {
  std::stringstream bytes;
  KWTStream out(bytes, KWTStream::binary);
  target.SaveTo(out);
  out.flush();
  return bytes.str();
}

std::unique_ptr<tgt_target> Restored(const std::string& bytes, const char* name = "") {
  std::stringstream in(bytes);
  KWTStream stream(in, KWTStream::binary);
  auto target = std::make_unique<tgt_target>();
  target->RestoreFrom(stream, name);
  return target;
}

TEST_F(TargetTest, SavedTargetReadsBackTheSame) {
  auto target = FullTarget();
  const std::string bytes = Saved(*target);
  const unsigned char head[] = {8,   0,   0,   0,   '[',  'T',  'a', 'r',
                                'g', 'e', 't', ']', 0xD1, 0x07, 0,   0};
  ASSERT_GE(bytes.size(), sizeof head);
  EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
  auto back = Restored(bytes, "Oracle8");
  ASSERT_TRUE(back->GetStatus());
  EXPECT_TRUE(back->SameAs(*target));
  EXPECT_TRUE(target->SameAs(*back));
  EXPECT_STREQ(back->GetTargetName().data(), "oracle8");
  unsigned long token = 0;
  EXPECT_TRUE(back->GetSymbolTable().GetTokenNumber("Select", token));
  EXPECT_EQ(token, 230u);
  EXPECT_STREQ(back->GetResourceValue("colors", 1).data(), "green");
  EXPECT_EQ(back->GetResourceValueDim("colors"), 2);
  EXPECT_STREQ(back->GetEmitterTemplate(140).data(), "SELECT %s");
  EXPECT_EQ(back->GetGenSectionCount(), 1);
  EXPECT_EQ(back->GetGenResourceValueDim("Tree", "node"), 3);
  EXPECT_STREQ(back->GetGenResource("Tree", "node", 2).data(), "c");
  EXPECT_EQ(back->GetMaxWidth(199L), 2000);
  KWTString name;
  EXPECT_TRUE(back->GetTypeCodeName(5, name));
  EXPECT_STREQ(name.data(), "five");
}

TEST_F(TargetTest, MissingGeneralResourcesAreEmpty) {
  auto target = FullTarget();
  struct {
    const char* section;
    const char* key;
    long index;
  } cases[] = {{"None", "node", 0}, {"Tree", "none", 0}, {"Tree", "node", -1}, {"Tree", "node", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key + "/" + std::to_string(c.index));
    EXPECT_STREQ(target->GetGenResource(c.section, c.key, c.index).data(), "");
  }
  struct Keys : tgt_general_resource_acceptor {
    std::vector<std::string> seen;
    KWTBoolean Accept(tgt_target&, KWTString section, KWTString key) override {
      seen.push_back(std::string(section.data()) + "/" + key.data());
      return KWTTrue;
    }
  } keys;
  EXPECT_TRUE(target->ApplyToGenResources("Tree", keys));
  EXPECT_FALSE(target->ApplyToGenResources("None", keys));
  EXPECT_EQ(keys.seen, std::vector<std::string>{"Tree/node"});
}

// Writes a file of typed values by hand.
std::string Stream(const std::function<void(KWTStream&)>& write) {
  std::stringstream bytes;
  KWTStream out(bytes, KWTStream::binary);
  write(out);
  out.flush();
  return bytes.str();
}

TEST_F(TargetTest, DamagedHeadersAndCountsTurnTheStatusFalse) {
  const long huge = 0x7fffffffL;
  struct Case {
    const char* name;
    std::function<void(KWTStream&)> write;
  };
  auto head = [](KWTStream& out) { out << "[Target]" << 2001L << "[configuration section]"; };
  auto upToKeywords = [head](KWTStream& out) {
    head(out);
    out << 0L << "[keyword section]";
  };
  const Case cases[] = {
      {"first string", [](KWTStream& out) { out << "[Tagret]" << 2001L; }},
      {"configuration header", [](KWTStream& out) { out << "[Target]" << 2001L << "[config]"; }},
      {"capability count",
       [&](KWTStream& out) {
         head(out);
         out << huge;
       }},
      {"table dimensions",
       [&](KWTStream& out) {
         head(out);
         out << 1L << 3L << 261L << 65536L << 65536L << 1L;
       }},
      {"string table count",
       [&](KWTStream& out) {
         head(out);
         out << 1L << 4L << 262L << huge;
       }},
      {"keyword count",
       [&](KWTStream& out) {
         upToKeywords(out);
         out << KWTFalse << huge;
       }},
      {"resource key count",
       [&](KWTStream& out) {
         upToKeywords(out);
         out << KWTFalse << 0L << "[resource section]" << huge;
       }},
      {"resource value count",
       [&](KWTStream& out) {
         upToKeywords(out);
         out << KWTFalse << 0L << "[resource section]" << 1L << "key" << 0xffffffffU;
       }},
      {"template count",
       [&](KWTStream& out) {
         upToKeywords(out);
         out << KWTFalse << 0L << "[resource section]" << 0L << "[emitter section]" << huge;
       }},
      {"section count",
       [&](KWTStream& out) {
         upToKeywords(out);
         out << KWTFalse << 0L << "[resource section]" << 0L << "[emitter section]" << 0L
             << "[general resource section]" << huge;
       }},
      {"cut short", [&](KWTStream& out) { upToKeywords(out); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = Restored(Stream(c.write));
    EXPECT_FALSE(target->GetStatus());
  }
  EXPECT_EQ(Restored(Stream(cases[0].write))->GetCapabilities().entries(), 0u);
}

TEST_F(TargetTest, OldVersionLoadsAndBadFormatThrows) {
  std::string bytes = Saved(*FullTarget());
  bytes[12] = static_cast<char>(0xCF);  // 1999
  auto back = Restored(bytes);
  EXPECT_TRUE(back->GetStatus());
  EXPECT_TRUE(back->SameAs(*FullTarget()));
  const std::string bad = Stream([](KWTStream& out) {
    out << "[Target]" << 2001L << "[configuration section]" << 1L << 9L << 2L;
  });
  EXPECT_THROW(Restored(bad), tgt_exception);
}

class TargetFiles : public TargetTest {
 protected:
  void SetUp() override {
    TargetTest::SetUp();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("tgt_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    TargetTest::TearDown();
  }
  std::string Write(const std::string& bytes) {
    const std::string path = (dir_ / "Ardel.tgt").string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path dir_;
};

TEST_F(TargetFiles, CharacteristicsReadTheConfigurationSection) {
  KWTString id = "x", remark = "x", version = "x", library = "x";
  const std::string good = Write(Saved(*FullTarget()));
  EXPECT_TRUE(tgt_target::Characteristics(good.c_str(), id, remark, version, library));
  EXPECT_STREQ(id.data(), "ID");
  EXPECT_STREQ(remark.data(), "remark");
  EXPECT_STREQ(version.data(), "8.0");
  EXPECT_STREQ(library.data(), "res.dll");
  const std::string bad = Write(
      Stream([](KWTStream& out) { out << "[Target]" << 2001L << "[configuration sect]" << 0L; }));
  EXPECT_FALSE(tgt_target::Characteristics(bad.c_str(), id, remark, version, library));
  for (const KWTString* s : {&id, &remark, &version, &library}) EXPECT_STREQ(s->data(), "");
  EXPECT_THROW(
      tgt_target::Characteristics((dir_ / "missing.tgt").c_str(), id, remark, version, library),
      KWTStreamError);
}

}  // namespace

namespace {

// A file written by hand from the layout (not by SaveTo) reads as laid out.
TEST_F(TargetTest, HandWrittenFileReadsAsLaidOut) {
  std::ifstream file(pm::test::DataFile("handmade.tgt"), std::ios::binary);
  ASSERT_TRUE(file.good());
  std::stringstream bytes;
  bytes << file.rdbuf();
  auto target = Restored(bytes.str(), "Hand");
  ASSERT_TRUE(target->GetStatus());
  EXPECT_EQ(target->GetCapabilities().entries(), 5u);
  EXPECT_STREQ(target->GetString(2L).data(), "ID");
  EXPECT_EQ(target->GetInteger(9L), 12);
  EXPECT_EQ(target->GetDefaultWidth(199L), 30);
  KWTString name;
  EXPECT_TRUE(target->GetTypeCodeName(5, name));
  EXPECT_STREQ(name.data(), "five");
  unsigned long token = 0;
  EXPECT_TRUE(target->GetSymbolTable().GetTokenNumber("SELECT", token));
  EXPECT_EQ(token, 230u);
  EXPECT_STREQ(target->GetResourceValue("colors", 0).data(), "red");
  EXPECT_STREQ(target->GetEmitterTemplate(140).data(), "SELECT %s");
  EXPECT_STREQ(target->GetGenResource("Tree", "node", 1).data(), "b");
  EXPECT_EQ(Saved(*target), bytes.str());
}

}  // namespace
