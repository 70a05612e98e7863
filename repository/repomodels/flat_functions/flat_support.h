#pragma once
// What the flat entries share: the guard that keeps exceptions inside, and
// the turning of handles into objects.
#include <exception>
#include <type_traits>
#include <utility>

#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace pm::repomodels::flat {

// Runs the body; an exception is logged under the entry's name and the
// entry answers its failure value (of the body's type, so a named code
// converts to it).
template <typename F, typename R = std::invoke_result_t<F&&>>
R Guard(const char* entry, std::type_identity_t<R> failure, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (const std::exception& e) {
    try {
      pm::repocore::ReportMessage("Internal error in %s: %s", 0, kSeverityError, entry, e.what());
    } catch (...) {
    }
  } catch (...) {
    try {
      pm::repocore::ReportMessage("Internal error in %s", 0, kSeverityError, entry);
    } catch (...) {
    }
  }
  return failure;
}
template <typename F>
void GuardVoid(const char* entry, F&& body) noexcept {
  Guard(entry, 0, [&] {
    std::forward<F>(body)();
    return 0;
  });
}

// The live object of a handle of any class (Deref: handle 0 and dead
// handles are reported and find nothing).
inline CQNObject* Obj(DWORD handle) { return CQNObject::Deref(handle, kAnyClass); }
// The same without the report for handle 0.
inline CQNObject* ObjOrNone(DWORD handle) { return handle == 0 ? nullptr : Obj(handle); }
inline CQNRepository* Repo(DWORD handle) { return dynamic_cast<CQNRepository*>(ObjOrNone(handle)); }
inline DWORD HandleOf(const CQNObject* object) {
  return object != nullptr ? object->GetHandle() : 0;
}
// The text of an entry that has none to give.
inline const char* Empty() { return ""; }
// Text stored for callers until the next call of the same entry.
const char* Keep(int slot, const std::string& text);

}  // namespace pm::repomodels::flat
