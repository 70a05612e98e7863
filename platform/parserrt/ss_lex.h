#pragma once
// Lexer half of the parser run time: reference counting, the run time's
// exception, lexemes, input consumers, the lexer table and the table-driven
// lexer. The tables are built at build time by tools/lex_tables from a lexer
// definition; their layout is described in docs/parser_tables.md.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "parserrt_export.h"

// An intrusive reference count. A new object holds no reference; SSRef
// takes and drops references, and the last one calls refFree.
class PARSERRT_API SSRefCount {
 public:
  SSRefCount() = default;
  SSRefCount(const SSRefCount&) {}  // a copy starts with no references
  SSRefCount& operator=(const SSRefCount&) { return *this; }
  virtual ~SSRefCount() = default;

  void refInc() { ++refs_; }
  void refDec() {
    if (--refs_ <= 0) refFree();
  }
  long refCount() const { return refs_; }
  virtual void refFree() { delete this; }

 private:
  long refs_ = 0;
};

template <class T>
class SSRef {
 public:
  SSRef() = default;
  SSRef(T* object) : object_(object) {  // NOLINT: adopts like a raw pointer
    if (object_ != nullptr) object_->refInc();
  }
  SSRef(const SSRef& other) : SSRef(other.object_) {}
  SSRef& operator=(const SSRef& other) {
    SSRef copy(other);
    std::swap(object_, copy.object_);
    return *this;
  }
  ~SSRef() {
    if (object_ != nullptr) object_->refDec();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// What the run time throws: a lexical error, a bad table, or an error a
// client raises with its own text.
class PARSERRT_API SSException : public std::exception {
 public:
  enum Code { LexicalError = 1, BadTable = 2, ClientError = 3 };
  SSException(Code code, std::string text) : code_(code), text_(std::move(text)) {}
  explicit SSException(std::string text) : SSException(ClientError, std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }
  Code code() const { return code_; }
  const std::string& text() const { return text_; }

 private:
  Code code_;
  std::string text_;
};

// One token as the lexer read it.
class PARSERRT_API SSLexLexeme : public SSRefCount {
 public:
  SSLexLexeme(long token, std::string text, long line, long offset)
      : token_(token), text_(std::move(text)), line_(line), offset_(offset) {}
  long token() const { return token_; }
  const std::string& text() const { return text_; }
  const char* asChar() const { return text_.c_str(); }
  long line() const { return line_; }
  long offset() const { return offset_; }

 private:
  long token_;
  std::string text_;
  long line_;
  long offset_;
};

// The input of a lexer. It keeps the current position (with its line, from
// 1, and offset in the line, from 0) and the start of the lexeme being read.
class PARSERRT_API SSLexConsumer {
 public:
  virtual ~SSLexConsumer() = default;
  std::string_view data() const { return data_; }
  std::size_t position() const { return position_; }
  std::size_t lexemeStart() const { return lexeme_start_; }
  long line() const { return line_; }
  long offset() const { return offset_; }
  // Whether characters of an unfinished lexeme have been read.
  bool hasPartialLexeme() const { return position_ > lexeme_start_; }
  void reset();
  // Run-time use: start a lexeme here / move the position forward.
  void markLexemeStart() { lexeme_start_ = position_; }
  void advanceTo(std::size_t position);

 protected:
  void setData(std::string_view data) {
    data_ = data;
    reset();
  }

 private:
  std::string_view data_;
  std::size_t position_ = 0;
  std::size_t lexeme_start_ = 0;
  long line_ = 1;
  long offset_ = 0;
};

// A consumer over a copy of a zero-terminated text.
class PARSERRT_API SSLexStringConsumer : public SSLexConsumer {
 public:
  explicit SSLexStringConsumer(const char* text) : text_(text != nullptr ? text : "") {
    setData(text_);
  }
  SSLexStringConsumer(const SSLexStringConsumer&) = delete;
  SSLexStringConsumer& operator=(const SSLexStringConsumer&) = delete;

 private:
  std::string text_;
};

// One DFA per mode; state 0 of a mode is its start state.
class PARSERRT_API SSLexTable {
 public:
  static constexpr int32_t kNoToken = INT32_MIN;
  static constexpr int32_t kNoModeChange = -2;
  static constexpr int32_t kPopMode = -1;
  struct State {
    int32_t token = kNoToken;             // the token accepted here, kNoToken for none
    bool passed = false;                  // handed to the parser, or skipped
    int32_t mode_change = kNoModeChange;  // push a mode (>= 0), pop, or none
    int32_t next[256];                    // -1: no transition
  };
  // Reads a table; throws SSException(BadTable) on a malformed one.
  SSLexTable(const unsigned char* data, std::size_t size);
  std::size_t modeCount() const { return modes_.size(); }
  const std::vector<State>& mode(std::size_t index) const { return modes_[index]; }

 private:
  std::vector<std::vector<State>> modes_;
};

// The table-driven lexer: longest match, the first rule of a mode wins a
// tie (the table builder resolves that). Tokens a rule does not pass are
// skipped; mode changes push and pop a stack of modes. End of input gives
// token -1; a character no rule accepts throws SSException(LexicalError)
// with the consumer left where reading stopped.
class PARSERRT_API SSLex {
 public:
  static constexpr long kEndOfInput = -1;
  static constexpr long kErrorToken = -2;
  SSLex(SSLexConsumer* consumer, const SSLexTable* table) : consumer_(consumer), table_(table) {}
  virtual ~SSLex() = default;

  void setConsumer(SSLexConsumer* consumer) { consumer_ = consumer; }
  SSLexConsumer* consumer() const { return consumer_; }
  void setTable(const SSLexTable* table) { table_ = table; }
  // Back to the start mode with an empty mode stack.
  void reset() { modes_.clear(); }
  SSRef<SSLexLexeme> nextLexeme();
  virtual const char* tokenToConstChar(long token);

 private:
  SSLexConsumer* consumer_;
  const SSLexTable* table_;
  std::vector<int32_t> modes_;
};
