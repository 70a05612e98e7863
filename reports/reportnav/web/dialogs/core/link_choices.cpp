#include "reports/reportnav/web/dialogs/core/link_choices.h"

#include <cstdio>
#include <cstdlib>

#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/web/core/web_page.h"

namespace pm::reportnav::web {
namespace {

constexpr UINT kStrUrl = 6320;
constexpr UINT kStrType = 6316;
constexpr UINT kStrText = 6330;
constexpr UINT kStrStatus = 6324;

}  // namespace

void CLinkChoices::Fill(bool all) {
  rows_.clear();
  for (CHtmlElement* e = page_.Root(); e != nullptr; e = e->GetNext()) {
    std::string name, value;
    if (!e->GetLinkAttribute(name, value)) continue;
    DWORD status = 0;
    const bool resolves = e->CheckLink(page_, status);
    if (!all && resolves) continue;
    std::string label;
    e->GetLabel(label);
    rows_.push_back({e, label + "   " + name + " = \"" + value + "\"", resolves});
  }
}

int CLinkChoices::IndexOfElement(const CHtmlElement* element) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].element == element) return static_cast<int>(i);
  return -1;
}

std::vector<LinkProperty> CLinkChoices::Properties(const CHtmlElement* element) const {
  std::vector<LinkProperty> out;
  if (element == nullptr) return out;
  std::string name, value;
  element->GetLinkAttribute(name, value);
  WORD type = 0;
  DWORD status = 0;
  std::string path, anchor;
  element->ResolveLink(page_, nullptr, type, status, path, anchor);
  out.push_back({1, LoadBrowserString(kStrUrl), value, false, false});
  std::string text;
  GetLinkTypeText(type, text);
  out.push_back({2, LoadBrowserString(kStrType), text, false, false});
  if (element->GetDisplayText(text))
    out.push_back({3, LoadBrowserString(kStrText), text, true, false});
  if (status != 0) {
    GetLinkStatusText(status, text);
    out.push_back({9, LoadBrowserString(kStrStatus), text, true, true});
  }
  return out;
}

std::string CLinkChoices::Caption() const {
  return page_.folder + "/" + page_.fileTitle +
         (page_.extension.empty() ? "" : "." + page_.extension);
}

std::string CLinkChoices::Base() const {
  std::string href;
  if (CHtmlElement* base = page_.FindElement(kTagBase, 0)) base->GetAttribute("HREF", href);
  return href;
}

void CLinkChoices::SetDisposition(const CHtmlElement* element, WORD action,
                                  const std::string& text) {
  dispositions_[element] = {action, text};
}

bool CLinkChoices::GetDisposition(const CHtmlElement* element, WORD& action,
                                  std::string& text) const {
  const auto it = dispositions_.find(element);
  if (it == dispositions_.end()) return false;
  action = it->second.first;
  text = it->second.second;
  return true;
}

bool CLinkChoices::ReadPosition(POINT& at, bool& all) {
  all = true;
  const std::string stored = BrowserApp().GetProfileString(kLinkDialogPositionKey);
  std::vector<long> numbers;
  const char* p = stored.c_str();
  while (*p != '\0') {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    if (end == p) break;
    numbers.push_back(n);
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  if (numbers.size() >= 3) all = numbers[2] != 0;
  if (numbers.size() < 2) return false;
  at = POINT{static_cast<LONG>(numbers[0]), static_cast<LONG>(numbers[1])};
  return true;
}

void CLinkChoices::StorePosition(POINT at, bool all) {
  char text[64];
  std::snprintf(text, sizeof text, "%ld,%ld,%d", static_cast<long>(at.x), static_cast<long>(at.y),
                all ? 1 : 0);
  BrowserApp().WriteProfileString(kLinkDialogPositionKey, text);
}

}  // namespace pm::reportnav::web
