/*
 * Drives the walk over a derived iterator's items: ++ clears the current name, calls Advance and
 * judges by the name alone whether an item came.
 */
#include "procdata/core/name_list_iter.h"

XVBaseNameListIter::XVBaseNameListIter() = default;

XVBaseNameListIter::~XVBaseNameListIter() {
  state_ = kDestroyed;
  current_.clear();
}

const char* XVBaseNameListIter::GetCurrent() const { return current_.c_str(); }

DWORD XVBaseNameListIter::GetTag() const { return tag_; }

void XVBaseNameListIter::SetCurrent(const char* name, DWORD tag) {
  current_ = name ? name : "";
  tag_ = tag;
}

int XVBaseNameListIter::operator++() {
  // The end is lasting: Advance is not asked again until Reset.
  if (state_ == kEnd) return 0;
  current_.clear();
  Advance();
  if (current_.empty()) {
    state_ = kEnd;
    return 0;
  }
  state_ = kPositioned;
  return 1;
}

void XVBaseNameListIter::Reset() {
  ResetImplementation();
  state_ = kReset;
  current_.clear();
}
