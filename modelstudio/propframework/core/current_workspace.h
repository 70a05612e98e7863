#pragma once
// Makes a window workspace the arrow engine's current one (g_cww) for a
// scope; a null one leaves the current workspace as it is.
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"

namespace pm::propframework {

class CurrentWorkspace {
 public:
  explicit CurrentWorkspace(_sCww* ww) : saved_(g_cww) {
    if (ww) g_cww = ww;
  }
  ~CurrentWorkspace() { g_cww = saved_; }
  CurrentWorkspace(const CurrentWorkspace&) = delete;
  CurrentWorkspace& operator=(const CurrentWorkspace&) = delete;

 private:
  _sCww* saved_;
};

}  // namespace pm::propframework
