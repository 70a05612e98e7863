#include "reports/reportnav/web/dialogs/core/site_editor.h"

#include <algorithm>
#include <filesystem>

#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/web/core/web_files.h"

namespace pm::reportnav::web {
namespace {

constexpr UINT kStrSiteExists = 6269;
constexpr UINT kStrCreateFolder = 6274;
constexpr UINT kStrFolderError = 6275;
constexpr const char* kSiteFolderKey = "web-site folder";

WORD Show(UINT id, int kind, int style, const std::string& argument) {
  auto* message = new CMessage(id, kind, style, argument.c_str());
  message->Log();
  return message->Display();
}

std::string RecentKey(size_t i) { return "web site " + std::to_string(i + 1); }

}  // namespace

// ---- recent sites ----

void CRecentSites::Add(const std::string& name, const std::string& path) {
  const std::string entry = name + "^" + path;
  const auto it = std::find(entries_.begin(), entries_.end(), entry);
  if (it == entries_.begin() && it != entries_.end()) return;
  if (it != entries_.end()) {
    entries_.erase(it);
  } else if (entries_.size() >= kRecentSiteCount) {
    entries_.pop_back();
  }
  entries_.insert(entries_.begin(), entry);
}

void CRecentSites::Remove(const std::string& entry) {
  entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
}

void CRecentSites::Load() {
  entries_.clear();
  for (size_t i = 0; i < kRecentSiteCount; ++i) {
    const std::string entry = BrowserApp().GetProfileString(RecentKey(i).c_str());
    if (entry.empty()) break;
    entries_.push_back(entry);
  }
}

void CRecentSites::Store() const {
  for (size_t i = 0; i < kRecentSiteCount; ++i)
    BrowserApp().WriteProfileString(RecentKey(i).c_str(),
                                    i < entries_.size() ? entries_[i].c_str() : "");
}

std::string CRecentSites::NameOf(const std::string& entry) {
  return entry.substr(0, entry.find('^'));
}

std::string CRecentSites::PathOf(const std::string& entry) {
  const size_t mark = entry.find('^');
  return mark == std::string::npos ? std::string() : entry.substr(mark + 1);
}

// ---- New Web Site ----

bool ConfirmNewWebSite(const std::string& name, const std::string& folder, std::string& path) {
  BuildSitePath(folder, name, path);
  if (IsFile(path)) {
    Show(kStrSiteExists, kMessageWarning, kStyleOk, path);
    return false;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    if (Show(kStrCreateFolder, kMessageQuestion, kStyleOkCancel, folder) != 1) return false;
    // One component at a time from the left, so a failure names its prefix.
    for (size_t at = folder.find('/', 1);; at = folder.find('/', at + 1)) {
      const std::string prefix = at == std::string::npos ? folder : folder.substr(0, at);
      if (!prefix.empty() && !std::filesystem::is_directory(prefix, error) &&
          !std::filesystem::create_directory(prefix, error)) {
        Show(kStrFolderError, kMessageError, kStyleOk, prefix);
        return false;
      }
      if (at == std::string::npos) break;
    }
  }
  BrowserApp().WriteProfileString(kSiteFolderKey, folder.c_str());
  return true;
}

// ---- the open site ----

void CSiteEditor::Take(std::unique_ptr<CWebSite> site) {
  site_ = std::move(site);
  if (site_ != nullptr) recent_.Add(site_->name, site_->path);
}

bool CSiteEditor::OpenSite(const std::string& path) {
  if (site_ != nullptr && CompareNoCase(site_->path.c_str(), path.c_str()) == 0) return true;
  auto site = std::make_unique<CWebSite>();
  if (!site->Load(path.c_str())) return false;
  if (site_ != nullptr) {
    CloseSite();
    if (site_ != nullptr) return true;  // kept: the site just read goes
  }
  Take(std::move(site));
  return true;
}

void CSiteEditor::CloseSite() {
  if (site_ != nullptr && site_->SaveIfModified(true)) site_.reset();
}

bool CSiteEditor::NewSite(const std::string& folder, const std::string& name,
                          const std::string& description) {
  if (site_ != nullptr && !site_->SaveIfModified(false)) return false;
  auto site = std::make_unique<CWebSite>(folder, name);
  site->description = description;
  Take(std::move(site));
  return true;
}

void CSiteEditor::CloseWindow() {
  if (site_ != nullptr) site_->SaveIfModified(false);
  site_.reset();
  recent_.Store();
}

bool CSiteEditor::OpenRecent(size_t index) {
  if (index >= recent_.Entries().size()) return false;
  const std::string entry = recent_.Entries()[index];
  if (OpenSite(CRecentSites::PathOf(entry))) return true;
  recent_.Remove(entry);
  return false;
}

// ---- the page tree ----

std::vector<int> CSiteEditor::TreeItems() const {
  std::vector<int> items;
  if (site_ == nullptr) return items;
  for (int i = 0; i < site_->GetSize(); ++i)
    if (site_->GetAt(i)->flags & kMemberShown) items.push_back(i);
  return items;
}

void CSiteEditor::Toggle(int member) {
  if (site_ == nullptr) return;
  CSiteMember* pressed = site_->GetAt(member);
  if (pressed == nullptr || pressed->GetFirstChild() == nullptr) return;
  const bool open = (pressed->GetFirstChild()->flags & kMemberShown) != 0;
  for (int i = member + 1; i < site_->GetSize(); ++i) {
    CSiteMember* m = site_->GetAt(i);
    if (m->level <= pressed->level) break;
    if (m->level == pressed->level + 1) {
      if (open)
        m->flags &= ~kMemberShown;
      else
        m->flags |= kMemberShown;
    }
  }
}

CSiteMember* CSiteEditor::Select(int item) {
  if (site_ == nullptr) return nullptr;
  const std::vector<int> items = TreeItems();
  if (item < 0 || item >= static_cast<int>(items.size())) {
    site_->selected = -1;
    return nullptr;
  }
  site_->selected = items[static_cast<size_t>(item)];
  return site_->GetAt(site_->selected);
}

}  // namespace pm::reportnav::web
