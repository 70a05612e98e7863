/*
 * Keeps the members of a site as one flat list in which order and level form the tree, and carries
 * that list to and from a result table in a .bsm file. CSiteMember::Load parses a page, classifies
 * it, brings in its template where needed and inserts the member at its sorted place. The site
 * owns its members, and the destructor of a member takes it out of the list, so its site pointer
 * has to name the site that holds it. CWebSite::Load fills a second site and takes it over only
 * once reading has succeeded.
 */
#include "reports/reportnav/web/core/web_site.h"
#include "reports/reportnav/web/core/web_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/winfile.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "reports/reportnav/web/core/web_page.h"

namespace pm::reportnav::web {

namespace {
void Warn(UINT id, const char* argument) {
  auto* message = new CMessage(id, kMessageWarning, kStyleOk, argument);
  message->Log();
  message->Display();
}

// Yields an all-zero time when LocalRtmTime cannot convert t.
RtmTime LocalTime(std::time_t t) {
  RtmTime time{};
  LocalRtmTime(t, time);
  return time;
}

std::time_t Seconds(const RtmTime& time) {
  std::tm local{};
  local.tm_sec = time.tm_sec;
  local.tm_min = time.tm_min;
  local.tm_hour = time.tm_hour;
  local.tm_mday = time.tm_mday;
  local.tm_mon = time.tm_mon;
  local.tm_year = time.tm_year;
  // -1 makes mktime work out daylight saving for that date, so the flag stored in the table is not
  // used.
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  // mktime reports failure as -1. That and times before 1970 become 0, which stands for no time
  // here.
  return t < 0 ? 0 : t;
}

std::time_t FileTime(const std::string& path, std::uintmax_t* size = nullptr) {
  std::time_t modified = 0;
  return FileStatus(path, &modified, size) ? modified : 0;
}

// Gives null unless the column exists, holds text (type 2) and has a value in this row, so a
// missing column leaves the caller's default in place.
const char* Text(HRTM table, const char* column, HRTMROW row) {
  if (!rtm_col_exists(table, column)) return nullptr;
  const int col = rtm_col_index(table, column);
  if (col < 0 || rtm_col_type(table, col) != 2 || rtm_is_null(col, row)) return nullptr;
  return rtm_row_val(col, row).AsText();
}

// The position in this array is the property index that GetPropertyValue, SetPropertyValue and
// IsPropertyEditable use, so entries cannot be reordered here alone.
constexpr UINT kSiteProps[] = {kStrSiteFile,      kStrSiteFileSize,  kStrSiteDescription,
                               kStrSiteCreated,   kStrSiteCreatedBy, kStrSiteModified,
                               kStrSiteModifiedBy};
}  // namespace

void BuildSitePath(const std::string& folder, const std::string& name, std::string& path) {
  // Up to eight characters stay; a longer name keeps seven and gets a "~". "Quarterly" in the
  // folder "/web" becomes "/web/Quarter~.bsm", while "Sales/Q1" has eight and becomes
  // "Sales_Q1.bsm".
  std::string base = name.size() > 8 ? name.substr(0, 7) : name;
  // Letters, digits, "_" and characters outside 7-bit ASCII stay; every
  // other character (blanks, separators, points) becomes "_", so the name
  // cannot leave the folder.
  for (char& c : base) {
    const auto u = static_cast<unsigned char>(c);
    if (!(u >= 0x80 || std::isalnum(u) || c == '_')) c = '_';
  }
  // Added after the loop, which would have turned the "~" into "_".
  if (name.size() > 8) base += '~';
  if (base.empty()) base = "_";
  path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += base + ".bsm";
}

// ---- members ----

CSiteMember::~CSiteMember() {
  // This removal is what ends the loop in DeleteMembers. A member whose Load failed has no site
  // and skips it.
  if (site != nullptr) site->Erase(this);
  if (page != nullptr) {
    // Cleared before the delete, so that the page's destructor sees no site.
    page->site = nullptr;
    delete page;
  }
}

// A template goes by the NAME of its template element and falls back to the page title. Without a
// page the result is false and out is empty.
bool CSiteMember::GetTitle(std::string& out) const {
  out.clear();
  if (page == nullptr) return false;
  if (flags & kMemberTemplate) {
    CHtmlElement* t = page->FindElement(kTagKwTemplate, 0);
    if (t != nullptr && t->GetAttribute("NAME", out)) return true;
  }
  out = page->GetTitle();
  return true;
}

// On success the owner's list holds and owns this member. On failure it was never inserted, the
// path is noted in missingPages and the caller has to delete the member.
bool CSiteMember::Load(CWebSite* owner, const char* pagePath) {
  site = owner;
  page = CWebPage::LoadFromFile(pagePath, true);
  if (page == nullptr) {
    owner->missingPages.emplace_back(pagePath != nullptr ? pagePath : "");
    site = nullptr;
    return false;
  }
  page->site = owner;
  path = pagePath;
  CHtmlElement* templ = page->FindElement(kTagKwTemplate, 0);
  CHtmlElement* info = page->FindElement(kTagKwPage, 0);
  // A template element alone makes a template, and one together with a page element makes an
  // exported page. Without a template element the page counts as other.
  if (templ == nullptr)
    flags |= kMemberOther;
  else
    flags |= info != nullptr ? kMemberExported : kMemberTemplate;
  CSiteMember* templateMember = nullptr;
  if (flags & kMemberExported) {
    std::string templatePath;
    std::uintmax_t size = 0;
    const std::time_t changed =
        templ->GetAttribute("PATH", templatePath) ? FileTime(templatePath, &size) : 0;
    // When the template file is absent or empty, the page is placed at level 0 like one without a
    // template.
    if (changed != 0 && size > 0) {
      flags |= kMemberTemplateFile;
      // With an EXPORT_TIME of 1000 and a template changed at 1500, the template counts as newer.
      // An export time of 0 is not compared.
      const long exported = info->GetAttributeNumber("EXPORT_TIME");
      if (exported != 0 && exported < changed) flags |= kMemberTemplateNewer;
      templateMember = owner->FindMemberByPath(templatePath.c_str());
      // BuildTable leaves templates out, so the template may have to be loaded here. That inserts
      // it first, and this page can then be placed behind it. The path test stops a page that
      // names itself as its template from loading itself again.
      if (templateMember == nullptr && templatePath != path) {
        auto* made = new CSiteMember();
        if (made->Load(owner, templatePath.c_str()))
          templateMember = made;
        else
          delete made;
      }
    }
  }
  int at = 0;
  if (templateMember != nullptr) {
    level = 1;
    at = owner->IndexOf(templateMember) + 1;
  }
  std::string title, other;
  // Needs the flags set above, because a template sorts by its NAME.
  GetTitle(title);
  const int n = owner->GetSize();
  // Finds the place by title among members of the same level. Given "Alpha" (level 0), its page
  // "Zeta" (level 1) and "Delta" (level 0), a new level 0 "Beta" passes Alpha, skips Zeta and
  // stops at index 2. A shallower member ends the search, which keeps a page within its template's
  // block. Equal titles put the new member last.
  while (at < n) {
    CSiteMember* m = owner->GetAt(at);
    if (m->level > level) {
      ++at;
      continue;
    }
    if (m->level < level) break;
    m->GetTitle(other);
    if (other > title) break;
    ++at;
  }
  owner->InsertAt(at, this);
  return true;
}

void CSiteMember::SetVisible(bool visible) {
  if (visible)
    flags |= kMemberShown;
  else
    flags &= ~kMemberShown;
}

// The parent is the nearest earlier member with a smaller level. With levels 0 1 1 0 1, index 2
// has its parent at 0 and index 4 at 3.
CSiteMember* CSiteMember::GetParent() const {
  if (site == nullptr || level == 0) return nullptr;
  for (int i = site->IndexOf(this) - 1; i >= 0; --i)
    if (site->GetAt(i)->level < level) return site->GetAt(i);
  return nullptr;
}

// In tree order a first child can only be the very next member, and only if that one is deeper.
CSiteMember* CSiteMember::GetFirstChild() const {
  CSiteMember* next = GetNext();
  return next != nullptr && next->level > level ? next : nullptr;
}

// Deeper members on the way belong to other branches and are passed over; a shallower one is the
// parent and ends the search. With levels 0 1 1 0, index 3 finds index 0.
CSiteMember* CSiteMember::GetPrevSibling() const {
  if (site == nullptr) return nullptr;
  for (int i = site->IndexOf(this) - 1; i >= 0; --i) {
    CSiteMember* m = site->GetAt(i);
    if (m->level < level) return nullptr;
    if (m->level == level) return m;
  }
  return nullptr;
}

CSiteMember* CSiteMember::GetNextSibling() const {
  if (site == nullptr) return nullptr;
  for (int i = site->IndexOf(this) + 1; i < site->GetSize(); ++i) {
    CSiteMember* m = site->GetAt(i);
    if (m->level < level) return nullptr;
    if (m->level == level) return m;
  }
  return nullptr;
}

CSiteMember* CSiteMember::GetNext() const {
  return site != nullptr ? site->GetAt(site->IndexOf(this) + 1) : nullptr;
}

UINT CSiteMember::GetBitmap() const {
  if (flags & kMemberTemplate) return 6272;
  if (flags & kMemberExported) return 6267;
  return 6291;
}

// Properties come from the page. Once ForgetPage has cleared it, the count is 0 and the calls
// below return false.
int CSiteMember::GetPropertyCount() const { return page != nullptr ? page->GetPropertyCount() : 0; }
bool CSiteMember::GetPropertyName(int index, std::string& out) const {
  out.clear();
  return page != nullptr && page->GetPropertyName(index, out);
}
bool CSiteMember::GetPropertyValue(int index, std::string& out) const {
  out.clear();
  return page != nullptr && page->GetPropertyValue(index, out);
}
bool CSiteMember::SetPropertyValue(int index, const char* text) {
  return page != nullptr && page->SetPropertyValue(index, text);
}
bool CSiteMember::IsPropertyEditable(int index) const {
  return page != nullptr && page->IsPropertyEditable(index);
}
bool CSiteMember::IsPropertyMultiLine(int index) const {
  return page != nullptr && page->IsPropertyMultiLine(index);
}

// ---- site ----

CWebSite::CWebSite(const std::string& siteFolder, const std::string& siteName)
    : folder(siteFolder), name(siteName) {
  BuildSitePath(folder, name, path);
}

CWebSite::~CWebSite() { DeleteMembers(); }

// Each delete shrinks members_ through the member's destructor and Erase. The loop ends only if
// every member's site is this one.
void CWebSite::DeleteMembers() {
  while (!members_.empty()) delete members_.back();
}

// Null for an index out of range lets callers pass -1 (nothing selected) or one past the end, as
// GetSelected and GetNext do.
CSiteMember* CWebSite::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return members_[static_cast<size_t>(index)];
}

int CWebSite::IndexOf(const CSiteMember* member) const {
  auto it = std::find(members_.begin(), members_.end(), member);
  return it == members_.end() ? -1 : static_cast<int>(it - members_.begin());
}

int CWebSite::IndexOfPage(const CWebPage* page) const {
  for (size_t i = 0; i < members_.size(); ++i)
    if (members_[i]->page == page) return static_cast<int>(i);
  return -1;
}

CSiteMember* CWebSite::FindMemberByPath(const char* memberPath) const {
  if (memberPath == nullptr) return nullptr;
  for (CSiteMember* m : members_)
    if (CompareNoCase(m->path.c_str(), memberPath) == 0) return m;
  return nullptr;
}

void CWebSite::InsertAt(int index, CSiteMember* member) {
  index = std::clamp(index, 0, GetSize());
  members_.insert(members_.begin() + index, member);
  // The member's destructor needs this pointer to leave the list again.
  member->site = this;
}

void CWebSite::Erase(const CSiteMember* member) {
  auto it = std::find(members_.begin(), members_.end(), member);
  if (it != members_.end()) members_.erase(it);
}

// The member keeps its path and its place, so BuildTable still writes it, with an empty title.
void CWebSite::ForgetPage(const CWebPage* page) {
  for (CSiteMember* m : members_)
    if (m->page == page) m->page = nullptr;
}

bool CWebSite::RemoveMember(CSiteMember* member) {
  const int index = IndexOf(member);
  if (index < 0) return false;
  delete member;
  // Taking out index 3 selects 2, and taking out 0 leaves 0 selected. The index is read before the
  // delete, while the member is still in the list.
  selected = index > 0 ? index - 1 : 0;
  modified = true;
  return true;
}

// The caller has to delete the returned table. The second argument of rtm_col_add is the column
// type that Load checks again: 1 number, 2 text, 3 time, 5 nested table.
HRTM CWebSite::BuildTable() const {
  const HRTM table = rtm_create(("Web-Site Rtm for " + name).c_str(), 1, 6);
  rtm_col_add(table, 2, "Web-Site Name");
  rtm_col_add(table, 2, "Web-Site Folder");
  rtm_col_add(table, 3, "Web-Site Built");
  rtm_col_init_null(table, 2);
  rtm_col_add(table, 1, "Web-Site Selected Page");
  rtm_col_add(table, 2, "Web-Site Description");
  rtm_col_init_null(table, 4);
  rtm_col_add(table, 5, "Web-Page RTM");
  const HRTMROW row = rtm_row_add(table);
  rtm_row_set(table, row, 0, RtmValue::Text(name.c_str()));
  rtm_row_set(table, row, 1, RtmValue::Text(folder.c_str()));
  RtmTime builtTime = LocalTime(built);
  if (built != 0) rtm_row_set(table, row, 2, RtmValue::Time(&builtTime));
  // The selection is not kept: -1 makes GetSelected return null after loading.
  rtm_row_set(table, row, 3, RtmValue::Number(-1));
  if (!description.empty()) rtm_row_set(table, row, 4, RtmValue::Text(description.c_str()));
  const HRTM pages = rtm_create(("Web-Page Rtm for " + name).c_str(), 20, 5);
  rtm_col_add(pages, 2, "Web-Page Path");
  rtm_col_add(pages, 2, "Web-Page Title");
  rtm_col_add(pages, 3, "Web-Page Modified");
  for (CSiteMember* m : members_) {
    // Templates are not listed; CSiteMember::Load finds them again through the PATH in a page
    // exported from them.
    if (m->flags & kMemberTemplate) continue;
    const HRTMROW r = rtm_row_add(pages);
    rtm_row_set(pages, r, 0, RtmValue::Text(m->path.c_str()));
    const std::string title = m->page != nullptr ? m->page->GetTitle() : std::string();
    rtm_row_set(pages, r, 1, RtmValue::Text(title.c_str()));
    // This is the file's time at the moment of saving, which Load hands back as the page's
    // siteValue.
    const RtmTime changed = LocalTime(FileTime(m->path));
    rtm_row_set(pages, r, 2, RtmValue::Time(&changed));
  }
  rtm_row_set(table, row, 5, RtmValue::Table(pages));
  return table;
}

bool CWebSite::Save() {
  const HRTM table = BuildTable();
  std::string target;
  // The target comes from folder and name, not from path, so a site loaded from a file with
  // another name is saved under the derived one.
  BuildSitePath(folder, name, target);
  bool ok = false;
  const HFILE file = _lcreat(target.c_str(), 0);
  if (file == HFILE_ERROR) {
    Warn(kStrSiteMapOpenError, target.c_str());
  } else {
    ok = rtm_write(file, table, 0, -1, -1, nullptr, nullptr) != 0;
    // Closing can still report a write error, so both steps must succeed.
    if (_lclose(file) == HFILE_ERROR) ok = false;
    if (!ok) Warn(kStrSiteMapWriteError, target.c_str());
  }
  rtm_delete(table);
  // After a failure path and modified stay as they were, so SaveIfModified asks again.
  if (ok) {
    path = target;
    modified = false;
  }
  return ok;
}

bool CWebSite::SaveIfModified(bool allowCancel) {
  if (!modified) return true;
  auto* message = new CMessage(kStrUnsavedSiteChanges, kMessageQuestion,
                               allowCancel ? kStyleYesNoCancel : kStyleYesNo, name.c_str());
  message->Log();
  const WORD answer = message->Display();
  // Answer 2 stops the caller with false, and 3 goes on without saving. Any other answer saves,
  // and a failed save also gives false.
  if (answer == 2) return false;
  if (answer == 3) return true;
  return Save();
}

bool CWebSite::Load(const char* filePath) {
  const std::string given = filePath != nullptr ? filePath : "";
  const HFILE file = _lopen(given.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) {
    Warn(kStrSiteMapOpenError, given.c_str());
    return false;
  }
  HRTM table = 0;
  std::uintmax_t size = 0;
  FileTime(given, &size);
  // An empty file is not handed to rtm_read. Table 0 then ends in the same message as a failed
  // read.
  if (size > 0 && !rtm_read(file, &table, 0, nullptr, nullptr)) table = 0;
  _lclose(file);
  const HRTMROW row = table != 0 ? rtm_nth_row(table, 0) : 0;
  HRTM pages = 0;
  // The page list is a table inside a cell of the site row, so it is used only while the outer
  // table exists and is not deleted separately.
  if (row != 0 && rtm_col_exists(table, "Web-Page RTM")) {
    const int col = rtm_col_index(table, "Web-Page RTM");
    if (rtm_col_type(table, col) == 5 && !rtm_is_null(col, row)) pages = rtm_row_val(col, row).low;
  }
  if (pages == 0 || !rtm_col_exists(pages, "Web-Page Path")) {
    if (table != 0) rtm_delete(table);
    Warn(kStrNoSiteInformation, given.c_str());
    return false;
  }
  // Read into a new site first, so that a failure leaves this one as it was.
  CWebSite read;
  if (const char* v = Text(table, "Web-Site Name", row)) read.name = v;
  if (const char* v = Text(table, "Web-Site Folder", row)) read.folder = v;
  read.path = given;
  if (rtm_col_exists(table, "Web-Site Built")) {
    const int col = rtm_col_index(table, "Web-Site Built");
    if (rtm_col_type(table, col) == 3 && !rtm_is_null(col, row) &&
        rtm_row_val(col, row).AsTime() != nullptr)
      read.built = Seconds(*rtm_row_val(col, row).AsTime());
  }
  if (rtm_col_exists(table, "Web-Site Selected Page")) {
    const int col = rtm_col_index(table, "Web-Site Selected Page");
    const int type = rtm_col_type(table, col);
    if ((type == 0 || type == 1) && !rtm_is_null(col, row))
      read.selected = rtm_row_val(col, row).AsLong();
  }
  if (const char* v = Text(table, "Web-Site Description", row)) read.description = v;
  const bool hasModified = rtm_col_exists(pages, "Web-Page Modified") != 0;
  const int modifiedCol = hasModified ? rtm_col_index(pages, "Web-Page Modified") : -1;
  const DWORD count = rtm_get_nrows(pages);
  for (DWORD i = 0; i < count; ++i) {
    const HRTMROW r = rtm_nth_row(pages, i);
    const char* pagePath = Text(pages, "Web-Page Path", r);
    if (pagePath == nullptr) continue;
    auto* member = new CSiteMember();
    // Load itself inserts the member into the site being read, at its sorted place. A page that
    // fails is dropped and the remaining rows are still read.
    if (!member->Load(&read, pagePath)) {
      delete member;
      continue;
    }
    if (modifiedCol >= 0 && rtm_col_type(pages, modifiedCol) == 3 && !rtm_is_null(modifiedCol, r) &&
        rtm_row_val(modifiedCol, r).AsTime() != nullptr)
      member->page->siteValue = static_cast<long>(Seconds(*rtm_row_val(modifiedCol, r).AsTime()));
  }
  rtm_delete(table);
  // Exported pages below a template start out hidden.
  for (CSiteMember* m : read.members_) m->SetVisible(m->level == 0);
  // Take the read site over.
  DeleteMembers();
  // The swap hands read the emptied list, so its destructor deletes no members. They still point
  // at read and must be redirected before it goes out of scope, because their destructors call
  // Erase through that pointer.
  members_.swap(read.members_);
  for (CSiteMember* m : members_) {
    m->site = this;
    if (m->page != nullptr) m->page->site = this;
  }
  folder = read.folder;
  path = read.path;
  name = read.name;
  description = read.description;
  missingPages = read.missingPages;
  built = read.built;
  selected = read.selected;
  modified = false;
  return true;
}

bool CWebSite::GetPropertyName(int index, std::string& out) const {
  out.clear();
  if (index < 0 || index >= 7) return false;
  bool found = false;
  out = LoadBrowserString(kSiteProps[index], &found);
  return found;
}

bool CWebSite::GetPropertyValue(int index, std::string& out) const {
  out.clear();
  switch (index) {
    case 0:
      out = path;
      return true;
    case 2:
      out = description;
      return true;
    // Shows the time of the site file on disk, and stays empty before the first save.
    case 5: {
      const std::time_t t = FileTime(path);
      if (t != 0) {
        char buffer[48];
        FormatLongDateTime(buffer, sizeof buffer, LocalTime(t));
        out = buffer;
      }
      return true;
    }
    default:
      return index >= 0 && index < 7;
  }
}

bool CWebSite::SetPropertyValue(int index, const char* text) {
  // Index 2 is the description. Setting it marks the site modified, even when the text is the
  // same.
  if (index != 2) return false;
  description = text != nullptr ? text : "";
  modified = true;
  return true;
}

bool LocalRtmTime(std::time_t t, RtmTime& out) {
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return false;
  // The fields keep the ranges of std::tm (months from 0, 2024 as 124), so Seconds can copy them
  // back unchanged. When the conversion fails, out is left untouched.
  out.tm_sec = local.tm_sec;
  out.tm_min = local.tm_min;
  out.tm_hour = local.tm_hour;
  out.tm_mday = local.tm_mday;
  out.tm_mon = local.tm_mon;
  out.tm_year = local.tm_year;
  out.tm_wday = local.tm_wday;
  out.tm_yday = local.tm_yday;
  out.tm_isdst = local.tm_isdst;
  return true;
}

}  // namespace pm::reportnav::web
