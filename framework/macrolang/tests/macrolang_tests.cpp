/*
 * Parses macro templates and checks the resulting items, then runs them against a butler that
 * answers from tables. Most parse checks go through Describe, which turns an item tree into one
 * short line, so that a whole structure is compared as a string. The execution tests take a macro
 * from ParseOrFail and give it to a ScriptedButler, whose tables decide what is substituted or
 * repeated and whose logs show what was asked. The lexer and parser tables are static and shared,
 * so the fixture has to initialise them before a parser or lexer is built. GetParsedMacro hands
 * ownership to the caller, which is why its result goes straight into a unique_ptr.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/macrolang/kwmacro.h"

namespace {

// Items parsed share pointers they own: copies would free them twice.
static_assert(!std::is_copy_constructible_v<KWMacroYacc>);
static_assert(!std::is_copy_assignable_v<KWMacroYacc>);
static_assert(!std::is_copy_constructible_v<KWMParsedMacro>);
static_assert(!std::is_copy_constructible_v<KWMItemBlock>);
static_assert(!std::is_copy_constructible_v<KWMSubstitutionMacro>);
static_assert(!std::is_copy_constructible_v<KWMItemList>);

// SetUpTestSuite runs once for each suite, and ParseCases inherits it, so Initialize is called for
// both suites of this program.
class MacroLanguage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { KWMacro::Initialize(); }
};

// The two overloads call each other: an item describes its nested lists, and a list describes its
// items.
std::string Describe(KWMItemList& items);

// The notation is I"..." for an integer, L"..." for text, C{...} for a conditional block, P{...}
// for a propagating one, and S(name) or It(name) for a macro. A macro may add its parameters as
// (...) and its iteration body as {...}. For example {ForEach(x) BEGIN}row{END} gives
// It(ForEach)(S(x)){L"row"}.
std::string Describe(KWMBaseItem* item) {
  const std::string symbol = item->GetSymbol().data();
  if (dynamic_cast<KWMIntegerLiteral*>(item)) return "I\"" + symbol + "\"";
  if (dynamic_cast<KWMStringLiteral*>(item)) return "L\"" + symbol + "\"";
  if (auto* block = dynamic_cast<KWMConditionalBlock*>(item))
    return "C{" + Describe(block->GetItemList()) + "}";
  if (auto* block = dynamic_cast<KWMPropagatingBlock*>(item))
    return "P{" + Describe(block->GetItemList()) + "}";
  // Whatever is left should be a macro; an item of another kind shows as "?" and so fails the
  // comparison instead of crashing it.
  auto* macro = dynamic_cast<KWMBaseMacro*>(item);
  if (macro == nullptr) return "?";
  std::string out = dynamic_cast<KWMIterationMacro*>(item) ? "It(" : "S(";
  out += symbol + ")";
  // A missing parameter block and an empty one must look different: {F} gives S(F), while {F()}
  // gives S(F)().
  if (macro->GetParameterBlock() != nullptr)
    out += "(" + Describe(macro->GetParameterBlock()->GetItemList()) + ")";
  if (auto* it = dynamic_cast<KWMIterationMacro*>(item); it && it->GetIterationBlock())
    out += "{" + Describe(it->GetIterationBlock()->GetItemList()) + "}";
  return out;
}

std::string Describe(KWMItemList& items) {
  std::string out;
  // The space goes in front of each item but the first, so the expected strings have no trailing
  // space.
  for (KWMBaseItem* item : items.items()) out += (out.empty() ? "" : " ") + Describe(item);
  return out;
}

struct ParseCase {
  const char* name;
  // Template text after C++ unescaping, so "\\n" here is a backslash and an n for the lexer to
  // convert.
  const char* text;
  const char* items;  // null: the parse fails
  // Compared on failure; a case that parses leaves it empty.
  const char* error_token;
};

// Each escape becomes a literal of its own: a\{b\n yields four items, "a", "{", "b" and a line
// feed. Empty text counts as a failed parse, but with an empty error token.
const ParseCase kParseCases[] = {
    {"plain_text_is_one_literal", "Hello world", "L\"Hello world\"", ""},
    {"empty_text_has_no_item", "", nullptr, ""},
    {"substitution_between_literals", "a{Name}b", "L\"a\" S(Name) L\"b\"", ""},
    {"longer_word_is_a_name", "{Beginning}", "S(Beginning)", ""},
    {"parameter_block_of_three", "{Name(1, \"x\\ty\", Other)}",
     "S(Name)(I\"1\" L\"x\ty\" S(Other))", ""},
    {"signed_integer_kept_as_written", "{F(-12)}", "S(F)(I\"-12\")", ""},
    {"empty_parameter_block", "{F()}", "S(F)()", ""},
    {"iteration_spans_text", "{ForEach(x) BEGIN}row{END}", "It(ForEach)(S(x)){L\"row\"}", ""},
    {"bracket_conditional", "{[}t{]}", "C{L\"t\"}", ""},
    {"keyword_conditional", "{CONDITIONAL BEGIN}t{END}", "C{L\"t\"}", ""},
    {"angle_propagating", "{<}t{>}", "P{L\"t\"}", ""},
    {"keyword_propagating", "{propagating begin}t{end}", "P{L\"t\"}", ""},
    {"empty_propagating_is_a_syntax_error", "{<>}", nullptr, ">"},
    {"escaped_characters", "a\\{b\\n", "L\"a\" L\"{\" L\"b\" L\"\n\"", ""},
    {"comment_ended", "x{/* a */}", "L\"x\"", ""},
    {"trailing_backslash_is_lexical_error", "ab\\", nullptr, "\\"},
    {"backslash_before_line_feed_is_lexical_error", "ab\\\ncd", nullptr, "\\"},
    {"opening_brace_in_macro_mode_is_lexical_error", "{a{b}", nullptr, "{b}"},
};

class ParseCases : public MacroLanguage, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseCases, GivesTheItemsOrTheError) {
  const ParseCase& c = GetParam();
  KWMacroYacc parser;
  KWTBoolean ok = parser.Parse(c.text);
  // Taken before the outcome is looked at, so the macro is freed on every way out, including a
  // failed ASSERT.
  std::unique_ptr<KWMParsedMacro> macro(parser.GetParsedMacro());
  if (c.items == nullptr) {
    EXPECT_FALSE(ok);
    EXPECT_EQ(macro, nullptr);
    EXPECT_STREQ(parser.GetErrorToken().data(), c.error_token);
    return;
  }
  ASSERT_TRUE(ok) << "error at " << parser.GetErrorToken().data();
  ASSERT_NE(macro, nullptr);
  EXPECT_EQ(Describe(macro->GetItemList()), c.items);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseCases, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Collects the token numbers up to and including the -1 that marks the end of the text, which is
// what ends the loop.
std::vector<long> Tokens(const char* text) {
  SSLexStringConsumer consumer(text);
  KWMacroLex lex(&consumer);
  std::vector<long> tokens;
  for (;;) {
    long token = lex.nextLexeme()->token();
    tokens.push_back(token);
    if (token == -1) return tokens;
  }
}

// The braces that switch the lexer in and out of macro mode produce no token, so {begin} gives 11
// and the end. In the longest case 6 is the name, 8 the comma, 9 and 10 the parentheses, 5 the
// quoted string with its escaped quote, 13 to 16 the brackets and angles, and 1 the plain text
// after the closing brace.
TEST_F(MacroLanguage, KeywordsInAnyCaseAndCommentEnds) {
  struct {
    const char* text;
    std::vector<long> tokens;
  } cases[] = {
      {"{begin}", {11, -1}},    {"{BEGIN}", {11, -1}},
      {"{Beginning}", {6, -1}}, {"{end Conditional PROPAGATING}", {12, 17, 18, -1}},
      {"{/* a **/ X}", {-1}},  // the second asterisk takes the slash's place
      {"{/* a */ X}", {6, -1}}, {"{a,(\"q\\\"\")[]<>}z", {6, 8, 9, 5, 10, 13, 14, 15, 16, 1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Tokens(c.text), c.tokens);
  }
}

// The counts of 48 states and 33 productions pin the table resource: a changed grammar is likely
// to need new numbers here. Token 3 has no name and shows the fallback text.
TEST_F(MacroLanguage, TokenNamesAndTableFromResources) {
  ASSERT_EQ(KWMacro::m_seState, 1);
  ASSERT_NE(KWMacroYacc::m_pxMacroYaccTable, nullptr);
  EXPECT_EQ(KWMacroYacc::m_pxMacroYaccTable->stateCount(), 48);
  EXPECT_EQ(KWMacroYacc::m_pxMacroYaccTable->productionCount(), 33);
  SSLexStringConsumer consumer("");
  KWMacroLex lex(&consumer);
  EXPECT_STREQ(lex.tokenToConstChar(6), "MACRONAME");
  EXPECT_STREQ(lex.tokenToConstChar(8), ",");
  EXPECT_STREQ(lex.tokenToConstChar(-1), "eof");
  EXPECT_STREQ(lex.tokenToConstChar(-2), "%error");
  EXPECT_STREQ(lex.tokenToConstChar(3), "SSLexTokenNotFound");
  EXPECT_DOUBLE_EQ(KWMacro::GetVersion(), 1.0);
}

// One parser is used three times. The first result is left unclaimed on purpose, so that a null
// after the failure proves the second parse dropped it; the third proves that the error token is
// cleared.
TEST_F(MacroLanguage, FailedParseDropsTheEarlierResultAndRecordsThePlace) {
  KWMacroYacc parser;
  ASSERT_TRUE(parser.Parse("ok"));
  EXPECT_FALSE(parser.Parse("line1\n{<>}"));
  EXPECT_EQ(parser.GetParsedMacro(), nullptr);
  EXPECT_EQ(parser.GetErrorLine(), 2);
  EXPECT_STREQ(parser.GetErrorToken().data(), ">");
  ASSERT_TRUE(parser.Parse("again"));
  EXPECT_STREQ(parser.GetErrorToken().data(), "");
  std::unique_ptr<KWMParsedMacro> macro(parser.GetParsedMacro());
  EXPECT_EQ(Describe(macro->GetItemList()), "L\"again\"");
}

// A butler that answers from a table and records what it was asked.
class ScriptedButler : public KWMDataButler {
 public:
  std::map<std::string, std::string> values;  // missing: refused
  std::map<std::string, int> passes;          // iterations: NextIteration answers true so often
  std::vector<std::string> calls;
  std::vector<std::string> parameters;
  bool abort = false;

  // Records the parameters and then goes through the other overload, so a substitution is logged
  // once whichever one is called.
  KWTBoolean SubstituteValue(const KWTString& name, KWMStringList& params,
                             KWTString& result) override {
    for (const KWTString& p : params.items()) parameters.emplace_back(p.data());
    return SubstituteValue(name, result);
  }
  KWTBoolean SubstituteValue(const KWTString& name, KWTString& result) override {
    calls.push_back(std::string("sub ") + name.data());
    if (abort) throw KWMAbortExecution();
    auto it = values.find(name.data());
    // A name missing from the table is refused and leaves the result alone; a name mapped to ""
    // succeeds with empty text. Conditionals depend on that difference.
    if (it == values.end()) return KWTFalse;
    result = it->second.c_str();
    return KWTTrue;
  }
  KWTBoolean StartIteration(const KWTString& name, KWMStringList&) override {
    return StartIteration(name);
  }
  KWTBoolean StartIteration(const KWTString& name) override {
    calls.push_back(std::string("start ") + name.data());
    // Looks at whether the name is in the table, not at how many passes remain.
    return ToKWTBoolean(passes.count(name.data()) != 0);
  }
  KWTBoolean NextIteration(const KWTString& name) override {
    calls.push_back(std::string("next ") + name.data());
    // Counts down as it answers: 2 gives true, true, false and leaves -1. A butler therefore
    // serves one run of an iteration unless passes is set again.
    return ToKWTBoolean(passes[name.data()]-- > 0);
  }
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The macro outlives
// the local parser, since ownership has moved out of it.
std::unique_ptr<KWMParsedMacro> ParseOrFail(const char* text) {
  KWMacroYacc parser;
  EXPECT_TRUE(parser.Parse(text)) << text;
  return std::unique_ptr<KWMParsedMacro>(parser.GetParsedMacro());
}

// Outside a block a refused name expands to nothing and the rest goes on; inside a conditional it
// empties the whole block, so {[}x{Refused}{]}y leaves "y".
TEST_F(MacroLanguage, ExecuteExpandsOverTheButler) {
  struct {
    const char* text;
    const char* result;
  } cases[] = {
      {"a{Empty}b{Refused}c{Value}", "abcV"},
      {"{[}x{Refused}{]}y", "y"},
      {"{[}x{Value}{]}", "xV"},
      {"{[}{[}x{Refused}{]}y{]}z", "yz"},  // a failed inner conditional fails nothing
      {"{[}{<}x{Refused}{>}y{]}z", "z"},   // a failed propagating block empties it
      {"{Rows BEGIN}r{Value}{END}.", "rVrV."},
      {"{NoRows BEGIN}r{END}.", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto macro = ParseOrFail(c.text);
    // A new butler for each case, because the pass counts are used up by a run.
    ScriptedButler butler;
    butler.values = {{"Empty", ""}, {"Value", "V"}};
    butler.passes = {{"Rows", 2}};
    EXPECT_TRUE(butler.Execute(*macro));
    EXPECT_STREQ(butler.GetResult().data(), c.result);
  }
}

// The second Execute replaces the first result: "rowrow", not "abcrowrow". Two passes take three
// NextIteration calls, the last of which answers false.
TEST_F(MacroLanguage, LiteralNeedsNoButlerAndIterationAsksBeforeEveryPass) {
  auto literal = ParseOrFail("abc");
  ScriptedButler butler;
  EXPECT_TRUE(butler.Execute(*literal));
  EXPECT_STREQ(butler.GetResult().data(), "abc");
  EXPECT_TRUE(butler.calls.empty());

  auto rows = ParseOrFail("{Rows BEGIN}row{END}");
  butler.passes = {{"Rows", 2}};
  EXPECT_TRUE(butler.Execute(*rows));
  EXPECT_STREQ(butler.GetResult().data(), "rowrow");
  EXPECT_EQ(butler.calls,
            (std::vector<std::string>{"start Rows", "next Rows", "next Rows", "next Rows"}));
}

// The quoted string arrives without its quotes and the integer as the text "2". F maps to "" so
// that the substitution succeeds.
TEST_F(MacroLanguage, ParametersReachTheButlerAsStringsInOrder) {
  auto macro = ParseOrFail("{F(\"a\", 2)}");
  ScriptedButler butler;
  butler.values = {{"F", ""}};
  EXPECT_TRUE(butler.Execute(*macro));
  EXPECT_EQ(butler.parameters, (std::vector<std::string>{"a", "2"}));
}

// The exception thrown in the butler does not leave Execute, which returns false instead. The "x"
// expanded before the abort must not show in the result.
TEST_F(MacroLanguage, AbortFromTheButlerFailsExecuteAndKeepsTheResult) {
  auto first = ParseOrFail("kept");
  auto macro = ParseOrFail("x{F}");
  ScriptedButler butler;
  ASSERT_TRUE(butler.Execute(*first));
  butler.abort = true;
  EXPECT_FALSE(butler.Execute(*macro));
  EXPECT_STREQ(butler.GetResult().data(), "kept");
}

TEST_F(MacroLanguage, ItemFactoryMakesEveryKindAndNothingElse) {
  KWMItemFactory factory;
  // Runs one step past each end of the valid kinds 0 to 9, so -1 and 10 must both give null.
  for (int kind = -1; kind <= 10; ++kind) {
    SCOPED_TRACE(kind);
    std::unique_ptr<KWMBaseItem> item(factory.MakeItem(kind));
    EXPECT_EQ(item != nullptr, kind >= 0 && kind <= 9);
  }
  // A TempMacro item can be made but is neither interpreted nor accepted as an item list; both
  // attempts throw.
  std::unique_ptr<KWMBaseItem> temp(factory.MakeItem(KWMItemFactory::TempMacro));
  KWMacroYacc unused;
  ScriptedButler butler;
  KWMInterpreter interpreter(&butler);
  EXPECT_THROW(temp->Interpret(interpreter), KWM_EXUnexpected);
  KWMParsedMacro macro;
  EXPECT_THROW(macro.SetItemList(temp.get()), KWM_EXUnexpected);
}

// The parse of 100000 open blocks has to return false instead of exhausting the stack. The same
// parser then takes 100 closed levels, which shows that the limit leaves ordinary nesting alone
// and that the failure does not stick.
TEST_F(MacroLanguage, NestingWithoutBoundIsRefusedNotOverflowingTheStack) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "{[}";
  deep += "x";
  KWMacroYacc parser;
  EXPECT_FALSE(parser.Parse(deep.c_str()));
  EXPECT_EQ(parser.GetParsedMacro(), nullptr);
  std::string nested;  // deep enough for any template
  for (int i = 0; i < 100; ++i) nested += "{[}";
  nested += "x";
  for (int i = 0; i < 100; ++i) nested += "{]}";
  ASSERT_TRUE(parser.Parse(nested.c_str()));
  std::unique_ptr<KWMParsedMacro> macro(parser.GetParsedMacro());
  ScriptedButler butler;
  EXPECT_TRUE(butler.Execute(*macro));
  EXPECT_STREQ(butler.GetResult().data(), "x");
}

}  // namespace
