#include "uiresources/uiresources.h"

#include "platform/core/module.h"

extern "C" HINSTANCE GetRC_Handle() {
  // The compiled scripts attach their tables to this module when the
  // library is loaded.
  static const HINSTANCE module = pm::platform::GetOrCreateModule("uiresources");
  return module;
}
