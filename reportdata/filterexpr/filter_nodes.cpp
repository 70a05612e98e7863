/*
 * Turns a tree of filter conditions into a linked program of small steps. The Make functions build
 * the tree bottom-up, each parent owning its children. CompileTree then has the nodes append their
 * steps and resolves the nodes' symbolic targets to later steps or to one of two terminal steps
 * holding the result. Arithmetic steps pass numbers by writing into slots inside the steps that
 * use them, while text steps share a cursor in EvalState, so steps must run in link order. The
 * finished filter keeps the node tree and a precomputed answer for null values.
 */
#include "reportdata/filterexpr/filter_nodes.h"

#include <cstring>
#include <utility>

#include "platform/core/codepage.h"

namespace pm::filterexpr {
namespace {

// Two's-complement arithmetic without overflow faults.
LONG Wrap(std::int64_t v) { return static_cast<LONG>(static_cast<std::uint32_t>(v)); }

// Lower-case forms of the 1252 bytes, for comparisons that ignore case.
const std::array<unsigned char, 256>& LowerTable() {
  // Built once, on first use; comparisons and pattern constructors then share the same table.
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = pm::cp1252::ToLower(static_cast<unsigned char>(c));
    return t;
  }();
  return table;
}

// Lowers only the text side, so the second argument must already have gone through Lowered. There
// is no bounds check: the caller guarantees that at least lowered.size() bytes are readable at a.
bool EqualNoCase(const unsigned char* a, const std::string& lowered) {
  const auto& lower = LowerTable();
  for (std::size_t i = 0; i < lowered.size(); ++i)
    if (lower[a[i]] != static_cast<unsigned char>(lowered[i])) return false;
  return true;
}

std::string Lowered(const std::string& text) {
  std::string out = text;
  const auto& lower = LowerTable();
  for (char& c : out) c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
  return out;
}

// --- Steps ---

class CTerminalOp : public CFilterOp {
 public:
  // Terminals have no node. They are held apart from the filter's step list, so the loop in
  // CompileTree that asks each step's node for its targets never reaches them.
  explicit CTerminalOp(int result) : CFilterOp(nullptr), result_(result) {}
  bool Test(const RtmValue&, EvalState&) override { return false; }
  bool IsTerminal() const override { return true; }
  int Result() const override { return result_; }

 private:
  int result_;
};

// Compares the value with a number that is held in the step itself, so the right-hand side must be
// in place before Test runs.
class CCompareOp : public CFilterOp {
 public:
  CCompareOp(CFilterNode* node, CompareOp op) : CFilterOp(node), op_(op) {}
  bool Test(const RtmValue& value, EvalState&) override {
    LONG v = value.AsLong();
    switch (op_) {
      case CompareOp::kEq:
        return v == operand;
      case CompareOp::kNe:
        return v != operand;
      case CompareOp::kLt:
        return v < operand;
      case CompareOp::kGt:
        return v > operand;
      case CompareOp::kLe:
        return v <= operand;
      case CompareOp::kGe:
        return v >= operand;
    }
    return false;
  }
  // Overwritten before use: by a constant while compiling, or by an arithmetic step that runs
  // earlier in the same evaluation.
  LONG operand = -1;

 private:
  CompareOp op_;
};

// Computes one arithmetic result from its two slots and stores it in a slot of the step that needs
// it. Because such results live in the steps and not in EvalState, a compiled filter with
// arithmetic serves one evaluation at a time.
class CBinaryOp : public CFilterOp {
 public:
  CBinaryOp(CFilterNode* node, ArithOp op) : CFilterOp(node), op_(op) {}
  bool IsTest() const override { return false; }
  bool Test(const RtmValue&, EvalState& state) override {
    // Widened to 64 bits so that no operation on two 32-bit operands overflows. Wrap then cuts the
    // result back: 2147483647 + 1 gives -2147483648.
    std::int64_t l = left, r = right, v = 0;
    switch (op_) {
      case ArithOp::kAdd:
        v = l + r;
        break;
      case ArithOp::kSub:
        v = l - r;
        break;
      case ArithOp::kMul:
        v = l * r;
        break;
      case ArithOp::kDiv:
        // The flag in the state tells a division by zero apart from an ordinary failed test; the
        // target slot keeps its former content.
        if (r == 0) {
          state.divide_by_zero = true;
          return false;
        }
        v = l / r;  // 64-bit, so the most negative number by -1 cannot trap
        break;
      case ArithOp::kMod:
        if (r == 0) {
          state.modulo_by_zero = true;
          return false;
        }
        // Division truncates toward zero and the remainder takes the sign of the left operand: -7
        // / 2 is -3 and -7 % 2 is -1.
        v = l % r;
        break;
    }
    if (target != nullptr) *target = Wrap(v);
    return true;
  }
  LONG left = 0;
  LONG right = 0;
  // Points into the consuming step and is set by the parent node through SetResultTarget after
  // both steps exist. The consumer must therefore live as long as this step.
  LONG* target = nullptr;

 private:
  ArithOp op_;
};

class CNegOp : public CFilterOp {
 public:
  using CFilterOp::CFilterOp;
  bool IsTest() const override { return false; }
  bool Test(const RtmValue&, EvalState&) override {
    // Widening first matters for the most negative number: negating -2147483648 in 64 bits is
    // defined, and Wrap brings it back to -2147483648.
    if (target != nullptr) *target = Wrap(-static_cast<std::int64_t>(operand));
    return true;
  }
  LONG operand = 0;
  LONG* target = nullptr;
};

class CBetweenOp : public CFilterOp {
 public:
  using CFilterOp::CFilterOp;
  bool Test(const RtmValue& value, EvalState&) override {
    LONG v = value.AsLong();
    // Both bounds count as inside. With low above high no value passes, as the bounds are not
    // swapped.
    return low <= v && v <= high;
  }
  LONG low = 0;
  LONG high = 0;
};

// Owns the list handed to it and deletes it in the destructor. The row count is read once at
// construction, so the list must not change afterwards.
class CInOp : public CFilterOp {
 public:
  CInOp(CFilterNode* node, HRTM list) : CFilterOp(node), list_(list), rows_(rtm_get_nrows(list)) {}
  ~CInOp() override {
    if (list_ != 0) rtm_delete(list_);
  }
  bool Test(const RtmValue& value, EvalState&) override {
    LONG v = value.AsLong();
    // A linear scan that stops at the first equal row. Duplicates do no harm, and with no rows the
    // test fails.
    for (DWORD i = 0; i < rows_; ++i)
      if (rtm_row_val(0, rtm_nth_row(list_, i)).AsLong() == v) return true;
    return false;
  }

 private:
  HRTM list_;
  DWORD rows_;
};

class CIntervalOp : public CFilterOp {
 public:
  CIntervalOp(CFilterNode* node, LONG start, LONG end)
      : CFilterOp(node), start_(start), end_(end) {}
  bool Test(const RtmValue& value, EvalState&) override {
    LONG v = value.AsLong();
    return start_ <= v && v <= end_;
  }

 private:
  LONG start_;
  LONG end_;
};

// Fails for a value that reaches Test. Its effect comes from PassesForNull, which makes the null
// walk in CompileTree take the true successor.
class CNullOp : public CFilterOp {
 public:
  using CFilterOp::CFilterOp;
  bool Test(const RtmValue&, EvalState&) override { return false; }
  bool PassesForNull() const override { return true; }
};

// A null text pointer is treated as empty text, so the text steps can read at least the
// terminating zero.
const unsigned char* TextOf(const RtmValue& value) {
  const char* text = value.AsText();
  return reinterpret_cast<const unsigned char*>(text == nullptr ? "" : text);
}

class CStringInitializeOp : public CFilterOp {
 public:
  using CFilterOp::CFilterOp;
  bool IsTest() const override { return false; }
  bool Test(const RtmValue& value, EvalState& s) override {
    // The state keeps a pointer to the value's text, not a copy, so that text must stay alive
    // until the last text step has run. From here on pos + rem equals length, and each step that
    // moves the cursor keeps it so.
    s.text = TextOf(value);
    s.length = std::strlen(reinterpret_cast<const char*>(s.text));
    s.pos = 0;
    s.rem = s.length;
    return true;
  }
};

class CStringIsEmptyOp : public CFilterOp {
 public:
  using CFilterOp::CFilterOp;
  bool Test(const RtmValue& value, EvalState&) override { return *TextOf(value) == 0; }
};

// A text step with a pattern, kept in lower case.
class CPatternOp : public CFilterOp {
 public:
  CPatternOp(CFilterNode* node, const std::string& pattern)
      : CFilterOp(node), pattern_(Lowered(pattern)) {}

 protected:
  // Callers check first that pos plus the pattern length stays within the text, as nothing is
  // checked here.
  bool MatchAt(const EvalState& s, std::size_t pos) const {
    return EqualNoCase(s.text + pos, pattern_);
  }
  std::string pattern_;
};

class CStringCompareOp : public CPatternOp {
 public:
  using CPatternOp::CPatternOp;
  bool Test(const RtmValue&, EvalState& s) override {
    // The length is compared first, which both demands an exact match and keeps MatchAt inside the
    // text.
    bool ok = s.rem == pattern_.size() && MatchAt(s, s.pos);
    s.pos += s.rem;
    s.rem = 0;
    return ok;
  }
};

// Matches at the cursor and consumes only the matched part, leaving the remainder to the next
// step. On failure the cursor does not move.
class CStringComparePrefixOp : public CPatternOp {
 public:
  using CPatternOp::CPatternOp;
  bool Test(const RtmValue&, EvalState& s) override {
    if (s.rem < pattern_.size() || !MatchAt(s, s.pos)) return false;
    s.pos += pattern_.size();
    s.rem -= pattern_.size();
    return true;
  }
};

// Handles "?" followed by a literal in one step: one character is skipped unseen and the pattern
// must follow it. For "?b" on "ab", two characters remain, "b" matches at position 1, and the
// cursor ends at 2.
class CStringComparePrefixPlus1Op : public CPatternOp {
 public:
  using CPatternOp::CPatternOp;
  bool Test(const RtmValue&, EvalState& s) override {
    if (s.rem < pattern_.size() + 1 || !MatchAt(s, s.pos + 1)) return false;
    s.pos += pattern_.size() + 1;
    s.rem -= pattern_.size() + 1;
    return true;
  }
};

class CStringCompareSuffixOp : public CPatternOp {
 public:
  using CPatternOp::CPatternOp;
  bool Test(const RtmValue&, EvalState& s) override {
    // Only what is left after the cursor counts, so a suffix cannot overlap text already consumed:
    // "a%a" fails on "a", because nothing remains after the prefix.
    bool ok = s.rem >= pattern_.size() && MatchAt(s, s.pos + s.rem - pattern_.size());
    s.pos += s.rem;
    s.rem = 0;
    return ok;
  }
};

class CStringSkipOp : public CFilterOp {
 public:
  using CFilterOp::CFilterOp;
  bool Test(const RtmValue&, EvalState& s) override {
    if (s.rem < 1) return false;
    ++s.pos;
    --s.rem;
    return true;
  }
};

// Substring search with a shift table (quick search): after a window that
// does not match, the character just after it decides how far to move.
class CStringSearchOp : public CPatternOp {
 public:
  CStringSearchOp(CFilterNode* node, const std::string& pattern) : CPatternOp(node, pattern) {
    const std::size_t n = pattern_.size();
    std::array<bool, 256> set{};
    // A character absent from the pattern lets the window jump past it entirely, hence n + 1.
    shift_.fill(n + 1);
    // Walking from the right and keeping the first entry gives each character its smallest shift,
    // so no occurrence is jumped over. For "abca" (n = 4), a gets 1, c gets 2, b gets 3 and other
    // characters 5.
    for (std::size_t i = n; i-- > 0;) {
      unsigned char c = static_cast<unsigned char>(pattern_[i]);
      // The text is not lowered before the table lookup, so both case forms of the character need
      // the same shift.
      for (unsigned char form : {pm::cp1252::ToLower(c), pm::cp1252::ToUpper(c)}) {
        if (!set[form]) {
          set[form] = true;
          shift_[form] = n - i;
        }
      }
    }
  }
  bool Test(const RtmValue&, EvalState& s) override {
    const std::size_t n = pattern_.size();
    while (s.rem >= n) {
      if (MatchAt(s, s.pos)) {
        s.pos += n;
        s.rem -= n;
        return true;
      }
      // The window already touches the end of the text, so there is no following character to look
      // up.
      if (s.rem == n) return false;
      std::size_t move = shift_[s.text[s.pos + n]];
      if (move > s.rem) return false;
      s.pos += move;
      s.rem -= move;
    }
    return false;
  }

 private:
  std::array<std::size_t, 256> shift_{};
};

// Ends a pattern whose last piece does not reach the end by itself, such as "a?", and rejects text
// left over.
class CStringIsExhaustedOp : public CFilterOp {
 public:
  using CFilterOp::CFilterOp;
  bool Test(const RtmValue&, EvalState& s) override { return s.rem == 0; }
};

// --- Nodes ---

void ForEachInSubtree(CFilterNode& node, void (*visit)(CFilterNode&, CFilterNode*),
                      CFilterNode* arg) {
  // Visits the node before its children. The extra argument carries the right operand, since a
  // plain function pointer cannot hold a lambda's captures.
  visit(node, arg);
  for (auto& child : node.children) ForEachInSubtree(*child, visit, arg);
}

class CBooleanOpNode : public CFilterNode {
 public:
  explicit CBooleanOpNode(BoolOp op) : op_(op) {}
  bool Compile(StepList& steps, std::string& error) override {
    CFilterNode& left = *children[0];
    CFilterNode* right = children[1].get();
    if (!left.CompileNode(steps, error)) return false;
    if (!right->CompileNode(steps, error)) return false;
    // Short-circuiting is done by redirecting exits of the left subtree that still lead to the
    // final result; exits already bound to an inner node stay. In (a OR b) AND c, the inner node
    // sends a's failure to b, then this one sends the success of both a and b to c.
    if (op_ == BoolOp::kAnd) {
      ForEachInSubtree(
          left,
          [](CFilterNode& n, CFilterNode* r) {
            if (n.true_target.kind == Target::kTrue) n.true_target = {Target::kNode, r};
          },
          right);
    } else {
      ForEachInSubtree(
          left,
          [](CFilterNode& n, CFilterNode* r) {
            if (n.false_target.kind == Target::kFalse) n.false_target = {Target::kNode, r};
          },
          right);
    }
    return true;
  }
  // De Morgan's rule: NOT (a AND b) becomes NOT a OR NOT b. It must run before Compile, which
  // reads op_ to choose the exits to redirect.
  void Negate() override {
    op_ = op_ == BoolOp::kAnd ? BoolOp::kOr : BoolOp::kAnd;
    for (auto& child : children) child->Negate();
  }

 private:
  BoolOp op_;
};

// Adds no step of its own; it negates its child just before compiling it. Two nested NOTs cancel:
// the outer one calls Negate here, which only sets the flag, and the child is then compiled
// unchanged. Compiling twice would negate the child twice.
class CNotNode : public CFilterNode {
 public:
  bool Compile(StepList& steps, std::string& error) override {
    if (!cancelled_) children[0]->Negate();
    return children[0]->CompileNode(steps, error);
  }
  void Negate() override { cancelled_ = !cancelled_; }

 private:
  bool cancelled_ = false;
};

// A parenthesised condition: a condition whatever it holds, so the typing
// rules reject it as a predicate or an operand.
class CGroupNode : public CFilterNode {
 public:
  bool Compile(StepList& steps, std::string& error) override {
    return children[0]->CompileNode(steps, error);
  }
  void Negate() override { children[0]->Negate(); }
};

class CCompareNode : public CFilterNode {
 public:
  explicit CCompareNode(CompareOp op) : op_(op) {}
  bool Compile(StepList& steps, std::string& error) override {
    // The operand is compiled first so that its arithmetic steps come before the comparison. For
    // "= 2 + 3" the addition step writes 5 into the operand slot, and the comparison then reads
    // it.
    if (!children[0]->CompileNode(steps, error)) return false;
    auto* op = steps.Append<CCompareOp>(this, op_);
    children[0]->SetResultTarget(&op->operand);
    return true;
  }
  // Swaps the operator for its complement and leaves the targets alone. A null value therefore
  // still takes the false successor, whether the test is "= 5" or its negation "<> 5".
  void Negate() override {
    switch (op_) {
      case CompareOp::kEq:
        op_ = CompareOp::kNe;
        break;
      case CompareOp::kNe:
        op_ = CompareOp::kEq;
        break;
      case CompareOp::kLt:
        op_ = CompareOp::kGe;
        break;
      case CompareOp::kGe:
        op_ = CompareOp::kLt;
        break;
      case CompareOp::kGt:
        op_ = CompareOp::kLe;
        break;
      case CompareOp::kLe:
        op_ = CompareOp::kGt;
        break;
    }
  }

 private:
  CompareOp op_;
};

class CBetweenNode : public CFilterNode {
 public:
  bool Compile(StepList& steps, std::string& error) override {
    if (!children[0]->CompileNode(steps, error)) return false;
    if (!children[1]->CompileNode(steps, error)) return false;
    // Appended after both bounds so that computed bounds are in their slots when the range test
    // runs.
    auto* op = steps.Append<CBetweenOp>(this);
    children[0]->SetResultTarget(&op->low);
    children[1]->SetResultTarget(&op->high);
    return true;
  }
};

class CInNode : public CFilterNode {
 public:
  explicit CInNode(HRTM list) : list_(list) {}
  ~CInNode() override {
    if (list_ != 0) rtm_delete(list_);
  }
  bool Compile(StepList& steps, std::string&) override {
    // Hands the list over to the step and clears the node's handle, so exactly one of the two
    // deletes it. A node that is never compiled deletes the list itself.
    steps.Append<CInOp>(this, std::exchange(list_, 0));
    return true;
  }

 private:
  HRTM list_;
};

class CBinaryOpNode : public CFilterNode {
 public:
  explicit CBinaryOpNode(ArithOp op) : op_(op) {}
  int Kind() const override { return kNumber; }
  // A number has no truth value to flip; negation is carried out by the condition around it.
  void Negate() override {}
  bool Compile(StepList& steps, std::string& error) override {
    if (!children[0]->CompileNode(steps, error)) return false;
    if (!children[1]->CompileNode(steps, error)) return false;
    op_step_ = steps.Append<CBinaryOp>(this, op_);
    children[0]->SetResultTarget(&op_step_->left);
    children[1]->SetResultTarget(&op_step_->right);
    return true;
  }
  // Works only after Compile, which creates the step. Parents therefore compile a child first and
  // ask for its result second.
  void SetResultTarget(LONG* slot) override {
    if (op_step_ != nullptr) op_step_->target = slot;
  }

 private:
  ArithOp op_;
  CBinaryOp* op_step_ = nullptr;
};

class CUnaryOpNode : public CFilterNode {
 public:
  int Kind() const override { return kNumber; }
  void Negate() override {}
  bool Compile(StepList& steps, std::string& error) override {
    if (!children[0]->CompileNode(steps, error)) return false;
    op_step_ = steps.Append<CNegOp>(this);
    children[0]->SetResultTarget(&op_step_->operand);
    return true;
  }
  void SetResultTarget(LONG* slot) override {
    if (op_step_ != nullptr) op_step_->target = slot;
  }

 private:
  CNegOp* op_step_ = nullptr;
};

class CIntegerNode : public CFilterNode {
 public:
  explicit CIntegerNode(LONG value) : value_(value) {}
  int Kind() const override { return kNumber; }
  void Negate() override {}
  // A constant needs no step. Its value is written straight into the consumer's slot while
  // compiling, so it costs nothing during evaluation.
  bool Compile(StepList&, std::string&) override { return true; }
  void SetResultTarget(LONG* slot) override { *slot = value_; }

 private:
  LONG value_;
};

// Pieces of a text pattern.
struct Piece {
  enum Kind { kBegin, kLiteral, kAny, kOne, kEnd };
  Kind kind;
  std::string text;
};

// Cuts a pattern into wildcards and literals between a begin and an end marker. For example, a\%b%
// gives begin, the literal "a%b", any, end.
std::vector<Piece> SplitPattern(const std::string& pattern) {
  std::vector<Piece> pieces{{Piece::kBegin, {}}};
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%' || c == '?') {
      pieces.push_back({c == '%' ? Piece::kAny : Piece::kOne, {}});
      continue;
    }
    // A backslash makes the next character literal, even a wildcard. At the very end of the
    // pattern it stands for itself.
    if (c == '\\' && i + 1 < pattern.size()) c = pattern[++i];
    // Extending the open literal means that two literals never stand side by side and none is
    // empty, which the matching in CStringNode relies on.
    if (pieces.back().kind != Piece::kLiteral) pieces.push_back({Piece::kLiteral, {}});
    pieces.back().text += c;
  }
  pieces.push_back({Piece::kEnd, {}});
  return pieces;
}

class CStringNode : public CFilterNode {
 public:
  explicit CStringNode(std::string pattern) : pattern_(std::move(pattern)) {}
  int Kind() const override { return kText; }
  bool Compile(StepList& steps, std::string& error) override {
    std::string text = pattern_;
    // Only trailing tabs and line breaks are dropped. Spaces stay significant, so a pattern of one
    // space is not the empty pattern below.
    while (!text.empty() && (text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
      text.pop_back();
    // An empty pattern matches only empty text and needs no cursor, so the initialising step is
    // left out.
    if (text.empty()) {
      steps.Append<CStringIsEmptyOp>(this);
      return true;
    }
    const std::vector<Piece> p = SplitPattern(text);
    CFilterOp* last = steps.Append<CStringInitializeOp>(this);
    auto is = [&p](std::size_t at, std::initializer_list<Piece::Kind> kinds) {
      std::size_t i = at;
      for (Piece::Kind k : kinds) {
        if (i >= p.size() || p[i].kind != k) return false;
        ++i;
      }
      return true;
    };
    // Links the text steps by success only. A failure successor left unset here is filled in by
    // CompileTree from the node, so a mismatch at any point leaves the whole pattern.
    auto chain = [&last](CFilterOp* op) {
      if (last->true_next == nullptr) last->true_next = op;
      last = op;
    };
    std::size_t at = 0;
    using K = Piece::Kind;
    // Longer combinations are tried before their own beginnings, and the order matters. For "%ab"
    // on "abab", a search followed by an end test would stop at the first "ab" and fail, while the
    // suffix step compares the last two characters and passes.
    while (at < p.size()) {
      if (is(at, {K::kBegin, K::kLiteral, K::kEnd})) {
        chain(steps.Append<CStringCompareOp>(this, p[at + 1].text));
        at += 3;
      } else if (is(at, {K::kAny, K::kLiteral, K::kEnd})) {
        chain(steps.Append<CStringCompareSuffixOp>(this, p[at + 1].text));
        at += 3;
      } else if (is(at, {K::kLiteral, K::kEnd})) {
        chain(steps.Append<CStringCompareSuffixOp>(this, p[at].text));
        at += 2;
      } else if (is(at, {K::kAny, K::kLiteral})) {
        chain(steps.Append<CStringSearchOp>(this, p[at + 1].text));
        at += 2;
      } else if (is(at, {K::kOne, K::kLiteral})) {
        chain(steps.Append<CStringComparePrefixPlus1Op>(this, p[at + 1].text));
        at += 2;
      } else if (is(at, {K::kAny, K::kEnd})) {
        // A closing "%" accepts whatever is left, so neither a step nor an end test is added.
        at += 2;
      } else if (is(at, {K::kBegin})) {
        at += 1;
      } else if (is(at, {K::kOne})) {
        chain(steps.Append<CStringSkipOp>(this));
        at += 1;
      } else if (is(at, {K::kLiteral})) {
        chain(steps.Append<CStringComparePrefixOp>(this, p[at].text));
        at += 1;
      } else if (is(at, {K::kEnd})) {
        chain(steps.Append<CStringIsExhaustedOp>(this));
        at += 1;
      } else {
        // Reached when "%" is directly followed by another wildcard, as in "%%" or "%?". The
        // message shows the pattern as given, before trimming.
        error = "Invalid string pattern '" + pattern_ + "'";
        return false;
      }
    }
    // The last text step goes on as the node says, even when it is the
    // initialising step alone ("%": any text) and other steps follow.
    last->true_from_node = true;
    return true;
  }

 private:
  std::string pattern_;
};

class CNullNode : public CFilterNode {
 public:
  int Kind() const override { return kNullKind; }
  bool Compile(StepList& steps, std::string&) override {
    steps.Append<CNullOp>(this);
    return true;
  }
};

class CIntervalNode : public CFilterNode {
 public:
  CIntervalNode(LONG start, LONG end) : start_(start), end_(end) {}
  int Kind() const override { return kTime; }
  bool Compile(StepList& steps, std::string&) override {
    steps.Append<CIntervalOp>(this, start_, end_);
    return true;
  }
  LONG start_;
  LONG end_;
};

// Spans from the start of the first interval to the end of the second, or to now_ without a second
// one. Intervals 100 to 199 and 300 to 399 give 100 to 399; the first alone with now_ at 250 gives
// 100 to 250. The children are only read, never compiled.
class CFromToNode : public CFilterNode {
 public:
  explicit CFromToNode(LONG now) : now_(now) {}
  bool Compile(StepList& steps, std::string&) override {
    LONG start = IntervalStart(*children[0]);
    LONG end = children.size() > 1 ? IntervalEnd(*children[1]) : now_;
    steps.Append<CIntervalOp>(this, start, end);
    return true;
  }

 private:
  LONG now_;
};

// Needs the entry of the target node, so it can run only after the whole tree is compiled. A
// target node that produced no steps falls back to the false terminal.
CFilterOp* Resolve(const Target& target, KwFilter& filter) {
  switch (target.kind) {
    case Target::kTrue:
      return filter.terminal_true.get();
    case Target::kFalse:
      return filter.terminal_false.get();
    case Target::kNode:
      if (target.node != nullptr && target.node->entry != nullptr) return target.node->entry;
      break;
  }
  return filter.terminal_false.get();
}

}  // namespace

bool CFilterNode::CompileNode(StepList& steps, std::string& error) {
  std::size_t before = steps.Size();
  if (!Compile(steps, error)) return false;
  // The entry is the first step of the whole subtree, not the node's own test. A jump to a
  // comparison thus runs its arithmetic first. Nodes that append nothing keep their entry as it
  // was.
  if (steps.Size() > before) entry = steps.At(before);
  return true;
}

void CFilterNode::AddChild(std::unique_ptr<CFilterNode> child) {
  child->parent = this;
  // The height is taken over when the child is attached and is not passed further up later, so a
  // subtree must be complete before it gets a parent.
  if (child->height_ + 1 > height_) height_ = child->height_ + 1;
  children.push_back(std::move(child));
}

namespace {
template <class N, class... Args>
std::unique_ptr<N> Make(Args&&... args) {
  return std::make_unique<N>(std::forward<Args>(args)...);
}
}  // namespace

// The order of the children is fixed here, and Compile addresses them by index: 0 is the side
// evaluated first.
NodePtr MakeBoolean(BoolOp op, NodePtr left, NodePtr right) {
  auto n = Make<CBooleanOpNode>(op);
  n->AddChild(std::move(left));
  n->AddChild(std::move(right));
  return n;
}
NodePtr MakeNot(NodePtr child) {
  auto n = Make<CNotNode>();
  n->AddChild(std::move(child));
  return n;
}
NodePtr MakeGroup(NodePtr child) {
  auto n = Make<CGroupNode>();
  n->AddChild(std::move(child));
  return n;
}
NodePtr MakeCompare(CompareOp op, NodePtr child) {
  auto n = Make<CCompareNode>(op);
  n->AddChild(std::move(child));
  return n;
}
NodePtr MakeBetween(NodePtr low, NodePtr high) {
  auto n = Make<CBetweenNode>();
  n->AddChild(std::move(low));
  n->AddChild(std::move(high));
  return n;
}
// Takes over ownership of the list.
NodePtr MakeIn(HRTM list) { return Make<CInNode>(list); }
NodePtr MakeBinary(ArithOp op, NodePtr left, NodePtr right) {
  auto n = Make<CBinaryOpNode>(op);
  n->AddChild(std::move(left));
  n->AddChild(std::move(right));
  return n;
}
NodePtr MakeNegation(NodePtr child) {
  auto n = Make<CUnaryOpNode>();
  n->AddChild(std::move(child));
  return n;
}
NodePtr MakeInteger(LONG value) { return Make<CIntegerNode>(value); }
NodePtr MakeString(std::string pattern) { return Make<CStringNode>(std::move(pattern)); }
NodePtr MakeNull() { return Make<CNullNode>(); }
NodePtr MakeInterval(LONG start, LONG end) { return Make<CIntervalNode>(start, end); }
// The second interval may be null; the number of children later tells Compile whether to use now
// as the end.
NodePtr MakeFromTo(NodePtr first, NodePtr second, LONG now) {
  auto n = Make<CFromToNode>(now);
  n->AddChild(std::move(first));
  if (second) n->AddChild(std::move(second));
  return n;
}
// A node that is not an interval yields 0 and no error, so the caller has to check the kinds
// beforehand.
LONG IntervalStart(const CFilterNode& node) {
  auto* interval = dynamic_cast<const CIntervalNode*>(&node);
  return interval != nullptr ? interval->start_ : 0;
}
LONG IntervalEnd(const CFilterNode& node) {
  auto* interval = dynamic_cast<const CIntervalNode*>(&node);
  return interval != nullptr ? interval->end_ : 0;
}

namespace {
void SetDepths(CFilterNode& node, int depth) {
  node.depth = depth;
  for (auto& child : node.children) SetDepths(*child, depth + 1);
}
}  // namespace

// Takes ownership of a tree that must not be null. On failure it returns null with the message in
// error, and the tree is destroyed with the parameter.
std::unique_ptr<KwFilter> CompileTree(NodePtr root, std::string& error) {
  auto filter = std::make_unique<KwFilter>();
  filter->terminal_true = std::make_unique<CTerminalOp>(1);
  filter->terminal_false = std::make_unique<CTerminalOp>(0);
  SetDepths(*root, 0);
  StepList steps;
  if (!root->CompileNode(steps, error)) return nullptr;
  filter->steps = steps.Release();
  // The tree moves into the filter because the steps point to their nodes, and the loop below
  // still asks them for targets. Moving the pointer leaves the nodes where they are.
  filter->root = std::move(root);

  // Unset successors come from the steps' nodes.
  for (auto& step : filter->steps) {
    // Links set while compiling, such as those between the steps of one text pattern, take
    // precedence and are left alone.
    if (step->true_next == nullptr) step->true_next = Resolve(step->node_->TrueTarget(), *filter);
    if (step->false_next == nullptr)
      step->false_next = Resolve(step->node_->FalseTarget(), *filter);
  }

  // The result for a null value: computing steps and the NULL test go on
  // with their true successor, every other test with its false one. Links
  // only point forward, so the walk ends within the step count.
  CFilterOp* at = filter->steps.empty() ? filter->terminal_false.get() : filter->steps[0].get();
  for (std::size_t guard = 0; !at->IsTerminal() && guard <= filter->steps.size(); ++guard)
    at = (!at->IsTest() || at->PassesForNull()) ? at->true_next : at->false_next;
  // A walk that does not end at a terminal counts as not passing, as does a filter without steps,
  // which starts at the false terminal.
  filter->null_result = at->IsTerminal() ? at->Result() : 0;
  return filter;
}

}  // namespace pm::filterexpr
