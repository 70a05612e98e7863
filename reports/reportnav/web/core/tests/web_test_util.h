#pragma once
// Shared helpers of the web tests: parsing strings, a compact form of a
// tree and the messages the browser passed on.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_types.h"
#include "reports/reportnav/web/core/web_page.h"

namespace webtest {

using namespace pm::reportnav::web;

inline std::vector<std::string>& Messages() {
  static std::vector<std::string> messages;
  return messages;
}

// Messages go to the host's call-back only, never into a box.
inline void Unattended() {
  pm::reportnav::Browser().flags = KWBR_UNATTENDED;
  pm::reportnav::Browser().messageProc = [](const char* text) { Messages().emplace_back(text); };
  Messages().clear();
}

inline std::unique_ptr<CWebPage> ParseText(const std::string& text, bool quiet = true) {
  CHtmlString source(text);
  return std::unique_ptr<CWebPage>(CWebPage::Parse("test", ReadHtmlSource, &source, quiet));
}

// Children of an element: NAME(children), "text" for runs, !comment, %component.
inline std::string Dump(const CHtmlElement* parent) {
  std::string out;
  for (const CHtmlElement* e = parent->FirstChild(); e != nullptr; e = e->NextSibling()) {
    if (!out.empty()) out += ' ';
    if (e->TagId() == kTagText) {
      out += '"' + e->GetTextPtr() + '"';
    } else if (e->TagId() == kTagComment || e->TagId() == kTagHashComment) {
      out += "!" + e->GetTextPtr();
    } else if (e->TagId() == kTagDoctype) {
      out += "DOCTYPE[" + e->GetTextPtr() + "]";
    } else {
      out += (e->IsComponent() ? "%" : "") + e->Name();
    }
    if (e->FirstChild() != nullptr) out += "(" + Dump(e) + ")";
  }
  return out;
}

inline std::string DumpPage(const CWebPage& page) { return Dump(page.Root()); }

}  // namespace webtest
