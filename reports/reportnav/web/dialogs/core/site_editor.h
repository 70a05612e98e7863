#pragma once
// What the web-site editor decides: the open site and its replacement
// (saving or keeping changes), the recent sites, the New Web Site checks
// and the page tree's items over the site's members.
#include <memory>
#include <string>
#include <vector>

#include "reports/reportnav/web/core/web_site.h"

namespace pm::reportnav::web {

inline constexpr size_t kRecentSiteCount = 4;

// The recent sites, most recent first, each "name^path".
class CRecentSites {
 public:
  void Add(const std::string& name, const std::string& path);
  void Remove(const std::string& entry);
  // "web site 1" to "web site 4" of the profile.
  void Load();
  void Store() const;
  const std::vector<std::string>& Entries() const { return entries_; }
  // The name and the path of an entry.
  static std::string NameOf(const std::string& entry);
  static std::string PathOf(const std::string& entry);

 private:
  std::vector<std::string> entries_;
};

// The New Web Site dialog's OK: the site path, or false (the dialog stays)
// after 6269 for an existing site file, a refused 6274 for a missing
// folder, or 6275 when a folder cannot be made. Remembers the folder.
bool ConfirmNewWebSite(const std::string& name, const std::string& folder, std::string& path);

class CSiteEditor {
 public:
  // Opens the site file; true also when it is the open one or when the user
  // kept the open site (its changes cancelled the switch).
  bool OpenSite(const std::string& path);
  // Closes the open site unless the user cancels saving its changes.
  void CloseSite();
  // A new site replaces the open one (whose changes may be saved first).
  bool NewSite(const std::string& folder, const std::string& name, const std::string& description);
  // The window closes: changes may be saved, the site goes either way.
  void CloseWindow();
  // A recent-site command: a site that does not open leaves the list.
  bool OpenRecent(size_t index);
  bool SaveEnabled() const { return site_ != nullptr && site_->modified; }
  CWebSite* Site() const { return site_.get(); }
  CRecentSites& Recent() { return recent_; }

  // The tree's items: the indexes of the shown members, in order.
  std::vector<int> TreeItems() const;
  // The expand button of a member: hides or shows the level below it.
  void Toggle(int member);
  // A tree item chosen (-1: none): the member whose details show.
  CSiteMember* Select(int item);

 private:
  void Take(std::unique_ptr<CWebSite> site);
  std::unique_ptr<CWebSite> site_;
  CRecentSites recent_;
};

}  // namespace pm::reportnav::web
