// The web target joins the export targets after the HTML one, and web pages
// take their styles from the target's export style table.
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/web/core/web_calls.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace pm::reportnav::web {

namespace {
// The web page target is made after the HTML one unless the flags say no.
class WebTargetAfterHtml final : public TargetAfterHtmlHost {
 public:
  void makeTargetAfterHtml(DWORD flags) override {
    if ((flags & KWBR_NO_WEB) == 0) new CWebTarget();
  }
};

// Web pages take their styles from the target's export style table.
class TargetExportStyles final : public ExportStyleHost {
 public:
  bool exportStyleText(const std::string& label, std::string& text) override {
    return FindExportStyleText(label, text);
  }
};
}  // namespace

void InstallWebTarget() {
  static WebTargetAfterHtml afterHtml;
  SetTargetAfterHtmlHost(&afterHtml);
  static TargetExportStyles styles;
  SetExportStyleHost(&styles);
}

}  // namespace pm::reportnav::web
