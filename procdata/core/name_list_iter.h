#pragma once
// The protocol by which named lists are walked: each step yields a name and
// a 32-bit tag. Derived iterators supply Advance (fetch the next item and
// SetCurrent it; at the end do nothing) and ResetImplementation. An empty
// name means that there is no item, so a derived iterator never delivers an
// empty name.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata_export.h"

class PROCDATA_API XVBaseNameListIter {
 public:
  enum State { kReset = 0, kPositioned = 1, kEnd = 2, kDestroyed = 3 };

  XVBaseNameListIter();
  XVBaseNameListIter(const XVBaseNameListIter&) = default;
  XVBaseNameListIter& operator=(const XVBaseNameListIter&) = default;

  virtual const char* GetCurrent() const;
  virtual DWORD GetTag() const;
  virtual void SetCurrent(const char* name, DWORD tag);
  virtual ~XVBaseNameListIter();

  // 1 when an item was found; at the end 0 without asking for more.
  int operator++();
  void Reset();
  int GetState() const { return state_; }

 protected:
  virtual void Advance() = 0;
  virtual void ResetImplementation() = 0;

 private:
  std::string current_;
  DWORD tag_ = 0;
  int state_ = kReset;
};
