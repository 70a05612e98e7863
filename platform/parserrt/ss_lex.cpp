/*
 * Turns a byte string into lexemes by running a DFA that was read from a binary table. The table
 * constructor refuses any transition or mode number out of range, because nextLexeme() indexes
 * with them unchecked. The scan runs ahead on a local position; the consumer moves only once a
 * lexeme is decided or has failed, so its line and offset match the text really consumed.
 */
#include "platform/parserrt/ss_lex.h"

#include "platform/parserrt/ss_table_reader.h"

void SSLexConsumer::reset() {
  position_ = 0;
  lexeme_start_ = 0;
  line_ = 1;
  offset_ = 0;
}

void SSLexConsumer::advanceTo(std::size_t position) {
  // Goes character by character to keep line and offset right. A target behind the position
  // changes nothing, and one past the end stops at the end.
  for (; position_ < position && position_ < data_.size(); ++position_) {
    if (data_[position_] == '\n') {
      ++line_;
      offset_ = 0;
    } else {
      ++offset_;
    }
  }
}

SSLexTable::SSLexTable(const unsigned char* data, std::size_t size) {
  pm::parserrt::TableReader in(data, size);
  in.expectMagic("SSLX");
  if (in.word() != 1) in.fail();
  int32_t modes = in.count(1);
  modes_.resize(static_cast<std::size_t>(modes));
  for (auto& mode : modes_) {
    // A state takes 259 words: token, flags, mode change and 256 transitions.
    int32_t states = in.count(259);
    if (states == 0) in.fail();
    mode.resize(static_cast<std::size_t>(states));
    for (State& state : mode) {
      state.token = in.word();
      int32_t flags = in.word();
      if (flags & ~1) in.fail();
      state.passed = (flags & 1) != 0;
      state.mode_change = in.word();
      if (state.mode_change < kNoModeChange || state.mode_change >= modes) in.fail();
      for (int32_t& next : state.next) {
        next = in.word();
        if (next < -1 || next >= states) in.fail();
      }
    }
  }
  in.expectEnd();
}

SSRef<SSLexLexeme> SSLex::nextLexeme() {
  SSLexConsumer& in = *consumer_;
  const std::string_view data = in.data();
  for (;;) {
    in.markLexemeStart();
    const long line = in.line();
    const long offset = in.offset();
    const std::size_t start = in.position();
    if (start >= data.size())
      return SSRef<SSLexLexeme>(new SSLexLexeme(kEndOfInput, "", line, offset));
    const std::size_t mode_index = modes_.empty() ? 0 : static_cast<std::size_t>(modes_.back());
    const std::vector<SSLexTable::State>& dfa = table_->mode(mode_index);
    int32_t state = 0;
    std::size_t pos = start;
    std::size_t accept_end = 0;
    int32_t accept_state = -1;
    while (pos < data.size()) {
      int32_t next =
          dfa[static_cast<std::size_t>(state)].next[static_cast<unsigned char>(data[pos])];
      if (next < 0) break;
      state = next;
      ++pos;
      // Tested only after a step, so an accepting start state yields no empty lexeme and the outer
      // loop moves forward each time round.
      if (dfa[static_cast<std::size_t>(state)].token != SSLexTable::kNoToken) {
        accept_state = state;
        accept_end = pos;
      }
    }
    if (accept_state < 0) {
      in.advanceTo(pos);
      throw SSException(SSException::LexicalError, "Lexical error");
    }
    // Characters read beyond the last accepting state are given back and scanned again for the
    // next lexeme.
    in.advanceTo(accept_end);
    const SSLexTable::State& accepted = dfa[static_cast<std::size_t>(accept_state)];
    // Applies to skipped tokens too. Popping an empty stack leaves it empty, which means mode 0.
    if (accepted.mode_change == SSLexTable::kPopMode) {
      if (!modes_.empty()) modes_.pop_back();
    } else if (accepted.mode_change >= 0) {
      modes_.push_back(accepted.mode_change);
    }
    if (accepted.passed)
      return SSRef<SSLexLexeme>(new SSLexLexeme(
          accepted.token, std::string(data.substr(start, accept_end - start)), line, offset));
  }
}

const char* SSLex::tokenToConstChar(long token) {
  (void)token;
  return "SSLexTokenNotFound";
}
