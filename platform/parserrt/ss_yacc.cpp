/*
 * Checks a parser table while loading it and runs it over the tokens of a lexer. run() keeps a
 * stack of elements that each carry a parser state: a shift pushes one, a reduction replaces the
 * right side by a single element. parse() wraps run() so that the stack is emptied on return and
 * on exceptions alike.
 */
#include "platform/parserrt/ss_yacc.h"

#include "platform/parserrt/ss_table_reader.h"

SSYaccTable::SSYaccTable(const unsigned char* data, std::size_t size) {
  pm::parserrt::TableReader in(data, size);
  in.expectMagic("SSYT");
  if (in.word() != 1) in.fail();
  states_ = in.count(1);
  terminals_ = in.count(1);
  non_terminals_ = in.count(1);
  const long productions = in.count(2);
  if (states_ == 0 || terminals_ == 0 || productions == 0) in.fail();
  const int32_t pairs = in.count(2);
  for (int32_t i = 0; i < pairs; ++i) {
    int32_t token = in.word();
    int32_t terminal = in.word();
    if (terminal < 0 || terminal >= terminals_) in.fail();
    token_map_.emplace_back(token, terminal);
  }
  // Each table must fit before it is allocated; the products stay far
  // below overflow because every factor already fits in the data.
  auto table = [&](std::vector<int32_t>& out, std::size_t n) {
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(in.word());
  };
  const auto cells = static_cast<std::size_t>(states_) * static_cast<std::size_t>(terminals_);
  const auto gcells = static_cast<std::size_t>(states_) * static_cast<std::size_t>(non_terminals_);
  if (cells > size / 4 || gcells > size / 4) in.fail();
  table(actions_, cells);
  table(gotos_, gcells);
  table(lengths_, static_cast<std::size_t>(productions));
  table(lhs_, static_cast<std::size_t>(productions));
  in.expectEnd();
  // These words are checked once here because the driver later uses them as indexes unchecked.
  // With 3 states, action 3 (shift to state 2) passes and action 4 (state 3) is refused.
  for (int32_t a : actions_) {
    if (a > 0 && a - 1 >= states_) in.fail();
    if (a < -1 && -a - 2 >= productions) in.fail();
  }
  for (int32_t g : gotos_)
    if (g < -1 || g >= states_) in.fail();
  for (std::size_t p = 0; p < lengths_.size(); ++p)
    if (lengths_[p] < 0 || lhs_[p] < 0 || lhs_[p] >= non_terminals_) in.fail();
}

// A linear search; if a token is listed twice, the first pair counts.
long SSYaccTable::terminal(long token) const {
  for (const auto& [number, terminal] : token_map_)
    if (number == token) return terminal;
  return -1;
}

void SSYacc::reset() {
  stack_.clear();
  reducing_size_ = 0;
}

SSYaccStackElement* SSYacc::elementFromProduction(long index) const {
  // Outside a reduce() call reducing_size_ is 0, so every index gives null. With 6 elements on the
  // stack and a right side of 3, index 0 is stack_[3].
  if (index < 0 || index >= reducing_size_) return nullptr;
  return stack_[stack_.size() - static_cast<std::size_t>(reducing_size_) +
                static_cast<std::size_t>(index)]
      .get();
}

bool SSYacc::parse() {
  try {
    bool accepted = run();
    reset();
    return accepted;
  } catch (...) {
    reset();
    throw;
  }
}

bool SSYacc::run() {
  reset();
  SSRef<SSYaccStackElement> bottom(stackElement());
  bottom->setState(0);
  stack_.push_back(bottom);
  SSRef<SSLexLexeme> lookahead = lex_->nextLexeme();
  for (;;) {
    const long state = stack_.back()->state();
    const long terminal = table_->terminal(lookahead->token());
    // A token unknown to the grammar is handled as a syntax error.
    const int32_t action = terminal < 0 ? SSYaccTable::kError : table_->action(state, terminal);
    if (action == SSYaccTable::kAccept) return true;
    // The bottom element counts towards the limit: with a limit of 3, two elements fit above it
    // and the next shift is refused.
    if (action == SSYaccTable::kError ||
        (action > 0 && max_depth_ != 0 && stack_.size() >= max_depth_)) {
      error(state, *lookahead);
      return false;
    }
    if (action > 0) {
      SSRef<SSYaccStackElement> element(stackElement());
      element->setLexeme(lookahead.get());
      element->setState(action - 1);
      stack_.push_back(element);
      lookahead = lex_->nextLexeme();
      continue;
    }
    // Action -5, for example, reduces by production 3.
    const long production = -action - 2;
    const long size = table_->length(production);
    if (static_cast<std::size_t>(size) >= stack_.size()) return false;  // a broken table
    reducing_size_ = size;
    // The right side is still on the stack during the call, and result takes its reference before
    // resize() drops those elements, so reduce() may return one of them.
    SSRef<SSYaccStackElement> result(reduce(production, size));
    reducing_size_ = 0;
    // A client with nothing to keep may return null; a plain element then carries the state.
    if (!result) result = SSRef<SSYaccStackElement>(stackElement());
    stack_.resize(stack_.size() - static_cast<std::size_t>(size));
    const int32_t next = table_->goTo(stack_.back()->state(), table_->leftSide(production));
    if (next < 0) return false;  // a broken table
    result->setState(next);
    stack_.push_back(result);
  }
}
