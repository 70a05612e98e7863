#pragma once
// A web site: templates, the pages exported from them and other pages, in
// tree order (each exported page follows its template), kept in a site file
// ".bsm" that names the site and lists its pages.
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"

namespace pm::reportnav::web {

// A time in seconds as the local calendar time of result tables; false when
// the system cannot convert it.
bool LocalRtmTime(std::time_t t, RtmTime& out);

class CWebPage;
class CWebSite;

inline constexpr DWORD kMemberTemplate = 0x01;
inline constexpr DWORD kMemberExported = 0x02;
inline constexpr DWORD kMemberTemplateFile = 0x04;
inline constexpr DWORD kMemberOther = 0x08;
inline constexpr DWORD kMemberTemplateNewer = 0x10;
inline constexpr DWORD kMemberShown = 0x20;

class CSiteMember {
 public:
  CSiteMember() = default;
  ~CSiteMember();
  CSiteMember(const CSiteMember&) = delete;
  CSiteMember& operator=(const CSiteMember&) = delete;

  bool Load(CWebSite* site, const char* path);
  bool GetTitle(std::string& out) const;
  void SetVisible(bool visible);
  CSiteMember* GetParent() const;
  CSiteMember* GetFirstChild() const;
  CSiteMember* GetPrevSibling() const;
  CSiteMember* GetNextSibling() const;
  CSiteMember* GetNext() const;
  UINT GetBitmap() const;

  int GetPropertyCount() const;
  bool GetPropertyName(int index, std::string& out) const;
  bool GetPropertyValue(int index, std::string& out) const;
  bool SetPropertyValue(int index, const char* text);
  bool IsPropertyEditable(int index) const;
  bool IsPropertyMultiLine(int index) const;

  int buttonX = 0;
  int buttonWidth = 0;
  CWebSite* site = nullptr;
  CWebPage* page = nullptr;
  std::string path;
  WORD level = 0;
  DWORD flags = 0;
};

class CWebSite {
 public:
  CWebSite() = default;
  CWebSite(const std::string& folder, const std::string& name);
  ~CWebSite();
  CWebSite(const CWebSite&) = delete;
  CWebSite& operator=(const CWebSite&) = delete;

  bool Load(const char* path);
  bool Save();
  bool SaveIfModified(bool allowCancel);
  HRTM BuildTable() const;

  int GetSize() const { return static_cast<int>(members_.size()); }
  CSiteMember* GetAt(int index) const;
  CSiteMember* GetSelected() const { return GetAt(selected); }
  int IndexOf(const CSiteMember* member) const;
  int IndexOfPage(const CWebPage* page) const;
  CSiteMember* FindMemberByPath(const char* path) const;
  bool RemoveMember(CSiteMember* member);
  // Inserts at the index (clamped); the site owns the member.
  void InsertAt(int index, CSiteMember* member);
  // A page that is being cleared leaves its member without page.
  void ForgetPage(const CWebPage* page);

  bool GetPropertyName(int index, std::string& out) const;
  bool GetPropertyValue(int index, std::string& out) const;
  bool SetPropertyValue(int index, const char* text);
  bool IsPropertyEditable(int index) const { return index == 2; }

  std::string folder;
  std::string path;
  std::string name;
  std::string description;
  std::vector<std::string> missingPages;
  std::time_t built = 0;
  bool modified = false;
  int selected = -1;

 private:
  friend class CSiteMember;
  void Erase(const CSiteMember* member);
  void DeleteMembers();
  std::vector<CSiteMember*> members_;
};

// The folder, a separator, the site's file-name base and ".bsm".
void BuildSitePath(const std::string& folder, const std::string& name, std::string& path);

}  // namespace pm::reportnav::web
