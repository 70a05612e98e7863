// The designer's resources join the class library's resource chain while
// the library is loaded, its window part takes its place, and its
// process-wide objects go when it unloads.
#include "platform/core/resources.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "reports/rptdesigner/ui/install.h"

namespace {

struct DesignerLibrary {
  HINSTANCE handle;
  DesignerLibrary() : handle(pm::rptdesigner::DesignerModule()) {
    pm::platform::JoinResourceChain(handle);
    pm::rptdesigner::ui::InstallWindowPart();
  }
  ~DesignerLibrary() {
    ResetDesignerState();
    pm::platform::LeaveResourceChain(handle);
  }
};

[[maybe_unused]] const DesignerLibrary g_library;

}  // namespace
