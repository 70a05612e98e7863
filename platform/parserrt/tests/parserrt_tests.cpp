/*
 * Checks the run time against tables assembled word by word in memory, with no table file needed.
 * A small valid lexer table serves both as the input of the matching test and as the base for a
 * truncated one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/parserrt/ss_yacc.h"

namespace {

struct Bytes {
  std::vector<unsigned char> data;
  Bytes(const char* magic) : data(magic, magic + 4) {}
  Bytes& w(int64_t value) {
    // Narrowing to 32 bits first lets negative words such as -2 come out in two's complement,
    // lowest byte first, as the reader expects.
    auto v = static_cast<uint32_t>(static_cast<int32_t>(value));
    for (int i = 0; i < 4; ++i) data.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return *this;
  }
};

// One mode: "a+" gives token 7 (passed), " " is skipped.
Bytes SmallLexer() {
  Bytes b("SSLX");
  b.w(1).w(1).w(3);
  auto state = [&](int32_t token, int flags, std::vector<std::pair<int, int>> next) {
    b.w(token).w(flags).w(-2);
    for (int c = 0; c < 256; ++c) {
      int to = -1;
      for (auto [ch, st] : next)
        if (ch == c) to = st;
      b.w(to);
    }
  };
  // State 0 leads to state 1 on 'a' and to state 2 on a space; state 1 loops on 'a'. Token 9 of
  // state 2 has flag 0, so it must not show up in the results.
  state(INT32_MIN, 0, {{'a', 1}, {' ', 2}});
  state(7, 1, {{'a', 1}});
  state(9, 0, {});
  return b;
}

TEST(ParserRunTime, LexerTakesTheLongestMatchSkipsAndFailsOnUnknownInput) {
  Bytes bytes = SmallLexer();
  SSLexTable table(bytes.data.data(), bytes.data.size());
  SSLexStringConsumer consumer("aa a\nab");
  SSLex lex(&consumer, &table);
  std::vector<std::pair<long, std::string>> got;
  try {
    for (;;) {
      SSRef<SSLexLexeme> lexeme = lex.nextLexeme();
      got.emplace_back(lexeme->token(), lexeme->text());
      if (lexeme->token() == -1) break;
    }
    FAIL() << "the line feed should be a lexical error";
  } catch (const SSException& e) {
    EXPECT_EQ(e.code(), SSException::LexicalError);
  }
  EXPECT_EQ(got, (std::vector<std::pair<long, std::string>>{{7, "aa"}, {7, "a"}}));
  // The error comes at the line feed itself, after the four characters "aa a". Nothing of it was
  // consumed, so the line is still 1 and no partial lexeme is left.
  EXPECT_EQ(consumer.line(), 1);
  EXPECT_EQ(consumer.offset(), 4);
  EXPECT_FALSE(consumer.hasPartialLexeme());
}

TEST(ParserRunTime, MalformedTablesAreRefusedBeforeAnythingIsAllocated) {
  Bytes good = SmallLexer();
  // The table cut by one byte already fails at its state count: 3107 bytes remain, which hold only
  // 2 whole states of 1036 bytes, not 3.
  std::vector<std::vector<unsigned char>> bad{
      {},
      std::vector<unsigned char>(good.data.begin(), good.data.end() - 1),  // cut short
      Bytes("SSLX").w(1).w(0x7fffffff).data,                               // huge mode count
      Bytes("SSLX").w(1).w(1).w(0x7fffffff).data,                          // huge state count
      Bytes("SSLX").w(2).data,                                             // unknown version
      Bytes("XXXX").w(1).data,
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_THROW(SSLexTable(bad[i].data(), bad[i].size()), SSException);
  }
  // The first table fails at its state count. The second has one state, so its action word 5, a
  // shift to state 4, is out of range.
  std::vector<std::vector<unsigned char>> bad_yacc{
      Bytes("SSYT").w(1).w(0x7fffffff).w(0x7fffffff).w(1).w(1).data,
      Bytes("SSYT").w(1).w(1).w(1).w(1).w(1).w(0).w(5).w(-1).w(0).w(1).data,  // shift to state 4
  };
  for (std::size_t i = 0; i < bad_yacc.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_THROW(SSYaccTable(bad_yacc[i].data(), bad_yacc[i].size()), SSException);
  }
}

}  // namespace
