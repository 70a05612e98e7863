// The exported filter calls.
#include "reportdata/filterexpr/filterexpr.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "platform/core/services.h"
#include "reportdata/filterexpr/filter_nodes.h"

namespace pm::filterexpr {
namespace {

// Being a function's static, the clock is built on first use, so SetClock also works when called
// during another file's static initialisation. The reference lets SetClock swap it in place.
Clock& CurrentClock() {
  static Clock clock;
  return clock;
}

std::time_t Now() {
  const Clock& clock = CurrentClock();
  return clock ? clock() : std::time(nullptr);
}

void CopyError(const std::string& text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  // One byte is kept for the terminator: size 5 leaves room for 4 characters, so "Illegal ..."
  // arrives as "Ille". The check above keeps size - 1 from going negative.
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

}  // namespace

Clock SetClock(Clock clock) { return std::exchange(CurrentClock(), std::move(clock)); }

}  // namespace pm::filterexpr

void KwFilterInit() {}

KwFilter* KwFilterCreate(const char* text, char* error, int size) {
  using namespace pm::filterexpr;
  if (error != nullptr && size > 0) error[0] = 0;
  std::string message;
  try {
    // The clock is read once per compilation, so every interval in one expression starts from the
    // same instant.
    NodePtr root = ParseExpression(text == nullptr ? "" : text, Now(), message);
    if (root) {
      std::unique_ptr<KwFilter> filter = CompileTree(std::move(root), message);
      // From here the caller owns the filter and gives it back through KwFilterDestroy.
      if (filter) return filter.release();
    }
  } catch (const std::bad_alloc&) {
    message = "Out of memory";
  }
  CopyError(message, error, size);
  return nullptr;
}

int KwFilterApply(KwFilter* filter, const RtmValue* value, char* error, int size) {
  using namespace pm::filterexpr;
  if (error != nullptr && size > 0) error[0] = 0;
  if (filter == nullptr) return 0;
  if (value == nullptr) return filter->null_result;
  if (filter->steps.empty()) return 0;
  EvalState state;
  CFilterOp* at = filter->steps.front().get();
  // Links only point forward, so a walk takes at most one pass of the steps.
  for (std::size_t guard = 0; !at->IsTerminal() && guard <= filter->steps.size(); ++guard)
    at = at->Test(*value, state) ? at->true_next : at->false_next;
  int result = at->IsTerminal() ? at->Result() : 0;
  if (state.divide_by_zero && !filter->divide_box_shown) {
    // Once for each compiled filter: a column of values would otherwise
    // show one box per cell.
    filter->divide_box_shown = true;
    AfxMessageBox("Divide by zero", MB_OK);
  }
  // A modulo by zero in a step that an OR made up for is not reported: "> 7 % 0 or = 3" passes 3
  // and leaves the buffer empty.
  if (result == 0 && state.modulo_by_zero) CopyError("Divide by zero", error, size);
  return result;
}

void KwFilterDestroy(KwFilter* filter) { std::unique_ptr<KwFilter> owned(filter); }
