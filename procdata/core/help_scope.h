#pragma once
// Sets the help context the help key asks for (g_helpid) for a modal run and
// puts the one before back when the run ends, whichever way it ends.
#include "platform/core/help_id.h"
#include "procdata/core/globals.h"

namespace pm::procdata {

class HelpIdScope {
 public:
  explicit HelpIdScope(pm::platform::HelpId context) : saved_(g_helpid) { g_helpid = context; }
  ~HelpIdScope() { g_helpid = saved_; }
  HelpIdScope(const HelpIdScope&) = delete;
  HelpIdScope& operator=(const HelpIdScope&) = delete;

 private:
  pm::platform::HelpId saved_;
};

}  // namespace pm::procdata
