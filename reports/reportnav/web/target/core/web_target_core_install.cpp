// The web target joins the export targets after the HTML one, and web pages
// take their styles from the target's export style table.
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/web/core/web_calls.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace pm::reportnav::web {

namespace {
// Web pages take their styles from the target's export style table.
class TargetExportStyles final : public ExportStyleHost {
 public:
  bool exportStyleText(const std::string& label, std::string& text) override {
    return FindExportStyleText(label, text);
  }
};
}  // namespace

void InstallWebTarget() {
  SetTargetAfterHtml([](DWORD flags) {
    if ((flags & KWBR_NO_WEB) == 0) new CWebTarget();
  });
  static TargetExportStyles styles;
  SetExportStyleHost(&styles);
}

}  // namespace pm::reportnav::web
