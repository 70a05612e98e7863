#pragma once
// A report window host for tests: each preview's text, built as the
// preview builds it, is kept in the list it was given; every other window
// answers as none.
#include <string>
#include <vector>

#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_output.h"
#include "procdata/core/text_output.h"

namespace pm::test {

class KeptPreviews : public pm::reports::NoReportWindows {
 public:
  explicit KeptPreviews(std::vector<std::string>& previews) : previews_(previews) {}
  int runPreview(HWND, sRptPreview* r) override {
    std::vector<int> stops;
    rpt_build_preview_text(r->options, r->table, r->sort, nullptr, &stops);
    r->table = nullptr;
    previews_.emplace_back(gfp_printbase ? std::string(gfp_printbase, g_pridx) : "");
    pr_free();
    return 1;
  }

 private:
  std::vector<std::string>& previews_;
};

}  // namespace pm::test
