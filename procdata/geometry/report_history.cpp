/*
 * Keeps a bounded list of report paths, newest first, and the last folder, and shows the paths as
 * menu commands. The state is shared by the whole module and loaded from the profile on first use,
 * so SetReportHistoryProfile has to come before any other call. Changes stay in memory until
 * SaveJXRHistory writes them out.
 */
#include "procdata/geometry/report_history.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>

#include "platform/core/registry.h"

namespace {

struct History {
  std::string folder;
  std::deque<std::string> reports;
};

// Borrowed, so the profile must outlive its use here.
const pm::platform::AppProfile* g_profile = nullptr;
std::unique_ptr<History> g_history;

// Index 3 gives the base name followed by "-3". The buffer has room for any 32-bit int.
std::string ValueName(int index) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%d", index);
  return std::string(kJXRReportValue) + suffix;
}

// Made and loaded on the first call of any function of the history.
History& TheHistory() {
  // Once made, the history is not reloaded; a profile set later is used only for saving until
  // ResetReportHistory.
  if (g_history) return *g_history;
  g_history = std::make_unique<History>();
  History& h = *g_history;
  h.folder = kJXRDefaultFolder;
  if (!g_profile) return h;
  h.folder = g_profile->GetProfileString(kJXRSection, kJXRFolderValue, kJXRDefaultFolder);
  // A stored count is outside input: never more entries than the list keeps.
  const int count = static_cast<int>(g_profile->GetProfileInt(kJXRSection, kJXRCountValue, 0));
  for (int i = 0; i < std::clamp(count, 0, kJXRMaxReports); ++i)
    h.reports.push_back(g_profile->GetProfileString(kJXRSection, ValueName(i).c_str(), ""));
  return h;
}

bool RemoveCommand(std::vector<pm::platform::MenuItem>& items, UINT id) {
  for (auto it = items.begin(); it != items.end(); ++it) {
    // A popup is not matched by its own id, only searched. The return right after erase matters,
    // because the iterator is no longer valid.
    if (!(it->flags & MF_POPUP) && it->id == id) {
      items.erase(it);
      return true;
    }
    if ((it->flags & MF_POPUP) && RemoveCommand(it->items, id)) return true;
  }
  return false;
}

}  // namespace

void JXRHistory_AddReportToHistory(const std::string& path) {
  History& h = TheHistory();
  // Taking out an equal path before the size test means that re-adding one to a full list moves it
  // to the front and drops nothing.
  auto same = std::find(h.reports.begin(), h.reports.end(), path);  // case-sensitive
  if (same != h.reports.end()) h.reports.erase(same);
  if (static_cast<int>(h.reports.size()) >= kJXRMaxReports) h.reports.pop_back();
  h.reports.push_front(path);
}

void JXRHistory_ChangeFolderHistory(const std::string& folder) { TheHistory().folder = folder; }

std::string JXRHistory_GetFolderHistory() { return TheHistory().folder; }

int JXRHistory_GetReportHistoryCount() { return static_cast<int>(TheHistory().reports.size()); }

std::string JXRHistory_GetNthReport(int index) {
  const History& h = TheHistory();
  // Index 0 is the newest report; an index out of range gives an empty string.
  if (index < 0 || index >= static_cast<int>(h.reports.size())) return {};
  return h.reports[static_cast<size_t>(index)];
}

void SaveJXRHistory() {
  // Loading first means that a save without earlier use writes back the stored list, not an empty
  // one.
  History& h = TheHistory();
  if (!g_profile) return;
  g_profile->WriteProfileString(kJXRSection, kJXRFolderValue, h.folder.c_str());
  g_profile->WriteProfileInt(kJXRSection, kJXRCountValue, static_cast<int>(h.reports.size()));
  // Entries of an earlier, longer list stay; loading ignores them.
  for (size_t i = 0; i < h.reports.size(); ++i)
    g_profile->WriteProfileString(kJXRSection, ValueName(static_cast<int>(i)).c_str(),
                                  h.reports[i].c_str());
}

void AddJXRRollOver(pm::platform::MenuItem* menu, pm::uiresources::CommandId firstId) {
  const History& h = TheHistory();
  if (!menu || h.reports.empty()) return;
  // The menu's items carry numbers: the entries are the numbers from the first command's on.
  const UINT first = pm::uiresources::NumberOf(firstId);
  // Covers the full range of numbers, submenus included, so entries from a longer list go too.
  // Those numbers must not be used by other commands of the menu.
  for (int k = kJXRMaxReports - 1; k >= 0; --k) RemoveCommand(menu->items, first + k);
  for (size_t i = 0; i < h.reports.size(); ++i) {
    pm::platform::MenuItem item;
    item.text = h.reports[i];
    // The offset from the first number is the index for GetJXRReportStr: with first 100, command
    // 102 is report 2.
    item.id = first + static_cast<UINT>(i);
    item.flags = 0;  // a plain string item
    menu->items.push_back(std::move(item));
  }
}

void GetJXRReportStr(int index, std::string& out) { out = JXRHistory_GetNthReport(index); }

namespace pm::procdata {

void SetReportHistoryProfile(const pm::platform::AppProfile* profile) { g_profile = profile; }

// Drops unsaved changes and the profile, so a new profile must be set after this call, not before.
void ResetReportHistory() {
  g_history.reset();
  g_profile = nullptr;
}

}  // namespace pm::procdata
