#pragma once
// Internals of the filterexpr library: the tree of a parsed expression
// (nodes) and the flat decision graph it compiles into (steps).
//
// Every test step has a true and a false successor; evaluation walks from the
// first step to one of the two terminals. AND and OR become wiring between
// the steps of their operands, NOT is pushed down into the operands, and
// arithmetic becomes computing steps that write into the operand slots of
// later steps.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"

namespace pm::filterexpr {

class CFilterNode;
class CFilterOp;

// Where a node goes on: one of the two sentinels, or another node.
struct Target {
  enum Kind { kTrue, kFalse, kNode };
  Kind kind = kTrue;
  CFilterNode* node = nullptr;
};

// Cursor of the text steps and what went wrong during one application.
struct EvalState {
  const unsigned char* text = nullptr;
  std::size_t length = 0;
  std::size_t pos = 0;
  std::size_t rem = 0;
  bool divide_by_zero = false;
  bool modulo_by_zero = false;
};

class CFilterOp {
 public:
  explicit CFilterOp(CFilterNode* node) : node_(node) {}
  virtual ~CFilterOp() = default;
  virtual bool Test(const RtmValue& value, EvalState& state) = 0;
  virtual bool IsTest() const { return true; }
  virtual bool PassesForNull() const { return false; }
  virtual bool IsTerminal() const { return false; }
  virtual int Result() const { return 0; }

  CFilterNode* node_;
  CFilterOp* true_next = nullptr;
  CFilterOp* false_next = nullptr;
  // The true successor comes from the node at linking even when a step is
  // appended after this one (the last step of a text pattern).
  bool true_from_node = false;
};

// Steps being appended while a tree compiles.
class StepList {
 public:
  // Appends a step; after a step that is not a test, the new step becomes
  // its true successor so computing steps run in sequence.
  template <class Op, class... Args>
  Op* Append(Args&&... args) {
    auto op = std::make_unique<Op>(std::forward<Args>(args)...);
    Op* raw = op.get();
    if (!steps_.empty()) {
      CFilterOp* last = steps_.back().get();
      if (!last->IsTest() && last->true_next == nullptr && !last->true_from_node)
        last->true_next = raw;
    }
    steps_.push_back(std::move(op));
    return raw;
  }
  std::size_t Size() const { return steps_.size(); }
  CFilterOp* At(std::size_t i) const { return steps_[i].get(); }
  std::vector<std::unique_ptr<CFilterOp>> Release() { return std::move(steps_); }

 private:
  std::vector<std::unique_ptr<CFilterOp>> steps_;
};

// Node kinds of the typing rules.
enum NodeKind { kCondition = 0, kNullKind = 1, kNumber = 2, kText = 3, kTime = 4 };

class CFilterNode {
 public:
  virtual ~CFilterNode() = default;
  // Appends the node's steps; false (with the error text set) on failure.
  virtual bool Compile(StepList& steps, std::string& error) = 0;
  virtual void Negate() { inverted_ = !inverted_; }
  virtual int Kind() const { return kCondition; }
  // Number nodes: the slot that receives the node's value.
  virtual void SetResultTarget(LONG* /*slot*/) {}

  // Compiles and records the entry step (the first one appended).
  bool CompileNode(StepList& steps, std::string& error);
  void AddChild(std::unique_ptr<CFilterNode> child);
  // The successors as linking uses them: a negated leaf swaps them.
  Target TrueTarget() const { return inverted_ ? false_target : true_target; }
  Target FalseTarget() const { return inverted_ ? true_target : false_target; }
  int Height() const { return height_; }

  CFilterNode* parent = nullptr;
  std::vector<std::unique_ptr<CFilterNode>> children;
  int depth = 0;
  CFilterOp* entry = nullptr;
  Target true_target{Target::kTrue, nullptr};
  Target false_target{Target::kFalse, nullptr};

 protected:
  bool inverted_ = false;
  int height_ = 1;
};

using NodePtr = std::unique_ptr<CFilterNode>;

enum class BoolOp { kAnd, kOr };
enum class CompareOp { kEq, kNe, kLt, kGt, kLe, kGe };
enum class ArithOp { kAdd, kSub, kMul, kDiv, kMod };

NodePtr MakeBoolean(BoolOp op, NodePtr left, NodePtr right);
NodePtr MakeNot(NodePtr child);
NodePtr MakeGroup(NodePtr child);
NodePtr MakeCompare(CompareOp op, NodePtr child);
NodePtr MakeBetween(NodePtr low, NodePtr high);
// Takes over the number list (a result table); deletes it when destroyed.
NodePtr MakeIn(HRTM list);
NodePtr MakeBinary(ArithOp op, NodePtr left, NodePtr right);
NodePtr MakeNegation(NodePtr child);
NodePtr MakeInteger(LONG value);
NodePtr MakeString(std::string pattern);
NodePtr MakeNull();
NodePtr MakeInterval(LONG start, LONG end);
// `second` may be null: the end is then `now`.
NodePtr MakeFromTo(NodePtr first, NodePtr second, LONG now);
// Start and end of an interval node.
LONG IntervalStart(const CFilterNode& node);
LONG IntervalEnd(const CFilterNode& node);

}  // namespace pm::filterexpr

// The compiled filter: the step list in emission order, the tree its steps
// refer to, and the result for a null value.
struct KwFilter {
  std::unique_ptr<pm::filterexpr::CFilterNode> root;
  std::vector<std::unique_ptr<pm::filterexpr::CFilterOp>> steps;
  std::unique_ptr<pm::filterexpr::CFilterOp> terminal_true;
  std::unique_ptr<pm::filterexpr::CFilterOp> terminal_false;
  int null_result = 0;
  bool divide_box_shown = false;
};

namespace pm::filterexpr {

// Compiles a parsed tree into a filter; null with the error text on failure.
std::unique_ptr<KwFilter> CompileTree(NodePtr root, std::string& error);

// Parses an expression text into a tree; null with the error text on
// failure. `now` is the moment of compilation.
NodePtr ParseExpression(const char* text, std::time_t now, std::string& error);

}  // namespace pm::filterexpr
