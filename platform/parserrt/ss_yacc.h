#pragma once
// Parser half of the parser run time: the LALR(1) table (built at build
// time by tools/yacc_tables from a bison grammar; layout in
// docs/parser_tables.md), the reference-counted stack element and the
// driver that clients derive from for their reduce actions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/parserrt/ss_lex.h"

class PARSERRT_API SSYaccTable {
 public:
  // Action words: 0 error, -1 accept, a > 0 shift to state a - 1, a < -1
  // reduce by production -a - 2.
  static constexpr int32_t kError = 0;
  static constexpr int32_t kAccept = -1;
  SSYaccTable(const unsigned char* data, std::size_t size);
  long stateCount() const { return states_; }
  long terminalCount() const { return terminals_; }
  long nonTerminalCount() const { return non_terminals_; }
  long productionCount() const { return static_cast<long>(lengths_.size()); }
  // The terminal of a token number, or -1 when the grammar has none.
  long terminal(long token) const;
  int32_t action(long state, long terminal) const {
    return actions_[static_cast<std::size_t>(state * terminals_ + terminal)];
  }
  int32_t goTo(long state, long nonTerminal) const {
    return gotos_[static_cast<std::size_t>(state * non_terminals_ + nonTerminal)];
  }
  long length(long production) const { return lengths_[static_cast<std::size_t>(production)]; }
  long leftSide(long production) const { return lhs_[static_cast<std::size_t>(production)]; }

 private:
  long states_ = 0, terminals_ = 0, non_terminals_ = 0;
  std::vector<std::pair<int32_t, int32_t>> token_map_;
  std::vector<int32_t> actions_, gotos_, lengths_, lhs_;
};

class PARSERRT_API SSYaccStackElement : public SSRefCount {
 public:
  SSLexLexeme* lexeme() const { return lexeme_.get(); }
  void setLexeme(SSLexLexeme* lexeme) { lexeme_ = lexeme; }
  long state() const { return state_; }
  void setState(long state) { state_ = state; }

 private:
  SSRef<SSLexLexeme> lexeme_;
  long state_ = 0;
};

// The LALR(1) driver. parse() reads lexemes from the lexer, shifts them on
// elements made by stackElement() and calls reduce() for every reduction;
// the element reduce() answers (a new one or one of the right side's)
// stands for the left side. A syntax error calls error() and ends the parse.
class PARSERRT_API SSYacc {
 public:
  SSYacc(const SSYaccTable* table, SSLex* lex) : table_(table), lex_(lex) {}
  SSYacc(const SSYacc&) = delete;
  SSYacc& operator=(const SSYacc&) = delete;
  virtual ~SSYacc() = default;

  void setTable(const SSYaccTable* table) { table_ = table; }
  void setLex(SSLex* lex) { lex_ = lex; }
  // A shift that would make the stack deeper than this is a syntax error
  // (0: no limit). Clients whose reduce actions nest items by the stack's
  // depth set it, so that outside input cannot nest them without bound.
  void setMaxDepth(std::size_t depth) { max_depth_ = depth; }
  // Empties the stack.
  void reset();
  // True when the input was accepted. Lexical errors (SSException) and the
  // clients' own exceptions pass to the caller, with the stack emptied.
  bool parse();

 protected:
  virtual SSYaccStackElement* stackElement() { return new SSYaccStackElement; }
  virtual SSYaccStackElement* reduce(long production, long size) = 0;
  virtual void error(long state, SSLexLexeme& lexeme) {
    (void)state;
    (void)lexeme;
  }
  // Element k (from 0) of the right side being reduced.
  SSYaccStackElement* elementFromProduction(long index) const;

 private:
  bool run();
  const SSYaccTable* table_;
  SSLex* lex_;
  std::vector<SSRef<SSYaccStackElement>> stack_;
  long reducing_size_ = 0;
  std::size_t max_depth_ = 0;
};
